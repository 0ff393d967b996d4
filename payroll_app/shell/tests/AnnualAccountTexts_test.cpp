/*
 * Opens the dialog that creates an annual account, fills it with long values and checks that no
 * text in it is cut off and that it fits a small screen. The checks run inside the dialog's modal
 * loop, through a hook set up before the dialog is opened. The fixture supplies a seeded database
 * and a logged-in main window as the dialog's parent.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CQELJahreskontoerstellungDlg.h"
#include "shared/ui/testing/ColumnBoxTexts.h"
#include "payroll_app/payroll_input/tests/CalcDialogTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/tests/AppTestSupport.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/testing/WhenDialogShown.h"

using calc_dialog_test::Child;
using calc_dialog_test::Retype;
using platform::testing::cutTexts;
using platform::testing::describe;
using platform::ui::testing::WhenDialogShown;

namespace {

void Type(QWidget& d, const char* name, const char* text) {
    auto& edit = Child<QLineEdit>(d, name);
    edit.setFocus();
    // Selecting the old text first makes the typed text replace it instead of being added to it.
    edit.selectAll();
    QTest::keyClicks(&edit, QString::fromUtf8(text));
}

// Chooses the entry with the longest text, as the widest a clerk can pick.
void ChooseLongest(QComboBox& box) {
    int longest = 0;
    for (int i = 1; i < box.count(); ++i) {
        // A strict comparison keeps the first of several equally long texts; length is counted in
        // characters, not pixels.
        if (box.itemText(i).size() > box.itemText(longest).size()) longest = i;
    }
    box.setCurrentIndex(longest);
}

}  // namespace

// The program started on a fresh client database, as the annual account is created in it.
class AnnualAccountTextsTest : public StartUpTest {
protected:
    void SetUp() override {
        SeedAdministration();
        WriteOption("StartUp", 1);
        ASSERT_TRUE(StartWithLogin());
        messages.clear();
    }
};

TEST_F(AnnualAccountTextsTest, EveryDialogShowsItsTextsWhole) {
    // One dialog: a new employee with long, real-looking values in every field.
    WhenDialogShown when(CQELJahreskontoerstellungDlg::staticMetaObject, [](QDialog& d) {
        Type(d, "nameEdit", "Berger-Hinterleitner");
        Type(d, "plzEdit", "2232");
        Type(d, "ortEdit", "Deutsch-Wagram");
        ChooseLongest(Child<QComboBox>(d, "svSymbolBox"));
        ChooseLongest(Child<QComboBox>(d, "kilometerBox"));
        Retype(d, "lstFreiEdit", "12100");
        Retype(d, "monthlyPayEdit", "121000");
        Retype(d, "holidayEdit", "121000");
        // Measured only now, when the fields hold their long values; an empty string means that
        // nothing was found.
        EXPECT_EQ(describe(cutTexts(d)), "");
        EXPECT_EQ(CutColumnTexts(d), "");
        EXPECT_EQ(platform::testing::largerThanSmallScreen(d), "");
        // Leaves the modal loop without confirming, so that the call below can return.
        d.reject();
    });
    long stored = -1;
    RunJahreskontoerstellungDlg(app.GetMainWnd(), g_Calc, stored);
    // Without this check the test would pass even if the dialog had not opened and nothing had
    // been measured.
    EXPECT_TRUE(when.ran());
}
