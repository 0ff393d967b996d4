#include "payroll_app/wage_slips/DGMExportMonth.h"

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

namespace {
// From this rule period the notice compensation is loaded into the Kueent fields.
constexpr int kKueentNeuAb = 200101;
}  // namespace

DGMExportMonth DGMExportMonth::FromCalc(const CTarvCalc& c) {
    DGMExportMonth m;
    m.month = c.Monat;
    m.period = c.ParamZeitraum;
    // Both getters recompute fields; the month stays as CalcMonat left it.
    CTarvCalc scratch = c;
    m.bruttobezug = scratch.CalcBruttobezug(false);
    scratch = c;
    m.pendlerpauschale = scratch.GetPendlerpauschaleAnteilig();

    m.sachbezugGesamt = c.SachbezugGesamt;
    m.zukunftssicherung = c.Zukunftssicherung;
    m.lStSZ = c.GetLStSZ();
    m.lSt = c.LSt;
    m.lStSZBuak = c.LStSZBuak;
    m.vergleichLSt = c.VergleichLSt;
    m.lStSZPensionsabfindung = c.LStSZPensionsabfindung;
    m.lStSZKueent = c.LStSZKueent;
    m.lStSZGesAbfertigung = c.LStSZGesAbfertigung;
    m.lStSZPraemien = c.LStSZPraemien;
    m.lStSZAbfertigung = c.LStSZAbfertigung;
    m.lStSZUAUE = c.LStSZUAUE;
    m.lStSZSozialplan = c.LStSZSozialplan;
    m.szVarTab200 = c.SZVarTab200;
    m.szSteuersatz = c.SZSteuersatz;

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
    m.sechstelueberhang = c.Sechstelueberhang;
    m.lStBemessungZusatz = c.LStBemessungZusatz;

    m.svLfd = c.SVLfd;
    m.eCardBetrag = c.eCardBetrag;
    m.svSZ = c.SVSZ;
    m.svZusatz1 = c.SVZusatz1;
    m.svZusatz2 = c.SVZusatz2;
    m.svZusatz3 = c.SVZusatz3;
    m.svZusatz4 = c.SVZusatz4;
    m.svSZUAUEJahresviertel = c.SVSZUAUEJahresviertel;
    m.svSZUAUEUeberhang = c.SVSZUAUEUeberhang;
    m.svSZUeberhang = c.SVSZUeberhangRegulaer + c.SVSZUeberhangEinmalig + c.SVSZUeberhangVarTab302;
    m.svSZKueent = c.SVSZKueent;
    m.svSZBuak = c.SVSZBuak;
    m.svPensionsabfindung = c.SVPensionsabfindung;

    if (c.ParamZeitraum >= kKueentNeuAb) {
        m.kueent = c.Kueent;
        m.kueentSZAnteil = c.KueentSZAnteil;
        m.kueentTage = c.KueentTage;
    } else {
        m.kueent = c.BPKueent;
        m.kueentSZAnteil = c.BPKueentszanteil;
        m.kueentTage = c.BPTage;
    }
    m.svKueentLfd = c.SVKueentLfd;
    m.kueentSVSZ = c.KueentSVSZ;
    m.kueentFrei = c.KueentFrei;
    m.kueentTarif = c.KueentTarif;
    m.kueentSVBemessung = c.KueentSVBemessung;
    m.kueentSVSZBemessung = c.KueentSVSZBemessung;
    m.bpKueent = c.BPKueent;
    m.svVergleichLfd = c.SVVergleichLfd;
    m.vergleichSVSZ = c.VergleichSVSZ;
    m.vergleichSVTarifTeil = c.VergleichSVTarifTeil;
    m.vergleichFixTeil = c.VergleichFixTeil;
    m.vergleichFrei = c.VergleichFrei;
    m.vergleichTarif = c.VergleichTarif;
    m.vergleichSVBemessung = c.VergleichSVBemessung;
    m.vergleichSVSZBemessung = c.VergleichSVSZBemessung;

    m.frwAbfertigung = c.FrwAbfertigung;
    m.frwAbfertigungTarif = c.FrwAbfertigungTarif;
    m.gesAbfertigung2 = c.GesAbfertigung2;
    m.uaueJahresviertel = c.UAUEJahresviertel;
    m.pensionsabfindung = c.Pensionsabfindung;
    m.pensionsabfindungGrenze = c.PensionsabfindungGrenze;
    m.pensionsabfindungTarif = c.PensionsabfindungTarif;
    m.sozialplan = c.Sozialplan;
    m.sozialplanHalbTarif = c.Sozialplan - c.SozialplanViertel - c.SozialplanTarif - c.SozialplanTarifAlt;
    m.sozialplanTarif = c.SozialplanTarif;
    m.ersatzBrutto2Bezug = c.ErsatzBrutto2Bezug;
    m.ersatzBrutto1Bezug = c.ErsatzBrutto1Bezug;
    m.ersatzDavonSz = c.ErsatzDavonSz;
    m.ersatzTage = c.UAUESVTageSZ;
    m.lStSZBemTarif = c.LStSZBemTarif;
    m.buakBezug = c.BuakBezug;
    m.buakSvDnSz = c.BuakSvDnSz;

    m.gewerkschaft = c.Gewerkschaft;
    m.lStFreibetrag = c.CalcLStFreibetrag();
    m.aufwandLStfrei = c.GetAufwandLStfreiGesamt();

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
    m.mvProzent = c.MVProzent;
    m.hoechstbeitragsgrundlage = c.Hoechstbeitragsgrundlage;
    m.mvKasse = c.MVKasse != 0;
    m.pabErhoeht = c.PensionistenabsetzbetragErhoeht;
    m.pendlereuro = c.PendlereuroAnteilig;
    m.sachbezugZeile8 = c.GetLohnart(3, 8);
    return m;
}
