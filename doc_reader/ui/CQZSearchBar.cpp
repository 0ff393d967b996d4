#include "doc_reader/ui/CQZSearchBar.h"

#include "doc_reader/ui/QZWaitCursor.h"

#include <QHeaderView>

CQZSearchBar::CQZSearchBar(const CQZIndexEntryList& entries, QWidget* parent)
    : QZFramedPane(parent), m_entries(entries), m_list(new CQZListCtrl) {
    SetControl(m_list);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Titel"), QStringLiteral("Hinweis"), QString()});
    m_list->header()->setSectionsClickable(false);
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 500);
    m_list->setColumnWidth(1, 300);
    m_list->setColumnHidden(kPageColumn, true);
    m_list->LoadImageList(kBitmapId);
    connect(m_list, &CQZListCtrl::itemSelected, this, &CQZSearchBar::OnResultSelected);
}

int CQZSearchBar::ShowIndexTopics(const QString& indexKey) {
    const std::string key = indexKey.toStdString();
    return Refill([&](const CQZIndexSearch& search, CQZSearchResults& results) { search.ShowIndexTopics(key, results); });
}

int CQZSearchBar::QuickSearch(const QString& query) {
    const std::string text = query.toStdString();
    return Refill([&](const CQZIndexSearch& search, CQZSearchResults& results) { search.QuickSearch(text, results); });
}

int CQZSearchBar::AdvancedSearch(const QString& query, const QString& scope, bool wholeWord) {
    const std::string text = query.toStdString();
    const std::string chapter = scope.toStdString();
    return Refill([&](const CQZIndexSearch& search, CQZSearchResults& results) {
        search.AdvancedSearch(text, chapter, wholeWord, results);
    });
}

int CQZSearchBar::Refill(const std::function<void(const CQZIndexSearch&, CQZSearchResults&)>& search) {
    QZWaitCursor wait;
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    CQZSearchResults results;
    search(CQZIndexSearch(m_entries), results);
    for (const CQZSearchResults::Row& row : results.GetRows()) {
        m_list->InsertItem({QString::fromStdString(row.title), QString::fromStdString(row.hint),
                            QString::fromStdString(row.pageFile)});
    }
    m_list->setUpdatesEnabled(true);
    return m_list->topLevelItemCount();
}

bool CQZSearchBar::OnResultSelected() {
    const int row = m_list->GetSelectedIndex();
    if (row < 0) return false;
    emit pageWanted(m_list->topLevelItem(row)->text(kPageColumn));
    return true;
}
