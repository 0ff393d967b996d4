/*
 * Opens the overtime sheet, the expense-allowance dialog and the expense texts page with large
 * amounts or database texts, and checks that no text is cut and that each window fits a small
 * screen. Every row of the table fills what it needs, shows its window, measures it and closes it
 * again. The rows share the global calculator, so those that fill it reset it afterwards.
 */
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CAufwandDlg.h"
#include "payroll_app/payroll_input/CAufwandPage.h"
#include "payroll_app/payroll_input/CUeberSheet.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/testing/WhenDialogShown.h"

using platform::testing::cutTexts;
using platform::testing::describe;
using platform::ui::testing::WhenDialogShown;

namespace {

// The window laid out as the clerk sees it, no larger than a 1024x768 screen.
void ExpectWhole(QWidget& window, const char* name) {
    // Comparing with an empty string instead of a flag makes a failure print which texts are cut.
    EXPECT_EQ(describe(cutTexts(window)), "") << name;
    EXPECT_EQ(platform::testing::largerThanSmallScreen(window), "") << name;
}

// A full month of March 2018 with a high salary and overtime on the base wage.
void LongMonth(CTarvCalc& c) {
    // Starts from an empty calculator, so values from an earlier row cannot mix with this month.
    c = CTarvCalc();
    c.Jahr = 2018;
    c.Monat = 3;
    c.ParamZeitraum = 201801;
    c.LStTage = 30;
    c.Bezug = 121000;
    c.Ueberstundenteiler = 173;
    // Salary divided by the overtime divisor: 121000 / 173 = 699.42, so the three values agree.
    c.Ueberstundengrundlohn = 699.42;
    c.Mehrstundenteiler = 173;
    c.Kollektivvertragslohn = 121.5;
}

}  // namespace

// A fresh client database, as the expense dialogs read their texts from it.
class UeberDialogTextsTest : public StartUpTest {
protected:
    void SetUp() override {
        SeedAdministration();
        // The records and the option have to be in place before the login starts the program. A
        // failed start ends the set-up with a fatal failure, and the test body is then not run.
        WriteOption("StartUp", 1);
        ASSERT_TRUE(StartWithLogin());
        messages.clear();
    }
};

TEST_F(UeberDialogTextsTest, EveryDialogShowsItsTextsWhole) {
    struct Row {
        const char* name;
        std::function<void()> openAndCheck;
    };
    const Row rows[] = {
        {"overtime and additional-hours sheet", [] {
             LongMonth(g_Calc);
             g_CalcJahr = CTarvCalc();
             CUeberSheet sheet(g_Calc);
             // Shown before measuring, because Qt gives the layout its final sizes only when the
             // window is shown.
             sheet.show();
             ExpectWhole(sheet, "CUeberSheet");
             sheet.hide();
             g_Calc = CTarvCalc();
         }},
        {"expense-allowance dialog", [] {
             // Fills all ten entries, tax-free and taxable, with a six-digit amount so that the
             // fields are checked at a realistic width.
             for (int i = 0; i < 10; ++i) {
                 g_Calc.SetAufwandLStfrei(i, 121000);
                 g_Calc.SetAufwandLStpflichtig(i, 121000);
             }
             WhenDialogShown shown(CAufwandDlg::staticMetaObject, [](QDialog& dialog) {
                 ExpectWhole(dialog, "CAufwandDlg");
                 // Closes the dialog from inside the callback, so that RunFor can return.
                 dialog.reject();
             });
             CAufwandDlg::RunFor(nullptr, CAufwandDlg::kFreeTab);
             EXPECT_TRUE(shown.ran());
             g_Calc = CTarvCalc();
         }},
        {"expense texts page of the options", [] {
             platform::ui::PropertySheet sheet(QStringLiteral("Optionen"));
             sheet.AddPage(new CAufwandPage);
             // The Apply button is switched on before showing, so its room in the button row is
             // part of the measurement.
             sheet.SetApplyButton(true);
             sheet.show();
             ExpectWhole(sheet, "CAufwandPage");
             sheet.hide();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.openAndCheck();
    }
}
