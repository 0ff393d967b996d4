#pragma once

// What the payroll input page needs of the main window: the period its month and year boxes
// name (the billing month of a recalculation), holding those boxes while it recalculates a
// past month, and word of every month it stored and of every change of its state. The main window implements it; tests fake it.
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
};
