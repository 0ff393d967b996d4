#include "platform/ui/MessageBox.h"
#include "platform/ui/HeldMessages.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {
MessagePresenter* g_presenter = nullptr;

// The HeldMessages alive on this thread and the messages they keep.
thread_local int t_holding = 0;
// A kept message, or a question to ask in its turn.
struct Held {
    MessageRequest request;
    std::function<void()> ask;
};
thread_local std::vector<Held> t_held;

// Keeps a message or a question once for its text.
void hold(MessageRequest request, std::function<void()> ask) {
    const bool kept = std::any_of(t_held.begin(), t_held.end(),
                                  [&](const Held& held) { return held.request.text == request.text; });
    if (!kept) t_held.push_back({std::move(request), std::move(ask)});
}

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
        hold(std::move(request), {});
        return IDOK;
    }
    return present(request);
}

void askWhenReleased(const std::string& text, std::function<void()> ask) {
    if (t_holding > 0) {
        hold(MessageRequest{text, {}, MB_YESNO}, std::move(ask));
        return;
    }
    ask();
}

HeldMessages::HeldMessages() { ++t_holding; }

HeldMessages::~HeldMessages() {
    if (--t_holding > 0) return;
    // Shown one by one; what a box's own handling shows meanwhile comes after them.
    std::vector<Held> held = std::exchange(t_held, {});
    for (const Held& kept : held) {
        try {
            if (kept.ask) {
                kept.ask();
            } else {
                present(kept.request);
            }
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
