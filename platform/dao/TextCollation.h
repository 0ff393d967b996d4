#pragma once

#include <string_view>

// The order of text columns: case is ignored, as the old Jet files did; accented letters sort
// with their base letter (ä with a, ß as ss) and after it only when the words are otherwise
// equal, as German dictionaries sort. Texts differing only in case are equal; texts differing
// in an accent are not.

namespace platform::dao {

// The name under which every connection registers the order and text columns declare it.
inline constexpr const char* kGermanCollationName = "GERMAN_NOCASE";

// <0, 0 or >0 for two UTF-8 texts. Bytes that are not valid UTF-8 sort by their value.
int compareGermanText(std::string_view a, std::string_view b);

}  // namespace platform::dao
