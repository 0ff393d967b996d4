#pragma once

#include "doc_reader/help_core/CQZIndexEntry.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The entries of the help index in document order: what the index pane shows as keywords and
// what every search runs over. The application owns one for the program's life; the index pane
// fills it, the search pane reads it.
class CQZIndexEntryList {
public:
    // Reads the index of the help database. When the database cannot be opened (its message has
    // been shown) the list stays as it was; otherwise it holds what the index document gives.
    // True when at least one entry was read.
    bool LoadFromDatabase();
    // Replaces the entries by every "Topic" of the index document (Windows-1252). A document
    // that does not parse leaves the list empty. True when at least one entry was read.
    bool LoadFromXml(std::string_view xml);

    void Add(CQZIndexEntry entry) { m_entries.push_back(std::move(entry)); }
    void Clear() { m_entries.clear(); }

    const std::vector<CQZIndexEntry>& GetEntries() const { return m_entries; }
    std::size_t GetCount() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    const CQZIndexEntry& operator[](std::size_t position) const { return m_entries[position]; }

private:
    std::vector<CQZIndexEntry> m_entries;
};
