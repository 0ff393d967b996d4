/*
 * Checks the income tax dialog by looking at both ends: the two results it displays and the tariff
 * runs it asks for. A recorder hands the dialog its request function and keeps the arguments of
 * each run, so a test can enter an amount and read what reached the engine.
 */
#include "benefit_dialogs_lib/CEinkommensteuerrechnerDlg.h"

#include <QLabel>

#include <gtest/gtest.h>

#include "benefit_dialogs_lib/tests/TaxCalculatorTestSupport.h"

using namespace dorvani_test;

namespace {

constexpr int kIncome = 118, kChildren = 30149;

class CEinkommensteuerrechnerDlgTest : public GermanNumbers {
protected:
    // Belongs to the fixture and so outlives the dialogs, which are locals of the tests and use
    // its request.
    TaxRunRecorder engine;
};

}  // namespace

TEST_F(CEinkommensteuerrechnerDlgTest, NoIncomeShowsNoTax) {
    CEinkommensteuerrechnerDlg dialog(2016, 1, engine.Request());
    EXPECT_EQ(ResultShown(dialog, 124), "0,00");
    EXPECT_EQ(ResultShown(dialog, 125), "0,00");
}

// The label 30154 stays enabled even in 2003, unlike in the wage tax dialog, where it follows the
// field.
TEST_F(CEinkommensteuerrechnerDlgTest, Before2004TheChildrenFieldIsOffButNotItsLabel) {
    for (const auto& [year, enabled] : {std::pair{2003, false}, std::pair{2004, true}}) {
        CEinkommensteuerrechnerDlg dialog(year, 1, engine.Request());
        EXPECT_EQ(Control<CCurrencyEdit>(dialog, kChildren).isEnabled(), enabled) << year;
        EXPECT_TRUE(Control<QLabel>(dialog, 30154).isEnabled()) << year;
    }
}

TEST_F(CEinkommensteuerrechnerDlgTest, EachComputationRunsTheTariffTwiceDifferingOnlyInTheSoleEarner) {
    CEinkommensteuerrechnerDlg dialog(2016, 5, engine.Request());
    ShowActive(dialog);
    // Counted after the dialog is shown, so that runs made while it opens are left out. Two
    // entries with two runs each make four.
    const std::size_t before = engine.Runs().size();
    EnterAmount(dialog, kIncome, "40000");
    EnterAmount(dialog, kChildren, "1");
    ASSERT_EQ(engine.Runs().size(), before + 4);
    // Only the last pair is examined, as it alone has both the income and the child. The first run
    // is without the sole earner deduction, the second with it. The days are 360, a full year,
    // whatever month the dialog was built with.
    for (std::size_t i = before + 2; i < before + 4; ++i) {
        const TaxRun& run = engine.Runs()[i];
        EXPECT_EQ(run.soleEarner, i == before + 3);
        EXPECT_FALSE(run.pension);
        EXPECT_TRUE(run.incomeTax);
        EXPECT_EQ(run.days, 360);
        EXPECT_EQ(run.children, 1);
        EXPECT_EQ(run.base, 40000);
        EXPECT_EQ(run.allowance, 0);
        EXPECT_EQ(run.km, 0);
    }
    EXPECT_NE(ResultShown(dialog, 124), "0,00");
}
