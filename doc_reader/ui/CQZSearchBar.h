#pragma once

#include "doc_reader/help_core/CQZIndexEntryList.h"
#include "doc_reader/help_core/CQZIndexSearch.h"
#include "doc_reader/ui/CQZListCtrl.h"
#include "doc_reader/ui/QZFramedPane.h"

#include <functional>

// The pane "Suchen": the results of the reader's searches over the index entries, one row per
// page with the columns "Titel" and "Hinweis" and the page file in a hidden third column. Each
// search replaces the rows and returns how many it listed. Selecting a row asks for its page.
// The entry list must outlive the pane.
class CQZSearchBar : public QZFramedPane {
    Q_OBJECT
public:
    static constexpr int kPaneId = 32804;
    static constexpr int kBitmapId = 155;
    static constexpr int kPageColumn = 2;

    explicit CQZSearchBar(const CQZIndexEntryList& entries, QWidget* parent = nullptr);

    // The topics of an index key; a single one is not listed (the index pane shows it).
    int ShowIndexTopics(const QString& indexKey);
    // The search of the toolbar box.
    int QuickSearch(const QString& query);
    // The search of the dialog "Erweiterte Suche"; an empty scope means every chapter.
    int AdvancedSearch(const QString& query, const QString& scope, bool wholeWord);

    CQZListCtrl* GetList() const { return m_list; }

signals:
    void pageWanted(const QString& pageFile);

private:
    // Runs a search under the wait cursor and shows its rows, the list frozen meanwhile.
    int Refill(const std::function<void(const CQZIndexSearch&, CQZSearchResults&)>& search);
    // True when a row is selected and its page was asked for.
    bool OnResultSelected();

    const CQZIndexEntryList& m_entries;
    CQZListCtrl* m_list;
};
