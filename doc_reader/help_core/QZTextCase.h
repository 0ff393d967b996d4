#pragma once

#include <string>
#include <string_view>

// Letter case of the reader's decoded (UTF-8) texts, so that "Ä" and "ä" compare equal as "A"
// and "a" do. Bytes that are not valid UTF-8 stand for themselves and have no case.

// Every letter in lower case.
std::string QZToLower(std::string_view text);
// The form in which texts that differ only in letter case are equal.
std::string QZFoldCase(std::string_view text);
// <0, 0 or >0, letter case aside, character by character in code-point order.
int QZCompareNoCase(std::string_view a, std::string_view b);
inline bool QZEqualNoCase(std::string_view a, std::string_view b) { return QZCompareNoCase(a, b) == 0; }
