#pragma once

#include <QDialog>

#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/payroll_input/AnnualAccountPlan.h"
#include "shared/db/LoadedRow.h"

class CExComboBox;
class CalcCommandHost;
class CNumEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Jahreslohnkontoerstellung": computes and stores the months of one employee's span in the
// year of the program's period in one step, for an employee of the table or a new one. Works on
// its own calculator, so the program's stays as it is, and stores through the program's record
// sets: the year's old months, a new employee's row and every month go in one transaction, all
// or nothing. Closes with OK after a run and leaves the employee's Id for the opener.
class CQELJahreskontoerstellungDlg : public QDialog {
    Q_OBJECT
public:
    // program: the program's calculator; its billing year is the year of the account.
    explicit CQELJahreskontoerstellungDlg(const CTarvCalc& program, QWidget* parent = nullptr);
    ~CQELJahreskontoerstellungDlg() override;

    // The employee the last run stored; -1 before one.
    long EmployeeId() const { return m_nEmployeeId; }
    const CTarvCalc& Calc() const { return m_calc; }
    const AnnualSpan& Span() const { return m_span; }

private:
    void BuildControls();
    void ConnectControls();
    void ResetCalc();
    // Fills the SV box with the symbols of the year and the client's symbols as the file holds them now.
    void RefillSvSymbolBox();
    void OnNew();
    void OnEmployeeChosen();
    // The list as the file holds it now and a new employee, after the chosen one was found gone.
    void ForgetDeletedEmployee();
    void OnPendler();
    void OnOeffentlich();
    void SetMasterDataEnabled(bool enabled);
    void RefillBands(bool large);
    void OnSpanChanged(QComboBox* changed);
    void ShowSpan();
    void OnFirstAndLast();
    void Refresh();
    // Months moved into the span and the sixths, from the amounts shown.
    void PlacePayments();
    AnnualAccountMasterData MasterData() const;
    void OnBerechnen();
    bool AddEmployeeRow(long& id);
    bool DeleteYear(long id);
    // Replaces the year of an employee of the table, as the clerk saw him and his year: an
    // employee or year another user changed meanwhile is replaced only after the clerk's Ja (Nein
    // shows him as he is now), an employee he deleted is named. TRUE when stored.
    bool ReplaceYear(long id, const std::vector<platform::dao::Value>& yearSeen);
    bool StoreMonths(long id);

    CTarvCalc m_calc;
    // The chosen employee's row as the dialog showed him.
    LoadedRow m_loadedEmployee;
    int m_nYear;
    AnnualSpan m_span;
    SpecialPayments m_payments{};
    long m_nEmployeeId = -1;
    std::string m_strSuchname;

    QComboBox* m_pEmployeeBox;           // 5307
    QLineEdit* m_pNameEdit;              // 5726
    QLineEdit* m_pPlzEdit;               // 5852
    QLineEdit* m_pOrtEdit;               // 5853
    CExComboBox* m_pSvSymbolBox;         // 5854
    CNumEdit* m_pLstFreiEdit;            // 5856
    QCheckBox* m_pAlleinverdienerCheck;  // 5855
    QCheckBox* m_pPendlerCheck;          // 5857
    QCheckBox* m_pOeffentlichCheck;      // 5858
    CExComboBox* m_pKilometerBox;        // 5860
    QLabel* m_pKilometerLabel;
    QCheckBox* m_pUBahnCheck;            // 5861
    QCheckBox* m_pBvKasseCheck;          // 5862
    QComboBox* m_pStartDayBox;           // 5864
    QComboBox* m_pStartMonthBox;         // 5865
    QComboBox* m_pEndDayBox;             // 5866
    QComboBox* m_pEndMonthBox;           // 5867
    QLabel* m_pStartYearLabel;           // 5868
    QLabel* m_pEndYearLabel;             // 5869
    CNumEdit* m_pMonthlyPayEdit;         // 5870
    CNumEdit* m_pFirstPayEdit;           // 5871
    CNumEdit* m_pLastPayEdit;            // 5874
    CNumEdit* m_pMonthlyBenefitsEdit;    // 5880
    CNumEdit* m_pFirstBenefitsEdit;      // 5881
    CNumEdit* m_pLastBenefitsEdit;       // 5882
    QComboBox* m_pMonthBoxes[3];         // 5872, 5873, 5878
    CNumEdit* m_pAmountEdits[3];         // 5875, 5876, 5879
    CNumEdit* m_pSixthEdits[3];          // 5877, 5892, 5893
    QPushButton* m_pNewButton;           // 5172
    QPushButton* m_pOkButton;            // 1 "Berechnen"
};

// The main window's runner of the dialog: its result (1 after a run) and the employee it stored.
int RunJahreskontoerstellungDlg(QWidget* parent, const CTarvCalc& program, long& employeeId);

// The annual account command, handed to the main window; the dialog reads calc's year when it opens.
void ConnectAnnualAccount(CalcCommandHost& host, const CTarvCalc& calc);
