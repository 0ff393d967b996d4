/*
 * Checks the payments due when an employment ends: severance, social plan, pension settlement,
 * notice compensation and settlement, on both sides of the dates at which their rules change. A
 * test builds one month, writes the inputs into the calculator's fields, runs a single step and
 * compares the fields which that step leaves behind. Later steps build on earlier ones:
 * CalcAbfertigung shares out the quarter-year base before the social plan and the pension
 * settlement are taxed, and CalcVergleich adds its days before CalcBemessungen forms the
 * contributions. Several tests run a step on totals that are already filled, because a step has to
 * replace old results and not add to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"

using calc_test::ExpectFields;
using calc_test::kCent;
using calc_test::MakeMonth;
using calc_test::MonthWith;
using calc_test::RoundRateSymbol;
using calc_test::SetFields;

namespace {

// Passed to MakeMonth together with an environment from RoundRateSymbol, so that the expected SV
// follows from round rates chosen in the test, such as 20 %, and not from the statutory rates of
// the year.
constexpr int kUserCode = 1001;

// Pay of 1,000 up to the 15th of June 2017 beside a settlement of 3,000 for 60 days.
CTarvCalc HalfMonthWithASettlement() {
    CTarvCalc calc = MakeMonth(2017, 6);
    // The period has to be set before CalcVergleich runs, since the setter counts the days afresh
    // and the settlement's days go on top of them.
    calc.SetAbrechnungsbistag(15);
    SetFields(calc, {{"Bezug", 1000}, {"Vergleichlfdbezug", 3000}, {"Vergleichtage", 60}});
    // Callers get the month with the settlement already counted: 15 days of pay and 60 of
    // settlement are 75 SV days. The tests that remove it or count the days again start from
    // there.
    calc.CalcVergleich();
    return calc;
}

}  // namespace

// --- Severance ---

TEST(CTarvCalcSeverance, MonthlyPaysByYearsOfService) {
    struct Case {
        int jahre;
        int monate;
    };
    // The number of monthly pays rises at 3, 5, 10, 15, 20 and 25 years. The rows with 2, 4, 14
    // and 24 years sit just below a step and would fail if a limit moved by one year.
    const Case cases[] = {{2, 0},  {3, 2},  {4, 2},  {5, 3},   {10, 4}, {14, 4},
                          {15, 6}, {20, 9}, {24, 9}, {25, 12}, {40, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.jahre) + " years");
        // A quarter-year base of 9,000 is 3,000 a month.
        CTarvCalc calc =
            MonthWith(2017, 6, {{"Jahrebisher", c.jahre - 1}, {"Jahreaktuell", 1}, {"Jahresviertel", 9000}});
        // The years are split over two fields, so the step has to add them: 3 years arrive as 2 +
        // 1 and give 2 monthly pays, 2 x 3,000 = 6,000.
        calc.CalcAbfertigung();
        EXPECT_EQ(calc.AbfertigungMonate, c.monate);
        EXPECT_NEAR(calc.AbfertigungAnspruch, 3000.0 * c.monate, kCent);
    }
}

// The voluntary severance fills the quarter first, then what is left of the statutory entitlement,
// and the remainder goes to the tariff. With 6,000 of statutory severance paid, 20,000 splits into
// 9,000, then 12,000 - 6,000 = 6,000, then 5,000.
TEST(CTarvCalcSeverance, VoluntarySeveranceWithinTheQuarterAndTheEntitlement) {
    struct Case {
        const char* name;
        // Inputs: the voluntary severance, the statutory severance paid now and the severance
        // received earlier. The last two both reduce the entitlement of 12,000, so 6,000 of each
        // leaves nothing of it.
        double frw, gesetzlich, erhalten;
        double viertel, anspruch, tarif, beguenstigt;
    };
    // 2017, quarter-year base 9,000, ten years: an entitlement of 4 x 3,000.
    const Case cases[] = {
        {"within the quarter", 6000, 0, 0, 6000, 0, 0, 6000},
        {"beyond it, within the entitlement", 20000, 0, 0, 9000, 11000, 0, 20000},
        {"statutory severance paid uses the entitlement", 20000, 6000, 0, 9000, 6000, 5000, 15000},
        {"severance received before uses the rest", 20000, 6000, 6000, 9000, 0, 11000, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthWith(2017, 6,
                                   {{"Jahrebisher", 10},
                                    {"Jahresviertel", 9000},
                                    {"FrwAbfertigung", c.frw},
                                    {"GesAbfertigung2", c.gesetzlich},
                                    {"ErhalteneAbfertigung", c.erhalten}});
        calc.CalcAbfertigung();
        // The favoured amount is the sum of the quarter part and the entitlement part, so in each
        // row it and the tariff part add up to the voluntary severance again. FrwAbfertigungRest
        // has to agree with the tariff part.
        ExpectFields(calc, {{"FrwAbfertigungViertel", c.viertel},
                            {"FrwAbfertigungAnspruch", c.anspruch},
                            {"FrwAbfertigungTarif", c.tarif},
                            {"FrwAbfertigungRest", c.tarif},
                            {"AbfertigungBeguenstigt", c.beguenstigt}});
    }
}

// Both caps follow the maximum base of the month. March 2014: the quarter is 9 x 4,530 = 40,770
// and the entitlement 12 x 13,590 = 163,080, so 250,000 - 203,850 = 46,150 goes to the tariff.
// Without the caps 60,000 + 240,000 would cover the whole amount.
TEST(CTarvCalcSeverance, CapsOnTheQuarterAndTheEntitlementFromMarch2014) {
    struct Case {
        const char* name;
        int year, month;
        double rest, anspruch, viertel, tarif;
    };
    // Quarter-year base 60,000 (20,000 a month), 25 years (12 monthly pays), voluntary severance
    // 250,000. From March 2014 the quarter is at most 9 x 4,530 and each monthly pay 3 x 4,530.
    const Case cases[] = {
        {"December 2013", 2013, 12, 60000, 240000, 60000, 0},
        {"February 2014", 2014, 2, 60000, 240000, 60000, 0},
        {"March 2014", 2014, 3, 40770, 163080, 40770, 46150},
        {"June 2015 (maximum base 4,650)", 2015, 6, 41850, 167400, 41850, 40750},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month);
        SetFields(calc, {{"Jahrebisher", 25}, {"Jahresviertel", 60000}, {"FrwAbfertigung", 250000}});
        calc.CalcAbfertigung();
        // JahresviertelRest shows the quarter after its cap, before the voluntary severance uses
        // it up. What does not go to the tariff has to be favoured in full.
        ExpectFields(calc, {{"JahresviertelRest", c.rest},
                            {"AbfertigungAnspruch", c.anspruch},
                            {"FrwAbfertigungViertel", c.viertel},
                            {"FrwAbfertigungTarif", c.tarif},
                            {"AbfertigungBeguenstigt", 250000 - c.tarif}});
    }
}

// The quarter is used up in a fixed order: holiday compensation (2000 only), voluntary severance,
// social plan, pension settlement. For 2000 that is 9,000 - 1,000 - 2,000 - 4,000 = 2,000, so
// 2,000 of the pension settlement falls within it and 3,000 beyond.
TEST(CTarvCalcSeverance, SocialPlanAndPensionSettlementShareWhatIsLeftOfTheQuarter) {
    struct Case {
        const char* name;
        int year;
        double rest, sozialplanViertel, nachSozialplan, pensionViertel, pensionUeber;
    };
    // Quarter 9,000, holiday compensation within it 1,000, voluntary severance 2,000, social plan
    // 4,000, pension settlement 5,000. Before 2001 the holiday compensation and the pension
    // settlement share the quarter; later neither does.
    const Case cases[] = {
        {"2000", 2000, 8000, 4000, 2000, 2000, 3000},
        {"2017", 2017, 9000, 4000, 0, 0, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthWith(c.year, 6,
                                   {{"Jahresviertel", 9000},
                                    {"UAUEJahresviertel", 1000},
                                    {"FrwAbfertigung", 2000},
                                    {"Sozialplan", 4000},
                                    {"Pensionsabfindung", 5000}});
        calc.CalcAbfertigung();
        // In 2017 the quarter still has 9,000 - 2,000 - 4,000 = 3,000 unused, yet
        // ViertelNachSozialplan is expected to be 0, because the pension settlement may no longer
        // draw on it.
        ExpectFields(calc, {{"JahresviertelRest", c.rest},
                            {"ViertelNachAbfertigung", c.rest - 2000},
                            {"SozialplanViertel", c.sozialplanViertel},
                            {"SozialplanUeberViertel", 0},
                            {"ViertelNachSozialplan", c.nachSozialplan},
                            {"PensionsabfindungViertel", c.pensionViertel},
                            {"PensionsabfindungUeberViertel", c.pensionUeber}});
    }
}

// --- Social plan and pension settlement ---

TEST(CTarvCalcSocialPlan, SixPercentWithinTheQuarterAndHalfTheTariffBeyond) {
    struct Case {
        const char* name;
        // tarifAlt switches the same year to the older table. The two 2012 rows differ in nothing
        // else: half of 36.5 % of 9,000 is 1,642.50 by the newer one, and the older gives
        // 1,916.70.
        int year, tarifAlt;
        double jahresviertel, sozialplan;
        double steuer, tarif, tarifAltTeil;
    };
    // The limit applies to the part beyond the quarter. Of 34,000 with 4,000 of quarter, 30,000
    // lies beyond it: 22,000 is taxed by the table and 8,000 is left over. The tax is 240 + 3,150
    // / 2 = 1,815.
    const Case cases[] = {
        // 4,000 at 6 % and half the 2016 table on 6,000, which is 0 below 11,000.
        {"2017: 10,000 with 4,000 of quarter", 2017, 0, 4000, 10000, 240.0, 0, 0},
        // Half of 25 % of 1.13 adds 0.14125: the tax keeps one decimal.
        {"2017: tax in one decimal", 2017, 0, 4000, 15001.13, 240.1, 0, 0},
        // 22,000 by the table (3,150), the 8,000 beyond with current pay.
        {"2017: beyond the limit of 22,000", 2017, 0, 4000, 34000, 1815.0, 8000, 0},
        {"2012: the 2009 table", 2012, 0, 0, 20000, 1642.5, 0, 0},
        {"2012 with the old tariff: the 2005 table", 2012, 1, 0, 20000, 1916.7, 0, 0},
        // Schilling 2000: the table of 2000 on the limit of 300,000, the rest kept apart.
        {"2000: beyond the limit", 2000, 0, 0, 350000, 36250.0, 0, 50000},
        {"1999: the brackets of 1996", 1999, 0, 0, 100000, 8000.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthWith(
            c.year, 6, {{"TarifAlt", c.tarifAlt}, {"Jahresviertel", c.jahresviertel}, {"Sozialplan", c.sozialplan}});
        // Has to run before the tax: it splits the social plan into the part within the quarter,
        // taxed at 6 %, and the part beyond it, taxed at half the tariff.
        calc.CalcAbfertigung();
        EXPECT_NEAR(calc.CalcLStSozialplan(calc.Sozialplan), c.steuer, kCent);
        // The amount above the limit lands in one of two fields, by period: SozialplanTarif in
        // 2017, SozialplanTarifAlt in 2000. The other has to stay 0, or the same money would be
        // taxed twice.
        ExpectFields(calc, {{"SozialplanTarif", c.tarif}, {"SozialplanTarifAlt", c.tarifAltTeil}});
    }
}

// From 2001 the limit decides over the whole amount: 13,000 in 2017 gets no half rate at all and
// goes to the tariff in full. In 2001 a quarter of such an amount stays tax-free, 37,500 of
// 150,000.
TEST(CTarvCalcSocialPlan, PensionSettlementByLimitAndPeriod) {
    struct Case {
        const char* name;
        int year;
        double jahresviertel, abfindung, sv;
        double steuer, tarif, frei;
    };
    // The limit is compared with the amount after its SV. 12,400 alone would exceed 12,000, but
    // less 500 it is 11,900 and keeps the half rate: 25 % of 900, halved, is 112.50.
    const Case cases[] = {
        {"2017 within the limit of 12,000", 2017, 0, 10000, 0, 0, 0, 0},
        // 11,900 after its SV: half of 25 % of 900.
        {"2017: its SV comes off first", 2017, 0, 12400, 500, 112.5, 0, 0},
        {"2017 above the limit: all with current pay", 2017, 0, 13000, 0, 0, 13000, 0},
        // 2003: half of (31 % x 9,000.33 - 1,491.40), unrounded.
        {"2003: the 2002 table", 2003, 0, 9000.33, 0, 649.35115, 0, 0},
        // 2001: half of (31 % x 100,000.33 - 20,500) in one decimal.
        {"2001: one decimal", 2001, 0, 100000.33, 0, 5250.1, 0, 0},
        {"2001 above the limit: a quarter tax-free", 2001, 0, 150000, 0, 0, 112500, 37500},
        // 1999: 50,000 of the quarter at 6 % and half of 10 % of the other 50,000.
        {"1999: the quarter at 6 %", 1999, 50000, 100000, 0, 5500, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthWith(
            c.year, 6,
            {{"Jahresviertel", c.jahresviertel}, {"Pensionsabfindung", c.abfindung}, {"SVPensionsabfindung", c.sv}});
        calc.CalcAbfertigung();
        // The gross amount is passed in and its SV is taken from the field set above. The
        // tolerance is finer than a cent because the row for 2003 expects 649.35115, a result that
        // must not be rounded.
        EXPECT_NEAR(calc.CalcLStPensionsabfindung(c.abfindung), c.steuer, 1e-6);
        ExpectFields(calc, {{"PensionsabfindungTarif", c.tarif}, {"PensionsabfindungFrei", c.frei}});
    }
}

// --- Notice compensation before 2001 ---

TEST(CTarvCalcOldNoticeCompensation, BurdenPercentageAndItsSv) {
    // The percentage is the tax so far over the base so far less the flat allowances: 60,000 /
    // (300,000 - 2,619) = 20.18 %. The SV takes the current part, 100,000 - 20,000, up to the
    // maximum base for the days: 17.65 % of 42,600 for a month, a thirtieth of that for one day.
    struct Case {
        const char* name;
        double bgBisher;
        int tage;
        double prozent, sv;
        int tageDanach;
    };
    // 1999: flat allowances 819 and 1,800; SV 17.65 % on 80,000 of current part, at most the
    // maximum base 42,600 for the days.
    const Case cases[] = {
        {"a month", 300000, 30, 20.18, 7518.90, 30},
        {"two months: the whole current part", 300000, 60, 20.18, 14120.00, 60},
        {"no days count as one", 300000, 0, 20.18, 250.63, 1},
        {"no base above the allowances: no percentage", 2619, 30, 0, 7518.90, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthWith(1999, 6,
                                   {{"BelastungLStbgbisher", c.bgBisher},
                                    {"BelastungLStbisher", 60000},
                                    {"BelastungTage", c.tage},
                                    {"BelastungKueent", 100000},
                                    {"BelastungKueentszanteil", 20000}});
        calc.CalcBelastungsprozentsatz();
        // A base of 2,619 less the allowances of 819 and 1,800 is a divisor of 0, so the
        // percentage has to come out as 0 and not as NaN or infinity. ASSERT ends the whole test
        // here, including the rows that follow.
        ASSERT_TRUE(std::isfinite(calc.Belastungsprozentsatz));
        EXPECT_NEAR(calc.Belastungsprozentsatz, c.prozent, kCent);
        EXPECT_NEAR(calc.BelastungSV, c.sv, kCent);
        // The step writes the day count back: 0 becomes 1 in the field itself, so code that runs
        // afterwards sees the changed value.
        EXPECT_EQ(calc.BelastungTage, c.tageDanach);
    }
}

TEST(CTarvCalcOldNoticeCompensation, ItsSvIsPartOfTheCurrentSvBefore2001) {
    CTarvCalc calc = MonthWith(1999, 6, {{"BPKueent", 100000}, {"BPKueentszanteil", 20000}, {"BPTage", 30}});
    calc.CalcSZSummen();
    // SZAnteilMonat is read only after CalcSZSummen and added to the gross pay. The base for
    // current pay then stays at 20,000, and 17.65 % of it is the 3,530.00 expected below.
    calc.Bruttobezug = 20000 + calc.SZAnteilMonat;
    calc.CalcBemessungen();
    EXPECT_NEAR(calc.SVZusatz4, 7518.90, kCent);
    EXPECT_NEAR(calc.SVLfd, 3530.00 + 7518.90, kCent);  // 17.65 % of 20,000 and the notice part

    // 12.34 is a marker that would be lost if the step recalculated or cleared the field.
    CTarvCalc later = MonthWith(2003, 6, {{"BPKueent", 100000}, {"SVZusatz4", 12.34}});
    later.CalcBemessungen();
    EXPECT_NEAR(later.SVZusatz4, 12.34, kCent) << "from 2001 the step leaves it alone";
}

// The amount is taxed as a monthly wage scaled to a year. 60,000 becomes 720,000, less the
// allowances and rounded 717,400; the table gives 251,700, the remaining credits of 4,000 + 1,500
// come off, and a twelfth of 246,200 is 20,516.70.
TEST(CTarvCalcOldNoticeCompensation, WageTaxByTheSchillingTariff) {
    struct Case {
        const char* name;
        double betrag, lstFrei;
        // bpTage comes first and lstTage stands in when it is 0. With both at 0 there is nothing
        // to scale the wage by, and the tax has to be 0 and not the result of a division by zero.
        int bpTage, lstTage, beschraenkt, pflichtig;
        double steuer;
    };
    // 1999: credits 8,840 + 4,000 + 1,500, the general credit taken back between 200,000 and
    // 500,000, small taxes phased in below 9,400.
    const Case cases[] = {
        {"top bracket, credit taken back whole", 60000, 0, 30, 30, 0, 1, 20516.7},
        {"credit taken back in part", 30000, 0, 30, 30, 0, 1, 7450.5},
        {"the monthly allowance comes off the base", 33000, 3000, 30, 30, 0, 1, 7450.5},
        {"small tax phased in", 10000, 0, 30, 30, 0, 1, 131.3},
        {"limited liability: at least 10 %", 3000, 0, 30, 30, 1, 1, 278.2},
        {"no notice days: the wage-tax days", 60000, 0, 0, 30, 0, 1, 20516.7},
        {"no days at all: no tax", 60000, 0, 0, 0, 0, 1, 0},
        {"not liable to wage tax", 60000, 0, 30, 30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthWith(1999, 6,
                                   {{"SZVarTab301", c.betrag},
                                    {"LStfrei", c.lstFrei},
                                    {"BPTage", c.bpTage},
                                    {"LStTage", c.lstTage},
                                    {"Beschraenkt", c.beschraenkt},
                                    {"LStpflichtig", c.pflichtig}});
        calc.CalcLStKueentAlt();
        ASSERT_TRUE(std::isfinite(calc.LStSonstBezuege));
        EXPECT_NEAR(calc.LStSonstBezuege, c.steuer, kCent);
    }

    // The field starts at 99 so that a step which merely returned early would fail: from 2001 it
    // has to set the tax to 0.
    CTarvCalc later = MonthWith(2001, 6, {{"SZVarTab301", 60000}, {"LStSonstBezuege", 99}});
    later.CalcLStKueentAlt();
    EXPECT_NEAR(later.LStSonstBezuege, 0, kCent) << "no old notice compensation from 2001";
}

// --- Notice compensation from 2001 ---

TEST(CTarvCalcNoticeCompensation, SvTaxFreeFifthAndTheRest) {
    struct Case {
        const char* name;
        int year, month;
        // lstBisher fills KueentLStBisher, which here acts as special-payment base already used:
        // twice the maximum base, 9,300, less 4,000 leaves 5,300 of the 12,000 liable to SV.
        double kueent, szAnteil, lstBisher, tage;
        double svBem, svszBem, sv, frei, tarif;
    };
    // A client symbol with 20 % on current pay and on special payments, no unemployment reduction.
    const Case cases[] = {
        {"2015: 10,000 after 2,000 SV", 2015, 6, 10000, 0, 0, 90, 10000, 0, 2000, 1600, 6400},
        {"2015: few days cap the current base", 2015, 6, 10000, 0, 0, 30, 4650, 0, 930, 1814, 7256},
        // The special part only up to what is left of twice the maximum base.
        {"2015: special part after 4,000 used", 2015, 6, 10000, 12000, 4000, 90, 10000, 5300, 3060, 3788, 15152},
        {"February 2014: the fifth uncapped", 2014, 2, 60000, 0, 0, 450, 60000, 0, 12000, 9600, 38400},
        {"March 2014: at most 1.8 x 4,530", 2014, 3, 60000, 0, 0, 450, 60000, 0, 12000, 8154, 39846},
    };
    const calc_test::FakeEnvironment env = RoundRateSymbol(20, 20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month, kUserCode, &env);
        SetFields(calc, {{"Kueent", c.kueent},
                         {"KueentSZAnteil", c.szAnteil},
                         {"KueentLStBisher", c.lstBisher},
                         {"KueentTage", c.tage}});
        calc.CalcKuendigungsentschaedigung();
        ExpectFields(calc, {{"KueentSVBemessung", c.svBem},
                            {"KueentSVSZBemessung", c.svszBem},
                            {"KueentSV", c.sv},
                            {"KueentGesamt", c.kueent + c.szAnteil},
                            {"KueentBrutto", c.kueent + c.szAnteil},
                            {"KueentNetto", c.kueent + c.szAnteil - c.sv},
                            {"KueentFrei", c.frei},
                            {"KueentTarif", c.tarif}});
    }
}

// Calls the two SV helpers directly, without the whole step. 20 % of 1,000 is 200; the reduction
// of 30 lowers the current part to 170 and leaves the special part at 200. Each helper returns its
// result and also stores it, and both have to agree.
TEST(CTarvCalcNoticeCompensation, UnemploymentReductionComesOffTheCurrentSv) {
    const calc_test::FakeEnvironment env = RoundRateSymbol(20, 20, 0);
    CTarvCalc calc = MakeMonth(2015, 6, kUserCode, &env);
    calc.AVMinderungKueentBetrag = 30;
    EXPECT_NEAR(calc.CalcKueentSV(1000), 170, kCent);
    EXPECT_NEAR(calc.SVKueentLfd, 170, kCent);
    EXPECT_NEAR(calc.CalcKueentSVSZ(1000), 200, kCent);
    EXPECT_NEAR(calc.KueentSVSZ, 200, kCent);
}

TEST(CTarvCalcNoticeCompensation, NothingOfItBefore2001) {
    // The totals as a run in a later period left them.
    CTarvCalc calc = MonthWith(
        2000, 6,
        {{"Kueent", 10000}, {"KueentTage", 30}, {"KueentGesamt", 10000}, {"KueentTarif", 8000}, {"SVKueentLfd", 1800}});
    calc.CalcKuendigungsentschaedigung();
    // The old totals have to be overwritten with 0. If the step only skipped its work, amounts of
    // another period would remain in the month.
    ExpectFields(calc, {{"KueentGesamt", 0}, {"KueentTarif", 0}, {"SVKueentLfd", 0}, {"KueentSVBemessung", 0}});
}

// --- Settlement ---

TEST(CTarvCalcSettlement, FixedRatePartWithBvFundEntitlement) {
    // The rows follow one split. 2012 with entitlement: 7,500 of 10,000 is the fixed part and
    // bears 1,500 of the SV, so its tax is 6 % of 6,000 = 360. The other 2,500 less 500 leaves
    // 2,000, of which 400 is tax-free. In 2006 the fixed part bears no SV, and 6 % of 7,500 is
    // 450.
    struct Case {
        const char* name;
        int year, month, flag;
        double fix, svTarif, svFix, frei, tarif, lst;
    };
    // 10,000 for 120 days with 2,000 SV (20 %). With the entitlement up to 7,500 go at 6 %; from
    // 2007 the SV splits between that part and the rest by their shares.
    const Case cases[] = {
        {"2012 with entitlement", 2012, 6, 1, 7500, 500, 1500, 400, 1600, 360},
        {"2012 without", 2012, 6, 0, 0, 2000, 0, 1600, 6400, 0},
        {"2006 with: all SV on the rest", 2006, 6, 1, 7500, 2000, 0, 400, 100, 450},
        {"2002 with: no fixed-rate limit yet", 2002, 6, 1, 0, 2000, 0, 1600, 6400, 0},
    };
    const calc_test::FakeEnvironment env = RoundRateSymbol(20, 20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month, kUserCode, &env);
        SetFields(calc, {{"Bezug", 2000},
                         {"Vergleichlfdbezug", 10000},
                         {"Vergleichtage", 120},
                         {"VergleichMVAnwartschaft", c.flag}});
        calc.CalcVergleich();
        ExpectFields(calc, {{"VergleichSVBemessung", 10000},
                            {"SVVergleich", 2000},
                            {"VergleichBetrag", 10000},
                            {"VergleichFixTeil", c.fix},
                            {"VergleichSVTarifTeil", c.svTarif},
                            {"VergleichSVFixTeil", c.svFix},
                            {"VergleichFrei", c.frei},
                            {"VergleichTarif", c.tarif},
                            {"VergleichLSt", c.lst}});
    }
}

TEST(CTarvCalcSettlement, TaxFreeFifthCappedFromMarch2014) {
    struct Case {
        const char* name;
        int month;
        double frei;
    };
    // A fifth of 60,000 - 12,000 is 9,600; from March it stops at 1.8 x 4,530 = 8,154. The 450
    // days are long enough to leave the SV base uncapped, so the SV is 12,000 in both months and
    // only the cap on the fifth differs.
    const Case cases[] = {{"February 2014", 2, 9600}, {"March 2014", 3, 8154}};
    const calc_test::FakeEnvironment env = RoundRateSymbol(20, 20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(2014, c.month, kUserCode, &env);
        SetFields(calc, {{"Bezug", 2000}, {"Vergleichlfdbezug", 60000}, {"Vergleichtage", 450}});
        calc.CalcVergleich();
        ExpectFields(calc,
                     {{"SVVergleich", 12000}, {"VergleichFrei", c.frei}, {"VergleichTarif", 60000 - c.frei - 12000}});
    }
}

TEST(CTarvCalcSettlement, SvIn30DayBlocksEachWithItsOwnReduction) {
    struct Case {
        const char* name;
        double betrag, tage;
        double sv;
        // Index 0 of AVMinderungBemessung collects the bases reduced by 3 points and index 2 those
        // reduced by 1 point. The settlement's first block is left out of them, as it counts with
        // the month, so 60 days show 1,500 and not 3,000.
        double bem3, bem1;  // AVMinderungBemessung of the blocks at 3 and at 1 point
    };
    // 2017, 18 % with the unemployment reduction (1 point up to 1,648, 3 up to 1,342): 50 a day.
    // Every block of 30 days is 1,500 (1 point); the last 15 days are 750 (3 points).
    const Case cases[] = {
        {"30 days: one block", 1500, 30, 255.00, 0, 0},
        {"60 days: two blocks", 3000, 60, 510.00, 0, 1500},
        {"75 days: three blocks", 3750, 75, 622.50, 750, 1500},
    };
    // The reduction is chosen per block, not for the whole amount. 75 days: two blocks of 1,500 at
    // 17 % are 510.00 and 750 at 15 % is 112.50, together 622.50. Judged as one sum, 3,750 would
    // lie above both limits and get no reduction.
    const calc_test::FakeEnvironment env = RoundRateSymbol(18, 17, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(2017, 6, kUserCode, &env);
        SetFields(calc, {{"Vergleichlfdbezug", c.betrag}, {"Vergleichtage", c.tage}});
        calc.CalcVergleich();
        EXPECT_EQ(calc.SVTage, static_cast<int>(c.tage)) << "no current pay: the settlement's days";
        // SV days grow with the settlement, while the wage-tax days stay at a full month.
        EXPECT_EQ(calc.LStTage, 30);
        EXPECT_NEAR(calc.VergleichSVBemessung, c.betrag, kCent);
        EXPECT_NEAR(calc.SVVergleichLfd, c.sv, kCent);
        EXPECT_NEAR(calc.SVBemessung, 1500, kCent) << "the first block belongs to the month";
        EXPECT_NEAR(calc.AVMinderungBemessung[0], c.bem3, kCent);
        EXPECT_NEAR(calc.AVMinderungBemessung[1], 0, kCent);
        EXPECT_NEAR(calc.AVMinderungBemessung[2], c.bem1, kCent);
    }
}

TEST(CTarvCalcSettlement, RunningAgainAddsItsDaysOnce) {
    struct Case {
        const char* name;
        int year;
    };
    // 2009 forms the SV base from the settlement itself; 2017 runs the gross pay and the blocks.
    const Case cases[] = {{"2009", 2009}, {"2017", 2017}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthWith(
            c.year, 6, {{"Bezug", 2000}, {"Vergleichlfdbezug", 3000}, {"Vergleichsz", 500}, {"Vergleichtage", 60}});
        // The settlement step and the contribution step after it, as in the monthly run.
        const auto run = [&calc] {
            calc.CalcVergleich();
            calc.CalcBemessungen();
        };
        run();
        // 30 days of the month and 60 of the settlement. A second run that added its days again
        // would reach 150.
        EXPECT_EQ(calc.SVTage, 90);
        const CTarvCalc first = calc;

        run();
        EXPECT_EQ(calc.SVTage, 90);
        // Compares the whole object with the copy taken after the first run. The comparison is
        // with an empty list so that a failure names the fields that kept growing.
        EXPECT_EQ(calc_test::ChangedFields(first, calc), std::vector<std::string>{});
    }
}

TEST(CTarvCalcSettlement, ARemovedSettlementGivesItsDaysBack) {
    CTarvCalc calc = HalfMonthWithASettlement();
    EXPECT_EQ(calc.SVTage, 75);
    EXPECT_EQ(calc.LStTage, 30);

    // Only the amount is cleared; Vergleichtage still holds 60. The days therefore must not count
    // without an amount, and both day counts have to return to the 15 of the period.
    calc.Vergleichlfdbezug = 0;
    calc.CalcVergleich();
    EXPECT_EQ(calc.SVTage, 15);
    EXPECT_EQ(calc.LStTage, 15);
    ExpectFields(calc, {{"VergleichBetrag", 0},
                        {"SVVergleichLfd", 0},
                        {"SVVergleich", 0},
                        {"VergleichTarif", 0},
                        {"VergleichFrei", 0}});
}

TEST(CTarvCalcSettlement, DaysCountedAfreshTakeTheSettlementOnce) {
    CTarvCalc calc = HalfMonthWithASettlement();

    calc.SetAbrechnungsbistag(20);  // the period setters count the days afresh
    calc.CalcVergleich();
    // 20 + 60. The setter has already dropped the settlement's earlier days, so the step must not
    // take them off a second time.
    EXPECT_EQ(calc.SVTage, 80);

    // The step has to tell its own earlier result from a count written by someone else. 45 is not
    // the 80 it left, so nothing is taken off and 45 + 60 = 105; the next run recognises 105 as
    // its own and keeps it.
    calc.SVTage = 45;  // days set by other code are taken as they are
    calc.CalcVergleich();
    EXPECT_EQ(calc.SVTage, 105);
    calc.CalcVergleich();
    EXPECT_EQ(calc.SVTage, 105);
}

TEST(CTarvCalcSettlement, NoDivisionByZero) {
    // 2009: no days and no current pay would make a monthly rate of the settlement.
    CTarvCalc calc = MonthWith(2009, 6, {{"Vergleichlfdbezug", 3000}, {"Vergleichsz", 1000}, {"Vergleichtage", 0}});
    // With 0 days there is no period to spread the 3,000 over, so the bases for current pay have
    // to be 0. The special part needs no days and keeps its base of 1,000.
    calc.CalcVergleich();
    ExpectFields(
        calc,
        {{"SVBemessung", 0}, {"SVSZBemessung", 0}, {"VergleichSVBemessung", 0}, {"VergleichSVSZBemessung", 1000}});

    // 2012 with the entitlement but no settlement amount beside its special part.
    const calc_test::FakeEnvironment env = RoundRateSymbol(20, 10, 0);
    // The SV is shared out by the fixed part's portion of the settlement amount. That amount is 0
    // here while the special part still brings SV, so the share would be 0 / 0; all of the SV has
    // to go to the tariff part.
    CTarvCalc share = MakeMonth(2012, 6, kUserCode, &env);
    SetFields(share, {{"Vergleichsz", 1000}, {"Vergleichtage", 30}, {"VergleichMVAnwartschaft", 1}});
    share.CalcVergleich();
    for (double value : {share.VergleichFrei, share.VergleichTarif, share.VergleichLSt, share.VergleichSVTarifTeil,
                         share.VergleichSVFixTeil}) {
        EXPECT_TRUE(std::isfinite(value));
    }
    EXPECT_NEAR(share.VergleichFixTeil, 0, kCent);
    EXPECT_NEAR(share.VergleichSVFixTeil, 0, kCent);
    EXPECT_NEAR(share.VergleichSVTarifTeil, share.SVVergleich, kCent);
    EXPECT_NEAR(share.VergleichLSt, 0, kCent);
}

TEST(CTarvCalcSettlement, SvSharesOfTheTwoParts) {
    struct Case {
        const char* name;
        double betrag, sv, fix;
        double tarif, fixAnteil;
    };
    // The tariff part bears SV in proportion: (10,000 - 7,500) / 10,000 x 2,000 = 500, and the
    // fixed part the other 1,500. In each row the two shares add up to the SV, so none is lost or
    // counted twice.
    const Case cases[] = {
        {"a quarter beyond the fixed part", 10000, 2000, 7500, 500, 1500},
        {"all of it fixed", 7500, 1000, 7500, 0, 1000},
        {"no settlement amount: all with current pay", 0, 300, 0, 300, 0},
    };
    // One month serves the whole table because the amounts are passed as arguments. The year still
    // matters: 2012 lies in the period from 2007 in which the SV is split at all.
    CTarvCalc calc = MakeMonth(2012, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(calc.GetVergleichSVAnteilTarif(c.betrag, c.sv, c.fix), c.tarif, kCent);
        EXPECT_NEAR(calc.GetVergleichSVAnteilFix(c.betrag, c.sv, c.fix), c.fixAnteil, kCent);
    }
}
