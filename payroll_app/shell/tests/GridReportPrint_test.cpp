#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/reports/AnnualReports.h"
#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/reports/EmployerContributionReports.h"
#include "payroll_app/reports/L16Views.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "payroll_app/shell/CDnAuswahl.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/wage_slips/CDGMAuswahlView.h"
#include "payroll_app/wage_slips/CDGMBaseView.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/CDGMTabView.h"
#include "payroll_app/wage_slips/tests/RecordBuilder.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/FileChooser.h"
#include "platform/grid/GridAddress.h"
#include "platform/testing/RecordingPrinter.h"
#include "platform/testing/TempFolder.h"

using platform::testing::DrawnText;

namespace {

namespace fs = std::filesystem;

// A client, an employee and amounts as long as a real clerk's.
const char kFirm[] = "Muster Handelsgesellschaft mbH";  // as wide as the client record's slot
const char kAccount[] = "AT61 1904 3002 3457 3201";
const char kEmployee[] = "Berger-Hinterleitner";
const char kSvNumber[] = "1231150385";

// Every grid report of the main window and of the wage-slip module, printed as the clerk prints
// it, draws each text whole: no text is cut at the edge of the room it was given and none runs
// over another.
class GridReportPrintTest : public EmployerContributionTest {
protected:
    void SetUp() override {
        EmployerContributionTest::SetUp();
        SetClientRecordText(g_CurrentMandant.Name1, kFirm);
        SetClientRecordText(g_CurrentMandant.Name2, kFirm);
        SetClientRecordText(g_CurrentMandant.Name3, kAccount);
        SetClientRecordText(g_CurrentMandant.Ort, "Wiener Neustadt");
        RegisterEmployerContributionReports(*frame, g_Calc);
        RegisterAnnualReports(*frame, g_Calc);
        RegisterL16View(*frame, g_Calc);
        ChoosePeriod(9, 2018);
        employee = AddEmployee(kEmployee, [](CAdrRs& a) {
            a.Svnummer = kSvNumber;
            a.Svnummer2 = "2345010170";
            a.Strasse = "Mariahilfer Straße 121";
            a.Ort = "Wiener Neustadt";
            a.Eintritt = "01.01.2018";
        });
        second = AddEmployee("Öztürk-Schwarzenberger", [](CAdrRs& a) { a.Svnummer = "4321240690"; });
        for (int month = 1; month <= 9; ++month) {
            Store(employee, 2018, month, 28000);
            Store(second, 2018, month, 2450.5);
        }
        frame->UpdateCommands();
    }

    // Chooses the first employee in the employee dialog of the list reports.
    void ChooseEmployee(QDialog& d) {
        auto& dialog = static_cast<CDnAuswahl&>(d);
        QListWidget& available = *dialog.AvailableList();
        for (int row = 0; row < available.count(); ++row) {
            if (available.item(row)->data(Qt::UserRole).toUInt() == static_cast<unsigned int>(employee)) {
                available.setCurrentRow(row);
            }
        }
        dialog.findChild<QPushButton*>("addButton")->click();
        dialog.findChild<QPushButton*>("okButton")->click();
    }

    enum class Asks { Nothing, Employees, StatementValues };
    // Runs a report command and answers the one dialog it shows. A watcher answers only the first
    // dialog it sees, so each command gets watchers of its own.
    void Open(int command, Asks asks) {
        WhenDialogShown chosen(CDnAuswahl::staticMetaObject, [this](QDialog& d) { ChooseEmployee(d); });
        WhenDialogShown month(CSVBeitragsnachweisDlg::staticMetaObject,
                              [](QDialog& d) { d.findChild<QPushButton*>("okButton")->click(); });
        Run(command);
        EXPECT_EQ(chosen.ran(), asks == Asks::Employees);
        EXPECT_EQ(month.ran(), asks == Asks::StatementValues);
    }

    // Imports a transfer file of one employer with one wage slip of long values and shows its form.
    void OpenWageSlipModule() {
        const std::string employer = RecordBuilder(2003, 'I')
                                         .text("Ausstellungsdatum", "20130215")
                                         .text("Name", "Muster Handelsgesellschaft m.b.H.")
                                         .text("PLZ", "2700")
                                         .text("Ort", "Wiener Neustadt")
                                         .number("Jahr", 2012)
                                         .line();
        const std::string slip = RecordBuilder(2003, 'L')
                                     .text("Von", "0101")
                                     .text("Bis", "3112")
                                     .number("Jahr", 2012)
                                     .text("Name", "Berger-Hinterleitner Maximilian")
                                     .text("VersNr", std::string(kSvNumber).substr(0, 4))
                                     .text("GebDatum", std::string(kSvNumber).substr(4))
                                     .text("SozialeStellung", "2")
                                     .amount("KZ210", 121000)
                                     .amount("KZ215", 28000)
                                     .amount("KZ220", 14123.45)
                                     .amount("SVBeitraege", 18234.56)
                                     .amount("KZ245", 21000)
                                     .amount("KZ260", 28000)
                                     .line();
        const fs::path file = folder.path() / "lohnzettel.txt";
        std::ofstream(file, std::ios::binary) << JoinLines({"A Lohnzettel 2012", employer, slip});
        platform::grid::ScriptedFileChooser chooser;
        chooser.queueAnswer(file.string());
        Run(cmd::ImportLohnzettel);
        CDGMBaseView* module = Module();
        ASSERT_NE(module, nullptr);
        ASSERT_NE(module->Tree().topLevelItem(0), nullptr);
        QTreeWidgetItem* employerItem = module->Tree().topLevelItem(0)->child(0);
        ASSERT_NE(employerItem, nullptr);
        ASSERT_GT(employerItem->childCount(), 0);
        module->Tree().setCurrentItem(employerItem->child(0));
        ASSERT_TRUE(module->ShowsWageSlip());
    }
    CDGMBaseView* Module() const { return dynamic_cast<CDGMBaseView*>(frame->GetTabView()->GetWageSlipModule()); }

    long employee = 0;
    long second = 0;
    TempFolder folder;
};

bool isBareNumber(const QString& text) {
    bool number = false;
    text.trimmed().toInt(&number);
    return number;
}

}  // namespace

TEST_F(GridReportPrintTest, EveryGridReportPrintsItsTextsWhole) {
    struct Report {
        const char* name;
        std::function<void()> open;
        ReportTab tab;
        bool numbersInLabels;  // whether the layout writes bare numbers of its own (codes, SV and line numbers)
    };
    const auto command = [this](int id, Asks asks) { return [this, id, asks] { Open(id, asks); }; };
    const Report reports[] = {
        {"payroll account", command(cmd::Lohnkonto, Asks::Nothing), ReportTab::Lohnkonto, true},
        {"L16", command(cmd::L16, Asks::Nothing), ReportTab::L16, true},
        {"yearly employer-contribution list", command(cmd::DgaJahresliste, Asks::Nothing), ReportTab::DgaJahresliste,
         false},
        {"employer-contribution list of a range", command(cmd::Dienstgeberliste, Asks::Employees),
         ReportTab::Dienstgeberliste, false},
        {"employee list", command(cmd::Dienstnehmerliste, Asks::Employees), ReportTab::Dienstnehmerliste, false},
        {"SV contribution statement", command(cmd::Beitragsnachweis, Asks::StatementValues), ReportTab::Beitragsnachweis,
         false},
        {"contribution bases of workers and employees", command(cmd::BeitragsgrundlagenAA, Asks::Nothing),
         ReportTab::BeitragsgrundlagenAA, true},
        {"contribution bases of marginal employment", command(cmd::BeitragsgrundlagenGfg, Asks::Nothing),
         ReportTab::BeitragsgrundlagenGfg, true},
        {"wage-slip module's L16 form", [this] { OpenWageSlipModule(); }, ReportTab::Dienstgebermeldung, true},
    };
    CVenzaTabView& tabs = *frame->GetTabView();
    for (const Report& report : reports) {
        SCOPED_TRACE(report.name);
        report.open();
        ASSERT_NE(tabs.GetView(report.tab), nullptr);
        tabs.SetActiveTab(tabs.FindTab(ReportTabTitle(report.tab)));
        messages.clear();
        platform::testing::RecordingPrintTarget target;
        Run(cmd::Print);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{});
        ASSERT_FALSE(target.texts.empty()) << "nothing printed";
        for (const std::string& fault : platform::testing::cutOrOverlappingTexts(target.texts, 2.0)) {
            ADD_FAILURE() << fault;
        }
        if (!report.numbersInLabels) {
            for (const DrawnText& text : target.texts) {
                EXPECT_FALSE(isBareNumber(text.text)) << "a header number printed: " << text.text.toStdString();
            }
        }
        // On screen as well: in the main window filling the small screen the program is used on, and
        // in one wide enough for every column.
        // On the small screen a report runs on past the window's edge and scrolls.
        const struct {
            const char* name;
            std::function<void()> place;
            platform::testing::PastTheView past;
        } windows[] = {
            {"on the small screen", [this] { frame->showMaximized(); }, platform::testing::PastTheView::Scrolls},
            {"wide enough for every column", [this] {
                 frame->showNormal();
                 frame->resize(2400, 1400);
             }, platform::testing::PastTheView::Cut},
        };
        for (const auto& window : windows) {
            SCOPED_TRACE(window.name);
            window.place();
            QCoreApplication::processEvents();
            bool shown = false;
            for (CFPSpreadBaseWnd* grid : tabs.GetView(report.tab)->findChildren<CFPSpreadBaseWnd*>()) {
                if (!grid->isVisible()) continue;
                platform::testing::RecordingDevice device(grid->size());
                grid->render(&device);
                shown = shown || !device.texts().empty();
                for (const std::string& fault :
                     platform::testing::cutOrOverlappingTexts(device.texts(), 1.0, window.past)) {
                    ADD_FAILURE() << "on screen: " << fault;
                }
                // A header column (row) that holds the layout's labels shows no row number (column
                // letter) of the grid's own in a cell the layout left empty, on screen as on paper.
                for (const DrawnText& text : device.texts()) {
                    if (!isBareNumber(text.text) && !platform::grid::columnFromLetters(text.text.toStdString())) continue;
                    const auto cell = grid->cellAt(text.box.center().toPoint());
                    if (!cell || (cell->first > 0 && cell->second > 0) || !grid->value(cell->first, cell->second).empty()) {
                        continue;
                    }
                    bool labels = false;
                    if (cell->first <= 0) {
                        for (int row = 1; row <= grid->rowCount() && !labels; ++row) {
                            labels = !grid->value(cell->first, row).empty();
                        }
                    } else {
                        for (int column = 1; column <= grid->columnCount() && !labels; ++column) {
                            labels = !grid->value(column, cell->second).empty();
                        }
                    }
                    EXPECT_FALSE(labels) << "the grid's own header among the labels on screen: " << text.text.toStdString();
                }
            }
            EXPECT_TRUE(shown) << "nothing shown";
        }
    }
}

// The module's grids of annual values are only shown, never printed: on screen each text is whole.
TEST_F(GridReportPrintTest, TheWageSlipModulesGridsShowTheirTextsWhole) {
    OpenWageSlipModule();
    CDGMBaseView& module = *Module();
    frame->resize(1600, 1000);
    frame->show();
    const struct {
        const char* name;
        int tab;
    } views[] = {
        {"annual values of the slips", CDGMTabView::ImportTab},
        {"additions", CDGMTabView::AdditionsTab},
        {"L16 form", CDGMTabView::SlipTab},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        if (view.tab == CDGMTabView::ImportTab) module.Tree().setCurrentItem(module.Tree().topLevelItem(0)->child(0));
        module.Tabs().SetActiveTab(view.tab);
        QCoreApplication::processEvents();
        auto* grid = dynamic_cast<CFPSpreadView*>(module.Tabs().currentWidget());
        ASSERT_NE(grid, nullptr);
        platform::testing::RecordingDevice device(grid->grid().size());
        grid->grid().render(&device);
        ASSERT_FALSE(device.texts().empty()) << "nothing shown";
        for (const std::string& fault : platform::testing::cutOrOverlappingTexts(device.texts(), 1.0)) {
            ADD_FAILURE() << fault;
        }
    }
}

// The header block writes the user, the client and the print date right-aligned into December's
// column; on paper that column is as wide as the other months, its texts take the room beside it.
TEST_F(GridReportPrintTest, ThePayrollAccountPrintsEveryMonthEquallyWide) {
    SetClientRecordText(g_CurrentMandant.User, "Sachbearbeiterin Hinterleitner");
    Open(cmd::Lohnkonto, Asks::Nothing);
    CVenzaTabView& tabs = *frame->GetTabView();
    ASSERT_NE(tabs.GetView(ReportTab::Lohnkonto), nullptr);
    tabs.SetActiveTab(tabs.FindTab(ReportTabTitle(ReportTab::Lohnkonto)));
    platform::testing::RecordingPrintTarget target;
    Run(cmd::Print);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{});
    // Each head of row 1 is drawn within its own column: the right edges of what it may ink step
    // by one column width.
    const char* const heads[] = {"Gesamt", "Januar",  "Februar", "März",    "April",    "Mai",     "Juni",
                                 "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    std::vector<double> rightEdges;
    for (const char* head : heads) {
        const auto drawn = std::find_if(target.texts.begin(), target.texts.end(), [head](const DrawnText& t) {
            return t.page == 1 && t.text == QString::fromUtf8(head);
        });
        ASSERT_NE(drawn, target.texts.end()) << head;
        rightEdges.push_back(drawn->clip.right());
    }
    const double width = rightEdges[2] - rightEdges[1];
    for (std::size_t m = 2; m < rightEdges.size(); ++m) {
        EXPECT_NEAR(rightEdges[m] - rightEdges[m - 1], width, 1.0) << heads[m];
    }
    for (const std::string& fault : platform::testing::cutOrOverlappingTexts(target.texts, 2.0)) {
        ADD_FAILURE() << fault;
    }
}
