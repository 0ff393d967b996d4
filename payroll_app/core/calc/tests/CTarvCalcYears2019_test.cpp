// The years 2019 to 2026 against the law's own figures: every amount of a month worked out here
// in whole cents and fractions from the figures of each year (the published tariff limits and
// rates, credits, SV shares, ceilings and levies), never from the calculator's tables, and
// compared with the calculator to the cent.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "payroll_app/core/calc/tests/ExactOracle.h"
#include "payroll_app/core/calc/tests/Years2019Oracle.h"

using calc_test::FakeEnvironment;
using exact::Q;

namespace {

constexpr int kSalaried = 0;
constexpr int kWaged = 20;
using namespace years2019;

const FakeEnvironment& Niederoesterreich() {
    static const FakeEnvironment env([] {
        CalcSettings settings;
        settings.Bundesland = kNiederoesterreich;
        return settings;
    }());
    return env;
}

// A whole month of a stored employee in the fund since 2010, with the commuter and family given.
CTarvCalc MonthFor(int year, int month, int code, int state, const Commuter& commuter, const Family& family) {
    CTarvCalc calc =
        calc_test::MakeEmployeeMonth(year, month, code, state == kWien ? &calc_test::Wien() : &Niederoesterreich());
    calc.eCardAnzahl = 0;
    calc.MVKasse = 1;
    calc.MVAbTag = 1;
    calc.MVAbMonat = 1;
    calc.MVAbJahr = 2010;
    if (commuter.kind != 0) {
        calc.Pendlerpauschale = 1;
        calc.Zumutbar = commuter.kind == 2 ? 1 : 0;
        calc.Kilometer = commuter.kind == 2 ? 3 : 1;
        calc.KilometerPendlereuro = commuter.kilometre;
    }
    calc.Alleinverdiener = family.soleEarner ? 1 : 0;
    calc.Kinder = static_cast<int>(family.children.size());
    for (std::size_t k = 0; k < family.children.size(); ++k) {
        calc.FamilienbonusKindGeburt[k] = family.children[k].born;
        calc.FamilienbonusKindProzent[k] = family.children[k].share;
    }
    return calc;
}

struct Compared {
    const char* name;
    double actual;
    long long expected;
};

// Every amount of the month against the oracle; names the first few misses of each amount.
void CompareMonth(CTarvCalc& calc, const Expected& x, long long gross, std::array<int, 10>& wrong) {
    const Compared amounts[10] = {{"employee SV", calc.SVLfd, x.sv},
                                  {"tax base", calc.LStBemessung, x.taxBase},
                                  {"wage tax", calc.LSt, x.tax},
                                  {"net", calc.Nettobezug, x.net},
                                  {"employer SV", RoundValue(calc.DGSV, 2), x.employerSv},
                                  {"DB", calc.DB, x.db},
                                  {"DZ", calc.DZ, x.dz},
                                  {"municipal tax", calc.KommSt, x.kommSt},
                                  {"BV", calc.MVBeitrag, x.bv},
                                  {"Familienbonus", calc.Familienbonus, x.fabo}};
    for (std::size_t i = 0; i < std::size(amounts); ++i) {
        if (exact::CentsOf(amounts[i].actual) != amounts[i].expected && ++wrong[i] <= 3) {
            ADD_FAILURE() << "gross " << gross << " cents: " << amounts[i].name << ' ' << amounts[i].actual << ", exact "
                          << amounts[i].expected << " cents";
        }
    }
}

const Family& FamilyOf(int index, int year) {
    // A child under 18 all year; one that turns 18 in the June of the year; both born before 2019.
    static std::vector<Family> families;
    families = {
        {"NoChildren", false, {}},
        {"OneChildFull", true, {{(year - 5) * 100 + 4, 100}}},
        {"TwoChildrenHalf", true, {{(year - 10) * 100 + 2, 50}, {(year - 18) * 100 + 6, 50}}},
    };
    return families[static_cast<std::size_t>(index)];
}

// The gross pay (cents) at which the annual taxable amount reaches `annual` (by the oracle's own SV).
long long GrossAtTaxable(const LawYear& law, int month, long long annual, const Commuter& commuter, int state) {
    const long long allowances = 132 + (law.sonderausgaben ? 60 : 0);
    const long long target = ((annual + allowances) * 100 + 11) / 12 + CommuterAllowanceCents(commuter, law.year, month);
    long long gross = target;
    for (int i = 0; i < 6; ++i) gross = target + EmployeeSvCents(law, gross, state);
    return gross;
}

// The pays swept: the range from the marginal limit to twice the maximum base in steps, and
// every cent of a window around each limit of the month (AV bands, maximum base, tariff bands,
// the commuter raise).
std::vector<long long> PaysOf(const LawYear& law, int month, const Commuter& commuter, int state) {
    std::vector<long long> pays;
    for (long long g = law.gfgCents; g <= 2 * law.hbgl * 100; g += 157) pays.push_back(g);
    std::vector<long long> centres = {law.avBands[0] * 100, law.avBands[1] * 100, law.avBands[2] * 100, law.hbgl * 100};
    for (std::size_t k = 0; k < 5; ++k) {
        const long long g = GrossAtTaxable(law, month, law.limits[k], commuter, state);
        if (g <= 2 * law.hbgl * 100) centres.push_back(g);
    }
    if (commuter.kind != 0) {
        centres.push_back(GrossAtTaxable(law, month, law.raiseFull, commuter, state));
        centres.push_back(GrossAtTaxable(law, month, law.raiseTo, commuter, state));
    }
    for (const long long c : centres) {
        for (long long g = c - 150; g <= c + 150; ++g) pays.push_back(g);
    }
    return pays;
}

struct SweepCase {
    int year, month, state;
};

std::string CaseName(const testing::TestParamInfo<SweepCase>& info) {
    return std::to_string(info.param.year) + "_" + std::to_string(info.param.month) +
           (info.param.state == kWien ? "Wien" : "Niederoesterreich");
}

class YearSweep : public testing::TestWithParam<SweepCase> {};

// Salaried and waged; without children, one child (full Familienbonus, sole earner) and two
// (half each, one turning 18 in June); no, a small and a large commuter allowance.
TEST_P(YearSweep, EveryAmountOfTheMonthToTheCent) {
    const auto [year, month, state] = GetParam();
    const LawYear& law = LawOf(year);
    for (const int code : {kSalaried, kWaged}) {
        for (int f = 0; f < 3; ++f) {
            for (const Commuter& commuter : {kNoCommuter, kSmallCommuter, kLargeCommuter}) {
                const Family family = FamilyOf(f, year);
                SCOPED_TRACE(std::string(code == kSalaried ? "salaried " : "waged ") + family.name + " commuter " +
                             std::to_string(commuter.kind));
                CTarvCalc blank = MonthFor(year, month, code, state, commuter, family);
                // November deducts the e-card fee of the next year.
                const long long eCard = month == 11 ? law.eCardCents : 0;
                blank.eCardAnzahl = month == 11 ? 1 : 0;
                std::array<int, 10> wrong{};
                const std::vector<long long> pays = PaysOf(law, month, commuter, state);
                for (const long long gross : pays) {
                    CTarvCalc calc = blank;
                    calc.Bezug = static_cast<double>(gross) / 100;
                    calc.CalcMonat();
                    CompareMonth(calc, MonthOf(law, month, gross, commuter, family, state, eCard), gross, wrong);
                }
                for (const int w : wrong) EXPECT_EQ(w, 0) << "of " << pays.size();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, YearSweep,
                         testing::Values(SweepCase{2019, 3, kWien}, SweepCase{2020, 1, kWien}, SweepCase{2021, 3, kWien},
                                         SweepCase{2022, 1, kWien}, SweepCase{2022, 5, kWien}, SweepCase{2023, 1, kWien},
                                         SweepCase{2023, 7, kWien}, SweepCase{2024, 3, kNiederoesterreich},
                                         SweepCase{2025, 1, kWien}, SweepCase{2025, 11, kWien},
                                         SweepCase{2026, 1, kWien}, SweepCase{2026, 11, kNiederoesterreich},
                                         SweepCase{2026, 1, kNiederoesterreich}),
                         CaseName);


// The 14th pay in June and the 13th in November, each a month's pay, for every year: the SV on
// them (with the annual ceiling of twice the monthly maximum and the AV reduction judged on the
// payment), the 6 % after the 620 and the SV, nothing while the annual sixth stays within the
// exemption threshold (2,100, from 2025 2,570), and the employer's SV and levies on the month.
TEST(Years2019, ThirteenthAndFourteenthPayOfEveryYear) {
    for (const LawYear& law : Law()) {
        for (const long long pay : {120000LL, 300000LL, 700000LL}) {
            SCOPED_TRACE(std::to_string(law.year) + " pay " + std::to_string(pay) + " cents");
            const long long ceiling = 2 * law.hbgl * 100;
            const bool exempt = 2 * pay <= law.freigrenze * 100;
            const auto svOf = [&law](long long base) {
                return exact::Cents(exact::Euro(base) * Bp(law.dnSzBp - law.avBp + AvShareBp(law, base)));
            };
            // June: the first special payment of the year.
            const long long juneBase = std::min(pay, ceiling);
            const long long juneSv = svOf(juneBase);
            const long long juneTax = exempt ? 0 : exact::Cents(exact::Euro(std::max(pay - juneSv - 62000, 0LL)) * Q(6, 100));
            // November: the 620 are used up, the ceiling holds what June left.
            const long long novBase = std::min(pay, ceiling - juneBase);
            const long long novSv = svOf(novBase);
            const long long open = std::max(62000 - pay + juneSv, 0LL);
            const long long novTax = exempt ? 0 : exact::Cents(exact::Euro(std::max(pay - novSv - open, 0LL)) * Q(6, 100));
            struct Month {
                int month;
                long long base, sv, tax;
            };
            for (const Month m : {Month{6, juneBase, juneSv, juneTax}, Month{11, novBase, novSv, novTax}}) {
                CTarvCalc calc = MonthFor(law.year, m.month, kSalaried, kNiederoesterreich, kNoCommuter, FamilyOf(0, law.year));
                calc.Bezug = static_cast<double>(pay) / 100;
                calc.SZFixTab00 = static_cast<double>(2 * pay) / 100;
                if (m.month == 6) {
                    calc.SZVarTab000 = static_cast<double>(pay) / 100;
                } else {
                    calc.SZVarTab001 = static_cast<double>(pay) / 100;
                    calc.SZFixTab01 = static_cast<double>(pay) / 100;
                    calc.SZFixTab03 = static_cast<double>(juneBase) / 100;
                    calc.SZFixTab04 = static_cast<double>(juneSv) / 100;
                }
                calc.CalcMonat();
                EXPECT_EQ(exact::CentsOf(calc.SVSZ), m.sv) << "month " << m.month;
                EXPECT_EQ(exact::CentsOf(RoundValue(calc.GetLStSZ(), 2)), m.tax) << "month " << m.month;
                EXPECT_EQ(exact::CentsOf(calc.DGSVSZ), exact::Cents(exact::Euro(m.base) * Bp(law.dgSzBp))) << "month " << m.month;
                const Q month = exact::Euro(2 * pay);
                EXPECT_EQ(exact::CentsOf(calc.DB), exact::Cents(month * Bp(law.dbBp))) << "month " << m.month;
                EXPECT_EQ(exact::CentsOf(calc.DZ), exact::Cents(month * Bp(law.dzNoeBp))) << "month " << m.month;
                EXPECT_EQ(exact::CentsOf(calc.KommSt), exact::Cents(month * Bp(300))) << "month " << m.month;
                EXPECT_EQ(exact::CentsOf(calc.MVBeitrag), exact::Cents(month * Bp(153))) << "month " << m.month;
            }
        }
    }
}

// The DZ of every state and year (WKG § 122 (7)); 2020-2022 as the law file infers them.
TEST(Years2019, DzOfEveryStateAndYear) {
    // Vorarlberg, Tirol, Salzburg, Kärnten, Oberösterreich, Niederösterreich, Steiermark, Burgenland, Wien
    struct Row {
        int year;
        std::array<int, 9> bp;
    };
    const Row rows[] = {
        {2019, {37, 41, 40, 39, 34, 38, 37, 42, 38}}, {2020, {37, 41, 40, 39, 34, 38, 37, 42, 38}},
        {2021, {37, 41, 40, 39, 34, 38, 37, 42, 38}}, {2022, {37, 41, 40, 39, 34, 38, 37, 42, 38}},
        {2023, {37, 41, 39, 39, 34, 38, 36, 42, 38}}, {2024, {33, 39, 36, 37, 32, 35, 34, 40, 36}},
        {2025, {33, 39, 36, 37, 31, 34, 34, 40, 36}}, {2026, {33, 39, 35, 37, 31, 33, 34, 40, 36}},
    };
    for (const Row& row : rows) {
        for (int state = 1; state <= 9; ++state) {
            FakeEnvironment env([state] {
                CalcSettings settings;
                settings.Bundesland = state;
                return settings;
            }());
            CTarvCalc calc = calc_test::MakeEmployeeMonth(row.year, 4, kSalaried, &env);
            calc.Bezug = 3456.78;
            calc.CalcMonat();
            EXPECT_EQ(exact::CentsOf(calc.DZ),
                      exact::Cents(exact::Euro(345678) * Bp(row.bp[static_cast<std::size_t>(state - 1)])))
                << row.year << " state " << state;
        }
    }
}

// FLAG § 41 (5a): in 2023 and 2024 a client may have the lower DB of 3.7 % agreed; from 2025 it is
// every client's, and before 2023 none may agree it.
TEST(Years2019, AgreedLowerDbOnlyFrom2023) {
    struct Case {
        int year;
        int agreed;
        int dbBp;
    };
    for (const Case c : {Case{2022, 1, 390}, Case{2023, 0, 390}, Case{2023, 1, 370}, Case{2024, 1, 370},
                         Case{2024, 0, 390}, Case{2025, 0, 370}, Case{2026, 1, 370}}) {
        CTarvCalc calc = calc_test::MakeEmployeeMonth(c.year, 5, kSalaried, &calc_test::Wien());
        calc.DBGesenkt = c.agreed;
        calc.Bezug = 2345.67;
        calc.CalcMonat();
        EXPECT_EQ(exact::CentsOf(calc.DB), exact::Cents(exact::Euro(234567) * Bp(c.dbBp))) << c.year << ' ' << c.agreed;
    }
}

// A month after the last year with rules is not computed with another year's values: nothing is
// deducted or levied and the clerk is told why. Years before the first keep their fallback.
TEST(Years2019, AMonthOfAYearWithoutRulesIsRefused) {
    for (const int month : {1, 11}) {
        CTarvCalc calc = calc_test::MakeEmployeeMonth(2027, month, kSalaried, &calc_test::Wien());
        calc.Bezug = 3000;
        calc.eCardAnzahl = 1;
        EXPECT_EQ(calc.CalcMonat(), CTarvCalc::kMonatOhneRegeln) << month;
        for (const double amount : {calc.Bruttobezug, calc.SVLfd, calc.LSt, calc.Nettobezug, calc.Abzuegegesamt,
                                    calc.DGSV, calc.DB, calc.DZ, calc.KommSt, calc.MVBeitrag, calc.eCardBetrag}) {
            EXPECT_EQ(amount, 0) << month;
        }
    }
    const std::string text = CTarvCalc::OhneRegelnText(2027);
    EXPECT_NE(text.find("2027"), std::string::npos) << text;
    EXPECT_NE(text.find("2026"), std::string::npos) << text;

    CTarvCalc last = calc_test::MakeEmployeeMonth(2026, 12, kSalaried, &calc_test::Wien());
    last.Bezug = 3000;
    EXPECT_NE(last.CalcMonat(), CTarvCalc::kMonatOhneRegeln);
    EXPECT_GT(last.Nettobezug, 0);
    CTarvCalc early = calc_test::MakeEmployeeMonth(1995, 6, kSalaried, &calc_test::Wien());
    early.Bezug = 30000;
    EXPECT_NE(early.CalcMonat(), CTarvCalc::kMonatOhneRegeln);
    EXPECT_GT(early.Nettobezug, 0);
}


// Vienna's housing contribution of 0.75 % from 2026 (instead of 0.5) on each side of current pay,
// where the contribution is paid at all: not by apprentices or the marginally employed, not on
// special payments, not before 2026.
TEST(Years2019, ViennaHousingContributionOnlyWhereItIsPaid) {
    struct Case {
        int year;
        int code;
        double added;
    };
    for (const Case c : {Case{2026, kSalaried, 0.25}, Case{2026, kWaged, 0.25}, Case{2026, 50, 0}, Case{2026, 10, 0},
                         Case{2025, kSalaried, 0}, Case{2025, kWaged, 0}}) {
        CTarvCalc wien = calc_test::MakeEmployeeMonth(c.year, 2, c.code, &calc_test::Wien());
        CTarvCalc noe = calc_test::MakeEmployeeMonth(c.year, 2, c.code, &Niederoesterreich());
        SCOPED_TRACE(std::to_string(c.year) + " code " + std::to_string(c.code));
        EXPECT_NEAR(wien.GetSVProzent(-1, false, false) - noe.GetSVProzent(-1, false, false), c.added, 1e-9);
        EXPECT_NEAR(wien.GetDGSVProzent(-1, false) - noe.GetDGSVProzent(-1, false), c.added, 1e-9);
        EXPECT_NEAR(wien.GetSVSZProzent(false, false) - noe.GetSVSZProzent(false, false), 0, 1e-9);
        EXPECT_NEAR(wien.GetDGSVSZProzent(false) - noe.GetDGSVSZProzent(false), 0, 1e-9);
    }
}


// The reports read the rates of other months on a copy of the calculator with only ParamZeitraum
// changed: every rate must come from that period's rows, not from constants loaded for the
// calculator's own month.
TEST(Years2019, ARateAskedForAnotherPeriodIsThatPeriodsRate) {
    struct Case {
        int loadedYear, loadedMonth;  // the month the calculator was loaded for
        int askedYear, askedMonth;    // the month whose rates are read on it
        int code;
    };
    const Case cases[] = {
        {2026, 2, 2025, 3, kSalaried}, {2025, 3, 2026, 2, kSalaried}, {2026, 2, 2025, 3, kWaged},
        {2025, 3, 2026, 2, kWaged},    {2026, 6, 2014, 8, kSalaried}, {2026, 6, 2014, 8, 170},
        {2014, 8, 2026, 6, 170},       {2019, 1, 2023, 1, kWaged},    {2023, 1, 2019, 1, kWaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loadedYear) + "/" + std::to_string(c.loadedMonth) + " asked " +
                     std::to_string(c.askedYear) + "/" + std::to_string(c.askedMonth) + " code " + std::to_string(c.code));
        CTarvCalc own = calc_test::MakeEmployeeMonth(c.askedYear, c.askedMonth, c.code, &calc_test::Wien());
        CTarvCalc copy = calc_test::MakeEmployeeMonth(c.loadedYear, c.loadedMonth, c.code, &calc_test::Wien());
        ASSERT_NE(copy.ParamZeitraum, own.ParamZeitraum);
        copy.ParamZeitraum = own.ParamZeitraum;
        copy.Monat = own.Monat;
        EXPECT_DOUBLE_EQ(copy.GetSVProzent(-1, false, false), own.GetSVProzent(-1, false, false));
        EXPECT_DOUBLE_EQ(copy.GetSVSZProzent(false, false), own.GetSVSZProzent(false, false));
        EXPECT_DOUBLE_EQ(copy.GetDGSVProzent(-1, false), own.GetDGSVProzent(-1, false));
        EXPECT_DOUBLE_EQ(copy.GetDGSVSZProzent(false), own.GetDGSVSZProzent(false));
        EXPECT_DOUBLE_EQ(copy.GetUmlagenAnteil(), own.GetUmlagenAnteil());
        EXPECT_DOUBLE_EQ(copy.GetWohnbauZuschlag(), own.GetWohnbauZuschlag());
        EXPECT_DOUBLE_EQ(copy.GetDZProzent(kWien), own.GetDZProzent(kWien));
    }
}

// The low-income AV reduction asked on such a copy, where only ParamZeitraum is changed: the bands
// are those of the period asked for, whatever month the copy was loaded for. 2018 is the year whose
// bands changed inside a rule period (in July), so a copy's own month must not pick its half.
TEST(Years2019, TheAvReductionAskedForAnotherPeriodTakesThatPeriodsBands) {
    struct Case {
        int loadedYear, loadedMonth;
        int askedYear, askedMonth;
        int code;
    };
    const Case cases[] = {
        {2026, 11, 2018, 1, kSalaried}, {2019, 9, 2018, 3, kSalaried}, {2026, 7, 2018, 1, 50},
        {2026, 2, 2018, 1, kSalaried},  {2018, 9, 2017, 3, kSalaried}, {2017, 10, 2024, 1, kWaged},
        {2026, 12, 2025, 1, 50},        {2018, 1, 2026, 1, kWaged},    {2025, 8, 2019, 2, kWaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loadedYear) + "/" + std::to_string(c.loadedMonth) + " asked " +
                     std::to_string(c.askedYear) + "/" + std::to_string(c.askedMonth) + " code " + std::to_string(c.code));
        const CTarvCalc own = calc_test::MakeEmployeeMonth(c.askedYear, c.askedMonth, c.code, &calc_test::Wien());
        CTarvCalc copy = calc_test::MakeEmployeeMonth(c.loadedYear, c.loadedMonth, c.code, &calc_test::Wien());
        ASSERT_NE(copy.ParamZeitraum, own.ParamZeitraum);
        copy.ParamZeitraum = own.ParamZeitraum;
        int wrong = 0;
        for (int base = 1000; base <= 3000; ++base) {
            if (copy.GetAVMinderung(base, -1) != own.GetAVMinderung(base, -1) && ++wrong <= 3) {
                ADD_FAILURE() << "base " << base << ": " << copy.GetAVMinderung(base, -1) << ", the period's "
                              << own.GetAVMinderung(base, -1);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // The calculator's own month still picks the half of 2018 it lies in.
    EXPECT_EQ(calc_test::MakeEmployeeMonth(2018, 6, kSalaried).GetAVMinderung(1500, -1), 2);
    EXPECT_EQ(calc_test::MakeEmployeeMonth(2018, 7, kSalaried).GetAVMinderung(1500, -1), 3);
}


// The net-to-gross search and the annual run of a year without rules refuse it as the month does.
TEST(Years2019, NetToGrossAndTheAnnualRunRefuseAYearWithoutRules) {
    CTarvCalc month = calc_test::MakeEmployeeMonth(2027, 3, kSalaried, &calc_test::Wien());
    month.Nettobezug = 2000;
    EXPECT_FALSE(month.CalcNettoBrutto());
    EXPECT_EQ(month.Bezug, 0);
    EXPECT_EQ(month.Nettobezug, 0);
    EXPECT_EQ(month.SVLfd, 0);

    CTarvCalc year = calc_test::MakeEmployeeMonth(2027, 3, kSalaried, &calc_test::Wien());
    year.Jahresbrutto = 42000;
    year.CalcJahresBruttoNetto();
    for (const double sum : {year.JahresBruttoSumme, year.JahresSV, year.JahresLSt, year.JahresNetto, year.JahresDGSV,
                             year.JahresDB, year.JahresDGKosten}) {
        EXPECT_EQ(sum, 0);
    }
    CTarvCalc known = calc_test::MakeEmployeeMonth(2026, 3, kSalaried, &calc_test::Wien());
    known.Jahresbrutto = 42000;
    known.CalcJahresBruttoNetto();
    EXPECT_GT(known.JahresNetto, 0);
    EXPECT_GT(known.JahresSV, 0);
}

}  // namespace
