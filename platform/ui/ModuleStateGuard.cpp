#include "platform/ui/ModuleStateGuard.h"

#include "platform/ui/DesktopHelpViewer.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"

#include <QApplication>

namespace platform::ui {

ModuleStateGuard::ModuleStateGuard(const std::string& messageCaption) {
    if (!CanShowDialogs()) return;  // messages then go to the error output
    if (MessagePresenter* installed = setMessagePresenter(nullptr)) {
        setMessagePresenter(installed);
    } else {
        m_pPresenter = std::make_unique<WidgetMessagePresenter>(messageCaption);
        setMessagePresenter(m_pPresenter.get());
    }
    if (HelpViewer* installed = setHelpViewer(nullptr)) {
        setHelpViewer(installed);
    } else {
        m_pViewer = std::make_unique<DesktopHelpViewer>();
        setHelpViewer(m_pViewer.get());
    }
}

ModuleStateGuard::~ModuleStateGuard() {
    if (m_pPresenter) setMessagePresenter(nullptr);
    if (m_pViewer) setHelpViewer(nullptr);
}

bool ModuleStateGuard::CanShowDialogs() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace platform::ui
