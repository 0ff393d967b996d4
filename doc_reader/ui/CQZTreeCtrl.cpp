#include "doc_reader/ui/CQZTreeCtrl.h"

#include "doc_reader/ui/QZImageStrip.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

#include <utility>

namespace {

constexpr int kClosedChapter = 0;
constexpr int kOpenChapter = 1;

}  // namespace

CQZTreeCtrl::CQZTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    // A long topic in a narrow pane is scrolled to sideways, never cut.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CQZTreeCtrl::selectedItemChanged);
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { SwitchChapterImage(item, kClosedChapter, kOpenChapter); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { SwitchChapterImage(item, kOpenChapter, kClosedChapter); });
}

bool CQZTreeCtrl::LoadImageList(int bitmapId) {
    std::optional<std::vector<QIcon>> images = LoadImageStrip(bitmapId);
    if (!images) return false;
    m_imageList = std::move(*images);
    for (QTreeWidgetItemIterator it(this); *it; ++it) SetItemImage(*it, GetItemImage(*it));
    return true;
}

QTreeWidgetItem* CQZTreeCtrl::InsertItem(const QString& text, int image, QTreeWidgetItem* parent) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    if (parent) {
        parent->addChild(item);
    } else {
        addTopLevelItem(item);
    }
    SetItemImage(item, image);
    return item;
}

void CQZTreeCtrl::SetItemImage(QTreeWidgetItem* item, int image) {
    item->setData(0, ImageRole, image);
    const bool known = image >= 0 && static_cast<std::size_t>(image) < m_imageList.size();
    item->setIcon(0, known ? m_imageList[static_cast<std::size_t>(image)] : QIcon());
}

int CQZTreeCtrl::GetItemImage(const QTreeWidgetItem* item) {
    const QVariant image = item->data(0, ImageRole);
    return image.isValid() ? image.toInt() : -1;
}

void CQZTreeCtrl::SetItemData(QTreeWidgetItem* item, int data) { item->setData(0, DataRole, data); }

int CQZTreeCtrl::GetItemData(const QTreeWidgetItem* item) { return item->data(0, DataRole).toInt(); }

QTreeWidgetItem* CQZTreeCtrl::GetSelectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void CQZTreeCtrl::SwitchChapterImage(QTreeWidgetItem* item, int from, int to) {
    if (GetItemImage(item) == from) SetItemImage(item, to);
}
