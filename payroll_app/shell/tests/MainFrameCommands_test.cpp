/*
 * Drives the main window's commands as the menu would and checks what reaches the calculation
 * sheet, the report tabs, the program state and the message boxes. One fixture builds a real
 * CMainFrame over a scripted state, and its factory hands out a RecordingSheet that writes into a
 * shared string log, so the tests compare call sequences rather than screens. Library dialogs are
 * replaced for a scope by fake functions; other dialogs come in as callbacks, which can also look
 * at the frame at the moment a dialog would be open. Tests that use the sheet open the calculation
 * window first, since the sheet pointer is null before that.
 */
#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include "payroll_app/core/ui/BenefitDialogs.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/ShellTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Profile.h"

namespace {

// The library's dialogs with one of them faked.
template <class F>
BenefitDialogFunctions With(F BenefitDialogFunctions::*member, F fake) {
    // The other members keep the values a default-constructed BenefitDialogFunctions has, so a
    // test replaces just the dialog it is about.
    BenefitDialogFunctions functions;
    functions.*member = std::move(fake);
    return functions;
}

using Strings = std::vector<std::string>;

// The main window with a recording calculation sheet, for the commands' handlers.
class MainFrameCommandsTest : public ::testing::Test {
protected:
    MainFrameCommandsTest() {
        // The profile is pointed at the temporary folder before the frame is built, so profile
        // access during its construction already goes there.
        platform::ui::Profile::setStorageFolder(profileFolder.path());
        platform::ui::Profile::setApplicationProfile("Orvelle", "Tarvenza");
        frame = std::make_unique<CMainFrame>(state, [] { return QDate(2023, 3, 14); });
        // The pointer kept here is a plain view of the sheet handed to the frame; the fixture
        // never deletes it.
        frame->SetSheetFactory([this](QWidget* parent) -> CalculationSheet* {
            sheet = new RecordingSheet(parent, sheetLog);
            return sheet;
        });
        frame->show();
    }

    // As the menu does: the command's state is brought up to date before it can be chosen.
    void Run(int id) {
        // The tests look at the effects on the next line, so the handler must have finished when
        // trigger() returns.
        frame->UpdateCommands();
        frame->GetCommand(id)->trigger();
    }

    // Refreshes first as well, so that a period or sheet field changed just before the call counts
    // in the answer.
    bool Enabled(int id) {
        frame->UpdateCommands();
        return frame->GetCommand(id)->isEnabled();
    }

    // Whatever opening writes to the sheet log is dropped, so a test's expected sequence starts
    // with its own first action. A failing ASSERT_TRUE leaves this helper only, not the calling
    // test.
    void ShowCalcWindow() {
        Run(cmd::Lohnberechnung);
        ASSERT_TRUE(frame->GetCalcWindow()->isVisible());
        sheetLog.clear();
    }

    // Takes the month first, while the library's dialogs get the year first: SetPeriod(5, 2002)
    // reaches them as (2002, 5).
    void SetPeriod(int month, int year) {
        state.calc.SetAbrechnungsjahr(year);
        state.calc.SetAbrechnungsmonat(month);
    }

    TempFolder profileFolder;
    platform::ui::ScriptedMessages messages;
    ScriptedProgramState state;
    // The views of the report tabs log here; they go before it.
    ViewClasses classes;
    std::vector<std::string> sheetLog;
    // Null until the frame asks the factory for a sheet, so code that may run before the window
    // was opened has to check it.
    RecordingSheet* sheet = nullptr;
    // Declared last and so destroyed first: the state it was built on and the log its sheet writes
    // to must outlive it.
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace

TEST_F(MainFrameCommandsTest, TheDirectionSwitchesThroughTheSheet) {
    ShowCalcWindow();
    Run(cmd::Nettobrutto);
    EXPECT_EQ(frame->GetCalcDirection(), 0);
    EXPECT_TRUE(frame->GetCommand(cmd::Nettobrutto)->isChecked());
    Run(cmd::Nettobrutto);  // already net to gross: the sheet is not told twice
    Run(cmd::Bruttonetto);
    EXPECT_EQ(frame->GetCalcDirection(), 1);
    // Three commands give two entries, because an entry stands for a real change of direction.
    EXPECT_EQ(sheetLog, (Strings{"SetCalcDirection 0", "SetCalcDirection 1"}));
}

TEST_F(MainFrameCommandsTest, SavePrintAndTheAnnualViewWorkOnTheSheet) {
    ShowCalcWindow();
    EXPECT_FALSE(Enabled(cmd::Save));  // no employee chosen
    sheet->employeeId = 4;
    Run(cmd::Save);
    // With dlgClear set, a save also resets the page: the first save logs SaveCalculation alone,
    // this second one SaveCalculation and then ResetInputs 1.
    state.options.dlgClear = 1;
    Run(cmd::Save);
    Run(cmd::Print);
    // The command is a toggle: this run shows the annual view and the next one goes back with
    // ShowMonthlyView.
    Run(cmd::Jahresbrutto);
    EXPECT_TRUE(frame->GetCommand(cmd::Jahresbrutto)->isChecked());
    EXPECT_FALSE(Enabled(cmd::Save));  // the pay-line grid is hidden in the annual view
    Run(cmd::Jahresbrutto);
    // Print chooses its target by the sheet's page: the earlier run reached OnPrintCalculation,
    // with page 1 it is OnPrintPage.
    sheet->page = 1;
    Run(cmd::Print);
    EXPECT_EQ(sheetLog, (Strings{"SaveCalculation", "SaveCalculation", "ResetInputs 1", "OnPrintCalculation",
                                 "ShowAnnualView", "ShowMonthlyView", "OnPrintPage"}));
}

TEST_F(MainFrameCommandsTest, ACommandWhoseRunnerIsNotHandedInIsDisabled) {
    const int handedIn[] = {cmd::Schnellabrechnung, cmd::Jahreslohnkonto, cmd::Optionen, cmd::Belastungsprozentsatz,
                            cmd::PrintPayslips,     cmd::Datenreorganisation, cmd::Dienstnehmerverwaltung};
    for (int id : handedIn) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Enabled(id));
        // An empty runner is enough, because the command's state depends on one being present and
        // not on what it does.
        frame->SetApplicationCommand(id, [] {});
        EXPECT_TRUE(Enabled(id));
    }

    struct Row {
        const char* name;
        int id, year;
        bool fakeLibrary, ownTables;
        bool enabled;
    };
    // For the tax tables the year decides which dialog counts. In 2002 it is the library's, and an
    // own dialog does not make up for its absence; in 2001 it is the own one, and the library does
    // not help.
    const Row rows[] = {
        {"wage-tax table 2002 without library", cmd::Lohnsteuertabelle, 2002, false, true, false},
        {"wage-tax table 2002 with library", cmd::Lohnsteuertabelle, 2002, true, false, true},
        {"wage-tax table 2001 without own dialog", cmd::Lohnsteuertabelle, 2001, true, false, false},
        {"income-tax table 2001 with own dialog", cmd::Einkommensteuertabelle, 2001, false, true, true},
        {"company car without library", cmd::KfzPrivatnutzung, 2018, false, false, false},
        {"company car with library", cmd::KfzPrivatnutzung, 2018, true, false, true},
        {"incidental costs with library", cmd::Nebenkosten, 2018, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // In the rows without the library the functions stay at their defaults, which has to leave
        // the command disabled.
        BenefitDialogFunctions functions;
        if (row.fakeLibrary) {
            functions.QELShowLohnsteuerrechnerModal = [](int, int) { return 0; };
            functions.QELShowEStrechnerModal = [](int, int) { return 0; };
            functions.QELShowKfzModal = [](int, int, double*, bool) { return -1.0; };
            functions.QELShowNebenkostenModal = [](int, int, int, bool) { return 0; };
        }
        ScopedBenefitDialogs library(functions);
        // The frame is shared by all rows, so nullptr is passed to take away dialogs an earlier
        // row set. The explicit std::function gives both branches of the conditional a common
        // type, which a bare lambda and nullptr lack.
        frame->SetOwnTaxTableDialogs(row.ownTables ? std::function<void()>([] {}) : nullptr,
                                     row.ownTables ? std::function<void()>([] {}) : nullptr);
        SetPeriod(3, row.year);
        EXPECT_EQ(Enabled(row.id), row.enabled);
    }
}

TEST_F(MainFrameCommandsTest, TheTaxTablesChooseTheLibraryOrTheOwnDialogByYear) {
    Strings calls;
    // The template argument is written out because F would otherwise be deduced twice, as the
    // member's type and as the lambda's own type, and the call would not compile.
    ScopedBenefitDialogs library(With<decltype(BenefitDialogFunctions{}.QELShowLohnsteuerrechnerModal)>(&BenefitDialogFunctions::QELShowLohnsteuerrechnerModal, [&](int year, int month) {
        calls.push_back("Lohnsteuerrechner " + std::to_string(month) + "." + std::to_string(year));
        return 0;
    }));
    frame->SetOwnTaxTableDialogs([&] { calls.push_back("own wage-tax table"); }, {});
    // The month stays at 5 in both periods, so the year alone makes the difference.
    SetPeriod(5, 2002);
    Run(cmd::Lohnsteuertabelle);
    SetPeriod(5, 2001);
    Run(cmd::Lohnsteuertabelle);
    EXPECT_EQ(calls, (Strings{"Lohnsteuerrechner 5.2002", "own wage-tax table"}));
}

TEST_F(MainFrameCommandsTest, IncidentalWageCostsStartInOctober2000) {
    Strings calls;
    state.options.bundesland = 9;
    state.options.uBahn = 1;
    ScopedBenefitDialogs library(With<decltype(BenefitDialogFunctions{}.QELShowNebenkostenModal)>(&BenefitDialogFunctions::QELShowNebenkostenModal, [&](int year, int month, int land, bool uBahn) {
        calls.push_back(std::to_string(month) + "." + std::to_string(year) + " " + std::to_string(land) +
                        (uBahn ? " U-Bahn" : ""));
        return 0;
    }));
    // The month just before the limit: the handler answers with a message, its month padded to 09,
    // and never reaches the dialog.
    SetPeriod(9, 2000);
    Run(cmd::Nebenkosten);
    EXPECT_EQ(messages.texts(),
              Strings{"Aktuelles Abrechnungsdatum: 09.2000\nBerechnung erst ab 10.2000 möglich."});
    EXPECT_TRUE(calls.empty());
    SetPeriod(10, 2000);
    Run(cmd::Nebenkosten);
    EXPECT_EQ(calls, Strings{"10.2000 9 U-Bahn"});
    // Still the one message from September, so October raised none.
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(MainFrameCommandsTest, TheCompanyCarIsTakenOverOnlyInTheMonthlyView) {
    std::vector<bool> offered;
    // The fake reads this through its reference, so each row sets what the dialog returns; -1
    // means cancelled.
    double benefit = 300;
    ScopedBenefitDialogs library(With<decltype(BenefitDialogFunctions{}.QELShowKfzModal)>(&BenefitDialogFunctions::QELShowKfzModal, [&](int year, int month, double* costs, bool takeOver) {
        EXPECT_EQ(year, state.calc.Jahr);
        EXPECT_EQ(month, state.calc.Monat);
        *costs = 41.5;
        offered.push_back(takeOver);
        return benefit;
    }));
    struct Row {
        const char* name;
        bool window, annual;
        double benefit;
        bool takenOver;
    };
    // In the last row annual is false, so the hidden window alone has to keep the benefit out.
    const Row rows[] = {
        {"monthly view", true, false, 300, true},
        {"annual view", true, true, 300, false},
        {"cancelled", true, false, -1, false},
        {"without the window", false, false, 300, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the 300 and 41.5 taken over by the first row, which the rows expecting 0.0 would
        // otherwise still find.
        state.calc.Reset();
        offered.clear();
        // The command shows and hides the window in turn, so it runs only where the visibility
        // differs from what the row needs. Here that is the first row, which opens it, and the
        // last, which closes it.
        if (row.window != (frame->GetCalcWindow() != nullptr && frame->GetCalcWindow()->isVisible())) {
            Run(cmd::Lohnberechnung);
        }
        if (sheet != nullptr) sheet->annual = row.annual;
        sheetLog.clear();
        benefit = row.benefit;
        Run(cmd::KfzPrivatnutzung);
        // Comparing with a list of one element also proves that the dialog was opened exactly
        // once.
        EXPECT_EQ(offered, std::vector<bool>{row.window && !row.annual});
        EXPECT_EQ(state.calc.GetLohnart(3, 8), row.takenOver ? 300.0 : 0.0);
        // The fake writes 41.5 on each call, even when cancelled, so 0.0 shows that the frame
        // dropped the value.
        EXPECT_EQ(state.calc.FiktiveFahrtkosten, row.takenOver ? 41.5 : 0.0);
        EXPECT_EQ(sheetLog, row.takenOver ? Strings{"ApplyInputs 1"} : Strings{});
    }
}

TEST_F(MainFrameCommandsTest, TheOfficialApartmentGoesIntoItsBenefitLine) {
    // The fake gives 196.2 only when taking over is offered, so the amount in the benefit line
    // proves the offer as well as the storing.
    ScopedBenefitDialogs library(With<decltype(BenefitDialogFunctions{}.QELShowWohnungModal)>(&BenefitDialogFunctions::QELShowWohnungModal, [](int, bool takeOver) { return takeOver ? 196.2 : -1.0; }));
    ShowCalcWindow();
    Run(cmd::Dienstwohnung);
    EXPECT_EQ(state.calc.GetLohnart(3, 9), 196.2);
    EXPECT_EQ(sheetLog, Strings{"ApplyInputs 1"});
}

TEST_F(MainFrameCommandsTest, TheEmployeeListClosesItsOpenTabWithoutTheSelection) {
    classes.RegisterAll(*frame->GetTabView());
    CVenzaTabView& tabs = *frame->GetTabView();
    int selections = 0;
    frame->SetEmployeeSelection([&](std::vector<unsigned int>& ids, int& from, int& to) {
        ++selections;
        ids = {7, 3};
        from = 2;
        to = 4;
        return true;
    });
    ShowCalcWindow();
    Run(cmd::Dienstnehmerliste);
    EXPECT_EQ(selections, 1);
    // The employees stay in the order in which they were chosen, 7 before 3.
    EXPECT_EQ(tabs.m_arrSelectedEmployees, (std::vector<unsigned int>{7, 3}));
    EXPECT_EQ(tabs.m_nVonMonat, 2);
    EXPECT_EQ(tabs.m_nBisMonat, 4);
    EXPECT_EQ(TabTitles(tabs), Strings{"Dienstnehmerliste"});
    // A plain hide: nothing the list does touches the calculation; a recalculation is left.
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    EXPECT_EQ(sheetLog, Strings{"SwitchAufrollungMode 1"});

    Run(cmd::Dienstnehmerliste);
    EXPECT_EQ(selections, 1);
    EXPECT_TRUE(TabTitles(tabs).empty());

    // A cancelled selection opens nothing and keeps the months.
    frame->SetEmployeeSelection([&](std::vector<unsigned int>&, int& from, int&) {
        // The month is changed before the cancel, so the check below would notice a value taken
        // over in spite of it.
        from = 11;
        return false;
    });
    Run(cmd::Dienstnehmerliste);
    EXPECT_TRUE(TabTitles(tabs).empty());
    EXPECT_EQ(tabs.m_nVonMonat, 2);
}

TEST_F(MainFrameCommandsTest, TheLoginAdministrationClosesReportsAndTheWindowFirst) {
    classes.RegisterAll(*frame->GetTabView());
    frame->GetTabView()->ShowJournal();
    ShowCalcWindow();
    Run(cmd::Mandantenverwaltung);
    EXPECT_TRUE(TabTitles(*frame->GetTabView()).empty());
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    // Unlike the employee list, this command offers the calculation for saving before the window
    // goes.
    EXPECT_EQ(sheetLog, (Strings{"PromptSave", "SwitchAufrollungMode 1"}));
    Run(cmd::Kennwortverwaltung);
    EXPECT_EQ(state.log, (Strings{"DoMandantenDlg", "DoUserDlg"}));
}

TEST_F(MainFrameCommandsTest, TheDialogRunnersGetTheFrameStepsAroundThem) {
    classes.RegisterAll(*frame->GetTabView());
    CVenzaTabView& tabs = *frame->GetTabView();
    SetPeriod(6, 2018);

    // Batch payroll: the page is offered for saving and reset, as before the annual account; the
    // journal opens before the dialog and reloads on OK.
    tabs.ShowLohnkonto();
    ShowCalcWindow();
    // The check inside the callback sees the tabs as they stand while the dialog would be open:
    // the account closed, the journal already there.
    frame->OnSchnellabrechnung([&] {
        EXPECT_EQ(TabTitles(tabs), Strings{"Berechnungsjournal"});
        return true;
    });
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    EXPECT_EQ(sheetLog, (Strings{"PromptSave", "ResetInputs 1", "LoadEmployeeList", "SwitchAufrollungMode 1"}));
    EXPECT_EQ(classes.log.back(), "Berechnungsjournal refresh 2018/6");

    // Annual payroll account: the page is offered for saving and reset; a result opens the account.
    ShowCalcWindow();
    frame->OnJahreslohnkonto([&](long& employee) {
        EXPECT_TRUE(TabTitles(tabs).empty());
        employee = 12;
        return 1;
    });
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    EXPECT_EQ(TabTitles(tabs), Strings{"Lohnkonto"});
    ASSERT_GE(sheetLog.size(), 3u);
    // Only the start of the log is compared; entries after the first three are left open.
    EXPECT_EQ(Strings(sheetLog.begin(), sheetLog.begin() + 3), (Strings{"PromptSave", "ResetInputs 1", "LoadEmployeeList"}));

    // Options: stored and read again on OK.
    state.log.clear();
    // The cancelled run must add nothing, so the single save and load below belong to the second
    // run.
    frame->OnOptionen([] { return false; });
    frame->OnOptionen([] { return true; });
    EXPECT_EQ(state.log, (Strings{"save 7", "load 7"}));

    // Batch payroll over a calculation that could not be stored: it stays on screen, no run.
    ShowCalcWindow();
    sheet->promptSaveResult = false;
    bool ran = false;
    // The assignment records the call and at the same time returns true, as an OK would.
    frame->OnSchnellabrechnung([&] { return ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(frame->GetCalcWindow()->isVisible());
    EXPECT_EQ(sheetLog, Strings{"PromptSave"});
}

TEST_F(MainFrameCommandsTest, PrintAllAndReorganisationAskFirst) {
    int runs = 0;
    // Each of the two commands asks one question, so two answers are queued ahead of them.
    messages.queueAnswer(platform::ui::IDNO);
    messages.queueAnswer(platform::ui::IDNO);
    frame->OnPrintAllPayslips([&] { ++runs; });
    frame->OnDatenreorganisation([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    messages.queueAnswer(platform::ui::IDYES);
    messages.queueAnswer(platform::ui::IDYES);
    ShowCalcWindow();
    frame->OnPrintAllPayslips([&] {
        ++runs;
        EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    });
    frame->OnDatenreorganisation([&] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(messages.texts().back(), "Datenreorganisation beendet");
}
