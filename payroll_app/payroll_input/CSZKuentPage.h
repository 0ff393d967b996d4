#pragma once

#include <string>

#include "payroll_app/payroll_input/SZSheetPage.h"

class CNumEdit;

// The notice-compensation page of the special-payments sheet (periods from 2001): current and
// special-payment part, SV days and earlier bases in, the calculator's SV, tax-free fifth and
// wage-tax base out. Every recompute runs g_Calc's notice-compensation step; OK writes the
// whole block. Lives with the sheet.
class CSZKuentPage : public SZSheetPage {
    Q_OBJECT
public:
    explicit CSZKuentPage(const QString& caption = QStringLiteral("Kündigungsent."), QWidget* parent = nullptr);
    ~CSZKuentPage() override;

    void OnInitDialog() override;
    void OnOK() override;
    void OnClear() override;
    std::string CopyText() const override;

    void Recompute();

    static constexpr int kHelpTopic = 630;

protected:
    int HelpTopic() const override { return kHelpTopic; }

private:
    void CreateControls();

    bool m_bInitialized = false;

    CNumEdit* m_pLfd = nullptr;           // 1282
    CNumEdit* m_pSZ = nullptr;            // 5150
    CNumEdit* m_pBrutto = nullptr;        // 1285
    CNumEdit* m_pTage = nullptr;          // 1260
    CNumEdit* m_pVormonate = nullptr;     // 17151
    CNumEdit* m_pSVBem = nullptr;         // 17152
    CNumEdit* m_pSV = nullptr;            // 5157
    CNumEdit* m_pSVSZBem = nullptr;       // 17153
    CNumEdit* m_pSVSZ = nullptr;          // 5165
    CNumEdit* m_pGesamt = nullptr;        // 17154
    CNumEdit* m_pSVSumme = nullptr;       // 17155
    CNumEdit* m_pNetto = nullptr;         // 17156
    CNumEdit* m_pFrei = nullptr;          // 5018
    CNumEdit* m_pTarif = nullptr;         // 17158
};
