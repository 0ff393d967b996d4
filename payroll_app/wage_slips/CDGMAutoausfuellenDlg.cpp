#include "payroll_app/wage_slips/CDGMAutoausfuellenDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/FieldWidth.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/DialogButtons.h"

CDGMAutoausfuellenDlg::CDGMAutoausfuellenDlg(int presetColumn, QWidget* parent)
    : QDialog(parent),
      m_pColumn(new QComboBox(this)),
      m_pAmount(new CNumEdit(this)),
      m_pAdd(new QCheckBox(QStringLiteral("Betrag addieren"), this)),
      m_pAll(new QRadioButton(QStringLiteral("alle Dienstnehmer"), this)),
      m_pSelected(new QRadioButton(QStringLiteral("nur ausgewählter Dienstnehmer"), this)),
      m_pNotSelected(new QRadioButton(QStringLiteral("nur nicht ausgewählter Dienstnehmer"), this)) {
    setWindowTitle(QStringLiteral("Import Lohnzettel - Autoausfüllen"));
    setObjectName(QStringLiteral("CDGMAutoausfuellenDlg"));
    m_pColumn->addItems({QStringLiteral("Hinzurechnung 1"), QStringLiteral("Hinzurechnung 2"),
                         QStringLiteral("Sachbezug"), QStringLiteral("KFZ"), QStringLiteral("Wohnung")});
    m_choice.column = presetColumn >= 0 && presetColumn < m_pColumn->count() ? presetColumn : 0;
    m_pColumn->setCurrentIndex(m_choice.column);
    m_pAmount->Setup(0, 9, 2, 0);
    m_pAll->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Spalte:"), m_pColumn);
    form->addRow(QStringLiteral("Betrag:"), m_pAmount);
    form->addRow(QString(), m_pAdd);
    auto* group = new QGroupBox(QStringLiteral("Betrag übertragen an"), this);
    auto* scope = new QVBoxLayout(group);
    scope->addWidget(m_pAll);
    scope->addWidget(m_pSelected);
    scope->addWidget(m_pNotSelected);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addWidget(buttons);
    platform::ui::keepTitleWhole(*this);
}

void CDGMAutoausfuellenDlg::accept() {
    m_choice.column = m_pColumn->currentIndex();
    m_choice.amount = m_pAmount->value();
    m_choice.add = m_pAdd->isChecked();
    m_choice.scope = m_pSelected->isChecked()      ? DGMAutofillChoice::Selected
                     : m_pNotSelected->isChecked() ? DGMAutofillChoice::NotSelected
                                                   : DGMAutofillChoice::All;
    QDialog::accept();
}
