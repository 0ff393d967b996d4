/*
 * Tests the dialog that edits a payroll calculator's e-card count, e-card amount and levy tick. A
 * helper copies the program's calculator and moves the copy to a chosen billing period. Two tables
 * of cases open the dialog directly and compare which fields are enabled and what they show. The
 * last two tests go through RunSVHinzurechnung instead, with an answer armed before the call, and
 * check that OK writes to the calculator passed in while cancelling leaves it alone. Amounts are
 * compared in cents.
 */
#include "payroll_app/reports/CSVHinzurechnungDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/CCurrencyEdit.h"

using platform::ui::testing::WhenDialogShown;

namespace {

class CSVHinzurechnungDlgTest : public EmployerContributionTest {
protected:
    // The program's calculator moved to a billing period.
    static CTarvCalc Period(int year, int month, int lastDay, int symbol) {
        CTarvCalc c = g_Calc;
        // Year and month go in before LoadParameter so that it runs with the new period in place.
        // The last day and the symbol follow it, so the load cannot replace them. The first day is
        // not set here.
        c.SetAbrechnungsjahr(year);
        c.SetAbrechnungsmonat(month);
        c.LoadParameter(0);
        c.Abrbis = lastDay;
        c.SvSymbol = symbol;
        return c;
    }
};

TEST_F(CSVHinzurechnungDlgTest, TheECardCountFollowsDateSymbolAndEmployee) {
    struct Case {
        const char* name;
        int year, month, lastDay, symbol;
        bool employeeChosen;
        int storedCount;
        double storedAmount;
        bool countEnabled;
        int shownCount;
        double shownAmount;  // -1: count x fee
        bool levyEnabled;
    } cases[] = {
        {"20.11.2010 symbol 1", 2010, 11, 20, 1, false, 1, 0, true, 1, -1, false},
        {"10.11.2010", 2010, 11, 10, 1, false, 1, 7.5, false, 1, 7.5, false},
        {"October", 2010, 10, 31, 1, false, 1, 7.5, false, 1, 7.5, false},
        {"symbol 10 after the 15th", 2010, 11, 20, 10, false, 1, 10, false, 0, 0, false},
        {"employee chosen", 2010, 11, 20, 1, true, 1, 10, false, 1, -1, false},
        {"2013", 2013, 11, 30, 1, false, 0, 0, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        const CTarvCalc calc = Period(c.year, c.month, c.lastDay, c.symbol);
        // With a fee of zero the first row would prove nothing: 1 x 0 equals its stored amount of
        // 0.
        ASSERT_GT(calc.eCardGebuehr, 0) << c.name;
        CSVHinzurechnungDlg dialog(calc);
        dialog.m_neCardAnzahl = c.storedCount;
        dialog.m_deCardBetrag = c.storedAmount;
        dialog.m_bEmployeeChosen = c.employeeChosen;
        dialog.show();
        EXPECT_EQ(dialog.CountField().isEnabled(), c.countEnabled) << c.name;
        EXPECT_EQ(dialog.CountField().GetDoubleValue(), c.shownCount) << c.name;
        // The row with an employee chosen stores 10 but must show 1 x fee, while the 10.11.2010
        // row must show its stored 7.5 unchanged.
        const double amount = c.shownAmount < 0 ? RoundValue(c.shownCount * calc.eCardGebuehr, 2) : c.shownAmount;
        EXPECT_EQ(Cents(dialog.ECardAmountField().GetDoubleValue()), Cents(amount)) << c.name;
        EXPECT_EQ(dialog.LevyBox().isEnabled(), c.levyEnabled) << c.name;
        dialog.reject();
    }
}

// Only those insured on 15 November owe the fee: a month billed from a later day offers no count
// and keeps what it was given, which the monthly run then leaves out.
TEST_F(CSVHinzurechnungDlgTest, AMonthBilledFromAfterThe15thOffersNoECardCount) {
    struct Case {
        const char* name;
        int firstDay;
        bool countEnabled;
    };
    const Case cases[] = {{"from 15.11.2016", 15, true}, {"from 16.11.2016", 16, false},
                          {"from 20.11.2016", 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = Period(2016, 11, 30, 1);
        calc.Abrvon = c.firstDay;
        CSVHinzurechnungDlg dialog(calc);
        dialog.m_neCardAnzahl = 1;
        dialog.m_deCardBetrag = 0;
        dialog.show();
        EXPECT_EQ(dialog.CountField().isEnabled(), c.countEnabled);
        // With the count field open, the stored 0 gives way to 1 x 11.10, so 1110 cents; with it
        // closed the 0 stays.
        EXPECT_EQ(Cents(dialog.ECardAmountField().GetDoubleValue()), c.countEnabled ? 1110 : 0);
        dialog.reject();
    }
}

TEST_F(CSVHinzurechnungDlgTest, ATypedCountIsClampedAndOkWritesTheCalculator) {
    CTarvCalc calc = Period(2010, 11, 20, 1);
    calc.Trinkgeldpauschale = 12.5;
    WhenDialogShown answer(CSVHinzurechnungDlg::staticMetaObject, [](QDialog& d) {
        auto& dialog = static_cast<CSVHinzurechnungDlg&>(d);
        // Selecting everything first makes the typed 3 replace the count on show instead of
        // joining its digits. The calculator must then receive 2, with twice the fee.
        dialog.CountField().selectAll();
        QTest::keyClicks(&dialog.CountField(), "3");
        dialog.findChild<QPushButton*>("okButton")->click();
    });
    ASSERT_TRUE(RunSVHinzurechnung(nullptr, calc, false));
    EXPECT_EQ(calc.eCardAnzahl, 2);
    EXPECT_EQ(Cents(calc.eCardBetrag), Cents(2 * calc.eCardGebuehr));
    EXPECT_EQ(Cents(calc.Trinkgeldpauschale), 1250);
    EXPECT_EQ(calc.N80Anzahl, 0);
}

TEST_F(CSVHinzurechnungDlgTest, BeendenLeavesTheCalculatorAlone) {
    CTarvCalc calc = Period(2014, 11, 30, 1);
    // The starting 1 goes with a ticked levy box, which the answer confirms before unticking it.
    // Had cancelling written the box back, the 1 would be lost.
    calc.N80Anzahl = 1;
    calc.AvBemessung = 100;
    WhenDialogShown answer(CSVHinzurechnungDlg::staticMetaObject, [](QDialog& d) {
        auto& dialog = static_cast<CSVHinzurechnungDlg&>(d);
        EXPECT_TRUE(dialog.LevyBox().isChecked());
        dialog.LevyBox().setChecked(false);
        dialog.findChild<QPushButton*>("cancelButton")->click();
    });
    EXPECT_FALSE(RunSVHinzurechnung(nullptr, calc, false));
    EXPECT_EQ(calc.N80Anzahl, 1);
    EXPECT_EQ(Cents(calc.AvBemessung), 10000);
}

}  // namespace
