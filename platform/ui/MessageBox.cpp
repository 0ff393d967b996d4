#include "platform/ui/MessageBox.h"

#include <iostream>

namespace platform::ui {
namespace {
MessagePresenter* g_presenter = nullptr;
}

int MessageRequest::fallbackAnswer() const {
    switch (buttons()) {
    case MB_YESNO: return IDNO;
    case MB_YESNOCANCEL:
    case MB_OKCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

int showMessage(const std::string& text, unsigned style, const std::string& caption) {
    const MessageRequest request{text, caption, style};
    if (g_presenter) return g_presenter->present(request);
    std::cerr << (caption.empty() ? std::string("Meldung") : caption) << ": " << text << '\n';
    return request.fallbackAnswer();
}

MessagePresenter* setMessagePresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

ScriptedMessages::ScriptedMessages() : previous_(setMessagePresenter(this)) {}

ScriptedMessages::~ScriptedMessages() { setMessagePresenter(previous_); }

std::vector<std::string> ScriptedMessages::texts() const {
    std::vector<std::string> result;
    result.reserve(shown_.size());
    for (const auto& request : shown_) result.push_back(request.text);
    return result;
}

int ScriptedMessages::present(const MessageRequest& request) {
    shown_.push_back(request);
    if (answers_.empty()) return request.fallbackAnswer();
    const int answer = answers_.front();
    answers_.erase(answers_.begin());
    return answer;
}

}  // namespace platform::ui
