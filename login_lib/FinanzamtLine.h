#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// One tax office of the list "Param/fatab.txt".
struct FinanzamtEntry {
    int number = 0;
    std::string name;  // UTF-8
};

// The longest name taken from the list; the column Finanzamt holds one character more.
inline constexpr std::size_t kFinanzamtNameLength = 49;

// Reads one line of the list: number ";" name ";" and, optionally, text that is ignored. The
// number is read from the start of the line (leading blanks and a sign allowed, up to the first
// other character; no digits give 0); the name is cut to its first 49 characters. Nothing for a
// line without ";", one that begins with ";", or one whose name is missing or empty.
std::optional<FinanzamtEntry> parseFinanzamtLine(std::string_view line);

}  // namespace pelmora
