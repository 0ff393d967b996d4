#pragma once

#include "export_lib/Quembra.h"
#include "platform/ui/MessageBox.h"

namespace quembra {

// Passes the library's message boxes to the handler a host set with QmbSetMessageHandler.
class MessageHandlerPresenter : public platform::ui::MessagePresenter {
public:
    MessageHandlerPresenter(QmbMessageHandler handler, void* context);

    int present(const platform::ui::MessageRequest& request) override;

private:
    QmbMessageHandler m_Handler;
    void* m_pContext;
};

}  // namespace quembra
