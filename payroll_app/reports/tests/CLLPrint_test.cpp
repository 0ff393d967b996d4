/*
 * Checks how a printer class drives a report job from opening to closing, without a real print
 * engine. The fixture fills a client record, a calculation and an employee, and its helper builds
 * a fresh printer whose job factory hands out recording jobs. A job gets its scripted answers
 * before the printer sees it, so a test can make one step fail, and it copies its calls and
 * variables out as it is destroyed. The tests then compare the order of the calls, the final
 * values of the variables and the messages shown. The template directory is a global that the
 * fixture sets and clears again.
 */
#include "payroll_app/reports/CLLPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "login_lib/MandantRecord.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "platform/report/RecordingReportJob.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"

using platform::report::RecordingReportJob;
using platform::report::ReportJob;
using Strings = std::vector<std::string>;

namespace {

// A printer whose report routines are one test routine: the common preparation, then the
// period and employee variables as a report's page variables.
class TestPrinter : public CLLPrint {
public:
    using CLLPrint::CLLPrint;

protected:
    // A false result from the preparation ends the report before the variables below are defined,
    // so the values of the sample header, if one was written, are what remains. After a successful
    // preparation DefinePeriodVariables defines the period and the print date again with the real
    // ones. Name and insurance number pass through OwnData, which blanks them without the own-data
    // flag; the last two variables do not.
    void RunReport(int type, ReportJob& job, QWidget* window, int) override {
        if (!CommonPreparation(job, window, type, {})) return;
        DefinePeriodVariables(job);
        job.DefineVariable("Name1", OwnData(m_employee.Name1));
        job.DefineVariable("SVNummer", OwnData(m_employee.Svnummer));
        job.DefineVariable("SVSymbol", SvSymbolText());
        job.DefineVariable("Alleinverdiener", JaNein(m_calc.Alleinverdiener));
    }
};

// A recording job that leaves what it recorded behind when the printer is done with it.
class KeptJob : public RecordingReportJob {
public:
    explicit KeptJob(RecordingReportJob& keep) : m_keep(keep) {}
    // The printer owns the job through a unique_ptr and destroys it, so a test could not read the
    // job afterwards. Copying here catches the calls up to Close; the inherited lists still exist
    // while this body runs.
    ~KeptJob() override {
        m_keep.calls = calls;
        m_keep.variables = variables;
    }

private:
    // A reference, so the recording behind it must outlive the job.
    RecordingReportJob& m_keep;
};

class CLLPrintTest : public ::testing::Test {
protected:
    CLLPrintTest() {
        // Zeroing first leaves the text fields not filled below as empty strings. In the name, the
        // escape \xfc ends before the l, which is no hex digit, and so stands for the single byte
        // of the ü.
        std::memset(&mandant, 0, sizeof mandant);
        // Windows-1252 bytes, as the login library hands the record over.
        std::strcpy(mandant.Name1, "M\xfcller Bau GmbH");
        std::strcpy(mandant.Ort, "Wien");
        std::strcpy(mandant.User, "Huber");
        // The layout name is appended to this global, as in /opt/tarvenza/vorlagen/tzabr.lst, so
        // it must be set before a print. March 2018 is the default month; a test that wants
        // another changes calc before it calls PrintType.
        g_strVorlagenDir = "/opt/tarvenza/vorlagen";
        calc.SetAbrechnungsjahr(2018);
        calc.SetAbrechnungsmonat(3);
    }
    // Empties the global so that the directory does not carry over into tests that run later in
    // the same process.
    ~CLLPrintTest() override { g_strVorlagenDir.clear(); }

    // Prints one report with a job that answers as `answers` sets it; returns what it recorded.
    RecordingReportJob PrintType(int type, const std::function<void(RecordingReportJob&)>& answers = {},
                                 int ownData = 1) {
        // Declared before the printer and captured by reference, because the job writes into it on
        // destruction and must find it alive. Until then it stays empty.
        RecordingReportJob kept;
        TestPrinter printer(
            [&kept, &answers] {
                // The answers are applied before the printer receives the job, so that even the
                // result of Open can be scripted.
                auto job = std::make_unique<KeptJob>(kept);
                if (answers) answers(*job);
                return std::unique_ptr<ReportJob>(std::move(job));
            },
            calc, mandant);
        // RunReport reads the employee's name and insurance number, so the employee is handed over
        // before Print.
        printer.SetEmployee(employee);
        printer.Print(nullptr, type, nullptr, ownData, 0);
        projectPath = printer.ProjectPath();
        return kept;
    }

    MandantRecord mandant;
    CTarvCalc calc;
    ReportEmployee employee{7, "Mag.", "Gruber", "Eva", "Hauptstraße 1", "1010", "Wien", "1234 010180", 1, 0};
    // Collects messages over a whole test, so a test that prints several times clears it between
    // prints.
    platform::ui::ScriptedMessages messages;
    std::string projectPath;
};

}  // namespace

TEST_F(CLLPrintTest, EveryTypeIsOneJobOpenedAndClosedOnItsLayout) {
    struct Row {
        int type;
        const char* project;
        const char* title;
    };
    // An empty project marks a type without a layout: 0, 5 and 7 still open and close a job but
    // define nothing.
    const Row rows[] = {
        {0, "", ""},
        {1, "tzdga.lst", "Tarvenza - Dienstgeberabgabendruck"},
        {2, "tzbemes.lst", "Tarvenza - Bemessungsgrundlagendruck"},
        {3, "tzjbn.lst", "Tarvenza - Jahresbruttonettoberechnung"},
        {4, "tzabr.lst", "Tarvenza - Lohn/Gehaltsabrechnung"},
        {5, "", ""},
        {6, "tzdgg.lst", "Tarvenza - Dienstgeberabgabendruck"},
        {7, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        messages.clear();
        const Strings calls = PrintType(row.type).calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Open"), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Close"), 1);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[calls.size() - 2], "PrintEnd");
        EXPECT_EQ(calls.back(), "Close");
        EXPECT_EQ(messages.texts(), Strings{});
        if (row.project[0] == '\0') {
            EXPECT_EQ(calls, (Strings{"Open", "PrintEnd", "Close"})) << "defines nothing";
            continue;
        }
        const std::string path = std::string("/opt/tarvenza/vorlagen/") + row.project;
        EXPECT_EQ(projectPath, path);
        EXPECT_NE(std::find(calls.begin(), calls.end(), "PrintWithBoxStart " + path + " " + row.title), calls.end());
        // The seven calls after Open are the sample header, one start and six variables. Date and
        // period are fixed values from January 1998, while user, firm and town already come from
        // the client record.
        const Strings header(calls.begin() + 1, calls.begin() + 8);
        EXPECT_EQ(header, (Strings{"DefineVariableStart", "DefineVariable Titel=Titel",
                                   "DefineVariable Druckdatum=01.01.1998", "DefineVariable Username=Huber",
                                   "DefineVariable Firmenname=Müller Bau GmbH", "DefineVariable FirmenOrt=Wien",
                                   "DefineVariable Abrechnungszeitraum=Abrechnung vom 01. bis 31.01.1998"}));
    }
}

TEST_F(CLLPrintTest, ThePeriodVariableSpansTheBillingDaysAndThePrintDateIsToday) {
    struct Row {
        const char* name;
        int year, month, fromDay, toDay;
        const char* expected;
    };
    // Days of 0 stand for the whole month, from the 1st to its last day: 29 in the leap year 2016,
    // 28 in 2017. Days that are set are used as they are.
    const Row rows[] = {
        {"February 2016, days 0", 2016, 2, 0, 0, "Abrechnung vom 01. bis 29.02.2016"},
        {"February 2017, days 0", 2017, 2, 0, 0, "Abrechnung vom 01. bis 28.02.2017"},
        {"15 to 20 March 2018", 2018, 3, 15, 20, "Abrechnung vom 15. bis 20.03.2018"},
    };
    const platform::ui::FixedClock clock(QDate(2026, 12, 14));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calc.SetAbrechnungsjahr(row.year);
        calc.SetAbrechnungsmonat(row.month);
        calc.Abrvon = row.fromDay;
        calc.Abrbis = row.toDay;
        const RecordingReportJob job = PrintType(CLLPrint::kAbrechnung);
        EXPECT_EQ(job.Variable("Abrechnungszeitraum"), row.expected);
        EXPECT_EQ(job.Variable("Druckdatum"), "14.12.2026");
        EXPECT_EQ(job.Variable("Firmenname"), "Müller Bau GmbH");
        // The sample header keeps its sample date.
        EXPECT_NE(std::find(job.calls.begin(), job.calls.end(), "DefineVariable Druckdatum=01.01.1998"),
                  job.calls.end());
    }
}

TEST_F(CLLPrintTest, WithoutAJobTheReportEndsUnprintedAfterItsMessage) {
    struct Row {
        int openResult;
        const char* message;
    };
    const Row rows[] = {
        {ReportJob::kNoLanguage, "Sprachdatei 'Deutsch' für Druckmodul konnte nicht gefunden werden!"},
        {ReportJob::kNoEngine, "Druckmodul konnte nicht initialsiert werden"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.openResult);
        messages.clear();
        const RecordingReportJob job =
            PrintType(CLLPrint::kAbrechnung, [&row](RecordingReportJob& j) { j.openResult = row.openResult; });
        EXPECT_EQ(messages.texts(), Strings{row.message});
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].caption, "Tarvenza - Designer");
        // PrintEnd and Close follow even a failed Open, with nothing defined in between.
        EXPECT_EQ(job.calls, (Strings{"Open", "PrintEnd", "Close"}));
    }
}

TEST_F(CLLPrintTest, AFailedPrinterCheckStopsEveryReportButTheEmployerContributions) {
    struct Row {
        int type;
        const char* message;  // nullptr: goes on
    };
    const Row rows[] = {
        {CLLPrint::kAbrechnung, "Es konnten keine Informationen über einen Drucker gefunden werden"},
        {CLLPrint::kBemessung, "Es konnten keine Informationen über den Drucker gefunden werden"},
        {CLLPrint::kJahr, "Es konnten keine Informationen über den Drucker gefunden werden"},
        {CLLPrint::kDgaGesamt, "Es konnten keine Informationen über den Drucker gefunden werden"},
        {CLLPrint::kDga, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        messages.clear();
        const RecordingReportJob job =
            PrintType(row.type, [](RecordingReportJob& j) { j.printerInfoResult = 1; });
        // The sample header sets the period to January 1998, and DefinePeriodVariables replaces it
        // with March 2018 after a successful preparation. A period that is still the sample's
        // therefore shows that the report stopped.
        const bool wentOn = job.Variable("Abrechnungszeitraum") != "Abrechnung vom 01. bis 31.01.1998";
        if (row.message != nullptr) {
            EXPECT_EQ(messages.texts(), Strings{row.message});
            EXPECT_FALSE(wentOn);
        } else {
            EXPECT_EQ(messages.texts(), Strings{});
            EXPECT_TRUE(wentOn);
        }
        EXPECT_EQ(job.calls.back(), "Close");
    }
}

TEST_F(CLLPrintTest, AStartThatFailsShowsItsMessageAndAFailedPrinterResetNone) {
    // The start comes before the printer query: once it fails, GetPrinterInfo is not called.
    RecordingReportJob job = PrintType(CLLPrint::kAbrechnung, [](RecordingReportJob& j) { j.startResult = -1; });
    ASSERT_EQ(messages.texts(), Strings{"Fehler beim Drucken"});
    EXPECT_EQ(messages.shown()[0].caption, "Tarvenza - Drucken");
    EXPECT_EQ(std::count(job.calls.begin(), job.calls.end(), "GetPrinterInfo"), 0);

    messages.clear();
    // The reset comes before the start, so its failure keeps the layout from being started. The
    // report ends silently but still closes its job.
    job = PrintType(CLLPrint::kAbrechnung, [](RecordingReportJob& j) { j.printerResetResult = 1; });
    EXPECT_EQ(messages.texts(), Strings{});
    EXPECT_EQ(std::count(job.calls.begin(), job.calls.end(), "PrintWithBoxStart /opt/tarvenza/vorlagen/tzabr.lst "
                                                             "Tarvenza - Lohn/Gehaltsabrechnung"),
              0);
    EXPECT_EQ(job.calls.back(), "Close");
}

TEST_F(CLLPrintTest, PersonalDataPrintOnlyWithTheOwnDataFlag) {
    struct Row {
        int ownData;
        const char* name;
        const char* svNumber;
    };
    const Row rows[] = {{1, "Gruber", "1234 010180"}, {0, "", ""}};
    calc.SvSymbol = 1;
    calc.Alleinverdiener = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ownData);
        const RecordingReportJob job = PrintType(CLLPrint::kAbrechnung, {}, row.ownData);
        EXPECT_EQ(job.Variable("Name1"), row.name);
        EXPECT_EQ(job.Variable("SVNummer"), row.svNumber);
        // The insurance class and the credit are the month's, not personal data.
        EXPECT_EQ(job.Variable("SVSymbol"), "D2u - Angestellter > 58 J. (Altfälle > 57 J.)");
        EXPECT_EQ(job.Variable("Alleinverdiener"), "Ja");
    }
}
