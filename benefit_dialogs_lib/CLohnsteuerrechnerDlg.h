#pragma once

#include "benefit_dialogs_lib/DorvaniDialog.h"
#include "benefit_dialogs_lib/TaxEngineSeam.h"
#include "tax_engine/Ranvold.h"

class CCurrencyEdit;
class CExComboBox;
class QLabel;

// The wage-tax calculator (template 117): the wage tax of a base for a period, shown without and
// with the sole-earner deduction. It keeps one engine case and calculation object for its
// lifetime and sets every value again on each computation. Built for one call of
// QELShowLohnsteuerrechnerModal.
class CLohnsteuerrechnerDlg : public DorvaniDialog {
    Q_OBJECT
public:
    CLohnsteuerrechnerDlg(int year, int month, dorvani::TaxRequest request = dorvani::RequestTaxFromEngine,
                          QWidget* parent = nullptr);
    ~CLohnsteuerrechnerDlg() override;

    // The calculator has no copy command.
    QString ReportText() const override { return {}; }

    // Fills the Familienbonus Plus fields with the children the caller hands over and computes.
    void SetFamilienbonusKinder(const dorvani::FamilienbonusKinder& children);

private:
    void BuildControls();
    void PeriodType();
    void CommuterControls();
    void Compute();

    int m_nYear;
    int m_nMonth;
    dorvani::TaxRequest m_Request;
    CQELLohn m_Lohn;
    CQELBerechnung m_Berechnung;

    CCurrencyEdit* m_pBase = nullptr;
    CCurrencyEdit* m_pDays = nullptr;
    CCurrencyEdit* m_pAllowance = nullptr;
    CCurrencyEdit* m_pChildren = nullptr;
    CCurrencyEdit* m_pFaboUnder18 = nullptr;
    CCurrencyEdit* m_pFaboFrom18 = nullptr;
    QCheckBox* m_pFaboHalf = nullptr;
    CCurrencyEdit* m_pKm = nullptr;
    CExComboBox* m_pTrips = nullptr;
    QComboBox* m_pPeriod = nullptr;
    QCheckBox* m_pPension = nullptr;
    QLabel* m_pWithoutAvab = nullptr;
    QLabel* m_pWithAvab = nullptr;
};
