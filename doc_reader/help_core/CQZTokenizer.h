#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

// Splits a text into words at separator bytes; runs of separators give no empty words. The test
// is on single bytes, which is safe for UTF-8 texts as long as the separators are ASCII.
class CQZTokenizer {
public:
    // The separators of every search query: comma, semicolon, plus, the brackets and the blank.
    // A tab is not one.
    static constexpr std::string_view kQuerySeparators = ",;+[]{}() ";

    CQZTokenizer(std::string_view text, std::string_view separators);

    // The next word; false (and an empty word) when none is left.
    bool NextToken(std::string& word);

private:
    std::string m_text;
    std::bitset<256> m_separators;
    std::size_t m_position = 0;
};
