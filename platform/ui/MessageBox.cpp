#include "platform/ui/MessageBox.h"
#include "platform/ui/HeldMessages.h"

#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {
MessagePresenter* g_presenter = nullptr;

// The HeldMessages alive on this thread and the messages they keep.
thread_local int t_holding = 0;
thread_local std::vector<MessageRequest> t_held;

int present(const MessageRequest& request) {
    if (g_presenter) return g_presenter->present(request);
    std::cerr << (request.caption.empty() ? std::string("Meldung") : request.caption) << ": " << request.text << '\n';
    return request.fallbackAnswer();
}
}  // namespace

int MessageRequest::fallbackAnswer() const {
    switch (buttons()) {
    case MB_YESNO: return IDNO;
    case MB_YESNOCANCEL:
    case MB_OKCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

int showMessage(const std::string& text, unsigned style, const std::string& caption) {
    MessageRequest request{text, caption, style};
    if (t_holding > 0 && request.buttons() == MB_OK) {
        const bool kept = std::any_of(t_held.begin(), t_held.end(),
                                      [&](const MessageRequest& held) { return held.text == request.text; });
        if (!kept) t_held.push_back(std::move(request));
        return IDOK;
    }
    return present(request);
}

HeldMessages::HeldMessages() { ++t_holding; }

HeldMessages::~HeldMessages() {
    if (--t_holding > 0) return;
    // Shown one by one; what a box's own handling shows meanwhile comes after them.
    std::vector<MessageRequest> held = std::exchange(t_held, {});
    for (const MessageRequest& request : held) {
        try {
            present(request);
        } catch (...) {
            // A box that cannot be shown is lost; the end of a scope throws nothing.
        }
    }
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
