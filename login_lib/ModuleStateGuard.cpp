#include "login_lib/ModuleStateGuard.h"

#include "platform/ui/DesktopHelpViewer.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"

#include <QApplication>

using namespace platform::ui;

ModuleStateGuard::ModuleStateGuard(const std::string& title) {
    if (!CanShowDialogs()) return;  // messages then go to the error output
    if (MessagePresenter* installed = setMessagePresenter(nullptr)) {
        setMessagePresenter(installed);
    } else {
        m_pPresenter = std::make_unique<WidgetMessagePresenter>(title + " - Meldung");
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
