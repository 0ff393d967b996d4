#include "tools/help_db_builder/SourceText.h"

#include "platform/text/CodePage.h"

#include <stdexcept>

std::string ToWindows1252(std::string_view utf8, std::string_view what) {
    bool lossy = false;
    std::string text = platform::fromUtf8(utf8, platform::CodePage::Windows1252, &lossy);
    if (lossy) throw std::runtime_error(std::string(what) + ": not UTF-8 or not representable in Windows-1252");
    return text;
}
