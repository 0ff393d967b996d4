#pragma once

#include <cstring>
#include <string>

#include "platform/text/CodePage.h"

// A text slot of the client record, which holds Windows-1252 bytes, as UTF-8.
template <std::size_t N>
std::string ClientRecordText(const char (&slot)[N]) {
    return platform::toUtf8(std::string(slot, strnlen(slot, N)), platform::CodePage::Windows1252);
}

// Writes UTF-8 text into a slot of the client record, cut to the slot less its final zero.
template <std::size_t N>
void SetClientRecordText(char (&slot)[N], const std::string& utf8) {
    const std::string bytes = platform::fromUtf8(utf8, platform::CodePage::Windows1252);
    const std::size_t length = std::min(bytes.size(), N - 1);
    std::memcpy(slot, bytes.data(), length);
    std::memset(slot + length, 0, N - length);
}
