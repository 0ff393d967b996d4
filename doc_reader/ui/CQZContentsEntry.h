#pragma once

#include <QString>

// A page of the contents tree: the file its item opens.
class CQZContentsEntry {
public:
    explicit CQZContentsEntry(QString pageFile);
    virtual ~CQZContentsEntry() = default;
    CQZContentsEntry(const CQZContentsEntry&) = default;
    CQZContentsEntry& operator=(const CQZContentsEntry&) = default;

    const QString& GetPageFile() const { return m_pageFile; }

private:
    QString m_pageFile;
};
