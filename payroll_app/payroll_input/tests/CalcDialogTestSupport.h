#pragma once

#include <QDialog>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/ui/CNumEdit.h"

namespace calc_dialog_test {

template <typename T>
T& Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        ADD_FAILURE() << "no control " << name;
        std::abort();  // inside a dialog's event loop there is no way to end just this test
    }
    return *child;
}

// Retypes a number field as the user would: select all, then type, then leave it.
inline void Retype(QWidget& dialog, const char* name, const char* text) {
    auto& edit = Child<CNumEdit>(dialog, name);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QString::fromUtf8(text));
}

inline std::string Shown(QWidget& dialog, const char* name) { return Child<CNumEdit>(dialog, name).text().toStdString(); }

// A calculator set to a month of the rules.
inline CTarvCalc MonthOf(int year, int month) {
    CTarvCalc calc;
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    return calc;
}

}  // namespace calc_dialog_test
