/*
 * Opens four payroll dialogs in turn, types wide values into their fields and expects that no text
 * is cut and that the window fits a small screen. The rows of one table hold a name and a function
 * each, and one loop runs them under that name. Three dialogs are built and shown by the row
 * itself. The fourth is opened by the program's own function, so its checks run in a callback that
 * has to be registered before the call.
 */
#include <QComboBox>
#include <QDialog>

#include <functional>
#include <memory>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CBelastungsDlg.h"
#include "payroll_app/payroll_input/CEsttabelleDlg.h"
#include "payroll_app/payroll_input/CLohnGehaltDlg.h"
#include "payroll_app/payroll_input/CLsttabelleDlg.h"
#include "payroll_app/payroll_input/tests/CalcDialogTestSupport.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/Clock.h"
#include "platform/ui/testing/WhenDialogShown.h"

using calc_dialog_test::Child;
using calc_dialog_test::MonthOf;
using calc_dialog_test::Retype;
using platform::testing::cutTexts;
using platform::testing::describe;
using platform::ui::testing::WhenDialogShown;

namespace {

// The dialog laid out as the clerk sees it, no larger than a 1024x768 screen.
void ExpectWhole(QWidget& dialog, const char* name) {
    // Compared with an empty text rather than tested as a bool, so a failure prints which texts
    // are cut.
    EXPECT_EQ(describe(cutTexts(dialog)), "") << name;
    EXPECT_EQ(platform::testing::largerThanSmallScreen(dialog), "") << name;
    // Closed as the clerk closes it, before the fields it computes into go.
    dialog.hide();
}

}  // namespace

TEST(CalcDialogTexts, EveryDialogShowsItsTextsWhole) {
    platform::ui::FixedClock clock{QDate(2018, 5, 2)};
    // The first row's dialog works on this global itself, so it has to be filled before the loop;
    // the other rows bring their own month.
    g_Calc = MonthOf(2018, 3);
    struct Row {
        const char* name;
        std::function<void()> openAndCheck;
    };
    const Row rows[] = {
        {"burden percentage with a large monthly base", [] {
             CBelastungsDlg dialog(g_Calc);
             dialog.show();
             Retype(dialog, "monthlyBaseEdit", "121000");
             Retype(dialog, "tageEdit", "365");
             ExpectWhole(dialog, "CBelastungsDlg");
         }},
        {"income-tax table with a large income", [] {
             CEsttabelleDlg dialog(MonthOf(2018, 6));
             dialog.show();
             Retype(dialog, "amountEdit", "1210000");
             ExpectWhole(dialog, "CEsttabelleDlg");
         }},
        {"wage-tax table with a large pay", [] {
             CLsttabelleDlg dialog(MonthOf(2018, 6));
             dialog.show();
             Retype(dialog, "amountEdit", "121000");
             ExpectWhole(dialog, "CLsttabelleDlg");
         }},
        {"pay dialog of a construction worker", [] {
             CTarvCalc calc = MonthOf(2018, 3);
             calc.SvSymbol = 40;
             calc.Ueberstundenteiler = 173;
             WhenDialogShown when(CLohnGehaltDlg::staticMetaObject, [](QDialog& shown) {
                 Retype(shown, "stundenEdit", "173");
                 Retype(shown, "stundenlohnEdit", "121,50");
                 ExpectWhole(shown, "CLohnGehaltDlg");
                 shown.reject();
             });
             RunLohnGehaltDlg(nullptr, calc);
             // Without this a dialog that never opened would pass, since its checks sit in the
             // callback.
             EXPECT_TRUE(when.ran());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.openAndCheck();
    }
}
