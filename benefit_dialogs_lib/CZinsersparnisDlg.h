#pragma once

#include "benefit_dialogs_lib/DorvaniDialog.h"

class QComboBox;
class QLineEdit;
class TSpread;

// The employer-loan interest-saving dialog (template 30033): the balance, repayment, rate and
// benefit of each month of one year in a 13 x 4 grid, the total in the last row; the arithmetic
// is dorvani::ComputeZinsersparnis. It hands nothing back; the user reads or copies the grid.
// Built for one call of QELShowDarlehenModal.
class CZinsersparnisDlg : public DorvaniDialog {
    Q_OBJECT
public:
    static constexpr int kGridColumns = 4;
    static constexpr int kTotalRow = 13;

    // year 0 or outside 2002-2018 stands for today's year, held to that range.
    explicit CZinsersparnisDlg(int year, QWidget* parent = nullptr);
    ~CZinsersparnisDlg() override;

    int Year() const;
    TSpread& Grid() const { return *m_pGrid; }

    QString ReportText() const override;

private:
    void BuildControls();
    void SetUpGrid();
    void RateCheck();
    // fromField: every month repays the field's repayment; else each month its grid cell.
    void Compute(bool fromField);
    void MonthChange();

    QComboBox* m_pYear = nullptr;
    QComboBox* m_pMonth = nullptr;
    QLineEdit* m_pEmployee = nullptr;
    TSpread* m_pGrid = nullptr;
};
