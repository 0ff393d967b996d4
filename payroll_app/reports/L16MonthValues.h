#pragma once

#include <span>

class CTarvCalc;

// The amounts of one recomputed month that the L16 of one employee adds into its value slots,
// named after the calculator's fields. Filled from the view's own calculator after CalcMonat, so
// that the slot sums read only this struct.
struct L16Month {
    int month = 0;
    int year = 0;     // the stored row's year
    int period = 0;   // rule period yyyymm
    int abrbis = 0;   // last billed day of the stored row (the month's last day when it holds 0)

    // Gross and wage tax
    double bruttobezug = 0, sachbezugGesamt = 0, zukunftssicherung = 0;
    double lStSZ = 0, lSt = 0;  // lStSZ rounded to cents
    // The ten fixed-rate taxes
    double lStSZUAUE = 0, lStSZPensionsabfindung = 0, lStSZSozialplan = 0, lStSZBuak = 0, vergleichLSt = 0;
    double lStSZKueent = 0, lStSZGesAbfertigung = 0, lStSZPraemien = 0, lStSZAbfertigung = 0, lStSZVarTab200 = 0;
    // Tax-free and special payments
    double lStfrei68Zuschlaege = 0, lStfrei68Ueberstunden = 0;
    double urlaubsgeld = 0, szVarTab000Buak = 0, szVarTab001 = 0, szVarTab400 = 0, szVarTab401 = 0;
    double szVarTab402 = 0, szVarTab302 = 0, szVarTab403 = 0, szVarTab200 = 0, sechstelueberhang = 0;
    double lStBemessungZusatz = 0;
    // Employee SV
    double svGesamt = 0, svLfd = 0, eCardBetrag = 0, svZusatz2 = 0, svZusatz3 = 0, svZusatz4 = 0;
    double svSZUAUEJahresviertel = 0, svSZUAUEUeberhang = 0, svSZUeberhang = 0, svSZKueent = 0, svSZBuak = 0;
    double svPensionsabfindung = 0;  // P
    // Notice compensation: the Kueent fields from 2001, the BP* fields before
    double kueent = 0, kueentSZAnteil = 0, kueentTage = 0;
    double bpKueent = 0;  // the old notice compensation, before 2001 only
    double svKueentLfd = 0, kueentSVSZ = 0, kueentFrei = 0, kueentTarif = 0, kueentSVBemessung = 0;
    double kueentSVSZBemessung = 0;
    // Settlement
    double svVergleichTarifTeil = 0, svVergleichFixTeil = 0, vergleichSVSZ = 0, vergleichFixTeil = 0;
    double vergleichFrei = 0, vergleichTarif = 0, vergleichSVBemessung = 0, vergleichSVSZBemessung = 0;
    // Severance, pension settlement, social plan, holiday compensation
    double abfertigungBeguenstigt = 0, gesAbfertigung2 = 0, uaueJahresviertel = 0;
    double pensionsabfindung = 0, pensionsabfindungGrenze = 0, pensionsabfindungTarif = 0;
    double sozialplan = 0, sozialplanViertel = 0, sozialplanTarif = 0;
    double ersatzBrutto2Bezug = 0, ersatzBrutto1Bezug = 0, ersatzDavonSz = 0;
    int uaueSVTage = 0;
    double lStSZBemTarif = 0, buakBezug = 0, buakSvDnSz = 0;
    // Deductions and allowances
    double pendlerpauschale = 0, gewerkschaft = 0, lStFreibetrag = 0, aufwandLStfrei = 0;
    double landarbeiterfreibetrag = 0;
    // SV bases and the fund
    double svBemessungLfd = 0, svBemessungZusatz1 = 0, svBemessungZusatz2 = 0, svBemessungZusatz3 = 0;
    double svBemessungZusatz4 = 0, svBemZuschlagPauschaliert = 0, svBemessungAltersteilzeit = 0;
    double svSZBemessungGesamt = 0, svSZBemessungATZ = 0;
    double teilentgeltBezug = 0, teilentgeltTage = 0;
    double mvBemessung = 0, mvBeitrag = 0, hoechstbeitragsgrundlage = 0;
    bool mvKasse = false;
    int pabErhoeht = 0;
    double pendlereuro = 0;
    double sachbezugZeile8 = 0;  // benefit-in-kind line 8

    // The month as the calculator holds it after CalcMonat; month, year and abrbis come from the
    // stored row and are the caller's.
    static L16Month FromCalc(const CTarvCalc& calc);
};

// The annual value slots of the L16 (the slot numbers of CL16SpreadView) added up month by month.
namespace l16_slots {

inline constexpr int kCount = 100;

// Adds the month into the slots and forms slots 3, 9, 13 and 14 again. `holidayDays` becomes the
// holiday compensation's SV days when its special-payment share moves the last day of employment.
void AddMonth(std::span<double, kCount> slots, int& holidayDays, const L16Month& m);

// Slots 27-29: the month in which the SV period of the month ends, placing the notice and holiday
// compensation days after the billed days; the part that runs into the next year. Changes the
// month's copy (its notice days, its capped current holiday part) as the walk does.
void SecondPeriod(std::span<double, kCount> slots, L16Month& m);

}  // namespace l16_slots
