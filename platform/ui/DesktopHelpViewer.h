#pragma once

#include "platform/ui/Help.h"

namespace platform::ui {

// Hands a help file to the desktop's viewer for its type. The desktop cannot jump to a topic,
// so the file opens at its start.
class DesktopHelpViewer : public HelpViewer {
public:
    bool display(const HelpRequest& request) override;
};

}  // namespace platform::ui
