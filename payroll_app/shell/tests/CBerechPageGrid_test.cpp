/*
 * Exercises the payroll input page through its monthly and annual grids, its boxes and its context
 * menu. Amounts are typed as key presses into a grid cell; the page takes the edit, computes into
 * g_Calc or g_CalcJahr and writes the rows again, and the tests compare the grid with those
 * globals. Values put straight into g_Calc show in the grid only after a recalculation. The base
 * fixture supplies the window, the page and the collected messages, which are cleared before a
 * test expects an exact list.
 */
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CBerechPage.h"
#include "payroll_app/payroll_input/CLohnGehaltDlg.h"
#include "payroll_app/payroll_input/CMonatsDlg.h"
#include "payroll_app/payroll_input/PayGrid.h"
#include "payroll_app/payroll_input/tests/CalcDialogTestSupport.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/shell/CDiversDlg.h"
#include "platform/grid/GridModel.h"
#include "platform/testing/RecordingPrinter.h"
#include "platform/ui/Help.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CNumEdit.h"

using platform::ui::IDYES;
using Strings = std::vector<std::string>;

namespace {

// Half a cent: an amount that is a whole cent off fails, while the noise of binary fractions
// passes.
constexpr double kCent = 0.005;

}  // namespace

class CBerechPageGridTest : public InputPageTest {
protected:
    // The window has to be active before any typing, because TypeInto sends its keys to
    // QApplication::focusWidget(), which is null when no window of the program has the focus.
    void SetUp() override {
        InputPageTest::SetUp();
        frame->GetCalcWindow()->activateWindow();
        QCoreApplication::processEvents();
    }

    PayGrid* MonthGrid() const { return Control<PayGrid>("monthGrid"); }
    PayGrid* YearGrid() const { return Control<PayGrid>("yearGrid"); }
    QComboBox* Box(const char* name) const { return Control<QComboBox>(name); }

    // Types an amount into column 2 of a row and presses Enter, as a user does.
    static void TypeInto(PayGrid* grid, int row, const QString& text) {
        grid->setActiveCell(PayGrid::kAmount, row);
        grid->setFocus();
        QCoreApplication::processEvents();
        // The focus widget is looked up again for each key, since the cell's editor can take the
        // focus from the grid once typing begins. toLatin1 limits the text to Latin-1 characters.
        for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The page takes the edit once the editor has closed.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Gives the amount as the user reads it, such as "1.500,00"; Amount() gives the number for
    // comparisons within kCent.
    static std::string Shown(PayGrid* grid, int row) { return grid->formattedText(PayGrid::kAmount, row); }
    static std::string Label(PayGrid* grid, int row) { return grid->value(PayGrid::kLabel, row); }

    // Adds an employee and chooses them on the page; the tests below rely on this employee's
    // monthly pay of 3,000. Messages raised on the way are dropped, so a test sees only those it
    // causes itself.
    long ChooseSalaried() {
        const long id = AddEmployee();
        ChooseEmployee(id);
        messages.clear();
        return id;
    }

    // The enabled and checked state of the context menu's item with this command id.
    std::pair<bool, bool> MenuItem(int id) {
        // The menu is built anew on each call, so it reflects the page's state at that moment, and
        // it is deleted on return.
        std::unique_ptr<QMenu> menu(page->BuildContextMenu(page));
        for (const QAction* action : menu->actions()) {
            if (action->data().toInt() == id) return {action->isEnabled(), action->isChecked()};
        }
        // The failure has to be recorded here, because the returned pair of false would satisfy a
        // test that expects a disabled item.
        ADD_FAILURE() << "no item " << id;
        return {false, false};
    }
};

TEST_F(CBerechPageGridTest, NetToGrossFindsThePayOfATypedNetAndLocksThePay) {
    page->SetCalcDirection(0);
    // The amount the page solves for is locked and the given one is open: row 1, the pay, is
    // locked from net to gross, and row 20, the net, from gross to net.
    EXPECT_TRUE(MonthGrid()->isLocked(PayGrid::kAmount, 1));
    EXPECT_FALSE(MonthGrid()->isLocked(PayGrid::kAmount, 20));

    TypeInto(MonthGrid(), 20, "1500");
    EXPECT_EQ(Shown(MonthGrid(), 20), "1.500,00");
    EXPECT_NEAR(g_Calc.Nettobezug, 1500, kCent);
    EXPECT_GT(g_Calc.Bezug, 1500);
    // The pay times 100 must be a whole number, so the search may not stop at a fraction of a cent
    // that merely comes close to the net.
    EXPECT_NEAR(g_Calc.Bezug * 100, std::round(g_Calc.Bezug * 100), 1e-6) << "a pay in whole cents";
    EXPECT_EQ(Shown(MonthGrid(), 1), MonthGrid()->formattedText(PayGrid::kAmount, 1));

    page->SetCalcDirection(1);
    EXPECT_FALSE(MonthGrid()->isLocked(PayGrid::kAmount, 1));
    EXPECT_TRUE(MonthGrid()->isLocked(PayGrid::kAmount, 20));

    // The same direction again changes nothing: the employee chosen stays.
    const long id = ChooseSalaried();
    page->SetCalcDirection(1);
    EXPECT_EQ(page->State().employeeId, id);
}

TEST_F(CBerechPageGridTest, ANetNoPayReachesShowsTheNetComputed) {
    page->SetCalcDirection(0);
    // The 5,000 in row 3 alone leaves a net above 1,000, so a net of 100 would need a negative
    // pay. The pay stops at 0, and row 20 shows the net that results instead of the typed 100.
    TypeInto(MonthGrid(), 3, "5000");
    TypeInto(MonthGrid(), 20, "100");
    EXPECT_EQ(g_Calc.Bezug, 0);
    EXPECT_GT(g_Calc.Nettobezug, 1000);
    EXPECT_NEAR(MonthGrid()->Amount(20), RoundValue(g_Calc.Nettobezug, 2), kCent);
}

// A pay typed as 0 or below (by mistake, or a month that pays back) has no SV base, and the
// employee's SV share stays 0: the 20 % cap of the cash pay never turns it into a refund.
TEST_F(CBerechPageGridTest, APayOfZeroOrBelowHasNoEmployeeSv) {
    ChooseSalaried();
    const struct {
        const char* pay;
        double sv;
        double net;  // the pay itself where nothing is deducted; NAN: not looked at
    } rows[] = {
        {"3000", 543.60, NAN},
        {"-150", 0, -150},
        {"-1650", 0, -1650},
        {"0", 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pay);
        TypeInto(MonthGrid(), 1, QString::fromLatin1(row.pay));
        // Makes sure the entry was taken; otherwise the checks below would look at the result of
        // the previous pay.
        ASSERT_NEAR(g_Calc.Bezug, QString::fromLatin1(row.pay).toDouble(), kCent);
        EXPECT_NEAR(MonthGrid()->Amount(13), row.sv, kCent);
        if (!std::isnan(row.net)) {
            EXPECT_NEAR(MonthGrid()->Amount(14), 0, kCent);
            EXPECT_NEAR(MonthGrid()->Amount(20), row.net, kCent);
        }
    }
}

TEST_F(CBerechPageGridTest, AnAmountTypedOverDetailLinesClearsThemWithAMessage) {
    ChooseSalaried();
    // The details go straight into the calculator, so RecalcMonthly is needed to bring them into
    // the grid: 200 + 300 = 500 in row 3.
    g_Calc.SetLohnart(1, 0, 200);
    g_Calc.SetLohnart(1, 1, 300);
    g_Calc.SetStunden(40);
    g_Calc.SetStundenlohn(20);
    g_Calc.SetSonstAbzug(0, 50);
    page->RecalcMonthly();
    ASSERT_EQ(Shown(MonthGrid(), 3), "500,00");

    struct Row {
        int row;
        const char* typed;
        const char* message;
    };
    const Row rows[] = {
        {3, "800", "Eingegebene Lohnarten werden gelöscht"},
        {1, "2500", "Eingegebene Stunden und eingebener Lohn/Gehalt werden gelöscht"},
        {17, "70", "Eingegebene sonstige Abzüge werden gelöscht"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        // Cleared for each row, so the comparison proves that this entry raised exactly one
        // message, and the right one.
        messages.clear();
        TypeInto(MonthGrid(), row.row, row.typed);
        EXPECT_EQ(messages.texts(), Strings{row.message});
    }
    // The typed amount survives as a total while its details are gone: the lines are 0 and the
    // total is 800. The pay and the other deductions follow the same pattern.
    EXPECT_EQ(g_Calc.GetLohnart(1, 0), 0);
    EXPECT_EQ(g_Calc.GetLohnart(1, 1), 0);
    EXPECT_NEAR(g_Calc.LStSvpflichtigGesamt, 800, kCent);
    EXPECT_EQ(g_Calc.Stunden, 0);
    EXPECT_EQ(g_Calc.Stundenlohn, 0);
    EXPECT_NEAR(g_Calc.Bezug, 2500, kCent);
    EXPECT_EQ(g_Calc.GetSonstAbzug(0), 0);
    EXPECT_NEAR(g_Calc.SonstAbzuegeGesamt, 70, kCent);
    EXPECT_EQ(page->State().changed, 1);

    // Passing through the cell again clears nothing more.
    messages.clear();
    TypeInto(MonthGrid(), 3, "800");
    EXPECT_EQ(messages.texts(), Strings{});

    EXPECT_EQ(Label(MonthGrid(), 11), "Bruttobezug");
    // Row 6 renames row 11: the label says that the benefit in kind is left out while there is
    // one, and goes back once the amount is 0.
    TypeInto(MonthGrid(), 6, "150");
    EXPECT_EQ(Label(MonthGrid(), 11), "Bruttobezug o. Sachbezug");
    TypeInto(MonthGrid(), 6, "0");
    EXPECT_EQ(Label(MonthGrid(), 11), "Bruttobezug");
}

// The clerk answers the refusal of an unreadable pay in its real box, with or without an employee
// chosen and however the entry was ended: the window goes on working and the month keeps its pay.
TEST_F(CBerechPageGridTest, AnsweringTheRefusalOfAnUnreadablePayKeepsTheWindowAndThePay) {
    // The typed texts are unreadable in two ways: "1.000,00,5" has a second decimal comma and "-"
    // has no digit. Return, Enter and Tab each end an entry.
    struct Case { const char* name; bool employee; const char* typed; Qt::Key key; };
    const Case cases[] = {
        {"no employee, Return", false, "1.000,00,5", Qt::Key_Return},
        {"no employee, Enter", false, "-", Qt::Key_Enter},
        {"no employee, Tab", false, "1.000,00,5", Qt::Key_Tab},
        {"employee, Return", true, "1.000,00,5", Qt::Key_Return},
        {"employee, Enter", true, "1.000,00,5", Qt::Key_Enter},
        {"employee, Tab", true, "-", Qt::Key_Tab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.employee) ChooseSalaried();
        // A box takes the activation; offscreen, nothing hands it back to the window.
        frame->GetCalcWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->GetCalcWindow()));
        PayGrid* grid = MonthGrid();
        ASSERT_EQ(Label(grid, 1), "Bezug");
        // A known pay of 2,500 goes in first, so that the refused entry can be seen to leave it in
        // place.
        TypeInto(grid, 1, "2500");
        ASSERT_EQ(Shown(grid, 1), "2.500,00");
        messages.clear();
        // Must exist before the closing key is pressed, since that key brings up the box it has to
        // answer. A new one for each case keeps the count of boxes at one.
        platform::ui::testing::AnsweredMessageBoxes boxes;
        grid->setActiveCell(PayGrid::kAmount, 1);
        grid->setFocus();
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Typed by hand instead of with TypeInto, which ends each entry with Return and then runs
        // the event loop itself.
        for (const QChar ch : QString::fromUtf8(c.typed)) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), c.key);
        if (!boxes.waitForBox()) {
            ADD_FAILURE() << "no refusal";
            // Gives up on this case only; the remaining ones still run.
            continue;
        }
        EXPECT_EQ(boxes.texts(), Strings{"\"" + std::string(c.typed) + "\" ist kein gültiger Betrag."});
        EXPECT_EQ(Shown(grid, 1), "2.500,00");
        EXPECT_NEAR(g_Calc.Bezug, 2500, kCent);
        // The page takes the next entry.
        frame->GetCalcWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->GetCalcWindow()));
        TypeInto(grid, 1, "2600");
        EXPECT_EQ(Shown(grid, 1), "2.600,00");
        EXPECT_NEAR(g_Calc.Bezug, 2600, kCent);
        // Still one box, so the readable 2,600 was taken without a further refusal.
        EXPECT_EQ(boxes.texts().size(), 1u);
        // The fixture notes every box it sees; this one was awaited.
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        // Left in place, the box would be carried into the comparison of the next case.
        unexpectedBoxes.clear();
    }
}

TEST_F(CBerechPageGridTest, AToDayBeforeTheFromDayBecomesTheLastDayOfTheMonth) {
    // The index is the day less one: index 9 is the 10th and index 19 the 20th. Moving the start
    // to the 20th puts the end before it, and the end jumps to the 31st.
    ChooseIndex(*Box("toDayBox"), 9);
    ChooseIndex(*Box("fromDayBox"), 19);
    EXPECT_EQ(Box("toDayBox")->currentText(), "31");
    EXPECT_EQ(g_Calc.Abrvon, 20);
    EXPECT_EQ(g_Calc.Abrbis, 31);
}

TEST_F(CBerechPageGridTest, LeavingAConstructionWorkersSymbolClearsTheBadWeatherPay) {
    ChooseSalaried();
    // The symbol is found by its stored number, not by its position, so the order of the box does
    // not matter.
    ChooseIndex(*Box("svSymbolBox"), Box("svSymbolBox")->findData(40));
    g_Calc.SwStunden = 10;
    g_Calc.SwStundenlohn = 100.0 / 6;
    g_Calc.SwBezug = 100;
    g_Calc.SwAnteil = 100;
    page->RecalcMonthly();
    // 3,000 of salary plus the 100 of SwBezug.
    ASSERT_NEAR(MonthGrid()->Amount(1), 3100, kCent);

    // Changing to symbol 0 zeroes the fields set above and takes the 100 back out of the pay, with
    // a message to tell the clerk.
    ChooseIndex(*Box("svSymbolBox"), Box("svSymbolBox")->findData(0));
    EXPECT_EQ(messages.texts(), Strings{"Eingaben für Schlechtwetterentschädigung A(13) werden gelöscht"});
    EXPECT_NEAR(MonthGrid()->Amount(1), 3000, kCent);
    EXPECT_EQ(g_Calc.SwBezug, 0);
    EXPECT_EQ(g_Calc.SwStunden, 0);
    EXPECT_EQ(g_Calc.SwAnteil, 0);
}

TEST_F(CBerechPageGridTest, UpTo2001TheNetIsInSchillingsWithItsEuroBelow) {
    page->SetPeriod(3, 2001);
    TypeInto(MonthGrid(), 1, "30000");
    EXPECT_EQ(Label(MonthGrid(), 20), "Netto Auszahlung in ATS");
    EXPECT_EQ(Label(MonthGrid(), 21), "Netto Auszahlung in EURO");
    EXPECT_NEAR(MonthGrid()->Amount(21), AtsToEuro(g_Calc.Nettobezug), kCent);
    // Checks against the fixed rate of 13.7603 schillings to the euro as well, so a wrong rate
    // inside AtsToEuro cannot confirm itself.
    EXPECT_NEAR(MonthGrid()->Amount(21), RoundValue(g_Calc.Nettobezug / 13.7603, 2), kCent);

    // From 2002 row 20 is in euro itself, and row 21 must lose both label and amount so that no
    // old conversion stays behind.
    page->SetPeriod(3, 2002);
    EXPECT_EQ(Label(MonthGrid(), 20), "Netto Auszahlung in EURO");
    EXPECT_EQ(Label(MonthGrid(), 21), "");
    EXPECT_EQ(Shown(MonthGrid(), 21), "");
}

TEST_F(CBerechPageGridTest, TheAnnualViewTakesSalariesBenefitsAndTheAnnualGross) {
    ChooseSalaried();
    page->ShowAnnualView();
    EXPECT_FALSE(MonthGrid()->isVisible());
    EXPECT_TRUE(YearGrid()->isVisible());
    QComboBox* salaries = Box("salariesBox");
    EXPECT_TRUE(salaries->isVisible());
    ASSERT_EQ(salaries->count(), 3);
    EXPECT_EQ(salaries->itemText(0), "14");
    EXPECT_EQ(salaries->itemText(1), "15");
    EXPECT_EQ(salaries->itemText(2), "16");
    EXPECT_EQ(salaries->currentText(), "14");

    // 42,000 is 14 salaries of 3,000.
    TypeInto(YearGrid(), 1, "42000");
    EXPECT_EQ(Shown(YearGrid(), 13), "42.000,00");
    const double annualNet = YearGrid()->Amount(10);
    EXPECT_GT(annualNet, 0);

    // Watches the monthly grid's model: the new number of salaries reaches g_Calc too, yet no
    // monthly cell may be written while the annual view is shown.
    QSignalSpy monthly(MonthGrid()->findChild<platform::grid::GridModel*>(), &QAbstractItemModel::dataChanged);
    ChooseIndex(*salaries, 1);
    EXPECT_EQ(g_Calc.AnzahlBezuege, 15);
    EXPECT_EQ(g_CalcJahr.AnzahlBezuege, 15);
    EXPECT_NE(YearGrid()->Amount(10), annualNet);
    EXPECT_EQ(monthly.count(), 0) << "only the annual view is computed";

    TypeInto(YearGrid(), 3, "1200");
    // The annual 1,200 is also kept as a monthly amount, 1,200 / 12 = 100, which is what the
    // dialog offers for editing.
    EXPECT_NEAR(g_CalcJahr.SachbezugGesamt, 100, kCent);
    EXPECT_NEAR(g_CalcJahr.SachbezugJahr, 1200, kCent);

    platform::ui::testing::WhenDialogShown dialog(CMonatsDlg::staticMetaObject, [](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), "Sachbezug");
        auto* monthlyEdit = shown.findChild<CNumEdit*>("monthlyEdit");
        ASSERT_NE(monthlyEdit, nullptr);
        EXPECT_EQ(monthlyEdit->text(), "100,00");
        monthlyEdit->selectAll();
        // 110 a month x 12 = 1,320 in the annual row.
        QTest::keyClicks(monthlyEdit, "110");
        shown.accept();
    });
    const QPoint button = YearGrid()->cellRect(PayGrid::kButton, 3).center();
    // The click has to go to the widget that really lies under the button cell, so the child at
    // that point is looked up and the point is mapped from the grid's coordinates into its own.
    QWidget* target = YearGrid()->childAt(button);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(YearGrid(), button));
    EXPECT_TRUE(dialog.ran());
    EXPECT_NEAR(g_CalcJahr.SachbezugJahr, 1320, kCent);
    EXPECT_EQ(Shown(YearGrid(), 3), "1.320,00");

    page->ShowMonthlyView();
    EXPECT_TRUE(MonthGrid()->isVisible());
    EXPECT_FALSE(salaries->isVisible());
}

TEST_F(CBerechPageGridTest, TheContextMenuOffersSavingAndRecalculationOnlyWhereTheyWork) {
    constexpr int save = CBerechPage::kCmdSpeichern;
    constexpr int aufrollung = CBerechPage::kCmdAufrollung;
    EXPECT_FALSE(MenuItem(save).first) << "no employee";
    EXPECT_FALSE(MenuItem(aufrollung).first);

    ChoosePeriod(6, 2026);
    const long id = ChooseSalaried();
    // June 2026, the monthly view, gross to net and an employee with no leaving date: both items
    // are on. The cases below each change one of these conditions.
    EXPECT_TRUE(MenuItem(save).first);
    EXPECT_TRUE(MenuItem(aufrollung).first);
    EXPECT_TRUE(MenuItem(CBerechPage::kCmdBruttoNetto).second);

    page->ShowAnnualView();
    EXPECT_FALSE(MenuItem(save).first) << "annual view";
    EXPECT_FALSE(MenuItem(aufrollung).first);
    page->ShowMonthlyView();

    page->SetCalcDirection(0);
    // The employee is chosen again after the switch, so a missing choice cannot be the reason why
    // recalculation is off.
    ChooseEmployee(id);
    EXPECT_TRUE(MenuItem(CBerechPage::kCmdNettoBrutto).second);
    EXPECT_FALSE(MenuItem(aufrollung).first) << "net to gross";
    page->SetCalcDirection(1);

    // An employee who leaves in another year cannot have a month of 2026 recalculated.
    const long leaves = AddEmployee([](CAdrRs& rs) {
        rs.Suchname = "Bauer";
        rs.Ausgetreten = 1;
        rs.Austritt = "31.01.2027";
    });
    ChooseEmployee(leaves);
    EXPECT_TRUE(MenuItem(save).first);
    EXPECT_FALSE(MenuItem(aufrollung).first) << "leaves in 2027";

    const long left = AddEmployee([](CAdrRs& rs) {
        rs.Suchname = "Cerny";
        rs.Ausgetreten = 1;
        rs.Austritt = "30.11.2025";
    });
    // Leaving within the year of the period rules recalculation out as well; saving the month
    // stays possible.
    ChoosePeriod(6, 2025);
    ChooseEmployee(left);
    EXPECT_TRUE(MenuItem(save).first);
    EXPECT_FALSE(MenuItem(aufrollung).first) << "left in 2025";

    ChoosePeriod(1, 2026);
    // Back to the employee from the first case, so the month is the only thing that differs from
    // there.
    ChooseEmployee(id);
    EXPECT_FALSE(MenuItem(aufrollung).first) << "January";
}

TEST_F(CBerechPageGridTest, CopyPutsLabelsAndAmountsOfTheVisibleGridOnTheClipboard) {
    ChooseSalaried();
    page->CopyToClipboard();
    // Skipping empty parts drops the piece after a closing line break. Row n stands at lines[n -
    // 1], so the net of row 20 is lines[19].
    const QStringList lines = QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], "Bezug\t3.000,00");
    EXPECT_EQ(lines[19], "Netto Auszahlung in EURO\t" + QString::fromStdString(Shown(MonthGrid(), 20)));
    // Exactly one tab a line keeps labels and amounts in two columns when pasted.
    for (const QString& line : lines) EXPECT_EQ(line.count('\t'), 1) << line.toStdString();

    page->ShowAnnualView();
    page->CopyToClipboard();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Jahres - Bruttobezug\t"));
}

TEST_F(CBerechPageGridTest, AnUnchangedRecalculationWritesNoCell) {
    ChooseSalaried();
    auto* model = MonthGrid()->findChild<platform::grid::GridModel*>();
    ASSERT_NE(model, nullptr);
    // The model reports each written cell through dataChanged, so a count of 0 means that equal
    // results were not written again.
    QSignalSpy written(model, &QAbstractItemModel::dataChanged);
    page->RecalcMonthly();
    page->ApplyInputs(1);
    EXPECT_EQ(written.count(), 0);

    auto* taxFree = Control<NumberEdit>("lstFreiEdit");
    taxFree->selectAll();
    // No Enter follows: the page computes while the amount is being typed. This also proves that
    // the spy hears the model, without which the 0 above would say nothing.
    QTest::keyClicks(taxFree, "100");
    EXPECT_GT(written.count(), 0) << "a changed input writes its rows";
}

TEST_F(CBerechPageGridTest, F1OnThePageOpensItsHelpTopic) {
    platform::ui::HelpRecorder help;
    Box("svSymbolBox")->setFocus();
    // The key goes to a control on the page, and the page's topic has to open from there.
    QTest::keyClick(Box("svSymbolBox"), Qt::Key_F1);
    EXPECT_EQ(help.topicIds(), std::vector<int>{320});
}

TEST_F(CBerechPageGridTest, TheCheckBoxesCarryTheirRulesIntoTheCalculator) {
    ChooseSalaried();
    auto* children = Control<CNumEdit>("childrenEdit");
    EXPECT_FALSE(children->isEnabled());
    Control<QCheckBox>("avabCheck")->click();
    EXPECT_TRUE(children->isEnabled()) << "children count for the sole earner from July 2004";
    EXPECT_EQ(g_Calc.Alleinverdiener, 1);
    Control<QCheckBox>("avabCheck")->click();
    EXPECT_FALSE(children->isEnabled());

    // A pensioner's pay is free of DB, DZ and municipal tax and has no commuter allowance.
    Control<QCheckBox>("pendlerCheck")->click();
    ASSERT_TRUE(Box("kilometerBox")->isEnabled());
    Control<QCheckBox>("pensionistCheck")->click();
    EXPECT_EQ(g_Calc.DBpflichtig, 0);
    EXPECT_EQ(g_Calc.DZpflichtig, 0);
    EXPECT_EQ(g_Calc.Kompflichtig, 0);
    EXPECT_FALSE(Control<QCheckBox>("pendlerCheck")->isChecked());
    EXPECT_FALSE(Box("kilometerBox")->isEnabled());
    EXPECT_EQ(g_Calc.Pendlerpauschale, 0);

    // The holiday pay follows the BUAK membership into the field the calculation reads.
    g_Calc.SZVarTab000 = 1500;
    Control<QCheckBox>("buakCheck")->click();
    EXPECT_EQ(g_Calc.Buak, 1);
    EXPECT_NEAR(g_Calc.SZVarTab000Buak, 1500, kCent);
    EXPECT_EQ(g_Calc.SZVarTab000, 0);
    EXPECT_FALSE(Control<QCheckBox>("bvKasseCheck")->isChecked());
    Control<QCheckBox>("buakCheck")->click();
    EXPECT_EQ(g_Calc.Buak, 0);
    EXPECT_NEAR(g_Calc.SZVarTab000, 1500, kCent);
    EXPECT_EQ(g_Calc.SZVarTab000Buak, 0);
}

TEST_F(CBerechPageGridTest, ThePayLineButtonOpensTheDialogOfItsKindAndTheMonthTakesItsLines) {
    ChooseSalaried();
    const double netBefore = g_Calc.Nettobezug;
    QString title;
    WhenDialogShown shown(CDiversDlg::staticMetaObject, [&title](QDialog& dialog) {
        // The cast relies on the work running only for a dialog of the class named by the meta
        // object.
        auto& lines = static_cast<CDiversDlg&>(dialog);
        title = dialog.windowTitle();
        // The line is written before OnOK, which hands the lines to the month; the single 250 is
        // then the whole total of row 3.
        lines.Grid().SetFloat(2, 2, 250);
        lines.OnOK();
    });
    ASSERT_TRUE(ClickMonthButton(3));
    EXPECT_TRUE(shown.ran());
    EXPECT_EQ(title, "Tarvenza - LSt- und SV-pflichtig");
    EXPECT_NEAR(g_Calc.LStSvpflichtigGesamt, 250, 0.005);
    EXPECT_EQ(Shown(MonthGrid(), 3), "250,00");
    EXPECT_GT(g_Calc.Nettobezug, netBefore) << "the month is computed again";
}

TEST_F(CBerechPageGridTest, ThePayButtonOpensThePayDialogAndTheMonthTakesItsPay) {
    ChooseSalaried();
    WhenDialogShown shown(CLohnGehaltDlg::staticMetaObject, [](QDialog& dialog) {
        // 173 hours x 10.50 = 1,816.50, which replaces the salary of 3,000.
        calc_dialog_test::Retype(dialog, "stundenEdit", "173");
        calc_dialog_test::Retype(dialog, "stundenlohnEdit", "10,50");
        QTest::mouseClick(&calc_dialog_test::Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    });
    ASSERT_TRUE(ClickMonthButton(1));
    EXPECT_TRUE(shown.ran());
    EXPECT_NEAR(g_Calc.Bezug, 1816.50, 0.005);
    EXPECT_EQ(Shown(MonthGrid(), 1), "1.816,50");
}

// A clerk's large amounts stand whole in both views of the page: no figure loses its leading digits.
TEST_F(CBerechPageGridTest, BothViewsShowLargeAmountsWhole) {
    ChooseSalaried();
    const struct {
        const char* name;
        bool annual;
        const char* amount;  // typed into the first row
        const char* shown;
    } views[] = {
        {"monthly view", false, "28000", "28.000,00"},
        {"annual view", true, "121000", "121.000,00"},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        if (view.annual) page->ShowAnnualView();
        else page->ShowMonthlyView();
        PayGrid* grid = view.annual ? YearGrid() : MonthGrid();
        TypeInto(grid, 1, view.amount);
        // The cell's text must be right before the drawing is judged; a cell can hold the whole
        // amount and still be painted cut off.
        ASSERT_EQ(Shown(grid, 1), view.shown);
        // The grid is painted onto a device that records each text. The amount must be among them
        // in full, and no text may be cut or run into another.
        platform::testing::RecordingDevice device(grid->size());
        grid->render(&device);
        bool drawn = false;
        for (const platform::testing::DrawnText& text : device.texts()) drawn = drawn || text.text == view.shown;
        EXPECT_TRUE(drawn) << view.shown << " not drawn";
        for (const std::string& fault : platform::testing::cutOrOverlappingTexts(device.texts(), 1.0)) {
            ADD_FAILURE() << fault;
        }
    }
    page->ShowMonthlyView();
}
