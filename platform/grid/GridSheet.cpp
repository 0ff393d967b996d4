#include "platform/grid/GridSheet.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <limits>

#include "platform/grid/GridAddress.h"

namespace platform::grid {
namespace {

// A chain of formulas deeper than this reads the deeper values as they were.
constexpr int kMaxFormulaDepth = 64;
constexpr std::size_t kMaxTableSize = std::numeric_limits<std::uint16_t>::max();

template <class T>
std::uint16_t intern(std::vector<T>& table, const T& value) {
    const auto it = std::find(table.begin(), table.end(), value);
    if (it != table.end()) return static_cast<std::uint16_t>(it - table.begin());
    if (table.size() >= kMaxTableSize) return 0;
    table.push_back(value);
    return static_cast<std::uint16_t>(table.size() - 1);
}

}  // namespace

GridSheet::GridSheet() : types_{CellType{}}, fonts_{QFont()}, looks_{CellLook{}} {
    resize(1, 0, 1, 0);
}

int GridSheet::fitRows(int headerRows, int rows, int columns) const {
    rows = std::clamp(rows, 0, kMaxRows);
    const long width = std::max(1, headerColumns_ + columns);
    const long room = kMaxCells / width - headerRows;
    return static_cast<int>(std::clamp<long>(rows, 0, std::max(0L, room)));
}

int GridSheet::fitColumns(int headerColumns, int columns, int rows) const {
    columns = std::clamp(columns, 0, kMaxColumns);
    const long height = std::max(1, headerRows_ + rows);
    const long room = kMaxCells / height - headerColumns;
    return static_cast<int>(std::clamp<long>(columns, 0, std::max(0L, room)));
}

void GridSheet::setRowCount(int rows) { resize(headerRows_, fitRows(headerRows_, rows, columns_), headerColumns_, columns_); }

void GridSheet::setColumnCount(int columns) {
    resize(headerRows_, rows_, headerColumns_, fitColumns(headerColumns_, columns, rows_));
}

void GridSheet::setHeaderRowCount(int rows) {
    rows = std::clamp(rows, 0, kMaxHeaders);
    resize(rows, fitRows(rows, rows_, columns_), headerColumns_, columns_);
}

void GridSheet::setHeaderColumnCount(int columns) {
    columns = std::clamp(columns, 0, kMaxHeaders);
    resize(headerRows_, rows_, columns, fitColumns(columns, columns_, rows_));
}

void GridSheet::resize(int headerRows, int rows, int headerColumns, int columns) {
    const int newTotalRows = headerRows + rows;
    const int newTotalColumns = headerColumns + columns;
    // Where an old row (column) index lands, or -1 when it is dropped.
    auto mapIndex = [](int index, int oldHeaders, int newHeaders, int newCount) {
        if (index < oldHeaders) return index < newHeaders ? index : -1;
        const int data = index - oldHeaders;
        return data < newCount ? newHeaders + data : -1;
    };
    std::vector<GridCell> cells(static_cast<std::size_t>(newTotalRows) * static_cast<std::size_t>(newTotalColumns));
    std::vector<int> heights(static_cast<std::size_t>(newTotalRows), -1);
    std::vector<char> flags(static_cast<std::size_t>(newTotalRows), 0);
    std::vector<int> widths(static_cast<std::size_t>(newTotalColumns), -1);
    for (int r = 0; r < totalRows(); ++r) {
        const int nr = mapIndex(r, headerRows_, headerRows, rows);
        if (nr < 0) continue;
        heights[static_cast<std::size_t>(nr)] = rowHeights_[static_cast<std::size_t>(r)];
        flags[static_cast<std::size_t>(nr)] = rowFlags_[static_cast<std::size_t>(r)];
        for (int c = 0; c < totalColumns(); ++c) {
            const int nc = mapIndex(c, headerColumns_, headerColumns, columns);
            if (nc < 0) continue;
            cells[static_cast<std::size_t>(nr) * static_cast<std::size_t>(newTotalColumns) +
                  static_cast<std::size_t>(nc)] = std::move(cell(c, r));
        }
    }
    for (int c = 0; c < totalColumns(); ++c) {
        const int nc = mapIndex(c, headerColumns_, headerColumns, columns);
        if (nc >= 0) widths[static_cast<std::size_t>(nc)] = columnWidths_[static_cast<std::size_t>(c)];
    }
    headerRows_ = headerRows;
    rows_ = rows;
    headerColumns_ = headerColumns;
    columns_ = columns;
    cells_ = std::move(cells);
    rowHeights_ = std::move(heights);
    rowFlags_ = std::move(flags);
    columnWidths_ = std::move(widths);
    formulaCount_ = 0;
    for (const GridCell& c : cells_) formulaCount_ += c.formula ? 1 : 0;
    formulasDirty_ = formulaCount_ > 0;
}

std::optional<int> GridSheet::rowIndex(int code) const {
    if (code >= 1) {
        if (code > rows_) return std::nullopt;
        return headerRows_ + code - 1;
    }
    if (const auto ordinal = headerOrdinal(code); ordinal && *ordinal < headerRows_) return *ordinal;
    return std::nullopt;
}

std::optional<int> GridSheet::columnIndex(int code) const {
    if (code >= 1) {
        if (code > columns_) return std::nullopt;
        return headerColumns_ + code - 1;
    }
    if (const auto ordinal = headerOrdinal(code); ordinal && *ordinal < headerColumns_) return *ordinal;
    return std::nullopt;
}

int GridSheet::rowCode(int index) const {
    return index < headerRows_ ? headerRow(index + 1) : index - headerRows_ + 1;
}

int GridSheet::columnCode(int index) const {
    return index < headerColumns_ ? headerColumn(index + 1) : index - headerColumns_ + 1;
}

namespace {

// Shared by rows() and columns(): `index` translates one code, `count` is the number of data
// rows (columns), `total` of all.
template <class IndexOf>
GridSheet::Span spanOf(int from, int to, int count, int total, int headers, IndexOf index) {
    if (from == kAll) return {headers, total - 1};
    const std::optional<int> first = index(from);
    const std::optional<int> last = (to == kAll || to > count) ? std::optional<int>(total - 1) : index(to);
    if (!first || !last) return {};
    return {std::min(*first, *last), std::max(*first, *last)};
}

}  // namespace

GridSheet::Span GridSheet::rows(int from, int to) const {
    return spanOf(from, to, rows_, totalRows(), headerRows_, [this](int code) { return rowIndex(code); });
}

GridSheet::Span GridSheet::columns(int from, int to) const {
    return spanOf(from, to, columns_, totalColumns(), headerColumns_, [this](int code) { return columnIndex(code); });
}

std::string GridSheet::value(int column, int row) const {
    ensureCalculated();
    return cell(column, row).value;
}

bool GridSheet::setValue(int column, int row, std::string_view text) {
    GridCell& c = cell(column, row);
    const bool hadFormula = c.formula != nullptr;
    dropFormula(c);
    std::string normalized = types_[c.type].normalize(text);
    const bool changed = hadFormula || c.value != normalized;
    c.value = std::move(normalized);
    if (formulaCount_ > 0) formulasDirty_ = true;
    return changed;
}

const GridFormula* GridSheet::formula(int column, int row) const { return cell(column, row).formula.get(); }

bool GridSheet::setFormula(int column, int row, std::string_view text) {
    auto parsed = GridFormula::parse(text);
    if (!parsed) return false;
    GridCell& c = cell(column, row);
    if (!c.formula) ++formulaCount_;
    c.formula = std::make_unique<GridFormula>(std::move(*parsed));
    formulasDirty_ = true;
    return true;
}

const CellType& GridSheet::type(int column, int row) const { return types_[cell(column, row).type]; }

std::uint16_t GridSheet::internType(const CellType& type) { return intern(types_, type); }

void GridSheet::setType(int column, int row, std::uint16_t typeIndex) {
    GridCell& c = cell(column, row);
    c.type = typeIndex;
    if (c.formula) formulasDirty_ = true;
    else c.value = types_[typeIndex].normalize(c.value);
}

const QFont* GridSheet::font(int column, int row) const {
    const std::uint16_t index = cell(column, row).font;
    return index == 0 ? nullptr : &fonts_[index];
}

std::uint16_t GridSheet::internFont(const QFont& font) {
    // Index 0 stands for the sheet's default, so a font equal to the placeholder still gets its own.
    const auto it = std::find(fonts_.begin() + 1, fonts_.end(), font);
    if (it != fonts_.end()) return static_cast<std::uint16_t>(it - fonts_.begin());
    if (fonts_.size() >= kMaxTableSize) return 0;
    fonts_.push_back(font);
    return static_cast<std::uint16_t>(fonts_.size() - 1);
}

void GridSheet::setFont(int column, int row, std::uint16_t fontIndex) { cell(column, row).font = fontIndex; }

const CellLook& GridSheet::look(int column, int row) const { return looks_[cell(column, row).look]; }

void GridSheet::changeLook(int column, int row, const std::function<void(CellLook&)>& change) {
    GridCell& c = cell(column, row);
    CellLook changed = looks_[c.look];
    change(changed);
    c.look = intern(looks_, changed);
}

void GridSheet::clearCell(int column, int row) {
    GridCell& c = cell(column, row);
    dropFormula(c);
    c = GridCell{};
    if (formulaCount_ > 0) formulasDirty_ = true;
}

void GridSheet::clearCellData(int column, int row) {
    GridCell& c = cell(column, row);
    dropFormula(c);
    c.value.clear();
    if (formulaCount_ > 0) formulasDirty_ = true;
}

void GridSheet::dropFormula(GridCell& c) {
    if (!c.formula) return;
    c.formula.reset();
    --formulaCount_;
}

void GridSheet::insertRows(int row, int count) {
    row = std::clamp(row, headerRows_, totalRows());
    count = std::min(count, fitRows(headerRows_, rows_ + count, columns_) - rows_);
    if (count <= 0) return;
    const std::size_t width = static_cast<std::size_t>(totalColumns());
    const std::size_t at = static_cast<std::size_t>(row) * width;
    const std::size_t oldSize = cells_.size();
    cells_.resize(oldSize + static_cast<std::size_t>(count) * width);
    std::rotate(cells_.begin() + static_cast<std::ptrdiff_t>(at), cells_.begin() + static_cast<std::ptrdiff_t>(oldSize),
                cells_.end());
    rowHeights_.insert(rowHeights_.begin() + row, static_cast<std::size_t>(count), -1);
    rowFlags_.insert(rowFlags_.begin() + row, static_cast<std::size_t>(count), 0);
    rows_ += count;
    if (formulaCount_ > 0) formulasDirty_ = true;
}

void GridSheet::deleteRows(int row, int count) {
    if (row < headerRows_ || row >= totalRows() || count <= 0) return;
    count = std::min(count, totalRows() - row);
    const std::size_t width = static_cast<std::size_t>(totalColumns());
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * width);
    const auto last = first + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(count) * width);
    for (auto it = first; it != last; ++it) dropFormula(*it);
    std::move(last, cells_.end(), first);
    for (auto it = cells_.end() - static_cast<std::ptrdiff_t>(static_cast<std::size_t>(count) * width);
         it != cells_.end(); ++it) {
        *it = GridCell{};
    }
    rowHeights_.erase(rowHeights_.begin() + row, rowHeights_.begin() + row + count);
    rowHeights_.insert(rowHeights_.end(), static_cast<std::size_t>(count), -1);
    rowFlags_.erase(rowFlags_.begin() + row, rowFlags_.begin() + row + count);
    rowFlags_.insert(rowFlags_.end(), static_cast<std::size_t>(count), 0);
    if (formulaCount_ > 0) formulasDirty_ = true;
}

void GridSheet::insertColumns(int column, int count) {
    column = std::clamp(column, headerColumns_, totalColumns());
    count = std::min(count, fitColumns(headerColumns_, columns_ + count, rows_) - columns_);
    if (count <= 0) return;
    const int oldWidth = totalColumns();
    const int newWidth = oldWidth + count;
    std::vector<GridCell> cells(static_cast<std::size_t>(totalRows()) * static_cast<std::size_t>(newWidth));
    for (int r = 0; r < totalRows(); ++r) {
        for (int c = 0; c < oldWidth; ++c) {
            const int nc = c < column ? c : c + count;
            cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(newWidth) + static_cast<std::size_t>(nc)] =
                std::move(cell(c, r));
        }
    }
    cells_ = std::move(cells);
    columnWidths_.insert(columnWidths_.begin() + column, static_cast<std::size_t>(count), -1);
    columns_ += count;
    if (formulaCount_ > 0) formulasDirty_ = true;
}

void GridSheet::deleteColumns(int column, int count) {
    if (column < headerColumns_ || column >= totalColumns() || count <= 0) return;
    count = std::min(count, totalColumns() - column);
    const int width = totalColumns();
    for (int r = 0; r < totalRows(); ++r) {
        for (int c = column; c < width; ++c) {
            GridCell& target = cell(c, r);
            if (c < column + count) dropFormula(target);
            if (c + count < width) target = std::move(cell(c + count, r));
            else target = GridCell{};
        }
    }
    columnWidths_.erase(columnWidths_.begin() + column, columnWidths_.begin() + column + count);
    columnWidths_.insert(columnWidths_.end(), static_cast<std::size_t>(count), -1);
    if (formulaCount_ > 0) formulasDirty_ = true;
}

void GridSheet::sortRows(Span span, const std::vector<SortKey>& keys) {
    span.first = std::max(span.first, headerRows_);
    span.last = std::min(span.last, totalRows() - 1);
    if (span.size() < 2 || keys.empty()) return;
    ensureCalculated();
    QCollator collator{QLocale(QLocale::German, QLocale::Austria)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto compareKey = [&](int a, int b, const SortKey& key) {
        const auto column = columnIndex(key.column);
        if (!column) return 0;
        const std::string& va = cell(*column, a).value;
        const std::string& vb = cell(*column, b).value;
        const auto na = parseValueNumber(va);
        const auto nb = parseValueNumber(vb);
        int result = 0;
        if (na && nb) result = *na < *nb ? -1 : (*na > *nb ? 1 : 0);
        else result = collator.compare(QString::fromStdString(va), QString::fromStdString(vb));
        return key.ascending ? result : -result;
    };
    std::vector<int> order;
    for (int r = span.first; r <= span.last; ++r) order.push_back(r);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortKey& key : keys) {
            if (const int c = compareKey(a, b, key); c != 0) return c < 0;
        }
        return false;
    });
    const std::size_t width = static_cast<std::size_t>(totalColumns());
    std::vector<GridCell> moved(static_cast<std::size_t>(span.size()) * width);
    std::vector<int> heights;
    std::vector<char> flags;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int from = order[i];
        for (std::size_t c = 0; c < width; ++c) moved[i * width + c] = std::move(cell(static_cast<int>(c), from));
        heights.push_back(rowHeights_[static_cast<std::size_t>(from)]);
        flags.push_back(rowFlags_[static_cast<std::size_t>(from)]);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int to = span.first + static_cast<int>(i);
        for (std::size_t c = 0; c < width; ++c) cell(static_cast<int>(c), to) = std::move(moved[i * width + c]);
        rowHeights_[static_cast<std::size_t>(to)] = heights[i];
        rowFlags_[static_cast<std::size_t>(to)] = flags[i];
    }
    if (formulaCount_ > 0) formulasDirty_ = true;
}

void GridSheet::setFrozen(int columns, int rows) {
    frozenColumns_ = std::max(0, columns);
    frozenRows_ = std::max(0, rows);
}

void GridSheet::setDefaultColors(std::optional<QColor> background, std::optional<QColor> foreground) {
    defaultBackground_ = std::move(background);
    defaultForeground_ = std::move(foreground);
}

void GridSheet::ensureCalculated() const {
    // Formula results are a cache of the cells' values; filling it does not change the sheet.
    if (formulasDirty_) const_cast<GridSheet*>(this)->recalculate();
}

void GridSheet::recalculate() {
    formulasDirty_ = false;
    if (formulaCount_ == 0) return;
    std::vector<char> state(cells_.size(), 0);
    for (int r = 0; r < totalRows(); ++r) {
        for (int c = 0; c < totalColumns(); ++c) {
            if (cell(c, r).formula) calculateCell(c, r, state, 0);
        }
    }
}

void GridSheet::calculateCell(int column, int row, std::vector<char>& state, int depth) {
    const std::size_t at = offset(column, row);
    if (state[at] != 0) return;  // done, or part of a cycle that is being worked out
    state[at] = 1;
    const double result = cells_[at].formula->evaluate(
        [&](int col, int r) {
            const int ci = headerColumns_ + col - 1;
            const int ri = headerRows_ + r - 1;
            if (cell(ci, ri).formula && depth < kMaxFormulaDepth) calculateCell(ci, ri, state, depth + 1);
            const auto v = parseValueNumber(cell(ci, ri).value);
            return v ? *v : 0.0;
        },
        columns_, rows_);
    GridCell& target = cells_[at];
    target.value = types_[target.type].normalize(numberValueText(result));
    state[at] = 2;
}

}  // namespace platform::grid
