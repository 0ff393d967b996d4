#pragma once

#include <QColor>
#include <QFont>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/CellType.h"
#include "platform/grid/GridCell.h"

// One sheet of a grid: its cells, header rows and columns, sizes, hidden rows, page breaks and
// frozen area.
// Cells are addressed by index here: header rows (columns) come first, from index 0, then the data
// rows (columns); rowIndex()/columnIndex() and rows()/columns() translate the views' coordinates
// (GridAddress.h). Formulas are recomputed lazily, the first time a value is read after a change.

namespace platform::grid {

class GridSheet {
public:
    // Indexes first..last, inclusive; empty when last < first.
    struct Span {
        int first = 0;
        int last = -1;
        bool empty() const { return last < first; }
        int size() const { return empty() ? 0 : last - first + 1; }
    };
    struct SortKey {
        int column;  // data column
        bool ascending;
    };

    // Bounds that keep a grid, and a workbook read into one, in reasonable memory.
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 16384;
    static constexpr long kMaxCells = 1'500'000;
    static constexpr int kMaxHeaders = 16;

    GridSheet();
    GridSheet(GridSheet&&) noexcept = default;
    GridSheet& operator=(GridSheet&&) noexcept = default;
    GridSheet(const GridSheet&) = delete;
    GridSheet& operator=(const GridSheet&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    int headerRowCount() const { return headerRows_; }
    int headerColumnCount() const { return headerColumns_; }
    int totalRows() const { return headerRows_ + rows_; }
    int totalColumns() const { return headerColumns_ + columns_; }
    // Counts are cut to the bounds above; new cells are empty.
    void setRowCount(int rows);
    void setColumnCount(int columns);
    void setHeaderRowCount(int rows);
    void setHeaderColumnCount(int columns);

    std::optional<int> rowIndex(int code) const;
    std::optional<int> columnIndex(int code) const;
    int rowCode(int index) const;
    int columnCode(int index) const;
    bool isHeaderRow(int index) const { return index < headerRows_; }
    bool isHeaderColumn(int index) const { return index < headerColumns_; }
    // A block's indexes from two codes: -1 as the first code means all data rows (columns), -1 as
    // the last code up to the last one.
    Span rows(int from, int to) const;
    Span columns(int from, int to) const;
    Span dataRows() const { return {headerRows_, totalRows() - 1}; }
    Span dataColumns() const { return {headerColumns_, totalColumns() - 1}; }

    // Cells, by index.
    std::string value(int column, int row) const;
    // Stores the text as the cell's type keeps it and drops a formula; true when the value changed.
    bool setValue(int column, int row, std::string_view text);
    const GridFormula* formula(int column, int row) const;
    // False (and nothing changes) when the text is no formula this grid computes.
    bool setFormula(int column, int row, std::string_view text);
    const CellType& type(int column, int row) const;
    std::uint16_t internType(const CellType& type);
    void setType(int column, int row, std::uint16_t typeIndex);
    // The cell's own font, or nothing for the sheet's default.
    const QFont* font(int column, int row) const;
    std::uint16_t fontIndex(int column, int row) const { return cell(column, row).font; }
    const QFont& fontAt(std::uint16_t index) const { return fonts_[index]; }
    std::size_t fontCount() const { return fonts_.size(); }
    std::uint16_t internFont(const QFont& font);
    void setFont(int column, int row, std::uint16_t fontIndex);
    const CellLook& look(int column, int row) const;
    void changeLook(int column, int row, const std::function<void(CellLook&)>& change);
    bool isLocked(int column, int row) const { return cell(column, row).locked; }
    void setLocked(int column, int row, bool locked) { cell(column, row).locked = locked; }
    void clearCell(int column, int row);
    void clearCellData(int column, int row);

    // Heights and widths in pixels by index; -1: the default.
    int rowHeight(int row) const { return rowHeights_[static_cast<std::size_t>(row)]; }
    void setRowHeight(int row, int pixels) { rowHeights_[static_cast<std::size_t>(row)] = pixels; }
    int columnWidth(int column) const { return columnWidths_[static_cast<std::size_t>(column)]; }
    void setColumnWidth(int column, int pixels) { columnWidths_[static_cast<std::size_t>(column)] = pixels; }
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int pixels) { defaultRowHeight_ = pixels; }
    int defaultColumnWidth() const { return defaultColumnWidth_; }
    void setDefaultColumnWidth(int pixels) { defaultColumnWidth_ = pixels; }
    bool isRowHidden(int row) const { return hasRowFlag(row, kRowHidden); }
    void setRowHidden(int row, bool hidden) { setRowFlag(row, kRowHidden, hidden); }
    // A printed page ends before this row.
    bool hasPageBreak(int row) const { return hasRowFlag(row, kRowPageBreak); }
    void setPageBreak(int row, bool on) { setRowFlag(row, kRowPageBreak, on); }
    // A printed page does not end before this row: it goes to the next page with the row before it.
    bool keepsWithPrevious(int row) const { return hasRowFlag(row, kRowKeepWithPrevious); }
    void setKeepWithPrevious(int row, bool on) { setRowFlag(row, kRowKeepWithPrevious, on); }
    // A row that prints at the top of every page (a form's title), not in between the others.
    bool repeatsOnEveryPage(int row) const { return hasRowFlag(row, kRowRepeatOnEveryPage); }
    void setRepeatOnEveryPage(int row, bool on) { setRowFlag(row, kRowRepeatOnEveryPage, on); }

    // Data rows (columns) by index. Inserting grows the count; deleting moves the rest up (left)
    // and keeps the count, with empty rows (columns) at the end. A row's height, hidden state and
    // page break move with it.
    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    void insertColumns(int column, int count);
    void deleteColumns(int column, int count);
    // Reorders whole rows (cells, heights, hidden state, page breaks) of the span; numbers compare
    // as numbers, texts in German order without regard to case. Stable.
    void sortRows(Span rows, const std::vector<SortKey>& keys);

    // Leading data columns and rows that stay in view.
    int frozenColumns() const { return frozenColumns_; }
    int frozenRows() const { return frozenRows_; }
    void setFrozen(int columns, int rows);

    const std::optional<QFont>& defaultFont() const { return defaultFont_; }
    void setDefaultFont(std::optional<QFont> font) { defaultFont_ = std::move(font); }
    const std::optional<QColor>& defaultBackground() const { return defaultBackground_; }
    const std::optional<QColor>& defaultForeground() const { return defaultForeground_; }
    void setDefaultColors(std::optional<QColor> background, std::optional<QColor> foreground);

    bool hasFormulas() const { return formulaCount_ > 0; }

private:
    // Bits of rowFlags_.
    static constexpr char kRowHidden = 1;
    static constexpr char kRowPageBreak = 2;
    static constexpr char kRowKeepWithPrevious = 4;
    static constexpr char kRowRepeatOnEveryPage = 8;

    bool hasRowFlag(int row, char flag) const { return (rowFlags_[static_cast<std::size_t>(row)] & flag) != 0; }
    void setRowFlag(int row, char flag, bool on) {
        char& flags = rowFlags_[static_cast<std::size_t>(row)];
        flags = static_cast<char>(on ? flags | flag : flags & ~flag);
    }
    GridCell& cell(int column, int row) { return cells_[offset(column, row)]; }
    const GridCell& cell(int column, int row) const { return cells_[offset(column, row)]; }
    std::size_t offset(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(totalColumns()) +
               static_cast<std::size_t>(column);
    }
    void resize(int headerRows, int rows, int headerColumns, int columns);
    int fitRows(int headerRows, int rows, int columns) const;
    int fitColumns(int headerColumns, int columns, int rows) const;
    void dropFormula(GridCell& c);
    void ensureCalculated() const;
    void recalculate();
    void calculateCell(int column, int row, std::vector<char>& state, int depth);

    std::string name_;
    int headerRows_ = 0;
    int headerColumns_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<GridCell> cells_;
    std::vector<int> rowHeights_;
    std::vector<int> columnWidths_;
    std::vector<char> rowFlags_;
    std::vector<CellType> types_;
    std::vector<QFont> fonts_;
    std::vector<CellLook> looks_;
    int defaultRowHeight_ = -1;
    int defaultColumnWidth_ = -1;
    int frozenColumns_ = 0;
    int frozenRows_ = 0;
    std::optional<QFont> defaultFont_;
    std::optional<QColor> defaultBackground_;
    std::optional<QColor> defaultForeground_;
    int formulaCount_ = 0;
    mutable bool formulasDirty_ = false;
};

}  // namespace platform::grid
