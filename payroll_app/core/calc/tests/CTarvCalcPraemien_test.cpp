// The tax-free bonuses of 2022 to 2026 against the law's own figures: a month with ordinary pay
// around the maximum contribution base and a bonus below, at and above its yearly tax-free amount,
// worked out here in whole cents and fractions (tariff, SV shares, ceilings, levies and the bonus
// rules of each year), never from the calculator's tables, and compared to the cent.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/PraemienTables.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "payroll_app/core/calc/tests/ExactOracle.h"
#include "payroll_app/core/calc/tests/Years2019Oracle.h"
#include "shared/Money.h"

using exact::Q;

namespace {

constexpr int kSalaried = 0;
constexpr int kNiederoesterreich = 6;

// The year's figures (tariff, credits, SV shares, ceilings, levies) are the law file's, as the
// calculator's sweep of 2019 to 2026 has them.
using years2019::AvShareBp;
using years2019::Bp;
using years2019::LawOf;
using years2019::LawYear;
using years2019::Tariff;

// The bonus kinds in the calculator's order.
enum Kind { kTeuerung = 0, kTeuerungKV = 1, kMitarbeiter = 2, kGewinn = 3, kCorona = 4 };

// What the law file (tax-free bonuses) says of a kind in a year: the tax-free amount a year (0: the
// kind does not exist, the amount is ordinary pay), whether that part is free of SV and BV and
// of DB, DZ and municipal tax, and whether SV takes what it insures of the bonus as a special
// payment (the profit share, ASVG § 49 (2) "Gewinnanteile"; the employee bonus of 2025 unless paid
// every month). Every kind shares 3,000 a year with the others.
struct BonusRule {
    long long capEuro;
    bool svFree;
    bool leviesFree;
    bool svSpecialPayment = false;
};

BonusRule RuleOf(Kind kind, int year) {
    switch (kind) {
        case kTeuerung:
            return year == 2022 || year == 2023 ? BonusRule{2000, true, true} : BonusRule{0, false, false};
        case kTeuerungKV:
            return year == 2022 || year == 2023 ? BonusRule{1000, true, true} : BonusRule{0, false, false};
        case kMitarbeiter:
            if (year == 2024) return {3000, true, true};
            if (year == 2025) return {1000, false, false, true};
            return {0, false, false};
        case kGewinn:
            return year >= 2022 ? BonusRule{3000, false, false, true} : BonusRule{0, false, false};
        case kCorona:
            return year == 2020 || year == 2021 ? BonusRule{3000, true, true} : BonusRule{0, false, false};
    }
    return {0, false, false};
}

const char* KindName(Kind kind) {
    static const char* const names[] = {"Teuerungspraemie", "TeuerungspraemieKV", "Mitarbeiterpraemie",
                                        "Gewinnbeteiligung", "Coronapraemie"};
    return names[kind];
}

struct Expected {
    long long taxFree, sv, taxBase, tax, net, employerSv, db, dz, kommSt, bv;
    long long specialBase;  // the SV base of the month's special payments (13th and bonus)
    long long thirteenthSv;  // the employee SV on the 13th
};

// What else the month holds: the employee bonus paid every month, a 13th paid with it, and the SV
// base of the year's earlier special payments (the annual maximum base counts them).
struct Beside {
    bool monthly = false;
    long long thirteenth = 0;
    long long earlierSpecialBase = 0;
};

// A whole month in Lower Austria, salaried, no children, no commuter, in the BV fund; the bonus
// of one kind paid with the pay, the kind's tax-free part of earlier months `earlierFree`.
Expected MonthOf(const LawYear& law, long long payCents, Kind kind, long long bonusCents, long long earlierFree,
                 const Beside& beside = {}) {
    const BonusRule rule = RuleOf(kind, law.year);
    Expected x{};
    const long long open = std::max(std::min(rule.capEuro * 100, 300000LL) - earlierFree, 0LL);
    x.taxFree = std::min(bonusCents, open);
    const long long gross = payCents + bonusCents;
    const long long svFree = rule.svFree ? x.taxFree : 0;
    const long long leviesFree = rule.leviesFree ? x.taxFree : 0;
    const bool special = rule.svSpecialPayment && !(kind == kMitarbeiter && beside.monthly);
    const long long insured = bonusCents - svFree;
    const long long svBase = std::min(payCents + (special ? 0 : insured), law.hbgl * 100);
    // Special payments: twice the monthly maximum a year, the 13th first, the bonus in what is left;
    // the AV reduction judged on the month's special payments.
    const long long yearLeft = std::max(2 * law.hbgl * 100 - beside.earlierSpecialBase, 0LL);
    const long long thirteenthBase = std::min(beside.thirteenth, yearLeft);
    const long long bonusBase = special ? std::min(insured, yearLeft - thirteenthBase) : 0;
    const Q szRate = Bp(law.dnSzBp - law.avBp + AvShareBp(law, beside.thirteenth + (special ? insured : 0)));
    x.specialBase = thirteenthBase + bonusBase;
    // One base for the month's special payments, its SV rounded once: the bonus's part is what it
    // adds to the 13th's.
    x.thirteenthSv = exact::Cents(exact::Euro(thirteenthBase) * szRate);
    const long long bonusSv = exact::Cents(exact::Euro(x.specialBase) * szRate) - x.thirteenthSv;
    x.sv = exact::Cents(exact::Euro(svBase) * Bp(law.dnBp - law.avBp + AvShareBp(law, svBase))) + bonusSv;
    // The bonus is taxed as current pay: the SV on it comes off the current pay's tax base, but for
    // the SV on a profit share's tax-free part, which reduces no other pay's tax base.
    const long long svKept = kind == kGewinn && special && insured > 0
                                 ? (2 * static_cast<__int128>(bonusSv) * x.taxFree + insured) / (2 * insured)
                                 : 0;
    x.taxBase = gross - x.taxFree - x.sv + svKept;
    // The lump sum of special expenses went with 2020.
    const Q e = exact::Euro(12 * x.taxBase) - Q(132) - Q(law.sonderausgaben ? 60 : 0);
    Q annual = Tariff(law, e) - Q(law.vab);
    if (annual < Q(0)) annual = 0;
    x.tax = exact::Cents(annual / Q(12));
    x.net = gross - x.sv - x.tax;
    x.employerSv =
        exact::Cents(exact::Euro(svBase) * Bp(law.dgBp)) + exact::Cents(exact::Euro(x.specialBase) * Bp(law.dgSzBp));
    const long long levyBase = gross - leviesFree;
    x.db = exact::Cents(exact::Euro(levyBase) * Bp(law.dbBp));
    x.dz = exact::Cents(exact::Euro(levyBase) * Bp(law.dzNoeBp));
    x.kommSt = exact::Cents(exact::Euro(levyBase) * Bp(300));
    x.bv = exact::Cents(exact::Euro(gross - svFree + beside.thirteenth) * Bp(153));
    return x;
}

const calc_test::FakeEnvironment& Niederoesterreich() {
    static const calc_test::FakeEnvironment env([] {
        CalcSettings settings;
        settings.Bundesland = kNiederoesterreich;
        return settings;
    }());
    return env;
}

CTarvCalc MonthFor(int year, int month) {
    CTarvCalc calc = calc_test::MakeEmployeeMonth(year, month, kSalaried, &Niederoesterreich());
    calc.eCardAnzahl = 0;
    calc.MVKasse = 1;
    calc.MVAbTag = 1;
    calc.MVAbMonat = 1;
    calc.MVAbJahr = 2010;
    return calc;
}

struct Compared {
    const char* name;
    double actual;
    long long expected;
};

void CompareMonth(const CTarvCalc& calc, const Expected& x, const std::string& what, int& wrong) {
    const Compared amounts[] = {{"tax-free part", calc.PraemieLStFreiGesamt, x.taxFree},
                                {"employee SV", calc.SVLfd + calc.SVSZ, x.sv},
                                {"tax base", calc.LStBemessung, x.taxBase},
                                {"wage tax", calc.LSt, x.tax},
                                {"net", calc.Nettobezug, x.net},
                                {"employer SV", RoundValue(calc.DGSV, 2) + calc.DGSVSZ, x.employerSv},
                                {"DB", calc.DB, x.db},
                                {"DZ", calc.DZ, x.dz},
                                {"municipal tax", calc.KommSt, x.kommSt},
                                {"BV", calc.MVBeitrag, x.bv}};
    for (const Compared& a : amounts) {
        if (exact::CentsOf(a.actual) != a.expected && ++wrong <= 5) {
            ADD_FAILURE() << what << ": " << a.name << ' ' << a.actual << ", exact " << a.expected << " cents";
        }
    }
}

// The pays: low (the bonus's SV part moves the AV band), and every 7 cents of a window around the
// maximum base, with a step well above it.
std::vector<long long> PaysOf(const LawYear& law) {
    std::vector<long long> pays = {180000, 205000, law.hbgl * 100 + 90000};
    for (long long g = law.hbgl * 100 - 320000; g <= law.hbgl * 100 + 20000; g += 2713) pays.push_back(g);
    for (long long g = law.hbgl * 100 - 300; g <= law.hbgl * 100 + 300; g += 7) pays.push_back(g);
    return pays;
}

// Bonus amounts in cents around the kind's tax-free amount of the year (and around the 3,000
// shared by all): below, at, just above, well above.
std::vector<long long> BonusesOf(Kind kind, int year) {
    const long long cap = std::max(RuleOf(kind, year).capEuro, 500LL) * 100;
    return {1, 12345, cap - 1, cap, cap + 1, cap + 123456, 300000, 300001};
}

struct SweepCase {
    int year;
    Kind kind;
    bool monthly = false;  // the employee bonus paid every month
};

std::string CaseName(const testing::TestParamInfo<SweepCase>& info) {
    return std::string(KindName(info.param.kind)) + "_" + std::to_string(info.param.year) +
           (info.param.monthly ? "_monthly" : "");
}

class PraemieSweep : public testing::TestWithParam<SweepCase> {};

// Each kind in each year it exists, and in a year next to those, where it is ordinary pay.
TEST_P(PraemieSweep, EveryAmountOfTheMonthToTheCent) {
    const auto [year, kind, monthly] = GetParam();
    const LawYear& law = LawOf(year);
    CTarvCalc blank = MonthFor(year, 6);
    blank.PraemieMonatlich = monthly ? 1 : 0;
    int wrong = 0;
    int count = 0;
    for (const long long pay : PaysOf(law)) {
        for (const long long bonus : BonusesOf(kind, year)) {
            for (const long long earlier : {0LL, 50000LL}) {
                CTarvCalc calc = blank;
                calc.Bezug = static_cast<double>(pay) / 100;
                calc.Praemie[kind] = static_cast<double>(bonus) / 100;
                calc.PraemieFreiBisher[kind] = static_cast<double>(earlier) / 100;
                calc.CalcMonat();
                ++count;
                CompareMonth(calc, MonthOf(law, pay, kind, bonus, earlier, Beside{monthly}),
                             "pay " + std::to_string(pay) + " bonus " + std::to_string(bonus) + " earlier " +
                                 std::to_string(earlier),
                             wrong);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << count << " months";
}

INSTANTIATE_TEST_SUITE_P(, PraemieSweep,
                         testing::Values(SweepCase{2021, kTeuerung}, SweepCase{2022, kTeuerung},
                                         SweepCase{2023, kTeuerung}, SweepCase{2024, kTeuerung},
                                         SweepCase{2022, kTeuerungKV}, SweepCase{2023, kTeuerungKV},
                                         SweepCase{2023, kMitarbeiter}, SweepCase{2024, kMitarbeiter},
                                         SweepCase{2025, kMitarbeiter}, SweepCase{2025, kMitarbeiter, true},
                                         SweepCase{2026, kMitarbeiter},
                                         SweepCase{2021, kGewinn}, SweepCase{2022, kGewinn},
                                         SweepCase{2023, kGewinn}, SweepCase{2024, kGewinn},
                                         SweepCase{2025, kGewinn}, SweepCase{2026, kGewinn},
                                         SweepCase{2019, kCorona}, SweepCase{2020, kCorona},
                                         SweepCase{2021, kCorona}, SweepCase{2022, kCorona}),
                         CaseName);

// The profit share is a special payment for SV (ASVG § 49 (2) "Gewinnanteile"): March 2023, pay
// 3,000.00 and a profit share of 3,000.00: 543.60 + 3,000 x 17.12 % for the employee, 630.90 +
// 3,000 x 20.53 % for the employer; the mBGM carries the share among the special-payment bases.
TEST(Praemien, TheProfitShareOfMarch2023IsInsuredAsASpecialPayment) {
    CTarvCalc calc = MonthFor(2023, 3);
    calc.Bezug = 3000;
    calc.Praemie[kGewinn] = 3000;
    calc.CalcMonat();
    EXPECT_EQ(exact::CentsOf(calc.SVLfd + calc.SVSZ), 105720);
    EXPECT_EQ(exact::CentsOf(RoundValue(calc.DGSV, 2) + calc.DGSVSZ), 124680);
    EXPECT_EQ(exact::CentsOf(calc.SVBemessungLfd), 300000);
    EXPECT_EQ(exact::CentsOf(calc.SVSZBemessungGesamt), 300000);
}

// Each kind in each year beside a 13th of the same month: the 13th takes its room in the annual
// maximum base first, a bonus SV insures as a special payment what is left; the employee's and
// the employer's SV and the special-payment base against the law, with the earlier special
// payments leaving the whole room, less than both, and less than the 13th.
TEST(Praemien, EveryKindOfEveryYearBesideAThirteenthSharingTheAnnualMaximum) {
    int wrong = 0;
    for (int year = 2021; year <= 2026; ++year) {
        const LawYear& law = LawOf(year);
        const long long room = 2 * law.hbgl * 100;
        for (int k = 0; k < 4; ++k) {
            const Kind kind = Kind(k);
            for (const bool monthly : {false, true}) {
                for (const long long pay : {300000LL, law.hbgl * 100 + 50000}) {
                    for (const long long bonus : {123456LL, 300000LL}) {
                        for (const long long earlier : {0LL, room - pay - 100000, room - pay / 2}) {
                            // A 13th whose SV has a fraction of a cent, as the bonus's has.
                            const long long thirteenth = pay + 37;
                            CTarvCalc calc = MonthFor(year, 6);
                            calc.PraemieMonatlich = monthly ? 1 : 0;
                            calc.Bezug = static_cast<double>(pay) / 100;
                            calc.Praemie[kind] = static_cast<double>(bonus) / 100;
                            calc.SZVarTab000 = static_cast<double>(thirteenth) / 100;
                            calc.SZFixTab00 = static_cast<double>(2 * pay) / 100;
                            calc.SZFixTab03 = static_cast<double>(earlier) / 100;
                            calc.CalcMonat();
                            const Expected x = MonthOf(law, pay, kind, bonus, 0, Beside{monthly, thirteenth, earlier});
                            const std::string what = std::string(KindName(kind)) + " " + std::to_string(year) +
                                                     (monthly ? " monthly" : "") + " pay " + std::to_string(pay) +
                                                     " bonus " + std::to_string(bonus) + " earlier " +
                                                     std::to_string(earlier);
                            const Compared amounts[] = {
                                {"employee SV", calc.SVLfd + calc.SVSZ, x.sv + x.thirteenthSv},
                                {"employer SV", RoundValue(calc.DGSV, 2) + calc.DGSVSZ, x.employerSv},
                                {"special-payment base", calc.SVSZBemessungGesamt, x.specialBase}};
                            for (const Compared& a : amounts) {
                                if (exact::CentsOf(a.actual) != a.expected && ++wrong <= 8) {
                                    ADD_FAILURE() << what << ": " << a.name << ' ' << a.actual << ", exact "
                                                  << a.expected << " cents";
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Kinds paid together share the 3,000 a year: the bonus takes its part first, the profit share
// what is left of the 3,000; with the earlier months' tax-free parts counted.
TEST(Praemien, KindsTogetherShareTheYearlyAmount) {
    struct Case {
        int year;
        long long teuerung, teuerungKV, mitarbeiter, gewinn;  // cents paid this month
        long long earlierTeuerung, earlierGewinn;             // tax-free cents of earlier months
        std::array<long long, 4> free;                        // tax-free cents of each kind
    };
    const Case cases[] = {
        {2022, 250000, 150000, 0, 100000, 0, 0, {200000, 100000, 0, 0}},
        {2022, 150000, 50000, 0, 200000, 0, 0, {150000, 50000, 0, 100000}},
        {2023, 100000, 0, 0, 300000, 150000, 0, {50000, 0, 0, 100000}},
        {2023, 0, 0, 0, 300000, 0, 250000, {0, 0, 0, 50000}},
        {2024, 0, 0, 250000, 100000, 0, 0, {0, 0, 250000, 50000}},
        {2025, 0, 0, 150000, 300000, 0, 0, {0, 0, 100000, 200000}},
        {2026, 0, 0, 150000, 300000, 0, 0, {0, 0, 0, 300000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        CTarvCalc calc = MonthFor(c.year, 9);
        calc.Bezug = 3000;
        calc.Praemie = {static_cast<double>(c.teuerung) / 100, static_cast<double>(c.teuerungKV) / 100,
                        static_cast<double>(c.mitarbeiter) / 100, static_cast<double>(c.gewinn) / 100};
        calc.PraemieFreiBisher[kTeuerung] = static_cast<double>(c.earlierTeuerung) / 100;
        calc.PraemieFreiBisher[kGewinn] = static_cast<double>(c.earlierGewinn) / 100;
        calc.CalcMonat();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(exact::CentsOf(calc.PraemieLStFrei[k]), c.free[k]) << KindName(Kind(k));
        const long long paid = c.teuerung + c.teuerungKV + c.mitarbeiter + c.gewinn;
        EXPECT_EQ(exact::CentsOf(calc.Bruttobezug), 300000 + paid);
    }
}

// The Corona bonus: 3,000 a year of its own in 2020 and 2021; paid in January or February 2022
// it counts against 2021's 3,000 (the earlier months' part given is 2021's and January's) and
// neither takes from nor counts against the 3,000 the kinds of 2022 share; from March 2022 it
// is ordinary pay.
TEST(Praemien, TheCoronaBonusHasItsOwnYearlyAmountAndRunsIntoFebruary2022) {
    struct Case {
        int year, month;
        long long corona, earlierCorona;          // cents paid this month, tax-free cents before
        long long teuerung, gewinn, earlierGewinn;  // the other kinds of 2022
        std::array<long long, 5> free;            // tax-free cents of each kind
    };
    const Case cases[] = {
        {2020, 6, 200000, 0, 0, 0, 0, {0, 0, 0, 0, 200000}},
        {2020, 12, 300000, 0, 0, 0, 0, {0, 0, 0, 0, 300000}},
        {2020, 12, 300001, 0, 0, 0, 0, {0, 0, 0, 0, 300000}},
        {2021, 6, 200000, 150000, 0, 0, 0, {0, 0, 0, 0, 150000}},
        {2021, 11, 299999, 0, 0, 0, 0, {0, 0, 0, 0, 299999}},
        {2022, 1, 200000, 150000, 200000, 100000, 0, {200000, 0, 0, 100000, 150000}},
        {2022, 2, 300000, 0, 0, 300000, 0, {0, 0, 0, 300000, 300000}},
        {2022, 2, 100000, 300000, 0, 300000, 0, {0, 0, 0, 300000, 0}},
        {2022, 2, 250000, 0, 200000, 200000, 50000, {200000, 0, 0, 50000, 250000}},
        {2022, 3, 200000, 0, 200000, 0, 0, {200000, 0, 0, 0, 0}},
        {2019, 12, 200000, 0, 0, 0, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + " Corona " + std::to_string(c.corona));
        CTarvCalc calc = MonthFor(c.year, c.month);
        calc.Bezug = 3000;
        calc.Praemie[kCorona] = static_cast<double>(c.corona) / 100;
        calc.Praemie[kTeuerung] = static_cast<double>(c.teuerung) / 100;
        calc.Praemie[kGewinn] = static_cast<double>(c.gewinn) / 100;
        calc.PraemieFreiBisher[kCorona] = static_cast<double>(c.earlierCorona) / 100;
        calc.PraemieFreiBisher[kGewinn] = static_cast<double>(c.earlierGewinn) / 100;
        calc.CalcMonat();
        for (int k = 0; k < 5; ++k) EXPECT_EQ(exact::CentsOf(calc.PraemieLStFrei[k]), c.free[k]) << KindName(Kind(k));
        // The Corona bonus's free part is free of SV and the levies too; beyond it, ordinary pay.
        // The profit share SV insures as a special payment, beside the current pay.
        const long long svFree = c.free[kCorona] + c.free[kTeuerung];
        EXPECT_EQ(exact::CentsOf(calc.PraemieSVFrei), svFree);
        EXPECT_EQ(exact::CentsOf(calc.PraemieAbgabenFrei), svFree);
        EXPECT_EQ(exact::CentsOf(calc.SVBemessungLfd),
                  std::min(300000 + c.corona + c.teuerung - svFree, LawOf(c.year).hbgl * 100));
        EXPECT_EQ(exact::CentsOf(calc.SVSZBemessungGesamt), c.gewinn);
    }
}

// June 2021, salaried, 3,000.00 pay and a Corona bonus of 2,000.00: the bonus is free of wage
// tax and SV, so the net is the pay's net plus the bonus.
TEST(Praemien, TheCoronaBonusOfJune2021ByHand) {
    CTarvCalc calc = MonthFor(2021, 6);
    calc.Bezug = 3000;
    calc.Praemie[kCorona] = 2000;
    calc.CalcMonat();
    EXPECT_EQ(exact::CentsOf(calc.Nettobezug), 404218);
    EXPECT_EQ(exact::CentsOf(calc.SVLfd), 54360);
    EXPECT_EQ(exact::CentsOf(calc.LSt), 41422);
    EXPECT_EQ(exact::CentsOf(calc.MVBeitrag), 4590);
    EXPECT_EQ(exact::CentsOf(calc.DB), 11700);
}

// Every row of the bonus tables starts after the one before, names its source and keeps the
// certainty mark the law file gives it.
TEST(Praemien, EveryRowHasItsSourceAndMark) {
    for (const auto rows : calc_legal::kPraemieRows) {
        int previous = 0;
        for (const calc_legal::PraemieRow& row : rows) {
            EXPECT_GT(row.from, previous);
            previous = row.from;
            EXPECT_FALSE(row.source.empty()) << row.from;
            EXPECT_TRUE(row.mark.find_first_not_of("LMJPDO/") == std::string_view::npos && !row.mark.empty())
                << row.from << ' ' << row.mark;
        }
    }
}

// The bonuses the law grants stay out of the pay the annual sixth counts; in a year without the
// kind the amount is ordinary pay and counts.
TEST(Praemien, GrantedBonusesStayOutOfTheAnnualSixth) {
    struct Case {
        int year;
        Kind kind;
        long long countedCents;
    };
    const Case cases[] = {{2022, kTeuerung, 300000},  {2023, kTeuerungKV, 300000}, {2024, kMitarbeiter, 300000},
                          {2025, kMitarbeiter, 300000}, {2025, kGewinn, 300000},    {2026, kMitarbeiter, 550000},
                          {2024, kTeuerung, 550000},  {2021, kGewinn, 550000},      {2021, kCorona, 300000},
                          {2022, kCorona, 550000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " " + std::to_string(c.year));
        CTarvCalc calc = MonthFor(c.year, 5);
        calc.Bezug = 3000;
        calc.Praemie[c.kind] = 2500;
        calc.CalcMonat();
        EXPECT_EQ(exact::CentsOf(calc.GetBruttobezugGesamt()), c.countedCents);
    }
}

}  // namespace

// In the month the staff-provision fund starts, only current pay follows the fund's days; every
// special payment counts whole (BMSVG § 6 (1)): the profit share, the 2025 employee bonus paid
// once, which SV takes as special payments, like the 13th. February, pay 3.000,00, fund from the
// 7th (22 of 30 days), 1.000,00 beside it: base 2.200,00 + 1.000,00, BV 48,96. Paid every month,
// the 2025 bonus is current pay and follows the days: 4.000,00 x 22/30.
TEST(CTarvCalcPraemien, SpecialPaymentsCountWholeInTheFundsFirstMonth) {
    struct Case {
        const char* name;
        int year;
        int kind;  // -1: a 13th
        bool monthly;
        long long base, bv;  // cents
    };
    const Case cases[] = {
        {"profit share 2026", 2026, kGewinn, false, 320000, 4896},
        {"13th 2026", 2026, -1, false, 320000, 4896},
        {"employee bonus 2025 paid once", 2025, kMitarbeiter, false, 320000, 4896},
        {"13th 2025", 2025, -1, false, 320000, 4896},
        {"employee bonus 2025 paid monthly", 2025, kMitarbeiter, true, 293333, 4488},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthFor(c.year, 2);
        calc.MVAbTag = 7;
        calc.MVAbMonat = 2;
        calc.MVAbJahr = c.year;
        calc.PraemieMonatlich = c.monthly ? 1 : 0;
        calc.Bezug = 3000;
        calc.SZFixTab00 = 6000;
        if (c.kind < 0) {
            calc.SZVarTab000 = 1000;
        } else {
            calc.Praemie[c.kind] = 1000;
        }
        calc.CalcMonat();
        EXPECT_EQ(calc.MVTage, 22);
        EXPECT_EQ(Money::FromAmount(calc.MVBemessung).Cents(), c.base);
        EXPECT_EQ(exact::CentsOf(calc.MVBeitrag), c.bv);
    }
}

// The SV on the tax-free part of a profit share does not come off the current pay's tax base: the
// contributions on a tax-free profit share reduce no other taxable pay (BMF information on the
// profit share, March 2022). For the 2025 bonus no text says so: its SV still comes off. A month
// of 3.000,00 with 1.000,00 beside it, all of it within the tax-free amount.
TEST(CTarvCalcPraemien, TheSvOfATaxFreeProfitShareStaysOffTheCurrentTaxBase) {
    struct Case {
        const char* name;
        int year, kind;
        bool bonusSvOff;  // the bonus's SV comes off the current tax base
    };
    const Case cases[] = {
        {"profit share 2022", 2022, kGewinn, false},
        {"profit share 2026", 2026, kGewinn, false},
        {"employee bonus 2025 paid once", 2025, kMitarbeiter, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthFor(c.year, 6);
        calc.Bezug = 3000;
        calc.Praemie[c.kind] = 1000;
        calc.CalcMonat();
        ASSERT_EQ(exact::CentsOf(calc.PraemieLStFreiGesamt), 100000);
        ASSERT_GT(calc.SVSZPraemie, 0);
        const long long current = 300000 - Money::FromAmount(calc.SVLfd).Cents();
        const long long expected = current - (c.bonusSvOff ? Money::FromAmount(calc.SVSZPraemie).Cents() : 0);
        EXPECT_EQ(Money::FromAmount(calc.LStBemessung).Cents(), expected);
    }
}
