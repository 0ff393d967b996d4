#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "payroll_app/core/ProgramGlobals.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"

// g_Calc set to a billing period for one test and given back afterwards, with the messages and
// help requests of the test recorded.
class SZCalcTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_Calc;
        g_Calc.Reset();
        SetPeriod(2018, 3, 0);
    }
    void TearDown() override { g_Calc = m_saved; }

    // toDay 0: to the month's end.
    static void SetPeriod(int year, int month, int toDay) {
        g_Calc.SetAbrechnungsjahr(year);
        g_Calc.SetAbrechnungsmonat(month);
        g_Calc.SetAbrechnungsvontag(1);
        g_Calc.SetAbrechnungsbistag(toDay != 0 ? toDay : DaysOfMonth(month, year));
    }

    platform::ui::ScriptedMessages messages;
    platform::ui::HelpRecorder help;

private:
    CTarvCalc m_saved;
};

// Focus in the field, the text typed over its content, the focus on to `next`: as a user leaves a field.
inline void TypeAndLeave(QWidget* field, const QString& text, QWidget* next) {
    field->activateWindow();
    field->setFocus();
    QCoreApplication::processEvents();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(field, text);
    }
    next->setFocus();
    QCoreApplication::processEvents();
}

// Types into a grid cell and presses Enter, as a user does.
inline void TypeIntoCell(TSpread& grid, int column, int row, const QString& text) {
    grid.activateWindow();
    grid.setActiveCell(column, row);
    grid.setFocus();
    QCoreApplication::processEvents();
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
