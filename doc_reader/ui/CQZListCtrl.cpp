#include "doc_reader/ui/CQZListCtrl.h"

#include "doc_reader/ui/QZImageStrip.h"

#include <utility>

CQZListCtrl::CQZListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(false);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        const int index = GetSelectedIndex();
        if (index >= 0) emit itemSelected(index);
    });
}

bool CQZListCtrl::LoadImageList(int bitmapId) {
    std::optional<std::vector<QIcon>> images = LoadImageStrip(bitmapId);
    if (!images) return false;
    m_imageList = std::move(*images);
    for (int row = 0; row < topLevelItemCount(); ++row) topLevelItem(row)->setIcon(0, RowImage());
    return true;
}

int CQZListCtrl::InsertItem(const QStringList& texts) {
    auto* item = new QTreeWidgetItem(texts);
    item->setIcon(0, RowImage());
    addTopLevelItem(item);
    return indexOfTopLevelItem(item);
}

int CQZListCtrl::FindItem(const QString& text, int column, bool select) {
    if (column < 0 || column >= columnCount()) return -1;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        if (item->text(column).compare(text, Qt::CaseInsensitive) != 0) continue;
        if (select) {
            setCurrentItem(item);
            scrollToItem(item, QAbstractItemView::EnsureVisible);
        }
        return row;
    }
    return -1;
}

int CQZListCtrl::GetSelectedIndex() const {
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected()) return row;
    }
    return -1;
}

QIcon CQZListCtrl::RowImage() const { return m_imageList.empty() ? QIcon() : m_imageList.front(); }
