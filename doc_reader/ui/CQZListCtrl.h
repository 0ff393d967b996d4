#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <vector>

// The result list of the search pane: rows with a text per column, each showing the first image
// of the control's strip. Whenever the selection changes while a row is selected, one signal
// reports that row's index; the pane then reads the row itself.
class CQZListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CQZListCtrl(QWidget* parent = nullptr);

    // Makes the strip of the bitmap the rows' images; false when there is no such bitmap.
    bool LoadImageList(int bitmapId);

    // Appends a row; returns its index.
    int InsertItem(const QStringList& texts);
    // The index of the first row whose text in column equals text, letter case aside, or -1.
    // With select the row is selected and scrolled fully into view.
    int FindItem(const QString& text, int column, bool select);
    // The index of the first selected row, or -1.
    int GetSelectedIndex() const;

signals:
    void itemSelected(int index);

private:
    QIcon RowImage() const;

    std::vector<QIcon> m_imageList;
};
