#include "payroll_app/payroll_input/AnnualAccountPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"

namespace {

CTarvCalc CalcOf(int year) {
    CTarvCalc calc;
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(1);
    return calc;
}

AnnualAccountInput Input(int year, int startMonth, int startDay, int endMonth, int endDay, double monthly) {
    AnnualAccountInput in;
    in.span = {year, startMonth, startDay, endMonth, endDay};
    in.monthlyPay = monthly;
    return in;
}

std::string Months(const std::vector<PlannedMonth>& months) {
    std::string text;
    for (const PlannedMonth& m : months) {
        if (!text.empty()) text += ' ';
        text += std::to_string(m.month) + ":" + std::to_string(m.fromDay) + "-" + std::to_string(m.toDay);
    }
    return text;
}

}  // namespace

TEST(AnnualAccountPlan, SpansPaysAndSpecialPayments) {
    struct Payment {
        int month;
        double amount, sixth, earlier;
    };
    struct Case {
        const char* name;
        AnnualAccountInput input;
        double firstPay, lastPay;
        const char* months;
        Payment holiday, christmas, further;
    };
    const auto with = [](AnnualAccountInput in, std::array<int, 3> months, double further) {
        in.paymentMonths = months;
        in.furtherAmount = further;
        return in;
    };
    const Case cases[] = {
        {"1 March to 31 December 2018", Input(2018, 3, 1, 12, 31, 3000), 3000.00, 3000.00,
         "3:1-31 4:1-30 5:1-31 6:1-30 7:1-31 8:1-31 9:1-30 10:1-31 11:1-30 12:1-31",
         {6, 2515.07, 6000.00, 0}, {11, 2515.07, 6000.00, 2515.07}, {3, 0, 6000.00, 0}},
        // Holiday pay 2400.00 above Christmas pay 1643.84: both even out to the lower.
        {"15 March to 30 September 2018", Input(2018, 3, 15, 9, 30, 3000), 1700.00, 3000.00,
         "3:15-31 4:1-30 5:1-31 6:1-30 7:1-31 8:1-31 9:1-30",
         {6, 1643.84, 5350.00, 0}, {9, 1643.84, 5628.57, 1643.84}, {3, 0, 3400.00, 0}},
        // The first month's pay covers only the eleven days of the span.
        {"10 to 20 March 2018", Input(2018, 3, 10, 3, 20, 3000), 1100.00, 2000.00, "3:10-20",
         {3, 90.41, 6000.00, 90.41}, {3, 90.41, 6000.00, 90.41}, {3, 0, 6000.00, 180.82}},
        {"leap year 2016 in full", Input(2016, 1, 1, 12, 31, 3000), 3000.00, 3000.00,
         "1:1-31 2:1-29 3:1-31 4:1-30 5:1-31 6:1-30 7:1-31 8:1-31 9:1-30 10:1-31 11:1-30 12:1-31",
         {6, 3000.00, 6000.00, 0}, {11, 3000.00, 6000.00, 3000.00}, {3, 0, 6000.00, 0}},
        {"months outside the span move to its nearest month", with(Input(2018, 4, 1, 8, 31, 3000), {2, 12, 10}, 500),
         3000.00, 3000.00, "4:1-30 5:1-31 6:1-30 7:1-31 8:1-31",
         {4, 1257.53, 6000.00, 0}, {8, 1257.53, 6000.00, 1757.53}, {8, 500.00, 6000.00, 2515.06}},
        {"no monthly pay", Input(2018, 1, 1, 12, 31, 0), 0, 0,
         "1:1-31 2:1-28 3:1-31 4:1-30 5:1-31 6:1-30 7:1-31 8:1-31 9:1-30 10:1-31 11:1-30 12:1-31",
         {6, 0, 0, 0}, {11, 0, 0, 0}, {3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnnualAccountPlan plan = PlanAnnualAccount(c.input, CalcOf(c.input.span.year));
        EXPECT_NEAR(plan.pay.first, c.firstPay, 0.005);
        EXPECT_NEAR(plan.pay.last, c.lastPay, 0.005);
        EXPECT_EQ(Months(plan.months), c.months);
        ASSERT_FALSE(plan.months.empty());
        EXPECT_NEAR(plan.months.front().pay, c.firstPay, 0.005);
        const Payment expected[] = {c.holiday, c.christmas, c.further};
        const char* names[] = {"holiday", "Christmas", "further"};
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(names[kind]);
            const SpecialPayment& p = plan.payments[kind];
            EXPECT_EQ(p.month, expected[kind].month);
            EXPECT_NEAR(p.amount, expected[kind].amount, 0.005);
            EXPECT_NEAR(p.sixth, expected[kind].sixth, 0.005);
            EXPECT_NEAR(p.earlier, expected[kind].earlier, 0.005);
            EXPECT_NEAR(p.overhang, std::max(expected[kind].earlier - expected[kind].sixth, 0.0), 0.005);
        }
    }
}

TEST(AnnualAccountPlan, BenefitsInKindFollowTheSpanLikeThePay) {
    AnnualAccountInput in = Input(2018, 3, 15, 9, 20, 3000);
    in.monthlyBenefits = 300;
    const AnnualAccountPlan plan = PlanAnnualAccount(in, CalcOf(2018));
    EXPECT_NEAR(plan.benefits.first, 170.00, 0.005);
    EXPECT_NEAR(plan.benefits.last, 200.00, 0.005);
    ASSERT_EQ(plan.months.size(), 7u);
    EXPECT_NEAR(plan.months[0].benefits, 170.00, 0.005);
    EXPECT_NEAR(plan.months[3].benefits, 300.00, 0.005);
    EXPECT_NEAR(plan.months[6].benefits, 200.00, 0.005);
    EXPECT_NEAR(plan.months[6].pay, 2000.00, 0.005);
}

TEST(AnnualAccountPlan, AMonthWithoutDaysHasNoSixth) {
    // A span whose start lies after its end within one month: no division by its days.
    SpecialPayments payments{};
    payments[kHolidayPayment] = {6, 1500};
    PlaceSpecialPayments({2018, 5, 20, 5, 10}, 3000, {0, 1000}, payments, CalcOf(2018));
    for (const SpecialPayment& p : payments) {
        EXPECT_EQ(p.month, 5);
        EXPECT_EQ(p.sixth, 0.0);
    }
    EXPECT_EQ(payments[kChristmasPayment].overhang, 1500.0);
}

TEST(AnnualAccountPlan, MonthlyPayOfZeroLeavesHolidayAndChristmasPayAsShown) {
    EXPECT_FALSE(HolidayAndChristmasPay({2018, 1, 1, 12, 31}, 0).has_value());
    EXPECT_FALSE(HolidayAndChristmasPay({2018, 1, 1, 12, 31}, -10).has_value());
}

TEST(AnnualAccountPlan, AMonthIsSetUpWithItsSpecialPaymentsTheLaterWinningTheSixth) {
    SpecialPayments payments{};
    payments[kHolidayPayment] = {6, 1500, 6000, 7000, 1000};
    payments[kChristmasPayment] = {11, 1600, 6100, 8500, 2400};
    payments[kFurtherPayment] = {6, 7000, 6200, 1500, 0};
    AnnualAccountMasterData master;
    master.svSymbol = 20;
    master.alleinverdiener = true;
    master.uBahn = true;
    master.pendlerpauschale = true;
    master.nichtZumutbar = true;
    master.kilometer = 2;
    master.bvKasse = true;
    master.lstFrei = 45.5;

    CTarvCalc calc = CalcOf(2017);
    calc.SZVarTab401 = 99;  // left from an earlier month: cleared by the set-up
    calc.Bezug = 1;
    SetUpPlannedMonth(calc, 2018, {6, 1, 30, 3000, 120}, master, payments);
    EXPECT_EQ(calc.Jahr, 2018);
    EXPECT_EQ(calc.Monat, 6);
    EXPECT_EQ(calc.Abrvon, 1);
    EXPECT_EQ(calc.Abrbis, 30);
    EXPECT_EQ(calc.SvSymbol, 20);
    EXPECT_EQ(calc.Alleinverdiener, 1);
    EXPECT_EQ(calc.UBahn, 1);
    EXPECT_EQ(calc.Pendlerpauschale, 1);
    EXPECT_EQ(calc.Zumutbar, 1);
    EXPECT_EQ(calc.Kilometer, 2);
    EXPECT_EQ(calc.MVKasse, 1);
    EXPECT_EQ(calc.MVAbJahr * 10000 + calc.MVAbMonat * 100 + calc.MVAbTag, 20180601);
    EXPECT_EQ(calc.LStfrei, 45.5);
    EXPECT_EQ(calc.Bezug, 3000);
    EXPECT_EQ(calc.SachbezugGesamt, 120);
    EXPECT_EQ(calc.SZVarTab401, 0);
    EXPECT_EQ(calc.SZVarTab000, 1500);
    EXPECT_EQ(calc.SZVarTab001, 0);
    EXPECT_EQ(calc.SZVarTab400, 7000);
    // The further payment comes after the holiday pay: its sixth fields hold.
    EXPECT_EQ(calc.SZFixTab00, 6200);
    EXPECT_EQ(calc.SZFixTab01, 1500);
    EXPECT_EQ(calc.SZFixTab03, 1500);
    EXPECT_EQ(calc.SZFixTab02, 0);

    SetUpPlannedMonth(calc, 2018, {11, 1, 30, 3000, 120}, AnnualAccountMasterData{}, payments);
    EXPECT_EQ(calc.SZVarTab000, 0);
    EXPECT_EQ(calc.SZVarTab400, 0);
    EXPECT_EQ(calc.SZVarTab001, 1600);
    EXPECT_EQ(calc.SZFixTab00, 6100);
    EXPECT_EQ(calc.SZFixTab01, 8500);
    EXPECT_EQ(calc.SZFixTab02, 2400);
    EXPECT_EQ(calc.Pendlerpauschale, 0);
    EXPECT_EQ(calc.MVKasse, 0);
}
