#pragma once

#include <QComboBox>
#include <QDialog>

#include "payroll_app/payroll_input/CSZAbfPage.h"
#include "payroll_app/payroll_input/SheetFrame.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CDienstzeiten.h"
#include "payroll_app/shell/CDiversDlg.h"
#include "payroll_app/shell/CMainFrame.h"

// The main window as the calculation sheet and its input page see it: its month and year boxes,
// its calculation direction and the dialogs of other parts of the program that they open. The
// window's application hands one to each sheet it makes.
class MainFramePeriodBoxes : public SheetFrame {
public:
    explicit MainFramePeriodBoxes(CMainFrame& frame) : m_frame(frame) {}

    int BoxMonth() const override { return m_frame.GetMonthBox()->currentData().toInt(); }
    int BoxYear() const override { return m_frame.GetYearBox()->currentData().toInt(); }
    void HoldPeriodBoxes(bool hold) override { m_frame.HoldPeriodBoxes(hold); }
    void MonthStored() override { m_frame.OnMonthStored(); }
    void StateChanged() override { m_frame.UpdateCommands(); }
    bool RunPayLines(QWidget* parent, int row) override { return CDiversDlg::RunFor(parent, row); }
    std::optional<SZDienstzeiten> RunServicePeriods(QWidget* parent) override {
        CDienstzeiten dialog(parent);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return SZDienstzeiten{dialog.m_dAbfErhalten, double(dialog.m_nVorJahre), double(dialog.m_nAktJahre)};
    }
    int CalcDirection() const override { return m_frame.GetCalcDirection(); }
    void SetCalcDirection(int direction) override { m_frame.SetCalcDirection(direction); }
    bool RunEmployeeSheet(QWidget* parent) override { return CAdrSheet::RunModal(parent); }

private:
    CMainFrame& m_frame;
};
