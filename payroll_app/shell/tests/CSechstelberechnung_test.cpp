/*
 * Drives the dialog for the sixth-of-the-year limit on special payments through its grid and its
 * result fields. Column 2 takes current pay and columns 3 to 5 the special-payment amounts, with
 * month m in row m + 1 because row 1 holds the titles. Typing updates the read-outs; pressing
 * okButton then hands the results to the dialog's getters and the typed months to g_Calc. With
 * employee -1 the months come from typing or from the lists kept in g_Calc, while a real
 * employee's months come from the stored calculations until such lists exist.
 */
#include "payroll_app/payroll_input/CSechstelberechnung.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/payroll_input/ExactAmountEdit.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/payroll_input/tests/SZTestSupport.h"
#include "platform/grid/CFPSpreadBaseWnd.h"

namespace {

QString Shown(const CSechstelberechnung& dialog, const char* name) {
    const auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(edit, nullptr) << name;
    return edit ? edit->text() : QString();
}

// Reads the amount behind the field instead of its two-decimal text, so that contributions can be
// compared to 1e-9.
double Exact(const CSechstelberechnung& dialog, const char* name) {
    return dialog.findChild<ExactAmountEdit*>(QString::fromLatin1(name))->Exact();
}

// Months beyond the end of the list repeat its last amount: {"1000,01", "1000"} with month 6 types
// 1000,01 for January and 1000 for February to June. The list must hold at least one amount, since
// back() is undefined on an empty vector.
void TypePayUpTo(CSechstelberechnung& dialog, int month, const std::vector<QString>& amounts) {
    for (int m = 1; m <= month; ++m) {
        TypeIntoCell(dialog.Grid(), 2, m + 1, m <= static_cast<int>(amounts.size()) ? amounts[m - 1] : amounts.back());
    }
}

void PressUebernehmen(CSechstelberechnung& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
}

}  // namespace

class SechstelDialogTest : public SZCalcTest {};

// Before 2001 the sixth is two average months and is already rounded to cents: 6000.01 / 6 * 2 is
// 2000.0033, yet both the field and ShownSechstel() give 2000.00.
TEST_F(SechstelDialogTest, SixthOfTwoAverageMonthsBefore2001) {
    SetPeriod(2000, 6, 0);
    struct Case { const char* name; std::vector<QString> january; const char* shown; };
    for (const Case& c : {Case{"1000 each month", {"1000"}, "2.000,00"},
                          Case{"1000,01 in January", {"1000,01", "1000"}, "2.000,00"}}) {
        CSechstelberechnung dialog(-1);
        dialog.show();
        TypePayUpTo(dialog, 6, c.january);
        EXPECT_EQ(Shown(dialog, "edit5318"), c.shown) << c.name;
        EXPECT_DOUBLE_EQ(dialog.ShownSechstel(), 2000.00) << c.name;
    }
}

// From 2001 the sixth is the pay per wage-tax day times 60. Five months of 30 days plus 15 days
// make 165, and 6000 / 165 * 60 = 2181.8181...; ShownSechstel() keeps those decimals, and
// accepting the dialog rounds them to 2181.82. The whole month gives 6000 / 180 * 60 = 2000.
TEST_F(SechstelDialogTest, SixtyDaysPayFrom2001) {
    struct Case { const char* name; int toDay; double shown; double taken; };
    for (const Case& c : {Case{"to the month's end", 30, 2000, 2000},
                          Case{"to the 15th, 15 wage-tax days", 15, 6000.0 / 165 * 60, 2181.82}}) {
        SetPeriod(2018, 6, c.toDay);
        ASSERT_EQ(g_Calc.LStTage, c.toDay == 30 ? 30 : 15);
        CSechstelberechnung dialog(-1);
        dialog.show();
        TypePayUpTo(dialog, 6, {"1000"});
        EXPECT_DOUBLE_EQ(dialog.ShownSechstel(), c.shown) << c.name << ": unrounded";
        PressUebernehmen(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(dialog.Jahressechstel(), c.taken) << c.name;
    }
}

TEST_F(SechstelDialogTest, AJanuaryPartMonthWithoutWageTaxDaysHasNoSixth) {
    SetPeriod(2018, 1, 10);
    g_Calc.BuakLStTage = 10;
    CSechstelberechnung dialog(-1);
    dialog.show();
    // January is the one month counted, so without wage-tax days the divisor is zero; the sixth
    // must then be 0, both on screen and after the dialog is accepted.
    ASSERT_EQ(g_Calc.LStTage, 0);
    TypePayUpTo(dialog, 1, {"1000"});
    EXPECT_EQ(dialog.ShownSechstel(), 0);
    EXPECT_EQ(Shown(dialog, "edit5318"), "0,00");
    PressUebernehmen(dialog);
    EXPECT_EQ(dialog.Jahressechstel(), 0);
}

TEST_F(SechstelDialogTest, EditableCellsByMonthAndPeriodKey) {
    struct Case { const char* name; int year, month; int lastColumn; };
    for (const Case& c : {Case{"January 2018", 2018, 1, 5}, Case{"June 2012", 2012, 6, 4},
                          Case{"June 2013", 2013, 6, 5}}) {
        SetPeriod(c.year, c.month, 0);
        CSechstelberechnung dialog(-1);
        std::set<std::pair<int, int>> open;
        for (int column = 1; column <= 5; ++column) {
            for (int row = 1; row <= 13; ++row) {
                if (!dialog.Grid().isLocked(column, row)) open.insert({column, row});
            }
        }
        // Current pay is open up to and including the period's month, the special-payment columns
        // just for the months before it. In January the inner loop would run from row 2 to row 1
        // and adds nothing. Column 5 is open in June 2013 but locked in June 2012.
        std::set<std::pair<int, int>> expected;
        for (int row = 2; row <= c.month + 1; ++row) expected.insert({2, row});
        for (int column = 3; column <= c.lastColumn; ++column) {
            for (int row = 2; row <= c.month; ++row) expected.insert({column, row});
        }
        EXPECT_EQ(open, expected) << c.name;
        if (c.month == 1) {
            EXPECT_EQ(Shown(dialog, "edit5401"), "0,00");
            EXPECT_EQ(Shown(dialog, "edit5405"), "0,00");
        }
        EXPECT_EQ(dialog.Grid().value(2, 1), "lfd. Bezug für 1/6");
        EXPECT_EQ(dialog.Grid().value(1, 13), "Dezember");
    }
}

TEST_F(SechstelDialogTest, OverhangAndContributionFromTheTypedGrid) {
    // January inside the sixth; February 1,000.00 above the running sixth, its SV partly as
    // special payment and partly as current pay.
    SetPeriod(2018, 3, 0);
    CSechstelberechnung dialog(-1);
    dialog.show();
    TypeIntoCell(dialog.Grid(), 2, 2, "3000");
    TypeIntoCell(dialog.Grid(), 3, 2, "2000");
    TypeIntoCell(dialog.Grid(), 4, 2, "2000");
    TypeIntoCell(dialog.Grid(), 5, 2, "0");
    TypeIntoCell(dialog.Grid(), 2, 3, "3000");
    TypeIntoCell(dialog.Grid(), 3, 3, "5000");
    TypeIntoCell(dialog.Grid(), 4, 3, "3000");
    TypeIntoCell(dialog.Grid(), 5, 3, "1500");
    EXPECT_EQ(Shown(dialog, "edit5404"), "1.000,00");
    // The running sixth in February is 6000 / 60 * 60 = 6000. Special payments of 2000 + 5000
    // exceed it by 1000, so 4000 of February's 5000 stay inside: 3000 at 17.12 % and 1000 of the
    // typed 1500 at 18.12 %. Together that is 342.40 + 513.60 + 181.20 = 1037.20.
    EXPECT_NEAR(Exact(dialog, "edit5402"), 2000 * 0.1712 + 3000 * 0.1712 + 1000 * 0.1812, 1e-9);
    EXPECT_EQ(Shown(dialog, "edit5405"), "7.000,00");
    EXPECT_EQ(Shown(dialog, "edit5401"), "5.000,00");
    PressUebernehmen(dialog);
    EXPECT_DOUBLE_EQ(dialog.Sechstelueberhang(), 1000);
    EXPECT_DOUBLE_EQ(dialog.SZFuerLSt(), 7000);
    EXPECT_DOUBLE_EQ(dialog.SVPflichtigeSZ(), 5000);
    EXPECT_NEAR(dialog.SVBeitragImSechstel(), 1037.20, 1e-9);
}

TEST_F(SechstelDialogTest, TheTypedMonthsComeBackAtTheNextOpening) {
    SetPeriod(2018, 3, 0);
    {
        CSechstelberechnung dialog(-1);
        dialog.show();
        TypeIntoCell(dialog.Grid(), 2, 2, "2500");
        TypeIntoCell(dialog.Grid(), 3, 2, "700");
        TypeIntoCell(dialog.Grid(), 2, 3, "2600");
        PressUebernehmen(dialog);
    }
    // Index 0 of both lists is January, which the grid holds in row 2.
    EXPECT_EQ(g_Calc.SechstelWerte1[0], 2500);
    EXPECT_EQ(g_Calc.SechstelWerte2[0], 700);
    // This dialog is not shown: constructing it is enough to fill the grid and the totals.
    CSechstelberechnung again(-1);
    EXPECT_EQ(again.Grid().number(2, 2), 2500);
    EXPECT_EQ(again.Grid().number(3, 2), 700);
    EXPECT_EQ(again.Grid().number(2, 3), 2600);
    EXPECT_EQ(Shown(again, "edit5405"), "700,00");
}

TEST_F(SechstelDialogTest, HelpTopic) {
    CSechstelberechnung dialog(-1);
    dialog.show();
    QTest::keyClick(dialog.findChild<QPushButton*>("okButton"), Qt::Key_F1);
    EXPECT_EQ(help.topicIds(), std::vector<int>{655});
}

TEST_F(SechstelDialogTest, ColumnsAreAtLeastAsWideAsTheirTitlesAndShareTheGrid) {
    CSechstelberechnung dialog(-1);
    CFPSpreadBaseWnd& grid = dialog.Grid();
    auto expectTitlesFit = [&] {
        for (int column = 1; column <= grid.columnCount(); ++column) {
            const QString title = QString::fromStdString(grid.value(column, 1));
            EXPECT_GE(grid.columnWidth(column), QFontMetrics(grid.cellFont(column, 1)).horizontalAdvance(title))
                << title.toStdString();
        }
    };
    {
        SCOPED_TRACE("before the dialog is shown");
        expectTitlesFit();
    }
    dialog.show();
    QCoreApplication::processEvents();
    {
        SCOPED_TRACE("shown");
        expectTitlesFit();
        int total = 0;
        for (int column = 1; column <= grid.columnCount(); ++column) total += grid.columnWidth(column);
        // Multiplied before dividing, since 8 / 10 alone is 0 in integers.
        EXPECT_GE(total, grid.clientRect().width() * 8 / 10);
    }
}

// Stored months of an employee in the running program's client database.
class SechstelStoredMonthsTest : public InputPageTest {};

TEST_F(SechstelStoredMonthsTest, EarlierMonthsComeFromTheStoredCalculations) {
    const long id = AddEmployee();
    for (int month = 1; month <= 5; ++month) {
        ChoosePeriod(month, 2018);
        ChooseEmployee(id);
        // Holiday pay in May, inside the sixth of the five months.
        if (month == 5) {
            g_Calc.SZVarTab000 = 1500;
            g_Calc.SZFixTab00 = 6000;
            page->ApplyInputs(1);
        }
        ASSERT_EQ(page->SaveCalculation(), 1) << month;
    }
    ChoosePeriod(6, 2018);
    ChooseEmployee(id);
    messages.clear();
    // Runs before the copy is taken, so that what it writes to g_Calc does not count as a change
    // made by the dialog.
    g_Calc.CalcSVLStTage();
    const CTarvCalc before = g_Calc;

    CSechstelberechnung dialog(id);
    for (int row = 2; row <= 6; ++row) {
        EXPECT_EQ(dialog.Grid().number(2, row), 3000) << "month " << row - 1;
    }
    EXPECT_EQ(dialog.Grid().number(3, 6), 1500);
    EXPECT_EQ(dialog.Grid().number(4, 6), 1500);
    EXPECT_EQ(dialog.Grid().number(3, 5), 0);
    EXPECT_EQ(Shown(dialog, "edit5405"), "1.500,00");
    EXPECT_EQ(Shown(dialog, "edit5401"), "1.500,00");
    EXPECT_EQ(Shown(dialog, "edit5404"), "0,00");
    // May's employee SV on the holiday pay: 17.12 % less 2 points of low-income unemployment
    // reduction at a base of 1,500.00.
    EXPECT_NEAR(Exact(dialog, "edit5402"), 226.80, 1e-9);
    // Full months at 3000 give 6000: for five of them, 15000 / 150 * 60.
    EXPECT_EQ(Shown(dialog, "edit5318"), "6.000,00");
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), std::vector<std::string>{});

    PressUebernehmen(dialog);
    // No stored month holds 2999, so finding it in the grid shows that the list in g_Calc wins
    // over the database.
    g_Calc.SechstelWerte1[0] = 2999;
    CSechstelberechnung again(id);
    EXPECT_EQ(again.Grid().number(2, 2), 2999) << "the saved lists, not the stored months";
}
