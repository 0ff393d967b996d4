// The payments at the end of an employment: statutory and voluntary severance with the
// quarter-year base (EStG 1988 § 67 (3), (6)), the social-plan payment (§ 67 (8) f), the pension
// settlement (§ 67 (8) e), the notice compensation (§ 67 (8) b) and the settlement (§ 67 (8) a).
// Each is split into the parts taxed at 6 %, at half the tariff, tax-free, or with current pay,
// with the SV on it.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvBaseRules.h"
#include "payroll_app/core/calc/WageTaxTariffs.h"
#include "shared/NumericHelpers.h"

using namespace wage_tax;
using calc_legal::SZJahreshoechstRest;

namespace {

// Monthly pays of the statutory severance by completed years of service (AngG § 23 (1)).
struct AbfertigungStufe {
    int jahre;
    int monate;
};
constexpr std::array<AbfertigungStufe, 6> kAbfertigungStufen = {{
    {3, 2},
    {5, 3},
    {10, 4},
    {15, 6},
    {20, 9},
    {25, 12},
}};

// From 1 March 2014 the privileged severance and the tax-free fifth of notice compensation and
// settlement are capped by multiples of the monthly maximum SV base (Abgabenänderungsgesetz
// 2014, BGBl I 13/2014).
constexpr int kDeckelAbRegel = 201401;
constexpr int kDeckelJahr = 2014;
constexpr int kDeckelAbMonat = 3;
constexpr double kViertelDeckel = 9;          // quarter-year base: 9 x the maximum base
constexpr double kAnspruchDeckelJeMonat = 3;  // statutory entitlement: 3 x per monthly pay
constexpr double kFuenftelDeckel = 1.8;       // tax-free fifth: a fifth of 9 x the maximum base

// Social plan and pension settlement within the quarter-year base: 6 % (EStG 1988 § 67 (6)).
constexpr double kSechsProzent = 0.06;

// Notice compensation and settlement have their own rules from 2001; the settlement's SV runs in
// 30-day blocks, each with its own unemployment reduction, from 2010; the SV shares of a
// settlement with a BV-fund entitlement split from 2007.
constexpr int kNeueRegelnAb = 200101;
constexpr int kBlockSVAb = 201001;
constexpr int kSVAnteilAb = 200701;
// The tariff of 2000 brought the social-plan limit; from 1997 the general credit is taken back
// for high incomes.
constexpr int kTarifgrenzeAb = 200001;
constexpr int kRuecknahmeAb = 199701;

bool Im2000(int period) { return period >= 200001 && period < 200101; }
bool Im2001(int period) { return period >= 200101 && period < 200201; }

// Whole hundreds, halves up (a negative amount carries no tax either way).
double Hunderter(double value) { return RoundValue(value / 100, 0) * 100; }

// Day inputs beyond this are absurd; they are kept to it so that no count overflows.
constexpr double kMaxTage = 1.0e6;

// Whole days of a day input held as a double.
int GanzeTage(double days) {
    if (!std::isfinite(days)) return 0;
    return static_cast<int>(std::clamp(days, -kMaxTage, kMaxTage));
}

int AddTage(int days, int more) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(days) + more, INT_MIN, INT_MAX));
}

bool MitDeckel(const CTarvCalc& c) {
    return c.ParamZeitraum >= kDeckelAbRegel && !(c.Jahr == kDeckelJahr && c.Monat < kDeckelAbMonat);
}

// Rounded to cents from 2002, to whole units before.
double Rund(const CTarvCalc& c, double value) { return RoundValue(value, c.Jahr >= 2002 ? 2 : 0); }

// The tax-free fifth of notice compensation and settlement, capped from March 2014.
double SteuerfreiesFuenftel(const CTarvCalc& c, double amount) {
    const double frei = RoundValue(amount / 5, 2);
    return MitDeckel(c) ? std::min(frei, kFuenftelDeckel * c.Hoechstbeitragsgrundlage) : frei;
}

// The special part of notice compensation or settlement, at most what is left of the annual
// maximum base.
double SZTeilBemessung(const CTarvCalc& c, double amount, double used) {
    return std::min(Rund(c, amount), SZJahreshoechstRest(c.Hoechstbeitragsgrundlage, used));
}

// The bracket tax without credits of the social plan and the pension settlement.
double Klassensteuer(const CTarvCalc& c, double e) {
    const int p = c.ParamZeitraum;
    if (p < kTarifgrenzeAb) return BracketTax(kBrackets199601, e);
    if (p >= 201601) return BracketTax(Brackets2016At(p), e);
    if (p >= 200901 && c.TarifAlt == 0) return BracketTax(kBrackets200901, e);
    if (p >= 200501) return BracketTax(kBrackets200501, e);
    if (p >= 200201) return BracketTax(kBrackets200201, e);
    return BracketTax(kBrackets200001, e);
}

}  // namespace

void CTarvCalc::CalcAbfertigung() {
    const long long jahre = static_cast<long long>(Jahrebisher) + Jahreaktuell;
    AbfertigungMonate = 0;
    for (const AbfertigungStufe& stufe : kAbfertigungStufen) {
        if (jahre >= stufe.jahre) AbfertigungMonate = stufe.monate;
    }
    const bool deckel = MitDeckel(*this);

    JahresviertelRest = Jahresviertel;
    if (ParamZeitraum < kNeueRegelnAb) JahresviertelRest = std::max(JahresviertelRest - UAUEJahresviertel, 0.0);
    if (deckel) JahresviertelRest = std::min(JahresviertelRest, kViertelDeckel * Hoechstbeitragsgrundlage);

    double anspruch = Jahresviertel / 3 * AbfertigungMonate;
    if (deckel) anspruch = std::min(anspruch, kAnspruchDeckelJeMonat * AbfertigungMonate * Hoechstbeitragsgrundlage);
    AbfertigungAnspruch = std::max(anspruch - GesAbfertigung2 - ErhalteneAbfertigung, 0.0);

    FrwAbfertigungViertel = std::min(JahresviertelRest, FrwAbfertigung);
    FrwAbfertigungUeberViertel = std::max(FrwAbfertigung - FrwAbfertigungViertel, 0.0);
    FrwAbfertigungAnspruch = std::min(FrwAbfertigungUeberViertel, AbfertigungAnspruch);
    FrwAbfertigungTarif = FrwAbfertigungRest = FrwAbfertigungUeberViertel - FrwAbfertigungAnspruch;
    AbfertigungBeguenstigt = FrwAbfertigungAnspruch + FrwAbfertigungViertel;

    ViertelNachAbfertigung = std::max(JahresviertelRest - FrwAbfertigungViertel, 0.0);
    SozialplanViertel = std::min(Sozialplan, ViertelNachAbfertigung);
    SozialplanUeberViertel = std::max(Sozialplan - SozialplanViertel, 0.0);

    // From 2001 the pension settlement no longer shares the quarter-year base.
    ViertelNachSozialplan = ParamZeitraum >= kNeueRegelnAb ? 0.0 : std::max(ViertelNachAbfertigung - Sozialplan, 0.0);
    PensionsabfindungViertel = std::min(Pensionsabfindung, ViertelNachSozialplan);
    PensionsabfindungUeberViertel = std::max(Pensionsabfindung - PensionsabfindungViertel, 0.0);
}

double CTarvCalc::CalcLStSozialplan(double amount) {
    SozialplanTarif = SozialplanTarifAlt = 0;
    double e = amount - SozialplanViertel;
    if (ParamZeitraum >= kTarifgrenzeAb && e > SozialplanGrenze) {
        // Beyond the limit the payment is taxed with current pay.
        const double ueber = e - SozialplanGrenze;
        if (Im2000(ParamZeitraum)) {
            SozialplanTarifAlt = std::max(ueber, 0.0);
        } else {
            SozialplanTarif = ueber;
        }
        e = SozialplanGrenze;
    }
    const double t = Klassensteuer(*this, e);
    SozialplanSechsProzent = std::max(kSechsProzent * SozialplanViertel, 0.0);
    return RoundValue(t / 2 + SozialplanSechsProzent, 1);
}

double CTarvCalc::CalcLStPensionsabfindung(double amount) {
    double k = amount - PensionsabfindungViertel - SVPensionsabfindung;
    PensionsabfindungTarif = 0;
    if (ParamZeitraum < kNeueRegelnAb) {
        if (k > PensionsabfindungGrenze) {
            PensionsabfindungTarif = k - PensionsabfindungGrenze;
            k = PensionsabfindungGrenze;
        }
    } else if (k > PensionsabfindungGrenze) {
        // From 2001 a settlement above the limit is taxed with current pay as a whole.
        PensionsabfindungTarif = k;
        k = 0;
    }
    PensionsabfindungFrei = 0;
    const bool im2001 = Im2001(ParamZeitraum);
    if (im2001 && PensionsabfindungTarif > PensionsabfindungGrenze) {
        // In 2001 a quarter of it stayed tax-free.
        PensionsabfindungFrei = PensionsabfindungTarif * 0.25;
        PensionsabfindungTarif *= 0.75;
        k = Hunderter(k);
    }
    const double t = Klassensteuer(*this, k);
    PensionsabfindungSechsProzent = std::max(kSechsProzent * PensionsabfindungViertel, 0.0);
    const double steuer = t / 2 + PensionsabfindungSechsProzent;
    return im2001 ? RoundValue(steuer, 1) : steuer;
}

void CTarvCalc::CalcBelastungsprozentsatz() {
    if (BelastungTage == 0) BelastungTage = 1;
    const double basis = BelastungLStbgbisher - std::trunc(Sonderausgabenpauschale) - Werbungskostenpauschale;
    // Without a base left after the flat allowances there is no burden to measure.
    Belastungsprozentsatz = basis != 0 ? RoundValue(BelastungLStbisher * 100 / basis, 2) : 0.0;
    const double p = GetSVProzent(-1, true, true);
    BelastungSV = std::min(p * (BelastungKueent - BelastungKueentszanteil) / 100,
                           p * Hoechstbeitragsgrundlage / 30 * BelastungTage / 100);
}

void CTarvCalc::CalcKueentAltBemessung() {
    KueentAltTage = BPTage != 0 ? BPTage : LStTage;
    KueentAltBemessung = std::max(SZVarTab301 - KueentAltTage * (LStfrei + PendlerpauschaleMonat) / 30, 0.0);
}

void CTarvCalc::CalcLStKueentAlt() {
    LStSonstBezuege = 0;
    if (ParamZeitraum >= kNeueRegelnAb) return;
    CalcKueentAltBemessung();
    const int tage = KueentAltTage;
    // Without days there is no annual amount to tax.
    if (LStpflichtig == 0 || tage <= 0) return;

    // The schilling tariff of 1996-1999 (also in 2000) on the annual amount, with all credits.
    const double basis = KueentAltBemessung;
    const double a = basis / tage * 360;
    const double e = Hunderter(a - (1 - Pensionist) * Werbungskostenpauschale - Sonderausgabenpauschale);
    double t =
        BracketTax(kBrackets199601, e) - (AllgSteuerabsetzbetrag + Verkehrsabsetzbetrag + Arbeitnehmerabsetzbetrag +
                                          Alleinverdiener * Alleinverdienerabsetzbetrag);
    if (ParamZeitraum >= kRuecknahmeAb) {
        const TakeBack& r = kAllgTakeBack199701;
        if (e > r.to) {
            t += AllgSteuerabsetzbetrag;
        } else if (e > r.from) {
            t += AllgSteuerabsetzbetrag * (e - r.from) / (r.to - r.from);
        }
    }
    t = PhaseInSmallTax(t, Pauschalabzug);

    double r = t * tage / 360;
    if (Beschraenkt != 0) {
        // Limited liability: at least 10 % of the base less the flat allowances for the days.
        r = std::max(r, (basis - (Sonderausgabenpauschale + Werbungskostenpauschale) * tage / 360) * 0.1);
    }
    r = RoundValue(r, 1);
    LStSonstBezuege = std::max(r, 0.0);
}

void CTarvCalc::CalcKuendigungsentschaedigung() {
    if (ParamZeitraum < kNeueRegelnAb) {
        // Before 2001 the notice compensation goes the old way; nothing of this step may stay
        // behind from a later period.
        KueentSVBemessung = KueentSVSZBemessung = KueentSV = SVKueentLfd = KueentSVSZ = 0;
        KueentGesamt = KueentBrutto = KueentNetto = KueentFrei = KueentTarif = 0;
        return;
    }
    KueentSVBemessung = GetKueentSVBemessung(Kueent, KueentTage);
    KueentSVSZBemessung = GetKueentSVSZBemessung(KueentSZAnteil, KueentLStBisher);
    KueentSV = CalcKueentSVSZ(KueentSVSZBemessung) + CalcKueentSV(KueentSVBemessung);
    KueentGesamt = KueentBrutto = Kueent + KueentSZAnteil;
    KueentNetto = KueentGesamt - KueentSV;
    KueentFrei = SteuerfreiesFuenftel(*this, KueentNetto);
    KueentTarif = KueentNetto - KueentFrei;
}

double CTarvCalc::GetKueentSVBemessung(double amount, double days) {
    return Rund(*this, std::min(amount, days * Hoechstbeitragsgrundlage / 30));
}

double CTarvCalc::GetKueentSVSZBemessung(double amount, double usedBase) {
    return SZTeilBemessung(*this, amount, usedBase);
}

double CTarvCalc::CalcKueentSV(double base) {
    SVKueentLfd = Rund(*this, GetSVProzent(-1, false, true) * base / 100) - AVMinderungKueentBetrag;
    return SVKueentLfd;
}

double CTarvCalc::CalcKueentSVSZ(double base) {
    KueentSVSZ = GetSVSZProzent(true, true) * Rund(*this, base) / 100;
    return KueentSVSZ;
}

void CTarvCalc::CalcVergleich() {
    // A further run finds the days as it left them: it starts again from the days before, so
    // that the settlement's days count once.
    if (vergleichTage_ && SVTage == vergleichTage_->svNachher && LStTage == vergleichTage_->lstNachher) {
        SVTage = vergleichTage_->svVorher;
        LStTage = vergleichTage_->lstVorher;
    }
    vergleichTage_.reset();

    if (ParamZeitraum < kNeueRegelnAb || (Vergleichlfdbezug == 0 && Vergleichsz == 0 && VergleichSvFrei == 0)) {
        // No settlement: nothing of an earlier one may stay in the pay of the month.
        VergleichSVBemessung = VergleichSVSZBemessung = SVVergleichLfd = VergleichSVSZ = SVVergleich = 0;
        VergleichBetrag = VergleichFixTeil = VergleichFrei = VergleichTarif = VergleichLSt = 0;
        VergleichSVTarifTeil = VergleichSVFixTeil = 0;
        return;
    }

    const int svVorher = SVTage;
    const int lstVorher = LStTage;
    const int tage = GanzeTage(Vergleichtage);
    SVTage = AddTage(SVTage, tage);
    if (Bezug == 0 && Vergleichtage != 0) SVTage = tage;
    if (Vergleichtage != 0) LStTage = 30;
    vergleichTage_ = VergleichTage{svVorher, lstVorher, SVTage, LStTage};

    VergleichSVBemessung = GetVergleichSVBemessung(Vergleichlfdbezug - Vergleichsz - VergleichSvFrei,
                                                   VergleichSVBemVerbraucht, Vergleichtage);
    VergleichSVSZBemessung = GetVergleichSVSZBemessung(Vergleichsz, VergleichSVBemvormonate, Vergleichtage);
    SVVergleichLfd = CalcVergleichSV(VergleichSVBemessung, VergleichSVBemvormonate, Vergleichtage);
    VergleichSVSZ = CalcVergleichSVSZ(VergleichSVSZBemessung);
    SVVergleich = VergleichSVSZ + SVVergleichLfd;
    VergleichBetrag = Vergleichlfdbezug;

    double svTarif = 0;
    if (VergleichMVAnwartschaft != 0) {
        // With a BV-fund entitlement a part up to the limit is taxed at the fixed rate.
        VergleichFixTeil = std::min(Vergleichlfdbezug, VergleichGrenze);
        svTarif = GetVergleichSVAnteilTarif(Vergleichlfdbezug, SVVergleich, VergleichFixTeil);
        VergleichFrei = SteuerfreiesFuenftel(*this, Vergleichlfdbezug - VergleichFixTeil - svTarif);
        VergleichTarif = Vergleichlfdbezug - VergleichFixTeil - VergleichFrei;
        VergleichLSt = RoundValue(VergleichFixTeil * SZSteuersatz / 100, 2);
    } else {
        VergleichFrei = SteuerfreiesFuenftel(*this, Vergleichlfdbezug - SVVergleich);
        VergleichTarif = Vergleichlfdbezug - VergleichFrei;
        VergleichFixTeil = 0;
        VergleichLSt = 0;
    }

    VergleichSVTarifTeil = VergleichSVFixTeil = 0;
    if (ParamZeitraum >= kSVAnteilAb && VergleichMVAnwartschaft != 0) {
        VergleichSVTarifTeil = svTarif;
        VergleichSVFixTeil = GetVergleichSVAnteilFix(Vergleichlfdbezug, SVVergleich, VergleichFixTeil);
        VergleichLSt = RoundValue((VergleichFixTeil - VergleichSVFixTeil) * SZSteuersatz / 100, 2);
        VergleichTarif = Vergleichlfdbezug - VergleichFixTeil - VergleichFrei + VergleichSVFixTeil;
    } else {
        VergleichSVTarifTeil = SVVergleich;
    }
    VergleichTarif -= VergleichSVFixTeil + VergleichSVTarifTeil;
}

double CTarvCalc::GetVergleichSVBemessung(double amount, double usedBase, double days) {
    if (ParamZeitraum >= kBlockSVAb) {
        CalcBruttobezug(true);
    } else if (SVBemessungLfd == 0 && SVBemessung == 0) {
        // The settlement's monthly rate stands in for a month without current pay; without
        // days it has none.
        SVBemessung = days > 0 ? amount / days * 30 : 0.0;
    }
    return Rund(*this, std::min(amount + usedBase, days * Hoechstbeitragsgrundlage / 30) - usedBase);
}

double CTarvCalc::GetVergleichSVSZBemessung(double amount, double previousBase, double days) {
    if (ParamZeitraum >= kBlockSVAb) {
        SVSZBemessung += amount;
    } else if (SVSZBemessungGesamt == 0 && SVSZBemessung == 0) {
        SVSZBemessung = days > 0 ? amount / days * 30 : 0.0;
    }
    return SZTeilBemessung(*this, amount, previousBase);
}

double CTarvCalc::CalcVergleichSV(double base, double previousBase, double days) {
    CalcBemessungen();
    if (ParamZeitraum < kBlockSVAb) return Rund(*this, GetSVProzent(-1, true, true) * base / 100);
    if (!(days > 0)) return 0;

    // The settlement stands for the months it covers: each block of up to 30 days earns the
    // unemployment reduction of its own amount; the first block belongs to this month.
    const double p = GetSVProzent(-1, false, true);
    const double taeglich = base / days;
    const double vormonateTaeglich = previousBase / days;
    const double erste = std::min(days, 30.0);
    SVBemessung += taeglich * erste;
    double sv = (p - GetAVMinderung(SVBemessung, -1)) * taeglich * erste / 100;
    for (double rest = std::min(days, kMaxTage) - erste; rest > 0; rest -= 30) {
        const double blockTage = std::min(rest, 30.0);
        const double w = taeglich * blockTage;
        const double r = GetAVMinderung(vormonateTaeglich * blockTage + w, -1);
        sv += (p - r) * w / 100;
        if (r == 3) AVMinderungBemessung[0] += w;
        if (r == 2) AVMinderungBemessung[1] += w;
        if (r == 1) AVMinderungBemessung[2] += w;
    }
    return sv;
}

double CTarvCalc::CalcVergleichSVSZ(double base) { return GetSVSZProzent(true, true) * Rund(*this, base) / 100; }

double CTarvCalc::GetVergleichSVAnteilTarif(double amount, double sv, double fixedPart) {
    // A settlement of nothing has no fixed-rate part, so its SV all goes with current pay.
    if (amount == 0) return sv;
    return RoundValue((amount - fixedPart) / amount * sv, 2);
}

double CTarvCalc::GetVergleichSVAnteilFix(double amount, double sv, double fixedPart) {
    if (amount == 0) return 0;
    const double prozent = (amount - fixedPart) / amount * 100;
    return RoundValue((100 - prozent) * sv / 100, 2);
}
