#include "payroll_app/core/calc/CalcMonatsentgelt.h"

#include <gtest/gtest.h>

#include "payroll_app/core/calc/CTarvCalc.h"

namespace {

constexpr double kCent = 0.005;

// An employee of symbol 0 leaving in the middle of March 2018, whose own pay of the half month
// differs from the severance block's.
CTarvCalc HalfMonth() {
    CTarvCalc calc;
    calc.AdrId = 1;
    calc.SetAbrechnungsjahr(2018);
    calc.SetAbrechnungsmonat(3);
    calc.SetAbrechnungsbistag(15);
    calc.SvSymbol = 0;
    calc.eCardAnzahl = 0;
    calc.Bezug = 1234;
    return calc;
}

}  // namespace

TEST(CalcMonatsentgelt, TheFullMonthBaseComesFromTheSeveranceBlockWhateverTheBillingDays) {
    // A full month of 3,000.00 salary in March 2018 has the wage-tax base 2,456.40 (SV 543.60).
    const struct {
        const char* name;
        double lfdBezug, zulagen, provision, andererBezug;
    } cases[] = {
        {"current pay alone", 3000, 0, 0, 0},
        {"the four pay components", 2500, 300, 150, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = HalfMonth();
        calc.LfdBezug = c.lfdBezug;
        calc.Zulagen = c.zulagen;
        calc.Provision = c.provision;
        calc.AndererBezug = c.andererBezug;
        const CTarvCalc program = calc;
        CalcMonatsentgelt(calc, program);
        EXPECT_NEAR(calc.LStBemessungMonat, 2456.40, kCent);
        // calc itself is computed for its own half month again.
        EXPECT_EQ(calc.Abrvon, 1);
        EXPECT_EQ(calc.Abrbis, 15);
        EXPECT_EQ(calc.SVTage, 15);
        EXPECT_NEAR(calc.Bruttobezug, 1234, kCent);
    }
}

TEST(CalcMonatsentgelt, BenefitsInKindAndLinesLiableToSvJoinTheMonthsPay) {
    // 2,800.00 salary, 150.00 benefits in kind and 50.00 of a pay line liable to SV and wage tax
    // make the same month as 3,000.00 salary.
    CTarvCalc calc = HalfMonth();
    calc.LfdBezug = 2800;
    calc.AbfSachbezug = 150;
    calc.LStSVpflichtig = 50;
    CalcMonatsentgelt(calc, calc);  // the program's calculator itself
    EXPECT_NEAR(calc.LStBemessungMonat, 2456.40, kCent);
    EXPECT_EQ(calc.SVTage, 15);
}
