#pragma once

#include <string>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/payroll_input/SZSheetPage.h"

class CNumEdit;
class CTarvCalc;
class QComboBox;

// The burden-percentage page of the special-payments sheet (periods up to 2000, in the place of
// the notice-compensation and settlement pages): the wage-tax base and tax of the last full year
// of service and the notice compensation give the percentage of § 67 (8) a EStG. The year's
// tariff and allowances come from a copy of g_Calc set to that year, so g_Calc's own period never
// moves; g_Calc receives the percentage's inputs and result, and the stored inputs on OK. Lives
// with the sheet.
class CSZBelastProcPage : public SZSheetPage {
    Q_OBJECT
public:
    explicit CSZBelastProcPage(const QString& caption = QStringLiteral("Kündigungsent."), QWidget* parent = nullptr);
    ~CSZBelastProcPage() override;

    void OnInitDialog() override;
    void OnOK() override;
    void OnClear() override;
    // The page offers no summary.
    std::string CopyText() const override { return {}; }

    // The years of the box, newest first.
    static constexpr int kErstesJahr = calc_legal::kLastRuleYear;
    static constexpr int kLetztesJahr = 1996;

protected:
    // No menu of its own.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateControls();
    // The selected last full year; 0 when none is.
    int SelectedYear() const;
    // g_Calc with the selected year's rules.
    CTarvCalc YearCalc() const;
    void ApplyMonthlyBase(CTarvCalc& year);
    void ApplyYearlyBase(CTarvCalc& year);
    void ApplyMonthlyTax();
    void Compute(bool show);

    void OnYearChosen();
    void OnMonthlyBase();
    void OnYearlyBase();
    void OnMonthlyTax();

    bool m_bInitialized = false;

    QComboBox* m_pJahr = nullptr;          // 5133
    CNumEdit* m_pBemMonat = nullptr;       // 5161
    CNumEdit* m_pLStMonat = nullptr;       // 5163
    CNumEdit* m_pBemJahr = nullptr;        // 5151
    CNumEdit* m_pLStJahr = nullptr;        // 5152
    CNumEdit* m_pKueent = nullptr;         // 5153
    CNumEdit* m_pSZAnteil = nullptr;       // 5164
    CNumEdit* m_pTage = nullptr;           // 5155
    CNumEdit* m_pProzent = nullptr;        // 5154
};
