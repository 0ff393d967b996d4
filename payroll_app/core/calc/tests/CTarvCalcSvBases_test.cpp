#include <gtest/gtest.h>

#include <optional>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"

using calc_test::FakeEnvironment;
using calc_test::MakeMonth;

TEST(CTarvCalcECard, FeeIsDueInNovemberForThoseInsuredOnThe15th) {
    struct Case {
        const char* name;
        int year, month, abrvon, abrbis, code, entered;
        int count;
        double amount;
    };
    const Case cases[] = {
        {"Nov 2013, to the 15th, two entered: one fee", 2013, 11, 1, 15, 20, 2, 1, 10.30},
        {"Nov 2013, to the 14th: none", 2013, 11, 1, 14, 20, 2, 0, 0},
        {"Nov 2012: both entered fees", 2012, 11, 1, 30, 20, 2, 2, 20.00},
        {"Oct 2013: not due", 2013, 10, 1, 31, 20, 1, 0, 0},
        {"Nov 2004: before the fee", 2004, 11, 1, 30, 20, 1, 0, 0},
        {"marginal symbol 10 never pays", 2013, 11, 1, 30, 10, 1, 0, 0},
        {"old marginal code 30 counts as 10", 2013, 11, 1, 30, 30, 1, 0, 0},
        {"pensioner symbol 200 never pays", 2016, 11, 1, 30, 200, 1, 0, 0},
        // Only the insured of the cut-off day pay: the period must hold the 15th.
        {"entry on 20 Nov 2016: none", 2016, 11, 20, 30, 20, 1, 0, 0},
        {"entry on 16 Nov 2016: none", 2016, 11, 16, 30, 0, 1, 0, 0},
        {"entry on 15 Nov 2016: the fee", 2016, 11, 15, 30, 0, 1, 1, 11.10},
        {"exit on 14 Nov 2016: none", 2016, 11, 1, 14, 20, 1, 0, 0},
        {"exit on 15 Nov 2016: the fee", 2016, 11, 1, 15, 20, 1, 1, 11.10},
        {"10 to 20 Nov 2016: the fee", 2016, 11, 10, 20, 0, 1, 1, 11.10},
        {"to day 0, the month's last: the fee", 2016, 11, 1, 0, 0, 1, 1, 11.10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month, c.code);
        calc.Abrvon = c.abrvon;
        calc.Abrbis = c.abrbis;
        calc.SVBemessungLfd = 2000;
        calc.eCardAnzahl = c.entered;
        EXPECT_EQ(calc.CalcECardGebuehr(), c.count);
        EXPECT_EQ(calc.eCardAnzahl, c.count);
        EXPECT_DOUBLE_EQ(calc.eCardBetrag, c.amount);
    }
}

// The monthly run of an employee who enters on 20 November 2016 deducts no fee, whatever count
// the month was given; from the 1st it deducts 11.10.
TEST(CTarvCalcECard, TheMonthlyRunFromThe20thOfNovemberDeductsNoFee) {
    for (const int from : {20, 1}) {
        SCOPED_TRACE(from);
        CTarvCalc calc = calc_test::MakeEmployeeMonth(2016, 11, 0, &calc_test::Wien());
        calc.SetZeitraum(2016, 11, from, 30);
        calc.SetAbrechnungsvontag(from);
        calc.eCardAnzahl = 1;
        calc.Bezug = 1000;
        calc.CalcMonat();
        const double fee = from == 1 ? 11.10 : 0.0;
        EXPECT_EQ(calc.eCardAnzahl, from == 1 ? 1 : 0);
        EXPECT_DOUBLE_EQ(calc.eCardBetrag, fee);
        EXPECT_NEAR(calc.GetSVGesamt() - calc.SVLfd, fee, 1e-9);
    }
}

TEST(CTarvCalcSvBases, SchillingWageSteps) {
    struct Case {
        const char* name;
        double bezug;
        double base;
    };
    const Case cases[] = {{"900 -> 600", 900, 600}, {"901 -> 1,200", 901, 1200}, {"1 -> 0", 1, 0},
                          {"1,501 -> 1,800", 1501, 1800}};
    FakeEnvironment env;
    env.settings().Lohnstufen = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(1999, 3, 20, &env);
        calc.Bruttobezug = c.bezug;
        calc.CalcSVBemDN();
        EXPECT_DOUBLE_EQ(calc.SVBemessungLfd, c.base);
    }
    CTarvCalc euro = MakeMonth(2002, 3, 20, &env);
    euro.Bruttobezug = 900;
    euro.CalcSVBemDN();
    EXPECT_DOUBLE_EQ(euro.SVBemessungLfd, 900) << "no steps in euro periods";
}

TEST(CTarvCalcSvBases, PartMonthIsCappedAsAMonthlyRate) {
    CTarvCalc calc = MakeMonth(2015, 6, 0);
    calc.SetAbrechnungsbistag(15);  // 15 SV days
    calc.Bruttobezug = 3000;        // 6,000 a month, above the maximum base 4,650
    calc.CalcSVBemDN();
    EXPECT_DOUBLE_EQ(calc.SVBemessungLfd, 2325);
    EXPECT_DOUBLE_EQ(calc.SVBemGeld, 3000);
}

TEST(CTarvCalcSvBases, EmployeeSvAndTheTwentyPercentRule) {
    struct Case {
        const char* name;
        int code;
        double bezug, sachbezug;
        double svLfd, uebernahme, zuschlag;
    };
    const Case cases[] = {
        // 18.07 % of 3,000 = 542.10 exceeds 20 % of the cash pay 1,000: 200 + 1 % levies of 3,000.
        {"benefits in kind over 20 %", 0, 1000, 2000, 230.00, 312.10, 0},
        {"cash pay only", 0, 3000, 0, 542.10, 0, 0},
        // No SV base: no employee share, however far below 0 the pay goes.
        {"negative pay", 0, -150, 0, 0, 0, 0},
        // 20 % of a cash pay below 0 is nothing: the employee pays the 1 % levies of the base 500
        // only, the employer the rest of 15.07 % (low-income rate) of it.
        {"negative cash pay beside benefits in kind", 0, -500, 1000, 5.00, 70.35, 0},
        // Flat rate 130: (0.75 + 1.17 x (17.87 - 0.75)) % of 2,000.
        {"flat-rate symbol 130", 130, 2000, 0, 415.61, 0, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(2015, 6, c.code);
        calc.Bruttobezug = c.bezug;
        calc.SachbezugGesamt = c.sachbezug;
        calc.SVBemessung = c.bezug + c.sachbezug;
        calc.CalcBemessungen();
        EXPECT_NEAR(calc.SVLfd, c.svLfd, 0.005);
        EXPECT_NEAR(calc.SVDGUebernahme, c.uebernahme, 0.005);
        EXPECT_NEAR(calc.SVBemZuschlagPauschaliert, c.zuschlag, 0.005);
    }
}

TEST(CTarvCalcSvBases, FundDaysShortenOnlyTheCurrentPart) {
    CTarvCalc calc = MakeMonth(2015, 6, 0);
    calc.MVKasse = 1;
    calc.MVAbTag = 16;  // joins the fund on 16 June: 15 of 30 days
    calc.MVAbMonat = 6;
    calc.MVAbJahr = 2015;
    calc.Bezug = 2000;
    calc.SZAnteilMonat = 1000;
    calc.CalcMVBeitrag();
    EXPECT_EQ(calc.MVTage, 15);
    EXPECT_DOUBLE_EQ(calc.MVBemessung, 2000);  // 1,000 of the current 2,000 + the whole 1,000
    EXPECT_DOUBLE_EQ(calc.MVBeitrag, 30.60);

    calc.MVKasse = 0;
    calc.Unterbrechungtag = 3;
    calc.CalcMVBeitrag();
    EXPECT_DOUBLE_EQ(calc.MVBeitrag, 0);
    EXPECT_EQ(calc.Unterbrechungtag, 0);
}

TEST(CTarvCalcLevies, LevyShareByPeriodBlock) {
    struct Case {
        const char* name;
        int year, code;
        double anteil;
    };
    const Case cases[] = {
        {"1997, 120 (old row 11)", 1997, 120, 0.75},  {"1999, 160 (old row 15)", 1999, 160, 1},
        {"2005, 40 (row 6)", 2005, 40, 1},             {"2012, 40 with bad weather", 2012, 40, 1.7},
        {"2010, 81 reads on into 2012's block", 2010, 81, 1}, {"2016, 81", 2016, 81, 0.7},
        {"year without rules: newest block", 2027, 120, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 3, c.code);
        EXPECT_DOUBLE_EQ(calc.GetUmlagenAnteil(), c.anteil);
    }
}

TEST(CTarvCalcLevies, LevyPercentageOfPartTimeBeforeRetirement) {
    struct Case {
        const char* name;
        int year, month, code;
        double percent;
    };
    const Case cases[] = {{"2015, 40: chamber, housing, bad weather", 2015, 3, 40, 1.7},
                          {"07/2007, 40: without bad weather", 2007, 9, 40, 1.0},
                          {"2015, 120: agricultural chamber", 2015, 3, 120, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month, c.code);
        EXPECT_DOUBLE_EQ(calc.CalcUmlagenProzent(), c.percent);
        EXPECT_DOUBLE_EQ(calc.UmlagenProzentAltersteilzeit, c.percent);
    }
}

TEST(CTarvCalcLevies, UserSymbolFlagsCountFromJuly2008) {
    FakeEnvironment env;
    std::optional<UserSvSymbol>& symbol = env.userSymbol();
    symbol = UserSvSymbol{};
    symbol->KU = symbol->WF = symbol->SW = 1;
    CTarvCalc calc = MakeMonth(2009, 3, 1001, &env);
    EXPECT_DOUBLE_EQ(calc.GetUmlagenAnteil(), 1.0);
    EXPECT_DOUBLE_EQ(calc.CalcUmlagenProzent(), 1.7);
    symbol->KU = 0;
    symbol->LKU = 1;
    EXPECT_DOUBLE_EQ(calc.GetUmlagenAnteil(), 1.25);
    CTarvCalc early = MakeMonth(2008, 3, 1001, &env);
    EXPECT_DOUBLE_EQ(early.GetUmlagenAnteil(), 0);
    CTarvCalc missing = MakeMonth(2009, 3, 1002, &env);
    EXPECT_DOUBLE_EQ(missing.CalcUmlagenProzent(), 0);
}

// The dirt allowance leaves the SV base, the 20 % rule's cash pay and the BV-fund base only as far
// as it is tax-free: 360.00 a month from 2002, half as much again for predominantly night work,
// 4,940 schillings before. The allowance takes the tax-free amount before the premiums that share
// it.
TEST(CTarvCalcSvBases, DirtAllowanceIsSvFreeOnlyUpToItsTaxFreeAmount) {
    struct Case {
        const char* name;
        int year;
        bool nightWork;
        double pay, allowance, premiums;
        double svBase;
    };
    const Case cases[] = {
        {"2015, 420 of which 360 tax-free", 2015, false, 2200, 420, 0, 2260},
        {"2015, 300 all tax-free", 2015, false, 2200, 300, 0, 2200},
        {"2015, exactly 360", 2015, false, 2200, 360, 0, 2200},
        {"2015, night work: 540 tax-free", 2015, true, 2200, 600, 0, 2260},
        {"2015, Sunday premiums do not push the allowance out", 2015, false, 2200, 300, 200, 2400},
        {"2003, 500 of which 360", 2003, false, 1800, 500, 0, 1940},
        {"1999 schillings, 6,000 of which 4,940", 1999, false, 20000, 6000, 0, 21060},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 6, 20);
        calc.SetNachtarbeit(c.nightWork ? 1 : 0);
        calc.SetSchmutzzulage(c.allowance);
        calc.LSt68SvpflichtigGesamt = c.premiums;
        calc.Bruttobezug = c.pay + c.allowance + c.premiums;
        calc.CalcSVBemDN();
        EXPECT_NEAR(calc.SVBemessungLfd, c.svBase, 1e-9);
        EXPECT_NEAR(calc.SVBemGeld, c.svBase, 1e-9);

        // The BV fund takes the SV pay too (1.53 % of it, the special payments aside).
        calc.MVKasse = 1;
        calc.MVAbTag = calc.MVAbMonat = 1;
        calc.MVAbJahr = c.year;
        calc.Bezug = c.pay;
        calc.CalcMVBeitrag();
        if (c.year >= 2003) {
            EXPECT_NEAR(calc.MVBemessung, c.svBase, 1e-9);
        }
    }
}

// The 20 % rule compares the employee's SV with the whole cash pay: the taxable part of the
// allowance counts once, as SV pay, and the tax-free part beside it. The allowance of 420.00
// and benefits in kind of 1,000.00: SV base 1,060.00, cash pay 420.00.
TEST(CTarvCalcSvBases, TwentyPercentRuleCountsTheWholeAllowanceOnce) {
    CTarvCalc calc = MakeMonth(2015, 6, 20);
    calc.SetSchmutzzulage(420);
    calc.Bruttobezug = 420;
    calc.SachbezugGesamt = 1000;
    calc.SVBemessung = 1420;
    calc.CalcBemessungen();
    EXPECT_NEAR(calc.SVBemessungLfd, 1060, 1e-9);
    const double levies = calc.GetUmlagenAnteil();
    EXPECT_NEAR(calc.SVLfd, RoundValue(0.2 * 420 + levies * 1060 / 100, 2), 1e-9);
    EXPECT_GT(calc.SVDGUebernahme, 0);
}
