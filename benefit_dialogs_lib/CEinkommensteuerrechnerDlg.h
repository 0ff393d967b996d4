#pragma once

#include "benefit_dialogs_lib/DorvaniDialog.h"
#include "benefit_dialogs_lib/TaxEngineSeam.h"

class CCurrencyEdit;
class QLabel;

// The income-tax calculator (template 30145): the income tax of an annual income by the tariff
// alone, shown without and with the sole-earner deduction. Each computation builds its own
// engine case and calculation object. Built for one call of QELShowEStrechnerModal.
class CEinkommensteuerrechnerDlg : public DorvaniDialog {
    Q_OBJECT
public:
    CEinkommensteuerrechnerDlg(int year, int month, dorvani::TaxRequest request = dorvani::RequestTaxFromEngine,
                               QWidget* parent = nullptr);
    ~CEinkommensteuerrechnerDlg() override;

    // The calculator has no copy command.
    QString ReportText() const override { return {}; }

    // Fills the Familienbonus Plus fields with the children the caller hands over and computes.
    void SetFamilienbonusKinder(const dorvani::FamilienbonusKinder& children);

private:
    void Compute();

    int m_nYear;
    int m_nMonth;
    dorvani::TaxRequest m_Request;
    CCurrencyEdit* m_pIncome = nullptr;
    CCurrencyEdit* m_pChildren = nullptr;
    CCurrencyEdit* m_pFaboUnder18 = nullptr;
    CCurrencyEdit* m_pFaboFrom18 = nullptr;
    QCheckBox* m_pFaboHalf = nullptr;
    QLabel* m_pWithoutAvab = nullptr;
    QLabel* m_pWithAvab = nullptr;
};
