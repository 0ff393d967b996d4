#pragma once

#include "payroll_app/reports/EmployeeSplitView.h"
#include "payroll_app/reports/ReportTabView.h"

class CLohnkontoView;
struct CalculationRecords;

// The tab "Lohnkonto": the employee list on the left and the chosen employee's payroll account on
// the right.
class CLohnkontoBaseView : public EmployeeSplitView, public PayrollAccountTabView {
    Q_OBJECT
public:
    // host: the window whose shown year ShowSelectedEmployee and Refresh list.
    CLohnkontoBaseView(const CTarvCalc& program, CalculationRecords records, const ReportHost* host,
                       QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void RefreshPeriod(int year, int month) override;
    void ShowSelectedEmployee(long employeeId, bool show) override;

    CLohnkontoView* Account() const { return m_pAccount; }

private:
    // Fills the account of the employee the list has chosen, or an empty one.
    void FillAccount();

    CLohnkontoView* m_pAccount;
};
