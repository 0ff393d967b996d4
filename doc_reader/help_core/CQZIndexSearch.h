#pragma once

#include "doc_reader/help_core/CQZIndexEntryList.h"
#include "doc_reader/help_core/CQZSearchResults.h"

#include <string>
#include <string_view>
#include <vector>

// The reader's three searches over the index entries; each empties the results first and
// returns how many rows they then hold. They match the query against the entries' index keys,
// never against page texts.
//
// A query is lower-cased and trimmed, loses every "_", and the blanks inside its first pair of
// double quotes stay inside one word; then it is split at the query separators. An entry is
// listed when any word occurs in its index key, letter case counting (so keys are expected in
// lower case). Once more than 100 rows are listed, the user is asked whether to go on; any
// answer but Yes ends the search with the rows it has, Yes is not asked again in that search.
class CQZIndexSearch {
public:
    static constexpr int kHitLimit = 100;
    static constexpr const char* kHitQuestion = "Mehr als 100 Treffer gefunden! Wollen Sie weiter suchen? ";

    explicit CQZIndexSearch(const CQZIndexEntryList& entries) : m_entries(entries) {}

    // The index entries filed under the key (letter case aside), for a keyword of the index
    // tree. The walk ends at the first key that sorts after it: the index is sorted by key. A
    // single topic is removed again, since the index tree shows it already.
    int ShowIndexTopics(std::string_view indexKey, CQZSearchResults& results) const;
    // Every entry, index entry or not, whose key holds a word of the query.
    int QuickSearch(std::string_view query, CQZSearchResults& results) const;
    // As the quick search; with wholeWord a word must be the whole key (letter case aside), and
    // with a scope only entries whose hint is the scope (letter case aside) are listed.
    int AdvancedSearch(std::string_view query, std::string_view scope, bool wholeWord,
                       CQZSearchResults& results) const;

    // The words a query is searched for.
    static std::vector<std::string> QueryWords(std::string_view query);

private:
    int Search(std::string_view query, std::string_view scope, bool wholeWord, CQZSearchResults& results) const;

    const CQZIndexEntryList& m_entries;
};
