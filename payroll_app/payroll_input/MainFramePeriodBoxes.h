/*
 * Lets the input page read and steer the main window's period controls by forwarding its calls to
 * the frame; nothing is copied, so the frame must outlive this object.
 */
#pragma once

#include <QComboBox>

#include "payroll_app/payroll_input/InputPageFrame.h"
#include "payroll_app/shell/CMainFrame.h"

// The main window's month and year boxes as the input page sees them.
class MainFramePeriodBoxes : public InputPageFrame {
public:
    explicit MainFramePeriodBoxes(CMainFrame& frame) : m_frame(frame) {}

    // The value is the item's data, not its text; with nothing selected it is 0.
    int BoxMonth() const override { return m_frame.GetMonthBox()->currentData().toInt(); }
    int BoxYear() const override { return m_frame.GetYearBox()->currentData().toInt(); }
    void HoldPeriodBoxes(bool hold) override { m_frame.HoldPeriodBoxes(hold); }
    void MonthStored() override { m_frame.OnMonthStored(); }
    void StateChanged() override { m_frame.UpdateCommands(); }

private:
    CMainFrame& m_frame;
};
