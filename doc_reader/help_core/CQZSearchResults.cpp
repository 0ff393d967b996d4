#include "doc_reader/help_core/CQZSearchResults.h"

#include "doc_reader/help_core/QZTextCase.h"

bool CQZSearchResults::AddResult(const CQZIndexEntry& entry) {
    if (!m_foldedPageFiles.insert(QZFoldCase(entry.m_pageFile)).second) return false;
    m_rows.push_back({entry.m_title, entry.m_hint, entry.m_pageFile});
    return true;
}

void CQZSearchResults::RemoveAll() {
    m_rows.clear();
    m_foldedPageFiles.clear();
}
