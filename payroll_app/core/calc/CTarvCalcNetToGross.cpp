// Calculations built on the monthly run: the monthly pay for a wanted net pay, the year of twelve
// months with the salaries beyond twelve paid as special payments, the annual gross for a wanted
// annual net, and the annual overtime totals.

#include <cmath>
#include <initializer_list>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "shared/Money.h"
#include "shared/NumericHelpers.h"

namespace {

// The first guess and the correction factor of the monthly gross-up: each correction adds 1.1
// times the net still missing, which closes in on the target as long as a euro more pay adds
// between nothing and a euro of net.
constexpr double kNettoBruttoFaktor = 1.1;
constexpr int kNettoBruttoKorrekturen = 1000;
// The pay found is rounded to the cent, which can move the net off the target's cent; the cents
// next to it are tried up to this far either way.
constexpr int kNettoBruttoNachbarCent = 5;
// Where rounding crossed a step of the net (the schilling wage steps), the search goes on over
// whole-cent pays for at most this many corrections.
constexpr int kNettoBruttoCentKorrekturen = 20;
// The same for the annual gross-up.
constexpr double kJahresFaktor = 1.3;
constexpr int kJahresKorrekturen = 100;
constexpr int kVerteilungKorrekturen = 100;
constexpr double kStandardTeiler = 173;  // hours of a month when no divisor is set

double Cents(double value) { return RoundValue(value, 2); }

// Twelve months of a month's lines, each to the cent, in whole cents.
double TwelveMonths(std::initializer_list<double> lines) {
    Money month;
    for (const double line : lines) month += Money::FromAmount(Cents(line));
    return Money::FromCents(12 * month.Cents()).Amount();
}

// Whole cents of an amount, as the gross-ups compare them. Rounded, not truncated: 153.48 is held
// as 153.4799..., which would otherwise count as 15347.
long long WholeCents(double value) { return std::llround(Cents(value) * 100); }

}  // namespace

bool CTarvCalc::CalcNettoBrutto() {
    // A year without rules has no pay that nets anything: the month is refused as it stands.
    if (!calc_legal::KnowsYear(Jahr)) {
        Bezug = 0;
        CalcMonat();
        return false;
    }
    if (Nettobezug < 0) Nettobezug = 0;
    const long long ziel = WholeCents(Nettobezug);
    const double zielBetrag = Nettobezug;

    Bezug = Cents(zielBetrag * kNettoBruttoFaktor);
    CalcMonat();
    for (int i = 0; i < kNettoBruttoKorrekturen && WholeCents(Nettobezug) != ziel; ++i) {
        Bezug += (zielBetrag - Nettobezug) * kNettoBruttoFaktor;
        CalcMonat();
    }

    // The search ends on a pay in fractions of a cent. Pay is paid in cents: round it and, where
    // that moves the net off the target's cent, take the first cent next to it that hits it. A
    // net below what the other pay lines already give would need a negative pay: pay 0 instead.
    const double gefunden = Bezug > 0 ? Cents(Bezug) : 0.0;
    for (int schritt = 0; schritt <= 2 * kNettoBruttoNachbarCent; ++schritt) {
        // 0, +1, -1, +2, -2, ... cents
        const int cent = schritt % 2 == 1 ? (schritt + 1) / 2 : -(schritt / 2);
        const double versuch = Cents(gefunden + cent * 0.01);
        if (versuch < 0) continue;
        Bezug = versuch;
        CalcMonat();
        if (WholeCents(Nettobezug) == ziel) return true;
    }
    double bezug = gefunden;
    for (int i = 0; i < kNettoBruttoCentKorrekturen; ++i) {
        Bezug = bezug;
        CalcMonat();
        if (WholeCents(Nettobezug) == ziel) return true;
        const double weiter = Cents(bezug + (zielBetrag - Nettobezug) * kNettoBruttoFaktor);
        if (weiter == bezug || weiter < 0) break;
        bezug = weiter;
    }
    Bezug = gefunden;
    CalcMonat();
    return false;
}

void CTarvCalc::CalcJahresNettoBrutto() {
    const double ziel = JahresNetto;
    if (!calc_legal::KnowsYear(Jahr)) {
        Jahresbrutto = 0;
        CalcJahresBruttoNetto();
        return;
    }
    // The annual gross-up matches in whole euros or schillings.
    const auto einheiten = [](double value) { return WholeCents(value) / 100; };

    Jahresbrutto = std::trunc(ziel * 130) * 0.01;
    CalcJahresBruttoNetto();
    for (int i = 0; i < kJahresKorrekturen && einheiten(JahresNetto) != einheiten(ziel); ++i) {
        Jahresbrutto += (ziel - JahresNetto) * kJahresFaktor;
        CalcJahresBruttoNetto();
    }
    if (Jahresbrutto > 0) Jahresbrutto = RoundValue(Jahresbrutto, 0);
    CalcJahresBruttoNetto();
}

double CTarvCalc::CalcJahresNetto() {
    JahresNetto = JahresAufwandLStfrei + JahresBruttoSumme - JahresAbzuege;
    return JahresNetto;
}

double CTarvCalc::CalcUeberstundenJahr() {
    UeberstundenJahr = TwelveMonths({Ueberstunden50Betrag, Ueberstunden100Betrag, UeberstundenfreiBetrag,
                                     UeberstundenLStBetrag});
    return UeberstundenJahr;
}

double CTarvCalc::CalcMehrstundenJahr() {
    MehrstundenJahr = TwelveMonths({Mehrstunden1Betrag, Mehrstunden2Betrag, Mehrstunden3Betrag});
    return MehrstundenJahr;
}

void CTarvCalc::CalcBezugAusJahresbrutto() {
    SZFixTab00 = SZFixTab01 = 0;
    SZVarTab000 = SZVarTab000Buak = SZVarTab001 = SZVarTab400 = 0;
    ErsatzDavonSz = ErsatzSechstel = SZAnteilMonat = 0;

    const double n = AnzahlBezuege;
    const double u = Ueberstundenteiler;
    const double m = Mehrstundenteiler;
    const auto faktor = [](int prozent) { return 1 + prozent / 100.0; };
    // Overtime and additional hours as hours of basic pay; all three additional-hours lines count,
    // as in the monthly run.
    const double ueberstunden = 1.5 * Ueberstunden50 + 2 * Ueberstunden100 +
                                faktor(Ueberstundenfreiproc) * Ueberstundenfrei +
                                faktor(UeberstundenLStproc) * UeberstundenLSt;
    const double mehrstunden = faktor(Mehrstundenproc1) * Mehrstunden1 + faktor(Mehrstundenproc2) * Mehrstunden2 +
                               faktor(Mehrstundenproc3) * Mehrstunden3;
    const double d = u + ueberstunden + mehrstunden;
    // Without salaries there is no monthly pay to spread into.
    const double a = n > 0 ? Jahresbrutto / n : 0.0;

    if (d == u || n <= 0) {
        Bezug = SZAnteilMonat = a;
        SZFixTab00 = 2 * (a + SachbezugGesamt);
        return;
    }
    if (OhneUeberstundenIteration != 0) {
        Bezug = a * u / d;
        SZAnteilMonat = a;
        SZFixTab00 = 2 * (a + SachbezugGesamt);
        return;
    }

    // The month with its overtime for a basic pay h; n - 12 salaries are paid without overtime.
    const auto monat = [&](double h) { return h + h / u * ueberstunden + h / m * mehrstunden; };
    const auto jahr = [&](double h) { return h * (n - 12) + 12 * monat(h); };
    double h = a * u / d;
    for (int i = 0; i < kVerteilungKorrekturen; ++i) {
        if (RoundValue(jahr(h), 3) == RoundValue(Jahresbrutto, 3)) {
            Bezug = SZAnteilMonat = h;
            SZFixTab00 = 2 * (monat(h) + SachbezugGesamt);
            return;
        }
        SZAnteilMonat = h;
        SZFixTab00 = 2 * (monat(h) + SachbezugGesamt);
        h += (Jahresbrutto - jahr(h)) / n;
    }
    Bezug = h;
}

void CTarvCalc::CalcJahresBruttoNetto() {
    if (Stundenlohn != 0) {
        Jahresbrutto = AnzahlBezuege * Bezug;
        Stundenlohn = 0;
    }
    const double jahresbrutto = Jahresbrutto;

    JahresBruttoSumme = JahresSV = JahresLSt = JahresSVSZ = JahresLStSZ = JahresAbzuege = JahresNetto = 0;
    JahresDGSV = JahresDB = JahresDZ = JahresKommSt = JahresUBahn = JahresMV = JahresSZSumme = 0;
    SZFixTab00 = SZFixTab01 = SZFixTab03 = SZFixTab04 = 0;
    SZVarTab000 = SZVarTab000Buak = SZVarTab001 = SZVarTab400 = 0;
    ErsatzDavonSz = ErsatzSechstel = SZAnteilMonat = 0;
    LSt = LStSZ = SVLfd = SVSZ = 0;
    // A year without rules keeps every sum at 0 rather than compute it with another year's values.
    if (!calc_legal::KnowsYear(Jahr)) {
        JahresDGKosten = 0;
        return;
    }

    if (Ueberstundenteiler == 0) Ueberstundenteiler = Settings().Ueberteiler;
    if (Ueberstundenteiler <= 0) Ueberstundenteiler = kStandardTeiler;
    // The spread below divides by the additional-hours divisor before the monthly step would set
    // it: give it the monthly step's default first.
    if (Mehrstundenteiler <= 0) Mehrstundenteiler = Settings().Mehrteiler;
    if (Mehrstundenteiler == 0) Mehrstundenteiler = kStandardTeiler;
    SachbezugGesamt = SachbezugJahr / 12;

    CalcBezugAusJahresbrutto();
    CalcUeberstunden();
    CalcMehrstunden();
    CalcSVLStTage();
    LoadParameter(0);
    const double sz = SZAnteilMonat;  // one salary paid as a special payment

    // The salaries beyond twelve fall into the first months of the half-year of the period.
    const int ersterSZMonat = Monat >= 1 && Monat <= 6 ? 1 : 7;

    for (Monat = 1; Monat <= 12; ++Monat) {
        CalcSVLStTage();
        LoadParameter(0);
        CalcParamZeitraum();

        double& urlaubsgeld = Buak != 0 ? SZVarTab000Buak : SZVarTab000;
        urlaubsgeld = 0;
        SZAnteilMonat = LStSZ = LSt = SVSZ = SVLfd = 0;
        const int szNummer = Monat - ersterSZMonat;  // 0 for the first special-payment month
        const bool szMonat = szNummer >= 0 && szNummer < AnzahlBezuege - 12;
        if (szMonat) {
            SZAnteilMonat = sz;
            urlaubsgeld = sz;
            if (szNummer > 0) {
                SZFixTab01 += sz;
                SZFixTab03 += sz;
                SZFixTab04 = JahresSZSumme;
            }
        }

        Bruttobezug = CalcBruttobezug(false);
        SVTage = LStTage = 30;
        CalcBemessungen();
        CalcSZSV();
        // The same commuter allowance as the monthly run, with its phase-in.
        CalcPendlerpauschale();

        CalcSZFreibetrag();
        CalcLStSZ();
        CalcLStBemessung();
        CalcLStSonstBezTarif(0);
        CalcDGAbgaben();

        JahresBruttoSumme += CalcBruttobezug(false);
        JahresSV += eCardBetrag + SVLfd;
        JahresLSt += Cents(LSt);
        JahresAbzuege += Cents(CalcAbzuegeGesamt());
        Nettobezug = Bruttobezug + GetAufwandLStfreiGesamt() - Abzuegegesamt;
        JahresNetto += Cents(Nettobezug);
        JahresSZSumme += Cents(SVSZSechstelRegulaer);
        JahresDGSV += Cents(DGSV);
        JahresDB += Cents(DB);
        JahresDZ += Cents(DZ);
        JahresKommSt += Cents(KommSt);
        JahresUBahn += UBahnAbgabe;
        JahresMV += MVBeitrag;
        if (szMonat) {
            const double lfd = eCardBetrag + SVLfd;
            JahresSVSZ += Cents(lfd + SVZusatz1 + SVZusatz2 + SVZusatz3 + SVSZ - Cents(lfd));
            JahresLStSZ += Cents(LStSZ);
            JahresDGSV += Cents(DGSVSZ);
        }
    }
    Monat = 12;

    JahresDGKosten = Jahresbrutto + JahresUBahn + JahresDZ + JahresDGSV + JahresKommSt + JahresDB;
    Jahresbrutto = jahresbrutto;
}
