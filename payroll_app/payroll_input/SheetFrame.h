#pragma once

#include "payroll_app/payroll_input/InputPageFrame.h"

// What the calculation sheet needs of the main window: the period boxes its input page reads and
// the calculation direction, which the sheet shares with the main window's own direction commands.
// The main window implements it.
class SheetFrame : public InputPageFrame {
public:
    // 1 gross to net, 0 net to gross.
    virtual int CalcDirection() const = 0;
    virtual void SetCalcDirection(int direction) = 0;
};
