#pragma once

#include <string>

#include "payroll_app/payroll_input/SZAbfRules.h"
#include "payroll_app/payroll_input/SZPageFields.h"
#include "payroll_app/payroll_input/SZPageLinks.h"
#include "payroll_app/payroll_input/SZSheetPage.h"

class CDateEdit;
class CNumEdit;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QRadioButton;
class QSpinBox;

// The holiday-compensation page of the special-payments sheet: the days of untaken leave paid on
// exit and their amount from the monthly pay, split into current and special-payment parts, with
// the SV days they cover; before 2001 as settlement or compensation against the quarter base.
// Copies g_Calc's stored holiday-compensation fields into its working ones at initialisation and
// back on the sheet's OK; keeps the severance page's base amounts equal. Lives with the sheet.
class CSZErsatzPage : public SZSheetPage {
    Q_OBJECT
public:
    explicit CSZErsatzPage(const QString& caption = QStringLiteral("Url.Ersatzl."), QWidget* parent = nullptr);
    ~CSZErsatzPage() override;

    void SetLinks(SZPageLinks* links) { m_pLinks = links; }

    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    void OnClear() override;
    std::string CopyText() const override;

    // From the severance page.
    void ReceiveBase(const SZBaseAmounts& base);
    void ReceiveQuarter(double quarterBase);

    void Recompute();
    void OnJahresviertelButton();

    static constexpr int kHelpTopic = 620;

protected:
    int HelpTopic() const override { return kHelpTopic; }

private:
    void CreateControls();
    sz_fields::BaseFields BaseFields() const;
    ErsatzUnit Unit() const;
    int DaysAWeek() const;
    void ShowTreatment(bool newTreatment);
    void OnUnitClicked(ErsatzUnit unit);
    void OnChoiceClicked(QCheckBox* clicked, QCheckBox* other);
    void OnTotalFinished();
    void OnDaysAWeekFinished();
    void SetDaysAWeek(int days);
    void ShowDatesFromCalc();

    bool m_bInitialized = false;
    SZPageLinks* m_pLinks = nullptr;

    QRadioButton* m_pWerktage = nullptr;     // 5592
    QRadioButton* m_pArbeitstage = nullptr;  // 5615
    QRadioButton* m_pWochentage = nullptr;   // 5923
    CNumEdit* m_pTageProWoche = nullptr;     // 5726
    QSpinBox* m_pSpin = nullptr;             // 5924
    QCheckBox* m_pAbfindung = nullptr;       // 5590
    QCheckBox* m_pEntschaedigung = nullptr;  // 5591
    CDateEdit* m_pAustritt = nullptr;        // 5128
    CDateEdit* m_pUrlaubsjahr = nullptr;     // 17129
    CNumEdit* m_pAnspruch = nullptr;         // 1257
    CNumEdit* m_pRest = nullptr;             // 1258
    QCheckBox* m_pRundung = nullptr;         // 5925
    CNumEdit* m_pLfdBezug = nullptr;         // 1259
    CNumEdit* m_pSachbezug = nullptr;        // 5049
    CNumEdit* m_pUZ = nullptr;               // 1263
    CNumEdit* m_pUZ12 = nullptr;             // 1266
    CNumEdit* m_pWR = nullptr;               // 1264
    CNumEdit* m_pWR12 = nullptr;             // 1268
    CNumEdit* m_pSonstSZ = nullptr;          // 1265
    CNumEdit* m_pSonstSZ12 = nullptr;        // 1269
    CNumEdit* m_pUeberstunden = nullptr;     // 5050
    CNumEdit* m_pZulagen = nullptr;          // 1262
    CNumEdit* m_pJahresviertel = nullptr;    // 5424
    CNumEdit* m_pGesamt = nullptr;           // 1282
    CNumEdit* m_pLfd = nullptr;              // 1284
    CNumEdit* m_pDavonSz = nullptr;          // 1285
    CNumEdit* m_pSVTage = nullptr;           // 1260
    QLabel* m_pTageZeile = nullptr;          // 1011
};
