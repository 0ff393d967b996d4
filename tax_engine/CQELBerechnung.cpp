#include "tax_engine/CQELBerechnung.h"

#include <algorithm>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/FamilienbonusShare.h"
#include "shared/Money.h"
#include "shared/NumericHelpers.h"

namespace {

// The part of the dirt allowance above its tax-free amount: liable to wage tax (EStG § 68 (1))
// and, since ASVG § 49 (3) Z 2 frees it only as far as it is tax-free, SV pay as well.
double taxableDirtAllowance(const CQELLohnBerechnung& summen, std::int32_t jahr, std::int32_t monat) {
    const double taxFree = calc_legal::ValueAt(calc_legal::kSEGFreibetrag, jahr * 100 + monat);
    return std::max(0.0, summen.BttoSchmutzzulage - taxFree);
}

// Gross pay subject to SI, never negative.
double svBrutto(const CQELLohnBerechnung& summen) {
    return std::max(0.0, summen.BttoAufwandentLStSVpflichtigGesamt + summen.BttoLohnGehalt +
                             summen.BttoLSt68SVpflichtig + summen.BttoLStSVpflichtigGesamt +
                             summen.BttoSachbezuggesamt);
}

// Gross pay subject to wage tax and the employer levies; not bounded below.
double lstBrutto(const CQELLohnBerechnung& summen) {
    return summen.BttoLohnGehalt + summen.BttoAufwandentLStSVpflichtigGesamt + summen.BttoLSt68SVpflichtig +
           summen.BttoLStPflichtigSVFreiGesamt + summen.BttoLStSVpflichtigGesamt + summen.BttoSachbezuggesamt;
}

// A base of d SI days within the daily maximum and minimum; the minimum wins over the maximum.
double limitedBase(double brutto, double hoechstTag, double mindestTag, int tage) {
    double basis = brutto;
    const double hoechst = RoundValue(hoechstTag * tage, 2);
    if (hoechst < brutto) basis = hoechst;
    const double mindest = RoundValue(mindestTag * tage, 2);
    if (mindest > basis) basis = mindest;
    return basis;
}

// The DB and DZ rates of the case's federal state from its tax-office table; a state without
// an entry gives no rates.
void retrieveRates(CQELLohn& lohn) {
    lohn.RetrieveDZfromBundesland();
    lohn.RetrieveDBfromBundesland();
}

}  // namespace

CQELBerechnung::~CQELBerechnung() = default;

bool CQELBerechnung::Request(enCalc kind, CQELLohn& lohn) {
    InitLohnparameter(&lohn);
    if (!KnowsYear(Jahr)) {
        // No other year's values stand in for a year whose law the engine does not know:
        // nothing is computed and the amounts the request would write are 0.
        lohn.LSt = 0.0;
        if (kind != enCalcLSt) {
            CQELLohnDGAbgaben& dg = lohn.DGAbgaben;
            dg.DGSVBetrag = dg.MVKasseBetrag = dg.DBBetrag = dg.DZBetrag = dg.KommunalsteuerBetrag = 0.0;
        }
        if (kind == enCalcLohnGehalt) lohn.SVBetrag = lohn.LStBemessung = 0.0;
        return false;
    }
    switch (kind) {
    case enCalcLohnGehalt:
        retrieveRates(lohn);
        lohn.CalcLStFreibetrag(lohn.LohnParameter.LStFreibetragMonat);
        lohn.RetrieveSVSaetze();  // without rates the SI amounts are 0
        return DoCalcLohnGehalt(lohn);
    case enCalcLSt:
        return DoCalcLSt(&lohn);
    case enCalcDGAbgaben:
        retrieveRates(lohn);
        return DoCalcDGAbgaben(&lohn);
    case enCalcKommunalsteuer:
        retrieveRates(lohn);
        return DoCalcKommunalsteuer(&lohn);
    }
    return false;
}

bool CQELBerechnung::DoCalcLohnGehalt(CQELLohn& lohn) {
    lohn.CalcUeberstunden();
    DoCalcBemessungen(&lohn);
    DoCalcSV(&lohn);
    DoCalcDGSV(&lohn);
    DoCalcMV(&lohn);
    DoCalcLStBemessung(&lohn);
    DoCalcLSt(&lohn);  // copies the inputs again, so the formula sees the new base
    DoCalcDGAbgabenBemessung(&lohn);
    DoCalcDGAbgaben(&lohn);
    DoCalcKommunalsteuer(&lohn);
    return true;
}

bool CQELBerechnung::DoCalcBemessungen(CQELLohn* lohn) {
    const CQELLohnData::QELLohnParameter& parameter = lohn->LohnParameter;
    const double brutto = svBrutto(lohn->LohnBerechnung) + taxableDirtAllowance(lohn->LohnBerechnung, Jahr, Monat);
    double svBasis = 0.0;
    double nebenBasis = 0.0;
    if (parameter.Sozialversicherung != 0) {
        const int tage = lohn->LohnGehalt.SVTage;
        svBasis = limitedBase(brutto, lohn->SVHBemessungTag, lohn->SVMBemessungTag, tage);
        // The side groups share one base; only the NB group's limits bound it.
        nebenBasis = parameter.NBpflichtig != 0
                         ? limitedBase(brutto, lohn->NBHBemessungTag, lohn->NBMBemessungTag, tage)
                         : brutto;
    }
    CQELLohnDGAbgaben& dg = lohn->DGAbgaben;
    lohn->SVBemessung = svBasis;
    dg.DGSVBemessung = svBasis;
    lohn->LKBemessung = nebenBasis;
    dg.LKBemessung = nebenBasis;
    dg.KommunalsteuerBemessung = parameter.Kommunalsteuer != 0 ? brutto : 0.0;
    dg.MVKasseBemessung = parameter.MVKasse != 0 && parameter.Sozialversicherung != 0 ? brutto : 0.0;
    return true;
}

bool CQELBerechnung::DoCalcSV(CQELLohn* lohn) {
    const CQELLohnData::QELLohnParameter& p = lohn->LohnParameter;
    double prozent = lohn->SVProzent;
    if (p.KUpflichtig != 0) prozent += lohn->KUProzent;
    if (p.WFpflichtig != 0) prozent += lohn->WFProzent;
    if (p.LKpflichtig != 0) prozent += lohn->LKProzent;
    if (p.SWpflichtig != 0) prozent += lohn->SWProzent;
    if (p.IEpflichtig != 0) prozent += lohn->IEProzent;
    if (p.NBpflichtig != 0) prozent += lohn->NBProzent;
    lohn->SVProzentgesamt = prozent;
    lohn->SVBetrag = RoundValue(lohn->SVBemessung * prozent * 0.01, 2);
    // Every side group's amount is computed, whether it counts towards the total or not.
    const double basis = lohn->LKBemessung;
    lohn->KUBetrag = RoundValue(basis * lohn->KUProzent * 0.01, 2);
    lohn->WFBetrag = RoundValue(basis * lohn->WFProzent * 0.01, 2);
    lohn->LKBetrag = RoundValue(basis * lohn->LKProzent * 0.01, 2);
    lohn->SWBetrag = RoundValue(basis * lohn->SWProzent * 0.01, 2);
    lohn->IEBetrag = RoundValue(basis * lohn->IEProzent * 0.01, 2);
    lohn->NBBetrag = RoundValue(basis * lohn->NBProzent * 0.01, 2);
    return true;
}

bool CQELBerechnung::DoCalcDGSV(CQELLohn* lohn) {
    const CQELLohnData::QELLohnParameter& p = lohn->LohnParameter;
    CQELLohnDGAbgaben& dg = lohn->DGAbgaben;
    double prozent = dg.DGSVProzent;
    if (p.KUpflichtig != 0) prozent += dg.KUProzent;
    if (p.WFpflichtig != 0) prozent += dg.WFProzent;
    if (p.LKpflichtig != 0) prozent += dg.LKProzent;
    if (p.SWpflichtig != 0) prozent += dg.SWProzent;
    if (p.IEpflichtig != 0) prozent += dg.IEProzent;
    if (p.NBpflichtig != 0) prozent += dg.NBProzent;
    dg.DGSVProzentgesamt = prozent;
    dg.DGSVBetrag = RoundValue(dg.DGSVBemessung * prozent * 0.01, 2);
    const double basis = dg.LKBemessung;
    dg.KUBetrag = RoundValue(basis * dg.KUProzent * 0.01, 2);
    dg.WFBetrag = RoundValue(basis * dg.WFProzent * 0.01, 2);
    dg.LKBetrag = RoundValue(basis * dg.LKProzent * 0.01, 2);
    dg.SWBetrag = RoundValue(basis * dg.SWProzent * 0.01, 2);
    dg.IEBetrag = RoundValue(basis * dg.IEProzent * 0.01, 2);
    dg.NBBetrag = RoundValue(basis * dg.NBProzent * 0.01, 2);
    return true;
}

bool CQELBerechnung::DoCalcMV(CQELLohn* lohn) {
    CQELLohnDGAbgaben& dg = lohn->DGAbgaben;
    if (lohn->LohnParameter.MVKasse != 0 && lohn->LohnParameter.Sozialversicherung != 0) {
        dg.MVKasseProzent = MVKasseSatzAkt;
        dg.MVKasseBetrag = RoundValue(dg.MVKasseBemessung * MVKasseSatzAkt * 0.01, 2);
    } else {
        dg.MVKasseBetrag = 0.0;
    }
    return true;
}

bool CQELBerechnung::DoCalcLStBemessung(CQELLohn* lohn) {
    lohn->LStBemessung = lohn->LohnParameter.Lohnsteuer != 0
                             ? std::max(0.0, lstBrutto(lohn->LohnBerechnung) +
                                                 taxableDirtAllowance(lohn->LohnBerechnung, Jahr, Monat) -
                                                 lohn->LStFreibetrag - lohn->SVBetrag)
                             : 0.0;
    return true;
}

bool CQELBerechnung::DoCalcLSt(CQELLohn* lohn) {
    InitLohnparameter(lohn);
    lohn->LSt = lohn->Einkommensteuer ? CalcESt() : CalcLSt(lohn->LStTabelle);
    return true;
}

bool CQELBerechnung::DoCalcDGAbgabenBemessung(CQELLohn* lohn) {
    const double brutto = lstBrutto(lohn->LohnBerechnung);
    lohn->DGAbgaben.DBBemessung = lohn->LohnParameter.DB != 0 ? brutto : 0.0;
    lohn->DGAbgaben.DZBemessung = lohn->LohnParameter.DZ != 0 ? brutto : 0.0;
    return true;
}

bool CQELBerechnung::DoCalcDGAbgaben(CQELLohn* lohn) {
    CQELLohnDGAbgaben& dg = lohn->DGAbgaben;
    dg.DBBetrag = lohn->LohnParameter.DB != 0 ? CalcDB(dg.DBProzent, dg.DBBemessung) : 0.0;
    dg.DZBetrag = lohn->LohnParameter.DZ != 0 ? CalcDZ(dg.DZProzent, dg.DZBemessung) : 0.0;
    return true;
}

bool CQELBerechnung::DoCalcKommunalsteuer(CQELLohn* lohn) {
    CQELLohnDGAbgaben& dg = lohn->DGAbgaben;
    if (lohn->LohnParameter.Kommunalsteuer != 0) {
        dg.KommunalsteuerProzent = KommunalsteuerSatzAkt;
        dg.KommunalsteuerBetrag = CalcKommunalsteuer(KommunalsteuerSatzAkt, dg.KommunalsteuerBemessung);
    } else {
        dg.KommunalsteuerBetrag = 0.0;
    }
    return true;
}

void CQELBerechnung::InitLohnparameter(CQELLohn* lohn) {
    Einkommensteuer = lohn->Einkommensteuer;
    Pensionsbezug = lohn->LohnParameter.Pensionsbezug != 0;
    AVAB = lohn->LohnParameter.AVAB != 0;
    LStTage = lohn->LohnGehalt.LStTage;
    AnzahlKinder = lohn->AnzahlKinder;
    PendlereuroKm = lohn->PendlereuroKm;
    PendlereuroStufen = lohn->PendlereuroStufen;
    LStBemessungAkt = lohn->LStBemessung;
    LStFreibetragAkt = lohn->LStFreibetrag;
    Jahresbemessung = 0.0;
    AVABAkt = AVAB ? AVABBetrag : 0.0;
    SonderausgabenpauschaleAkt = Sonderausgabenpauschale;
    KommunalsteuerSatzAkt = KommunalsteuerSatz;
    MVKasseSatzAkt = MVKasseSatz;
    PensionistenAbsetzbetragAkt = Pensionsbezug ? PensionistenAbsetzbetrag : 0.0;
    // From 2000 a pension has no traffic or employee credit; the case's own year decides.
    const bool ohneAbsetzbetraege = Pensionsbezug && lohn->LohnGehalt.Abrechnungsjahr >= 2000;
    VerkehrsabsetzbetragAkt = ohneAbsetzbetraege ? 0.0 : Verkehrsabsetzbetrag;
    ArbeitnehmerabsetzbetragAkt = ohneAbsetzbetraege ? 0.0 : Arbeitnehmerabsetzbetrag;
    WerbungskostenpauschaleAkt = Pensionsbezug ? 0.0 : Werbungskostenpauschale;
}

namespace {

// One wage-tax request of the exported calls; false for a year without law.
bool EinzelLohnsteuer(short jahr, short monat, short tage, double bemessung, short avab, short kinder,
                      short pendlerKm, short pendlerStufen, double& lst) {
    CQELBerechnung berechnung;
    CQELLohn lohn;
    berechnung.Initialize(eAPPCODE_EINZELBERECHNUNG, static_cast<unsigned>(jahr), static_cast<unsigned>(monat));
    lohn.Initialize();
    lohn.SetEinkommensteuer(false);
    lohn.LohnGehalt.SetAbrechnungsjahr(jahr);
    lohn.LohnGehalt.SetAbrechnungsmonat(monat);
    lohn.LohnGehalt.SetLStTage(tage);
    lohn.SetLStBemessung(bemessung);
    lohn.LohnParameter.Pensionsbezug = 0;
    lohn.LohnParameter.AVAB = avab != 0 ? 1 : 0;
    lohn.SetAnzahlKinder(avab != 0 ? kinder : 0);
    lohn.SetPendlereuroKm(pendlerKm);
    lohn.SetPendlereuroStufen(pendlerKm != 0 ? pendlerStufen : 0);
    const bool gesetzlich = berechnung.Request(CQELBerechnung::enCalcLSt, lohn);
    lst = gesetzlich ? lohn.GetLSt() : 0.0;
    return gesetzlich;
}

}  // namespace

double QELGetLohnsteuer(short jahr, short monat, short tage, double bemessung, short avab, short kinder,
                        short pendlerKm, short pendlerStufen) {
    double lst = 0;
    EinzelLohnsteuer(jahr, monat, tage, bemessung, avab, kinder, pendlerKm, pendlerStufen, lst);
    return lst;
}

double CQELBerechnung::FamilienbonusMonat(int jahr, int monat, int kinderUnter18, int kinderAb18, int prozent) {
    const int period = jahr * 100 + monat;
    // Child by child, as the payroll adds them.
    Money bonus;
    for (int k = 0; k < std::max(kinderUnter18, 0); ++k) bonus += calc_legal::FamilienbonusKindMonat(period, true, prozent);
    for (int k = 0; k < std::max(kinderAb18, 0); ++k) bonus += calc_legal::FamilienbonusKindMonat(period, false, prozent);
    return bonus.Amount();
}

double CQELBerechnung::FamilienbonusTage(int jahr, int monat, int tage, int kinderUnter18, int kinderAb18, int prozent) {
    const Money monthly = Money::FromAmount(FamilienbonusMonat(jahr, monat, kinderUnter18, kinderAb18, prozent));
    return calc_legal::FamilienbonusOfDays(monthly, tage, jahr * 100 + monat).Amount();
}

int QELGetLohnsteuerFamilienbonus(short jahr, short monat, short tage, double bemessung, short avab, short kinder,
                                  short pendlerKm, short pendlerStufen, short kinderUnter18, short kinderAb18,
                                  short prozent, double* lohnsteuer) {
    double lst = 0;
    const bool gesetzlich = EinzelLohnsteuer(jahr, monat, tage, bemessung, avab, kinder, pendlerKm, pendlerStufen, lst);
    if (gesetzlich) {
        // Off the month's tax, never more than it.
        const double bonus = CQELBerechnung::FamilienbonusTage(jahr, monat, tage, kinderUnter18, kinderAb18, prozent);
        if (bonus > 0) lst = RoundValue(lst - std::min(bonus, lst), 2);
    }
    if (lohnsteuer != nullptr) *lohnsteuer = lst;
    return gesetzlich ? 1 : 0;
}

int QELGetLohnsteuerGesetzlich(short jahr, short monat, short tage, double bemessung, short avab, short kinder,
                               short pendlerKm, short pendlerStufen, double* lohnsteuer) {
    double lst = 0;
    const bool gesetzlich = EinzelLohnsteuer(jahr, monat, tage, bemessung, avab, kinder, pendlerKm, pendlerStufen, lst);
    if (lohnsteuer != nullptr) *lohnsteuer = lst;
    return gesetzlich ? 1 : 0;
}
