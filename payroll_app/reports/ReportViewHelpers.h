#pragma once

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>

#include <string>

#include "payroll_app/reports/PrintCommand.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Help.h"

// What the report views share: the main window's commands they carry, the
// border sides, the day-of-printing text, copying and their own F1.
namespace report_view {

inline constexpr int kPrintCommand = 701;
inline constexpr int kCopyCommand = 32859;

// Box sides of a border, and its style.
inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kTop = 4;
inline constexpr int kBottom = 8;
inline constexpr int kSolid = 1;

inline QColor SystemColor(QPalette::ColorRole role) { return QApplication::palette().color(role); }

// prefix + "DD.MM.YYYY" of the program's today.
inline std::string PrintDate(const std::string& prefix) {
    const QDate d = platform::ui::today();
    return prefix + QString::asprintf("%02d.%02d.%d", d.day(), d.month(), d.year()).toStdString();
}

// The data cells from (1,1) to the last column and row, as text.
inline void CopyGrid(TSpread& grid) {
    grid.setClipboardOptions(0);
    grid.setSelection(1, 1, grid.columnCount(), grid.rowCount());
    grid.copySelection();
    grid.clearSelection();
}

// F1 opens the view's own topic; the main window's F1 must not take it.
inline bool TakesF1(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return false;
}

inline bool OpenHelpOnF1(QKeyEvent* event, int topic) {
    if (event->key() != Qt::Key_F1) return false;
    platform::ui::openApplicationHelp(topic);
    return true;
}

// A report drawn in the grid view `Base`: it carries the main window's print and copy commands
// and opens its own help topic on F1. The report says how it prints (and copies, when not as
// its whole grid) and which topic is its own.
template <class Base>
class ReportView : public Base {
public:
    using Base::Base;

    bool IsCommandEnabled(int command) const override { return command == kPrintCommand || command == kCopyCommand; }

    bool OnCommand(int command) override {
        if (command == kPrintCommand) {
            // A print that fails is told once, when the command ends.
            PrintCommand print;
            PrintReport();
        } else if (command == kCopyCommand) CopyReport();
        else return false;
        return true;
    }

protected:
    virtual void PrintReport() = 0;
    virtual void CopyReport() { CopyGrid(this->grid()); }
    virtual int HelpTopic() const = 0;

    bool event(QEvent* event) override { return TakesF1(event) || Base::event(event); }

    void keyPressEvent(QKeyEvent* event) override {
        if (!OpenHelpOnF1(event, HelpTopic())) Base::keyPressEvent(event);
    }
};

}  // namespace report_view
