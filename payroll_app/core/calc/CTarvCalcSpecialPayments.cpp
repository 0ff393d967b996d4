// The special payments of the month: the sums that count as special and termination payments,
// the part of the regular special payments above the annual sixth (EStG 1988 § 67 (2)), and the
// employee SV on special payments with its annual maximum base (ASVG § 54).

#include <algorithm>
#include <cmath>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvBaseRules.h"
#include "shared/NumericHelpers.h"

using calc_legal::Lohnstufe;
using calc_legal::SZJahreshoechstRest;

namespace {

// From 2001 the holiday compensation's special share counts with the regular special payments.
constexpr int kErsatzleistungAb = 200101;
// SV bases and contributions in cents from 2002, in whole schillings before.
constexpr int kCentAb = 200201;
constexpr int kBuakSZAb = 201001;
// The flat-rate symbols keep a copy of the SV they would have paid from 1997.
constexpr int kPauschalKopieAb = 199701;

// At least lo, then at most hi.
double Between(double value, double lo, double hi) { return std::min(std::max(value, lo), hi); }

// What is left of the annual maximum base, handed out base by base.
class Jahreshoechst {
public:
    explicit Jahreshoechst(double rest) : rest_(rest) {}
    double Take(double base) {
        const double taken = std::min(base, rest_);
        rest_ -= taken;
        return taken;
    }

private:
    double rest_;
};

}  // namespace

void CTarvCalc::CalcSZSummen() {
    SZAnteilMonat = VergleichBetrag + KueentGesamt + FrwAbfertigungTarif + AbfertigungBeguenstigt + Sozialplan +
                    Pensionsabfindung + SZVarTab403 + SZVarTab402 + SZVarTab401 + SZVarTab400 + SZVarTab302 +
                    SZVarTab301 + BPKueent + GesAbfertigung2 + SZVarTab200 + SZVarTab001 + SZVarTab000;
    if (ParamZeitraum < kErsatzleistungAb) {
        SZAnteilMonat += UAUEUeberhang + UAUEJahresviertel;
    } else {
        SZAnteilMonat += ErsatzBrutto2Bezug + BuakSvDnSz + BuakSvDn + SZVarTab000Buak;
    }

    if (BPTage == 0) BPTage = 30;
    BelastungLStbisher = BPLStbisher;
    BelastungLStbgbisher = BPLStbgbisher;
    BelastungTage = BPTage;
    BelastungKueent = BPKueent;
    BelastungKueentszanteil = BPKueentszanteil;
    KueentAltTage = BPTage;

    SVBemessungZusatz4 = std::min(RoundValue(BPKueent, 0) - RoundValue(BPKueentszanteil, 0),
                                  RoundValue(Hoechstbeitragsgrundlage / 30 * BPTage, 0));
}

void CTarvCalc::CalcSZSV() {
    CalcAbfertigung();
    CalcSechstel();
    CalcSVSZ();
    if (Jahr > 1996) CalcSVSZSechstel();
    SVSZ = RoundValue(SVSZ + VergleichSVSZ + KueentSVSZ, 2);
}

void CTarvCalc::CalcSechstel() {
    const bool ersatz = ParamZeitraum >= kErsatzleistungAb;
    // With the construction workers' holiday fund only half of the sixth is the employer's.
    const double sechstel = Buak != 0 ? SZFixTab00 / 2 : SZFixTab00;
    ErsatzSechstel = ersatz ? RoundValue(ErsatzBrutto1Bezug / 6, 2) : 0.0;

    const double regulaer = SZVarTab400 + ErsatzDavonSz + SZVarTab001 + SZVarTab000;
    const double u = regulaer + SZFixTab01 - sechstel - ErsatzSechstel - SZFixTab02;

    UeberhangSZ = Between(u, 0, ersatz ? regulaer : SZVarTab400 + SZVarTab001 + SZVarTab000);
    UeberhangSZVarTab401 = Between(u + SZVarTab401, 0, SZVarTab401);
    UeberhangSZVarTab402 = Between(u + SZVarTab401 + SZVarTab402, 0, SZVarTab402);
    UeberhangSZVarTab302 = Between(u + SZVarTab401 + SZVarTab402 + SZVarTab302, 0, SZVarTab302);

    double alle = SZVarTab400 + SZVarTab302 + SZVarTab401 + SZVarTab001 + SZVarTab000 + SZVarTab402;
    if (ersatz) alle += ErsatzDavonSz;
    Sechstelueberhang = Between(u + SZVarTab401 + SZVarTab402 + SZVarTab302, 0, alle);
}

void CTarvCalc::CalcSVSZ() {
    const bool cent = ParamZeitraum >= kCentAb;
    const auto rund = [cent](double value) { return RoundValue(value, cent ? 2 : 0); };
    const double jahreshoechst = SZJahreshoechstRest(Hoechstbeitragsgrundlage, SZFixTab03);
    Jahreshoechst rest(jahreshoechst);

    const double drei = SZVarTab400 + SZVarTab001 + SZVarTab000;
    double regulaer = drei;
    if (ParamZeitraum >= kErsatzleistungAb) regulaer += ErsatzDavonSz;
    if (!cent) regulaer = RoundValue(regulaer, 0);
    if (Jahresbrutto > 0) SVSZBemessung = regulaer + PraemieSVSZ;
    SVSZBemessungRegulaer = rest.Take(regulaer);
    // The part-time-before-retirement part shares the room with the regular special payments.
    const double ueber = drei + SZAltersteilzeit - jahreshoechst;
    SVSZBemessungATZ = ueber > 0 ? std::max(SZAltersteilzeit - ueber, 0.0) : SZAltersteilzeit;

    SVSZBemessungBuak = ParamZeitraum >= kBuakSZAb ? rest.Take(BuakBezugSz + SZVarTab000Buak) : 0.0;

    const auto basis = [cent](double value) { return cent ? value : RoundValue(value, 0); };
    SVSZBemessungUAUEJahresviertel = rest.Take(basis(UAUEJahresviertelSz));
    SVSZBemessungUAUEUeberhang = rest.Take(basis(UAUEUeberhangSz));
    SVSZBemessungKueent = rest.Take(basis(BelastungKueentszanteil));
    SVSZBemessungVarTab302 = rest.Take(basis(SZVarTab302));
    // A bonus SV takes as a special payment shares what the others leave of the annual maximum.
    SVSZBemessungPraemie = rest.Take(PraemieSVSZ);

    SVSZRegulaerPauschaliert = SVSZUAUEJahresviertelPauschaliert = 0;
    SVSZUAUEUeberhangPauschaliert = SVSZVarTab302Pauschaliert = 0;
    SVSZBemessungGesamt = SVSZBemessungRegulaer + SVSZBemessungBuak + SVSZBemessungUAUEJahresviertel +
                          SVSZBemessungUAUEUeberhang + SVSZBemessungKueent + SVSZBemessungVarTab302 +
                          SVSZBemessungPraemie;

    const double p = GetSVSZProzent(true, true) / 100;
    SVSZRegulaer = p * rund(SVSZBemessungRegulaer);
    SVSZBuak = rund(p * SVSZBemessungBuak);
    SVSZUAUEJahresviertel = p * rund(SVSZBemessungUAUEJahresviertel);
    SVSZUAUEUeberhang = p * rund(SVSZBemessungUAUEUeberhang);
    SVSZKueent = p * rund(SVSZBemessungKueent);
    SVSZVarTab302 = p * rund(SVSZBemessungVarTab302);
    // The month's special payments carry their SV on one base, rounded once; the bonus's share of
    // it is what it adds to the regular special payments' SV, in whole cents, as the current wage
    // tax base deducts exactly this amount.
    SVSZPraemie = RoundValue(SVSZRegulaer + p * rund(SVSZBemessungPraemie), 2) - RoundValue(SVSZRegulaer, 2);
    SVSZATZDG = SZAltersteilzeit > 0 ? GetSVSZProzent(false, true) / 100 * rund(SVSZBemessungATZ) : 0.0;

    SVSZ = SVSZRegulaer + SVSZBuak + SVSZUAUEJahresviertel + SVSZUAUEUeberhang + SVSZKueent + SVSZVarTab302 +
           SVSZPraemie;

    if (IsSVPauschaliert() == 1) {
        // The flat-rate employer SV covers the special payments; the employee keeps only the
        // unemployment reduction as a credit.
        if (ParamZeitraum >= kPauschalKopieAb) {
            SVSZRegulaerPauschaliert = SVSZRegulaer;
            SVSZUAUEJahresviertelPauschaliert = SVSZUAUEJahresviertel;
            SVSZUAUEUeberhangPauschaliert = SVSZUAUEUeberhang;
            SVSZVarTab302Pauschaliert = SVSZVarTab302;
        }
        const double minderung = -GetAVMinderung(SVSZBemessung, -1) * SVSZBemessungGesamt / 100;
        SVSZUAUEJahresviertel = SVSZUAUEUeberhang = SVSZVarTab302 = SVSZPraemie = 0;
        SVSZBemessungRegulaer = SVSZBemessungUAUEJahresviertel = SVSZBemessungUAUEUeberhang = 0;
        SVSZBemessungPraemie = 0;
        SVSZBemessungVarTab302 = SVSZBemessungGesamt = 0;
        SVSZRegulaer = SVSZ = minderung;
    }
}

void CTarvCalc::CalcSVEinmaligLfd() {
    const double tage = SVTage;
    // Without SV days there is no monthly rate, so nothing falls into the current base.
    double monat = tage > 0 ? (SZVarTab401 - UeberhangSZVarTab401 + SVBemessungLfd) / tage * 30 : 0.0;
    if (ParamZeitraum < kCentAb) monat = RoundValue(monat, 0);
    if (Lohnstufen) monat = Lohnstufe(monat);
    monat = std::min(monat, Hoechstbeitragsgrundlage);
    const double lfd = GetSVProzent(-1, true, true) / 100 * std::max(tage * monat / 30 - SVBemessungLfd, 0.0);
    SVEinmaligLfdAnteil = RoundValue(lfd, 2);
    SVSZUeberhangEinmalig = std::max(RoundValue(SVZusatz1 - lfd, 2), 0.0);
}

void CTarvCalc::CalcSVSZSechstel() {
    const bool ersatz = ParamZeitraum >= kErsatzleistungAb;
    double rest = SZJahreshoechstRest(Hoechstbeitragsgrundlage, SZFixTab03);
    const double regulaer = SZVarTab400 + SZVarTab001 + SZVarTab000;

    double b1 = regulaer - UeberhangSZ;
    if (ersatz) b1 += ErsatzDavonSz;
    b1 = std::min(b1, rest);
    rest = std::max(rest - regulaer - (ersatz ? ErsatzDavonSz : 0.0), 0.0);

    CalcSVEinmaligLfd();

    double b2 = 0;
    if (!ersatz) {
        b2 = rest < UAUEJahresviertel ? rest : UAUEJahresviertelSz;
        rest = std::max(rest - b2, 0.0);
    }
    double b3 = rest < UAUEUeberhang ? rest : UAUEUeberhangSz;
    rest = std::max(rest - b3, 0.0);
    double b4 = rest < SZVarTab302 ? rest : SZVarTab302 - UeberhangSZVarTab302;
    if (IsSVPauschaliert() == 1) b1 = b2 = b3 = b4 = 0;

    const double p = GetSVSZProzent(true, true) / 100;
    const int stellen = ParamZeitraum >= kCentAb ? 2 : 0;
    SVSZSechstelRegulaer = RoundValue(p * b1, stellen);
    SVSZSechstelVarTab302 = RoundValue(p * b4, stellen);
    SVSZSechstelBemRegulaer = b1;
    SVSZSechstelBemUAUEJahresviertel = b2;
    SVSZSechstelBemUAUEUeberhang = b3;
    SVSZSechstelBemVarTab302 = b4;

    // The SV above the sixth is the SV of the part above it: what is withheld on the kind less its
    // SV within the sixth, and nothing when no part lies above, so that no rounding residue of the
    // special payment reaches the tax base of current pay. The flat-rate credit stays whole with the
    // current pay.
    const auto darueber = [this, stellen](double ueberhang, double sv, double sechstel) {
        if (IsSVPauschaliert() == 1) return sv - sechstel;
        return ueberhang > 0 ? RoundValue(sv, stellen) - sechstel : 0.0;
    };
    SVSZUeberhangRegulaer = darueber(UeberhangSZ, SVSZRegulaer, SVSZSechstelRegulaer);
    SVSZUeberhangVarTab302 = darueber(UeberhangSZVarTab302, SVSZVarTab302, SVSZSechstelVarTab302);
}
