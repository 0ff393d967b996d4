#pragma once

#include <string>
#include <string_view>

// Conversion between the single-byte code pages of outside files and records (Windows-1252,
// CP850) and the UTF-8 used everywhere inside the program.

namespace platform {

enum class CodePage { Windows1252, Cp850 };

// Every byte has a character, so decoding never fails.
std::string toUtf8(std::string_view bytes, CodePage page);

// Characters the code page lacks, and malformed UTF-8, become '?'. When lossy is given it is set
// to whether any such replacement happened.
std::string fromUtf8(std::string_view utf8, CodePage page, bool* lossy = nullptr);

// Appends the UTF-8 encoding of one code point.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace platform
