#include "doc_reader/help_core/QZTextCase.h"

#include <gtest/gtest.h>

TEST(QZTextCase, LowerCasesDecodedLetters) {
    struct Case {
        std::string text, lower;
    };
    const Case cases[] = {
        {"Lohn STEUER", "lohn steuer"}, {"ÄÖÜ äöü ß", "äöü äöü ß"}, {"ŠŽŒŸ", "šžœÿ"},
        {"12,50 € [Á]", "12,50 € [á]"}, {"A\xC4" "Z\xFF", "a\xC4" "z\xFF"},  // bytes that are no UTF-8 stay
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QZToLower(c.text), c.lower) << c.text;
}

TEST(QZTextCase, ComparesWithoutRegardToLetterCase) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"Ärger", "ärger", 0},   {"LOHN", "lohn", 0},    {"lohn", "lohnsteuer", -1}, {"zulage", "ärger", -1},
        {"Zulage", "ärger", -1}, {"über", "Zulage", 1},  {"straße", "STRASSE", 1},    {"", "", 0},
        {"a", "", 1},            {"a\xC4", "A\xC4", 0},  {"\xC4", "\xE4", -1},
    };
    for (const Case& c : cases) {
        const int order = QZCompareNoCase(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(QZEqualNoCase(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
        EXPECT_EQ(QZFoldCase(c.a) == QZFoldCase(c.b), c.order == 0) << c.a << " / " << c.b;
    }
}
