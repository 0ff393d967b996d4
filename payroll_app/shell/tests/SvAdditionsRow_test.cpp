/*
 * Types an amount into the dialog opened by button seven of the month page and follows it through
 * OK into the global calculator and back into the grid.
 */
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/PayGrid.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/reports/CSVHinzurechnungDlg.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/CCurrencyEdit.h"

using platform::ui::testing::WhenDialogShown;

namespace {

class SvAdditionsRowTest : public InputPageTest {};

TEST_F(SvAdditionsRowTest, RowSevenOpensTheAdditionsAndTheMonthTakesThemOnOk) {
    const double netBefore = g_Calc.Nettobezug;
    // Set up before the click, because the lambda has to work on the dialog while it is open;
    // ran() afterwards tells whether it was reached.
    WhenDialogShown shown(CSVHinzurechnungDlg::staticMetaObject, [](QDialog& d) {
        auto* tips = d.findChild<CCurrencyEdit*>("trinkgeldEdit");
        // Selecting first makes the typing replace the old amount; the decimal comma makes 120,50
        // arrive as 120.50.
        tips->selectAll();
        QTest::keyClicks(tips, "120,50");
        d.findChild<QPushButton*>("okButton")->click();
    });
    ASSERT_TRUE(ClickMonthButton(7));
    EXPECT_TRUE(shown.ran());
    EXPECT_NEAR(g_Calc.Trinkgeldpauschale, 120.50, 0.005);
    auto* grid = page->findChild<PayGrid*>(QStringLiteral("monthGrid"));
    EXPECT_NEAR(grid->Amount(7), 120.50, 0.005);
    EXPECT_NE(g_Calc.Nettobezug, netBefore);
}

}  // namespace
