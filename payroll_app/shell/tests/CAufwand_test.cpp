/*
 * Drives the allowance dialog, the options page that edits its line texts, and the buttons of the
 * input page that open the dialogs, all with simulated keys in the started program. The tests
 * share the globals g_Calc and g_Db, so amounts are checked in the calculator and texts by
 * querying the Texte table behind the page's back. A dialog's checks sit in a WhenDialogShown
 * callback, which must be registered before the call that opens the dialog, since that call
 * returns only once the dialog has closed. Checking ran() afterwards proves that the callback was
 * reached.
 */
#include "payroll_app/payroll_input/CAufwandDlg.h"
#include "payroll_app/payroll_input/CAufwandPage.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/payroll_input/CUeberPage.h"
#include "payroll_app/payroll_input/CUeberSheet.h"
#include "payroll_app/payroll_input/PayGrid.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "platform/dao/Statement.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Help.h"
#include "platform/ui/PropertySheet.h"

using Strings = std::vector<std::string>;
using platform::dao::Value;

namespace {

// Half a cent as tolerance: rounding noise passes, an amount wrong by a whole cent fails.
constexpr double kCent = 0.005;
// Values of the Art column in Texte. They are not tab indexes: on the options page tab 0 shows
// kind 10 and tab 1 kind 11.
constexpr int kFree = 10;
constexpr int kLiable = 11;

// The Id is kept beside the text so that a test can tell a row updated in place from one deleted
// and inserted again.
struct TextRow {
    std::int64_t id;
    std::string text;
    bool operator==(const TextRow&) const = default;
};

std::vector<TextRow> Rows(int kind) {
    platform::dao::Statement query = g_Db.GetDatabase().prepare("SELECT Id, Text FROM Texte WHERE Art = ? ORDER BY Id");
    query.bind(1, Value(std::int64_t{kind}));
    std::vector<TextRow> rows;
    while (query.step()) rows.push_back({query.columnInt64(0), query.columnText(1)});
    return rows;
}

Strings Texts(int kind) {
    Strings texts;
    for (const TextRow& row : Rows(kind)) texts.push_back(row.text);
    return texts;
}

void AddText(int kind, const std::string& text) {
    platform::dao::Statement insert = g_Db.GetDatabase().prepare("INSERT INTO Texte (Art, Text) VALUES (?, ?)");
    insert.bind(1, Value(std::int64_t{kind}));
    insert.bind(2, Value(text));
    insert.execute();
}

void DeleteTexts(int kind) {
    platform::dao::Statement remove = g_Db.GetDatabase().prepare("DELETE FROM Texte WHERE Art = ?");
    remove.bind(1, Value(std::int64_t{kind}));
    remove.execute();
}

// Types into a grid cell and presses Enter, as a user does.
void TypeInto(TSpread& grid, int column, int row, const QString& text) {
    grid.setActiveCell(column, row);
    grid.setFocus();
    QCoreApplication::processEvents();
    // The first character goes out alone and the focus widget is looked up again for each call, so
    // that the rest follows the focus if the first key opens an editor in the cell. "12,5" is sent
    // as "1", then "2,5", then Enter.
    QTest::keyClicks(QApplication::focusWidget(), text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Pending events are delivered before returning, so a caller can check the grid or press OK
    // straight away.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

// A fresh client database, whose Texte hold three free lines and one liable line.
class AufwandTest : public StartUpTest {
protected:
    // Seed data and option have to be in place before the login starts the program on them.
    // Messages from the start are dropped, and a failed login ends the test before its body runs.
    void SetUp() override {
        SeedAdministration();
        WriteOption("StartUp", 1);
        ASSERT_TRUE(StartWithLogin());
        messages.clear();
    }
};

TEST_F(AufwandTest, TheDialogTakesAmountsOnlyOnLinesWithATextAndWritesAllTwentyOnOk) {
    AddText(kLiable, "Reisekosten pflichtig");
    // Every slot starts with an amount, even those whose line has no text. A slot that OK failed
    // to write would still hold 9 or 7 where 0 is expected.
    for (int i = 0; i < 10; ++i) {
        g_Calc.SetAufwandLStfrei(i, 9);
        g_Calc.SetAufwandLStpflichtig(i, 7);
    }
    platform::ui::testing::WhenDialogShown shown(CAufwandDlg::staticMetaObject, [](QDialog& dialog) {
        auto& dlg = static_cast<CAufwandDlg&>(dialog);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Tarvenza - Aufwandsentschädigung"));
        EXPECT_EQ(dlg.Tabs().currentIndex(), CAufwandDlg::kFreeTab);
        EXPECT_TRUE(dlg.FreeGrid().isVisible());
        EXPECT_FALSE(dlg.LiableGrid().isVisible());
        TSpread& free = dlg.FreeGrid();
        EXPECT_EQ((Strings{free.value(1, 1), free.value(1, 2), free.value(1, 3), free.value(1, 4)}),
                  (Strings{"Kilometergeld", "Tagesgeld", "Nächtigungsgeld", ""}));
        for (int n = 1; n <= 10; ++n) EXPECT_EQ(free.isLocked(2, n), n > 3) << "free line " << n;
        EXPECT_EQ(free.formattedText(2, 1), "9,00");
        TypeInto(free, 2, 2, "12,5");
        EXPECT_EQ(free.activeCell(), (std::pair{2, 1}));

        dlg.Tabs().setCurrentIndex(CAufwandDlg::kLiableTab);
        EXPECT_FALSE(free.isVisible());
        TSpread& liable = dlg.LiableGrid();
        EXPECT_TRUE(liable.isVisible());
        EXPECT_FALSE(liable.isLocked(2, 2));
        TypeInto(liable, 2, 2, "40");
        dlg.accept();
    });
    EXPECT_TRUE(CAufwandDlg::RunFor(nullptr, CAufwandDlg::kFreeTab));
    ASSERT_TRUE(shown.ran());

    const std::array<double, 10> free = {9, 12.5, 9, 0, 0, 0, 0, 0, 0, 0};
    const std::array<double, 10> liable = {7, 40, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(g_Calc.GetAufwandLStfrei(i), free[i], kCent) << "free " << i;
        EXPECT_NEAR(g_Calc.GetAufwandLStpflichtig(i), liable[i], kCent) << "liable " << i;
    }
    // 9 + 12.5 + 9 = 30.5 free and 7 + 40 = 47 liable, so the total must be 77.5; the cleared
    // slots add nothing.
    EXPECT_NEAR(g_Calc.Aufwandentschaedigung, 30.5 + 47, kCent);
}

TEST_F(AufwandTest, TheDialogOpensOnTheLiableTabAndCancelWritesNothing) {
    g_Calc.SetAufwandLStpflichtig(0, 15);
    // Copied after the 15 is set, so the later comparison covers all that happens from opening to
    // cancelling, including the 99 typed and then discarded.
    const CTarvCalc before = g_Calc;
    int helpWhileOpen = 0;
    platform::ui::HelpRecorder help;
    platform::ui::testing::WhenDialogShown shown(CAufwandDlg::staticMetaObject, [&](QDialog& dialog) {
        auto& dlg = static_cast<CAufwandDlg&>(dialog);
        helpWhileOpen = g_nHelpContext;
        EXPECT_EQ(dlg.Tabs().currentIndex(), CAufwandDlg::kLiableTab);
        EXPECT_TRUE(dlg.LiableGrid().isVisible());
        EXPECT_FALSE(dlg.FreeGrid().isVisible());
        EXPECT_EQ(dlg.LiableGrid().value(1, 1), "Tagesgeld pflichtig");
        TypeInto(dlg.LiableGrid(), 2, 1, "99");
        QTest::keyClick(&dlg.LiableGrid(), Qt::Key_F1);
        dlg.reject();
    });
    EXPECT_FALSE(CAufwandDlg::RunFor(nullptr, CAufwandDlg::kLiableTab));
    ASSERT_TRUE(shown.ran());
    EXPECT_EQ(helpWhileOpen, CAufwandDlg::kHelpContext);
    // Comparing the whole list also proves that F1 asked for help exactly once.
    EXPECT_EQ(help.topicIds(), std::vector<int>{CAufwandDlg::kHelpTopic});
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), Strings{});
}

// The options page on a sheet of the test's own.
class AufwandPageTest : public AufwandTest {
protected:
    // The sheet with the page, on the texts the test has stored.
    void Open() {
        sheet = std::make_unique<platform::ui::PropertySheet>(QStringLiteral("Optionen"));
        // The page is handed to the sheet and not deleted here; the fixture's pointer must not be
        // used once TearDown has reset the sheet.
        page = new CAufwandPage;
        sheet->AddPage(page);
        sheet->SetApplyButton(true);
        sheet->show();
        sheet->activateWindow();
        // TypeInto sends its keys to the application's focus widget, which exists only while one
        // of its windows is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    }
    void TearDown() override { sheet.reset(); }

    TSpread& Grid() { return page->Grid(); }
    // One grid serves both tabs, so this gives the lines of the kind now showing, with an empty
    // string for each blank line.
    Strings Shown() {
        Strings lines;
        for (int n = 1; n <= 10; ++n) lines.push_back(Grid().value(2, n));
        return lines;
    }

    std::unique_ptr<platform::ui::PropertySheet> sheet;
    CAufwandPage* page = nullptr;
};

TEST_F(AufwandPageTest, SavingUpdatesTheStoredRowsInOrderAndAddsOnlyFilledLines) {
    AddText(kFree, "Reisekosten");
    AddText(kFree, "Werkzeuggeld");
    Open();
    EXPECT_EQ(Shown(), (Strings{"Kilometergeld", "Tagesgeld", "Nächtigungsgeld", "Reisekosten", "Werkzeuggeld", "",
                                "", "", "", ""}));
    EXPECT_EQ(Grid().value(1, 10), "10");
    const std::vector<TextRow> stored = Rows(kFree);

    // Line 3 emptied, line 1 changed, lines 6 and 8 filled.
    Grid().setValue(2, 3, "");
    TypeInto(Grid(), 2, 1, "Km-Geld");
    TypeInto(Grid(), 2, 6, "Diaeten");
    TypeInto(Grid(), 2, 8, "Fahrtkosten");
    EXPECT_TRUE(page->IsModified());
    sheet->PressOK();

    const std::vector<TextRow> saved = Rows(kFree);
    ASSERT_EQ(saved.size(), 7u);
    const Strings texts = {"Km-Geld", "Tagesgeld", "", "Reisekosten", "Werkzeuggeld", "Diaeten", "Fahrtkosten"};
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].text, texts[i]) << "line " << i + 1;
        // Only the first five rows existed before saving; the two new ones have no earlier Id to
        // compare.
        if (i < stored.size()) {
            EXPECT_EQ(saved[i].id, stored[i].id) << "line " << i + 1 << " keeps its row";
        }
    }
    EXPECT_EQ(Texts(kLiable), Strings{"Tagesgeld pflichtig"});
}

TEST_F(AufwandPageTest, AKindWithoutRowsGetsExactlyItsFilledLines) {
    DeleteTexts(kLiable);
    Open();
    page->Tabs().setCurrentIndex(1);
    EXPECT_EQ(Shown(), Strings(10, ""));
    TypeInto(Grid(), 2, 2, "Zulage");
    TypeInto(Grid(), 2, 5, "Pauschale");
    sheet->PressOK();
    EXPECT_EQ(Texts(kLiable), (Strings{"Zulage", "Pauschale"}));
}

TEST_F(AufwandPageTest, ATabChangeSavesTheEditedKindFirstAndNothingWithoutAnEdit) {
    Open();
    const Strings seeded = Texts(kFree);
    // A line set without the user typing is no edit: the tab change writes nothing.
    Grid().setValue(2, 4, "Ohne Eingabe");
    page->Tabs().setCurrentIndex(1);
    EXPECT_EQ(Texts(kFree), seeded);
    EXPECT_EQ(Shown()[0], "Tagesgeld pflichtig");

    page->Tabs().setCurrentIndex(0);
    // The same line as before, but typed this time, which counts as an edit and makes the next tab
    // change save.
    TypeInto(Grid(), 2, 4, "Reisekosten");
    page->Tabs().setCurrentIndex(1);
    EXPECT_EQ(Texts(kFree), (Strings{"Kilometergeld", "Tagesgeld", "Nächtigungsgeld", "Reisekosten"}));
    EXPECT_EQ(Texts(kLiable), Strings{"Tagesgeld pflichtig"});
}

TEST_F(AufwandPageTest, ApplySavesWithoutAnEditAndCutsTextsToTheColumnSize) {
    Open();
    const std::string forty(40, 'x');
    // Setting the value directly gets past the limit on typing, so all 40 characters reach the
    // save, which must cut them to 30. Apply saves this although a tab change would not.
    Grid().setValue(2, 4, forty);
    EXPECT_TRUE(sheet->PressApply());
    EXPECT_EQ(Texts(kFree), (Strings{"Kilometergeld", "Tagesgeld", "Nächtigungsgeld", std::string(30, 'x')}));

    // What the user types stops at the column size.
    TypeInto(Grid(), 2, 5, QString(35, QChar(u'y')));
    EXPECT_EQ(Grid().value(2, 5), std::string(30, 'y'));
}

// The dialogs as the input page opens them, in the running program.
class OpenedFromInputPageTest : public InputPageTest {
protected:
    PayGrid* MonthGrid() const { return Control<PayGrid>("monthGrid"); }
    // The "..." button of a row of the monthly grid, clicked; false while the page keeps it grey.
    void SetUp() override {
        InputPageTest::SetUp();
        const long id = AddEmployee([](CAdrRs& rs) { rs.Bezug = 3460; });
        ChooseEmployee(id);
        // 3460 / 173 = 20 an hour, so ten hours at 50 % come to 10 × 20 × 1.5 = 300, the amount
        // both tests below expect.
        g_Calc.Ueberstundenteiler = 173;
        g_IniFile.m_nUeberstunden = 0;
    }
};

namespace {

// Ten hours at 50 % in the sheet, then OK.
void EnterTenHours(QDialog& dialog) {
    auto& sheet = static_cast<CUeberSheet&>(dialog);
    // Compares addresses: the sheet must work on the program's calculator itself, not on a copy.
    EXPECT_EQ(&sheet.UeberPage().Calc(), &g_Calc);
    TypeInto(sheet.UeberPage().Grid(), 3, 2, "10");
    sheet.PressOK();
}

}  // namespace

TEST_F(OpenedFromInputPageTest, TheOvertimeSheetOnTheMonthAndTheMonthRecomputed) {
    const double netBefore = g_Calc.Nettobezug;
    platform::ui::testing::WhenDialogShown shown(CUeberSheet::staticMetaObject, EnterTenHours);
    // What the page does on the button of row 2 of its monthly grid.
    CUeberSheet::RunFor(page, g_Calc);
    page->RecalcMonthly();
    ASSERT_TRUE(shown.ran());
    EXPECT_NEAR(g_Calc.Ueberstunden50Betrag, 300, kCent);
    EXPECT_EQ(MonthGrid()->formattedText(PayGrid::kAmount, 2), "300,00");
    // Only the direction is checked, as the exact net pay depends on the deductions.
    EXPECT_GT(g_Calc.Nettobezug, netBefore);
}

TEST_F(OpenedFromInputPageTest, TheButtonsOfRows2And10) {
    platform::ui::testing::WhenDialogShown sheetShown(CUeberSheet::staticMetaObject, EnterTenHours);
    // Unlike the test above, nothing here calls RecalcMonthly: the button's own handling must
    // bring the 300,00 into the grid.
    ASSERT_TRUE(ClickMonthButton(2));
    EXPECT_TRUE(sheetShown.ran());
    EXPECT_EQ(MonthGrid()->formattedText(PayGrid::kAmount, 2), "300,00");

    // Starts at -1, which is no tab, so a callback that never ran cannot pass for the expected
    // one.
    int tab = -1;
    platform::ui::testing::WhenDialogShown dialogShown(CAufwandDlg::staticMetaObject, [&tab](QDialog& dialog) {
        tab = static_cast<CAufwandDlg&>(dialog).Tabs().currentIndex();
    });
    ASSERT_TRUE(ClickMonthButton(10));
    EXPECT_TRUE(dialogShown.ran());
    EXPECT_EQ(tab, CAufwandDlg::kLiableTab);
}
