/*
 * Drives the overtime and additional-hours dialog through its real widgets and checks both what
 * the pages show and what reaches the calculator. A test fills the global calculator and the
 * option fields, opens the sheet on that calculator, types into the grid or the fields, and ends
 * with OK, Cancel or a page change. The pages work on the calculator by reference, so a test reads
 * g_Calc or g_CalcJahr directly afterwards. Those globals and g_IniFile are shared by the tests,
 * which is why the fixture resets them around each one. Keyboard input needs the sheet to be the
 * active window first.
 */
#include "payroll_app/payroll_input/CUeberSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/payroll_input/CMehrPage.h"
#include "payroll_app/payroll_input/CUeberPage.h"
#include "payroll_app/shell/CMainFrame.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/CNumEdit.h"

namespace {

// Half a cent: enough slack for floating-point noise, yet neighbouring cent amounts still count as
// different.
constexpr double kCent = 0.005;

// A full month of March 2018 with 3,460.00 pay, as the input page leaves the calculator.
void FullMonth(CTarvCalc& c) {
    // Starts from a default calculator, so nothing an earlier case or click stored carries over.
    // With the divisor 173 this pay gives a round hourly wage: 3460 / 173 = 20.
    c = CTarvCalc();
    c.Jahr = 2018;
    c.Monat = 3;
    c.ParamZeitraum = 201801;
    c.LStTage = 30;
    c.Bezug = 3460;
}

// Types into a grid cell and presses Enter, as a user does.
void TypeInto(TSpread& grid, int column, int row, const QString& text) {
    grid.setActiveCell(column, row);
    grid.setFocus();
    QCoreApplication::processEvents();
    // The focus widget is looked up again for every key, because the grid may hand the focus to a
    // cell editor once typing starts. The text has to be Latin-1, with a decimal comma as in
    // "0,25".
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Delivers what the Enter key left in the event queue, so that the caller can read
    // recalculated cells straight away.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Puts the cursor into a field and moves it on to another control of the window.
void Leave(QWidget& field, QWidget& next) {
    field.setFocus();
    // The field must really have received the focus before it moves on; otherwise there is no
    // focus loss for the page to react to.
    QCoreApplication::processEvents();
    next.setFocus();
    QCoreApplication::processEvents();
}

}  // namespace

// The sheet shown without its modal loop, on a calculator set up by the test.
class CUeberSheetTest : public ::testing::Test {
protected:
    // The saved option values are put back in TearDown. Zero is the default for the tests: the
    // page then opens in divisor mode and takes the stored divisor, unless a test sets the option
    // itself.
    void SetUp() override {
        FullMonth(g_Calc);
        g_CalcJahr = CTarvCalc();
        m_nUeberstunden = g_IniFile.m_nUeberstunden;
        m_nMehrstunden = g_IniFile.m_nMehrstunden;
        g_IniFile.m_nUeberstunden = 0;
        g_IniFile.m_nMehrstunden = 0;
    }
    void TearDown() override {
        // The sheet goes first, because its pages still refer to the calculator that is reset
        // next.
        sheet.reset();
        g_Calc = CTarvCalc();
        g_CalcJahr = CTarvCalc();
        g_IniFile.m_nUeberstunden = m_nUeberstunden;
        g_IniFile.m_nMehrstunden = m_nMehrstunden;
    }

    // Replaces a sheet that is still open: the new one is built before the assignment destroys the
    // old. Set the calculator and the options before calling this, since the pages read them when
    // they open. It returns nothing because ASSERT_TRUE can only be used in a void function.
    void Open(CTarvCalc& calc) {
        sheet = std::make_unique<CUeberSheet>(calc);
        sheet->show();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    }

    // Page 0 holds overtime, page 1 additional hours. The cast is unchecked, so the index must
    // belong to a page derived from HoursPage.
    HoursPage& Page(int index) const { return *static_cast<HoursPage*>(sheet->GetPage(index)); }
    template <class Widget>
    Widget& Control(int page, const char* name) const {
        // Looks the widget up by type and Qt object name, at any depth below the page. Renaming a
        // control in the page therefore has to be followed here.
        auto* widget = Page(page).findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    CNumEdit& Field(int page, const char* name) const { return Control<CNumEdit>(page, name); }

    std::unique_ptr<CUeberSheet> sheet;

private:
    int m_nUeberstunden = 0;
    int m_nMehrstunden = 0;
};

TEST_F(CUeberSheetTest, OpensInTheModeOfTheOptionAndMonth) {
    // Stored values go in as teiler and grundlohn, and the page shows its own result. In the first
    // case the stored 150 is ignored, as 3460 / 20 = 173; in the second the stored 5 is ignored,
    // as 3460 / 173 = 20. A zero base wage cannot be divided by, so the divisor falls back to 173.
    // The last case has 12 tax days: option 0 is overruled, and the base wage still shows 20
    // instead of the stored 5.
    const struct {
        const char* name;
        int option;
        int lstTage;
        double teiler;
        double grundlohn;
        double divisorShown;
        double baseWageShown;
        bool divisorMode;
    } cases[] = {
        {"option 1: divisor from the base wage", 1, 30, 150, 20, 173, 20, false},
        {"option 0: base wage from the divisor", 0, 30, 173, 5, 173, 20, true},
        {"stored divisor 0 becomes 173", 0, 30, 0, 0, 173, 0, true},
        {"base wage 0 in base-wage mode", 1, 30, 150, 0, 173, 0, false},
        {"partial month: base-wage mode", 0, 12, 173, 5, 173, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FullMonth(g_Calc);
        g_IniFile.m_nUeberstunden = c.option;
        g_Calc.LStTage = c.lstTage;
        g_Calc.Ueberstundenteiler = c.teiler;
        g_Calc.Ueberstundengrundlohn = c.grundlohn;
        Open(g_Calc);
        EXPECT_NEAR(Field(0, "divisorEdit").value(), c.divisorShown, kCent);
        EXPECT_NEAR(Field(0, "baseWageEdit").value(), c.baseWageShown, kCent);
        // Exactly one of the two fields can be edited: the one the mode takes as given. The other
        // is calculated from it.
        EXPECT_EQ(Field(0, "divisorEdit").isReadOnly(), !c.divisorMode);
        EXPECT_EQ(Field(0, "baseWageEdit").isReadOnly(), c.divisorMode);
        EXPECT_EQ(Control<QRadioButton>(0, "divisorRadio").isChecked(), c.divisorMode);
        EXPECT_EQ(Control<QRadioButton>(0, "baseWageRadio").isChecked(), !c.divisorMode);
        // Below 30 tax days the user cannot switch to divisor mode by hand either.
        EXPECT_EQ(Control<QRadioButton>(0, "divisorRadio").isEnabled(), c.lstTage >= 30);
        // What the page opened with is in the calculator at once.
        EXPECT_NEAR(g_Calc.Ueberstundenteiler, c.divisorShown, kCent);
    }
}

TEST_F(CUeberSheetTest, HoursBecomeAmountsAndFlatAmountsBecomeHours) {
    g_Calc.Ueberstundenteiler = 173;
    g_Calc.Ueberstundenfreiproc = 25;
    Open(g_Calc);
    TSpread& grid = Page(0).Grid();
    // Column 3 takes hours and column 4 shows amounts. At 20 an hour, row 2 pays 50 % extra, 10 *
    // 20 * 1.5 = 300, and row 4 uses the 25 % set above, 8 * 20 * 1.25 = 200.
    TypeInto(grid, 3, 2, "10");
    TypeInto(grid, 3, 4, "8");
    EXPECT_EQ(grid.formattedText(4, 2), "300,00");
    EXPECT_EQ(grid.formattedText(4, 4), "200,00");
    EXPECT_EQ(grid.formattedText(4, CUeberPage::kTotalRow), "500,00");
    EXPECT_TRUE(grid.isLocked(4, 2));

    // The flat rate turns the calculation round: amounts are typed and hours derived. The switch
    // reaches the calculator on the click, before OK.
    Control<QCheckBox>(0, "flatRateCheck").click();
    EXPECT_EQ(g_Calc.Ueberpauschale, 1);
    EXPECT_TRUE(grid.isLocked(3, 2));
    EXPECT_FALSE(grid.isLocked(4, 2));
    // Row 3 pays 100 % extra, so 400 / (20 * 2) = 10 hours. The 300 and 200 calculated earlier
    // stay, which brings the total to 900.
    TypeInto(grid, 4, 3, "400");
    EXPECT_EQ(grid.formattedText(3, 3), "10,00");
    EXPECT_EQ(grid.formattedText(4, CUeberPage::kTotalRow), "900,00");

    sheet->PressOK();
    EXPECT_NEAR(g_Calc.Ueberstunden100, 10, kCent);
    EXPECT_NEAR(g_Calc.Ueberstunden100Betrag, 400, kCent);
    EXPECT_NEAR(g_Calc.UeberstundenGesamt, 900, kCent);
}

// An hourly wage of 10,28 (1.028,00 over 100 hours): a quarter hour at 50 % is 3,855, shown and
// stored as 3,86 on both pages, and the total is the sum of the cents shown.
TEST_F(CUeberSheetTest, HalfCentsOfTypedHoursRoundUp) {
    struct Case {
        const char* name;
        int page;
        int totalRow;
    };
    for (const Case c : {Case{"overtime", 0, CUeberPage::kTotalRow}, Case{"additional hours", 1, CMehrPage::kTotalRow}}) {
        SCOPED_TRACE(c.name);
        FullMonth(g_Calc);
        // With the option at 0 the stored divisors of 100 are used as they are, giving 10.28 an
        // hour. 3.855 has no exact binary form, so plain rounding of a product just below it would
        // give 3.85.
        g_Calc.Bezug = 1028;
        g_Calc.Ueberstundenteiler = 100;
        g_Calc.Mehrstundenteiler = 100;
        g_Calc.Mehrstundenproc1 = 50;
        g_Calc.Mehrstundenproc2 = 50;
        Open(g_Calc);
        sheet->SetActivePage(c.page);
        TSpread& grid = Page(c.page).Grid();
        TypeInto(grid, 3, 2, "0,25");
        TypeInto(grid, 3, 3, c.page == 0 ? "0,75" : "0,25");
        EXPECT_EQ(grid.formattedText(4, 2), "3,86");
        // 0,75 h at 100 % is 15,42; 0,25 h at 50 % again 3,86.
        EXPECT_EQ(grid.formattedText(4, 3), c.page == 0 ? "15,42" : "3,86");
        // The additional hours show that rounding comes before adding: 3.86 + 3.86 = 7.72, while
        // the unrounded amounts add up to 7.71.
        EXPECT_EQ(grid.formattedText(4, c.totalRow), c.page == 0 ? "19,28" : "7,72");
        sheet->PressOK();
        // Compared without tolerance on purpose: the calculator must hold the rounded amount, not
        // 3.855 with a rounded display.
        EXPECT_EQ(c.page == 0 ? g_Calc.Ueberstunden50Betrag : g_Calc.Mehrstunden1Betrag, 3.86);
        EXPECT_EQ(c.page == 0 ? g_Calc.UeberstundenGesamt : g_Calc.MehrstundenGesamt, c.page == 0 ? 19.28 : 7.72);
        // Closes the sheet before the next round resets the calculator underneath it.
        sheet.reset();
    }
}

TEST_F(CUeberSheetTest, AdditionalHoursWithTheCollectiveAgreementWage) {
    g_Calc.Mehrstundenteiler = 173;
    g_Calc.Mehrstundenproc1 = 25;
    g_Calc.Kollektivvertragslohn = 15;
    g_Calc.Kollektivlohnzuschlag = 20;
    Open(g_Calc);
    sheet->SetActivePage(1);
    TSpread& grid = Page(1).Grid();
    TypeInto(grid, 3, 2, "8");
    // The basic pay uses the actual wage of 20, the surcharge the collective wage raised by 20 %:
    // 15 * 1.2 = 18. That gives 8 * (20 + 0.25 * 18) = 196; a surcharge on the actual wage would
    // give 200.
    EXPECT_EQ(grid.formattedText(4, 2), "196,00");
    sheet->PressOK();
    EXPECT_NEAR(g_Calc.Mehrstunden1Betrag, 196, kCent);
    EXPECT_NEAR(g_Calc.MehrstundenGesamt, 196, kCent);
}

TEST_F(CUeberSheetTest, LeavingTheDivisorDerivesThePayOnlyInTheAnnualView) {
    for (CTarvCalc* calc : {&g_CalcJahr, &g_Calc}) {
        const bool annual = calc == &g_CalcJahr;
        SCOPED_TRACE(annual ? "annual view" : "monthly view");
        // Both calculators are reset in each round, which also clears the flat-rate switch set by
        // the round before.
        FullMonth(g_Calc);
        FullMonth(g_CalcJahr);
        g_CalcJahr.Jahresbrutto = 42000;
        g_CalcJahr.AnzahlBezuege = 14;
        g_CalcJahr.OhneUeberstundenIteration = 0;
        // Base-wage mode on 10 an hour: 5 hours at 100 % make an overtime total of 100.
        g_IniFile.m_nUeberstunden = 1;
        calc->Ueberstundengrundlohn = 10;
        calc->Ueberstunden100 = 5;
        const double bezugBefore = calc->Bezug;
        Open(*calc);
        EXPECT_EQ(Page(0).Grid().formattedText(4, CUeberPage::kTotalRow), "100,00");

        // Merely leaving the field is enough, although it is read-only in base-wage mode and
        // nothing was typed. The annual view takes twelve months of overtime, 12 * 100 = 1200, off
        // the annual gross and spreads the rest over 14 payments: 40800 / 14 = 2914.29. The
        // monthly view keeps its 3460.
        Leave(Field(0, "divisorEdit"), Field(0, "baseWageEdit"));
        EXPECT_NEAR(calc->Bezug, annual ? (42000.0 - 1200) / 14 : bezugBefore, kCent);

        // The flat-rate switch is the monthly calculator's, from either view.
        Control<QCheckBox>(0, "flatRateCheck").click();
        EXPECT_EQ(g_Calc.Ueberpauschale, 1);
        EXPECT_EQ(g_CalcJahr.Ueberpauschale, 0);
        sheet.reset();
    }
}

TEST_F(CUeberSheetTest, CancelKeepsWhatTheLeftPageStored) {
    g_Calc.Ueberstundenteiler = 173;
    g_Calc.Mehrstundenteiler = 173;
    Open(g_Calc);
    TypeInto(Page(0).Grid(), 3, 2, "10");
    // Changing the page stores the page being left, so its hours and amounts are in the calculator
    // without OK.
    sheet->SetActivePage(1);
    EXPECT_NEAR(g_Calc.Ueberstunden50, 10, kCent);
    EXPECT_NEAR(g_Calc.Ueberstunden50Betrag, 300, kCent);

    // The copy is taken after the page change, so the comparison covers only the entry on the
    // second page. Cancel drops those 4 hours but does not take back the 10 already stored.
    const CTarvCalc left = g_Calc;
    TypeInto(Page(1).Grid(), 3, 2, "4");
    sheet->PressCancel();
    EXPECT_EQ(calc_test::ChangedFields(left, g_Calc), std::vector<std::string>{});
}

// A page that is not shown stored when it was left; OK must not put its old values back over
// what the shown page changed since.
TEST_F(CUeberSheetTest, OkKeepsTheCollectiveWageChangedOnTheShownPage) {
    g_Calc.Kollektivvertragslohn = 15;
    g_Calc.Kollektivlohnzuschlag = 20;
    Open(g_Calc);
    // Visiting page 1 and returning makes it load and store the old wage of 15. Were it to store
    // again on OK, the 16 typed below would be lost.
    sheet->SetActivePage(1);
    sheet->SetActivePage(0);
    CNumEdit& wage = Field(0, "kollektivEdit");
    wage.setFocus();
    // Without the selection the typed digits would be added to the existing number instead of
    // replacing it.
    wage.selectAll();
    QTest::keyClicks(&wage, "16");
    sheet->PressOK();
    EXPECT_NEAR(g_Calc.Kollektivvertragslohn, 16, kCent);
}

TEST_F(CUeberSheetTest, CollectiveAgreementWageAndTheDefaultSurcharge) {
    // The default surcharge depends on the period: 30, 25 and 20 for these three years. It is
    // shown even while the collective wage is off and the field disabled.
    const struct {
        int year;
        int period;
        double surcharge;
    } years[] = {{2013, 201301, 30}, {2014, 201401, 25}, {2015, 201501, 20}};
    for (const auto& y : years) {
        SCOPED_TRACE(y.year);
        FullMonth(g_Calc);
        g_Calc.Jahr = y.year;
        g_Calc.ParamZeitraum = y.period;
        Open(g_Calc);
        EXPECT_FALSE(Control<QCheckBox>(0, "kollektivCheck").isChecked());
        EXPECT_EQ(Field(0, "kollektivEdit").value(), 0);
        EXPECT_EQ(Field(0, "zuschlagEdit").value(), y.surcharge);
        EXPECT_FALSE(Field(0, "zuschlagEdit").isEnabled());
        sheet.reset();
    }

    FullMonth(g_Calc);
    g_Calc.Kollektivvertragslohn = 15;
    g_Calc.Kollektivlohnzuschlag = 20;
    Open(g_Calc);
    QCheckBox& check = Control<QCheckBox>(0, "kollektivCheck");
    EXPECT_TRUE(check.isChecked());
    EXPECT_TRUE(Field(0, "kollektivEdit").isEnabled());
    // Switching the wage off by hand sets both fields to 0; the surcharge does not return to its
    // default of 20. The calculator follows at once, without OK.
    check.click();
    for (const char* name : {"kollektivEdit", "zuschlagEdit"}) {
        EXPECT_EQ(Field(0, name).value(), 0) << name;
        EXPECT_FALSE(Field(0, name).isEnabled()) << name;
    }
    EXPECT_EQ(g_Calc.Kollektivvertragslohn, 0);
}

TEST_F(CUeberSheetTest, RunForHoldsTheMonthlyHelpAndF1OpensTheSheetsTopic) {
    const int helpBefore = g_nHelpContext;
    platform::ui::HelpRecorder help;
    platform::ui::ScriptedMessages messages;  // the test run has no help file
    int helpWhileOpen = 0;
    // RunFor blocks in its modal loop, so the checks on the open dialog are set up beforehand and
    // run from inside that loop.
    platform::ui::testing::WhenDialogShown shown(CUeberSheet::staticMetaObject, [&](QDialog& dialog) {
        helpWhileOpen = g_nHelpContext;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Tarvenza - Überstunden/Mehrstunden"));
        auto& ueber = static_cast<CUeberSheet&>(dialog);
        EXPECT_EQ(&ueber.UeberPage().Calc(), &g_Calc);
        EXPECT_EQ(&ueber.MehrPage().Calc(), &g_Calc);
        auto* field = ueber.UeberPage().findChild<CNumEdit*>("divisorEdit");
        // The key goes to a field inside a page, yet the topic recorded must be the one of the
        // whole sheet.
        QTest::keyClick(field, Qt::Key_F1);
    });
    CUeberSheet::RunFor(nullptr, g_Calc);
    // If the callback never ran, its expectations would be skipped without a failure; this check
    // rules that out.
    EXPECT_TRUE(shown.ran());
    EXPECT_EQ(helpWhileOpen, CUeberSheet::kMonthlyHelpContext);
    // The monthly help context applies only while the dialog is open; the previous one must be
    // back afterwards.
    EXPECT_EQ(g_nHelpContext, helpBefore);
    EXPECT_EQ(help.topicIds(), std::vector<int>{CUeberSheet::kHelpTopic});
}
