/*
 * Opens CBatchDlg with a long employee name and checks that no text is cut and that the dialog
 * fits a small screen.
 */
#include "payroll_app/payroll_input/CBatchDlg.h"

#include <gtest/gtest.h>

#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/testing/WhenDialogShown.h"

using platform::testing::cutTexts;
using platform::testing::describe;
using platform::ui::testing::WhenDialogShown;

class BatchDialogTextsTest : public InputPageTest {};

TEST_F(BatchDialogTextsTest, EveryDialogShowsItsTextsWhole) {
    // One dialog, with the longest name a selected employee has.
    WhenDialogShown when(CBatchDlg::staticMetaObject, [](QDialog& d) {
        EXPECT_EQ(describe(cutTexts(d)), "");
        EXPECT_EQ(platform::testing::largerThanSmallScreen(d), "");
        d.reject();
    });
    // The watcher above must exist before exec(), which blocks until the callback has run its
    // checks and rejected the dialog.
    CBatchDlg dialog(frame);
    dialog.m_strSelectedName = "Berger-Hinterleitner";
    dialog.exec();
    // Without this, a dialog that never appeared would pass with none of the checks made.
    EXPECT_TRUE(when.ran());
}
