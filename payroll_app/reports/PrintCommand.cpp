#include "payroll_app/reports/PrintCommand.h"

#include "platform/ui/MessageBox.h"

PrintCommand::~PrintCommand() { Finish(); }

bool PrintCommand::Finish() {
    if (m_bFinished) return m_bPrinted;
    m_bFinished = true;
    m_bPrinted = m_batch.finish();
    if (m_bPrinted) return true;
    if (!m_batch.cancelled()) {
        platform::ui::showMessage("Fehler beim Drucken", platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION,
                                  "Tarvenza - Drucken");
    }
    return false;
}
