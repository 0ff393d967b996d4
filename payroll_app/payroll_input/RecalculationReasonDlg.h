#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QDialogButtonBox;
class QLineEdit;

// The reason of a recalculation, asked before the recalculated month is stored: the change log
// keeps it with every row the recalculation writes. "OK" only once a reason is typed; "Abbrechen"
// stores nothing.
class RecalculationReasonDlg : public QDialog {
    Q_OBJECT
public:
    // `month`: the month recalculated, as the question names it ("März 2018").
    RecalculationReasonDlg(const std::string& month, QWidget* parent);
    std::string Reason() const;

private:
    QLineEdit* m_pReasonEdit;
    QDialogButtonBox* m_pButtons;
};

// Runs the dialog modally: the reason typed, nothing after "Abbrechen".
std::optional<std::string> AskRecalculationReason(const std::string& month, QWidget* parent);
