#include "benefit_dialogs_lib/DorvaniStateGuard.h"

#include <QApplication>

#include "platform/ui/DesktopHelpViewer.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"

using namespace platform::ui;

DorvaniStateGuard::DorvaniStateGuard() {
    if (!CanShowDialogs()) return;
    if (MessagePresenter* installed = setMessagePresenter(nullptr)) {
        setMessagePresenter(installed);
    } else {
        m_pPresenter = std::make_unique<WidgetMessagePresenter>("Dorvani");
        setMessagePresenter(m_pPresenter.get());
    }
    if (HelpViewer* installed = setHelpViewer(nullptr)) {
        setHelpViewer(installed);
    } else {
        m_pViewer = std::make_unique<DesktopHelpViewer>();
        setHelpViewer(m_pViewer.get());
    }
}

DorvaniStateGuard::~DorvaniStateGuard() {
    if (m_pPresenter) setMessagePresenter(nullptr);
    if (m_pViewer) setHelpViewer(nullptr);
}

bool DorvaniStateGuard::CanShowDialogs() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
