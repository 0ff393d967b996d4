// The wage tax on the special payments of a month (EStG 1988 § 67): the annual tax-free amount
// and how each kind uses it up, the fixed rate within the annual sixth and the exemption
// threshold, the premiums, the statutory severance and, from 2013, the graduated rates on high
// annual special payments.

#include <algorithm>
#include <utility>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

namespace {

constexpr int kFreibetragAb = 199701;          // the open tax-free amount is followed from 1997
constexpr int kErsatzImFreibetragAb = 200201;  // holiday compensation uses the tax-free amount
constexpr int kRechtAb2001 = 200101;           // holiday compensation, severance and notice rules of 2001
constexpr int kTarifVerschaerfungAb = 199701;  // the tariff part bears the further SV
constexpr int kSozialplanTarifAltAb = 200001;
constexpr int kPraemienZuschlagAbJahr = 2003;  // premiums: the sixth plus 15 %

// Graduated rates on special payments from 2013 (EStG 1988 § 67 (1) as of the 1. Stabilitätsgesetz
// 2012, BGBl I 22/2012): the fixed rate up to 25,000 a year, 27 % up to 50,000, 35.75 % up to
// 83,333; what lies above is taxed with current pay.
constexpr int kStaffelAb = 201301;
constexpr double kStaffel1Bis = 25000;
constexpr double kStaffel2Bis = 50000;
constexpr double kStaffelGrenze = 83333;
constexpr double kStaffel2Prozent = 27;
constexpr double kStaffel3Prozent = 35.75;
// Year totals up to the first step less the tax-free 620 keep the fixed rate.
constexpr double kFixsatzBis = 24380;
// Each pass moves at least a cent out of the kinds and the excess shrinks with every pass, so a
// handful of passes end it; the bound only guards against inputs that keep it from settling.
constexpr int kMaxStaffelDurchlaeufe = 100;

double Cents(double value) { return RoundValue(value, 2); }
double Whole(double value) { return RoundValue(value, 0); }

// What is left of an open tax-free amount after a payment: the payment less the SV on it.
double Verbrauche(double offen, double betrag, double p) {
    return std::max(offen - betrag + Whole(p * betrag), 0.0);
}

// The length of [lo, hi] that lies in [from, to].
double Anteil(double lo, double hi, double from, double to) {
    return std::max(std::min(hi, to) - std::max(lo, from), 0.0);
}

// The base/tax pairs of the special-payment kinds, without the BUAK pair.
constexpr std::pair<double CTarvCalc::*, double CTarvCalc::*> kArten[] = {
    {&CTarvCalc::LStSZBemRegulaer, &CTarvCalc::LStSZRegulaer},
    {&CTarvCalc::LStSZBemEinmaligSVLfd, &CTarvCalc::LStSZEinmaligSVLfd},
    {&CTarvCalc::LStSZBemUAUE, &CTarvCalc::LStSZUAUE},
    {&CTarvCalc::LStSZBemVarTab200, &CTarvCalc::LStSZVarTab200},
    {&CTarvCalc::LStSZBemAbfertigung, &CTarvCalc::LStSZAbfertigung},
    {&CTarvCalc::LStSZBemPraemien, &CTarvCalc::LStSZPraemien},
    {&CTarvCalc::LStSZBemEinmaligSVFrei, &CTarvCalc::LStSZEinmaligSVFrei},
    {&CTarvCalc::LStSZBemTarif, &CTarvCalc::LStSZTarif},
    {&CTarvCalc::LStSZBemGesAbfertigung, &CTarvCalc::LStSZGesAbfertigung},
    {&CTarvCalc::LStSZBemKueent, &CTarvCalc::LStSZKueent},
    {&CTarvCalc::LStSZBemVarTab302, &CTarvCalc::LStSZVarTab302},
};

}  // namespace

void CTarvCalc::CalcSZFreibetrag() {
    if (ParamZeitraum < kFreibetragAb) {
        // Nothing is followed yet; clearing keeps a reused calculator from carrying a later year.
        SZFreibetragOffen = SZFreibetragNachRegulaer = SZFreibetragNachVarTab400 = 0;
        SZFreibetragNachVarTab401 = SZFreibetragNachVarTab402 = SZFreibetragVerbraucht = 0;
        return;
    }
    const double p = GetSVSZProzent(true, true) / 100;

    // The previous months used the amount by their payments less the SV on them.
    const double v = SZFixTab01 - SZFixTab02;
    const double sv = ParamZeitraum >= kStaffelAb ? SZFixTab04 : Whole(p * v);
    SZFreibetragOffen = std::max(Cents(SZFreibetrag - v) + sv, 0.0);

    double regulaer = SZVarTab001 + SZVarTab000 + SZVarTab400 - UeberhangSZ;
    if (ParamZeitraum >= kErsatzImFreibetragAb) regulaer += ErsatzDavonSz;
    SZFreibetragNachRegulaer = Verbrauche(SZFreibetragOffen, regulaer, p);
    SZFreibetragNachVarTab400 =
        std::max(SZFreibetragNachRegulaer - SZVarTab400 + Whole(p * (SZVarTab400 - UeberhangSZ)), 0.0);
    SZFreibetragVerbraucht = SZFreibetragOffen - SZFreibetragNachVarTab400;
    SZFreibetragNachVarTab401 = Verbrauche(SZFreibetragNachVarTab400, SZVarTab401 - UeberhangSZVarTab401, p);
    SZFreibetragNachVarTab402 = Verbrauche(SZFreibetragNachVarTab401, SZVarTab402 - UeberhangSZVarTab402, p);
}

void CTarvCalc::CalcLStSZ() {
    LStSZSozialplan = 0;
    LStSZBemSozialplan = 0;
    if (Sozialplan > 0) {
        LStSZSozialplan = CalcLStSozialplan(Sozialplan);
        LStSZBemSozialplan = Sozialplan;
    }
    PensionsabfindungTarif = 0;
    LStSZPensionsabfindung = 0;
    LStSZBemPensionsabfindung = 0;
    if (Pensionsabfindung > 0) {
        LStSZPensionsabfindung = CalcLStPensionsabfindung(Pensionsabfindung);
        LStSZBemPensionsabfindung = Pensionsabfindung;
    }

    CalcLStSZTeile();
    for (const auto& [base, tax] : kArten) {
        this->*base = std::max(this->*base, 0.0);
        this->*tax = std::max(this->*tax, 0.0);
    }

    // The holiday compensation within the quarter and the tariff part count for the tax only.
    LStSZBemessung = LStSZBemPensionsabfindung + LStSZBemVarTab302 + LStSZBemKueent + LStSZBemGesAbfertigung +
                     LStSZBemEinmaligSVFrei + LStSZBemPraemien + LStSZBemAbfertigung + LStSZBemVarTab200 +
                     LStSZBemEinmaligSVLfd + LStSZBemRegulaer - PensionsabfindungTarif + LStSZBemSozialplan -
                     SozialplanTarif - SozialplanTarifAlt;
    LStSZ = VergleichLSt + LStSZSozialplan + LStSZPensionsabfindung;
    for (const auto& pair : kArten) LStSZ += this->*pair.second;
    LStSZBemessung = std::max(LStSZBemessung, 0.0);
    LStSZ = std::max(LStSZ, 0.0);
    if (LStpflichtig == 0) LStSZ = 0;

    // The BUAK pair counts also for an employee who is not liable.
    LStSZBemessung += LStSZBemBuak;
    LStSZ += LStSZBuak;
}

void CTarvCalc::CalcLStSZTeile() {
    CalcLStSZTeileFixsatz();
    if (ParamZeitraum < kStaffelAb) return;
    const double r = CalcSZSteuersatz() / 100;
    LStSZRegulaer = r * LStSZBemRegulaer;
    LStSZEinmaligSVLfd = r * LStSZBemEinmaligSVLfd;
    LStSZEinmaligSVFrei = r * LStSZBemEinmaligSVFrei;
}

void CTarvCalc::CalcLStSZTeileFixsatz() {
    const int period = ParamZeitraum;
    const bool ab2001 = period >= kRechtAb2001;
    const double q = SZSteuersatz / 100;
    if (!ab2001) ErsatzSechstel = 0;
    const double sechstel = SZFixTab00 + ErsatzSechstel;
    // Within the exemption threshold the payments within the sixth bear no tax.
    const bool freigrenze = sechstel <= SZFreigrenze;

    const double regulaer = SZVarTab400 + SZVarTab000 + SZVarTab001 + (ab2001 ? ErsatzDavonSz : 0.0);
    const bool ohneRegulaer =
        SZVarTab400 == 0 && SZVarTab000 == 0 && SZVarTab001 == 0 && (!ab2001 || ErsatzDavonSz == 0);
    LStSZBemRegulaer = ohneRegulaer || freigrenze ? 0.0
                                                  : regulaer - UeberhangSZ - SZFreibetragOffen -
                                                        SVSZRegulaerPauschaliert - SVSZSechstelRegulaer;
    LStSZRegulaer = q * LStSZBemRegulaer;

    LStSZBemEinmaligSVLfd =
        freigrenze ? 0.0 : SZVarTab401 - UeberhangSZVarTab401 - SZFreibetragNachVarTab400 - SVEinmaligLfdAnteil;
    LStSZEinmaligSVLfd = q * LStSZBemEinmaligSVLfd;

    if (!ab2001) {
        LStSZBemUAUE = UAUEJahresviertel - SVSZUAUEJahresviertelPauschaliert;
        if (period >= kTarifVerschaerfungAb) LStSZBemUAUE -= SVZusatz2 + SVSZUAUEJahresviertel;
    }
    LStSZUAUE = q * LStSZBemUAUE;

    LStSZBemVarTab200 = SZVarTab200;
    LStSZVarTab200 = q * LStSZBemVarTab200;
    LStSZBemAbfertigung = AbfertigungBeguenstigt;
    LStSZAbfertigung = q * LStSZBemAbfertigung;

    // Premiums for suggestions and inventions: up to the sixth plus a surcharge at the fixed rate,
    // the rest with current pay.
    const double zuschlag = Jahr >= kPraemienZuschlagAbJahr ? SozialplanProzent : 0.0;
    const double praemienGrenze = sechstel + sechstel * zuschlag / 100;
    LStSZBemPraemien = SZVarTab403;
    LStBemessungZusatz = 0;
    if (praemienGrenze < SZVarTab403) {
        LStSZBemPraemien = praemienGrenze;
        LStBemessungZusatz = SZVarTab403 - praemienGrenze;
    }
    LStSZPraemien = q * LStSZBemPraemien;

    LStSZBemEinmaligSVFrei = freigrenze ? 0.0 : SZVarTab402 - UeberhangSZVarTab402 - SZFreibetragNachVarTab401;
    LStSZEinmaligSVFrei = q * LStSZBemEinmaligSVFrei;

    // Up to 2000 the holiday compensation beyond the quarter and the voluntary severance beyond
    // the privileged parts are taxed here by the tariff; from 2001 they go into current pay.
    if (ab2001) {
        LStSZBemTarif = FrwAbfertigungTarif - SVSZUAUEUeberhangPauschaliert - SVZusatz3 - SVSZUAUEUeberhang;
    } else {
        LStSZBemTarif = UAUEUeberhang - SVSZUAUEUeberhangPauschaliert + FrwAbfertigungTarif;
        if (period >= kTarifVerschaerfungAb) LStSZBemTarif -= SVZusatz3 + SVSZUAUEUeberhang;
        if (period >= kSozialplanTarifAltAb) LStSZBemTarif += SozialplanTarifAlt;
        LStSZTarif = CalcEStTarif(LStSZBemTarif, 30, 0, 0, 1);
    }

    // Statutory severance: the fixed rate, but never more than the tax of as many monthly pays.
    LStMonatsentgelt = LStpflichtig != 0 ? CalcLSt(LStBemessungMonat, 30) : 0.0;
    MonatsentgeltSZ = Monatsentgelt;
    const double monatsbezug = LfdBezug + AbfSachbezug;
    const double monatsbezuege =
        Monatsentgelt > 0 && LStMonatsentgelt > 0 && monatsbezug > 0 ? GesAbfertigung2 / monatsbezug : 0.0;
    LStSZBemGesAbfertigung = GesAbfertigung2;
    LStSZGesAbfertigung = q * GesAbfertigung2;
    if (Monatsentgelt > 0 && LfdBezug > 0) {
        const double vervielfacht = Cents(monatsbezuege * LStMonatsentgelt);
        if (vervielfacht < LStSZGesAbfertigung) LStSZGesAbfertigung = vervielfacht;
    }

    // Notice compensation of the old law: taxed at the employee's burden percentage.
    if (!ab2001) {
        BelastungLStbisher = BPLStbisher;
        BelastungTage = BPTage;
        BelastungLStbgbisher = BPLStbgbisher;
        BelastungKueent = BPKueent;
        BelastungKueentszanteil = BPKueentszanteil;
        CalcBelastungsprozentsatz();
    }
    LStSZBemKueent = std::max(BPKueent - SVZusatz4 - SVSZKueent, 0.0);
    if (!ab2001) {
        BelastungsprozentsatzSZ = std::max(Belastungsprozentsatz, 0.0);
        LStSZKueent = Cents(BelastungsprozentsatzSZ / 100 * LStSZBemKueent);
        CalcLStKueentAlt();
    }

    LStSZBemVarTab302 = freigrenze ? 0.0
                                   : SZVarTab302 - UeberhangSZVarTab302 - SVSZVarTab302Pauschaliert -
                                         SZFreibetragNachVarTab402 - SVSZSechstelVarTab302;
    LStSZVarTab302 = q * LStSZBemVarTab302;

    LStSZBemBuak = BuakSvDnSz + SZVarTab000Buak - SVSZBuak;
    LStSZBuak = q * LStSZBemBuak;
}

double CTarvCalc::CalcSZSteuersatz() {
    if (ParamZeitraum < kStaffelAb) return SZSteuersatz;
    // A kind without a payment shows the open amount it did not use as a negative base; that
    // amount is no payment and must not lower the year's total.
    const auto monat = [this] {
        return Cents(std::max(LStSZBemRegulaer, 0.0) + std::max(LStSZBemEinmaligSVLfd, 0.0) +
                     std::max(LStSZBemEinmaligSVFrei, 0.0));
    };
    const auto jahressumme = [this, &monat] { return Cents(SZFixTab01 + monat() - SZFixTab02 - SZFixTab04); };
    // The year total with the tax-free amount that the previous months left open added back.
    const auto mitFreibetrag = [this](double total) {
        const double offen = Cents(SZFreibetrag - (SZFixTab01 - SZFixTab02 - SZFixTab04));
        return offen > 0 ? Cents(total + offen) : total;
    };

    const double t = jahressumme();
    if (t <= kFixsatzBis) return SZSteuersatz;
    const double e = mitFreibetrag(t);

    // What lies above the last step goes to current pay; the SV within the sixth and every base
    // follow, and the new year total is checked again.
    double jahr = e;
    for (int pass = 0; pass < kMaxStaffelDurchlaeufe && jahr > kStaffelGrenze; ++pass) {
        const double verschoben = VerschiebeUeberStaffel(Cents(jahr - kStaffelGrenze));
        if (verschoben <= 0) break;
        Sechstelueberhang += verschoben;
        CalcSVSZSechstel();
        CalcLStSZTeileFixsatz();
        jahr = mitFreibetrag(jahressumme());
    }

    // The month's bases sit at the top of the year total and pay the rate of each step they reach.
    const double m = monat();
    if (m <= 0) return 0;
    const double oben = std::min(e, kStaffelGrenze);
    const double unten = oben - m;
    const double teil3 = Cents(Anteil(unten, oben, kStaffel2Bis, kStaffelGrenze));
    const double teil2 = Cents(Anteil(unten, oben, kStaffel1Bis, kStaffel2Bis));
    const double teil1 = std::clamp(m - teil3 - teil2, 0.0, std::max(std::min(e, kStaffel1Bis) - SZFreibetrag, 0.0));
    const double steuer =
        Cents(teil3 * kStaffel3Prozent / 100 + teil2 * kStaffel2Prozent / 100 + teil1 * SZSteuersatz / 100);
    return steuer / m * 100;
}

double CTarvCalc::VerschiebeUeberStaffel(double betrag) {
    double verschoben = 0;
    // The one-off payments give way first, then the regular ones; none gives more than its base.
    const auto nimm = [&](double& base, double& ueberhang) {
        if (betrag <= 0 || Cents(base) <= 0) return;
        const double teil = std::min(betrag, base);
        base -= teil;
        ueberhang += teil;
        betrag -= teil;
        verschoben += teil;
    };
    nimm(LStSZBemEinmaligSVFrei, UeberhangSZVarTab402);
    nimm(LStSZBemEinmaligSVLfd, UeberhangSZVarTab401);
    nimm(LStSZBemRegulaer, UeberhangSZ);
    return verschoben;
}
