/*
 * Checks the wage tax side of CTarvCalc against fixed amounts: the tax of a month, the tariff of
 * each period, the credits that lower it, and the base it is taken from. A test builds a
 * calculator for a year and month, sets its public fields, calls one calculation and compares the
 * return value or the fields that the call leaves behind. The year and month select the rules, so
 * they are given at construction, before the inputs. Amounts are schillings up to 2001 and euros
 * from 2002. Two tests look for jumps at the tariff limits instead of comparing amounts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "shared/NumericHelpers.h"

namespace {

// A full month of a stored employee (AdrId set, so that early 2004 keeps its own rules).
CTarvCalc MakeMonth(int year, int month) { return calc_test::MakeEmployeeMonth(year, month); }

// The zero defaults make {} an ordinary employee without credits. The tables fill this with
// designated initializers, which must follow the order of declaration, so moving a field here
// breaks rows that name more than one.
struct Person {
    int alleinverdiener = 0;
    int kinder = 0;
    int pensionist = 0;
    int beschraenkt = 0;
    int landarbeiter = 0;
    int tarifAlt = 0;
};

// Writes all six fields, zeros included, so it replaces whatever MakeMonth put there. Call it
// before the calculation and before reading anything that depends on Pensionist.
void Apply(CTarvCalc& calc, const Person& p) {
    calc.Alleinverdiener = p.alleinverdiener;
    calc.Kinder = p.kinder;
    calc.Pensionist = p.pensionist;
    calc.Beschraenkt = p.beschraenkt;
    calc.Landarbeiter = p.landarbeiter;
    calc.TarifAlt = p.tarifAlt;
}

}  // namespace

// Monthly wage tax of a base for 30 days, worked out by hand from the tariff rules of each period.
TEST(CTarvCalcWageTax, TaxOfAMonthInEveryPeriod) {
    struct Case {
        const char* name;
        int year, month;
        // The pay of one month, not of the year; it is always passed with 30 days.
        double base;
        Person person;
        double tax;
    };
    // The 2013 row as an example: 2,000 x 12 = 24,000, less 192 of flat allowances leaves 23,808,
    // whose bracket tax is 4,674.92. Less 345 of credits that is 4,329.92 a year, and a twelfth is
    // 360.83. With a sole earner and one child a further 494 comes off: 3,835.92 / 12 = 319.66.
    const Case cases[] = {
        {"1996: no take-back yet", 1996, 3, 30000, {}, 7036.0},
        {"1996: flat special expenses 1,638", 1996, 1, 15000, {}, 1764.3},
        {"1997", 1997, 3, 15000, {}, 1785.7},
        {"1997: general credit partly taken back", 1997, 3, 30000, {}, 7450.5},
        {"1999: high income, credit fully taken back", 1999, 5, 60000, {}, 20516.7},
        {"1998: small tax phased in", 1998, 8, 11000, {}, 571.3},
        {"1999: limited liability, 10 % minimum", 1999, 5, 3000, {.beschraenkt = 1}, 278.2},
        {"2000", 2000, 2, 15000, {}, 1447.3},
        {"2000 pensioner: credit 5,500 unreduced", 2000, 3, 15000, {.pensionist = 1}, 1495.3},
        {"2000: phase-out of the year", 2000, 11, 60000, {}, 19933.3},
        {"2001", 2001, 6, 30000, {}, 7119.5},
        {"2001 pensioner: credit phased out", 2001, 6, 23000, {.pensionist = 1}, 4495.8},
        {"2002", 2002, 1, 1200, {}, 144.65},
        {"2002", 2002, 12, 2000, {}, 435.19},
        {"2003 pensioner", 2003, 4, 1500, {.pensionist = 1}, 256.18},
        {"2003: top bracket", 2003, 4, 4321.37, {}, 1436.46},
        {"2004", 2004, 2, 1200, {}, 134.97},
        {"2004 March: no children's amounts yet", 2004, 3, 2000, {.alleinverdiener = 1, .kinder = 2}, 404.52},
        {"2004", 2004, 9, 2000, {}, 434.85},
        {"2005", 2005, 1, 1200, {}, 105.67},
        {"2007", 2007, 7, 2000, {}, 412.34},
        {"2008", 2008, 10, 4500, {}, 1512.00},
        {"2009", 2009, 1, 1200, {}, 68.83},
        {"2010 sole earner without children", 2010, 3, 2000, {.alleinverdiener = 1}, 330.49},
        {"2010 agricultural worker", 2010, 3, 2000, {.landarbeiter = 1}, 355.63},
        {"2011", 2011, 1, 4500, {}, 1434.51},
        {"2012 old tariff: 2005 brackets", 2012, 6, 2000, {.tarifAlt = 1}, 412.34},
        {"2013", 2013, 5, 2000, {}, 360.83},
        {"2013 sole earner without children: no credit", 2013, 5, 2000, {.alleinverdiener = 1}, 360.83},
        {"2013 sole earner, one child", 2013, 5, 2000, {.alleinverdiener = 1, .kinder = 1}, 319.66},
        {"2016", 2016, 1, 1200, {}, 33.50},
        {"2016 old tariff has no effect", 2016, 1, 2000, {.tarifAlt = 1}, 281.90},
        {"2017", 2017, 5, 2000, {}, 281.90},
        {"2017 pensioner, raised credit", 2017, 5, 1600, {.alleinverdiener = 1, .pensionist = 1}, 115.42},
        {"2018", 2018, 12, 4500, {}, 1289.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month);
        Apply(calc, c.person);
        // The tolerance is a tenth of a cent, so a result that is one cent off fails.
        EXPECT_NEAR(calc.CalcLSt(c.base, 30), c.tax, 0.001);
    }
}

// The tariff is annual: the amount is scaled up by 360 / days, taxed, and the tax scaled back by
// days / 360. Taxing the 1,000 as a whole month's pay would land in lower brackets and give too
// little.
TEST(CTarvCalcWageTax, PartMonthIsTaxedAsItsAnnualAmount) {
    CTarvCalc calc = MakeMonth(2013, 5);
    // 1,000 for 15 days is the annual amount of 2,000 a month: annual tax 4,329.92 x 15 / 360.
    EXPECT_NEAR(calc.CalcLSt(1000, 15), 180.41, 0.001);
    // Zero days cannot be scaled up to a year, so this case has to end in 0 before any division by
    // the days.
    EXPECT_DOUBLE_EQ(calc.CalcLSt(1000, 0), 0) << "no days, no tax";
    // A negative base gives no tax, not a refund.
    EXPECT_DOUBLE_EQ(calc.CalcLSt(-500, 30), 0);
}

// CalcLSt also leaves partial results in public fields. The return values are ignored here, as the
// first test already covers the same inputs.
TEST(CTarvCalcWageTax, SideResultsOfTheTariffRun) {
    CTarvCalc farm = MakeMonth(2010, 3);
    farm.Landarbeiter = 1;
    farm.CalcLSt(2000, 30);
    EXPECT_DOUBLE_EQ(farm.LandarbeiterfreibetragAnteilig, 14.25);  // 171 x 30 / 360

    CTarvCalc pensioner = MakeMonth(2017, 5);
    Apply(pensioner, {.alleinverdiener = 1, .pensionist = 1});
    pensioner.CalcLSt(1600, 30);
    // The annual credit, not a share for 30 days, unlike the agricultural allowance above. Income
    // is 1,600 x 12 = 19,200, still below 19,930 where the raised credit starts to shrink, so the
    // full 764 applies.
    EXPECT_DOUBLE_EQ(pensioner.PensionistenabsetzbetragWirksam, 764);
    EXPECT_EQ(pensioner.PensionistenabsetzbetragErhoeht, 1);
    // The same calculator is used again on purpose: only a second run on it can show that the 764
    // of the first does not survive.
    pensioner.Pensionist = 0;
    pensioner.CalcLSt(1600, 30);
    EXPECT_DOUBLE_EQ(pensioner.PensionistenabsetzbetragWirksam, 0) << "reset for every euro run";
}

// Each tariff, taken as a function of the taxable amount, is continuous at every bracket and
// credit limit: one tenth of a cent either side moves the annual tax by at most a cent.
TEST(CTarvCalcWageTax, EveryEuroTariffIsContinuousAtItsLimits) {
    using Tariff = std::function<double(CTarvCalc&, double)>;
    struct Case {
        const char* name;
        int year, month;
        Person person;
        // Takes the annual income before the flat allowances, while the limits below are taxable
        // amounts; the loop bridges the two.
        Tariff tariff;
        std::vector<double> limits;  // of the taxable amount
    };
    // Turns a tariff method and its last argument into a Tariff. The days are fixed at 360 so that
    // the annual tax comes back without a monthly share. The inner lambda outlives this call, so
    // it must capture f and s by value; references would dangle.
    const auto run = [](double (CTarvCalc::*f)(double, int, int), int s) {
        return [f, s](CTarvCalc& c, double x) { return (c.*f)(x, 360, s); };
    };
    // Shared by the three rows of 2002. It mixes bracket limits with those of the credits: 16,715
    // and 21,800, for instance, are where the pensioner credit starts to fall and where it reaches
    // 0. A limit that does not concern a row does no harm, since the tariff has to be continuous
    // there too.
    const std::vector<double> limits2002 = {3640,  6177,  7270,  8357,  8866,  9811,  9920,  10901, 11301,
                                            14535, 16715, 18168, 21800, 35421, 50870};
    const Case cases[] = {
        {"2002", 2002, 6, {}, run(&CTarvCalc::CalcLStTarif2002, 0), limits2002},
        {"2002 sole earner", 2002, 6, {}, run(&CTarvCalc::CalcLStTarif2002, 1), limits2002},
        {"2002 pensioner", 2002, 6, {.pensionist = 1}, run(&CTarvCalc::CalcLStTarif2002, 0), limits2002},
        {"2004", 2004, 9, {}, run(&CTarvCalc::CalcLStTarif2004, 0), {3640, 7270, 10000, 15000, 21800, 35511, 50870}},
        {"2004 pensioner", 2004, 9, {.pensionist = 1}, run(&CTarvCalc::CalcLStTarif2004, 0), {16715, 21800}},
        {"2005", 2005, 6, {}, run(&CTarvCalc::CalcLStTarif2005, 0), {10000, 25000, 51000}},
        {"2005 pensioner", 2005, 6, {.pensionist = 1}, run(&CTarvCalc::CalcLStTarif2005, 0), {17000, 25000}},
        {"2009", 2009, 6, {}, run(&CTarvCalc::CalcLStTarif2009, 0), {11000, 25000, 60000}},
        {"2016", 2016, 6, {}, run(&CTarvCalc::CalcLStTarif2016, 0), {11000, 18000, 31000, 60000, 90000, 1000000}},
        // The pensioner's income adds the flat special expenses of 60 to the taxable amount.
        {"2017 pensioner, raised credit", 2017, 6, {.alleinverdiener = 1, .pensionist = 1},
         run(&CTarvCalc::CalcLStTarif2016, 1), {19870, 24940}},
    };
    for (const Case& c : cases) {
        CTarvCalc calc = MakeMonth(c.year, c.month);
        Apply(calc, c.person);
        // Added back because the tariff methods deduct them themselves. A pensioner has no flat
        // amount for work expenses, hence the factor, which relies on Pensionist being 0 or 1. For
        // the 2009 row this is 132 + 60 = 192, so the limit 11,000 is probed at 11,191.999 and
        // 11,192.001.
        const double allowances =
            (1 - calc.Pensionist) * calc.Werbungskostenpauschale + calc.Sonderausgabenpauschale;
        for (double limit : c.limits) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(limit));
            const double below = c.tariff(calc, limit + allowances - 0.001);
            const double above = c.tariff(calc, limit + allowances + 0.001);
            // Across the 0.002 between the two probes even a rate of 50 % moves the tax by only
            // 0.001, so the bound mainly leaves room for one rounding step of a cent. The extra
            // 0.0000001 absorbs the floating-point error of subtracting two such amounts.
            EXPECT_LE(std::fabs(above - below), 0.0100001);
        }
    }
}

// The schilling tariff of 2000-2001 as a function of the taxable amount, taken annually (whole
// schillings), at its bracket, credit-segment and phase-out limits in every mode.
TEST(CTarvCalcWageTax, SchillingTariff2000IsContinuousAtItsLimits) {
    struct Case {
        const char* name;
        int year, soleEarners, incomeTaxMode;
        Person person;
    };
    // The pensioner row uses 2001 because the pensioner credit is not reduced in 2000; in 2001 it
    // falls between 230,000 and 300,000, both among the limits.
    const Case cases[] = {
        {"2000 wage tax", 2000, 0, 0, {}},
        {"2000 wage tax, sole earner", 2000, 1, 0, {}},
        {"2000 income tax", 2000, 0, 1, {}},
        {"2000 income tax, sole earner", 2000, 1, 1, {}},
        {"2001 wage tax, pensioner", 2001, 0, 0, {.pensionist = 1}},
        {"2001 wage tax, sole earner", 2001, 1, 0, {}},
    };
    const double limits[] = {50000,  70000,  85000,  90000,  100000, 110000, 111500, 115000,
                             122000, 133000, 135000, 136500, 150000, 155500, 200000, 230000,
                             250000, 300000, 400000, 487400, 500000, 700000};
    for (const Case& c : cases) {
        CTarvCalc calc = MakeMonth(c.year, 6);
        Apply(calc, c.person);
        for (double limit : limits) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(limit));
            // Nothing is added to the limit, unlike in the euro test: this method is given the
            // taxable amount itself.
            const double below = calc.CalcLStTarif2000(limit - 0.001, 360, c.soleEarners, 1, c.incomeTaxMode, 9);
            const double above = calc.CalcLStTarif2000(limit + 0.001, 360, c.soleEarners, 1, c.incomeTaxMode, 9);
            // The bound is a hundredth of a schilling, so a step of one whole schilling between
            // the two sides fails.
            EXPECT_LE(std::fabs(above - below), 0.01);
        }
    }
}

TEST(CTarvCalcWageTax, CommuterEuroAndSupplement) {
    struct Case {
        const char* name;
        int year;
        // A kilometer of -1 means no distance band, and then no commuter euro is due even with the
        // allowance set. The commuter euro is 2 a year for each km, and einschleifung takes off
        // that many thirds: 20 km give 40, 26.67 or 13.33 for 0, 1 or 2.
        int pendlerpauschale, kilometer, km, einschleifung;
        double amount;  // annual, days 360
        // Both are annual. For the 2016 supplement row the tax is 475 - 400 - 2 - 36.25 = 36.75.
        // At 13,193 the taxable amount is 13,001, just past the limit, so only the 2 comes off
        // 100.25. At 12,792 the tax is already 0 before the commuter euro, which shows the floor.
        double annualEuro, tax;
    };
    // 2013: annual 24,000, taxable 23,808, bracket tax 4,674.92, less 345 credits.
    // 2016: taxable 12,900, bracket tax 475, less 400 transport credit; supplement 36.25.
    const Case cases[] = {
        {"2013: 20 km give 40", 2013, 1, 0, 20, 0, 24000, 40, 4289.92},
        {"2013: two thirds", 2013, 1, 0, 20, 1, 24000, 40.0 / 3 * 2, 4303.25},
        {"2013: one third", 2013, 1, 0, 20, 2, 24000, 40.0 / 3, 4316.59},
        {"2013: no commuter allowance", 2013, 0, 0, 20, 0, 24000, 0, 4329.92},
        {"2013: no distance band", 2013, 1, -1, 20, 0, 24000, 0, 4329.92},
        {"2012: before the commuter euro", 2012, 1, 0, 20, 0, 24000, 0, 4329.92},
        {"2016: supplement at 12,900", 2016, 1, 0, 1, 0, 13092, 2, 36.75},
        {"2016: no supplement without commuter euro", 2016, 0, 0, 1, 0, 13092, 0, 75},
        {"2016: none above 13,000", 2016, 1, 0, 1, 0, 13193, 2, 98.25},
        {"2016: supplement cannot make the tax negative", 2016, 1, 0, 1, 0, 12792, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 6);
        calc.Pendlerpauschale = c.pendlerpauschale;
        calc.Kilometer = c.kilometer;
        calc.KilometerPendlereuro = c.km;
        calc.PendlerpauschaleEinschleifung = c.einschleifung;
        // The method returns the unrounded annual amount, such as 26.666..., whereas the field
        // checked after CalcLSt holds the share of the days rounded to cents. With 360 days that
        // share is the whole year.
        EXPECT_NEAR(calc.CalcPendlereuro(), c.annualEuro, 1e-9);
        EXPECT_NEAR(calc.CalcLSt(c.amount, 360), c.tax, 0.001);
        EXPECT_NEAR(calc.PendlereuroAnteilig, RoundValue(c.annualEuro, 2), 1e-9);
    }
    CTarvCalc month = MakeMonth(2013, 6);
    month.Pendlerpauschale = 1;
    month.KilometerPendlereuro = 20;
    month.CalcLSt(2000, 30);
    // 40 x 30 / 360 = 3.333, rounded to the cent.
    EXPECT_DOUBLE_EQ(month.PendlereuroAnteilig, 3.33);
}

// The credit is 364, plus 130 for the first child, 175 for the second and 220 for each further
// one: four children give 364 + 130 + 175 + 2 x 220 = 1,109. In the 2002 and March 2004 rows the
// children add nothing, so the two months of 2004 show the change within the year.
TEST(CTarvCalcWageTax, SoleEarnerCreditByChildren) {
    struct Case {
        int year, month, kinder;
        double credit;
    };
    const Case cases[] = {{2004, 3, 3, 364}, {2004, 7, 0, 364},  {2004, 7, 1, 494},  {2004, 7, 2, 669},
                          {2010, 1, 3, 889}, {2018, 1, 4, 1109}, {2002, 1, 2, 364}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month) + ", children " + std::to_string(c.kinder));
        CTarvCalc calc = MakeMonth(c.year, c.month);
        calc.Kinder = c.kinder;
        EXPECT_DOUBLE_EQ(calc.GetAlleinverdienerabsetzbetrag(), c.credit);
    }
}

TEST(CTarvCalcWageTax, PensionerCredits) {
    struct Case {
        const char* name;
        int year;
        int alleinverdiener, kinder;
        double lstfrei;
        double income;  // taxable amount passed in
        // One signature for three methods, so that a single loop can run them; the last argument
        // is the sole-earner flag.
        std::function<double(CTarvCalc&, double, int)> credit;
        double expected;
        int erhoeht;
    };
    // The methods of 2000 and 2002 know no sole-earner rule, so these wrappers drop the flag.
    const auto c2000 = [](CTarvCalc& c, double e, int) { return c.CalcPensionistenabsetzbetrag2000(e); };
    const auto c2002 = [](CTarvCalc& c, double e, int) { return c.CalcPensionistenabsetzbetrag2002(e); };
    const auto c2005 = [](CTarvCalc& c, double e, int s) { return c.CalcPensionistenabsetzbetrag2005(e, s); };
    // Between its limits a credit falls in a straight line to 0. 2001: 5,500 x (300,000 - 265,000)
    // / 70,000 = 2,750. 2008: 400 x (25,000 - 21,000) / 8,000 = 200. The raised credit of 2013:
    // 764 x (25,000 - 22,465) / 5,070 = 382. The 2012 row at 20,000 stays on the ordinary line and
    // gets 400 x 5,000 / 8,000 = 250.
    const Case cases[] = {
        {"2000: never reduced", 2000, 0, 0, 0, 290000, c2000, 5500, 0},
        {"2001: reduced from 230,000", 2001, 0, 0, 0, 265000, c2000, 2750, 0},
        {"2001: 0 above 300,000", 2001, 0, 0, 0, 300001, c2000, 0, 0},
        {"2003: full up to 16,715", 2003, 0, 0, 0, 16715, c2002, 400, 0},
        {"2003: halfway", 2003, 0, 0, 0, 19257.5, c2002, 200, 0},
        {"2003: 0 above 21,800", 2003, 0, 0, 0, 21801, c2002, 0, 0},
        {"2008: reduced from 17,000", 2008, 0, 0, 0, 21000, c2005, 200, 0},
        {"2008: no raised credit before 2011", 2008, 1, 0, 0, 10000, c2005, 400, 0},
        {"2011: raised up to 13,100", 2011, 1, 0, 0, 13100, c2005, 764, 1},
        {"2011: above the limit, ordinary", 2011, 1, 0, 0, 13101, c2005, 400, 0},
        {"2012: no phase-in of the raised credit yet", 2012, 1, 0, 0, 20000, c2005, 250, 0},
        {"2013: raised credit phased in above 19,930", 2013, 1, 0, 0, 22465, c2005, 382, 1},
        {"2013: children rule the raised credit out", 2013, 1, 1, 0, 10000, c2005, 400, 0},
        {"2017: full 764 at 19,000", 2017, 1, 0, 0, 18940, c2005, 764, 1},
        {"2017: 382 at 22,465", 2017, 1, 0, 0, 22405, c2005, 382, 1},
        // Income 22,465 = 21,205 + 12 x 100 + 60, whatever the month's days.
        {"2017: the month's allowance counts twelve times", 2017, 1, 0, 100, 21205, c2005, 382, 1},
        {"2017: ordinary above 25,000", 2017, 1, 0, 0, 24941, c2005, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The credit is an annual amount, so the expected value is the same for a full month, half
        // a month and no days. Zero would also expose a division by the days. The calculator is
        // built anew for each run so that no flag or amount carries over.
        for (int days : {30, 15, 0}) {
            CTarvCalc calc = MakeMonth(c.year, 6);
            calc.Kinder = c.kinder;
            calc.LStfrei = c.lstfrei;
            calc.LStTage = days;
            EXPECT_NEAR(c.credit(calc, c.income, c.alleinverdiener), c.expected, 1e-6) << days << " days";
            // The stored amount must match the returned one, since callers such as CalcLSt leave
            // it behind as a side result.
            EXPECT_NEAR(calc.PensionistenabsetzbetragWirksam, c.expected, 1e-6);
            EXPECT_EQ(calc.PensionistenabsetzbetragErhoeht, c.erhoeht);
        }
    }
}

TEST(CTarvCalcWageTax, TheOldTariffPassesNoSoleEarnerToThePensionerCredit) {
    CTarvCalc calc = MakeMonth(2012, 6);
    Apply(calc, {.alleinverdiener = 1, .pensionist = 1, .tarifAlt = 1});
    // 1,000 x 12 = 12,000 lies below the 13,100 up to which a sole-earning pensioner gets the
    // raised 764 under the regular tariff. The ordinary 400 here can therefore only come from
    // TarifAlt.
    calc.CalcLSt(1000, 30);
    EXPECT_EQ(calc.PensionistenabsetzbetragErhoeht, 0);
    EXPECT_DOUBLE_EQ(calc.PensionistenabsetzbetragWirksam, 400);
}

TEST(CTarvCalcWageTax, IncomeTaxTariffOfTheSchillingPeriods) {
    struct Case {
        const char* name;
        int year;
        double amount;
        // In these rows mode 1 gives wage tax and mode 0 income tax; s is 1 for a sole earner.
        int days, pensioner, s, mode;
        double tax, ohneAvab;
    };
    // The monthly wage tax rows expect the same 1,785.7 and 1,447.3 as CalcLSt in the first test,
    // so both routes have to agree. The sole earner pays 34,160 - 5,000 = 29,160. The monthly
    // income tax is returned in whole units, while EStOhneAVAB keeps the decimals.
    const Case cases[] = {
        {"1998 income tax, annual", 1998, 200000, 360, 0, 0, 0, 34160, 34160},
        {"1998 wage tax, annual", 1998, 200000, 360, 0, 0, 1, 27828, 27828},
        {"1998 income tax, sole earner", 1998, 200000, 360, 0, 1, 0, 29160, -1},
        {"1998 wage tax, a month", 1998, 15000, 30, 0, 0, 1, 1785.7, 1785.7},
        {"1998 income tax, a month in whole units", 1998, 15000, 30, 0, 0, 0, 2313, 2313.3},
        {"2000 income tax, annual", 2000, 200000, 360, 0, 0, 0, 30100, 30100},
        {"2000 wage tax, a month", 2000, 15000, 30, 0, 0, 1, 1447.3, 1447.3},
        {"no days", 1998, 15000, 0, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 6);
        // A marker no calculation produces: it tells a field left untouched, as in the sole-earner
        // row, from one set to 0, as with no days.
        calc.EStOhneAVAB = -1;
        EXPECT_NEAR(calc.CalcEStTarif(c.amount, c.days, c.pensioner, c.s, c.mode), c.tax, 0.001);
        EXPECT_NEAR(calc.EStOhneAVAB, c.ohneAvab, 0.001);
    }
}

// Sets the inputs directly and runs only the base calculation, so no tax or social insurance is
// worked out here. As the amounts differ, a term that is dropped or counted twice moves the base
// by its own size. The two rows of 1996 differ by 10, which is SVZusatz2 + SVZusatz3 = 7 + 3.
TEST(CTarvCalcWageTax, BaseOfCurrentPayByPeriod) {
    struct Case {
        const char* name;
        int year, month;
        double base;
    };
    // Every input distinct; the days' share of the allowance 300 and commuter 60 at 15 days.
    const Case cases[] = {
        {"1996", 1996, 1, 2480},
        {"May 1996 also takes the additional SV parts", 1996, 5, 2470},
        {"1998", 1998, 1, 2540},
        {"from 2001", 2002, 3, 3010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month);
        calc.Bruttobezug = 3000;
        calc.SachbezugGesamt = 200;
        calc.SZAnteilMonat = 100;
        calc.SVLfd = 500;
        calc.SVZusatz4 = 40;
        calc.SVSZ = 30;
        calc.SVZusatz2 = 7;
        calc.SVZusatz3 = 3;
        calc.SVSZUeberhangRegulaer = 11;
        calc.SVSZUeberhangEinmalig = 13;
        calc.SVSZUeberhangVarTab302 = 17;
        calc.SVPensionsabfindung = 19;
        calc.SVSZRegulaerPauschaliert = 23;
        calc.SVSZVarTab302Pauschaliert = 29;
        // At 15 of 30 days this counts as 150, and the commuter amount of 60 as 30.
        calc.LStfrei = 300;
        calc.PendlerpauschaleMonat = 60;
        calc.LStTage = 15;
        calc.Sechstelueberhang = 70;
        calc.Gewerkschaft = 20;
        calc.ErsatzBrutto1Bezug = 400;
        calc.SVKueentLfd = 50;
        calc.SVVergleichLfd = 25;
        calc.eCardBetrag = 10;
        calc.BuakSvDn = 5;
        calc.CalcLStBemessung();
        EXPECT_NEAR(calc.LStBemessung, c.base, 1e-9);

        // The tax-free premiums of § 68 (1) run first and come off the base.
        calc.Schmutzzulage = 80;
        // The second run on the same calculator must start again from the inputs. If it built on
        // the LStBemessung of the first, the difference would not be exactly 80.
        calc.CalcLStBemessung();
        EXPECT_NEAR(calc.LStfrei68Gesamt, 80, 1e-9);
        EXPECT_NEAR(calc.LStBemessung, c.base - 80, 1e-9);
    }
    CTarvCalc empty = MakeMonth(2015, 6);
    // Contributions without any pay would push the base to -100; it has to stop at 0.
    empty.SVLfd = 100;
    empty.CalcLStBemessung();
    EXPECT_DOUBLE_EQ(empty.LStBemessung, 0) << "never negative";
}

TEST(CTarvCalcWageTax, TaxOfTheMonthAddsThePartsTaxedByTheTariff) {
    struct Case {
        const char* name;
        int year;
        int lstpflichtig;
        // Both rows share three parts, 300. From 2001 VergleichTarif, KueentTarif and
        // FrwAbfertigungTarif make it 600; before that only SVVergleich and KueentTarif join,
        // which gives 500. All fields are set in each row, so one that counts in the wrong period
        // shows up as 100 too much.
        double addedBase;  // what joins the base of 2,000
    };
    // Each part is 100: social plan, pension settlement, the sixth's surplus, then by period
    // settlement + notice compensation + voluntary severance (from 2001) or the settlement's SV
    // field + notice compensation (before).
    const Case cases[] = {
        {"2005", 2005, 1, 600},
        {"2000", 2000, 1, 500},
        {"not liable", 2005, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 6);
        calc.LStpflichtig = c.lstpflichtig;
        calc.LStBemessung = 2000;
        calc.SozialplanTarif = calc.PensionsabfindungTarif = calc.LStBemessungZusatz = 100;
        calc.VergleichTarif = calc.KueentTarif = calc.FrwAbfertigungTarif = calc.SVVergleich = 100;
        // Starts from an impossible tax so that the row without liability proves that 0 is
        // written, not merely left standing.
        calc.LSt = -1;
        calc.CalcLStSonstBezTarif(0);
        // A separate calculator taxes the summed base in one go, so its side results cannot touch
        // the one under test. For 2005 that is the tax on 2,600: the parts must join the base
        // before the tariff runs, since taxing them one by one would miss the higher brackets.
        CTarvCalc reference = MakeMonth(c.year, 6);
        EXPECT_DOUBLE_EQ(calc.LSt, c.lstpflichtig ? reference.CalcLSt(2000 + c.addedBase, 30) : 0);
    }
}
