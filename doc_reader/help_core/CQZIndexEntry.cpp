#include "doc_reader/help_core/CQZIndexEntry.h"

#include <utility>

CQZIndexEntry::CQZIndexEntry(std::string indexKey, std::string keyword, std::string hint, std::string title,
                             std::string pageFile, bool isIndex)
    : m_indexKey(std::move(indexKey)),
      m_keyword(std::move(keyword)),
      m_hint(std::move(hint)),
      m_title(std::move(title)),
      m_pageFile(std::move(pageFile)),
      m_isIndex(isIndex) {}
