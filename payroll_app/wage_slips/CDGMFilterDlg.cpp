/*
 * Shows a modal dialog that edits a filter: a value kind, a comparison, one or two bounds and a
 * selected-rows switch. The controls start from the defaults in m_choice, and only accept() writes
 * them back, so the choice keeps its defaults if the dialog is left any other way.
 */
#include "payroll_app/wage_slips/CDGMFilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/ui/CNumEdit.h"
#include "shared/ui/DialogButtons.h"

CDGMFilterDlg::CDGMFilterDlg(QWidget* parent)
    : QDialog(parent),
      m_pKind(new QComboBox(this)),
      m_pComparison(new QComboBox(this)),
      m_pFrom(new CNumEdit(this)),
      m_pTo(new CNumEdit(this)),
      m_pToLabel(new QLabel(QStringLiteral("bis"), this)),
      m_pOnlySelected(new QCheckBox(QStringLiteral("Nur die Dienstnehmer anzeigen die ausgewählt wurden"), this)) {
    setWindowTitle(QStringLiteral("Auswahl - Filter"));
    setObjectName(QStringLiteral("CDGMFilterDlg"));
    // The position of an entry is the stored kind, so a new entry in the middle would shift the
    // codes after it. The default kind 1 preselects "Hinzurechnung gesamt".
    m_pKind->addItems({QStringLiteral("Bemessung alt"), QStringLiteral("Hinzurechnung gesamt"),
                       QStringLiteral("Hinzurechnung 1"), QStringLiteral("Hinzurechnung 2"),
                       QStringLiteral("Sachbezug gesamt"), QStringLiteral("Sachbezug"), QStringLiteral("KFZ"),
                       QStringLiteral("Wohnung"), QStringLiteral("Bemessung neu")});
    m_pKind->setCurrentIndex(m_choice.kind);
    // Same order as the Comparison enum: "Bereich" sits at index 3, which is Range.
    m_pComparison->addItems({QStringLiteral("größer gleich"), QStringLiteral("kleiner gleich"),
                             QStringLiteral("gleich"), QStringLiteral("Bereich")});
    m_pComparison->setCurrentIndex(m_choice.comparison);
    m_pFrom->Setup(m_choice.from, 9, 2, 0);
    m_pTo->Setup(m_choice.to, 9, 2, 0);
    m_pOnlySelected->setChecked(m_choice.onlySelected);

    auto* grid = new QGridLayout;
    grid->addWidget(m_pKind, 0, 0, 1, 2);
    grid->addWidget(m_pComparison, 0, 2, 1, 2);
    grid->addWidget(m_pFrom, 1, 0, 1, 2);
    grid->addWidget(m_pToLabel, 1, 2);
    grid->addWidget(m_pTo, 1, 3);
    grid->addWidget(m_pOnlySelected, 2, 0, 1, 4);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Beenden"));

    auto* layout = new QVBoxLayout(this);
    // The grid was made without a parent; adding it here hands its ownership to the dialog's
    // layout.
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(m_pComparison, &QComboBox::currentIndexChanged, this, &CDGMFilterDlg::OnComparisonChange);
    // The index was set before the connection existed, so the enabled state needs this first call;
    // otherwise the upper bound would start enabled under "größer gleich".
    OnComparisonChange();
}

// The upper bound only counts for a range.
void CDGMFilterDlg::OnComparisonChange() {
    const bool range = m_pComparison->currentIndex() == Range;
    m_pTo->setEnabled(range);
    m_pToLabel->setEnabled(range);
}

void CDGMFilterDlg::accept() {
    m_choice.comparison = m_pComparison->currentIndex();
    m_choice.kind = m_pKind->currentIndex();
    m_choice.onlySelected = m_pOnlySelected->isChecked();
    m_choice.from = m_pFrom->value();
    // Stored even while the field is disabled, so it means something only when comparison is
    // Range.
    m_choice.to = m_pTo->value();
    QDialog::accept();
}
