#include "tax_engine/CQELBerechnungbase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/WageTaxTariffs.h"
#include "shared/NumericHelpers.h"
#include "tax_engine/DatedTable.h"

namespace {

// --- Tariffs: tax of an annual taxable amount x. A bracket begins strictly above its limit. ---

// T = rate x x - minus above the limit (the schilling tariffs and the euro tariff of 2002).
struct RateBracket {
    double above;
    double rate;
    double minus;
};

// T = base + (x - limit) x rate above the limit (the tariffs from 2005).
struct StepBracket {
    double above;
    double base;
    double rate;
};

constexpr double kBelowAll = -std::numeric_limits<double>::infinity();

// EStG 1988 § 33 (1), 1989 to 1999.
constexpr RateBracket kTarif1995[] = {
    {700000, 0.5, 107000}, {300000, 0.42, 51000}, {150000, 0.32, 21000}, {50000, 0.22, 6000}, {kBelowAll, 0.10, 0},
};
// EStG 1988 § 33 (1) as of Steuerreformgesetz 2000.
constexpr RateBracket kTarif2000[] = {
    {700000, 0.5, 113500}, {300000, 0.41, 50500}, {100000, 0.31, 20500}, {50000, 0.21, 10500},
};
// EStG 1988 § 33 (1) in euro from 2002; also 2004.
constexpr RateBracket kTarif2002[] = {
    {50870, 0.5, 8249.7}, {21800, 0.41, 3671.4}, {7270, 0.31, 1491.4}, {3640, 0.21, 764.4},
};
// Steuerreformgesetz 2005.
constexpr StepBracket kTarif2005[] = {
    {51000, 17085, 0.5}, {25000, 5750, 11335.0 / 26000.0}, {10000, 0, 5750.0 / 15000.0},
};
// Steuerreformgesetz 2009.
constexpr StepBracket kTarif2009[] = {
    {60000, 20235, 0.5}, {25000, 5110, 15125.0 / 35000.0}, {11000, 0, 0.365},
};
// Steuerreformgesetz 2015/2016.
constexpr StepBracket kTarif2016[] = {
    {1000000, 487880, 0.55}, {90000, 32880, 0.5}, {60000, 18480, 0.48},
    {31000, 6300, 0.42},     {18000, 1750, 0.35}, {11000, 0, 0.25},
};

double rateTariff(std::span<const RateBracket> brackets, double x) {
    for (const RateBracket& b : brackets) {
        if (x > b.above) return b.rate * x - b.minus;
    }
    return 0.0;
}

double stepTariff(std::span<const StepBracket> brackets, double x) {
    for (const StepBracket& b : brackets) {
        if (x > b.above) return b.base + (x - b.above) * b.rate;
    }
    return 0.0;
}

// --- General tax credit of 2000-2004: the period's amount plus bands of the income. ---

// A band's value at x: 0 below from, rising evenly to the end value at to, the end value above.
struct Band {
    double from;
    double to;
    double endValue;
};

double sumBands(std::span<const Band> bands, double x) {
    double sum = 0.0;
    for (const Band& b : bands) {
        if (x < b.from) continue;
        sum += x <= b.to ? b.endValue * (x - b.from) / (b.to - b.from) : b.endValue;
    }
    return sum;
}

// EStG 1988 § 33 (3) as of Steuerreformgesetz 2000 (schilling).
constexpr Band kAllg2000LStAVAB[] = {
    {85000, 100000, -5300},  {100000, 115000, 1800},  {115000, 136500, 6650},
    {136500, 150000, -1750}, {150000, 155500, -1800}, {155500, 200000, -400},
};
constexpr Band kAllg2000LSt[] = {{122000, 135000, -1600}, {135000, 150000, 1300}, {150000, 200000, -500}};
constexpr Band kAllg2000EStAVAB[] = {
    {50000, 70000, -8000},   {70000, 90000, 2100},   {90000, 111500, 6800},
    {111500, 133000, -2800}, {133000, 150000, 1600}, {150000, 200000, -500},
};
constexpr Band kAllg2000ESt[] = {
    {85000, 100000, -2900}, {100000, 110000, -1000}, {110000, 150000, 3600}, {150000, 200000, -500},
};
// Phase-out for high incomes: 2000, and from 2001 (Budgetbegleitgesetz 2001).
constexpr Band kAuslauf2000[] = {
    {200000, 250000, -2000}, {250000, 400000, -2900}, {400000, 500000, -4000}, {500000, 700000, -2000},
};
constexpr Band kAuslauf2001[] = {{200000, 250000, -2000}, {250000, 300000, -967}, {300000, 487400, -8433}};

// EStG 1988 § 33 (3) in euro from 2002.
constexpr Band kAllg2002LStAVAB[] = {
    {6177, 7270, -385},  {7270, 8357, 131},     {8357, 9920, 483},
    {9920, 10901, -127}, {10901, 11301, -131}, {11301, 14535, -29},
};
constexpr Band kAllg2002LSt[] = {{8866, 9811, -116}, {9811, 10901, 94}, {10901, 14535, -36}};
constexpr Band kAllg2002EStAVAB[] = {
    {3640, 5087, -581}, {5087, 6541, 153},  {6541, 8103, 494},
    {8103, 9665, -204}, {9665, 10901, 116}, {10901, 14535, -36},
};
constexpr Band kAllg2002ESt[] = {{6177, 7270, -211}, {7270, 7994, -73}, {7994, 10901, 262}, {10901, 14535, -36}};
constexpr Band kAllg2002Auslauf[] = {{14535, 18168, -146}, {18168, 21800, -70}, {21800, 35421, -613}};
// Budgetbegleitgesetz 2003: general credit 1264 phased out up to 35511.
constexpr Band kAllg2004[] = {{10000, 15000, -375}, {15000, 21800, -272}, {21800, 35511, -617}};

std::span<const Band> bandsOf(bool avab, std::span<const Band> mitAVAB, std::span<const Band> ohneAVAB) {
    return avab ? mitAVAB : ohneAVAB;
}

std::span<const Band> auslauf2000(std::uint32_t code) {
    return code == 200101 ? std::span<const Band>(kAuslauf2001) : std::span<const Band>(kAuslauf2000);
}

// x brought to whole hundreds, halves up (a negative amount carries no tax either way).
double wholeHundreds(double x) { return RoundValue(x / 100.0, 0) * 100.0; }

// --- Euro constants of the formulas from 2005 (they read none of the period's tax columns). ---

constexpr double kSonderausgabenpauschale = 60;   // EStG 1988 § 18 (2)
constexpr double kWerbungskostenpauschale = 132;  // EStG 1988 § 16 (3)

// Sole-earner credit, EStG 1988 § 33 (4) Z 1: 364, with 130 for the first child, 175 for the
// second and 220 for each further one.
constexpr double kAVAB = 364;
double childSupplement(int kinder) {
    if (kinder <= 0) return 0.0;
    if (kinder == 1) return 130.0;
    return 305.0 + 220.0 * (kinder - 2);
}
// Budgetbegleitgesetz 2011: no sole-earner credit without children.
constexpr std::uint32_t kAVABOnlyWithChildrenFrom = 201101;

// Pensioner credit, EStG 1988 § 33 (6): 400, reduced evenly from 17000 to nothing at 25000.
constexpr double kPensionistenAbsetzbetrag = 400;
constexpr double kPensionistenAbsetzbetragFrom = 17000;
constexpr double kPensionistenAbsetzbetragTo = 25000;
// The raised credit of a sole earner's pension without children, EStG 1988 § 33 (6) from
// 2011, up to an income limit; from 2013 phased out between the limit and 25000.
constexpr double kErhoehterPensionistenAbsetzbetrag = 764;
constexpr std::uint32_t kErhoehterPABFrom = 201101;
constexpr std::uint32_t kErhoehterPABPhaseOutFrom = 201301;
struct LimitRow {
    int from;
    double limit;
    const char* source;
};
constexpr LimitRow kErhoehterPABGrenze[] = {
    {201101, 13100, "Budgetbegleitgesetz 2011"},
    {201201, 19930, "EStG 1988 § 33 (6) Z 1 from 2012"},
};
// From 2015 the income that decides the pensioner credit counts the tax-office allowance and
// the flat special expenses as well; the payroll core does the same.
constexpr std::uint32_t kPensionIncomeWithAllowanceFrom = 201501;

// Commuter euro, EStG 1988 § 33 (5) Z 4 from 2013: 2 a year per km of the one-way distance,
// one third or two thirds of it for a partial commuter allowance.
constexpr std::uint32_t kPendlereuroFrom = 201301;
constexpr double kPendlereuroJeKm = 2;

// From 2019 the formula reads the payroll calculator's dated tables (brackets, credits, children's
// amounts, commuter euro and supplement) and computes as it does: the annual tax is not rounded
// before the period's share of it is taken.
constexpr std::uint32_t kTarif2019From = 201901;

// Supplement to the traffic credit, EStG 1988 § 33 (5) Z 2 as of 2016: 290 up to an income of
// 12200, phased out to nothing at 13000.
constexpr double kVABZuschlag = 290;
constexpr double kVABZuschlagFrom = 12200;
constexpr double kVABZuschlagTo = 13000;

}  // namespace

// How a period's wage tax is computed: the formula for wage and for income tax, whether the
// annual base is brought to hundreds, whether the flat deductions of the period state come off
// it, and the rounding of the period's tax.
struct CQELBerechnungbase::Methode {
    int from;
    double (CQELBerechnungbase::*lohnsteuer)();
    double (CQELBerechnungbase::*einkommensteuer)();
    bool hunderter;
    bool pauschalen;
    int precision;
};

// The euro tariffs from 2005: brackets and the credits of a person who is not a pensioner.
struct CQELBerechnungbase::Stufentarif {
    std::span<const StepBracket> brackets;
    double arbeitnehmerabsetzbetrag;
    double verkehrsabsetzbetrag;
    bool verkehrsabsetzbetragZuschlag;
};

CQELBerechnungbase::~CQELBerechnungbase() = default;

const CQELBerechnungbase::Methode& CQELBerechnungbase::methodeFor(std::uint32_t code) {
    // Code 0 (a year outside the table) takes the first row.
    static constexpr Methode kMethoden[] = {
        {199601, &CQELBerechnungbase::calcLSt1995, &CQELBerechnungbase::calcESt1995, true, true, 1},
        {200001, &CQELBerechnungbase::calcLSt2000, &CQELBerechnungbase::calcESt2000, true, true, 1},
        {200201, &CQELBerechnungbase::calcLSt2002, &CQELBerechnungbase::calcESt2002, false, true, 2},
        {200401, &CQELBerechnungbase::calcLSt2004, &CQELBerechnungbase::calcESt2004, false, true, 2},
        {200501, &CQELBerechnungbase::calcLSt2005, &CQELBerechnungbase::calcLSt2005, false, false, 2},
        {200901, &CQELBerechnungbase::calcLSt2009, &CQELBerechnungbase::calcLSt2009, false, false, 2},
        {201601, &CQELBerechnungbase::calcLSt2016, &CQELBerechnungbase::calcLSt2016, false, false, 2},
        {static_cast<int>(kTarif2019From), &CQELBerechnungbase::calcLSt2019, &CQELBerechnungbase::calcESt2019, false,
         true, 2},
    };
    return RowForPeriod(kMethoden, static_cast<int>(code));
}

double CQELBerechnungbase::CalcLSt(bool) {
    const std::uint32_t tage = static_cast<std::uint32_t>(LStTage);
    // Without wage-tax days there is no period to tax (and no annual base to scale).
    if (tage == 0) {
        Jahresbemessung = 0.0;
        return 0.0;
    }
    const double jahresbetrag = LStBemessungAkt / tage * 360.0;
    const Methode& methode = methodeFor(SVJahrMonat);
    Jahresbemessung = jahresbetrag - (SonderausgabenpauschaleAkt + WerbungskostenpauschaleAkt);
    if (methode.hunderter) Jahresbemessung = wholeHundreds(Jahresbemessung);
    if (!methode.pauschalen) Jahresbemessung = jahresbetrag;
    if (SVJahrMonat >= kTarif2019From) {
        // The period's share of the exact annual tax, as the payroll calculator takes it.
        return RoundValue(RoundValue((this->*methode.lohnsteuer)() * tage / 360, 2), 2);
    }
    return RoundValue((this->*methode.lohnsteuer)() * tage * (1.0 / 360.0), methode.precision);
}

double CQELBerechnungbase::CalcESt() {
    Jahresbemessung = LStBemessungAkt;
    return (this->*methodeFor(SVJahrMonat).einkommensteuer)();
}

double CQELBerechnungbase::CalcDB(double prozent, double bemessung) const {
    const double betrag = RoundValue(prozent * bemessung * 0.01, 2);
    return betrag < 0.0 ? 0.0 : betrag;
}

double CQELBerechnungbase::CalcDZ(double prozent, double bemessung) const { return CalcDB(prozent, bemessung); }

double CQELBerechnungbase::CalcKommunalsteuer(double prozent, double bemessung) const {
    return CalcDB(prozent, bemessung);
}

double CQELBerechnungbase::CalcPensionsabsetzbetrag(double einkommen) const {
    return SVJahrMonat == 200101 ? calcPensionsabsetzbetrag2001(einkommen) : calcPensionsabsetzbetrag2002(einkommen);
}

// Budgetbegleitgesetz 2001: the credit falls evenly from 230000 to nothing at 300000 ATS.
double CQELBerechnungbase::calcPensionsabsetzbetrag2001(double einkommen) const {
    double betrag = PensionistenAbsetzbetrag;
    if (einkommen >= 230000) betrag = betrag - betrag * (einkommen - 230000) * (1.0 / 70000.0);
    if (einkommen > 300000 || betrag < 0.0) betrag = 0.0;
    return RoundValue(betrag, 0);
}

// Euro from 2002: from 16715 to nothing at 21800, unrounded.
double CQELBerechnungbase::calcPensionsabsetzbetrag2002(double einkommen) const {
    double betrag = PensionistenAbsetzbetrag;
    if (einkommen >= 16715) betrag = betrag - betrag * (einkommen - 16715) * (1.0 / 5085.0);
    if (einkommen > 21800 || betrag < 0.0) betrag = 0.0;
    return betrag;
}

double CQELBerechnungbase::applyPensionsabsetzbetrag(double einkommen) {
    PensionistenAbsetzbetragAkt = Pensionsbezug ? CalcPensionsabsetzbetrag(einkommen) : 0.0;
    return PensionistenAbsetzbetragAkt;
}

double CQELBerechnungbase::calcAVAB() const {
    const bool mitKindern = AVAB && SVJahrMonat >= 200401;
    return AVABAkt + (mitKindern ? childSupplement(AnzahlKinder) : 0.0);
}

// 1995 tariff with the general credit (taken back for high incomes from 1997) and the
// phase-in of small amounts below Einschleifgrenze.
double CQELBerechnungbase::calc1995(bool lohnsteuer) const {
    const double x = Jahresbemessung;
    double steuer = rateTariff(kTarif1995, x) - AllgAbsetzbetrag - calcAVAB();
    if (lohnsteuer) steuer = steuer - VerkehrsabsetzbetragAkt - ArbeitnehmerabsetzbetragAkt;
    if (SVJahrMonat >= 199701) {
        if (x > 200000 && x <= 500000) {
            steuer += AllgAbsetzbetrag * (x - 200000) * (1.0 / 300000.0);
        } else if (x > 500000) {
            steuer += AllgAbsetzbetrag;
        }
    }
    if (steuer < Einschleifgrenze) steuer = 2 * steuer - Einschleifgrenze;
    return steuer;
}

double CQELBerechnungbase::calcLSt1995() { return std::max(calc1995(true), 0.0); }

double CQELBerechnungbase::calcESt1995() { return std::max(RoundValue(calc1995(false), 0), 0.0); }

// 2000: the new tariff, a general credit in bands by income and the pensioner credit.
double CQELBerechnungbase::calcLSt2000() {
    const double x = Jahresbemessung;
    const double allg = RoundValue(AllgAbsetzbetrag + sumBands(bandsOf(AVAB, kAllg2000LStAVAB, kAllg2000LSt), x) +
                                       sumBands(auslauf2000(SVJahrMonat), x),
                                   0);
    return std::max(0.0, rateTariff(kTarif2000, x) - allg - VerkehrsabsetzbetragAkt - applyPensionsabsetzbetrag(x) -
                             ArbeitnehmerabsetzbetragAkt - calcAVAB());
}

double CQELBerechnungbase::calcESt2000() {
    const double x = Jahresbemessung;
    const double allg = RoundValue(AllgAbsetzbetrag + sumBands(bandsOf(AVAB, kAllg2000EStAVAB, kAllg2000ESt), x) +
                                       sumBands(auslauf2000(SVJahrMonat), x),
                                   0);
    return RoundValue(std::max(0.0, rateTariff(kTarif2000, x) - allg - calcAVAB()), 0);
}

// 2002: euro; the general credit's bands are no longer rounded.
double CQELBerechnungbase::calcLSt2002() {
    const double x = Jahresbemessung;
    const double allg =
        AllgAbsetzbetrag + sumBands(bandsOf(AVAB, kAllg2002LStAVAB, kAllg2002LSt), x) + sumBands(kAllg2002Auslauf, x);
    return std::max(0.0, rateTariff(kTarif2002, x) - allg - VerkehrsabsetzbetragAkt - applyPensionsabsetzbetrag(x) -
                             ArbeitnehmerabsetzbetragAkt - calcAVAB());
}

double CQELBerechnungbase::calcESt2002() {
    const double x = Jahresbemessung;
    const double allg =
        AllgAbsetzbetrag + sumBands(bandsOf(AVAB, kAllg2002EStAVAB, kAllg2002ESt), x) + sumBands(kAllg2002Auslauf, x);
    return RoundValue(std::max(0.0, rateTariff(kTarif2002, x) - allg - calcAVAB()), 2);
}

// 2004: a higher general credit with the same bands for everyone; children raise the
// sole-earner amount.
double CQELBerechnungbase::calcLSt2004() {
    const double x = Jahresbemessung;
    const double allg = AllgAbsetzbetrag + sumBands(kAllg2004, x);
    return RoundValue(std::max(0.0, rateTariff(kTarif2002, x) - allg - VerkehrsabsetzbetragAkt -
                                        applyPensionsabsetzbetrag(x) - ArbeitnehmerabsetzbetragAkt - calcAVAB()),
                      2);
}

double CQELBerechnungbase::calcESt2004() {
    const double x = Jahresbemessung;
    const double allg = AllgAbsetzbetrag + sumBands(kAllg2004, x);
    return RoundValue(std::max(0.0, rateTariff(kTarif2002, x) - allg - calcAVAB()), 2);
}

// 2005: a step tariff without general credit; the formulas carry their own euro constants.
double CQELBerechnungbase::calcLSt2005() {
    static constexpr Stufentarif kStufentarif2005{kTarif2005, 54, 291, false};
    return calcLStStufentarif(kStufentarif2005);
}

// 2009: new brackets; later periods add the 2011 sole-earner rule, the raised pensioner
// credit and the 2013 commuter euro (see calcLStStufentarif).
double CQELBerechnungbase::calcLSt2009() {
    static constexpr Stufentarif kStufentarif2009{kTarif2009, 54, 291, false};
    return calcLStStufentarif(kStufentarif2009);
}

// 2016: six brackets, no employee credit, a traffic credit of 400 with a supplement for
// commuters with a low income.
double CQELBerechnungbase::calcLSt2016() {
    static constexpr Stufentarif kStufentarif2016{kTarif2016, 0, 400, true};
    return calcLStStufentarif(kStufentarif2016);
}

double CQELBerechnungbase::calcLStStufentarif(const Stufentarif& tarif) const {
    double x = Jahresbemessung;
    if (!Einkommensteuer) x = x - kSonderausgabenpauschale - (Pensionsbezug ? 0.0 : kWerbungskostenpauschale);
    const double avab = AVAB ? calcAVABStufentarif() : 0.0;
    const double steuer = stepTariff(tarif.brackets, x);
    if (Einkommensteuer) return RoundValue(std::max(steuer - avab, 0.0), 2);

    double verkehr = tarif.verkehrsabsetzbetrag;
    double arbeitnehmer = tarif.arbeitnehmerabsetzbetrag;
    double pendlereuro = 0.0;
    if (Pensionsbezug) {
        verkehr = 0.0;
        arbeitnehmer = calcPensionistenAbsetzbetragStufentarif(x);
    } else if (PendlereuroKm != 0) {
        if (SVJahrMonat >= kPendlereuroFrom) pendlereuro = calcPendlereuro();
        if (tarif.verkehrsabsetzbetragZuschlag) verkehr += GetVerkehrsabsetzbetragZuschlag(x);
    }
    return RoundValue(std::max(steuer - pendlereuro - avab - verkehr - arbeitnehmer, 0.0), 2);
}

double CQELBerechnungbase::calcAVABStufentarif() const {
    if (AnzahlKinder <= 0 && SVJahrMonat >= kAVABOnlyWithChildrenFrom) return 0.0;
    return kAVAB + childSupplement(AnzahlKinder);
}

double CQELBerechnungbase::calcPensionistenAbsetzbetragStufentarif(double einkommen) const {
    double y = einkommen;
    const std::uint32_t tage = static_cast<std::uint32_t>(LStTage);
    if (SVJahrMonat >= kPensionIncomeWithAllowanceFrom && tage != 0) {
        const double sonderausgaben = SVJahrMonat >= kTarif2019From ? Sonderausgabenpauschale : kSonderausgabenpauschale;
        y = einkommen + LStFreibetragAkt / tage * 360.0 + sonderausgaben;
    }
    const double grenze = RowForPeriod(kErhoehterPABGrenze, static_cast<int>(SVJahrMonat)).limit;
    const bool erhoeht = AVAB && AnzahlKinder == 0 &&
                         ((SVJahrMonat >= kErhoehterPABFrom && y <= grenze) ||
                          (SVJahrMonat >= kErhoehterPABPhaseOutFrom && y <= kPensionistenAbsetzbetragTo));
    if (erhoeht) {
        if (y <= grenze || SVJahrMonat == kErhoehterPABFrom) return kErhoehterPensionistenAbsetzbetrag;
        return kErhoehterPensionistenAbsetzbetrag -
               kErhoehterPensionistenAbsetzbetrag * (y - grenze) / (kPensionistenAbsetzbetragTo - grenze);
    }
    if (y < kPensionistenAbsetzbetragFrom) return kPensionistenAbsetzbetrag;
    if (y > kPensionistenAbsetzbetragTo) return 0.0;
    return kPensionistenAbsetzbetrag - 0.05 * (y - kPensionistenAbsetzbetragFrom);
}

double CQELBerechnungbase::calcPendlereuro() const {
    const double betrag = kPendlereuroJeKm * PendlereuroKm;
    if (PendlereuroStufen == 1) return betrag * (1.0 / 3.0) * 2.0;
    if (PendlereuroStufen >= 2) return betrag * (1.0 / 3.0);
    return betrag;
}

// From 2019: the brackets of the year, the indexed credits, the commuter euro of the period and
// the supplement of a commuter with a low income. Jahresbemessung is the annual amount less the
// flat expenses of the period state (CalcLSt). The annual tax, not rounded.
double CQELBerechnungbase::calcLSt2019() {
    const int period = static_cast<int>(SVJahrMonat);
    const double e = Jahresbemessung;
    const double t = wage_tax::BracketTax(wage_tax::Brackets2016At(period), e);
    const double avab = calcAVAB2019();
    double steuer = 0.0;
    if (Pensionsbezug) {
        steuer = t - calcPensionistenAbsetzbetragStufentarif(e) - avab;
    } else {
        // The credits in the calculator's order, so that both round the same double.
        steuer = t - VerkehrsabsetzbetragAkt - ArbeitnehmerabsetzbetragAkt - avab;
        const double pendlereuro = calcPendlereuro2019();
        steuer -= pendlereuro;
        if (pendlereuro > 0) steuer -= wage_tax::PendlerZuschlag2016(period, e);
    }
    return std::max(steuer, 0.0);
}

// The income tax from 2019: the year's tariff on the income, less the sole-earner credit.
double CQELBerechnungbase::calcESt2019() {
    const double steuer = wage_tax::BracketTax(wage_tax::Brackets2016At(static_cast<int>(SVJahrMonat)), Jahresbemessung);
    return RoundValue(std::max(steuer - calcAVAB2019(), 0.0), 2);
}

double CQELBerechnungbase::calcAVAB2019() const {
    if (!AVAB || AnzahlKinder <= 0) return 0.0;
    const wage_tax::KinderZuschlag& z = wage_tax::KinderZuschlagAt(static_cast<int>(SVJahrMonat));
    double betrag = AVABBetrag;
    if (AnzahlKinder >= 1) betrag += z.first;
    if (AnzahlKinder >= 2) betrag += z.second;
    if (AnzahlKinder >= 3) betrag += z.further * (AnzahlKinder - 2);
    return RoundValue(betrag, 2);
}

double CQELBerechnungbase::calcPendlereuro2019() const {
    if (PendlereuroKm <= 0) return 0.0;
    const double betrag = PendlereuroKm * calc_legal::ValueAt(calc_legal::kPendlereuroJeKm, static_cast<int>(SVJahrMonat));
    // A partial commuter allowance: two thirds or one third.
    if (PendlereuroStufen == 1) return betrag / 3 * 2;
    if (PendlereuroStufen >= 2) return betrag / 3;
    return betrag;
}

double CQELBerechnungbase::GetVerkehrsabsetzbetragZuschlag(double einkommen) {
    if (einkommen > kVABZuschlagTo) return 0.0;
    if (einkommen < kVABZuschlagFrom) return kVABZuschlag;
    return kVABZuschlag - 0.3625 * (einkommen - kVABZuschlagFrom);
}
