// Every window of the program's shell opened with long, real-looking values: no label, button or
// field may show its text only in part, and each window must still fit a 1024x768 screen.

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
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
#include "payroll_app/shell/CDnPage.h"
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

// The notes beside the account and beside the fund's start run over two lines: each label is as
// high as its wrapped text at the desktop's default font, so that no line is clipped at its top
// or bottom.
TEST_F(DialogTextsTest, TheNotesBesideTheAccountAndTheFundStartShowEveryLineWhole) {
    const QFont was = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    const auto fitsItsText = [](QLabel& label) {
        platform::testing::detail::settle();
        ASSERT_TRUE(label.isVisible()) << label.objectName().toStdString();
        ASSERT_FALSE(label.text().isEmpty()) << label.objectName().toStdString();
        EXPECT_EQ(label.font(), QApplication::font());
        const QRect room = label.contentsRect();
        const QRect text = label.fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                            static_cast<int>(label.alignment()) | Qt::TextWordWrap,
                                                            label.text());
        EXPECT_GT(text.height(), label.fontMetrics().height()) << "the test's text runs over more than one line";
        EXPECT_LE(text.height(), room.height()) << label.objectName().toStdString() << ": " << label.text().toStdString();
        EXPECT_LE(text.width(), room.width()) << label.objectName().toStdString();
    };
    RunSheet([&](CAdrSheet& sheet) {
        ChooseInList(*sheet.AdrPage(), employee);
        // A re-entry within twelve months: the longest reason of the fund's start.
        ASSERT_TRUE(sheet.SetActivePage(sheet.DnPage()));
        CDnPage& dn = *sheet.DnPage();
        Control<QCheckBox>(dn, "fruehererAustrittCheck")->setChecked(true);
        Control<QDateEdit>(dn, "fruehererAustrittDate")->setDate(QDate(2025, 2, 7));
        Control<QDateEdit>(*sheet.AdrPage(), "entryDate")->setDate(QDate(2026, 1, 7));
        fitsItsText(*Control<QLabel>(dn, "bvReasonLabel"));
        EXPECT_EQ(describe(cutTexts(sheet)), "");

        ASSERT_TRUE(sheet.SetActivePage(sheet.AdrPage()));
        Type(*Control<QLineEdit>(*sheet.AdrPage(), "ibanEdit"), "AT61 1904 3002 3457 3202");
        fitsItsText(*Control<QLabel>(*sheet.AdrPage(), "ibanReason"));
        EXPECT_EQ(describe(cutTexts(sheet)), "");
        EXPECT_EQ(platform::testing::largerThanSmallScreen(sheet), "");
    });
    QApplication::setFont(was);
}
