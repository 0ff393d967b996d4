#include "payroll_app/payroll_input/CUeberSheet.h"

#include <QKeyEvent>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CMehrPage.h"
#include "payroll_app/payroll_input/CUeberPage.h"
#include "platform/ui/Help.h"

CUeberSheet::CUeberSheet(CTarvCalc& calc, QWidget* parent)
    : platform::ui::PropertySheet(QString::fromUtf8("Tarvenza - Überstunden/Mehrstunden"), parent),
      m_pUeberPage(new CUeberPage),
      m_pMehrPage(new CMehrPage) {
    setObjectName(QStringLiteral("CUeberSheet"));
    m_pUeberPage->SetCalc(calc);
    m_pMehrPage->SetCalc(calc);
    AddPage(m_pUeberPage);
    AddPage(m_pMehrPage);
}

void CUeberSheet::RunFor(QWidget* parent, CTarvCalc& calc) {
    const int previousHelp = g_nHelpContext;
    if (&calc == &g_Calc) g_nHelpContext = kMonthlyHelpContext;
    CUeberSheet sheet(calc, parent);
    sheet.exec();
    g_nHelpContext = previousHelp;
}

// F1 in the sheet is the sheet's help, not the main window's.
bool CUeberSheet::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return platform::ui::PropertySheet::event(event);
}

void CUeberSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    platform::ui::PropertySheet::keyPressEvent(event);
}
