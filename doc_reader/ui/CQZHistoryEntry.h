#pragma once

#include <QString>

// One page of the reader's navigation history: the title the page showed when it had been
// loaded, and the URL it was shown at.
class CQZHistoryEntry {
public:
    CQZHistoryEntry(QString locationName, QString url);
    virtual ~CQZHistoryEntry() = default;

    const QString& GetLocationName() const { return m_locationName; }
    const QString& GetUrl() const { return m_url; }

private:
    QString m_locationName;
    QString m_url;
};
