#include "export_lib/ConverterMessageBoxAdapter.h"

#include "platform/ui/MessageBox.h"

namespace quembra {

int ConverterMessageBoxAdapter::show(const std::string& text, const std::string& title, unsigned style) {
    return platform::ui::showMessage(text, style, title);
}

}  // namespace quembra
