#pragma once

#include <QString>

class QComboBox;
class QTreeWidget;

// Report-style lists (a QTreeWidget without branches). A column is 15 pixels wider than asked,
// room for the sort and image margin the lists have always had. subItem -1 means the column's
// own index.
void InsertListColumn(QTreeWidget* list, int column, const QString& heading, int width,
                      Qt::Alignment format = Qt::AlignLeft, int subItem = -1);
// Sub-item 0 inserts a new row at `item`; any other sub-item changes that cell of an existing
// row. An image other than -1 is stored with the row (role ListImageRole).
void SetListItemText(QTreeWidget* list, int item, int subItem, const QString& text, int image = -1);

inline constexpr int ListImageRole = Qt::UserRole + 1;

// The index of the first entry of box whose item data equals data; -1 when none does or the box
// is empty, which callers pass on to setCurrentIndex to leave the selection empty.
int FindComboItemByData(const QComboBox& box, int data);
