#pragma once

#include <optional>

class QWidget;
struct SZDienstzeiten;

// What the payroll input page needs of the main window: the period its month and year boxes
// name (the billing month of a recalculation), holding those boxes while it recalculates a
// past month, word of every month it stored and of every change of its state, and the dialogs of
// other parts of the program that its row buttons open. The main window implements it; tests fake
// it. The page is handed it and knows nothing else of the window.
class InputPageFrame {
public:
    virtual ~InputPageFrame() = default;

    // The item data of the selected month (1-12) and year.
    virtual int BoxMonth() const = 0;
    virtual int BoxYear() const = 0;
    virtual void HoldPeriodBoxes(bool hold) = 0;
    // The page stored a month: what the main window shows of the stored months is read again.
    virtual void MonthStored() {}
    // The page's state changed (employee, month, recalculation, view): the main window's commands
    // follow it at once, not only when the clerk next reaches for one.
    virtual void StateChanged() {}
    // The pay-line dialog of a monthly row (3, 4, 6, 8 or 17) over g_Calc, modal over parent; true
    // on OK.
    virtual bool RunPayLines(QWidget* parent, int row) = 0;
    // The service-periods dialog of the severance page, modal over parent; nothing when cancelled.
    virtual std::optional<SZDienstzeiten> RunServicePeriods(QWidget* parent) = 0;
};
