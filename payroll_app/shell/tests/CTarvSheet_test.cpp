/*
 * Runs the calculation sheet inside the real main window and checks what its commands do to the
 * month on screen, the database, the printed reports and the clipboard. Each test chooses a period
 * and an employee, types an amount so that the page counts as changed, and then takes a command
 * from the context menu, the main window, a key or a tab. What is judged is which boxes came up,
 * which rows were stored and where g_Calc and the page stand afterwards. Many tests loop over
 * table rows on one fixture, so each row has to undo its triggers, queued answers and modes before
 * the next one starts.
 */
#include "payroll_app/payroll_input/CTarvSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CBatchDlg.h"
#include "payroll_app/payroll_input/CBemessungsPage.h"
#include "payroll_app/payroll_input/CBerechPage.h"
#include "payroll_app/payroll_input/CDgaPage.h"
#include "payroll_app/payroll_input/CLstbearbeitung.h"
#include "payroll_app/payroll_input/CQELJahreskontoerstellungDlg.h"
#include "payroll_app/payroll_input/PayGrid.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/reports/ChangeLogView.h"
#include "payroll_app/reports/tests/ReportRecording.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CKinderPage.h"
#include "payroll_app/shell/CExtrasSheet.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/dao/Statement.h"
#include "platform/grid/TSpread.h"
#include "platform/report/RecordingReportJob.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Help.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/ui/CCurrencyEdit.h"

using platform::ui::IDNO;
using platform::ui::IDYES;
using Strings = std::vector<std::string>;

namespace {

// Half a cent: amounts that round to the same cent pass, and a difference of one cent fails.
constexpr double kCent = 0.005;
const char kNoCalculation[] = "Es wurde keine Lohn-/Gehaltsberechnung durchgeführt.";
const char kSaveQuestion[] = "Soll die Abrechnung gespeichert werden?";
// Makes the store fail at the result table. As a TEMP trigger it belongs to this connection alone,
// and it stays until it is dropped by its name, so a loop has to drop it before its next row
// creates it again.
const char kFailingResult[] =
    "CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Berechnungsergebnis BEGIN SELECT RAISE(ABORT, 'Platte voll'); END";

// A report job that prints nothing and notes the title of each report it starts.
class NotingJob : public platform::report::RecordingReportJob {
public:
    // Keeps a reference, since the sheet gets a fresh job for each report while the list has to
    // collect the titles of all of them.
    explicit NotingJob(Strings& started) : m_started(started) {}

    // The title is noted before the base class takes over, which keeps recording as usual; the
    // list therefore counts the reports started.
    int PrintWithBoxStart(const std::string& layoutFile, const std::string& title) override {
        m_started.push_back(title);
        return RecordingReportJob::PrintWithBoxStart(layoutFile, title);
    }

private:
    Strings& m_started;
};

// The list expected after printing this many payslips: Payslips(3) is the payslip title three
// times, and a count of 0 gives an empty list.
Strings Payslips(int count) { return Strings(count, CLLPrint::Title(CLLPrint::kAbrechnung)); }

// Activates a window and waits until the application has made it the active one.
bool Activate(QWidget* window) {
    window->activateWindow();
    // Gives up after 100 waits of 10 ms, about one second. The result says whether the window
    // became active, because offscreen this may fail and some callers then set the active window
    // themselves.
    for (int tries = 0; tries < 100 && QApplication::activeWindow() != window; ++tries) QTest::qWait(10);
    return QApplication::activeWindow() == window;
}

}  // namespace

// The program's own calculation sheet in its calculation window, printing to a recording engine.
class CTarvSheetTest : public InputPageTest {
protected:
    bool PageAlone() const override { return false; }

    // The base set-up has to come first, since it provides the main window from which the sheet is
    // fetched. Copies and the clearing after a store are set to fixed values here, so that tests
    // which say nothing about them get one copy and a page that keeps its employee.
    void SetUp() override {
        InputPageTest::SetUp();
        sheet = dynamic_cast<CTarvSheet*>(frame->GetCalcWindow()->GetSheet());
        ASSERT_NE(sheet, nullptr) << "the program makes its calculation sheet";
        sheet->SetReportJobs([this] { return std::make_unique<NotingJob>(printed); });
        g_IniFile.m_nCopy = 1;
        g_IniFile.m_nDlgClear = 0;
        frame->GetCalcWindow()->activateWindow();
        QCoreApplication::processEvents();
        // Every store of a month writes its basis row once.
        g_Db.GetDatabase().execute("CREATE TEMP TABLE Stores (AdrId INTEGER)");
        // A trigger answers to one kind of event, and a month is inserted the first time and
        // updated afterwards, so both are needed to count the stores.
        for (const char* event : {"INSERT", "UPDATE"}) {
            g_Db.GetDatabase().execute(std::string("CREATE TEMP TRIGGER Store") + event + " AFTER " + event +
                                       " ON Berechnungsbasis BEGIN INSERT INTO Stores VALUES (NEW.AdrId); END");
        }
    }

    // The item of the input page's context menu that carries this command; the menu as the page
    // opens it.
    QAction* MenuItem(int id) {
        // The fixture keeps the menu because the action returned belongs to it; the pointer is
        // valid until the next call builds another menu.
        menu.reset(page->BuildContextMenu(page));
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() == id) return action;
        }
        // The search ends here when the page does not offer the command. The test is marked as
        // failed, and the caller still has to check for null before using the action.
        ADD_FAILURE() << "no command " << id;
        return nullptr;
    }

    // Presses Strg with the key in the cell being typed into, as the clerk does; the main window's
    // commands know the page's state as after any step of the clerk's.
    void PressInCell(Qt::Key key) {
        frame->UpdateCommands();
        // The key goes to whichever widget has the focus, which is the cell's editor while a pay
        // is being typed. This shows that the shortcut works from inside an open edit.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }

    // Chooses a command of the input page's context menu, as a user does.
    void Choose(int id) {
        QAction* item = MenuItem(id);
        ASSERT_NE(item, nullptr);
        // Triggering a disabled action does nothing, so without this check a greyed command would
        // look like one that ran without effect. A failed ASSERT leaves just this helper, not the
        // test that called it.
        ASSERT_TRUE(item->isEnabled()) << "command " << id << " is greyed";
        item->trigger();
    }

    long ChooseNewEmployee(const char* name) {
        const long id = AddEmployee([name](CAdrRs& rs) { rs.Suchname = name; });
        ChooseEmployee(id);
        // Whatever choosing the employee reported is dropped, so that the boxes a test counts come
        // from its own steps.
        messages.clear();
        return id;
    }

    void TypeTaxFree(const char* amount) {
        auto* edit = Control<CCurrencyEdit>("lstFreiEdit");
        // The old amount is selected so that the typed one replaces it instead of being inserted
        // into it. Typing marks the month as changed, which is why many tests use this as their
        // smallest edit.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(amount));
    }

    // Types an amount into the monthly grid as a user does and leaves the cell open (the caller
    // asserts that it is).
    PayGrid* TypeIntoOpenMonthGridCell(int row, const QString& text) {
        auto* grid = Control<PayGrid>("monthGrid");
        grid->setActiveCell(PayGrid::kAmount, row);
        grid->setFocus();
        QCoreApplication::processEvents();
        // The focus widget is looked up again for each character: the first key opens the cell's
        // editor, which takes the focus, and the following keys have to go there.
        for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        return grid;
    }

    // Types an amount into the monthly grid and presses Enter, as a user does.
    void TypeIntoMonthGrid(int row, const QString& text) {
        TypeIntoOpenMonthGridCell(row, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Posted events are sent before the loop is run, so that work the grid puts off until
        // after Enter is finished when the caller looks at the results.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    int Stores() {
        platform::dao::Statement count = g_Db.GetDatabase().prepare("SELECT COUNT(*) FROM Stores");
        // A count has a row even for an empty table, so -1 stands for a query that gave nothing
        // and can't be mistaken for "no stores".
        return count.step() ? static_cast<int>(count.columnInt64(0)) : -1;
    }

    double TaxFreeShown() const { return Control<CCurrencyEdit>("lstFreiEdit")->value(); }

    // Owned by the calculation window, not by the fixture.
    CTarvSheet* sheet = nullptr;
    // Titles of the reports started, in order; filled by the NotingJob objects, and left empty
    // once a test puts in other report jobs.
    Strings printed;
    std::unique_ptr<QMenu> menu;
};

TEST_F(CTarvSheetTest, TheSheetHoldsTheInputAssessmentAndContributionPagesUnderItsCaption) {
    EXPECT_EQ(sheet->windowTitle(), "Tarvenza - Lohn-/Gehaltsberechnung");
    ASSERT_EQ(sheet->GetPageCount(), 3);
    EXPECT_EQ(sheet->GetPage(0), sheet->GetBerechPage());
    EXPECT_EQ(sheet->GetPage(1), sheet->GetBemessungsPage());
    EXPECT_EQ(sheet->GetPage(2), sheet->GetDgaPage());
    EXPECT_EQ(sheet->ActivePage(), 0);
    EXPECT_EQ(sheet->GetBatchPrint(), 0);
}

// The dialog is rejected in both rounds, so the page can't go by its result: the changed mark set
// by the sheet decides. With it the page drops its employee (-1), without it the employee stays.
TEST_F(CTarvSheetTest, TheEmployeeAdministrationResetsThePageOnlyAfterItStoredSomething) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "nothing stored");
        const long id = ChooseNewEmployee("Angestellte");
        // Has to exist before the command is chosen, because the dialog is modal and Choose()
        // returns after it has closed. Checking ran() afterwards makes sure that the expectations
        // in the callback were reached at all.
        WhenDialogShown shown(CAdrSheet::staticMetaObject, [stored](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Tarvenza - Dienstnehmerverwaltung");
            static_cast<CAdrSheet&>(dialog).SetChanged(stored);
            dialog.reject();
        });
        Choose(CBerechPage::kCmdDienstnehmer);
        EXPECT_TRUE(shown.ran());
        EXPECT_EQ(page->State().employeeId, stored ? -1 : id);
    }
}

// May 2026 of Huber is changed on screen; the clerk opens the employee administration from the
// page and stores a child for Huber there, or deletes his child. The month is computed again with
// the children as stored before the page offers it for saving: the month stored carries the family
// bonus of the children on file, not of those when the month was first computed.
TEST_F(CTarvSheetTest, AChildStoredOrDeletedInTheAdministrationReachesTheMonthBeforeItIsStored) {
    struct Case {
        const char* name;
        bool hadChild;  // Huber's child was on file when the month was computed
        bool bonusAfter;
    };
    const Case cases[] = {{"a child stored", false, true}, {"his child deleted", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The employees of the earlier case stay in the database, but their children must not.
        g_Db.GetDatabase().execute("DELETE FROM Kinder");
        ChoosePeriod(5, 2026);
        const long id = AddEmployee([](CAdrRs& rs) {
            rs.Suchname = "Huber";
            rs.Nation = "A";
        });
        if (c.hadChild) {
            g_Db.GetDatabase().execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (" +
                                       std::to_string(id) + ", 'Anna', 20150520, '', 100, 202401, 0)");
        }
        ChooseEmployee(id);
        // Without a change there would be nothing to offer for saving when the administration
        // closes.
        TypeTaxFree("10");
        page->ApplyInputs(1);
        ASSERT_EQ(page->State().changed, 1);
        // Makes sure the case starts from the right side: a family bonus is computed exactly when
        // the child was on file beforehand.
        ASSERT_EQ(g_Calc.Familienbonus > 0, c.hadChild);
        // The tax with the children as they were; the stored tax is compared with it at the end.
        const double shownTax = g_Calc.LSt;
        messages.clear();

        WhenDialogShown admin(CAdrSheet::staticMetaObject, [&](QDialog& dialog) {
            auto& adr = static_cast<CAdrSheet&>(dialog);
            auto* employees = adr.AdrPage()->findChild<QTreeWidget*>(QStringLiteral("employeeList"));
            ASSERT_NE(employees, nullptr);
            // The administration has its own choice of employee. Huber is picked by his id before
            // the children's page is opened, so that the child stored or deleted there is his.
            for (int i = 0; i < employees->topLevelItemCount(); ++i) {
                if (employees->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id) {
                    employees->setCurrentItem(employees->topLevelItem(i));
                }
            }
            ASSERT_TRUE(adr.SetActivePage(adr.KinderPage()));
            CKinderPage& children = *adr.KinderPage();
            if (c.hadChild) {
                auto* list = children.findChild<QTreeWidget*>(QStringLiteral("kinderList"));
                ASSERT_EQ(list->topLevelItemCount(), 1);
                list->setCurrentItem(list->topLevelItem(0));
                children.findChild<QPushButton*>(QStringLiteral("deleteChildButton"))->click();
            } else {
                // The same child as in the SQL above: 20.05.2015 is the date 20150520 and 01.2024
                // the month 202401.
                const std::pair<const char*, const char*> typed[] = {
                    {"nameEdit", "Anna"}, {"geburtEdit", "20.05.2015"}, {"vonEdit", "01.2024"}};
                for (const auto& [edit, text] : typed) {
                    children.findChild<QLineEdit*>(QString::fromLatin1(edit))->setText(QString::fromLatin1(text));
                }
                children.findChild<QPushButton*>(QStringLiteral("saveChildButton"))->click();
            }
            dialog.done(QDialog::Rejected);
        });
        Strings told;
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            // Answers are used up in the order queued, so the one for deleting the child has to
            // come before the one for saving the month.
            if (c.hadChild) boxes.queueAnswer("&Ja");  // "Soll das Kind gelöscht werden?"
            boxes.queueAnswer("&Ja");                  // the month is stored
            Choose(CBerechPage::kCmdDienstnehmer);
            told = boxes.texts();
        }
        ASSERT_TRUE(admin.ran());
        // The last box is compared, since in the deletion case the question about the child comes
        // first.
        EXPECT_EQ(told.empty() ? std::string() : told.back(), kSaveQuestion) << "the month is offered for saving";
        EXPECT_EQ(CountRows("Kinder", id), c.bonusAfter ? 1 : 0);
        platform::dao::Statement read = g_Db.GetDatabase().prepare(
            "SELECT LSt FROM Berechnungsergebnis WHERE AdrId = ? AND Jahr = 2026 AND Monat = 5");
        read.bind(1, platform::dao::Value(static_cast<std::int64_t>(id)));
        ASSERT_TRUE(read.step()) << "the month is stored";
        // The bonus of a child under 18 is more than 100,00 a month.
        if (c.bonusAfter) {
            EXPECT_LT(read.columnDouble(0), shownTax - 100);
        } else {
            EXPECT_GT(read.columnDouble(0), shownTax + 100);
        }
        // Back to the period the other tests use; the next round picks May 2026 again for its own
        // employee.
        ChoosePeriod(3, 2018);
        unexpectedBoxes.clear();  // the real boxes, judged above
    }
}

// Each row crosses who is deleted with where the administration is opened. If the page's own
// employee goes, his changed month must vanish without a question and without leaving rows behind;
// if somebody else goes, the month is still worth saving and the usual question comes. In both
// cases the page ends up without an employee.
TEST_F(CTarvSheetTest, TheMonthOfAnEmployeeDeletedInTheAdministrationIsDroppedWithoutAQuestion) {
    const struct {
        const char* name;
        bool deleteShown;  // else another employee is deleted
        bool fromMainWindow;
    } rows[] = {
        {"the page's employee, from the page", true, false},
        {"another employee, from the page", false, false},
        {"the page's employee, from the main window", true, true},
        {"another employee, from the main window", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const long other = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Bauer"; });
        const long shown = ChooseNewEmployee(row.name);
        TypeTaxFree("40");
        const long deleted = row.deleteShown ? shown : other;
        WhenDialogShown admin(CAdrSheet::staticMetaObject, [deleted](QDialog& dialog) {
            // DeleteCurrentEmployee works on the record the set stands on, so the employee has to
            // be found first. The payroll record sets are passed along, and no row of his may
            // remain in the two calculation tables.
            ASSERT_TRUE(g_AdrRs.FindById(deleted, true));
            PayrollRecordSets payroll{g_AbrRs, g_ErgRs, g_AufRs, g_AbfRs, g_LstRs};
            ASSERT_TRUE(g_AdrRs.DeleteCurrentEmployee(true, payroll));
            static_cast<CAdrSheet&>(dialog).SetChanged(true);
            dialog.reject();
        });
        // Whoever is asked about says Yes.
        messages.queueAnswer(IDYES);
        if (row.fromMainWindow) {
            frame->UpdateCommands();
            frame->GetCommand(cmd::Dienstnehmerverwaltung)->trigger();
        } else {
            Choose(CBerechPage::kCmdDienstnehmer);
        }
        ASSERT_TRUE(admin.ran());
        // Yes is queued in each row, so an unwanted question would be answered without holding up
        // the test; it is this list of texts that would give it away.
        EXPECT_EQ(messages.texts(), row.deleteShown ? Strings{} : Strings{kSaveQuestion});
        EXPECT_EQ(CountRows("Berechnungsbasis", deleted), 0);
        EXPECT_EQ(CountRows("Berechnungsergebnis", deleted), 0);
        // The Yes given for the other employee's deletion stored the month on screen; after the
        // deletion of the employee shown there is no row.
        EXPECT_EQ(CountRows("Berechnungsbasis", shown, 2018, 3), row.deleteShown ? 0 : 1);
        EXPECT_EQ(page->State().employeeId, -1);
        EXPECT_EQ(page->State().changed, 0);
        // Searches the box by the employee's id: the entry has to be gone from the list, not
        // merely unselected.
        EXPECT_EQ(Control<QComboBox>("employeeBox")->findData(static_cast<int>(deleted)), -1);
        messages.clear();
    }
}

// A changed month whose store fails stays on the page with its changes, whichever command wanted
// to drop it: that command neither resets the page, nor changes the period, nor closes a window.
TEST_F(CTarvSheetTest, AMonthThatCannotBeStoredStaysWhicheverCommandWouldDropIt) {
    // The commands differ in when they ask. The administration and the options open their dialog
    // first and settle the month when it closes, so their dialogs are expected to have run. The
    // annual account and the batch settle the month before they open anything, so after a failed
    // store their dialogs must not appear, and the main window must refuse to close.
    const struct {
        const char* name;
        std::function<void()> run;
    } rows[] = {
        {"employee administration that stored something", [this] {
             WhenDialogShown admin(CAdrSheet::staticMetaObject, [](QDialog& dialog) {
                 static_cast<CAdrSheet&>(dialog).SetChanged(true);
                 dialog.reject();
             });
             Choose(CBerechPage::kCmdDienstnehmer);
             EXPECT_TRUE(admin.ran());
         }},
        {"options taken with OK", [this] {
             WhenDialogShown options(CExtrasSheet::staticMetaObject,
                                     [](QDialog& dialog) { static_cast<CExtrasSheet&>(dialog).PressOK(); });
             frame->UpdateCommands();
             frame->GetCommand(cmd::Optionen)->trigger();
             EXPECT_TRUE(options.ran());
         }},
        {"annual payroll account", [this] {
             WhenDialogShown account(CQELJahreskontoerstellungDlg::staticMetaObject,
                                     [](QDialog& dialog) { dialog.reject(); });
             frame->UpdateCommands();
             frame->GetCommand(cmd::Jahreslohnkonto)->trigger();
             EXPECT_FALSE(account.ran());
         }},
        {"batch payroll", [this] {
             WhenDialogShown batch(CBatchDlg::staticMetaObject, [](QDialog& dialog) { dialog.reject(); });
             frame->UpdateCommands();
             frame->GetCommand(cmd::Schnellabrechnung)->trigger();
             EXPECT_FALSE(batch.ran());
         }},
        {"closing the main window", [this] { EXPECT_FALSE(frame->close()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const long id = ChooseNewEmployee(row.name);
        TypeTaxFree("70");
        // Set up after the employee has been chosen and the amount typed, so that the first store
        // it can hit is the one the command asks for.
        g_Db.GetDatabase().execute(kFailingResult);
        messages.queueAnswer(IDYES);

        row.run();
        ASSERT_FALSE(messages.texts().empty());
        EXPECT_EQ(messages.texts()[0], kSaveQuestion);
        EXPECT_EQ(messages.texts().size(), 2u) << "the question and the database error, once";
        // The trigger fires at the result table, yet no basis row may remain either: a month is
        // stored as a whole or not at all.
        EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 3), 0);
        EXPECT_EQ(page->State().employeeId, id);
        EXPECT_EQ(page->State().changed, 1);
        EXPECT_EQ(Control<QComboBox>("employeeBox")->currentData().toInt(), id);
        EXPECT_NEAR(TaxFreeShown(), 70, kCent);
        // The page, the calculator and the period boxes are checked one by one, because a command
        // could reset one of them and leave the others on the old month.
        EXPECT_NEAR(g_Calc.LStfrei, 70, kCent);
        EXPECT_EQ(g_Calc.Monat, 3);
        EXPECT_EQ(frame->GetMonthBox()->currentData().toInt(), 3);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(frame->GetCalcWindow()->isVisible());

        // With the trigger gone the same month can be stored. That proves the page still held a
        // complete calculation, and it leaves nothing changed that would raise a question in the
        // next row.
        g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
        ASSERT_EQ(page->SaveCalculation(), 1);
        messages.clear();
    }
}

// The employee list hides the window without a question and leaves a changed month behind it: the
// annual account, which stores months of an employee, settles it first, as with the window on
// screen, so that it is not offered afterwards over the account's months.
TEST_F(CTarvSheetTest, TheAnnualAccountSettlesAChangedMonthLeftBehindTheHiddenWindow) {
    // Stands in for the dialog that asks for employees and months; returning true counts as OK.
    frame->SetEmployeeSelection([](std::vector<unsigned int>&, int& from, int& to) {
        from = 1;
        to = 3;
        return true;
    });
    for (const char* answer : {"&Ja", "&Nein"}) {
        SCOPED_TRACE(answer);
        if (!frame->GetCalcWindow()->isVisible()) frame->OnLohnGehaltsberechnung();
        const long id = ChooseNewEmployee(answer);
        TypeTaxFree("70");
        frame->UpdateCommands();
        frame->GetCommand(cmd::Dienstnehmerliste)->trigger();
        // The starting point of the test: the window is hidden although the month behind it is
        // still changed.
        ASSERT_FALSE(frame->GetCalcWindow()->isVisible());
        ASSERT_EQ(page->State().changed, 1);
        unexpectedBoxes.clear();

        platform::ui::testing::AnsweredMessageBoxes boxes;
        boxes.queueAnswer(answer);
        // Stays in place if the callback does not run, and then explains the failed comparison
        // below by itself.
        Strings askedBefore{"the dialog did not open"};
        WhenDialogShown account(CQELJahreskontoerstellungDlg::staticMetaObject, [&](QDialog& dialog) {
            // Copies the questions asked up to the moment the dialog opens. Equal lists here and
            // after the dialog has closed mean that the question came before it and was not
            // repeated.
            askedBefore = boxes.texts();
            dialog.reject();
        });
        frame->UpdateCommands();
        frame->GetCommand(cmd::Jahreslohnkonto)->trigger();
        EXPECT_EQ(askedBefore, Strings{kSaveQuestion});
        EXPECT_EQ(boxes.texts(), Strings{kSaveQuestion});
        EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 3), answer == std::string("&Ja") ? 1 : 0);
        EXPECT_EQ(page->State().employeeId, -1);
        EXPECT_EQ(page->State().changed, 0);
        // unexpectedBoxes gathers the real boxes as well, so it has to match the answered ones and
        // be emptied before the next round.
        EXPECT_EQ(unexpectedBoxes, boxes.texts()) << "each box was answered by the test";
        unexpectedBoxes.clear();
    }
}

// Leaving a changed recalculated month, for another month or out of the recalculation, asks
// before the calculator moves: Yes stores it as the page's own save does, with its difference
// billed in the billing month; a store that fails keeps the month and the mode.
TEST_F(CTarvSheetTest, LeavingAChangedRecalculatedMonthAsksBeforeTheCalculatorMoves) {
    // The amounts rise from row to row, so each one differs from March as stored and counts as a
    // change, and each one stored lowers the tax further. Following the file: row 1 stores 100,
    // rows 2 and 3 leave it at 100, row 4 stores 250, and rows 5 and 6 leave it at 250.
    const struct {
        const char* name;
        const char* taxFree;
        int answer;
        bool fails;
        bool toAnotherMonth;  // else out of the recalculation
    } rows[] = {
        {"another month, Yes", "100", IDYES, false, true},
        {"another month, No", "150", IDNO, false, true},
        {"another month, the store fails", "200", IDYES, true, true},
        {"out of the recalculation, Yes", "250", IDYES, false, false},
        {"out of the recalculation, No", "300", IDNO, false, false},
        {"out of the recalculation, the store fails", "350", IDYES, true, false},
    };
    ChoosePeriod(3, 2026);  // a recalculation reaches back within the year being billed
    const long id = AddEmployee();
    ChooseEmployee(id);
    ASSERT_EQ(page->SaveCalculation(), 1);  // March 2026 as it was paid
    ChoosePeriod(6, 2026);
    auto* months = Control<QComboBox>("aufrollungBox");
    // Returns the tax-free amount and the parameter period of March 2026 from the file; -1 in both
    // stands for a missing row.
    const auto storedTaxFree = [id] {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(
            "SELECT LStfrei, Svmatrix FROM Berechnungsbasis WHERE AdrId = " + std::to_string(id) +
            " AND Jahr = 2026 AND Monat = 3");
        return s.step() ? std::pair{s.columnDouble(0), s.columnInt64(1)} : std::pair{-1.0, std::int64_t{-1}};
    };
    // Counts up over the rows, because the difference rows stay in the table: 1 after the first
    // three rows, 2 after the last three.
    int differenceRows = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ChooseEmployee(id);
        Choose(CBerechPage::kCmdAufrollung);
        ASSERT_EQ(page->State().aufrollungMode, 1);
        ChooseIndex(*months, 2);  // März
        ASSERT_EQ(g_Calc.Monat, 3);
        const double before = storedTaxFree().first;
        TypeTaxFree(row.taxFree);
        ASSERT_EQ(page->State().changed, 1);
        // March is already on file, so its store is an update of the basis row; a trigger on
        // inserts into that table would not fire here.
        if (row.fails) g_Db.GetDatabase().execute("CREATE TEMP TRIGGER Fehler BEFORE UPDATE ON Berechnungsbasis "
                                                  "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        messages.clear();
        messages.queueAnswer(row.answer);

        if (row.toAnotherMonth) {
            ChooseIndex(*months, 1);  // Februar
        } else {
            Choose(CBerechPage::kCmdAufrollung);
        }
        ASSERT_FALSE(messages.texts().empty());
        EXPECT_EQ(messages.texts()[0], kSaveQuestion);
        EXPECT_EQ(messages.texts().size(), row.fails ? 2u : 1u);
        const bool stored = row.answer == IDYES && !row.fails;
        if (stored) ++differenceRows;
        EXPECT_EQ(CountRows("Aufrollung", id), differenceRows);
        const auto [taxFree, svmatrix] = storedTaxFree();
        EXPECT_NEAR(taxFree, stored ? QString::fromLatin1(row.taxFree).toDouble() : before, kCent);
        // Whatever was answered, the stored month must carry the parameter period of March and not
        // that of June, the month being billed.
        EXPECT_EQ(svmatrix, g_Calc.GetParamZeitraum(2026, 3));
        if (stored) {
            platform::dao::Statement difference = g_Db.GetDatabase().prepare(
                "SELECT AufrollungJahr, AufrollungMonat, AufrollungAbrJahr, AufrollungAbrMonat, AufrollungLStalt, "
                "AufrollungLStneu FROM Aufrollung ORDER BY Id DESC");
            // The newest row is read first, as earlier rows of the table have left their own
            // difference behind. It has to name March as the month corrected and June as the month
            // in which the difference is billed.
            ASSERT_TRUE(difference.step());
            EXPECT_EQ(difference.columnInt64(0), 2026);
            EXPECT_EQ(difference.columnInt64(1), 3);
            EXPECT_EQ(difference.columnInt64(2), 2026);
            EXPECT_EQ(difference.columnInt64(3), 6);
            EXPECT_GT(difference.columnDouble(4), difference.columnDouble(5)) << "the tax-free amount lowers the tax";
        }

        // After a failed store the page has to stand where it stood: still recalculating, the box
        // back on March, the typed amount in its field, and the main window's month locked.
        if (row.fails) {
            EXPECT_EQ(page->State().aufrollungMode, 1);
            EXPECT_EQ(months->currentIndex(), 2);
            EXPECT_EQ(g_Calc.Monat, 3);
            EXPECT_EQ(g_Calc.Aufrollung, 1);
            EXPECT_EQ(page->State().changed, 1);
            EXPECT_NEAR(TaxFreeShown(), QString::fromLatin1(row.taxFree).toDouble(), kCent);
            EXPECT_FALSE(frame->GetMonthBox()->isEnabled());
            g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
            // The month is still changed, so leaving asks once more; No drops it and ends the
            // recalculation for the next row.
            messages.queueAnswer(IDNO);
            Choose(CBerechPage::kCmdAufrollung);
        } else if (row.toAnotherMonth) {
            EXPECT_EQ(page->State().aufrollungMode, 1);
            EXPECT_EQ(g_Calc.Monat, 2);
            // Choosing another month stays inside the recalculation, so the command is needed to
            // leave it. In the remaining rows it was the step under test and has already been
            // taken.
            Choose(CBerechPage::kCmdAufrollung);
        }
        EXPECT_EQ(page->State().aufrollungMode, 0);
        EXPECT_EQ(g_Calc.Monat, 6);
    }
}

// Copies from 1 to 10 are taken as they are, and the values tried outside that range, 0, 11 and
// -1, give a single payslip. Storing does not follow the copies: ten payslips still mean one
// store.
TEST_F(CTarvSheetTest, ThePayslipIsPrintedAsOftenAsTheCopiesSayAndStoredOnce) {
    const long id = ChooseNewEmployee("Angestellte");
    const struct {
        const char* name;
        int copies;
        int jobs;
    } rows[] = {{"0", 0, 1}, {"11", 11, 1}, {"-1", -1, 1}, {"3", 3, 3}, {"10", 10, 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_IniFile.m_nCopy = row.copies;
        printed.clear();
        g_Db.GetDatabase().execute("DELETE FROM Stores");
        Choose(CBerechPage::kCmdDrucken);
        EXPECT_EQ(printed, Payslips(row.jobs));
        EXPECT_EQ(Stores(), 1);
        // The later rounds update the basis row of the first one, so a single row remains although
        // the month is stored in each round.
        EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 3), 1);
        EXPECT_EQ(messages.texts(), Strings{});
    }
}

// The print routine is called directly, and the same call has to leave the store out for two
// reasons: there is no employee to store for, or the batch flag is set. With two copies set, two
// payslips must come out in each row.
TEST_F(CTarvSheetTest, APayslipWithoutEmployeeOrInTheBatchIsPrintedButNotStored) {
    const struct {
        const char* name;
        std::function<void()> prepare;
    } rows[] = {
        {"no employee", [this] { TypeIntoMonthGrid(1, "2000"); }},
        {"batch", [this] {
             ChooseNewEmployee("Bauer");
             sheet->SetBatchPrint(1);
         }},
        // The batch prints the payslip whatever view the page shows.
        {"batch in the annual view", [this] {
             ChooseNewEmployee("Moser");
             page->ShowAnnualView();
             sheet->SetBatchPrint(1);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Undoes what the row before left behind, employee, batch flag and annual view, before
        // this row prepares its own state.
        Choose(CBerechPage::kCmdNeu);
        sheet->SetBatchPrint(0);
        page->ShowMonthlyView();
        row.prepare();
        printed.clear();
        g_IniFile.m_nCopy = 2;
        sheet->OnPrintCalculation();
        EXPECT_EQ(printed, Payslips(2));
        // The counter is not reset between the rows, so 0 at the end covers all of them.
        EXPECT_EQ(Stores(), 0);
        EXPECT_EQ(messages.texts(), Strings{});
    }
}

// Without a calculation, each print or copy has to end in one and the same information box. The
// clipboard holds a known text beforehand, so that a copy which empties it or puts headings there
// shows up at the end.
TEST_F(CTarvSheetTest, WithoutACalculationNothingIsPrintedOrCopied) {
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    const struct {
        const char* name;
        int page;
        std::function<void()> run;
    } rows[] = {
        {"payslip", 0, [this] { Choose(CBerechPage::kCmdDrucken); }},
        {"annual sheet", 0, [this] {
             page->ShowAnnualView();
             Choose(CBerechPage::kCmdDrucken);
             page->ShowMonthlyView();
         }},
        {"copy of the assessment bases", 1, [this] {
             emit sheet->GetBemessungsPage()->commandChosen(CBemessungsPage::kCmdKopieren);
         }},
        {"print of the assessment bases", 1, [this] {
             emit sheet->GetBemessungsPage()->commandChosen(CBemessungsPage::kCmdDrucken);
         }},
        {"copy of the employer contributions", 2, [this] {
             messages.clear();  // the page's own notice when it is shown
             emit sheet->GetDgaPage()->commandChosen(CDgaPage::kCmdKopieren);
         }},
        {"print of the employer contributions", 2, [this] {
             messages.clear();
             emit sheet->GetDgaPage()->commandChosen(CDgaPage::kCmdDrucken);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Changing to a page may bring up a notice of its own, so the messages are cleared after
        // the change and before the command.
        sheet->SetActivePage(row.page);
        messages.clear();
        row.run();
        EXPECT_EQ(messages.texts(), Strings{kNoCalculation});
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    }
    EXPECT_EQ(printed, Strings{});
    EXPECT_EQ(QApplication::clipboard()->text(), "vorher");
}

// Direction 1 is gross to net and 0 net to gross, held alike by the main window and the page.
// Choosing the direction that is already on must not start the page anew, which the kept employee
// shows.
TEST_F(CTarvSheetTest, TheDirectionCommandsShareTheMainWindowsFlag) {
    const long id = ChooseNewEmployee("Angestellte");
    ASSERT_EQ(frame->GetCalcDirection(), 1);

    // Gross to net is on already: the page keeps its employee.
    Choose(CBerechPage::kCmdBruttoNetto);
    EXPECT_EQ(frame->GetCalcDirection(), 1);
    EXPECT_EQ(page->State().employeeId, id);

    Choose(CBerechPage::kCmdNettoBrutto);
    EXPECT_EQ(frame->GetCalcDirection(), 0);
    EXPECT_EQ(page->State().direction, 0);

    Choose(CBerechPage::kCmdBruttoNetto);
    EXPECT_EQ(frame->GetCalcDirection(), 1);
    EXPECT_EQ(page->State().direction, 1);
}

// Moves the recalculation off the billing month in two ways, to another month and to a later first
// day, so that leaving it has to restore both. The calculator must then hold the whole of March, 1
// to 31, in its billing fields as well as in its period fields, and the matching parameter period.
TEST_F(CTarvSheetTest, LeavingTheRecalculationPutsTheCalculatorBackToTheBoxesWholeMonth) {
    ChoosePeriod(3, 2026);  // a recalculation reaches back within the year being billed
    ChooseNewEmployee("Angestellte");
    Choose(CBerechPage::kCmdAufrollung);
    ASSERT_EQ(page->State().aufrollungMode, 1);
    auto* months = Control<QComboBox>("aufrollungBox");
    // With March being billed, January and February are offered; index 1 is February.
    ASSERT_EQ(months->count(), 2);
    ChooseIndex(*months, 1);
    // The list starts at day 1, so index 9 is the 10th.
    ChooseIndex(*Control<QComboBox>("fromDayBox"), 9);
    ASSERT_EQ(g_Calc.Monat, 2);
    ASSERT_EQ(g_Calc.Abrvon, 10);
    ASSERT_EQ(g_Calc.Aufrollung, 1);

    Choose(CBerechPage::kCmdAufrollung);
    EXPECT_EQ(page->State().aufrollungMode, 0);
    EXPECT_EQ(g_Calc.Aufrollung, 0);
    EXPECT_EQ(g_Calc.Jahr, 2026);
    EXPECT_EQ(g_Calc.Monat, 3);
    EXPECT_EQ(g_Calc.Abrvon, 1);
    EXPECT_EQ(g_Calc.Abrbis, 31);
    EXPECT_EQ(g_Calc.ZeitraumJahr, 2026);
    EXPECT_EQ(g_Calc.ZeitraumMonat, 3);
    EXPECT_EQ(g_Calc.ZeitraumVontag, 1);
    EXPECT_EQ(g_Calc.ZeitraumBistag, 31);
    EXPECT_EQ(g_Calc.ParamZeitraum, g_Calc.GetParamZeitraum(2026, 3));
    EXPECT_TRUE(frame->GetMonthBox()->isEnabled());
}

// The window's own ways out end a recalculation as the main window's do: the calculators leave
// it and the main window's period boxes and batch run are free again.
TEST_F(CTarvSheetTest, TheWindowsOwnWaysOutEndARecalculation) {
    // Printing with the clear setting ends the recalculation but leaves the window open; the three
    // ways over Beenden hide it too. After each, the calculator has to be back in June with the
    // main window's month and year boxes free.
    const struct {
        const char* name;
        std::function<void()> leave;
        bool hidden;
    } rows[] = {
        {"printing with clear after storing", [this] {
             g_IniFile.m_nDlgClear = 1;
             Choose(CBerechPage::kCmdDrucken);
         }, false},
        {"Beenden... on the input page", [this] { Choose(CBerechPage::kCmdBeenden); }, true},
        {"Beenden... on the assessment-bases page", [this] {
             sheet->SetActivePage(1);
             emit sheet->GetBemessungsPage()->commandChosen(CBemessungsPage::kCmdBeenden);
         }, true},
        {"Beenden... on the employer-contributions page", [this] {
             sheet->SetActivePage(2);
             emit sheet->findChild<CDgaPage*>()->commandChosen(CBemessungsPage::kCmdBeenden);
         }, true},
    };
    ChoosePeriod(3, 2026);  // a recalculation reaches back within the year being billed
    const long id = AddEmployee();
    ChooseEmployee(id);
    ASSERT_EQ(page->SaveCalculation(), 1);  // March 2026 as it was paid
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The printing row switches clearing on, so it is switched off again before the next one.
        g_IniFile.m_nDlgClear = 0;
        if (!frame->GetCalcWindow()->isVisible()) frame->OnLohnGehaltsberechnung();
        ChoosePeriod(6, 2026);
        ChooseEmployee(id);
        Choose(CBerechPage::kCmdAufrollung);
        // Loads March without changing it, which is why no way out may ask anything in this test.
        ChooseIndex(*Control<QComboBox>("aufrollungBox"), 2);  // März
        ASSERT_EQ(g_Calc.Aufrollung, 1);
        ASSERT_FALSE(frame->GetMonthBox()->isEnabled());
        messages.clear();

        row.leave();

        EXPECT_EQ(frame->GetCalcWindow()->isVisible(), !row.hidden);
        EXPECT_EQ(page->State().aufrollungMode, 0);
        EXPECT_EQ(g_Calc.Aufrollung, 0);
        EXPECT_EQ(g_Calc.Monat, 6);
        EXPECT_TRUE(frame->GetMonthBox()->isEnabled());
        EXPECT_TRUE(frame->GetYearBox()->isEnabled());
        EXPECT_EQ(messages.texts(), Strings{});
        ChoosePeriod(3, 2026);
    }
}

// A pay still being typed into its cell is what every command that stores, prints, drops or
// leaves the month acts on: the command ends the edit first, whichever way it comes.
TEST_F(CTarvSheetTest, EveryCommandEndsTheOpenCellEditBeforeItActs) {
    // The pay is left open in its cell, so a command that acted at once would store or drop 3000
    // instead of the typed 1500. Commands that store do so without asking; those that leave the
    // month ask, get Yes and must store the same 1500.
    const struct {
        const char* name;
        std::function<void(long other)> command;
        bool asks;  // the save question comes, answered Yes
        // Set to 1, the page is emptied after the store. The typed pay still has to be on file
        // then, although the page no longer shows it.
        int dlgClear = 0;
    } rows[] = {
        {"Strg+S", [this](long) { PressInCell(Qt::Key_S); }, false},
        {"Strg+S, clear after storing", [this](long) { PressInCell(Qt::Key_S); }, false, 1},
        {"Strg+P", [this](long) { PressInCell(Qt::Key_P); }, false},
        {"Speichern", [this](long) { Choose(CBerechPage::kCmdSpeichern); }, false},
        {"Drucken...", [this](long) { Choose(CBerechPage::kCmdDrucken); }, false},
        {"Neu...", [this](long) { Choose(CBerechPage::kCmdNeu); }, true},
        {"Beenden...", [this](long) { Choose(CBerechPage::kCmdBeenden); }, true},
        {"the window's close box", [this](long) {
             frame->GetCalcWindow()->close();
             QCoreApplication::processEvents();
         }, true},
        {"the calculation command hiding the window", [this](long) { frame->OnLohnGehaltsberechnung(); }, true},
        {"another employee", [this](long other) { ChooseEmployee(other); }, true},
        {"another month", [this](long) { ChoosePeriod(4, 2018); }, true},
    };
    const long id = AddEmployee();
    const long other = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Zweite"; });
    page->LoadEmployeeList();
    // Reads the pay of March 2018 from the file; -1 means that no month is stored.
    const auto storedPay = [id] {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(
            "SELECT Bezug FROM Berechnungsbasis WHERE AdrId = " + std::to_string(id) + " AND Jahr = 2018 AND Monat = 3");
        return s.step() ? s.columnDouble(0) : -1.0;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!frame->GetCalcWindow()->isVisible()) frame->OnLohnGehaltsberechnung();
        ChoosePeriod(3, 2018);
        g_IniFile.m_nDlgClear = row.dlgClear;
        // Without this, the 1500 stored by the row before would satisfy the check even if the
        // command stored nothing, and the employee would not start from 3000 again.
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsbasis");
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsergebnis");
        ChooseEmployee(id);
        ASSERT_NEAR(g_Calc.Bezug, 3000, kCent);
        // Shown again after a row that hid it, the window does not always get the activation back
        // offscreen; the clerk's click into it gives it.
        if (!Activate(frame->GetCalcWindow())) QApplication::setActiveWindow(frame->GetCalcWindow());
        ASSERT_EQ(QApplication::activeWindow(), frame->GetCalcWindow());

        // 1500 typed over the pay of 3,000.00, the cell still open.
        auto* grid = Control<PayGrid>("monthGrid");
        grid->setActiveCell(PayGrid::kAmount, 1);
        grid->setFocus();
        QCoreApplication::processEvents();
        for (const char c : std::string("1500")) QTest::keyClick(QApplication::focusWidget(), c);
        // A line edit with the focus is the sign that the cell is still being typed into; without
        // it the row would test an edit that had already ended.
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "the cell is open";
        messages.clear();
        if (row.asks) messages.queueAnswer(IDYES);

        row.command(other);
        QCoreApplication::processEvents();

        EXPECT_EQ(messages.texts(), row.asks ? Strings{kSaveQuestion} : Strings{});
        EXPECT_NEAR(storedPay(), 1500, kCent);
        EXPECT_EQ(page->State().changed, 0) << "nothing left to save";
        // Some commands have moved on to another employee, another month or an empty page, and the
        // calculator then holds something else. It is compared just where the same month is still
        // loaded.
        if (page->State().employeeId == id && g_Calc.Monat == 3) {
            EXPECT_NEAR(g_Calc.Bezug, 1500, kCent);
        }
        ChooseEmployee(-1);
    }
}

// Both commands store once and neither asks, although the amount was changed. With clearing on,
// the employee, his pay and the tax-free amount are gone and the employee box stands on its first
// entry; with clearing off, all of them stay.
TEST_F(CTarvSheetTest, WithDlgClearSavingAndPrintingLeaveAnEmptyPage) {
    const struct {
        const char* name;
        int command;
        int dlgClear;
    } rows[] = {
        {"save, clear", CBerechPage::kCmdSpeichern, 1},
        {"save, keep", CBerechPage::kCmdSpeichern, 0},
        {"print, clear", CBerechPage::kCmdDrucken, 1},
        {"print, keep", CBerechPage::kCmdDrucken, 0},
    };
    const long id = AddEmployee();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_IniFile.m_nDlgClear = row.dlgClear;
        ChooseEmployee(id);
        TypeTaxFree("120");
        messages.clear();
        // Counts from here, so that the single store found below is the one made by the command.
        g_Db.GetDatabase().execute("DELETE FROM Stores");

        Choose(row.command);
        EXPECT_EQ(Stores(), 1);
        EXPECT_EQ(messages.texts(), Strings{});
        EXPECT_EQ(sheet->ActivePage(), 0);
        if (row.dlgClear != 0) {
            EXPECT_EQ(page->State().employeeId, -1);
            EXPECT_EQ(Control<QComboBox>("employeeBox")->currentIndex(), 0);
            EXPECT_NEAR(TaxFreeShown(), 0, kCent);
            EXPECT_EQ(g_Calc.Bezug, 0);
        } else {
            EXPECT_EQ(page->State().employeeId, id);
            EXPECT_NEAR(TaxFreeShown(), 120, kCent);
            EXPECT_NEAR(g_Calc.Bezug, 3000, kCent);
        }
        ChooseEmployee(-1);
    }
}

TEST_F(CTarvSheetTest, AFailedStoreAfterPrintingIsReportedAndKeepsTheCalculation) {
    // Clearing is on deliberately: it may follow a successful store, but here the typed amount
    // must survive.
    g_IniFile.m_nDlgClear = 1;
    const long id = ChooseNewEmployee("Angestellte");
    TypeTaxFree("90");
    g_Db.GetDatabase().execute(
        "CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Berechnungsergebnis BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
    messages.clear();

    Choose(CBerechPage::kCmdDrucken);
    EXPECT_EQ(printed, Strings{}) << "nothing is printed that is not stored";
    ASSERT_EQ(messages.texts().size(), 1u);
    // The one box is the report of the failure, not the save question: choosing to print already
    // says that the month is to be stored.
    EXPECT_NE(messages.texts()[0], kSaveQuestion);
    EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 3), 0);
    EXPECT_EQ(page->State().employeeId, id);
    EXPECT_EQ(page->State().changed, 1);
    EXPECT_NEAR(TaxFreeShown(), 90, kCent);
}

// March 2018 is stored at 3.000,00 and on the clerk's screen; another user acts on it; the clerk
// types 3.200,00 and chooses "Drucken...". The month is stored first, with its checks and its
// question in the real box; the payslip printed is the month the file holds then, and a store that
// is refused or fails prints nothing.
TEST_F(CTarvSheetTest, APayslipIsPrintedOnlyAfterItsMonthIsStoredAndShowsWhatWasStored) {
    struct Case {
        const char* name;
        const char* other;   // what the other user does to employee ? on his own connection, or nullptr
        const char* answer;  // the clerk's answer to the first box, or nullptr
        const char* failing; // a trigger that makes the clerk's store fail, or nullptr
        bool printed;
        double onFile;  // Bezug of March on file afterwards; -1: no row
        Strings told;
    };
    const char kOverwrite[] = "Die Abrechnung März 2018 von Maier wurde inzwischen von einem anderen Benutzer "
                              "geändert.\nSoll sie mit Ihren Werten überschrieben werden?";
    // Names no month; the employee is new in each case and has just March on file.
    const char kSetTo3100[] = "UPDATE Berechnungsbasis SET Bezug = 3100 WHERE AdrId = ?";
    const Case cases[] = {
        {"nobody else", nullptr, nullptr, nullptr, true, 3200, {}},
        {"he sets 3.100,00, Nein", kSetTo3100, "&Nein", nullptr, false, 3100, {kOverwrite}},
        {"he sets 3.100,00, Ja", kSetTo3100, "&Ja", nullptr, true, 3200, {kOverwrite}},
        {"he deletes the employee", "DELETE FROM Adressen WHERE Id = ?", nullptr, nullptr, false, 3000,
         {"Der Dienstnehmer Maier ist in den Stammdaten nicht mehr vorhanden.\nDie Abrechnung wurde nicht gespeichert."}},
        {"the store fails", nullptr, "&Nein",  // no further details of the error
         "CREATE TEMP TRIGGER Fehler BEFORE UPDATE ON Berechnungsergebnis BEGIN SELECT RAISE(ABORT, 'Platte voll'); END",
         false, 3000, {}},
    };
    // Switches from noted titles to the real report engine with its templates, because this test
    // reads the amounts printed on the payslip.
    g_strVorlagenDir = (BinFolder() / "vorlagen").string();
    sheet->SetReportJobs(CLLPrint::EngineJobs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder output;
        const std::filesystem::path pdf = output / "lohnzettel.pdf";
        // Lives for one round of the loop and sends what is printed meanwhile into that round's
        // own file, so a PDF left by an earlier case can't be taken for this one's.
        platform::ui::PdfPrintTarget target(pdf);
        const long id = ChooseNewEmployee("Maier");
        ASSERT_EQ(page->SaveCalculation(), 1);
        if (c.other != nullptr) {
            // A second connection to the same client database plays the other user. It is opened
            // after the clerk's month has been stored and loaded, so the change is one the clerk's
            // page does not know about.
            CDb other;
            other.SetPassword(kDbPassword);
            ASSERT_TRUE(other.Open(ClientDatabase()));
            {
                platform::dao::Statement change = other.GetDatabase().prepare(c.other);
                change.bind(1, platform::dao::Value(static_cast<std::int64_t>(id)));
                // The statement ends with its block, so that none is open when the connection is
                // closed.
                change.execute();
            }
            EXPECT_TRUE(other.Close(true));
        }
        if (c.failing != nullptr) g_Db.GetDatabase().execute(c.failing);
        ASSERT_TRUE(Activate(frame->GetCalcWindow()));
        TypeIntoMonthGrid(1, "3200");
        ASSERT_NEAR(g_Calc.Bezug, 3200, kCent);

        Strings told;
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
            Choose(CBerechPage::kCmdDrucken);
            told = boxes.texts();
        }
        if (c.failing != nullptr) {
            // The text comes from the database layer, so the case lists none and just the number
            // of boxes is checked.
            EXPECT_EQ(told.size(), 1u) << "the failure is told once";
            g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
        } else {
            // The exact questions in their order; an empty list means that the month was stored
            // without a word.
            EXPECT_EQ(told, c.told);
        }
        platform::dao::Statement read =
            g_Db.GetDatabase().prepare("SELECT Bezug FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = 2018 AND Monat = 3");
        read.bind(1, platform::dao::Value(static_cast<std::int64_t>(id)));
        // Shows whose value won: 3200 after Ja or without interference, 3100 after Nein, and the
        // first 3000 when the store was refused or failed.
        EXPECT_NEAR(read.step() ? read.columnDouble(0) : -1, c.onFile, kCent);
        // The file appears when something is printed, so its absence proves that the print was
        // held back.
        ASSERT_EQ(std::filesystem::exists(pdf), c.printed);
        if (c.printed) {
            const Strings lines = pageLines(pdf, 1);
            const auto shows = [&](const char* amount) {
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.find(amount) != std::string::npos; });
            };
            // Both directions are checked: the clerk's amount has to be on the payslip and the
            // other user's must not be.
            EXPECT_TRUE(shows("3.200,00"));
            EXPECT_FALSE(shows("3.100,00"));
        }
        if (!c.printed) {
            EXPECT_EQ(page->State().changed, 1) << "the month stays on screen";
        }
        {
            platform::ui::testing::AnsweredMessageBoxes leaving;
            // Where the month was not stored it is still changed, and leaving it asks; No drops it
            // so that the next case starts with a clean page.
            leaving.queueAnswer("&Nein");
            ChooseEmployee(-1);
        }
        messages.clear();
        unexpectedBoxes.clear();  // the real boxes, judged above
    }
}

// Yes and No differ just in the stored row: after either answer the page is empty and unchanged.
// In the last row the window is closed and opened again, and the single question at closing has to
// be enough for both steps.
TEST_F(CTarvSheetTest, NewAsksForAChangedCalculationBeforeItDropsTheEmployee) {
    const struct {
        const char* name;
        int answer;
        std::function<void()> renew;
    } rows[] = {
        {"Neu..., Yes", IDYES, [this] { Choose(CBerechPage::kCmdNeu); }},
        {"Neu..., No", IDNO, [this] { Choose(CBerechPage::kCmdNeu); }},
        // The close box hides the window as the command does, after the question; showing it
        // again starts anew without asking twice.
        {"close box and reopened, Yes", IDYES, [this] {
             frame->GetCalcWindow()->close();
             QCoreApplication::processEvents();
             EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
             EXPECT_EQ(messages.texts(), Strings{kSaveQuestion}) << "asked when closed";
             frame->OnLohnGehaltsberechnung();
             EXPECT_TRUE(frame->GetCalcWindow()->isVisible());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const long id = ChooseNewEmployee(row.name);
        TypeTaxFree("80");
        // Another page is put in front so that the return to the input page, checked at the end of
        // the row, can be seen.
        sheet->SetActivePage(1);

        messages.queueAnswer(row.answer);
        row.renew();
        EXPECT_EQ(messages.texts(), Strings{kSaveQuestion});
        EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 3), row.answer == IDYES ? 1 : 0);
        EXPECT_EQ(page->State().employeeId, -1);
        EXPECT_EQ(page->State().changed, 0);
        EXPECT_EQ(sheet->ActivePage(), 0);
    }
}

TEST_F(CTarvSheetTest, ActivationPutsBackThePeriodSavedForTheCalculation) {
    // The main window has to be the active one first; otherwise activating the calculation window
    // would be no change and would trigger nothing.
    ASSERT_TRUE(Activate(frame));
    // A report elsewhere moved the calculator to another period.
    g_Calc.SetAbrechnungsjahr(2017);
    g_Calc.SetAbrechnungsmonat(7);
    g_Calc.SetAbrechnungsbistag(15);

    ASSERT_TRUE(Activate(frame->GetCalcWindow()));
    // All of the period has to return, the year, the month and both days: the 15 set above as the
    // last day must be 31 again.
    EXPECT_EQ(g_Calc.Jahr, 2018);
    EXPECT_EQ(g_Calc.Monat, 3);
    EXPECT_EQ(g_Calc.Abrvon, 1);
    EXPECT_EQ(g_Calc.Abrbis, 31);
}

// Yes stores the month and hides the window. Hiding is not clearing: the employee and the page in
// front are the same as before.
TEST_F(CTarvSheetTest, BothPagesCloseTheWindowAfterAskingAndKeepTheCalculation) {
    const struct {
        const char* name;
        int page;
        std::function<void()> close;
    } rows[] = {
        {"input page", 0, [this] { Choose(CBerechPage::kCmdBeenden); }},
        {"assessment-bases page", 1, [this] {
             emit sheet->GetBemessungsPage()->commandChosen(CBemessungsPage::kCmdBeenden);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!frame->GetCalcWindow()->isVisible()) frame->OnLohnGehaltsberechnung();
        const long id = ChooseNewEmployee(row.name);
        TypeTaxFree("60");
        sheet->SetActivePage(row.page);
        messages.clear();
        messages.queueAnswer(IDYES);
        row.close();
        EXPECT_EQ(messages.texts(), Strings{kSaveQuestion});
        EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 3), 1);
        EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
        // "DlgClear" is 0: the page keeps its employee, the sheet the page shown.
        EXPECT_EQ(page->State().employeeId, id);
        EXPECT_EQ(sheet->ActivePage(), row.page);
    }
}

TEST_F(CTarvSheetTest, ChangingTheLiabilitiesRecalculatesOnOk) {
    ChooseNewEmployee("Angestellte");
    // Makes sure there is tax to lose; a month without any would pass the checks below whatever
    // the dialog did.
    ASSERT_GT(g_Calc.LSt, 0);
    WhenDialogShown dialog(CLstbearbeitung::staticMetaObject, [](QDialog& shown) {
        for (QCheckBox* check : shown.findChildren<QCheckBox*>()) {
            // Clicked instead of set, so that the boxes behave as under a user's hand. Those
            // already off are left alone, since a click would switch them on.
            if (check->isChecked()) check->click();
        }
        shown.accept();
    });
    Choose(CBerechPage::kCmdLstBearbeitung);
    EXPECT_TRUE(dialog.ran());
    EXPECT_EQ(g_Calc.LStpflichtig, 0);
    EXPECT_NEAR(g_Calc.LSt, 0, kCent);
    // The grid has to follow the calculator: row 14 shows no amount once the tax liability is
    // gone.
    EXPECT_NEAR(Control<PayGrid>("monthGrid")->Amount(14), 0, kCent);
}

// Cells are separated by tabs and rows by CR LF. Before the second and third copy the clipboard
// gets a known text, so that a copy doing nothing can't pass with what the one before left there.
TEST_F(CTarvSheetTest, CopyingPutsTheShownRowsOnTheClipboard) {
    ChooseNewEmployee("Angestellte");
    QClipboard* clipboard = QApplication::clipboard();

    Choose(CBerechPage::kCmdKopieren);
    EXPECT_TRUE(clipboard->text().startsWith("Bezug\t3.000,00")) << clipboard->text().toStdString();

    sheet->SetActivePage(1);
    clipboard->setText(QStringLiteral("vorher"));
    emit sheet->GetBemessungsPage()->commandChosen(CBemessungsPage::kCmdKopieren);
    const TSpread& grid = sheet->GetBemessungsPage()->Grid();
    ASSERT_FALSE(grid.value(1, 1).empty());
    const QString firstCell = QString::fromStdString(grid.value(1, 1));
    EXPECT_TRUE(clipboard->text().startsWith(firstCell + '\t')) << clipboard->text().toStdString();

    sheet->SetActivePage(2);
    clipboard->setText(QStringLiteral("vorher"));
    emit sheet->GetDgaPage()->commandChosen(CDgaPage::kCmdKopieren);
    // The two tabs in a row are an empty heading, the second column having no title of its own.
    EXPECT_TRUE(clipboard->text().startsWith("Abgabenart\t\tBemessung\tBeitrag\tSumme\r\nSozialversicherung\t"))
        << clipboard->text().toStdString();
}

TEST_F(CTarvSheetTest, EachResultPagePrintsItsReportAndTheAnnualViewItsSheet) {
    ChooseNewEmployee("Angestellte");
    const std::string dga = CLLPrint::Title(CLLPrint::kDga);

    sheet->SetActivePage(1);
    emit sheet->GetBemessungsPage()->commandChosen(CBemessungsPage::kCmdDrucken);
    EXPECT_EQ(printed, Strings{CLLPrint::Title(CLLPrint::kBemessung)});

    // A plain month prints its one sheet.
    printed.clear();
    sheet->SetActivePage(2);
    emit sheet->GetDgaPage()->commandChosen(CDgaPage::kCmdDrucken);
    EXPECT_EQ(printed, Strings{dga});

    // A recalculation month prints each of its three sheets and shows the one shown before.
    printed.clear();
    // Set by hand to get the three-sheet form. The change to the input page and back is what makes
    // the contributions page build itself again from the new state.
    g_Calc.Aufrollung = 1;
    sheet->SetActivePage(0);
    sheet->SetActivePage(2);
    TSpread& grid = sheet->GetDgaPage()->Grid();
    ASSERT_EQ(grid.sheetCount(), 3);
    // A sheet other than the first is chosen, so that printing, which goes through all three, has
    // to put back this one and not simply end on some default.
    grid.setActiveSheet(2);
    emit sheet->GetDgaPage()->commandChosen(CDgaPage::kCmdDrucken);
    EXPECT_EQ(printed, Strings(3, dga));
    EXPECT_EQ(grid.activeSheet(), 2);
    g_Calc.Aufrollung = 0;

    // The annual sheet prints the annual grid with the page's monthly tax-free amount.
    report_test::RecordedJobs recorded;
    // These jobs keep the variables and rows of each report, which the title list can't show.
    sheet->SetReportJobs(recorded.Factory());
    sheet->SetActivePage(0);
    TypeTaxFree("12,5");
    page->ShowAnnualView();
    // Gives the annual view an amount, so that there is an annual calculation to print; in the
    // annual view without any calculation the command ends in a notice.
    g_CalcJahr.Jahresbrutto = 42000;
    Choose(CBerechPage::kCmdDrucken);
    ASSERT_EQ(recorded.jobs.size(), 1u);
    EXPECT_EQ(recorded.jobs[0].Variable("Titel"), "Jahresbruttonettoberechnung");
    const Strings rows = report_test::PrintedRows(recorded.jobs[0], {"Spalte1", "Spalte2"});
    // The two columns of a printed row are joined with "|"; the 12,5 typed on the monthly view has
    // to appear as 12,50.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Lohnsteuerfrei (monatlich)|12,50"), rows.end());
    page->ShowMonthlyView();
    EXPECT_EQ(messages.texts(), Strings{});
}

TEST_F(CTarvSheetTest, TheThreeSheetsOfARecalculationMonthPrintIntoOnePdf) {
    ChooseNewEmployee("Angestellte");
    const TempFolder output;
    const std::filesystem::path pdf = output / "dga.pdf";
    // The target stays the same for all three sheets, so they have to end up as pages of one
    // document and not overwrite each other.
    platform::ui::PdfPrintTarget target(pdf);
    g_strVorlagenDir = (BinFolder() / "vorlagen").string();
    sheet->SetReportJobs(CLLPrint::EngineJobs());
    g_Calc.Aufrollung = 1;
    sheet->SetActivePage(2);

    emit sheet->GetDgaPage()->commandChosen(CDgaPage::kCmdDrucken);
    // Reset before the checks, because a failing ASSERT leaves the test at once and the flag is
    // global.
    g_Calc.Aufrollung = 0;

    EXPECT_EQ(messages.texts(), Strings{});
    ASSERT_EQ(pdfInfo(pdf, "Pages"), "3");
    for (int p = 1; p <= 3; ++p) {
        const Strings lines = pageLines(pdf, p);
        ASSERT_FALSE(lines.empty()) << p;
        EXPECT_EQ(lines[0], "Dienstgeberabgaben") << p;
        // rfind with position 0 tests whether the line starts with the text; the amount behind it
        // differs and is left open.
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("Gesamt Kosten Bruttobezug ", 0) == 0; }),
                  lines.end())
            << p;
    }
}

TEST_F(CTarvSheetTest, EveryPrintOfTheCalculationWindowIntoAMissingFolderTellsTheFailureOnce) {
    ChooseNewEmployee("Angestellte");
    const TempFolder output;
    // The folder "fehlt" is not created, so opening the PDF fails for each of the reports.
    platform::ui::PdfPrintTarget target(output / "fehlt" / "druck.pdf");
    g_strVorlagenDir = (BinFolder() / "vorlagen").string();
    sheet->SetReportJobs(CLLPrint::EngineJobs());
    const struct {
        const char* name;
        int page;
        std::function<void()> run;
    } rows[] = {
        {"payslip", 0, [this] { Choose(CBerechPage::kCmdDrucken); }},
        {"annual sheet", 0, [this] {
             page->ShowAnnualView();
             g_CalcJahr.Jahresbrutto = 42000;
             Choose(CBerechPage::kCmdDrucken);
             page->ShowMonthlyView();
         }},
        {"assessment bases", 1, [this] { emit sheet->GetBemessungsPage()->commandChosen(CBemessungsPage::kCmdDrucken); }},
        {"employer contributions, three sheets", 2, [this] {
             // Three sheets go to the printer in this row, but the failure must be told once and
             // not three times.
             g_Calc.Aufrollung = 1;
             sheet->SetActivePage(0);
             sheet->SetActivePage(2);
             messages.clear();
             emit sheet->GetDgaPage()->commandChosen(CDgaPage::kCmdDrucken);
             g_Calc.Aufrollung = 0;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sheet->SetActivePage(row.page);
        messages.clear();
        row.run();
        const Strings texts = messages.texts();
        // Counts this one text and leaves room for others; if the count is wrong, the whole list
        // is printed with the failure.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Fehler beim Drucken"), 1) << ::testing::PrintToString(texts);
        for (const auto& shown : messages.shown()) {
            if (shown.text == "Fehler beim Drucken") {
                EXPECT_EQ(shown.caption, "Tarvenza - Drucken");
            }
        }
        // Printing must not create the missing folder to get its file out.
        EXPECT_FALSE(std::filesystem::exists(output / "fehlt"));
    }
}

// The key is sent to the tab bar and not to a page, so the sheet itself has to answer it. The
// topic comes from the global help context, set here to a value the test can recognise.
TEST_F(CTarvSheetTest, F1OnTheSheetOpensTheHelpAtTheWindowsTopic) {
    platform::ui::HelpRecorder help;
    g_nHelpContext = 690;
    QTest::keyClick(sheet->GetTabControl()->tabBar(), Qt::Key_F1);
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].file, std::filesystem::path(g_strHelpFile));
    EXPECT_EQ(help.requests()[0].topicId, 690);
}

namespace {

const char kTypedPay[] = "1500";

// Whether any cell of any sheet of the grid shows the text; the sheet addressed stays.
bool GridShows(TSpread& grid, const std::string& text) {
    // Searching moves the grid's addressed sheet, which later reads and writes go to, so it is
    // noted here and put back at the end. Sheets, rows and columns count from 1.
    const int addressed = grid.sheet();
    bool found = false;
    for (int s = 1; s <= grid.sheetCount() && !found; ++s) {
        grid.setSheet(s);
        for (int r = 1; r <= grid.rowCount() && !found; ++r) {
            for (int c = 1; c <= grid.columnCount() && !found; ++c) found = grid.formattedText(c, r) == text;
        }
    }
    grid.setSheet(addressed);
    return found;
}

// The commands a recalculation excludes, as the toolbar shows them now.
std::vector<bool> ExcludedCommandsShown(CMainFrame& frame) {
    // Reads the actions as they are and does not refresh them, so a caller can see whether the
    // program had already done so. The order is fixed: Lohnkonto, Bruttonetto, Nettobrutto, which
    // makes index 1 Bruttonetto.
    std::vector<bool> shown;
    for (const int id : {cmd::Lohnkonto, cmd::Bruttonetto, cmd::Nettobrutto}) shown.push_back(frame.GetCommand(id)->isEnabled());
    return shown;
}

}  // namespace

// The state of the calculation page in one place: with a recalculation going on and a pay still
// being typed into its cell, every way off the page ends the edit first, so that the pay reaches
// the result pages and the store with its difference row, and the recalculation is where the way
// out leaves it, the main window's commands following at once.
TEST_F(CTarvSheetTest, EveryWayOffThePageDuringARecalculationKeepsThePayBeingTyped) {
    // One row per way off the page. After a tab or a store the recalculation stays in March (month
    // 3), its month box moves to February (2), and the ways that end it return to June (6), the
    // month being billed.
    struct Path {
        const char* name;
        std::function<void(long other)> leave;
        bool asks;         // the save question, answered Ja
        bool recalculating;  // after the way out
        int month;         // the calculator's month after the way out
        int resultPage;    // the page shown after the way out, 1 or 2 a result page
        bool hidden = false;  // the window hidden
    };
    const auto tab = [this](int index) {
        QTabBar* bar = sheet->GetTabControl()->tabBar();
        // Clicks the middle of the tab as a user would, so that the open edit loses the focus the
        // way it does in the program.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    };
    const Path paths[] = {
        {"the tab Bemessungsgrundlagen", [&](long) { tab(1); }, false, true, 3, 1},
        {"the tab Dienstgeberabgaben", [&](long) { tab(2); }, false, true, 3, 2},
        {"the recalculation's month box", [this](long) { ChooseIndex(*Control<QComboBox>("aufrollungBox"), 1); },
         true, true, 2, 0},
        {"the employee box", [this](long other) { ChooseEmployee(other); }, true, true, 3, 0},
        {"Aufrollung... of the context menu", [this](long) { Choose(CBerechPage::kCmdAufrollung); }, true, false, 6, 0},
        {"Speichern of the context menu", [this](long) { Choose(CBerechPage::kCmdSpeichern); }, false, true, 3, 0},
        {"Drucken... of the context menu", [this](long) { Choose(CBerechPage::kCmdDrucken); }, false, true, 3, 0},
        {"Neu... of the context menu", [this](long) { Choose(CBerechPage::kCmdNeu); }, true, false, 6, 0},
        {"Beenden... of the context menu", [this](long) { Choose(CBerechPage::kCmdBeenden); }, true, false, 6, 0, true},
        {"Speichern of the main menu", [this](long) { frame->GetCommand(cmd::Save)->trigger(); }, false, true, 3, 0},
        {"Strg+S", [this](long) { PressInCell(Qt::Key_S); }, false, true, 3, 0},
        {"Strg+P", [this](long) { PressInCell(Qt::Key_P); }, false, true, 3, 0},
        {"Strg+N", [this](long) { PressInCell(Qt::Key_N); }, true, false, 6, 0},
        {"the main menu's calculation command", [this](long) { frame->GetCommand(cmd::Lohnberechnung)->trigger(); },
         true, false, 6, 0, true},
        {"the window's close box",
         [this](long) {
             frame->GetCalcWindow()->close();
             QCoreApplication::processEvents();
         },
         true, false, 6, 0, true},
    };
    ChoosePeriod(3, 2026);  // a recalculation reaches back within the year being billed
    const long id = AddEmployee();
    const long other = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Zweite"; });
    ChooseEmployee(id);
    ASSERT_EQ(page->SaveCalculation(), 1);  // March 2026 as it was paid
    ChooseEmployee(-1);
    // Reads two columns of the newest matching row, or -1 for both if there is none. Callers that
    // need one value pass a constant as the second column, as in "Bezug, 0".
    const auto stored = [](long adrId, const char* columns, const char* table, const char* where) {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(std::string("SELECT ") + columns + " FROM " + table +
                                                                " WHERE AdrId = " + std::to_string(adrId) + where +
                                                                " ORDER BY Id DESC");
        return s.step() ? std::pair{s.columnDouble(0), s.columnDouble(1)} : std::pair{-1.0, -1.0};
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        if (!frame->GetCalcWindow()->isVisible()) frame->OnLohnGehaltsberechnung();
        ChoosePeriod(6, 2026);
        ChooseEmployee(id);
        Choose(CBerechPage::kCmdAufrollung);
        ChooseIndex(*Control<QComboBox>("aufrollungBox"), 2);  // März
        ASSERT_EQ(g_Calc.Monat, 3);
        ASSERT_EQ(g_Calc.Aufrollung, 1);
        // Read from the file before the typing: the difference row must show this amount as the
        // old pay.
        const double paidBefore = stored(id, "Bezug, 0", "Berechnungsbasis", " AND Jahr = 2026 AND Monat = 3").first;
        if (!Activate(frame->GetCalcWindow())) QApplication::setActiveWindow(frame->GetCalcWindow());

        // The pay typed over the month's, the cell still open.
        TypeIntoOpenMonthGridCell(1, kTypedPay);
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "the cell is open";
        messages.clear();
        printed.clear();
        platform::ui::testing::AnsweredMessageBoxes boxes;
        if (path.asks) boxes.queueAnswer(QStringLiteral("&Ja"));

        path.leave(other);
        QCoreApplication::processEvents();

        EXPECT_EQ(boxes.texts(), path.asks ? Strings{kSaveQuestion} : Strings{});
        // Each real box has to be one that was answered here, so a box from some other place fails
        // the row.
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        EXPECT_EQ(frame->GetCalcWindow()->isVisible(), !path.hidden);
        EXPECT_EQ(page->State().aufrollungMode, path.recalculating ? 1 : 0);
        EXPECT_EQ(g_Calc.Aufrollung, path.recalculating ? 1 : 0);
        EXPECT_EQ(g_Calc.Monat, path.month);
        EXPECT_EQ(frame->GetMonthBox()->isEnabled(), !path.recalculating);
        // Taken before the refresh and compared after it: if the two differ, the toolbar was still
        // showing the state from before the way out.
        const std::vector<bool> shown = ExcludedCommandsShown(*frame);
        frame->UpdateCommands();
        EXPECT_EQ(shown, ExcludedCommandsShown(*frame)) << "the toolbar follows the page at once";
        if (path.recalculating) {
            EXPECT_EQ(shown, std::vector<bool>(3, false));
        }
        if (path.resultPage != 0) {
            EXPECT_EQ(sheet->ActivePage(), path.resultPage);
            EXPECT_NEAR(g_Calc.Bezug, 1500, kCent);
            TSpread& result =
                path.resultPage == 1 ? sheet->GetBemessungsPage()->Grid() : sheet->GetDgaPage()->Grid();
            // The amount is looked for in the finished page, which shows that the edit ended
            // before the result page was computed and not after it.
            EXPECT_TRUE(GridShows(result, "1.500,00")) << "the typed pay on the result page";
            sheet->SetActivePage(0);
            EXPECT_EQ(page->State().changed, 1);
            // Changing tabs stores nothing, so the month is stored here for the database checks
            // that all paths share.
            ASSERT_EQ(page->SaveCalculation(), 1);
        } else if (page->State().changed != 0 && page->State().employeeId == id) {
            // The path should have stored the month itself. Storing it here after reporting the
            // failure keeps the following paths usable.
            ADD_FAILURE() << "the typed pay is left unstored";
            page->SaveCalculation();
        }
        // Stored as typed, the month as it was paid the old half of its difference row, billed in June.
        EXPECT_NEAR(stored(id, "Bezug, 0", "Berechnungsbasis", " AND Jahr = 2026 AND Monat = 3").first, 1500, kCent);
        // Limited to differences of March billed in June; the newest one is this path's, since
        // each path before it added its own.
        const auto [oldPay, newPay] = stored(id, "AufrollungBruttoalt, AufrollungBruttoneu", "Aufrollung",
                                             " AND AufrollungJahr = 2026 AND AufrollungMonat = 3 AND AufrollungAbrMonat = 6");
        EXPECT_NEAR(oldPay, paidBefore, kCent);
        EXPECT_NEAR(newPay, 1500, kCent);
        // Brings the sheet back to a common start: window shown, recalculation ended, no employee.
        if (path.hidden) frame->OnLohnGehaltsberechnung();
        if (page->State().aufrollungMode != 0) Choose(CBerechPage::kCmdAufrollung);
        ChooseEmployee(-1);
        // The next path types over a month paid otherwise.
        g_Db.GetDatabase().execute("UPDATE Berechnungsbasis SET Bezug = 3000 WHERE AdrId = " + std::to_string(id));
    }
}

// The month the recalculation's box shows is the month loaded: entering the recalculation loads
// the month it offers, as does another employee chosen in it, and what the clerk types is stored
// into that month with its difference row billed in the billing month; the billing month stays
// as it was. The main window's commands that a recalculation excludes are off from its start.
TEST_F(CTarvSheetTest, TheMonthTheRecalculationBoxShowsIsLoadedAndStoredWithItsDifferenceRow) {
    const long huber = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    const long maier = AddEmployee([](CAdrRs& rs) {
        rs.Suchname = "Maier";
        rs.Bezug = 2000;
    });
    ChoosePeriod(5, 2026);
    ChooseEmployee(huber);
    ASSERT_EQ(page->SaveCalculation(), 1);  // Huber's May as it was paid; Maier's was never billed
    ChooseEmployee(-1);
    ChoosePeriod(6, 2026);
    ChooseEmployee(huber);
    // Returns the six columns of the employee's difference row as numbers, or an empty list if
    // there is none. The second step() must find nothing, so a correction stored twice is noticed.
    const auto difference = [](long id) {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(
            "SELECT AufrollungJahr, AufrollungMonat, AufrollungAbrJahr, AufrollungAbrMonat, AufrollungBruttoalt, "
            "AufrollungBruttoneu FROM Aufrollung WHERE AdrId = " + std::to_string(id));
        std::vector<double> row;
        if (s.step()) {
            for (int c = 0; c < 6; ++c) row.push_back(s.columnDouble(c));
        }
        EXPECT_FALSE(s.step()) << "one difference row";
        return row;
    };
    const auto storedPay = [](long id, int month) {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(
            "SELECT Bezug FROM Berechnungsbasis WHERE AdrId = " + std::to_string(id) + " AND Jahr = 2026 AND Monat = " +
            std::to_string(month));
        return s.step() ? s.columnDouble(0) : -1.0;
    };
    platform::ui::testing::AnsweredMessageBoxes boxes;
    auto* months = Control<QComboBox>("aufrollungBox");

    // June is being billed, so the last month offered is May, and entering must load it and not
    // just show its name in the box.
    Choose(CBerechPage::kCmdAufrollung);
    EXPECT_EQ(months->currentText(), "Mai");
    EXPECT_EQ(g_Calc.Monat, 5);
    EXPECT_EQ(g_Calc.Aufrollung, 1);
    EXPECT_EQ(g_Calc.AufrollungAbrMonat, 6);
    EXPECT_NEAR(g_Calc.AufrollungBruttoalt, 3000, kCent) << "May as it was paid";
    EXPECT_EQ(ExcludedCommandsShown(*frame), std::vector<bool>(3, false));
    TypeIntoMonthGrid(1, "3200");
    Choose(CBerechPage::kCmdSpeichern);
    EXPECT_NEAR(storedPay(huber, 5), 3200, kCent);
    EXPECT_EQ(CountRows("Berechnungsbasis", huber, 2026, 6), 0) << "June is not billed";
    // Corrected month, billing month, old pay, new pay: May 2026, billed in June 2026, from 3000
    // to 3200.
    EXPECT_EQ(difference(huber), (std::vector<double>{2026, 5, 2026, 6, 3000, 3200}));

    // The second employee is chosen without leaving the recalculation, so the month in the box has
    // to be loaded for him as well.
    ChooseEmployee(maier);
    EXPECT_EQ(page->State().aufrollungMode, 1);
    EXPECT_EQ(months->currentText(), "Mai");
    EXPECT_EQ(g_Calc.Monat, 5);
    EXPECT_EQ(g_Calc.Aufrollung, 1);
    EXPECT_EQ(ExcludedCommandsShown(*frame), std::vector<bool>(3, false));
    Choose(CBerechPage::kCmdSpeichern);
    EXPECT_NEAR(storedPay(maier, 5), 2000, kCent);
    EXPECT_EQ(CountRows("Berechnungsbasis", maier, 2026, 6), 0);
    // Maier's May was never stored, so its old pay is 0 and the whole 2000 is the difference,
    // although nothing was typed.
    EXPECT_EQ(difference(maier), (std::vector<double>{2026, 5, 2026, 6, 0, 2000}));
    EXPECT_EQ(boxes.texts(), Strings{});

    Choose(CBerechPage::kCmdAufrollung);
    EXPECT_EQ(g_Calc.Monat, 6);
    EXPECT_EQ(g_Calc.Aufrollung, 0);
    const std::vector<bool> shown = ExcludedCommandsShown(*frame);
    frame->UpdateCommands();
    EXPECT_EQ(shown, ExcludedCommandsShown(*frame)) << "the toolbar follows the page at once";
    // Bruttonetto has to be available again as soon as the recalculation has ended.
    EXPECT_TRUE(shown[1]) << "Bruttonettoberechnung";
}

// A client symbol another user deletes while a result page is shown: moving on to the other
// result page is refused as the input page refuses it, naming symbol and employee each time, and
// the page shown stays; the input page, where another symbol is chosen, can still be reached.
TEST_F(CTarvSheetTest, MovingBetweenTheResultPagesRefusesAClientSymbolDeletedMeanwhile) {
    ChooseNewEmployee("Bauer");
    const int code = AddSvSymbolAsOtherUser("Eigen", 10, 20);
    ASSERT_GT(code, 1000);
    // The symbol was added on another connection, so the box has to be filled again before it can
    // be chosen.
    page->RefillSVSymbolCombo();
    auto* symbols = Control<QComboBox>("svSymbolBox");
    ASSERT_GE(symbols->findData(code), 0);
    ChooseIndex(*symbols, symbols->findData(code));
    QTabBar* bar = sheet->GetTabControl()->tabBar();
    const auto clickTab = [bar](int tab) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        QCoreApplication::processEvents();
    };
    clickTab(1);
    ASSERT_EQ(sheet->ActivePage(), 1);
    // Deleted after the first result page is up, so the next change of page is the first step that
    // can notice it.
    ASSERT_TRUE(DeleteSvSymbolAsOtherUser(code));
    const std::string refused = "Das SV-Symbol " + std::to_string(code) +
                                " des Dienstnehmers Bauer ist nicht mehr vorhanden (inzwischen von einem anderen "
                                "Benutzer gelöscht?).\nDie Abrechnung wird nicht durchgeführt.";
    // Tried twice, because the refusal has to come again each time and must not fall silent after
    // the first.
    for (const int tries : {1, 2}) {
        SCOPED_TRACE(tries);
        platform::ui::testing::AnsweredMessageBoxes boxes;
        clickTab(2);
        EXPECT_EQ(boxes.texts(), Strings{refused});
        EXPECT_EQ(sheet->ActivePage(), 1);
        // The click has already reached the tab bar, so the bar has to be put back too; otherwise
        // its tab and the page shown would disagree.
        EXPECT_EQ(bar->currentIndex(), 1);
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
    }
    clickTab(0);
    EXPECT_EQ(sheet->ActivePage(), 0);
    unexpectedBoxes.clear();
}

// The recalculation box offers the months of the billing year the employee worked in: for one
// who left in March it ends at March, and choosing him while it shows May loads his March. Another
// employee then keeps the month the clerk chose while it is offered.
TEST_F(CTarvSheetTest, TheRecalculationBoxEndsAtTheExitMonthOfTheEmployeeChosen) {
    const long huber = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    const long leitner = AddEmployee([](CAdrRs& rs) {
        rs.Suchname = "Leitner";
        rs.Ausgetreten = 1;
        rs.Austritt = "31.03.2026";
    });
    ChoosePeriod(6, 2026);
    auto* months = Control<QComboBox>("aufrollungBox");
    // Reads the whole list of the box, so the order and the end of the months are checked
    // together.
    const auto offered = [months] {
        Strings names;
        for (int i = 0; i < months->count(); ++i) names.push_back(months->itemText(i).toStdString());
        return names;
    };
    const Strings toMay = {"Jänner", "Februar", "März", "April", "Mai"};
    const Strings toMarch = {"Jänner", "Februar", "März"};
    platform::ui::testing::AnsweredMessageBoxes boxes;

    ChooseEmployee(huber);
    Choose(CBerechPage::kCmdAufrollung);
    EXPECT_EQ(offered(), toMay);
    EXPECT_EQ(months->currentText(), "Mai");
    EXPECT_EQ(g_Calc.Monat, 5);

    // The answer has to be waiting before the employee is chosen, because his exit is reported
    // while his month is being loaded.
    boxes.queueAnswer("&Ja");  // his exit is told, as for every month from it on
    ChooseEmployee(leitner);
    EXPECT_EQ(page->State().aufrollungMode, 1);
    EXPECT_EQ(offered(), toMarch);
    EXPECT_EQ(months->currentText(), "März");
    // May, shown until now, is no longer offered, so the box falls back to the last month left and
    // the calculator has to go with it.
    EXPECT_EQ(g_Calc.Monat, 3) << "the month the box shows is the month loaded";
    EXPECT_EQ(g_Calc.Aufrollung, 1);
    EXPECT_EQ(g_Calc.AufrollungAbrMonat, 6);

    ChooseEmployee(huber);
    EXPECT_EQ(offered(), toMay);
    // May is on offer again for Huber, but the box must not jump back to it: March is offered for
    // him too and therefore stays.
    EXPECT_EQ(months->currentText(), "März") << "the clerk's month stays while it is offered";
    EXPECT_EQ(g_Calc.Monat, 3);
    EXPECT_EQ(g_Calc.Aufrollung, 1);
    for (const std::string& text : boxes.texts()) EXPECT_NE(text.find("31.03.2026"), std::string::npos) << text;
    EXPECT_EQ(unexpectedBoxes, boxes.texts());
    unexpectedBoxes.clear();
}

// A client symbol chosen on the page for the month and deleted by another user while the month is
// shown has no rates: the page computes nothing under it, shows no result page and prints no
// payslip, and says why, naming the symbol and the employee. Another symbol chosen computes again.
TEST_F(CTarvSheetTest, AClientSymbolChosenForTheMonthAndDeletedMeanwhileIsRefusedBeforeAnythingIsShownOrPrinted) {
    const long id = ChooseNewEmployee("Bauer");
    const int code = AddSvSymbolAsOtherUser("Eigen", 10, 20);
    ASSERT_GT(code, 1000);
    page->RefillSVSymbolCombo();
    auto* symbols = Control<QComboBox>("svSymbolBox");
    // The symbol the page had chosen for the employee; it is needed at the end to return to one
    // that still exists.
    const int employees = symbols->currentData().toInt();
    ASSERT_GE(symbols->findData(code), 0);
    ChooseIndex(*symbols, symbols->findData(code));
    auto* grid = Control<PayGrid>("monthGrid");
    // The grid row whose amount follows the symbol: at 10 % it must read 300.
    constexpr int kSvRow = 13;
    ASSERT_NEAR(grid->Amount(kSvRow), 300, kCent) << "10 % of 3,000.00";
    ASSERT_TRUE(DeleteSvSymbolAsOtherUser(code));
    const std::string refused = "Das SV-Symbol " + std::to_string(code) +
                                " des Dienstnehmers Bauer ist nicht mehr vorhanden (inzwischen von einem anderen "
                                "Benutzer gelöscht?).\nDie Abrechnung wird nicht durchgeführt.";
    // The first row tells the refusal for a changed input, and the next changed input stays quiet.
    // Commands are different: each of them has to say again why nothing happens.
    const struct {
        const char* name;
        std::function<void()> run;
        bool told;  // a change of an input is told once, a command each time
    } rows[] = {
        {"a pay typed", [this] { TypeIntoMonthGrid(1, "3200"); }, true},
        {"a tax-free amount typed", [this] { TypeTaxFree("50"); }, false},
        {"Drucken...", [this] { Choose(CBerechPage::kCmdDrucken); }, true},
        {"Strg+P", [this] { PressInCell(Qt::Key_P); }, true},
        {"the tab Dienstgeberabgaben", [this] {
             QTabBar* bar = sheet->GetTabControl()->tabBar();
             QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
         }, true},
        {"Speichern", [this] { Choose(CBerechPage::kCmdSpeichern); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        printed.clear();
        // A box closed leaves the window without the activation offscreen; the clerk's click gives it.
        if (!Activate(frame->GetCalcWindow())) QApplication::setActiveWindow(frame->GetCalcWindow());
        platform::ui::testing::AnsweredMessageBoxes boxes;
        row.run();
        QCoreApplication::processEvents();
        if (std::string(row.name) == "Speichern") {
            ASSERT_EQ(boxes.texts().size(), 1u);
            // For the store just the first line is compared, the one naming the symbol and the
            // employee; the sentence after it is left open.
            EXPECT_EQ(boxes.texts()[0].substr(0, refused.find('\n')), refused.substr(0, refused.find('\n')));
        } else {
            EXPECT_EQ(boxes.texts(), row.told ? Strings{refused} : Strings{});
        }
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        // The amount from the last valid computation must stand. A symbol without rates would
        // otherwise give a contribution of 0 and a net pay that is too high.
        EXPECT_NEAR(grid->Amount(kSvRow), 300, kCent) << "nothing shown at 0 %";
        EXPECT_EQ(printed, Strings{});
        EXPECT_EQ(sheet->ActivePage(), 0);
        EXPECT_EQ(CountRows("Berechnungsbasis", id), 0);
    }

    // Another symbol: computed, and stored without a word.
    platform::ui::testing::AnsweredMessageBoxes boxes;
    ChooseIndex(*symbols, symbols->findData(employees));
    // The employee's own symbol brings a higher contribution than the 10 % of the deleted one, so
    // an amount still at 300 would mean that nothing was computed.
    EXPECT_GT(grid->Amount(kSvRow), 300);
    Choose(CBerechPage::kCmdSpeichern);
    EXPECT_EQ(boxes.texts(), Strings{});
    EXPECT_EQ(CountRows("Berechnungsbasis", id), 1);
}

// A click elsewhere on the page while a pay is still being typed into its cell ends the edit with
// the focus; what the click then computes takes the typed pay, never the old one written back
// over it.
TEST_F(CTarvSheetTest, AClickOnAnotherInputOfThePageKeepsThePayBeingTyped) {
    // Each click starts a computation of its own while the cell is open: the check box by changing
    // state, the field by the 5 typed into it.
    const struct {
        const char* name;
        std::function<void()> click;
    } rows[] = {
        {"a check box", [this] { QTest::mouseClick(Control<QCheckBox>("uBahnCheck"), Qt::LeftButton); }},
        {"the tax-free field", [this] {
             auto* edit = Control<CCurrencyEdit>("lstFreiEdit");
             QTest::mouseClick(edit, Qt::LeftButton);
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("5"));
         }},
    };
    const long id = ChooseNewEmployee("Angestellte");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Dropping the employee and choosing him again brings his pay back to 3000. From the
        // second row on, the month is still changed, and the question this raises takes the No
        // queued at the end of the row before.
        ChooseEmployee(-1);
        ChooseEmployee(id);
        ASSERT_NEAR(g_Calc.Bezug, 3000, kCent);
        if (!Activate(frame->GetCalcWindow())) QApplication::setActiveWindow(frame->GetCalcWindow());
        PayGrid* grid = TypeIntoOpenMonthGridCell(1, kTypedPay);
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "the cell is open";

        row.click();
        QCoreApplication::processEvents();

        EXPECT_NEAR(g_Calc.Bezug, 1500, kCent);
        // The calculator and the cell are checked apart, because the old pay could return in
        // either one alone.
        EXPECT_NEAR(grid->Amount(1), 1500, kCent);
        EXPECT_EQ(page->State().changed, 1);
        messages.clear();
        messages.queueAnswer(IDNO);
    }
    ChooseEmployee(-1);
}

// "Verlauf dieses Monats..." shows the change log's rows of the employee's month on the page, and
// only those; without an employee there is no month's history to show.
TEST_F(CTarvSheetTest, TheMonthsHistoryShowsTheLogRowsOfTheEmployeesMonthShown) {
    platform::dao::Database& db = g_Db.GetDatabase();
    // The log has to exist before entries can be appended to it.
    change_log::EnsureLog(db, kUser);
    const long id = AddEmployee();
    const long other = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Zweite"; });
    // Appends one entry for 2018 in which a field goes from 1.00 to 2.00. Of the four calls below,
    // two fit the employee and March, one has another month and one another employee.
    const auto log = [&db](long adrId, const char* whose, int month, const char* field) {
        change_log::Append(db, "Huber",
                           {"Monat", "geändert", static_cast<std::int32_t>(adrId), whose, 2018, month, "", {{field, "1.00", "2.00"}}});
    };
    log(id, "Mustermann", 3, "Bruttobezug");
    log(id, "Mustermann", 4, "Sachbezug");
    log(other, "Zweite", 3, "Überstunden");
    log(id, "Mustermann", 3, "Zulage");
    page->LoadEmployeeList();
    ChoosePeriod(3, 2018);
    ChooseEmployee(-1);
    QAction* item = MenuItem(CBerechPage::kCmdVerlauf);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Verlauf dieses Monats..."));
    EXPECT_FALSE(item->isEnabled());

    ChooseEmployee(id);
    // Declared outside and filled in the callback, as the dialog is gone when the checks below
    // run.
    change_log_view::Filter filter;
    Strings fields;
    WhenDialogShown shown(change_log_view::ChangeLogDialog::staticMetaObject, [&](QDialog& d) {
        auto& viewer = static_cast<change_log_view::ChangeLogDialog&>(d);
        filter = viewer.CurrentFilter();
        for (const change_log::Row& row : viewer.ShownRows()) fields.push_back(row.field);
    });
    Choose(CBerechPage::kCmdVerlauf);
    ASSERT_TRUE(shown.ran());
    EXPECT_EQ(filter.adrId, std::optional<std::int32_t>(static_cast<std::int32_t>(id)));
    EXPECT_EQ(filter.jahr, 2018);
    EXPECT_EQ(filter.monat, 3);
    // The April entry lies between the two that fit and must be left out without changing their
    // order.
    EXPECT_EQ(fields, (Strings{"Bruttobezug", "Zulage"}));
    ChooseEmployee(-1);
}
