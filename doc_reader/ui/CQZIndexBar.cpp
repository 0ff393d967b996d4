#include "doc_reader/ui/CQZIndexBar.h"

#include "doc_reader/help_core/QZTextCase.h"
#include "doc_reader/ui/CQZSearchBar.h"

CQZIndexBar::CQZIndexBar(CQZIndexEntryList& entries, QWidget* parent)
    : QZFramedPane(parent), m_entries(entries), m_tree(new CQZTreeCtrl) {
    // Keywords are a flat list: no lines, no buttons.
    m_tree->setRootIsDecorated(false);
    SetControl(m_tree);
    m_tree->LoadImageList(kBitmapId);
    connect(m_tree, &CQZTreeCtrl::selectedItemChanged, this, &CQZIndexBar::OnKeywordSelected);
}

bool CQZIndexBar::LoadIndex() { return m_entries.LoadFromDatabase(); }

void CQZIndexBar::FillIndex() {
    LoadIndex();
    m_tree->clear();

    int runStart = -1;
    int runLength = 0;
    const auto addRun = [&] {
        if (runStart < 0) return;
        const std::string& keyword = m_entries[static_cast<std::size_t>(runStart)].m_keyword;
        if (keyword.empty()) return;
        QTreeWidgetItem* item =
            m_tree->InsertItem(QString::fromStdString(keyword), runLength > 1 ? kSeveralTopics : kOneTopic);
        CQZTreeCtrl::SetItemData(item, runStart);
    };
    // Entries outside the index neither start nor end a run.
    for (std::size_t position = 0; position < m_entries.GetCount(); ++position) {
        const CQZIndexEntry& entry = m_entries[position];
        if (!entry.m_isIndex) continue;
        if (runStart >= 0 &&
            QZEqualNoCase(entry.m_keyword, m_entries[static_cast<std::size_t>(runStart)].m_keyword)) {
            ++runLength;
            continue;
        }
        addRun();
        runStart = static_cast<int>(position);
        runLength = 1;
    }
    addRun();
}

void CQZIndexBar::OnKeywordSelected() {
    const QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item) return;
    const int position = CQZTreeCtrl::GetItemData(item);
    if (position < 0 || static_cast<std::size_t>(position) >= m_entries.GetCount()) return;
    // A copy: the list may be reloaded by whoever handles the signal.
    const CQZIndexEntry entry = m_entries[static_cast<std::size_t>(position)];
    emit pageWanted(QString::fromStdString(entry.m_pageFile));
    if (m_searchBar) m_searchBar->ShowIndexTopics(QString::fromStdString(entry.m_indexKey));
}
