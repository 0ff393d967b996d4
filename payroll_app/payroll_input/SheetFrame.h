#pragma once

#include "payroll_app/payroll_input/InputPageFrame.h"

// What the calculation sheet needs of the main window: what its input page asks, the
// calculation direction, which the sheet shares with the main window's own direction commands,
// and the employee administration its context menu opens. The main window implements it and hands
// it to the sheet when it makes the sheet.
class SheetFrame : public InputPageFrame {
public:
    // 1 gross to net, 0 net to gross.
    virtual int CalcDirection() const = 0;
    virtual void SetCalcDirection(int direction) = 0;
    // The employee master-data sheet, modal over parent; true when it stored something.
    virtual bool RunEmployeeSheet(QWidget* parent) = 0;
};
