// The employer's levies of the month: employer SV on current pay and on special payments, the
// employer contribution to the family fund (DB, FLAG 1967 § 41) with its allowance for small
// wage totals, the chamber surcharge on it (DZ), the municipal tax (KommStG 1993), the Vienna
// underground levy and the bad-weather levy (BSchEG).

#include <algorithm>
#include <cmath>
#include <iterator>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"
#include "shared/VXDateTime.h"

namespace {

// Before 2010 the part-time-before-retirement SV and the SV the employer takes over from the
// employee count as pay for DB and municipal tax; 2010 counts neither, from 2011 the first again.
constexpr int kAltersteilzeitInBasisAb = 201001;
constexpr int kOhneUebernahmeAb = 201101;
// Employer SV on current pay is kept to the cent from the euro on, without rounding.
constexpr int kDGSVUngerundetAb = 200201;
// Pension settlements in the bases and the termination levy (AMPFG § 2b) from 2013.
constexpr int kPensionsabfindungInBasisAb = 201301;
// The DB base takes the termination payments and the BUAK pay from 2001.
constexpr int kDBBasisErweitertAb = 200101;
// Schilling periods round the DB and municipal-tax bases.
constexpr int kEuroAb = 200201;
// FLAG 1967 § 41 (4) lit. f: pay of employees over 60 is free of DB and so of DZ, from 2004.
constexpr int kUeber60FreiAb = 200401;
constexpr int kUeber60Symbole[] = {3, 4, 5, 11, 21, 22, 43, 44, 47, 48, 49, 124, 125, 171, 172};
// From 2011 the DB of BUAK pay is left to the BUAK unless the case carries it itself.
constexpr int kBuakDBAb = 201101;
// NeuFöG § 1 Z 7: a new business pays no DB and DZ from 2000.
constexpr int kNeuFoegDBFreiAb = 200001;
// BSchEG § 12: apprentice construction workers (symbol 52) pay 3.35 % from 2017.
constexpr int kSwLehrlingSymbol = 52;
constexpr int kSwLehrlingAbJahr = 2017;
constexpr double kSwLehrlingProzent = 3.35;
// Wiener Dienstgeberabgabegesetz, 2 euros a week from June 2012 (LGBl 25/2012): owed for every
// started week of an employment, each week billed in the month its Sunday falls in.
constexpr int kUBahnSonntagAb = 201206;
// The week count of the months before: before 2013 a period starting on a Monday counts its first
// week, from 2013 one ending on a Sunday its last. December days in week 1 count as week 54 of
// 2012 and 53 of other years.
constexpr int kUBahnZaehlungNeuAbJahr = 2013;
constexpr int kUBahnWoche54Jahr = 2012;
constexpr int kMonday = 2;
constexpr int kSunday = 1;
constexpr int kDaysOfWeek = 7;

// Days from a day to the Sunday on or after it.
int DaysToSunday(const VXDateTime& day) { return (kDaysOfWeek + kSunday - day.dayOfWeek()) % kDaysOfWeek; }

bool IsUeber60Symbol(int code) {
    return std::find(std::begin(kUeber60Symbole), std::end(kUeber60Symbole), code) != std::end(kUeber60Symbole);
}

}  // namespace

int CTarvCalc::CalcDGAbgaben() {
    if (Jahr <= 0 || Monat <= 0) return 0;
    CalcUBahnAbgabe();

    double a = 0;  // employer-borne SV that counts as pay
    if (ParamZeitraum < kAltersteilzeitInBasisAb) {
        a = DGSVAltersteilzeit + SVSZATZDG + SVDGUebernahme;
    } else if (ParamZeitraum >= kOhneUebernahmeAb) {
        a = DGSVAltersteilzeit + SVSZATZDG;
    }

    DGSVBemessung = VergleichSVBemessung + KueentSVBemessung + SVBemessungZusatz4 + SVBemessungZusatz3 +
                    SVBemessungZusatz2 + SVBemessungZusatz1 + SVBemessungAltersteilzeit + SVBemessungLfd +
                    SVSZBemessungATZ + SVSZBemessungGesamt;
    const double p = GetDGSVProzent(-1, true) - BonusMinderung;
    if (IsSVPauschaliert() == 1) {
        // The flat-rate base carries the factor; the symbol's surcharge stays on the plain base.
        const double f = GetSVPauschFaktor();
        const double z = GetSVPauschZuschlag();
        DGSV = RoundValue((p - z) * (f * DGSVBemessung - SVSZBemessungGesamt) / 100 + z / 100 * DGSVBemessung, 2);
    } else {
        DGSVBemessung = RoundValue(DGSVBemessung, 2);
        DGSV = p * (DGSVBemessung - SVSZBemessungGesamt - SVSZBemessungATZ) / 100 + SVDGUebernahme;
        if (ParamZeitraum < kDGSVUngerundetAb) DGSV = RoundValue(DGSV, 2);
    }
    DGSVSZ = RoundValue((GetDGSVSZProzent(true) - BonusMinderung) *
                            (VergleichSVSZBemessung + KueentSVSZBemessung + SVSZBemessungATZ + SVSZBemessungGesamt) / 100,
                        2);
    if (Altersteilzeit != 0) {
        DGSV += DGSVAltersteilzeit;
    } else {
        DGSVAltersteilzeit = 0;
    }
    if (SZAltersteilzeit != 0) {
        DGSVSZ += SVSZATZDG;
    } else {
        SVSZATZDG = 0;
    }

    double b = 0;  // pension settlement that counts as pay
    if (ParamZeitraum >= kPensionsabfindungInBasisAb) {
        if (PensionsabfindungBemessung > 0) b = Pensionsabfindung;
        N80Betrag = N80Anzahl * Aufloesungsabgabe;
    }

    // A base of a levy the case is not liable to is 0, never the base of an earlier run.
    KommStBemessung = 0;
    if (Kompflichtig == 1) {
        KommStBemessung = CalcBruttobezug(false) - SZVarTab200 - AbfertigungBeguenstigt - GesAbfertigung2 -
                          FrwAbfertigungTarif + SachbezugGesamt - Pensionsabfindung - Sozialplan + BuakBezugSz +
                          BuakBezug + a - BuakSvDn - BuakSvDnSz + b - PraemieAbgabenFrei;
        if (ParamZeitraum < kEuroAb) KommStBemessung = RoundValue(KommStBemessung, 0);
    }
    if (PensionsabfindungOhneDB) b = 0;

    DBBemessung = 0;
    if (DBpflichtig == 1) {
        // The termination payments and the BUAK pay are part of the base from 2001.
        const bool from2001 = ParamZeitraum >= kDBBasisErweitertAb;
        const auto since2001 = [from2001](double value) { return from2001 ? value : 0.0; };
        DBBemessung = GetAufwandLStpflichtigGesamt() + since2001(Vergleichlfdbezug) + since2001(Kueent) +
                      since2001(KueentSZAnteil) + since2001(ErsatzBrutto2Bezug) + since2001(BuakBezugSz) +
                      since2001(BuakBezug) + SZVarTab403 + SZVarTab402 + SZVarTab401 + SZVarTab400 + DBZusatzBetrag +
                      BPKueent + SZVarTab001 + SZVarTab000 + since2001(SZVarTab000Buak) + LStpflichtigSvfreiGesamt +
                      SachbezugGesamt + LSt68SvpflichtigGesamt + LStSvpflichtigGesamt + Schmutzzulage + Bezug +
                      Mehrstunden3Betrag + Mehrstunden2Betrag + Mehrstunden1Betrag + UeberstundenLStBetrag +
                      UeberstundenfreiBetrag + Ueberstunden100Betrag + Ueberstunden50Betrag + TeilentgeltBezugsvfrei +
                      TeilentgeltBezug + SwAnteil + since2001(b) + a + PraemieGesamt - PraemieAbgabenFrei;
        // In cents in every period: a sum of cent amounts may lie a hair above the allowance limit.
        DBBemessung = RoundValue(DBBemessung, 2);
        if (ParamZeitraum >= kUeber60FreiAb && IsUeber60Symbol(SvSymbol)) DBBemessung = 0;
        if (DBFreibetragAnwenden && DBBemessung <= DBFreibetragGrenze) {
            DBBemessung = std::max(DBBemessung - DBFreibetrag, 0.0);
        }
    }

    const double q = ZeitraumJahr >= kSwLehrlingAbJahr && SvSymbol == kSwLehrlingSymbol ? kSwLehrlingProzent : SwProzent;
    SwBeitrag = RoundValue(q * SwRest / 100, 2);

    KommSt = Kompflichtig ? RoundValue(KommStBemessung * KommStProzent / 100, 2) : 0.0;
    DB = 0;
    if (DBpflichtig) {
        const double base =
            ParamZeitraum >= kBuakDBAb && BuakDb == 0 ? DBBemessung - BuakBezug - BuakBezugSz : DBBemessung;
        DB = RoundValue(base * GetDBProzentWirksam() / 100, 2);
    }
    DZ = DZpflichtig ? RoundValue(DBBemessung * DZProzent / 100, 2) : 0.0;
    if (NeuFoeg && ParamZeitraum >= kNeuFoegDBFreiAb) DB = DZ = 0;
    return 1;
}

double CTarvCalc::GetDBProzentWirksam() const {
    // A client with the lower rate agreed (2023-2024) pays it; from 2025 it is the law's.
    return DBGesenkt != 0 && DBProzentVereinbart > 0 ? std::min(DBProzent, DBProzentVereinbart) : DBProzent;
}

void CTarvCalc::CalcUBahnAbgabe() {
    UBahnAbgabe = 0;
    if (!UBahn) return;
    const int last = DaysOfMonth(Monat, Jahr);
    // 0 is the field's own way of saying the last day of the month.
    if (Abrbis > last || Abrbis == 0) Abrbis = last;
    if (Abrvon <= 0) Abrvon = 1;
    // A period that ends before it starts has no weeks.
    if (Abrvon > Abrbis) return;

    const VXDateTime first(Jahr, Monat, Abrvon);
    const VXDateTime end(Jahr, Monat, Abrbis);
    if (Jahr * 100 + Monat >= kUBahnSonntagAb) {
        // The Sundays from the first day billed to the Sunday that ends the last day's week, as
        // far as they fall in the month: a part month owes the week it started. A leaver's last
        // week ending in the next month is billed with his exit month, as no later month bills it.
        const int endSunday = Abrbis + DaysToSunday(end);
        const int lastSunday = AustrittImMonat != 0 ? endSunday : std::min(endSunday, last);
        const int firstSunday = Abrvon + DaysToSunday(first);
        const int weeks = firstSunday > lastSunday ? 0 : (lastSunday - firstSunday) / kDaysOfWeek + 1;
        UBahnAbgabe = weeks * UBahnWoche;
        return;
    }
    const int w1 = first.GetWeekOfYear();
    int w2 = end.GetWeekOfYear();
    if (w2 < w1) w2 = Jahr == kUBahnWoche54Jahr ? 54 : 53;
    int weeks = w2 - w1;
    if (Jahr < kUBahnZaehlungNeuAbJahr) {
        if (first.dayOfWeek() == kMonday) ++weeks;
    } else if (end.dayOfWeek() == kSunday) {
        ++weeks;
    }
    UBahnAbgabe = weeks * UBahnWoche;
}
