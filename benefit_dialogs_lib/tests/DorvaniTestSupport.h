#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "benefit_dialogs_lib/DorvaniDialog.h"
#include "shared/ui/CNumEdit.h"

// Drives the library's dialogs offscreen as a user would; controls are found by resource id.
namespace dorvani_test {

template <typename T>
T& Control(QWidget& dialog, int id) {
    T* child = dialog.findChild<T*>(DorvaniDialog::ControlName(id));
    if (!child) {
        ADD_FAILURE() << "no control " << id;
        std::abort();  // inside a dialog's event loop there is no way to end just this test
    }
    return *child;
}

// Shows the dialog as the active window, so that focus moves as it would for a user.
inline void ShowActive(QWidget& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Retypes a number field and leaves it with Tab, which ends its editing.
inline void Enter(QWidget& dialog, int id, const char* text) {
    auto& field = Control<CNumEdit>(dialog, id);
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, QString::fromUtf8(text));
    QTest::keyClick(&field, Qt::Key_Tab);
}

// Clicks a button; a check box or radio button on its indicator, which a click in the middle of a
// wide one misses.
inline void Click(QWidget& dialog, int id) {
    auto& button = Control<QAbstractButton>(dialog, id);
    const bool indicator = qobject_cast<QCheckBox*>(&button) != nullptr || qobject_cast<QRadioButton*>(&button) != nullptr;
    const QPoint at = indicator ? QPoint(button.height() / 2, button.height() / 2) : button.rect().center();
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, at);
}

// The user picks the entry with that text.
inline void Pick(QWidget& dialog, int id, const QString& text) {
    auto& list = Control<QComboBox>(dialog, id);
    const int index = list.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list.setCurrentIndex(index);
    emit list.activated(index);
}

inline std::string Shown(QWidget& dialog, int id) { return Control<CNumEdit>(dialog, id).text().toStdString(); }

}  // namespace dorvani_test
