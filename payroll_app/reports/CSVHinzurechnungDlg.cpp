#include "payroll_app/reports/CSVHinzurechnungDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CCurrencyEdit.h"

namespace {

// No e-card fee is charged for these symbols (marginal employment, flat-rate levies and the like).
constexpr std::array<int, 7> kNoECardSymbols = {10, 11, 169, 170, 171, 172, 200};
constexpr int kFirstECardYear = 2005;
constexpr int kECardMonth = 11;
constexpr int kECardFromDay = 15;
constexpr int kMaxECards = 2;
constexpr int kFirstLevyYear = 2013;

CCurrencyEdit* AmountField(QWidget* parent, const char* name) {
    auto* field = new CCurrencyEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

}  // namespace

CSVHinzurechnungDlg::CSVHinzurechnungDlg(const CTarvCalc& calc, QWidget* parent)
    : QDialog(parent),
      m_calc(calc),
      m_pTrinkgeld(AmountField(this, "trinkgeldEdit")),
      m_pZukunft(AmountField(this, "zukunftEdit")),
      m_pAltersteilzeit(AmountField(this, "altersteilzeitEdit")),
      m_peCardBetrag(AmountField(this, "eCardBetragEdit")),
      m_pAvBemessung(AmountField(this, "avBemessungEdit")),
      m_pAvBemessungSz(AmountField(this, "avBemessungSzEdit")),
      m_pAnzahl(AmountField(this, "eCardAnzahlEdit")),
      m_pAufloesung(new QCheckBox(QStringLiteral("Auflösungsabgabe"), this)) {
    setObjectName(QStringLiteral("CSVHinzurechnungDlg"));
    setWindowTitle(QStringLiteral("SV - Hinzurechnung"));
    m_pAufloesung->setObjectName(QStringLiteral("aufloesungCheck"));

    auto* frame = new QGroupBox(this);
    auto* form = new QGridLayout(frame);
    int row = 0;
    const auto add = [&](const char* label, QWidget* field) {
        form->addWidget(new QLabel(QString::fromUtf8(label), frame), row, 0);
        form->addWidget(field, row++, 1, 1, 2);
    };
    add("Trinkgeldpauschale", m_pTrinkgeld);
    add("SV pflichtige Zukunftssicherung", m_pZukunft);
    add("SV Bem. Erhöhung für Altersteilzeit", m_pAltersteilzeit);
    add("Erhöhung AV Bemessung laufend", m_pAvBemessung);
    add("Erhöhung AV Bemessung SZ", m_pAvBemessungSz);
    form->addWidget(new QLabel(QStringLiteral("Service Entgelt e-Card Anzahl:"), frame), row, 0);
    form->addWidget(m_pAnzahl, row, 1);
    form->addWidget(m_peCardBetrag, row++, 2);
    form->addWidget(m_pAufloesung, row, 0, 1, 3);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Beenden"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSVHinzurechnungDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);

    // Only a typed count runs the rule; the field's own setValue sends no textEdited.
    connect(m_pAnzahl, &QLineEdit::textEdited, this, &CSVHinzurechnungDlg::ApplyECardRule);
}

void CSVHinzurechnungDlg::showEvent(QShowEvent* event) {
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CSVHinzurechnungDlg::OnInitDialog() {
    m_pTrinkgeld->Setup(m_dTrinkgeldpauschale, 9, 2);
    m_pZukunft->Setup(m_dZukunftssicherung, 9, 2);
    m_pAltersteilzeit->Setup(m_dAltersteilzeit, 9, 2);
    m_peCardBetrag->Setup(m_deCardBetrag, 2, 2);
    m_pAvBemessung->Setup(m_dAvBemessung, 9, 2);
    m_pAvBemessungSz->Setup(m_dAvBemessungSz, 9, 2);
    m_pAnzahl->Setup(m_neCardAnzahl, 1, 0);
    m_pAufloesung->setChecked(m_calc.N80Anzahl != 0);
    ApplyECardRule();
    if (m_bEmployeeChosen) m_pAnzahl->setEnabled(false);
    m_pAufloesung->setEnabled(m_calc.Jahr >= kFirstLevyYear);
}

void CSVHinzurechnungDlg::ApplyECardRule() {
    // The fee is due for those insured on 15 November: the billed days must hold it. A last
    // billed day of 0 stands for the month's last day.
    const bool lateInNovember = m_calc.Jahr >= kFirstECardYear && m_calc.Monat == kECardMonth &&
                                m_calc.Abrvon <= kECardFromDay &&
                                (m_calc.Abrbis == 0 || m_calc.Abrbis >= kECardFromDay);
    const bool excluded =
        std::find(kNoECardSymbols.begin(), kNoECardSymbols.end(), m_calc.SvSymbol) != kNoECardSymbols.end();
    const bool editable = lateInNovember && !excluded;
    m_pAnzahl->setEnabled(editable);
    if (excluded) {
        m_neCardAnzahl = 0;
        m_deCardBetrag = 0;
    } else if (editable) {
        m_neCardAnzahl = std::clamp(static_cast<int>(std::trunc(m_pAnzahl->GetDoubleValue())), 0, kMaxECards);
        m_deCardBetrag = RoundValue(m_neCardAnzahl * m_calc.eCardGebuehr, 2);
    }
    // A disabled field keeps the count and the stored amount it was given.
    m_pAnzahl->setValue(m_neCardAnzahl);
    m_peCardBetrag->setValue(m_deCardBetrag);
}

void CSVHinzurechnungDlg::accept() {
    m_dTrinkgeldpauschale = m_pTrinkgeld->GetDoubleValue();
    m_dZukunftssicherung = m_pZukunft->GetDoubleValue();
    m_dAltersteilzeit = m_pAltersteilzeit->GetDoubleValue();
    m_deCardBetrag = m_peCardBetrag->GetDoubleValue();
    m_dAvBemessung = m_pAvBemessung->GetDoubleValue();
    m_dAvBemessungSz = m_pAvBemessungSz->GetDoubleValue();
    m_neCardAnzahl = static_cast<int>(std::trunc(m_pAnzahl->GetDoubleValue()));
    m_bAufloesungsabgabe = m_pAufloesung->isChecked();
    QDialog::accept();
}

bool RunSVHinzurechnung(QWidget* parent, CTarvCalc& calc, bool employeeChosen) {
    CSVHinzurechnungDlg dialog(calc, parent);
    dialog.m_dTrinkgeldpauschale = calc.Trinkgeldpauschale;
    dialog.m_dZukunftssicherung = calc.Zukunftssicherung;
    dialog.m_dAltersteilzeit = calc.Altersteilzeit;
    dialog.m_deCardBetrag = calc.eCardBetrag;
    dialog.m_dAvBemessung = calc.AvBemessung;
    dialog.m_dAvBemessungSz = calc.AvBemessungSz;
    dialog.m_neCardAnzahl = calc.eCardAnzahl;
    dialog.m_bAufloesungsabgabe = calc.N80Anzahl != 0;
    dialog.m_bEmployeeChosen = employeeChosen;
    if (dialog.exec() != QDialog::Accepted) return false;
    calc.SetTrinkgeldpauschale(dialog.m_dTrinkgeldpauschale);
    calc.Zukunftssicherung = dialog.m_dZukunftssicherung;
    calc.Altersteilzeit = dialog.m_dAltersteilzeit;
    calc.eCardBetrag = dialog.m_deCardBetrag;
    calc.AvBemessung = dialog.m_dAvBemessung;
    calc.AvBemessungSz = dialog.m_dAvBemessungSz;
    calc.eCardAnzahl = dialog.m_neCardAnzahl;
    calc.N80Anzahl = dialog.m_bAufloesungsabgabe ? 1 : 0;
    return true;
}
