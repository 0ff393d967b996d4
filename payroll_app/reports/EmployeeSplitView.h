#pragma once

#include "platform/grid/CFPSpreadView.h"

class CAdrRs;
class CDnAuswahlView;
class CTarvCalc;
class ReportHost;
class QSplitter;

// A report tab of one employee at a time: the employee list on the left, the chosen employee's
// report on the right. It passes the main window's commands (print 701, copy 32859) to the report;
// its own grid stays hidden. Lives as long as its tab.
class EmployeeSplitView : public CFPSpreadView {
    Q_OBJECT
public:
    bool OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;

    CDnAuswahlView* List() const { return m_pList; }

protected:
    // host: the window whose shown year BoxYear gives; may be null.
    EmployeeSplitView(CAdrRs& employees, const CTarvCalc& program, const ReportHost* host, QWidget* parent);

    // The parent for the report, which SetReport then places right of the list (once).
    QWidget* ReportParent() const;
    void SetReport(CFPSpreadView* report);
    // The year the host's window shows; the program's year without one.
    int BoxYear() const;
    const CTarvCalc& Program() const { return m_program; }

    void resizeEvent(QResizeEvent* event) override;

private:
    // The employee list's width; the report beside it takes the rest of the tab.
    static constexpr int kListWidth = 200;

    const CTarvCalc& m_program;
    const ReportHost* m_pHost;
    QSplitter* m_pSplitter;
    CDnAuswahlView* m_pList;
    CFPSpreadView* m_pReport = nullptr;
};
