#pragma once

#include "benefit_dialogs_lib/DorvaniDialog.h"
#include "benefit_dialogs_lib/Nebenkosten.h"

class CExComboBox;
class QRadioButton;
class TSpread;

// The incidental wage-cost dialog (template 30012): for one SV symbol and one billing period,
// what a wage or salary costs the employer on top of the pay, in a locked 21 x 3 grid. The rates
// come from g_NebenkostenCalc, the arithmetic is dorvani::ComputeNebenkosten; the dialog stores
// nothing. Built for one call of QELShowNebenkostenModal.
class CNebenkostenDlg : public DorvaniDialog {
    Q_OBJECT
public:
    static constexpr int kGridRows = 21;
    static constexpr int kGridColumns = 3;

    // federalState 0 to 9 as the program's setting (0: DZ entered by hand, counted as 0 %).
    CNebenkostenDlg(int year, int month, int federalState, bool uBahn, QWidget* parent = nullptr);
    ~CNebenkostenDlg() override;

    TSpread& Grid() const { return *m_pGrid; }
    // The figures of the last recomputation.
    const dorvani::NebenkostenResult& Result() const { return m_Result; }

    QString ReportText() const override;

private:
    void BuildControls();
    void SetUpGrid();
    void WageDefault(bool monthly);
    void Recompute();
    bool IsEuro() const;

    int m_nYear;
    int m_nMonth;
    int m_nFederalState;
    bool m_bUBahn;
    double m_UBahnMonth = 0;  // the levy of the month, taken once at the start
    dorvani::NebenkostenResult m_Result;
    CExComboBox* m_pSymbol = nullptr;
    QRadioButton* m_pMonthly = nullptr;
    QRadioButton* m_pHourly = nullptr;
    TSpread* m_pGrid = nullptr;
};
