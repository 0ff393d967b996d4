/*
 * Puts figures into the global g_Calc, activates a CBemessungsPage in a real window and checks
 * what reaches its grid, the clipboard, the message box, the menu signal and the help. The grid is
 * read through TSpread, whose cells are addressed by column first, then row, both counted from 1.
 * The calculator has to be filled before OnSetActive(), because activation is what builds the
 * rows. As g_Calc outlives a test, the fixture resets it before and after.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/BemessungRows.h"
#include "payroll_app/payroll_input/CBemessungsPage.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"

namespace {

// March 2018 with current pay of 3,000.00 and nothing else, as the calculator left it.
void EnterCurrentPayOnly(CTarvCalc& c) {
    // A fresh calculator first, so that no amount from an earlier month can bring in further rows.
    c = CTarvCalc();
    c.Jahr = 2018;
    c.Monat = 3;
    c.ParamZeitraum = 201803;
    c.Bezug = c.Bruttobezug = 3000;
    c.SVBemessungLfd = 3000;
    // These figures hang together: 3,000.00 less 543.60 gives the tax base of 2,456.40 below.
    // kCurrentPayText repeats them, so a change here needs one there.
    c.SVLfd = 543.60;
    c.LStBemessung = 2456.40;
    c.LSt = 441.64;
}

// The lines the grid holds for that month: the built rows and the free row after them.
const char kCurrentPayText[] =
    "Sozialversicherung\tBem. lfd\tSV lfd\tBem. SZ\tSV SZ\r\n"
    "Bezug\t3.000,00\t543,60\t\t\r\n"
    "\t\t\t\t\r\n"
    "Lohnsteuer laufender Bezug\t \t \tBemessung\tLSt\r\n"
    "Bezug\t\t3.000,00\t\t\r\n"
    "  - Sozialversicherung lfd.\t\t543,60\t2.456,40\t441,64\r\n"
    "\t\t\t\t\r\n"
    "\t\t\t\t\r\n";

// Fixture with a shown and initialised page; a failed assertion in SetUp() keeps the test body
// from running.
class CBemessungsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Calc = CTarvCalc();
        page.resize(700, 420);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        page.OnInitDialog();
    }
    void TearDown() override { g_Calc = CTarvCalc(); }

    TSpread& grid() { return page.Grid(); }

    // Trailing empty rows stay in the list, so comparing it also checks the number of rows.
    std::vector<std::string> Column1() {
        std::vector<std::string> labels;
        for (int r = 1; r <= grid().rowCount(); ++r) labels.push_back(grid().value(1, r));
        return labels;
    }

    // Opens the context menu as the reason says and picks the item with the text, from inside
    // the menu's own loop; the id the page then sends, or -1.
    int ChooseFromMenu(QContextMenuEvent::Reason reason, const QString& text) {
        QSignalSpy chosen(&page, &CBemessungsPage::commandChosen);
        // The timer must run before the event is sent: sendEvent() does not return while the menu
        // is open, so only a timer tick can press the key.
        QTimer poll;
        int tries = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                // At 5 ms a tick the search ends after about a second, and the call then returns
                // -1.
                if (++tries > 200) poll.stop();
                return;
            }
            // Stopped before the key press, so that no further tick can come in while the choice
            // is being handled.
            poll.stop();
            for (QAction* action : menu->actions()) {
                if (action->text() == text) menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
            // Closing a menu that the key left open ends its loop and lets sendEvent() return.
            if (menu->isVisible()) menu->close();
        });
        poll.start(5);
        if (reason == QContextMenuEvent::Keyboard) {
            QContextMenuEvent event(reason, QPoint(0, 0), page.mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(&page, &event);
        } else {
            // A right click on a cell reaches the page through the grid.
            QWidget* cells = grid().childAt(grid().cellRect(1, 1).center());
            // The function returns a value, which rules out ASSERT_NE; the check is therefore
            // followed by a return of its own.
            EXPECT_NE(cells, nullptr);
            if (!cells) return -1;
            // The cell's centre is known in grid coordinates, but the event needs it relative to
            // the child widget that receives it, hence the way over global coordinates.
            const QPoint at = cells->mapFromGlobal(grid().mapToGlobal(grid().cellRect(1, 1).center()));
            QContextMenuEvent event(reason, at, cells->mapToGlobal(at));
            QApplication::sendEvent(cells, &event);
        }
        // Exactly one signal counts: with two commands sent the answer is -1 as well.
        return chosen.count() == 1 ? chosen.at(0).at(0).toInt() : -1;
    }

    // Declared before the page and therefore alive during the page's whole lifetime.
    platform::ui::ScriptedMessages messages;
    CBemessungsPage page;
};

}  // namespace

TEST_F(CBemessungsPageTest, BeforeABuildTheGridHas200EmptyRows) {
    EXPECT_EQ(grid().rowCount(), CBemessungsPage::kRowsBeforeBuild);
    EXPECT_EQ(grid().columnCount(), 5);
    EXPECT_EQ(grid().value(1, 1), "");
    EXPECT_TRUE(grid().isLocked(3, 100));
}

TEST_F(CBemessungsPageTest, ShowsTheRowsOfTheMonthWithBoldSectionHeaders) {
    EnterCurrentPayOnly(g_Calc);
    EXPECT_TRUE(page.OnSetActive());

    EXPECT_TRUE(messages.shown().empty());
    // Each of the two sections ends with an empty row; the eighth entry is the free row after
    // them.
    const std::vector<std::string> expected = {
        "Sozialversicherung", "Bezug", "", "Lohnsteuer laufender Bezug", "Bezug", "  - Sozialversicherung lfd.", "",
        "",
    };
    EXPECT_EQ(Column1(), expected);
    EXPECT_EQ(grid().formattedText(2, 2), "3.000,00");
    EXPECT_EQ(grid().formattedText(3, 2), "543,60");
    // An amount that was not entered leaves the cell blank instead of showing 0,00.
    EXPECT_EQ(grid().formattedText(4, 2), "");
    EXPECT_EQ(grid().formattedText(4, 6), "2.456,40");
    EXPECT_EQ(grid().formattedText(5, 6), "441,64");

    // The colour group is named because the inactive one may have another highlight colour.
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    for (int row : {1, 4}) {
        SCOPED_TRACE(row);
        for (int column = 1; column <= 5; ++column) {
            EXPECT_TRUE(grid().cellFont(column, row).bold()) << column;
            EXPECT_EQ(grid().backgroundColor(column, row), highlight) << column;
        }
    }
    EXPECT_FALSE(grid().cellFont(1, 2).bold());
    EXPECT_NE(grid().backgroundColor(1, 2), highlight);
    EXPECT_EQ(grid().formattedText(4, 4), "Bemessung");
    EXPECT_EQ(grid().formattedText(2, 1), "Bem. lfd");
}

TEST_F(CBemessungsPageTest, EachActivationBuildsAnew) {
    EnterCurrentPayOnly(g_Calc);
    page.OnSetActive();
    // Without both SV amounts the first section and the deduction line under the tax section go,
    // so eight rows become four. Row 2 is then the pay line of the tax section, with its 3.000,00
    // in column 3 instead of 2.
    g_Calc.SVBemessungLfd = g_Calc.SVLfd = 0;
    page.OnSetActive();
    const std::vector<std::string> expected = {"Lohnsteuer laufender Bezug", "Bezug", "", ""};
    EXPECT_EQ(Column1(), expected);
    EXPECT_EQ(grid().formattedText(2, 2), "");
    EXPECT_EQ(grid().formattedText(3, 2), "3.000,00");
    EXPECT_FALSE(grid().cellFont(1, 2).bold());
}

TEST_F(CBemessungsPageTest, WithoutACalculationTheInformationIsShownAndThePageStays) {
    EnterCurrentPayOnly(g_Calc);
    // Rows are built first, so that the single empty row expected below shows that they were
    // removed.
    page.OnSetActive();
    g_Calc = CTarvCalc();

    EXPECT_TRUE(page.OnSetActive());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, kKeineBerechnungText);
    // Masked, because the style may carry other flags beside the icon.
    EXPECT_EQ(messages.shown()[0].style & platform::ui::MB_ICONINFORMATION, platform::ui::MB_ICONINFORMATION);
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(grid().value(1, 1), "");

    // An interruption counts as a calculation even without pay.
    messages.clear();
    g_Calc.Unterbrechung = 1;
    page.OnSetActive();
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CBemessungsPageTest, ColumnWidthsDivideTheClientWidthInSevenths) {
    EnterCurrentPayOnly(g_Calc);
    for (const QSize size : {QSize(700, 420), QSize(533, 300)}) {
        SCOPED_TRACE(size.width());
        page.resize(size);
        page.OnSetActive();
        QCoreApplication::processEvents();
        const int w = grid().clientRect().width();
        ASSERT_GT(w, 0);
        // The division comes before the multiplication: a client width of 538 gives 3 * 76 = 228,
        // not 230. The last column is one pixel wider than a seventh, here 77.
        EXPECT_EQ(grid().columnWidth(1), 3 * (w / 7));
        for (int column = 2; column <= 4; ++column) EXPECT_EQ(grid().columnWidth(column), w / 7) << column;
        EXPECT_EQ(grid().columnWidth(5), w / 7 + 1);
    }
}

TEST_F(CBemessungsPageTest, CopyPutsTheBuiltRowsOnTheClipboardAsTabText) {
    EnterCurrentPayOnly(g_Calc);
    page.OnSetActive();
    // A known text replaces the old clipboard content, so the comparison cannot succeed on
    // something copied earlier.
    QApplication::clipboard()->setText(QStringLiteral("vorher"));

    page.CopyToClipboard();

    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kCurrentPayText);
    EXPECT_FALSE(grid().selection().has_value());
}

TEST_F(CBemessungsPageTest, ContextMenuSendsItsCommandsToTheSheet) {
    // The ids are written as numbers, so a changed constant in the page fails here.
    const struct {
        const char* text;
        int id;
    } items[] = {
        {"Drucken...", 32783},
        {"Kopieren", 32855},
        {"Beenden...", 32784},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.text);
        EXPECT_EQ(ChooseFromMenu(QContextMenuEvent::Keyboard, QString::fromUtf8(item.text)), item.id);
    }
    EXPECT_EQ(ChooseFromMenu(QContextMenuEvent::Mouse, QStringLiteral("Kopieren")), CBemessungsPage::kCmdKopieren);
}

TEST_F(CBemessungsPageTest, F1InTheGridOpensThePagesHelpTopic) {
    platform::ui::HelpRecorder help;
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // Focus needs an active window, hence the wait above. The key then goes to whichever widget
    // holds the focus, and the page must still answer it.
    grid().setFocus();
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);

    EXPECT_EQ(help.topicIds(), std::vector<int>{580});
}
