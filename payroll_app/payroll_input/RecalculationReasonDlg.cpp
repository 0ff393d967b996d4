/*
 * Asks for the reason of a month's recalculation in a small modal dialog and hands it back as
 * trimmed text. The OK button follows the edit field, so a blank reason cannot be confirmed, and
 * the caller gets either a non-empty reason or nothing.
 */
#include "payroll_app/payroll_input/RecalculationReasonDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RecalculationReasonDlg::RecalculationReasonDlg(const std::string& month, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("recalculationReasonDlg"));
    setWindowTitle(QStringLiteral("Aufrollung"));
    auto* layout = new QVBoxLayout(this);
    // The month text is put into the label as UTF-8.
    auto* label = new QLabel(QString::fromUtf8("Grund der Aufrollung " + month + ":"), this);
    label->setObjectName(QStringLiteral("reasonLabel"));
    layout->addWidget(label);
    m_pReasonEdit = new QLineEdit(this);
    m_pReasonEdit->setObjectName(QStringLiteral("reasonEdit"));
    m_pReasonEdit->setMaxLength(200);
    label->setBuddy(m_pReasonEdit);
    layout->addWidget(m_pReasonEdit);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // Must start disabled here: textChanged does not fire for the field's initial empty text.
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(false);
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Trimming makes a reason of spaces alone count as empty.
    connect(m_pReasonEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());
    });
    setMinimumWidth(360);
}

std::string RecalculationReasonDlg::Reason() const { return m_pReasonEdit->text().trimmed().toStdString(); }

std::optional<std::string> AskRecalculationReason(const std::string& month, QWidget* parent) {
    RecalculationReasonDlg dialog(month, parent);
    // Cancelling, closing the window and an empty reason all give nullopt, so the caller has one
    // case to handle.
    if (dialog.exec() != QDialog::Accepted || dialog.Reason().empty()) return std::nullopt;
    return dialog.Reason();
}
