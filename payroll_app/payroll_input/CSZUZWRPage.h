#pragma once

#include <optional>
#include <string>

#include "payroll_app/payroll_input/InputPageRules.h"
#include "payroll_app/payroll_input/SZSheetPage.h"
#include "payroll_app/payroll_input/SechstelRules.h"

class CNumEdit;
class ExactAmountEdit;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The holiday and Christmas pay page of the special-payments sheet: the month's special payments
// at the fixed rate, the annual sixth (worked out in the annual-sixth dialog behind the sixth
// field's button) and the values of earlier months the calculator needs for it, with two week
// displays. Reads g_Calc at its initialisation and writes it back on the sheet's OK. Lives with
// the sheet.
class CSZUZWRPage : public SZSheetPage {
    Q_OBJECT
public:
    explicit CSZUZWRPage(const QString& caption = QStringLiteral("UZ/WR"), QWidget* parent = nullptr);
    ~CSZUZWRPage() override;

    // The employee chosen on the input page, whose entry and exit dates the span starts with;
    // nullptr when none is chosen. Before the sheet is shown.
    void SetEmployee(const EmployeeMasterData* employee);
    bool HasEmployee() const { return m_employee.has_value(); }

    void OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;
    void OnClear() override;
    std::string CopyText() const override;

    // The annual-sixth button: the dialog, whose results fill the sixth and earlier-month fields.
    void OnSechstelButton();

    static constexpr int kHelpTopic = 650;
    static constexpr const char* kDefaultText = "SZ LSt u. SV als Sonderzahlung";

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    UZWRAmounts ReadAmounts() const;
    void OnTextFinished();
    void OnEarlierMonthsFinished();
    void OnSpanChanged();
    void ShowYearWeeks();
    void ShowErsatzSechstel();

    std::optional<EmployeeMasterData> m_employee;
    bool m_bInitialized = false;

    CNumEdit* m_pUrlaubsgeld = nullptr;           // 1273
    CNumEdit* m_pWeihnachtsremuneration = nullptr; // 1274
    QLineEdit* m_pText = nullptr;                 // 1275
    CNumEdit* m_pSonderzahlung = nullptr;         // 1276
    CNumEdit* m_pAltersteilzeit = nullptr;        // 5050
    CNumEdit* m_pEinmaligSVLfd = nullptr;         // 5464
    CNumEdit* m_pEinmaligSVFrei = nullptr;        // 5466
    CNumEdit* m_pPraemien = nullptr;              // 5468
    CNumEdit* m_pJahressechstel = nullptr;        // 5446
    CNumEdit* m_pErsatzSechstel = nullptr;        // 1280
    CNumEdit* m_pSZVormonate = nullptr;           // 5449
    CNumEdit* m_pUeberhangVormonate = nullptr;    // 5452
    CNumEdit* m_pSVBemessungVormonate = nullptr;  // 5456
    ExactAmountEdit* m_pSVBeitragSechstel = nullptr; // 5457
    QLabel* m_pSVBeitragLabel = nullptr;          // 5933
    CNumEdit* m_pJahrTage = nullptr;              // 5155
    CNumEdit* m_pJahrWochen = nullptr;            // 5180
    CNumEdit* m_pJahrRestTage = nullptr;          // 5181
    QDateEdit* m_pVon = nullptr;                  // 5829
    QDateEdit* m_pBis = nullptr;                  // 5128
    CNumEdit* m_pSpanTage = nullptr;              // 5182
    CNumEdit* m_pSpanWochen = nullptr;            // 5183
    CNumEdit* m_pSpanRestTage = nullptr;          // 5184
    QLabel* m_pJahrVon = nullptr;                 // 5830
    QLabel* m_pJahrBis = nullptr;                 // 5831
};
