/*
 * Drives the income-tax and wage-tax table dialogs through their widgets and compares the
 * formatted results, then checks how the main window offers and opens them along with the
 * burden-percentage dialog. The first group of tests builds or runs the dialogs straight from a
 * calculator; they compute on a calculator of their own, read through Calc(), so the program's one
 * has to stay unchanged. The second group goes through a real main frame on scripted state, where
 * the period must be set before the commands are updated and triggered.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/payroll_input/CBelastungsDlg.h"
#include "payroll_app/payroll_input/CEsttabelleDlg.h"
#include "payroll_app/payroll_input/CLsttabelleDlg.h"
#include "payroll_app/payroll_input/tests/CalcDialogTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainFrameCalcCommands.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/ShellTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Profile.h"
#include "platform/ui/testing/WhenDialogShown.h"

using calc_dialog_test::Child;
using calc_dialog_test::MonthOf;
using calc_dialog_test::Retype;
using calc_dialog_test::Shown;
using platform::ui::testing::WhenDialogShown;

namespace {

// On a box that is not editable, Qt selects the entry with this text and keeps the old selection
// if there is none, so the year has to be one the list offers.
void Choose(QWidget& dialog, const char* year) {
    Child<QComboBox>(dialog, "yearBox").setCurrentText(QString::fromLatin1(year));
}

// Clicks near the top left corner instead of QTest's default, the widget's centre: a radio button
// or check box stretched wider than its label reacts only over the indicator and the text.
void Click(QWidget& dialog, const char* name) {
    QTest::mouseClick(&Child<QAbstractButton>(dialog, name), Qt::LeftButton, {}, QPoint(4, 4));
}

}  // namespace

// Both dialogs are handed June 2018, which lies outside their list, and must still start at
// January 2001. The list runs from 2001 down to 1996, which makes the six entries.
TEST(TaxTables, OfferTheSchillingYearsNewestFirstAndStartInJanuary2001) {
    const CTarvCalc program = MonthOf(2018, 6);
    CEsttabelleDlg est(program);
    CLsttabelleDlg lst(program);
    for (TaxTableDlg* dialog : {static_cast<TaxTableDlg*>(&est), static_cast<TaxTableDlg*>(&lst)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        const auto& box = Child<QComboBox>(*dialog, "yearBox");
        ASSERT_EQ(box.count(), 6);
        EXPECT_EQ(box.itemText(0).toStdString(), "2001");
        EXPECT_EQ(box.itemText(5).toStdString(), "1996");
        EXPECT_EQ(box.currentIndex(), 0);
        EXPECT_EQ(dialog->Calc().Jahr, 2001);
        EXPECT_EQ(dialog->Calc().Monat, 1);
        // The parameter period has to move along with year and month; one left over from June 2018
        // would compute with the wrong year's values.
        EXPECT_EQ(dialog->Calc().ParamZeitraum, program.GetParamZeitraum(2001, 1));
    }
    EXPECT_EQ(Child<QLabel>(lst, "hiddenLabel").text().toStdString(), "1235");
    // The dialog is not shown here, so isVisible() would be false for any label. isVisibleTo()
    // asks whether the label would appear once the dialog does.
    EXPECT_FALSE(Child<QLabel>(lst, "hiddenLabel").isVisibleTo(&lst));
}

TEST(TaxTables, IncomeTaxInWholeUnitsWithoutAndWithTheSoleEarnerCredit) {
    struct Case {
        const char* name;
        const char* year;
        const char* income;
        const char* without;
        const char* with;
    };
    // In both taxed rows the credit takes off exactly 5.000,00, as from 34.160,00 to 29.160,00.
    // Without income both fields stay at zero, so the credit must not push the tax below it.
    const Case cases[] = {
        {"1998", "1998", "200000", "34.160,00", "29.160,00"},
        {"2000", "2000", "200000", "30.100,00", "25.100,00"},
        {"no income", "1998", "0", "0,00", "0,00"},
    };
    CEsttabelleDlg dialog(MonthOf(2018, 6));
    dialog.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(dialog, c.year);
        Retype(dialog, "amountEdit", c.income);
        EXPECT_EQ(Shown(dialog, "withoutAvabEdit"), c.without);
        EXPECT_EQ(Shown(dialog, "withAvabEdit"), c.with);
    }
    // Another year recomputes what is shown.
    Retype(dialog, "amountEdit", "200000");
    // The last row left 1998 selected, where 200000 gives 34.160,00. Only the box changes here, so
    // the 2000 figure can appear only if the year change itself recalculates.
    Choose(dialog, "2000");
    EXPECT_EQ(Shown(dialog, "withoutAvabEdit"), "30.100,00");
}

// Walks one dialog through its three period choices in sequence, so each step also checks that the
// previous choice leaves nothing behind. The days field is fixed at 30 for a month and 360 for a
// year, and can be edited only when counting days.
TEST(TaxTables, WageTaxForAMonthAYearOrDays) {
    CLsttabelleDlg dialog(MonthOf(2018, 6));
    dialog.show();
    Choose(dialog, "1998");
    EXPECT_TRUE(Child<QRadioButton>(dialog, "monatlichRadio").isChecked());
    EXPECT_FALSE(Child<CNumEdit>(dialog, "daysEdit").isEnabled());
    EXPECT_EQ(Shown(dialog, "daysEdit"), "30");

    Retype(dialog, "amountEdit", "15000");
    EXPECT_EQ(Shown(dialog, "withoutAvabEdit"), "1.785,70");

    Click(dialog, "jaehrlichRadio");
    // A year counts as twelve months of 30 days, not as calendar days.
    EXPECT_EQ(dialog.Days(), 360);
    EXPECT_EQ(Shown(dialog, "daysEdit"), "360");
    EXPECT_FALSE(Child<CNumEdit>(dialog, "daysEdit").isEnabled());
    Retype(dialog, "amountEdit", "200000");
    EXPECT_EQ(Shown(dialog, "withoutAvabEdit"), "27.828,00");
    EXPECT_EQ(Shown(dialog, "withAvabEdit"), "22.828,00");

    Click(dialog, "tageRadio");
    // Choosing days does not keep the 360 of the yearly choice but starts again at 1.
    EXPECT_EQ(Shown(dialog, "daysEdit"), "1");
    EXPECT_TRUE(Child<CNumEdit>(dialog, "daysEdit").isEnabled());
    Retype(dialog, "amountEdit", "15000");
    // With the amount already in place, changing the days alone must recalculate; 30 days then
    // give the same 1.785,70 as the monthly choice above.
    Retype(dialog, "daysEdit", "30");
    EXPECT_EQ(Shown(dialog, "withoutAvabEdit"), "1.785,70") << "30 days are a month";

    Click(dialog, "monatlichRadio");
    EXPECT_FALSE(Child<CNumEdit>(dialog, "daysEdit").isEnabled());
    Retype(dialog, "amountEdit", "0");
    EXPECT_EQ(Shown(dialog, "withoutAvabEdit"), "0,00");
    EXPECT_EQ(Shown(dialog, "withAvabEdit"), "0,00");
}

// Compares the dialog with itself rather than with fixed figures: the first click on the check box
// must change the tax, and the second must bring back the exact starting value, so the choice can
// be undone.
TEST(TaxTables, APensionIsTaxedWithoutTheFlatExpenses) {
    CLsttabelleDlg dialog(MonthOf(2018, 6));
    dialog.show();
    Choose(dialog, "1998");
    Retype(dialog, "amountEdit", "15000");
    const std::string employee = Shown(dialog, "withoutAvabEdit");
    Click(dialog, "pensionCheck");
    EXPECT_NE(Shown(dialog, "withoutAvabEdit"), employee);
    Click(dialog, "pensionCheck");
    EXPECT_EQ(Shown(dialog, "withoutAvabEdit"), employee);
}

// The global calculator is set to May 2001 and copied, both dialogs are worked with another year
// and cancelled, and the copy is then compared field by field.
TEST(TaxTables, TheProgramsCalculatorIsLeftAsItWas) {
    g_Calc = MonthOf(2001, 5);
    const CTarvCalc before = g_Calc;
    const auto work = [](QDialog& shown) {
        Choose(shown, "1997");
        Retype(shown, "amountEdit", "250000");
        // A tax other than zero proves that the dialog really calculated; otherwise an unchanged
        // g_Calc at the end would show nothing.
        EXPECT_NE(Shown(shown, "withoutAvabEdit"), "0,00");
        QTest::mouseClick(&Child<QPushButton>(shown, "cancelButton"), Qt::LeftButton);
    };
    {
        // The inner blocks end each watcher before the next dialog opens. The shared work finishes
        // with Cancel, which closes the dialog and lets the call return.
        WhenDialogShown wage(CLsttabelleDlg::staticMetaObject, work);
        RunLsttabelleDlg(nullptr, g_Calc);
        EXPECT_TRUE(wage.ran());
    }
    {
        WhenDialogShown income(CEsttabelleDlg::staticMetaObject, work);
        RunEsttabelleDlg(nullptr, g_Calc);
        EXPECT_TRUE(income.ran());
    }
    EXPECT_TRUE(calc_test::ChangedFields(before, g_Calc).empty());
}

namespace {

// The main window with the dialogs handed in, on a scripted program state.
class CalcDialogCommandsTest : public ::testing::Test {
protected:
    CalcDialogCommandsTest() {
        // The profile is redirected before the frame is built, so that settings used during its
        // construction already come from the temporary folder.
        platform::ui::Profile::setStorageFolder(profileFolder.path());
        platform::ui::Profile::setApplicationProfile("Orvelle", "Tarvenza");
        frame = std::make_unique<CMainFrame>(state, [] { return QDate(2023, 3, 14); });
        frame->SetSheetFactory([this](QWidget* parent) -> CalculationSheet* { return new RecordingSheet(parent, sheetLog); });
        MainFrameCalcCommands commands(*frame);
        ConnectCalcDialogs(commands, state.calc);
        frame->show();
    }

    // Returns false for a disabled command, so a test can tell "not offered" from "opened". The
    // commands are updated first because their enabled state depends on the period, which
    // SetPeriod changes without telling the frame. The id must belong to a command the frame has.
    bool Run(int id) {
        frame->UpdateCommands();
        QAction* action = frame->GetCommand(id);
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }

    void SetPeriod(int month, int year) {
        state.calc.SetAbrechnungsjahr(year);
        state.calc.SetAbrechnungsmonat(month);
    }

    TempFolder profileFolder;
    platform::ui::ScriptedMessages messages;
    ScriptedProgramState state;
    std::vector<std::string> sheetLog;
    // Declared last and therefore destroyed first: the frame works on state, and its sheet factory
    // reaches sheetLog through this, so both have to outlive it.
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace

TEST_F(CalcDialogCommandsTest, EachCommandOpensItsDialogOnTheProgramsPeriod) {
    struct Row {
        const char* name;
        int id, year;
        const QMetaObject& dialog;
    };
    const Row rows[] = {
        {"wage-tax table 2001", cmd::Lohnsteuertabelle, 2001, CLsttabelleDlg::staticMetaObject},
        {"income-tax table 2001", cmd::Einkommensteuertabelle, 2001, CEsttabelleDlg::staticMetaObject},
        {"burden percentage 2018", cmd::Belastungsprozentsatz, 2018, CBelastungsDlg::staticMetaObject},
        {"burden percentage 1999", cmd::Belastungsprozentsatz, 1999, CBelastungsDlg::staticMetaObject},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetPeriod(4, row.year);
        // Zero stands for "no dialog seen". If the opened dialog is neither of the two kinds, both
        // casts give null, the zero stays and the year check fails.
        int shownYear = 0;
        WhenDialogShown shown(row.dialog, [&](QDialog& dialog) {
            if (auto* table = qobject_cast<TaxTableDlg*>(&dialog)) shownYear = table->Calc().Jahr;
            if (auto* burden = qobject_cast<CBelastungsDlg*>(&dialog)) shownYear = burden->Calc().Jahr;
        });
        EXPECT_TRUE(Run(row.id));
        EXPECT_TRUE(shown.ran());
        // The burden dialog must follow the program's year, as the 2018 and 1999 rows show; the
        // tables are opened from 2001 and show that year.
        EXPECT_EQ(shownYear, row.id == cmd::Belastungsprozentsatz ? row.year : 2001);
    }
}

// January 2002 is the first month past the tables' last year, so it tests the limit itself. Run
// returns false here because the actions are disabled, and no dialog is opened.
TEST_F(CalcDialogCommandsTest, TheOwnTablesAreNotOfferedAfter2001WithoutTheLibrary) {
    SetPeriod(1, 2002);
    EXPECT_FALSE(Run(cmd::Lohnsteuertabelle));
    EXPECT_FALSE(Run(cmd::Einkommensteuertabelle));
}
