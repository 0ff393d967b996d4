#pragma once

#include "benefit_dialogs_lib/DorvaniDialog.h"
#include "platform/text/DateTime.h"

class CDateEdit;

// The stock-option benefit dialog (template 30034): from a grant and an acquisition of shares,
// the favoured part, the tax-free reduction, the deferred benefit and what is taxed at
// acquisition; the arithmetic is dorvani::ComputeStockOption. A refused count or date goes back
// to the last accepted one. It hands nothing back; the user reads or copies the figures.
// Built for one call of QELShowStockOptionModal.
class CStockOptionDlg : public DorvaniDialog {
    Q_OBJECT
public:
    // year and flag are the caller's, kept but not used.
    CStockOptionDlg(int year, bool flag, QWidget* parent = nullptr);
    ~CStockOptionDlg() override;

    QString ReportText() const override;

private:
    void BuildControls();
    void GrantedCountCheck();
    void AcquiredCountCheck();
    void DateCheck(CDateEdit& changed);
    void Recompute();
    // The latest date of taxation, 31.12. of the year given.
    static QString DeferralText(int year);

    int m_nYear;
    bool m_bFlag;
    double m_LastGranted = 0;
    double m_LastAcquired = 0;
    platform::DateTime m_LastGrantDate;
    platform::DateTime m_LastAcquisitionDate;
    CDateEdit* m_pGrantDate = nullptr;
    CDateEdit* m_pAcquisitionDate = nullptr;
    QLabel* m_pDeferral = nullptr;
    QLabel* m_pReliefNote = nullptr;
};
