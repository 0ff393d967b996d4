// Every dialog of the wage-slip module opened with long, real-looking values: no label, button or
// field may show its text only in part, and each must still fit a 1024x768 screen.

#include <QDate>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "payroll_app/wage_slips/CDGMAutoausfuellenDlg.h"
#include "payroll_app/wage_slips/CDGMCheckDlg.h"
#include "payroll_app/wage_slips/CDGMExcelImportDlg.h"
#include "payroll_app/wage_slips/CDGMExport.h"
#include "payroll_app/wage_slips/CDGMFilterDlg.h"
#include "payroll_app/wage_slips/CHinzurechnung.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/testing/WorkingFolder.h"

namespace {

using platform::testing::cutTexts;
using platform::testing::describe;

QDate Today() { return QDate(2019, 2, 15); }

}  // namespace

// Two employees with long names on the fresh client database, and a workbook with a sheet of slip
// rows to import.
class DialogTextsTest : public PayrollDataTest {
protected:
    void SetUp() override {
        PayrollDataTest::SetUp();
        const auto longName = [](const char* name, const char* number) {
            return [name, number](CAdrRs& a) {
                a.Name1 = name;
                a.Strasse = "Hütteldorfer Straße 123/4/15";
                a.Ort = "Deutsch-Wagram";
                a.Svnummer = number;
            };
        };
        AddEmployee("Berger-Hinterleitner Maximilian", longName("Berger-Hinterleitner Maximilian", "1234010180"));
        AddEmployee("Hinterleitner-Berger Wilhelmine", longName("Hinterleitner-Berger Wilhelmine", "2345020290"));
        CFPSpreadBaseWnd source;
        source.setColumnCount(3);
        source.setRowCount(2);
        source.setValue(1, 1, "1234 010180");
        source.setValue(2, 1, "Berger-Hinterleitner Maximilian");
        source.setValue(3, 1, "121000");
        workbook = source.SaveAsExcel((folder / "Zuschläge Dezember 2018.xlsx").string());
    }

    TempFolder folder;
    // The transfer-file export offers the current folder for its output: a long one of its own.
    WorkingFolder working{folder.path(), 80};
    std::string workbook;
    CFPSpreadBaseWnd sheet;
};

TEST_F(DialogTextsTest, EveryDialogShowsItsTextsWhole) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
    } dialogs[] = {
        {"fill a column", [] { return std::make_unique<CDGMAutoausfuellenDlg>(2); }},
        {"check the slips", [] { return std::make_unique<CDGMCheckDlg>(); }},
        {"filter the slips", [] { return std::make_unique<CDGMFilterDlg>(); }},
        {"workbook import", [this] { return std::make_unique<CDGMExcelImportDlg>(workbook, sheet); }},
        {"transfer file export", [this] { return std::make_unique<CDGMExport>(2018, &Today, frame); }},
        {"additions", [] { return std::make_unique<CHinzurechnung>(g_Calc, QDate(2018, 12, 15)); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<QDialog> dialog = d.open();
        dialog->show();
        EXPECT_EQ(describe(cutTexts(*dialog)), "");
        EXPECT_EQ(platform::testing::largerThanSmallScreen(*dialog), "");
    }
}
