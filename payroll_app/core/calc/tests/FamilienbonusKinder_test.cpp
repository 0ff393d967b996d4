// The children handed to the month decide its Familienbonus Plus: those whose claim holds in the
// month, each by its age in that month and its share. Computing the month reads none itself.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcEnvironment.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"

namespace {

constexpr int kEmployee = 7;

// A program's settings; the children are handed to each month, as its set-up reads them.
class ChildrenEnvironment : public CalcEnvironment {
public:
    CalcSettings Settings() const override { return settings; }
    std::optional<UserSvSymbol> FindUserSvSymbol(int) const override { return std::nullopt; }

    CalcSettings settings;
    std::vector<FamilienbonusKind> kinder = {
        {20080520, 100, 202401, 0},       // 18 in May 2026: the adult amount from June
        {20151103, 50, 202603, 202610},   // shared with the other parent, March to October only
    };
};

// Familienbonus Plus a month, 2026 (no index applies: the amounts of 2025), in cents.
constexpr long long kUnder18 = 16668;
constexpr long long kFrom18 = 5834;

long long OracleCents(int month) {
    long long cents = month <= 5 ? kUnder18 : kFrom18;
    if (month >= 3 && month <= 10) cents += kUnder18 / 2;
    return cents;
}

}  // namespace

TEST(FamilienbonusKinder, EachMonthTakesTheChildrenHandedInByAgeShareAndMonths) {
    ChildrenEnvironment env;
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE("month " + std::to_string(month));
        CTarvCalc calc = calc_test::MakeEmployeeMonth(2026, month, 0, &env);
        calc.AdrId = kEmployee;
        calc.SetBezug(4000);
        calc.SetFamilienbonusKinder(env.kinder);
        calc.CalcMonat();
        const std::vector<int> born = {calc.FamilienbonusKindGeburt[0], calc.FamilienbonusKindGeburt[1],
                                       calc.FamilienbonusKindGeburt[2]};
        const bool second = month >= 3 && month <= 10;
        EXPECT_EQ(born, (std::vector<int>{200805, second ? 201511 : 0, 0}));
        EXPECT_EQ(calc.FamilienbonusKindProzent[1], second ? 50 : 0);
        EXPECT_EQ(std::llround(calc.Familienbonus * 100), OracleCents(month));
    }
}

TEST(FamilienbonusKinder, AnotherEmployeesMonthClearsWhatTheLastEmployeesChildrenLeft) {
    ChildrenEnvironment env;
    CTarvCalc calc = calc_test::MakeEmployeeMonth(2026, 4, 0, &env);
    calc.AdrId = kEmployee;
    calc.SetBezug(4000);
    calc.SetFamilienbonusKinder(env.kinder);
    calc.CalcMonat();
    ASSERT_GT(calc.Familienbonus, 0);
    calc.AdrId = 8;
    calc.SetFamilienbonusKinder({});
    calc.CalcMonat();
    for (int k = 0; k < 10; ++k) EXPECT_EQ(calc.FamilienbonusKindGeburt[k], 0) << k;
    EXPECT_EQ(calc.Familienbonus, 0);
}

TEST(FamilienbonusKinder, ComputingTheMonthKeepsTheChildrenGivenWhateverTheProgramAndEmployee) {
    struct Case {
        const char* name;
        const CalcEnvironment* env;
        int adrId;
    };
    const ChildrenEnvironment env;
    const Case cases[] = {
        {"no environment", nullptr, kEmployee},
        {"no employee: the calculator dialogs", &env, -1},
        {"employee 0", &env, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = calc_test::MakeEmployeeMonth(2026, 4, 0, c.env);
        calc.AdrId = c.adrId;
        calc.SetBezug(4000);
        calc.FamilienbonusKindGeburt[0] = 201001;
        calc.FamilienbonusKindProzent[0] = 100;
        calc.CalcMonat();
        EXPECT_EQ(calc.FamilienbonusKindGeburt[0], 201001);
        EXPECT_EQ(std::llround(calc.Familienbonus * 100), kUnder18);
    }
}

TEST(FamilienbonusKinder, MoreChildrenThanTheCalculatorHoldsTakeTheFirstTenOfTheMonth) {
    ChildrenEnvironment env;
    env.kinder.clear();
    // The first ends before the month: the ten after it count.
    env.kinder.push_back({20100101, 100, 202001, 202512});
    for (int k = 0; k < 11; ++k) env.kinder.push_back({20100101 + 100 * k, 100, 202601, 0});
    CTarvCalc calc = calc_test::MakeEmployeeMonth(2026, 12, 0, &env);
    calc.AdrId = kEmployee;
    calc.SetBezug(20000);
    calc.SetFamilienbonusKinder(env.kinder);
    calc.CalcMonat();
    for (int k = 0; k < 10; ++k) EXPECT_EQ(calc.FamilienbonusKindGeburt[k], 201001 + k) << k;
    EXPECT_EQ(std::llround(calc.Familienbonus * 100), 10 * kUnder18);
}

TEST(FamilienbonusKinder, TheClientsAgreedLowerDbComesFromItsOptions) {
    ChildrenEnvironment env;
    for (int agreed : {0, 1}) {
        env.settings.DBGesenkt = agreed;
        CTarvCalc calc(&env);
        calc.Reset();
        EXPECT_EQ(calc.DBGesenkt, agreed);
    }
}

// The bonus follows the wage period's days: a month from the 16th of June takes 15 days' share,
// 166,68 x 15 / 30; a whole month whose construction workers' holiday days the fund taxes keeps
// the whole month.
TEST(FamilienbonusKinder, APartMonthTakesItsDaysShareAndFundDaysStayInTheMonth) {
    CTarvCalc part = calc_test::MakeEmployeeMonth(2026, 6);
    part.SetAbrechnungsvontag(16);
    part.SetFamilienbonusKinder({{20200101, 100, 0, 0}});
    part.CalcSVLStTage();
    EXPECT_EQ(part.LStTage, 15);
    EXPECT_DOUBLE_EQ(part.CalcFamilienbonus(), 83.34);

    CTarvCalc buak = calc_test::MakeEmployeeMonth(2026, 6);
    buak.SetFamilienbonusKinder({{20200101, 100, 0, 0}});
    buak.BuakLStTage = 10;
    buak.CalcSVLStTage();
    EXPECT_EQ(buak.LStTage, 20);
    EXPECT_DOUBLE_EQ(buak.CalcFamilienbonus(), 166.68);
}
