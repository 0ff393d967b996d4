#include <gtest/gtest.h>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"

using calc_test::MonthCase;

namespace {

constexpr double kCent = 0.001;

// A full month of a stored employee in Vienna.
CTarvCalc MakeMonth(int year, int month, int code = 0) {
    return calc_test::MakeEmployeeMonth(year, month, code, &calc_test::Wien());
}

}  // namespace

// A salaried employee (symbol 0), March 2018, a full month, no e-card fee, gross 3,000.00.
TEST(CTarvCalcMonth, March2018SalaryToTheCent) {
    CTarvCalc calc = MakeMonth(2018, 3);
    calc.eCardAnzahl = 0;
    calc.Bezug = 3000;
    calc.CalcMonat();
    EXPECT_NEAR(calc.Bruttobezug, 3000.00, kCent);
    EXPECT_NEAR(calc.SVLfd, 543.60, kCent);
    EXPECT_NEAR(calc.GetSVGesamt(), 543.60, kCent);
    EXPECT_NEAR(calc.LStBemessung, 2456.40, kCent);
    EXPECT_NEAR(calc.LSt, 441.64, kCent);
    EXPECT_NEAR(calc.Abzuegegesamt, 985.24, kCent);
    EXPECT_NEAR(calc.Nettobezug, 2014.76, kCent);
}

TEST(CTarvCalcMonth, DeductionsRoundTheirTaxAndFeePartsAndNetAddsTaxFreeAllowances) {
    CTarvCalc calc = MakeMonth(2018, 3);
    calc.eCardBetrag = 10.30;
    calc.SonstAbzuegeGesamt = 4.996;  // with the e-card fee 15.296 -> 15.30
    calc.LStSonstBezuege = 2.004;     // 2.00
    calc.Betriebsrat = 3.336;         // 3.34
    calc.Gewerkschaft = 7.122;        // 7.12
    calc.LStSZ = 50.004;              // 50.00
    calc.LSt = 100.006;               // 100.01
    calc.SVZusatz3 = 0.333;           // the SV amounts count as they are
    calc.SVZusatz2 = 0.444;
    calc.SVZusatz1 = 0.555;
    calc.SVLfd = 300.123;
    calc.SVSZ = 45.678;
    EXPECT_NEAR(calc.CalcAbzuegeGesamt(), 524.903, 1e-9);
    EXPECT_NEAR(calc.Abzuegegesamt, 524.903, 1e-9);

    calc.Bruttobezug = 2000;
    calc.SetAufwandLStfrei(0, 30);
    calc.SetAufwandLStfrei(9, 20.5);
    calc.SetAufwandLStpflichtig(0, 999);  // already part of the gross pay
    EXPECT_NEAR(calc.CalcNettobezug(), 1525.597, 1e-9);
    EXPECT_NEAR(calc.Nettobezug, 1525.597, 1e-9);
}

TEST(CTarvCalcMonth, NetIsNotClampedAtZero) {
    // A marginal employee pays no SV and no wage tax: the deductions alone exceed the pay.
    CTarvCalc calc = MakeMonth(2018, 3, 10);
    calc.Bezug = 400;
    calc.SetSonstAbzug(0, 1500);
    calc.CalcMonat();
    EXPECT_NEAR(calc.Abzuegegesamt, 1500, kCent);
    EXPECT_NEAR(calc.Nettobezug, -1100, kCent);
}

TEST(CTarvCalcMonth, WithoutAYearTheLeviesStayAsTheyWere) {
    CTarvCalc calc = MakeMonth(2018, 3);
    calc.SetAbrechnungsjahr(0);
    calc.Bezug = 2000;
    calc.UBahn = 1;
    const calc_test::Fields levies = {{"DGSV", 1}, {"DGSVSZ", 2}, {"DBBemessung", 3}, {"DB", 4}, {"DZ", 5},
                                      {"KommStBemessung", 6}, {"KommSt", 7}, {"UBahnAbgabe", 8}, {"SwBeitrag", 9}};
    calc_test::SetFields(calc, levies);
    calc.CalcMonat();
    EXPECT_NEAR(calc.Bruttobezug, 2000, kCent);
    EXPECT_GT(calc.Abzuegegesamt, 0);
    EXPECT_NEAR(calc.Nettobezug, 2000 - calc.Abzuegegesamt, 1e-9);
    calc_test::ExpectFields(calc, levies, 0);
}

TEST(CTarvCalcMonth, SvBasesOfTheGrossPayByPeriod) {
    struct Case {
        const char* name;
        int year, month;
        bool full;
        double svBase, svSzBase;
    };
    // Pay 2,000, settlement 300 (its special part 70), notional travel costs 50, part-time before
    // retirement 400 (special part 30), Christmas pay 1,000.
    const Case cases[] = {
        {"December 2009: the settlement is SV pay", 2009, 12, true, 2300, 1070},
        {"December 2009 without full: the same", 2009, 12, false, 2300, 1070},
        {"January 2010: no settlement, less the travel costs", 2010, 1, true, 1950, 1000},
        {"January 2011: part-time before retirement too", 2011, 1, true, 2350, 1030},
        {"2015 without full leaves both bases", 2015, 6, false, -1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month);
        calc.Bezug = 2000;
        calc.Vergleichlfdbezug = 300;
        calc.VergleichSVSZBemessung = 70;
        calc.FiktiveFahrtkosten = 50;
        calc.Altersteilzeit = 400;
        calc.SZAltersteilzeit = 30;
        calc.SZVarTab001 = 1000;
        calc.SVBemessung = -1;
        calc.SVSZBemessung = -2;
        EXPECT_NEAR(calc.CalcBruttobezug(c.full), 2000, kCent);
        EXPECT_NEAR(calc.SVBemessung, c.svBase, kCent);
        EXPECT_NEAR(calc.SVSZBemessung, c.svSzBase, kCent);
    }
}

TEST(CTarvCalcMonth, GrossOfTheAnnualSixthCountsEmployerPartTimeSvFrom2011) {
    struct Case {
        int year;
        double total;
    };
    // Pay 2,000 with special payments of 300.004 inside the gross (taken out rounded), future
    // provision 25, BUAK pay 10, employer SV on part-time before retirement 40, benefits 100.
    for (const Case c : {Case{2010, 2135.004}, Case{2011, 2175.004}}) {
        CTarvCalc calc = MakeMonth(c.year, 6);
        calc.Bezug = 2000;
        calc.SZAnteilMonat = 300.004;
        calc.Zukunftssicherung = 25;
        calc.BuakBezug = 10;
        calc.DGSVAltersteilzeit = 40;
        calc.SachbezugGesamt = 100;
        EXPECT_NEAR(calc.GetBruttobezugGesamt(), c.total, 1e-9) << c.year;
    }
}

// Running a month twice gives what running it once gives, field for field. A step that read a
// value only a later step produces would show here, since the second run would see it.
TEST(CTarvCalcMonth, SecondRunGivesTheSameResults) {
    const MonthCase cases[] = {
        {"salaried", 2018, 3, 0, [](CTarvCalc& c) { c.Bezug = 3000; }},
        {"overtime, additional hours, commuter allowance and U-Bahn", 2013, 5, 20,
         [](CTarvCalc& c) {
             calc_test::EnterOvertimeCommuterAndUBahn(c, 1);
             c.Ueberstundenfrei = 2;
             c.Ueberstundenfreiproc = 50;
             c.SetAufwandLStfrei(0, 40);
             c.SetSonstAbzug(0, 25);
             c.Gewerkschaft = 18;
         }},
        {"flat-rate symbol with bonus", 2010, 6, 180, [](CTarvCalc& c) { c.Bezug = 900; c.SetBonus(1); }},
        {"schilling period, pensioner, sole earner", 1999, 11, 0,
         [](CTarvCalc& c) { c.Bezug = 25000; c.Pensionist = 1; c.Alleinverdiener = 1; c.DBFreibetragAnwenden = 1; }},
        {"part-time before retirement and BUAK", 2011, 6, 20,
         [](CTarvCalc& c) { c.Bezug = 1800; c.Altersteilzeit = 300; c.BuakBezug = 200; c.SwRest = 100; }},
        {"notice and holiday compensation beyond the month, fund member", 2015, 6, 20,
         [](CTarvCalc& c) {
             calc_test::EnterCompensationBeyondTheMonth(c);
             // The notice-compensation page runs its step before the month, as the loader does:
             // the special-payment sums read its totals ahead of the step in the month.
             c.CalcKuendigungsentschaedigung();
         }},
        {"U-Bahn with the last day beyond the month", 2013, 6, 0,
         [](CTarvCalc& c) { c.Bezug = 2500; c.UBahn = 1; c.Abrbis = 31; }},
        {"settlement of 75 days beside current pay", 2017, 4, 0,
         [](CTarvCalc& c) {
             c.Bezug = 2400;
             c.Vergleichlfdbezug = 6000;
             c.Vergleichsz = 800;
             c.Vergleichtage = 75;
             c.CalcVergleich();
         }},
        {"negative net", 2018, 3, 10, [](CTarvCalc& c) { c.Bezug = 400; c.SetSonstAbzug(0, 1500); }},
    };
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc once = MakeMonth(c.year, c.month, c.code);
        c.setUp(once);
        CTarvCalc twice = once;
        once.CalcMonat();
        twice.CalcMonat();
        twice.CalcMonat();
        EXPECT_EQ(calc_test::ChangedFields(once, twice), std::vector<std::string>{});
        EXPECT_EQ(once.SVTage, twice.SVTage);
        EXPECT_GT(once.Bruttobezug, 0);
    }
}

// A dirt allowance is free of SV only as far as it is free of wage tax (ASVG § 49 (3) Z 2 with
// EStG § 68 (1)): June 2015, waged, wage 2,200.00 and a dirt allowance of 420.00 of which 360.00
// is tax-free. The 60.00 above it is SV pay; the monthly run and the search for the pay of that
// net both see it.
TEST(CTarvCalcMonth, DirtAllowanceAboveItsTaxFreeAmountIsSvPay) {
    constexpr int kWaged = 20;
    CTarvCalc calc = MakeMonth(2015, 6, kWaged);
    calc.eCardAnzahl = 0;
    calc.Bezug = 2200;
    calc.SetSchmutzzulage(420);
    calc.CalcMonat();
    EXPECT_NEAR(calc.Bruttobezug, 2620.00, kCent);
    EXPECT_NEAR(calc.LStfrei68Zuschlaege, 360.00, kCent);
    EXPECT_NEAR(calc.SVBemessungLfd, 2260.00, kCent);
    EXPECT_NEAR(calc.SVLfd, 411.32, kCent);
    EXPECT_NEAR(calc.LSt, 305.59, kCent);
    EXPECT_NEAR(calc.Nettobezug, 1903.09, kCent);

    CTarvCalc search = MakeMonth(2015, 6, kWaged);
    search.eCardAnzahl = 0;
    search.SetSchmutzzulage(420);
    search.Nettobezug = 1903.09;
    EXPECT_TRUE(search.CalcNettoBrutto());
    // More than one cent of pay nets 1,903.09; the search takes one of them.
    EXPECT_NEAR(search.Bezug, 2200.00, 0.03);
    EXPECT_NEAR(search.SVBemessungLfd, search.Bezug + 60, 1e-9);
}
