/*
 * Checks the wage tax dialog through a recorder that keeps the arguments of each tariff run. Tests
 * enter amounts or pick a period, then compare the last run and the two displayed taxes, 124
 * without and 125 with the sole earner deduction. The run with the deduction comes second, so the
 * last recorded run is always that one. Which controls are open depends on the year, so the years
 * 2004, 2013 and 2015 mark the borders the tests stand on.
 */
#include "benefit_dialogs_lib/CLohnsteuerrechnerDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "benefit_dialogs_lib/tests/TaxCalculatorTestSupport.h"
#include "shared/ui/CExComboBox.h"
#include "platform/testing/MachineLocale.h"
#include "platform/text/GermanFormat.h"
#include "shared/ui/FormatNumberLocale.h"

using namespace dorvani_test;

namespace {

constexpr int kBase = 118, kPeriod = 123, kDays = 122, kPension = 119, kAllowance = 120, kChildren = 30149;
constexpr int kKm = 5727, kTrips = 5032;

class CLohnsteuerrechnerDlgTest : public GermanNumbers {
protected:
    TaxRunRecorder engine;
};

}  // namespace

TEST_F(CLohnsteuerrechnerDlgTest, ChildrenFrom2004AndCommuterControlsFrom2013) {
    // The years come in pairs around each border: 2003 and 2004 for the children, 2012 and 2013
    // for the commuter fields. From 2013 the trips box holds three entries, but none is selected
    // until kilometres are entered.
    const struct {
        int year;
        bool children;
        bool commuter;
        int trips;
    } cases[] = {{2003, false, false, 0}, {2004, true, false, 0}, {2012, true, false, 0}, {2013, true, true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        CLohnsteuerrechnerDlg dialog(c.year, 1, engine.Request());
        EXPECT_EQ(Control<CCurrencyEdit>(dialog, kChildren).isEnabled(), c.children);
        EXPECT_EQ(Control<QLabel>(dialog, 30154).isEnabled(), c.children);
        for (int id : {kKm, 5893, kTrips, 5117}) EXPECT_EQ(Control<QWidget>(dialog, id).isEnabled(), c.commuter) << id;
        EXPECT_EQ(Control<CExComboBox>(dialog, kTrips).count(), c.trips);
        EXPECT_EQ(Control<CExComboBox>(dialog, kTrips).currentIndex(), -1);
    }
}

TEST_F(CLohnsteuerrechnerDlgTest, ShowsTheEnginesTaxWithoutAndWithTheSoleEarnerDeduction) {
    CLohnsteuerrechnerDlg dialog(2016, 6, engine.Request());
    ShowActive(dialog);
    EnterAmount(dialog, kBase, "3200");
    EnterAmount(dialog, kChildren, "2");
    for (int avab : {0, 1}) {
        // The expected tax comes from the exported function with the same inputs, so the test
        // holds the dialog to the engine and not to a fixed figure.
        const double tax = QELGetLohnsteuer(2016, 6, 30, 3200, static_cast<short>(avab), 2, 0, -1);
        EXPECT_EQ(ResultShown(dialog, avab == 0 ? 124 : 125), FormatNumberLocale(tax, 2)) << avab;
    }
    EXPECT_NE(ResultShown(dialog, 124), "0,00");
    ASSERT_GE(engine.Runs().size(), 2u);
    // The last two runs belong to the last entry: the one without the deduction is second to last.
    const TaxRun& without = engine.Runs()[engine.Runs().size() - 2];
    EXPECT_FALSE(without.soleEarner);
    EXPECT_TRUE(engine.Last().soleEarner);
    EXPECT_FALSE(engine.Last().incomeTax);
    EXPECT_EQ(engine.Last().days, 30);
    EXPECT_EQ(engine.Last().base, 3200);
}

// The tax shows in the program's German format whatever the machine's locale ("en_US.UTF-8" is
// not built for the tests: it sets Qt's locale only).
TEST_F(CLohnsteuerrechnerDlgTest, ShowsTheTaxInGermanWhateverTheMachinesLocale) {
    const double tax = QELGetLohnsteuer(2016, 6, 30, 32000, 0, 0, 0, -1);
    // Above 1000 the text carries a thousands separator as well as a decimal comma, so a wrong
    // locale would show in both places.
    ASSERT_GT(tax, 1000);
    const std::string german = platform::formatGermanNumber(tax, 2);
    for (const char* locale : {"C", "de_DE.UTF-8", "de_AT.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        // In force before the dialog is built and until the end of the pass, so that building,
        // typing and display all happen under the foreign locale.
        const MachineLocale machine(locale);
        CLohnsteuerrechnerDlg dialog(2016, 6, engine.Request());
        ShowActive(dialog);
        EnterAmount(dialog, kBase, "32000");
        EXPECT_EQ(engine.Last().base, 32000);
        EXPECT_EQ(ResultShown(dialog, 124), german);
    }
}

// The allowance is entered per month and converted to the days of the period: 100 stays 100 for 30
// days and becomes 1200 for 360. Only the daily period opens the days field, which starts at 1;
// the other two set the days themselves and lock it.
TEST_F(CLohnsteuerrechnerDlgTest, ThePeriodSetsTheDaysAndTheAllowanceFollowsThem) {
    CLohnsteuerrechnerDlg dialog(2016, 1, engine.Request());
    ShowActive(dialog);
    EnterAmount(dialog, kAllowance, "100");
    EXPECT_EQ(engine.Last().allowance, 100);
    Pick(dialog, kPeriod, QStringLiteral("jährlich"));
    EXPECT_EQ(engine.Last().days, 360);
    EXPECT_FALSE(Control<CCurrencyEdit>(dialog, kDays).isEnabled());
    EXPECT_EQ(engine.Last().allowance, 1200);
    Pick(dialog, kPeriod, QStringLiteral("täglich"));
    EXPECT_TRUE(Control<CCurrencyEdit>(dialog, kDays).isEnabled());
    EXPECT_EQ(engine.Last().days, 1);
    EnterAmount(dialog, kDays, "5");
    EXPECT_EQ(engine.Last().days, 5);
    EXPECT_EQ(engine.Last().allowance, 16.67);  // 100 x 12 / 360 x 5
    Pick(dialog, kPeriod, QStringLiteral("monatlich"));
    EXPECT_EQ(engine.Last().days, 30);
    EXPECT_FALSE(Control<CCurrencyEdit>(dialog, kDays).isEnabled());
}

// The number passed on as steps is the position in the box: 0 for 3/3, 2 for 1/3, and -1 when
// nothing is selected. Clearing the kilometres must reset it to -1, or the 1/3 picked before would
// still go to the engine.
TEST_F(CLohnsteuerrechnerDlgTest, KilometresSelectTheFullTripsAndClearingThemRemovesIt) {
    CLohnsteuerrechnerDlg dialog(2014, 1, engine.Request());
    ShowActive(dialog);
    auto& trips = Control<CExComboBox>(dialog, kTrips);
    EnterAmount(dialog, kKm, "25");
    EXPECT_EQ(trips.currentIndex(), 0);
    EXPECT_EQ(trips.GetColumnText(trips.currentIndex(), 0).toStdString(), "3/3");
    EXPECT_EQ(engine.Last().km, 25);
    EXPECT_EQ(engine.Last().steps, 0);
    Pick(dialog, kTrips, QStringLiteral("1/3"));
    EXPECT_EQ(engine.Last().steps, 2);
    EnterAmount(dialog, kKm, "0");  // an empty number field ends no editing
    EXPECT_EQ(trips.currentIndex(), -1);
    EXPECT_FALSE(trips.isEnabled());
    EXPECT_EQ(engine.Last().km, 0);
    EXPECT_EQ(engine.Last().steps, -1);
}

TEST_F(CLohnsteuerrechnerDlgTest, FromTheYear2015APensionSwitchesTheAllowanceOffAndOnAgain) {
    CLohnsteuerrechnerDlg dialog(2016, 1, engine.Request());
    ShowActive(dialog);
    auto& allowance = Control<CCurrencyEdit>(dialog, kAllowance);
    EnterAmount(dialog, kAllowance, "100");
    // Marking the pension empties the allowance and does not merely lock it, so the run that
    // follows gets 0 and not the 100 typed before.
    Click(dialog, kPension);
    EXPECT_FALSE(allowance.isEnabled());
    EXPECT_EQ(allowance.text().toStdString(), "0,00");
    EXPECT_TRUE(engine.Last().pension);
    EXPECT_EQ(engine.Last().allowance, 0);
    Click(dialog, kPension);
    EXPECT_TRUE(allowance.isEnabled());
    EXPECT_FALSE(engine.Last().pension);
    EnterAmount(dialog, kAllowance, "50");
    EXPECT_EQ(engine.Last().allowance, 50);
}

// Up to 2014 the first click on the box closes the allowance, and taking the mark away does not
// open it again. The loop clicks twice, to set and to remove the mark, and expects the same closed
// field both times.
TEST_F(CLohnsteuerrechnerDlgTest, BeforeTheYear2015AClickOnPensionSwitchesTheAllowanceOffForGood) {
    CLohnsteuerrechnerDlg dialog(2014, 1, engine.Request());
    ShowActive(dialog);
    auto& allowance = Control<CCurrencyEdit>(dialog, kAllowance);
    EXPECT_TRUE(allowance.isEnabled());
    EnterAmount(dialog, kAllowance, "100");
    for (bool pension : {true, false}) {
        Click(dialog, kPension);
        EXPECT_EQ(Control<QCheckBox>(dialog, kPension).isChecked(), pension);
        EXPECT_FALSE(allowance.isEnabled());
        EXPECT_EQ(engine.Last().allowance, 0);
    }
    // A later entry starts a new run, which shows that the allowance does not come back with it.
    EnterAmount(dialog, kBase, "2500");
    EXPECT_EQ(engine.Last().allowance, 0);
}

// A base emptied and left counts as 0,00 and the tax is worked out again: the tax of the old base
// does not stay beside an empty field.
TEST_F(CLohnsteuerrechnerDlgTest, AnEmptiedBaseRecomputesTheTax) {
    CLohnsteuerrechnerDlg dialog(2018, 1, engine.Request());
    ShowActive(dialog);
    EnterAmount(dialog, kBase, "3200");
    ASSERT_NE(ResultShown(dialog, 124), "0,00");
    // Noted before the field is emptied, so that the check further down proves a new run took
    // place and its base of 0 is not read from an old one.
    const std::size_t runs = engine.Runs().size();

    auto& base = Control<CCurrencyEdit>(dialog, kBase);
    // Done key by key, because the field has to be truly empty when Return ends the editing.
    // Typing a 0 would test something else.
    base.setFocus();
    base.selectAll();
    QTest::keyClick(&base, Qt::Key_Backspace);
    QTest::keyClick(&base, Qt::Key_Return);
    EXPECT_EQ(base.text().toStdString(), "0,00");
    ASSERT_GT(engine.Runs().size(), runs);
    EXPECT_EQ(engine.Last().base, 0.0);
    EXPECT_EQ(ResultShown(dialog, 124), "0,00");
}
