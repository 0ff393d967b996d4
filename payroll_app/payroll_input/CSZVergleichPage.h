#pragma once

#include <string>

#include "payroll_app/payroll_input/SZSheetPage.h"

class CNumEdit;
class QCheckBox;
class QLabel;

// The settlement page of the special-payments sheet (periods from 2001): the settlement sum with
// its special-payment and SV-free parts, days and bases in; the calculator's SV, fixed-rate part,
// tax-free fifth, tariff base and the net out. In net-target mode it searches the sum for a wanted
// net. Every computation runs g_Calc's settlement step and its wage tax; OK writes the inputs.
// Lives with the sheet.
class CSZVergleichPage : public SZSheetPage {
    Q_OBJECT
public:
    explicit CSZVergleichPage(const QString& caption = QStringLiteral("Vergleich"), QWidget* parent = nullptr);
    ~CSZVergleichPage() override;

    void OnInitDialog() override;
    void OnOK() override;
    void OnClear() override;
    std::string CopyText() const override;

    void Recompute();
    void OnNettoClicked();
    void OnProzentClicked();

    static constexpr int kHelpTopic = 660;
    // The search for a wanted net gives up after this many rounds with the last sum reached.
    static constexpr int kMaxSuchRunden = 1000;

protected:
    int HelpTopic() const override { return kHelpTopic; }
    void BeforeCopy() override { Recompute(); }

private:
    // What the calculator gave for one sum; all 0 for a sum of 0 or less.
    struct Result {
        double svBem = 0, sv = 0, svSZBem = 0, svSZ = 0;
        double fix = 0, svFix = 0, svTarif = 0, frei = 0;
        double tarifBasis = 0, fixBasis = 0;
    };
    struct Split {
        double sz = 0, svFrei = 0;
    };

    void CreateControls();
    Split SplitOf(double sum) const;
    // The net of the sum and its parts; leaves the calculator's settlement as computed.
    double Compute(double sum, const Split& split);
    void ShowEnabling();

    bool m_bInitialized = false;
    // Days and bases of the last computation.
    int m_tage = 0;
    double m_verbraucht = 0, m_vormonate = 0;
    Result m_result;

    CNumEdit* m_pSumme = nullptr;        // 1282
    CNumEdit* m_pSZ = nullptr;           // 5150
    CNumEdit* m_pSVFrei = nullptr;       // 5151
    CNumEdit* m_pTage = nullptr;         // 1260
    CNumEdit* m_pVerbraucht = nullptr;   // 17155
    CNumEdit* m_pVormonate = nullptr;    // 17151
    CNumEdit* m_pSVBem = nullptr;        // 17152
    CNumEdit* m_pSV = nullptr;           // 5157
    CNumEdit* m_pSVSZBem = nullptr;      // 17153
    CNumEdit* m_pSVSZ = nullptr;         // 5165
    CNumEdit* m_pSummeGezeigt = nullptr; // 17154
    QCheckBox* m_pAnwartschaft = nullptr; // 5837
    CNumEdit* m_pFix = nullptr;          // 17157
    CNumEdit* m_pSVFix = nullptr;        // 5166
    CNumEdit* m_pFixBasis = nullptr;     // 17159
    CNumEdit* m_pZwischen = nullptr;     // 17156
    CNumEdit* m_pSVTarif = nullptr;      // 5167
    CNumEdit* m_pNachSV = nullptr;       // 5168
    CNumEdit* m_pFrei = nullptr;         // 5018
    CNumEdit* m_pTarif = nullptr;        // 17158
    QCheckBox* m_pNetto = nullptr;       // 5838
    CNumEdit* m_pNettoBetrag = nullptr;  // 17160
    QCheckBox* m_pProzent = nullptr;     // 5839
    CNumEdit* m_pProzentSZ = nullptr;    // 5169
    CNumEdit* m_pProzentFrei = nullptr;  // 5170
    QLabel* m_pLabelSZ = nullptr;        // 5931
    QLabel* m_pLabelFrei = nullptr;      // 5932
};
