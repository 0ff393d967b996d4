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
#include "shared/ui/CExComboBox.h"

namespace {

using platform::testing::cutTexts;
using platform::testing::describe;

// The window's frame fits the smallest screen the program is used on.
std::string TooLarge(const QWidget& window) {
    const QSize size = window.frameGeometry().size();
    if (size.width() <= 1024 && size.height() <= 768) return {};
    return "window is " + std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The boxes that show a row as columns draw each column into the width their owner gave it, and
// the chosen row's columns into the closed box: every column text of every row, and all the
// columns of the closed box, must fit.
std::string CutColumns(QWidget& window) {
    std::string cut;
    const auto visit = [&cut, &window] {
        for (CExComboBox* box : window.findChildren<CExComboBox*>()) {
            if (!box->isVisibleTo(&window)) continue;
            const std::string where = box->objectName().toStdString();
            int columns = 2;  // as the box draws them: 2 pixels in, a gap of 2 between columns
            for (int c = 0; c < 8; ++c) {  // more columns than any box has
                const int width = box->GetColumnWidth(c);
                if (width == 0) continue;
                if (columns > 2) columns += 2;
                columns += width;
                for (int row = 0; row < box->count(); ++row) {
                    const QString text = box->GetColumnText(row, c);
                    if (box->fontMetrics().horizontalAdvance(text) > width - 1) {
                        cut += where + " column " + std::to_string(c) + ": \"" + text.toStdString() + "\" in " +
                               std::to_string(width) + " px\n";
                        break;
                    }
                }
            }
            QStyleOptionComboBox option;
            option.initFrom(box);
            const int field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
            if (field < columns) {
                cut += where + ": closed box shows " + std::to_string(field) + " px of its " + std::to_string(columns) +
                       " px of columns\n";
            }
        }
    };
    visit();
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int current = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == current) continue;
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            visit();
        }
        tabs->setCurrentIndex(current);
    }
    return cut;
}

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
            EXPECT_EQ(CutColumns(shown), "");
            // The main window is the clerk's to size; a dialog must fit the smallest screen.
            if (qobject_cast<QDialog*>(&shown)) {
                EXPECT_EQ(TooLarge(shown), "");
            }
        });
        EXPECT_TRUE(checked);
    }
}
