#pragma once

class CTarvCalc;

// The values of one recomputed month that the annual employee record adds up. Filled from the
// report's own calculator after CalcMonat; the record's totals and its spill-over walk read only
// this struct. Names follow the calculator's fields.
struct DGMExportMonth {
    int month = 0;
    int period = 0;  // rule period yyyymm
    int abrvon = 1;  // first and last billed day of the stored row
    int abrbis = 0;

    // Gross and wage tax
    double bruttobezug = 0;  // CalcBruttobezug(false)
    double sachbezugGesamt = 0;
    double zukunftssicherung = 0;
    double lStSZ = 0;
    double lSt = 0;
    // Fixed-rate taxes
    double lStSZBuak = 0, vergleichLSt = 0, lStSZPensionsabfindung = 0, lStSZKueent = 0;
    double lStSZGesAbfertigung = 0, lStSZPraemien = 0, lStSZAbfertigung = 0, lStSZUAUE = 0, lStSZSozialplan = 0;
    double szVarTab200 = 0, szSteuersatz = 0;
    // Tax-free and special payments
    double lStfrei68Zuschlaege = 0, lStfrei68Ueberstunden = 0;
    double urlaubsgeld = 0, szVarTab000Buak = 0, szVarTab001 = 0, szVarTab400 = 0, szVarTab401 = 0;
    double szVarTab402 = 0, szVarTab302 = 0, szVarTab403 = 0, sechstelueberhang = 0, lStBemessungZusatz = 0;
    // Employee SV
    double svLfd = 0, eCardBetrag = 0, svSZ = 0, svZusatz1 = 0, svZusatz2 = 0, svZusatz3 = 0, svZusatz4 = 0;
    double svSZUAUEJahresviertel = 0, svSZUAUEUeberhang = 0, svSZUeberhang = 0, svSZKueent = 0, svSZBuak = 0;
    double svPensionsabfindung = 0;
    // Notice compensation from 2001 (the Kueent fields; BP* before), settlement
    double kueent = 0, kueentSZAnteil = 0, kueentTage = 0;  // A, its special share, D2
    double svKueentLfd = 0, kueentSVSZ = 0, kueentFrei = 0, kueentTarif = 0, kueentSVBemessung = 0;
    double kueentSVSZBemessung = 0, bpKueent = 0;
    double svVergleichLfd = 0, vergleichSVSZ = 0, vergleichSVTarifTeil = 0, vergleichFixTeil = 0, vergleichFrei = 0;
    double vergleichTarif = 0, vergleichSVBemessung = 0, vergleichSVSZBemessung = 0;
    // Severance, pension settlement, social plan, holiday compensation
    double frwAbfertigung = 0, frwAbfertigungTarif = 0, gesAbfertigung2 = 0, uaueJahresviertel = 0;
    double pensionsabfindung = 0, pensionsabfindungGrenze = 0, pensionsabfindungTarif = 0;
    double sozialplan = 0, sozialplanHalbTarif = 0, sozialplanTarif = 0;
    // The holiday compensation: whole, current part B, § 67 (1,2) part, days D1.
    double ersatzBrutto2Bezug = 0, ersatzBrutto1Bezug = 0, ersatzDavonSz = 0;
    int ersatzTage = 0;
    double lStSZBemTarif = 0, buakBezug = 0, buakSvDnSz = 0;
    // Deductions and allowances
    double pendlerpauschale = 0, gewerkschaft = 0, lStFreibetrag = 0, aufwandLStfrei = 0;
    // SV bases and the fund
    double svBemessungLfd = 0, svBemessungZusatz1 = 0, svBemessungZusatz2 = 0, svBemessungZusatz3 = 0;
    double svBemessungZusatz4 = 0, svBemZuschlagPauschaliert = 0, svBemessungAltersteilzeit = 0;
    double svSZBemessungGesamt = 0, svSZBemessungATZ = 0;
    double teilentgeltBezug = 0, teilentgeltTage = 0;
    double mvBemessung = 0, mvBeitrag = 0, mvProzent = 0, hoechstbeitragsgrundlage = 0;
    bool mvKasse = false;
    int pabErhoeht = 0;
    double pendlereuro = 0;
    double sachbezugZeile8 = 0;  // benefit-in-kind line 8

    // The month as the calculator holds it after CalcMonat; the period fields stay 0 except the
    // month and the rule period.
    static DGMExportMonth FromCalc(const CTarvCalc& calc);
};
