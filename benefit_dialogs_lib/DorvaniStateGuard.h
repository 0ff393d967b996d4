#pragma once

#include <memory>

namespace platform::ui {
class HelpViewer;
class MessagePresenter;
}  // namespace platform::ui

// Held by every export for the length of the call. The library carries its own copy of the
// message and help layers, which the program's set-up never reaches: while no presenter or viewer
// is installed in it, the guard installs the desktop ones and removes them again at the end.
class DorvaniStateGuard {
public:
    DorvaniStateGuard();
    ~DorvaniStateGuard();
    DorvaniStateGuard(const DorvaniStateGuard&) = delete;
    DorvaniStateGuard& operator=(const DorvaniStateGuard&) = delete;

    // Whether dialogs can be shown: the caller runs a widget application.
    static bool CanShowDialogs();

private:
    std::unique_ptr<platform::ui::MessagePresenter> m_pPresenter;
    std::unique_ptr<platform::ui::HelpViewer> m_pViewer;
};
