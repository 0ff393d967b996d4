#pragma once

#include <QComboBox>
#include <QPen>
#include <QRect>
#include <QStringList>

#include <initializer_list>
#include <vector>

class QPainter;

// A drop-down list that shows each row as columns side by side, separated by thin grid lines,
// in the list and in the closed box alike (SV symbols: symbol, class, text; commuter bands:
// amount, band). The owning page calls SetColumns and SetColumnWidths once, then fills it with
// ResetContent and AddItem any number of times and keeps its own value in each row's item data.
// A shown column is widened to the longest text added to it.
class CExComboBox : public QComboBox {
    Q_OBJECT
public:
    // One row to paint: a row of the list, or the closed box's field (itemID -1 when empty).
    struct DrawItemStruct {
        QPainter* painter = nullptr;
        int itemID = -1;
        bool focus = false;     // drawn for the keyboard focus
        bool selected = false;
        QRect rcItem;
    };
    struct MeasureItemStruct {
        int itemID = -1;
        int itemHeight = 0;
    };

    explicit CExComboBox(QWidget* parent = nullptr);
    ~CExComboBox() override;

    void SetColumns(int columns, int displayColumn, int valueColumn);
    // One width in pixels per column; 0 hides the column. Returns the new list width.
    int SetColumnWidths(std::initializer_list<int> widths);
    // One text per column; returns the row's index. Adding never changes the selection. A shown
    // column narrower than its new text grows to it.
    int AddItem(const QStringList& texts);
    // Empties the rows and every column's texts; columns stay, with the widths their owner set.
    void ResetContent();

    virtual void MeasureItem(MeasureItemStruct& item) const;
    virtual void DrawItem(const DrawItemStruct& item) const;

    // The width the shown columns take side by side: a row of the opened list, with every column
    // widened to its longest text.
    int ColumnsWidth() const;
    // The width of the opened list: at least the box's own width.
    int GetDroppedWidth() const;
    QString GetColumnText(int row, int column) const;
    // A column's width in pixels now, 0 for a hidden one: the owner's width, or more where a text
    // added since needs more.
    int GetColumnWidth(int column) const;
    int GetColumnCount() const { return static_cast<int>(m_nColumns); }

    // The closed box draws every column of the chosen row; with whole rows it asks its layout for
    // room for all of them, never less, so that no column is cut off at its right edge.
    void SetShowsWholeRow(bool whole);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int UpdateDroppedWidth();
    int ColumnWidthFor(const QString& text) const;
    // A size hint widened to the columns side by side.
    QSize WithColumns(QSize hint) const;

    unsigned m_nColumns = 0;
    int m_nDisplayColumn = 0;
    int m_nValueColumn = 0;
    int m_nItemHeight = 15;
    QPen m_Pen;
    std::vector<int> m_pColumnWidths;
    std::vector<int> m_pOwnerWidths;  // as SetColumnWidths set them
    std::vector<QStringList> m_pColumnTexts;
    int m_nDroppedWidth = 0;
    int m_nBoxType = 0;  // 2 drop-down (editable), 3 drop-down list
    bool m_bWholeRow = false;
};
