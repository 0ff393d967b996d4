#pragma once

#include "payroll_app/payroll_input/TaxTableDlg.h"

class QCheckBox;
class QRadioButton;

// "Lohnsteuerrechner": the wage tax of a base for a month (30 days), a year (360) or a number of
// days, by the tariff of 2001 and earlier, without and with the sole-earner credit.
class CLsttabelleDlg : public TaxTableDlg {
    Q_OBJECT
public:
    CLsttabelleDlg(const CTarvCalc& calc, QWidget* parent = nullptr);

    // The days the results are for: 30, 360 or the days field.
    int Days() const;

protected:
    void Compute() override;
    void YearChosen(bool changed) override;

private:
    void OnPeriodKind(int days);

    QRadioButton* m_pMonatlich;   // 5135
    QRadioButton* m_pJaehrlich;   // 5133
    QRadioButton* m_pTage;        // 5137
    CNumEdit* m_pDays;            // 5625
    QCheckBox* m_pPension;        // 5195
};

void RunLsttabelleDlg(QWidget* parent, const CTarvCalc& calc);
