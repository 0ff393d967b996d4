#pragma once

#include "doc_reader/help_core/CQZIndexEntry.h"

#include <string>
#include <unordered_set>
#include <vector>

// The rows a search finds, in the order they were added: title, hint and page file of an index
// entry. A page is listed once; its first entry gives the row.
class CQZSearchResults {
public:
    struct Row {
        std::string title;
        std::string hint;
        std::string pageFile;
    };

    // False when a row for the entry's page file is there already (page files compare without
    // regard to letter case).
    bool AddResult(const CQZIndexEntry& entry);
    void RemoveAll();

    const std::vector<Row>& GetRows() const { return m_rows; }
    int GetCount() const { return static_cast<int>(m_rows.size()); }

private:
    std::vector<Row> m_rows;
    std::unordered_set<std::string> m_foldedPageFiles;
};
