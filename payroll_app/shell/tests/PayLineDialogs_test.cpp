/*
 * Drives two grid dialogs through real key events: the service-period dialog on a cleared
 * calculator, and the pay-line dialog on a client database after a scripted login. Each test opens
 * a dialog without its modal loop or through its own entry point, types into cells, and compares
 * grid, dialog and stored values. Both dialogs share the global g_Calc, while the pay-line dialog
 * also takes its lines from the table Texte. In both grids row 1 holds the headings, so the data
 * starts on row 2. A window must be active before anything is typed, because keys go to whichever
 * widget has the focus.
 */
#include "payroll_app/shell/CDienstzeiten.h"
#include "payroll_app/shell/CDiversDlg.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/shell/CExtrasSheet.h"
#include "payroll_app/shell/CTextPage.h"
#include "payroll_app/shell/tests/AppTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/grid/TSpread.h"
#include "platform/testing/MachineLocale.h"
#include "platform/ui/Help.h"

using Strings = std::vector<std::string>;
using platform::dao::Value;

namespace {

// Half a cent: amounts that agree to the cent pass in spite of binary rounding, while a difference
// of a whole cent fails.
constexpr double kCent = 0.005;

// Types into a grid cell and presses Enter, as a user does.
void TypeInto(TSpread& grid, int column, int row, const QString& text) {
    grid.setActiveCell(column, row);
    grid.setFocus();
    QCoreApplication::processEvents();
    // The focus widget is asked for again before each step: if the first character opens a cell
    // editor that takes the focus, the remaining text and Enter must go to that editor.
    QTest::keyClicks(QApplication::focusWidget(), text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Deliver what the Enter key has queued, so that recalculated cells can be checked as soon as
    // this returns.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Reads the texts of one kind in Id order, the order in which the tests expect them in the grid.
// Parameters are bound from position 1, but result columns count from 0.
Strings Texts(int kind) {
    platform::dao::Statement query = g_Db.GetDatabase().prepare("SELECT Text FROM Texte WHERE Art = ? ORDER BY Id");
    query.bind(1, Value(std::int64_t{kind}));
    Strings texts;
    while (query.step()) texts.push_back(query.columnText(0));
    return texts;
}

// Lets a test start from a known table, whatever texts of this kind the database already holds.
void DeleteTexts(int kind) {
    platform::dao::Statement remove = g_Db.GetDatabase().prepare("DELETE FROM Texte WHERE Art = ?");
    remove.bind(1, Value(std::int64_t{kind}));
    remove.execute();
}

// Gives no Id, so the database assigns it; the tests rely on the order of calls being the order of
// the lines.
void AddText(int kind, const std::string& text) {
    platform::dao::Statement insert = g_Db.GetDatabase().prepare("INSERT INTO Texte (Art, Text) VALUES (?, ?)");
    insert.bind(1, Value(std::int64_t{kind}));
    insert.bind(2, Value(text));
    insert.execute();
}

}  // namespace

// The dialog shown without its modal loop on a cleared calculator.
class DienstzeitenTest : public ::testing::Test {
protected:
    // g_Calc is global: cleared before and after, so that no entries pass from one test to
    // another.
    void SetUp() override { g_Calc = CTarvCalc(); }
    void TearDown() override {
        // The dialog goes before the calculator it was opened on is replaced.
        dialog.reset();
        g_Calc = CTarvCalc();
    }
    void Open() {
        dialog = std::make_unique<CDienstzeiten>();
        dialog->show();
        dialog->activateWindow();
        // Without an active window there may be no focus widget for TypeInto to send keys to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    TSpread& Grid() { return dialog->Grid(); }

    std::unique_ptr<CDienstzeiten> dialog;
};

// Both end dates count. 01.01.2000 to 31.12.2009 is 3653 days; two full four-year spans take off
// 2, and 3651 = 10 * 365 + 1 gives 10 years and 1 day. 01.03.2001 to 28.02.2002 is 365 days with
// nothing taken off: exactly one year. An end before the start counts as nothing.
TEST_F(DienstzeitenTest, YearsAndDaysCountOneDayLessForEveryFourYears) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        int years;
        int days;
    };
    const Case cases[] = {
        {"3653 days, d = 3651", "01.01.2000", "31.12.2009", 10, 1},
        {"end before start", "01.06.2005", "01.01.2005", 0, 0},
        {"one year", "01.03.2001", "28.02.2002", 1, 0},
    };
    // The dates are German texts, whatever the machine's locale says.
    for (const char* locale : {"de_AT.UTF-8", "C"}) {
        const MachineLocale machine(locale);
        for (const Case& c : cases) {
            Open();
            TypeInto(Grid(), 2, 2, c.from);
            TypeInto(Grid(), 3, 2, c.to);
            EXPECT_EQ(Grid().integer(4, 2), c.years) << c.name << " " << locale;
            EXPECT_EQ(Grid().integer(5, 2), c.days) << c.name << " " << locale;
            EXPECT_EQ(dialog->YearsStatic().text(), QString::number(c.years)) << c.name << " " << locale;
            EXPECT_EQ(dialog->DaysStatic().text(), QString::number(c.days)) << c.name << " " << locale;
            // Row 2 is the current employment and counts here alone; the years of the rows below
            // go to m_nVorJahre, which stays 0 as they are empty.
            EXPECT_EQ(dialog->m_nAktJahre, c.years) << c.name;
            EXPECT_EQ(dialog->m_nVorJahre, 0) << c.name;
        }
    }
}

// Entry n of the calculator stands on grid row n + 1: entries 1 to 9 on rows 2 to 10, with the
// severance sum on row 11. Entry 0 has no row, so its text must survive the write unchanged.
TEST_F(DienstzeitenTest, SeveranceIsSummedAndUebernehmenWritesEntriesOneToNine) {
    g_Calc.DZFirma[0] = "Eintrag 0";
    g_Calc.DZVon[1] = "01.01.2010";
    g_Calc.DZBis[1] = "31.12.2017";
    g_Calc.DZFirma[1] = "Aktuelle Dienstzeit";
    Open();
    EXPECT_EQ(Grid().value(1, 1), "Firma");
    EXPECT_EQ(Grid().value(6, 1), "Erh. Abfertigung");
    EXPECT_EQ(Grid().formattedText(2, 2), "01.01.2010");
    EXPECT_EQ(Grid().integer(4, 2), 8);
    // The current employment's name and severance cannot be typed, while earlier employers' names
    // can; the computed years are locked on either row.
    EXPECT_TRUE(Grid().isLocked(1, 2));
    EXPECT_FALSE(Grid().isLocked(1, 3));
    EXPECT_TRUE(Grid().isLocked(4, 3));
    EXPECT_TRUE(Grid().isLocked(6, 2));

    TypeInto(Grid(), 1, 3, "Bau AG");
    TypeInto(Grid(), 2, 3, "01.01.2000");
    TypeInto(Grid(), 3, 3, "31.12.2009");
    TypeInto(Grid(), 6, 3, "1000");
    TypeInto(Grid(), 6, 4, "2500");
    // An empty sum cell yields -1 and fails, instead of passing for an amount.
    EXPECT_NEAR(Grid().number(6, 11).value_or(-1), 3500, kCent);
    EXPECT_NEAR(dialog->m_dAbfErhalten, 3500, kCent);
    // 2922 + 3653 days: 6575 - 4 = 6571, 18 years and 1 day.
    EXPECT_EQ(dialog->YearsStatic().text(), QStringLiteral("18"));
    EXPECT_EQ(dialog->DaysStatic().text(), QStringLiteral("1"));
    // 2010 to 2017 is 2922 days, less 2 for eight years: 2920 = 8 * 365. The ten earlier years
    // come from row 3.
    EXPECT_EQ(dialog->m_nAktJahre, 8);
    EXPECT_EQ(dialog->m_nVorJahre, 10);

    platform::ui::HelpRecorder help;
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    EXPECT_EQ(help.topicIds(), std::vector<int>{CDienstzeiten::kHelpTopic});

    dialog->OnUebernehmen();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(g_Calc.DZFirma[0], "Eintrag 0");
    EXPECT_EQ((Strings{g_Calc.DZFirma[2], g_Calc.DZVon[2], g_Calc.DZBis[2]}),
              (Strings{"Bau AG", "01.01.2000", "31.12.2009"}));
    EXPECT_EQ(g_Calc.DZVon[1], "01.01.2010");
    EXPECT_NEAR(g_Calc.DZAbfErhalten[2], 1000, kCent);
    // Row 4 has an amount but no dates or name; its severance is still summed and stored.
    EXPECT_NEAR(g_Calc.DZAbfErhalten[3], 2500, kCent);
    EXPECT_EQ(g_Calc.DZVon[9], "");
}

// The pay-line dialog on a fresh client database.
class DiversDlgTest : public StartUpTest {
protected:
    void SetUp() override {
        SeedAdministration();
        WriteOption("StartUp", 1);
        ASSERT_TRUE(StartWithLogin());
        // Drops what the start-up and login reported, so that a test begins with an empty list.
        messages.clear();
    }
    void TearDown() override { dialog.reset(); }

    void Open(int kind) {
        dialog = std::make_unique<CDiversDlg>(kind);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    TSpread& Grid() { return dialog->Grid(); }

    std::unique_ptr<CDiversDlg> dialog;
};

// Kind 6 shows the texts of group 3. The ninth and tenth of the twelve seeded texts stand on rows
// 10 and 11, below the heading. Row 2 is locked too: its text is empty.
TEST_F(DiversDlgTest, BenefitsOnAnEmptyTableSeedTwelveRowsWithCarAndApartmentLocked) {
    DeleteTexts(3);
    Open(6);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tarvenza - Sachbezug"));
    EXPECT_EQ(Texts(3), (Strings{"", "", "", "", "", "", "", "", "Privatnutzung Pkw", "Dienstwohnung", "", ""}));
    EXPECT_EQ(Grid().value(1, 1), "Bezugsart");
    EXPECT_EQ(Grid().value(1, 10), "Privatnutzung Pkw");
    EXPECT_EQ(Grid().value(1, 11), "Dienstwohnung");
    EXPECT_TRUE(Grid().isLocked(2, 10));
    EXPECT_TRUE(Grid().isLocked(2, 11));
    EXPECT_TRUE(Grid().isLocked(2, 2));
    // A second opening adds nothing.
    dialog.reset();
    Open(6);
    EXPECT_EQ(Texts(3).size(), 12U);
}

TEST_F(DiversDlgTest, OkWritesTheLinesAndTheGroupTotalFollows) {
    struct Case {
        const char* name;
        int kind;
        int group;
    };
    for (const Case& c : {Case{"LSt- und SV-pflichtig", 3, 1}, Case{"LSt § 68 SV-pflichtig", 4, 2},
                          Case{"LSt-pflichtig und SV-frei", 8, 4}, Case{"Sonstige Abzüge", 17, 5}}) {
        const int group = c.group;
        DeleteTexts(group);
        AddText(group, "Erste");
        AddText(group, "Zweite");
        g_Calc = CTarvCalc();
        const auto set = [group](int line, double amount) {
            // Group 5 has setters and getters of its own. The cast discards SetLohnart's result,
            // since both branches of the conditional must be void.
            group == 5 ? g_Calc.SetSonstAbzug(line, amount) : static_cast<void>(g_Calc.SetLohnart(group, line, amount));
        };
        const auto get = [group](int line) { return group == 5 ? g_Calc.GetSonstAbzug(line) : g_Calc.GetLohnart(group, line); };
        const auto total = [group] {
            switch (group) {
            case 1: return g_Calc.LStSvpflichtigGesamt;
            case 2: return g_Calc.LSt68SvpflichtigGesamt;
            case 4: return g_Calc.LStpflichtigSvfreiGesamt;
            default: return g_Calc.SonstAbzuegeGesamt;
            }
        };
        set(1, 500);
        ASSERT_NEAR(total(), 500, kCent) << c.name;
        Open(c.kind);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Tarvenza - %1").arg(QString::fromUtf8(c.name))) << c.name;
        EXPECT_EQ(Grid().formattedText(2, 3), "500,00") << c.name;
        EXPECT_TRUE(Grid().isLocked(2, 4)) << c.name;
        TypeInto(Grid(), 2, 2, "1234,56");
        dialog->OnOK();
        EXPECT_NEAR(get(0), 1234.56, kCent) << c.name;
        EXPECT_NEAR(total(), 1734.56, kCent) << c.name;

        // Every line cleared: the total goes with them.
        dialog.reset();
        Open(c.kind);
        TypeInto(Grid(), 2, 2, "0");
        TypeInto(Grid(), 2, 3, "0");
        dialog->OnOK();
        EXPECT_NEAR(get(1), 0, kCent) << c.name;
        EXPECT_NEAR(total(), 0, kCent) << c.name;
        dialog.reset();
    }
}

// Kind 8 belongs to group 4, whose texts are on the tab with index 3, counted from 0.
TEST_F(DiversDlgTest, BezugstexteOpensTheTextsOfTheKindAndTheGridShowsTheEditAfterwards) {
    DeleteTexts(4);
    AddText(4, "Alt");
    Open(8);
    EXPECT_EQ(Grid().value(1, 2), "Alt");
    int page = -1;
    int tab = -1;
    // Set up before the trigger, because the sheet runs modally inside it and can only be filled
    // in and closed from this callback.
    WhenDialogShown shown(CExtrasSheet::staticMetaObject, [&](QDialog& d) {
        auto& sheet = static_cast<CExtrasSheet&>(d);
        page = sheet.GetActiveIndex();
        tab = sheet.TextPage().Tabs().currentIndex();
        // The text page has its first text on row 1, the pay-line grid on row 2; "Neu" therefore
        // replaces "Alt" one row further down there.
        TypeInto(sheet.TextPage().Grid(), 2, 1, "Neu");
        TypeInto(sheet.TextPage().Grid(), 2, 2, "Zweite");
        sheet.PressOK();
    });
    QMenu* menu = dialog->BuildContextMenu(dialog.get());
    QAction* texts = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Bezugstexte...")) texts = action;
    ASSERT_NE(texts, nullptr);
    texts->trigger();
    ASSERT_TRUE(shown.ran());
    EXPECT_EQ(page, CExtrasSheet::kTextPage);
    EXPECT_EQ(tab, 3);
    EXPECT_EQ(Grid().value(1, 2), "Neu");
    EXPECT_EQ(Grid().value(1, 3), "Zweite");
    // Row 3 has a text only since the edit, so its amount can now be typed.
    EXPECT_FALSE(Grid().isLocked(2, 3));
}

// The entry point of the input page's row buttons: the dialog of the kind, modally.
TEST_F(DiversDlgTest, TheRowButtonsEntryRunsTheDialogOfTheKind) {
    DeleteTexts(1);
    AddText(1, "Gehalt");
    WhenDialogShown shown(CDiversDlg::staticMetaObject, [&](QDialog& d) {
        auto& dlg = static_cast<CDiversDlg&>(d);
        EXPECT_EQ(dlg.Group(), 1);
        TypeInto(dlg.Grid(), 2, 2, "300");
        dlg.OnOK();
    });
    // Blocks until the callback's OnOK closes the dialog; the result is true for a dialog left
    // with OK.
    EXPECT_TRUE(CDiversDlg::RunFor(nullptr, 3));
    ASSERT_TRUE(shown.ran());
    EXPECT_NEAR(g_Calc.GetLohnart(1, 0), 300, kCent);
}

TEST_F(DiversDlgTest, HelpFollowsTheKind) {
    for (auto [kind, topic] : {std::pair{3, 380}, {4, 350}, {6, 490}, {8, 370}, {17, 550}}) {
        Open(kind);
        // A new recorder for each kind, so that its list holds just the one topic of this key
        // press.
        platform::ui::HelpRecorder help;
        QTest::keyClick(dialog.get(), Qt::Key_F1);
        EXPECT_EQ(help.topicIds(), std::vector<int>{topic}) << kind;
        dialog.reset();
    }
}
