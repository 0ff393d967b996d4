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

// Runs an action from inside the modal loop of the next top-level dialog that matches once it is
// shown, then rejects the dialog should it still be open, so that a failing test never hangs.
class WhenDialogShown : public QObject {
public:
    WhenDialogShown(std::function<bool(QDialog&)> matches, std::function<void(QDialog&)> action)
        : m_Matches(std::move(matches)), m_Action(std::move(action)) {
        qApp->installEventFilter(this);
    }
    ~WhenDialogShown() override { qApp->removeEventFilter(this); }
    bool ran() const { return m_bRan; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        if (dialog && !m_bPosted && dialog->isWindow() && m_Matches(*dialog)) {
            m_bPosted = true;
            QMetaObject::invokeMethod(
                dialog,
                [this, dialog] {
                    m_bRan = true;
                    m_Action(*dialog);
                    if (dialog->isVisible()) dialog->reject();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QDialog&)> m_Matches;
    std::function<void(QDialog&)> m_Action;
    bool m_bPosted = false;
    bool m_bRan = false;
};

inline std::function<bool(QDialog&)> titled(const QString& title) {
    return [title](QDialog& d) { return d.windowTitle() == title; };
}

inline std::function<bool(QDialog&)> titleStartsWith(const QString& start) {
    return [start](QDialog& d) { return d.windowTitle().startsWith(start); };
}

}  // namespace quembra::testing
