#include "payroll_app/core/calc/AnnualMonthAmounts.h"

#include <cstddef>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/PraemienTables.h"

namespace {
// From this rule period the notice compensation is loaded into the Kueent fields and the holiday
// compensation is taxed as current pay and a share within the sixth.
constexpr int kKueentFrom = 200101;
// The slip's field for the profit share and the Teuerungsprämie, from 2022.
constexpr int kGewinnbeteiligungFieldFrom = 2022;
// The slip's field for the Mitarbeiterprämie: 2024 only.
constexpr int kMitarbeiterpraemieFieldYear = 2024;
}  // namespace

bool PraemieHasOwnL16Field(int kind, int year) {
    switch (kind) {
    case calc_legal::kTeuerungspraemie:
    case calc_legal::kTeuerungspraemieKV:
    case calc_legal::kGewinnbeteiligung: return year >= kGewinnbeteiligungFieldFrom;
    case calc_legal::kMitarbeiterpraemie: return year == kMitarbeiterpraemieFieldYear;
    default: return false;
    }
}

double SVSZAbzugLaufend(const CTarvCalc& c) {
    return c.SVSZUeberhangRegulaer + c.SVSZUeberhangEinmalig + c.SVSZUeberhangVarTab302 + c.SVSZPraemie -
           c.GetSVSZPraemieOhneLStAbzug();
}

void AnnualMonthAmounts::FillFrom(const CTarvCalc& c) {
    month = c.Monat;
    year = c.Jahr;
    period = c.ParamZeitraum;
    // Both getters recompute fields of the month; they run on copies.
    CTarvCalc scratch = c;
    bruttobezug = scratch.CalcBruttobezug(false);
    scratch = c;
    pendlerpauschale = scratch.GetPendlerpauschaleAnteilig();

    zukunftssicherung = c.Zukunftssicherung;
    lSt = c.LSt;
    lStSZUAUE = c.LStSZUAUE;
    lStSZPensionsabfindung = c.LStSZPensionsabfindung;
    lStSZSozialplan = c.LStSZSozialplan;
    lStSZBuak = c.LStSZBuak;
    vergleichLSt = c.VergleichLSt;
    lStSZKueent = c.LStSZKueent;
    lStSZGesAbfertigung = c.LStSZGesAbfertigung;
    lStSZPraemien = c.LStSZPraemien;
    lStSZAbfertigung = c.LStSZAbfertigung;
    lStSZVarTab200 = c.LStSZVarTab200;
    szVarTab200 = c.SZVarTab200;
    szSteuersatz = c.SZSteuersatz;

    lStfrei68Zuschlaege = c.LStfrei68Zuschlaege;
    lStfrei68Ueberstunden = c.LStfrei68Ueberstunden;
    urlaubsgeld = c.GetUrlaubsgeld();
    szVarTab000Buak = c.SZVarTab000Buak;
    szVarTab001 = c.SZVarTab001;
    szVarTab400 = c.SZVarTab400;
    szVarTab401 = c.SZVarTab401;
    szVarTab402 = c.SZVarTab402;
    szVarTab302 = c.SZVarTab302;
    szVarTab403 = c.SZVarTab403;
    sechstelueberhang = c.Sechstelueberhang;
    lStBemessungZusatz = c.LStBemessungZusatz;

    svGesamt = c.GetSVGesamt();
    svLfd = c.SVLfd;
    eCardBetrag = c.eCardBetrag;
    svSZ = c.SVSZ;
    svZusatz1 = c.SVZusatz1;
    svZusatz2 = c.SVZusatz2;
    svZusatz3 = c.SVZusatz3;
    svZusatz4 = c.SVZusatz4;
    svSZUAUEJahresviertel = c.SVSZUAUEJahresviertel;
    svSZUAUEUeberhang = c.SVSZUAUEUeberhang;
    // The SV of a bonus SV takes as a special payment is deducted from current pay like the SV above
    // the sixth; that of a free profit share is not, and stays with the special payments' SV.
    svSZUeberhang = SVSZAbzugLaufend(c);
    svSZKueent = c.SVSZKueent;
    svSZBuak = c.SVSZBuak;
    svPensionsabfindung = c.SVPensionsabfindung;

    if (c.ParamZeitraum >= kKueentFrom) {
        kueent = c.Kueent;
        kueentSZAnteil = c.KueentSZAnteil;
        kueentTage = c.KueentTage;
    } else {
        kueent = c.BPKueent;
        kueentSZAnteil = c.BPKueentszanteil;
        kueentTage = c.BPTage;
    }
    svKueentLfd = c.SVKueentLfd;
    kueentSVSZ = c.KueentSVSZ;
    kueentFrei = c.KueentFrei;
    kueentTarif = c.KueentTarif;
    kueentSVBemessung = c.KueentSVBemessung;
    kueentSVSZBemessung = c.KueentSVSZBemessung;

    svVergleichLfd = c.SVVergleichLfd;
    vergleichSVTarifTeil = c.VergleichSVTarifTeil;
    vergleichSVFixTeil = c.VergleichSVFixTeil;
    vergleichSVSZ = c.VergleichSVSZ;
    vergleichFixTeil = c.VergleichFixTeil;
    vergleichFrei = c.VergleichFrei;
    vergleichTarif = c.VergleichTarif;
    vergleichSVBemessung = c.VergleichSVBemessung;
    vergleichSVSZBemessung = c.VergleichSVSZBemessung;

    abfertigungBeguenstigt = c.AbfertigungBeguenstigt;
    frwAbfertigung = c.FrwAbfertigung;
    frwAbfertigungTarif = c.FrwAbfertigungTarif;
    gesAbfertigung2 = c.GesAbfertigung2;
    pensionsabfindung = c.Pensionsabfindung;
    pensionsabfindungGrenze = c.PensionsabfindungGrenze;
    pensionsabfindungTarif = c.PensionsabfindungTarif;
    sozialplan = c.Sozialplan;
    sozialplanViertel = c.SozialplanViertel;
    sozialplanTarif = c.SozialplanTarif;
    sozialplanHalbTarif = c.Sozialplan - c.SozialplanViertel - c.SozialplanTarif - c.SozialplanTarifAlt;

    // From 2001 the holiday compensation is no longer measured against the quarter-year base: the
    // load of a month sets the quarter's part to the whole compensation, and the sums net the two.
    // A month kept as billed before the input page did the same holds 0 there; it is read as loaded.
    uaueJahresviertel = c.ParamZeitraum >= kKueentFrom ? c.ErsatzBrutto2Bezug : c.UAUEJahresviertel;
    ersatzBrutto2Bezug = c.ErsatzBrutto2Bezug;
    ersatzBrutto1Bezug = c.ErsatzBrutto1Bezug;
    ersatzDavonSz = c.ErsatzDavonSz;
    uaueSVTage = c.UAUESVTage;
    // The load gives the special payments' SV days the compensation's from 2001 on as well.
    ersatzTage = c.ParamZeitraum >= kKueentFrom ? c.UAUESVTage : c.UAUESVTageSZ;
    lStSZBemTarif = c.LStSZBemTarif;
    buakBezug = c.BuakBezug;
    buakSvDnSz = c.BuakSvDnSz;

    gewerkschaft = c.Gewerkschaft;
    lStFreibetrag = c.CalcLStFreibetrag();
    aufwandLStfrei = c.GetAufwandLStfreiGesamt();
    landarbeiterfreibetrag = c.LandarbeiterfreibetragAnteilig;

    svBemessungLfd = c.SVBemessungLfd;
    svBemessungZusatz1 = c.SVBemessungZusatz1;
    svBemessungZusatz2 = c.SVBemessungZusatz2;
    svBemessungZusatz3 = c.SVBemessungZusatz3;
    svBemessungZusatz4 = c.SVBemessungZusatz4;
    svBemZuschlagPauschaliert = c.SVBemZuschlagPauschaliert;
    svBemessungAltersteilzeit = c.SVBemessungAltersteilzeit;
    svSZBemessungGesamt = c.SVSZBemessungGesamt;
    svSZBemessungATZ = c.SVSZBemessungATZ;
    teilentgeltBezug = c.TeilentgeltBezug;
    teilentgeltTage = c.TeilentgeltTage;
    mvBemessung = c.MVBemessung;
    mvBeitrag = c.MVBeitrag;
    mvProzent = c.MVProzent;
    hoechstbeitragsgrundlage = c.Hoechstbeitragsgrundlage;
    mvKasse = c.MVKasse != 0;
    pabErhoeht = c.PensionistenabsetzbetragErhoeht;
    pendlereuro = c.PendlereuroAnteilig;
    sachbezugZeile8 = c.GetLohnart(3, 8);
    for (std::size_t k = 0; k < c.PraemieLStFrei.size(); ++k) {
        (PraemieHasOwnL16Field(static_cast<int>(k), c.Jahr) ? praemieFreiEigenesFeld : praemieFreiSonstige) +=
            c.PraemieLStFrei[k];
    }
}
