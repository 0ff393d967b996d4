#pragma once

#include <array>
#include <limits>
#include <span>
#include <string_view>

// The Austrian wage-tax tariffs (EStG 1988 § 33) as bracket tables, the phased general tax credit
// and the small pure rules the tariff routines of CTarvCalc share. Amounts are annual, schilling
// before 2002 and euro from 2002. No state.
namespace wage_tax {

// Tax on a taxable amount E in the bracket: base + rate x (E - from), for E above `above`.
struct Bracket {
    double above;
    double base;
    double rate;
    double from;
};

struct BracketTable {
    std::span<const Bracket> rows;  // highest bracket first; the last row takes every E
    std::string_view source;
};

inline constexpr double kEveryAmount = std::numeric_limits<double>::lowest();

inline constexpr Bracket kBrackets199601Rows[] = {
    {700000, -107000, 0.50, 0}, {300000, -51000, 0.42, 0}, {150000, -21000, 0.32, 0},
    {50000, -6000, 0.22, 0},    {kEveryAmount, 0, 0.10, 0},
};
inline constexpr BracketTable kBrackets199601 = {kBrackets199601Rows,
                                                 "EStG 1988 § 33 (1), tariff 1989-1999: 10/22/32/42/50 %"};

inline constexpr Bracket kBrackets200001Rows[] = {
    {700000, -113500, 0.50, 0}, {300000, -50500, 0.41, 0}, {100000, -20500, 0.31, 0},
    {50000, -10500, 0.21, 0},   {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets200001 = {
    kBrackets200001Rows, "EStG 1988 § 33 (1) as of the Steuerreformgesetz 2000, BGBl I 106/1999: 0/21/31/41/50 %"};

inline constexpr Bracket kBrackets200201Rows[] = {
    {50870, -8249.7, 0.50, 0}, {21800, -3671.4, 0.41, 0}, {7270, -1491.4, 0.31, 0},
    {3640, -764.4, 0.21, 0},   {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets200201 = {kBrackets200201Rows,
                                                 "EStG 1988 § 33 (1), euro amounts from 2002 (BGBl I 59/2001), "
                                                 "unchanged in 2004"};

inline constexpr Bracket kBrackets200501Rows[] = {
    {51000, 17085, 0.50, 51000},
    {25000, 5750, 0.43596153846153846, 25000},  // 11,335 / 26,000
    {10000, 0, 0.38333333333333336, 10000},     // 5,750 / 15,000
    {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets200501 = {kBrackets200501Rows,
                                                 "EStG 1988 § 33 (1) as of the Steuerreformgesetz 2005, BGBl I 57/2004"};

inline constexpr Bracket kBrackets200901Rows[] = {
    {60000, 20235, 0.50, 60000},
    {25000, 5110, 0.43214285714285716, 25000},  // 15,125 / 35,000
    {11000, 0, 0.36500000000000005, 11000},     // 5,110 / 14,000
    {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets200901 = {kBrackets200901Rows,
                                                 "EStG 1988 § 33 (1) as of the Steuerreformgesetz 2009, BGBl I 26/2009"};

inline constexpr Bracket kBrackets201601Rows[] = {
    {1000000, 487880, 0.55, 1000000}, {90000, 32880, 0.50, 90000}, {60000, 18480, 0.48, 60000},
    {31000, 6300, 0.42, 31000},       {18000, 1750, 0.35, 18000},  {11000, 0, 0.25, 11000},
    {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets201601 = {
    kBrackets201601Rows, "EStG 1988 § 33 (1) as of the Steuerreformgesetz 2015/2016, BGBl I 118/2015"};

// From 2020 the tariff of 2016 keeps its frame; the years differ in limits and rates only.
inline constexpr Bracket kBrackets202001Rows[] = {
    {1000000, 487530, 0.55, 1000000}, {90000, 32530, 0.50, 90000}, {60000, 18130, 0.48, 60000},
    {31000, 5950, 0.42, 31000},       {18000, 1400, 0.35, 18000},  {11000, 0, 0.20, 11000},
    {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets202001 = {
    kBrackets202001Rows,
    "[J/P] EStG 1988 § 33 (1) as of the Konjunkturstärkungsgesetz 2020: 20 % from 1.1.2020 as rolled back (J: ARD 2020/6714); "
    "unchanged for 2021 (P: finanzen.at)"};

inline constexpr Bracket kBrackets202201Rows[] = {
    {1000000, 487205, 0.55, 1000000}, {90000, 32205, 0.50, 90000}, {60000, 17805, 0.48, 60000},
    {31000, 5625, 0.42, 31000},       {18000, 1400, 0.325, 18000}, {11000, 0, 0.20, 11000},
    {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets202201 = {
    kBrackets202201Rows,
    "[J/P] EStG 1988 § 33 (1) as of BGBl I 2022/10: 35 -> 30 % from 1.7.2022, the payroll's 32.5 % for all of 2022 "
    "(PV-Info 3/2022, J; huddlex.at, gruener.tax, P)"};

inline constexpr Bracket kBrackets202301Rows[] = {
    {1000000, 486011.75, 0.55, 1000000}, {93120, 32571.75, 0.50, 93120}, {62080, 17672.55, 0.48, 62080},
    {32075, 5370.5, 0.41, 32075},        {19134, 1488.2, 0.30, 19134},   {11693, 0, 0.20, 11693},
    {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets202301 = {
    kBrackets202301Rows,
    "[P] EStG 1988 § 33 (1), limits indexed for 2023, 42 -> 40 % from 1.7.2023 as 41 % for the year (finanzrechner.at; hr-tax.at)"};

inline constexpr Bracket kBrackets202401Rows[] = {
    {1000000, 484589.42, 0.55, 1000000}, {99266, 34222.42, 0.50, 99266}, {66612, 18548.5, 0.48, 66612},
    {34513, 5708.9, 0.40, 34513},        {20818, 1600.4, 0.30, 20818},   {12816, 0, 0.20, 12816},
    {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets202401 = {
    kBrackets202401Rows, "[P/M/D] EStG 1988 § 33 (1), limits indexed for 2024 (P: finanzrechner.at), the BMF's percentages (M) rounded up "
    "reproduce them (D check)"};

inline constexpr Bracket kBrackets202501Rows[] = {
    {1000000, 483998.38, 0.55, 1000000}, {103072, 35534.38, 0.50, 103072}, {69166, 19259.5, 0.48, 69166},
    {35836, 5927.5, 0.40, 35836},        {21617, 1661.8, 0.30, 21617},     {13308, 0, 0.20, 13308},
    {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets202501 = {
    kBrackets202501Rows, "[L] EStG 1988 § 33 (1) in the version in force 31.05.2025-30.06.2025 (RIS NOR40269378)"};

inline constexpr Bracket kBrackets202601Rows[] = {
    {1000000, 483720.82, 0.55, 1000000}, {104859, 36150.32, 0.50, 104859}, {70365, 19593.2, 0.48, 70365},
    {36458, 6030.4, 0.40, 36458},        {21992, 1690.6, 0.30, 21992},     {13539, 0, 0.20, 13539},
    {kEveryAmount, 0, 0, 0},
};
inline constexpr BracketTable kBrackets202601 = {
    kBrackets202601Rows, "[P] EStG 1988 § 33 (1), Inflationsanpassungsverordnung 2026: limits +1.733 %, 55 % kept (crowe.at; gewinn.com)"};

// The brackets of the tariff of 2016 by the period they start.
struct DatedBrackets {
    int from;
    const BracketTable* table;
};
inline constexpr DatedBrackets kBrackets2016Periods[] = {
    {201601, &kBrackets201601}, {202001, &kBrackets202001}, {202201, &kBrackets202201}, {202301, &kBrackets202301},
    {202401, &kBrackets202401}, {202501, &kBrackets202501}, {202601, &kBrackets202601},
};
const BracketTable& Brackets2016At(int period);

// Tax of the first bracket that E lies above.
double BracketTax(const BracketTable& table, double e);

// One step of the phased general tax credit: 0 below lo, (E - lo) x slope up to hi, delta above.
struct CreditSegment {
    double lo;
    double hi;
    double delta;
    double slope;
};

constexpr CreditSegment Segment(double lo, double hi, double delta) { return {lo, hi, delta, delta / (hi - lo)}; }

struct CreditSegments {
    std::span<const CreditSegment> rows;
    std::string_view source;
};

// The segments' sum; the general tax credit (EStG 1988 § 33 (3)) is AllgSteuerabsetzbetrag plus it.
double PhasedCredit(std::span<const CreditSegments> parts, double e);

// 2004: 1,264 down to 889 at 15,000, 617 at 21,800 and 0 at 35,511. The middle slope is the double
// just below 0.04, as the payroll has always stored 272 / 6,800.
inline constexpr CreditSegment kCredit200401Rows[] = {
    Segment(10000, 15000, -375), {15000, 21800, -272, -0.039999999999999994}, Segment(21800, 35511, -617)};
inline constexpr CreditSegments kCredit200401 = {kCredit200401Rows,
                                                 "EStG 1988 § 33 (3) as of the Budgetbegleitgesetz 2003, BGBl I 71/2003"};

// 2002-2003: the wage-tax table's phased credit of 887, by the sole-earner flag, then for both.
inline constexpr CreditSegment kCredit200201AlleinRows[] = {
    Segment(6177, 7270, -385),   Segment(7270, 8357, 131),    Segment(8357, 9920, 483),
    Segment(9920, 10901, -127), Segment(10901, 11301, -131), Segment(11301, 14535, -29)};
inline constexpr CreditSegment kCredit200201OhneRows[] = {
    Segment(8866, 9811, -116), Segment(9811, 10901, 94), Segment(10901, 14535, -36)};
inline constexpr CreditSegment kCredit200201BeideRows[] = {
    Segment(14535, 18168, -146), Segment(18168, 21800, -70), Segment(21800, 35421, -613)};
inline constexpr std::string_view kCredit200201Source =
    "EStG 1988 § 33 (3), euro amounts from 2002 (BGBl I 59/2001), phased as in the official wage-tax table";
inline constexpr CreditSegments kCredit200201Allein = {kCredit200201AlleinRows, kCredit200201Source};
inline constexpr CreditSegments kCredit200201Ohne = {kCredit200201OhneRows, kCredit200201Source};
inline constexpr CreditSegments kCredit200201Beide = {kCredit200201BeideRows, kCredit200201Source};

// 2000-2001 (schilling): the credit of 12,200 by sole-earner flag and wage- or income-tax mode,
// then the phase-out of the year.
inline constexpr std::string_view kCredit200001Source =
    "EStG 1988 § 33 (3) as of the Steuerreformgesetz 2000, BGBl I 106/1999, phased as in the official tables";
inline constexpr CreditSegment kCredit200001AlleinEStRows[] = {
    Segment(50000, 70000, -8000),    Segment(70000, 90000, 2100),     Segment(90000, 111500, 6800),
    Segment(111500, 133000, -2800), Segment(133000, 150000, 1600), Segment(150000, 200000, -500)};
inline constexpr CreditSegment kCredit200001AlleinLStRows[] = {
    Segment(85000, 100000, -5300),   Segment(100000, 115000, 1800),  Segment(115000, 136500, 6650),
    Segment(136500, 150000, -1750), Segment(150000, 155500, -1800), Segment(155500, 200000, -400)};
inline constexpr CreditSegment kCredit200001OhneEStRows[] = {
    Segment(85000, 100000, -2900), Segment(100000, 110000, -1000), Segment(110000, 150000, 3600),
    Segment(150000, 200000, -500)};
inline constexpr CreditSegment kCredit200001OhneLStRows[] = {
    Segment(122000, 135000, -1600), Segment(135000, 150000, 1300), Segment(150000, 200000, -500)};
inline constexpr CreditSegment kCreditPhaseOut2000Rows[] = {
    Segment(200000, 250000, -2000), Segment(250000, 400000, -2900), Segment(400000, 500000, -4000),
    Segment(500000, 700000, -2000)};
inline constexpr CreditSegment kCreditPhaseOut2001Rows[] = {
    Segment(200000, 250000, -2000), Segment(250000, 300000, -967), Segment(300000, 487400, -8433)};
inline constexpr CreditSegments kCredit200001AlleinESt = {kCredit200001AlleinEStRows, kCredit200001Source};
inline constexpr CreditSegments kCredit200001AlleinLSt = {kCredit200001AlleinLStRows, kCredit200001Source};
inline constexpr CreditSegments kCredit200001OhneESt = {kCredit200001OhneEStRows, kCredit200001Source};
inline constexpr CreditSegments kCredit200001OhneLSt = {kCredit200001OhneLStRows, kCredit200001Source};
inline constexpr CreditSegments kCreditPhaseOut2000 = {kCreditPhaseOut2000Rows, kCredit200001Source};
inline constexpr CreditSegments kCreditPhaseOut2001 = {
    kCreditPhaseOut2001Rows, "EStG 1988 § 33 (3) as of the Budgetbegleitgesetz 2001, BGBl I 142/2000"};

// 1997-1999: the general credit is taken back between these incomes (schilling).
struct TakeBack {
    double from;
    double to;
};
inline constexpr TakeBack kAllgTakeBack199701 = {200000, 500000};  // EStG 1988 § 33 (3), Strukturanpassungsgesetz 1996

// 1996-2001: a tax below Pauschalabzug is phased in as 2 x tax - Pauschalabzug, at least 0.
double PhaseInSmallTax(double tax, double pauschalabzug);

// Pensioner credit phase-outs (EStG 1988 § 33 (6)).
struct CreditPhaseOut {
    double from;
    double to;
};
inline constexpr CreditPhaseOut kPensionist200101 = {230000, 300000};  // schilling, Budgetbegleitgesetz 2001
inline constexpr double kPensionist200101Slope = 0.07857142857142857;  // 5,500 / 70,000
inline constexpr CreditPhaseOut kPensionist200201 = {16715, 21800};    // euro amounts from 2002
inline constexpr double kPensionist200201Slope = 0.00019665683382497542;  // 1 / 5,085
inline constexpr double kPensionist200501From = 17000;                    // Steuerreformgesetz 2005
inline constexpr double kPensionist200501Slope = 0.000125;                // 1 / 8,000
// From 2013 the raised credit phases out up to this income (EStG 1988 § 33 (6) Z 1).
inline constexpr double kPensionistErhoehtBis = 25000;

// Children's supplements of the sole-earner credit (EStG 1988 § 33 (4) Z 1).
struct KinderZuschlag {
    int from;
    double first;
    double second;
    double further;  // for each child from the third
    std::string_view source;
};
inline constexpr KinderZuschlag kKinderZuschlag[] = {
    {199601, 0, 0, 0, "no children's supplement before July 2004"},
    {200407, 130, 175, 220, "EStG 1988 § 33 (4) Z 1 as of the Steuerreformgesetz 2005, BGBl I 57/2004"},
    // From 2023 indexed (§ 33 (1a)): 1 child / 2 children / each further, less the base of 364.
    {202301, 156, 184, 232, "[M/P] EStG 1988 § 33 (4) Z 1 indexed for 2023: 520 / 704 (M: USP) / +232 (P: hr-tax.at)"},
    {202401, 208, 202, 255, "[M/D] EStG 1988 § 33 (4) Z 1 indexed for 2024: 572 / 774 (M: USP) / +255 (D: 232 x 1.099 rounded up)"},
    {202501, 237, 212, 268, "[M/D] EStG 1988 § 33 (4) Z 1 indexed for 2025: 601 / 813 (M: USP) / +268 (D: 255 x 1.05 rounded up)"},
    {202601, 248, 216, 273, "[D] EStG 1988 § 33 (4) Z 1, not confirmed: 612 / 828 / +273 if indexed for 2026 (x 1.017333 rounded up)"},
};
const KinderZuschlag& KinderZuschlagAt(int period);

// From 2016: the transport credit rises for a commuter with an income up to `full`, falling to 0
// at `to` (EStG 1988 § 33 (5) Z 2).
struct PendlerZuschlagRow {
    int from;
    double raise;
    double full;
    double to;
    double slope;  // raise / (to - full)
    std::string_view source;
};
constexpr PendlerZuschlagRow PendlerZuschlagAb(int from, double raise, double full, double to, std::string_view source) {
    return {from, raise, full, to, raise / (to - full), source};
}
inline constexpr PendlerZuschlagRow kPendlerZuschlag[] = {
    PendlerZuschlagAb(201601, 290, 12200, 13000,
                      "EStG 1988 § 33 (5) Z 2 as of the Steuerreformgesetz 2015/2016, BGBl I 118/2015: 690 in all"),
    PendlerZuschlagAb(202301, 305, 12835, 13676, "[M] EStG 1988 § 33 (5) Z 2 indexed for 2023: 726 in all (oesterreich.gv.at, BMF)"),
    PendlerZuschlagAb(202401, 335, 14106, 15030, "[M] EStG 1988 § 33 (5) Z 2 indexed for 2024: 798 in all (oesterreich.gv.at, BMF)"),
    PendlerZuschlagAb(202501, 351, 14812, 15782, "[D] EStG 1988 § 33 (5) Z 2: 838 in all, limits x 1.05 rounded up (the § 33 (1a) index rule)"),
    PendlerZuschlagAb(202601, 357, 15069, 16056, "[D] EStG 1988 § 33 (5) Z 2, not confirmed: 853 in all, limits x 1.017333 rounded up"),
};
double PendlerZuschlag2016(int period, double e);

}  // namespace wage_tax
