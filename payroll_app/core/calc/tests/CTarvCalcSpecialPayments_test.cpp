/*
 * Checks the steps of CTarvCalc that deal with special payments: the sums of the month, the annual
 * sixth with its surplus, and the SV on these payments. A test enters a month's inputs by field
 * name, runs the step in question and compares the fields it leaves behind. Because the steps run
 * outside the full monthly run, bases such as SVSZBemessung and SVBemessungLfd are entered by
 * hand. CalcSVSZ is tested for the SV alone, while CalcSZSV also splits it at the sixth and adds
 * the SV of settlement and notice compensation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"

// SV symbol 0 is the salaried employee.

using calc_test::ExpectFields;
using calc_test::kCent;
using calc_test::MonthWith;
using calc_test::SetFields;

TEST(CTarvCalcSpecialPayments, SumsOfTheMonthByEra) {
    struct Case {
        const char* name;
        int year;
        // Since no two subsets of powers of two have the same sum, a wrong total also tells what
        // is wrong: 2017 expects 1,935, and a result of 911 would mean that the 1,024 of
        // SZVarTab000Buak was left out.
        double sum;
    };
    // Each amount a power of two, so that the sum names the amounts it took.
    const Case cases[] = {
        {"2000: holiday compensation within and above the quarter", 2000, 1 + 2 + 4 + 8 + 16 + 32 + 64},
        {"2017: holiday compensation from 2001 and the BUAK amounts", 2017, 1 + 2 + 4 + 8 + 128 + 256 + 512 + 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthWith(c.year, 6,
                                   {{"SZVarTab000", 1},
                                    {"SZVarTab001", 2},
                                    {"VergleichBetrag", 4},
                                    {"AbfertigungBeguenstigt", 8},
                                    {"UAUEJahresviertel", 16},
                                    {"UAUEUeberhang", 32},
                                    {"BPKueent", c.year < 2001 ? 64 : 0},
                                    {"ErsatzBrutto2Bezug", 128},
                                    {"BuakSvDn", 256},
                                    {"BuakSvDnSz", 512},
                                    {"SZVarTab000Buak", 1024}});
        // All amounts but BPKueent are entered in both years, so the step has to choose by year:
        // ErsatzBrutto2Bezug and the BUAK amounts must stay out of 2000, the two UAUE amounts out
        // of 2017.
        calc.CalcSZSummen();
        EXPECT_NEAR(calc.SZAnteilMonat, c.sum, kCent);
    }
}

// The base is the smaller of two values: the current part, 100,000 - 20,000 = 80,000, and the
// monthly maximum scaled by days, 42,600 x days / 30. 15 days give 21,300; 90 days would allow
// 127,800, so the 80,000 stay whole.
TEST(CTarvCalcSpecialPayments, OldNoticeCompensationBaseIsCappedByItsDays) {
    struct Case {
        const char* name;
        int bpTage;
        double zusatz4;
        // The days the step works with, not those entered: 0 turns into 30, which gives the first
        // row a full month's maximum instead of a base of zero.
        int tage;
    };
    // 1999: maximum base 42,600 a month; 100,000 with a special share of 20,000.
    const Case cases[] = {
        {"no days count as a month", 0, 42600, 30},
        {"15 days: half the maximum", 15, 21300, 15},
        {"90 days: the current part whole", 90, 80000, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthWith(1999, 6,
                                   {{"BPKueent", 100000},
                                    {"BPKueentszanteil", 20000},
                                    {"BPLStbisher", 60000},
                                    {"BPLStbgbisher", 300000},
                                    {"BPTage", c.bpTage}});
        calc.CalcSZSummen();
        EXPECT_NEAR(calc.SVBemessungZusatz4, c.zusatz4, kCent);
        EXPECT_EQ(calc.BelastungTage, c.tage);
        // Both day fields have to carry the corrected count, so an entered 0 shows up as 30 in
        // each of them.
        EXPECT_EQ(calc.KueentAltTage, c.tage);
        // The copies of the inputs that the old notice compensation's steps read.
        ExpectFields(calc, {{"BelastungKueent", 100000},
                            {"BelastungKueentszanteil", 20000},
                            {"BelastungLStbisher", 60000},
                            {"BelastungLStbgbisher", 300000}});
    }
}

// The surplus is what earlier months and this month pay together beyond the sixth, less the
// surplus already counted, and it stays between zero and this month's payments. With 3,000 before,
// 3,000 now and a sixth of 5,000 it is 1,000; 400 counted earlier leave 600. With a sixth of 1,000
// and 6,000 before, the sum would be 8,000 above, but only this month's 3,000 count.
TEST(CTarvCalcSpecialPayments, AnnualSixthAndItsSurplus) {
    struct Case {
        const char* name;
        int year, buak;
        double sechstel, vormonate, ueberhangVormonate;
        // The rows are filled by position, so a new field here shifts every value after it. In the
        // results, sechstelueberhang is the sum of the regular surplus and that of the 401 kind.
        double urlaub, weihnacht, einmaligSVLfd, ersatzLfd;
        double ueberhang, ueberhang401, sechstelueberhang, ersatzSechstel;
    };
    const Case cases[] = {
        {"June: holiday pay within the sixth", 2017, 0, 5000, 0, 0, 3000, 0, 0, 0, 0, 0, 0, 0},
        {"November: Christmas pay 1,000 above", 2017, 0, 5000, 3000, 0, 0, 3000, 0, 0, 1000, 0, 1000, 0},
        {"surplus of earlier months counts once", 2017, 0, 5000, 3000, 400, 0, 3000, 0, 0, 600, 0, 600, 0},
        {"surplus never above the month's payments", 2017, 0, 1000, 6000, 0, 0, 3000, 0, 0, 3000, 0, 3000, 0},
        {"BUAK: half the sixth", 2017, 1, 10000, 3000, 0, 0, 3000, 0, 0, 1000, 0, 1000, 0},
        {"without BUAK the same is within", 2017, 0, 10000, 3000, 0, 0, 3000, 0, 0, 0, 0, 0, 0},
        {"one-off payment after a full sixth", 2017, 0, 5000, 5000, 0, 0, 0, 800, 0, 0, 800, 800, 0},
        {"holiday compensation widens the sixth", 2017, 0, 5000, 3000, 0, 0, 3000, 0, 6000, 0, 0, 0, 1000},
        {"holiday compensation before 2001 does not", 2000, 0, 5000, 3000, 0, 0, 3000, 0, 6000, 1000, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh calculator, so no surplus or sixth is carried over from the
        // row before.
        CTarvCalc calc = MonthWith(c.year, 6,
                                   {{"Buak", c.buak},
                                    {"SZFixTab00", c.sechstel},
                                    {"SZFixTab01", c.vormonate},
                                    {"SZFixTab02", c.ueberhangVormonate},
                                    {"SZVarTab000", c.urlaub},
                                    {"SZVarTab001", c.weihnacht},
                                    {"SZVarTab401", c.einmaligSVLfd},
                                    {"ErsatzBrutto1Bezug", c.ersatzLfd}});
        // The holiday compensation adds a sixth of itself: 6,000 / 6 = 1,000 lifts the 5,000 to
        // 6,000, which just holds the 3,000 + 3,000. In 2000 nothing is added and 1,000 stay
        // above. With the Buak flag, 10,000 count as 5,000.
        calc.CalcSechstel();
        ExpectFields(calc, {{"UeberhangSZ", c.ueberhang},
                            {"UeberhangSZVarTab401", c.ueberhang401},
                            {"Sechstelueberhang", c.sechstelueberhang},
                            {"ErsatzSechstel", c.ersatzSechstel}});
    }
}

TEST(CTarvCalcSpecialPayments, OneOffKindsFillWhatIsLeftOfTheSixthInTurn) {
    // 1,000 of the sixth is left: the SV-current kind (500) fits, 500 of the SV-free kind
    // (1,000) fit, its other 500 and the whole 302 kind (700) lie above.
    CTarvCalc calc = MonthWith(2017, 11,
                               {{"SZFixTab00", 6000},
                                {"SZFixTab01", 5000},
                                {"SZVarTab401", 500},
                                {"SZVarTab402", 1000},
                                {"SZVarTab302", 700}});
    calc.CalcSechstel();
    // The total alone would not show the order: 2,200 paid into a room of 1,000 leave 1,200 above
    // in any case. If the 302 kind came first, its 700 would fit and the surplus would fall on the
    // other kinds, so the single fields are compared as well.
    ExpectFields(calc, {{"UeberhangSZ", 0},
                        {"UeberhangSZVarTab401", 0},
                        {"UeberhangSZVarTab402", 500},
                        {"UeberhangSZVarTab302", 700},
                        {"Sechstelueberhang", 1200}});
}

// The year's maximum is twice the monthly one, 2 x 4,980 = 9,960, less what earlier months used.
// The regular payments fill this room first; after 9,000 the 302 kind finds 960 of its 2,000, and
// after 9,500 the part-time part finds 460 of its 1,000.
TEST(CTarvCalcSpecialPayments, AnnualMaximumOfTheSvBase) {
    struct Case {
        const char* name;
        double weihnacht, vormonate, tab302, altersteilzeit;
        // The 460 of the part-time part appear in atz only: gesamt stays at 9,500 and svsz at
        // 9,500 x 17.12 % = 1,626.40. The 302 kind, by contrast, counts in both.
        double regulaer, bem302, atz, gesamt, svsz;
    };
    // 2017, white-collar symbol: maximum base 4,980 a month, SV on special payments 17.12 %.
    const Case cases[] = {
        {"12,000 stop at 9,960", 12000, 0, 0, 0, 9960, 0, 0, 9960, 1705.15},
        {"previous months used 4,000", 12000, 4000, 0, 0, 5960, 0, 0, 5960, 1020.35},
        {"previous months used it all", 3000, 10000, 0, 0, 0, 0, 0, 0, 0},
        {"Christmas pay within", 3000, 0, 0, 0, 3000, 0, 0, 3000, 513.60},
        {"the 302 kind takes what is left", 9000, 0, 2000, 0, 9000, 960, 0, 9960, 1705.15},
        {"part-time-before-retirement part shares the room", 9500, 0, 0, 1000, 9500, 0, 460, 9500, 1626.40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SVSZBemessung influences the rate, as a low base lowers the unemployment share. The rows
        // enter at least 3,000, so the full 17.12 % applies even where the annual maximum leaves
        // no base.
        CTarvCalc calc = MonthWith(2017, 12,
                                   {{"SZVarTab001", c.weihnacht},
                                    {"SZFixTab03", c.vormonate},
                                    {"SZVarTab302", c.tab302},
                                    {"SZAltersteilzeit", c.altersteilzeit},
                                    {"SVSZBemessung", c.weihnacht + c.tab302}});
        calc.CalcSZSV();
        ExpectFields(calc, {{"SVSZBemessungRegulaer", c.regulaer},
                            {"SVSZBemessungVarTab302", c.bem302},
                            {"SVSZBemessungATZ", c.atz},
                            {"SVSZBemessungGesamt", c.gesamt},
                            {"SVSZ", c.svsz}});
    }
}

// The base joins two inputs, 600 + 400 = 1,000. As the month has no other special payment, the
// whole SVSZ must equal the BUAK share.
TEST(CTarvCalcSpecialPayments, BuakSpecialPaymentsHaveTheirOwnBaseFrom2010) {
    struct Case {
        const char* name;
        int year;
        double bemBuak, svBuak;
    };
    // 1,000 of BUAK special pay at 17.12 % in 2017; before 2010 the base does not exist.
    const Case cases[] = {
        {"2017", 2017, 1000, 171.20},
        {"2009: no BUAK base yet", 2009, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entered 5,000 keep the rate at 17.12 %. With only the 1,000 of the payment as
        // SVSZBemessung, the lower unemployment share would apply and the result would not be
        // 171.20.
        CTarvCalc calc =
            MonthWith(c.year, 6, {{"BuakBezugSz", 600}, {"SZVarTab000Buak", 400}, {"SVSZBemessung", 5000}});
        calc.CalcSVSZ();
        ExpectFields(calc, {{"SVSZBemessungBuak", c.bemBuak}, {"SVSZBuak", c.svBuak}, {"SVSZ", c.svBuak}});
    }
}

// For this symbol the ordinary SV is worked out but not withheld: it survives only in the copy
// SVSZRegulaerPauschaliert, and the regular and total bases are cleared. What remains is the
// difference to the full rate, 141.20 - 171.20 = -30, or zero when no reduction applies.
TEST(CTarvCalcSpecialPayments, FlatRateSymbolKeepsOnlyTheUnemploymentReduction) {
    struct Case {
        const char* name;
        double svszBemessung;
        double svsz, kopie;
    };
    // Symbol 130 in 2017: 1,000 of Christmas pay. Up to 1,342 the unemployment share is 3
    // points lower: the employee gets 30 back and the copy keeps 14.12 % of 1,000.
    const Case cases[] = {
        {"low base: the reduction as a credit", 1000, -30.00, 141.20},
        {"higher base: nothing", 2000, 0, 171.20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = calc_test::MakeMonth(2017, 12, 130);
        SetFields(calc, {{"SZVarTab001", 1000}, {"SVSZBemessung", c.svszBemessung}});
        calc.CalcSVSZ();
        ExpectFields(calc, {{"SVSZ", c.svsz},
                            {"SVSZRegulaer", c.svsz},
                            {"SVSZRegulaerPauschaliert", c.kopie},
                            {"SVSZBemessungRegulaer", 0},
                            {"SVSZBemessungGesamt", 0}});

        // The settlement's and the notice compensation's special SV are added as for every symbol.
        calc.VergleichSVSZ = 20;
        calc.KueentSVSZ = 50;
        // CalcSZSV works out the SV again on the same calculator and must replace the first
        // result, not add to it: -30 + 20 + 50 = 40, where a doubled credit would give 10.
        calc.CalcSZSV();
        EXPECT_NEAR(calc.SVSZ, c.svsz + 70, kCent);
        // The credit does not enter the SV within the sixth, the amount that the wage tax on
        // special payments deducts from its base.
        EXPECT_NEAR(calc.SVSZSechstelRegulaer, 0, kCent);
    }
}

TEST(CTarvCalcSpecialPayments, SvWithinAndAboveTheSixth) {
    // 2017: sixth 5,000, holiday pay 3,000 counted before, Christmas pay 3,000: 2,000 of it lie
    // within the sixth, 1,000 above; 17.12 % on each.
    CTarvCalc calc = MonthWith(
        2017, 11, {{"SZFixTab00", 5000}, {"SZFixTab01", 3000}, {"SZVarTab001", 3000}, {"SVSZBemessung", 3000}});
    // CalcSechstel is not called before: CalcSZSV finds the 2,000 left in the sixth from the
    // entered amounts itself.
    calc.CalcSZSV();
    // The two parts have to add up to the whole: 342.40 + 171.20 = 513.60.
    ExpectFields(calc, {{"SVSZSechstelBemRegulaer", 2000},
                        {"SVSZSechstelRegulaer", 342.40},
                        {"SVSZRegulaer", 513.60},
                        {"SVSZUeberhangRegulaer", 171.20},
                        {"SVSZ", 513.60}});
}

// The room for the one-off payment is the month's maximum less the current base, 4,980 - 4,000 =
// 980, and 980 x 18.12 % = 177.58. The SV on the full 2,000 is not computed here but entered as
// SVZusatz1; the step only divides it, so both results add up to 362.40.
TEST(CTarvCalcSpecialPayments, OneOffPaymentWithSvAsCurrentPay) {
    struct Case {
        const char* name;
        int svTage;
        double anteil, ueberhang;
    };
    // 2017, 18.12 %: current base 4,000 and a one-off 2,000 fill the month's maximum 4,980; the
    // 980 that fit pay 177.58 as current pay, the rest of the 362.40 stays special.
    const Case cases[] = {
        {"a whole month", 30, 177.58, 184.82},
        {"no SV days: nothing fits, no division", 0, 0, 362.40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthWith(2017, 6,
                                   {{"SVTage", c.svTage},
                                    {"SVBemessungLfd", 4000},
                                    {"SZVarTab401", 2000},
                                    {"SVZusatz1", 362.40},
                                    {"SVBemessung", 6000}});
        calc.CalcSVEinmaligLfd();
        // Checked first and as a hard stop, because a division by zero days would give a value
        // that is not finite, and the comparisons below would then say little about the cause.
        ASSERT_TRUE(std::isfinite(calc.SVEinmaligLfdAnteil));
        EXPECT_NEAR(calc.SVEinmaligLfdAnteil, c.anteil, kCent);
        EXPECT_NEAR(calc.SVSZUeberhangEinmalig, c.ueberhang, kCent);
    }
}

// The base is rounded before the rate is applied: 16.65 % of 10,000 is 1,665, while the unrounded
// 10,000.40 would give 1,665.07.
TEST(CTarvCalcSpecialPayments, SchillingPeriodsRoundToWholeSchillings) {
    // 1999, 16.65 %: 10,000.40 of Christmas pay is a base of 10,000.
    CTarvCalc calc = MonthWith(1999, 11, {{"SZVarTab001", 10000.40}, {"SVSZBemessung", 10000.40}});
    calc.CalcSVSZ();
    EXPECT_NEAR(calc.SVSZBemessungRegulaer, 10000, kCent);
    EXPECT_NEAR(calc.SVSZRegulaer, 1665, kCent);
}
