/*
 * Pins the severance and holiday-compensation rules to worked figures. The severance tests go from
 * years of employment to a number of monthly pays and on to the claim, whose rounding depends on
 * the year. The compensation tests set up an input record, run ComputeErsatz once per case and
 * compare the days, the paid days and the amounts it returns. Smaller tests cover the clamp on
 * days a week, the choice between old and new treatment, the printed line of days and the split
 * against the quarter base. Tables of named cases hold most of the figures, so a failure names the
 * case that broke.
 */
#include "payroll_app/payroll_input/SZAbfRules.h"

#include <gtest/gtest.h>

#include "payroll_app/core/calc/tests/ExactOracle.h"
#include "platform/testing/MachineLocale.h"

namespace {

// Takes the day first, as the dates in the case tables are written, and turns the order round for
// DateTime, which wants the year first. Swapped day and month would still compile, since all three
// are ints.
platform::DateTime Date(int day, int month, int year) { return platform::DateTime(year, month, day); }

}  // namespace

TEST(SZAbfRules, MonthlyPaysByYearsOfTheCurrentEmployment) {
    struct Case { double years; int months; };
    // Each step is reached only at the full year: 2.99 years still give 0 and 3 give 2, 24.99 give
    // 9 and 25 give 12. Above 25 years the number stays at 12.
    for (const Case& c : {Case{0, 0}, Case{2.5, 0}, Case{2.99, 0}, Case{3, 2}, Case{4.99, 2}, Case{5, 3}, Case{10, 4},
                          Case{15, 6}, Case{20, 9}, Case{24.99, 9}, Case{25, 12}, Case{40, 12}}) {
        EXPECT_EQ(AbfertigungMonate(c.years), c.months) << c.years;
    }
}

TEST(SZAbfRules, ClaimToWholeUnitsBefore2002AndToCentsFromThen) {
    // 1234.56 × 3 is 3703.68. For 2001 the claim becomes 3704, which cutting off the cents would
    // miss (3703); for 2002 the 68 cents stay.
    EXPECT_EQ(AbfertigungAnspruch(1234.56, 3, 2001), 3704);
    EXPECT_DOUBLE_EQ(AbfertigungAnspruch(1234.56, 3, 2002), 3703.68);
    EXPECT_EQ(AbfertigungAnspruch(1234.56, 0, 2005), 0);
}

// The claim on a monthly pay that holds twelfths of the yearly special payments, for every cent
// of the holiday pay from 2,000.00 to 2,199.99 and every number of monthly pays: the monthly pay
// summed as the severance page sums its fields, the claim against the exact product, rounded.
TEST(SZAbfRules, ClaimOnTwelfthsToTheCentOfTheExactProduct) {
    using exact::Q;
    constexpr long long kCurrent = 200000, kChristmas = 210000;  // cents
    for (const int months : {2, 3, 4, 6, 9, 12}) {
        int wrong = 0;
        // The Christmas twelfth is an even 1,750.00, so only the holiday twelfth leaves fractions
        // of a cent. Hard spots are products that end on half a cent: with 6 monthly pays and
        // 200001 cents of holiday pay the exact claim is 1405000.5 cents, where a tiny error in
        // the double can tip the rounding.
        for (long long holiday = 200000; holiday < 220000; ++holiday) {
            const double uz12 = static_cast<double>(holiday) / 100 / 12;
            const double wr12 = static_cast<double>(kChristmas) / 100 / 12;
            // Keep the order of the terms: adding doubles in another order can change the last
            // bits, and with them a claim that lies on half a cent.
            const double monthly = static_cast<double>(kCurrent) / 100 + 0.0 + wr12 + uz12;
            const Q exactMonthly = exact::Euro(kCurrent) + exact::Euro(kChristmas) / Q(12) + exact::Euro(holiday) / Q(12);
            const long long expected = exact::Cents(exactMonthly * Q(months));
            const double claim = AbfertigungAnspruch(monthly, months, 2018);
            // The counter goes up only on a mismatch, because && stops before it otherwise. The
            // first three mismatches are printed in detail and the rest just counted, so a broken
            // rule does not flood the log with up to 20000 messages.
            if (exact::CentsOf(claim) != expected && ++wrong <= 3) {
                ADD_FAILURE() << months << " months, holiday pay " << holiday << " cents: " << claim << ", exact "
                              << expected << " cents";
            }
        }
        EXPECT_EQ(wrong, 0) << months << " months, of 20000";
    }
}

TEST(SZAbfRules, DaysAWeekKeptWithinOneToSeven) {
    struct Case { int typed; int kept; };
    for (const Case& c : {Case{9, 7}, Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{5, 5}, Case{7, 7}}) {
        EXPECT_EQ(ClampWochentage(c.typed), c.kept) << c.typed;
    }
}

TEST(SZAbfRules, NewTreatmentFrom2001OnlyFromTheNewHolidayYear) {
    struct Case { const char* name; platform::DateTime exit, start; bool isNew; };
    // Only an exit in 2001 depends on the start of the holiday year, and the first day already
    // counts as new: 30.4. is old and 1.5. is new for a start on 1.5. A missing exit date gives
    // the old treatment even beside a start in 2005.
    for (const Case& c : {Case{"exit 2005", Date(31, 3, 2005), Date(1, 1, 2005), true},
                          Case{"exit 2000", Date(30, 6, 2000), Date(1, 1, 2000), false},
                          Case{"2001 before the new holiday year", Date(30, 4, 2001), Date(1, 5, 2001), false},
                          Case{"2001 on the new holiday year", Date(1, 5, 2001), Date(1, 5, 2001), true},
                          Case{"no exit date", platform::DateTime::invalid(), Date(1, 1, 2005), false}}) {
        EXPECT_EQ(ErsatzNewTreatment(c.exit, c.start), c.isNew) << c.name;
    }
}

// The line of paid holiday days shows its number as every other number of the program, with a
// decimal comma, whatever the machine's locale.
TEST(SZAbfRules, PaidDaysLineInGermanWhateverTheMachinesLocale) {
    struct Case {
        double days;
        const char* line;
    };
    // Two decimals are expected even for whole days, and zero days give an empty text, not a line
    // with 0,00.
    const Case cases[] = {
        {6, "auszuzahlende Urlaubstage: 6,00"},
        {2.5, "auszuzahlende Urlaubstage: 2,50"},
        {11.16, "auszuzahlende Urlaubstage: 11,16"},
        {0, ""},
    };
    for (const char* locale : {"C", "de_AT.UTF-8"}) {
        SCOPED_TRACE(locale);
        // Must be a named object: it lives to the end of the loop body and so covers the
        // comparisons below. The "C" locale is the telling one, as its own decimal sign is a
        // point.
        const MachineLocale machine(locale);
        EXPECT_TRUE(machine.available()) << "LOCPATH must name the test locales";
        for (const Case& c : cases) EXPECT_EQ(ErsatzDaysLine(c.days), c.line) << c.days;
    }
}

TEST(SZAbfRules, PaidDaysOfUntakenLeave) {
    // The field days holds the claim before rounding and paid the figure after it; weeks is -1
    // wherever the claim is not counted in weeks.
    struct Case {
        const char* name;
        platform::DateTime exit, start;
        double entitlement, remaining;
        bool rounding, abfindung;
        double days, paid;
        int weeks;
    };
    // New treatment: the entitlement in proportion to the days since the holiday year began, plus
    // remaining less entitlement, never below 0. With 15 of 25 days left, 6.16 - 10 gives 0. Paid
    // days are whole with rounding (6.16 to 6, 15.5 to 16) and otherwise keep two decimals. The
    // compensation of 2000 takes the remaining 12.4 days as they are, with no proportion.
    const Case cases[] = {
        // 90 days × 25 / 365
        {"new, rounded", Date(31, 3, 2005), Date(1, 1, 2005), 25, 25, true, false, 90.0 * 25 / 365, 6, -1},
        {"new, not rounded", Date(31, 3, 2005), Date(1, 1, 2005), 25, 25, false, false, 90.0 * 25 / 365, 6.16, -1},
        {"new, 5 days carried over", Date(31, 3, 2005), Date(1, 1, 2005), 25, 30, false, false,
         90.0 * 25 / 365 + 5, 11.16, -1},
        {"new, 10 days of this year used", Date(31, 3, 2005), Date(1, 1, 2005), 25, 15, false, false, 0, 0, -1},
        // holiday year from 1 July: the exit in March belongs to the year begun 1.7.2004 (274 days)
        {"new, holiday year started last year", Date(31, 3, 2005), Date(1, 7, 2005), 25, 25, false, false,
         274.0 * 25 / 365, 18.77, -1},
        // 1.1.–30.6.2000: 182 days, 26 weeks; 26 × 25 / 52 = 12.5, plus 3 carried over
        {"settlement 2000", Date(30, 6, 2000), Date(1, 1, 2000), 25, 28, true, true, 15.5, 16, 26},
        {"compensation 2000", Date(30, 6, 2000), Date(1, 1, 2000), 25, 12.4, true, false, 12.4, 12, -1},
    };
    for (const Case& c : cases) {
        ErsatzInput in;
        in.exit = c.exit;
        in.holidayYearStart = c.start;
        in.entitlement = c.entitlement;
        in.remaining = c.remaining;
        in.rounding = c.rounding;
        in.abfindung = c.abfindung;
        const ErsatzResult r = ComputeErsatz(in);
        EXPECT_NEAR(r.days, c.days, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(r.paidDays, c.paid) << c.name;
        EXPECT_EQ(r.weeks, c.weeks) << c.name;
    }
}

TEST(SZAbfRules, AmountsPerDivisorKind) {
    // 10 paid days of 2600 current and 520 special (a month)
    struct Case { const char* name; ErsatzUnit unit; int daysAWeek; double current, special; int svDays; };
    // The SV days turn paid days into calendar days: whole weeks count 7 and the rest is added.
    // Ten days at 6 a week are 1 week and 4 days, so 11; at 3 a week 3 weeks and 1 day, so 22.
    // They are still counted when there is no unit and the amounts are 0.
    for (const Case& c : {Case{"÷ 26", ErsatzUnit::Werktage, 6, 1000, 200, 11},
                          Case{"÷ 22", ErsatzUnit::Arbeitstage, 5, 1181.82, 236.36, 14},
                          Case{"3 days a week ÷ 13", ErsatzUnit::Wochentage, 3, 2000, 400, 22},
                          Case{"1 day a week ÷ 4", ErsatzUnit::Wochentage, 1, 6500, 1300, 70},
                          Case{"7 days a week ÷ 30", ErsatzUnit::Wochentage, 7, 866.67, 173.33, 10},
                          Case{"no unit", ErsatzUnit::None, 6, 0, 0, 11}}) {
        ErsatzInput in;
        in.unit = c.unit;
        in.daysAWeek = c.daysAWeek;
        in.exit = Date(31, 3, 2005);
        in.holidayYearStart = Date(1, 1, 2005);
        // Entitlement 0 removes the proportional part, so the 10 remaining days are the paid days
        // whatever the dates.
        in.entitlement = 0;
        in.remaining = 10;
        in.monthlyCurrent = 2600;
        in.monthlySpecial = 520;
        const ErsatzResult r = ComputeErsatz(in);
        EXPECT_DOUBLE_EQ(r.paidDays, 10) << c.name;
        EXPECT_DOUBLE_EQ(r.current, c.current) << c.name;
        EXPECT_DOUBLE_EQ(r.special, c.special) << c.name;
        EXPECT_DOUBLE_EQ(r.total, c.current + c.special) << c.name;
        // The sixth is taken from the current part alone and is not rounded to cents: 1000 / 6 for
        // the first case.
        EXPECT_DOUBLE_EQ(r.sixth, c.current / 6) << c.name;
        EXPECT_EQ(r.svDays, c.svDays) << c.name;
    }
}

TEST(SZAbfRules, QuarterBaseSplitBefore2001) {
    // Of 6000 against a base of 5000, 1000 lie above. The third amount is split in the same
    // proportion, 166.67 above and 833.33 within, and the two shares add up to 1000 again. When
    // the base is not used up, what is left of it comes back as rest: 8000 - 6000 = 2000.
    const QuarterSplit over = SplitAgainstQuarter(5000, 6000, 1000);
    EXPECT_EQ(over.excess, 1000);
    EXPECT_EQ(over.within, 5000);
    EXPECT_DOUBLE_EQ(over.excessSz, 1000.0 / 6000 * 1000);
    EXPECT_DOUBLE_EQ(over.withinSz, 1000 - 1000.0 / 6000 * 1000);
    EXPECT_EQ(over.rest, 0);
    const QuarterSplit under = SplitAgainstQuarter(8000, 6000, 1000);
    EXPECT_EQ(under.excess, 0);
    EXPECT_EQ(under.within, 6000);
    EXPECT_EQ(under.withinSz, 1000);
    EXPECT_EQ(under.excessSz, 0);
    EXPECT_EQ(under.rest, 2000);
}

TEST(SZAbfRules, QuarterBaseMonthsEndWithTheBillingMonth) {
    // Billing month May leaves seven months of the year before at indexes 0 to 6, so the year
    // changes between 6 and 7. December is the edge case in which no month of the earlier year
    // appears.
    const auto may = JahresviertelMonate(5, 2005);
    EXPECT_EQ(may.front(), "Juni 2004");
    EXPECT_EQ(may[6], "Dezember 2004");
    EXPECT_EQ(may[7], "Jänner 2005");
    EXPECT_EQ(may.back(), "Mai 2005");
    const auto december = JahresviertelMonate(12, 2005);
    EXPECT_EQ(december.front(), "Jänner 2005");
    EXPECT_EQ(december.back(), "Dezember 2005");
}
