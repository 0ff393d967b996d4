/*
 * Drives the wage slip module inside a real main frame, from importing a transfer file through
 * editing, copying, printing and saving to closing. The fixture builds the frame on the global
 * calculation state, with a fixed clock, a scripted file chooser and recorded message boxes, so no
 * test waits for a user. Tests queue the answers first, trigger a command by its id, then read the
 * tree, grids, clipboard, files or message texts. The calculation state and the modified flag are
 * globals shared by all tests, so the fixture resets them around each one.
 */
#include "payroll_app/wage_slips/CDGMBaseView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/ui/BenefitDialogs.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/WageSlipWindow.h"
#include "payroll_app/shell/tests/ShellTestSupport.h"
#include "payroll_app/wage_slips/CDGMAuswahlView.h"
#include "payroll_app/wage_slips/CDGMCheckView.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/CDGML16View.h"
#include "payroll_app/wage_slips/CDGMPlusMinusView.h"
#include "payroll_app/wage_slips/CDGMTabView.h"
#include "payroll_app/wage_slips/DGMEngine.h"
#include "payroll_app/wage_slips/DGMTree.h"
#include "platform/grid/CFPSpreadView.h"
#include "platform/grid/FileChooser.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/Profile.h"

namespace {

namespace fs = std::filesystem;
using I = CDGMImportView;
using platform::grid::ScriptedFileChooser;
using platform::ui::IDNO;
using platform::ui::IDYES;

constexpr double kCent = 0.005;
const char kCloseQuestion[] = "In der Nachversteuerung wurden Änderungen durchgeführt.\nAktuelle Änderungen speichern?";

fs::path Fixture(const char* name) { return fs::path(WAGE_SLIP_FIXTURES) / name; }

// An unset variable gives an empty path. The null check has to come first, because a path must not
// be built from a null pointer.
fs::path BinDir() {
    const char* bin = std::getenv("TARV_BIN_DIR");
    return bin != nullptr ? fs::path(bin) : fs::path();
}

// One row of the recalculation check's list.
DGMCheckRow CheckRow(const std::string& name) {
    DGMCheckRow row;
    row.versNr = "1234010180";
    row.name = name;
    row.listed = true;
    return row;
}

// Binary mode keeps line ends and bytes above 127 as they are on disk, which the OEM test needs. A
// file that cannot be opened yields an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hands the frame the same global object that the tests set and read directly, so a period the
// module changes is visible on both sides.
class GlobalCalcState : public ScriptedProgramState {
public:
    CTarvCalc& Calc() override { return g_Calc; }
};

struct ModuleTest : ::testing::Test {
    ModuleTest() {
        // Settings are redirected to the temporary folder before the frame exists, so nothing read
        // or written while it is built touches the user's own profile.
        platform::ui::Profile::setStorageFolder(profile.path());
        platform::ui::Profile::setApplicationProfile("Orvelle", "Tarvenza");
        // The flag is a global that outlives a test; left set by an earlier one, it would bring up
        // the question about unsaved entries where none is expected.
        g_bDGMModified = false;
        // May 2017 matches the frame's clock and differs from the slips' year 2010, so a period
        // moved by the module can be told from the one set here.
        g_Calc.SetAbrechnungsjahr(2017);
        g_Calc.SetAbrechnungsmonat(5);
        // The clock is a fixed date, which makes the results independent of the day the tests run.
        // The frame is built only now because the profile and period have to be in place first.
        frame.emplace(state, [] { return QDate(2017, 5, 15); });
        views.RegisterAll(*frame->GetTabView());
        RegisterWageSlipModule(*frame, *new WageSlipWindow(*frame), BinDir(), DGML16ViewClass());
    }
    ~ModuleTest() override {
        // The frame is taken down while the state, messages and views it works with still exist.
        // The flag is cleared afterwards, so nothing done during the teardown carries over into
        // the next test.
        frame.reset();
        g_bDGMModified = false;
    }

    // Triggers a command the way a menu click would. False means it was disabled and nothing ran;
    // true means only that it was triggered, so a cancelled dialog still returns true. The id must
    // belong to a registered command.
    bool Run(int id) {
        QAction* action = frame->GetCommand(id);
        // Brings the enabled states up to date with the current view; without it, the check below
        // would read the state from before the last tab or cell change.
        frame->UpdateCommands();
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }
    // Looks the module up afresh on each call, since tests close and reopen it. Null when no
    // module is open.
    CDGMBaseView* Module() const { return dynamic_cast<CDGMBaseView*>(frame->GetTabView()->GetWageSlipModule()); }
    void Import(const fs::path& file) {
        // The answer must be waiting before the command runs, because the chooser is asked during
        // the trigger.
        chooser.queueAnswer(file.string());
        ASSERT_TRUE(Run(cmd::ImportLohnzettel));
        ASSERT_NE(Module(), nullptr);
    }
    // Both indexes count from 0 below the year root: TreeItem(1, 1) is the second slip of the
    // second employer. A negative employee returns the employer's own node.
    QTreeWidgetItem* TreeItem(int employer, int employee = -1) const {
        QTreeWidgetItem* item = Module()->Tree().topLevelItem(0)->child(employer);
        return employee < 0 ? item : item->child(employee);
    }
    CFPSpreadBaseWnd& ImportGrid() const { return Module()->ImportView().grid(); }
    // The cast gives null when the slip pane is of another class, so tests that use the form
    // depend on the pane class registered in the fixture's constructor.
    CDGML16View* Form() const { return dynamic_cast<CDGML16View*>(Module()->Tabs().SlipView()); }
    // The form's context-menu entry with this text, triggered.
    void TriggerFormMenu(const QString& text) const {
        // The menu is built without a parent, so the unique_ptr has to free it. If no entry has
        // the text, nothing happens and nothing is reported; callers therefore check the effect,
        // such as the clipboard or the PDF.
        std::unique_ptr<QMenu> menu(Form()->BuildContextMenu(nullptr));
        for (QAction* item : menu->actions()) {
            if (item->text() == text) item->trigger();
        }
    }
    int UpperTab() const { return Module()->Tabs().GetCurSelTab(); }
    // A user's entry in column 11 of a data row, as the grid writes it into the record.
    void Enter(int row, double amount) {
        ImportGrid().setNumber(I::Zuschlag1, row, amount);
        Module()->ImportView().WriteRecord(row);
        // Marks the entries as unsaved, which is what makes closing the module ask its question.
        g_bDGMModified = true;
    }
    // Searches the menu bar for an entry carrying this id that is not the frame's own command
    // object, which is how the import view's entries are found. Null if there is none.
    QAction* MenuAction(int id) const {
        for (const QMenu* menu : frame->menuBar()->findChildren<QMenu*>()) {
            for (QAction* a : menu->actions()) {
                if (a->data().toInt() == id && frame->GetCommand(id) != a) return a;
            }
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the folders, messages and chooser outlast the
    // frame declared last.
    TempFolder profile;
    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    ScriptedFileChooser chooser;
    GlobalCalcState state;
    ViewClasses views;  // outlives the frame: its report views log while the frame takes them down
    // Optional so that the constructor body can prepare the globals before building it, and so
    // that a test can replace it halfway through.
    std::optional<CMainFrame> frame;
};

TEST_F(ModuleTest, ImportShowsTheYearRootAndTheFirstEmployerWithoutAClick) {
    Import(Fixture("layout_2003_two_employers.txt"));
    EXPECT_EQ(chooser.requests().at(0).filter, "Alle Dateien (*.*);;ASC Dateien (*.asc);;Text Dateien (*.txt)");
    const QTreeWidgetItem* root = Module()->Tree().topLevelItem(0);
    EXPECT_EQ(root->text(0), "Lohnzettel für 2010:");
    EXPECT_TRUE(root->font(0).bold());
    // The root carries -1 in place of a record number, which sets it apart from the employer and
    // slip nodes.
    EXPECT_EQ(root->data(0, dgm_tree::kRecordRole).toInt(), -1);
    EXPECT_EQ(Module()->Tree().currentItem(), TreeItem(0));
    EXPECT_EQ(UpperTab(), CDGMTabView::ImportTab);
    ASSERT_EQ(ImportGrid().rowCount(), 4);  // three slips and the totals
    EXPECT_EQ(ImportGrid().GetCellText(I::Name, 1), "Maier Josef");
    EXPECT_EQ(ImportGrid().GetCellText(I::Name, 3), "Wolf Anton");
    EXPECT_EQ(frame->GetTabView()->tabText(frame->GetTabView()->currentIndex()), "Dienstgebermeldung");
    // The tab titles and images of both tab views.
    const std::vector<std::pair<std::string, int>> upper = {
        {"Dienstgebermeldung (Lohnzettel)", 13}, {"Nachversteuerung", 12}, {"Lohnzettel", 2}};
    const std::vector<std::pair<std::string, int>> lower = {{"Excel Import", 14}, {"Lohnzettel Nachberechnung", 10}};
    // One loop serves both tab views by pairing each with its expected titles and image numbers.
    // Pointers are used because the list copies its elements and a widget cannot be copied.
    for (const auto& [tabs, expected] : {std::pair<C3DTabView*, const std::vector<std::pair<std::string, int>>*>{
                                             &Module()->Tabs(), &upper},
                                         {&Module()->OutputTabs(), &lower}}) {
        // An assertion, not an expectation: with more tabs than expected entries, the loop below
        // would index past the end of the table.
        ASSERT_EQ(tabs->count(), static_cast<int>(expected->size()));
        for (int i = 0; i < tabs->count(); ++i) {
            EXPECT_EQ(tabs->tabText(i).toStdString(), (*expected)[i].first);
            EXPECT_EQ(tabs->GetTabImage(i), (*expected)[i].second);
            EXPECT_FALSE(tabs->tabIcon(i).isNull()) << i;
        }
    }
    // The module has set the period itself, so the clerk cannot change year or month here after
    // the import.
    EXPECT_FALSE(frame->GetYearBox()->isEnabled());
    EXPECT_FALSE(frame->GetMonthBox()->isEnabled());
    EXPECT_TRUE(messages.texts().empty());
}

// The module moves the period to January of the slips' year while it is at work; when the clerk
// turns to another tab or closes the module, the main window's period is the one he had.
TEST_F(ModuleTest, TheClerksPeriodIsBackWhenTheModulesWorkIsDone) {
    // Days 3 to 28 differ from the module's 1 to 31, so a restore that forgot the day range would
    // show up.
    g_Calc.SetAbrechnungsvontag(3);
    g_Calc.SetAbrechnungsbistag(28);
    frame->GetYearBox()->setCurrentIndex(frame->GetYearBox()->findData(2017));
    frame->GetMonthBox()->setCurrentIndex(frame->GetMonthBox()->findData(5));
    struct Period {
        int jahr, monat, vontag, bistag, yearBox, monthBox;
        bool operator==(const Period&) const = default;
    };
    const auto now = [this] {
        return Period{g_Calc.Jahr, g_Calc.Monat, g_Calc.Abrvon, g_Calc.Abrbis,
                      frame->GetYearBox()->currentData().toInt(), frame->GetMonthBox()->currentData().toInt()};
    };
    // Periods are compared as text, so a failure prints both in full, for example "2017/5 3-28
    // boxes 2017/5".
    const auto print = [](const Period& p) {
        return std::to_string(p.jahr) + "/" + std::to_string(p.monat) + " " + std::to_string(p.vontag) + "-" +
               std::to_string(p.bistag) + " boxes " + std::to_string(p.yearBox) + "/" + std::to_string(p.monthBox);
    };
    const Period clerks = now();
    const Period modules{2010, 1, 1, 31, 2010, 1};
    // Confirms the starting point: choosing year and month in the boxes must have left the day
    // range 3 to 28 alone, or the later comparisons would mean nothing.
    ASSERT_EQ(print(clerks), "2017/5 3-28 boxes 2017/5");

    Import(Fixture("layout_2003_two_employers.txt"));
    EXPECT_EQ(print(now()), print(modules));
    CVenzaTabView& tabs = *frame->GetTabView();
    const int other = tabs.addTab(new QWidget, QStringLiteral("Andere"));
    tabs.setCurrentIndex(other);
    EXPECT_EQ(print(now()), print(clerks)) << "another tab chosen";
    tabs.setCurrentIndex(tabs.indexOf(Module()));
    EXPECT_EQ(print(now()), print(modules)) << "back in the module";
    g_bDGMModified = false;  // nothing to ask before the module closes
    ASSERT_TRUE(tabs.CloseWageSlipTab());
    EXPECT_EQ(Module(), nullptr);
    EXPECT_EQ(print(now()), print(clerks)) << "module closed";
    EXPECT_TRUE(messages.texts().empty());
}

// A file with more slips under one employer than the record numbers keep apart is refused
// before anything changes: the tree and the lists still show the file read before.
TEST_F(ModuleTest, AFileWithTooManySlipsOfOneEmployerLeavesTheModuleAsItWas) {
    Import(Fixture("layout_2003_two_employers.txt"));
    // Takes the first two lines of a fixture as patterns for the employer and the slip. In binary
    // mode a carriage return stays part of the line, so the copies keep the fixture's line ends.
    std::ifstream fixture(Fixture("layout_2002.txt"), std::ios::binary);
    std::string employer, slip;
    ASSERT_TRUE(std::getline(fixture, employer) && std::getline(fixture, slip));
    const fs::path large = folder / "65537.txt";
    {
        // The inner block closes the stream, so the whole file is on disk before the module reads
        // it.
        std::ofstream out(large, std::ios::binary);
        out << employer << "\n";
        // 65537 slips under a single employer line, two more than the 65535 the message allows.
        for (int n = 0; n < 65537; ++n) out << slip << "\n";
    }
    // Chooses the second slip of the second employer, because an import selects the first employer
    // by itself; a selection that had been reset would then be noticed.
    Module()->Tree().setCurrentItem(TreeItem(1, 1));
    ASSERT_TRUE(Module()->ShowsWageSlip());
    const std::string shown = Form()->grid().value(1, 6);
    Module()->ImportTransferFile(large.string());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Die Datei: " + large.string() +
                                                         " - enthält mehr als 65535 Lohnzettel eines Dienstgebers\n"
                                                         "Es erfolgt keine Verarbeitung!"});
    // Still the first file's counts: 2 employers, with 3 and 2 slips, make 5.
    EXPECT_EQ(Module()->IO().m_ISaetze.size(), 2u);
    EXPECT_EQ(Module()->IO().m_LSaetze.size(), 5u);
    EXPECT_EQ(Module()->Tree().topLevelItem(0)->text(0), "Lohnzettel für 2010:");
    EXPECT_EQ(Module()->Tree().topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(Module()->Tree().currentItem(), TreeItem(1, 1));
    EXPECT_EQ(Form()->grid().value(1, 6), shown);
    fs::remove(large);
}

// Walks through the three kinds of node: a slip fills the form and brings up its tab, the root
// leaves tab and form alone, and an employer refills the import list and empties the check grid.
TEST_F(ModuleTest, TheTreeChoosesWhatTheTabsShow) {
    Import(Fixture("layout_2003_two_employers.txt"));
    // An employee: the slip's form in tab 2.
    Module()->Tree().setCurrentItem(TreeItem(0, 1));
    EXPECT_EQ(UpperTab(), CDGMTabView::SlipTab);
    ASSERT_NE(Form(), nullptr);
    TSpread& slip = Form()->grid();
    EXPECT_EQ(TreeItem(0, 1)->text(0), "Meier Franz");
    EXPECT_EQ(slip.value(1, 6), "Meier Franz");
    EXPECT_EQ(slip.value(1, 3), "vom 01.01 bis 31.12.2010");
    EXPECT_EQ(slip.value(1, 110), "Gamma Bau GmbH");  // the footer of the form from 2007
    // An empty cell counts as 0 and so fails the comparison without dereferencing an empty
    // optional.
    EXPECT_NEAR(slip.number(8, 12).value_or(0), 36600.00, kCent);
    EXPECT_TRUE(Module()->ShowsWageSlip());
    // The root: nothing.
    slip.setValue(1, 6, "unverändert");
    Module()->Tree().setCurrentItem(Module()->Tree().topLevelItem(0));
    EXPECT_EQ(UpperTab(), CDGMTabView::SlipTab);
    EXPECT_EQ(slip.value(1, 6), "unverändert");
    EXPECT_EQ(Module()->Tree().GetSelectedEmployer(), -1);
    // Another employer: its slips in tab 0, the check grid cleared.
    Module()->CheckView().ShowRows({CheckRow("Wolf Anton")});
    ASSERT_EQ(Module()->CheckView().grid().rowCount(), 1);
    Module()->Tree().setCurrentItem(TreeItem(1));
    EXPECT_EQ(UpperTab(), CDGMTabView::ImportTab);
    // Two slips and the totals row.
    ASSERT_EQ(ImportGrid().rowCount(), 3);
    EXPECT_EQ(ImportGrid().GetCellText(I::Name, 1), "Berger Eva");
    EXPECT_EQ(ImportGrid().GetCellText(I::Name, 2), "Zangerl Paul");
    EXPECT_EQ(Module()->CheckView().grid().rowCount(), 0);
    EXPECT_EQ(Module()->Tree().GetSelectedEmployer(), 2);
    // The recalculation check with the root chosen clears its grid and is shown.
    Module()->Tree().setCurrentItem(Module()->Tree().topLevelItem(0));
    Module()->CheckView().ShowRows({CheckRow("Wolf Anton")});
    ASSERT_TRUE(Run(cmd::LohnzettelNachberechnung));
    EXPECT_EQ(Module()->CheckView().grid().rowCount(), 0);
    EXPECT_EQ(Module()->OutputTabs().GetCurSelTab(), CDGMTabOutputView::CheckTab);
}

TEST_F(ModuleTest, EveryTurnToTheAdditionsTabRecalculates) {
    Import(Fixture("layout_2003_two_employers.txt"));
    Enter(1, 500.0);
    // Started after the entry was made, so the count begins with the turn to the additions tab.
    dgm::EngineCallLog engine;
    Module()->Tabs().setCurrentIndex(CDGMTabView::AdditionsTab);
    // The number of calls per turn depends on the fixture, so it is measured, not fixed. Leaving
    // the tab must add nothing, and the second turn must bring the total to exactly twice this
    // number.
    const int once = engine.count(dgm::EngineStep::LSt);
    ASSERT_GT(once, 0);
    EXPECT_NEAR(Module()->PlusMinusView().grid().GetCellDouble(CDGMPlusMinusView::Hinzurechnung, 1), 500.0, kCent);
    Module()->Tabs().setCurrentIndex(CDGMTabView::ImportTab);
    EXPECT_EQ(engine.count(dgm::EngineStep::LSt), once);
    Module()->Tabs().setCurrentIndex(CDGMTabView::AdditionsTab);
    EXPECT_EQ(engine.count(dgm::EngineStep::LSt), 2 * once);
}

TEST_F(ModuleTest, CopyTakesTheHeaderRowOfTheGridsButNotOfTheForm) {
    Import(Fixture("layout_2003_two_employers.txt"));
    const std::string copied = "Fensterinhalt wurde in die Zwischenablage kopiert!";
    ASSERT_TRUE(Run(cmd::Copy));
    const QString grid = QApplication::clipboard()->text();
    // The leading tab comes from an empty first heading cell, ahead of the column titles.
    EXPECT_TRUE(grid.startsWith("\tSVNr\tName\t")) << grid.left(40).toStdString();
    EXPECT_TRUE(grid.contains("Maier Josef"));
    // Messages pile up until they are cleared, so the counts below rise from 1 to 3 with each
    // copy.
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0], copied);
    EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);

    Module()->Tree().setCurrentItem(TreeItem(0, 0));
    ASSERT_TRUE(Run(cmd::Copy));
    const QString slip = QApplication::clipboard()->text();
    // The form's first row comes first: no header row above it.
    EXPECT_TRUE(slip.startsWith("Lohnzettel und Beitragsgrundlagennachweis für den Zeitraum"))
        << slip.left(60).toStdString();
    EXPECT_TRUE(slip.contains("vom 15.02 bis 31.12.2010"));
    EXPECT_TRUE(slip.contains("Maier Josef"));
    ASSERT_EQ(messages.texts().size(), 2u);
    EXPECT_EQ(messages.texts()[1], copied);
    // The form's own context menu copies through the main window too.
    QApplication::clipboard()->clear();
    TriggerFormMenu("Kopieren...");
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Maier Josef"));
    ASSERT_EQ(messages.texts().size(), 3u);
    messages.clear();

    // The container's context menu hands its entries to the main window.
    std::unique_ptr<QMenu> menu(Module()->BuildContextMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Kopieren...");
    EXPECT_EQ(menu->actions()[1]->text(), "Speichern");
    menu->actions()[0]->trigger();
    EXPECT_EQ(messages.texts().size(), 1u);
}

TEST_F(ModuleTest, SaveAsReportsOnlyAWrittenFile) {
    Import(Fixture("layout_2003_two_employers.txt"));
    // No answer is queued, which the chooser treats as a cancel. Run still returns true because
    // the command was enabled.
    ASSERT_TRUE(Run(cmd::SaveAsText));  // the dialog cancelled
    EXPECT_TRUE(messages.texts().empty());

    const std::string text = (folder / "grid.txt").string();
    chooser.queueAnswer(text);
    ASSERT_TRUE(Run(cmd::SaveAsText));
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0],
              "Fensterinhalt wurde als Textdatei: <" + text + ">\nmit Tabultoren als Trennzeichen gespeichert!");
    EXPECT_NE(ReadBytes(text).find("Maier Josef"), std::string::npos);

    const std::string excel = (folder / "grid.xlsx").string();
    chooser.queueAnswer(excel);
    ASSERT_TRUE(Run(cmd::SaveAsExcel));
    ASSERT_EQ(messages.texts().size(), 2u);
    EXPECT_EQ(messages.texts()[1], "Fensterinhalt wurde als Exceldatei: <" + excel + ">\ngespeichert!");
    EXPECT_TRUE(fs::exists(excel));
}

TEST_F(ModuleTest, PrintWritesTheFormOnlyWhileItShows) {
    Import(Fixture("layout_2003_two_employers.txt"));
    const fs::path pdf = folder / "lohnzettel.pdf";
    // Directs print output into this file while the object is in scope, so no printer or dialog is
    // needed.
    platform::ui::PdfPrintTarget target(pdf);
    EXPECT_FALSE(Run(cmd::Print));
    // Calls the module directly, past the disabled command, to show that it also declines by
    // itself while the form is not the current tab.
    Module()->PrintWageSlip();  // tab 0 current: nothing
    EXPECT_FALSE(fs::exists(pdf));

    Module()->Tree().setCurrentItem(TreeItem(0, 2));
    ASSERT_TRUE(Run(cmd::Print));
    ASSERT_TRUE(fs::exists(pdf));
    // Reads the page text back with the external pdftotext tool, which must be installed where the
    // tests run; its error output is discarded.
    const std::string text = commandOutput("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null");
    for (const char* expected : {"Lohnzettel und Beitragsgrundlagennachweis", "vom 01.03 bis 30.06.2010", "Wolf Anton",
                                 "17.500,00"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // The form's context menu prints through the main window as well.
    fs::remove(pdf);
    TriggerFormMenu("Drucken");
    EXPECT_TRUE(fs::exists(pdf));
}

TEST_F(ModuleTest, TheWageSlipsPrintsIntoAMissingFolderTellTheFailureOnce) {
    Import(Fixture("layout_2003_two_employers.txt"));
    platform::ui::PdfPrintTarget target(folder / "fehlt" / "lohnzettel.pdf");
    Module()->Tree().setCurrentItem(TreeItem(0, 2));
    const struct {
        const char* name;
        // The functions return void because a gtest assertion that ends its function early
        // compiles only in one that returns nothing.
        std::function<void()> print;
    } rows[] = {
        {"main window", [this] { ASSERT_TRUE(Run(cmd::Print)); }},
        {"the form's context menu", [this] { TriggerFormMenu("Drucken"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        messages.clear();
        row.print();
        // Comparing the whole list also proves that the failure is told once, not once by the form
        // and again by the window.
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Fehler beim Drucken"});
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].caption, "Tarvenza - Drucken");
        // The failed print must not create the missing folder either.
        EXPECT_FALSE(fs::exists(folder / "fehlt"));
    }
}

TEST_F(ModuleTest, HelpOpensTheModulesTopicWhileItsTabIsCurrent) {
    Import(Fixture("layout_2003_two_employers.txt"));
    platform::ui::HelpRecorder help;
    ASSERT_TRUE(Run(cmd::Help));
    // The whole list is compared, so a second help call or a different topic would fail.
    EXPECT_EQ(help.topicIds(), std::vector<int>{CDGMBaseView::kHelpTopic});
}

TEST_F(ModuleTest, AProjectSavedAndOpenedAgainShowsItsEntries) {
    Import(Fixture("layout_2003_two_employers.txt"));
    Enter(2, 1234.56);
    const std::string project = (folder / "nachversteuerung.vzp").string();
    chooser.queueAnswer(project);
    ASSERT_TRUE(Run(cmd::Save));
    // A successful save clears the flag; the next Enter sets it again, and so closing asks.
    EXPECT_FALSE(g_bDGMModified);
    EXPECT_NEAR(ImportGrid().GetCellDouble(I::Zuschlag1, 2), 1234.56, kCent);

    // A different amount that is then dropped: if 1234.56 shows after reopening, it came from the
    // project file and not from values left in memory.
    Enter(2, 99.0);
    // Answers the question about unsaved entries that the next command brings up by closing the
    // module.
    messages.queueAnswer(IDNO);
    ASSERT_TRUE(Run(cmd::Journal));  // closes the module, its entries dropped
    ASSERT_EQ(Module(), nullptr);
    ASSERT_TRUE(Run(cmd::Journal));  // and the journal again

    chooser.queueAnswer(project);
    ASSERT_TRUE(Run(cmd::OpenNachversteuerung));
    ASSERT_NE(Module(), nullptr);
    EXPECT_EQ(Module()->Tree().topLevelItem(0)->text(0), "Lohnzettel für 2010:");
    EXPECT_NEAR(ImportGrid().GetCellDouble(I::Zuschlag1, 2), 1234.56, kCent);
    EXPECT_EQ(ImportGrid().GetCellText(I::Name, 2), "Meier Franz");
}

TEST_F(ModuleTest, TheOemCommandConvertsTreeGridAndCheckNames) {
    // "Kr\x94l" and "B\x84u" are "Kröl" and "Bäu" in the OEM code page.
    std::string bytes = ReadBytes(Fixture("layout_2003_two_employers.txt"));
    // The replacement is also 10 bytes long, as the one below is also 9, so everything after it
    // keeps its position in the file.
    bytes.replace(bytes.find("Wolf Anton"), 10, "Kr\x94l Anton");
    bytes.replace(bytes.find("Gamma Bau"), 9, "Gamma B\x84u");
    const fs::path file = folder / "oem.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // import.
    std::ofstream(file, std::ios::binary) << bytes;
    Import(file);
    // The check row gets the name as imported, still unconverted, so its conversion can be seen
    // below.
    Module()->CheckView().ShowRows({CheckRow(ImportGrid().GetCellText(I::Name, 1))});
    ASSERT_NE(ImportGrid().GetCellText(I::Name, 1), "Kröl Anton");

    ASSERT_TRUE(Run(cmd::OemToAnsi));
    // The slip was in row 3 as "Wolf Anton"; under its new name it sorts before Maier and Meier
    // and is in row 1.
    EXPECT_EQ(ImportGrid().GetCellText(I::Name, 1), "Kröl Anton");
    EXPECT_EQ(Module()->CheckView().grid().GetCellText(CDGMCheckView::Name, 1), "Kröl Anton");
    EXPECT_TRUE(TreeItem(0)->text(0).startsWith("Gamma Bäu GmbH")) << TreeItem(0)->text(0).toStdString();
    EXPECT_EQ(TreeItem(0, 0)->text(0), "Kröl Anton");
    // The root's text is the program's own and not file data; converting it as well would spoil
    // its umlaut.
    EXPECT_EQ(Module()->Tree().topLevelItem(0)->text(0), "Lohnzettel für 2010:");
}

// Closing the main window, and opening the payroll account, with unsaved entries.
struct CloseRow {
    const char* name;
    // Each row of the table sets an answer, and both tests dereference it without a check, so a
    // new row needs one too.
    std::optional<int> answer;
    // A null pointer means the save dialog is not expected, so no answer is queued for it.
    const char* savePath;  // what the save dialog answers; "" cancels
    bool saved;            // the project file was written
    // Also the expected result of closing the main window: if the module stays, so does the
    // window.
    bool moduleGoes;
};
// Shared by the two tests below. The last row names a folder that does not exist, which makes the
// save itself fail.
const CloseRow kCloseRows[] = {
    {"Yes saves", IDYES, "p.vzp", true, true},
    {"No drops the entries", IDNO, nullptr, false, true},
    {"Yes with the dialog cancelled keeps it", IDYES, "", false, false},
    {"Yes with a failing save keeps it", IDYES, "fehlt/p.vzp", false, false},
};

TEST_F(ModuleTest, ClosingTheWindowAsksAndAFailedSaveKeepsItOpen) {
    for (const CloseRow& row : kCloseRows) {
        SCOPED_TRACE(row.name);
        // A closed window cannot serve the next row, so each row gets a new frame with the module
        // registered again.
        frame.reset();
        frame.emplace(state, [] { return QDate(2017, 5, 15); });
        RegisterWageSlipModule(*frame, *new WageSlipWindow(*frame), BinDir(), PlaceholderSlipForm());
        Import(Fixture("layout_2003_two_employers.txt"));
        Enter(1, 10.0);
        frame->show();
        messages.clear();
        messages.queueAnswer(*row.answer);
        // The empty path is passed on as it is to mean a cancel; joined to the folder, it would
        // name the folder itself.
        if (row.savePath != nullptr) chooser.queueAnswer(*row.savePath ? (folder / row.savePath).string() : "");
        const fs::path written = folder / "p.vzp";
        // Removes what an earlier row saved, so the file's existence speaks for this row alone.
        fs::remove(written);
        EXPECT_EQ(frame->close(), row.moduleGoes);
        EXPECT_EQ(frame->isVisible(), !row.moduleGoes);
        // At least one message, because a failing save may add its own; only the first one is
        // compared.
        ASSERT_GE(messages.texts().size(), 1u);
        EXPECT_EQ(messages.texts()[0], kCloseQuestion);
        EXPECT_EQ(fs::exists(written), row.saved);
    }
}

TEST_F(ModuleTest, OpeningThePayrollAccountAsksFirst) {
    for (const CloseRow& row : kCloseRows) {
        SCOPED_TRACE(row.name);
        // After a row that kept the module, the next row goes on with it; a new import is needed
        // only when it has gone.
        if (Module() == nullptr) Import(Fixture("layout_2003_two_employers.txt"));
        Enter(1, 10.0);
        messages.clear();
        messages.queueAnswer(*row.answer);
        if (row.savePath != nullptr) chooser.queueAnswer(*row.savePath ? (folder / row.savePath).string() : "");
        const fs::path written = folder / "p.vzp";
        fs::remove(written);
        // Without a known project file, a Yes has to go through the save dialog, so this row's
        // queued answer is the one used.
        Module()->IO().m_strProjektDatei.clear();
        ASSERT_TRUE(Run(cmd::Lohnkonto));
        ASSERT_GE(messages.texts().size(), 1u);
        EXPECT_EQ(messages.texts()[0], kCloseQuestion);
        EXPECT_EQ(fs::exists(written), row.saved);
        EXPECT_EQ(Module() == nullptr, row.moduleGoes);
        // The account opens only if the module gave way; otherwise its view must not exist and the
        // period boxes stay locked.
        EXPECT_EQ(frame->GetTabView()->GetView(ReportTab::Lohnkonto) != nullptr, row.moduleGoes);
        EXPECT_EQ(frame->GetYearBox()->isEnabled(), row.moduleGoes);
        EXPECT_EQ(frame->GetMonthBox()->isEnabled(), row.moduleGoes);
        if (row.moduleGoes) {
            // The command closes an account that is open, so the next row starts without one.
            ASSERT_TRUE(Run(cmd::Lohnkonto));  // closes the account again
        }
    }
}

TEST_F(ModuleTest, TheImportViewsCommandsReachItOnlyWhileItIsActive) {
    int kfzCalls = 0;
    int windowKfzCalls = 0;
    BenefitDialogFunctions dialogs;
    // The last argument tells the callers apart: true is counted for the import view, false for
    // the window's own handler. The stub returns 300 without showing a dialog.
    dialogs.QELShowKfzModal = [&](int, int, double*, bool takeOver) {
        (takeOver ? ++kfzCalls : ++windowKfzCalls);
        return 300.0;
    };
    ScopedBenefitDialogs scoped(std::move(dialogs));
    Import(Fixture("layout_2003_two_employers.txt"));
    QAction* showSelected = MenuAction(I::ShowSelectedOnly);
    QAction* selectAll = MenuAction(I::SelectAll);
    ASSERT_NE(showSelected, nullptr);
    ASSERT_NE(selectAll, nullptr);
    EXPECT_TRUE(showSelected->isCheckable());
    frame->UpdateCommands();
    EXPECT_TRUE(selectAll->isEnabled());
    EXPECT_FALSE(showSelected->isChecked());

    showSelected->trigger();
    // The check mark is the reverse of this value: the entry is checked when unselected rows are
    // hidden.
    EXPECT_FALSE(Module()->ImportView().ShowsUnselectedRows());
    frame->UpdateCommands();
    EXPECT_TRUE(showSelected->isChecked());

    // The company car goes to the import view while it is active, under its rule.
    // Row 2 is a whole-year slip: 12 months of 300.
    ImportGrid().setActiveCell(I::KFZ, 2);
    ASSERT_TRUE(Run(cmd::KfzPrivatnutzung));
    EXPECT_EQ(kfzCalls, 1);
    EXPECT_EQ(windowKfzCalls, 0);
    EXPECT_NEAR(ImportGrid().GetCellDouble(I::KFZ, 2), 3600.0, kCent);

    // Another upper tab: the view's entries are disabled and the window's own handler runs.
    Module()->Tabs().setCurrentIndex(CDGMTabView::SlipTab);
    frame->UpdateCommands();
    EXPECT_FALSE(selectAll->isEnabled());
    // The filter was switched on above, but its mark shows only while the import view is active.
    EXPECT_FALSE(showSelected->isChecked());
    ASSERT_TRUE(Run(cmd::KfzPrivatnutzung));
    EXPECT_EQ(kfzCalls, 1);
    EXPECT_EQ(windowKfzCalls, 1);
}

// While the import grid is the module's active view, the window's company-car and apartment entries
// follow the grid's rule: enabled only on a data row in the benefit columns, since the grid drops the
// command anywhere else. Under another upper tab they are the window's own again.
TEST_F(ModuleTest, TheBenefitEntriesAreEnabledOnlyWhereTheImportGridTakesThem) {
    BenefitDialogFunctions dialogs;
    // The stubs only stand in for the dialogs: this test reads enabled states and triggers neither
    // command.
    dialogs.QELShowKfzModal = [](int, int, double*, bool) { return -1.0; };
    dialogs.QELShowWohnungModal = [](int, bool) { return -1.0; };
    ScopedBenefitDialogs scoped(std::move(dialogs));
    Import(Fixture("layout_2003_two_employers.txt"));
    // Covers both edges of the benefit columns and the heading row. The last case puts the cursor
    // in the name column, which disables the entries on the import tab, yet expects them enabled
    // because the grid's rule ends with its tab.
    const struct {
        const char* name;
        int tab;
        int column;
        int row;
        bool enabled;
    } cases[] = {
        {"name column", CDGMTabView::ImportTab, 3, 2, false},
        {"additions column", CDGMTabView::ImportTab, I::Zuschlag1, 2, false},
        {"benefits in kind", CDGMTabView::ImportTab, I::Sachbezug, 2, true},
        {"company car", CDGMTabView::ImportTab, I::KFZ, 2, true},
        {"apartment", CDGMTabView::ImportTab, I::Wohnung, 1, true},
        {"heading row", CDGMTabView::ImportTab, I::KFZ, 0, false},
        {"after the benefit columns", CDGMTabView::ImportTab, I::Wohnung + 1, 2, false},
        {"wage slip tab", CDGMTabView::SlipTab, 3, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Module()->Tabs().setCurrentIndex(c.tab);
        ImportGrid().setActiveCell(c.column, c.row);
        // The enabled states follow the active cell only after this update, so it has to come
        // after both the tab and the cell are set.
        frame->UpdateCommands();
        EXPECT_EQ(frame->GetCommand(cmd::KfzPrivatnutzung)->isEnabled(), c.enabled);
        EXPECT_EQ(frame->GetCommand(cmd::Dienstwohnung)->isEnabled(), c.enabled);
    }
}

TEST_F(ModuleTest, APaneThatCannotBeMadeOpensNoTab) {
    // Registers the module again, this time with a factory that yields no pane.
    RegisterWageSlipModule(*frame, *new WageSlipWindow(*frame), BinDir(), [](QWidget*) -> QWidget* { return nullptr; });
    // The Import helper cannot be used here, since it asserts that a module exists afterwards.
    chooser.queueAnswer(Fixture("layout_2003_two_employers.txt").string());
    ASSERT_TRUE(Run(cmd::ImportLohnzettel));
    EXPECT_EQ(Module(), nullptr);
    EXPECT_EQ(frame->GetTabView()->FindTab("Dienstgebermeldung"), -1);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Die Nachversteuerung konnte nicht geöffnet werden."});
    // The failed opening must leave the period boxes usable, as if the module had not been asked
    // for.
    EXPECT_TRUE(frame->GetYearBox()->isEnabled());
}

}  // namespace
