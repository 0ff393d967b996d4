#include "payroll_app/payroll_input/CLsttabelleDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "shared/ui/CNumEdit.h"

namespace {

constexpr int kMonthDays = 30;
constexpr int kYearDays = 360;

}  // namespace

CLsttabelleDlg::CLsttabelleDlg(const CTarvCalc& calc, QWidget* parent)
    : TaxTableDlg(calc, "Lohnsteuerrechner", "Lohnsteuerbemessung", "LSt ohne AVAB", "LSt mit AVAB", parent),
      m_pMonatlich(new QRadioButton(QStringLiteral("monatlich"), this)),
      m_pJaehrlich(new QRadioButton(QString::fromUtf8("jährlich"), this)),
      m_pTage(new QRadioButton(QStringLiteral("Tage"), this)),
      m_pDays(new CNumEdit(this)),
      m_pPension(new QCheckBox(QStringLiteral("Pensionsbezug"), this)) {
    setObjectName(QStringLiteral("CLsttabelleDlg"));
    setSizeGripEnabled(true);
    m_pMonatlich->setObjectName(QStringLiteral("monatlichRadio"));
    m_pJaehrlich->setObjectName(QStringLiteral("jaehrlichRadio"));
    m_pTage->setObjectName(QStringLiteral("tageRadio"));
    m_pDays->setObjectName(QStringLiteral("daysEdit"));
    m_pPension->setObjectName(QStringLiteral("pensionCheck"));
    m_pDays->Setup(kMonthDays, 3, 0, 0);
    m_pDays->setEnabled(false);
    m_pMonatlich->setChecked(true);
    m_pHiddenLabel->setText(QStringLiteral("1235"));

    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_pMonatlich);
    kinds->addWidget(m_pJaehrlich);
    kinds->addWidget(m_pTage);
    kinds->addWidget(m_pDays);
    const int row = Form().rowCount();
    Form().addLayout(kinds, row, 0, 1, 2);
    Form().addWidget(m_pPension, row + 1, 0, 1, 2);

    connect(m_pMonatlich, &QRadioButton::clicked, this, [this] { OnPeriodKind(kMonthDays); });
    connect(m_pJaehrlich, &QRadioButton::clicked, this, [this] { OnPeriodKind(kYearDays); });
    connect(m_pTage, &QRadioButton::clicked, this, [this] { OnPeriodKind(1); });
    connect(m_pPension, &QCheckBox::clicked, this, [this] {
        Compute();
        m_pDays->setEnabled(m_pTage->isChecked());
    });
    connect(m_pDays, &QLineEdit::textChanged, this, [this] { Compute(); });
}

int CLsttabelleDlg::Days() const {
    if (m_pJaehrlich->isChecked()) return kYearDays;
    if (m_pTage->isChecked()) return static_cast<int>(m_pDays->value());
    return kMonthDays;
}

void CLsttabelleDlg::OnPeriodKind(int days) {
    m_pDays->setValue(days);
    Compute();
    m_pDays->setEnabled(m_pTage->isChecked());
}

void CLsttabelleDlg::Compute() {
    const double base = m_pAmount->value();
    const int days = Days();
    const int pension = m_pPension->isChecked() ? 1 : 0;
    const double with = m_calc.CalcEStTarif(base, days, pension, 1, 1);
    ShowResults(m_calc.CalcEStTarif(base, days, pension, 0, 1), with);
}

void CLsttabelleDlg::YearChosen(bool) { Compute(); }

void RunLsttabelleDlg(QWidget* parent, const CTarvCalc& calc) {
    CLsttabelleDlg dialog(calc, parent);
    dialog.exec();
}
