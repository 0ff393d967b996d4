/*
 * Pins down the output of the CLLPrint list reports by filling a TSpread grid, printing it and
 * comparing what comes out. The first fixture prints through PrintOne, where a recording job
 * stands in for the report engine, so variables, fields, group lines and messages can be compared
 * as strings. The second prints through the engine into a PDF and looks for the title and a table
 * row in its text. Both set the global template folder and clear it afterwards, because globals
 * outlive a fixture, while grid, calculator and client record start fresh in each test. Tests fill
 * these members first and print last.
 */
#include "payroll_app/reports/CLLPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "login_lib/MandantRecord.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/reports/ReportYesNo.h"
#include "payroll_app/reports/tests/ReportRecording.h"
#include "platform/grid/TSpread.h"
#include "platform/testing/MachineLocale.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfPrintTarget.h"

using report_test::PageVariables;
using report_test::PrintedRows;
using report_test::RecordedJobs;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// The order of the names is the order in the expected strings. PrintedRows puts a bar between
// fields, so five names give four bars, and an empty last field leaves a bar at the end.
const Strings kBemCols = {"BemCol1", "BemCol2", "BemCol3", "BemCol4", "BemCol5"};
const Strings kSpalten = {"Spalte1", "Spalte2", "Spalte3", "Spalte4"};

// The defaults are June 2015 and an employee with personal data. A test changes the members it
// cares about before it calls PrintOne, which builds a new printer from their current state.
class ListReportTest : public ::testing::Test {
protected:
    ListReportTest() {
        // Zeroing the whole record makes its text fields read as empty strings. This relies on
        // MandantRecord being plain data, and Name1 must hold 15 bytes for the client name and its
        // terminator.
        std::memset(&mandant, 0, sizeof mandant);
        std::strcpy(mandant.Name1, "Moser Bau GmbH");
        g_strVorlagenDir = "/opt/tarvenza/vorlagen";
        calc.SetAbrechnungsjahr(2015);
        calc.SetAbrechnungsmonat(6);
        employee.Id = 7;
        employee.Name1 = "Huber";
        employee.Name2 = "Anna";
        employee.Ort = "Linz";
        employee.Svnummer = "1234 010180";
        // Zero here and one for the single parent below, so the "Ja" expected on the type 1 report
        // can only come from the single-parent flag.
        employee.Alleinverdiener = 0;
        employee.Alleinerzieher = 1;
    }
    ~ListReportTest() override {
        g_strVorlagenDir.clear();
        // The annual sheet test sets AnzahlBezuege in this global. Assigning a new calculator
        // keeps that value out of tests that run later in the same process.
        g_CalcJahr = CTarvCalc();
    }

    // Prints one report from the grid and returns its job.
    platform::report::RecordingReportJob PrintOne(int type, int extra, int ownData = 1, int svShift = 0,
                                                  int totalShift = 0) {
        // Declared outside the block so that it outlives the printer, which gets its jobs from
        // this object's factory. The jobs are read after the printer has been destroyed.
        RecordedJobs recorded;
        {
            CLLPrint printer(recorded.Factory(answers), calc, mandant);
            printer.SetEmployee(employee);
            printer.SetDgaShift(svShift, totalShift);
            printer.SetJahrTexte("", "", lstFrei);
            printer.Print(nullptr, type, &grid, ownData, extra);
        }
        // ASSERT cannot be used in a function that returns a value, so a wrong job count is only
        // recorded here. The default job below then keeps front() from being called on an empty
        // vector.
        EXPECT_EQ(recorded.jobs.size(), 1u);
        return recorded.jobs.empty() ? platform::report::RecordingReportJob() : recorded.jobs.front();
    }

    // Column 1 of every row names the row.
    void NumberTheRows(int rows) {
        grid.setRowCount(rows);
        grid.setColumnCount(5);
        for (int r = 1; r <= rows; ++r) grid.setValue(1, r, std::to_string(r));
    }

    // The expected text comes from the lookup function, not from a literal. The annual sheet test
    // therefore checks where the symbol stands, not how it is worded.
    std::string SvSymbol() const {
        std::string text;
        return GetSVSymbolText(text, calc.SvSymbol, calc);
    }

    // Collects the texts of message boxes shown while printing; tests compare them through
    // texts().
    platform::ui::ScriptedMessages messages;
    MandantRecord mandant;
    CTarvCalc calc;
    ReportEmployee employee;
    TSpread grid;
    // Tax-free amount as text with a decimal point; the annual sheet prints "12.5" as "12,50".
    std::string lstFrei = "0";
    // Empty unless a test assigns it. It receives the recording job and can set the results the
    // job reports back, such as printerInfoResult.
    std::function<void(platform::report::RecordingReportJob&)> answers;
};

// The printed rows by their row numbers, groups as "G".
Strings RowNumbers(int first, int last, const std::vector<int>& groupsBefore) {
    Strings rows;
    // Both ends are included, and a group line goes in front of the row it is listed for. For 2,
    // 20 and {6, 10, 13} the result is rows 2-5, group, 6-9, group, 10-12, group, 13-20: 19 rows
    // and 3 groups, 22 entries.
    for (int r = first; r <= last; ++r) {
        for (int g : groupsBefore) {
            if (g == r) rows.push_back("group  ");
        }
        rows.push_back(std::to_string(r));
    }
    return rows;
}

// The base layout ends at row 20 with groups before rows 6, 10 and 13. Bit 1 of extra adds a row
// in the first block and moves all groups; bits 2, 4 and 8 add rows further down. The SV shift
// lengthens the first block, while the total shift moves only the last row. With 15, 2 and 1 the
// end is 20 + 4 + 2 + 1 = 27, and the first group moves to 6 + 1 + 2 = 9.
TEST_F(ListReportTest, EmployerContributionRowsFollowTheBitsAndTheUncountedRows) {
    struct Case {
        const char* name;
        // Only the low four bits of extra count: 16 and -1 must both give the base layout, so a
        // negative value is not read as all bits set.
        int type, extra, svShift, totalShift;
        int last;
        std::vector<int> groups;
    };
    const Case cases[] = {
        {"type 1, no fund rows", CLLPrint::kDga, 0, 0, 0, 20, {6, 10, 13}},
        {"type 1, fund rows after DZ, municipal, DB", CLLPrint::kDga, 14, 0, 0, 23, {6, 12, 16}},
        {"type 1, fund row in the SV block", CLLPrint::kDga, 1, 0, 0, 21, {7, 11, 14}},
        {"type 6, bits out of range", CLLPrint::kDgaGesamt, 16, 0, 0, 20, {6, 10, 13}},
        {"type 6, negative bits", CLLPrint::kDgaGesamt, -1, 0, 0, 20, {6, 10, 13}},
        {"type 1, termination levy in both blocks", CLLPrint::kDga, 0, 1, 1, 22, {7, 11, 14}},
        {"type 1, bad weather only", CLLPrint::kDga, 0, 1, 0, 21, {7, 11, 14}},
        {"type 1, both, with fund rows", CLLPrint::kDga, 15, 2, 1, 27, {9, 15, 19}},
    };
    // More rows than the highest expected last row, 27, so it is the report's own row count that
    // ends the list and not the end of the grid.
    NumberTheRows(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::report::RecordingReportJob job = PrintOne(c.type, c.extra, 1, c.svShift, c.totalShift);
        Strings printed = PrintedRows(job, {"BemCol1"});
        EXPECT_EQ(printed, RowNumbers(2, c.last, c.groups));
    }
}

TEST_F(ListReportTest, EmployerContributionRowsCarryAllFiveColumns) {
    NumberTheRows(25);
    grid.setValue(2, 2, "Dienstnehmeranteil");
    grid.setNumber(3, 2, 3000);
    grid.setNumber(4, 2, 543.6);
    grid.setNumber(4, 7, -20);
    const Strings printed = PrintedRows(PrintOne(CLLPrint::kDga, 0), kBemCols);
    ASSERT_GE(printed.size(), 7u);
    EXPECT_EQ(printed[0], "2|Dienstnehmeranteil|3000|543.6|");
    // Index 6 is grid row 7: rows 2 to 5 take indexes 0 to 3, the group line takes 4 and row 6
    // takes 5.
    EXPECT_EQ(printed[6], "7|||-20|");
}

TEST_F(ListReportTest, OnlyTheTotalReportStopsWithoutPrinterInformation) {
    NumberTheRows(25);
    answers = [](platform::report::RecordingReportJob& job) { job.printerInfoResult = 1; };
    // The same failed printer query does not stop type 1, which prints its full 19 rows and 3
    // group lines without a message.
    EXPECT_EQ(PrintedRows(PrintOne(CLLPrint::kDga, 0), {"BemCol1"}).size(), 22u);
    EXPECT_EQ(messages.texts(), Strings{});

    EXPECT_EQ(PrintedRows(PrintOne(CLLPrint::kDgaGesamt, 0), {"BemCol1"}), Strings{});
    EXPECT_EQ(messages.texts(), Strings{"Es konnten keine Informationen über den Drucker gefunden werden"});
}

TEST_F(ListReportTest, PageVariablesComeInTheirReportsOrder) {
    const Strings period = {"Abrechnungszeitraum", "Druckdatum", "Username", "Firmenname", "FirmenOrt"};
    // Takes the leading names by value so it can extend and return them; the five period names
    // always go between the two lists.
    auto with = [&period](Strings before, const Strings& after) {
        before.insert(before.end(), period.begin(), period.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    struct Case {
        const char* name;
        int type, ownData;
        Strings variables;
    };
    const Case cases[] = {
        {"type 1 with personal data", CLLPrint::kDga, 1,
         with({"Titel"}, {"Name1", "Name2", "Strasse", "Plz", "Ort", "SVSymbol", "SVNummer", "Alleinverdiener",
                          "Alleinverdiener"})},
        {"type 1 without", CLLPrint::kDga, 0,
         with({"Titel"}, {"Name1", "Name2", "Strasse", "Plz", "Ort", "SVNummer", "SVSymbol", "Alleinverdiener"})},
        {"type 2 with personal data", CLLPrint::kBemessung, 1,
         with({"Titel"}, {"Alleinverdiener", "Name1", "Name2", "Strasse", "Plz", "Ort", "SVSymbol", "SVNummer"})},
        {"type 3", CLLPrint::kJahr, 1,
         with({"Titel"}, {"Abrechnungszeitraum", "Name1", "Name2", "Strasse", "Plz", "Ort"})},
        {"type 6", CLLPrint::kDgaGesamt, 0, with({"Titel", "Bagatell"}, {})},
    };
    NumberTheRows(25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::report::RecordingReportJob job = PrintOne(c.type, 0, c.ownData);
        EXPECT_EQ(PageVariables(job), c.variables);
        // The values are checked for type 1 only; the other types are compared by names and order.
        if (c.type == CLLPrint::kDga) {
            // A single parent counts as sole earner on the report.
            EXPECT_EQ(job.Variable("Alleinverdiener"), c.ownData != 0 ? "Ja" : "Nein");
            // Without personal data the variable is still defined, but with empty contents.
            EXPECT_EQ(job.Variable("Name1"), c.ownData != 0 ? "Huber" : "");
        }
    }
}

TEST_F(ListReportTest, SampleDefinitionsNameTheFieldsWithSampleContents) {
    NumberTheRows(25);
    const platform::report::RecordingReportJob job = PrintOne(CLLPrint::kBemessung, 0);
    const Strings expected = {"DefineField BemCol1=SPALTE - 1", "DefineField BemCol2=99.999.999,99-",
                              "DefineField BemCol3=99.999.999,99-", "DefineField BemCol4=99.999.999,99-",
                              "DefineField BemCol5=99.999.999.99-"};
    // Searching for the start marker keeps the field check independent of how many variables are
    // defined before it. The five calls after it must be the five columns, in order.
    const auto start = std::find(job.calls.begin(), job.calls.end(), "DefineFieldStart");
    ASSERT_NE(start, job.calls.end());
    EXPECT_EQ(Strings(start + 1, start + 6), expected);
    // These positions are fixed: Titel, the five period variables and Alleinverdiener come before
    // Name1, after one other call. A new variable ahead of the names shifts them and fails this
    // check.
    EXPECT_EQ(Strings(job.calls.begin() + 8, job.calls.begin() + 10),
              (Strings{"DefineVariable Name1=Name1", "DefineVariable Name2=Name2"}));
}

TEST_F(ListReportTest, AssessmentBasesPrintTheSvRowsThenTheWageTaxSections) {
    // The grid of a month with SV, current-pay wage tax and special-payment wage tax.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"Sozialversicherung", "SV SZ"}, {"Bezug", ""}, {"", ""}, {"Lohnsteuer laufender Bezug", "LSt"},
        {"Bezug", ""},  {"", "441.64"}, {"", ""},     {"Lohnsteuer Sonderzahlung", "LSt"}, {"SZ", "12"},
    };
    grid.setColumnCount(5);
    // One row more than the labels, so the grid ends in an empty row.
    grid.setRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        grid.setValue(1, static_cast<int>(i) + 1, rows[i].first);
        grid.setValue(5, static_cast<int>(i) + 1, rows[i].second);
    }
    // Grid row 1 is not printed, nor is the empty row 3 before the wage-tax heading. Row 4 is
    // replaced by line, group and header. Rows 5 to 7 follow, then a line and a group, and row 8
    // prints its label with a blank in place of "LSt". Row 9 comes last before the empty rows.
    Strings expected = {"Bezug|", "line", "group ", "header", "Bezug|", "|441.64", "|",
                        "line", "group ", "Lohnsteuer Sonderzahlung| ", "SZ|12"};
    // The report goes on to row 55 past the grid's rows.
    for (int r = 10; r <= 55; ++r) expected.push_back("|");
    EXPECT_EQ(PrintedRows(PrintOne(CLLPrint::kBemessung, 0), {"BemCol1", "BemCol5"}), expected);
}

TEST_F(ListReportTest, AssessmentBasesWithoutSvOrWithoutCurrentWageTax) {
    struct Case {
        const char* name;
        Strings labels;  // column 1 of rows 1, 2, ...
        Strings head;    // what is printed before row 55's empty rows
        // First row of the empty tail up to row 55. In the second case the count is 5 + 1 = 6, so
        // the SV rows end at row 5 and the tail starts at 6 + 2 = 8, giving 48 empty rows.
        int firstEmpty;
    };
    const Case cases[] = {
        {"wage-tax heading in row 1", {"Lohnsteuer laufender Bezug", "Bezug", ""},
         {"line", "group ", "header", "Bezug"}, 3},
        // Without the heading the SV rows end at the second-last row; the rows go on two past the count.
        {"no current wage tax", {"Sozialversicherung", "Bezug", "Sonderzahlungen", "", "x"},
         {"Bezug", "Sonderzahlungen", "", "x", "line", "group ", "header"}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.clear(-1, -1, -1, -1);
        grid.setColumnCount(5);
        grid.setRowCount(static_cast<int>(c.labels.size()) + 1);
        for (std::size_t i = 0; i < c.labels.size(); ++i) grid.setValue(1, static_cast<int>(i) + 1, c.labels[i]);
        Strings expected = c.head;
        for (int r = c.firstEmpty; r <= 55; ++r) expected.push_back("");
        EXPECT_EQ(PrintedRows(PrintOne(CLLPrint::kBemessung, 0), {"BemCol1"}), expected);
    }
}

TEST_F(ListReportTest, TheAnnualSheetPrintsAmountsWithTwoDecimalsAndSchillingYearsInEuroToo) {
    grid.setColumnCount(2);
    grid.setRowCount(20);
    // Each amount names its grid row, so 1900,00 on the sheet must come from row 19. Rows 11 and
    // 12 (1100 and 1200) appear nowhere in the expected lines.
    for (int r = 1; r <= 20; ++r) grid.setNumber(2, r, 100.0 * r);
    grid.setNumber(2, 1, 1234.5);
    grid.setNumber(2, 2, 0);
    // Chosen to divide evenly by the fixed rate of 13.7603 schillings per euro: 137603 gives
    // exactly 10000,00. Row 20 tests rounding, as 12345.67 / 13.7603 = 897.1948 becomes 897,19.
    grid.setNumber(2, 10, 137603);
    grid.setNumber(2, 20, 12345.67);
    // The sheet must say "mit 14 Bezügen": the fraction is cut off, where rounding would give 15.
    g_CalcJahr.AnzahlBezuege = 14.6;
    lstFrei = "12.5";
    calc.Pendlerpauschale = 1;
    // Zero prints as "ja", because this flag is answered the other way round from the others.
    calc.Zumutbar = 0;
    calc.Nachtarbeitsfaktor = 1.5;
    calc.Alleinverdiener = 1;

    struct Case {
        int year;
        Strings netLines;   // Spalte3|Spalte4 of lines 10 (and 10a)
        Strings costLines;  // all four fields of lines 18 (and 18a)
    };
    const Case cases[] = {
        {2001, {"Jahresnetto in ATS|137603,00", "Jahresnetto in EURO|10000,00"},
         {"Gemeindesteuern|1900,00|Gesamtkosten in ATS|12345,67", "||Gesamtkosten in EURO|897,19"}},
        {2002, {"Jahresnetto in EURO|137603,00"}, {"Gemeindesteuern|1900,00|Gesamtkosten in EURO|12345,67"}},
        {2015, {"Jahresnetto in EURO|137603,00"}, {"Gemeindesteuern|1900,00|Gesamtkosten in EURO|12345,67"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        calc.SetAbrechnungsjahr(c.year);
        const platform::report::RecordingReportJob job = PrintOne(CLLPrint::kJahr, 0);
        EXPECT_EQ(job.Variable("Abrechnungszeitraum"), "Abrechnungsjahr " + std::to_string(c.year));
        const Strings rows = PrintedRows(job, kSpalten);
        Strings expected = {
            "SV Symbol|" + SvSymbol() + "|Jahresbruttobezug|1234,50",
            "Alleinverdiener/-erzieher|ja|Incl. Überstunden|0,00",
            "Überwiegend Nachtarbeit|ja|Zuzüglich Sachbezug|300,00",
            "Lohnsteuerfrei (monatlich)|12,50|Sozialversicherung|400,00",
            "Pendlerpauschale|ja|Lohnsteuer|500,00",
            "Öffentliche VKM. zumutbar|ja|Gewerkschaftsbeitrag|600,00",
            "||Betriebsratsumlage|700,00",
            "||Abzüge gesamt|800,00",
            "||Aufwandsentschädigung|900,00",
        };
        // The net lines close the first section, so the extra euro line of 2001 has to come before
        // the group line of the total costs.
        for (const std::string& net : c.netLines) expected.push_back("||" + net);
        expected.insert(expected.end(), {"group Gesamtkosten", "Jahresbruttobezug|||", "mit 14 Bezügen|1300,00||",
                                         "Aufwandsentschädigung|1400,00||", "Zuzüglich Sachbezug|1500,00||",
                                         "SV Dienstgeberanteil|1600,00||", "MV Kasse|1700,00||",
                                         "Finanzamt (DB/DZ)|1800,00||"});
        expected.insert(expected.end(), c.costLines.begin(), c.costLines.end());
        EXPECT_EQ(rows, expected);
    }
}

// The annual sheet prints the same amounts whatever the machine's locale.
TEST_F(ListReportTest, TheAnnualSheetPrintsTheSameAmountsInEveryLocale) {
    grid.setColumnCount(2);
    grid.setRowCount(20);
    // Row 8 gives 1000.25 * 8 = 8002, the amount looked for below. Values above 1000 would also
    // show any thousands separator.
    for (int r = 1; r <= 20; ++r) grid.setNumber(2, r, 1000.25 * r);
    lstFrei = "1234.5";
    calc.SetAbrechnungsjahr(2015);
    // Printed before a German locale is set and used as the reference for the runs below.
    const Strings inC = PrintedRows(PrintOne(CLLPrint::kJahr, 0), kSpalten);
    ASSERT_FALSE(inC.empty());
    EXPECT_NE(std::find(inC.begin(), inC.end(), "||Abzüge gesamt|8002,00"), inC.end());
    // The amount goes in as text with a decimal point. A locale-dependent conversion would stop at
    // the point under a German locale and read 1234.
    EXPECT_NE(inC[3].find("|1234,50|"), std::string::npos) << inC[3];
    for (const char* locale : {"de_DE.UTF-8", "de_AT.UTF-8"}) {
        SCOPED_TRACE(locale);
        // Created inside the loop, so one locale is given up before the next is set.
        const MachineLocale machine(locale);
        EXPECT_TRUE(machine.available()) << "LOCPATH must name the test locales";
        EXPECT_EQ(PrintedRows(PrintOne(CLLPrint::kJahr, 0), kSpalten), inC);
    }
}

TEST_F(ListReportTest, TheYesNoTextsFollowTheCalculator) {
    CTarvCalc c;
    c.Zumutbar = 0;
    // Joined in the order sole earner, night work, commuter allowance, reasonable transport. A
    // default calculator gives three times "nein", and Zumutbar = 0 gives "ja".
    EXPECT_EQ(GetAlleinverdienerJaNein(c) + GetNachtarbeitJaNein(c) + GetPendlerpauschaleJaNein(c) +
                  GetZumutbarJaNein(c),
              "neinneinneinja");
    c.Alleinverdiener = 1;
    // A factor of exactly 1.0 still means no night work; the annual sheet test gets "ja" with 1.5.
    c.Nachtarbeitsfaktor = 1.0;
    c.Pendlerpauschale = 1;
    c.Zumutbar = 1;
    EXPECT_EQ(GetAlleinverdienerJaNein(c) + GetNachtarbeitJaNein(c) + GetPendlerpauschaleJaNein(c) +
                  GetZumutbarJaNein(c),
              "janeinjanein");
}

// The calculator's flag is the clerk's "nicht zumutbar" tick (it chooses the large commuter
// allowance): the annual sheet answers the question "zumutbar" the other way round.
TEST_F(ListReportTest, TheAnnualSheetSaysPublicTransportIsNotReasonableWhenTheClerkTickedIt) {
    // No amounts are filled in, so the union fee on the checked line prints as 0,00.
    grid.setColumnCount(2);
    grid.setRowCount(20);
    calc.SetAbrechnungsjahr(2015);
    calc.Pendlerpauschale = 1;
    struct Case {
        const char* name;
        int nichtZumutbar;
        const char* line;
    };
    const Case cases[] = {
        {"ticked \"nicht zumutbar\"", 1, "Öffentliche VKM. zumutbar|nein|Gewerkschaftsbeitrag|0,00"},
        {"not ticked", 0, "Öffentliche VKM. zumutbar|ja|Gewerkschaftsbeitrag|0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calc.Zumutbar = c.nichtZumutbar;
        const Strings rows = PrintedRows(PrintOne(CLLPrint::kJahr, 0), kSpalten);
        // Stops the test before index 5 is read if the sheet has too few lines.
        ASSERT_GT(rows.size(), 5u);
        EXPECT_EQ(rows[5], c.line);
    }
}

}  // namespace

namespace {

// The list reports through the shipped layouts and the program's report engine, into a PDF.
class ListReportPdfTest : public ::testing::Test {
protected:
    // The variable is checked before a path is built from it, since a null pointer must not reach
    // fs::path. A fatal failure here makes GoogleTest skip the test body but still run TearDown.
    void SetUp() override {
        const char* binDir = std::getenv("TARV_BIN_DIR");
        ASSERT_NE(binDir, nullptr) << "TARV_BIN_DIR must name the build's bin folder with its vorlagen";
        g_strVorlagenDir = (fs::path(binDir) / "vorlagen").string();
        std::memset(&mandant, 0, sizeof mandant);
        std::strcpy(mandant.Name1, "Moser Bau GmbH");
        calc.SetAbrechnungsjahr(2018);
        calc.SetAbrechnungsmonat(3);
        grid.setColumnCount(5);
        grid.setRowCount(25);
    }
    void TearDown() override { g_strVorlagenDir.clear(); }

    // All text of the PDF's pages.
    std::string PdfText() {
        std::string text;
        // Text that is not a number gives 0 pages and so an empty result, which then fails the
        // search for the row.
        const int pages = std::atoi(pdfInfo(pdf, "Pages").c_str());
        for (int page = 1; page <= pages; ++page) {
            for (const std::string& line : pageLines(pdf, page)) text += line + "\n";
        }
        return text;
    }

    // The order of these three members matters: pdf is built from output and target from pdf. They
    // are destroyed in reverse, so the print target goes before the folder.
    TempFolder output;
    fs::path pdf = output / "liste.pdf";
    platform::ui::PdfPrintTarget target{pdf};
    platform::ui::ScriptedMessages messages;
    MandantRecord mandant;
    CTarvCalc calc;
    TSpread grid;
};

// Amounts set as text must appear as typed, such as 3.000,00. The annual sheet takes a number
// instead, adds its own label and prints 42000 as 42000,00.
TEST_F(ListReportPdfTest, EachListReportPrintsItsTitleAndItsRows) {
    struct Case {
        int type;
        const char* title;
        std::function<void(TSpread&)> fill;
        const char* row;  // a line of the table as the PDF shows it
    };
    const Case cases[] = {
        {CLLPrint::kDga, "Dienstgeberabgaben",
         [](TSpread& g) {
             g.setValue(1, 2, "Sozialversicherung");
             g.setValue(2, 2, "Dienstnehmeranteil");
             g.setValue(3, 2, "3.000,00");
             g.setValue(4, 2, "543,60");
         },
         "Sozialversicherung Dienstnehmeranteil 3.000,00 543,60"},
        {CLLPrint::kBemessung, "Bemessungsgrundlagen",
         [](TSpread& g) {
             g.setValue(1, 2, "Bezug");
             g.setValue(2, 2, "3.000,00");
             g.setValue(3, 2, "543,60");
         },
         "Bezug 3.000,00 543,60"},
        {CLLPrint::kJahr, "Jahresbruttonettoberechnung", [](TSpread& g) { g.setNumber(2, 1, 42000); },
         "Jahresbruttobezug 42000,00"},
        {CLLPrint::kDgaGesamt, "Dienstgeberabgaben gesamt",
         [](TSpread& g) {
             g.setValue(1, 6, "Finanzamt");
             g.setValue(2, 6, "Dienstgeberbeitrag (DB)");
             g.setValue(4, 6, "123,00");
         },
         "Finanzamt Dienstgeberbeitrag (DB) 123,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The grid serves all cases, so old cells must go before the next fill. Its 5 columns and
        // 25 rows are set once, in SetUp.
        grid.clearData(-1, -1, -1, -1);
        c.fill(grid);
        {
            // The printer lives only in this block, so it is destroyed before the PDF is read.
            CLLPrint printer(CLLPrint::EngineJobs(), calc, mandant);
            printer.Print(nullptr, c.type, &grid, 0, 0);
        }
        EXPECT_EQ(messages.texts(), Strings{});
        const std::string text = PdfText();
        // All cases print to the same path, so the title on the first line also shows that the
        // file belongs to this case and not to the one before.
        EXPECT_EQ(pageLines(pdf, 1).at(0), c.title);
        // The row is searched for in the text of all pages and must stand within a single line,
        // since PdfText ends each line with a newline.
        EXPECT_NE(text.find(c.row), std::string::npos) << text;
    }
}

}  // namespace
