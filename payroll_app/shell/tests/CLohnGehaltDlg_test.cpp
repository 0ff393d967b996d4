/*
 * Drives the pay dialog through its widgets and compares what it shows with what lands in the
 * CTarvCalc it was opened for. A WhenDialogShown is set up before RunLohnGehaltDlg, because its
 * callback does the typing and clicking while that call is running; the calculator is checked
 * after the return. OK has to return true and write the values back, Cancel has to return false
 * and change nothing. Amounts are typed and read in German notation, with a decimal comma and a
 * point for thousands.
 */
#include <QGroupBox>
#include <QPushButton>

#include <memory>

#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/payroll_input/CLohnGehaltDlg.h"
#include "payroll_app/payroll_input/tests/CalcDialogTestSupport.h"
#include "platform/ui/Help.h"
#include "platform/ui/testing/WhenDialogShown.h"

using calc_dialog_test::Child;
using calc_dialog_test::Retype;
using calc_dialog_test::Shown;
using platform::ui::testing::WhenDialogShown;

namespace {

constexpr int kBauarbeiter = 40;
constexpr int kAngestellter = 0;
// Half a cent: EXPECT_NEAR then accepts floating-point noise in an amount but not a result that is
// a whole cent off.
constexpr double kCent = 0.005;

// A month of 2018 with the given SV symbol, an overtime divisor of 173 and no hours yet.
CTarvCalc MonthFor(int symbol) {
    CTarvCalc calc;
    calc.SetAbrechnungsjahr(2018);
    calc.SetAbrechnungsmonat(3);
    calc.SvSymbol = symbol;
    calc.Ueberstundenteiler = 173;
    return calc;
}

void Press(QDialog& dialog, const char* button) {
    QTest::mouseClick(&Child<QPushButton>(dialog, button), Qt::LeftButton);
}

}  // namespace

TEST(CLohnGehaltDlg, HoursTimesTheHourlyWageAreThePay) {
    CTarvCalc calc = MonthFor(kBauarbeiter);
    WhenDialogShown enter(CLohnGehaltDlg::staticMetaObject, [](QDialog& shown) {
        Retype(shown, "stundenEdit", "173");
        Retype(shown, "stundenlohnEdit", "10,50");
        // 173 hours x 10,50 = 1.816,50, and the field has to show it before OK is pressed, so the
        // product follows the typing.
        EXPECT_EQ(Shown(shown, "bezugEdit"), "1.816,50");
        // The part-period values come after the pay and must not disturb it: Bezug is still
        // expected at 1816.50 below.
        Retype(shown, "teilTageEdit", "12");
        Retype(shown, "teilBezugEdit", "700");
        Retype(shown, "teilTageSvFreiEdit", "3");
        Retype(shown, "teilBezugSvFreiEdit", "150");
        Press(shown, "okButton");
    });
    EXPECT_TRUE(RunLohnGehaltDlg(nullptr, calc));
    EXPECT_DOUBLE_EQ(calc.Stunden, 173);
    EXPECT_DOUBLE_EQ(calc.Stundenlohn, 10.5);
    EXPECT_NEAR(calc.Bezug, 1816.50, kCent);
    EXPECT_DOUBLE_EQ(calc.TeilentgeltTage, 12);
    EXPECT_NEAR(calc.TeilentgeltBezug, 700, kCent);
    EXPECT_DOUBLE_EQ(calc.TeilentgeltTagesvfrei, 3);
    EXPECT_NEAR(calc.TeilentgeltBezugsvfrei, 150, kCent);
}

TEST(CLohnGehaltDlg, BadWeatherHoursGiveSixtyPercentCompensation) {
    struct Case {
        const char* name;
        bool hoursFirst;  // the hours typed before the bad-weather wage: it takes the hourly wage
    };
    // Both orders must end with the same wage. In the second one the bad-weather wage is not typed
    // and has to be filled from calc.Stundenlohn once the 16 hours are entered.
    for (const Case c : {Case{"wage typed", false}, Case{"wage taken from the hourly wage", true}}) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MonthFor(kBauarbeiter);
        calc.Stundenlohn = 10.5;
        WhenDialogShown enter(CLohnGehaltDlg::staticMetaObject, [&c](QDialog& shown) {
            if (!c.hoursFirst) Retype(shown, "swStundenlohnEdit", "10,50");
            Retype(shown, "swStundenEdit", "16");
            EXPECT_EQ(Shown(shown, "swStundenlohnEdit"), "10,50");
            // 16 x 10,50 = 168,00; sixty percent of that is 100,80 and the remaining forty percent
            // 67,20.
            EXPECT_EQ(Shown(shown, "swAnteilEdit"), "100,80");
            auto& dialog = static_cast<CLohnGehaltDlg&>(shown);
            EXPECT_NEAR(dialog.SwBezug(), 168.00, kCent);
            EXPECT_NEAR(dialog.SwRest(), 67.20, kCent);
            Press(shown, "okButton");
        });
        EXPECT_TRUE(RunLohnGehaltDlg(nullptr, calc));
        EXPECT_DOUBLE_EQ(calc.SwStunden, 16);
        EXPECT_DOUBLE_EQ(calc.SwStundenlohn, 10.5);
        EXPECT_NEAR(calc.SwBezug, 168.00, kCent);
        EXPECT_NEAR(calc.SwAnteil, 100.80, kCent);
        EXPECT_NEAR(calc.SwRest, 67.20, kCent);
    }
}

TEST(CLohnGehaltDlg, WithoutAConstructionSymbolThereIsNoBadWeatherPay) {
    CTarvCalc calc = MonthFor(kAngestellter);
    // Left over from a construction month: none of it may stay.
    calc.SwStunden = 16;
    calc.SwStundenlohn = 10.5;
    calc.SwBezug = 168;
    calc.SwAnteil = 100.8;
    calc.SwRest = 67.2;
    WhenDialogShown enter(CLohnGehaltDlg::staticMetaObject, [](QDialog& shown) {
        EXPECT_FALSE(Child<QGroupBox>(shown, "swFrame").isEnabled());
        for (const char* name : {"swStundenEdit", "swStundenlohnEdit", "swAnteilEdit"}) {
            auto& edit = Child<CNumEdit>(shown, name);
            EXPECT_TRUE(edit.isReadOnly() || !edit.isEnabled()) << name;
            // A key is typed besides checking the flags: an edit that took the 5 would no longer
            // read 0,00.
            QTest::keyClicks(&edit, "5");
            EXPECT_EQ(edit.text().toStdString(), "0,00") << name;
        }
        Press(shown, "okButton");
    });
    EXPECT_TRUE(RunLohnGehaltDlg(nullptr, calc));
    for (const char* name : {"SwStunden", "SwStundenlohn", "SwBezug", "SwAnteil", "SwRest"}) {
        EXPECT_EQ(calc_test::ReadDouble(calc, name), 0) << name;
    }
}

TEST(CLohnGehaltDlg, WithoutHoursTheDivisorIsOfferedAndCancelKeepsEverything) {
    CTarvCalc calc = MonthFor(kAngestellter);
    calc.Bezug = 2500;
    const CTarvCalc before = calc;
    WhenDialogShown cancel(CLohnGehaltDlg::staticMetaObject, [](QDialog& shown) {
        // No hours are stored yet; the 173 shown comes from Ueberstundenteiler, which MonthFor
        // sets.
        EXPECT_EQ(Shown(shown, "stundenEdit"), "173,00");
        EXPECT_EQ(Shown(shown, "bezugEdit"), "2.500,00") << "a salary without an hourly wage shows as it is";
        // 173 x 12 would make 2.076,00, so a Cancel that wrote anything back would show up in
        // ChangedFields.
        Retype(shown, "stundenlohnEdit", "12");
        Press(shown, "cancelButton");
    });
    EXPECT_FALSE(RunLohnGehaltDlg(nullptr, calc));
    EXPECT_TRUE(calc_test::ChangedFields(before, calc).empty());

    // Second run on the same calculator, which Cancel left as it was. OK stores the offered 173
    // hours, but without an hourly wage the 2500 must not be replaced by 173 x 0.
    WhenDialogShown ok(CLohnGehaltDlg::staticMetaObject, [](QDialog& shown) { Press(shown, "okButton"); });
    EXPECT_TRUE(RunLohnGehaltDlg(nullptr, calc));
    EXPECT_DOUBLE_EQ(calc.Stunden, 173);
    EXPECT_NEAR(calc.Bezug, 2500, kCent) << "OK without a change keeps the salary";
}

TEST(CLohnGehaltDlg, F1OpensItsTopic) {
    CTarvCalc calc = MonthFor(kAngestellter);
    platform::ui::HelpRecorder help;
    // The sink with an empty body swallows help notices during the test. It is set through a free
    // function and outlives the dialog, so {} is passed at the end to take it out again.
    platform::ui::setHelpNoticeSink([](const std::string&) {});
    WhenDialogShown f1(CLohnGehaltDlg::staticMetaObject,
                       [](QDialog& shown) { QTest::keyClick(&Child<CNumEdit>(shown, "stundenEdit"), Qt::Key_F1); });
    RunLohnGehaltDlg(nullptr, calc);
    platform::ui::setHelpNoticeSink({});
    EXPECT_EQ(help.topicIds(), std::vector<int>{290});
}
