// Every window of the program's shell opened with long, real-looking values: no label, button or
// field may show its text only in part, and each window must still fit a 1024x768 screen.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/shell/CAboutDlg.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CDienstzeiten.h"
#include "payroll_app/shell/CDiversDlg.h"
#include "payroll_app/shell/CDnAuswahl.h"
#include "payroll_app/shell/CExtrasSheet.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CNewsDlg.h"
#include "payroll_app/shell/tests/AdrSheetTestSupport.h"
#include "platform/testing/TextFitCheck.h"
#include "shared/ui/testing/ColumnBoxTexts.h"

namespace {

using platform::testing::cutTexts;
using platform::testing::describe;

}  // namespace

// The running program on a fresh client database with one employee whose every text is long.
class DialogTextsTest : public AdrSheetTest {
protected:
    void SetUp() override {
        AdrSheetTest::SetUp();
        std::strcpy(g_CurrentMandant.Name1, "Muster Handelsgesellschaft m.b.H.");
        std::strcpy(g_CurrentMandant.User, "Berger-Hinterleitner");
        employee = AddEmployee("Berger-Hinterleitner Maximilian", [](CAdrRs& rs) {
            rs.Anrede = "Herrn";
            rs.Titel = "Dipl.-Ing. Mag. (FH)";
            rs.Name1 = "Berger-Hinterleitner Maximilian";
            rs.Name2 = "Muster Handelsgesellschaft m.b.H.";
            rs.Name3 = "z. Hd. Frau Hinterleitner-Berger";
            rs.Strasse = "Hütteldorfer Straße 123/4/15";
            rs.Plz = "2230";
            rs.Ort = "Deutsch-Wagram";
            rs.Telefon1 = "+43 664 123 45 67 89";
            rs.Bezug = 121000;
            rs.Svnummer = "1234 010180";
            rs.Unterbrechungsmvbemessung = 121000;
        });
    }

    long employee = 0;
};

TEST_F(DialogTextsTest, EveryDialogShowsItsTextsWhole) {
    // Each row opens its window, shown; the row's check runs on it and closes it.
    using Check = std::function<void(QWidget&)>;
    const struct {
        const char* name;
        std::function<void(const Check&)> open;
    } windows[] = {
        {"employee master-data sheet",
         [this](const Check& check) {
             RunSheet([this, &check](CAdrSheet& sheet) {
                 ChooseInList(*sheet.AdrPage(), employee);
                 check(sheet);
             });
         }},
        {"options sheet",
         [](const Check& check) {
             CExtrasSheet sheet;
             sheet.show();
             check(sheet);
         }},
        {"service periods",
         [](const Check& check) {
             CDienstzeiten dialog;
             dialog.show();
             check(dialog);
         }},
        {"benefits in kind",
         [](const Check& check) {
             CDiversDlg dialog(3);
             dialog.show();
             check(dialog);
         }},
        {"other deductions",
         [](const Check& check) {
             CDiversDlg dialog(17);
             dialog.show();
             check(dialog);
         }},
        {"employee selection",
         [this](const Check& check) {
             std::vector<unsigned int> ids{static_cast<unsigned int>(employee)};
             CDnAuswahl dialog(ids, g_AdrRs, g_Calc);
             dialog.show();
             check(dialog);
         }},
        {"about box",
         [](const Check& check) {
             CAboutDlg dialog;
             dialog.show();
             check(dialog);
         }},
        {"news",
         [this](const Check& check) {
             CNewsDlg dialog(app.GetNewsFile());
             dialog.show();
             check(dialog);
         }},
        {"main window's period boxes",
         [this](const Check& check) {
             for (QComboBox* box : {frame->GetYearBox(), frame->GetMonthBox()}) check(*box);
         }},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        bool checked = false;
        window.open([&checked](QWidget& shown) {
            checked = true;
            EXPECT_EQ(describe(cutTexts(shown)), "");
            EXPECT_EQ(CutColumnTexts(shown), "");
            // The main window is the clerk's to size; a dialog must fit the smallest screen.
            if (qobject_cast<QDialog*>(&shown)) {
                EXPECT_EQ(platform::testing::largerThanSmallScreen(shown), "");
            }
        });
        EXPECT_TRUE(checked);
    }
}
