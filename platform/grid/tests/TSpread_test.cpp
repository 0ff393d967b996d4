#include "platform/grid/TSpread.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/tests/GridTestSupport.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"

using platform::grid::CellType;
using platform::grid::headerColumn;
using platform::grid::headerRow;
using platform::grid::kAll;

namespace {

const CellType kAmount = CellType::floatNumber(CellType::kFloatSeparators, 9, 2, -999999999.99, 999999999.99);

// A dialog grid as the payroll page lays it out: labels, amounts, "..." buttons; all locked but
// the input cells.
void layoutInputGrid(CFPSpreadBaseWnd& grid) {
    grid.setColumnCount(3);
    grid.setRowCount(4);
    grid.setCellType(1, 1, 1, kAll, CellType::staticText(CellType::kAlignLeft));
    grid.setCellType(2, 1, 2, kAll, kAmount);
    grid.setCellType(3, 1, 3, kAll, CellType::button(0, "..."));
    grid.setLocked(kAll, kAll, kAll, kAll, true);
    grid.setLocked(2, 1, 2, 2, false);
    grid.setValue(1, 1, "Bezug");
    grid.setNumber(2, 3, 99.0);
}

void pressEnter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits after the key
}

// After a box has been answered, the grid's window is active again and takes the next entry.
void expectTheGridTakesTheNextEntry(CFPSpreadBaseWnd& grid) {
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    grid.setActiveCell(2, 2);
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "the grid lost the keyboard";
    typeText("7");
    pressEnter();
    EXPECT_EQ(grid.value(2, 2), "7");
}

}  // namespace

TEST(TSpread, TypingIntoANumberCellStoresTheNumber) {
    CFPSpreadBaseWnd grid;
    layoutInputGrid(grid);
    showActive(grid);
    QSignalSpy ended(&grid, &TSpread::editEnded);
    QSignalSpy changed(&grid, &TSpread::cellChanged);
    QSignalSpy left(&grid, &TSpread::leaveCell);
    grid.setActiveCell(2, 1);
    EXPECT_EQ(left.count(), 0);  // moves made by the program are not reported
    typeText("1234,5");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    pressEnter();
    EXPECT_EQ(grid.value(2, 1), "1234.5");
    EXPECT_EQ(grid.formattedText(2, 1), "1.234,50");
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0], (QList<QVariant>{2, 1}));
    ASSERT_EQ(changed.count(), 1);
    // Enter moved on to the next cell and reported leaving the edited one.
    ASSERT_EQ(left.count(), 1);
    EXPECT_EQ(left[0], (QList<QVariant>{2, 1, 3, 1}));
    EXPECT_EQ(grid.activeCell(), std::pair(3, 1));
}

TEST(TSpread, FrozenCellsTakeTypedInputLikeTheOthers) {
    for (const auto& [columns, rows] : {std::pair{3, 4}, std::pair{1, 0}, std::pair{0, 2}}) {
        SCOPED_TRACE(std::to_string(columns) + " columns, " + std::to_string(rows) + " rows frozen");
        CFPSpreadBaseWnd grid;
        layoutInputGrid(grid);
        grid.setFrozen(columns, rows);
        showActive(grid);
        QSignalSpy ended(&grid, &TSpread::editEnded);
        grid.setActiveCell(2, 1);
        typeText("1234,5");
        pressEnter();
        EXPECT_EQ(grid.value(2, 1), "1234.5");
        EXPECT_EQ(ended.count(), 1);
        grid.setActiveCell(2, 2);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << "the grid lost the keyboard";
        typeText("7");
        pressEnter();
        EXPECT_EQ(grid.value(2, 2), "7");
    }
}

TEST(TSpread, TheSameValueAgainEndsTheEditWithoutAChange) {
    CFPSpreadBaseWnd grid;
    layoutInputGrid(grid);
    grid.setNumber(2, 2, 5.0);
    showActive(grid);
    QSignalSpy ended(&grid, &TSpread::editEnded);
    QSignalSpy changed(&grid, &TSpread::cellChanged);
    grid.setActiveCell(2, 2);
    typeText("5");
    pressEnter();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(changed.count(), 0);
}

TEST(TSpread, RefusedInputLeavesTheCell) {
    CFPSpreadBaseWnd grid;
    layoutInputGrid(grid);
    showActive(grid);
    grid.setActiveCell(2, 1);
    typeText("12x");  // the x never reaches the editor
    pressEnter();
    EXPECT_EQ(grid.value(2, 1), "12");
}

// A decimal beyond the cell's two never reaches the editor, as in the number field.
TEST(TSpread, TypingStopsAtTheCellsDecimals) {
    struct Case { const char* typed; const char* edited; const char* stored; };
    const Case cases[] = {{"0,125", "0,12", "0.12"}, {"2,675", "2,67", "2.67"}, {"1.234,5", "1.234,5", "1234.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CFPSpreadBaseWnd grid;
        layoutInputGrid(grid);
        showActive(grid);
        grid.setActiveCell(2, 1);
        typeText(c.typed);
        const auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text().toStdString(), c.edited);
        pressEnter();
        EXPECT_EQ(grid.value(2, 1), c.stored);
    }
}

// Typed text the cell cannot read is refused with a message when the editor is left with Enter or
// Tab; the cell keeps its value and the editor closes instead of holding the keys.
TEST(TSpread, UnreadableInputIsRefusedWithAMessageAndTheCellKeepsItsValue) {
    struct Case {
        const char* name;
        CellType type;
        const char* before;  // the cell's value
        const char* typed;
        Qt::Key leaveWith;
        const char* message;
    };
    const Case cases[] = {
        {"amount with two commas", kAmount, "250", "1.000,00,5", Qt::Key_Return,
         "\"1.000,00,5\" ist kein gültiger Betrag."},
        {"amount grouped wrongly, Tab", kAmount, "250", "1.00", Qt::Key_Tab, "\"1.00\" ist kein gültiger Betrag."},
        {"impossible date", CellType::date(0, "", ""), "01.01.2018", "31.02.2018", Qt::Key_Return,
         "\"31.02.2018\" ist kein gültiges Datum."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::ScriptedMessages messages;
        CFPSpreadBaseWnd grid;
        layoutInputGrid(grid);
        grid.setCellType(2, 1, 2, 1, c.type);
        grid.setValue(2, 1, c.before);
        showActive(grid);
        QSignalSpy changed(&grid, &TSpread::cellChanged);
        grid.setActiveCell(2, 1);
        typeText(c.typed);
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        QTest::keyClick(QApplication::focusWidget(), c.leaveWith);
        QCoreApplication::processEvents();
        EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "the editor is stuck";
        EXPECT_EQ(grid.value(2, 1), c.before);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
    }
}

// The refusal comes up in the real box, whose event loop runs whatever the editor's close left
// queued; answering it leaves the grid whole and working, and the cell keeps its value. The key
// is given to the editor, and through the window as the keyboard gives it.
TEST(TSpread, AnsweringTheRefusalOfAnEntryLeavesTheGridWorking) {
    struct Case { const char* name; Qt::Key leaveWith; bool throughTheWindow; std::pair<int, int> after; };
    const Case cases[] = {
        {"Return", Qt::Key_Return, false, {3, 1}},
        {"Enter", Qt::Key_Enter, false, {3, 1}},
        {"Tab", Qt::Key_Tab, false, {3, 1}},
        {"Return through the window", Qt::Key_Return, true, {3, 1}},
        {"Enter through the window", Qt::Key_Enter, true, {3, 1}},
        {"Tab through the window", Qt::Key_Tab, true, {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::testing::AnsweredMessageBoxes boxes;
        CFPSpreadBaseWnd grid;
        layoutInputGrid(grid);
        grid.setValue(2, 1, "250");
        showActive(grid);
        QSignalSpy changed(&grid, &TSpread::cellChanged);
        grid.setActiveCell(2, 1);
        typeText("1.000,00,5");
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        if (c.throughTheWindow) {
            QTest::keyClick(grid.windowHandle(), c.leaveWith);
        } else {
            QTest::keyClick(QApplication::focusWidget(), c.leaveWith);
        }
        if (!boxes.waitForBox()) {
            ADD_FAILURE() << "no refusal";
            continue;
        }
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"\"1.000,00,5\" ist kein gültiger Betrag."});
        EXPECT_EQ(grid.value(2, 1), "250");
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(grid.activeCell(), c.after);
        // The grid takes the next entry as ever.
        expectTheGridTakesTheNextEntry(grid);
        EXPECT_EQ(boxes.texts().size(), 1u);
    }
}

// A window may answer the end of an entry with a message of its own, in its real box, while the
// editor is still closing; the grid comes through whole and takes the entry.
TEST(TSpread, AMessageShownWhenAnEntryEndsLeavesTheGridWorking) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
        SCOPED_TRACE(key);
        platform::ui::testing::AnsweredMessageBoxes boxes;
        CFPSpreadBaseWnd grid;
        layoutInputGrid(grid);
        QObject::connect(&grid, &TSpread::editEnded, &grid, [] { platform::ui::showMessage("Die Zeile wird neu berechnet."); });
        showActive(grid);
        grid.setActiveCell(2, 1);
        typeText("300");
        QTest::keyClick(QApplication::focusWidget(), key);
        if (!boxes.waitForBox()) {
            ADD_FAILURE() << "no message";
            continue;
        }
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Die Zeile wird neu berechnet."});
        EXPECT_EQ(grid.value(2, 1), "300");
        expectTheGridTakesTheNextEntry(grid);
    }
}

// However the editor is left, by a move key or a click on another cell, text the cell cannot read
// is refused once with its message and the cell keeps its value.
TEST(TSpread, AnUnreadableEntryIsRefusedWhicheverWayTheEditorIsLeft) {
    enum class Exit { Down, Up, Click };
    struct Case {
        const char* name;
        CellType type;
        const char* before;
        const char* typed;
        Exit exit;
        const char* message;
    };
    const CellType date = CellType::date(0, "", "");
    const Case cases[] = {
        {"amount with two commas, Down", kAmount, "250", "1.000,00,5", Exit::Down, "\"1.000,00,5\" ist kein gültiger Betrag."},
        {"a minus alone, Up", kAmount, "250", "-", Exit::Up, "\"-\" ist kein gültiger Betrag."},
        {"comma before point, click", kAmount, "250", "12,3.4", Exit::Click, "\"12,3.4\" ist kein gültiger Betrag."},
        {"impossible date, click", date, "01.01.2018", "31.02.2018", Exit::Click, "\"31.02.2018\" ist kein gültiges Datum."},
        {"unfinished date, Down", date, "01.01.2018", "05.03.", Exit::Down, "\"05.03.\" ist kein gültiges Datum."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::testing::AnsweredMessageBoxes boxes;
        CFPSpreadBaseWnd grid;
        layoutInputGrid(grid);
        // The edited cell has an editable cell above and below it.
        grid.setLocked(2, 3, 2, 3, false);
        grid.setCellType(2, 1, 2, 3, c.type);
        grid.setValue(2, 2, c.before);
        showActive(grid);
        QSignalSpy changed(&grid, &TSpread::cellChanged);
        grid.setActiveCell(2, 2);
        typeText(c.typed);
        const auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->text().toStdString(), c.typed);
        switch (c.exit) {
        case Exit::Down: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); break;
        case Exit::Up: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); break;
        case Exit::Click: clickCell(grid, 2, 1); break;
        }
        if (!boxes.waitForBox()) {
            ADD_FAILURE() << "nothing said, the cell holds " << grid.value(2, 2);
            continue;
        }
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(grid.value(2, 2), c.before);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "the editor is still open";
        EXPECT_EQ(grid.activeCell(), std::pair(2, c.exit == Exit::Down ? 3 : 1));
    }
}

// A command that acts on the grid's values ends the open edit first, as leaving the cell would:
// the entry goes in, or its refusal is shown before the command goes on, never after it.
TEST(TSpread, EndEditTakesTheEntryOrShowsItsRefusalBeforeItReturns) {
    struct Case {
        const char* name;
        const char* typed;  // nullptr: no editor open
        const char* value;  // the cell's value afterwards
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"a readable amount", "1500", "1500", {}},
        {"an unreadable amount", "12,3,4", "250", {"\"12,3,4\" ist kein gültiger Betrag."}},
        {"no editor open", nullptr, "250", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::testing::AnsweredMessageBoxes boxes;
        CFPSpreadBaseWnd grid;
        layoutInputGrid(grid);
        grid.setValue(2, 2, "250");
        showActive(grid);
        QSignalSpy ended(&grid, &TSpread::editEnded);
        grid.setActiveCell(2, 2);
        if (c.typed != nullptr) {
            typeText(c.typed);
            ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        }

        EXPECT_EQ(grid.EndEdit(), c.typed != nullptr);
        EXPECT_EQ(boxes.texts(), c.boxes) << "told before the command goes on";
        EXPECT_EQ(grid.value(2, 2), c.value);
        EXPECT_EQ(ended.count(), c.typed != nullptr ? 1 : 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts(), c.boxes) << "told once";
        EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "the editor is still open";
    }
}

// A key the grid does not use goes on to the window that holds the grid, once, wherever the
// focus is: on a frozen band or the rest, with or without a cell editor open. A report takes F1
// that way for its help.
TEST(TSpread, AKeyTheGridDoesNotUseReachesItsOwnerOnce) {
    class Owner : public QWidget {
    public:
        int f1 = 0;

    protected:
        void keyPressEvent(QKeyEvent* event) override {
            if (event->key() == Qt::Key_F1) ++f1;
            else QWidget::keyPressEvent(event);
        }
    };
    struct Case {
        const char* name;
        int frozenColumns, frozenRows;
        bool editing;
    };
    const Case cases[] = {
        {"nothing frozen", 0, 0, false},
        {"the cell in the frozen columns", 2, 0, false},
        {"the cell in the frozen rows", 0, 1, false},
        {"the cell in the frozen corner", 3, 4, false},
        {"the cell's editor, nothing frozen", 0, 0, true},
        {"the cell's editor in the frozen columns", 2, 0, true},
        {"the cell's editor in the frozen corner", 3, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        auto* grid = new CFPSpreadBaseWnd(&owner);
        layoutInputGrid(*grid);
        grid->setFrozen(c.frozenColumns, c.frozenRows);
        grid->resize(400, 200);
        showActive(owner);
        grid->setFocus();
        grid->setActiveCell(2, 1);
        if (c.editing) typeText("12");
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(grid->isAncestorOf(focus));
        ASSERT_EQ(qobject_cast<QLineEdit*>(focus) != nullptr, c.editing);
        QTest::keyClick(focus, Qt::Key_F1);
        EXPECT_EQ(owner.f1, 1);
        EXPECT_EQ(QApplication::focusWidget(), focus) << "the key moved the focus";
    }
}

TEST(TSpread, LockedCellsCannotBeEdited) {
    CFPSpreadBaseWnd grid;
    layoutInputGrid(grid);
    showActive(grid);
    QSignalSpy ended(&grid, &TSpread::editEnded);
    grid.setActiveCell(2, 3);
    typeText("7");
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    QTest::mouseDClick(grid.childAt(grid.cellRect(2, 3).center()), Qt::LeftButton, Qt::NoModifier,
                       grid.childAt(grid.cellRect(2, 3).center())->mapFrom(&grid, grid.cellRect(2, 3).center()));
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    EXPECT_EQ(grid.value(2, 3), "99");
    EXPECT_EQ(ended.count(), 0);
}

TEST(TSpread, ButtonCellsReportAPress) {
    CFPSpreadBaseWnd grid;
    layoutInputGrid(grid);
    showActive(grid);
    QSignalSpy pressed(&grid, &TSpread::buttonPressed);
    clickCell(grid, 3, 2);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0], (QList<QVariant>{3, 2}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(grid.value(3, 2), "");
}

TEST(TSpread, CheckBoxesToggleOnAClickUnlessLocked) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(2);
    grid.setRowCount(2);
    grid.setCellType(1, 1, 1, kAll, CellType::checkBox(0));
    grid.setValue(1, 1, "0");
    grid.setValue(1, 2, "1");
    grid.setLocked(1, 2, true);
    showActive(grid);
    QSignalSpy changed(&grid, &TSpread::cellChanged);
    clickCell(grid, 1, 1);
    EXPECT_EQ(grid.value(1, 1), "1");
    clickCell(grid, 1, 2);
    EXPECT_EQ(grid.value(1, 2), "1");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0], (QList<QVariant>{1, 1}));
}

TEST(TSpread, EnterActionsMoveTheActiveCell) {
    TSpread grid;
    grid.setColumnCount(3);
    grid.setRowCount(3);
    showActive(grid);
    struct Case { TSpread::EnterAction action; std::pair<int, int> from; std::pair<int, int> to; };
    const Case cases[] = {
        {TSpread::EnterAction::Next, {3, 1}, {1, 2}},
        {TSpread::EnterAction::Down, {2, 1}, {2, 2}},
        {TSpread::EnterAction::Up, {2, 1}, {2, 1}},
        {TSpread::EnterAction::NextRow, {3, 1}, {1, 2}},
        {TSpread::EnterAction::None, {2, 2}, {2, 2}},
    };
    for (const Case& c : cases) {
        grid.setEnterAction(c.action);
        grid.setActiveCell(c.from.first, c.from.second);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(grid.activeCell(), c.to) << static_cast<int>(c.action);
    }
}

TEST(TSpread, SeveralHeaderRowsAndColumnsHoldTheirOwnTexts) {
    TSpread grid;
    grid.setColumnCount(3);
    grid.setRowCount(2);
    grid.setColumnHeaderRows(3);
    grid.setRowHeaderColumns(2);
    grid.setValue(headerColumn(2), headerRow(1), "Titel");
    grid.setValue(2, headerRow(3), "Spalte");
    grid.setValue(headerColumn(2), 1, "Zeile");
    grid.setValue(1, 1, "Wert");
    EXPECT_EQ(grid.value(headerColumn(2), 0), "Titel");
    EXPECT_EQ(grid.value(2, headerRow(3)), "Spalte");
    EXPECT_EQ(grid.value(headerColumn(2), 1), "Zeile");
    EXPECT_EQ(grid.value(1, 1), "Wert");
    EXPECT_EQ(grid.value(2, headerRow(4)), "");
    grid.setRowHeight(headerRow(3), 3);
    EXPECT_EQ(grid.rowHeight(headerRow(3)), 3);
    EXPECT_EQ(grid.rowHeight(headerRow(2)), grid.rowHeight(1));
    grid.setColumnHeaderRows(1);
    EXPECT_EQ(grid.value(headerColumn(2), 0), "Titel");
    EXPECT_EQ(grid.value(1, 1), "Wert");
}

TEST(TSpread, FrozenRowsAndColumnsStayInViewWhileTheRestScrolls) {
    TSpread grid;
    grid.setColumnCount(30);
    grid.setRowCount(200);
    grid.setValue(1, 1, "fest");
    grid.setValue(5, 1, "Kopf");
    grid.setFrozen(1, 1);
    showActive(grid);
    const QRect frozenBefore = grid.cellRect(1, 1);
    const QRect topBefore = grid.cellRect(5, 1);
    ASSERT_FALSE(frozenBefore.isEmpty());
    grid.setActiveCell(30, 200);
    EXPECT_FALSE(grid.cellRect(30, 200).isEmpty());
    EXPECT_EQ(grid.cellRect(1, 1), frozenBefore);
    EXPECT_EQ(grid.cellAt(frozenBefore.center()), std::pair(1, 1));
    EXPECT_EQ(grid.cellAt(QPoint(frozenBefore.center().x(), grid.cellRect(30, 200).center().y())),
              std::pair(1, 200));
    // The frozen row scrolled sideways with the data but not down.
    EXPECT_TRUE(grid.cellRect(5, 1).isEmpty());
    EXPECT_EQ(grid.cellRect(30, 1).top(), topBefore.top());
    EXPECT_EQ(grid.cellRect(30, 1).left(), grid.cellRect(30, 200).left());
    const auto header = grid.cellAt(QPoint(frozenBefore.center().x(), 2));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->second, 0);
}

TEST(TSpread, SheetsAreAddressedAndShownApart) {
    TSpread grid;
    grid.setSheetCount(3);
    for (int sheet = 1; sheet <= 3; ++sheet) {
        grid.setSheet(sheet);
        grid.setColumnCount(2);
        grid.setRowCount(2);
        grid.setValue(1, 1, "Blatt " + std::to_string(sheet));
    }
    grid.setSheetName(2, "Differenz");
    grid.setSheet(2);
    EXPECT_EQ(grid.value(1, 1), "Blatt 2");
    grid.setActiveSheet(3);
    EXPECT_EQ(grid.sheet(), 2);
    EXPECT_EQ(grid.activeSheet(), 3);
    EXPECT_EQ(grid.value(1, 1), "Blatt 2");
    grid.deleteSheets(1, 2);
    EXPECT_EQ(grid.sheetCount(), 1);
    grid.setSheet(1);
    EXPECT_EQ(grid.value(1, 1), "Blatt 3");
    grid.deleteSheets(1, 1);
    EXPECT_EQ(grid.sheetCount(), 1);
    EXPECT_EQ(grid.rowCount(), 0);
}

// Below a grid wider than its window lies its horizontal scroll bar, across the whole width: the
// sheet tabs share that band only while there is more than one sheet to choose. An empty tab bar
// left there paints nothing, so the band keeps whatever the screen showed before.
TEST(TSpread, TheSheetTabsTakeRoomBesideTheScrollBarOnlyForSeveralSheets) {
    TSpread grid;
    grid.resize(400, 300);
    grid.setColumnCount(30);
    grid.setRowCount(50);
    showActive(grid);
    QCoreApplication::processEvents();
    const auto tabsShown = [&grid] {
        for (const QTabBar* tabs : grid.findChildren<QTabBar*>()) {
            if (tabs->isVisible()) return true;
        }
        return false;
    };
    const auto* view = grid.findChild<QAbstractScrollArea*>();
    ASSERT_NE(view, nullptr);
    const QScrollBar* bar = view->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(tabsShown());
    EXPECT_EQ(bar->width(), bar->parentWidget()->width());

    grid.setSheetCount(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tabsShown());
    EXPECT_LT(bar->width(), bar->parentWidget()->width());

    grid.deleteSheets(2, 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tabsShown());
}

TEST(TSpread, StructureOperations) {
    TSpread grid;
    grid.setColumnCount(2);
    grid.setRowCount(3);
    for (int r = 1; r <= 3; ++r) grid.setValue(1, r, std::to_string(r));
    grid.insertRow(2);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.value(1, 3), "2");
    grid.deleteRow(1);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.value(1, 1), "");
    EXPECT_EQ(grid.value(1, 2), "2");
    grid.sortRows(1, kAll, {{1, false}});
    EXPECT_EQ(grid.value(1, 1), "3");
    grid.clearData(1, 1, 1, kAll);
    EXPECT_EQ(grid.value(1, 1), "");
}

TEST(TSpread, GridCopyLeavesHiddenRowsOut) {
    TSpread grid;
    grid.setColumnCount(2);
    grid.setRowCount(3);
    grid.setCellType(2, 1, 2, kAll, kAmount);
    for (int r = 1; r <= 3; ++r) {
        grid.setValue(1, r, "Zeile " + std::to_string(r));
        grid.setNumber(2, r, r * 1000.5);
    }
    grid.setRowHidden(2, true);
    grid.setSelection(1, 1, 2, 3);
    ASSERT_TRUE(grid.copySelection());
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Zeile 1\t1.000,50\r\nZeile 3\t3.001,50\r\n");
    EXPECT_EQ(grid.selection(), (TSpread::Block{1, 1, 2, 3}));
}

TEST(TSpread, RowsGrowToTheirLargestFontUnlessSized) {
    TSpread grid;
    grid.setColumnCount(2);
    grid.setRowCount(3);
    const int plain = grid.rowHeight(1);
    QFont large = grid.cellFont(1, 1);
    large.setPixelSize(40);
    grid.setFont(2, 1, large);
    grid.setFont(2, 2, large);
    grid.setRowHeight(2, 5);
    EXPECT_GT(grid.rowHeight(1), 40);
    EXPECT_EQ(grid.rowHeight(2), 5);
    EXPECT_EQ(grid.rowHeight(3), plain);
}

TEST(TSpread, TextTipsShowTextsTooWideForTheirCell) {
    TSpread grid;
    grid.setColumnCount(2);
    grid.setRowCount(1);
    grid.setColumnWidth(1, 30);
    grid.setValue(1, 1, "Ein sehr langer Text, der nicht in die Zelle passt");
    grid.setValue(2, 1, "kurz");
    grid.setTextTips(true);
    showActive(grid);
    auto askTip = [&](int column) {
        const QPoint point = grid.cellRect(column, 1).center();
        QWidget* viewport = grid.childAt(point);
        QHelpEvent event(QEvent::ToolTip, viewport->mapFrom(&grid, point), grid.mapToGlobal(point));
        QCoreApplication::sendEvent(viewport, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(askTip(2), "");
    EXPECT_EQ(askTip(1), "Ein sehr langer Text, der nicht in die Zelle passt");
}

namespace {

// Dark pixels in a part of a grab (text ink on a light cell).
int inkIn(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

}  // namespace

TEST(TSpread, TextOverflowRunsIntoEmptyCellsOnlyWhenOn) {
    TSpread grid;
    grid.setColumnCount(3);
    grid.setRowCount(2);
    grid.setColumnWidth(kAll, 80);
    grid.setGridLines(false, Qt::white);
    grid.setColors(kAll, kAll, kAll, kAll, Qt::white, Qt::black);
    const std::string text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    grid.setValue(1, 1, text);
    grid.setValue(1, 2, text);
    grid.setCellType(2, 2, CellType::staticText(CellType::kAlignRight));
    grid.setValue(2, 2, "1");
    showActive(grid);
    auto leftHalf = [&](int column, int row) {
        const QRect cell = grid.cellRect(column, row);
        return QRect(cell.left() + 1, cell.top() + 1, cell.width() / 2, cell.height() - 2);
    };
    struct Case {
        bool overflow;
        bool inkBesideText;  // in (2,1) and (3,1), which are empty
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        grid.setTextOverflow(c.overflow);
        const QImage shot = grid.grab().toImage();
        EXPECT_GT(inkIn(shot, leftHalf(1, 1)), 0);
        EXPECT_EQ(inkIn(shot, leftHalf(2, 1)) > 0, c.inkBesideText) << c.overflow;
        EXPECT_EQ(inkIn(shot, leftHalf(3, 1)) > 0, c.inkBesideText) << c.overflow;
        EXPECT_EQ(inkIn(shot, leftHalf(2, 2)), 0) << "a cell with a text of its own stops the run";
    }
}

namespace {

// A grid of amounts open to input, as a form fills one; with `sum` a sum below its first column.
void layoutAmounts(TSpread& grid, bool sum = false) {
    grid.setColumnCount(5);
    grid.setRowCount(6);
    grid.setCellType(1, 1, 5, 6, kAmount);
    grid.setLocked(kAll, kAll, kAll, kAll, false);
    if (sum) {
        ASSERT_TRUE(grid.setFormula(1, 6, "SUM(A1:A5)"));
    }
}

// What every cell the model holds shows, by model row and column.
std::vector<std::vector<QString>> shownTexts(const QAbstractItemModel& model) {
    std::vector<std::vector<QString>> texts(static_cast<std::size_t>(model.rowCount()));
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount(); ++c) texts[static_cast<std::size_t>(r)].push_back(model.index(r, c).data().toString());
    }
    return texts;
}

}  // namespace

// A form fills its grid under the update lock: the cells written reach the model's observers in
// one change notice when the lock ends, none before, and that notice takes in every cell that
// shows something else now (a sum over a written cell too); a new structure meanwhile tells them
// everything in its reset and leaves no notice of cells that went with it. Without the lock
// every write is told at once.
TEST(TSpread, CellsWrittenUnderTheUpdateLockAreToldInOneNoticeWhenItEnds) {
    struct Case {
        const char* name;
        std::function<void(TSpread&)> write;
        bool reset = false;  // the writes change the structure
        bool sum = false;    // the grid sums its first column
    };
    const Case cases[] = {
        {"numbers far apart", [](TSpread& g) { g.setNumber(2, 3, 7); g.setNumber(5, 1, 8.5); g.setNumber(4, 5, -1); }},
        {"a block and a text", [](TSpread& g) { g.setNumber(2, 1, 3, 2, 4); g.setValue(5, 4, "x"); }},
        {"a cell the sum takes in", [](TSpread& g) { g.setNumber(1, 2, 12.5); }, false, true},
        {"a header text and a row header", [](TSpread& g) { g.setValue(3, headerRow(1), "Kopf"); g.setValue(headerColumn(1), 2, "Zeile"); }},
        {"rows added between the writes", [](TSpread& g) { g.setNumber(2, 2, 1); g.setRowCount(8); g.setNumber(3, 8, 2); }, true},
        {"rows taken away below a cell written", [](TSpread& g) { g.setNumber(2, 5, 5); g.setRowCount(3); g.setNumber(1, 1, 9); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSpread grid;
        ASSERT_NO_FATAL_FAILURE(layoutAmounts(grid, c.sum));
        showActive(grid);
        const QAbstractItemModel& model = *grid.findChild<QAbstractItemView*>()->model();
        const auto before = shownTexts(model);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        grid.setUpdatesLocked(true);
        c.write(grid);
        EXPECT_EQ(changed.count(), 0) << "nothing told while the lock holds";
        grid.setUpdatesLocked(false);

        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(reset.count() > 0, c.reset);
        for (const QList<QVariant>& notice : changed) {
            const auto first = notice[0].value<QModelIndex>();
            const auto last = notice[1].value<QModelIndex>();
            EXPECT_TRUE(first.isValid() && last.isValid()) << "a notice names cells the sheet has";
        }
        if (c.reset) continue;  // the reset told every cell
        const auto after = shownTexts(model);
        for (std::size_t r = 0; r < after.size(); ++r) {
            for (std::size_t col = 0; col < after[r].size(); ++col) {
                if (after[r][col] == before[r][col]) continue;
                const bool told = std::any_of(changed.begin(), changed.end(), [&](const QList<QVariant>& notice) {
                    const auto first = notice[0].value<QModelIndex>();
                    const auto last = notice[1].value<QModelIndex>();
                    const int row = static_cast<int>(r), column = static_cast<int>(col);
                    return first.row() <= row && row <= last.row() && first.column() <= column && column <= last.column();
                });
                EXPECT_TRUE(told) << "cell at " << r << "," << col << " now shows " << after[r][col].toStdString();
            }
        }
    }

    TSpread grid;
    ASSERT_NO_FATAL_FAILURE(layoutAmounts(grid));
    QSignalSpy changed(grid.findChild<QAbstractItemView*>()->model(), &QAbstractItemModel::dataChanged);
    grid.setNumber(2, 2, 3);
    grid.setNumber(3, 3, 4);
    EXPECT_EQ(changed.count(), 2) << "without the lock each write is told at once";
}

// An editor kept open on a cell follows the value the program writes there under the lock, once
// the lock ends.
TEST(TSpread, AnOpenEditorShowsTheValueWrittenUnderTheLockOnceItEnds) {
    TSpread grid;
    ASSERT_NO_FATAL_FAILURE(layoutAmounts(grid));
    grid.setNumber(2, 3, 1);
    showActive(grid);
    auto* view = grid.findChild<QAbstractItemView*>();
    const QModelIndex cell = view->model()->index(grid.columnHeaderRows() + 2, grid.rowHeaderColumns() + 1);
    view->openPersistentEditor(cell);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "1,00");

    grid.setUpdatesLocked(true);
    grid.setNumber(2, 3, 1234.5);
    grid.setNumber(4, 1, 2);
    grid.setUpdatesLocked(false);
    EXPECT_EQ(editor->text().toStdString(), "1234,50");
    view->closePersistentEditor(cell);
}
