#pragma once

#include "payroll_app/reports/EmployeeSplitView.h"
#include "payroll_app/reports/ReportTabView.h"

class CL16View;
struct CalculationRecords;

// The tab "L16": the employee list on the left and the chosen employee's L16 on the right.
class CL16BaseView : public EmployeeSplitView, public ReportTabView {
    Q_OBJECT
public:
    // host: the window whose shown year the list and the form show.
    CL16BaseView(const CTarvCalc& program, CalculationRecords records, const ReportHost* host,
                 QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void RefreshPeriod(int year, int month) override;

    CL16View* Form() const { return m_pForm; }

private:
    // Fills the form of the employee the list has chosen, or an empty one.
    void FillForm(int year);

    CL16View* m_pForm;
};
