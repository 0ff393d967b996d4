#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <vector>

// The tree of the contents and index panes: one column of items, each showing an image of the
// control's strip by its number. Chapters switch from the closed (0) to the open (1) image as
// they expand and back as they collapse. A change of the selected item is reported by one
// signal; the pane then asks for the selected item itself.
class CQZTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // The roles under which an item keeps its image number and the number its pane gives it.
    static constexpr int ImageRole = Qt::UserRole + 1;
    static constexpr int DataRole = Qt::UserRole;

    explicit CQZTreeCtrl(QWidget* parent = nullptr);

    // Makes the strip of the bitmap the tree's images; false when there is no such bitmap.
    bool LoadImageList(int bitmapId);

    // Appends an item under parent, or at the top level without one.
    QTreeWidgetItem* InsertItem(const QString& text, int image, QTreeWidgetItem* parent = nullptr);
    void SetItemImage(QTreeWidgetItem* item, int image);
    static int GetItemImage(const QTreeWidgetItem* item);
    static void SetItemData(QTreeWidgetItem* item, int data);
    // 0 for an item that was given none.
    static int GetItemData(const QTreeWidgetItem* item);
    // The selected item, or nullptr.
    QTreeWidgetItem* GetSelectedItem() const;

signals:
    void selectedItemChanged();

private:
    void SwitchChapterImage(QTreeWidgetItem* item, int from, int to);

    std::vector<QIcon> m_imageList;
};
