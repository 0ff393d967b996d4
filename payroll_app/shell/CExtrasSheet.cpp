#include "payroll_app/shell/CExtrasSheet.h"

#include <QKeyEvent>

#include "payroll_app/payroll_input/CAufwandPage.h"
#include "payroll_app/shell/COptionenPage.h"
#include "payroll_app/shell/CTextPage.h"
#include "payroll_app/shell/CVorgabePage.h"
#include "platform/ui/Help.h"

CExtrasSheet::CExtrasSheet(QWidget* parent)
    : platform::ui::PropertySheet(QStringLiteral("Tarvenza- Extras"), parent),
      m_pOptionenPage(new COptionenPage),
      m_pVorgabePage(new CVorgabePage),
      m_pTextPage(new CTextPage),
      m_pAufwandPage(new CAufwandPage) {
    setObjectName(QStringLiteral("CExtrasSheet"));
    AddPage(m_pOptionenPage);
    AddPage(m_pVorgabePage);
    AddPage(m_pTextPage);
    AddPage(m_pAufwandPage);
    SetApplyButton(true);
}

void CExtrasSheet::SetFirstPage(int page) { SetStartPage(page); }

void CExtrasSheet::SetTextTab(int tab) { m_pTextPage->SetCurrentTab(tab); }

bool CExtrasSheet::RunFor(QWidget* parent) {
    CExtrasSheet sheet(parent);
    return sheet.exec() == QDialog::Accepted;
}

// F1 in the sheet is the sheet's help, not the main window's.
bool CExtrasSheet::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return platform::ui::PropertySheet::event(event);
}

void CExtrasSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    platform::ui::PropertySheet::keyPressEvent(event);
}
