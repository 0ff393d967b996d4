#pragma once

#include "payroll_app/core/ui/ProgressDialog.h"

// Progress of deleting an employee's rows across one table (the caller puts the table's name in
// the caption). F1 opens the program's help at the topic on data reorganisation.
class CReorgDlg : public ProgressDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 10;

    explicit CReorgDlg(const QString& caption = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Makes headless code's progress requests show these dialogs.
void installProgressDialogs();
