#include "doc_reader/ui/CQZContentsEntry.h"

#include <utility>

CQZContentsEntry::CQZContentsEntry(QString pageFile) : m_pageFile(std::move(pageFile)) {}
