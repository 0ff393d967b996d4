#include <gtest/gtest.h>

#include <functional>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

// The wage tax on special payments, run on a calculator whose earlier steps of the month (sums,
// sixth, SV on special payments) are given as their results. SV symbol 0 is the salaried employee.

namespace {

CTarvCalc MakeMonth(int year, int month) {
    CTarvCalc calc;
    calc.AdrId = 1;
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    calc.SetAbrechnungsbistag(DaysOfMonth(month, year));
    calc.LStpflichtig = 1;
    return calc;
}

void ExpectCents(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 0.005) << what;
}

using Inputs = std::function<void(CTarvCalc&)>;

}  // namespace

TEST(CTarvCalcSpecialPaymentTax, OpenTaxFreeAmountAfterEachKind) {
    struct Case {
        const char* name;
        int year, month;
        Inputs inputs;
        double offen, nachRegulaer, nachVarTab400, nachVarTab401, nachVarTab402, verbraucht;
    };
    const Case cases[] = {
        // p = 17.12 - 3 = 14.12 % (small special-payment base): 620 - 400 + 56.48 = 276.48 open;
        // 200 holiday pay less its SV 28 leaves 104.48; 100 one-off less 14 leaves 18.48.
        {"2017: previous months' SV as entered, each kind takes its part",
         2017, 6,
         [](CTarvCalc& c) {
             c.SVSZBemessung = 200;
             c.SZFixTab01 = 400;
             c.SZFixTab04 = 56.48;
             c.SZVarTab000 = 200;
             c.SZVarTab401 = 100;
             c.SZVarTab402 = 50;
         },
         276.48, 104.48, 104.48, 18.48, 0, 172.00},
        // Before 2013 the SV of previous months is estimated: 620 - 300 + 14.07 % of 300 (42).
        {"2010: previous months' SV estimated, holiday compensation counts",
         2010, 4,
         [](CTarvCalc& c) {
             c.SVSZBemessung = 100;
             c.SZFixTab01 = 300;
             c.ErsatzDavonSz = 100;
         },
         362, 276, 276, 276, 276, 86},
        // The kind with its own text takes the SV on its part within the sixth once more, here
        // 14.07 % of (0 - 1,000): 141 less for the one-off kinds.
        {"2010: what lies above the sixth leaves the regular amount alone",
         2010, 11,
         [](CTarvCalc& c) {
             c.SVSZBemessung = 1000;
             c.SZVarTab001 = 1000;
             c.UeberhangSZ = 1000;
         },
         620, 620, 479, 479, 479, 141},
        {"2001: holiday compensation does not use it yet (schilling)",
         2001, 5, [](CTarvCalc& c) { c.ErsatzDavonSz = 5000; }, 8500, 8500, 8500, 8500, 8500, 0},
        {"2017: previous months used it up",
         2017, 11,
         [](CTarvCalc& c) {
             c.SZFixTab01 = 3000;
             c.SZFixTab04 = 513.60;
             c.SZVarTab001 = 3000;
         },
         0, 0, 0, 0, 0, 0},
        {"1996: not followed, left cleared",
         1996, 6,
         [](CTarvCalc& c) {
             c.SZFreibetragOffen = c.SZFreibetragNachRegulaer = c.SZFreibetragNachVarTab402 = 123;
             c.SZVarTab000 = 1000;
         },
         0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month);
        c.inputs(calc);
        calc.CalcSZFreibetrag();
        ExpectCents(calc.SZFreibetragOffen, c.offen, "open");
        ExpectCents(calc.SZFreibetragNachRegulaer, c.nachRegulaer, "after the regular kind");
        ExpectCents(calc.SZFreibetragNachVarTab400, c.nachVarTab400, "after SZVarTab400");
        ExpectCents(calc.SZFreibetragNachVarTab401, c.nachVarTab401, "after SZVarTab401");
        ExpectCents(calc.SZFreibetragNachVarTab402, c.nachVarTab402, "after SZVarTab402");
        ExpectCents(calc.SZFreibetragVerbraucht, c.verbraucht, "used");
    }
}

// The month as the monthly run leaves it after the tax-free amount and the tax on special payments.
TEST(CTarvCalcSpecialPaymentTax, TaxOfTheMonthsSpecialPayments) {
    struct Case {
        const char* name;
        int year, month;
        Inputs inputs;
        double lstSZ, bemessung, zusatz;
    };
    const Case cases[] = {
        {"2017: sixth 1,500 within the threshold of 2,100: no tax",
         2017, 6,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 1500;
             c.SZVarTab000 = 1500;
             c.SVSZSechstelRegulaer = 241.80;
         },
         0, 0, 0},
        {"2017: holiday pay 3,000 first in the year: (3,000 - 620 - 516) x 6 %",
         2017, 6,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 6000;
             c.SZVarTab000 = 3000;
             c.SVSZSechstelRegulaer = 516;
         },
         111.84, 1864, 0},
        {"2017: the same when not liable keeps the base",
         2017, 6,
         [](CTarvCalc& c) {
             c.LStpflichtig = 0;
             c.SZFixTab00 = 6000;
             c.SZVarTab000 = 3000;
             c.SVSZSechstelRegulaer = 516;
         },
         0, 1864, 0},
        {"2005: the holiday-compensation sixth lifts the sixth over the threshold",
         2005, 8,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 1500;
             c.ErsatzSechstel = 600;
             c.SZVarTab000 = 1500;
             c.SVSZSechstelRegulaer = 255;
         },
         37.50, 625, 0},
        {"2005: without it the sixth stays within",
         2005, 8,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 1500;
             c.SZVarTab000 = 1500;
             c.SVSZSechstelRegulaer = 255;
         },
         0, 0, 0},
        {"1999: the holiday-compensation sixth does not count yet",
         1999, 8,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 20000;
             c.ErsatzSechstel = 5000;
             c.SZVarTab000 = 20000;
             c.SVSZSechstelRegulaer = 3000;
         },
         0, 0, 0},
        {"2010: premiums 2,000 with a sixth of 1,000: 1,150 at 6 %, 850 with current pay",
         2010, 3,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 1000;
             c.SZVarTab403 = 2000;
         },
         69, 1150, 850},
        {"2002: premiums up to the sixth alone",
         2002, 3,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 1000;
             c.SZVarTab403 = 2000;
         },
         60, 1000, 1000},
        {"2010: the SV-free one-off payment takes the open amount last",
         2010, 3,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 12000;
             c.SZVarTab402 = 1000;
         },
         22.80, 380, 0},
        {"2017: a regular payment below the open amount gives no negative tax",
         2017, 6,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 6000;
             c.SZVarTab000 = 400;
             c.SVSZSechstelRegulaer = 68.48;
             c.SZVarTab403 = 1000;
         },
         60, 1000, 0},
        {"2016: severance at most the tax of three monthly pays (3 x 33.50)",
         2016, 5,
         [](CTarvCalc& c) {
             c.LStBemessungMonat = 1200;
             c.LfdBezug = 1200;
             c.Monatsentgelt = 1200;
             c.GesAbfertigung2 = 3600;
         },
         100.50, 3600, 0},
        {"2017: severance at 6 % when that is less (3 x 281.90 = 845.70)",
         2017, 5,
         [](CTarvCalc& c) {
             c.LStBemessungMonat = 2000;
             c.LfdBezug = 2000;
             c.Monatsentgelt = 2000;
             c.GesAbfertigung2 = 6000;
         },
         360, 6000, 0},
        {"2017: severance without a monthly pay: 6 %",
         2017, 5, [](CTarvCalc& c) { c.GesAbfertigung2 = 6000; }, 360, 6000, 0},
        {"2017: severance with a monthly pay of no tax bears none",
         2017, 5,
         [](CTarvCalc& c) {
             c.LStBemessungMonat = 900;
             c.LfdBezug = 900;
             c.Monatsentgelt = 900;
             c.GesAbfertigung2 = 2700;
         },
         0, 2700, 0},
        {"2013: BUAK holiday pay is taxed also for one not liable",
         2013, 7,
         [](CTarvCalc& c) {
             c.LStpflichtig = 0;
             c.SZVarTab000Buak = 1000;
             c.SVSZBuak = 170.70;
         },
         49.76, 829.30, 0},
        {"2012: settlement tax and fixed-rate kinds add up",
         2012, 9,
         [](CTarvCalc& c) {
             c.VergleichLSt = 45;
             c.SZVarTab200 = 500;
             c.AbfertigungBeguenstigt = 1000;
         },
         135, 1500, 0},
        {"2015: the tariff part of 2001 on is not taxed here and not in the base",
         2015, 9, [](CTarvCalc& c) { c.FrwAbfertigungTarif = 5000; }, 0, 0, 0},
        {"1997: the holiday compensation beyond the quarter by the tariff (as current pay of 15,000)",
         1997, 3,
         [](CTarvCalc& c) {
             c.UAUEUeberhang = 16000;
             c.SVSZUAUEUeberhang = 1000;
         },
         1785.7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month);
        c.inputs(calc);
        calc.CalcSZFreibetrag();
        calc.CalcLStSZ();
        ExpectCents(calc.LStSZ, c.lstSZ, "LStSZ");
        ExpectCents(calc.LStSZBemessung, c.bemessung, "LStSZBemessung");
        ExpectCents(calc.LStBemessungZusatz, c.zusatz, "LStBemessungZusatz");
    }
}

TEST(CTarvCalcSpecialPaymentTax, OldNoticeCompensationAtTheBurdenPercentage) {
    CTarvCalc calc = MakeMonth(1999, 10);
    // 20,000 tax on 100,000 after the flat allowances: 20 %.
    calc.BPLStbisher = 20000;
    calc.BPLStbgbisher = 100000 + static_cast<int>(calc.Sonderausgabenpauschale) + calc.Werbungskostenpauschale;
    calc.Belastungsprozentsatz = 20;
    calc.BPKueent = 10000;
    calc.SVZusatz4 = 1000;
    calc.CalcSZFreibetrag();
    calc.CalcLStSZ();
    ExpectCents(calc.LStSZBemKueent, 9000, "base");
    ExpectCents(calc.LStSZKueent, 1800, "tax");
    ExpectCents(calc.LStSZ, 1800, "LStSZ");
    EXPECT_EQ(calc.BelastungKueent, 10000) << "copies refilled from the inputs";
}

// From 2013 the regular and one-off special payments pay 6 %, 27 % and 35.75 % by where the month
// lies in the year's total; above 83,333 they go to current pay.
TEST(CTarvCalcSpecialPaymentTax, GraduatedRatesFrom2013) {
    struct Case {
        const char* name;
        int year, month;
        Inputs inputs;
        double lstSZ, bemessung, sechstelueberhang;
    };
    const Case cases[] = {
        // 30,000 - 620 - 1,546.54 SV = 27,833.46, placed from 620: 3,453.46 at 27 %, 24,380 at 6 %.
        {"2014: one payment of 30,000",
         2014, 6,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 30000;
             c.SZVarTab001 = 30000;
             c.SVSZSechstelRegulaer = 1546.54;
         },
         2395.23, 27833.46, 0},
        {"2012: the same before 2013 at 6 %",
         2012, 6,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 30000;
             c.SZVarTab001 = 30000;
             c.SVSZSechstelRegulaer = 1546.54;
         },
         1670.01, 27833.46, 0},
        {"2014: previous months reached the second step",
         2014, 11,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 40000;
             c.SZFixTab01 = 30000;
             c.SZFixTab04 = 1546.54;
             c.SZVarTab001 = 10000;
         },
         2700, 10000, 0},
        // 59,380 from 620: 10,000 at 35.75 %, 25,000 at 27 %, 24,380 at 6 %. The one-off kind with
        // SV as current pay has no payment and keeps the open 620 as a base of -620, which stays
        // out of the year's total.
        {"2015: 60,000 SV-free reaches the third step",
         2015, 6,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 60000;
             c.SZVarTab402 = 60000;
         },
         11787.80, 59380, 0},
        // 16,667 above 83,333 leaves; 82,713 pay 33,333 at 35.75 %, 25,000 at 27 %, 24,380 at 6 %.
        {"2016: 100,000 SV-free, the part above 83,333 goes to current pay",
         2016, 6,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 100000;
             c.SZVarTab402 = 100000;
         },
         20129.35, 82713, 16667},
        {"2014: previous months above 83,333, nothing this month",
         2014, 12,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 100000;
             c.SZFixTab01 = 90000;
         },
         0, 0, 0},
        {"2014: previous months above 83,333: the regular payment goes to current pay, no more",
         2014, 12,
         [](CTarvCalc& c) {
             c.SZFixTab00 = 100000;
             c.SZFixTab01 = 90000;
             c.SZVarTab001 = 5000;
         },
         0, 0, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month);
        c.inputs(calc);
        calc.CalcSZFreibetrag();
        calc.CalcLStSZ();
        ExpectCents(calc.LStSZ, c.lstSZ, "LStSZ");
        ExpectCents(calc.LStSZBemessung, c.bemessung, "LStSZBemessung");
        ExpectCents(calc.Sechstelueberhang, c.sechstelueberhang, "Sechstelueberhang");
    }
}

TEST(CTarvCalcSpecialPaymentTax, KindsShareOneGraduatedRate) {
    CTarvCalc calc = MakeMonth(2014, 6);
    calc.SVSZBemessung = 20000;
    calc.SZFixTab00 = 40000;
    calc.SZVarTab001 = 20000;
    calc.SVSZSechstelRegulaer = 1546.54;
    calc.SZVarTab401 = 10000;
    calc.SVEinmaligLfdAnteil = 500;
    calc.CalcSZFreibetrag();
    calc.CalcLStSZ();
    // 17,833.46 + 9,500 = 27,333.46 from 620: 2,953.46 at 27 %, 24,380 at 6 % = 2,260.23.
    ExpectCents(calc.LStSZBemRegulaer, 17833.46, "regular base");
    ExpectCents(calc.LStSZBemEinmaligSVLfd, 9500, "one-off base");
    ExpectCents(calc.LStSZRegulaer, 1474.67, "regular tax");
    ExpectCents(calc.LStSZEinmaligSVLfd, 785.56, "one-off tax");
    ExpectCents(calc.LStSZ, 2260.23, "LStSZ");
    EXPECT_NEAR(calc.CalcSZSteuersatz(), 2260.23 / 27333.46 * 100, 1e-9);
}

TEST(CTarvCalcSpecialPaymentTax, RateMovesTheExcessOutOfTheOneOffPaymentsFirst) {
    CTarvCalc calc = MakeMonth(2016, 6);
    calc.SZFixTab00 = 100000;
    calc.SZVarTab402 = 100000;
    calc.CalcSZFreibetrag();
    calc.CalcLStSZ();
    ExpectCents(calc.UeberhangSZVarTab402, 16667, "surplus of the SV-free payment");
    ExpectCents(calc.UeberhangSZ, 0, "regular surplus");
    ExpectCents(calc.LStSZBemEinmaligSVFrei, 82713, "base left");
}

// The whole month: salaried, June 2018, 3,000.00 gross, annual sixth 6,000.00 entered, no e-card
// fee, holiday pay of 3,000.00 as the first special payment of the year.
TEST(CTarvCalcSpecialPaymentTax, HolidayPayInTheMonthlyRun) {
    CTarvCalc calc = MakeMonth(2018, 6);
    calc.eCardAnzahl = 0;
    calc.Bezug = 3000;
    calc.SZFixTab00 = 6000;
    calc.SZVarTab000 = 3000;
    calc.CalcMonat();
    ExpectCents(calc.SVSZ, 513.60, "SV on the holiday pay");
    ExpectCents(calc.LStSZ, 111.98, "wage tax on it: (3,000 - 620 - 513.60) x 6 %");
    ExpectCents(calc.LStSZBemessung, 1866.40, "its base");
}

// A regular special payment above 83,333: the SV within the sixth follows every move, and the
// part left in the sixth lands at the last step.
TEST(CTarvCalcSpecialPaymentTax, RegularPaymentAboveTheLastStepInTheMonthlyRun) {
    CTarvCalc calc = MakeMonth(2016, 11);
    calc.eCardAnzahl = 0;
    calc.Bezug = 5000;
    calc.SZFixTab00 = 100000;
    calc.SZVarTab001 = 100000;
    calc.CalcMonat();
    EXPECT_NEAR(calc.LStSZBemRegulaer, 82713, 0.02);
    ExpectCents(calc.LStSZ, 20129.35, "33,333 at 35.75 %, 25,000 at 27 %, 24,380 at 6 %");
    EXPECT_NEAR(calc.UeberhangSZ + calc.LStSZBemRegulaer + 620 + calc.SVSZSechstelRegulaer, 100000, 0.02);
    EXPECT_NEAR(calc.Sechstelueberhang, calc.UeberhangSZ, 0.005);
}
