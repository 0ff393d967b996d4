#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/grid/TSpread.h"
#include "platform/ui/testing/WhenDialogShown.h"

// Drives the library's dialogs offscreen as a user would.
namespace quembra::testing {

// The dialog's child of that type and name; throws (failing the test) when there is none.
template <class Child>
Child& child(QWidget& dialog, const char* name) {
    Child* found = dialog.findChild<Child*>(name);
    if (!found) throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

inline void click(QWidget& dialog, const char* button) {
    QTest::mouseClick(&child<QAbstractButton>(dialog, button), Qt::LeftButton);
}

// Types over what the edit holds; an empty text empties it.
inline void typeInto(QWidget& dialog, const char* edit, const QString& text) {
    auto& field = child<QLineEdit>(dialog, edit);
    field.selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(&field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(&field, text);
    }
}

// The user picks the item at that position from a drop-down list.
inline void pick(QWidget& dialog, const char* list, int index) {
    auto& box = child<QComboBox>(dialog, list);
    if (!box.isEnabled()) return;
    box.setCurrentIndex(index);
    emit box.activated(index);
}

// Clicks a point of a grid window, on whichever of its parts draws it.
inline void clickGridAt(TSpread& grid, QPoint point) {
    QWidget* target = grid.childAt(point);
    if (!target) throw std::runtime_error("nothing of the grid at that point");
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&grid, point));
}

inline void clickCell(TSpread& grid, int column, int row) { clickGridAt(grid, grid.cellRect(column, row).center()); }

using platform::ui::testing::WhenDialogShown;
using platform::ui::testing::titled;

inline std::function<bool(QDialog&)> titleStartsWith(const QString& start) {
    return [start](QDialog& d) { return d.windowTitle().startsWith(start); };
}

}  // namespace quembra::testing
