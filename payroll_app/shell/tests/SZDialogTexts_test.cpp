#include "payroll_app/payroll_input/CSZSheet.h"

#include <QDialog>

#include <functional>

#include "payroll_app/payroll_input/CJahresviertelDlg.h"
#include "payroll_app/payroll_input/CSechstelberechnung.h"
#include "payroll_app/payroll_input/CSonstigeBezuege.h"
#include "payroll_app/payroll_input/tests/SZTestSupport.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/testing/WhenDialogShown.h"

using platform::testing::cutTexts;
using platform::testing::describe;
using platform::ui::testing::WhenDialogShown;

namespace {

// The window as the clerk sees it: every text whole, no larger than a 1024x768 screen.
void ExpectWhole(QWidget& window) {
    EXPECT_EQ(describe(cutTexts(window)), "");
    EXPECT_EQ(platform::testing::largerThanSmallScreen(window), "");
}

// Runs the dialog's modal loop and checks it while it is shown.
template <class Dialog>
void ExpectWholeWhileShown(const std::function<void()>& run) {
    WhenDialogShown when(Dialog::staticMetaObject, [](QDialog& dialog) {
        ExpectWhole(dialog);
        dialog.reject();
    });
    run();
    EXPECT_TRUE(when.ran());
}

// Special payments of a well-paid employee with a long text of their own.
void HighPayments() {
    g_Calc.Bezug = 121000;
    g_Calc.SZVarTab000 = 121000;
    g_Calc.SZVarTab001 = 121000;
    g_Calc.SZVarTab400 = 121000;
    g_Calc.Sonderzahlungstext = "Bilanzprämie Geschäftsjahr 2017";
    g_Calc.SZFixTab00 = 726000;
    g_Calc.SZFixTab01 = 242000;
}

}  // namespace

class SZDialogTextsTest : public SZCalcTest {};

TEST_F(SZDialogTextsTest, EveryDialogShowsItsTextsWhole) {
    struct Row {
        const char* name;
        int year;  // the sheet's pages change with the period
        std::function<void()> openAndCheck;
    };
    const Row rows[] = {
        {"special-payments sheet with the construction-fund page", 2018,
         [] { ExpectWholeWhileShown<CSZSheet>([] { CSZSheet::RunFor(nullptr, nullptr); }); }},
        {"special-payments sheet with the burden-percentage page", 2000,
         [] { ExpectWholeWhileShown<CSZSheet>([] { CSZSheet::RunFor(nullptr, nullptr); }); }},
        {"quarter bases", 2018, [] {
             CJahresviertelDlg dialog;
             ExpectWhole(dialog);
         }},
        {"other payments", 2018, [] {
             CSonstigeBezuege dialog;
             ExpectWhole(dialog);
         }},
        {"annual sixth", 2018, [] {
             CSechstelberechnung dialog(-1);
             ExpectWhole(dialog);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_Calc.Reset();
        SetPeriod(row.year, 3, 0);
        HighPayments();
        row.openAndCheck();
    }
}
