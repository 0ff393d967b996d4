#include "doc_reader/ui/CQZHistoryEntry.h"

#include <utility>

CQZHistoryEntry::CQZHistoryEntry(QString locationName, QString url)
    : m_locationName(std::move(locationName)), m_url(std::move(url)) {}
