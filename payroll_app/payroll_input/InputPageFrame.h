#pragma once

// What the payroll input page needs of the main window: the period its month and year boxes
// name (the billing month of a recalculation) and holding those boxes while it recalculates a
// past month. The main window implements it; tests fake it.
class InputPageFrame {
public:
    virtual ~InputPageFrame() = default;

    // The item data of the selected month (1-12) and year.
    virtual int BoxMonth() const = 0;
    virtual int BoxYear() const = 0;
    virtual void HoldPeriodBoxes(bool hold) = 0;
};
