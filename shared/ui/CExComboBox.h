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
    // One width in pixels per column, the least it gets: a column is widened to its longest text.
    // 0 hides the column. Returns the new list width.
    int SetColumnWidths(std::initializer_list<int> widths);
    // One text per column; returns the row's index. Adding never changes the selection.
    int AddItem(const QStringList& texts);
    // Empties the rows and every column's texts; columns and widths stay.
    void ResetContent();

    virtual void MeasureItem(MeasureItemStruct& item) const;
    virtual void DrawItem(const DrawItemStruct& item) const;

    // The width of the opened list: at least the box's own width.
    int GetDroppedWidth() const;
    QString GetColumnText(int row, int column) const;
    int GetColumnCount() const { return static_cast<int>(m_nColumns); }
    // The column's width in pixels: as set, or wider where a row's text needs it; 0 hidden.
    int GetColumnWidth(int column) const;

    // Never narrower than the shown columns side by side, so the closed box shows a row whole.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Widens the shown columns to the row's texts.
    void FitColumnsTo(int row);
    // The opened list's width from the columns; returns GetDroppedWidth().
    int FitDroppedWidth();

    unsigned m_nColumns = 0;
    int m_nDisplayColumn = 0;
    int m_nValueColumn = 0;
    int m_nItemHeight = 15;
    QPen m_Pen;
    std::vector<int> m_pColumnWidths;
    std::vector<QStringList> m_pColumnTexts;
    int m_nDroppedWidth = 0;
    int m_nBoxType = 0;  // 2 drop-down (editable), 3 drop-down list
};
