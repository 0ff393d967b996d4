#include "export_lib/QuembraStateGuard.h"

#include <QApplication>

#include <string>

#include "export_lib/MessageHandlerPresenter.h"
#include "export_lib/QuembraMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"

namespace quembra {
namespace {

QmbMessageHandler g_Handler = nullptr;
void* g_pHandlerContext = nullptr;

}  // namespace

QuembraStateGuard::QuembraStateGuard() {
    using platform::ui::setMessagePresenter;
    if (platform::ui::MessagePresenter* installed = setMessagePresenter(nullptr)) {
        setMessagePresenter(installed);
        return;
    }
    if (g_Handler) {
        m_pPresenter = std::make_unique<MessageHandlerPresenter>(g_Handler, g_pHandlerContext);
    } else if (CanShowDialogs()) {
        m_pPresenter = std::make_unique<platform::ui::WidgetMessagePresenter>(std::string(kMessageTitle));
    }
    // Without either, messages go to the error output and take the cautious answer.
    setMessagePresenter(m_pPresenter.get());
}

QuembraStateGuard::~QuembraStateGuard() {
    if (m_pPresenter) platform::ui::setMessagePresenter(nullptr);
}

bool QuembraStateGuard::CanShowDialogs() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void QuembraStateGuard::SetMessageHandler(QmbMessageHandler handler, void* context) {
    g_Handler = handler;
    g_pHandlerContext = context;
}

}  // namespace quembra
