#pragma once

#include <memory>
#include <string>

namespace platform::ui {

class HelpViewer;
class MessagePresenter;

// Held by every export of a shared library that shows a dialog or touches the database, for the
// length of the call. The library carries its own copy of the message and help layer, which the
// program's set-up never reaches: while no presenter or viewer is installed in it, the guard
// installs the desktop ones (message boxes with the given caption) and removes them again at the
// end.
class ModuleStateGuard {
public:
    explicit ModuleStateGuard(const std::string& messageCaption);
    ~ModuleStateGuard();
    ModuleStateGuard(const ModuleStateGuard&) = delete;
    ModuleStateGuard& operator=(const ModuleStateGuard&) = delete;

    // Whether dialogs can be shown: the caller runs a widget application.
    static bool CanShowDialogs();

private:
    std::unique_ptr<MessagePresenter> m_pPresenter;
    std::unique_ptr<HelpViewer> m_pViewer;
};

}  // namespace platform::ui
