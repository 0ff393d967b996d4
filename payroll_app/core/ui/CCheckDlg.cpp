#include "payroll_app/core/ui/CCheckDlg.h"

#include <QLabel>
#include <QVBoxLayout>

CCheckDlg::CCheckDlg(const QString& caption)
    : ProgressDialog(caption.isEmpty() ? QStringLiteral("Tarvenza - Check") : caption, 2),
      m_status(new QLabel(this)) {
    layout()->addWidget(m_status);
    layout()->addWidget(m_percent);
    addBar();
}

void CCheckDlg::SetStatusText(const QString& text) { m_status->setText(text); }

QString CCheckDlg::statusText() const { return m_status->text(); }
