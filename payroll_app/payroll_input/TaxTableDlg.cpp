#include "payroll_app/payroll_input/TaxTableDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "payroll_app/payroll_input/CBelastungsDlg.h"
#include "payroll_app/payroll_input/CEsttabelleDlg.h"
#include "payroll_app/payroll_input/CLsttabelleDlg.h"
#include "payroll_app/payroll_input/CalcCommandHost.h"
#include "platform/ui/Clock.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/LookupCombos.h"

TaxTableDlg::TaxTableDlg(const CTarvCalc& calc, const char* title, const char* amountLabel, const char* withoutLabel,
                         const char* withLabel, QWidget* parent)
    : QDialog(parent),
      m_calc(calc),
      m_pYearBox(new QComboBox(this)),
      m_pAmount(new CNumEdit(this)),
      m_pWithoutAvab(new CNumEdit(this)),
      m_pWithAvab(new CNumEdit(this)),
      m_pHiddenLabel(new QLabel(this)),
      m_pForm(new QGridLayout) {
    setWindowTitle(QString::fromUtf8(title));
    m_pYearBox->setObjectName(QStringLiteral("yearBox"));
    m_pAmount->setObjectName(QStringLiteral("amountEdit"));
    m_pWithoutAvab->setObjectName(QStringLiteral("withoutAvabEdit"));
    m_pWithAvab->setObjectName(QStringLiteral("withAvabEdit"));
    m_pHiddenLabel->setObjectName(QStringLiteral("hiddenLabel"));
    m_pHiddenLabel->hide();
    m_pAmount->Setup(0.0, 7, 2, 0);  // up to a year's income
    m_pWithoutAvab->SetupDisplay(0.0, 2, false);
    m_pWithAvab->SetupDisplay(0.0, 2, false);

    m_calc.SetAbrechnungsjahr(kLastYear);
    m_calc.SetAbrechnungsmonat(1);
    FillJahrCombo(*m_pYearBox, kFirstYear, kLastYear, false, platform::ui::today());
    m_pYearBox->setCurrentIndex(0);

    AddRow("Jahr", m_pYearBox);
    AddRow(amountLabel, m_pAmount);
    auto* beenden = new QPushButton(QStringLiteral("Beenden"), this);
    beenden->setObjectName(QStringLiteral("cancelButton"));
    auto* results = new QGridLayout;
    results->addWidget(new QLabel(QString::fromUtf8(withoutLabel), this), 0, 0);
    results->addWidget(m_pWithoutAvab, 0, 1);
    results->addWidget(new QLabel(QString::fromUtf8(withLabel), this), 1, 0);
    results->addWidget(m_pWithAvab, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pHiddenLabel);
    buttons->addStretch(1);
    buttons->addWidget(beenden);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_pForm);
    layout->addLayout(results);
    layout->addLayout(buttons);

    connect(beenden, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pYearBox, &QComboBox::currentIndexChanged, this, &TaxTableDlg::OnYearChosen);
    connect(m_pAmount, &QLineEdit::textChanged, this, [this] { Compute(); });
}

void TaxTableDlg::AddRow(const char* label, QWidget* field) {
    m_pForm->addWidget(new QLabel(QString::fromUtf8(label), this), m_nRows, 0);
    m_pForm->addWidget(field, m_nRows++, 1);
}

void TaxTableDlg::ShowResults(double without, double with) {
    m_pWithoutAvab->setValue(without);
    m_pWithAvab->setValue(with);
}

void TaxTableDlg::OnYearChosen() {
    if (m_pYearBox->currentIndex() < 0) return;
    const int year = m_pYearBox->currentData().toInt();
    m_calc.SetAbrechnungsjahr(year);
    const bool changed = year != m_nYear;
    m_nYear = year;
    YearChosen(changed);
}

void ConnectCalcDialogs(CalcCommandHost& host, const CTarvCalc& calc) {
    QWidget* owner = host.DialogParent();
    const CTarvCalc* source = &calc;
    host.AnswerBurdenPercentage([owner, source] { RunBelastungsDlg(owner, *source); });
    host.AnswerOwnTaxTables([owner, source] { RunLsttabelleDlg(owner, *source); },
                            [owner, source] { RunEsttabelleDlg(owner, *source); });
}
