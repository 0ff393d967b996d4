#include "platform/report/ReportProgressDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/FieldWidth.h"

namespace platform::report {

ReportProgressDialog::ReportProgressDialog(const QString& title, QWidget* parent)
    : QDialog(parent), m_pStatus(new QLabel(QStringLiteral("Druckaufbereitung..."), this)) {
    setWindowTitle(title);
    m_pStatus->setObjectName(QStringLiteral("statusText"));
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &ReportProgressDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pStatus);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // The title names the report and the client: longer than the box's own texts.
    platform::ui::keepTitleWhole(*this);
}

void ReportProgressDialog::SetRows(int rows) { m_pStatus->setText(QStringLiteral("Zeile %1").arg(rows)); }

// Escape and the window's close button end the print as "Abbrechen" does.
void ReportProgressDialog::reject() {
    m_bCancelled = true;
    QDialog::reject();
}

}  // namespace platform::report
