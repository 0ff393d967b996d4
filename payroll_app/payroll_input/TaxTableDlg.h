#pragma once

#include <QDialog>

#include "payroll_app/core/calc/CTarvCalc.h"

class CalcCommandHost;
class CNumEdit;
class QComboBox;
class QGridLayout;
class QLabel;

// What the income-tax and wage-tax tables of the schilling years share: the year box (2001 down
// to 1996), the amount, the two results without and with the sole-earner credit, "Beenden". They
// compute on their own copy of the calculator they were given, set to January 2001 when opened,
// so the program's period is not touched. Lives for one modal run.
class TaxTableDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFirstYear = 1996;
    static constexpr int kLastYear = 2001;

    const CTarvCalc& Calc() const { return m_calc; }

protected:
    TaxTableDlg(const CTarvCalc& calc, const char* title, const char* amountLabel, const char* withoutLabel,
                const char* withLabel, QWidget* parent);

    // Fills both results from the amount.
    virtual void Compute() = 0;
    // After a year was chosen; changed when it is not the year remembered before.
    virtual void YearChosen(bool changed) = 0;

    // The grid of labels and fields, for the rows of the derived table (after the amount's row).
    QGridLayout& Form() const { return *m_pForm; }
    void AddRow(const char* label, QWidget* field);
    void ShowResults(double without, double with);

    CTarvCalc m_calc;
    int m_nYear = kLastYear;
    QComboBox* m_pYearBox;      // 598
    CNumEdit* m_pAmount;        // 5425
    CNumEdit* m_pWithoutAvab;   // 5436
    CNumEdit* m_pWithAvab;      // 5431
    QLabel* m_pHiddenLabel;     // 5097

private:
    void OnYearChosen();

    QGridLayout* m_pForm;
    int m_nRows = 0;
};

// The burden-percentage command and the program's own tax tables for billing years up to 2001,
// handed to the main window; each runs on a copy of calc.
void ConnectCalcDialogs(CalcCommandHost& host, const CTarvCalc& calc);
