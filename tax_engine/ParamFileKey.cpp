#include "tax_engine/ParamFileKey.h"

#include <utility>

#include "platform/text/CodePage.h"

namespace {

// Latin-1 and Windows-1252 give the same byte for every printable Latin-1 character, so the
// Windows-1252 table converts the key.
bool toKeyBytes(std::string_view utf8Key, std::string& bytes) {
    bool lossy = false;
    bytes = platform::fromUtf8(utf8Key, platform::CodePage::Windows1252, &lossy);
    return !lossy && !bytes.empty();
}

std::string& keyInForce() {
    static std::string key = [] {
        std::string bytes;
        toKeyBytes(kDefaultParamFileKey, bytes);
        return bytes;
    }();
    return key;
}

}  // namespace

bool SetParamFileKey(std::string_view utf8Key) {
    std::string bytes;
    if (!toKeyBytes(utf8Key, bytes)) return false;
    keyInForce() = std::move(bytes);
    return true;
}

const std::string& ParamFileKeyBytes() { return keyInForce(); }
