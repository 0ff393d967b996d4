#include "payroll_app/core/ui/CReorgDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "payroll_app/core/ui/CCheckDlg.h"
#include "platform/ui/Help.h"

CReorgDlg::CReorgDlg(const QString& caption)
    : ProgressDialog(caption.isEmpty() ? QStringLiteral("Daten-Reorganisation ") : caption, 10) {
    layout()->addWidget(m_percent);
    addBar();
}

void CReorgDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    ProgressDialog::keyPressEvent(event);
}

void installProgressDialogs() {
    platform::ui::setProgressFactory(
        [](platform::ui::ProgressKind kind) -> std::unique_ptr<platform::ui::ProgressIndicator> {
            std::unique_ptr<ProgressDialog> dialog;
            if (kind == platform::ui::ProgressKind::Check) dialog = std::make_unique<CCheckDlg>();
            else dialog = std::make_unique<CReorgDlg>();
            if (!dialog->Create()) return nullptr;
            return dialog;
        });
}
