/*
 * Runs three grid reports through the main window's own commands and checks the texts that reach
 * the printer. For each report the employee dialog is answered by a callback, the report's tab is
 * made active and the print command draws into a recording target. The recorded texts are then
 * searched for cut or overlapping ones and, where the layout has no numbers of its own, for stray
 * header numbers.
 */
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/reports/AnnualReports.h"
#include "payroll_app/reports/EmployerContributionReports.h"
#include "payroll_app/reports/L16Views.h"
#include "payroll_app/reports/tests/EmployerContributionTestSupport.h"
#include "payroll_app/shell/CDnAuswahl.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/testing/RecordingPrinter.h"

using platform::testing::DrawnText;

namespace {

// Every grid report of the main window, printed as the clerk prints it, draws each text whole:
// no text is cut at the edge of the room it was given and none runs over another.
class GridReportPrintTest : public EmployerContributionTest {
protected:
    // The base set-up comes first because the registrations need its frame. The employee gets
    // three stored months, January to March 2018, so that the reports have something to print.
    void SetUp() override {
        EmployerContributionTest::SetUp();
        RegisterEmployerContributionReports(*frame, g_Calc);
        RegisterAnnualReports(*frame, g_Calc);
        RegisterL16View(*frame, g_Calc);
        employee = AddEmployee("Berger-Hinterleitner");
        for (int month = 1; month <= 3; ++month) Store(employee, 2018, month, 28000);
        frame->UpdateCommands();
    }

    // Chooses the employee in the employee dialog of the range list.
    void ChooseEmployee(QDialog& d) {
        auto& dialog = static_cast<CDnAuswahl&>(d);
        QListWidget& available = *dialog.AvailableList();
        // Matches on the id kept in the item's user data, not on the name shown.
        for (int row = 0; row < available.count(); ++row) {
            if (available.item(row)->data(Qt::UserRole).toUInt() == static_cast<unsigned int>(employee)) {
                available.setCurrentRow(row);
            }
        }
        dialog.findChild<QPushButton*>("addButton")->click();
        dialog.findChild<QPushButton*>("okButton")->click();
    }

    long employee = 0;
};

// The whole trimmed text must parse as an integer: " 12 " counts, "1.082,06" and an empty text do
// not.
bool isBareNumber(const QString& text) {
    bool number = false;
    text.trimmed().toInt(&number);
    return number;
}

}  // namespace

TEST_F(GridReportPrintTest, EveryGridReportPrintsItsTextsWhole) {
    struct Report {
        const char* name;
        int command;
        ReportTab tab;
        bool numbersInLabels;  // whether the layout writes bare numbers (codes) of its own
    };
    const Report reports[] = {
        {"payroll account", cmd::Lohnkonto, ReportTab::Lohnkonto, true},
        {"L16", cmd::L16, ReportTab::L16, true},
        {"yearly employer-contribution list", cmd::DgaJahresliste, ReportTab::DgaJahresliste, false},
    };
    CVenzaTabView& tabs = *frame->GetTabView();
    for (const Report& report : reports) {
        SCOPED_TRACE(report.name);
        {
            // Must be in place before the command runs, since the command opens the dialog.
            WhenDialogShown chosen(CDnAuswahl::staticMetaObject, [this](QDialog& d) { ChooseEmployee(d); });
            Run(report.command);
        }
        ASSERT_NE(tabs.GetView(report.tab), nullptr);
        tabs.SetActiveTab(tabs.FindTab(ReportTabTitle(report.tab)));
        platform::testing::RecordingPrintTarget target;
        Run(cmd::Print);
        // An empty print would pass the checks below unnoticed.
        ASSERT_FALSE(target.texts.empty()) << "nothing printed";
        for (const std::string& fault : platform::testing::cutOrOverlappingTexts(target.texts, 2.0)) {
            ADD_FAILURE() << fault;
        }
        if (!report.numbersInLabels) {
            for (const DrawnText& text : target.texts) {
                EXPECT_FALSE(isBareNumber(text.text)) << "a header number printed: " << text.text.toStdString();
            }
        }
    }
}
