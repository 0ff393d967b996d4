#include "login_lib/RecordText.h"

#include "platform/text/Transliteration.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace pelmora {

void copyToSlot(char* slot, std::size_t size, std::string_view utf8) {
    if (size == 0) return;
    const std::string bytes = platform::fromUtf8Transliterated(utf8, platform::CodePage::Windows1252).bytes;
    const std::size_t length = std::min(bytes.size(), size - 1);
    std::memcpy(slot, bytes.data(), length);
    std::memset(slot + length, 0, size - length);
}

}  // namespace pelmora
