#include "doc_reader/help_core/CQZIndexSearch.h"

#include "doc_reader/help_core/CQZTokenizer.h"
#include "doc_reader/help_core/QZTextCase.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
    while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
    return text;
}

// Underscores typed by the user go; the blanks of the first quoted phrase become "_" so that the
// phrase stays one word; the quotes go.
std::string normalized(std::string_view lowerQuery) {
    std::string query;
    query.reserve(lowerQuery.size());
    for (const char c : lowerQuery) {
        if (c != '_') query += c;
    }
    const std::size_t open = query.find('"');
    const std::size_t close = open == std::string::npos ? open : query.find('"', open + 1);
    if (close != std::string::npos) std::replace(query.begin() + open + 1, query.begin() + close, ' ', '_');
    std::erase(query, '"');
    return query;
}

}  // namespace

std::vector<std::string> CQZIndexSearch::QueryWords(std::string_view query) {
    CQZTokenizer tokenizer(normalized(QZToLower(trimmed(query))), CQZTokenizer::kQuerySeparators);
    std::vector<std::string> words;
    for (std::string word; tokenizer.NextToken(word);) {
        std::replace(word.begin(), word.end(), '_', ' ');
        words.push_back(word);
    }
    return words;
}

int CQZIndexSearch::ShowIndexTopics(std::string_view indexKey, CQZSearchResults& results) const {
    results.RemoveAll();
    for (const CQZIndexEntry& entry : m_entries.GetEntries()) {
        if (!entry.m_isIndex) continue;
        const int order = QZCompareNoCase(entry.m_indexKey, indexKey);
        if (order > 0) break;
        if (order == 0) results.AddResult(entry);
    }
    if (results.GetCount() == 1) results.RemoveAll();
    return results.GetCount();
}

int CQZIndexSearch::QuickSearch(std::string_view query, CQZSearchResults& results) const {
    return Search(query, {}, false, results);
}

int CQZIndexSearch::AdvancedSearch(std::string_view query, std::string_view scope, bool wholeWord,
                                   CQZSearchResults& results) const {
    return Search(query, scope, wholeWord, results);
}

int CQZIndexSearch::Search(std::string_view query, std::string_view scope, bool wholeWord,
                           CQZSearchResults& results) const {
    results.RemoveAll();
    const std::vector<std::string> words = QueryWords(query);
    bool goOn = false;
    for (const CQZIndexEntry& entry : m_entries.GetEntries()) {
        for (const std::string& word : words) {
            const bool matches = wholeWord ? QZEqualNoCase(word, entry.m_indexKey)
                                           : entry.m_indexKey.find(word) != std::string::npos;
            if (!matches || (!scope.empty() && !QZEqualNoCase(entry.m_hint, scope))) continue;
            results.AddResult(entry);
            if (goOn || results.GetCount() <= kHitLimit) continue;
            const int answer =
                platform::ui::showMessage(kHitQuestion, platform::ui::MB_YESNO | platform::ui::MB_ICONEXCLAMATION);
            if (answer != platform::ui::IDYES) return results.GetCount();
            goOn = true;
        }
    }
    return results.GetCount();
}
