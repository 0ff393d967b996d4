#pragma once

#include <string>

// One topic of the help index: the key the searches match and group by, the keyword the index
// tree shows, the hint and title the search results show, and the page file to open. Texts are
// UTF-8, decoded from the index document. A new entry takes part in the index tree; one read
// from the document only when its "isIndex" is exactly "1".
class CQZIndexEntry {
public:
    CQZIndexEntry() = default;
    CQZIndexEntry(std::string indexKey, std::string keyword, std::string hint, std::string title, std::string pageFile,
                  bool isIndex);
    virtual ~CQZIndexEntry() = default;
    CQZIndexEntry(const CQZIndexEntry&) = default;
    CQZIndexEntry& operator=(const CQZIndexEntry&) = default;
    CQZIndexEntry(CQZIndexEntry&&) = default;
    CQZIndexEntry& operator=(CQZIndexEntry&&) = default;

    std::string m_indexKey;
    std::string m_keyword;
    std::string m_hint;
    std::string m_title;
    std::string m_pageFile;
    bool m_isIndex = true;
};
