#include "payroll_app/reports/EmployeeSplitView.h"

#include <QSplitter>

#include <algorithm>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/reports/CDnAuswahlView.h"
#include "payroll_app/reports/ReportHost.h"

EmployeeSplitView::EmployeeSplitView(CAdrRs& employees, const CTarvCalc& program, const ReportHost* host,
                                     QWidget* parent)
    : CFPSpreadView(parent), m_program(program), m_pHost(host) {
    grid().hide();
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pList = new CDnAuswahlView(employees, program, m_pSplitter);
    m_pSplitter->addWidget(m_pList);
    m_pSplitter->setGeometry(rect());
}

QWidget* EmployeeSplitView::ReportParent() const { return m_pSplitter; }

void EmployeeSplitView::SetReport(CFPSpreadView* report) {
    m_pReport = report;
    m_pSplitter->addWidget(report);
    // The list keeps its 200 pixels and the report takes the rest, also when the window grows;
    // the clerk may still move the bar.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pSplitter->setSizes({kListWidth, std::max(width() - kListWidth, kListWidth)});
}

int EmployeeSplitView::BoxYear() const {
    const int year = m_pHost != nullptr ? m_pHost->ShownYear() : 0;
    return year != 0 ? year : m_program.Jahr;
}

bool EmployeeSplitView::IsCommandEnabled(int command) const {
    return m_pReport != nullptr && m_pReport->IsCommandEnabled(command);
}

bool EmployeeSplitView::OnCommand(int command) { return m_pReport != nullptr && m_pReport->OnCommand(command); }

void EmployeeSplitView::resizeEvent(QResizeEvent* event) {
    CFPSpreadView::resizeEvent(event);
    m_pSplitter->setGeometry(rect());
}
