#pragma once

#include <functional>
#include <optional>
#include <string>

#include "payroll_app/payroll_input/SZPageFields.h"
#include "payroll_app/payroll_input/SZPageLinks.h"
#include "payroll_app/payroll_input/SZSheetPage.h"

class CNumEdit;
class QKeyEvent;

// What the service-periods dialog hands back to the severance page.
struct SZDienstzeiten {
    double erhalteneAbfertigung = 0;
    double jahreBisher = 0;
    double jahreAktuell = 0;
};

// The severance page of the special-payments sheet: the monthly pay the statutory severance is
// measured by, the years of service, the statutory claim and the voluntary part. Reads g_Calc at
// its initialisation, writes it on the sheet's OK (the quarter base already when it is left) and
// keeps the holiday-compensation and social-plan pages' base amounts equal. Lives with the sheet.
class CSZAbfPage : public SZSheetPage {
    Q_OBJECT
public:
    // Runs the service-periods dialog modally; nothing when it was cancelled.
    using DienstzeitenRunner = std::function<std::optional<SZDienstzeiten>()>;

    explicit CSZAbfPage(const QString& caption = QStringLiteral("Abfertig."), QWidget* parent = nullptr);
    ~CSZAbfPage() override;

    void SetLinks(SZPageLinks* links) { m_pLinks = links; }
    void SetDienstzeitenRunner(DienstzeitenRunner runner) { m_runDienstzeiten = std::move(runner); }

    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    void OnClear() override;
    std::string CopyText() const override;

    // From the holiday-compensation page.
    void ReceiveBase(const SZBaseAmounts& base);
    void ReceiveQuarter(double quarterBase);

    void OnJahresviertelButton();
    void OnDienstzeitenButton();
    void OnSonstigeButton();

    static constexpr int kHelpTopic = 610;

protected:
    int HelpTopic() const override { return kHelpTopic; }

private:
    void CreateControls();
    sz_fields::BaseFields BaseFields() const;
    void Recompute();
    void ShowTwelfths();
    void ClaimFromMonthlyPay();

    bool m_bInitialized = false;
    SZPageLinks* m_pLinks = nullptr;
    DienstzeitenRunner m_runDienstzeiten;

    CNumEdit* m_pLfdBezug = nullptr;       // 1259
    CNumEdit* m_pSachbezug = nullptr;      // 5049
    CNumEdit* m_pUZ = nullptr;             // 1263
    CNumEdit* m_pUZ12 = nullptr;           // 1266
    CNumEdit* m_pWR = nullptr;             // 1264
    CNumEdit* m_pWR12 = nullptr;           // 1268
    CNumEdit* m_pSonstSZ = nullptr;        // 1265
    CNumEdit* m_pSonstSZ12 = nullptr;      // 1269
    CNumEdit* m_pUeberstunden = nullptr;   // 5050
    CNumEdit* m_pZulagen = nullptr;        // 1262
    CNumEdit* m_pProvision = nullptr;      // 1267
    CNumEdit* m_pAndererBezug = nullptr;   // 5425
    CNumEdit* m_pJahreAktuell = nullptr;   // 5706
    CNumEdit* m_pJahreBisher = nullptr;    // 5707
    CNumEdit* m_pErhalten = nullptr;       // 1271
    CNumEdit* m_pJahresviertel = nullptr;  // 5424
    CNumEdit* m_pMonatsentgelt = nullptr;  // 1272
    CNumEdit* m_pMonatsentgelte = nullptr; // 5135
    CNumEdit* m_pAnspruch = nullptr;       // 1274
    CNumEdit* m_pBezahlt = nullptr;        // 5450
};
