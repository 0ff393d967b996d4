/*
 * Drives the burden dialog through its own edits, year box and buttons, and checks the texts it
 * shows along with the calculator it works on. The fixture opens a dialog on g_Calc for each test;
 * Retype enters an amount by object name, the dialog computes, and Shown reads the formatted
 * result back. Computed fields are read from dialog->Calc(), while g_Calc itself must come out of
 * a run unchanged.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include <memory>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/payroll_input/CBelastungsDlg.h"
#include "payroll_app/payroll_input/tests/CalcDialogTestSupport.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Help.h"
#include "platform/ui/testing/WhenDialogShown.h"

using calc_dialog_test::Child;
using calc_dialog_test::Retype;
using calc_dialog_test::Shown;
using platform::ui::testing::WhenDialogShown;

namespace {

// The dialog on g_Calc as the command opens it, with 1998 chosen: flat allowances 1,800 and 819,
// and a month of 15,000 taxed 1,785.70.
class CBelastungsDlgTest : public ::testing::Test {
protected:
    CBelastungsDlgTest() {
        // g_Calc is a global that outlives a test, so a fresh calculator removes whatever an
        // earlier test left in it.
        g_Calc = CTarvCalc();
        g_Calc.SetAbrechnungsjahr(2018);
        g_Calc.SetAbrechnungsmonat(3);
        dialog = std::make_unique<CBelastungsDlg>(g_Calc);
        dialog->show();
        Child<QComboBox>(*dialog, "yearBox").setCurrentText(QStringLiteral("1998"));
    }

    // Members are built before the constructor body runs, so the date is already fixed when the
    // dialog picks its first year. Declared ahead of the dialog, the clock is also destroyed after
    // it.
    platform::ui::FixedClock clock{QDate(2018, 5, 2)};
    std::unique_ptr<CBelastungsDlg> dialog;
};

}  // namespace

TEST_F(CBelastungsDlgTest, OffersTheYearsOfTheRulesOldestFirstWithThisYearChosen) {
    CBelastungsDlg fresh(g_Calc);
    const auto& box = Child<QComboBox>(fresh, "yearBox");
    // 1996 to 2026 inclusive makes 31 entries, index 0 to 30.
    ASSERT_EQ(box.count(), 31);
    EXPECT_EQ(box.itemText(0).toStdString(), "1996");
    EXPECT_EQ(box.itemText(30).toStdString(), "2026");
    EXPECT_EQ(box.currentText().toStdString(), "2018");

    // g_Calc was set to 2018, so the empty choice shows that the first year follows the clock.
    // 2027 has no entry, and the dialog does not fall back to the nearest year.
    platform::ui::FixedClock later(QDate(2027, 1, 10));
    CBelastungsDlg afterTheRules(g_Calc);
    EXPECT_EQ(Child<QComboBox>(afterTheRules, "yearBox").currentIndex(), -1);
}

TEST_F(CBelastungsDlgTest, AMonthlyBaseFillsTheYearTheTaxesAndThePercentage) {
    // 15,000 x 12 = 180,000, and 1,785.70 x 12 = 21,428.40.
    Retype(*dialog, "monthlyBaseEdit", "15000");
    EXPECT_EQ(Shown(*dialog, "annualBaseEdit"), "180.000,00");
    EXPECT_EQ(Shown(*dialog, "monthlyTaxEdit"), "1.785,70");
    EXPECT_EQ(Shown(*dialog, "annualTaxEdit"), "21.428,40");
    // 21,428.40 x 100 / (180,000 - 1,800 - 819)
    EXPECT_EQ(Shown(*dialog, "prozentEdit"), "12,08");
    EXPECT_EQ(dialog->Calc().BelastungJahr, 1998);
    EXPECT_EQ(dialog->Calc().Jahr, 1998);
}

TEST_F(CBelastungsDlgTest, AnAnnualBaseIsTaxedByATwelfth) {
    // 180,000 / 12 = 15,000, taxed 1,785.70 as a month; times 12 this gives the same 21,428.40 as
    // a monthly entry.
    Retype(*dialog, "annualBaseEdit", "180000");
    EXPECT_EQ(Shown(*dialog, "annualTaxEdit"), "21.428,40");
    EXPECT_EQ(Shown(*dialog, "prozentEdit"), "12,08");
    EXPECT_EQ(Shown(*dialog, "monthlyTaxEdit"), "0,00") << "without a monthly base the month stays empty";

    Retype(*dialog, "annualTaxEdit", "30000");  // a tax typed over the computed one counts
    // 30,000 x 100 / 177,381 = 16.91, the divisor being the annual base less both allowances.
    EXPECT_EQ(Shown(*dialog, "prozentEdit"), "16,91");
}

TEST_F(CBelastungsDlgTest, ChoosingAnotherYearRecomputesByItsTariff) {
    Retype(*dialog, "monthlyBaseEdit", "15000");
    // Nothing is typed after the switch, so the new amounts come from the choice alone: 1,447.30 x
    // 12 = 17,367.60.
    Child<QComboBox>(*dialog, "yearBox").setCurrentText(QStringLiteral("2000"));
    EXPECT_EQ(Shown(*dialog, "monthlyTaxEdit"), "1.447,30");
    EXPECT_EQ(Shown(*dialog, "annualTaxEdit"), "17.367,60");
    EXPECT_EQ(dialog->Calc().BelastungJahr, 2000);
}

TEST_F(CBelastungsDlgTest, TheNoticeCompensationAndTheDaysWaitForTheNextComputation) {
    Retype(*dialog, "monthlyBaseEdit", "15000");
    Retype(*dialog, "kueentEdit", "100000");
    Retype(*dialog, "tageEdit", "60");
    EXPECT_EQ(Shown(*dialog, "prozentEdit"), "12,08");
    // Neither entry has reached the calculator yet. These checks must stand before the next entry,
    // which starts a computation.
    EXPECT_DOUBLE_EQ(dialog->Calc().BelastungKueent, 0);
    EXPECT_EQ(dialog->Calc().BelastungTage, 30);

    // Typing the share computes, and that one run takes over all three entries.
    Retype(*dialog, "szAnteilEdit", "20000");
    EXPECT_DOUBLE_EQ(dialog->Calc().BelastungKueent, 100000);
    EXPECT_DOUBLE_EQ(dialog->Calc().BelastungKueentszanteil, 20000);
    EXPECT_EQ(dialog->Calc().BelastungTage, 60);
    EXPECT_EQ(Shown(*dialog, "prozentEdit"), "12,08");
}

TEST_F(CBelastungsDlgTest, NeuStartsOverWithThirtyDays) {
    Retype(*dialog, "monthlyBaseEdit", "15000");
    Retype(*dialog, "kueentEdit", "100000");
    // 45 differs from the starting 30, so the reset of the days can be seen.
    Retype(*dialog, "tageEdit", "45");
    Retype(*dialog, "szAnteilEdit", "20000");
    QTest::mouseClick(&Child<QPushButton>(*dialog, "neuButton"), Qt::LeftButton);
    // The days are missing from this list because they start over at 30, not 0.
    for (const char* name : {"monthlyBaseEdit", "monthlyTaxEdit", "annualBaseEdit", "annualTaxEdit", "kueentEdit",
                             "szAnteilEdit", "prozentEdit"}) {
        EXPECT_EQ(Shown(*dialog, name), "0,00") << name;
    }
    EXPECT_EQ(Shown(*dialog, "tageEdit"), "30");
    EXPECT_EQ(dialog->focusWidget(), &Child<CNumEdit>(*dialog, "monthlyBaseEdit"));
}

TEST_F(CBelastungsDlgTest, CopyListsTheYearTheFilledGroupsAndThePercentage) {
    Retype(*dialog, "annualBaseEdit", "180000");
    // A known text beforehand makes a copy that does nothing show up as a failure.
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    // The dialog is the menu's parent, but the unique_ptr deletes the menu first, at the end of
    // the test.
    std::unique_ptr<QMenu> menu(dialog->BuildContextMenu(dialog.get()));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    EXPECT_EQ(menu->actions()[2]->text().toStdString(), "Beenden");
    // Only the annual base was entered, so the monthly lines are missing, and the starting 30 days
    // alone do not count as a filled group.
    menu->actions()[0]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Jahr\t1998\n"
              "LSt Bemessungsgrundlage jährlich\t180.000,00\n"
              "LSt jährlich\t21.428,40\n"
              "\nBelastungsprozentsatz\t12,08\n");

    Retype(*dialog, "monthlyBaseEdit", "15000");
    // The compensation fills its group, so the share of 0,00 and the 30 days are now listed with
    // it.
    Retype(*dialog, "kueentEdit", "100000");
    EXPECT_EQ(dialog->CopyText().toStdString(),
              "Jahr\t1998\n"
              "LSt Bemessungsgrundlage monatlich\t15.000,00\n"
              "LSt monatlich\t1.785,70\n"
              "LSt Bemessungsgrundlage jährlich\t180.000,00\n"
              "LSt jährlich\t21.428,40\n"
              "Kündigungsentschädigung brutto\t100.000,00\n"
              "Sonderzahlungsanteil für SV\t0,00\n"
              "Tage\t30\n"
              "\nBelastungsprozentsatz\t12,08\n");
}

TEST_F(CBelastungsDlgTest, EnterLeavesTheDialogOpenAndBeendenClosesIt) {
    Retype(*dialog, "monthlyBaseEdit", "15000");
    QTest::keyClick(&Child<CNumEdit>(*dialog, "monthlyBaseEdit"), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    // Rejected is also the result of a QDialog nobody has finished, so this shows that Return did
    // not accept it.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    QTest::mouseClick(&Child<QPushButton>(*dialog, "cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CBelastungsDlgTest, F1OpensItsTopic) {
    platform::ui::HelpRecorder help;
    // The empty sink swallows help notices during the key press; it is set back afterwards so that
    // later tests do not inherit it.
    platform::ui::setHelpNoticeSink([](const std::string&) {});
    QTest::keyClick(&Child<CNumEdit>(*dialog, "kueentEdit"), Qt::Key_F1);
    platform::ui::setHelpNoticeSink({});
    EXPECT_EQ(help.topicIds(), std::vector<int>{80});
}

TEST_F(CBelastungsDlgTest, TheProgramsCalculatorIsLeftAsItWas) {
    const CTarvCalc before = g_Calc;
    // The work is set up before RunBelastungsDlg shows the dialog, and it ends by closing the
    // dialog so that the call can return.
    WhenDialogShown work(CBelastungsDlg::staticMetaObject, [](QDialog& shown) {
        Child<QComboBox>(shown, "yearBox").setCurrentText(QStringLiteral("1999"));
        Retype(shown, "monthlyBaseEdit", "15000");
        Retype(shown, "kueentEdit", "100000");
        Retype(shown, "szAnteilEdit", "20000");
        EXPECT_EQ(Shown(shown, "prozentEdit"), "12,08");
        QTest::mouseClick(&Child<QPushButton>(shown, "cancelButton"), Qt::LeftButton);
    });
    RunBelastungsDlg(nullptr, g_Calc);
    // Without this check a dialog that never appeared would pass, since g_Calc would be unchanged
    // then too.
    EXPECT_TRUE(work.ran());
    EXPECT_TRUE(calc_test::ChangedFields(before, g_Calc).empty());
}
