#include "payroll_app/reports/CL16BaseView.h"

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/reports/CL16View.h"
#include "payroll_app/reports/CDnAuswahlView.h"

CL16BaseView::CL16BaseView(const CTarvCalc& program, CalculationRecords records, const ReportHost* host,
                           QWidget* parent)
    : EmployeeSplitView(records.adr, program, host, parent) {
    setObjectName(QStringLiteral("CL16BaseView"));
    m_pForm = new CL16View(program, records, host, ReportParent());
    SetReport(m_pForm);
    connect(List(), &CDnAuswahlView::employeeChosen, this, [this](int) { FillForm(BoxYear()); });
    connect(List(), &CDnAuswahlView::printRequested, this, [this] { m_pForm->Print(); });
}

void CL16BaseView::OnInitialUpdate() {
    m_pForm->CL16SpreadView::OnInitialUpdate();
    List()->FillAndSelect(Program().Jahr, -1);
    FillForm(Program().Jahr);
}

void CL16BaseView::FillForm(int year) {
    m_pForm->SetEmployeeChosen(List()->HasChosenEmployee());
    m_pForm->FillForm(year);
}

void CL16BaseView::RefreshPeriod(int, int) {
    const int year = BoxYear();
    List()->FillAndSelect(year, -1);
    m_pForm->ResetToProgramPeriod();
    FillForm(year);
}
