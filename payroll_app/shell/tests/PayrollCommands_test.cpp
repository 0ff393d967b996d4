/*
 * Runs main-window commands against a test database holding employees and stored months, then
 * checks what they leave in the tables, the change log, the print jobs and the message boxes. The
 * reorganisation tests remove an employee's Adressen row directly, run the command and compare row
 * counts and log rows with those taken before. The print tests either swap in recording jobs and
 * read the payslips back from the recorded calls, or print into a real PDF file. The last test
 * sends F1 from several focus places and compares the help topic that was asked for. Answers and
 * dialog hooks have to be set up before a command runs, because the command asks its question
 * while it is running.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/payroll_input/CBerechPage.h"
#include "payroll_app/payroll_input/CTarvSheet.h"
#include "payroll_app/payroll_input/PayGrid.h"
#include "payroll_app/reports/CLohnkontoBaseView.h"
#include "payroll_app/reports/CLohnkontoView.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CTarvFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/grid/TSpread.h"
#include "platform/report/RecordingReportJob.h"
#include "platform/report/ReportProgressDialog.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "platform/ui/testing/WhileBoxIsOpen.h"
#include "platform/testing/PdfInspection.h"
#include "platform/ui/Help.h"
#include "platform/ui/PdfPrintTarget.h"
#include "shared/ui/FormatNumberLocale.h"

namespace {

using Strings = std::vector<std::string>;
using platform::report::RecordingReportJob;
using platform::ui::testing::AnsweredMessageBoxes;
using platform::ui::testing::WhileBoxIsOpen;

// The order matters: Rows() returns its counts in this order, and the expected vectors are read by
// position. In {2, 2, 1, 1, 1} the first two figures are the basis and result rows of two stored
// months.
const char* const kPayrollTables[] = {"Berechnungsbasis", "Berechnungsergebnis", "Aufrollung", "Abfertigung",
                                      "Hinzurechnung"};

// Every job a print made, as recorded, kept after the printer let the jobs go.
class RecordedJobs {
public:
    // The factory and each job it makes point back to this object, so it has to outlive the
    // printing. Each call makes a new Kept, handed out as the plain ReportJob the printer expects.
    CLLPrint::JobFactory Factory() {
        return [this] { return std::unique_ptr<platform::report::ReportJob>(std::make_unique<Kept>(*this)); };
    }

    // Filled when a job is destroyed, not when it is created, so the order is that of destruction
    // and a job still held by the printer is not in here yet.
    std::vector<RecordingReportJob> jobs;

private:
    // A recording job that hands its recording to the owner at the end of its life. The printer
    // owns the job, so a pointer kept by the test would dangle once the print is over.
    class Kept : public RecordingReportJob {
    public:
        explicit Kept(RecordedJobs& owner) : owner_(owner) {}
        // Copies just the RecordingReportJob part into the list. That part is still intact here,
        // since a base class is destroyed after the body of the derived destructor has run.
        ~Kept() override { owner_.jobs.push_back(*this); }

    private:
        RecordedJobs& owner_;
    };
};

// The amount column of the payslip row with this label, as the job printed it.
std::string PrintedAmount(const RecordingReportJob& job, const std::string& label) {
    // The latest value of each field, carried on from row to row: a field that is not defined
    // again keeps its value for the next PrintFields.
    std::map<std::string, std::string> fields;
    for (const std::string& call : job.calls) {
        // rfind with position 0 tests for a prefix, and the prefix is 12 characters long. In
        // "DefineField BemCol1=Netto" the equals sign is at 19, so substr(12, 7) gives "BemCol1"
        // and the rest is "Netto". The split is at the first equals sign, so a value may itself
        // contain one.
        if (call.rfind("DefineField ", 0) == 0) {
            const std::size_t eq = call.find('=');
            fields[call.substr(12, eq - 12)] = call.substr(eq + 1);
        } else if (call == "PrintFields" && fields["BemCol1"] == label) {
            return fields["BemCol4"];
        }
    }
    // No such row gives an empty text, which differs from any formatted net amount, so a missing
    // row fails the comparison.
    return "";
}

// The payslips of a recorded job: the calls from one page frame to the next, with the variables
// defined up to the frame.
std::vector<RecordingReportJob> Payslips(const RecordingReportJob& job) {
    std::vector<RecordingReportJob> payslips;
    // Collects the variables over the whole job. They are not reset between payslips, so a payslip
    // also carries the variables that were set for an earlier one and not defined again.
    RecordingReportJob current;
    for (const std::string& call : job.calls) {
        if (call.rfind("DefineVariable ", 0) == 0) {
            const std::size_t eq = call.find('=');
            // 15 is the length of "DefineVariable " with its space; name and value are split at
            // the first equals sign, as for the fields.
            platform::report::SetReportValue(current.variables, call.substr(15, eq - 15), call.substr(eq + 1));
        }
        if (call == "Print") {
            // The copy freezes the variables as they stand at this page frame. A Name1 defined
            // later goes into `current` and shows up from the next payslip on, so each payslip
            // keeps its own employee's name.
            payslips.push_back(current);
            payslips.back().calls.clear();
        }
        // Comes after the push, so the "Print" call is the first call of the payslip it opens.
        // Calls before the first frame belong to no payslip and are dropped.
        if (!payslips.empty()) payslips.back().calls.push_back(call);
    }
    return payslips;
}

// Adds to the payroll fixture what the reorganisation tests need: rows in the tables StoreMonth
// leaves empty, an employee deleted behind the program's back, and counts per table to compare
// before and after.
class PayrollCommandsTest : public PayrollDataTest {
protected:
    // Rows of the employee in the three tables that no month's store fills here.
    void AddOtherRows(long adrId) {
        // Sets just the employee number and leaves the other columns at their defaults, which is
        // enough for tests that count rows.
        for (const char* table : {"Aufrollung", "Abfertigung", "Hinzurechnung"}) {
            platform::dao::Statement insert =
                g_Db.GetDatabase().prepare(std::string("INSERT INTO ") + table + " (AdrId) VALUES (?)");
            insert.bind(1, platform::dao::Value(static_cast<std::int64_t>(adrId)));
            insert.step();
        }
        // The program's sets are open on their tables: they learn of rows added behind them.
        for (CRs* rs : std::initializer_list<CRs*>{&g_AufRs, &g_AbfRs, &g_LstRs}) rs->DoRequery(false);
    }

    // Deletes the address row by SQL and nothing else, so the employee's months, payments and
    // children stay behind as the orphans the reorganisation has to find. The requery lets g_AdrRs
    // see that he is gone.
    void DeleteEmployee(long adrId) {
        platform::dao::Statement remove = g_Db.GetDatabase().prepare("DELETE FROM Adressen WHERE Id = ?");
        remove.bind(1, platform::dao::Value(static_cast<std::int64_t>(adrId)));
        remove.step();
        g_AdrRs.DoRequery(false);
    }

    // Rows per table of each employee.
    std::vector<int> Rows(long adrId) {
        std::vector<int> rows;
        for (const char* table : kPayrollTables) rows.push_back(CountRows(table, adrId));
        return rows;
    }
};

}  // namespace

// Runs the command three times on the same data: answered with no, with yes, and with yes again
// when there is nothing left to remove. Berger stays an employee throughout and shows that rows
// with an owner are not touched.
TEST_F(PayrollCommandsTest, TheReorganisationRemovesExactlyTheRowsOfDeletedEmployees) {
    const long kept = AddEmployee("Berger");
    const long gone = AddEmployee("Aigner");
    const long alsoGone = AddEmployee("Wolf");
    for (long id : {kept, gone, alsoGone}) {
        StoreMonth(id, 2018, 1, 2400);
        StoreMonth(id, 2018, 2, 2400);
        AddOtherRows(id);
        // One child per employee, so that the clean-up of Kinder can be checked apart from the
        // five payroll tables, which Rows() does not extend to.
        g_Db.GetDatabase().execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Prozent, Von, Bis) VALUES (" +
                                   std::to_string(id) + ", 'Anna', 20080520, 100, 202401, 0)");
    }
    // Children of an employee deleted before any month of his was stored.
    g_Db.GetDatabase().execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Prozent, Von, Bis) VALUES (999, "
                               "'Ben', 20151103, 100, 202401, 0)");
    DeleteEmployee(gone);
    DeleteEmployee(alsoGone);
    // Two stored months give two rows each in Berechnungsbasis and Berechnungsergebnis;
    // AddOtherRows put one row into each of the other three tables.
    const std::vector<int> full{2, 2, 1, 1, 1};
    // Proves that deleting the address row alone left the payroll rows in place. Without this, the
    // zeros expected further down could come from the deletion and not from the command.
    ASSERT_EQ(Rows(gone), full);

    // The answer has to be queued before Run, since the question is asked inside the command.
    messages.queueAnswer(platform::ui::IDNO);
    Run(cmd::Datenreorganisation);
    EXPECT_EQ(Rows(gone), full);
    EXPECT_EQ(Rows(alsoGone), full);
    EXPECT_EQ(CountRows("Kinder", gone), 1);
    // After a no there is just the question, without a closing message.
    EXPECT_EQ(messages.shown().size(), 1u);

    // Empties the recorded boxes, so that texts().back() below can only be a message of this run.
    messages.clear();
    messages.queueAnswer(platform::ui::IDYES);
    Run(cmd::Datenreorganisation);
    EXPECT_EQ(Rows(gone), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Rows(alsoGone), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Rows(kept), full);
    // 999 has children but no payroll rows: the clean-up has to find orphaned children by
    // themselves and not through the months it removes.
    for (const long id : {gone, alsoGone, 999L}) EXPECT_EQ(CountRows("Kinder", id), 0) << id;
    EXPECT_EQ(CountRows("Kinder", kept), 1);
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_EQ(messages.texts().back(), "Datenreorganisation beendet");

    // Nothing left to reorganise: the database stays as it is.
    messages.clear();
    messages.queueAnswer(platform::ui::IDYES);
    Run(cmd::Datenreorganisation);
    EXPECT_EQ(Rows(kept), full);
    EXPECT_EQ(messages.texts().back(), "Datenreorganisation beendet");
}

// The months and children the reorganisation removes with their employee gone are logged, each
// child with every field it held, in the transactions that remove them: a log that cannot be
// written leaves every month and child where it was and is told once.
TEST_F(PayrollCommandsTest, TheReorganisationLogsEachRowItRemovesInTheRemovalsTransaction) {
    platform::dao::Database& db = g_Db.GetDatabase();
    const long kept = AddEmployee("Berger");
    const long gone = AddEmployee("Aigner");
    StoreMonth(kept, 2018, 1, 2400);
    StoreMonth(gone, 2018, 1, 2400);
    StoreMonth(gone, 2018, 2, 2400);
    const auto addChild = [&db](long adrId, const char* values) {
        db.execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (" +
                   std::to_string(adrId) + ", " + values + ")");
    };
    // A NULL Svnummer and a Bis of 0 count as not filled in and get no log row of their own. Anna
    // with both set is logged with six rows, Emil and Ben with four each, which makes the 14 rows
    // expected at the end.
    addChild(kept, "'Clara', 20100102, NULL, 100, 202401, 0");
    addChild(gone, "'Anna', 20080520, '1234200508', 100, 202401, 202612");
    addChild(gone, "'Emil', 20120704, NULL, 50, 202401, 0");
    addChild(999, "'Ben', 20151103, NULL, 100, 202401, 0");  // his employee went before any month
    // The gone employee's termination payments, additions and recalculation, in every table that
    // holds them: a notice settlement and additions in January's basis row, a severance and a
    // holiday compensation in February's Abfertigung row, a recalculation of January billed in
    // February, and a wage-tax addition.
    db.execute("UPDATE Berechnungsbasis SET BPTage = 12, BPKueent = 1500.5, Trinkgeldpauschale = 45 WHERE AdrId = " +
               std::to_string(gone) + " AND Monat = 1");
    db.execute("INSERT INTO Abfertigung (AdrId, Jahr, Monat, GesAbfertigung, UAUEBrutto1bezug, UAUEArbeitstage) "
               "VALUES (" + std::to_string(gone) + ", 2018, 2, 7200, 850.25, 5)");
    db.execute("INSERT INTO Aufrollung (AdrId, AufrollungJahr, AufrollungMonat, AufrollungAbrJahr, AufrollungAbrMonat, "
               "AufrollungDBalt, AufrollungDBneu) VALUES (" + std::to_string(gone) + ", 2018, 1, 2018, 2, 90.5, 95)");
    db.execute("INSERT INTO Hinzurechnung (AdrId, Jahr, Zeitraum, Bemessung, Hinzurechnung, Memo) VALUES (" +
               std::to_string(gone) + ", 2018, 3, 1200, 300, 'Sachbezug')");
    // The SQL above went past the program's open sets; they are read again so that the command
    // sees the changed and added rows.
    for (CRs* rs : std::initializer_list<CRs*>{&g_AbrRs, &g_AufRs, &g_AbfRs, &g_LstRs}) rs->DoRequery(false);
    DeleteEmployee(gone);
    const auto children = [this](long adrId) { return CountRows("Kinder", adrId); };
    const auto childRows = [&db] {
        Strings rows;
        // Flattens the log rows of the children into comparable text, in the order ReadRows gives
        // them. A value that is absent would show as "-", so the expected lines ending in an empty
        // last column also state that the new value is present and empty.
        for (const change_log::Row& r : change_log::ReadRows(db)) {
            if (r.kind != "Kind") continue;
            rows.push_back(r.user + " | " + r.action + " | " + std::to_string(r.adrId) + " | " + r.field + " | " +
                           r.oldValue.value_or("-") + " | " + r.newValue.value_or("-"));
        }
        return rows;
    };
    const auto monthsDeleted = [&db] {
        Strings rows;
        for (const change_log::Row& r : change_log::ReadRows(db)) {
            // Picks the one row per deleted month whose field is "Monat". Its old value is cut to
            // its first six bytes, \"Brutto\", so the expectation does not depend on the
            // calculated amounts.
            if (r.kind != "Monat" || r.action != "gelöscht" || r.field != "Monat") continue;
            rows.push_back(r.user + " | " + std::to_string(r.adrId) + " | " + std::to_string(r.jahr) + "/" +
                           std::to_string(r.monat) + " | " + r.field + " | " + r.oldValue.value_or("-").substr(0, 6));
        }
        return rows;
    };
    // The rows "gelöscht" of the termination payments, additions and recalculations (a
    // recalculation is a change of the month it recalculated).
    const auto partRows = [&db] {
        Strings rows;
        for (const change_log::Row& r : change_log::ReadRows(db)) {
            // Leaves out the children and the month rows that the two helpers above cover. Rows of
            // kind "Monat" with another field stay in, because recalculations are logged under
            // that kind.
            if (r.action != "gelöscht" || r.kind == "Kind" || r.field == "Monat") continue;
            rows.push_back(r.user + " | " + r.kind + " | " + std::to_string(r.adrId) + " | " + std::to_string(r.jahr) +
                           "/" + std::to_string(r.monat) + " | " + r.field + " | " + r.oldValue.value_or("-") +
                           " | " + r.newValue.value_or("-"));
        }
        return rows;
    };
    ASSERT_EQ(childRows(), Strings{});

    const std::string g = std::to_string(gone);
    const Strings monthsLogged{"Huber | " + g + " | 2018/1 | Monat | Brutto", "Huber | " + g + " | 2018/2 | Monat | Brutto"};
    // The log refuses the rows of one kind: what they belong to stays, told once.
    const auto refusing = [&](const char* kind) {
        // The trigger aborts an insert into the log when its Art is the given kind and lets the
        // other kinds through. The failure therefore comes at a chosen point of the removal,
        // possibly after other rows of it were already logged.
        db.execute(std::string("CREATE TRIGGER Voll BEFORE INSERT ON Aenderungsprotokoll WHEN NEW.Art = '") + kind +
                   "' BEGIN SELECT RAISE(ABORT, 'voll'); END");
        messages.clear();
        messages.queueAnswer(platform::ui::IDYES);
        Run(cmd::Datenreorganisation);
        // Has to go before the next call: the name is used again for the next kind, and the final
        // run needs a log that accepts everything.
        db.execute("DROP TRIGGER Voll");
        int errors = 0;
        for (const std::string& text : messages.texts()) {
            // An error box is recognised by its offer to show further information, so the question
            // and the closing message are not counted.
            errors += text.find("Erweiterte Informationen anzeigen?") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(errors, 1) << kind;
    };
    const std::vector<int> goneRows = Rows(gone);
    ASSERT_EQ(goneRows, (std::vector<int>{2, 2, 1, 1, 1}));
    // The months and the payments of an employee are removed together, so refusing any one of
    // these kinds must undo the whole step. The log is checked along with the tables: rows logged
    // before the refusal have to disappear too, or it would report removals that never took place.
    for (const char* kind : {"Monat", "Abfertigung", "Urlaubsersatzleistung", "Kündigungsentschädigung",
                             "Hinzurechnung"}) {
        refusing(kind);
        EXPECT_EQ(Rows(gone), goneRows) << kind;
        EXPECT_EQ(monthsDeleted(), Strings{}) << kind;
        EXPECT_EQ(partRows(), Strings{}) << kind;
        EXPECT_EQ(children(gone), 2) << kind;
    }
    // The children are removed in a later transaction of their own. Refusing their rows leaves the
    // three children in place, while the payroll rows are gone and logged by then.
    refusing("Kind");
    EXPECT_EQ(Rows(gone), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(monthsDeleted(), monthsLogged);
    EXPECT_EQ(children(gone), 2);
    EXPECT_EQ(children(999), 1);
    EXPECT_EQ(childRows(), Strings{});
    // Day counts are logged as plain numbers and amounts in German notation, so 1500.5 becomes
    // 1.500,50. The recalculation is filed under 2018/1, the month it recalculated, although it
    // was billed in February.
    EXPECT_EQ(partRows(), (Strings{
                              "Huber | Kündigungsentschädigung | " + g + " | 2018/1 | BPTage | 12 | ",
                              "Huber | Kündigungsentschädigung | " + g + " | 2018/1 | BPKueent | 1.500,50 | ",
                              "Huber | Hinzurechnung | " + g + " | 2018/1 | Trinkgeldpauschale | 45,00 | ",
                              "Huber | Abfertigung | " + g + " | 2018/2 | GesAbfertigung | 7.200,00 | ",
                              "Huber | Urlaubsersatzleistung | " + g + " | 2018/2 | UAUEArbeitstage | 5 | ",
                              "Huber | Urlaubsersatzleistung | " + g + " | 2018/2 | UAUEBrutto1bezug | 850,25 | ",
                              "Huber | Monat | " + g + " | 2018/1 | AufrollungJahr | 2018 | ",
                              "Huber | Monat | " + g + " | 2018/1 | AufrollungMonat | 1 | ",
                              "Huber | Monat | " + g + " | 2018/1 | AufrollungAbrJahr | 2018 | ",
                              "Huber | Monat | " + g + " | 2018/1 | AufrollungAbrMonat | 2 | ",
                              "Huber | Monat | " + g + " | 2018/1 | AufrollungDBalt | 90,50 | ",
                              "Huber | Monat | " + g + " | 2018/1 | AufrollungDBneu | 95,00 | ",
                              "Huber | Hinzurechnung | " + g + " | 2018/3 | Jahr | 2018 | ",
                              "Huber | Hinzurechnung | " + g + " | 2018/3 | Zeitraum | 3 | ",
                              "Huber | Hinzurechnung | " + g + " | 2018/3 | Bemessung | 1.200,00 | ",
                              "Huber | Hinzurechnung | " + g + " | 2018/3 | Hinzurechnung | 300,00 | ",
                              "Huber | Hinzurechnung | " + g + " | 2018/3 | Memo | Sachbezug | ",
                          }));

    messages.clear();
    messages.queueAnswer(platform::ui::IDYES);
    // With the trigger gone, a second run finishes what the refused one left over. The month rows
    // in the log must stay at two: what was already removed is not logged again.
    Run(cmd::Datenreorganisation);
    EXPECT_EQ(messages.texts().back(), "Datenreorganisation beendet");
    EXPECT_EQ(children(gone), 0);
    EXPECT_EQ(children(999), 0);
    EXPECT_EQ(children(kept), 1);
    EXPECT_EQ(CountRows("Berechnungsbasis", kept), 1);
    EXPECT_EQ(monthsDeleted(), monthsLogged);
    EXPECT_EQ(childRows(), (Strings{
                               "Huber | gelöscht | " + g + " | Name | Anna | ",
                               "Huber | gelöscht | " + g + " | Geburtsdatum | 20080520 | ",
                               "Huber | gelöscht | " + g + " | Svnummer | 1234200508 | ",
                               "Huber | gelöscht | " + g + " | Prozent | 100 | ",
                               "Huber | gelöscht | " + g + " | Von | 202401 | ",
                               "Huber | gelöscht | " + g + " | Bis | 202612 | ",
                               "Huber | gelöscht | " + g + " | Name | Emil | ",
                               "Huber | gelöscht | " + g + " | Geburtsdatum | 20120704 | ",
                               "Huber | gelöscht | " + g + " | Prozent | 50 | ",
                               "Huber | gelöscht | " + g + " | Von | 202401 | ",
                               "Huber | gelöscht | 999 | Name | Ben | ",
                               "Huber | gelöscht | 999 | Geburtsdatum | 20151103 | ",
                               "Huber | gelöscht | 999 | Prozent | 100 | ",
                               "Huber | gelöscht | 999 | Von | 202401 | ",
                           }));
    // The log has to pass its own check against its summary even after six refused runs, so the
    // rolled-back inserts must have left no trace in either.
    const change_log::CheckResult check = change_log::Check(db, change_log::ReadSummary(db));
    EXPECT_TRUE(check.whole) << check.problem;
}

// A closed month stays though its employee is gone: the reorganisation leaves every row of a
// deleted employee with a closed month (his own, or the one a recalculation of his is billed in),
// names him and the months once, and removes the rest. What is closed is read in the removal's own
// transaction: a month another user closes while the run's question is open is kept too.
TEST_F(PayrollCommandsTest, TheReorganisationKeepsTheRowsOfADeletedEmployeeWithAClosedMonthAndNamesThem) {
    platform::dao::Database& db = g_Db.GetDatabase();
    const long closedBefore = AddEmployee("Aigner");
    const long closedMeanwhile = AddEmployee("Binder");
    const long recalculated = AddEmployee("Czerny");
    const long open = AddEmployee("Wolf");
    // Aigner's January stays open and his February is closed below, which shows that one closed
    // month keeps the open ones of the same employee as well.
    StoreMonth(closedBefore, 2018, 1, 2400);
    StoreMonth(closedBefore, 2018, 2, 2400);
    StoreMonth(closedMeanwhile, 2018, 3, 2400);
    StoreMonth(recalculated, 2018, 1, 2400);
    StoreMonth(open, 2018, 1, 2400);
    // Czerny's January recalculated, its difference billed in April.
    db.execute("INSERT INTO Aufrollung (AdrId, AufrollungJahr, AufrollungMonat, AufrollungAbrJahr, AufrollungAbrMonat) "
               "VALUES (" + std::to_string(recalculated) + ", 2018, 1, 2018, 4)");
    for (CRs* rs : std::initializer_list<CRs*>{&g_AbrRs, &g_AufRs}) rs->DoRequery(false);
    ASSERT_EQ(closed_months::Close(db, "Eva", 2018, 2), closed_months::Result::Done);
    ASSERT_EQ(closed_months::Close(db, "Eva", 2018, 4), closed_months::Result::Done);
    for (const long id : {closedBefore, closedMeanwhile, recalculated, open}) DeleteEmployee(id);
    // Counted after the address rows are gone and before the command runs, so a difference later
    // on is the command's doing.
    const std::map<long, std::vector<int>> before = {{closedBefore, Rows(closedBefore)},
                                                    {closedMeanwhile, Rows(closedMeanwhile)},
                                                    {recalculated, Rows(recalculated)}};
    ASSERT_EQ(before.at(closedBefore)[0], 2);

    // Has to exist before Run: it waits for the box with this question and closes March while the
    // box is still open. Binder's month is thus open when the command starts and closed when the
    // removal begins.
    WhileBoxIsOpen meanwhile({QStringLiteral("Soll die Reorganisation gestartet werden?")}, [this] {
        // A connection of its own stands for the other user, so the command must learn of the
        // closed month from the database and not from state held in this program.
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        EXPECT_EQ(closed_months::Close(other.GetDatabase(), "Eva", 2018, 3), closed_months::Result::Done);
        other.Close(true);
    });
    {
        AnsweredMessageBoxes boxes;
        boxes.queueAnswer("&Ja");
        Run(cmd::Datenreorganisation);
        const std::string kept = "\nSeine Abrechnungsdaten wurden nicht gelöscht; ändern lässt sich ein abgeschlossener "
                                 "Monat nur über die Aufrollung.";
        // Three boxes: the question, one message for the three kept employees together, and the
        // closing message.
        ASSERT_EQ(boxes.texts().size(), 3u) << ::testing::PrintToString(boxes.texts());
        EXPECT_EQ(boxes.texts()[1],
                  "Der Monat 02/2018 des gelöschten Dienstnehmers Nr. " + std::to_string(closedBefore) +
                      " ist abgeschlossen." + kept + "\n\nDer Monat 03/2018 des gelöschten Dienstnehmers Nr. " +
                      std::to_string(closedMeanwhile) + " ist abgeschlossen." + kept +
                      "\n\nDer Monat 04/2018 des gelöschten Dienstnehmers Nr. " + std::to_string(recalculated) +
                      " ist abgeschlossen." + kept);
        EXPECT_EQ(boxes.texts()[2], "Datenreorganisation beendet");
        // The same texts also arrive in the fixture's unexpectedBoxes. They are compared and then
        // cleared, so that these three expected boxes are not left standing there.
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
    }
    // Without this the March case could pass or fail for the wrong reason, because the month would
    // never have been closed during the question.
    EXPECT_TRUE(meanwhile.ran());
    for (const auto& [id, rows] : before) EXPECT_EQ(Rows(id), rows) << id;
    EXPECT_EQ(Rows(open), (std::vector<int>{0, 0, 0, 0, 0}));
}

// Prints with one copy, with two, after a no and for a month without results, and compares g_Calc
// before and after each time. The stored results must reach the payslips without passing through
// the calculator the main window works with.
TEST_F(PayrollCommandsTest, PrintAllPrintsEveryStoredMonthInACalculatorOfItsOwn) {
    RecordedJobs recorded;
    app.SetReportJobs(recorded.Factory());
    struct Employee {
        const char* name;
        double pay;
        long id = 0;
        std::string net;
    };
    Employee employees[] = {{"Aigner", 2100, 0, ""}, {"Berger", 2650.5, 0, ""}, {"Wolf", 3400, 0, ""}};
    for (Employee& e : employees) {
        e.id = AddEmployee(e.name);
        // Keeps the net amount in the notation the payslip uses, so it can be compared as text
        // with the printed column.
        e.net = FormatNumberLocale(StoreMonth(e.id, 2018, 3, e.pay).Nettobezug, 2);
    }
    StoreMonth(AddEmployee("Zach"), 2018, 2, 1800);  // another month: not printed
    ASSERT_EQ(frame->GetCalcWindow(), nullptr);
    const CTarvCalc before = g_Calc;

    struct Case {
        const char* name;
        int answer, copies, month;
        std::size_t payslips;
    };
    // The last figure is three employees times the copies. For April the question is still asked,
    // but no job is made.
    const Case cases[] = {
        {"one copy each", platform::ui::IDYES, 1, 3, 3},
        {"two copies each", platform::ui::IDYES, 2, 3, 6},
        {"no", platform::ui::IDNO, 1, 3, 0},
        {"a month without stored results", platform::ui::IDYES, 1, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorded.jobs.clear();
        messages.clear();
        ChoosePeriod(c.month, 2018);
        // Taken after ChoosePeriod, which itself changes g_Calc; the comparison after the print
        // then shows changes made by the printing alone.
        const CTarvCalc period = g_Calc;
        g_IniFile.m_nCopy = c.copies;
        messages.queueAnswer(c.answer);
        Run(cmd::PrintPayslips);
        EXPECT_EQ(messages.texts(),
                  Strings{"Ausdruck der Lohn/Gehaltsberechnung aller berechneten Dienstnehmer durchführen?"});
        // The month's payslips are one job: each starts with a page frame of its own.
        ASSERT_EQ(recorded.jobs.size(), c.payslips > 0 ? 1u : 0u);
        const std::vector<RecordingReportJob> payslips = c.payslips > 0 ? Payslips(recorded.jobs.front()) : std::vector<RecordingReportJob>{};
        ASSERT_EQ(payslips.size(), c.payslips);
        for (std::size_t i = 0; i < c.payslips; ++i) {
            // The copies of one employee follow each other. With two copies, payslips 0 and 1
            // divide down to Aigner, 2 and 3 to Berger, 4 and 5 to Wolf.
            const Employee& e = employees[i / static_cast<std::size_t>(c.copies)];
            EXPECT_EQ(payslips[i].Variable("Name1"), e.name);
            EXPECT_EQ(PrintedAmount(payslips[i], "Netto Auszahlungsbetrag"), e.net);
        }
        EXPECT_EQ(calc_test::ChangedFields(period, g_Calc), Strings{});
    }
    // Back in the period of the start, g_Calc must equal the copy taken before the first print, so
    // nothing has built up over the four runs either.
    ChoosePeriod(3, 2018);
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), Strings{});
}

TEST_F(PayrollCommandsTest, PrintAllLeavesTheCalculationPageItsEmployee) {
    RecordedJobs recorded;
    app.SetReportJobs(recorded.Factory());
    const long id = AddEmployee("Berger");
    StoreMonth(id, 2018, 3, 2500);
    Run(cmd::Lohnberechnung);
    auto* sheet = dynamic_cast<CTarvSheet*>(frame->GetCalcWindow()->GetSheet());
    ASSERT_NE(sheet, nullptr);
    // An id that differs from the one being printed. If the print loaded its employee into the
    // open page, the page would show Berger's id afterwards and the last check would fail.
    sheet->GetBerechPage()->SetEmployeeId(static_cast<int>(id) + 7);
    messages.queueAnswer(platform::ui::IDYES);
    Run(cmd::PrintPayslips);
    EXPECT_EQ(recorded.jobs.size(), 1u);
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    EXPECT_EQ(sheet->EmployeeId(), static_cast<int>(id) + 7);
}

// Prints into a real PDF file: the three names must be found in the same document, so no payslip
// replaces the one before it.
TEST_F(PayrollCommandsTest, PrintAllPutsEveryPayslipIntoOneOutput) {
    for (const char* name : {"Aigner", "Berger", "Wolf"}) StoreMonth(AddEmployee(name), 2018, 3, 2500);
    TempFolder folder;
    const std::filesystem::path pdf = folder.path() / "alle.pdf";
    platform::ui::PdfPrintTarget target(pdf);
    messages.queueAnswer(platform::ui::IDYES);
    Run(cmd::PrintPayslips);
    // The leading zero turns an empty page count into 0, where stoi would throw on an empty text;
    // a real count is unchanged, "03" being 3.
    const int pages = std::stoi("0" + pdfInfo(pdf, "Pages"));
    ASSERT_GE(pages, 3);
    std::string text;
    for (int page = 1; page <= pages; ++page) {
        for (const std::string& line : pageLines(pdf, page)) text += line + "\n";
    }
    for (const char* name : {"Aigner", "Berger", "Wolf"}) EXPECT_NE(text.find(name), std::string::npos) << name;
}

// Cancels the print from its progress box. The old file holds plain text that no print could
// produce, so finding it unchanged shows that the cancelled output did not overwrite it.
TEST_F(PayrollCommandsTest, AbbrechenEndsThePrintOfAllPayslipsAndKeepsThePdfThatWasThere) {
    for (const char* name : {"Aigner", "Berger", "Wolf"}) StoreMonth(AddEmployee(name), 2018, 3, 2500);
    TempFolder folder;
    const std::filesystem::path pdf = folder.path() / "alle.pdf";
    folder.write("alle.pdf", "alter Ausdruck");
    platform::ui::PdfPrintTarget target(pdf);
    int boxes = 0;
    // Set up before Run, because the progress box appears while the command is working. The
    // counter also shows whether a box came up for each payslip.
    platform::ui::testing::WhenDialogShown cancel(platform::report::ReportProgressDialog::staticMetaObject, [&boxes](QDialog& box) {
        ++boxes;
        QTest::mouseClick(box.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    });
    messages.queueAnswer(platform::ui::IDYES);
    Run(cmd::PrintPayslips);
    EXPECT_EQ(boxes, 1) << "one job, one box for the whole month";
    EXPECT_EQ(messages.texts(), Strings{"Ausdruck der Lohn/Gehaltsberechnung aller berechneten Dienstnehmer durchführen?"});
    std::ifstream in(pdf, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "alter Ausdruck");
}

// F1 opens the help once, at the topic of the place that has the focus: the main window's, a
// report tab's from anywhere in its grid, the calculation page's from its grid and from a cell
// being edited there; without the help file the clerk is told so, once.
TEST_F(PayrollCommandsTest, F1OpensTheHelpOnceWhereverTheFocusIs) {
    constexpr int kCalculationPage = 320;
    const long id = AddEmployee("Berger");
    StoreMonth(id, 2018, 3, 2500);
    frame->show();
    // Opens the tab on first use and finds it again on the next. A missing or unexpected view
    // gives null, which inGrid passes on, so the place fails at the ASSERT_NE below and not with a
    // crash.
    const auto account = [this]() -> TSpread* {
        if (!frame->GetTabView()->GetView(ReportTab::Lohnkonto)) Run(cmd::Lohnkonto);
        auto* tab = dynamic_cast<CLohnkontoBaseView*>(frame->GetTabView()->GetView(ReportTab::Lohnkonto));
        return tab ? &tab->Account()->grid() : nullptr;
    };
    const auto monthly = [this]() -> TSpread* {
        if (!frame->GetCalcWindow() || !frame->GetCalcWindow()->isVisible()) Run(cmd::Lohnberechnung);
        auto* sheet = dynamic_cast<CTarvSheet*>(frame->GetCalcWindow()->GetSheet());
        return sheet ? sheet->GetBerechPage()->MonthlyGrid() : nullptr;
    };
    // The grid's view with the cell chosen; with `edit`, the editor of the cell opened by typing.
    const auto inGrid = [](TSpread* grid, int column, int row, bool edit) -> QWidget* {
        if (!grid) return nullptr;
        auto* view = grid->findChild<QAbstractItemView*>();
        view->window()->activateWindow();
        // A widget gets the keyboard focus only in an active window, and activation may take a
        // while. Without the wait the focus checks would depend on timing.
        if (!QTest::qWaitForWindowActive(view->window())) return nullptr;
        view->setFocus();
        grid->setActiveCell(column, row);
        // Typed into whatever has the focus after the cell was chosen, which may be the frozen
        // part of the grid and not the view itself. The focus is read again afterwards, so the
        // editor is returned if one opened.
        if (edit) QTest::keyClick(QApplication::focusWidget(), '1');
        return QApplication::focusWidget();
    };
    struct Place {
        const char* name;
        std::function<QWidget*()> focus;
        int topic;
    };
    // The functions run one at a time in the loop below, not here, so a tab or window is opened
    // just before its own key press.
    const Place places[] = {
        {"the main window's period box",
         [this]() -> QWidget* {
             frame->activateWindow();
             if (!QTest::qWaitForWindowActive(frame)) return nullptr;
             frame->GetYearBox()->setFocus();
             return frame->GetYearBox();
         },
         10},
        {"a report tab's grid, on its frozen heading", [&] { return inGrid(account(), 1, 1, false); },
         CLohnkontoView::kHelpTopic},
        {"a report tab's grid, among its amounts", [&] { return inGrid(account(), 4, 8, false); },
         CLohnkontoView::kHelpTopic},
        {"the calculation window's grid", [&] { return inGrid(monthly(), PayGrid::kAmount, 1, false); },
         kCalculationPage},
        {"a cell editor in the calculation window's grid",
         [&] { return inGrid(monthly(), PayGrid::kAmount, 1, true); }, kCalculationPage},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        QWidget* focus = place.focus();
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(focus->hasFocus());
        // Each place starts from the main window's topic. A topic left behind by the place before
        // can then not stand in for the one this key press has to find.
        g_nHelpContext = 10;
        messages.clear();
        // A new recorder for each place, so the list holds the topics of this one key press;
        // comparing the whole list also catches help that is opened twice.
        platform::ui::HelpRecorder help;
        QTest::keyClick(focus, Qt::Key_F1);
        EXPECT_EQ(help.topicIds(), std::vector<int>{place.topic});
        // Without its help file the program says so, once.
        const std::filesystem::path& file = platform::ui::applicationHelpFile();
        EXPECT_EQ(messages.texts(), std::filesystem::is_regular_file(file)
                                        ? Strings{}
                                        : Strings{platform::ui::missingHelpFileText(file)});
        // The grid may hand the focus to the frozen part that shows the cell; an editor keeps it.
        QWidget* after = QApplication::focusWidget();
        EXPECT_TRUE(after == focus || focus->isAncestorOf(after)) << "F1 moved the focus away";
        // The editor opened by typing is left with Escape, so the 1 typed to open it is not
        // entered as an amount.
        if (qobject_cast<QLineEdit*>(focus)) QTest::keyClick(focus, Qt::Key_Escape);
    }
}
