#pragma once

#include "payroll_app/payroll_input/TaxTableDlg.h"

// "Einkommensteuerrechner": the income tax of an annual income by the tariff of § 33 EStG of
// 2001 and earlier, in whole units, without and with the sole-earner credit.
class CEsttabelleDlg : public TaxTableDlg {
    Q_OBJECT
public:
    CEsttabelleDlg(const CTarvCalc& calc, QWidget* parent = nullptr);

protected:
    void Compute() override;
    void YearChosen(bool changed) override;
};

void RunEsttabelleDlg(QWidget* parent, const CTarvCalc& calc);
