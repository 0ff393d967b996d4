/*
 * Checks how months are added into the numbered slots of the annual form, and how the form shows
 * them. Most tests fill an L16Month by hand, start from zeroed slots and compare single slots
 * after AddMonth or SecondPeriod; one goes through FromCalc to cover the conversion from a
 * calculation. Slots accumulate over the months, so several tests depend on what an earlier call
 * left behind. The last two lay out the form in a CL16SpreadView for a given year, write its
 * values and read the cells back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/BonusYearCases.h"
#include "payroll_app/reports/CL16SpreadView.h"
#include "payroll_app/reports/L16MonthValues.h"

namespace {

using Slots = std::array<double, l16_slots::kCount>;

// Comparing whole cents keeps binary fractions out of the checks: 61.20 becomes 6120 whichever way
// the sum was built.
long long Cents(double amount) { return std::llround(amount * 100); }

// June 2010: salary with a benefit in kind, holiday and Christmas pay, a holiday compensation
// (current part and special-payment share) and a notice compensation.
L16Month June2010() {
    // Most amounts differ from each other, so that a wrong source field shows up in a slot.
    // Members not set here keep their defaults.
    L16Month m;
    m.month = 6;
    m.year = 2010;
    m.period = 201006;
    m.abrbis = 30;
    m.bruttobezug = 3000;
    m.sachbezugGesamt = 200;
    m.zukunftssicherung = 25;
    m.lStSZ = 120.50;
    m.lSt = 600;
    m.lStSZGesAbfertigung = 10;
    m.lStSZAbfertigung = 5;
    m.lStfrei68Zuschlaege = 40;
    m.lStfrei68Ueberstunden = 60;
    m.urlaubsgeld = 1500;
    m.szVarTab001 = 1500;
    m.szVarTab400 = 100;
    m.sechstelueberhang = 50;
    m.ersatzDavonSz = 300;
    m.uaueSVTage = 12;
    m.svGesamt = 1000;
    m.svLfd = 540;
    m.eCardBetrag = 10;
    m.svSZUAUEJahresviertel = 30;
    m.svSZUeberhang = 20;
    m.svKueentLfd = 160;
    m.kueentSVSZ = 40;
    m.pendlerpauschale = 50;
    m.gewerkschaft = 15;
    m.uaueJahresviertel = 1800;  // from 2001 the whole holiday compensation
    m.ersatzBrutto2Bezug = 1800;
    m.ersatzBrutto1Bezug = 1500;
    m.gesAbfertigung2 = 2000;
    m.kueentFrei = 400;
    m.kueentTarif = 1200;
    m.svSZBemessungGesamt = 3000;
    m.kueentSVSZBemessung = 300;
    m.lStFreibetrag = 30;
    m.aufwandLStfrei = 80;
    m.svBemessungLfd = 3000;
    m.kueentSVBemessung = 1100;
    m.mvBemessung = 4000;
    m.mvBeitrag = 61.20;
    return m;
}

TEST(L16Slots, EachSlotOfAMonthWithSpecialPaymentsAndBothCompensations) {
    Slots s{};
    int holidayDays = 0;
    l16_slots::AddMonth(s, holidayDays, June2010());
    // Some slots follow directly from the month: slot 0 is 3000 + 200 + 25 = 3225, slot 1 is
    // 120.50 + 600 = 720.50, and slot 3 is slot 1 less the 15 of slot 2. Slot 13 adds slots 10,
    // 11, 12 and 23: 50 + 15 + 2440 + 25 = 2530.
    struct Expected {
        int slot;
        double amount;
    } const expected[] = {
        {0, 3225},     {1, 720.50}, {2, 15},   {3, 705.50}, {4, 100},  {5, 3350},   {6, 1000}, {7, 360},
        {8, 70},       {9, 570},    {10, 50},  {11, 15},    {12, 2440}, {13, 2530}, {14, -3350},
        {15, 2910},    {16, 3300},  {17, 30},  {18, 80},    {19, 4100}, {20, 4000}, {21, 61.20},
        {22, 0},       {23, 25},    {26, 6},   {27, 0},     {28, 0},    {29, 0},    {30, 0}};
    for (const Expected& e : expected) EXPECT_EQ(Cents(s[e.slot]), Cents(e.amount)) << "slot " << e.slot;
    EXPECT_EQ(holidayDays, 0) << "after 2005 the exit day stays";
}

TEST(L16Slots, DerivedSlotsFollowEveryMonth) {
    Slots s{};
    int holidayDays = 0;
    L16Month second = June2010();
    second.month = 7;
    second.lStSZ = 0;
    second.lStSZVarTab200 = 33;
    second.svGesamt = 700;
    second.gewerkschaft = 20;
    second.zukunftssicherung = 0;
    // Both months go into the same slots, and the relations are checked after each of them. The
    // derived slots must therefore fit the running totals, not just the month added last.
    for (const L16Month& m : {June2010(), second}) {
        l16_slots::AddMonth(s, holidayDays, m);
        EXPECT_EQ(Cents(s[3]), Cents(s[1] - s[2]));
        EXPECT_EQ(Cents(s[9]), Cents(s[6] - s[7] - s[8]));
        EXPECT_EQ(Cents(s[13]), Cents(s[10] + s[11] + s[12] + s[23]));
    }
    // The second month brings 10 + 5 as before and another 33 from lStSZVarTab200, so the slot
    // holds 15 + 48 = 63.
    EXPECT_EQ(Cents(s[2]), Cents(15 + 15 + 33));
    EXPECT_EQ(Cents(s[3]), Cents(720.50 + 600 - 63));
    // July adds 50 + 20 + 2440 and nothing for zukunftssicherung, which was set to 0: 2530 + 2510
    // = 5040.
    EXPECT_EQ(Cents(s[13]), Cents(2530 + 50 + 20 + 2440));
    // July has a current base too but must not overwrite the 6 that June left.
    EXPECT_EQ(s[26], 6) << "the first month with a current base";
}

TEST(L16Slots, PensionSettlementContributionInFullUpToTheLimitAndAQuarterAbove) {
    struct Case {
        const char* name;
        int period;
        double settlement, limit;
        double slot8, slot12;
    } const cases[] = {
        {"2010 at the limit", 201003, 10000, 10000, 400, 10000},
        {"2010 above the limit", 201003, 12000, 10000, 100, 12000 - 400 + 100},
        {"2000 above the limit counts in full", 200003, 12000, 10000, 400, 12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        L16Month m;
        m.month = 3;
        m.year = c.period / 100;
        m.period = c.period;
        m.pensionsabfindung = c.settlement;
        m.pensionsabfindungGrenze = c.limit;
        m.svPensionsabfindung = 400;
        Slots s{};
        int days = 0;
        l16_slots::AddMonth(s, days, m);
        EXPECT_EQ(Cents(s[8]), Cents(c.slot8));
        EXPECT_EQ(Cents(s[12]), Cents(c.slot12));
    }
}

TEST(L16Slots, VoluntarySeveranceBefore2001PutsTheFavouredPartAtFixedRatesAndTheTariffPartInTheTariffSum) {
    // The 8000 splits into 5000 favoured and 3000 at the tariff. LStSZBemTarif already contains
    // those 3000, so slot 15 must stay at 3000; adding the tariff part again would give 6000.
    CTarvCalc c;
    c.Monat = 6;
    c.Jahr = 2000;
    c.ParamZeitraum = 200006;
    c.FrwAbfertigung = 8000;
    c.AbfertigungBeguenstigt = 5000;
    c.FrwAbfertigungTarif = 3000;
    c.LStSZBemTarif = 3000;  // "Summe mit Tariflohnsteuer" holds the tariff part
    const L16Month m = L16Month::FromCalc(c);
    Slots s{};
    int days = 0;
    l16_slots::AddMonth(s, days, m);
    EXPECT_EQ(Cents(s[12]), Cents(5000));
    EXPECT_EQ(Cents(s[15]), Cents(3000));
}

TEST(L16Slots, HolidayCompensationSharesMoveTheExitDayOnlyFrom2001To2005) {
    struct Case {
        int period;
        // The periods sit at both ends of the range: 200101 and 200512 still yield the 12 days,
        // 200601 no longer does.
        int days;
    } const cases[] = {{200006, 0}, {200101, 12}, {200306, 12}, {200512, 12}, {200601, 0}};
    for (const Case& c : cases) {
        L16Month m;
        // Splits the period into its parts, so 200512 gives month 12 and year 2005.
        m.month = c.period % 100;
        m.year = c.period / 100;
        m.period = c.period;
        m.ersatzDavonSz = 300;
        m.uaueSVTage = 12;
        Slots s{};
        int days = 0;
        l16_slots::AddMonth(s, days, m);
        EXPECT_EQ(days, c.days) << c.period;
    }
}

TEST(L16Slots, SecondPeriodOfANoticeCompensationRunningIntoJanuary) {
    struct Case {
        const char* name;
        int year;
        bool fund;
        double kueentTage;
        double slot27, slot28, slot29;
    } const cases[] = {
        // 31 billed days + 20 notice days: 20 days in January of 2011 of the 20 shared days.
        {"2010 with the fund", 2010, true, 20, 1, 1000, 1500},
        {"2010 without the fund", 2010, false, 20, 1, 1000, 0},
        {"2007 never splits the fund", 2007, true, 20, 1, 1000, 0},
        {"days within December", 2010, true, 0, 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        L16Month m;
        m.month = 12;
        m.year = c.year;
        m.period = c.year * 100 + 12;
        m.abrbis = 31;
        m.svBemessungLfd = 3000;
        m.kueent = 1500;
        // With 31 days already billed, all 20 notice days fall into January, so the full 1000 and,
        // with the fund in 2010, the full 1500 move to the second period. With 0 days nothing
        // moves and slot 27 stays at month 12.
        m.kueentTage = c.kueentTage;
        m.kueentSVBemessung = 1000;
        m.mvKasse = c.fund;
        m.hoechstbeitragsgrundlage = 4110;
        Slots s{};
        l16_slots::SecondPeriod(s, m);
        // Slot 27 holds a month number, not an amount, and is compared without rounding to cents.
        EXPECT_EQ(s[27], c.slot27);
        EXPECT_EQ(Cents(s[28]), Cents(c.slot28));
        EXPECT_EQ(Cents(s[29]), Cents(c.slot29));
    }
}

TEST(L16Slots, SecondPeriodCapsTheCurrentHolidayPartAtTheMaximumBase) {
    L16Month m;
    m.month = 12;
    m.year = 2010;
    m.period = 201012;
    m.abrbis = 31;
    m.svBemessungLfd = 3000;
    m.uaueSVTage = 10;
    // The daily maximum is 4110 / 30 = 137, so the 200 a day are cut to it.
    m.ersatzBrutto1Bezug = 2000;  // 200 a day, above 4110 / 30
    m.hoechstbeitragsgrundlage = 4110;
    Slots s{};
    l16_slots::SecondPeriod(s, m);
    EXPECT_EQ(s[27], 1);
    EXPECT_EQ(Cents(s[28]), Cents(1370));  // 10 x 137 over 10 days, all in January
    // SecondPeriod also writes the capped amount back into the month it is given, 1370 in place of
    // 2000. Code that still needs the uncapped value has to read it before this call.
    EXPECT_EQ(Cents(m.ersatzBrutto1Bezug), Cents(1370));
}

// A tax-free bonus leaves the taxable pay: the printed form takes its tax-free part into KZ 243
// through the pre-column the year's form has for the kind (from 2022 the profit share with the
// Teuerungsprämie, in 2024 also the Mitarbeiterprämie), else through "Sonstige steuerfreie
// Bezüge"; KZ 245 is the year's wage-tax bases, KZ 230 the SV that lowered them, and the SV of a
// free profit share, which lowers no base, stands with that of the special payments in KZ 225.
TEST(L16Slots, ATaxFreeBonusStandsInBox243AndLeavesTheTaxablePay) {
    for (const calc_test::BonusYearCase& c : calc_test::kBonusYearCases) {
        SCOPED_TRACE(c.name);
        const std::vector<CTarvCalc> months = calc_test::BonusYearMonths(c);
        // Makes sure the case really contains a tax-free bonus; without one the boxes would prove
        // nothing about it.
        ASSERT_GT(months.front().PraemieLStFreiGesamt, 0);
        CTarvCalc year = months.back();
        CL16SpreadView view;
        view.SetCalc(year);
        // The months are summed straight into the view's own slots. This has to be finished before
        // WriteValues2019, which fills the cells from them, and the layout for the year comes
        // before the values.
        int holidayDays = 0;
        for (const CTarvCalc& m : months) l16_slots::AddMonth(view.m_dWert, holidayDays, L16Month::FromCalc(m));
        view.LayoutForm(c.year);
        view.WriteValues2019();
        const TSpread& g = view.grid();
        // A cell without a number reads as -999999, so a box left empty is not mistaken for one
        // that shows 0.
        const auto box = [&g](int column, int row) { return Cents(g.number(column, row).value_or(-999999)); };
        const calc_test::BonusYearBoxes want = calc_test::ExpectedBoxes(c, months);
        EXPECT_EQ(box(8, 34), want.kz245) << "KZ 245";
        EXPECT_EQ(box(8, 21), want.kz230) << "KZ 230";
        EXPECT_EQ(box(4, 19), want.kz225) << "KZ 225";
        EXPECT_EQ(box(8, 31), want.kz243) << "KZ 243";
        EXPECT_EQ(box(4, 34), want.other) << "Sonstige steuerfreie Bezüge";
        EXPECT_EQ(box(4, 25), want.ownField) << g.value(1, 25);
    }
}

// The pre-column of the bonuses takes the row of the casual workers' exemption, which ended with
// 2019; its label names the kinds the year has.
TEST(L16Slots, TheBonusPreColumnIsNamedForTheKindsOfItsYear) {
    const struct Case {
        int year;
        const char* label;
    } cases[] = {
        {2021, "Aushilfskräfte gemäß § 3 Abs. 1 Z 11 lit. a"},
        {2022, "Mitarbeitergewinnbeteiligung (§ 3 Abs. 1 Z 35) und Teuerungsprämie (§ 124b Z 408)"},
        {2023, "Mitarbeitergewinnbeteiligung (§ 3 Abs. 1 Z 35) und Teuerungsprämie (§ 124b Z 408)"},
        {2024, "Mitarbeitergewinnbeteiligung (§ 3 Abs. 1 Z 35) und Mitarbeiterprämie (§ 124b)"},
        {2025, "Mitarbeitergewinnbeteiligung gemäß § 3 Abs. 1 Z 35"},
        {2026, "Mitarbeitergewinnbeteiligung gemäß § 3 Abs. 1 Z 35"},
    };
    for (const Case& c : cases) {
        // The calculation holds a year and no amounts, so the label is checked apart from any
        // bonus, and the amount beside it must still print as 0,00 instead of staying blank.
        CTarvCalc calc;
        calc.Jahr = c.year;
        CL16SpreadView view;
        view.SetCalc(calc);
        view.LayoutForm(c.year);
        view.WriteValues2019();
        EXPECT_EQ(view.grid().value(1, 25), c.label) << c.year;
        EXPECT_EQ(view.grid().formattedText(4, 25), "0,00") << c.year;
    }
}

}  // namespace
