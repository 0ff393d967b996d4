/*
 * Drives the annual-account dialog through its widgets inside a started program and checks what it
 * leaves in the database, in the global record sets and in the calculator. The fixture logs in,
 * selects 2018 and hands a lambda to the modal dialog; the lambda picks values, presses OK and
 * notes what it sees while the dialog is still open. After the dialog returns, the tests compare
 * stored months, result rows, log entries and shown messages with what they expect. The global
 * sets are shared state, so tests that change tables by direct SQL requery the affected sets
 * before they go on. Other users are simulated by a second connection to the same client database,
 * opened at the moment their change has to happen.
 */
#include "payroll_app/payroll_input/CQELJahreskontoerstellungDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/payroll_input/tests/CalcDialogTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainFrameCalcCommands.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/AppTestSupport.h"
#include "payroll_app/shell/tests/ShellTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/dao/DatabaseError.h"
#include "platform/ui/WidgetMessagePresenter.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/NumericHelpers.h"
#include "shared/db/CDb.h"
#include "shared/db/LoadedRow.h"
#include "shared/ui/CNumEdit.h"

using calc_dialog_test::Child;
using calc_dialog_test::Retype;
using calc_dialog_test::Shown;
using Dialog = CQELJahreskontoerstellungDlg;

namespace {

// Stands in for a user's pick from the list. Qt does not emit activated when the index is set from
// code, so the signal is sent by hand; without it, slots bound to activated would not run. The
// ASSERT leaves only this helper, and the calling test goes on.
void Activate(QComboBox& box, int data) {
    const int index = box.findData(data);
    ASSERT_GE(index, 0) << box.objectName().toStdString() << " has no " << data;
    box.setCurrentIndex(index);
    emit box.activated(index);
}

// The old text is selected first so that the keystrokes replace it instead of being added to it.
// Real key events also raise textEdited, which setText would not.
void Type(Dialog& d, const char* name, const std::string& text) {
    auto& edit = Child<QLineEdit>(d, name);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QString::fromStdString(text));
}

// A real mouse click, so a disabled button ignores it as it would for the user, and a test that
// relies on OK also shows that OK was enabled.
void Click(Dialog& d, const char* name) { QTest::mouseClick(&Child<QPushButton>(d, name), Qt::LeftButton); }

// A new employee's span and pay as the user enters them.
struct NewEmployee {
    // The defaults describe a full year at 3000 a month. The cases give only name and span, as in
    // {"Maier", 3, 15, 9, 30}, and leave the pay at its default.
    std::string name = "Huber";
    int startMonth = 1, startDay = 1, endMonth = 12, endDay = 31;
    const char* monthly = "3000";
};

// The order matters. The start goes in before the end because the dialog pulls the end along when
// the start passes it, and a month goes in before its day because the day list depends on the
// month.
void Enter(Dialog& d, const NewEmployee& e) {
    Type(d, "nameEdit", e.name);
    Type(d, "plzEdit", "1020");
    Type(d, "ortEdit", "Wien");
    Activate(Child<QComboBox>(d, "startMonthBox"), e.startMonth);
    Activate(Child<QComboBox>(d, "startDayBox"), e.startDay);
    Activate(Child<QComboBox>(d, "endMonthBox"), e.endMonth);
    Activate(Child<QComboBox>(d, "endDayBox"), e.endDay);
    Retype(d, "monthlyPayEdit", e.monthly);
}

// One stored month as the Berechnungsbasis row holds it.
struct StoredMonth {
    // Month of the year, then the first and last day the row covers within that month.
    int month, from, to;
    double pay;
    // Compares the pay exactly, without a tolerance. That works for the amounts used here, such as
    // 1700 or 3250.5, which a double holds exactly.
    bool operator==(const StoredMonth&) const = default;
};

// Lets a failed comparison print readable rows, for example 3:15-31 1700 for 15 to 31 March.
std::ostream& operator<<(std::ostream& out, const StoredMonth& m) {
    return out << m.month << ":" << m.from << "-" << m.to << " " << m.pay;
}

class AnnualAccountTest : public StartUpTest {
protected:
    void SetUp() override {
        SeedAdministration();
        WriteOption("StartUp", 1);
        ASSERT_TRUE(StartWithLogin());
        frame = app.GetMainWnd();
        ASSERT_NE(frame, nullptr);
        // Sheets made from here on write their calls to sheetLog, which the command test reads to
        // see what the frame asked of its page.
        frame->SetSheetFactory([this](QWidget* parent) -> CalculationSheet* { return new RecordingSheet(parent, sheetLog); });
        ChooseYear(2018);
        // Drops what the start-up may have reported, so that the tests count only the messages
        // they cause themselves.
        messages.clear();
    }

    // Does nothing if the year is already selected. Otherwise it selects the entry and emits
    // activated by hand, then checks that the calculator has taken the year over, since the dialog
    // works on g_Calc.
    void ChooseYear(int year) {
        QComboBox* years = frame->GetYearBox();
        if (years->currentData().toInt() == year) return;
        const int index = years->findData(year);
        ASSERT_GE(index, 0);
        years->setCurrentIndex(index);
        emit years->activated(index);
        ASSERT_EQ(g_Calc.Jahr, year);
    }

    // Opens the dialog on the program's calculator and lets the action work it; the result.
    bool Run(const std::function<void(Dialog&)>& action, long* id = nullptr) {
        // Must exist before the dialog is run, because that call returns only after the modal
        // dialog has closed. The action therefore works from inside the dialog's own event loop.
        WhenDialogShown when(Dialog::staticMetaObject, [&](QDialog& d) { action(static_cast<Dialog&>(d)); });
        long stored = -1;
        const bool ok = RunJahreskontoerstellungDlg(frame, g_Calc, stored) == 1;
        // Without this check a test that expects a refusal would also pass if the dialog had never
        // come up.
        EXPECT_TRUE(when.ran());
        if (id != nullptr) *id = stored;
        return ok;
    }

    // Runs the dialog on the employee with OK; the SV symbol its box showed (-1: none chosen).
    bool RunOnEmployee(long id, int& shown) {
        // The symbol is read between choosing the employee and pressing OK, because the box is
        // gone once the dialog has returned. An empty choice needs its own test: currentData would
        // be invalid there, and toInt would turn it into 0. Callers start with -2 to tell "never
        // read" from "none chosen".
        return Run([&](Dialog& d) {
            Activate(Child<QComboBox>(d, "employeeBox"), static_cast<int>(id));
            const auto& box = Child<QComboBox>(d, "svSymbolBox");
            shown = box.currentIndex() < 0 ? -1 : box.currentData().toInt();
            Click(d, "okButton");
        });
    }

    // Adds an employee who joined in 2010 and has not left, so his span for 2018 is the full year
    // at 3000. The id comes from the connection's last insert and has to be read before anything
    // else inserts a row.
    long AddEmployee(const std::string& name) {
        g_AdrRs.ResetFields();
        g_AdrRs.Suchname = name;
        g_AdrRs.Name1 = name;
        g_AdrRs.Plz = "1020";
        g_AdrRs.Ort = "Wien";
        g_AdrRs.Eintritt = "01.04.2010";
        g_AdrRs.Bezug = 3000;
        EXPECT_TRUE(g_AdrRs.AddRecord(true));
        return static_cast<long>(g_Db.GetDatabase().lastInsertId());
    }

    // Collects the months in calendar order and skips those without a row, so the size is the
    // number of months stored. FindPeriod loads its row into the shared g_AbrRs, which therefore
    // stands on a different row afterwards than before.
    std::vector<StoredMonth> Months(long id, int year) {
        std::vector<StoredMonth> months;
        for (int m = 1; m <= 12; ++m) {
            if (g_AbrRs.FindPeriod(static_cast<std::int32_t>(id), year, m, false)) {
                months.push_back({m, g_AbrRs.Abrvon, g_AbrRs.Abrbis, g_AbrRs.Bezug});
            }
        }
        return months;
    }

    // Returns -1 if the statement yields no row, which no real count can be mistaken for.
    long Count(const std::string& sql) {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(sql);
        return s.step() ? static_cast<long>(s.columnInt64(0)) : -1;
    }

    // A text to compare before and after an action that must change nothing. It holds the row
    // counts of five tables and the employee, month and pay of the basis rows, sorted so that
    // equal contents give equal texts. Changes in other columns do not show.
    std::string Snapshot() {
        std::string text;
        for (const char* table : {"Adressen", "Berechnungsbasis", "Berechnungsergebnis", "Abfertigung", "Aufrollung"}) {
            text += std::string(table) + "=" + std::to_string(Count(std::string("SELECT COUNT(*) FROM ") + table)) + " ";
        }
        platform::dao::Statement s = g_Db.GetDatabase().prepare("SELECT AdrId, Monat, Bezug FROM Berechnungsbasis ORDER BY 1, 2");
        while (s.step()) {
            text += std::to_string(s.columnInt64(0)) + "/" + std::to_string(s.columnInt64(1)) + "/" +
                    std::to_string(s.columnDouble(2)) + " ";
        }
        return text;
    }

    CMainFrame* frame = nullptr;
    std::vector<std::string> sheetLog;
};

// Both ends are included, and February follows the year: it ends on 28 in 2018 and on 29 in 2016.
// If from is greater than to, the result is empty.
std::vector<StoredMonth> FullMonths(int year, int from, int to, double pay) {
    std::vector<StoredMonth> months;
    for (int m = from; m <= to; ++m) months.push_back({m, 1, DaysOfMonth(m, year), pay});
    return months;
}

// Puts the full months after a partial first month, or a partial last month after the full ones.
// The order must stay by calendar, because the result is compared with Months element by element.
std::vector<StoredMonth> Joined(std::vector<StoredMonth> a, const std::vector<StoredMonth>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Enters a new employee for several spans and follows the amounts from the dialog's fields to the
// rows on file. The fields are read before OK, since the dialog's widgets do not outlive the run.
TEST_F(AnnualAccountTest, ANewEmployeesSpanIsStoredMonthByMonth) {
    struct Case {
        const char* name;
        int year;
        NewEmployee input;
        // The first month's pay as the dialog shows it, in German notation.
        const char* firstPay;
        const char* holiday;  // U = W
        std::vector<StoredMonth> months;
        // June if the span contains it, otherwise the span's last month: 3 for the case within
        // March, 4 for January to April.
        int holidayMonth;  // where the holiday pay is stored
        const char* exit;  // "" for none
    };
    // A partial month counts its days at a thirtieth of the monthly pay: 15 to 31 March is 17
    // days, 17 * 100 = 1700. Special payments go by the days of the year: 1 March to 31 December
    // is 306 days, 3000 * 306 / 365 = 2515.07, and 10 to 20 March is 11 days, 90.41. In 2016 the
    // full year is 366 of 366 days and gives the whole 3000.
    const Case cases[] = {
        {"1 March to 31 December", 2018, {"Huber", 3, 1, 12, 31}, "3.000,00", "2.515,07",
         FullMonths(2018, 3, 12, 3000), 6, ""},
        {"15 March to 30 September", 2018, {"Maier", 3, 15, 9, 30}, "1.700,00", "1.643,84",
         Joined({{3, 15, 31, 1700}}, FullMonths(2018, 4, 9, 3000)), 6, "30.09.2018"},
        {"within March", 2018, {"Weber", 3, 10, 3, 20}, "1.100,00", "90,41", {{3, 10, 20, 1100}}, 3, "20.03.2018"},
        {"holiday month moved into January to April", 2018, {"Gruber", 1, 1, 4, 30}, "3.000,00", "986,30",
         FullMonths(2018, 1, 4, 3000), 4, "30.04.2018"},
        {"to 15 December", 2018, {"Wolf", 1, 1, 12, 15}, "3.000,00", "2.868,49",
         Joined(FullMonths(2018, 1, 11, 3000), {{12, 1, 15, 1500}}), 6, "15.12.2018"},
        {"leap year in full", 2016, {"Berger", 1, 1, 12, 31}, "3.000,00", "3.000,00", FullMonths(2016, 1, 12, 3000), 6,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseYear(c.year);
        std::string firstPay, holiday, christmas;
        long id = -1;
        ASSERT_TRUE(Run(
            [&](Dialog& d) {
                Enter(d, c.input);
                firstPay = Shown(d, "firstPayEdit");
                holiday = Shown(d, "holidayEdit");
                christmas = Shown(d, "christmasEdit");
                Click(d, "okButton");
            },
            &id));
        EXPECT_EQ(firstPay, c.firstPay);
        EXPECT_EQ(holiday, c.holiday);
        // Holiday and Christmas pay follow the same share of the year, so one expected text serves
        // both.
        EXPECT_EQ(christmas, c.holiday);
        EXPECT_EQ(Months(id, c.year), c.months);
        // The basis rows and the result rows are stored in separate tables and must match in
        // number: one result for each month of the span.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Berechnungsergebnis WHERE AdrId = " + std::to_string(id)),
                  static_cast<long>(c.months.size()));
        // Moves g_AbrRs to the month that carries the holiday pay; the next check reads its field
        // from that row.
        ASSERT_TRUE(g_AbrRs.FindPeriod(static_cast<std::int32_t>(id), c.year, c.holidayMonth, false));
        // The German locale turns 2.515,07 into 2515.07. Half a cent of tolerance accepts a stored
        // value that was not rounded, such as 2515.0685.
        EXPECT_NEAR(g_AbrRs.SZVarTab0[0], QLocale(QLocale::German).toDouble(QString::fromLatin1(c.holiday)), 0.005);
        ASSERT_TRUE(g_AdrRs.FindById(id, false));
        EXPECT_EQ(g_AdrRs.Suchname, c.input.name);
        // A leaving date is stored only when the span ends before 31 December, and the left flag
        // has to agree with it.
        EXPECT_EQ(g_AdrRs.Austritt, c.exit);
        EXPECT_EQ(g_AdrRs.Ausgetreten, *c.exit != '\0' ? 1 : 0);
    }
}

// Two people may share name, town and span. The second run must create a record of its own and not
// find the first one by its name, which would put both years under one id.
TEST_F(AnnualAccountTest, TwoAlikeNewEmployeesEachGetTheirOwnMonths) {
    long first = -1, second = -1;
    const NewEmployee input{"Huber", 3, 1, 12, 31};
    const auto enter = [&](Dialog& d) {
        Enter(d, input);
        Click(d, "okButton");
    };
    ASSERT_TRUE(Run(enter, &first));
    ASSERT_TRUE(Run(enter, &second));
    EXPECT_NE(first, second);
    // March to December makes ten months; if the second run had replaced the first one's year, one
    // of the two would be missing.
    EXPECT_EQ(Months(first, 2018).size(), 10u);
    EXPECT_EQ(Months(second, 2018).size(), 10u);
}

// Takes one employee through three runs: the first stores the year without a question, the second
// is answered with no and changes nothing, the third is answered with yes and replaces the year by
// a shorter one.
TEST_F(AnnualAccountTest, AnEmployeeWithStoredMonthsIsAskedBeforeTheYearIsReplaced) {
    const long id = AddEmployee("Huber");
    const auto choose = [id](Dialog& d) {
        Activate(Child<QComboBox>(d, "employeeBox"), static_cast<int>(id));
        // An existing employee's name comes from his record and cannot be edited here.
        EXPECT_FALSE(Child<QLineEdit>(d, "nameEdit").isEnabled());
        Click(d, "okButton");
    };
    ASSERT_TRUE(Run(choose));
    ASSERT_EQ(Months(id, 2018), FullMonths(2018, 1, 12, 3000));
    EXPECT_TRUE(messages.texts().empty()) << "nothing stored yet: no question";

    // He leaves on 30 June and earns more: the span shrinks to January to June.
    g_Db.GetDatabase().execute("UPDATE Adressen SET Bezug = 3250.5, Ausgetreten = 1, Austritt = '30.06.2018' WHERE Id = " +
                               std::to_string(id));
    // The UPDATE went past the record set, so the set has to read the table again before the
    // dialog takes pay and leaving date from it.
    g_AdrRs.DoRequery(false);
    const std::string before = Snapshot();
    // The question comes up inside the click on OK, so its answer must be waiting before the
    // dialog runs.
    messages.queueAnswer(platform::ui::IDNO);
    bool open = false;
    EXPECT_FALSE(Run([&](Dialog& d) {
        choose(d);
        // By now the click has returned and the question has been answered. If the dialog is still
        // visible the clerk can go on working in it; the reject that follows only ends the modal
        // loop.
        open = d.isVisible();
        d.reject();
    }));
    EXPECT_TRUE(open);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0],
              "Für den ausgewählten Dienstnehmer: Huber wurden bereits Abrechnungen durchgeführt\n\n"
              "Ja\t---> bestehende Abrechnungen löschen und neue Berechnung durchführen\n"
              "Nein\t---> Berechnung nicht durchführen");
    EXPECT_EQ(Snapshot(), before);

    messages.clear();
    messages.queueAnswer(platform::ui::IDYES);
    long stored = -1;
    ASSERT_TRUE(Run(choose, &stored));
    EXPECT_EQ(stored, id);
    // Had the old rows only been overwritten, July to December would still be there at 3000.
    EXPECT_EQ(Months(id, 2018), FullMonths(2018, 1, 6, 3250.5)) << "all twelve months went first";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Berechnungsergebnis WHERE AdrId = " + std::to_string(id)), 6);
    // The log: twelve months created, the "Nein" nothing, then twelve deleted and six created again.
    const std::string log = "SELECT COUNT(*) FROM Aenderungsprotokoll WHERE Art = 'Monat' AND AdrId = " +
                            std::to_string(id) + " AND Aktion = ";
    // Twelve entries from the first run and six from the third. The run answered with no would
    // show up here if it had logged anything.
    EXPECT_EQ(Count(log + "'angelegt'"), 12 + 6);
    EXPECT_EQ(Count(log + "'gelöscht'"), 12);
}

// A severance row another user stored after this program read an empty severance table goes with
// the year it belongs to.
TEST_F(AnnualAccountTest, ReplacingTheYearDeletesASeveranceRowAnotherUserStored) {
    const long id = AddEmployee("Huber");
    const auto choose = [id](Dialog& d) {
        Activate(Child<QComboBox>(d, "employeeBox"), static_cast<int>(id));
        Click(d, "okButton");
    };
    ASSERT_TRUE(Run(choose));
    ASSERT_EQ(Count("SELECT COUNT(*) FROM Abfertigung"), 0);
    {
        // A connection of its own, closed before the dialog runs again so that it holds no lock.
        // The row goes in behind the back of this program's record sets, so a deletion guided by
        // what they had read earlier would leave it behind.
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        other.GetDatabase().execute("INSERT INTO Abfertigung (AdrId, Jahr, Monat, Abfertigung, GesAbfertigung) VALUES (" +
                                    std::to_string(id) + ", 2018, 3, 1, 12000)");
        EXPECT_TRUE(other.Close(true));
    }
    messages.queueAnswer(platform::ui::IDYES);
    ASSERT_TRUE(Run(choose));
    // Exactly one message: the question about the stored year. The foreign severance row brings up
    // no second one.
    ASSERT_EQ(messages.texts().size(), 1u) << "asked before the year is replaced";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Abfertigung WHERE AdrId = " + std::to_string(id)), 0);
    EXPECT_EQ(Months(id, 2018), FullMonths(2018, 1, 12, 3000));
}

// An existing employee under the old marginal code 30 is computed as the marginal employment
// (10) it stands for, not under the client's default symbol: 400.00 a month pays no SV.
TEST_F(AnnualAccountTest, TheOldMarginalCodeIsComputedAsTheMarginalEmployment) {
    const long id = AddEmployee("Geringer");
    g_Db.GetDatabase().execute("UPDATE Adressen SET Svsymbol = 30, Bezug = 400 WHERE Id = " + std::to_string(id));
    g_AdrRs.DoRequery(false);
    int shown = -2;
    ASSERT_TRUE(RunOnEmployee(id, shown));
    EXPECT_EQ(shown, 10);
    // Establishes that all twelve months exist. The two counts of zero that follow would also hold
    // for an employee with no rows at all.
    ASSERT_EQ(Months(id, 2018), FullMonths(2018, 1, 12, 400));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Berechnungsbasis WHERE Svsymbol <> 10 AND AdrId = " + std::to_string(id)), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Berechnungsergebnis WHERE SV <> 0 AND AdrId = " + std::to_string(id)), 0);
}

// An employee under a client symbol another user created after start is computed and stored under
// it, not under the client's default: 10 % of the gross every month, special payments included.
TEST_F(AnnualAccountTest, AClientSymbolAnotherUserCreatedIsComputedAndStored) {
    // The symbol is created after this program has started, so the dialog can know it only by
    // reading the table again. Its code 1001 is then written into the employee's record.
    ASSERT_EQ(AddSvSymbolAsOtherUser("Eigen", 10, 20), 1001);
    const long id = AddEmployee("Eigner");
    g_Db.GetDatabase().execute("UPDATE Adressen SET Svsymbol = 1001 WHERE Id = " + std::to_string(id));
    g_AdrRs.DoRequery(false);
    int shown = -2;
    ASSERT_TRUE(RunOnEmployee(id, shown));
    EXPECT_EQ(shown, 1001);
    ASSERT_EQ(Months(id, 2018), FullMonths(2018, 1, 12, 3000));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Berechnungsbasis WHERE Svsymbol <> 1001 AND AdrId = " + std::to_string(id)), 0);
    // Counts the rows where the contribution misses a tenth of the gross by more than half a cent,
    // which leaves room for rounding. At 3000 gross, 300 is expected.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Berechnungsergebnis WHERE abs(SV - Bruttobezug / 10) > 0.005 AND AdrId = " +
                    std::to_string(id)),
              0);
}

// A client symbol another user deleted is refused on OK with a message, whether it was gone before
// the employee was chosen, went while the dialog was open, or was chosen for a new employee: the
// dialog stays open and nothing is stored, neither at 0 % nor at the client's default.
TEST_F(AnnualAccountTest, AClientSymbolAnotherUserDeletedIsRefused) {
    // One employee serves all three rounds; each round gives him a freshly created symbol, since
    // the round before has deleted its own.
    const long eigner = AddEmployee("Eigner");
    enum class Gone { BeforeChoosing, WhileOpen, ChosenForANewEmployee };
    for (const Gone gone : {Gone::BeforeChoosing, Gone::WhileOpen, Gone::ChosenForANewEmployee}) {
        SCOPED_TRACE(static_cast<int>(gone));
        const int code = AddSvSymbolAsOtherUser("Eigen", 10, 20);
        ASSERT_GT(code, 1000);
        g_Db.GetDatabase().execute("UPDATE Adressen SET Svsymbol = " + std::to_string(code) +
                                   " WHERE Id = " + std::to_string(eigner));
        g_AdrRs.DoRequery(false);
        if (gone == Gone::BeforeChoosing) {
            ASSERT_TRUE(DeleteSvSymbolAsOtherUser(code));
        }
        // Taken after the symbol and the employee's record were prepared, so the comparison covers
        // only what the dialog does.
        const std::string before = Snapshot();
        std::vector<std::string> texts;
        bool stillOpen = false;
        EXPECT_FALSE(Run([&](Dialog& d) {
            if (gone == Gone::ChosenForANewEmployee) {
                Enter(d, NewEmployee{});
                Activate(Child<QComboBox>(d, "svSymbolBox"), code);
            } else {
                Activate(Child<QComboBox>(d, "employeeBox"), static_cast<int>(eigner));
            }
            // In these two rounds the symbol is still there when it is chosen and disappears
            // before OK. A check made only at the time of choosing would let the calculation
            // through.
            if (gone != Gone::BeforeChoosing) {
                ASSERT_TRUE(DeleteSvSymbolAsOtherUser(code));
            }
            // Catches the message boxes raised by the click itself, so the texts belong to OK and
            // not to the steps before it.
            platform::ui::testing::AnsweredMessageBoxes boxes;
            Click(d, "okButton");
            texts = boxes.texts();
            stillOpen = d.isVisible();
        }));
        // The refusal names the person in the dialog: the name just typed for a new employee, the
        // recorded one otherwise.
        const std::string name = gone == Gone::ChosenForANewEmployee ? "Huber" : "Eigner";
        EXPECT_EQ(texts, std::vector<std::string>{"Das SV-Symbol " + std::to_string(code) + " des Dienstnehmers " + name +
                                                  " ist nicht mehr vorhanden (inzwischen von einem anderen Benutzer "
                                                  "gelöscht?).\nDie Berechnung wird nicht durchgeführt."});
        EXPECT_EQ(unexpectedBoxes, texts);  // the start-up's catch-all notes every box
        // The list would otherwise carry over, and the next round would find two texts where it
        // expects one.
        unexpectedBoxes.clear();
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_TRUE(messages.texts().empty());
}

// Makes one month's insert fail and expects the whole store to be undone, for a new employee and
// for one whose old year is being replaced. The existing employee gets a stored year first, so
// that his round has old rows to lose.
TEST_F(AnnualAccountTest, AFailedStoreChangesNothingAndKeepsTheDialogOpen) {
    const long existing = AddEmployee("Huber");
    ASSERT_TRUE(Run([existing](Dialog& d) {
        Activate(Child<QComboBox>(d, "employeeBox"), static_cast<int>(existing));
        Click(d, "okButton");
    }));
    // Gives the calculator values that the dialog did not set, so that a run which leaves its own
    // inputs behind in g_Calc shows up against the copy taken below.
    g_Calc.Kilometer = 3;
    g_Calc.SvSymbol = 20;
    const CTarvCalc program = g_Calc;
    const std::string before = Snapshot();
    // The seventh month's basis row cannot be written.
    g_Db.GetDatabase().execute(
        "CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Berechnungsbasis WHEN NEW.Monat = 7 "
        "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");

    // The trigger is temporary, so it exists only on this connection. Its ABORT undoes the failing
    // insert but leaves the surrounding transaction open, so undoing the rest is up to the storing
    // code.
    struct Case {
        const char* name;
        std::function<void(Dialog&)> enter;
    };
    const Case cases[] = {
        {"new employee", [](Dialog& d) { Enter(d, NewEmployee{"Maier", 3, 1, 12, 31}); }},
        {"existing employee replacing his year",
         [&](Dialog& d) {
             // Only this case is asked about replacing a year, so the answer is queued here and
             // not for both.
             messages.queueAnswer(platform::ui::IDYES);
             Activate(Child<QComboBox>(d, "employeeBox"), static_cast<int>(existing));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        bool open = false;
        std::string during;
        EXPECT_FALSE(Run([&](Dialog& d) {
            c.enter(d);
            Click(d, "okButton");
            open = d.isVisible();
            // Taken while the dialog is still open: the failed store must already be undone by the
            // time the clerk can try again, not only once he closes the dialog.
            during = Snapshot();
            d.reject();
        }));
        EXPECT_TRUE(open);
        EXPECT_FALSE(messages.texts().empty()) << "the store reported its failure";
        EXPECT_EQ(during, before);
        // A transaction left open would make the next store part of the failed one and keep other
        // users from writing.
        EXPECT_FALSE(g_Db.GetDatabase().inTransaction());
        EXPECT_EQ(calc_test::ChangedFields(program, g_Calc), std::vector<std::string>{});
    }

    // The sets match the database again: the next try goes through in full.
    g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
    messages.clear();
    long id = -1;
    ASSERT_TRUE(Run(
        [](Dialog& d) {
            Enter(d, NewEmployee{"Maier", 3, 1, 12, 31});
            Click(d, "okButton");
        },
        &id));
    // Includes July, the month that failed before.
    EXPECT_EQ(Months(id, 2018), FullMonths(2018, 3, 12, 3000));
    // The failed attempt entered the same Maier; a second row would mean that his record had
    // survived it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Adressen WHERE Suchname = 'Maier'"), 1);
}

// Moves start and end past each other in several ways and checks that the dialog corrects the end
// instead of allowing a span that runs backwards. The steps build on one another, so their order
// cannot be changed.
TEST_F(AnnualAccountTest, TheSpanNeverEndsBeforeItStarts) {
    Run([](Dialog& d) {
        auto& startMonth = Child<QComboBox>(d, "startMonthBox");
        auto& startDay = Child<QComboBox>(d, "startDayBox");
        auto& endMonth = Child<QComboBox>(d, "endMonthBox");
        auto& endDay = Child<QComboBox>(d, "endDayBox");
        // The end day was 31. February 2018 offers only 28 days, so the chosen day falls to 28 and
        // the list shrinks with it.
        Activate(endMonth, 2);
        EXPECT_EQ(d.Span().endDay, 28) << "31 February does not exist: the month's last day";
        EXPECT_EQ(endDay.count(), 28);
        Activate(startMonth, 4);
        EXPECT_EQ(d.Span().endMonth, 4) << "raised to the start month";
        // Start and end are now both in April, so the days decide: start day 20 and end day 10
        // would run backwards, and the end day goes up to 20.
        Activate(startDay, 20);
        Activate(endDay, 10);
        EXPECT_EQ(d.Span().endDay, 20) << "raised to the start day";
        // From 20 April to 10 May is a valid span. Moving the start to May then gives 20 to 10
        // May, which only the end day can resolve.
        Activate(endMonth, 5);
        Activate(endDay, 10);
        Activate(startMonth, 5);
        EXPECT_EQ(d.Span().startDay, 20);
        EXPECT_EQ(d.Span().endDay, 20) << "a start month moved past the end day takes the end day along";
        EXPECT_FALSE(Child<QPushButton>(d, "okButton").isEnabled()) << "no name, postcode and town yet";
        d.reject();
    });
}

// Triggers the menu command twice, first cancelled and then run, and reads from the sheet's log
// what the frame did before the dialog appeared and after it closed.
TEST_F(AnnualAccountTest, TheCommandSavesAndResetsThePageAndStartsAfreshAfterARun) {
    MainFrameCalcCommands commands(*frame);
    ConnectAnnualAccount(commands, g_Calc);
    frame->OnLohnGehaltsberechnung();
    // Cancelled, then run: only the run starts afresh (OnFileNew asks the page to save again).
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "run" : "cancelled");
        sheetLog.clear();
        // Brings the command's enabled state up to date for the page now open; a disabled action
        // would ignore the trigger.
        frame->UpdateCommands();
        QAction* command = frame->GetCommand(cmd::Jahreslohnkonto);
        ASSERT_TRUE(command->isEnabled());
        std::vector<std::string> logWhenShown;
        WhenDialogShown when(Dialog::staticMetaObject, [&](QDialog& shown) {
            // Copies the log at the moment the dialog appears. Its length later marks where the
            // entries made after the dialog begin.
            logWhenShown = sheetLog;
            auto& d = static_cast<Dialog&>(shown);
            if (!run) return d.reject();
            Enter(d, NewEmployee{"Huber", 3, 1, 12, 31});
            Click(d, "okButton");
        });
        command->trigger();
        EXPECT_TRUE(when.ran());
        if (!run) {
            EXPECT_EQ(logWhenShown, (std::vector<std::string>{"PromptSave", "ResetInputs 1", "LoadEmployeeList"}));
        }
        std::vector<std::string> after;
        for (auto it = sheetLog.begin() + static_cast<long>(logWhenShown.size()); it != sheetLog.end(); ++it) {
            // Leaves out the activations, which depend on the windows gaining and losing focus and
            // not on the command.
            if (*it != "activated" && *it != "deactivated") after.push_back(*it);
        }
        const std::vector<std::string> fileNew = {"PromptSave", "ResetInputs 1", "LoadEmployeeList",
                                                  "SwitchAufrollungMode 1"};
        // True only if the log after the dialog begins with the full sequence for a new file, and
        // that must be so exactly in the round that ran. The size is tested first because
        // std::equal would otherwise read past the end of a shorter log.
        EXPECT_EQ(after.size() >= fileNew.size() && std::equal(fileNew.begin(), fileNew.end(), after.begin()), run)
            << ::testing::PrintToString(after);
        frame->OnLohnGehaltsberechnung();
    }
    // March to December from the second round; the cancelled one has added nothing.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Berechnungsbasis"), 10);
}

// An employee another user deleted while the dialog lists him is named when chosen, and the
// dialog goes to a new employee with the list as it is now: nothing of the employee chosen before
// stays under his name.
TEST_F(AnnualAccountTest, AnEmployeeAnotherUserDeletedIsNamedAndNotShownWithThePreviousOnesData) {
    const long bauer = AddEmployee("Bauer");
    const long gruber = AddEmployee("Gruber");
    std::vector<std::string> texts;
    QString name;
    // These three start with values the test does not expect, so a lambda that stopped early
    // cannot pass as a correct result.
    int chosen = -2;
    int listed = -2;
    double pay = -1;
    EXPECT_FALSE(Run([&](Dialog& d) {
        auto& employees = Child<QComboBox>(d, "employeeBox");
        Activate(employees, static_cast<int>(bauer));
        // Shows that Bauer's data really stood in the fields, so finding them empty later means
        // that they were cleared.
        ASSERT_EQ(Child<QLineEdit>(d, "nameEdit").text(), "Bauer");
        // The deletion happens while the dialog's list still offers Gruber, so choosing him leads
        // to a record that is gone.
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        other.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(gruber));
        ASSERT_TRUE(other.Close(true));

        platform::ui::testing::AnsweredMessageBoxes boxes;
        Activate(employees, static_cast<int>(gruber));
        texts = boxes.texts();
        name = Child<QLineEdit>(d, "nameEdit").text();
        chosen = employees.currentIndex();
        // findData returns -1 once no entry carries the id, which shows that the list was read
        // again and not merely left on another entry.
        listed = employees.findData(static_cast<int>(gruber));
        pay = Child<CNumEdit>(d, "monthlyPayEdit").value();
        d.reject();
    }));
    EXPECT_EQ(texts, std::vector<std::string>{"Der Dienstnehmer Gruber wurde inzwischen von einem anderen Benutzer gelöscht."});
    EXPECT_EQ(unexpectedBoxes, texts);
    unexpectedBoxes.clear();
    EXPECT_EQ(name, "");
    EXPECT_EQ(chosen, 0) << "the new-employee entry";
    EXPECT_EQ(listed, -1) << "the list as it is now";
    EXPECT_EQ(pay, 0);
    EXPECT_TRUE(messages.texts().empty());
}

namespace {

// Passes each message on to the presenter installed before it; after the first has been answered
// it lets another user act, as he may while the clerk reads the box.
class AfterFirstBox : public platform::ui::MessagePresenter {
public:
    // Installs itself on construction and keeps the presenter that was there, which then answers
    // the messages for it.
    explicit AfterFirstBox(std::function<void()> act)
        : m_act(std::move(act)), m_pPrevious(platform::ui::setMessagePresenter(this)) {}
    // Puts the former presenter back, so objects of this class must be destroyed in the reverse
    // order of their creation; a local variable does this by itself.
    ~AfterFirstBox() override { platform::ui::setMessagePresenter(m_pPrevious); }
    // The object's own address is registered as the presenter. A copy would not be registered, yet
    // its destructor would reset the presenter all the same.
    AfterFirstBox(const AfterFirstBox&) = delete;
    AfterFirstBox& operator=(const AfterFirstBox&) = delete;

    int present(const platform::ui::MessageRequest& request) override {
        const int answer = m_pPrevious->present(request);
        // The action runs after the answer is known but before the caller receives it, so the
        // caller goes on with data that has just changed. Emptying m_act before the call makes it
        // run once, even if the action itself raised a message.
        if (m_act) std::exchange(m_act, nullptr)();
        return answer;
    }

private:
    std::function<void()> m_act;
    platform::ui::MessagePresenter* m_pPrevious;
};

}  // namespace

// Replacing an employee's year over what another user did meanwhile, answered in real message
// boxes: a year or an employee he changed after the clerk saw them is replaced only after the
// clerk's Ja (Nein shows the employee as he is now and keeps the dialog open), an employee he
// deleted is named; nothing of his is overwritten without the clerk's choice.
TEST_F(AnnualAccountTest, ReplacingAYearAnotherUserChangedMeanwhileWaitsForTheClerksChoice) {
    const std::string changed = ChangedMeanwhileText("Der Dienstnehmer Huber (Jahreslohnkonto 2018)", RowAction::Store);
    const std::string gone = DeletedMeanwhileText("Der Dienstnehmer Huber");
    const std::string replace =
        "Für den ausgewählten Dienstnehmer: Huber wurden bereits Abrechnungen durchgeführt\n\n"
        "Ja\t---> bestehende Abrechnungen löschen und neue Berechnung durchführen\n"
        "Nein\t---> Berechnung nicht durchführen";
    // What the other user does in a round and when: during the first question, or between choosing
    // the employee and OK.
    enum class Other { Nobody, ChangesAMonthWhileAsked, ChangesTheEmployee, DeletesTheEmployee };
    struct Case {
        const char* name;
        bool storedYear;   // his year is on file before the clerk chooses him
        Other other;
        const char* answer;  // the clerk's button in the box about the other user's change
        bool stored;         // the dialog stored and closed
        std::vector<std::string> texts;
        double march;        // his March pay on file afterwards, 0 for none
    };
    // March tells the outcomes apart. With Nein the other user's 3100 stays on file; with Ja the
    // month is computed again from the employee's pay and returns to 3000. Zero stands for the
    // rounds in which no year was stored before and none is stored now.
    const Case cases[] = {
        {"nobody else", true, Other::Nobody, nullptr, true, {replace}, 3000},
        {"a month changed while asked, Nein", true, Other::ChangesAMonthWhileAsked, "&Nein", false,
         {replace, changed}, 3100},
        {"a month changed while asked, Ja", true, Other::ChangesAMonthWhileAsked, "&Ja", true, {replace, changed},
         3000},
        {"employee changed, Nein", false, Other::ChangesTheEmployee, "&Nein", false, {changed}, 0},
        {"employee changed, Ja", false, Other::ChangesTheEmployee, "&Ja", true, {changed}, 3000},
        {"employee deleted", false, Other::DeletesTheEmployee, nullptr, false, {gone}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = AddEmployee("Huber");
        // Opens and closes a connection for a single statement, so no lock is left behind when the
        // dialog goes on to store.
        const auto asOtherUser = [&](const std::string& sql) {
            CDb other;
            other.SetPassword(kDbPassword);
            ASSERT_TRUE(other.Open(ClientDatabase()));
            other.GetDatabase().execute(sql);
            EXPECT_TRUE(other.Close(true));
        };
        const auto choose = [id](Dialog& d) {
            Activate(Child<QComboBox>(d, "employeeBox"), static_cast<int>(id));
            Click(d, "okButton");
        };
        if (c.storedYear) {
            ASSERT_TRUE(Run(choose));
        }
        // The preparing run above is not part of the case, so whatever it may have noted is
        // dropped here.
        unexpectedBoxes.clear();
        platform::ui::testing::AnsweredMessageBoxes boxes;
        // Answers are queued in the order of the boxes: first yes to replacing the stored year,
        // then the case's choice about the other user's change.
        if (c.storedYear) boxes.queueAnswer("&Ja");
        if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
        // Declared after the boxes, so it is destroyed first and hands back the presenter it
        // found. In rounds without a change during the question its action does nothing.
        AfterFirstBox whileAsked([&] {
            if (c.other == Other::ChangesAMonthWhileAsked) {
                asOtherUser("UPDATE Berechnungsbasis SET Bezug = 3100 WHERE Monat = 3 AND AdrId = " + std::to_string(id));
            }
        });
        bool open = false;
        QString plzShown;
        const bool stored = Run([&](Dialog& d) {
            Activate(Child<QComboBox>(d, "employeeBox"), static_cast<int>(id));
            if (c.other == Other::ChangesTheEmployee) {
                asOtherUser("UPDATE Adressen SET Plz = '1100' WHERE Id = " + std::to_string(id));
            }
            if (c.other == Other::DeletesTheEmployee) asOtherUser("DELETE FROM Adressen WHERE Id = " + std::to_string(id));
            Click(d, "okButton");
            open = d.isVisible();
            plzShown = Child<QLineEdit>(d, "plzEdit").text();
            // A successful OK has already closed the dialog; only one that stayed open has to be
            // ended here.
            if (open) d.reject();
        });
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(open, !c.stored);
        EXPECT_EQ(boxes.texts(), c.texts);
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        if (c.other == Other::ChangesTheEmployee && !c.stored) {
            EXPECT_EQ(plzShown, "1100") << "the employee as the other user left him";
        }
        if (c.other == Other::DeletesTheEmployee) {
            EXPECT_EQ(plzShown, "") << "a new employee";
        }
        const std::vector<StoredMonth> months = Months(id, 2018);
        double march = 0;
        for (const StoredMonth& m : months) {
            if (m.month == 3) march = m.pay;
        }
        EXPECT_EQ(march, c.march);
        // A year is either complete or absent: no outcome may leave only some of the twelve
        // months.
        EXPECT_EQ(months.size(), c.march != 0 ? 12U : 0U);
        EXPECT_TRUE(messages.texts().empty());
        // Empties the tables for the next case, which adds another Huber. The deletes go past the
        // record sets, so all three are read again afterwards.
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsbasis");
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsergebnis");
        g_Db.GetDatabase().execute("DELETE FROM Adressen");
        g_AdrRs.DoRequery(false);
        g_AbrRs.DoRequery(false);
        g_ErgRs.DoRequery(false);
    }
}

// The refusal of a replacement that would change a closed month comes up once the replacement's
// transaction has ended: while the clerk reads it, another user writes to the file at once.
TEST_F(AnnualAccountTest, WhileTheClerkReadsWhyAReplacementIsRefusedAnotherUserWritesAtOnce) {
    const long id = AddEmployee("Huber");
    const auto choose = [id](Dialog& d) {
        Activate(Child<QComboBox>(d, "employeeBox"), static_cast<int>(id));
        Click(d, "okButton");
    };
    ASSERT_TRUE(Run(choose));
    // March is closed only after the year has been stored, so the replacement meets a closed month
    // that already has rows.
    ASSERT_EQ(closed_months::Close(g_Db.GetDatabase(), "Maier", 2018, 3), closed_months::Result::Done);
    g_Db.GetDatabase().execute("UPDATE Adressen SET Bezug = 3250.5 WHERE Id = " + std::to_string(id));
    g_AdrRs.DoRequery(false);

    // The other user's program, which waits for no lock: a write that would have to wait fails.
    CDb other;
    other.SetPassword(kDbPassword);
    ASSERT_TRUE(other.Open(ClientDatabase()));
    // With no waiting time, a write that meets a lock throws at once. The test therefore shows
    // whether the lock exists and cannot hide it behind a delay.
    other.GetDatabase().setBusyTimeout(std::chrono::milliseconds(0));
    const auto text = [](QDialog& d) { return static_cast<QMessageBox&>(d).text().toStdString(); };
    std::string refusal;
    bool written = false;
    {
        // The point is what happens while a box is open, so real message boxes are shown here in
        // place of the recorded answers.
        platform::ui::WidgetMessagePresenter real("Tarvenza");
        platform::ui::MessagePresenter* previous = platform::ui::setMessagePresenter(&real);
        // Ja to replacing the year's stored months; then the refusal, read while the other user writes.
        platform::ui::testing::WhenDialogShown replace(
            [&](QDialog& d) { return qobject_cast<QMessageBox*>(&d) && text(d).find("bereits Abrechnungen") != std::string::npos; },
            [](QDialog& d) {
                for (QAbstractButton* button : static_cast<QMessageBox&>(d).buttons()) {
                    if (button->text() == "&Ja") button->click();
                }
            });
        // The two watchers tell their boxes apart by a piece of the text, so it does not matter
        // that both are waiting at the same time.
        platform::ui::testing::WhenDialogShown refused(
            [&](QDialog& d) { return qobject_cast<QMessageBox*>(&d) && text(d).find("abgeschlossen") != std::string::npos; },
            [&](QDialog& d) {
                refusal = text(d);
                // A locked database ends up as written staying false and is reported by the check
                // at the end. The exception must not leave the handler, which runs inside Qt's
                // event processing.
                try {
                    other.GetDatabase().execute("UPDATE Adressen SET Plz = '1100' WHERE Id = " + std::to_string(id));
                    written = true;
                } catch (const platform::dao::DatabaseError&) {
                }
                d.accept();
            });
        bool open = false;
        const bool replaced = Run([&](Dialog& d) {
            choose(d);
            open = d.isVisible();
            if (open) d.reject();
        });
        // Must come before the block ends: real is a local object, and the program would otherwise
        // keep a pointer to it after its destruction.
        platform::ui::setMessagePresenter(previous);
        EXPECT_FALSE(replaced);
        EXPECT_TRUE(replace.ran());
        EXPECT_TRUE(refused.ran());
    }
    unexpectedBoxes.clear();  // both were answered here
    EXPECT_NE(refusal.find("Der Monat " + closed_months::MonthText(2018, 3) + " ist abgeschlossen."), std::string::npos)
        << refusal;
    EXPECT_TRUE(written) << "the other user's write had to wait for the clerk";
    EXPECT_TRUE(other.Close(true));
}

// A closed month changes only through the recalculation: replacing the year of an employee leaves
// it as it was, whether the new span still holds it or ends before it; the clerk is told when the
// replacement cannot go through.
TEST_F(AnnualAccountTest, ReplacingAYearLeavesAClosedMonthAsItIs) {
    // Accepts two outcomes, a replacement that goes around the closed month or a refusal, and
    // demands in both that the closed month's rows stay the same.
    struct Case {
        const char* name;
        int closed;       // the month closed after the year was first stored
        const char* exit;  // the new span's end
    };
    const Case cases[] = {
        {"closed month within the new span", 3, "30.06.2018"},
        {"closed month after the new span ends", 9, "30.06.2018"},
        {"closed month, the span as it was", 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = AddEmployee("Huber");
        const auto choose = [id](Dialog& d) {
            Activate(Child<QComboBox>(d, "employeeBox"), static_cast<int>(id));
            Click(d, "okButton");
        };
        ASSERT_TRUE(Run(choose));
        ASSERT_EQ(Months(id, 2018), FullMonths(2018, 1, 12, 3000));
        ASSERT_EQ(closed_months::Close(g_Db.GetDatabase(), "Maier", 2018, c.closed), closed_months::Result::Done);
        const std::string month = " WHERE AdrId = " + std::to_string(id) + " AND Jahr = 2018 AND Monat = " +
                                  std::to_string(c.closed);
        // Reads all columns of the month's basis and result rows, so a change in any of them is
        // noticed, unlike with Snapshot, which looks at the pay only.
        const auto closedRows = [&] {
            std::vector<std::vector<platform::dao::Value>> rows;
            for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis"}) {
                platform::dao::Statement read = g_Db.GetDatabase().prepare(std::string("SELECT * FROM ") + table + month);
                while (read.step()) {
                    rows.emplace_back();
                    for (int i = 0; i < read.columnCount(); ++i) rows.back().push_back(read.columnValue(i));
                }
            }
            return rows;
        };
        const auto before = closedRows();
        ASSERT_EQ(before.size(), 2u) << "the month's basis and result rows";

        // He earns more, and may leave on 30 June; the clerk replaces the year.
        g_Db.GetDatabase().execute("UPDATE Adressen SET Bezug = 3250.5, Ausgetreten = " +
                                   std::string(*c.exit != '\0' ? "1" : "0") + ", Austritt = '" + c.exit +
                                   "' WHERE Id = " + std::to_string(id));
        g_AdrRs.DoRequery(false);
        messages.clear();
        messages.queueAnswer(platform::ui::IDYES);
        bool open = false;
        const bool replaced = Run([&](Dialog& d) {
            choose(d);
            open = d.isVisible();
            if (open) d.reject();
        });
        const auto after = closedRows();
        EXPECT_EQ(after.size(), 2u) << "the closed month kept";
        EXPECT_TRUE(after == before) << "the closed month as it was";
        // Only a refusal has to be explained. The first message is the question about replacing
        // the year, so there must be at least a second one, and the last must name the closed
        // month.
        if (!replaced) {
            EXPECT_TRUE(open);
            ASSERT_GE(messages.texts().size(), 2u) << "the clerk is told why";
            EXPECT_NE(messages.texts().back().find("Der Monat " + closed_months::MonthText(2018, c.closed) +
                                                   " ist abgeschlossen."),
                      std::string::npos)
                << messages.texts().back();
        }
        EXPECT_TRUE(closed_months::IsClosed(g_Db.GetDatabase(), 2018, c.closed));
        // The closing belongs to the month and not to an employee, so deleting the rows does not
        // lift it. Two cases close September, and the later one has to find it open again.
        ASSERT_EQ(closed_months::Reopen(g_Db.GetDatabase(), "Maier", 2018, c.closed), closed_months::Result::Done);
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsbasis");
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsergebnis");
        g_Db.GetDatabase().execute("DELETE FROM Adressen");
        g_AdrRs.DoRequery(false);
        g_AbrRs.DoRequery(false);
        g_ErgRs.DoRequery(false);
        messages.clear();
    }
}
