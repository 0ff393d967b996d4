#include "payroll_app/shell/CAdrSheet.h"

#include <QPushButton>

#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CDnPage.h"
#include "payroll_app/shell/CKinderPage.h"

CAdrSheet::CAdrSheet(QWidget* parent)
    : platform::ui::PropertySheet(QStringLiteral("Tarvenza - Dienstnehmerverwaltung"), parent),
      m_pAdrPage(new CAdrPage),
      m_pDnPage(new CDnPage),
      m_pKinderPage(new CKinderPage) {
    setObjectName(QStringLiteral("CAdrSheet"));
    m_pAdrPage->SetDnPage(m_pDnPage);
    m_pDnPage->SetAdrPage(m_pAdrPage);
    AddPage(m_pAdrPage);
    AddPage(m_pDnPage);
    m_pKinderPage->SetAdrPage(m_pAdrPage);
    AddPage(m_pKinderPage);
    // The payroll page is set up first, so that the address page can reset and load it.
    SetActivateAllPagesAtStart(true);
    SetStartPage(0);
    SetApplyButton(true);
}

bool CAdrSheet::RunModal(QWidget* parent) {
    CAdrSheet sheet(parent);
    sheet.exec();
    return sheet.IsChanged();
}

void CAdrSheet::OnInitDialog() {
    SetButtonText(QDialogButtonBox::Apply, QStringLiteral("Speichern"));
    SetButtonText(QDialogButtonBox::Cancel, QStringLiteral("Beenden"));
    m_bChecking = true;
    m_pAdrPage->Check();
}

void CAdrSheet::accept() {
    // The open child first, stored as OK stores the employee; a refused one keeps the sheet open.
    if (m_pKinderPage->IsCreated() && m_pKinderPage->HasChanges() && !m_pKinderPage->SaveChild()) return;
    if (m_pAdrPage->IsModified()) {
        if (!PressApply()) return;
        // The save left a fresh, empty employee on the page, which must not stop the closing.
        m_bChecking = false;
    }
    platform::ui::PropertySheet::accept();
}

void CAdrSheet::reject() {
    if (m_pKinderPage->IsCreated() && !m_pKinderPage->SaveOrDropChanges()) return;
    if (m_pAdrPage->IsCreated() && !m_pAdrPage->SaveOrDropChanges()) return;
    platform::ui::PropertySheet::reject();
}
