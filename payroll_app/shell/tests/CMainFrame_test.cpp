/*
 * Exercises the main window the way a clerk does, by triggering commands, choosing periods,
 * pressing keys and closing windows, and checks what the window passes on. The fixture builds it
 * on a scripted program state, a fixed date and a factory for a recording calculation page; the
 * page, the report views and the wage-slip module write their calls into string logs. A test
 * clears the log, runs a command and compares the log with the exact expected order. Report tabs
 * need ViewClasses::RegisterAll first, and the sheet pointer is set once the calculation command
 * has created its window. The help context and the profile folder are global, so the fixture sets
 * them again for each test.
 */
#include "payroll_app/shell/CMainFrame.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/reports/CLLPrint.h"
#include "payroll_app/core/ui/BenefitDialogs.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/ShellTestSupport.h"
#include "platform/grid/FileChooser.h"
#include "platform/grid/TSpread.h"
#include "platform/report/ReportJob.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/ApplicationPrinter.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/Profile.h"
#include "platform/ui/testing/WhenDialogShown.h"

using platform::ui::testing::WhenDialogShown;

namespace {

using Strings = std::vector<std::string>;
using platform::ui::IDNO;
using platform::ui::IDYES;

// The date handed to the frames in place of the real one. The tests that begin in 3/2023 get that
// period from here.
const QDate kToday(2023, 3, 14);

// Chooses the item with this data the way a user does: open the list, pick, press Enter.
void Choose(QComboBox& box, int data) {
    // findData gives -1 for a value the box does not offer. The ASSERT then leaves this helper but
    // not the calling test, which goes on with its own checks.
    const int index = box.findData(data);
    ASSERT_GE(index, 0) << data;
    box.showPopup();
    QAbstractItemView* list = box.view();
    list->setCurrentIndex(box.model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
    // Confirms that the choice stuck. A choice that the window takes back fails here, so a test of
    // a refused change cannot use this helper.
    ASSERT_EQ(box.currentIndex(), index);
}

// Every command action of the menu bar, its pop-ups included, by command id.
void CollectMenu(const QMenu& menu, std::map<int, const QAction*>& found) {
    // An entry that opens a pop-up is descended into and not recorded itself. If two entries
    // carried the same id, the later one would replace the earlier one in the map.
    for (const QAction* action : menu.actions()) {
        if (action->menu() != nullptr) CollectMenu(*action->menu(), found);
        else if (!action->isSeparator()) found[action->data().toInt()] = action;
    }
}

// The sheet's log without the window's activation changes, which the window system decides.
Strings WithoutActivation(Strings log) {
    // The log was passed by value, so the caller's log keeps its activation entries.
    std::erase_if(log, [](const std::string& entry) { return entry == "activated" || entry == "deactivated"; });
    return log;
}

// Each entry of the menu bar must have a menu, since it is dereferenced without a check. The
// returned pointers belong to the frame and are valid no longer than it is.
std::map<int, const QAction*> MenuBarCommands(const QMainWindow& frame) {
    std::map<int, const QAction*> found;
    for (const QAction* top : frame.menuBar()->actions()) CollectMenu(*top->menu(), found);
    return found;
}

// Shared setup: one main window per test with scripted surroundings. Tests that need other start
// values build further CMainFrame objects of their own; those get no sheet factory from here.
class CMainFrameTest : public ::testing::Test {
protected:
    // The profile has to point to the temporary folder before the frame is built, because the
    // layout of the bars is carried from one frame to the next through it. The help context is a
    // global that an earlier test may have left at 690 or 320, so it goes back to 10.
    CMainFrameTest() {
        platform::ui::Profile::setStorageFolder(profileFolder.path());
        platform::ui::Profile::setApplicationProfile("Orvelle", "Tarvenza");
        g_nHelpContext = 10;
        frame = MakeFrame();
    }

    // Builds the frame but no calculation page: the factory runs when the frame first needs the
    // page. It notes the new page in the fixture's sheet pointer, while the parent widget owns it.
    std::unique_ptr<CMainFrame> MakeFrame() {
        auto made = std::make_unique<CMainFrame>(state, [] { return kToday; });
        made->SetSheetFactory([this](QWidget* parent) -> CalculationSheet* {
            sheet = new RecordingSheet(parent, sheetLog);
            return sheet;
        });
        return made;
    }

    // Triggers the action as it stands, without refreshing its enabled state first. Qt ignores
    // trigger() on an action that was disabled, so a test that depends on the state calls
    // Enabled() beforehand.
    void Run(int id) {
        QAction* action = frame->GetCommand(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }

    // Shortcuts are delivered in the active window, so the tests that press keys wait here until
    // the window system has really activated the frame.
    void ShowActive() {
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    // The actions keep the state of the last refresh; UpdateCommands works it out anew, so the
    // answer fits the present program state. Calling this before Run() therefore also prepares the
    // command.
    bool Enabled(int id) {
        frame->UpdateCommands();
        return frame->GetCommand(id)->isEnabled();
    }

    // Members are destroyed in reverse order, so frame, declared last, goes first. Its page and
    // views still write to sheetLog and classes and it uses state, so these have to outlive it.
    TempFolder profileFolder;
    platform::ui::ScriptedMessages messages;
    platform::ui::HelpRecorder help;
    ScriptedProgramState state;
    ViewClasses classes;
    std::vector<std::string> sheetLog;
    RecordingSheet* sheet = nullptr;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace

TEST_F(CMainFrameTest, ChoosingMonthAndYearSetsThePeriodOfBothCalculators) {
    struct Row {
        int month, year;
        int rulePeriod;
        VXDateTime periodEnd;
    };
    // Year and month map to the start of the rules that hold for them: 5/2017 gives 201701, 2/2016
    // gives 201601, and 12/2002 falls under 200210, not under a January.
    const Row rows[] = {
        {5, 2017, 201701, VXDateTime(2017, 5, 31)},
        // The period ends on the calculator's last day, kept inside February.
        {2, 2016, 201601, VXDateTime(2016, 2, 29)},
        {12, 2002, 200210, VXDateTime(2002, 12, 31)},
    };
    frame->show();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.month << "/" << row.year);
        // Month and year are chosen one after the other, so a mixed period exists in between: the
        // second row passes through 2/2017 before 2/2016. Its expected end is the 29th, the last
        // day of February in the leap year 2016.
        Choose(*frame->GetMonthBox(), row.month);
        EXPECT_EQ(state.calc.Monat, row.month);
        Choose(*frame->GetYearBox(), row.year);
        // Both calculators must follow the boxes; the one for the year is not allowed to stay on
        // the old period.
        for (const CTarvCalc* calc : {&state.calc, &state.calcJahr}) {
            EXPECT_EQ(calc->Jahr, row.year);
            EXPECT_EQ(calc->Monat, row.month);
            EXPECT_EQ(calc->ParamZeitraum, row.rulePeriod);
        }
        EXPECT_EQ(state.calc.ZeitraumJahr, row.year);
        EXPECT_EQ(state.calc.ZeitraumMonat, row.month);
        EXPECT_EQ(state.calc.UAUEAusDatum, row.periodEnd);
        // The leave date goes to 1 January of the chosen year, whichever month was chosen.
        EXPECT_EQ(state.calc.UAUEUrlDatum, VXDateTime(row.year, 1, 1));
    }
}

TEST_F(CMainFrameTest, APeriodOutsideTheRulesStartsInThisYearAndMonth) {
    struct Row {
        const char* name;
        int year, month;
        int expectedYear, expectedMonth, rulePeriod;
    };
    // Three starts that cannot be used fall back to 3/2023, year and month together: with month 13
    // of 2016 the year 2016 is dropped too. The last row is valid and keeps its 6/2010.
    const Row rows[] = {
        {"month 0", 2016, 0, 2023, 3, 202301},
        {"month 13", 2016, 13, 2023, 3, 202301},
        {"year 1970", 1970, 6, 2023, 3, 202301},
        {"a period of the rules", 2010, 6, 2010, 6, 201001},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedProgramState start;
        start.calc.Jahr = row.year;
        start.calc.Monat = row.month;
        // The correction happens in the constructor; no command is run and the window is not shown
        // before the checks.
        CMainFrame started(start, [] { return kToday; });
        EXPECT_EQ(start.calc.Jahr, row.expectedYear);
        EXPECT_EQ(start.calc.Monat, row.expectedMonth);
        EXPECT_EQ(start.calc.ParamZeitraum, row.rulePeriod);
        EXPECT_EQ(start.calcJahr.Jahr, row.expectedYear);
        EXPECT_EQ(start.calcJahr.Monat, row.expectedMonth);
        EXPECT_EQ(start.calcJahr.ParamZeitraum, row.rulePeriod);
        // The boxes stand on today's period in all four rows, also in the last one, where the
        // calculators keep 6/2010.
        EXPECT_EQ(started.GetYearBox()->currentData().toInt(), 2023);
        EXPECT_EQ(started.GetMonthBox()->currentText(), "März");
        EXPECT_EQ(started.GetYearBox()->itemData(started.GetYearBox()->count() - 1).toInt(), 2002);
    }
}

TEST_F(CMainFrameTest, AnotherYearResetsTheCalculationPageAnotherMonthKeepsItsEmployee) {
    frame->show();
    Run(cmd::Lohnberechnung);
    ASSERT_NE(sheet, nullptr);
    // Set after the page was opened, to tell the two changes apart: a new month keeps the 1, a new
    // year puts it back to 0.
    state.calc.SetAufrollung(1);

    sheetLog.clear();
    Choose(*frame->GetMonthBox(), 6);
    // A new month asks to save, then sets the period and the first page. ResetInputs and
    // LoadEmployeeList are missing from the log, which is how the employee stays chosen.
    EXPECT_EQ(sheetLog, (Strings{"PromptSave", "SetPeriod 6/2023", "SetActivePage 0", "SwitchAufrollungMode 1"}));
    EXPECT_EQ(state.calc.Aufrollung, 1);

    sheetLog.clear();
    Choose(*frame->GetYearBox(), 2016);
    // A new year asks twice: once for the change of period and once for the reset that follows.
    // The inputs are emptied and the employees loaded before the new period is set, and 6/2016
    // shows that the month chosen above is kept.
    EXPECT_EQ(sheetLog, (Strings{"PromptSave", "PromptSave", "ResetInputs 1", "LoadEmployeeList",
                                 "SwitchAufrollungMode 1", "SetPeriod 6/2016", "SetActivePage 0",
                                 "SwitchAufrollungMode 1"}));
    EXPECT_EQ(state.calc.Aufrollung, 0);
}

TEST_F(CMainFrameTest, ACalculationThatCouldNotBeStoredKeepsItsPeriod) {
    frame->show();
    Run(cmd::Lohnberechnung);
    ASSERT_NE(sheet, nullptr);
    // The page now reports that it could not store the calculation; what follows must stop at that
    // answer.
    sheet->promptSaveResult = false;

    for (QComboBox* box : {frame->GetMonthBox(), frame->GetYearBox()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        sheetLog.clear();
        // Chosen as a user does; the box goes back.
        box->showPopup();
        // 6 and 2016 both differ from the 3/2023 in force, so the box really changes and has
        // something to go back to. Choose() would fail here, as it demands that the new entry
        // stays selected.
        box->view()->setCurrentIndex(box->model()->index(box->findData(box == frame->GetMonthBox() ? 6 : 2016), 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        // PromptSave standing alone shows that neither SetPeriod nor a reset reached the page
        // after the refusal.
        EXPECT_EQ(sheetLog, Strings{"PromptSave"});
        EXPECT_EQ(state.calc.Jahr, 2023);
        EXPECT_EQ(state.calc.Monat, 3);
        EXPECT_EQ(frame->GetMonthBox()->currentData().toInt(), 3);
        EXPECT_EQ(frame->GetYearBox()->currentData().toInt(), 2023);
    }

    sheetLog.clear();
    // The command for a new calculation obeys the same refusal: no OnNew follows the question.
    Run(cmd::FileNew);
    EXPECT_EQ(sheetLog, Strings{"PromptSave"});
}

TEST_F(CMainFrameTest, TheCalculationCommandCreatesShowsAndHidesTheCalculationWindow) {
    classes.RegisterAll(*frame->GetTabView());
    frame->show();
    // Two reports are opened first to show which one gives way: the calculation window closes the
    // Lohnkonto tab, and the journal stays.
    Run(cmd::Journal);
    Run(cmd::Lohnkonto);
    QAction* command = frame->GetCommand(cmd::Lohnberechnung);

    Run(cmd::Lohnberechnung);
    CTarvFrame* window = frame->GetCalcWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Tarvenza - Lohn-/Gehaltsberechnung");
    EXPECT_EQ(window->frameGeometry().center(), frame->frameGeometry().center());
    EXPECT_TRUE(command->isChecked());
    EXPECT_EQ(g_nHelpContext, 690);
    EXPECT_EQ(TabTitles(*frame->GetTabView()), Strings{"Berechnungsjournal"});
    // The first showing creates the page, so it gets period, first page and mode before OnNew.
    EXPECT_EQ(sheetLog, (Strings{"SetPeriod 3/2023", "SetActivePage 0", "SwitchAufrollungMode 1", "OnNew"}));

    sheetLog.clear();
    Run(cmd::Lohnberechnung);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(command->isChecked());
    EXPECT_EQ(g_nHelpContext, 10);
    // Hiding asks to save, then leaves a recalculation.
    EXPECT_EQ(sheetLog, (Strings{"PromptSave", "SwitchAufrollungMode 1"}));

    sheetLog.clear();
    Run(cmd::Lohnberechnung);
    EXPECT_EQ(frame->GetCalcWindow(), window);
    EXPECT_TRUE(window->isVisible());
    // The window was hidden, not destroyed. It comes back as the same object and is not set up
    // again, so OnNew is all that is logged.
    EXPECT_EQ(sheetLog, Strings{"OnNew"});
}

// The close box is the command's hide: the page asks to save and leaves a recalculation, the
// command's tick goes, and the command opens the window again. The window system's close and the
// widget's own close alike.
TEST_F(CMainFrameTest, TheCloseBoxHidesTheCalculationWindowAsTheCommandDoes) {
    struct Row {
        const char* name;
        std::function<void(CTarvFrame&)> close;
    };
    const Row rows[] = {
        {"close box of the window system",
         [](CTarvFrame& w) {
             // sendEvent delivers at once and takes no ownership, so the event can live on the
             // stack. It goes to the QWindow and not to the widget, the way a close from the
             // window system arrives.
             QCloseEvent event;
             QCoreApplication::sendEvent(w.windowHandle(), &event);
         }},
        {"platform window closed", [](CTarvFrame& w) { w.windowHandle()->close(); }},
        {"widget closed", [](CTarvFrame& w) { w.close(); }},
    };
    ShowActive();
    QAction* command = frame->GetCommand(cmd::Lohnberechnung);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Run(cmd::Lohnberechnung);
        CTarvFrame* window = frame->GetCalcWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        sheetLog.clear();
        row.close(*window);
        // Lets work that the close left in the event queue run before the window and the log are
        // looked at.
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->isVisible());
        // The window is really activated and deactivated here, at moments the test does not
        // control, so those entries are filtered out before the exact comparison.
        EXPECT_EQ(WithoutActivation(sheetLog), (Strings{"PromptSave", "SwitchAufrollungMode 1"}));
        frame->UpdateCommands();
        EXPECT_FALSE(command->isChecked());
        EXPECT_EQ(g_nHelpContext, 10);

        sheetLog.clear();
        Run(cmd::Lohnberechnung);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(command->isChecked());
        EXPECT_EQ(WithoutActivation(sheetLog), Strings{"OnNew"});
        // Hides the window again with the command. The next row starts with Run(Lohnberechnung),
        // which toggles and would otherwise hide the window instead of showing it.
        Run(cmd::Lohnberechnung);
        ASSERT_FALSE(window->isVisible());
    }
}

TEST_F(CMainFrameTest, ACalculationWindowWhoseSheetCannotBeMadeStaysAbsent) {
    // Replaces the fixture's factory before the first use. When the page cannot be made, no empty
    // window may be left behind, and the tick and the help context must look as if the command had
    // not run.
    frame->SetSheetFactory([](QWidget*) -> CalculationSheet* { return nullptr; });
    Run(cmd::Lohnberechnung);
    EXPECT_EQ(frame->GetCalcWindow(), nullptr);
    EXPECT_FALSE(frame->GetCommand(cmd::Lohnberechnung)->isChecked());
    EXPECT_EQ(g_nHelpContext, 10);
}

TEST_F(CMainFrameTest, F1OpensTheHelpContextAndTurnsTheDefaultIntoTheCalculationTopic) {
    ShowActive();
    QTest::keyClick(frame.get(), Qt::Key_F1);
    Run(cmd::Lohnberechnung);
    // Showing the calculation window can take the activation away, so the main window is made
    // active again before its key is pressed.
    ShowActive();
    QTest::keyClick(frame.get(), Qt::Key_F1);
    // Something else set the context back while the window stays visible.
    g_nHelpContext = 10;
    QTest::keyClick(frame.get(), Qt::Key_F1);
    // Hidden with its close box: the calculation topic sticks.
    frame->GetCalcWindow()->close();
    ShowActive();
    QTest::keyClick(frame.get(), Qt::Key_F1);
    // Traced: context 10 opens topic 10; with the calculation window shown it is 690; with the
    // context put back to 10 while that window is visible, F1 turns it into 320; after the close
    // the 320 stays, so the last F1 opens it again.
    EXPECT_EQ(help.topicIds(), (std::vector<int>{10, 690, 320, 320}));
    EXPECT_EQ(g_nHelpContext, 320);
}

TEST_F(CMainFrameTest, HelpTopicsOpenTheStartPage) {
    // Opens a page by its path in the help file, whereas F1 asks for a topic number.
    Run(cmd::HelpTopics);
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].page, "files/start.htm");
}

// Without the help file, F1 and "Hilfethemen" tell the clerk in a message box which file is missing
// and where it was looked for, every time, even where other help notices go to the status bar.
TEST_F(CMainFrameTest, AMissingHelpFileIsNamedWithItsFolder) {
    struct Row {
        const char* name;
        std::function<void()> ask;
    };
    // F1 stands there twice because the message must come again on a second try. The last row
    // checks that the calculation topic leads to the same message as the default one.
    const Row rows[] = {
        {"F1", [this] { QTest::keyClick(frame.get(), Qt::Key_F1); }},
        {"F1 again", [this] { QTest::keyClick(frame.get(), Qt::Key_F1); }},
        {"Hilfethemen", [this] { Run(cmd::HelpTopics); }},
        {"F1 with the calculation window shown",
         [this] {
             Run(cmd::Lohnberechnung);
             ShowActive();
             QTest::keyClick(frame.get(), Qt::Key_F1);
         }},
    };
    // Keeps the help file that was set before and puts it back in its destructor. That also runs
    // when an ASSERT in the loop leaves the test early, so later tests find their help file and no
    // sink that points to the dead statusLine.
    struct Restore {
        std::filesystem::path file = platform::ui::applicationHelpFile();
        ~Restore() {
            platform::ui::setHelpNoticeSink({});
            platform::ui::setApplicationHelpFile(file);
        }
    } restore;
    // Neither the folder nor the file is created, so the path is sure to be absent, and the
    // message can be checked for a folder known in advance.
    const std::filesystem::path missing = profileFolder.path() / "Programm" / "Tarvenz.chm";
    platform::ui::setApplicationHelpFile(missing);
    std::vector<std::string> statusLine;
    platform::ui::setHelpNoticeSink([&statusLine](const std::string& text) { statusLine.push_back(text); });
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied for each row, so the size of 1 below means one message per request and not one
        // in total.
        messages.clear();
        row.ask();
        ASSERT_EQ(messages.texts().size(), 1u);
        const std::string text = messages.texts()[0];
        EXPECT_NE(text.find("\"Tarvenz.chm\""), std::string::npos) << text;
        EXPECT_NE(text.find(missing.parent_path().string()), std::string::npos) << text;
    }
    // The notice sink was set for the whole loop; had one of the messages gone there, it would be
    // listed here.
    EXPECT_TRUE(statusLine.empty());
}

TEST_F(CMainFrameTest, TheTitleNamesTheClient) {
    EXPECT_EQ(frame->windowTitle(), "Tarvenza - Moser Bau GmbH");
}

TEST_F(CMainFrameTest, EveryCommandStandsInTheMenuWithItsText) {
    struct Row {
        int id;
        const char* text;
        bool enabledAtStart;
    };
    // Commands whose work is not built yet stay disabled; the report commands wait for their views,
    // the library's commands for its dialogs, the application's for the application.
    const Row rows[] = {
        {57600, "&Neu\tStrg+N", false},
        {700, "&Speichern\tStrg+S", false},
        {701, "&Drucken", false},
        {57606, "D&ruckereinrichtung...", true},
        {32878, "Dienstgebermeldung (L16)...", false},
        {32880, "Lohnkonto...", false},
        {32887, "Dienstnehmerstammdaten...", false},
        {57665, "&Beenden", true},
        {32771, "&Lohn/Gehaltsberechnung...", true},
        {32808, "&Schnellabrechnung aller Dienstnehmer...", false},
        {32975, "&Monat abschließen...", false},
        {32976, "Monat &wieder öffnen...", false},
        {32842, "Jahresbrutto/Jahresnetto...", true},
        {32796, "&Bruttonettoberechnung", false},
        {32797, "&Nettobruttoberechnung", false},
        {32817, "L&ohnsteuertabelle...", false},
        {32861, "&Einkommensteuertabelle...", false},
        {32852, "KFZ - Privatnutzung...", false},
        {32853, "Dienstwohnung...", false},
        {32854, "Zinsersparnis Darlehen...", false},
        {32867, "Lohn- &Gehaltsnebenkosten...", false},
        {32871, "Stock &Options...", false},
        {32823, "Belastungs&prozentsatz...", false},
        {32843, "&Nachversteuerung...", false},
        {32957, "&Jahreslohnkontoerstellung....", false},
        {32886, "&Berechnungsjournal", false},
        {59392, "Symbolleiste", true},
        {59393, "Statuszeile", true},
        {32827, "Beitrags&nachweisung...", false},
        {32881, "&Arbeiter und Angestellte", false},
        {32884, "&Geringfügige", false},
        {32828, "&Dienstgeberabgaben gesamt...", false},
        {32833, "Dienstgeber&abgabenliste...", false},
        {32848, "Dienstgeberabgaben - &Jahresliste...", false},
        {32822, "Dienst&nehmerliste...", false},
        {32816, "Lohn/Gehalts&konto...", false},
        {32820, "&Vorlage  Jahreslohnzettel L16...", false},
        {32836, "&Lohn/Gehaltberechnung...", false},
        {32950, "&SEPA-Überweisungen...", false},
        {32951, "&Zahlungskonten...", false},
        {504, "&Dienstnehmerverwaltung...", false},
        {32840, "&Anwender SV-Beitragsgruppen...", false},
        {32825, "&Mandantenverwaltung...", true},
        {32806, "Mandanten&wechsel...", true},
        {32815, "&Kennwortverwaltung...", true},
        {32831, "&Datenreorganisation...", false},
        {32970, "Ä&nderungsprotokoll...", false},
        {32962, "Änderungsprotokoll &prüfen", false},
        {32971, "Auf&bewahrungsfrist...", false},
        {32781, "&Optionen...", false},
        {57667, "&Hilfethemen", true},
        {57664, "Inf&o über Tarvenza...", false},
        {32892, "&Lohnzetteldatei...", false},
        {32899, "&Nachversteuerung...", false},
        {32896, "Exceldatei...", false},
        {32894, "Lohn&zettel - Nachberechnung...", false},
        {32897, "Von &OEM nach Ansi konvertieren", false},
        {57634, "&Kopieren", false},
        {32906, "&Textdatei...", false},
        {32907, "Exceldatei...", false},
        {513, "&Neu in dieser Version...", false},
    };
    // Read as the constructor left the menu, without a call to UpdateCommands and without
    // registered views, which is why even the journal is disabled in the table. In the texts, &
    // marks the access key and the part after \t is shown as the shortcut.
    const auto menu = MenuBarCommands(*frame);
    std::set<int> listed;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        listed.insert(row.id);
        const auto found = menu.find(row.id);
        ASSERT_NE(found, menu.end());
        EXPECT_EQ(found->second->text().toStdString(), row.text);
        EXPECT_EQ(found->second->isEnabled(), row.enabledAtStart);
    }
    // The loop above finds entries that are missing from the menu. Comparing the two sets also
    // finds entries that are in the menu but not in the table, so a new menu command needs a new
    // row.
    std::set<int> inMenu;
    for (const auto& entry : menu) inMenu.insert(entry.first);
    EXPECT_EQ(inMenu, listed);

    std::vector<std::string> titles;
    // The order of the menus counts here, unlike in the id sets above.
    for (const QAction* top : frame->menuBar()->actions()) titles.push_back(top->text().toStdString());
    EXPECT_EQ(titles, (Strings{"&Datei", "DGM &Bearbeiten", "Be&rechnung", "&Ansicht", "A&uswertungen", "&Drucken",
                               "&Zahlungsverkehr", "&Extras", "&?"}));
}

TEST_F(CMainFrameTest, AcceleratorsReachTheirCommands) {
    // 57634 has two keys, Ctrl+C and Ctrl+Insert, so the check asks whether a key is contained and
    // not whether it is the single one. 57670 has a key but no row in the menu table above.
    const std::pair<int, QKeySequence> keys[] = {
        {57600, QKeySequence(Qt::CTRL | Qt::Key_N)},  {32899, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {700, QKeySequence(Qt::CTRL | Qt::Key_S)},    {701, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {57634, QKeySequence(Qt::CTRL | Qt::Key_C)},  {57634, QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {57670, QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [id, key] : keys) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(frame->GetCommand(id)->shortcuts().contains(key));
    }
}

// The main window's accelerators work while the calculation window, a window of its own, has the
// focus.
TEST_F(CMainFrameTest, AcceleratorsWorkFromTheCalculationWindow) {
    struct Row {
        const char* name;
        QKeySequence key;
        std::string sheetDid;  // the first thing the calculation page is asked
        std::vector<int> helpTopics;
        std::string moduleDid;
    };
    // The sheetDid column names just the first call, as the tests above cover the full sequences.
    // F1 asks nothing of the page, so its entry is empty and the help topic is checked instead.
    const Row rows[] = {
        {"new", QKeySequence(Qt::CTRL | Qt::Key_N), "PromptSave", {}, ""},
        {"save", QKeySequence(Qt::CTRL | Qt::Key_S), "SaveCalculation", {}, ""},
        {"print", QKeySequence(Qt::CTRL | Qt::Key_P), "OnPrintCalculation", {}, ""},
        {"help", QKeySequence(Qt::Key_F1), "", {320}, ""},
        {"open a recalculation project", QKeySequence(Qt::CTRL | Qt::Key_O), "PromptSave", {}, "module open 0"},
    };
    classes.RegisterAll(*frame->GetTabView());
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The last row opens the module's tab; closing the tabs first gives each row the same
        // start whatever the order of the table.
        frame->GetTabView()->CloseReportTabs(true, true);
        classes.log.clear();
        // The command toggles, so it is run only when the window is absent or hidden.
        if (!frame->GetCalcWindow() || !frame->GetCalcWindow()->isVisible()) Run(cmd::Lohnberechnung);
        CTarvFrame* window = frame->GetCalcWindow();
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        sheet->setFocus();
        // With no employee the commands are refreshed into their state for -1. The employee is
        // then set without a refresh, so the key works only if the frame looks at the page again
        // when the key arrives.
        sheet->employeeId = -1;
        frame->UpdateCommands();
        // The clerk chose an employee on the page; nothing has told the main window yet.
        sheet->employeeId = 5;
        sheetLog.clear();
        // A fresh recorder for each row, so the topics of an earlier row do not count.
        platform::ui::HelpRecorder topics;
        // F1 turns 10 into 320 while the calculation window is visible, and that value would stay
        // for later rows.
        g_nHelpContext = 10;
        // The key goes to the widget with the focus, which lies in the calculation window and not
        // in the main window whose shortcut is meant.
        QTest::keySequence(QApplication::focusWidget(), row.key);
        // Guards the later checks: if the key had no effect, sheetLog.front() would read from an
        // empty vector.
        ASSERT_FALSE(sheetLog.empty() && row.helpTopics.empty()) << "the key did nothing";
        if (!row.sheetDid.empty()) {
            EXPECT_EQ(sheetLog.front(), row.sheetDid);
        }
        EXPECT_EQ(topics.topicIds(), row.helpTopics);
        if (!row.moduleDid.empty()) {
            EXPECT_NE(std::find(classes.log.begin(), classes.log.end(), row.moduleDid), classes.log.end());
        }
    }
}

TEST_F(CMainFrameTest, TheToolbarHoldsItsButtonsAndThePeriodBoxes) {
    QToolBar* bar = frame->findChild<QToolBar*>("Standard");
    ASSERT_NE(bar, nullptr);
    std::vector<int> ids;
    // Turns the toolbar into a list of numbers that can be compared in one go: 0 for a separator,
    // 18 for the year box, 19 for the month box, -1 for the mark of a closed month, and the
    // command id for the rest.
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) ids.push_back(0);
        else if (QWidget* box = bar->widgetForAction(action); box == frame->GetYearBox()) ids.push_back(18);
        else if (box == frame->GetMonthBox()) ids.push_back(19);
        else if (action->objectName() == "closedMonthMark") ids.push_back(-1);  // shown while the month is closed
        else ids.push_back(action->data().toInt());
    }
    EXPECT_EQ(ids, (std::vector<int>{57600, 700, 0, 701, 0, 18, 19, -1, 0, 32771, 0, 32796, 32797, 0, 32816, 32817,
                                     32867, 32827, 0, 504, 0, 57664}));
    EXPECT_EQ(frame->GetYearBox()->width(), 80);
    EXPECT_EQ(frame->GetMonthBox()->width(), 110);
}

TEST_F(CMainFrameTest, TheEnablingRulesFollowTheProgramState) {
    classes.RegisterAll(*frame->GetTabView());
    frame->show();
    struct Row {
        const char* name;
        std::function<void()> arrange;
        bool r0, r2, r3, r5;
    };
    // One command per rule whose work exists: help topics, change of client, the journal, new.
    const Row rows[] = {
        {"idle", [] {}, true, true, true, false},
        {"recalculating", [this] { state.calc.SetAufrollung(1); }, true, false, false, false},
        {"calculation window shown", [this] { Run(cmd::Lohnberechnung); }, true, true, true, true},
        {"calculation window on a result page", [this] { sheet->page = 1; }, true, true, true, false},
        {"wage-slip tab open",
         [this] {
             sheet->page = 0;
             frame->GetTabView()->ShowDienstgebermeldung(false, "");
         },
         true, false, true, false},
        {"calculation window hidden",
         [this] {
             frame->GetTabView()->CloseWageSlipTab();
             Run(cmd::Lohnberechnung);
         },
         true, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Undoes what the second row sets. It has to come before arrange(), or that row would lose
        // its recalculation before the checks.
        state.calc.SetAufrollung(0);
        row.arrange();
        EXPECT_EQ(Enabled(cmd::HelpTopics), row.r0);
        EXPECT_EQ(Enabled(cmd::Mandantenwechsel), row.r2);
        EXPECT_EQ(Enabled(cmd::Journal), row.r3);
        // New needs the calculation window on its first page: it is on in the third row, off once
        // page is 1, off again with the wage-slip tab open although page is back at 0, and off
        // when the window is hidden.
        EXPECT_EQ(Enabled(cmd::FileNew), row.r5);
    }
}

TEST_F(CMainFrameTest, AReportCommandOpensItsTabAndThenClosesIt) {
    classes.RegisterAll(*frame->GetTabView());
    frame->show();
    Run(cmd::Lohnberechnung);
    QAction* lohnkonto = frame->GetCommand(cmd::Lohnkonto);
    // Refreshes the commands as well as checking the state, so that the Run below is not ignored.
    ASSERT_TRUE(Enabled(cmd::Lohnkonto));

    sheetLog.clear();
    Run(cmd::Lohnkonto);
    EXPECT_EQ(TabTitles(*frame->GetTabView()), Strings{"Lohnkonto"});
    EXPECT_TRUE(lohnkonto->isChecked());
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    // Opening the report hides the calculation window by the same steps as the command itself:
    // first the question, then the mode. No entry shows a new period or a reset.
    EXPECT_EQ(sheetLog, (Strings{"PromptSave", "SwitchAufrollungMode 1"}));

    Run(cmd::Lohnkonto);
    EXPECT_TRUE(TabTitles(*frame->GetTabView()).empty());
    EXPECT_FALSE(lohnkonto->isChecked());
}

TEST_F(CMainFrameTest, TheJournalCommandGivesTheJournalItsImage) {
    classes.RegisterAll(*frame->GetTabView());
    CVenzaTabView& tabs = *frame->GetTabView();
    Run(cmd::Journal);
    // 11 is the image of a journal that is opened on its own.
    EXPECT_EQ(tabs.GetTabImage(tabs.FindTab("Berechnungsjournal")), 11);
    Run(cmd::Journal);
    EXPECT_EQ(tabs.count(), 0);
    Run(cmd::DgaJahresliste);
    Run(cmd::Journal);
    // The journal was opened second but stands first, and next to the annual list it carries image
    // 20 instead of 11.
    EXPECT_EQ(TabTitles(tabs), (Strings{"Berechnungsjournal", "Dienstgeberabgaben Jahresliste"}));
    EXPECT_EQ(tabs.GetTabImage(0), 20);
}

TEST_F(CMainFrameTest, TheSvReportsOpenUnderTheirHelpTopicAndGiveItBack) {
    classes.RegisterAll(*frame->GetTabView());
    frame->show();
    Run(cmd::Lohnberechnung);
    int contextWhileOpening = 0;
    // Takes the place of the view that RegisterAll entered, so it must come after that call. It
    // reads the help context at the one moment that matters, while the view is being created.
    frame->GetTabView()->SetViewClass(ReportTab::BeitragsgrundlagenAA,
                                      [&](ReportTab report, const TabCreateContext&) -> QWidget* {
                                          contextWhileOpening = g_nHelpContext;
                                          return new RecordingReportView(report, classes.log);
                                      });
    sheetLog.clear();
    Run(cmd::BeitragsgrundlagenAA);
    EXPECT_EQ(contextWhileOpening, 430);
    // The context was 690 before the report, as the calculation window was shown. It ends at 10
    // because opening the report has hidden that window.
    EXPECT_EQ(g_nHelpContext, 10);
    EXPECT_EQ(sheetLog, (Strings{"PromptSave", "SwitchAufrollungMode 1"}));
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());

    // The contribution statement hides the window without asking to save; a recalculation is left.
    Run(cmd::Lohnberechnung);
    sheetLog.clear();
    Run(cmd::Beitragsnachweis);
    EXPECT_EQ(sheetLog, Strings{"SwitchAufrollungMode 1"});
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    EXPECT_EQ(TabTitles(*frame->GetTabView()), Strings{"SV - Beitragsnachweis"});
}

TEST_F(CMainFrameTest, ThePeriodBoxesRestWhileTheStatementOrTheWageSlipModuleIsOpen) {
    classes.RegisterAll(*frame->GetTabView());
    CVenzaTabView& tabs = *frame->GetTabView();
    // Checks on each call that the two boxes agree, so one answer can speak for both.
    const auto boxesEnabled = [this] {
        EXPECT_EQ(frame->GetMonthBox()->isEnabled(), frame->GetYearBox()->isEnabled());
        return frame->GetMonthBox()->isEnabled();
    };
    EXPECT_TRUE(boxesEnabled());
    // Three reasons to rest are tried one at a time: the contribution statement, the wage-slip
    // module and a direct hold. Each is taken away before the next, and the boxes must wake up
    // when it goes.
    Run(cmd::Beitragsnachweis);
    EXPECT_FALSE(boxesEnabled());
    tabs.CloseReportTabs(true, true);
    EXPECT_TRUE(boxesEnabled());
    tabs.ShowDienstgebermeldung(false, "");
    EXPECT_FALSE(boxesEnabled());
    tabs.CloseWageSlipTab();
    frame->HoldPeriodBoxes(true);
    EXPECT_FALSE(boxesEnabled());
    frame->HoldPeriodBoxes(false);
    EXPECT_TRUE(boxesEnabled());
}

TEST_F(CMainFrameTest, TheModuleOpensFromTheMenuAfterTheCalculationAndTheReportsGo) {
    classes.RegisterAll(*frame->GetTabView());
    CVenzaTabView& tabs = *frame->GetTabView();
    platform::grid::ScriptedFileChooser chooser;
    // Run twice to create the window and hide it again; the reports opened next would hide it
    // anyway, and it has to exist for the show() below.
    Run(cmd::Lohnberechnung);
    Run(cmd::Lohnberechnung);
    Run(cmd::Journal);
    Run(cmd::Lohnkonto);
    // The calculation window shown over both reports (its command would close the account).
    frame->GetCalcWindow()->show();
    ASSERT_EQ(TabTitles(tabs), (Strings{"Berechnungsjournal", "Lohnkonto"}));
    classes.log.clear();

    // Cancelled: the calculation window and the reports are gone all the same.
    Run(cmd::ImportLohnzettel);
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    EXPECT_EQ(TabTitles(tabs), Strings{});
    ASSERT_EQ(chooser.requests().size(), 1u);
    EXPECT_EQ(chooser.requests()[0].mode, platform::grid::FileRequest::Mode::Open);
    EXPECT_EQ(chooser.requests()[0].filter, "Alle Dateien (*.*);;ASC Dateien (*.asc);;Text Dateien (*.txt)");
    // The tabs are closed from the last to the first: Lohnkonto stood behind the journal and goes
    // before it.
    EXPECT_EQ(classes.log, (Strings{"Lohnkonto closed", "Berechnungsjournal closed"}));

    classes.log.clear();
    chooser.queueAnswer("/daten/lohnzettel.txt");
    Run(cmd::ImportLohnzettel);
    EXPECT_EQ(TabTitles(tabs), Strings{"Dienstgebermeldung"});
    // The module has to be initialised before it gets the file.
    EXPECT_EQ(classes.log, (Strings{"module init", "module import /daten/lohnzettel.txt"}));
    // With the module open, neither import nor project can be started again; both need the tab
    // closed first.
    EXPECT_FALSE(Enabled(cmd::ImportLohnzettel));
    EXPECT_FALSE(Enabled(cmd::OpenNachversteuerung));

    tabs.CloseWageSlipTab();
    classes.log.clear();
    Run(cmd::OpenNachversteuerung);
    // A project opened from the menu reaches the module by the same way as an import, with another
    // call after the init.
    EXPECT_EQ(classes.log, (Strings{"module init", "module open 0"}));
}

TEST_F(CMainFrameTest, TheModuleCommandsReachTheModule) {
    classes.moduleHasData = true;
    classes.RegisterAll(*frame->GetTabView());
    frame->GetTabView()->ShowDienstgebermeldung(false, "");
    ASSERT_NE(classes.module, nullptr);
    platform::grid::ScriptedFileChooser chooser;
    // One answer is queued, for the row that imports a workbook. A further file question from
    // another row would find no answer.
    chooser.queueAnswer("/daten/mappe.xlsx");
    struct Row {
        int id;
        Strings log;
    };
    // The order inside a row matters: the recalculation runs before its output tab 1 is shown,
    // while the workbook import switches to output tab 0 before it reads the file.
    const Row rows[] = {
        {cmd::LohnzettelNachberechnung, {"module recalc", "module output tab 1"}},
        {cmd::OemToAnsi, {"module oem"}},
        {cmd::Copy, {"module copy"}},
        {cmd::SaveAsText, {"module text"}},
        {cmd::SaveAsExcel, {"module excel"}},
        {cmd::ImportExcel, {"module output tab 0", "module workbook /daten/mappe.xlsx"}},
        {cmd::Save, {"module save"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        classes.log.clear();
        ASSERT_TRUE(Enabled(row.id));
        Run(row.id);
        EXPECT_EQ(classes.log, row.log);
    }
    // The first request made to the chooser has to be the one for the workbook, so the rows before
    // it asked for no file.
    EXPECT_EQ(chooser.requests().at(0).filter, "Excel Mappe (*.xls *.xlsx)");

    // Printing waits for the wage slip; F1 asks for the module's topic.
    classes.log.clear();
    EXPECT_FALSE(Enabled(cmd::Print));
    // Nothing but this flag changes between the two checks, so Print depends on the wage slip
    // being the page on show.
    classes.module->showsWageSlip = true;
    ASSERT_TRUE(Enabled(cmd::Print));
    Run(cmd::Print);
    EXPECT_EQ(classes.log, Strings{"module print"});
    Run(cmd::Help);
    EXPECT_EQ(help.topicIds(), std::vector<int>{2000});
}

TEST_F(CMainFrameTest, TheBenefitCommandsAskTheModuleFirst) {
    int calls = 0;
    BenefitDialogFunctions dialogs;
    // The comma expression counts the call and then returns -1.0. The counter is what the test
    // needs; no real dialog opens.
    dialogs.QELShowKfzModal = [&](int, int, double*, bool) { return ++calls, -1.0; };
    dialogs.QELShowWohnungModal = [&](int, bool) { return ++calls, -1.0; };
    // Puts the counting functions in place of the dialogs for as long as this object lives.
    ScopedBenefitDialogs scoped(std::move(dialogs));
    classes.moduleHasData = true;
    classes.RegisterAll(*frame->GetTabView());
    frame->GetTabView()->ShowDienstgebermeldung(false, "");
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken);
        classes.module->viewCommandsTaken = taken;
        classes.log.clear();
        calls = 0;
        Run(cmd::KfzPrivatnutzung);
        Run(cmd::Dienstwohnung);
        EXPECT_EQ(classes.log, (Strings{"module command 32852", "module command 32853"}));
        // The module is asked in both rounds, as the log shows. If it takes the command, no dialog
        // may follow; if it declines, both commands open theirs, which makes 2 calls.
        EXPECT_EQ(calls, taken ? 0 : 2);
    }
}

TEST_F(CMainFrameTest, AModuleWhoseSaveFailsStaysAndTheCommandStops) {
    classes.moduleHasData = true;
    classes.moduleChanged = true;
    classes.RegisterAll(*frame->GetTabView());
    CVenzaTabView& tabs = *frame->GetTabView();
    tabs.ShowDienstgebermeldung(false, "");
    classes.module->saveSucceeds = false;
    // Four commands that would have to close the module first. The clerk answers yes, the save
    // fails, and the command must give up with the tab still there.
    for (const int id : {cmd::Journal, cmd::Lohnkonto, cmd::DgaJahresliste, cmd::Lohnberechnung}) {
        SCOPED_TRACE(id);
        messages.queueAnswer(IDYES);
        Run(id);
        EXPECT_EQ(TabTitles(tabs), Strings{"Dienstgebermeldung"});
        // The window pointer can be null, since the calculation command is also stopped before it
        // creates the window.
        EXPECT_FALSE(frame->GetCalcWindow() != nullptr && frame->GetCalcWindow()->isVisible());
    }
    // One question per command: a failed save is not asked about a second time.
    EXPECT_EQ(messages.texts().size(), 4u);
    messages.queueAnswer(IDYES);
    // The same refusal has to reach the two other ways out, closing the other reports and closing
    // the main window. A close() that returned true would lose the changes.
    EXPECT_FALSE(tabs.CloseOtherReports());
    messages.queueAnswer(IDYES);
    frame->show();
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());

    // A save that works lets the command go on.
    classes.module->saveSucceeds = true;
    messages.queueAnswer(IDYES);
    Run(cmd::Lohnkonto);
    EXPECT_EQ(TabTitles(tabs), Strings{"Lohnkonto"});
}

TEST_F(CMainFrameTest, AChangeOfClientKeepsOrReplacesClientAndDatabase) {
    struct Row {
        const char* name;
        std::optional<std::pair<int, MandantRecord>> login;
        std::set<int> broken;
        int number;
        std::string title;
        int openDatabase;
        Strings log;
        Strings messages;
    };
    // The names are given in a single-byte encoding, where \xe4 is the letter ä, and come out as
    // UTF-8 in title and message. The literal is split after \xe4 because the following c is a hex
    // digit and would be read as part of the escape.
    const Row rows[] = {
        {"login cancelled", std::nullopt, {}, 7, "Orvelle - Tarvenza - Moser Bau GmbH", 7, {"save 7", "login"}, {}},
        {"the same client with a new name", std::pair{7, MakeMandant(7, "Moser Bau KG")}, {}, 7,
         "Orvelle - Tarvenza - Moser Bau KG", 7, {"save 7", "login"}, {}},
        {"another client", std::pair{8, MakeMandant(8, "B\xe4" "ckerei Huber")}, {}, 8,
         "Orvelle - Tarvenza - Bäckerei Huber", 8, {"save 7", "login", "close", "open 8", "load 8"}, {}},
        {"another client whose database fails", std::pair{8, MakeMandant(8, "B\xe4" "ckerei Huber")}, {8}, 7,
         "Orvelle - Tarvenza - Moser Bau GmbH", 7, {"save 7", "login", "close", "open 8", "close", "open 7"},
         {"Die Datenbank des Mandanten Bäckerei Huber konnte nicht geöffnet werden.\n"
          "Der Mandant Moser Bau GmbH bleibt gewählt."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own state, messages and frame, as a successful login changes client
        // and database for good.
        ScriptedProgramState client;
        platform::ui::ScriptedMessages answers;
        CMainFrame main(client, [] { return kToday; });
        // Without a queued login the dialog counts as cancelled. The title still changes to its
        // longer form in that row, while client and database stay.
        if (row.login) client.QueueLogin(row.login->first, row.login->second);
        client.brokenDatabases = row.broken;
        main.GetCommand(cmd::Mandantenwechsel)->trigger();
        EXPECT_EQ(client.number, row.number);
        EXPECT_EQ(client.mandant.Id, row.number);
        EXPECT_EQ(main.windowTitle().toStdString(), row.title);
        EXPECT_EQ(client.openDatabase, row.openDatabase);
        // The log shows the order that protects the old client: its data are saved before the
        // login, and its database is closed only for a different number. If opening 8 fails, 7 is
        // opened again; "load 8" appears only after a successful open.
        EXPECT_EQ(client.log, row.log);
        EXPECT_EQ(answers.texts(), row.messages);
    }
}

TEST_F(CMainFrameTest, AChangeOfClientWithNoDatabaseLeftEndsTheProgram) {
    ShowActive();
    state.QueueLogin(8, MakeMandant(8, "Bauer KG"));
    // Client 7 is the one in force at the start. With both broken, the attempt with 8 fails and so
    // does the way back to 7.
    state.brokenDatabases = {7, 8};
    Run(cmd::Mandantenwechsel);
    // The first message still speaks of the old client staying; the second follows once reopening
    // it has failed as well, and then the window closes.
    EXPECT_EQ(messages.texts(), (Strings{"Die Datenbank des Mandanten Bauer KG konnte nicht geöffnet werden.\n"
                                         "Der Mandant Moser Bau GmbH bleibt gewählt.",
                                         "Datenbank konnte nicht geprüft werden\nProgramm wird beendet"}));
    EXPECT_FALSE(state.IsDatabaseOpen());
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(CMainFrameTest, AChangeOfClientClosesTheReportsAndResetsTheCalculationPage) {
    classes.RegisterAll(*frame->GetTabView());
    frame->show();
    Run(cmd::Journal);
    Run(cmd::Lohnkonto);
    // This closes the Lohnkonto tab again, so the journal and the calculation window are what the
    // change of client finds open.
    Run(cmd::Lohnberechnung);
    state.QueueLogin(8, MakeMandant(8, "Bauer KG"));
    sheetLog.clear();
    Run(cmd::Mandantenwechsel);
    EXPECT_EQ(frame->GetTabView()->count(), 0);
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    // The first two entries are the hiding of the window. From the second PromptSave up to the
    // last mode switch it is the sequence of a change of year, with the period kept at 3/2023. One
    // more reset and load of the employees end it.
    EXPECT_EQ(sheetLog, (Strings{"PromptSave", "SwitchAufrollungMode 1", "PromptSave", "ResetInputs 1",
                                 "LoadEmployeeList", "SwitchAufrollungMode 1", "SetPeriod 3/2023", "SetActivePage 0",
                                 "SwitchAufrollungMode 1", "ResetInputs 1", "LoadEmployeeList"}));
    EXPECT_EQ(frame->windowTitle(), "Orvelle - Tarvenza - Bauer KG");
}

TEST_F(CMainFrameTest, ClosingAsksToSaveAChangedRecalculationProject) {
    struct Row {
        const char* name;
        bool hasData, changed;
        std::optional<int> answer;
        bool saved;
    };
    // The question needs both flags: data in the module and a change to it. Either of them alone
    // lets the window close without a word.
    const Row rows[] = {
        {"changed, saved", true, true, IDYES, true},
        {"changed, not saved", true, true, IDNO, false},
        {"unchanged", true, false, std::nullopt, false},
        {"nothing imported", false, true, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ViewClasses views;
        views.moduleHasData = row.hasData;
        views.moduleChanged = row.changed;
        platform::ui::ScriptedMessages answers;
        // The rows without an answer expect no question; the count of messages below would show
        // one.
        if (row.answer) answers.queueAnswer(*row.answer);
        CMainFrame main(state, [] { return kToday; });
        // Only the module's view is registered, as no other report is opened here.
        main.GetTabView()->SetViewClass(ReportTab::Dienstgebermeldung, views.Module());
        main.GetTabView()->ShowDienstgebermeldung(false, "");
        main.show();
        // Closing succeeds in all four rows. Answering no drops the changes but does not hold the
        // window; only a failed save does that, as tested above.
        EXPECT_TRUE(main.close());
        EXPECT_FALSE(main.isVisible());
        EXPECT_EQ(answers.texts().size(), row.answer ? 1u : 0u);
        if (row.answer) {
            EXPECT_EQ(answers.texts()[0], "In der Nachversteuerung wurden Änderungen durchgeführt.\n"
                                          "Aktuelle Änderungen speichern?");
            EXPECT_EQ(answers.shown()[0].style, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
        }
        EXPECT_EQ(std::count(views.log.begin(), views.log.end(), "module save"), row.saved ? 1 : 0);
    }
}

TEST_F(CMainFrameTest, ClosingLetsTheCalculationPageAskToSave) {
    Run(cmd::Lohnberechnung);
    sheetLog.clear();
    EXPECT_TRUE(frame->close());
    // Unlike hiding the calculation window, closing the program does not switch the page back to a
    // mode afterwards: the question is the single entry.
    EXPECT_EQ(sheetLog, Strings{"PromptSave"});
}

TEST_F(CMainFrameTest, TheLayoutOfTheBarsIsKeptForTheNextStart) {
    frame->show();
    Run(cmd::ViewToolbar);
    EXPECT_FALSE(frame->GetCommand(cmd::ViewToolbar)->isChecked());
    // The layout is written to the profile when the window closes, so the next frame must be built
    // after this line. Both use the fixture's temporary profile folder.
    EXPECT_TRUE(frame->close());
    CMainFrame next(state, [] { return kToday; });
    next.show();
    // A child of a hidden window counts as invisible too, so next has to be shown before this says
    // anything about the toolbar.
    EXPECT_FALSE(next.findChild<QToolBar*>("Standard")->isVisible());
    EXPECT_FALSE(next.GetCommand(cmd::ViewToolbar)->isChecked());
    EXPECT_TRUE(next.GetCommand(cmd::ViewStatusBar)->isChecked());
}

TEST_F(CMainFrameTest, TheContextMenuOffersItsCommandsAsTheyStand) {
    classes.RegisterAll(*frame->GetTabView());
    // The menu has the frame as its parent and is deleted here first; Qt then takes it off the
    // parent's list, so it is not deleted twice.
    std::unique_ptr<QMenu> menu(frame->BuildContextMenu(frame.get()));
    Strings texts;
    std::vector<bool> enabled;
    for (const QAction* item : menu->actions()) {
        texts.push_back(item->text().toStdString());
        enabled.push_back(item->isEnabled());
    }
    EXPECT_EQ(texts, (Strings{"Kopieren", "Lohn- Gehaltsberechnung...", "Dienstnehmerverwaltung...",
                              "&Lohn/Gehaltsberechnungsjournal...", "&Schnellabrechnung aller Dienstnehmer...",
                              "Optionen..."}));
    // Entries 1 and 3, calculation and journal, are enabled. The journal is so because its view
    // was registered above.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true, false, false}));

    // Index 3 is the journal in the list of texts. Triggering the entry must do the same as the
    // command in the menu bar.
    menu->actions()[3]->trigger();
    EXPECT_EQ(TabTitles(*frame->GetTabView()), Strings{"Berechnungsjournal"});
}

// A report of one page frame and one row.
class OneRowReport : public CLLPrint {
public:
    using CLLPrint::CLLPrint;

protected:
    // Stops without output if the preparation fails. The title is defined before Print(), as the
    // header of the page needs it, and the row is sent only if Print() returned 0.
    void RunReport(int type, platform::report::ReportJob& job, QWidget* window, int) override {
        if (!CommonPreparation(job, window, type, {})) return;
        job.DefineVariable("Titel", "Lohn/Gehaltsabrechnung");
        if (job.Print() != 0) return;
        job.DefineField("BemCol1", "Gehalt");
        job.PrintFields();
    }
};

TEST_F(CMainFrameTest, APdfFileChosenInThePrinterSetUpTakesTheNextPrint) {
    platform::ui::ApplicationPrinter& printer = platform::ui::ApplicationPrinter::instance();
    // The printer choice belongs to the whole program, not to the fixture. It is kept here and put
    // back at the end, or later tests would print into a file in a deleted folder.
    const platform::ui::PrinterChoice before = printer.Choice();
    const auto pdf = profileFolder.path() / "Ausdruck.pdf";
    WhenDialogShown setUp(platform::ui::PrinterSetupDialog::staticMetaObject, [&pdf](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Druckereinrichtung");
        auto* printers = dialog.findChild<QComboBox*>("printerBox");
        auto* file = dialog.findChild<QLineEdit*>("pdfFileEdit");
        auto* ok = dialog.findChild<QPushButton*>("okButton");
        // An ASSERT in the callback leaves the callback alone; the test goes on and meets the
        // unset PDF file below.
        ASSERT_TRUE(printers && file && ok);
        printers->setCurrentIndex(printers->findText("In PDF-Datei drucken"));
        // Checked between choosing the entry and typing the file, the one moment when OK has to be
        // disabled. The click further down works only if the typed name has enabled it.
        EXPECT_FALSE(ok->isEnabled()) << "a PDF entry needs its file";
        QTest::keyClicks(file, QString::fromStdString(pdf.string()));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    Run(cmd::PrintSetup);
    // If the dialog had not been shown, the checks in the callback would have been skipped without
    // a failure.
    EXPECT_TRUE(setUp.ran());
    EXPECT_EQ(printer.Choice().pdfFile, pdf);

    TSpread grid;
    grid.setColumnCount(2);
    grid.setRowCount(3);
    grid.setValue(1, 1, "Dienstnehmerliste");
    EXPECT_TRUE(grid.print("Dienstnehmerliste", platform::grid::GridPrintFormat{}));
    // The grid must go straight to the chosen file, with no dialog left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(pageLines(pdf, 1), Strings{"Dienstnehmerliste"});

    // A report after it goes to the same file, also without a dialog.
    TempFolder vorlagen;
    // A small template with the names the report fills: Titel in the header and BemCol1 as the one
    // column, whose caption becomes a line of its own in the output.
    vorlagen.write("tzabr.lst", R"(<report version="1"><page/><header><line>${Titel}</line></header>
        <table><column field="BemCol1" caption="Bezeichnung" width="1*"/></table></report>)");
    // The template folder is a global, too, and is emptied again at the end, since vorlagen is
    // deleted with this test.
    g_strVorlagenDir = vorlagen.path().string();
    OneRowReport(CLLPrint::EngineJobs(), g_Calc, g_CurrentMandant).Print(frame.get(), CLLPrint::kAbrechnung, nullptr, 1, 0);
    EXPECT_EQ(messages.texts(), Strings{});
    // Page 1 now holds the report's three lines and no longer the grid's: title, column caption
    // and the one row. The second print has replaced the content of the file.
    EXPECT_EQ(pageLines(pdf, 1), (Strings{"Lohn/Gehaltsabrechnung", "Bezeichnung", "Gehalt"}));
    g_strVorlagenDir.clear();
    printer.SetChoice(before);
}
