#include "payroll_app/reports/L16MonthValues.h"

#include "payroll_app/core/FundYearSplit.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/reports/CL16SpreadView.h"
#include "shared/NumericHelpers.h"

namespace {

// From this rule period the notice compensation is loaded into the Kueent fields, the holiday
// compensation into the Ersatz fields, and the pension settlement no longer shares the quarter.
constexpr int kRules2001 = 200101;
// Until this rule period a holiday compensation with a special-payment share ends the slip with
// the month of exit.
constexpr int kExitMonthEndUntil = 200512;
// From this rule period the slip counts the commuter euro and the months with a company car.
constexpr int kRules2013 = 201301;
// From May 2013 the months with a company car (benefit-in-kind line 8) are counted.
constexpr int kCarMonthsFromMonth = 5;
// The part of the SV period in the next year goes to the staff-provision fund from this year on.
constexpr int kFundNextYearAfter = 2007;
constexpr int kGroupTotal = 10;  // GetLohnart's index of a group's total

int MonthLength(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

L16Month L16Month::FromCalc(const CTarvCalc& c) {
    L16Month m;
    m.FillFrom(c);
    m.sachbezugGesamt = c.GetLohnart(3, kGroupTotal);
    m.lStSZ = RoundValue(c.GetLStSZ(), 2);
    if (c.ParamZeitraum < kRules2001) m.bpKueent = c.BPKueent;
    return m;
}

namespace l16_slots {

void AddMonth(std::span<double, kCount> s, int& holidayDays, const L16Month& m) {
    const int p = m.period;
    const bool rules2001 = p >= kRules2001;
    // P counts in full up to the pension-settlement limit, else a quarter of it.
    const double p226 = m.pensionsabfindung <= m.pensionsabfindungGrenze ? m.svPensionsabfindung
                                                                          : m.svPensionsabfindung / 4;
    const double svKueent = m.svKueentLfd + m.kueentSVSZ;

    s[0] += m.bruttobezug + m.sachbezugGesamt + m.zukunftssicherung;
    // The old notice compensation's tax stays out of the box.
    s[1] += m.lStSZ + m.lSt;
    s[2] += m.lStSZUAUE + m.lStSZPensionsabfindung + m.lStSZSozialplan + m.lStSZBuak + m.vergleichLSt +
            m.lStSZKueent + m.lStSZGesAbfertigung + m.lStSZPraemien + m.lStSZAbfertigung + m.lStSZVarTab200;
    s[4] += m.lStfrei68Zuschlaege + m.lStfrei68Ueberstunden;
    s[5] += m.urlaubsgeld + m.szVarTab001 + m.szVarTab400 + m.szVarTab401 + m.szVarTab402 + m.szVarTab302 -
            m.sechstelueberhang - m.szVarTab000Buak;
    if (rules2001) {
        s[5] += m.ersatzDavonSz;
        if (m.ersatzDavonSz > 0 && p <= kExitMonthEndUntil) holidayDays = m.uaueSVTage;
    }
    s[6] += m.svGesamt;
    s[7] += m.svGesamt - m.svLfd - m.eCardBetrag - m.svZusatz2 - m.svZusatz3 - m.svSZUAUEJahresviertel -
            m.svSZUAUEUeberhang - m.svSZUeberhang - m.kueentSVSZ - m.vergleichSVSZ - m.svSZKueent - m.svSZBuak;
    s[8] += m.svZusatz4 + m.svSZUAUEJahresviertel + m.svZusatz2 + m.svSZKueent + m.svSZBuak;
    if (rules2001) {
        s[8] += 0.2 * svKueent + 0.2 * m.vergleichSVTarifTeil + m.vergleichSVFixTeil + p226;
    } else {
        s[8] += m.svPensionsabfindung;
    }
    s[10] += m.pendlerpauschale;
    s[11] += m.gewerkschaft;
    // Only the favoured part of a voluntary severance: its tariff part is in the tariff sum.
    s[12] += m.abfertigungBeguenstigt + m.uaueJahresviertel + m.szVarTab200 + m.bpKueent + m.gesAbfertigung2 +
             m.pensionsabfindung + m.szVarTab403 + m.buakSvDnSz + m.szVarTab000Buak - m.pensionsabfindungTarif -
             m.lStBemessungZusatz;
    if (rules2001) {
        // From 2001 the holiday compensation counts in slots 5 and 15.
        s[12] += 0.2 * svKueent + m.kueentFrei + 0.2 * m.vergleichSVTarifTeil + m.vergleichFrei +
                 m.vergleichFixTeil + (m.sozialplan - m.sozialplanViertel) - m.ersatzBrutto2Bezug -
                 m.sozialplanTarif - m.svPensionsabfindung + p226;
    } else {
        s[12] += m.sozialplan;
    }
    s[15] += m.lStSZBemTarif + m.pensionsabfindungTarif + m.sozialplanTarif + m.sechstelueberhang + m.buakBezug +
             m.ersatzBrutto1Bezug + m.lStBemessungZusatz + m.kueentTarif + 0.8 * svKueent + m.vergleichTarif +
             0.8 * m.vergleichSVTarifTeil;
    s[16] += m.svSZBemessungGesamt + m.kueentSVSZBemessung + m.vergleichSVSZBemessung + m.svSZBemessungATZ;
    s[17] += m.lStFreibetrag;
    s[18] += m.aufwandLStfrei;
    s[19] += m.svBemessungLfd + m.svBemessungZusatz4 + m.svBemessungZusatz2 + m.svBemessungZusatz3 +
             m.svBemessungAltersteilzeit + m.svBemZuschlagPauschaliert + m.svBemessungZusatz1 +
             m.kueentSVBemessung + m.vergleichSVBemessung;
    s[20] += m.mvBemessung;
    s[21] += m.mvBeitrag;
    s[22] += m.landarbeiterfreibetrag;
    // A bonus's tax-free part is among the other deductions: in the pre-column the year's slip has
    // for its kind, else with the other tax-free pay.
    s[23] += m.zukunftssicherung + m.praemieFreiSonstige;
    s[CL16SpreadView::kPraemieSlot] += m.praemieFreiEigenesFeld;
    s[24] += m.teilentgeltTage;
    s[25] += m.teilentgeltBezug;
    if (s[26] == 0 && m.svBemessungLfd > 0) s[26] = m.month;
    s[30] += m.pabErhoeht;
    if (p >= kRules2013) {
        s[31] += m.pendlereuro;
        if ((m.year > 2013 || m.month >= kCarMonthsFromMonth) && m.sachbezugZeile8 > 0) s[32] += 1;
    }

    s[3] = s[1] - s[2];
    s[9] = s[6] - s[7] - s[8];
    s[13] = s[10] + s[11] + s[12] + s[23] + s[CL16SpreadView::kPraemieSlot];
    s[14] = s[0] - s[4] - s[5] - s[9] - s[13] - s[23];
}

void SecondPeriod(std::span<double, kCount> s, L16Month& m) {
    if (m.svBemessungLfd <= 0 || m.month <= s[27]) return;
    int month = m.month;
    if (m.uaueSVTage > 0 || m.kueent > 0) {
        if (m.kueent == 0 && m.kueentSZAnteil == 0) m.kueentTage = 0;
        const double shared = m.uaueSVTage + m.kueentTage;
        double days = m.kueentTage + m.abrbis + m.uaueSVTage;
        while (days > MonthLength(month, m.year)) {
            days -= MonthLength(month, m.year);
            if (++month <= 12) continue;
            // December is passed: `days` lie in the next year. Without days to share nothing is split.
            if (shared > 0) {
                if (m.year > kFundNextYearAfter && m.mvKasse) {
                    s[29] = NextYearPart(m.ersatzBrutto1Bezug + m.kueent, days, shared).Amount();
                }
                if (m.uaueSVTage > 0 && m.ersatzBrutto1Bezug / m.uaueSVTage > m.hoechstbeitragsgrundlage / 30) {
                    m.ersatzBrutto1Bezug = m.uaueSVTage * m.hoechstbeitragsgrundlage / 30;
                }
                s[28] = NextYearPart(m.kueentSVBemessung + m.ersatzBrutto1Bezug, days, shared).Amount();
            }
            month = 1;
        }
    }
    s[27] = month;
}

}  // namespace l16_slots
