#include "export_lib/MessageHandlerPresenter.h"

#include <string>

#include "export_lib/QuembraMessages.h"

namespace quembra {

MessageHandlerPresenter::MessageHandlerPresenter(QmbMessageHandler handler, void* context)
    : m_Handler(handler), m_pContext(context) {}

int MessageHandlerPresenter::present(const platform::ui::MessageRequest& request) {
    const std::string caption = request.caption.empty() ? std::string(kMessageTitle) : request.caption;
    return m_Handler(request.text.c_str(), caption.c_str(), request.style, m_pContext);
}

}  // namespace quembra
