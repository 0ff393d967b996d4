/*
 * Opens the calculation sheet inside the program's main frame and measures whether its texts fit
 * in the views a clerk can switch to. The fixture stores an employee with long names and high pay,
 * chooses that employee and keeps a pointer to the sheet. One test then walks through the views on
 * that same sheet, so each row has to put back the view it changed.
 */
#include "payroll_app/payroll_input/CTarvSheet.h"

#include <QComboBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "shared/ui/testing/ColumnBoxTexts.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "platform/testing/TextFitCheck.h"

using platform::testing::cutTexts;
using platform::testing::describe;

namespace {

// Every text whole, and the window no larger than a 1024x768 screen.
void ExpectWhole(QWidget& window) {
    // Column boxes have a check of their own beside the general one. The size is taken from the
    // top-level window, because the sheet is only a part of it.
    EXPECT_EQ(describe(cutTexts(window)), "");
    EXPECT_EQ(CutColumnTexts(window), "");
    EXPECT_EQ(platform::testing::largerThanSmallScreen(*window.window()), "");
}

}  // namespace

// The program's own calculation sheet in its calculation window, on an employee with long,
// real-looking master data.
class SheetTextsTest : public InputPageTest {
protected:
    // The sheet is fetched through the frame's calculation window, so the page cannot be set up on
    // its own here.
    bool PageAlone() const override { return false; }

    void SetUp() override {
        InputPageTest::SetUp();
        sheet = dynamic_cast<CTarvSheet*>(frame->GetCalcWindow()->GetSheet());
        // A null pointer here means no sheet or one of another type. The fatal failure in SetUp
        // keeps the test body from running with it.
        ASSERT_NE(sheet, nullptr);
        const long id = AddEmployee([](CAdrRs& rs) {
            rs.Suchname = "Berger-Hinterleitner";
            rs.Name1 = "Berger-Hinterleitner";
            rs.Name2 = "Muster Handelsgesellschaft m.b.H.";
            rs.Strasse = "Hütteldorfer Straße 123/4/15";
            rs.Plz = "2232";
            rs.Ort = "Deutsch-Wagram";
            rs.Bezug = 121000;
        });
        ChooseEmployee(id);
        messages.clear();
    }

    // Borrowed from the calculation window and not deleted here.
    CTarvSheet* sheet = nullptr;
};

TEST_F(SheetTextsTest, EveryDialogShowsItsTextsWhole) {
    struct Row {
        const char* name;
        std::function<void()> openAndCheck;
    };
    // The rows run in this order on one sheet. Pending events are processed after a change of view
    // so that the layout has settled before it is measured. The annual view and the recalculation
    // are both left again at the end of their rows. The ASSERT_TRUE ends just its own lambda, so
    // later rows still run. The period boxes belong to the frame, not to the sheet, and are
    // therefore measured one by one.
    const Row rows[] = {
        {"calculation sheet with the month's pages", [this] {
             sheet->SetActivePage(0);
             ExpectWhole(*sheet);
         }},
        {"calculation sheet in the annual view", [this] {
             sheet->SetActivePage(0);
             sheet->ShowAnnualView();
             QCoreApplication::processEvents();
             ExpectWhole(*sheet);
             sheet->ShowMonthlyView();
         }},
        {"input page in the recalculation of past months", [this] {
             sheet->SetActivePage(0);
             ASSERT_TRUE(page->SwitchAufrollungMode(0));
             QCoreApplication::processEvents();
             ExpectWhole(*sheet);
             page->SwitchAufrollungMode(1);
         }},
        {"period boxes the input page reads", [this] {
             for (QComboBox* box : {frame->GetMonthBox(), frame->GetYearBox()}) {
                 EXPECT_EQ(describe(cutTexts(*box)), "") << box->objectName().toStdString();
             }
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.openAndCheck();
    }
}
