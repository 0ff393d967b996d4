#pragma once

#include "payroll_app/payroll_input/CalcCommandHost.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"

// The main window as the small calculators and the annual account creation see it. What they
// hand in is kept by the window, so this may go once they are connected.
class MainFrameCalcCommands : public CalcCommandHost {
public:
    explicit MainFrameCalcCommands(CMainFrame& frame) : m_frame(frame) {}

    QWidget* DialogParent() override { return &m_frame; }
    void AnswerBurdenPercentage(std::function<void()> run) override {
        m_frame.SetApplicationCommand(cmd::Belastungsprozentsatz, std::move(run));
    }
    void AnswerOwnTaxTables(std::function<void()> wageTax, std::function<void()> incomeTax) override {
        m_frame.SetOwnTaxTableDialogs(std::move(wageTax), std::move(incomeTax));
    }
    void AnswerAnnualAccount(std::function<int(long& employeeId)> runDialog) override {
        m_frame.SetApplicationCommand(cmd::Jahreslohnkonto, [frame = &m_frame, runDialog = std::move(runDialog)] {
            frame->OnJahreslohnkonto(runDialog);
        });
    }

private:
    CMainFrame& m_frame;
};
