#include "doc_reader/help_core/CQZTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> wordsOf(const std::string& text, std::string_view separators) {
    CQZTokenizer tokenizer(text, separators);
    std::vector<std::string> words;
    for (std::string word; tokenizer.NextToken(word);) words.push_back(word);
    std::string after = "unchanged";
    EXPECT_FALSE(tokenizer.NextToken(after)) << text;
    EXPECT_EQ(after, "") << text;
    return words;
}

}  // namespace

TEST(CQZTokenizer, SplitsQueriesAtTheTenSeparatorsOnly) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"comma", "lohn,steuer", {"lohn", "steuer"}},
        {"two blanks", "lohn  steuer", {"lohn", "steuer"}},
        {"separators around", " ;lohn+ ", {"lohn"}},
        {"every separator", "a,b;c+d[e]f{g}h(i)j k", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}},
        {"tab inside a word", "lohn\tsteuer", {"lohn\tsteuer"}},
        {"other punctuation", "lohn-steuer.a/b:c", {"lohn-steuer.a/b:c"}},
        {"umlauts kept whole", "über,ärger", {"über", "ärger"}},
        {"only separators", ",;+[]{}() ", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(wordsOf(c.text, CQZTokenizer::kQuerySeparators), c.words) << c.name;
}

TEST(CQZTokenizer, TakesAnySetOfSeparatorBytes) {
    EXPECT_EQ(wordsOf("a\tb c", "\t"), (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(wordsOf("a b", ""), (std::vector<std::string>{"a b"}));
    // A byte above 127 can separate too.
    EXPECT_EQ(wordsOf("a\xA7" "b", "\xA7"), (std::vector<std::string>{"a", "b"}));
}
