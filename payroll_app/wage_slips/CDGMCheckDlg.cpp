#include "payroll_app/wage_slips/CDGMCheckDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "shared/ui/CNumEdit.h"
#include "shared/ui/DialogButtons.h"

CDGMCheckDlg::CDGMCheckDlg(QWidget* parent)
    : QDialog(parent),
      m_pUnterzahlung(new QCheckBox(QStringLiteral("Unterzahlung ausweisen"), this)),
      m_pUeberzahlung(new QCheckBox(QStringLiteral("Überzahlungen ausweisen"), this)),
      m_pKulanz(new CNumEdit(this)) {
    setWindowTitle(QStringLiteral("L16 - Nachberechnung"));
    setObjectName(QStringLiteral("CDGMCheckDlg"));
    m_pUnterzahlung->setObjectName(QStringLiteral("unterzahlungBox"));
    m_pUeberzahlung->setObjectName(QStringLiteral("ueberzahlungBox"));
    m_pKulanz->setObjectName(QStringLiteral("kulanzEdit"));
    m_pUnterzahlung->setChecked(m_bUnterzahlung);
    m_pUeberzahlung->setChecked(m_bUeberzahlung);
    m_pKulanz->Setup(m_nKulanzbetrag, 9, 0, 0);

    auto* group = new QGroupBox(QStringLiteral("Differenzen Behandlung"), this);
    auto* boxes = new QVBoxLayout(group);
    boxes->addWidget(m_pUnterzahlung);
    boxes->addWidget(m_pUeberzahlung);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Kulanzbetrag ( ohne Dezimalstellen)"), m_pKulanz);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_pUnterzahlung, &QCheckBox::clicked, this, &CDGMCheckDlg::OnCheckBox);
    connect(m_pUeberzahlung, &QCheckBox::clicked, this, &CDGMCheckDlg::OnCheckBox);
}

void CDGMCheckDlg::StoreControls() {
    m_bUnterzahlung = m_pUnterzahlung->isChecked();
    m_bUeberzahlung = m_pUeberzahlung->isChecked();
    m_nKulanzbetrag = static_cast<int>(std::lround(m_pKulanz->value()));
}

// Without either box no slip could be listed.
void CDGMCheckDlg::OnCheckBox() {
    StoreControls();
    m_pOk->setEnabled(m_bUnterzahlung || m_bUeberzahlung);
}

void CDGMCheckDlg::accept() {
    StoreControls();
    QDialog::accept();
}
