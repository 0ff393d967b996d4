#pragma once

// How sure a legal figure of 2019 on is, as the law file of the project grades its sources:
// L law text, M the finance ministry or an SV carrier, J a professional journal, P a portal only,
// D derived by an official rule from sourced neighbours, O own knowledge (no source found). A row
// that holds from 2019 on opens its source with its marks in brackets, "[L] ..." or, where its
// figures differ in certainty, each mark once, "[M/D] ...", the text naming which figure has which.

#include <gtest/gtest.h>

#include <string_view>

namespace calc_test {

inline constexpr int kMarkedFrom = 201901;

inline bool HasCertaintyMark(std::string_view source) {
    constexpr std::string_view kMarks = "LMJPDO";
    const std::size_t close = source.find("] ");
    if (source.empty() || source.front() != '[' || close == std::string_view::npos || close + 2 >= source.size()) {
        return false;
    }
    const std::string_view marks = source.substr(1, close - 1);
    if (marks.size() % 2 == 0) return false;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const bool separator = i % 2 == 1;
        if (separator != (marks[i] == '/')) return false;
        if (!separator && (kMarks.find(marks[i]) == std::string_view::npos ||
                           marks.substr(0, i).find(marks[i]) != std::string_view::npos)) {
            return false;
        }
    }
    return true;
}

// Every row of a dated table names its source, and one that holds from 2019 on opens it with its
// marks. For tables whose rows have `from` and `source`.
template <typename Rows>
void ExpectSourcedRows(const Rows& rows) {
    for (const auto& row : rows) {
        EXPECT_FALSE(row.source.empty()) << row.from;
        if (row.from >= kMarkedFrom) {
            EXPECT_TRUE(HasCertaintyMark(row.source)) << row.from << ": " << row.source;
        }
    }
}

}  // namespace calc_test
