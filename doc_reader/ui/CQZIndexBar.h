#pragma once

#include "doc_reader/help_core/CQZIndexEntryList.h"
#include "doc_reader/ui/CQZTreeCtrl.h"
#include "doc_reader/ui/QZFramedPane.h"

#include <QPointer>

class CQZSearchBar;

// The pane "Index": the keywords of the help index as a flat list in index order. Each run of
// neighbouring index entries with the same keyword (letter case aside) is one item, showing the
// keyword of its first entry, image 0 for several topics and 1 for one, and keeping the position
// of its first entry. Selecting a keyword asks for the first topic's page and has the search
// pane list all topics of its index key. The pane loads the entry list it is given; the list
// must outlive the pane.
class CQZIndexBar : public QZFramedPane {
    Q_OBJECT
public:
    static constexpr int kPaneId = 32792;
    static constexpr int kBitmapId = 154;
    static constexpr int kSeveralTopics = 0;
    static constexpr int kOneTopic = 1;

    explicit CQZIndexBar(CQZIndexEntryList& entries, QWidget* parent = nullptr);

    // The pane that lists the topics of a selected keyword; none lists nothing.
    void SetSearchBar(CQZSearchBar* searchBar) { m_searchBar = searchBar; }

    // Loads the entry list from the help database; true when it read at least one entry.
    bool LoadIndex();
    // Loads the entry list, then shows its keywords. Without a database the tree shows the list
    // as it was.
    void FillIndex();

    CQZTreeCtrl* GetTree() const { return m_tree; }

signals:
    void pageWanted(const QString& pageFile);

private:
    void OnKeywordSelected();

    CQZIndexEntryList& m_entries;
    CQZTreeCtrl* m_tree;
    QPointer<CQZSearchBar> m_searchBar;
};
