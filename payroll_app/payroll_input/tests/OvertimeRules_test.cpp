#include "payroll_app/payroll_input/OvertimeRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr double kCent = 0.005;

struct AmountCase {
    const char* name;
    double hours;
    double premium;
    double baseWage;
    overtime::KollektivLohn kollektiv;
    double amount;
};

TEST(OvertimeRules, AmountsFromHours) {
    const AmountCase cases[] = {
        {"10 h at 50 % on 20", 10, 50, 20, {}, 300.00},
        {"row 4: 8 h at 25 % on 20", 8, 25, 20, {}, 200.00},
        {"row 4 with K 15 + 20 %", 8, 25, 20, {15, 20}, 196.00},
        {"5 h at 100 % on 20", 5, 100, 20, {}, 200.00},
        {"additional hours: 10 h at 25 % on 20", 10, 25, 20, {}, 250.00},
        {"50 % on K 15 + 20 %", 10, 50, 20, {15, 20}, 290.00},
        {"K without surcharge", 2, 100, 20, {15, 0}, 70.00},
        {"no hours", 0, 50, 20, {15, 20}, 0.00},
    };
    for (const AmountCase& c : cases) {
        EXPECT_NEAR(overtime::AmountFromHours(c.hours, c.premium, c.baseWage, c.kollektiv), c.amount, kCent) << c.name;
    }
}

TEST(OvertimeRules, FlatRateHoursFromAmounts) {
    const struct {
        const char* name;
        double amount;
        double premium;
        double baseWage;
        double hours;
    } cases[] = {
        {"300 at 50 % on 20", 300, 50, 20, 10.00},
        {"200 at 100 % on 20", 200, 100, 20, 5.00},
        {"250 at 25 % on 20", 250, 25, 20, 10.00},
        {"base wage 0", 300, 50, 0, 0.00},
        {"premium -100 %", 300, -100, 20, 0.00},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(overtime::HoursFromAmount(c.amount, c.premium, c.baseWage), c.hours, kCent) << c.name;
    }
}

TEST(OvertimeRules, DivisorAndBaseWageNeverDivideByZero) {
    EXPECT_NEAR(overtime::PerHour(3460, 20), 173.00, kCent);
    EXPECT_NEAR(overtime::PerHour(3460, 173), 20.00, kCent);
    EXPECT_EQ(overtime::PerHour(3460, 0), 0);
}

TEST(OvertimeRules, MonthlyPayFromAnnualGrossWithoutTheOvertime) {
    const auto bezug = overtime::BezugFromJahresbrutto(42000, 14, 100, 0);
    ASSERT_TRUE(bezug.has_value());
    EXPECT_NEAR(*bezug, 2914.29, kCent);
    // Salaries count whole; additional hours come off as the overtime does.
    EXPECT_NEAR(overtime::BezugFromJahresbrutto(42000, 14.5, 0, 50).value_or(0), 2957.14, kCent);
    EXPECT_EQ(overtime::BezugFromJahresbrutto(1200, 14, 100, 0), std::nullopt) << "nothing left";
    EXPECT_EQ(overtime::BezugFromJahresbrutto(42000, 0.5, 0, 0), std::nullopt) << "no whole salary";
}

TEST(OvertimeRules, DefaultSurchargeByRulePeriod) {
    const struct {
        int period;
        double percent;
    } cases[] = {{199601, 30}, {201301, 30}, {201401, 25}, {201407, 25}, {201501, 20}, {201801, 20}};
    for (const auto& c : cases) EXPECT_EQ(overtime::DefaultKollektivZuschlag(c.period), c.percent) << c.period;
}

}  // namespace
