#pragma once

#include "doc_reader/ui/CQZHistoryEntry.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// The reader's document: the pages shown so far, newest first, the position of the page being
// shown (Back and Forward move it), and the title the frame puts in its caption. History is
// kept in memory only; the view owns its document for its whole life.
class CLumarexDoc : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxHistory = 50;

    explicit CLumarexDoc(QObject* parent = nullptr);
    ~CLumarexDoc() override;

    // The entry that stands for this title and URL. One already held is returned as it is and
    // nothing moves; otherwise a new entry goes in front (the oldest leaves when 50 are held)
    // and the position becomes 0. Entries newer than the position are never cut away.
    const CQZHistoryEntry* AddHistory(const QString& locationName, const QString& url);

    int GetHistoryCount() const { return static_cast<int>(m_history.size()); }
    // nullptr outside 0 to count - 1.
    const CQZHistoryEntry* GetHistoryEntry(int index) const;
    int GetPosition() const { return m_position; }
    // Positions outside the history are ignored.
    void SetPosition(int position);

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

signals:
    void titleChanged(const QString& title);

private:
    std::vector<std::unique_ptr<CQZHistoryEntry>> m_history;
    int m_position = 0;
    QString m_title;
};
