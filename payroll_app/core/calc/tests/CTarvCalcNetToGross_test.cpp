#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "shared/NumericHelpers.h"

namespace {

// A full month of a salaried employee (symbol 0) in Vienna, liable to wage tax and the levies as
// every new calculator is.
CTarvCalc MakeMonth(int year, int month) { return calc_test::MakeEmployeeMonth(year, month, 0, &calc_test::Wien()); }

using Inputs = std::function<void(CTarvCalc&)>;

void NoInputs(CTarvCalc&) {}

// Holiday pay of one monthly pay within an annual sixth of two.
Inputs HolidayPay(double amount) {
    return [amount](CTarvCalc& c) {
        c.SZFixTab00 = 2 * amount;
        c.SZVarTab000 = amount;
    };
}

}  // namespace

// The net of a gross pay, searched back from that net: the same net to the cent and nearly the
// same gross (schilling periods round their deductions to whole schillings).
TEST(CTarvCalcNetToGross, FindsThePayOfANet) {
    struct Case {
        const char* name;
        int year, month;
        double bezug;
        Inputs inputs;
        double tolerance;
    };
    const Case cases[] = {
        {"1998 schilling", 1998, 5, 25000, NoInputs, 3},
        {"1998 schilling, low pay", 1998, 5, 9800, NoInputs, 3},
        {"1998 schilling with holiday pay", 1998, 6, 32000, HolidayPay(32000), 3},
        {"2003", 2003, 4, 1850.37, NoInputs, 0.03},
        {"2003 above the maximum SV base", 2003, 4, 4200, NoInputs, 0.03},
        {"2003 with holiday pay", 2003, 6, 2100, HolidayPay(2100), 0.03},
        {"2010", 2010, 9, 2400, NoInputs, 0.03},
        {"2010 low pay with the unemployment reduction", 2010, 9, 1180, NoInputs, 0.03},
        {"2010 with Christmas pay", 2010, 11, 2400,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 4800;
             c.SZVarTab001 = 2400;
         },
         0.03},
        {"2018", 2018, 6, 3000, NoInputs, 0.03},
        {"2018 high pay", 2018, 6, 7350.55, NoInputs, 0.03},
        {"2018 with holiday pay, commuter and a deduction", 2018, 6, 2750,
         [](CTarvCalc& c) {
             HolidayPay(2750)(c);
             c.Pendlerpauschale = 1;
             c.Kilometer = 1;
             c.SetSonstAbzug(0, 45.50);
         },
         0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month);
        c.inputs(calc);
        calc.Bezug = c.bezug;
        calc.CalcMonat();
        const double net = RoundValue(calc.Nettobezug, 2);

        CTarvCalc search = MakeMonth(c.year, c.month);
        c.inputs(search);
        search.Nettobezug = net;
        EXPECT_TRUE(search.CalcNettoBrutto());
        EXPECT_EQ(RoundValue(search.Nettobezug, 2), net);
        EXPECT_NEAR(search.Bezug, c.bezug, c.tolerance);
        // The month left behind is the month of the pay found.
        CTarvCalc again = search;
        again.CalcMonat();
        EXPECT_EQ(again.Nettobezug, search.Nettobezug);
    }
}

namespace {

long long WholeCents(double amount) { return std::llround(RoundValue(amount, 2) * 100); }

// Pay is paid in cents: within rounding noise of a whole number of cents.
::testing::AssertionResult IsWholeCents(double amount) {
    if (std::abs(amount * 100 - std::round(amount * 100)) <= 1e-6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << amount << " is no whole number of cents";
}

}  // namespace

// A match is a pay in whole cents whose month nets the target to the cent: not a pay in
// fractions of a cent, and not a net a cent short that only truncation calls the target.
TEST(CTarvCalcNetToGross, MatchIsAWholeCentPayWithTheTargetNet) {
    struct Case {
        const char* name;
        int year, month;
        double ziel;
    };
    const Case cases[] = {
        {"2,292.68 in March 2018 (held as 2,292.679...)", 2018, 3, 2292.68},
        {"2018 low pay", 2018, 6, 153.48},
        {"2018 high pay", 2018, 6, 5123.48},
        {"2018, two cents above the pay the search rounds to", 2018, 3, 1075.08},
        {"2018 in the steps of the unemployment reduction", 2018, 3, 1140.00},
        {"2016", 2016, 3, 2200.93},
        {"2016, a cent below the pay the search rounds to", 2016, 3, 159.79},
        {"2010", 2010, 9, 2200.43},
        {"2010 in the steps of the unemployment reduction", 2010, 3, 975.00},
        {"2005", 2005, 3, 2200.68},
        {"2005, a cent above the pay the search rounds to", 2005, 3, 583.96},
        // The search ends next to a schilling wage step; its pay rounded lies across the step.
        {"May 1998, schillings across a wage step", 1998, 5, 1891.26},
        {"May 1998, schillings", 1998, 5, 1898.67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month);
        calc.Nettobezug = c.ziel;
        ASSERT_TRUE(calc.CalcNettoBrutto());
        EXPECT_TRUE(IsWholeCents(calc.Bezug));
        EXPECT_EQ(WholeCents(calc.Nettobezug), WholeCents(c.ziel)) << "net " << calc.Nettobezug;
        CTarvCalc again = calc;
        again.CalcMonat();
        EXPECT_EQ(again.Nettobezug, calc.Nettobezug);
    }
}

// With 40 hours at 100 % a cent more pay adds more than a cent of net: 2,400.50 lies between the
// nets of two neighbouring cents of pay, and no pay nets it.
TEST(CTarvCalcNetToGross, NetBetweenTwoCentsOfPayIsNoMatch) {
    const auto month = [] {
        CTarvCalc calc = MakeMonth(2018, 3);
        calc.Ueberstunden100 = 40;
        return calc;
    };
    const auto netOf = [&month](double bezug) {
        CTarvCalc calc = month();
        calc.Bezug = bezug;
        calc.CalcMonat();
        return WholeCents(calc.Nettobezug);
    };
    const long long ziel = 240050;

    CTarvCalc calc = month();
    calc.Nettobezug = 2400.50;
    EXPECT_FALSE(calc.CalcNettoBrutto());
    ASSERT_TRUE(IsWholeCents(calc.Bezug));
    // The month left is that of the pay, and the pay sits at the jump over the target.
    EXPECT_EQ(WholeCents(calc.Nettobezug), netOf(calc.Bezug));
    const long long below = netOf(RoundValue(calc.Bezug - 0.01, 2));
    const long long here = netOf(calc.Bezug);
    const long long above = netOf(RoundValue(calc.Bezug + 0.01, 2));
    EXPECT_TRUE((below < ziel && ziel < here) || (here < ziel && ziel < above))
        << below << " " << here << " " << above;
}

TEST(CTarvCalcNetToGross, NegativeTargetCountsAsZero) {
    CTarvCalc calc = MakeMonth(2018, 6);
    calc.Nettobezug = -50;
    EXPECT_TRUE(calc.CalcNettoBrutto());
    EXPECT_EQ(calc.Bezug, 0);
    EXPECT_EQ(calc.Nettobezug, 0);
}

// Other pay lines of 2,000 already net more than 100: no pay of 0 or more reaches it.
TEST(CTarvCalcNetToGross, UnreachableNetReportsNoMatch) {
    CTarvCalc calc = MakeMonth(2018, 6);
    calc.SetLohnart(1, 0, 2000);
    calc.Nettobezug = 100;
    EXPECT_FALSE(calc.CalcNettoBrutto());
    EXPECT_EQ(calc.Bezug, 0);
    // The month shown is the month of that pay, not of the negative pay the search ended on.
    CTarvCalc zero = MakeMonth(2018, 6);
    zero.SetLohnart(1, 0, 2000);
    zero.CalcMonat();
    EXPECT_EQ(calc.Nettobezug, zero.Nettobezug);
    EXPECT_EQ(calc.Bruttobezug, 2000);
}

namespace {

// An annual calculation of 2018 for a salaried employee in Vienna without e-card fee.
CTarvCalc MakeYear(double jahresbrutto, double anzahlBezuege, int month = 6) {
    CTarvCalc calc = MakeMonth(2018, month);
    calc.eCardAnzahl = 0;
    calc.Jahresbrutto = jahresbrutto;
    calc.AnzahlBezuege = anzahlBezuege;
    return calc;
}

}  // namespace

// The months of the year add up to the annual gross entered, with the overtime and every
// additional-hours line spread into them.
TEST(CTarvCalcAnnual, SpreadsTheAnnualGrossOverTheMonths) {
    struct Case {
        const char* name;
        Inputs inputs;
        double bezug;  // the basic monthly pay spread
    };
    const Case cases[] = {
        {"no overtime: a fourteenth", NoInputs, 3000},
        {"overtime at 50 %", [](CTarvCalc& c) { c.Ueberstunden50 = 10; }, 42000 / (14 + 12 * 15 / 173.0)},
        {"additional hours line 1 at 25 %",
         [](CTarvCalc& c) {
             c.Mehrstunden1 = 10;
             c.Mehrstundenproc1 = 25;
         },
         42000 / (14 + 12 * 12.5 / 173.0)},
        {"additional hours line 3 at 25 % counts like the others",
         [](CTarvCalc& c) {
             c.Mehrstunden3 = 10;
             c.Mehrstundenproc3 = 25;
         },
         42000 / (14 + 12 * 12.5 / 173.0)},
        {"without the iteration: proportional",
         [](CTarvCalc& c) {
             c.Ueberstunden50 = 10;
             c.OhneUeberstundenIteration = 1;
         },
         3000 * 173 / 188.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeYear(42000, 14);
        c.inputs(calc);
        calc.CalcJahresBruttoNetto();
        EXPECT_NEAR(calc.Bezug, c.bezug, 0.001);
        EXPECT_NEAR(calc.JahresBruttoSumme, 42000, 0.10);
        EXPECT_EQ(calc.Jahresbrutto, 42000);
        EXPECT_EQ(calc.Monat, 12);
        EXPECT_EQ(calc.Ueberstundenteiler, 173) << "no divisor set: 173";
    }
}

TEST(CTarvCalcAnnual, HourlyWageGivesTheAnnualGross) {
    CTarvCalc calc = MakeYear(0, 14);
    calc.Stundenlohn = 12.5;
    calc.Bezug = 2000;
    calc.CalcJahresBruttoNetto();
    EXPECT_EQ(calc.Jahresbrutto, 28000);
    EXPECT_EQ(calc.Stundenlohn, 0);
    EXPECT_NEAR(calc.JahresBruttoSumme, 28000, 0.005);
}

TEST(CTarvCalcAnnual, NoSalariesGiveAnEmptyYear) {
    CTarvCalc calc = MakeYear(42000, 0);
    calc.CalcJahresBruttoNetto();
    EXPECT_EQ(calc.Bezug, 0);
    EXPECT_EQ(calc.JahresBruttoSumme, 0);
    EXPECT_FALSE(std::isnan(calc.JahresNetto));
}

// Twelve salaries: every month of the year is the month the monthly run computes for the same
// inputs, commuter allowance and its phase-in included.
TEST(CTarvCalcAnnual, MonthsOfTheYearAreMonthlyRuns) {
    struct Case {
        const char* name;
        int einschleifung;
    };
    const Case cases[] = {{"full commuter allowance", 0}, {"two thirds", 1}, {"one third", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto commuter = [&c](CTarvCalc& calc) {
            calc.Pendlerpauschale = 1;
            calc.Kilometer = 2;
            calc.PendlerpauschaleEinschleifung = c.einschleifung;
        };
        CTarvCalc year = MakeYear(36000, 12);
        commuter(year);
        year.CalcJahresBruttoNetto();

        CTarvCalc month = MakeMonth(2018, 12);
        month.eCardAnzahl = 0;
        commuter(month);
        month.Bezug = 3000;
        month.CalcMonat();
        EXPECT_NEAR(year.PendlerpauschaleMonat, month.PendlerpauschaleMonat, 1e-9);
        EXPECT_NEAR(year.JahresLSt, 12 * RoundValue(month.LSt, 2), 0.005);
        EXPECT_NEAR(year.JahresSV, 12 * month.SVLfd, 0.005);
        EXPECT_NEAR(year.JahresNetto, 12 * RoundValue(month.Nettobezug, 2), 0.005);
        EXPECT_NEAR(year.CalcJahresNetto(), 12 * RoundValue(month.Nettobezug, 2), 0.005);
        EXPECT_NEAR(year.JahresDB, 12 * RoundValue(month.DB, 2), 0.005);
        EXPECT_NEAR(year.JahresDGKosten,
                    36000 + 12 * (RoundValue(month.DGSV, 2) + RoundValue(month.DB, 2) + RoundValue(month.DZ, 2) +
                                  RoundValue(month.KommSt, 2) + month.UBahnAbgabe),
                    0.005);
    }
}

// The annual net of a year, searched back from that net: a whole-number annual gross whose net
// matches in whole euros.
TEST(CTarvCalcAnnual, FindsTheAnnualGrossOfAnAnnualNet) {
    CTarvCalc year = MakeYear(42000, 14);
    year.CalcJahresBruttoNetto();
    const double net = year.JahresNetto;

    CTarvCalc search = MakeYear(0, 14);
    search.JahresNetto = net;
    search.CalcJahresNettoBrutto();
    EXPECT_EQ(search.Jahresbrutto, std::trunc(search.Jahresbrutto));
    EXPECT_NEAR(search.Jahresbrutto, 42000, 3);
    EXPECT_EQ(std::trunc(search.JahresNetto), std::trunc(net));
}

// The salaries beyond twelve fall into the first months of the half-year of Monat. In 2018 the
// unemployment reduction on a special payment of 1,600 is 1 point up to June and 3 points from
// July, so the SV on them shows which months carried them.
TEST(CTarvCalcAnnual, SpecialPaymentMonthsFollowTheHalfYear) {
    struct Case {
        const char* name;
        double anzahl;
        int month;
        double svsz;
    };
    const double january = 257.92;  // 1,600 x 16.12 %
    const double july = 225.92;     // 1,600 x 14.12 %
    const Case cases[] = {
        {"14 salaries in March: January and February", 14, 3, 2 * january},
        {"14 salaries in September: July and August", 14, 9, 2 * july},
        {"15 salaries in March: three months", 15, 3, 3 * january},
        {"15 salaries in December: July to September", 15, 12, 3 * july},
        {"12 salaries: none", 12, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeYear(1600 * c.anzahl, c.anzahl, c.month);
        calc.CalcJahresBruttoNetto();
        EXPECT_NEAR(calc.JahresSVSZ, c.svsz, 0.005);
        EXPECT_NEAR(calc.JahresBruttoSumme, 1600 * c.anzahl, 0.005);
    }
}
