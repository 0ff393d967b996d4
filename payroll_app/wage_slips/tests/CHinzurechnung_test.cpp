/*
 * Drives the dialog CHinzurechnung through its widgets and compares what its two grids, its shared
 * fields and the clipboard then show. A fixture test gets a fresh calculator and a dialog with a
 * fixed clock, so no result depends on today's date. Input goes into cells or widgets; a
 * cellChanged signal, a click or a direct recalculation call starts the computation, and the
 * results are read back from the grid. Expected taxes come from a direct engine call, expected
 * levies from figures worked out separately. In both grids month m stands in row m + 1, below the
 * headings.
 */
#include "payroll_app/wage_slips/CHinzurechnung.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/wage_slips/DGMEngine.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Help.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/CCurrencyEdit.h"

namespace {

using H = CHinzurechnung;
using dgm::EngineStep;
using platform::ui::testing::WhenDialogShown;

// Half a cent of tolerance for amounts of money. Tests of the rounding itself compare with
// EXPECT_EQ instead, since this margin would hide a result that was not rounded.
constexpr double kCent = 0.005;

// The reference tax, straight from the engine for January. That fits the rows compared with it,
// which are all row 2.
double Tax(int year, int days, double base) { return QELGetLohnsteuer(year, 1, days, base, 0, 0, 0, 0); }

// Looks the year up by the item's data, not by its position, so the order of the list does not
// matter. A year that is not in the list gives index -1, which leaves the box without a selection.
void SelectYear(QComboBox& box, int year) { box.setCurrentIndex(box.findData(year)); }

// The dialog on a calculator of a Vienna client (DB 4.5 %, DZ 0.40 % in 2010), opened in 2010.
struct HinzurechnungTest : ::testing::Test {
    HinzurechnungTest() : calc(&calc_test::Wien()), dialog(calc, QDate(2010, 6, 15)) {}
    TSpread& First() { return dialog.Grid(H::Nachversteuerung); }
    TSpread& Second() { return dialog.Grid(H::OhneSV); }
    // An empty cell reads as 0.0, so a comparison with zero holds for a blank cell as well as for
    // a stored zero.
    double At(TSpread& g, int column, int row) { return g.number(column, row).value_or(0.0); }
    // What typing into a cell and leaving it does.
    void Type(int tab, int column, int row, double value) {
        // The value has to be in the cell before the signal goes out, because the recalculation
        // reads the grid. Tests that fill several cells store the first ones with setNumber and
        // use Type for the last, which starts one computation over all of them.
        dialog.Grid(tab).setNumber(column, row, value);
        emit dialog.Grid(tab).cellChanged(column, row);
    }

    // Declared ahead of the dialog because members are built in this order and the dialog's
    // constructor takes this calculator.
    CTarvCalc calc;
    H dialog;
};

TEST_F(HinzurechnungTest, OpensOnTheFirstTabWithTheClocksYear) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Tarvenza - Nachversteuerung");
    EXPECT_EQ(dialog.YearBox().currentText().toStdString(), "2010");
    // The list runs from the latest year downwards, so its first entry is the last year of the
    // rules and not the year of the clock.
    EXPECT_EQ(dialog.YearBox().itemText(0).toStdString(), "2026");
    EXPECT_TRUE(dialog.DBBox().isChecked());
    EXPECT_TRUE(dialog.DZBox().isChecked());
    EXPECT_FALSE(dialog.ChildrenField().isEnabled());
    // The dialog is never shown here, so isVisible would be false for both grids. isVisibleTo
    // tells whether the grid would appear along with the dialog.
    EXPECT_FALSE(Second().isVisibleTo(&dialog));
    EXPECT_EQ(First().value(H::BemAlt, 1), "Bem. alt");
    EXPECT_EQ(Second().value(H::OLStProzent, 1), "LSt %");
    // Row 13 is December, the last month. A new grid already holds 30 days for it, before anything
    // is typed.
    EXPECT_EQ(At(First(), H::Tage, 13), 30.0);
    EXPECT_EQ(At(First(), H::Monat, 13), 12.0);
    // Cells the dialog computes are locked, cells for input are open: the new base is the old base
    // plus the addition, so it cannot be typed.
    EXPECT_TRUE(First().isLocked(H::BemNeu, 2));
    EXPECT_FALSE(First().isLocked(H::Hinzurech, 2));
    EXPECT_FALSE(Second().isLocked(H::OStunden, 13));
    EXPECT_TRUE(Second().isLocked(H::OSumme, 13));
    // A clock past the last year of the rules.
    H later(calc, QDate(2027, 1, 2));
    EXPECT_EQ(later.YearBox().currentText().toStdString(), "2026");
}

TEST_F(HinzurechnungTest, AnAdditionGivesTheTaxAndTheLeviesOnTheDifference) {
    Type(H::Nachversteuerung, H::BemAlt, 2, 2000.0);
    Type(H::Nachversteuerung, H::Hinzurech, 2, 500.0);
    EXPECT_NEAR(At(First(), H::BemNeu, 2), 2500.0, kCent);
    EXPECT_NEAR(At(First(), H::LStAlt, 2), Tax(2010, 30, 2000.0), kCent);
    EXPECT_NEAR(At(First(), H::LStNeu, 2), Tax(2010, 30, 2500.0), kCent);
    EXPECT_NEAR(At(First(), H::LStNF, 2), Tax(2010, 30, 2500.0) - Tax(2010, 30, 2000.0), kCent);
    EXPECT_GT(At(First(), H::LStNF, 2), 0.0);
    // The levies fall on the added amount and not on the whole new base: 4.5 % of 500.00 is 22.50,
    // where 2,500.00 would give 112.50.
    EXPECT_NEAR(At(First(), H::DBNF, 2), 22.50, kCent);
    // 0.40 % of 500.00 is 2.00, written as the percentage times five hundreds.
    EXPECT_NEAR(At(First(), H::DZNF, 2), 0.40 * 5.00, kCent);
    EXPECT_NEAR(At(First(), H::Hinzurech, H::kTotalRow), 500.0, kCent);
    EXPECT_NEAR(At(First(), H::DBNF, H::kTotalRow), 22.50, kCent);

    // Unticking the box has to recompute the grid by itself, without another edit of a cell, and
    // must leave the DB levy as it was.
    QTest::mouseClick(&dialog.DZBox(), Qt::LeftButton);
    EXPECT_EQ(At(First(), H::DZNF, 2), 0.0);
    EXPECT_NEAR(At(First(), H::DBNF, 2), 22.50, kCent);
}

// 4,5 % of an added 5,00 is 0,225: 0,23 in the cell, the totals row and the clipboard; the DZ
// of 0,40 % is 0,02.
TEST_F(HinzurechnungTest, TheLevyOfAnAdditionIsRoundedOnceFromItsExactValue) {
    Type(H::Nachversteuerung, H::BemAlt, 2, 2000.0);
    Type(H::Nachversteuerung, H::Hinzurech, 2, 5.0);
    // 2345.67 has no exact binary form, so the difference between the new and the old base need
    // not be exactly 7.00. The half cent of the levy must still go up.
    Type(H::Nachversteuerung, H::BemAlt, 3, 2345.67);
    Type(H::Nachversteuerung, H::Hinzurech, 3, 7.0);
    EXPECT_EQ(At(First(), H::DBNF, 2), 0.23);
    EXPECT_EQ(At(First(), H::DZNF, 2), 0.02);
    // 4,5 % of 7,00 is 0,315: 0,32, and the total 0,55.
    EXPECT_EQ(At(First(), H::DBNF, 3), 0.32);
    // The total adds the rounded cells: 0.23 + 0.32 = 0.55. Rounding the sum of the exact levies,
    // 0.225 + 0.315, would give 0.54.
    EXPECT_EQ(At(First(), H::DBNF, H::kTotalRow), 0.55);
    const std::string text = dialog.ClipboardText();
    EXPECT_NE(text.find("\t0,23\t0,02\t\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t0,55\t0,05\t\n"), std::string::npos) << text;
}

// Every odd euro 1-4.999 added to four bases, at the DB and DZ rates of the years: the levy is
// the added cents times the rate, rounded once, halves up.
TEST(HinzurechnungLevy, EveryOddEuroAtEveryRate) {
    const struct {
        double percent;
        // The same rate in hundredths of a percent, so that the expected levy can be worked out
        // without floating point.
        long long hundredths;
    } rates[] = {{4.5, 450}, {3.9, 390}, {4.1, 410}, {3.7, 370}, {0.36, 36}, {0.4, 40}, {0.44, 44}};
    int wrong = 0;
    for (const auto& rate : rates) {
        for (const long long base : {150000LL, 200000LL, 234567LL, 300000LL}) {
            // Odd euros give the hard cases: at 4.5 % each euro brings 4.5 cents, so every odd
            // number of euros ends on half a cent.
            for (long long euro = 1; euro <= 4999; euro += 2) {
                // Cents times hundredths of a percent are ten-thousandths of a cent. Doubling,
                // adding 10,000 and dividing by 20,000 rounds halves up: 5 euros at 4.5 % give
                // 225,000, doubled 450,000, with the addition 460,000, and so 23 cents.
                const long long exact = (euro * 100 * rate.hundredths * 2 + 10000) / 20000;
                const Money got = H::LevyOnAddition(rate.percent, static_cast<double>(base) / 100,
                                                    static_cast<double>(base + euro * 100) / 100);
                // The counter goes up at each mismatch, but just the first three are printed, so a
                // general error does not flood the output.
                if (got.Cents() != exact && ++wrong <= 3) {
                    ADD_FAILURE() << rate.percent << " % of " << euro << " added to " << base << " cents: "
                                  << got.Cents() << ", exact " << exact;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(HinzurechnungTest, EveryMonthRunsTheEngineTwiceOnObjectsOfOneRecomputation) {
    dgm::EngineCallLog log;
    dialog.RecalcNachversteuerung();
    // Twelve months with an old and a new base each make 24 tax calls, even though the grid holds
    // no amounts. The whole log has 24 entries too, so no other engine step ran.
    EXPECT_EQ(log.count(EngineStep::LSt), 24);
    EXPECT_EQ(static_cast<int>(log.calls().size()), 24);
}

TEST_F(HinzurechnungTest, TheSecondTabTaxesTheDailyNetPerEmployeeAndLeavesOutMonthsWithoutEmployees) {
    dialog.SelectTab(H::OhneSV);
    EXPECT_EQ(dialog.NameLabel().text().toStdString(), "Firma");
    EXPECT_FALSE(dialog.SoleEarnerBox().isVisibleTo(&dialog));
    // January: 30 days, 2 employees, 10.00 an hour, 8 hours; February the same without employees.
    for (int row : {2, 3}) {
        Second().setNumber(H::OLohn, row, 10.0);
        Second().setNumber(H::OStunden, row, 8.0);
    }
    Second().setInteger(H::ODN, 2, 2);
    Type(H::OhneSV, H::ODN, 2, 2);
    // The tax is taken for a single day on 8 hours at 10.00, then multiplied by 30 days and 2
    // employees, which is 60. Taxing the month's 4,800.00 as one sum would give a different result
    // under a progressive tariff.
    const double daily = Tax(2010, 1, 80.0);
    EXPECT_NEAR(At(Second(), H::OSumme, 2), 4800.0, kCent);
    EXPECT_NEAR(At(Second(), H::OLStTag, 2), daily, kCent);
    EXPECT_NEAR(At(Second(), H::OLStGesamt, 2), 60.0 * daily, kCent);
    // The base of both levies is the net sum plus the tax on it, so an error in the daily tax
    // shows up in ODB and ODZ as well.
    EXPECT_NEAR(At(Second(), H::ODBBem, 2), 4800.0 + 60.0 * daily, kCent);
    EXPECT_NEAR(At(Second(), H::ODB, 2), 0.045 * (4800.0 + 60.0 * daily), kCent);
    EXPECT_NEAR(At(Second(), H::ODZ, 2), 0.004 * (4800.0 + 60.0 * daily), kCent);
    for (int column : {H::OSumme, H::OLStGesamt, H::ODBBem, H::ODB, H::ODZ}) {
        SCOPED_TRACE(column);
        // February has days, a wage and hours but no employees, so it stays at zero and the totals
        // equal January alone.
        EXPECT_EQ(At(Second(), column, 3), 0.0);
        EXPECT_NEAR(At(Second(), column, H::kTotalRow), At(Second(), column, 2), kCent);
    }
    const std::string text = dialog.ClipboardText();
    EXPECT_NE(text.find("\n1\t30\t2\t10,00\t8,00\t4800,00\t"), std::string::npos) << text;
    // A month without employees is left out of the copied text altogether; it does not appear as a
    // line of zeros.
    EXPECT_EQ(text.find("\n2\t30\t"), std::string::npos) << text;
}

TEST_F(HinzurechnungTest, BeforeTheChildrenYearTheChildrenFieldStaysDisabled) {
    struct Case {
        int year;
        bool soleEarner;
        bool enabled;
    };
    // The cases run one after the other on the same dialog, so each starts from the year and the
    // box the one before it left behind.
    for (const Case c : {Case{2003, true, false}, Case{2004, true, true}, Case{2004, false, false}, Case{2010, true, true}}) {
        SCOPED_TRACE(c.year);
        SelectYear(dialog.YearBox(), c.year);
        // A click toggles the box, so it is made just when the state differs from the one the case
        // wants.
        if (dialog.SoleEarnerBox().isChecked() != c.soleEarner) QTest::mouseClick(&dialog.SoleEarnerBox(), Qt::LeftButton);
        EXPECT_EQ(dialog.ChildrenField().isEnabled(), c.enabled);
        if (!c.enabled) {
            EXPECT_EQ(dialog.ChildrenField().GetDoubleValue(), 0.0);
        }
    }
    // Two children now; a year before 2004 clears them.
    dialog.ChildrenField().setValue(2);
    SelectYear(dialog.YearBox(), 2003);
    EXPECT_FALSE(dialog.ChildrenField().isEnabled());
    EXPECT_EQ(dialog.ChildrenField().GetDoubleValue(), 0.0);
}

TEST_F(HinzurechnungTest, EachTabKeepsItsYearNameRemarkAndBoxes) {
    SelectYear(dialog.YearBox(), 2012);
    dialog.NameField().setText("Berger Anna");
    dialog.RemarkField().setText("erste");
    QTest::mouseClick(&dialog.DBBox(), Qt::LeftButton);
    dialog.Tabs().setCurrentIndex(H::OhneSV);
    EXPECT_EQ(dialog.CurrentTab(), H::OhneSV);
    // The second tab still has the clock's year, not the 2012 chosen on the first. Both tabs use
    // the same widgets, so switching has to store the values of one tab and load those of the
    // other.
    EXPECT_EQ(dialog.YearBox().currentText().toStdString(), "2010");
    EXPECT_TRUE(dialog.NameField().text().isEmpty());
    EXPECT_TRUE(dialog.DBBox().isChecked());
    SelectYear(dialog.YearBox(), 2015);
    dialog.NameField().setText("Firma Huber");
    dialog.RemarkField().setText("zweite");
    // Here the other box is unticked than on the first tab, so values loaded from the wrong tab
    // would show.
    QTest::mouseClick(&dialog.DZBox(), Qt::LeftButton);

    dialog.Tabs().setCurrentIndex(H::Nachversteuerung);
    EXPECT_EQ(dialog.YearBox().currentText().toStdString(), "2012");
    EXPECT_EQ(dialog.NameField().text().toStdString(), "Berger Anna");
    EXPECT_EQ(dialog.RemarkField().text().toStdString(), "erste");
    EXPECT_FALSE(dialog.DBBox().isChecked());
    EXPECT_TRUE(dialog.DZBox().isChecked());
    EXPECT_EQ(dialog.NameLabel().text().toStdString(), "Dienstnehmer");
    EXPECT_TRUE(First().isVisibleTo(&dialog));
    EXPECT_FALSE(Second().isVisibleTo(&dialog));

    // Going back once more proves that leaving the second tab stored its values too.
    dialog.Tabs().setCurrentIndex(H::OhneSV);
    EXPECT_EQ(dialog.YearBox().currentText().toStdString(), "2015");
    EXPECT_EQ(dialog.NameField().text().toStdString(), "Firma Huber");
    EXPECT_EQ(dialog.RemarkField().text().toStdString(), "zweite");
    EXPECT_TRUE(dialog.DBBox().isChecked());
    EXPECT_FALSE(dialog.DZBox().isChecked());
}

TEST_F(HinzurechnungTest, NeuClearsTheCurrentTabOnly) {
    First().setInteger(H::Tage, 4, 15);
    Type(H::Nachversteuerung, H::BemAlt, 4, 2000.0);
    QTest::mouseClick(&dialog.SoleEarnerBox(), Qt::LeftButton);
    QTest::mouseClick(&dialog.PensionBox(), Qt::LeftButton);
    QTest::mouseClick(&dialog.DBBox(), Qt::LeftButton);
    dialog.NameField().setText("Berger Anna");
    dialog.RemarkField().setText("Bemerkung");
    dialog.Tabs().setCurrentIndex(H::OhneSV);
    Second().setInteger(H::ODN, 2, 3);
    Second().setNumber(H::OLohn, 2, 10.0);
    Type(H::OhneSV, H::OStunden, 2, 8.0);
    dialog.Tabs().setCurrentIndex(H::Nachversteuerung);

    QTest::mouseClick(dialog.findChild<QPushButton*>("neu"), Qt::LeftButton);
    // The days return to their preset of 30 and not to zero.
    EXPECT_EQ(At(First(), H::Tage, 4), 30.0);
    // Steps through the columns by number, which needs BemAlt to DZNF to stay consecutive in the
    // enumeration.
    for (int column = H::BemAlt; column <= H::DZNF; ++column) {
        for (int row : {4, H::kTotalRow}) EXPECT_EQ(At(First(), column, row), 0.0) << column << "/" << row;
    }
    EXPECT_FALSE(dialog.SoleEarnerBox().isChecked());
    EXPECT_FALSE(dialog.PensionBox().isChecked());
    EXPECT_FALSE(dialog.ChildrenField().isEnabled());
    EXPECT_TRUE(dialog.DBBox().isChecked());
    EXPECT_TRUE(dialog.NameField().text().isEmpty());
    EXPECT_TRUE(dialog.RemarkField().text().isEmpty());
    // The hidden grid must keep its sums. The same button clears whichever tab is current, as the
    // second click below shows.
    EXPECT_GT(At(Second(), H::OSumme, H::kTotalRow), 0.0);

    dialog.Tabs().setCurrentIndex(H::OhneSV);
    QTest::mouseClick(dialog.findChild<QPushButton*>("neu"), Qt::LeftButton);
    EXPECT_EQ(At(Second(), H::ODN, 2), 0.0);
    EXPECT_EQ(At(Second(), H::OLohn, 2), 0.0);
    EXPECT_EQ(At(Second(), H::OSumme, H::kTotalRow), 0.0);
    EXPECT_EQ(At(Second(), H::ODB, H::kTotalRow), 0.0);
}

TEST_F(HinzurechnungTest, TheClipboardTextOfTheFirstTab) {
    // Below the tax-free amount: no tax either way.
    dialog.NameField().setText("Berger Anna");
    dialog.RemarkField().setText("Nachzahlung Mai");
    Type(H::Nachversteuerung, H::BemAlt, 6, 800.0);
    Type(H::Nachversteuerung, H::Hinzurech, 6, 100.0);
    // An unticked levy loses its column in the text, heading included, so DB NF is the last one.
    QTest::mouseClick(&dialog.DZBox(), Qt::LeftButton);
    // The menu is built without a parent, so no Qt object deletes it and the test has to own it.
    std::unique_ptr<QMenu> menu(dialog.BuildContextMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text().toStdString(), "Kopieren");
    EXPECT_EQ(menu->actions()[2]->text().toStdString(), "Beenden");
    menu->actions()[0]->trigger();
    // Row 6 is May, month 5, and the one month with amounts, so it is the one month listed. Its DB
    // is 4.5 % of 100.00, or 4.50. The totals line leaves month and days blank, and the remark
    // ends the text without a line break.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "Nachversteuerung für das Jahr 2010\n"
              "Dienstnehmer Berger Anna\n\n"
              "\tTage\tBem. alt\tHinzurech.\tBem. neu\tLSt alt\tLSt neu\tLSt NF\tDB NF\t\n"
              "5\t30\t800,00\t100,00\t900,00\t0,00\t0,00\t0,00\t4,50\t\n"
              "\t\t800,00\t100,00\t900,00\t0,00\t0,00\t0,00\t4,50\t\n"
              "Nachzahlung Mai");
}

TEST_F(HinzurechnungTest, TheProgramsCalculatorIsNeverTouched) {
    // Fills the global calculator with a year, a month and amounts unlike the dialog's own, so
    // that a write or a reset from the dialog changes something the comparison can see.
    g_Calc.SetAbrechnungsjahr(2012);
    g_Calc.SetAbrechnungsmonat(5);
    g_Calc.Bezug = 2345.67;
    g_Calc.SetLohnart(1, 0, 120.0);
    const CTarvCalc before = g_Calc;
    H onProgram(g_Calc, QDate(2010, 6, 15));
    onProgram.Grid(H::Nachversteuerung).setNumber(H::BemAlt, 2, 2000.0);
    // Years on both sides of 2004 take the dialog through different rules, and the second tab is
    // recomputed for each although the first one is showing.
    for (int year : {2003, 2010, 2018}) {
        SelectYear(onProgram.YearBox(), year);
        onProgram.RecalcOhneSV();
    }
    QTest::mouseClick(&onProgram.DBBox(), Qt::LeftButton);
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), std::vector<std::string>{});
    EXPECT_EQ(g_Calc.Jahr, 2012);
}

}  // namespace
