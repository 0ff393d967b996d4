#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "payroll_app/core/calc/tests/ExactOracle.h"

namespace {

constexpr double kCent = 0.001;

// A full month of a stored employee in Vienna (state 9 for the DZ rate).
CTarvCalc MakeMonth(int year, int month, int code = 0) {
    return calc_test::MakeEmployeeMonth(year, month, code, &calc_test::Wien());
}

// June of the year with the inputs entered and the employer levies computed.
CTarvCalc LeviesOf(int year, const calc_test::Fields& inputs, int code = 0) {
    CTarvCalc calc = MakeMonth(year, 6, code);
    calc_test::SetFields(calc, inputs);
    calc.CalcDGAbgaben();
    return calc;
}

// The Sundays of a month, counted on the civil calendar of <chrono>.
int SundaysOf(int year, int month) {
    using namespace std::chrono;
    const year_month ym{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}};
    int sundays = 0;
    for (sys_days d{ym / 1}; d <= sys_days{ym / last}; d += days{1}) {
        if (weekday{d} == Sunday) ++sundays;
    }
    return sundays;
}

// The Vienna levy of a period of the month, the employee leaving in it or not.
CTarvCalc UBahnOf(int year, int month, int from, int to, int leaves) {
    CTarvCalc calc = MakeMonth(year, month);
    calc.UBahn = 1;
    calc.Abrvon = from;
    calc.Abrbis = to;
    calc.AustrittImMonat = leaves;
    calc.CalcUBahnAbgabe();
    return calc;
}

}  // namespace

TEST(CTarvCalcUBahn, WeeksOfThePeriodTimesTheWeeklyLevy) {
    struct Case {
        const char* name;
        int year, month, from, to;
        int ubahn;
        double levy;
        int fromAfter, toAfter;
    };
    const Case cases[] = {
        {"May 2012: weeks 19 to 23 at 0.72", 2012, 5, 1, 31, 1, 2.88, 1, 31},
        {"May 2013: weeks 18 to 22", 2013, 5, 1, 31, 1, 8, 1, 31},
        {"December 2012: 31 December in week 1 counts as week 54", 2012, 12, 1, 31, 1, 10, 1, 31},
        {"June 2013: ending on a Sunday adds a week", 2013, 6, 1, 30, 1, 10, 1, 30},
        {"December 2014: week 1 counts as week 53", 2014, 12, 1, 31, 1, 8, 1, 31},
        {"2012: starting on a Monday adds a week", 2012, 5, 7, 31, 1, 2.88, 7, 31},
        {"2013: starting on a Monday adds nothing", 2013, 5, 6, 31, 1, 6, 6, 31},
        {"1998: 10 schillings a week", 1998, 5, 1, 31, 1, 40, 1, 31},
        {"first day 0 becomes the 1st", 2013, 5, 0, 31, 1, 8, 1, 31},
        {"last day beyond the month is lowered", 2013, 6, 1, 31, 1, 10, 1, 30},
        {"last day 0 is the end of the month", 2013, 6, 1, 0, 1, 10, 1, 30},
        {"period ending before it starts has no weeks", 2013, 6, 20, 10, 1, 0, 20, 10},
        {"no levy and no correction without the switch", 2013, 6, 0, 31, 0, 0, 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, c.month);
        calc.UBahn = c.ubahn;
        calc.Abrvon = c.from;
        calc.Abrbis = c.to;
        calc.UBahnAbgabe = -1;
        calc.CalcUBahnAbgabe();
        EXPECT_NEAR(calc.UBahnAbgabe, c.levy, kCent);
        EXPECT_EQ(calc.Abrvon, c.fromAfter);
        EXPECT_EQ(calc.Abrbis, c.toAfter);
    }
}

// 2 euros for every started week of an employment: a month bills the weeks whose Sundays fall in
// it, from the first day billed up to the Sunday on or after the last. A leaver's last week whose
// Sunday falls in the next month is billed in his exit month, as no later month bills it.
TEST(CTarvCalcUBahn, EveryStartedWeekIsBilledInTheMonthOfItsSunday) {
    struct Case {
        const char* name;
        int year, month, from, to, leaves;
        long long cents;
    };
    const Case cases[] = {
        {"01.-04.03.2026: the weeks of Sunday 1 and Sunday 8 March", 2026, 3, 1, 4, 0, 400},
        {"10.-18.03.2026: the weeks of 15 and 22 March", 2026, 3, 10, 18, 0, 400},
        {"03.03.2026 alone: its week", 2026, 3, 3, 3, 0, 200},
        {"01.-25.12.2024: up to Sunday 29 December", 2024, 12, 1, 25, 0, 1000},
        {"exit on Tuesday 31.03.2026: the week of Sunday 5 April too", 2026, 3, 1, 31, 1, 1200},
        {"exit on Wednesday 25.03.2026: its week ends in March", 2026, 3, 1, 25, 1, 1000},
        {"exit on Sunday 29.03.2026: no week of April", 2026, 3, 1, 29, 1, 1000},
        {"whole December 2025 going on: its last week is January's", 2025, 12, 1, 31, 0, 800},
        {"whole January 2026: the week of Sunday 4 January", 2026, 1, 1, 31, 0, 800},
        {"entry on Monday 30.03.2026: the week is April's", 2026, 3, 30, 31, 0, 0},
        {"entry on Monday 30.03.2026 and exit on the 31st", 2026, 3, 30, 31, 1, 200},
        {"June 2012: 05.-06.06. started the week of Sunday 10 June", 2012, 6, 5, 6, 0, 200},
        {"September 2012 has five Sundays", 2012, 9, 1, 30, 0, 1000},
        {"October 2012, from a Monday, has four", 2012, 10, 1, 31, 0, 800},
        {"May 2012 as before: 08.-09.05. no whole week", 2012, 5, 8, 9, 0, 0},
        {"May 2012 as before: the exit adds nothing", 2012, 5, 1, 31, 1, 288},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exact::CentsOf(UBahnOf(c.year, c.month, c.from, c.to, c.leaves).UBahnAbgabe), c.cents);
    }
}

TEST(CTarvCalcUBahn, AWholeMonthBillsItsSundays) {
    for (int year = 2021; year <= 2026; ++year) {
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(std::to_string(month) + "/" + std::to_string(year));
            const int last = DaysOfMonth(month, year);
            EXPECT_EQ(exact::CentsOf(UBahnOf(year, month, 1, last, 0).UBahnAbgabe), 200LL * SundaysOf(year, month));
        }
    }
}

TEST(CTarvCalcEmployerLevies, DBAndDZByPeriodSymbolAndExemption) {
    struct Case {
        const char* name;
        int year, code;
        double bezug;
        int freibetrag = 0;
        int neuFoeg = 0;
        double base, db, dz;
    };
    const Case cases[] = {
        {"allowance: 1,460.00 gives 365.00", 2013, 0, 1460.00, 1, 0, 365.00, 16.43, 1.46},
        {"allowance: 1,460.01 stays", 2013, 0, 1460.01, 1, 0, 1460.01, 65.70, 5.84},
        {"allowance only when asked for", 2013, 0, 1460.00, 0, 0, 1460.00, 65.70, 5.84},
        {"allowance never below 0", 2013, 0, 1000.00, 1, 0, 0, 0, 0},
        {"schilling limit 20,000", 1999, 0, 20000, 1, 0, 5000, 225, 26.50},
        {"over 60 (symbol 21) in 2003 still pays", 2003, 21, 2000, 0, 0, 2000, 90, 8.40},
        {"over 60 (symbol 21) from 2004 is free", 2004, 21, 2000, 0, 0, 0, 0, 0},
        {"symbol 123 is not on the list of the over-60 symbols", 2010, 123, 2000, 0, 0, 2000, 90, 8.00},
        {"NeuFöG in 1999 keeps DB and DZ", 1999, 0, 2000, 0, 1, 2000, 90, 10.60},
        {"NeuFöG from 2000 frees DB and DZ", 2000, 0, 2000, 0, 1, 2000, 0, 0},
        {"2018: DB 3.9 %", 2018, 0, 3000, 0, 0, 3000, 117, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 6, c.code);
        calc.Bezug = c.bezug;
        calc.DBFreibetragAnwenden = c.freibetrag;
        calc.NeuFoeg = c.neuFoeg;
        calc.CalcMonat();
        calc_test::ExpectFields(calc, {{"DBBemessung", c.base}, {"DB", c.db}, {"DZ", c.dz}}, kCent);
    }
}

// Parts in cents that add up to the limit exactly keep the allowance, although their sum in
// binary lies a hair above it (0.70 + 1,400.00 + 0.90 + 58.40 is 1460.0000000000002).
TEST(CTarvCalcEmployerLevies, AllowanceLimitComparesTheBaseInCents) {
    const CTarvCalc calc = LeviesOf(2013, {{"DBFreibetragAnwenden", 1},
                                           {"Schmutzzulage", 0.70},
                                           {"Bezug", 1400.00},
                                           {"Mehrstunden3Betrag", 0.90},
                                           {"Mehrstunden2Betrag", 58.40}});
    calc_test::ExpectFields(calc, {{"DBBemessung", 365.00}, {"DB", 16.43}, {"DZ", 1.46}}, kCent);
}

TEST(CTarvCalcEmployerLevies, BaseOfDBTakesEveryKindOfPay) {
    CTarvCalc calc = MakeMonth(2013, 6);
    // Every pay kind of the base a distinct power of two, so that a missing or doubled one shows.
    double bit = 1;
    const auto next = [&bit] { return bit *= 2; };
    calc.SetAufwandLStpflichtig(0, next());
    calc.Vergleichlfdbezug = next();
    calc.Kueent = next();
    calc.KueentSZAnteil = next();
    calc.ErsatzBrutto2Bezug = next();
    calc.BuakBezugSz = next();
    calc.BuakBezug = next();
    calc.SZVarTab403 = next();
    calc.SZVarTab402 = next();
    calc.SZVarTab401 = next();
    calc.SZVarTab400 = next();
    calc.DBZusatzBetrag = next();
    calc.BPKueent = next();
    calc.SZVarTab001 = next();
    calc.SZVarTab000 = next();
    calc.SZVarTab000Buak = next();
    calc.LStpflichtigSvfreiGesamt = next();
    calc.SachbezugGesamt = next();
    calc.LSt68SvpflichtigGesamt = next();
    calc.LStSvpflichtigGesamt = next();
    calc.Schmutzzulage = next();
    calc.Bezug = next();
    calc.Mehrstunden3Betrag = next();
    calc.Mehrstunden2Betrag = next();
    calc.Mehrstunden1Betrag = next();
    calc.UeberstundenLStBetrag = next();
    calc.UeberstundenfreiBetrag = next();
    calc.Ueberstunden100Betrag = next();
    calc.Ueberstunden50Betrag = next();
    calc.TeilentgeltBezugsvfrei = next();
    calc.TeilentgeltBezug = next();
    calc.SwAnteil = next();
    const double all = 2 * bit - 2;
    calc.CalcDGAbgaben();
    EXPECT_DOUBLE_EQ(calc.DBBemessung, all);

    // Before 2001 the settlement, the notice and holiday compensation and the BUAK holiday pay
    // were no part of the base.
    CTarvCalc old = MakeMonth(2000, 6);
    old.Vergleichlfdbezug = old.Kueent = old.KueentSZAnteil = old.ErsatzBrutto2Bezug = old.SZVarTab000Buak = 1000;
    old.BuakBezug = old.BuakBezugSz = 1000;
    old.Bezug = 20000;
    old.CalcDGAbgaben();
    EXPECT_DOUBLE_EQ(old.DBBemessung, 20000);
}

TEST(CTarvCalcEmployerLevies, BuakPayAndTheEmployerBorneSvByPeriod) {
    struct Case {
        const char* name;
        int year;
        double buakBezug;
        int buakDb;
        double dbBase, db, dz;
    };
    // BUAK pay is part of the DB base; from 2011 its DB is left out unless the case carries it.
    const Case cases[] = {
        {"2010: BUAK pay pays DB", 2010, 500, 0, 2500, 112.50, 10.00},
        {"2011: BUAK pay left out of DB", 2011, 500, 0, 2500, 90.00, 10.00},
        {"2011: unless the case carries it", 2011, 500, 1, 2500, 112.50, 10.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTarvCalc calc = LeviesOf(c.year, {{"Bezug", 2000}, {"BuakBezug", c.buakBezug}, {"BuakDb", c.buakDb}});
        calc_test::ExpectFields(calc, {{"DBBemessung", c.dbBase}, {"DB", c.db}, {"DZ", c.dz}}, kCent);
    }
}

TEST(CTarvCalcEmployerLevies, PartTimeBeforeRetirementAndTakenOverSvCountAsPay) {
    struct Case {
        const char* name;
        int year;
        double altersteilzeit, szAltersteilzeit;
        double base;  // DB and municipal tax alike
        double dgsv, dgsvsz, atzAfter, szAtzAfter;
    };
    // The employer's SV on the compensation 40, on its special part 10, SV taken over 5; the
    // bases count them before the employer SV drops the parts without a compensation.
    const Case cases[] = {
        {"2009: all three", 2009, 0, 0, 2055, 5, 0, 0, 0},
        {"2010: none", 2010, 0, 0, 2000, 5, 0, 0, 0},
        {"2011: without the SV taken over", 2011, 0, 0, 2050, 5, 0, 0, 0},
        {"2011 with a compensation: the employer SV takes both parts", 2011, 100, 20, 2050, 45, 10, 40, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTarvCalc calc = LeviesOf(c.year, {{"Bezug", 2000},
                                                 {"DGSVAltersteilzeit", 40},
                                                 {"SVSZATZDG", 10},
                                                 {"SVDGUebernahme", 5},
                                                 {"Altersteilzeit", c.altersteilzeit},
                                                 {"SZAltersteilzeit", c.szAltersteilzeit}});
        calc_test::ExpectFields(
            calc, {{"DBBemessung", c.base}, {"KommStBemessung", c.base}, {"DGSV", c.dgsv}, {"DGSVSZ", c.dgsvsz}},
            kCent);
        EXPECT_DOUBLE_EQ(calc.DGSVAltersteilzeit, c.atzAfter);
        EXPECT_DOUBLE_EQ(calc.SVSZATZDG, c.szAtzAfter);
    }
}

TEST(CTarvCalcEmployerLevies, PensionSettlementAndTerminationLevyFrom2013) {
    struct Case {
        const char* name;
        int year;
        double bemessung;
        int ohneDB;
        double kommStBase, dbBase, n80;
    };
    // Pay 2,000 and a pension settlement of 1,000 inside the month's special payments.
    const Case cases[] = {
        {"2012: settlement outside both bases", 2012, 1000, 0, 2000, 2000, -1},
        {"2013: settlement with SV inside both", 2013, 1000, 0, 3000, 3000, 113},
        {"2013: kept out of DB when asked", 2013, 1000, 1, 3000, 2000, 113},
        {"2013: settlement without SV stays outside", 2013, 0, 0, 2000, 2000, 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTarvCalc calc = LeviesOf(c.year, {{"Bezug", 2000},
                                                 {"SZAnteilMonat", 1000},
                                                 {"Pensionsabfindung", 1000},
                                                 {"PensionsabfindungBemessung", c.bemessung},
                                                 {"PensionsabfindungOhneDB", c.ohneDB},
                                                 {"N80Anzahl", 1},
                                                 {"N80Betrag", -1}});
        calc_test::ExpectFields(
            calc, {{"KommStBemessung", c.kommStBase}, {"DBBemessung", c.dbBase}, {"N80Betrag", c.n80}}, kCent);
    }
}

TEST(CTarvCalcEmployerLevies, MunicipalTax) {
    struct Case {
        const char* name;
        int year;
        double bezug;
        int kompflichtig;
        double base, tax;
    };
    // Benefits in kind of 100 count; schilling periods round the base to whole units.
    const Case cases[] = {
        {"2013", 2013, 2000, 1, 2100, 63},
        {"not liable: no base, no tax", 2013, 2000, 0, 0, 0},
        {"1999: whole schillings", 1999, 20000.4, 1, 20100, 603},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 6);
        calc.Bezug = c.bezug;
        calc.SetLohnart(3, 0, 100);
        calc.Kompflichtig = c.kompflichtig;
        calc.CalcMonat();
        EXPECT_NEAR(calc.KommStBemessung, c.base, kCent);
        EXPECT_NEAR(calc.KommSt, c.tax, kCent);
    }
}

// A calculator used for one case and then for another gives the second case's levies, not
// bases left over from the first.
TEST(CTarvCalcEmployerLevies, BasesOfLeviesNotDueAreZeroNotLeftOver) {
    CTarvCalc reused = MakeMonth(2013, 6);
    reused.Bezug = 3000;
    reused.CalcMonat();
    ASSERT_GT(reused.DBBemessung, 0);

    CTarvCalc fresh = MakeMonth(2013, 6);
    for (CTarvCalc* calc : {&reused, &fresh}) {
        calc->Bezug = 2000;
        calc->DBpflichtig = 0;
        calc->Kompflichtig = 0;
        calc->CalcMonat();
    }
    EXPECT_DOUBLE_EQ(reused.DBBemessung, 0);
    EXPECT_DOUBLE_EQ(reused.DZ, fresh.DZ);
    EXPECT_DOUBLE_EQ(reused.DZ, 0);
    EXPECT_DOUBLE_EQ(reused.KommStBemessung, 0);
    EXPECT_DOUBLE_EQ(reused.KommSt, 0);
}

TEST(CTarvCalcEmployerLevies, EmployerSvOnCurrentPayAndSpecialPayments) {
    struct Case {
        const char* name;
        int year, code, bonus;
        double lfd, sz, szAtz, uebernahme;
        double base, dgsv, dgsvsz;
    };
    // Plain symbols: the base is rounded to cents, the SV from 2002 left unrounded; flat-rate
    // symbols (factor 1.17) take their surcharge on the plain base and round to the cent.
    const Case cases[] = {
        {"2018: unrounded", 2018, 0, -1, 1234.564, 0, 0, 0, 1234.56, 265.183488, 0},
        {"2018: SV taken over from the employee", 2018, 0, -1, 1234.564, 0, 0, 12.5, 1234.56, 277.683488, 0},
        {"2001: to the cent", 2001, 0, -1, 1234.56, 0, 0, 0, 1234.56, 267.28, 0},
        {"2018: special payments have their own rate", 2018, 0, -1, 1000, 200, 100, 0, 1300, 214.80, 62.94},
        {"2018: bonus 1 takes 1.5 points off both", 2018, 0, 1, 1000, 200, 100, 0, 1300, 199.80, 58.44},
        {"2018: special payments to the cent", 2018, 0, -1, 0, 123.45, 0, 0, 123.45, 0, 25.90},
        {"flat rate 100 in 1998: surcharge 2.3", 1998, 100, -1, 1000, 200, 0, 0, 1200, 193.15, 32.10},
        {"flat rate 130 in 2005: surcharge 0.75", 2005, 130, -1, 1000, 200, 0, 0, 1200, 257.02, 42.70},
        {"flat rate 180 in 2010: surcharge 0.5", 2010, 180, -1, 1000, 200, 0, 0, 1200, 261.25, 42.40},
        {"flat rate 180 in 2010 with bonus 1", 2010, 180, 1, 1000, 200, 0, 0, 1200, 243.19, 39.40},
        {"flat rate 44 in 2012: no surcharge", 2012, 44, -1, 1000, 200, 0, 0, 1200, 195.65, 0},
        {"45 in 2003 is not flat-rate yet", 2003, 45, -1, 1000, 200, 0, 0, 1200, 216.50, 42.30},
        {"45 in 2004 is", 2004, 45, -1, 1000, 200, 0, 0, 1200, 254.65, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 6, c.code);
        calc.SetBonus(c.bonus);
        calc.SVBemessungLfd = c.lfd;
        calc.SVSZBemessungGesamt = c.sz;
        calc.SVSZBemessungATZ = c.szAtz;
        calc.SVDGUebernahme = c.uebernahme;
        calc.CalcDGAbgaben();
        calc_test::ExpectFields(calc, {{"DGSVBemessung", c.base}, {"DGSV", c.dgsv}, {"DGSVSZ", c.dgsvsz}}, 1e-9);
    }
}

TEST(CTarvCalcEmployerLevies, FlatRateSurchargeBySymbolAndPeriod) {
    struct Case {
        int year, month, code;
        double percent;
    };
    const Case cases[] = {
        {2000, 1, 100, 2.3}, {2000, 10, 100, 0},  {2003, 6, 130, 0.7},  {2004, 1, 130, 0.75},
        {2008, 6, 130, 0.75}, {2008, 7, 130, 0},  {2000, 6, 180, 3.5},  {2000, 10, 180, 0.5},
        {2018, 6, 180, 0.5},  {2015, 6, 44, 0},   {2015, 6, 20, 0},     {2015, 6, 1001, 0},
    };
    for (const Case& c : cases) {
        CTarvCalc calc = MakeMonth(c.year, c.month, c.code);
        EXPECT_DOUBLE_EQ(calc.GetSVPauschZuschlag(), c.percent) << c.code << " in " << c.year << "/" << c.month;
    }
}

TEST(CTarvCalcEmployerLevies, BadWeatherLevy) {
    struct Case {
        const char* name;
        int year, code, storedYear;
        double levy;
    };
    // Base 1,000; apprentice construction workers (symbol 52) pay 3.35 % from 2017 on.
    const Case cases[] = {
        {"2016", 2016, 40, 2016, 76.50},
        {"1998", 1998, 40, 1998, 79.00},
        {"apprentice 2016", 2016, 52, 2016, 76.50},
        {"apprentice 2017", 2017, 52, 2017, 33.50},
        {"the stored period's year decides", 2017, 52, 2016, 76.50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTarvCalc calc = LeviesOf(c.year, {{"ZeitraumJahr", c.storedYear}, {"SwRest", 1000}}, c.code);
        EXPECT_NEAR(calc.SwBeitrag, c.levy, kCent);
    }
}
