#include "payroll_app/reports/CLohnkontoBaseView.h"

#include <QComboBox>
#include <QSplitter>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/reports/CLohnkontoView.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "payroll_app/shell/CDnAuswahlView.h"

CLohnkontoBaseView::CLohnkontoBaseView(const CTarvCalc& program, CalculationRecords records, const QComboBox* yearBox,
                                       QWidget* parent)
    : CFPSpreadView(parent), m_program(program), m_pYearBox(yearBox) {
    setObjectName(QStringLiteral("CLohnkontoBaseView"));
    grid().hide();
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pList = new CDnAuswahlView(records.adr, program, m_pSplitter);
    m_pAccount = new CLohnkontoView(program, records, m_pSplitter);
    m_pSplitter->addWidget(m_pList);
    m_pSplitter->addWidget(m_pAccount);
    m_pSplitter->setSizes({200, 200});
    m_pSplitter->setGeometry(rect());
    connect(m_pList, &CDnAuswahlView::employeeChosen, this, [this](int) { m_pAccount->FillYear(m_program.Jahr); });
    connect(m_pList, &CDnAuswahlView::printRequested, this, [this] { m_pAccount->PrintAccount(); });
}

int CLohnkontoBaseView::BoxYear() const {
    bool ok = false;
    const int year = m_pYearBox ? m_pYearBox->currentData().toInt(&ok) : 0;
    return ok ? year : m_program.Jahr;
}

void CLohnkontoBaseView::OnInitialUpdate() {
    m_pAccount->OnInitialUpdate();
    m_pList->FillAndSelect(m_program.Jahr, -1);
    m_pAccount->FillYear(m_program.Jahr);
}

void CLohnkontoBaseView::RefreshPeriod(int, int) {
    m_pList->FillAndSelect(BoxYear(), -1);
    m_pAccount->ClearValues();
    m_pAccount->FillYear(m_program.Jahr);
}

void CLohnkontoBaseView::ShowSelectedEmployee(long employeeId, bool show) {
    if (show) m_pList->FillAndSelect(BoxYear(), employeeId);
}

bool CLohnkontoBaseView::IsCommandEnabled(int command) const { return m_pAccount->IsCommandEnabled(command); }

bool CLohnkontoBaseView::OnCommand(int command) { return m_pAccount->OnCommand(command); }

void CLohnkontoBaseView::resizeEvent(QResizeEvent* event) {
    CFPSpreadView::resizeEvent(event);
    m_pSplitter->setGeometry(rect());
}
