#include "payroll_app/reports/CL16BaseView.h"

#include <QComboBox>
#include <QSplitter>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/reports/CL16View.h"
#include "payroll_app/shell/CDnAuswahlView.h"

CL16BaseView::CL16BaseView(const CTarvCalc& program, CalculationRecords records, const QComboBox* yearBox,
                           QWidget* parent)
    : CFPSpreadView(parent), m_program(program), m_pYearBox(yearBox) {
    setObjectName(QStringLiteral("CL16BaseView"));
    grid().hide();
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pList = new CDnAuswahlView(records.adr, program, m_pSplitter);
    m_pForm = new CL16View(program, records, yearBox, m_pSplitter);
    m_pSplitter->addWidget(m_pList);
    m_pSplitter->addWidget(m_pForm);
    m_pSplitter->setSizes({200, 200});
    m_pSplitter->setGeometry(rect());
    connect(m_pList, &CDnAuswahlView::employeeChosen, this, [this](int) { m_pForm->FillForm(BoxYear()); });
    connect(m_pList, &CDnAuswahlView::printRequested, this, [this] { m_pForm->PrintForm(); });
}

int CL16BaseView::BoxYear() const {
    bool ok = false;
    const int year = m_pYearBox ? m_pYearBox->currentData().toInt(&ok) : 0;
    return ok ? year : m_program.Jahr;
}

void CL16BaseView::OnInitialUpdate() {
    m_pForm->CL16SpreadView::OnInitialUpdate();
    m_pList->FillAndSelect(m_program.Jahr, -1);
    m_pForm->FillForm(m_program.Jahr);
}

void CL16BaseView::RefreshPeriod(int, int) {
    const int year = BoxYear();
    m_pList->FillAndSelect(year, -1);
    m_pForm->ResetToProgramPeriod();
    m_pForm->FillForm(year);
}

bool CL16BaseView::IsCommandEnabled(int command) const { return m_pForm->IsCommandEnabled(command); }

bool CL16BaseView::OnCommand(int command) { return m_pForm->OnCommand(command); }

void CL16BaseView::resizeEvent(QResizeEvent* event) {
    CFPSpreadView::resizeEvent(event);
    m_pSplitter->setGeometry(rect());
}
