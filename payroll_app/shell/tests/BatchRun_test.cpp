/*
 * Checks the rules that decide whether an employee takes part in a batch run, up to which day he
 * is billed, and how employees who could not be stored are reported. The helpers build an employee
 * from date texts, and the tests pass him with a BatchPeriod of year, month and last day to the
 * functions under test. Two different days matter here: the period's last day decides whether an
 * exit is too early, while the billed day comes from the month's end or the employee's own exit.
 */
#include "payroll_app/payroll_input/BatchRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"

namespace {

// The date parts as the employee row gives them: -1 for an empty text.
void SetDate(const std::string& text, int& year, int& month, int& day) {
    year = month = day = -1;
    // sscanf writes only the parts it can read, so the -1 set above remains for an empty text.
    if (!text.empty()) std::sscanf(text.c_str(), "%d.%d.%d", &day, &month, &year);
}

// Fills each date twice, as text and as numeric parts, so both forms agree whichever one the code
// under test reads.
EmployeeMasterData Employee(const std::string& entry, int exitFlag, const std::string& exit) {
    EmployeeMasterData e;
    e.Eintritt = entry;
    SetDate(entry, e.EintrittJahr, e.EintrittMonat, e.EintrittTag);
    e.Ausgetreten = exitFlag;
    e.Austritt = exit;
    SetDate(exit, e.AustrittJahr, e.AustrittMonat, e.AustrittTag);
    return e;
}

TEST(BatchEmploymentTest, March2018WithLastDay31) {
    struct Case {
        const char* name;
        const char* entry;
        int exitFlag;
        const char* exit;
        bool computed;
    };
    // For March 2018 the entry must be no later than the 1st: 01.03. passes, 02.03. does not, and
    // an empty entry passes. With the flag set, the exit must not lie before the 31st, and an
    // empty exit fails; without the flag the exit date is ignored.
    const Case cases[] = {
        {"entry on the 1st of the month", "01.03.2018", 0, "", true},
        {"entry on the 2nd of the month", "02.03.2018", 0, "", false},
        {"entry in the next month", "01.04.2018", 0, "", false},
        {"entry in an earlier year", "15.11.2017", 0, "", true},
        {"empty entry", "", 0, "", true},
        {"exit on the period's last day", "01.01.2010", 1, "31.03.2018", true},
        {"exit the day before", "01.01.2010", 1, "30.03.2018", false},
        {"exit flag with an empty exit", "01.01.2010", 1, "", false},
        {"exit date without the flag", "01.01.2010", 0, "01.02.2018", true},
    };
    const BatchPeriod march{2018, 3, 31};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(PassesEmploymentTest(Employee(k.entry, k.exitFlag, k.exit), march), k.computed);
    }
}

TEST(BatchEmploymentTest, ExitCountsAgainstTheLastBillingDay) {
    // A period billed to the 15th: an exit on the 20th still belongs to it.
    EXPECT_TRUE(PassesEmploymentTest(Employee("01.01.2010", 1, "20.03.2018"), {2018, 3, 15}));
    // The 14th lies before the last billing day, the 15th, so this employee is left out.
    EXPECT_FALSE(PassesEmploymentTest(Employee("01.01.2010", 1, "14.03.2018"), {2018, 3, 15}));
}

// A shown day past the month's end, or none, counts as the month's last day: the exit test is
// never skipped, so a leaver is not billed for a short month after his exit.
TEST(BatchEmploymentTest, AShownDayOutsideTheMonthStillTestsTheExit) {
    // Day 31 in February counts as the 28th, and in April as the 30th; day 0 in February also
    // becomes the 28th. The exit on 30.04.2018 is on or after each of these days, so it passes for
    // all three periods.
    for (const BatchPeriod shown : {BatchPeriod{2018, 2, 31}, BatchPeriod{2018, 4, 31}, BatchPeriod{2018, 2, 0}}) {
        SCOPED_TRACE(std::to_string(shown.month) + "/" + std::to_string(shown.lastDay));
        EXPECT_FALSE(PassesEmploymentTest(Employee("01.01.2010", 1, "15.01.2018"), shown));
        EXPECT_FALSE(PassesEmploymentTest(Employee("01.01.2010", 1, ""), shown));
        EXPECT_TRUE(PassesEmploymentTest(Employee("01.01.2010", 1, "30.04.2018"), shown));
    }
}

TEST(BatchEmploymentTest, ThePeriodsDayIsADayOfItsMonth) {
    struct Case {
        int month, abrbis, lastDay;
    };
    // A day within the month is kept, as 15 in March; 31 in April is cut to 30, and 0 becomes the
    // month's last day.
    for (const Case k : {Case{2, 31, 28}, Case{4, 31, 30}, Case{4, 0, 30}, Case{3, 15, 15}, Case{3, 31, 31}}) {
        CTarvCalc calc;
        calc.SetAbrechnungsjahr(2018);
        calc.SetAbrechnungsmonat(k.month);
        calc.SetAbrechnungsbistag(k.abrbis);
        EXPECT_EQ(BatchPeriodOf(calc).lastDay, k.lastDay) << k.month << "/" << k.abrbis;
    }
}

// However many days the program shows, an employee is billed to the month's end or his own exit.
TEST(BatchEmploymentTest, EachEmployeeIsBilledToHisOwnLastDay) {
    struct Case {
        const char* name;
        BatchPeriod shown;
        int exitFlag;
        const char* exit;
        int toDay;
    };
    // The shown last day has no effect on the result: with 15 shown, an employee without an exit
    // gets 31 and one leaving on the 20th gets 20. An exit counts only with its flag set and
    // within the period's month, so 10.04. still gives 31 for March.
    const Case cases[] = {
        {"no exit, the page billing to the 15th", {2018, 3, 15}, 0, "", 31},
        {"no exit, the whole month shown", {2018, 3, 31}, 0, "", 31},
        {"exit on the 20th, the page billing to the 15th", {2018, 3, 15}, 1, "20.03.2018", 20},
        {"exit date without the flag", {2018, 3, 15}, 0, "20.03.2018", 31},
        {"exit in a later month", {2018, 3, 15}, 1, "10.04.2018", 31},
        {"February of a leap year", {2016, 2, 10}, 0, "", 29},
        {"February of another year", {2018, 2, 10}, 0, "", 28},
        {"exit on the last day of February", {2018, 2, 28}, 1, "28.02.2018", 28},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(BilledToDay(Employee("01.01.2010", k.exitFlag, k.exit), k.shown), k.toDay);
    }
}

TEST(BatchFailureMessage, NamesEveryEmployeeNotStored) {
    // An empty list gives an empty text, without the heading line.
    EXPECT_EQ(BatchFailureMessage({}), "");
    EXPECT_EQ(BatchFailureMessage({"Huber", "Maier"}),
              "Die Abrechnung folgender Dienstnehmer konnte nicht gespeichert werden:\nHuber\nMaier");
}

}  // namespace
