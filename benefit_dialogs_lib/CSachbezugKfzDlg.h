#pragma once

#include "benefit_dialogs_lib/DorvaniDialog.h"
#include "benefit_dialogs_lib/KfzBenefit.h"

class QComboBox;
class QGridLayout;

// The company-car benefit dialog (template 30031): the inputs of the car, its logbook and garage,
// two variants side by side before 2016 and the lower one taken; the arithmetic is
// dorvani::ComputeKfzBenefit. Built for one call of QELShowKfzModal.
class CSachbezugKfzDlg : public DorvaniDialog {
    Q_OBJECT
public:
    // year 0 stands for the current year (at most the last the rules know).
    CSachbezugKfzDlg(int year, int month, bool showTakeOver, QWidget* parent = nullptr);
    ~CSachbezugKfzDlg() override;

    double BenefitWageTax() const { return m_dBenefitLSt; }
    double BenefitSocialInsurance() const { return m_dBenefitSV; }
    // 0 until the dialog has computed.
    double NotionalCommutingCosts() const { return m_dNotionalCommutingCosts; }
    int Year() const { return m_nYear; }

    QString ReportText() const override;

private:
    void BuildControls(bool showTakeOver);
    CNumEdit& Input(QGridLayout& grid, int row, int labelId, const char* label, int id, int digits, int decimals);

    dorvani::KfzInput ReadInput() const;
    void ParameterStep();
    void Compute();
    void OnYearOrMonth();
    void OnPool();
    void SetPoolMode(bool pool);
    void ShowYearControls();

    int m_nYear;
    int m_nMonth;
    double m_dBenefitLSt = 0;
    double m_dBenefitSV = 0;
    double m_dNotionalCommutingCosts = 0;

    QComboBox* m_pYear = nullptr;
    QComboBox* m_pMonth = nullptr;
    QComboBox* m_pAcquisitionYear = nullptr;
    QComboBox* m_pAcquisitionMonth = nullptr;
};
