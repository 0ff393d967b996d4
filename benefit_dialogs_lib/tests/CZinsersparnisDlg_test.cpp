#include "benefit_dialogs_lib/CZinsersparnisDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include "benefit_dialogs_lib/tests/DorvaniTestSupport.h"
#include "platform/grid/TSpread.h"

using namespace dorvani_test;

namespace {

constexpr int kYear = 30037, kMonth = 30038, kRate = 30041, kBalance = 30045, kRepayment = 30043;

std::string Cell(CZinsersparnisDlg& dialog, int column, int row) { return dialog.Grid().formattedText(column, row); }

// The 2012 loan of 10,000 repaid by 1,000 a month from January at 3.5 %.
void EnterLoan(CZinsersparnisDlg& dialog) {
    ShowActive(dialog);
    Enter(dialog, kBalance, "10000");
    Enter(dialog, kRepayment, "1000");
}

}  // namespace

TEST(CZinsersparnisDlgTest, TenThousandRepaidByOneThousandFromJanuary) {
    CZinsersparnisDlg dialog(2012);
    EnterLoan(dialog);
    EXPECT_EQ(Shown(dialog, kRate), "3,50");
    EXPECT_EQ(Cell(dialog, 1, 1), "10.000,00");
    EXPECT_EQ(Cell(dialog, 4, 1), "29,17");
    EXPECT_EQ(Cell(dialog, 1, 10), "1.000,00");
    EXPECT_EQ(Cell(dialog, 2, 10), "1.000,00");
    for (int row : {11, 12}) {
        for (int column = 1; column <= 4; ++column) EXPECT_EQ(Cell(dialog, column, row), "0,00") << row << "/" << column;
    }
    EXPECT_EQ(Cell(dialog, 4, 13), "160,42");
    // The repayment cells from the first month take input, the rest only show values.
    EXPECT_FALSE(dialog.Grid().isLocked(2, 1));
    EXPECT_TRUE(dialog.Grid().isLocked(1, 1));
    EXPECT_EQ(dialog.Grid().backgroundColor(2, 1), QPalette().color(QPalette::Base));
    EXPECT_EQ(dialog.Grid().backgroundColor(4, 1), QPalette().color(QPalette::ToolTipBase));
}

TEST(CZinsersparnisDlgTest, AprilZeroesTheFirstThreeMonths) {
    CZinsersparnisDlg dialog(2012);
    EnterLoan(dialog);
    Pick(dialog, kMonth, QStringLiteral("April"));
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 4; ++column) EXPECT_EQ(Cell(dialog, column, row), "0,00") << row << "/" << column;
        EXPECT_TRUE(dialog.Grid().isLocked(2, row)) << row;
        EXPECT_EQ(dialog.Grid().backgroundColor(2, row), QPalette().color(QPalette::ToolTipBase)) << row;
    }
    EXPECT_EQ(Cell(dialog, 1, 4), "10.000,00");
    EXPECT_EQ(Cell(dialog, 1, 12), "2.000,00");
    EXPECT_FALSE(dialog.Grid().isLocked(2, 4));
}

TEST(CZinsersparnisDlgTest, TheRateIsHeldToTheYearsReferenceRate) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"5", "1,00"}, {"0", "1,00"}, {"0,75", "0,75"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CZinsersparnisDlg dialog(2016);
        EnterLoan(dialog);
        Enter(dialog, kRate, c.typed);
        EXPECT_EQ(Shown(dialog, kRate), c.shown);
    }
    // A year change starts from the new year's proposal.
    CZinsersparnisDlg dialog(2016);
    EnterLoan(dialog);
    Enter(dialog, kRate, "0,5");
    Pick(dialog, kYear, "2012");
    EXPECT_EQ(Shown(dialog, kRate), "3,50");
    EXPECT_EQ(Cell(dialog, 4, 1), "29,17");
}

TEST(CZinsersparnisDlgTest, ARepaymentTypedForJuneLowersTheBalanceFromJuly) {
    CZinsersparnisDlg dialog(2012);
    ShowActive(dialog);
    Enter(dialog, kBalance, "10000");
    TSpread& grid = dialog.Grid();
    grid.setFocus();
    grid.setActiveCell(2, 6);
    for (const char key : std::string("4000")) QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(dialog, 1, 6), "10.000,00");
    EXPECT_EQ(Cell(dialog, 2, 6), "4.000,00");
    EXPECT_EQ(Cell(dialog, 1, 7), "6.000,00");
    EXPECT_EQ(Cell(dialog, 1, 12), "6.000,00");
    // 6 x 29.17 + 6 x 17.50
    EXPECT_EQ(Cell(dialog, 4, 13), "280,02");
}

TEST(CZinsersparnisDlgTest, TheReportListsTheMonthsWithTheirAmounts) {
    CZinsersparnisDlg dialog(2012);
    EnterLoan(dialog);
    auto& employee = Control<QLineEdit>(dialog, 30036);
    employee.setText(QStringLiteral("Huber Anna"));
    Pick(dialog, kMonth, QStringLiteral("Oktober"));
    QApplication::clipboard()->clear();
    Click(dialog, DorvaniDialog::kCopyButton);
    const std::string expected =
        "Beträge in EURO\n"
        "\n"
        "Jahr\t2012\n"
        "Monat\tOktober\n"
        "Dienstnehmer\tHuber Anna\n"
        "Zinssatz\t3,50\n"
        "Darlehen abz. Freibetrag\t10.000,00\n"
        "Monatliche Rückzahlung\t1.000,00\n"
        "\n"
        "Monat\tBerechnungsbasis\tRückzahlung\tZins %\tSachbezug\n"
        "1\t0,00\t0,00\t0,00\t0,00\n"
        "2\t0,00\t0,00\t0,00\t0,00\n"
        "3\t0,00\t0,00\t0,00\t0,00\n"
        "4\t0,00\t0,00\t0,00\t0,00\n"
        "5\t0,00\t0,00\t0,00\t0,00\n"
        "6\t0,00\t0,00\t0,00\t0,00\n"
        "7\t0,00\t0,00\t0,00\t0,00\n"
        "8\t0,00\t0,00\t0,00\t0,00\n"
        "9\t0,00\t0,00\t0,00\t0,00\n"
        "10\t10.000,00\t1.000,00\t3,50\t29,17\n"
        "11\t9.000,00\t1.000,00\t3,50\t26,25\n"
        "12\t8.000,00\t1.000,00\t3,50\t23,33\n"
        "\t\t\tSumme\t78,75\n";
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
}

// The grid is the dialog's only output: every one of its columns lies whole inside what the grid
// shows, the benefit column on the right included, and holds its largest text.
TEST(CZinsersparnisDlgTest, TheGridShowsEveryColumnWhole) {
    CZinsersparnisDlg dialog(2012);
    ShowActive(dialog);
    Enter(dialog, kBalance, "250000");
    Enter(dialog, kRepayment, "1000");
    auto* view = dialog.Grid().findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(view, nullptr);
    const int shown = view->viewport()->width();
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        EXPECT_LE(view->columnViewportPosition(column) + view->columnWidth(column), shown) << column;
    }
    const QFontMetrics metrics(view->font());
    for (int row = 1; row <= 13; ++row) {
        const QString text = QString::fromStdString(Cell(dialog, 4, row));
        EXPECT_LT(metrics.horizontalAdvance(text), view->columnWidth(4)) << row << ": " << text.toStdString();
    }
}

// A loan in 2026 in the real dialog: the list runs to 2026, the rate proposed and held to is that
// year's 3.0 %; 10,000 repaid by 1,000 a month gives 25.00 in January (10,000 x 3 / 1200) and
// 2.50 in October. 2025 proposes 4.5 %.
TEST(CZinsersparnisDlgTest, ALoanIn2026TakesThatYearsReferenceRate) {
    CZinsersparnisDlg dialog(2026);
    EnterLoan(dialog);
    EXPECT_EQ(Control<QComboBox>(dialog, kYear).itemText(0).toStdString(), "2026");
    EXPECT_EQ(Shown(dialog, kRate), "3,00");
    EXPECT_EQ(Cell(dialog, 4, 1), "25,00");
    EXPECT_EQ(Cell(dialog, 4, 10), "2,50");
    Enter(dialog, kRate, "4");
    EXPECT_EQ(Shown(dialog, kRate), "3,00");
    Pick(dialog, kYear, "2025");
    EXPECT_EQ(Shown(dialog, kRate), "4,50");
    EXPECT_EQ(Cell(dialog, 4, 1), "37,50");
}
