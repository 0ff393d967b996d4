#include "payroll_app/reports/L16MonthValues.h"

#include "payroll_app/core/calc/CTarvCalc.h"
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
    m.month = c.Monat;
    m.year = c.Jahr;
    m.period = c.ParamZeitraum;
    // Both getters recompute fields of the month; they run on copies.
    CTarvCalc scratch = c;
    m.bruttobezug = scratch.CalcBruttobezug(false);
    scratch = c;
    m.pendlerpauschale = scratch.GetPendlerpauschaleAnteilig();

    m.sachbezugGesamt = c.GetLohnart(3, kGroupTotal);
    m.zukunftssicherung = c.Zukunftssicherung;
    m.lStSZ = RoundValue(c.GetLStSZ(), 2);
    m.lSt = c.LSt;
    m.lStSZUAUE = c.LStSZUAUE;
    m.lStSZPensionsabfindung = c.LStSZPensionsabfindung;
    m.lStSZSozialplan = c.LStSZSozialplan;
    m.lStSZBuak = c.LStSZBuak;
    m.vergleichLSt = c.VergleichLSt;
    m.lStSZKueent = c.LStSZKueent;
    m.lStSZGesAbfertigung = c.LStSZGesAbfertigung;
    m.lStSZPraemien = c.LStSZPraemien;
    m.lStSZAbfertigung = c.LStSZAbfertigung;
    m.lStSZVarTab200 = c.LStSZVarTab200;

    m.lStfrei68Zuschlaege = c.LStfrei68Zuschlaege;
    m.lStfrei68Ueberstunden = c.LStfrei68Ueberstunden;
    m.urlaubsgeld = c.GetUrlaubsgeld();
    m.szVarTab000Buak = c.SZVarTab000Buak;
    m.szVarTab001 = c.SZVarTab001;
    m.szVarTab400 = c.SZVarTab400;
    m.szVarTab401 = c.SZVarTab401;
    m.szVarTab402 = c.SZVarTab402;
    m.szVarTab302 = c.SZVarTab302;
    m.szVarTab403 = c.SZVarTab403;
    m.szVarTab200 = c.SZVarTab200;
    m.sechstelueberhang = c.Sechstelueberhang;
    m.lStBemessungZusatz = c.LStBemessungZusatz;

    m.svGesamt = c.GetSVGesamt();
    m.svLfd = c.SVLfd;
    m.eCardBetrag = c.eCardBetrag;
    m.svZusatz2 = c.SVZusatz2;
    m.svZusatz3 = c.SVZusatz3;
    m.svZusatz4 = c.SVZusatz4;
    m.svSZUAUEJahresviertel = c.SVSZUAUEJahresviertel;
    m.svSZUAUEUeberhang = c.SVSZUAUEUeberhang;
    m.svSZUeberhang = c.SVSZUeberhangRegulaer + c.SVSZUeberhangEinmalig + c.SVSZUeberhangVarTab302;
    m.svSZKueent = c.SVSZKueent;
    m.svSZBuak = c.SVSZBuak;
    m.svPensionsabfindung = c.SVPensionsabfindung;

    if (c.ParamZeitraum >= kRules2001) {
        m.kueent = c.Kueent;
        m.kueentSZAnteil = c.KueentSZAnteil;
        m.kueentTage = c.KueentTage;
    } else {
        m.kueent = c.BPKueent;
        m.kueentSZAnteil = c.BPKueentszanteil;
        m.kueentTage = c.BPTage;
        m.bpKueent = c.BPKueent;
    }
    m.svKueentLfd = c.SVKueentLfd;
    m.kueentSVSZ = c.KueentSVSZ;
    m.kueentFrei = c.KueentFrei;
    m.kueentTarif = c.KueentTarif;
    m.kueentSVBemessung = c.KueentSVBemessung;
    m.kueentSVSZBemessung = c.KueentSVSZBemessung;

    m.svVergleichTarifTeil = c.VergleichSVTarifTeil;
    m.svVergleichFixTeil = c.VergleichSVFixTeil;
    m.vergleichSVSZ = c.VergleichSVSZ;
    m.vergleichFixTeil = c.VergleichFixTeil;
    m.vergleichFrei = c.VergleichFrei;
    m.vergleichTarif = c.VergleichTarif;
    m.vergleichSVBemessung = c.VergleichSVBemessung;
    m.vergleichSVSZBemessung = c.VergleichSVSZBemessung;

    m.abfertigungBeguenstigt = c.AbfertigungBeguenstigt;
    m.gesAbfertigung2 = c.GesAbfertigung2;
    m.uaueJahresviertel = c.UAUEJahresviertel;
    m.pensionsabfindung = c.Pensionsabfindung;
    m.pensionsabfindungGrenze = c.PensionsabfindungGrenze;
    m.pensionsabfindungTarif = c.PensionsabfindungTarif;
    m.sozialplan = c.Sozialplan;
    m.sozialplanViertel = c.SozialplanViertel;
    m.sozialplanTarif = c.SozialplanTarif;
    m.ersatzBrutto2Bezug = c.ErsatzBrutto2Bezug;
    m.ersatzBrutto1Bezug = c.ErsatzBrutto1Bezug;
    m.ersatzDavonSz = c.ErsatzDavonSz;
    m.uaueSVTage = c.UAUESVTage;
    m.lStSZBemTarif = c.LStSZBemTarif;
    m.buakBezug = c.BuakBezug;
    m.buakSvDnSz = c.BuakSvDnSz;

    m.gewerkschaft = c.Gewerkschaft;
    m.lStFreibetrag = c.CalcLStFreibetrag();
    m.aufwandLStfrei = c.GetAufwandLStfreiGesamt();
    m.landarbeiterfreibetrag = c.LandarbeiterfreibetragAnteilig;

    m.svBemessungLfd = c.SVBemessungLfd;
    m.svBemessungZusatz1 = c.SVBemessungZusatz1;
    m.svBemessungZusatz2 = c.SVBemessungZusatz2;
    m.svBemessungZusatz3 = c.SVBemessungZusatz3;
    m.svBemessungZusatz4 = c.SVBemessungZusatz4;
    m.svBemZuschlagPauschaliert = c.SVBemZuschlagPauschaliert;
    m.svBemessungAltersteilzeit = c.SVBemessungAltersteilzeit;
    m.svSZBemessungGesamt = c.SVSZBemessungGesamt;
    m.svSZBemessungATZ = c.SVSZBemessungATZ;
    m.teilentgeltBezug = c.TeilentgeltBezug;
    m.teilentgeltTage = c.TeilentgeltTage;
    m.mvBemessung = c.MVBemessung;
    m.mvBeitrag = c.MVBeitrag;
    m.hoechstbeitragsgrundlage = c.Hoechstbeitragsgrundlage;
    m.mvKasse = c.MVKasse != 0;
    m.pabErhoeht = c.PensionistenabsetzbetragErhoeht;
    m.pendlereuro = c.PendlereuroAnteilig;
    m.sachbezugZeile8 = c.GetLohnart(3, 8);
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
        s[8] += 0.2 * svKueent + 0.2 * m.svVergleichTarifTeil + m.svVergleichFixTeil + p226;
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
        s[12] += 0.2 * svKueent + m.kueentFrei + 0.2 * m.svVergleichTarifTeil + m.vergleichFrei +
                 m.vergleichFixTeil + (m.sozialplan - m.sozialplanViertel) - m.ersatzBrutto2Bezug -
                 m.sozialplanTarif - m.svPensionsabfindung + p226;
    } else {
        s[12] += m.sozialplan;
    }
    s[15] += m.lStSZBemTarif + m.pensionsabfindungTarif + m.sozialplanTarif + m.sechstelueberhang + m.buakBezug +
             m.ersatzBrutto1Bezug + m.lStBemessungZusatz + m.kueentTarif + 0.8 * svKueent + m.vergleichTarif +
             0.8 * m.svVergleichTarifTeil;
    s[16] += m.svSZBemessungGesamt + m.kueentSVSZBemessung + m.vergleichSVSZBemessung + m.svSZBemessungATZ;
    s[17] += m.lStFreibetrag;
    s[18] += m.aufwandLStfrei;
    s[19] += m.svBemessungLfd + m.svBemessungZusatz4 + m.svBemessungZusatz2 + m.svBemessungZusatz3 +
             m.svBemessungAltersteilzeit + m.svBemZuschlagPauschaliert + m.svBemessungZusatz1 +
             m.kueentSVBemessung + m.vergleichSVBemessung;
    s[20] += m.mvBemessung;
    s[21] += m.mvBeitrag;
    s[22] += m.landarbeiterfreibetrag;
    s[23] += m.zukunftssicherung;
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
    s[13] = s[10] + s[11] + s[12] + s[23];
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
                    s[29] = (m.ersatzBrutto1Bezug + m.kueent) / shared * days;
                }
                if (m.uaueSVTage > 0 && m.ersatzBrutto1Bezug / m.uaueSVTage > m.hoechstbeitragsgrundlage / 30) {
                    m.ersatzBrutto1Bezug = m.uaueSVTage * m.hoechstbeitragsgrundlage / 30;
                }
                s[28] = (m.kueentSVBemessung + m.ersatzBrutto1Bezug) / shared * days;
            }
            month = 1;
        }
    }
    s[27] = month;
}

}  // namespace l16_slots
