#pragma once

class CTarvCalc;

// The amounts of one recomputed month that the annual statements of an employee (the L16 form
// and the employer's annual report) add up, named after the calculator's fields, so that their
// sums read only this struct. Filled from a calculator after CalcMonat.
struct AnnualMonthAmounts {
    int month = 0;
    int year = 0;
    int period = 0;  // rule period yyyymm

    // Gross and wage tax
    double bruttobezug = 0;  // CalcBruttobezug(false)
    double zukunftssicherung = 0, lSt = 0;
    // Fixed-rate taxes
    double lStSZUAUE = 0, lStSZPensionsabfindung = 0, lStSZSozialplan = 0, lStSZBuak = 0, vergleichLSt = 0;
    double lStSZKueent = 0, lStSZGesAbfertigung = 0, lStSZPraemien = 0, lStSZAbfertigung = 0, lStSZVarTab200 = 0;
    double szVarTab200 = 0, szSteuersatz = 0;
    // Tax-free and special payments
    double lStfrei68Zuschlaege = 0, lStfrei68Ueberstunden = 0;
    double urlaubsgeld = 0, szVarTab000Buak = 0, szVarTab001 = 0, szVarTab400 = 0, szVarTab401 = 0;
    double szVarTab402 = 0, szVarTab302 = 0, szVarTab403 = 0, sechstelueberhang = 0, lStBemessungZusatz = 0;
    // Employee SV
    double svGesamt = 0, svLfd = 0, eCardBetrag = 0, svSZ = 0;
    double svZusatz1 = 0, svZusatz2 = 0, svZusatz3 = 0, svZusatz4 = 0;
    double svSZUAUEJahresviertel = 0, svSZUAUEUeberhang = 0, svSZUeberhang = 0, svSZKueent = 0, svSZBuak = 0;
    double svPensionsabfindung = 0;
    // Notice compensation: the Kueent fields from rule period 200101, the BP* fields before
    double kueent = 0, kueentSZAnteil = 0, kueentTage = 0;
    double svKueentLfd = 0, kueentSVSZ = 0, kueentFrei = 0, kueentTarif = 0, kueentSVBemessung = 0;
    double kueentSVSZBemessung = 0;
    // Settlement
    double svVergleichLfd = 0, vergleichSVTarifTeil = 0, vergleichSVFixTeil = 0, vergleichSVSZ = 0;
    double vergleichFixTeil = 0, vergleichFrei = 0, vergleichTarif = 0, vergleichSVBemessung = 0;
    double vergleichSVSZBemessung = 0;
    // Severance, pension settlement, social plan
    double abfertigungBeguenstigt = 0, frwAbfertigung = 0, frwAbfertigungTarif = 0, gesAbfertigung2 = 0;
    double pensionsabfindung = 0, pensionsabfindungGrenze = 0, pensionsabfindungTarif = 0;
    double sozialplan = 0, sozialplanViertel = 0, sozialplanTarif = 0;
    double sozialplanHalbTarif = 0;  // Sozialplan less its quarter and its tariff parts
    // Holiday compensation: the annual quarter, whole, current part, special-payment part, SV days
    double uaueJahresviertel = 0, ersatzBrutto2Bezug = 0, ersatzBrutto1Bezug = 0, ersatzDavonSz = 0;
    int uaueSVTage = 0;
    int ersatzTage = 0;  // UAUESVTageSZ
    double lStSZBemTarif = 0, buakBezug = 0, buakSvDnSz = 0;
    // Deductions and allowances
    double pendlerpauschale = 0, gewerkschaft = 0, lStFreibetrag = 0, aufwandLStfrei = 0;
    double landarbeiterfreibetrag = 0;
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
    // The tax-free parts of the month's bonuses: of the kinds the slip of the year has a field of
    // its own for, and of the others, which count as other tax-free pay.
    double praemieFreiEigenesFeld = 0, praemieFreiSonstige = 0;

    // Every field above from the calculator.
    void FillFrom(const CTarvCalc& calc);
};

// Whether the annual wage slip of the year has a field of its own, a pre-column of the other
// deductions, for a bonus kind (calc_legal::PraemieArt): from 2022 the profit share, with the
// Teuerungsprämie while it exists, in 2024 also the Mitarbeiterprämie.
bool PraemieHasOwnL16Field(int kind, int year);

// The employee SV on special payments that the month's current wage-tax base deducts: above the
// annual sixth, and on the bonuses SV takes as special payments, except what falls on a tax-free
// part that lowers no base (a free profit share).
double SVSZAbzugLaufend(const CTarvCalc& calc);
