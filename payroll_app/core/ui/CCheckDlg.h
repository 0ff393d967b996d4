#pragma once

#include "payroll_app/core/ui/ProgressDialog.h"

// Progress of the start-up: opening the client database and checking and opening its tables,
// with a status line naming the current step.
class CCheckDlg : public ProgressDialog {
    Q_OBJECT
public:
    explicit CCheckDlg(const QString& caption = {});

    void SetStatusText(const QString& text);
    QString statusText() const;

private:
    QLabel* m_status;
};
