#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/GridPrintFormat.h"
#include "platform/grid/GridSheet.h"

class QHelpEvent;
class QKeyEvent;
class QTabBar;
class QModelIndex;

namespace platform::grid {
struct CellPresentation;
class GridDelegate;
class GridModel;
class GridView;
class Workbook;
}  // namespace platform::grid

// The grid window: the spreadsheet grid that every grid view and grid dialog draws on. It holds
// one or more sheets and offers the operations the views call, in the grid's coordinates
// (GridAddress.h: columns and rows from 1, 0 the header, -1 all). Operations address one sheet
// (setSheet), the window shows one (setActiveSheet). Programmatic changes send no signals; the
// signals report what the user did.

class TSpread : public QWidget {
    Q_OBJECT
public:
    struct Block {
        int firstColumn = 0;
        int firstRow = 0;
        int lastColumn = 0;
        int lastRow = 0;
        bool operator==(const Block&) const = default;
    };
    enum class EnterAction { None = 0, Up, Down, Left, Right, Next, Previous, Same, NextRow };
    enum class Appearance { Flat, ThreeD };
    // Clipboard options: the grid's own copy adds the header rows (columns) of the block.
    static constexpr int kCopyColumnHeaders = 1;
    static constexpr int kCopyRowHeaders = 4;

    explicit TSpread(QWidget* parent = nullptr);
    ~TSpread() override;

    using QWidget::setFont;

    // Cell values. Value texts hold numbers with '.' and no grouping; formatted texts are what
    // the cell shows ("1.234,50") and what a user types.
    void setValue(int column, int row, std::string_view text);
    std::string value(int column, int row) const;
    void setFormattedText(int column, int row, std::string_view text);
    std::string formattedText(int column, int row) const;
    void setNumber(int column, int row, double value);
    void setNumber(int firstColumn, int firstRow, int lastColumn, int lastRow, double value);
    void SetFloat(int column, int row, double value) { setNumber(column, row, value); }
    std::optional<double> number(int column, int row) const;
    void setInteger(int column, int row, long long value);
    void setInteger(int firstColumn, int firstRow, int lastColumn, int lastRow, long long value);
    std::optional<long long> integer(int column, int row) const;
    // False when the text is not a formula the grid computes ("SUM(E1:E9)", "I5-H5").
    bool setFormula(int column, int row, std::string_view formula);
    std::string formula(int column, int row) const;
    // Clearing takes everything (value, formula, type, font, colours, borders, lock); clearing
    // the data only values and formulas.
    void clear(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void clearData(int firstColumn, int firstRow, int lastColumn, int lastRow);

    // Structure.
    void setRowCount(int rows);
    int rowCount() const;
    void setColumnCount(int columns);
    int columnCount() const;
    // Inserting grows the count; deleting moves the rest up (left) and keeps the count.
    void insertRow(int row);
    void deleteRow(int row);
    void insertColumn(int column);
    void deleteColumn(int column);
    void setColumnHeaderRows(int rows);
    int columnHeaderRows() const;
    void setRowHeaderColumns(int columns);
    int rowHeaderColumns() const;
    void setColumnHeadersShown(bool shown);
    void setRowHeadersShown(bool shown);
    // Leading data columns and rows that stay in view while the rest scrolls.
    void setFrozen(int columns, int rows);
    int frozenColumns() const;
    int frozenRows() const;
    // Sorts the data rows firstRow..lastRow (-1: to the last) by the keys in order.
    void sortRows(int firstRow, int lastRow, const std::vector<platform::grid::GridSheet::SortKey>& keys);

    // Sheets, counted from 1.
    void setSheetCount(int count);
    int sheetCount() const;
    void setSheet(int sheet);  // the sheet that the following operations address
    int sheet() const;
    void setActiveSheet(int sheet);  // the sheet shown
    int activeSheet() const;
    void setSheetName(int sheet, const std::string& name);
    std::string sheetName(int sheet) const;
    void deleteSheets(int first, int count);

    // Cell types.
    void setCellType(int column, int row, const platform::grid::CellType& type);
    void setCellType(int firstColumn, int firstRow, int lastColumn, int lastRow, const platform::grid::CellType& type);
    platform::grid::CellType cellType(int column, int row) const;

    // Look. A block with -1 for all columns and all rows sets the grid's default font (colours).
    void setFont(int column, int row, const QFont& font);
    void setFont(int firstColumn, int firstRow, int lastColumn, int lastRow, const QFont& font);
    QFont cellFont(int column, int row) const;
    void setColors(int column, int row, const QColor& background, const QColor& foreground);
    void setColors(int firstColumn, int firstRow, int lastColumn, int lastRow, const QColor& background,
                   const QColor& foreground);
    QColor backgroundColor(int column, int row) const;
    QColor foregroundColor(int column, int row) const;
    // Colours of locked cells that have no colours of their own and no grid colours.
    void setLockColors(const QColor& background, const QColor& foreground);
    void setSelectionColors(const QColor& background, const QColor& foreground);
    void setHeaderColors(const QColor& face, const QColor& text);
    void setGridLines(bool shown, const QColor& color);
    // Sides: platform::grid::BorderLeft | BorderRight | BorderTop | BorderBottom; style 0 none, 1 solid.
    void setBorder(int firstColumn, int firstRow, int lastColumn, int lastRow, int sides, int style,
                   const QColor& color);
    // Widths and heights in pixels; column (row) -1 sets every data column (row).
    void setColumnWidth(int column, int pixels);
    int columnWidth(int column) const;
    // The width at which the sheet shown has every column whole in view, as laid out (a column
    // is at least as wide as its header texts), with the frame; for a grid sized from its columns.
    int wholeWidth() const;
    void setRowHeight(int row, int pixels);
    int rowHeight(int row) const;
    // The area the cells are drawn in.
    QRect clientRect() const;
    void setAppearance(Appearance appearance);
    void setEnterAction(EnterAction action);
    EnterAction enterAction() const { return enterAction_; }
    // The pixel width of a text in the grid's font.
    int textWidth(const QString& text) const;
    // The metrics textWidth measures with, for a caller that measures many texts: made once.
    QFontMetrics textMetrics() const;

    // Locking: a locked cell takes no input.
    void setLocked(int column, int row, bool locked);
    void setLocked(int firstColumn, int firstRow, int lastColumn, int lastRow, bool locked);
    bool isLocked(int column, int row) const;

    // Active cell and selection (on the sheet shown).
    void setActiveCell(int column, int row);
    // Ends an open cell edit as leaving the cell would: the cell takes the input, or the input is
    // refused and its box shown before this returns. True when an edit was open.
    bool EndEdit();
    std::pair<int, int> activeCell() const;
    // The cell under a point of this window, if any, and where a cell is drawn (empty when it is
    // out of view).
    std::optional<std::pair<int, int>> cellAt(const QPoint& point) const;
    QRect cellRect(int column, int row) const;
    void setSelection(int firstColumn, int firstRow, int lastColumn, int lastRow);
    std::optional<Block> selection() const;
    void clearSelection();

    // Rows.
    void setRowHidden(int row, bool hidden);
    bool isRowHidden(int row) const;

    // Clipboard: the grid's own copy puts the shown texts of the selected block on the clipboard,
    // cells separated by TAB, every line ended by CR LF, hidden rows left out.
    void setClipboardOptions(int options) { clipboardOptions_ = options; }
    int clipboardOptions() const { return clipboardOptions_; }
    bool copySelection();
    std::string selectionText() const;

    // Files of the addressed sheet. The tab file holds the shown texts of the data cells, TAB
    // between cells and CR LF after each row, in UTF-8.
    bool saveTabFile(const std::filesystem::path& path) const;
    bool saveExcel(const std::filesystem::path& path, const std::string& sheetName) const;
    // Replaces the addressed sheet's cells with a workbook sheet (from 0); the grid takes the
    // sheet's size. False, with the reason in *error, when the sheet can't be read.
    bool importSheet(platform::grid::Workbook& workbook, int sheetIndex, std::string* error);
    // Whether the cell came empty from the imported sheet because its formula was saved without
    // a result, and is empty still. Forgotten when rows or columns move.
    bool importedWithoutValue(int column, int row) const;

    // Printing of the addressed sheet. A printed page ends before a row with a page break.
    void setPageBreak(int row, bool on);
    bool pageBreak(int row) const;
    // A closing block (totals, a signature) is kept on one page with the row before each of its
    // rows, so that it never stands alone at the top of a page.
    void setKeepWithPrevious(int row, bool on);
    bool keepsWithPrevious(int row) const;
    // A form's title rows print at the top of every page, so that a continuation page names what it
    // continues; they print only there.
    void setRepeatOnEveryPage(int row, bool on);
    bool repeatsOnEveryPage(int row) const;
    // Prints as the job `jobName` through the installed print target: a print preview, from which
    // the user prints, unless a test installed another. False when cancelled or failed.
    bool print(const std::string& jobName, const platform::grid::GridPrintFormat& format);

    // Cell tips: the whole text of a cell too narrow for it, in a tool tip.
    void setTextTips(bool on) { textTips_ = on; }
    bool textTips() const { return textTips_; }
    // Text overflow: the text of a left-aligned text cell runs on into the empty cells to its right,
    // on screen and in print; a cell that holds something stops it.
    void setTextOverflow(bool on);
    bool textOverflow() const { return textOverflow_; }

    // Bulk changes: while locked the window neither repaints nor lays itself out, and the cells
    // written reach its views (and the model's other observers) in one change notice at the end.
    void setUpdatesLocked(bool locked);
    bool updatesLocked() const { return updatesLocked_; }

signals:
    // The user ended editing a cell and the cell took the input.
    void editEnded(int column, int row);
    // The user pressed a button cell.
    void buttonPressed(int column, int row);
    // The user changed a cell's value (typed a different value, toggled a check box).
    void cellChanged(int column, int row);
    // The active cell moved at the user's doing, from (column, row) to (newColumn, newRow).
    void leaveCell(int column, int row, int newColumn, int newRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The area that shows the cells (clientRect) took a new size; it takes its first real size
    // only once the grid is shown, so layouts that share out that width follow it here.
    virtual void clientResized() {}

private:
    platform::grid::GridSheet& sheetRef();
    const platform::grid::GridSheet& sheetRef() const;
    // Runs `apply` (column index, row index) over a block of the addressed sheet, then repaints.
    template <class Apply>
    void forBlock(int firstColumn, int firstRow, int lastColumn, int lastRow, Apply apply);
    template <class Change>
    void changeStructure(Change change);
    std::optional<std::pair<int, int>> indexes(int column, int row) const;
    QModelIndex modelIndex(int column, int row) const;
    std::pair<int, int> codesOf(const QModelIndex& index) const;

    void applyLayout();
    void layoutPanes();
    void updateSheetTabs();
    std::vector<int> fontHeights(const platform::grid::GridSheet& s) const;
    int baseRowHeight(const platform::grid::GridSheet& s) const;
    int effectiveRowHeight(const platform::grid::GridSheet& s, int row, const std::vector<int>& fontHeights) const;
    int effectiveColumnWidth(const platform::grid::GridSheet& s, int column) const;
    // Every row's (column's) size by index, hidden ones included.
    std::vector<int> rowSizes(const platform::grid::GridSheet& s) const;
    // What a layout found for the header texts of a sheet: enough to tell, once header rows have
    // been written, whether a new layout would give the columns other widths.
    struct HeaderFit {
        const platform::grid::GridSheet* sheet = nullptr;  // nothing: no layout yet
        std::vector<int> plain;                             // the columns' widths without header texts
        std::vector<std::vector<int>> atPlain;              // by header row: the widths its texts ask at `plain`
        // Columns widened alike: the least widening at which every header text found its room
        // (`fits`), and the one below it (`fails`) with the rows whose texts found none there.
        struct Peers {
            std::vector<std::size_t> columns;
            std::vector<int> fits, fails;
            std::vector<char> failing;
        };
        std::vector<Peers> peers;
        std::vector<int> sizes;  // the widths the layout gave
    };
    // The cells of header row `r` (an index) as the views show them, by column index, with the
    // widths of their texts: made once for all the widths one check tries, as neither hangs on them.
    struct HeaderCells {
        std::vector<platform::grid::CellPresentation> cells;
        std::vector<QFont> fonts;        // each cell's own font, unshrunk
        std::vector<double> textWidths;  // the advance of each cell's text in its own font
    };
    HeaderCells headerRowCells(const platform::grid::GridSheet& s, int r) const;
    // The widths (by index) the columns `widths` wide ask for so that the texts of header row `r`
    // (an index), whose cells are `cells`, find their room.
    std::vector<int> headerRowWidths(const platform::grid::GridSheet& s, const HeaderCells& cells,
                                     const std::vector<int>& widths, int r) const;
    // Whether the texts of header row `r` find their room in the columns `peers` at the widths `trial`.
    bool peersFit(const platform::grid::GridSheet& s, const HeaderCells& cells, const std::vector<int>& trial,
                  const std::vector<std::size_t>& peers, int r) const;
    // Every column's size by index; with `record`, what the header texts asked for is kept there.
    std::vector<int> columnSizes(const platform::grid::GridSheet& s, HeaderFit* record = nullptr) const;
    // Whether the views still show the columns of `s` as a new layout would give them, the header
    // rows marked in `rows` (by index) having been written since the last one.
    bool headerTextsFit(const platform::grid::GridSheet& s, const std::vector<char>& rows) const;
    // Header rows firstRow..lastRow (indexes) of the shown sheet were written: a new layout only
    // when the columns may change.
    void headerRowsWritten(const platform::grid::GridSheet& s, int firstRow, int lastRow);
    QFont gridFont(const platform::grid::GridSheet& s) const;
    platform::grid::GridView* viewFor(const QModelIndex& index) const;
    void routeFocus();
    void applyEnterAction();
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    bool handleKey(QKeyEvent* event, platform::grid::GridView* watched);
    bool keyInPane(QKeyEvent* event, platform::grid::GridView* pane);
    bool showTip(platform::grid::GridView* view, QHelpEvent* event);
    std::string blockText(int firstColumn, int firstRow, int lastColumn, int lastRow) const;

    platform::grid::GridModel* model_;
    platform::grid::GridView* main_;
    std::array<platform::grid::GridView*, 3> panes_;  // top, left, corner
    std::array<platform::grid::GridDelegate*, 4> delegates_;
    QTabBar* tabs_;
    EnterAction enterAction_ = EnterAction::Next;
    bool forwardingKey_ = false;
    int clipboardOptions_ = 0;
    bool textTips_ = false;
    bool textOverflow_ = true;  // texts run on into empty cells, as in a spreadsheet
    bool updatesLocked_ = false;
    bool layoutPending_ = false;
    HeaderFit headerFit_;                   // of the last layout
    std::vector<char> writtenHeaderRows_;  // header rows written while updates are locked, by index
    bool columnHeadersShown_ = true;
    bool rowHeadersShown_ = true;
    bool programmaticMove_ = false;
    std::pair<int, int> keptActiveCell_{1, 1};
    // The cells (column, row) of the last imported sheet whose formulas had no result.
    std::set<std::pair<int, int>> withoutValue_;
    const platform::grid::GridSheet* withoutValueSheet_ = nullptr;
};
