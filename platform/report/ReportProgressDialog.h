#pragma once

#include <QDialog>

class QLabel;

namespace platform::report {

// The box that stands while a report prints, titled with the report's name, with "Abbrechen" to
// end the print. Modeless: the print goes on beneath it and asks Cancelled() between its steps.
class ReportProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportProgressDialog(const QString& title, QWidget* parent = nullptr);

    // The rows handed over so far, for the user to see the print move.
    void SetRows(int rows);
    bool Cancelled() const { return m_bCancelled; }

protected:
    void reject() override;

private:
    QLabel* m_pStatus;
    bool m_bCancelled = false;
};

}  // namespace platform::report
