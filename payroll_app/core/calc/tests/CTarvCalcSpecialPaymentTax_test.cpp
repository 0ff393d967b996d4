#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"

// The wage tax on special payments, run on a calculator whose earlier steps of the month (sums,
// sixth, SV on special payments) are given as their results. SV symbol 0 is the salaried employee.

using calc_test::ExpectFields;
using calc_test::Fields;

namespace {

// A month of a stored employee with the inputs entered.
CTarvCalc EmployeeMonthWith(int year, int month, const Fields& inputs) {
    CTarvCalc calc = calc_test::MakeEmployeeMonth(year, month);
    calc_test::SetFields(calc, inputs);
    return calc;
}

// The same month after the tax-free amount and the tax on its special payments.
CTarvCalc TaxedMonth(int year, int month, const Fields& inputs) {
    CTarvCalc calc = EmployeeMonthWith(year, month, inputs);
    calc.CalcSZFreibetrag();
    calc.CalcLStSZ();
    return calc;
}

// The tax on the special payments of a month, its base and one more result the table names.
struct TaxCase {
    const char* name;
    int year, month;
    Fields inputs;
    double lstSZ, bemessung, third;
};

void ExpectTaxes(std::span<const TaxCase> cases, std::string_view thirdField) {
    for (const TaxCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFields(TaxedMonth(c.year, c.month, c.inputs),
                     {{"LStSZ", c.lstSZ}, {"LStSZBemessung", c.bemessung}, {thirdField, c.third}});
    }
}

}  // namespace

TEST(CTarvCalcSpecialPaymentTax, OpenTaxFreeAmountAfterEachKind) {
    struct Case {
        const char* name;
        int year, month;
        Fields inputs;
        double offen, nachRegulaer, nachVarTab400, nachVarTab401, nachVarTab402, verbraucht;
    };
    const Case cases[] = {
        // p = 17.12 - 3 = 14.12 % (small special-payment base): 620 - 400 + 56.48 = 276.48 open;
        // 200 holiday pay less its SV 28 leaves 104.48; 100 one-off less 14 leaves 18.48.
        {"2017: previous months' SV as entered, each kind takes its part", 2017, 6,
         {{"SVSZBemessung", 200}, {"SZFixTab01", 400}, {"SZFixTab04", 56.48}, {"SZVarTab000", 200},
          {"SZVarTab401", 100}, {"SZVarTab402", 50}},
         276.48, 104.48, 104.48, 18.48, 0, 172.00},
        // Before 2013 the SV of previous months is estimated: 620 - 300 + 14.07 % of 300 (42).
        {"2010: previous months' SV estimated, holiday compensation counts", 2010, 4,
         {{"SVSZBemessung", 100}, {"SZFixTab01", 300}, {"ErsatzDavonSz", 100}}, 362, 276, 276, 276, 276, 86},
        // The kind with its own text takes the SV on its part within the sixth once more, here
        // 14.07 % of (0 - 1,000): 141 less for the one-off kinds.
        {"2010: what lies above the sixth leaves the regular amount alone", 2010, 11,
         {{"SVSZBemessung", 1000}, {"SZVarTab001", 1000}, {"UeberhangSZ", 1000}}, 620, 620, 479, 479, 479, 141},
        {"2001: holiday compensation does not use it yet (schilling)",
         2001, 5, {{"ErsatzDavonSz", 5000}}, 8500, 8500, 8500, 8500, 8500, 0},
        {"2017: previous months used it up", 2017, 11,
         {{"SZFixTab01", 3000}, {"SZFixTab04", 513.60}, {"SZVarTab001", 3000}}, 0, 0, 0, 0, 0, 0},
        {"1996: not followed, left cleared", 1996, 6,
         {{"SZFreibetragOffen", 123}, {"SZFreibetragNachRegulaer", 123}, {"SZFreibetragNachVarTab402", 123},
          {"SZVarTab000", 1000}},
         0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = EmployeeMonthWith(c.year, c.month, c.inputs);
        calc.CalcSZFreibetrag();
        ExpectFields(calc, {{"SZFreibetragOffen", c.offen},
                            {"SZFreibetragNachRegulaer", c.nachRegulaer},
                            {"SZFreibetragNachVarTab400", c.nachVarTab400},
                            {"SZFreibetragNachVarTab401", c.nachVarTab401},
                            {"SZFreibetragNachVarTab402", c.nachVarTab402},
                            {"SZFreibetragVerbraucht", c.verbraucht}});
    }
}

// The month as the monthly run leaves it after the tax-free amount and the tax on special payments.
TEST(CTarvCalcSpecialPaymentTax, TaxOfTheMonthsSpecialPayments) {
    // The third result is what the premiums leave to current pay.
    const TaxCase cases[] = {
        {"2017: sixth 1,500 within the threshold of 2,100: no tax", 2017, 6,
         {{"SZFixTab00", 1500}, {"SZVarTab000", 1500}, {"SVSZSechstelRegulaer", 241.80}}, 0, 0, 0},
        {"2017: holiday pay 3,000 first in the year: (3,000 - 620 - 516) x 6 %", 2017, 6,
         {{"SZFixTab00", 6000}, {"SZVarTab000", 3000}, {"SVSZSechstelRegulaer", 516}}, 111.84, 1864, 0},
        {"2017: the same when not liable keeps the base", 2017, 6,
         {{"LStpflichtig", 0}, {"SZFixTab00", 6000}, {"SZVarTab000", 3000}, {"SVSZSechstelRegulaer", 516}}, 0, 1864, 0},
        {"2005: the holiday-compensation sixth lifts the sixth over the threshold", 2005, 8,
         {{"SZFixTab00", 1500}, {"ErsatzSechstel", 600}, {"SZVarTab000", 1500}, {"SVSZSechstelRegulaer", 255}},
         37.50, 625, 0},
        {"2005: without it the sixth stays within", 2005, 8,
         {{"SZFixTab00", 1500}, {"SZVarTab000", 1500}, {"SVSZSechstelRegulaer", 255}}, 0, 0, 0},
        {"1999: the holiday-compensation sixth does not count yet", 1999, 8,
         {{"SZFixTab00", 20000}, {"ErsatzSechstel", 5000}, {"SZVarTab000", 20000}, {"SVSZSechstelRegulaer", 3000}},
         0, 0, 0},
        {"2010: premiums 2,000 with a sixth of 1,000: 1,150 at 6 %, 850 with current pay", 2010, 3,
         {{"SZFixTab00", 1000}, {"SZVarTab403", 2000}}, 69, 1150, 850},
        {"2002: premiums up to the sixth alone", 2002, 3,
         {{"SZFixTab00", 1000}, {"SZVarTab403", 2000}}, 60, 1000, 1000},
        {"2010: the SV-free one-off payment takes the open amount last", 2010, 3,
         {{"SZFixTab00", 12000}, {"SZVarTab402", 1000}}, 22.80, 380, 0},
        {"2017: a regular payment below the open amount gives no negative tax", 2017, 6,
         {{"SZFixTab00", 6000}, {"SZVarTab000", 400}, {"SVSZSechstelRegulaer", 68.48}, {"SZVarTab403", 1000}},
         60, 1000, 0},
        {"2016: severance at most the tax of three monthly pays (3 x 33.50)", 2016, 5,
         {{"LStBemessungMonat", 1200}, {"LfdBezug", 1200}, {"Monatsentgelt", 1200}, {"GesAbfertigung2", 3600}},
         100.50, 3600, 0},
        {"2017: severance at 6 % when that is less (3 x 281.90 = 845.70)", 2017, 5,
         {{"LStBemessungMonat", 2000}, {"LfdBezug", 2000}, {"Monatsentgelt", 2000}, {"GesAbfertigung2", 6000}},
         360, 6000, 0},
        {"2017: severance without a monthly pay: 6 %", 2017, 5, {{"GesAbfertigung2", 6000}}, 360, 6000, 0},
        {"2017: severance with a monthly pay of no tax bears none", 2017, 5,
         {{"LStBemessungMonat", 900}, {"LfdBezug", 900}, {"Monatsentgelt", 900}, {"GesAbfertigung2", 2700}},
         0, 2700, 0},
        {"2013: BUAK holiday pay is taxed also for one not liable", 2013, 7,
         {{"LStpflichtig", 0}, {"SZVarTab000Buak", 1000}, {"SVSZBuak", 170.70}}, 49.76, 829.30, 0},
        {"2012: settlement tax and fixed-rate kinds add up", 2012, 9,
         {{"VergleichLSt", 45}, {"SZVarTab200", 500}, {"AbfertigungBeguenstigt", 1000}}, 135, 1500, 0},
        {"2015: the tariff part of 2001 on is not taxed here and not in the base",
         2015, 9, {{"FrwAbfertigungTarif", 5000}}, 0, 0, 0},
        {"1997: the holiday compensation beyond the quarter by the tariff (as current pay of 15,000)", 1997, 3,
         {{"UAUEUeberhang", 16000}, {"SVSZUAUEUeberhang", 1000}}, 1785.7, 0, 0},
    };
    ExpectTaxes(cases, "LStBemessungZusatz");
}

TEST(CTarvCalcSpecialPaymentTax, OldNoticeCompensationAtTheBurdenPercentage) {
    CTarvCalc calc = EmployeeMonthWith(1999, 10, {{"Belastungsprozentsatz", 20}, {"BPKueent", 10000}, {"SVZusatz4", 1000}});
    // 20,000 tax on 100,000 after the flat allowances: 20 %.
    calc.BPLStbisher = 20000;
    calc.BPLStbgbisher = 100000 + static_cast<int>(calc.Sonderausgabenpauschale) + calc.Werbungskostenpauschale;
    calc.CalcSZFreibetrag();
    calc.CalcLStSZ();
    ExpectFields(calc, {{"LStSZBemKueent", 9000}, {"LStSZKueent", 1800}, {"LStSZ", 1800}});
    EXPECT_EQ(calc.BelastungKueent, 10000) << "copies refilled from the inputs";
}

// From 2013 the regular and one-off special payments pay 6 %, 27 % and 35.75 % by where the month
// lies in the year's total; above 83,333 they go to current pay.
TEST(CTarvCalcSpecialPaymentTax, GraduatedRatesFrom2013) {
    // The third result is what goes beyond the sixth to current pay.
    const TaxCase cases[] = {
        // 30,000 - 620 - 1,546.54 SV = 27,833.46, placed from 620: 3,453.46 at 27 %, 24,380 at 6 %.
        {"2014: one payment of 30,000", 2014, 6,
         {{"SZFixTab00", 30000}, {"SZVarTab001", 30000}, {"SVSZSechstelRegulaer", 1546.54}}, 2395.23, 27833.46, 0},
        {"2012: the same before 2013 at 6 %", 2012, 6,
         {{"SZFixTab00", 30000}, {"SZVarTab001", 30000}, {"SVSZSechstelRegulaer", 1546.54}}, 1670.01, 27833.46, 0},
        {"2014: previous months reached the second step", 2014, 11,
         {{"SZFixTab00", 40000}, {"SZFixTab01", 30000}, {"SZFixTab04", 1546.54}, {"SZVarTab001", 10000}},
         2700, 10000, 0},
        // 59,380 from 620: 10,000 at 35.75 %, 25,000 at 27 %, 24,380 at 6 %. The one-off kind with
        // SV as current pay has no payment and keeps the open 620 as a base of -620, which stays
        // out of the year's total.
        {"2015: 60,000 SV-free reaches the third step", 2015, 6,
         {{"SZFixTab00", 60000}, {"SZVarTab402", 60000}}, 11787.80, 59380, 0},
        // 16,667 above 83,333 leaves; 82,713 pay 33,333 at 35.75 %, 25,000 at 27 %, 24,380 at 6 %.
        {"2016: 100,000 SV-free, the part above 83,333 goes to current pay", 2016, 6,
         {{"SZFixTab00", 100000}, {"SZVarTab402", 100000}}, 20129.35, 82713, 16667},
        {"2014: previous months above 83,333, nothing this month", 2014, 12,
         {{"SZFixTab00", 100000}, {"SZFixTab01", 90000}}, 0, 0, 0},
        {"2014: previous months above 83,333: the regular payment goes to current pay, no more", 2014, 12,
         {{"SZFixTab00", 100000}, {"SZFixTab01", 90000}, {"SZVarTab001", 5000}}, 0, 0, 5000},
    };
    ExpectTaxes(cases, "Sechstelueberhang");
}

TEST(CTarvCalcSpecialPaymentTax, KindsShareOneGraduatedRate) {
    CTarvCalc calc = TaxedMonth(2014, 6,
                                {{"SVSZBemessung", 20000},
                                 {"SZFixTab00", 40000},
                                 {"SZVarTab001", 20000},
                                 {"SVSZSechstelRegulaer", 1546.54},
                                 {"SZVarTab401", 10000},
                                 {"SVEinmaligLfdAnteil", 500}});
    // 17,833.46 + 9,500 = 27,333.46 from 620: 2,953.46 at 27 %, 24,380 at 6 % = 2,260.23.
    ExpectFields(calc, {{"LStSZBemRegulaer", 17833.46},
                        {"LStSZBemEinmaligSVLfd", 9500},
                        {"LStSZRegulaer", 1474.67},
                        {"LStSZEinmaligSVLfd", 785.56},
                        {"LStSZ", 2260.23}});
    EXPECT_NEAR(calc.CalcSZSteuersatz(), 2260.23 / 27333.46 * 100, 1e-9);
}

TEST(CTarvCalcSpecialPaymentTax, RateMovesTheExcessOutOfTheOneOffPaymentsFirst) {
    const CTarvCalc calc = TaxedMonth(2016, 6, {{"SZFixTab00", 100000}, {"SZVarTab402", 100000}});
    // The surplus of the SV-free payment, none of the regular ones, and the base left.
    ExpectFields(calc, {{"UeberhangSZVarTab402", 16667}, {"UeberhangSZ", 0}, {"LStSZBemEinmaligSVFrei", 82713}});
}

// The whole month: salaried, June 2018, 3,000.00 gross, annual sixth 6,000.00 entered, no e-card
// fee, holiday pay of 3,000.00 as the first special payment of the year.
TEST(CTarvCalcSpecialPaymentTax, HolidayPayInTheMonthlyRun) {
    CTarvCalc calc =
        EmployeeMonthWith(2018, 6, {{"eCardAnzahl", 0}, {"Bezug", 3000}, {"SZFixTab00", 6000}, {"SZVarTab000", 3000}});
    calc.CalcMonat();
    // The SV on the holiday pay, the wage tax on it: (3,000 - 620 - 513.60) x 6 %, and its base.
    ExpectFields(calc, {{"SVSZ", 513.60}, {"LStSZ", 111.98}, {"LStSZBemessung", 1866.40}});
}

// A regular special payment above 83,333: the SV within the sixth follows every move, and the
// part left in the sixth lands at the last step.
TEST(CTarvCalcSpecialPaymentTax, RegularPaymentAboveTheLastStepInTheMonthlyRun) {
    CTarvCalc calc =
        EmployeeMonthWith(2016, 11, {{"eCardAnzahl", 0}, {"Bezug", 5000}, {"SZFixTab00", 100000}, {"SZVarTab001", 100000}});
    calc.CalcMonat();
    EXPECT_NEAR(calc.LStSZBemRegulaer, 82713, 0.02);
    // 33,333 at 35.75 %, 25,000 at 27 %, 24,380 at 6 %.
    EXPECT_NEAR(calc.LStSZ, 20129.35, calc_test::kCent);
    EXPECT_NEAR(calc.UeberhangSZ + calc.LStSZBemRegulaer + 620 + calc.SVSZSechstelRegulaer, 100000, 0.02);
    EXPECT_NEAR(calc.Sechstelueberhang, calc.UeberhangSZ, 0.005);
}
