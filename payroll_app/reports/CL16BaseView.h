#pragma once

#include "payroll_app/shell/ReportTabView.h"
#include "platform/grid/CFPSpreadView.h"

class CDnAuswahlView;
class CL16View;
class CTarvCalc;
class QComboBox;
class QSplitter;
struct CalculationRecords;

// The tab "L16": the employee list on the left and the chosen employee's L16 on the right. It
// takes the main window's commands for the form (print 701, copy 32859); its own grid stays
// hidden. Lives as long as its tab.
class CL16BaseView : public CFPSpreadView, public ReportTabView {
    Q_OBJECT
public:
    // yearBox: the main window's year box, whose year the list and the form show.
    CL16BaseView(const CTarvCalc& program, CalculationRecords records, const QComboBox* yearBox,
                 QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void RefreshPeriod(int year, int month) override;
    bool OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;

    CDnAuswahlView* List() const { return m_pList; }
    CL16View* Form() const { return m_pForm; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int BoxYear() const;

    const CTarvCalc& m_program;
    const QComboBox* m_pYearBox;
    QSplitter* m_pSplitter;
    CDnAuswahlView* m_pList;
    CL16View* m_pForm;
};
