#pragma once

#include "platform/ui/PropertySheet.h"

class CAdrPage;
class CDnPage;
class CKinderPage;
class QWidget;

// The modal employee master-data sheet: the address page and the payroll master-data page over
// the same row of g_AdrRs, and the page of the chosen employee's children. Lives for one run of the sheet; the opener reads IsChanged afterwards
// to know whether it must reload its employees.
class CAdrSheet : public platform::ui::PropertySheet {
    Q_OBJECT
public:
    explicit CAdrSheet(QWidget* parent = nullptr);

    // Runs the sheet; true when an employee was saved or deleted.
    static bool RunModal(QWidget* parent);

    void OnInitDialog() override;
    // OK saves the address page's changes first; a failed save keeps the sheet open.
    void accept() override;
    // "Beenden" (and the window's close button) asks about unsaved changes first.
    void reject() override;

    CAdrPage* AdrPage() const { return m_pAdrPage; }
    CDnPage* DnPage() const { return m_pDnPage; }
    CKinderPage* KinderPage() const { return m_pKinderPage; }

    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }
    // Set once the sheet has been set up: from then on the address page may not be left with
    // incomplete data.
    bool IsChecking() const { return m_bChecking; }
    void SetChecking(bool checking) { m_bChecking = checking; }

private:
    CAdrPage* m_pAdrPage = nullptr;
    CDnPage* m_pDnPage = nullptr;
    CKinderPage* m_pKinderPage = nullptr;
    bool m_bChanged = false;
    bool m_bChecking = false;
};
