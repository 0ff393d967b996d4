#pragma once

#include "payroll_app/shell/ReportTabView.h"
#include "platform/grid/CFPSpreadView.h"

class CDnAuswahlView;
class CLohnkontoView;
class CTarvCalc;
class QComboBox;
class QSplitter;
struct CalculationRecords;

// The tab "Lohnkonto": the employee list on the left and the chosen employee's payroll account on
// the right. It takes the main window's commands for the account (print 701, copy 32859); its own
// grid stays hidden. Lives as long as its tab.
class CLohnkontoBaseView : public CFPSpreadView, public PayrollAccountTabView {
    Q_OBJECT
public:
    // yearBox: the main window's year box, whose year ShowSelectedEmployee and Refresh list.
    CLohnkontoBaseView(const CTarvCalc& program, CalculationRecords records, const QComboBox* yearBox,
                       QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void RefreshPeriod(int year, int month) override;
    void ShowSelectedEmployee(long employeeId, bool show) override;
    bool OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;

    CDnAuswahlView* List() const { return m_pList; }
    CLohnkontoView* Account() const { return m_pAccount; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int BoxYear() const;

    const CTarvCalc& m_program;
    const QComboBox* m_pYearBox;
    QSplitter* m_pSplitter;
    CDnAuswahlView* m_pList;
    CLohnkontoView* m_pAccount;
};
