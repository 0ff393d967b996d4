#include "payroll_app/reports/PayrollAccountValues.h"

#include <cstddef>
#include <cstdio>

#include "payroll_app/core/calc/AnnualMonthAmounts.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

namespace payroll_account {

namespace {

// The BV fund was the "MV-Kasse" before 2010.
constexpr int kBvKasseFrom = 2010;
// From 2011 the construction workers' fund pays take the DB base down unless the fund owes DB.
constexpr int kBuakDbReductionAfter = 2010;
constexpr int kTotalColumn = 10;  // GetLohnart's index of a group's total

double Group(const CTarvCalc& c, int group) { return c.GetLohnart(group, kTotalColumn); }

double Gross(const CTarvCalc& c) { return c.Bezug + c.TeilentgeltBezugsvfrei + c.TeilentgeltBezug + c.SwAnteil; }

double WageTax(const CTarvCalc& c, bool roundSpecial) {
    const double special = roundSpecial ? RoundValue(c.GetLStSZ(), 2) : c.GetLStSZ();
    return special + c.LStSonstBezuege + c.LSt;
}

// SV on special payments above the annual sixth and on the bonuses SV takes as special payments,
// which the current wage-tax base deducts (that of a free profit share stays in box 225).
double SvAboveSixth(const CTarvCalc& c) { return SVSZAbzugLaufend(c); }

// Employee SV of the holiday compensation (current and special parts).
double HolidayCompensationSv(const CTarvCalc& c) {
    return c.SVSZUAUEJahresviertel + c.SVSZUAUEUeberhang + c.SVZusatz2 + c.SVZusatz3;
}

double ReducedDbBase(const CTarvCalc& c) {
    return c.ZeitraumJahr > kBuakDbReductionAfter && c.BuakDb == 0 ? c.DBBemessung - c.BuakBezug - c.BuakBezugSz
                                                                   : c.DBBemessung;
}

double CurrentSvBase(const CTarvCalc& c) {
    return c.SVBemessungLfd + c.SVBemessungZusatz4 + c.SVBemessungZusatz2 + c.SVBemessungZusatz3 +
           c.SVBemessungZusatz1 + c.KueentSVBemessung + c.VergleichSVBemessung;
}

double SpecialSvBase(const CTarvCalc& c) {
    return c.SVSZBemessungGesamt + c.KueentSVSZBemessung + c.VergleichSVSZBemessung;
}

double CurrentWageTaxBase(const CTarvCalc& c) {
    return c.PensionsabfindungTarif + c.LStBemessung + c.FrwAbfertigungTarif + c.KueentTarif + c.VergleichTarif;
}

double SpecialWageTaxBase(const CTarvCalc& c, bool roundSpecial) {
    const double base = roundSpecial ? RoundValue(c.GetLStSZBemessung(), 2) : c.GetLStSZBemessung();
    return base + c.KueentAltBemessung + c.LStSZBemUAUE;
}

const char* FundWord(int year) { return year < kBvKasseFrom ? "MV-Kasse" : "BV-Kasse"; }

}  // namespace

AccountMonth AccountMonthOf(CTarvCalc& c) {
    AccountMonth m;
    auto& v = m.value;
    v[2] = Gross(c);
    v[3] = c.CalcUeberstundenGesamt() + c.CalcMehrstundenGesamt();
    v[4] = Group(c, 1);
    v[5] = Group(c, 2);
    v[6] = c.Schmutzzulage;
    v[7] = Group(c, 3);
    v[8] = c.Trinkgeldpauschale;
    v[9] = Group(c, 4);
    v[10] = c.SZAnteilMonat;
    v[11] = c.GetAufwandLStpflichtigGesamt();
    v[12] = c.Bruttobezug;
    v[14] = c.GetSVGesamt() - c.eCardBetrag;
    v[15] = c.eCardBetrag;
    v[16] = WageTax(c, true);
    v[17] = c.Gewerkschaft;
    v[18] = c.Betriebsrat;
    v[19] = c.SonstAbzuegeGesamt;
    v[20] = c.Abzuegegesamt;
    v[22] = c.GetAufwandLStfreiGesamt();
    v[23] = c.Nettobezug;
    m.soleEarner = c.Alleinverdiener != 0;
    m.children = c.Kinder;
    v[26] = c.CalcLStFreibetrag() + c.LandarbeiterfreibetragAnteilig;
    v[27] = c.LStfrei68Ueberstunden;
    v[28] = c.LStfrei68Zuschlaege;
    v[29] = c.GetPendlerpauschaleAnteilig();
    // The Buak SV moves from box 225 to box 226 of the annual wage slip.
    v[30] = c.GetSVGesamt() - c.SVLfd - c.eCardBetrag - HolidayCompensationSv(c) - SvAboveSixth(c) - c.SVSZBuak;
    v[31] = HolidayCompensationSv(c) + c.SVSZBuak;
    v[33] = ReducedDbBase(c);
    v[34] = c.DBBemessung;
    v[35] = c.KommStBemessung;
    // The notional increase of flat-rate symbols stays out; the partial-retirement one is in.
    v[36] = CurrentSvBase(c) + c.SVBemessungAltersteilzeit;
    v[37] = SpecialSvBase(c) + c.SVSZBemessungATZ;
    v[38] = c.MVBemessung;
    v[39] = c.MVBeitrag;
    v[40] = c.Zukunftssicherung;
    v[41] = CurrentWageTaxBase(c) - c.LandarbeiterfreibetragAnteilig;
    v[42] = SpecialWageTaxBase(c, true);
    v[43] = c.SZFixTab00;
    v[44] = c.Sechstelueberhang;
    v[kPendlereuroRow] = c.PendlereuroAnteilig;
    v[kFamilienbonusRow] = c.Familienbonus;
    for (std::size_t k = 0; k < c.Praemie.size(); ++k) v[kPraemieFirstRow + k] = RoundValue(c.Praemie[k], 2);
    v[kPraemieLStFreiRow] = c.PraemieLStFreiGesamt;
    return m;
}

bool IsAmountRow(int row) {
    return (row >= 2 && row <= 12) || (row >= 14 && row <= 20) || row == 22 || row == 23 || (row >= 26 && row <= 31) ||
           (row >= 33 && row <= 44) || row == kPendlereuroRow || row == kFamilienbonusRow ||
           (row >= kPraemieFirstRow && row <= kPraemieLStFreiRow);
}

std::string SoleEarnerText(bool soleEarner, int children) {
    if (!soleEarner) return "Nein";
    char text[32];
    std::snprintf(text, sizeof text, "Ja/%d", children);
    return text;
}

std::string AccountCaption(int row, int year) {
    if (row >= kCreditsGapRow && row <= kFamilienbonusRow && year < kCreditsFromYear) return {};
    switch (row) {
    case 2: return "Bezug";
    case 3: return "   Über-/Mehrstunden";
    case 4: return "   LSt und SV pflichtig";
    case 5: return "   LSt § 68 und SV pflichtig";
    case 6: return "   Schmutzzulage";
    case 7: return "   Sachbezug";
    case 8: return "   Trinkgeldpauschale";
    case 9: return "   LSt pflichtig SV frei";
    case 10: return "   Sonderzahlung";
    case 11: return "   Aufwandentsch. pfl.";
    case 12: return "Bruttobezug ohne SB";
    case 14: return "   Sozialversicherung";
    case 15: return "   Service Entgelt";
    case 16: return "   Lohnsteuer";
    case 17: return "   Gewerkschaftsbeitrag";
    case 18: return "   Betriebsratsumlage";
    case 19: return "   Sonstige Abzüge";
    case 20: return "Abzüge gesamt";
    case 22: return "Aufwandentsch. frei";
    case 23: return "Netto Auszahlung";
    case 25: return "   AVAB/AEAB/Kinder";
    case 26: return "   Lohnsteuerfreibetrag";
    case 27: return "   Lohnsteuer frei lt § 68 (2)";
    case 28: return "   Lohnsteuer frei lt § 68 (1)";
    case 29: return "   Pendlerpauschale";
    case 30: return "   SV lt. L16 (Kz 225)";
    case 31: return "   SV lt. L16 (Kz 226)";
    case 32: return "Bemessungsgrundlagen";
    case 33: return "   DB";
    case 34: return "   DZ";
    case 35: return "   Kommunalsteuer";
    case 36: return "   SV - laufend";
    case 37: return "   SV - Sonderzahlung";
    case 38: return std::string("   ") + FundWord(year) + " Bemessung";
    case 39: return std::string("   ") + FundWord(year) + " Beitrag";
    case 40: return "   Zukunftssicherung §3";
    case 41: return "   LSt - laufend";
    case 42: return "   LSt - Sonderzahlung";
    case 43: return "   Jahressechstel";
    case 44: return "   Sechstelüberhang";
    case kCreditsHeadingRow: return "Absetzbeträge";
    case kPendlereuroRow: return "   Pendlereuro";
    case kFamilienbonusRow: return "   Familienbonus Plus";
    case kPraemienHeadingRow: return "Prämien";
    case kPraemieFirstRow: return "   Teuerungsprämie";
    case kPraemieFirstRow + 1: return "   Teuerungsprämie (KV/BV)";
    case kPraemieFirstRow + 2: return "   Mitarbeiterprämie";
    case kPraemieFirstRow + 3: return "   Gewinnbeteiligung";
    case kPraemieFirstRow + 4: return "   Corona-Prämie";
    case kPraemieLStFreiRow: return "   davon lohnsteuerfrei";
    case kAccountRows: return "Tarvenza";
    default: return {};
    }
}

std::array<double, kExportRows> ExportMonthOf(CTarvCalc& c) {
    std::array<double, kExportRows> v{};
    v[0] = Gross(c);
    v[1] = c.CalcUeberstundenGesamt() + c.CalcMehrstundenGesamt();
    v[2] = Group(c, 1);
    v[3] = Group(c, 2);
    v[4] = c.Schmutzzulage;
    v[5] = Group(c, 3);
    v[6] = c.Trinkgeldpauschale;
    v[7] = Group(c, 4);
    v[8] = c.SZAnteilMonat;
    v[9] = c.GetAufwandLStpflichtigGesamt();
    v[10] = c.Bruttobezug;
    v[11] = c.GetSVGesamt();
    v[12] = WageTax(c, false);
    v[13] = c.Gewerkschaft;
    v[14] = c.Betriebsrat;
    v[15] = c.SonstAbzuegeGesamt;
    v[16] = c.Abzuegegesamt;
    v[17] = c.GetAufwandLStfreiGesamt();
    v[18] = c.Nettobezug;
    v[kExportSoleEarnerRow] = c.Alleinverdiener;
    v[20] = c.CalcLStFreibetrag();
    v[21] = c.LStfrei68Ueberstunden;
    v[22] = c.LStfrei68Zuschlaege;
    v[23] = c.GetPendlerpauschaleAnteilig();
    // Unlike the account, the export leaves the Buak SV in box 225.
    v[24] = c.GetSVGesamt() - c.SVLfd - c.eCardBetrag - HolidayCompensationSv(c) - SvAboveSixth(c);
    v[25] = HolidayCompensationSv(c);
    v[26] = c.ZeitraumJahr > kBuakDbReductionAfter ? c.DBBemessung - c.BuakBezug - c.BuakBezugSz : c.DBBemessung;
    v[27] = c.DBBemessung;
    v[28] = c.KommStBemessung;
    v[29] = CurrentSvBase(c);
    v[30] = SpecialSvBase(c);
    v[31] = c.MVBemessung;
    v[32] = c.MVBeitrag;
    v[33] = c.Zukunftssicherung;
    v[34] = CurrentWageTaxBase(c);
    v[35] = SpecialWageTaxBase(c, false);
    v[36] = c.SZFixTab00;
    v[37] = c.Sechstelueberhang;
    return v;
}

std::string ExportCaption(int row, int year) {
    static const char* const kCaptions[kExportRows] = {
        "Bezug", "Über-/Mehrstunden", "LSt und SV pflichtig", "LSt § 68 und SV pflichtig", "Schmutzzulage",
        "Sachbezug", "Trinkgeldpauschale", "LSt pflichtig SV frei", "Sonderzahlung", "Aufwandentsch. pfl.",
        "Bruttobezug ohne SB", "Sozialversicherung", "Lohnsteuer", "Gewerkschaftsbeitrag", "Betriebsratsumlage",
        "Sonstige Abzüge", "Abzüge gesamt", "Aufwandentsch. frei", "Netto Auszahlung", "Alleinverdiener/-erzieher",
        "Lohnsteuerfreibetrag", "Lohnsteuer frei lt § 68 (2)", "Lohnsteuer frei lt § 68 (1)", "Pendlerpauschale",
        "SV lt. L16 (Kz 225)", "SV lt. L16 (Kz 226)", "Bem. DB", "Bem. DZ", "Bem. Kommunalsteuer", "Bem. SV - laufend",
        "Bem. SV - Sonderzahlung", nullptr, nullptr, "Zukunftssicherung § 3", "Bem. LSt - laufend",
        "Bem. LSt - Sonderzahlung", "Jahressechstel", "Sechstelüberhang"};
    if (row < 0 || row >= kExportRows) return {};
    if (row == 31) return std::string(FundWord(year)) + " Bemessung";
    if (row == 32) return std::string(FundWord(year)) + " Beitrag";
    return kCaptions[row];
}

double GeneralContributionBase(const CTarvCalc& c) {
    return CurrentSvBase(c) + c.SVBemZuschlagPauschaliert + c.SVBemessungAltersteilzeit;
}

double SpecialContributionBase(const CTarvCalc& c) { return SpecialSvBase(c) + c.SVSZBemessungATZ; }

}  // namespace payroll_account
