#pragma once

#include <string>

#include "payroll_app/payroll_input/SZSheetPage.h"

class CNumEdit;

// The construction-workers' fund page of the special-payments sheet (periods from 2010): a direct
// payment of holiday pay and holiday bonus through the fund, with its SV, employer levies and
// wage-tax days. Computes nothing; writes g_Calc when it is left and on the sheet's OK. Lives
// with the sheet.
class CSZBuakPage : public SZSheetPage {
    Q_OBJECT
public:
    explicit CSZBuakPage(const QString& caption = QStringLiteral("Buak"), QWidget* parent = nullptr);
    ~CSZBuakPage() override;

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;
    void OnClear() override;
    std::string CopyText() const override;

    static constexpr int kHelpTopic = 700;

protected:
    int HelpTopic() const override { return kHelpTopic; }

private:
    void Write();

    bool m_bInitialized = false;

    CNumEdit* m_pBezug = nullptr;     // 5703
    CNumEdit* m_pBezugSz = nullptr;   // 5928
    CNumEdit* m_pSvDn = nullptr;      // 5197
    CNumEdit* m_pSvDnSz = nullptr;    // 5929
    CNumEdit* m_pSvDg = nullptr;      // 5706
    CNumEdit* m_pSvDgSz = nullptr;    // 5930
    CNumEdit* m_pKommSt = nullptr;    // 5932
    CNumEdit* m_pDb = nullptr;        // 5934
    CNumEdit* m_pDz = nullptr;        // 5931
    CNumEdit* m_pLStTage = nullptr;   // 5196
};
