#include "shared/ui/ListHelpers.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

void InsertListColumn(QTreeWidget* list, int column, const QString& heading, int width, Qt::Alignment format,
                      int subItem) {
    if (subItem == -1) subItem = column;
    const int count = std::max(list->columnCount(), subItem + 1);
    list->setColumnCount(count);
    QTreeWidgetItem* header = list->headerItem();
    header->setText(subItem, heading);
    header->setTextAlignment(subItem, format);
    list->header()->resizeSection(subItem, width + 15);
    list->setRootIsDecorated(false);
}

void SetListItemText(QTreeWidget* list, int item, int subItem, const QString& text, int image) {
    QTreeWidgetItem* row = nullptr;
    if (subItem == 0) {
        row = new QTreeWidgetItem();
        list->insertTopLevelItem(std::clamp(item, 0, list->topLevelItemCount()), row);
    } else {
        row = list->topLevelItem(item);
        if (!row) return;
    }
    row->setText(subItem, text);
    if (image != -1) row->setData(0, ListImageRole, image);
}

int FindComboItemByData(const QComboBox& box, int data) {
    const QVariant wanted(data);
    for (int index = 0; index < box.count(); ++index) {
        if (box.itemData(index) == wanted) return index;
    }
    return -1;
}
