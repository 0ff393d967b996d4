#include <gtest/gtest.h>

#include <array>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"

using calc_test::MakeMonth;

namespace {

using ByRate = std::array<double, 6>;  // rates 0, 3, 2, 1, 1.2, 0.2

}  // namespace

TEST(CTarvCalcFlatRate, FlatRateSymbolsByPeriod) {
    struct Case {
        const char* name;
        int year, code;
        int pauschaliert;
        double faktor;
    };
    const Case cases[] = {
        {"45 in 2003", 2003, 45, 0, 1.0},  {"45 in 2004", 2004, 45, 1, 1.17}, {"44 in 2015", 2015, 44, 1, 1.17},
        {"180 in 1996", 1996, 180, 1, 1.17}, {"130 in 2017", 2017, 130, 1, 1.17}, {"20 in 2017", 2017, 20, 0, 1.0},
        {"user symbol", 2017, 1001, 0, 1.0},
    };
    const calc_test::FakeEnvironment env({}, UserSvSymbol{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 3, c.code, &env);
        EXPECT_EQ(calc.IsSVPauschaliert(), c.pauschaliert);
        EXPECT_DOUBLE_EQ(calc.GetSVPauschFaktor(), c.faktor);
    }
}

TEST(CTarvCalcAvMinderung, SlicesOfPayBeyondTheMonth) {
    struct Case {
        const char* name;
        int abrbis;
        double kueent, kueentTage, ersatz;
        int ersatzTage;
        double base;
        double svBemessung, betrag, kueentBetrag;
        ByRate ersatzTeil, kueentTeil;
        std::array<double, 5> bemessung;  // rates 3, 2, 1, 1.2, 0.2
    };
    const Case cases[] = {
        {"nothing beyond the month", 30, 0, 0, 0, 0, 2500, 2500, 0, 0, {}, {}, {}},
        // 3,000 (no reduction) and 1,500 (1 point) after a base without reduction.
        {"holiday compensation 4,500 over 45 days", 30, 0, 0, 4500, 45, 2500, 2500, 15.00, 0,
         {3000, 0, 0, 1500, 0, 0}, {}, {0, 0, 1500, 0, 0}},
        {"notice 1,200 over 40 days from the 20th", 20, 1200, 40, 0, 0, 2500, 2800, 0, 27.00,
         {}, {0, 900, 0, 0, 0, 0}, {900, 0, 0, 0, 0}},
        {"notice 2,100 over 70 days from the 20th", 20, 2100, 70, 0, 0, 2500, 2800, 0, 54.00,
         {}, {0, 1800, 0, 0, 0, 0}, {1800, 0, 0, 0, 0}},
        // 5 notice days fit; 10 of the 20 holiday days fall into the month, 500 form one slice.
        {"notice fits, holiday compensation after it", 20, 150, 5, 1000, 20, 2000, 2650, 15.00, 0,
         {0, 500, 0, 0, 0, 0}, {}, {500, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(2017, 6, 20);
        calc.Abrbis = c.abrbis;
        calc.KueentSVBemessung = c.kueent;
        calc.KueentTage = c.kueentTage;
        calc.ErsatzBrutto1Bezug = c.ersatz;
        calc.ErsatzSVTage = c.ersatzTage;
        calc.SVBemessung = c.base;
        calc.CalcAVMinderung();
        EXPECT_NEAR(calc.SVBemessung, c.svBemessung, 0.005);
        EXPECT_NEAR(calc.AVMinderungBetrag, c.betrag, 0.005);
        EXPECT_NEAR(calc.AVMinderungKueentBetrag, c.kueentBetrag, 0.005);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(calc.AVMinderungErsatz[i], c.ersatzTeil[i], 0.005) << "rate slot " << i;
            EXPECT_NEAR(calc.AVMinderungKueentTeil[i], c.kueentTeil[i], 0.005) << "rate slot " << i;
        }
        for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(calc.AVMinderungBemessung[i], c.bemessung[i], 0.005);
    }
}

TEST(CTarvCalcAvMinderung, RunsAgainFromZero) {
    CTarvCalc calc = MakeMonth(2017, 6, 20);
    calc.ErsatzBrutto1Bezug = 4500;
    calc.ErsatzSVTage = 45;
    calc.SVBemessung = 2500;
    calc.CalcAVMinderung();
    calc.CalcAVMinderung();
    EXPECT_NEAR(calc.AVMinderungBetrag, 15.00, 0.005);
    EXPECT_NEAR(calc.AVMinderungErsatz[0], 3000, 0.005);
}

TEST(CTarvCalcAvMinderung, HolidayCompensationWithoutDaysJoinsTheNoticeSlice) {
    CTarvCalc calc = MakeMonth(2017, 6, 20);
    calc.Abrbis = 20;
    calc.KueentSVBemessung = 1200;
    calc.KueentTage = 40;
    calc.ErsatzBrutto1Bezug = 300;
    calc.ErsatzSVTage = 0;
    calc.SVBemessung = 2500;
    calc.CalcAVMinderung();
    // One slice of 900 + 300 = 1,200 with 3 points; the holiday part gets 3 points against m = 0.
    EXPECT_NEAR(calc.AVMinderungErsatz[1], 300, 0.005);
    EXPECT_NEAR(calc.AVMinderungKueentTeil[1], 900, 0.005);
    EXPECT_NEAR(calc.AVMinderungBetrag, 9.00, 0.005);
}
