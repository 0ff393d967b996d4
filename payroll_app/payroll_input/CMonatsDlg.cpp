#include "payroll_app/payroll_input/CMonatsDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/Help.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/DialogButtons.h"
#include "platform/ui/FieldWidth.h"

CMonatsDlg::CMonatsDlg(QWidget* parent)
    : QDialog(parent), m_pMonatlich(new CNumEdit(this)), m_pJaehrlich(new CNumEdit(this)) {
    m_pMonatlich->setObjectName(QStringLiteral("monthlyEdit"));
    m_pJaehrlich->setObjectName(QStringLiteral("annualEdit"));
    // A month's value up to 999.999,99; the annual one shows whatever twelve of them make.
    m_pMonatlich->Setup(0.0, 6, 2, 0);
    m_pJaehrlich->SetupDisplay(0.0, 2, false);
    connect(m_pMonatlich, &QLineEdit::textChanged, this, &CMonatsDlg::OnChangeMonatlich);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Monatlich"), m_pMonatlich);
    form->addRow(QStringLiteral("Jährlich"), m_pJaehrlich);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setWindowTitle(m_strTitle);
    // Two short fields: the caller's title may be wider than they are.
    platform::ui::keepTitleWhole(*this);
}

void CMonatsDlg::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        setWindowTitle(m_strTitle);
        // The annual value shows as the caller gave it, not as twelve rounded months.
        const QSignalBlocker quiet(m_pMonatlich);
        m_pMonatlich->setValue(m_dMonatswert);
        m_pJaehrlich->setValue(m_dJahreswert);
        m_pMonatlich->setFocus();
        m_pMonatlich->selectAll();
    }
    QDialog::showEvent(event);
}

void CMonatsDlg::OnChangeMonatlich() { m_pJaehrlich->setValue(RoundValue(m_pMonatlich->value() * 12, 2)); }

void CMonatsDlg::accept() {
    m_dMonatswert = m_pMonatlich->value();
    m_dJahreswert = m_pJaehrlich->value();
    QDialog::accept();
}

void CMonatsDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}
