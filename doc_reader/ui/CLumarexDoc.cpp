#include "doc_reader/ui/CLumarexDoc.h"

CLumarexDoc::CLumarexDoc(QObject* parent) : QObject(parent) {}

CLumarexDoc::~CLumarexDoc() = default;

const CQZHistoryEntry* CLumarexDoc::AddHistory(const QString& locationName, const QString& url) {
    for (const auto& entry : m_history) {
        if (entry->GetLocationName() == locationName && entry->GetUrl() == url) return entry.get();
    }
    if (m_history.size() >= static_cast<std::size_t>(kMaxHistory)) m_history.pop_back();
    m_history.insert(m_history.begin(), std::make_unique<CQZHistoryEntry>(locationName, url));
    m_position = 0;
    return m_history.front().get();
}

const CQZHistoryEntry* CLumarexDoc::GetHistoryEntry(int index) const {
    if (index < 0 || index >= GetHistoryCount()) return nullptr;
    return m_history[static_cast<std::size_t>(index)].get();
}

void CLumarexDoc::SetPosition(int position) {
    if (position >= 0 && position < GetHistoryCount()) m_position = position;
}

void CLumarexDoc::SetTitle(const QString& title) {
    if (title == m_title) return;
    m_title = title;
    emit titleChanged(m_title);
}
