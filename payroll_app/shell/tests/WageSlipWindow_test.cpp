// The wage-slip module's import grid and additional-tax dialog in the main window: the window as
// their host moves its own period boxes and answers its own command.
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/WageSlipWindow.h"
#include "payroll_app/shell/tests/ShellTestSupport.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/CHinzurechnung.h"
#include "payroll_app/wage_slips/tests/ImportViewTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Profile.h"
#include "platform/ui/testing/WhenDialogShown.h"

namespace {

using H = CHinzurechnung;
using platform::ui::testing::WhenDialogShown;

// Four slips: a whole year, half a year, an empty period and a whole year again.
CDGMIO FourSlips() {
    // Periods are written as day and month without a year: 0107 to 3112 runs from 1 July to 31
    // December, and 0000 stands for no date.
    return MakeImportIo({{"1234010180", "Berger Anna", "0101", "3112", 24000.0},
                         {"2345020281", "Huber Karl", "0107", "3112", 12000.0},
                         {"3456030382", "Leer Otto", "0000", "0000", 1000.0},
                         {"4567040483", "Wolf Eva", "0101", "3112", 30000.0}});
}

// Over the main window, whose calculator is g_Calc.
class GlobalCalcState : public ScriptedProgramState {
public:
    // The base class brings a calculator of its own. Returning g_Calc instead makes the frame work
    // on the same object that the test sets and checks.
    CTarvCalc& Calc() override { return g_Calc; }
};

// Filling the import grid has to move the frame's year and month boxes and g_Calc, yet must not
// set off what the window does when a user changes the period. The three logs are the evidence:
// any reaction of a report view, a calculation sheet or the program state would leave an entry.
TEST(CDGMImportViewFrame, FillMovesThePeriodBoxesWithoutTheWindowsPeriodHandling) {
    TempFolder profile;
    platform::ui::Profile::setStorageFolder(profile.path());
    platform::ui::Profile::setApplicationProfile("Orvelle", "Tarvenza");
    platform::ui::ScriptedMessages messages;
    GlobalCalcState state;
    // Starts at May 2017 so that the move to January 2010 changes both the year and the month.
    g_Calc.SetAbrechnungsjahr(2017);
    g_Calc.SetAbrechnungsmonat(5);
    std::vector<std::string> sheetLog;
    // Before the frame: its report views write into this log while the frame takes them down.
    ViewClasses classes;
    CMainFrame frame(state, [] { return QDate(2017, 5, 15); });
    frame.SetSheetFactory([&](QWidget* parent) -> CalculationSheet* { return new RecordingSheet(parent, sheetLog); });
    classes.RegisterAll(*frame.GetTabView());
    // Opens views and sheets first; with none open, the logs would stay empty whatever the fill
    // did.
    frame.GetCommand(cmd::Journal)->trigger();
    frame.GetCommand(cmd::Lohnberechnung)->trigger();
    frame.GetCommand(cmd::Lohnberechnung)->trigger();
    // Opening them may have written entries of its own, so the logs are emptied just before the
    // part under test.
    classes.log.clear();
    sheetLog.clear();
    state.log.clear();

    CDGMIO io = FourSlips();
    WageSlipWindow host(frame);
    CDGMImportView view(&host);
    view.OnInitialUpdate();
    view.FillEmployer(io, 1);
    EXPECT_EQ(frame.GetYearBox()->currentText(), "2010");
    // The box counts from 0 and the calculator from 1, so index 0 and Monat 1 both mean January.
    EXPECT_EQ(frame.GetMonthBox()->currentIndex(), 0);
    EXPECT_EQ(g_Calc.Jahr, 2010);
    EXPECT_EQ(g_Calc.Monat, 1);
    EXPECT_EQ(classes.log, std::vector<std::string>{});
    EXPECT_EQ(sheetLog, std::vector<std::string>{});
    EXPECT_EQ(state.log, std::vector<std::string>{});
}

// Follows the command from registration to the closed dialog. The frame and the dialog get the
// same fixed day, so the expected year does not depend on the clock.
TEST(HinzurechnungCommand, OpensFromTheMainWindowWithItsHelpContext) {
    ScriptedProgramState state;
    CMainFrame frame(state, [] { return QDate(2011, 3, 1); });
    QAction* command = frame.GetCommand(cmd::Nachversteuerung);
    ASSERT_NE(command, nullptr);
    RegisterNachversteuerungDialog(frame, state.calc, [] { return QDate(2011, 3, 1); });
    // The enabled state is refreshed after the registration, so that it reflects the dialog now
    // tied to the command.
    frame.UpdateCommands();
    EXPECT_TRUE(command->isEnabled());

    // Has to exist before the dialog opens, since F1 is pressed while it is open.
    platform::ui::HelpRecorder help;
    int contextWhileOpen = 0;
    std::string year;
    WhenDialogShown shown(H::staticMetaObject, [&](QDialog& d) {
        // Copied while the dialog is open, because the global changes again on closing: 330
        // inside, 10 afterwards.
        contextWhileOpen = g_nHelpContext;
        // The cast holds because the watcher was given the class H to wait for.
        year = static_cast<H&>(d).YearBox().currentText().toStdString();
        QTest::keyClick(&d, Qt::Key_F1);
    });
    command->trigger();
    EXPECT_TRUE(shown.ran());
    EXPECT_EQ(contextWhileOpen, 330);
    EXPECT_EQ(g_nHelpContext, 10);
    EXPECT_EQ(year, "2011");
    EXPECT_EQ(help.topicIds(), std::vector<int>{245});
}

}  // namespace
