// Every dialog of the reports opened with long, real-looking values: no label, button or field may
// show its text only in part, nor its title bar its title, and each must still fit a 1024x768 screen.

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/reports/AsciiExportDialogs.h"
#include "payroll_app/reports/CDgaGesamt.h"
#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"
#include "payroll_app/reports/CSVHinzurechnungDlg.h"
#include "payroll_app/reports/CSVSymbole.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/testing/WorkingFolder.h"

namespace {

using platform::testing::cutTexts;
using platform::testing::describe;

}  // namespace

// Two employees with long names and a well-paid stored March 2018.
class DialogTextsTest : public EmployerContributionTest {
protected:
    void SetUp() override {
        EmployerContributionTest::SetUp();
        SetClientRecordText(g_CurrentMandant.Name1, "Muster Handelsgesellschaft m.b.H.");
        const auto longAddress = [](CAdrRs& a) {
            a.Name1 = "Berger-Hinterleitner Maximilian";
            a.Strasse = "Hütteldorfer Straße 123/4/15";
            a.Ort = "Deutsch-Wagram";
        };
        const long berger = AddEmployee("Berger-Hinterleitner Maximilian", longAddress);
        AddEmployee("Hinterleitner-Berger Wilhelmine", longAddress);
        Store(berger, 2018, 3, 121000);
    }

    // The exports offer the current folder for their output: a long one of the test's own.
    TempFolder folder;
    WorkingFolder working{folder.path(), 80};
};

TEST_F(DialogTextsTest, EveryDialogShowsItsTextsWhole) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
    } dialogs[] = {
        {"user SV symbols after a name of the longest length was saved",
         [] {
             auto dialog = std::make_unique<CSVSymbole>(g_SVSymboleRs, g_Calc);
             dialog->show();
             dialog->SymbolBox().setEditText(QStringLiteral("Lehrling 3. Lj. Arbeiter WF-fr"));
             dialog->OkButton().click();
             const int saved = dialog->SymbolBox().count() - 1;
             EXPECT_EQ(dialog->SymbolBox().itemText(saved), QStringLiteral("Lehrling 3. Lj. Arbeiter WF-fr"));
             dialog->SymbolBox().setCurrentIndex(saved);
             emit dialog->SymbolBox().activated(saved);
             return dialog;
         }},
        {"SV additions", [] { return std::make_unique<CSVHinzurechnungDlg>(g_Calc); }},
        {"SV contribution statement with fee and malus",
         [] { return std::make_unique<CSVBeitragsnachweisDlg>(2006, 6); }},
        {"employer contributions total", [] { return std::make_unique<CDgaGesamt>(g_Calc); }},
        {"master-data export", [] { return std::make_unique<CExportDnStammdatenDlg>(g_Calc); }},
        {"payroll account export", [] { return std::make_unique<CExportLohnkonto>(g_Calc); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<QDialog> dialog = d.open();
        dialog->show();
        EXPECT_EQ(describe(cutTexts(*dialog)), "");
        EXPECT_EQ(platform::testing::largerThanSmallScreen(*dialog), "");
    }
}
