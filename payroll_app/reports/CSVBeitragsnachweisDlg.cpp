#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/ui/CCurrencyEdit.h"

namespace {

// The sick-note fee ended with 2006; the malus amounts with August 2009.
constexpr int kLastFeeYear = 2006;
constexpr int kLastMalusPeriod = 200908;

}  // namespace

CSVBeitragsnachweisDlg::CSVBeitragsnachweisDlg(int year, int month, QWidget* parent)
    : HelpKeyDialog(kHelpTopic, parent),
      m_pGebuehr(new CCurrencyEdit(this)),
      m_pMalusAng(new CCurrencyEdit(this)),
      m_pMalusArb(new CCurrencyEdit(this)),
      m_pMitAufrollung(new QCheckBox(QStringLiteral("Ausdruck nach Aufrollung aus Vormonaten"), this)) {
    setObjectName(QStringLiteral("CSVBeitragsnachweisDlg"));
    setWindowTitle(QStringLiteral("SV Beitragsnachweisung"));
    m_pGebuehr->setObjectName(QStringLiteral("gebuehrEdit"));
    m_pMalusAng->setObjectName(QStringLiteral("malusAngEdit"));
    m_pMalusArb->setObjectName(QStringLiteral("malusArbEdit"));
    m_pMitAufrollung->setObjectName(QStringLiteral("aufrollungCheck"));

    auto* frame = new QGroupBox(this);
    auto* form = new QGridLayout(frame);
    const struct {
        const char* label;
        CCurrencyEdit* field;
    } rows[] = {{"Krankenscheingebühr N99", m_pGebuehr},
                {"Malus N45 (Angestellter)", m_pMalusAng},
                {"Malus N35 (Arbeiter)", m_pMalusArb}};
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(QString::fromUtf8(r.label), frame);
        m_pLabels[row] = label;
        r.field->Setup(0, 9, 2);
        form->addWidget(label, row, 0);
        form->addWidget(r.field, row++, 1);
    }
    m_zeroText = m_pGebuehr->text();
    EnableForPeriod(year, month);
    form->addWidget(m_pMitAufrollung, row, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSVBeitragsnachweisDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
}

void CSVBeitragsnachweisDlg::EnableForPeriod(int year, int month) {
    const bool fee = year <= kLastFeeYear;
    const bool malus = year * 100 + month <= kLastMalusPeriod;
    const bool enabled[] = {fee, malus, malus};
    CCurrencyEdit* const fields[] = {m_pGebuehr, m_pMalusAng, m_pMalusArb};
    for (int i = 0; i < 3; ++i) {
        m_pLabels[i]->setEnabled(enabled[i]);
        fields[i]->setEnabled(enabled[i]);
    }
}

void CSVBeitragsnachweisDlg::Begin(int year, int month, bool withRecalculations) {
    EnableForPeriod(year, month);
    for (CCurrencyEdit* field : {m_pGebuehr, m_pMalusAng, m_pMalusArb}) {
        // Only a field that was typed into is set again: setting it measures its text anew.
        if (field->text() != m_zeroText) field->setValue(0);
    }
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    m_dKrankenscheingebuehr = m_dMalusAngestellte = m_dMalusArbeiter = 0;
    m_nMitAufrollung = withRecalculations ? 1 : 0;
}

void CSVBeitragsnachweisDlg::showEvent(QShowEvent* event) {
    m_pMitAufrollung->setChecked(m_nMitAufrollung != 0);
    HelpKeyDialog::showEvent(event);
}

void CSVBeitragsnachweisDlg::accept() {
    m_dKrankenscheingebuehr = m_pGebuehr->isEnabled() ? m_pGebuehr->GetDoubleValue() : 0;
    m_dMalusAngestellte = m_pMalusAng->isEnabled() ? m_pMalusAng->GetDoubleValue() : 0;
    m_dMalusArbeiter = m_pMalusArb->isEnabled() ? m_pMalusArb->GetDoubleValue() : 0;
    m_nMitAufrollung = m_pMitAufrollung->isChecked() ? 1 : 0;
    HelpKeyDialog::accept();
}
