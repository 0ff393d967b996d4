#include "payroll_app/reports/CLohnkontoBaseView.h"

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/reports/CLohnkontoView.h"
#include "payroll_app/reports/PrintCommand.h"
#include "payroll_app/reports/CDnAuswahlView.h"

CLohnkontoBaseView::CLohnkontoBaseView(const CTarvCalc& program, CalculationRecords records, const ReportHost* host,
                                       QWidget* parent)
    : EmployeeSplitView(records.adr, program, host, parent) {
    setObjectName(QStringLiteral("CLohnkontoBaseView"));
    m_pAccount = new CLohnkontoView(program, records, ReportParent());
    SetReport(m_pAccount);
    connect(List(), &CDnAuswahlView::employeeChosen, this, [this](int) { FillAccount(); });
    connect(List(), &CDnAuswahlView::printRequested, this, [this] {
        PrintCommand print;
        m_pAccount->PrintAccount();
    });
}

void CLohnkontoBaseView::OnInitialUpdate() {
    m_pAccount->OnInitialUpdate();
    List()->FillAndSelect(Program().Jahr, -1);
    FillAccount();
}

void CLohnkontoBaseView::FillAccount() {
    m_pAccount->SetEmployeeChosen(List()->HasChosenEmployee());
    m_pAccount->FillYear(Program().Jahr);
}

void CLohnkontoBaseView::RefreshPeriod(int, int) {
    List()->FillAndSelect(BoxYear(), -1);
    m_pAccount->ClearValues();
    FillAccount();
}

void CLohnkontoBaseView::ShowSelectedEmployee(long employeeId, bool show) {
    if (!show) return;
    List()->FillAndSelect(BoxYear(), employeeId);
    // Found, the list's choice has filled the account; else it must not keep the one before.
    if (!List()->HasChosenEmployee()) FillAccount();
}
