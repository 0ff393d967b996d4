#pragma once

#include <string>

#include "payroll_app/payroll_input/SZSheetPage.h"

class CNumEdit;

// The social-plan and pension-settlement page of the special-payments sheet, with the quarter
// base of § 67 (6) EStG that the severance and holiday-compensation pages share. Writes g_Calc on
// the sheet's OK, the quarter base already when the page is left; its clear resets the
// calculator's social-plan results at once. Lives with the sheet.
class CSZPensionabfPage : public SZSheetPage {
    Q_OBJECT
public:
    explicit CSZPensionabfPage(const QString& caption = QStringLiteral("Sozial/PensAbf."), QWidget* parent = nullptr);
    ~CSZPensionabfPage() override;

    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    void OnClear() override;
    std::string CopyText() const override;

    // From the severance and holiday-compensation pages.
    void ReceiveQuarter(double quarterBase);
    void OnJahresviertelButton();

    static constexpr int kHelpTopic = 640;

protected:
    int HelpTopic() const override { return kHelpTopic; }

private:
    bool m_bInitialized = false;

    CNumEdit* m_pSozialplan = nullptr;       // 5702
    CNumEdit* m_pPensionsabfindung = nullptr; // 5195
    CNumEdit* m_pJahresviertel = nullptr;    // 5705
};
