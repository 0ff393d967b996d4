#pragma once

#include <memory>

#include "export_lib/Quembra.h"

namespace platform::ui {
class MessagePresenter;
}

namespace quembra {

// Held by every export for the length of the call. The library carries its own copy of the
// message layer, which the host's set-up never reaches: while no presenter is installed in it,
// the guard installs one (the host's handler when it set one, else Qt boxes titled "Quembra"
// when the caller runs a widget application) and removes it again at the end.
class QuembraStateGuard {
public:
    QuembraStateGuard();
    ~QuembraStateGuard();
    QuembraStateGuard(const QuembraStateGuard&) = delete;
    QuembraStateGuard& operator=(const QuembraStateGuard&) = delete;

    // Whether dialogs can be shown: the caller runs a widget application.
    static bool CanShowDialogs();
    // The host's handler for the calls that follow; nullptr returns to Qt boxes.
    static void SetMessageHandler(QmbMessageHandler handler, void* context);

private:
    std::unique_ptr<platform::ui::MessagePresenter> m_pPresenter;
};

}  // namespace quembra
