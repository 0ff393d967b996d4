/*
 * Feeds employees and their payroll months to the record builder and checks the delimited lines,
 * totals and bytes that come out. For each employee the order is begin, add the months, finish;
 * after that the lines, totals or written record can be fetched. Small helpers make a plain
 * employer, employee and month, and each test changes just the values its rule depends on. Much of
 * the arithmetic concerns compensation days that run into January and so produce a second line for
 * the next year. The last test takes the longer way, through months calculated and stored in a
 * client database.
 */
#include "payroll_app/wage_slips/DGMExportRecords.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "login_lib/MandantRecord.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/BonusYearCases.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/db/tests/CalculationTestSupport.h"
#include "platform/testing/PastedCharacters.h"
#include "platform/text/CodePage.h"
#include "shared/NumericHelpers.h"

namespace {

// Cuts the line at each semicolon, so "a;b;" gives two fields and an empty line gives none. Text
// after the last semicolon is not returned but reported as a failure. The check is an EXPECT
// because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end = line.find(';'); end != std::string::npos; end = line.find(';', start)) {
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(start, line.size()) << "every field ends with ';'";
    return fields;
}

// Field k (1-based) of a line.
std::string F(const std::string& line, int k) { return Fields(line).at(static_cast<std::size_t>(k - 1)); }

DGMExportEmployer Employer() {
    DGMExportEmployer e;
    // The same day stands in the employer data in two notations: year first here, day first in
    // heute.
    e.uebermittlungsdatum = "20090215";
    e.finanzamtnummer = "7";
    e.steuernummer = "1234567";
    e.dvr = "0012345";
    e.svLeitzahl = "19";
    e.name = "Bäckerei Lenz";
    e.strasse = "Hauptstraße 1";
    e.plz = "1010";
    e.ort = "Wien";
    e.gemeindeKennzahl = "90101";
    e.gemeindeName = "Wien";
    e.heute = "15022009";
    return e;
}

// Entry, exit and social position are left at their defaults; tests that depend on them set them
// on their own copy.
DGMExportEmployee Employee() {
    DGMExportEmployee e;
    e.id = 12;
    e.svnummer = "1234010180";
    e.name1 = "Gruber";
    e.name2 = "Hans";
    e.svSymbol = "N24";
    return e;
}

// A full month of current pay with a fund base.
DGMExportMonth Month(int year, int month, double pay = 2000) {
    // With the default pay of 2,000.00 the fund contribution is 30.60, so twelve such months give
    // a base of 24,000.00 and a contribution of 367.20. Several expected values below start from
    // these two sums. No compensation is set, so the month by itself carries nothing into the next
    // year.
    DGMExportMonth m;
    m.month = month;
    m.period = year * 100 + month;
    m.abrvon = 1;
    m.abrbis = DaysOfMonth(month, year);
    m.bruttobezug = pay;
    m.svBemessungLfd = pay;
    m.mvBemessung = pay;
    m.mvBeitrag = RoundValue(pay * 0.0153, 2);
    m.mvProzent = 1.53;
    m.mvKasse = true;
    m.hoechstbeitragsgrundlage = 3930;
    return m;
}

// Drives one record builder through the required order of calls. The builder stays alive between
// runs, so one object can process several employees in turn and keep its count of second lines.
class Builder {
public:
    explicit Builder(int year, DGMExportEmployer employer = Employer())
        : records(year, std::move(employer), CTarvCalc(&calc_test::Wien())) {}

    // The employee's period with the given months; whether it is written.
    bool Run(const DGMExportEmployee& employee, std::vector<DGMExportMonth> months) {
        // Has to come before the first month, as it starts the new employee. The months are passed
        // by value, so the caller's list is not changed, whatever happens to the elements here.
        records.BeginEmployee(employee);
        for (DGMExportMonth& m : months) records.AddMonth(m);
        return records.FinishEmployee();
    }
    // The argument is the number of employees written so far. It is passed in by the caller, and
    // the running numbers in the line depend on it.
    std::vector<std::string> Lines(int written = 0) { return records.EmployeeLines(written); }

    DGMExportRecords records;
};

// Both ends are included, and a start after the end gives an empty list.
std::vector<DGMExportMonth> Months(int year, int from, int to) {
    std::vector<DGMExportMonth> months;
    for (int m = from; m <= to; ++m) months.push_back(Month(year, m));
    return months;
}

// The December of the year's spill-over case: billed to day 20, 15 holiday-compensation days,
// current part 1,500.00.
DGMExportMonth SpillOverDecember() {
    // After day 20 December has 11 days left, so 4 of the 15 compensation days fall in January.
    // Their share of the 1,500.00 is 1,500 x 4 / 15 = 400.00, the amount the tests expect in the
    // next year.
    DGMExportMonth m = Month(2008, 12);
    m.abrbis = 20;
    m.ersatzTage = 15;
    m.ersatzBrutto1Bezug = 1500;
    m.ersatzBrutto2Bezug = 1500;
    return m;
}

}  // namespace

// The start is written as day and month, the end as day, month and year. The two exit cases differ
// just in the year: with a holiday compensation, an exit on 10 June is reported as 30 June in 2004
// but as the real day in 2006.
TEST(DGMExportRecordsTest, PeriodComesFromEntryPayrollsAndExit) {
    struct Case {
        const char* name;
        int year;
        DGMExportEmployee employee;
        std::vector<DGMExportMonth> months;
        const char* start;
        const char* end;
    };
    DGMExportEmployee entered = Employee();
    entered.eintrittJahr = 2008;
    entered.eintrittMonat = 3;
    entered.eintrittTag = 15;
    DGMExportEmployee left = Employee();
    left.ausgetreten = true;
    left.austrittJahr = 2004;
    left.austrittMonat = 6;
    left.austrittTag = 10;
    DGMExportEmployee left2006 = left;
    left2006.austrittJahr = 2006;
    const auto withCompensation = [](int year) {
        std::vector<DGMExportMonth> months = Months(year, 1, 6);
        // The last payroll ends on the exit day, and the 12 compensation days after it still end
        // within June. No second line for a next year is involved.
        months.back().abrbis = 10;
        months.back().ersatzDavonSz = 300;
        months.back().ersatzTage = 12;
        return months;
    };
    const Case cases[] = {
        {"entry 15.03., payrolls March to December", 2008, entered, Months(2008, 3, 12), "1503", "31122008"},
        {"exit 10.06.2004 with a holiday compensation", 2004, left, withCompensation(2004), "0101", "30062004"},
        {"exit 10.06.2006 with a holiday compensation", 2006, left2006, withCompensation(2006), "0101", "10062006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b(c.year);
        ASSERT_TRUE(b.Run(c.employee, c.months));
        const std::string line = b.Lines().front();
        EXPECT_EQ(F(line, 6), c.start);
        EXPECT_EQ(F(line, 7), c.end);
        EXPECT_EQ(F(line, 8), std::to_string(c.year));
    }
}

// Without months, an entry in an earlier year does not give a period, and FinishEmployee returns
// false. The same employee with an entry in the reported year is written, even though there is no
// payroll.
TEST(DGMExportRecordsTest, NoPeriodInTheYearIsNotWritten) {
    Builder b(2008);
    DGMExportEmployee employee = Employee();
    employee.eintrittJahr = 2007;
    employee.eintrittMonat = 5;
    employee.eintrittTag = 1;
    EXPECT_FALSE(b.Run(employee, {}));

    // An entry in the year gives a period without any month.
    employee.eintrittJahr = 2008;
    EXPECT_TRUE(b.Run(employee, {}));
}

TEST(DGMExportRecordsTest, SocialPositionCode) {
    struct Case {
        const char* symbol;
        int soz;
        const char* code;
    };
    // Upper and lower case matter for some symbols and not for others: "n14u" is treated like
    // "N14", while "A1" gives 1 and "a1" gives an empty code. For "N21e" the position makes no
    // difference, but "N11" has a code at position 1 and none at 0.
    const Case cases[] = {
        {"N14", 1, "7"},  {"n14u", 1, "7"}, {"A1", 0, "1"},   {"N21e", 0, "9"}, {"N21e", 1, "9"}, {"N21e", 2, "9"},
        {"N21R", 2, "9"}, {"D1", 0, "5"},   {"N24", 2, "8"},  {"N72", 2, "8"},  {"N11", 1, "1"},  {"N12", 2, "5"},
        {"a1", 0, ""},    {"N11", 0, ""},   {"N62", 1, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.soz));
        EXPECT_EQ(DGMExportRecords::SozialCode(c.symbol, c.soz), c.code);
    }
    // The same rule seen through a whole line: the code goes into field 60, while field 9 shows 2
    // for position 1.
    Builder b(2008);
    DGMExportEmployee employee = Employee();
    employee.svSymbol = "N14";
    employee.sozStellung = 1;
    ASSERT_TRUE(b.Run(employee, Months(2008, 1, 1)));
    const std::string line = b.Lines().front();
    EXPECT_EQ(F(line, 60), "7");
    EXPECT_EQ(F(line, 9), "2");
}

TEST(DGMExportRecordsTest, CorrectionRunMarks) {
    // A correction run changes three marks together, in fields 36, 49 and 69. The normal mark in
    // field 36 is a blank, not an empty field.
    for (const bool korrektur : {false, true}) {
        SCOPED_TRACE(korrektur);
        DGMExportEmployer employer = Employer();
        employer.korrekturlauf = korrektur;
        Builder b(2008, employer);
        ASSERT_TRUE(b.Run(Employee(), Months(2008, 1, 12)));
        const std::string line = b.Lines().front();
        EXPECT_EQ(F(line, 49), korrektur ? "42" : "40");
        EXPECT_EQ(F(line, 69), korrektur ? "46" : "45");
        EXPECT_EQ(F(line, 36), korrektur ? "k" : " ");
    }
}

TEST(DGMExportRecordsTest, Before2002AmountsAreWholeUnitsAndTheNewFieldsEmpty) {
    Builder b(2001);
    std::vector<DGMExportMonth> months{Month(2001, 1, 1234.50)};
    months[0].lSt = 93.6;  // wage tax keeps its groschen
    ASSERT_TRUE(b.Run(Employee(), months));
    const std::vector<std::string> lines = b.Lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<std::string> f = Fields(lines.front());
    // Fields that do not exist for the year are left empty but keep their place. The line has its
    // full length in every year, and field numbers mean the same position throughout.
    ASSERT_EQ(f.size(), static_cast<std::size_t>(DGMExportRecords::kLineFields));
    EXPECT_EQ(f[17 - 1], "1235");
    EXPECT_EQ(f[25 - 1], "1235");
    EXPECT_EQ(f[26 - 1], "93.60");
    EXPECT_EQ(f[28 - 1], "93.60");
    // The list holds 1-based field numbers as used elsewhere in these tests, hence the minus one.
    // The streamed number tells which field failed.
    for (const int k : {44, 45, 46, 58, 59, 61, 70, 71, 77, 78}) EXPECT_EQ(f[static_cast<std::size_t>(k - 1)], "") << k;
}

// A year that comes out negative (pay overpaid and paid back) rounds as a positive one does.
TEST(DGMExportRecordsTest, Before2002NegativeAmountsRoundToTheNearestWholeUnit) {
    const struct Case {
        double pay;
        // Halves go away from zero on both sides, so 1234.50 gives 1235 and -1234.50 gives -1235.
        // An amount that rounds to nothing, such as -0.40, has to appear as "0" without a minus
        // sign.
        const char* written;
    } cases[] = {{1234.50, "1235"}, {1234.49, "1234"}, {-1234.50, "-1235"}, {-1234.49, "-1234"},
                 {-1234.60, "-1235"}, {-0.40, "0"},    {-148.60, "-149"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pay);
        Builder b(2001);
        ASSERT_TRUE(b.Run(Employee(), {Month(2001, 1, c.pay)}));
        const std::vector<std::string> f = Fields(b.Lines().front());
        EXPECT_EQ(f[17 - 1], c.written);
        EXPECT_EQ(f[25 - 1], c.written);
    }
}

TEST(DGMExportRecordsTest, AmountsHaveAPointUnderAGermanLocale) {
    // Copied into a string because the pointer setlocale returns may refer to storage that the
    // next call overwrites.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_AT.UTF-8"), nullptr) << "LOCPATH must name the test locales";
    Builder b(2008);
    ASSERT_TRUE(b.Run(Employee(), {Month(2008, 1, 1234.5)}));
    const std::string line = b.Lines().front();
    // The line has been built under the German locale by now. The old locale is restored before
    // the checks, so the rest of the program runs under it again.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(F(line, 17), "1234.50");
    EXPECT_EQ(F(line, 44), "1234.50");
}

TEST(DGMExportRecordsTest, RunningNumbersCountEmployeesAndSecondLines) {
    Builder b(2008);
    // The first employee gets a second line through the December that spills over, the second one
    // does not. Three lines therefore exist before the third employee is added.
    std::vector<DGMExportMonth> first = Months(2008, 1, 11);
    first.push_back(SpillOverDecember());
    ASSERT_TRUE(b.Run(Employee(), first));
    ASSERT_EQ(b.Lines(0).size(), 2u);
    ASSERT_TRUE(b.Run(Employee(), Months(2008, 1, 12)));
    ASSERT_EQ(b.Lines(1).size(), 1u);

    ASSERT_TRUE(b.Run(Employee(), Months(2008, 1, 12)));
    const std::string line = b.Lines(2).front();
    // With two employees written, the running number is 2 + 3 = 5. Field 76 counts lines instead:
    // three came before, so this one is the fourth.
    EXPECT_EQ(F(line, 47), "5");
    EXPECT_EQ(F(line, 62), "5");
    EXPECT_EQ(F(line, 76), "4");
}

TEST(DGMExportRecordsTest, HolidayCompensationRunsIntoTheNextYear) {
    Builder b(2008);
    std::vector<DGMExportMonth> months = Months(2008, 1, 11);
    months.push_back(SpillOverDecember());
    ASSERT_TRUE(b.Run(Employee(), months));
    const DGMExportTotals& t = b.records.Totals();
    // 4 of the 15 days lie in January, which gives 1,500 x 4 / 15 = 400.00. The fund base moves by
    // the same amount, and the last month reached in the next year is January.
    EXPECT_DOUBLE_EQ(t.folgejahrBemessung, 400.00);
    EXPECT_DOUBLE_EQ(t.folgejahrMVBemessung, 400.00);
    EXPECT_EQ(t.letzterMonat, 1);

    const std::vector<std::string> lines = b.Lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> first = Fields(lines[0]);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(DGMExportRecords::kLineFields));
    EXPECT_EQ(first[59 - 1], "12");
    EXPECT_EQ(first[44 - 1], "23600.00");  // 12 x 2,000.00 less 400.00
    EXPECT_EQ(first[45 - 1], "23600.00");
    EXPECT_EQ(first[56 - 1], "01");
    EXPECT_EQ(first[57 - 1], "12");
    // The wage-slip record's fund pair carries the whole year, next-year part included.
    EXPECT_EQ(first[117 - 1], "+");
    EXPECT_EQ(first[118 - 1], "24000.00");
    EXPECT_EQ(first[119 - 1], "+");
    // The 6.12 is 1.53 % of 400.00, the part that field 46 leaves to the second line. Adding it
    // back gives the whole year's contribution, so this pair of fields must not be reduced by the
    // next-year part.
    EXPECT_NEAR(std::stod(first[120 - 1]), std::stod(first[46 - 1]) + 6.12, 0.001);

    const std::vector<std::string> second = Fields(lines[1]);
    // As long as a first line, so that the records built from both find their fields.
    ASSERT_EQ(second.size(), static_cast<std::size_t>(DGMExportRecords::kLineFields));
    EXPECT_EQ(second[8 - 1], "2009");
    EXPECT_EQ(second[10 - 1], "1234010180");
    EXPECT_EQ(second[44 - 1], "400.00");
    EXPECT_EQ(second[45 - 1], "400.00");
    EXPECT_EQ(second[46 - 1], "6.12");
    // The second line covers January alone, so both of its periods start and end in month 01.
    EXPECT_EQ(second[56 - 1], "01");
    EXPECT_EQ(second[57 - 1], "01");
    EXPECT_EQ(second[58 - 1], "01");
    EXPECT_EQ(second[59 - 1], "01");
    EXPECT_EQ(second[62 - 1], "3");
    EXPECT_EQ(second[30 - 1], "0.00");
    EXPECT_EQ(second[72 - 1], "N");
    // The next-year fund part is a fund record of its own.
    EXPECT_EQ(second[69 - 1], "45");
    EXPECT_EQ(b.records.SecondLines(), 1);
}

// Holiday compensation of 10 days, one of them in January: the next year's fund base is a tenth
// of it, rounded once, and its contribution is 1,53 % of that base rounded once; the year's line
// keeps the year's cents less them (24.000,00 and 367,20).
TEST(DGMExportRecordsTest, TheNextYearsFundPartIsRoundedOnceAndTheLinesAddUpToTheYear) {
    const struct {
        double compensation;
        const char *nextBase, *nextShare, *thisBase, *thisShare;
    } cases[] = {
        {1500.00, "150.00", "2.30", "23850.00", "364.90"},  // 2,295 exactly
        {1500.05, "150.01", "2.30", "23849.99", "364.90"},  // a base of 150,005
        {1499.95, "150.00", "2.30", "23850.00", "364.90"},  // 149,995
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compensation);
        Builder b(2019);
        std::vector<DGMExportMonth> months = Months(2019, 1, 11);
        DGMExportMonth december = Month(2019, 12);
        // After day 22 December has 9 days left, so one of the 10 days is in January and a tenth
        // of the compensation moves. For 1,500.05 that is 150.005, rounded to 150.01; the year's
        // line keeps 24,000.00 - 150.01 = 23,849.99.
        december.abrbis = 22;
        december.ersatzTage = 10;
        december.ersatzBrutto1Bezug = c.compensation;
        months.push_back(december);
        ASSERT_TRUE(b.Run(Employee(), months));
        const std::vector<std::string> lines = b.Lines();
        ASSERT_EQ(lines.size(), 2u);
        const std::vector<std::string> first = Fields(lines[0]);
        const std::vector<std::string> second = Fields(lines[1]);
        EXPECT_EQ(second[45 - 1], c.nextBase);
        // 1.53 % of 150.00 is 2.295, which has no exact binary form, so a plain floating-point
        // product could round down to 2.29. The year's line gets the remainder, 367.20 - 2.30 =
        // 364.90, and is not rounded on its own.
        EXPECT_EQ(second[46 - 1], c.nextShare);
        EXPECT_EQ(first[45 - 1], c.thisBase);
        EXPECT_EQ(first[46 - 1], c.thisShare);
    }
}

// Every next-year fund base from 0,01 to 200.000,00 of a year of 200.000,00 and 3.060,00: the
// next year's contribution is the base times 1,53 % rounded once, halves up, and both lines add
// up to the year's cents.
TEST(FundYearSplitTest, EveryNextYearBase) {
    // The amounts are cents, so the loop below can step through each possible base without any
    // rounding in the test itself.
    const Money yearBase = Money::FromCents(20000000);
    const Money yearContribution = Money::FromCents(306000);
    int wrong = 0;
    for (std::int64_t next = 1; next <= 20000000; ++next) {
        const FundYearSplit split = SplitFundYear(yearBase, yearContribution, Money::FromCents(next), 1.53);
        // 1.53 % of the base is next x 153 / 10000; doubling both parts and adding 10000 before
        // the division rounds halves up in whole numbers. For 15,000 cents this is (4,590,000 +
        // 10,000) / 20,000 = 230, or 2.30.
        const std::int64_t share = (next * 153 * 2 + 10000) / 20000;
        const bool right = split.nextBase.Cents() == next && split.nextContribution.Cents() == share &&
                           split.thisBase.Cents() + next == 20000000 &&
                           split.thisContribution.Cents() + share == 306000;
        // Counts each wrong base but prints at most three, since a broken rule could otherwise
        // report millions of failures.
        if (!right && ++wrong <= 3) {
            ADD_FAILURE() << next << " cents: " << split.nextContribution.Cents() << ", exact " << share;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The next year's part of an amount paid for shared days, rounded once.
    EXPECT_EQ(NextYearPart(1500.05, 1, 10).Cents(), 15001);
    // 1,000 x 4 / 15 is 266.666..., hence 26,667 cents. With zero days in total the result is
    // zero, not a division by zero.
    EXPECT_EQ(NextYearPart(1000, 4, 15).Cents(), 26667);
    EXPECT_EQ(NextYearPart(1000, 4, 0).Cents(), 0);
}

TEST(DGMExportRecordsTest, WalkNeverDividesByZeroDays) {
    struct Case {
        const char* name;
        double ersatzTage, kueentTage;
        double folgejahr;
    };
    // A notice compensation of 1,500.00 with a current base of 1,500.00.
    const Case cases[] = {
        {"notice compensation without any days", 0, 0, 0},
        {"notice compensation over 15 days, no holiday compensation", 0, 15, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b(2008);
        DGMExportMonth december = Month(2008, 12);
        december.abrbis = 20;
        december.kueent = 1500;
        december.kueentSVBemessung = 1500;
        december.kueentTage = c.kueentTage;
        december.ersatzTage = static_cast<int>(c.ersatzTage);
        ASSERT_TRUE(b.Run(Employee(), {december}));
        const DGMExportTotals& t = b.records.Totals();
        EXPECT_DOUBLE_EQ(t.folgejahrBemessung, c.folgejahr);
        EXPECT_DOUBLE_EQ(t.folgejahrMVBemessung, c.folgejahr);
        // A division by zero in floating point does not stop the program but yields an infinity or
        // a NaN. These would show up as text in the line, so the written fields are searched as
        // well as the totals.
        for (const std::string& line : b.Lines()) {
            EXPECT_EQ(line.find("inf"), std::string::npos);
            EXPECT_EQ(line.find("nan"), std::string::npos);
        }
    }
}

TEST(DGMExportRecordsTest, TerminationPaymentsSplitBetweenTheBoxes) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing. Each one
        // changes a normal May payroll, and the amounts left at their defaults add nothing to the
        // boxes checked here.
        void (*fill)(DGMExportMonth&);
        double sv226, festeSaetze, tarifSonstige;
    };
    const Case cases[] = {
        {"pension settlement above the limit: a quarter of its SV",
         [](DGMExportMonth& m) {
             // The settlement exceeds the limit, so a quarter of the 400 counts: 100. The
             // fixed-rate box takes the payment less its SV plus that quarter, 20,000 - 400 + 100
             // = 19,700.
             m.pensionsabfindung = 20000;
             m.pensionsabfindungGrenze = 10000;
             m.svPensionsabfindung = 400;
         },
         100, 20000 - 400 + 100, 0},
        {"pension settlement at the limit: its whole SV",
         [](DGMExportMonth& m) {
             // An amount equal to the limit does not yet count as above it. The whole 400 is
             // deducted and added back, which leaves 10,000 in the fixed-rate box.
             m.pensionsabfindung = 10000;
             m.pensionsabfindungGrenze = 10000;
             m.svPensionsabfindung = 400;
         },
         400, 10000, 0},
        {"notice compensation: a fifth of its SV and the tax-free part, 0.8 with the tariff part",
         [](DGMExportMonth& m) {
             // The SV of both parts is added first: 300 + 200 = 500. A fifth, 100, goes with the
             // tax-free 700 into the fixed-rate box, and the other four fifths, 400, go with the
             // 2,800 into the tariff box.
             m.svKueentLfd = 300;
             m.kueentSVSZ = 200;
             m.kueentFrei = 700;
             m.kueentTarif = 2800;
         },
         100, 100 + 700, 400 + 2800},
        {"settlement with a fixed-rate part: a fifth of the whole SV, 0.8 of the tariff share",
         [](DGMExportMonth& m) {
             // The fifth is taken from the whole SV of 450 + 50, but the 0.8 from the tariff share
             // of 300 alone, which gives 240. The two parts therefore do not add up to the whole
             // SV, unlike in the case before.
             m.svVergleichLfd = 450;
             m.vergleichSVSZ = 50;
             m.vergleichSVTarifTeil = 300;
             m.vergleichFixTeil = 2000;
             m.vergleichTarif = 1500;
             m.vergleichFrei = 600;
         },
         100, 100 + 600, 240 + 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b(2008);
        DGMExportMonth m = Month(2008, 5);
        c.fill(m);
        ASSERT_TRUE(b.Run(Employee(), {m}));
        const DGMExportTotals& t = b.records.Totals();
        EXPECT_NEAR(t.sv226, c.sv226, 0.005);
        EXPECT_NEAR(t.festeSaetze, c.festeSaetze, 0.005);
        EXPECT_NEAR(t.tarifSonstige, c.tarifSonstige, 0.005);
    }
}

// The employee line reports a tax-free bonus as the L16 does: its tax-free part among the other
// deductions (KZ 243) and in the line's field of other tax-free pay, out of the taxable pay; the
// SV of a free profit share, which lowers no wage-tax base, with that of the special payments.
TEST(DGMExportRecordsTest, ATaxFreeBonusStandsInBox243AndLeavesTheTaxablePay) {
    for (const calc_test::BonusYearCase& c : calc_test::kBonusYearCases) {
        SCOPED_TRACE(c.name);
        const std::vector<CTarvCalc> computed = calc_test::BonusYearMonths(c);
        std::vector<DGMExportMonth> months;
        for (const CTarvCalc& calc : computed) {
            // Month number and last billed day are set here after the conversion. Taking the last
            // day of the month makes each payroll a full one, so the period has no gaps.
            DGMExportMonth m = DGMExportMonth::FromCalc(calc);
            m.month = calc.Monat;
            m.abrbis = DaysOfMonth(calc.Monat, c.year);
            months.push_back(m);
        }
        Builder b(c.year);
        ASSERT_TRUE(b.Run(Employee(), months));
        const std::string line = b.Lines().front();
        const calc_test::BonusYearBoxes want = calc_test::ExpectedBoxes(c, computed);
        // The line writes amounts with a point, whatever the locale.
        const auto cents = [&line](int field) {
            const std::string text = F(line, field);
            // If the field holds no number, from_chars leaves this value as it is. An empty or
            // garbled field then fails the comparison and cannot pass as zero.
            double amount = -999999;
            std::from_chars(text.data(), text.data() + text.size(), amount);
            return calc_test::CentsOf(amount);
        };
        EXPECT_EQ(cents(25), want.kz245) << "taxable";
        EXPECT_EQ(cents(41), want.kz230) << "SV 230";
        EXPECT_EQ(cents(39), want.kz225) << "SV 225";
        EXPECT_EQ(cents(24), want.kz243) << "deductions";
        // The line has one field for two amounts that the expected boxes keep apart, so their sum
        // is compared.
        EXPECT_EQ(cents(61), want.ownField + want.other) << "other tax-free pay";
    }
}

// The fixed-rate tax on a special payment taxed at its own rate is the payment's cents times the
// rate, rounded half away from zero once: an exact half cent goes up. Oracle: integers.
TEST(DGMExportRecordsTest, FixedRateTaxIsTheExactShareRoundedOnce) {
    int wrong = 0;
    std::string first;
    // The range of 2,001 amounts includes exact half cents. For 1,000.25 the tax at 6 % is 60.015,
    // and the integer formula gives (600,150 + 50) / 100 = 6,002 cents.
    for (long long cents = 100000; cents <= 102000; ++cents) {
        Builder b(2008);
        DGMExportMonth m = Month(2008, 5);
        m.szVarTab200 = static_cast<double>(cents) / 100;
        m.szSteuersatz = 6;
        ASSERT_TRUE(b.Run(Employee(), {m}));
        const long long tax = (cents * 6 + 50) / 100;
        // Cents below ten need a leading zero: 6,002 cents would otherwise read "60.2" instead of
        // "60.02".
        const std::string expected = std::to_string(tax / 100) + (tax % 100 < 10 ? ".0" : ".") + std::to_string(tax % 100);
        const std::string shown = F(b.Lines().at(0), 27);
        // The counter goes up for each difference because the right-hand side runs only when the
        // texts differ. Just the first pair is kept for the message.
        if (shown != expected && wrong++ == 0) first = shown + " instead of " + expected;
    }
    EXPECT_EQ(wrong, 0) << "first: " << first;
}

TEST(DGMExportRecordsTest, DelimitersInTextsBecomeBlanks) {
    Builder b(2008);
    DGMExportEmployee employee = Employee();
    // Left alone, the semicolon would add a field and shift all that follow, and the line break
    // would split the record in two. The field count below checks the first, the blanks in the
    // expected texts both.
    employee.name1 = "Gruber;Hans";
    employee.name2 = "";
    employee.strasse = "Gasse 1\r\nStiege 2";
    ASSERT_TRUE(b.Run(employee, Months(2008, 1, 1)));
    const std::string line = b.Lines().front();
    const std::vector<std::string> f = Fields(line);
    ASSERT_EQ(f.size(), static_cast<std::size_t>(DGMExportRecords::kLineFields));
    EXPECT_EQ(f[52 - 1], "Gruber Hans");
    EXPECT_EQ(f[13 - 1], "Gasse 1  Stiege 2");
}

// A name pasted with characters no one sees, or that look like a space, a hyphen or a ';', goes
// into the records as a reader of them sees it: every line keeps its fields, no byte is
// invisible, and the texts say whose name changed; a character the page cannot hold stops the
// record, named with its field and owner.
TEST(DGMExportRecordsTest, PastedCharactersKeepEveryRecordsFieldsAndLeaveNothingInvisible) {
    for (const platform::testing::PastedCharacter& c : platform::testing::pastedCharacters()) {
        SCOPED_TRACE(c.kind);
        Builder b(2008);
        DGMExportEmployee employee = Employee();
        employee.name1 = c.name;
        std::vector<DGMExportMonth> months = Months(2008, 1, 11);
        months.push_back(SpillOverDecember());  // a second line, for the next year
        // Collecting the data succeeds for each of these names, even one the code page cannot
        // hold. Such a name is refused later, when the record is written.
        ASSERT_TRUE(b.Run(employee, months));
        std::ostringstream out;
        // Created anew for each character, because it collects the changed owners and the
        // unwritable text that are checked afterwards.
        platform::ExportTexts texts(platform::CodePage::Windows1252, ";");
        const std::string owner = "Dienstnehmer " + c.name + " Hans";
        if (c.written.empty()) {
            EXPECT_FALSE(b.records.WriteEmployeeRecord(out, 0, texts));
            // A refused record leaves no bytes at all, not even the part before the bad name, so
            // the output holds no half line.
            EXPECT_EQ(out.str(), "");
            ASSERT_TRUE(texts.unwritable());
            EXPECT_EQ(texts.unwritable()->owner, owner);
            EXPECT_EQ(texts.unwritable()->field, "Name - 1");
            EXPECT_EQ(texts.unwritable()->character, c.refused);
            continue;
        }
        ASSERT_TRUE(b.records.WriteEmployeeRecord(out, 0, texts));
        const std::string bytes = out.str();
        EXPECT_FALSE(platform::testing::holdsInvisibleByte(bytes)) << bytes;
        std::vector<std::string> lines;
        // Takes the lines by their CR LF ends; a rest without one would be left out and show up as
        // a wrong line count below.
        for (std::size_t at = 0, end = 0; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
            lines.push_back(bytes.substr(at, end - at));
        }
        ASSERT_EQ(lines.size(), 2u) << bytes;
        for (const std::string& line : lines) {
            ASSERT_EQ(Fields(line).size(), static_cast<std::size_t>(DGMExportRecords::kLineFields)) << line;
            EXPECT_EQ(F(line, 52), c.written);
        }
        EXPECT_EQ(F(lines[0], 11), c.written + " Hans");
        // The name stands in both lines, yet its owner is listed once, and just for those
        // characters whose replacement is to be told.
        EXPECT_EQ(texts.transliterated(), c.told ? std::vector<std::string>{owner} : std::vector<std::string>{});
    }
}

TEST(DGMExportRecordsTest, WritesWindows1252WithCrLf) {
    Builder b(2008);
    DGMExportEmployee employee = Employee();
    employee.name1 = "Müller";
    ASSERT_TRUE(b.Run(employee, Months(2008, 1, 1)));
    std::ostringstream out;
    platform::ExportTexts texts(platform::CodePage::Windows1252);
    ASSERT_TRUE(b.records.WriteEmployeeRecord(out, 0, texts));
    const std::string bytes = out.str();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // In Windows-1252 the umlaut is the single byte FC, where UTF-8 would need two. The literal
    // can stay in one piece because the letter after the escape is not a hexadecimal digit.
    EXPECT_NE(bytes.find("M\xFCller;"), std::string::npos);
    EXPECT_EQ(DGMExportRecords::FileName(2008), "LL2008.TMP");
}

TEST(DGMExportRecordsTest, EmployerValuesComeFromTheClientRecord) {
    // The braces set the whole record to zero, so the texts not filled in below are empty strings
    // and the numbers are 0.
    MandantRecord m{};
    // The literal is split because "c" is a hexadecimal digit and would otherwise be read as part
    // of the escape. The byte is Windows-1252, and the name has to come out as UTF-8.
    std::strcpy(m.Name1, "B\xE4" "ckerei");
    std::strcpy(m.Ort, "Wien");
    std::strcpy(m.Plz, "a-1010");
    m.Finanzamtnummer = 7;
    m.Steuernummer = 1234567;
    m.Letztebetriebspruefung = 90101;
    const DGMExportEmployer e = DGMExportEmployer::FromMandant(m, 2009, 2, 5);
    EXPECT_EQ(e.name, "Bäckerei");
    // Letters in the postcode are raised to capitals. The municipality number and name have no
    // source of their own here: they come from Letztebetriebspruefung and Ort.
    EXPECT_EQ(e.plz, "A-1010");
    EXPECT_EQ(e.gemeindeKennzahl, "90101");
    EXPECT_EQ(e.gemeindeName, "Wien");
    EXPECT_EQ(e.uebermittlungsdatum, "20090205");
    EXPECT_EQ(e.heute, "05022009");
}

// End to end: months stored through the calculator into a client database.
class DGMExportEndToEndTest : public CalculationTest {};

TEST_F(DGMExportEndToEndTest, SumsTheStoredMonthsAndLeavesTheProgramCalculator) {
    const std::int32_t adrId = AddEmployee("Huber");
    ASSERT_TRUE(adr.FindById(adrId, true));
    adr.Svnummer = "4711010180";
    ASSERT_TRUE(adr.UpdateRecord(true));
    for (int month = 1; month <= 6; ++month) {
        CTarvCalc c = MakeMonth(adrId, 2018, month);
        // The pay differs from month to month, 2,510 to 2,560, so leaving out one month and
        // counting another twice would change the sums. June also gets a special payment, which
        // brings its separate wage tax into the total.
        c.SetBezug(2500 + 10 * month);
        if (month == 6) c.SZVarTab000 = 2500;
        c.CalcMonat();
        ASSERT_TRUE(StoreCalculation(adrId, c, records));
    }
    // The program's calculator holds some other month.
    g_Calc = MakeMonth(adrId, 2018, 9);
    g_Calc.SetBezug(1800);
    g_Calc.CalcMonat();
    const CTarvCalc before = g_Calc;

    // The expected sums come from a second pass: each stored month is loaded into a calculator of
    // its own, computed again and added up without the record builder.
    double brutto = 0, lSt = 0, sv = 0;
    for (int month = 1; month <= 6; ++month) {
        ASSERT_TRUE(abr.FindPeriod(adrId, 2018, month, false));
        CTarvCalc c(&Vienna());
        LoadCalcFromRecords(abr, nullptr, c, records);
        c.CalcMonat();
        // The tax on the special payment is rounded to cents before it is added.
        lSt += RoundValue(c.GetLStSZ(), 2) + c.LSt;
        sv += c.GetSVGesamt();
        brutto += c.CalcBruttobezug(false) + c.SachbezugGesamt + c.Zukunftssicherung;
    }

    DGMExportRecords builder(2018, Employer(), g_Calc);
    // PrepareEmployee is given no employee id, so the address record is set to the employee
    // beforehand.
    ASSERT_TRUE(adr.FindById(adrId, true));
    ASSERT_TRUE(builder.PrepareEmployee(records));
    const std::string line = builder.EmployeeLines(0).front();
    const DGMExportTotals& t = builder.Totals();
    EXPECT_NEAR(t.brutto, brutto, 0.005);
    EXPECT_NEAR(t.lStGesamt, lSt, 0.005);
    EXPECT_NEAR(t.svGesamt, sv, 0.005);
    // Makes sure the comparisons above did not just match zero with zero. The six basic payments
    // alone come to 15,210.
    EXPECT_GT(brutto, 15000);
    EXPECT_GT(lSt, 0);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", RoundValue(brutto, 2));
    EXPECT_EQ(F(line, 17), expected);
    std::snprintf(expected, sizeof expected, "%.2f", RoundValue(lSt, 2));
    EXPECT_EQ(F(line, 26), expected);
    std::snprintf(expected, sizeof expected, "%.2f", RoundValue(sv, 2));
    EXPECT_EQ(F(line, 20), expected);
    EXPECT_EQ(F(line, 5), "4711010180" + std::to_string(adrId));
    EXPECT_EQ(F(line, 6), "0101");
    // With payrolls from January to June and no exit set, the period ends on the last day of June.
    EXPECT_EQ(F(line, 7), "30062018");

    // An empty list means that no field compared differs from the copy taken before the export.
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), std::vector<std::string>{});
    EXPECT_TRUE(messages.texts().empty());
}
