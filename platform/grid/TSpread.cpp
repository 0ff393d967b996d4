#include "platform/grid/TSpread.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QTabBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridPageLayout.h"
#include "platform/grid/GridPrinter.h"
#include "platform/grid/GridView.h"
#include "platform/grid/TextOverflow.h"
#include "platform/ui/FileReplace.h"
#include "platform/ui/PrintTarget.h"
#include "platform/grid/Workbook.h"
#include "platform/grid/XlsxExport.h"
#include "platform/text/SpreadsheetText.h"

using platform::grid::CellKind;
using platform::grid::CellLook;
using platform::grid::CellType;
using platform::grid::GridDelegate;
using platform::grid::GridModel;
using platform::grid::GridSheet;
using platform::grid::GridView;
using platform::grid::kAll;

namespace {

enum Pane { TopPane = 0, LeftPane = 1, CornerPane = 2 };

bool isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
    }
}

// A cell as one field of a line of a tab-separated text: a tab or a line end in it (a cell taken
// from a workbook may hold a line break) would part the cell or end the line, and every later
// value would stand under the wrong column.
std::string tabField(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

TSpread::TSpread(QWidget* parent)
    : QWidget(parent), model_(new GridModel(this)), main_(new GridView(GridView::Role::Main, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(main_);
    setFocusProxy(main_);

    main_->setModel(model_);
    delegates_[0] = new GridDelegate(model_, main_);
    main_->setItemDelegate(delegates_[0]);
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        auto* pane = new GridView(GridView::Role::Pane, main_);
        pane->setModel(model_);
        pane->setSelectionModel(main_->selectionModel());
        delegates_[i + 1] = new GridDelegate(model_, pane);
        pane->setItemDelegate(delegates_[i + 1]);
        pane->hide();
        pane->installEventFilter(this);
        pane->viewport()->installEventFilter(this);
        panes_[i] = pane;
    }
    main_->installEventFilter(this);
    main_->viewport()->installEventFilter(this);

    for (GridDelegate* delegate : delegates_) {
        connect(delegate, &GridDelegate::buttonPressed, this, [this](const QModelIndex& index) {
            const auto [column, row] = codesOf(index);
            emit buttonPressed(column, row);
        });
        connect(delegate, &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                    if (hint == QAbstractItemDelegate::SubmitModelCache) applyEnterAction();
                });
    }
    connect(model_, &GridModel::edited, this, [this](int column, int row, bool changed) {
        if (changed) emit cellChanged(column, row);
        emit editEnded(column, row);
    });
    connect(model_, &GridModel::checkToggled, this, [this](int column, int row) { emit cellChanged(column, row); });
    connect(model_, &GridModel::sizesChanged, this, &TSpread::applyLayout);
    connect(model_, &GridModel::sheetsChanged, this, &TSpread::updateSheetTabs);
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (main_->currentIndex().isValid()) keptActiveCell_ = activeCell();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        programmaticMove_ = true;
        if (const QModelIndex index = modelIndex(keptActiveCell_.first, keptActiveCell_.second); index.isValid()) {
            main_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        }
        programmaticMove_ = false;
    });
    connect(main_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TSpread::onCurrentChanged);
    connect(main_, &GridView::geometriesUpdated, this, &TSpread::layoutPanes);
    connect(main_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { panes_[TopPane]->horizontalScrollBar()->setValue(value); });
    connect(main_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { panes_[LeftPane]->verticalScrollBar()->setValue(value); });

    tabs_ = new QTabBar(main_);
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setDrawBase(false);
    main_->addScrollBarWidget(tabs_, Qt::AlignLeft);
    // Adding shows the bar; a grid of one sheet has no tabs to show, and an empty bar would leave
    // its band beside the scroll bar unpainted.
    tabs_->hide();
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != model_->shownSheet()) model_->setShownSheet(index);
    });
    applyLayout();
}

TSpread::~TSpread() {
    // The views go before the model, without reporting their last moves.
    disconnect(main_->selectionModel(), nullptr, this, nullptr);
    disconnect(model_, nullptr, this, nullptr);
    for (GridView* view : {main_, panes_[0], panes_[1], panes_[2]}) {
        view->removeEventFilter(this);
        view->viewport()->removeEventFilter(this);
    }
    delete main_;
}

GridSheet& TSpread::sheetRef() { return model_->sheet(); }

const GridSheet& TSpread::sheetRef() const { return model_->sheet(); }

template <class Apply>
void TSpread::forBlock(int firstColumn, int firstRow, int lastColumn, int lastRow, Apply apply) {
    GridSheet& s = sheetRef();
    const GridSheet::Span columns = s.columns(firstColumn, lastColumn);
    const GridSheet::Span rows = s.rows(firstRow, lastRow);
    if (columns.empty() || rows.empty()) return;
    for (int r = rows.first; r <= rows.last; ++r) {
        for (int c = columns.first; c <= columns.last; ++c) apply(s, c, r);
    }
    model_->cellsChanged(s, columns, rows);
    // Header texts widen their columns.
    if (s.isHeaderRow(rows.first) && model_->isShown(s)) {
        headerRowsWritten(s, rows.first, std::min(rows.last, s.headerRowCount() - 1));
    }
}

void TSpread::headerRowsWritten(const GridSheet& s, int firstRow, int lastRow) {
    if (layoutPending_) return;  // the layout to come measures them
    std::vector<char> rows(static_cast<std::size_t>(s.headerRowCount()), 0);
    for (int r = firstRow; r <= lastRow; ++r) rows[static_cast<std::size_t>(r)] = 1;
    if (updatesLocked_) {
        // Measured once, when the lock ends: a form writes its header cell by cell.
        writtenHeaderRows_.resize(rows.size(), 0);
        for (std::size_t r = 0; r < rows.size(); ++r) writtenHeaderRows_[r] |= rows[r];
        return;
    }
    if (!headerTextsFit(s, rows)) model_->sizesChangedIn(s);
}

template <class Change>
void TSpread::changeStructure(Change change) {
    GridSheet& s = sheetRef();
    if (&s == withoutValueSheet_) {
        withoutValue_.clear();
        withoutValueSheet_ = nullptr;
    }
    model_->beginStructureChange(s);
    change(s);
    model_->endStructureChange(s);
}

std::optional<std::pair<int, int>> TSpread::indexes(int column, int row) const {
    const GridSheet& s = sheetRef();
    const auto c = s.columnIndex(column);
    const auto r = s.rowIndex(row);
    if (!c || !r) return std::nullopt;
    return std::pair{*c, *r};
}

QModelIndex TSpread::modelIndex(int column, int row) const {
    const GridSheet& s = model_->shown();
    const auto c = s.columnIndex(column);
    const auto r = s.rowIndex(row);
    return c && r ? model_->index(*r, *c) : QModelIndex();
}

std::pair<int, int> TSpread::codesOf(const QModelIndex& index) const {
    const GridSheet& s = model_->shown();
    return {s.columnCode(index.column()), s.rowCode(index.row())};
}

// ---- Cell values

void TSpread::setValue(int column, int row, std::string_view text) {
    forBlock(column, row, column, row, [&](GridSheet& s, int c, int r) { s.setValue(c, r, text); });
}

std::string TSpread::value(int column, int row) const {
    const auto at = indexes(column, row);
    return at ? sheetRef().value(at->first, at->second) : std::string{};
}

void TSpread::setFormattedText(int column, int row, std::string_view text) {
    forBlock(column, row, column, row, [&](GridSheet& s, int c, int r) {
        const CellType& type = s.type(c, r);
        if (!type.isTyped()) s.setValue(c, r, text);
        else if (const auto value = type.parseInput(text)) s.setValue(c, r, *value);
    });
}

std::string TSpread::formattedText(int column, int row) const {
    const auto at = indexes(column, row);
    if (!at) return {};
    const GridSheet& s = sheetRef();
    return s.type(at->first, at->second).display(s.value(at->first, at->second));
}

void TSpread::setNumber(int column, int row, double value) { setNumber(column, row, column, row, value); }

void TSpread::setNumber(int firstColumn, int firstRow, int lastColumn, int lastRow, double value) {
    const std::string text = platform::grid::numberValueText(value);
    forBlock(firstColumn, firstRow, lastColumn, lastRow, [&](GridSheet& s, int c, int r) { s.setValue(c, r, text); });
}

std::optional<double> TSpread::number(int column, int row) const {
    return platform::grid::parseValueNumber(value(column, row));
}

void TSpread::setInteger(int column, int row, long long value) { setInteger(column, row, column, row, value); }

void TSpread::setInteger(int firstColumn, int firstRow, int lastColumn, int lastRow, long long value) {
    const std::string text = std::to_string(value);
    forBlock(firstColumn, firstRow, lastColumn, lastRow, [&](GridSheet& s, int c, int r) { s.setValue(c, r, text); });
}

std::optional<long long> TSpread::integer(int column, int row) const {
    const auto v = number(column, row);
    if (!v || std::fabs(*v) > 9.0e18) return std::nullopt;
    return static_cast<long long>(std::trunc(*v));
}

bool TSpread::setFormula(int column, int row, std::string_view formula) {
    bool ok = false;
    forBlock(column, row, column, row, [&](GridSheet& s, int c, int r) { ok = s.setFormula(c, r, formula); });
    return ok;
}

std::string TSpread::formula(int column, int row) const {
    const auto at = indexes(column, row);
    if (!at) return {};
    const auto* f = sheetRef().formula(at->first, at->second);
    return f ? f->text() : std::string{};
}

void TSpread::clear(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    if (firstColumn == kAll && firstRow == kAll) {
        // The whole grid: header cells and the grid's default look too.
        GridSheet& s = sheetRef();
        for (int r = 0; r < s.totalRows(); ++r) {
            for (int c = 0; c < s.totalColumns(); ++c) s.clearCell(c, r);
        }
        s.setDefaultFont(std::nullopt);
        s.setDefaultColors(std::nullopt, std::nullopt);
        model_->cellsChanged(s, {0, s.totalColumns() - 1}, {0, s.totalRows() - 1});
        model_->sizesChangedIn(s);
        return;
    }
    forBlock(firstColumn, firstRow, lastColumn, lastRow, [](GridSheet& s, int c, int r) { s.clearCell(c, r); });
    model_->sizesChangedIn(sheetRef());
}

void TSpread::clearData(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    if (firstColumn == kAll && firstRow == kAll) {
        GridSheet& s = sheetRef();
        for (int r = 0; r < s.totalRows(); ++r) {
            for (int c = 0; c < s.totalColumns(); ++c) s.clearCellData(c, r);
        }
        model_->cellsChanged(s, {0, s.totalColumns() - 1}, {0, s.totalRows() - 1});
        return;
    }
    forBlock(firstColumn, firstRow, lastColumn, lastRow, [](GridSheet& s, int c, int r) { s.clearCellData(c, r); });
}

// ---- Structure

void TSpread::setRowCount(int rows) {
    changeStructure([rows](GridSheet& s) { s.setRowCount(rows); });
}

int TSpread::rowCount() const { return sheetRef().rowCount(); }

void TSpread::setColumnCount(int columns) {
    changeStructure([columns](GridSheet& s) { s.setColumnCount(columns); });
}

int TSpread::columnCount() const { return sheetRef().columnCount(); }

void TSpread::insertRow(int row) {
    const GridSheet& s = sheetRef();
    if (row < 1 || row > s.rowCount() + 1) return;
    const int index = s.headerRowCount() + row - 1;
    changeStructure([index](GridSheet& sheet) { sheet.insertRows(index, 1); });
}

void TSpread::deleteRow(int row) {
    if (row < 1 || row > rowCount()) return;
    const int index = sheetRef().headerRowCount() + row - 1;
    changeStructure([index](GridSheet& sheet) { sheet.deleteRows(index, 1); });
}

void TSpread::insertColumn(int column) {
    const GridSheet& s = sheetRef();
    if (column < 1 || column > s.columnCount() + 1) return;
    const int index = s.headerColumnCount() + column - 1;
    changeStructure([index](GridSheet& sheet) { sheet.insertColumns(index, 1); });
}

void TSpread::deleteColumn(int column) {
    if (column < 1 || column > columnCount()) return;
    const int index = sheetRef().headerColumnCount() + column - 1;
    changeStructure([index](GridSheet& sheet) { sheet.deleteColumns(index, 1); });
}

void TSpread::setColumnHeaderRows(int rows) {
    changeStructure([rows](GridSheet& s) { s.setHeaderRowCount(rows); });
}

int TSpread::columnHeaderRows() const { return sheetRef().headerRowCount(); }

void TSpread::setRowHeaderColumns(int columns) {
    changeStructure([columns](GridSheet& s) { s.setHeaderColumnCount(columns); });
}

int TSpread::rowHeaderColumns() const { return sheetRef().headerColumnCount(); }

void TSpread::setColumnHeadersShown(bool shown) {
    columnHeadersShown_ = shown;
    applyLayout();
}

void TSpread::setRowHeadersShown(bool shown) {
    rowHeadersShown_ = shown;
    applyLayout();
}

void TSpread::setFrozen(int columns, int rows) {
    sheetRef().setFrozen(columns, rows);
    model_->sizesChangedIn(sheetRef());
}

int TSpread::frozenColumns() const { return sheetRef().frozenColumns(); }

int TSpread::frozenRows() const { return sheetRef().frozenRows(); }

void TSpread::sortRows(int firstRow, int lastRow, const std::vector<GridSheet::SortKey>& keys) {
    const GridSheet::Span rows = sheetRef().rows(firstRow < 1 ? 1 : firstRow, lastRow);
    changeStructure([&](GridSheet& s) { s.sortRows(rows, keys); });
}

// ---- Sheets

void TSpread::setSheetCount(int count) { model_->setSheetCount(count); }

int TSpread::sheetCount() const { return model_->sheetCount(); }

void TSpread::setSheet(int sheet) { model_->setAddressedSheet(sheet - 1); }

int TSpread::sheet() const { return model_->addressedSheet() + 1; }

void TSpread::setActiveSheet(int sheet) { model_->setShownSheet(sheet - 1); }

int TSpread::activeSheet() const { return model_->shownSheet() + 1; }

void TSpread::setSheetName(int sheet, const std::string& name) {
    if (sheet < 1 || sheet > sheetCount()) return;
    model_->sheetAt(sheet - 1).setName(name);
    updateSheetTabs();
}

std::string TSpread::sheetName(int sheet) const {
    if (sheet < 1 || sheet > sheetCount()) return {};
    return model_->sheetAt(sheet - 1).name();
}

void TSpread::deleteSheets(int first, int count) { model_->deleteSheets(first - 1, count); }

void TSpread::updateSheetTabs() {
    const QSignalBlocker blocker(tabs_);
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (int i = 0; i < sheetCount(); ++i) {
        const std::string& name = model_->sheetAt(i).name();
        tabs_->addTab(name.empty() ? QStringLiteral("Tabelle %1").arg(i + 1) : QString::fromStdString(name));
    }
    tabs_->setCurrentIndex(model_->shownSheet());
    const bool several = sheetCount() > 1;
    tabs_->setVisible(several);
    main_->setHorizontalScrollBarPolicy(several ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

// ---- Cell types and look

void TSpread::setCellType(int column, int row, const CellType& type) { setCellType(column, row, column, row, type); }

void TSpread::setCellType(int firstColumn, int firstRow, int lastColumn, int lastRow, const CellType& type) {
    const std::uint16_t index = sheetRef().internType(type);
    forBlock(firstColumn, firstRow, lastColumn, lastRow, [index](GridSheet& s, int c, int r) { s.setType(c, r, index); });
}

CellType TSpread::cellType(int column, int row) const {
    const auto at = indexes(column, row);
    return at ? sheetRef().type(at->first, at->second) : CellType{};
}

void TSpread::setFont(int column, int row, const QFont& font) { setFont(column, row, column, row, font); }

void TSpread::setFont(int firstColumn, int firstRow, int lastColumn, int lastRow, const QFont& font) {
    GridSheet& s = sheetRef();
    if (firstColumn == kAll && firstRow == kAll) {
        s.setDefaultFont(font);
        for (int r = 0; r < s.totalRows(); ++r) {
            for (int c = 0; c < s.totalColumns(); ++c) s.setFont(c, r, 0);
        }
        model_->cellsChanged(s, {0, s.totalColumns() - 1}, {0, s.totalRows() - 1});
    } else {
        const std::uint16_t index = s.internFont(font);
        forBlock(firstColumn, firstRow, lastColumn, lastRow, [index](GridSheet& sheet, int c, int r) { sheet.setFont(c, r, index); });
    }
    model_->sizesChangedIn(s);
}

QFont TSpread::cellFont(int column, int row) const {
    const GridSheet& s = sheetRef();
    const auto at = indexes(column, row);
    if (at) {
        if (const QFont* f = s.font(at->first, at->second)) return *f;
    }
    return gridFont(s);
}

void TSpread::setColors(int column, int row, const QColor& background, const QColor& foreground) {
    setColors(column, row, column, row, background, foreground);
}

void TSpread::setColors(int firstColumn, int firstRow, int lastColumn, int lastRow, const QColor& background,
                        const QColor& foreground) {
    if (firstColumn == kAll && firstRow == kAll) {
        GridSheet& s = sheetRef();
        s.setDefaultColors(background, foreground);
        forBlock(kAll, kAll, kAll, kAll, [](GridSheet& sheet, int c, int r) {
            sheet.changeLook(c, r, [](CellLook& look) {
                look.background.reset();
                look.foreground.reset();
            });
        });
        return;
    }
    forBlock(firstColumn, firstRow, lastColumn, lastRow, [&](GridSheet& s, int c, int r) {
        s.changeLook(c, r, [&](CellLook& look) {
            look.background = background;
            look.foreground = foreground;
        });
    });
}

QColor TSpread::backgroundColor(int column, int row) const {
    const auto at = indexes(column, row);
    return at ? model_->present(sheetRef(), at->first, at->second).background : QColor();
}

QColor TSpread::foregroundColor(int column, int row) const {
    const auto at = indexes(column, row);
    return at ? model_->present(sheetRef(), at->first, at->second).foreground : QColor();
}

void TSpread::setLockColors(const QColor& background, const QColor& foreground) {
    model_->setLockColors(background, foreground);
}

void TSpread::setSelectionColors(const QColor& background, const QColor& foreground) {
    for (GridView* view : {main_, panes_[0], panes_[1], panes_[2]}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Highlight, background);
        palette.setColor(QPalette::HighlightedText, foreground);
        view->setPalette(palette);
    }
}

void TSpread::setHeaderColors(const QColor& face, const QColor& text) { model_->setHeaderColors(face, text); }

void TSpread::setGridLines(bool shown, const QColor& color) {
    for (GridDelegate* delegate : delegates_) delegate->setGridLines(shown, color);
    main_->viewport()->update();
    for (GridView* pane : panes_) pane->viewport()->update();
}

void TSpread::setTextOverflow(bool on) {
    // Header texts find their room beside them only while texts run on: the columns follow.
    const bool changed = on != textOverflow_;
    textOverflow_ = on;
    for (GridDelegate* delegate : delegates_) delegate->setTextOverflow(on);
    main_->viewport()->update();
    for (GridView* pane : panes_) pane->viewport()->update();
    if (changed) applyLayout();
}

void TSpread::setBorder(int firstColumn, int firstRow, int lastColumn, int lastRow, int sides, int style,
                        const QColor& color) {
    forBlock(firstColumn, firstRow, lastColumn, lastRow, [&](GridSheet& s, int c, int r) {
        s.changeLook(c, r, [&](CellLook& look) {
            for (std::size_t side = 0; side < 4; ++side) {
                if (sides & (1 << side)) look.borders[side] = {style, color};
            }
        });
    });
}

void TSpread::setColumnWidth(int column, int pixels) {
    GridSheet& s = sheetRef();
    if (column == kAll) {
        s.setDefaultColumnWidth(pixels);
        const GridSheet::Span data = s.dataColumns();
        for (int c = data.first; c <= data.last; ++c) s.setColumnWidth(c, -1);
    } else if (const auto c = s.columnIndex(column)) {
        s.setColumnWidth(*c, std::max(0, pixels));
    }
    model_->sizesChangedIn(s);
}

int TSpread::columnWidth(int column) const {
    const GridSheet& s = sheetRef();
    if (column == kAll) return effectiveColumnWidth(s, s.headerColumnCount());
    const auto c = s.columnIndex(column);
    return c ? effectiveColumnWidth(s, *c) : 0;
}

int TSpread::wholeWidth() const {
    const GridSheet& s = model_->shown();
    const std::vector<int> sizes = columnSizes(s);
    int width = 2 * main_->frameWidth();
    for (int c = 0; c < s.totalColumns(); ++c) {
        if (!(s.isHeaderColumn(c) && !rowHeadersShown_)) width += sizes[static_cast<std::size_t>(c)];
    }
    return width;
}

void TSpread::setRowHeight(int row, int pixels) {
    GridSheet& s = sheetRef();
    if (row == kAll) {
        s.setDefaultRowHeight(pixels);
        const GridSheet::Span data = s.dataRows();
        for (int r = data.first; r <= data.last; ++r) s.setRowHeight(r, -1);
    } else if (const auto r = s.rowIndex(row)) {
        s.setRowHeight(*r, std::max(0, pixels));
    }
    model_->sizesChangedIn(s);
}

int TSpread::rowHeight(int row) const {
    const GridSheet& s = sheetRef();
    if (row == kAll) return baseRowHeight(s);
    const auto r = s.rowIndex(row);
    return r ? effectiveRowHeight(s, *r, fontHeights(s)) : 0;
}

QRect TSpread::clientRect() const { return QRect(QPoint(0, 0), main_->viewport()->size()); }

void TSpread::setAppearance(Appearance appearance) {
    if (appearance == Appearance::Flat) main_->setFrameStyle(QFrame::Box | QFrame::Plain);
    else main_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void TSpread::setEnterAction(EnterAction action) { enterAction_ = action; }

int TSpread::textWidth(const QString& text) const { return textMetrics().horizontalAdvance(text); }

QFontMetrics TSpread::textMetrics() const { return QFontMetrics(gridFont(sheetRef())); }

// ---- Locking

void TSpread::setLocked(int column, int row, bool locked) { setLocked(column, row, column, row, locked); }

void TSpread::setLocked(int firstColumn, int firstRow, int lastColumn, int lastRow, bool locked) {
    forBlock(firstColumn, firstRow, lastColumn, lastRow, [locked](GridSheet& s, int c, int r) { s.setLocked(c, r, locked); });
}

bool TSpread::isLocked(int column, int row) const {
    const auto at = indexes(column, row);
    return at && sheetRef().isLocked(at->first, at->second);
}

// ---- Active cell and selection

bool TSpread::EndEdit() {
    bool open = false;
    std::array<GridView*, 4> views = {main_, panes_[0], panes_[1], panes_[2]};
    for (std::size_t i = 0; i < views.size(); ++i) {
        GridView* view = views[i];
        if (view == nullptr || !view->isEditing()) continue;
        QWidget* editor = view->indexWidget(view->currentIndex());
        if (editor == nullptr) continue;
        open = true;
        // As the view ends the edit when the editor is left: the value goes in, then the editor closes.
        emit delegates_[i]->commitData(editor);
        emit delegates_[i]->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    for (GridDelegate* delegate : delegates_) delegate->showPendingRefusal();
    return open;
}

void TSpread::setActiveCell(int column, int row) {
    const QModelIndex index = modelIndex(column, row);
    if (!index.isValid()) return;
    keptActiveCell_ = {column, row};
    programmaticMove_ = true;
    main_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    programmaticMove_ = false;
    main_->scrollTo(index);
}

std::pair<int, int> TSpread::activeCell() const {
    const QModelIndex index = main_->currentIndex();
    return index.isValid() ? codesOf(index) : std::pair{0, 0};
}

std::optional<std::pair<int, int>> TSpread::cellAt(const QPoint& point) const {
    const QPoint inMain = main_->mapFrom(this, point);
    for (GridView* pane : {panes_[CornerPane], panes_[TopPane], panes_[LeftPane]}) {
        if (pane->isVisible() && pane->geometry().contains(inMain)) {
            const QModelIndex index = pane->indexAt(pane->viewport()->mapFrom(main_, inMain));
            return index.isValid() ? std::optional(codesOf(index)) : std::nullopt;
        }
    }
    const QModelIndex index = main_->indexAt(main_->viewport()->mapFrom(main_, inMain));
    return index.isValid() ? std::optional(codesOf(index)) : std::nullopt;
}

QRect TSpread::cellRect(int column, int row) const {
    const QModelIndex index = modelIndex(column, row);
    if (!index.isValid()) return {};
    GridView* view = viewFor(index);
    const QRect rect = view->visualRect(index).intersected(view->viewport()->rect());
    if (rect.isEmpty()) return {};
    return QRect(view->viewport()->mapTo(this, rect.topLeft()), rect.size());
}

void TSpread::setSelection(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    const GridSheet& s = model_->shown();
    const GridSheet::Span columns = s.columns(firstColumn, lastColumn);
    const GridSheet::Span rows = s.rows(firstRow, lastRow);
    if (columns.empty() || rows.empty()) return;
    const QItemSelection selection(model_->index(rows.first, columns.first), model_->index(rows.last, columns.last));
    main_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

std::optional<TSpread::Block> TSpread::selection() const {
    const QItemSelection selection = main_->selectionModel()->selection();
    if (selection.isEmpty()) return std::nullopt;
    int top = selection.first().top(), bottom = selection.first().bottom();
    int left = selection.first().left(), right = selection.first().right();
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    const GridSheet& s = model_->shown();
    return Block{s.columnCode(left), s.rowCode(top), s.columnCode(right), s.rowCode(bottom)};
}

void TSpread::clearSelection() { main_->selectionModel()->clearSelection(); }

// ---- Rows

void TSpread::setRowHidden(int row, bool hidden) {
    GridSheet& s = sheetRef();
    if (const auto r = s.rowIndex(row)) {
        s.setRowHidden(*r, hidden);
        model_->sizesChangedIn(s);
    }
}

bool TSpread::isRowHidden(int row) const {
    const auto r = sheetRef().rowIndex(row);
    return r && sheetRef().isRowHidden(*r);
}

// ---- Clipboard

std::string TSpread::blockText(int firstColumn, int firstRow, int lastColumn, int lastRow) const {
    const GridSheet& s = model_->shown();
    GridSheet::Span columns = s.columns(firstColumn, lastColumn);
    GridSheet::Span rows = s.rows(firstRow, lastRow);
    if (columns.empty() || rows.empty()) return {};
    if (clipboardOptions_ & kCopyColumnHeaders) rows.first = std::min(rows.first, 0);
    if (clipboardOptions_ & kCopyRowHeaders) columns.first = std::min(columns.first, 0);
    std::string text;
    for (int r = rows.first; r <= rows.last; ++r) {
        if (s.isRowHidden(r)) continue;
        for (int c = columns.first; c <= columns.last; ++c) {
            if (c > columns.first) text += '\t';
            text += s.type(c, r).display(s.value(c, r));
        }
        text += "\r\n";
    }
    return text;
}

std::string TSpread::selectionText() const {
    if (const auto block = selection()) {
        return blockText(block->firstColumn, block->firstRow, block->lastColumn, block->lastRow);
    }
    const auto [column, row] = activeCell();
    return modelIndex(column, row).isValid() ? blockText(column, row, column, row) : std::string{};
}

bool TSpread::copySelection() {
    const std::string text = selectionText();
    if (text.empty()) return false;
    QApplication::clipboard()->setText(QString::fromStdString(text));
    return true;
}

// ---- Files

bool TSpread::saveTabFile(const std::filesystem::path& path) const {
    const GridSheet& s = sheetRef();
    std::string text;
    const GridSheet::Span rows = s.dataRows();
    const GridSheet::Span columns = s.dataColumns();
    for (int r = rows.first; r <= rows.last; ++r) {
        for (int c = columns.first; c <= columns.last; ++c) {
            if (c > columns.first) text += '\t';
            text += tabField(platform::spreadsheetCell(s.type(c, r).display(s.value(c, r))));
        }
        text += "\r\n";
    }
    return platform::ui::replaceFileContents(path, text);
}

bool TSpread::saveExcel(const std::filesystem::path& path, const std::string& sheetName) const {
    return platform::grid::writeXlsx(sheetRef(), path, sheetName);
}

bool TSpread::importSheet(platform::grid::Workbook& workbook, int sheetIndex, std::string* error) {
    platform::grid::WorkbookSheet data;
    if (!workbook.readSheet(sheetIndex, data, error)) return false;
    changeStructure([&](GridSheet& s) {
        s.setRowCount(0);
        s.setColumnCount(0);
        s.setColumnCount(data.columnCount);
        s.setRowCount(data.rowCount);
        for (const platform::grid::WorkbookCell& cell : data.cells) {
            const auto c = s.columnIndex(cell.column);
            const auto r = s.rowIndex(cell.row);
            if (c && r) s.setValue(*c, *r, cell.text);
        }
    });
    withoutValue_.insert(data.cellsWithoutValue.begin(), data.cellsWithoutValue.end());
    withoutValueSheet_ = &sheetRef();
    return true;
}

bool TSpread::importedWithoutValue(int column, int row) const {
    return &sheetRef() == withoutValueSheet_ && withoutValue_.count({column, row}) > 0 && value(column, row).empty();
}

// ---- Printing

void TSpread::setPageBreak(int row, bool on) {
    GridSheet& s = sheetRef();
    if (row >= 1) {
        if (const auto r = s.rowIndex(row)) s.setPageBreak(*r, on);
    }
}

bool TSpread::pageBreak(int row) const {
    const GridSheet& s = sheetRef();
    const auto r = row >= 1 ? s.rowIndex(row) : std::nullopt;
    return r && s.hasPageBreak(*r);
}

void TSpread::setKeepWithPrevious(int row, bool on) {
    GridSheet& s = sheetRef();
    if (row >= 1) {
        if (const auto r = s.rowIndex(row)) s.setKeepWithPrevious(*r, on);
    }
}

bool TSpread::keepsWithPrevious(int row) const {
    const GridSheet& s = sheetRef();
    const auto r = row >= 1 ? s.rowIndex(row) : std::nullopt;
    return r && s.keepsWithPrevious(*r);
}

void TSpread::setRepeatOnEveryPage(int row, bool on) {
    GridSheet& s = sheetRef();
    if (row >= 1) {
        if (const auto r = s.rowIndex(row)) s.setRepeatOnEveryPage(*r, on);
    }
}

bool TSpread::repeatsOnEveryPage(int row) const {
    const GridSheet& s = sheetRef();
    const auto r = row >= 1 ? s.rowIndex(row) : std::nullopt;
    return r && s.repeatsOnEveryPage(*r);
}

bool TSpread::print(const std::string& jobName, const platform::grid::GridPrintFormat& format) {
    const GridSheet& s = sheetRef();
    platform::grid::GridPageLayout::Sizes sizes;
    sizes.rowHeights = rowSizes(s);
    sizes.columnWidths = columnSizes(s);
    sizes.breakBefore.resize(sizes.rowHeights.size());
    sizes.keepWithPrevious.resize(sizes.rowHeights.size());
    sizes.repeatOnEveryPage.resize(sizes.rowHeights.size());
    for (int r = 0; r < s.totalRows(); ++r) {
        const auto at = static_cast<std::size_t>(r);
        if (s.isRowHidden(r)) sizes.rowHeights[at] = 0;
        sizes.breakBefore[at] = s.hasPageBreak(r) ? 1 : 0;
        sizes.keepWithPrevious[at] = s.keepsWithPrevious(r) ? 1 : 0;
        sizes.repeatOnEveryPage[at] = s.repeatsOnEveryPage(r) ? 1 : 0;
    }
    sizes.headerRows = s.headerRowCount();
    sizes.headerColumns = s.headerColumnCount();
    platform::grid::GridPrinter printer(*model_, s, std::move(sizes), gridFont(s), logicalDpiY(), format);
    printer.setTextOverflow(textOverflow_);
    return platform::ui::runPrintJob(
        {jobName, {}, [&printer](QPainter& painter, QPagedPaintDevice& device) { return printer.print(painter, device); },
         this});
}

// ---- Update lock

void TSpread::setUpdatesLocked(bool locked) {
    updatesLocked_ = locked;
    setUpdatesEnabled(!locked);
    // The cells written meanwhile reach the views in one notice when the lock ends.
    model_->holdCellChanges(locked);
    if (locked) return;
    if (!layoutPending_ && !writtenHeaderRows_.empty() && !headerTextsFit(model_->shown(), writtenHeaderRows_)) {
        layoutPending_ = true;
    }
    writtenHeaderRows_.clear();
    if (layoutPending_) applyLayout();
}

// ---- Layout of the views

QFont TSpread::gridFont(const GridSheet& s) const { return s.defaultFont().value_or(font()); }

std::vector<int> TSpread::fontHeights(const GridSheet& s) const {
    std::vector<int> heights(s.fontCount(), 0);
    for (std::size_t i = 1; i < heights.size(); ++i) {
        heights[i] = QFontMetrics(s.fontAt(static_cast<std::uint16_t>(i))).height();
    }
    return heights;
}

int TSpread::baseRowHeight(const GridSheet& s) const {
    if (s.defaultRowHeight() >= 0) return s.defaultRowHeight();
    return QFontMetrics(gridFont(s)).height() + 4;
}

int TSpread::effectiveRowHeight(const GridSheet& s, int row, const std::vector<int>& heights) const {
    if (s.rowHeight(row) >= 0) return s.rowHeight(row);
    int height = baseRowHeight(s);
    // A row the layout left at the default grows to its largest font.
    for (int c = 0; c < s.totalColumns(); ++c) {
        const std::uint16_t f = s.fontIndex(c, row);
        if (f != 0) height = std::max(height, heights[f] + 4);
    }
    return height;
}

int TSpread::effectiveColumnWidth(const GridSheet& s, int column) const {
    if (s.columnWidth(column) >= 0) return s.columnWidth(column);
    if (!s.isHeaderColumn(column) && s.defaultColumnWidth() >= 0) return s.defaultColumnWidth();
    const int digit = QFontMetrics(gridFont(s)).horizontalAdvance(QLatin1Char('0'));
    return digit * (s.isHeaderColumn(column) ? 5 : 9) + 8;
}

std::vector<int> TSpread::rowSizes(const GridSheet& s) const {
    const std::vector<int> heights = fontHeights(s);
    std::vector<int> sizes(static_cast<std::size_t>(s.totalRows()));
    for (int r = 0; r < s.totalRows(); ++r) sizes[static_cast<std::size_t>(r)] = effectiveRowHeight(s, r, heights);
    return sizes;
}

TSpread::HeaderCells TSpread::headerRowCells(const GridSheet& s, int r) const {
    HeaderCells row;
    if (s.isRowHidden(r)) return row;  // measured for nothing
    const QFont font = gridFont(s);
    const auto columns = static_cast<std::size_t>(s.totalColumns());
    row.cells.reserve(columns);
    row.fonts.reserve(columns);
    row.textWidths.assign(columns, 0);
    for (int c = 0; c < s.totalColumns(); ++c) {
        const platform::grid::CellPresentation& cell = row.cells.emplace_back(model_->present(s, c, r));
        const QFont& own = row.fonts.emplace_back(cell.font.value_or(font));
        if (!cell.text.isEmpty()) row.textWidths[static_cast<std::size_t>(c)] = QFontMetricsF(own).horizontalAdvance(cell.text);
    }
    return row;
}

std::vector<int> TSpread::headerRowWidths(const GridSheet& s, const HeaderCells& cells, const std::vector<int>& widths,
                                          int r) const {
    std::vector<int> wanted = widths;
    if (s.isRowHidden(r) || cells.cells.size() != widths.size()) return wanted;
    const QFont font = gridFont(s);
    platform::grid::TextFit fit;
    fit.runOn = textOverflow_;
    fit.fontOf = [&font](const platform::grid::CellPresentation& cell) { return cell.font.value_or(font); };
    fit.dpi = logicalDpiY();
    // The row's texts were measured once for the whole check; a font shrunk to fit is measured anew.
    fit.knownAdvance = [&cells](const QFont& own, const QString& text) -> std::optional<double> {
        for (std::size_t c = 0; c < cells.cells.size(); ++c) {
            if (cells.cells[c].text == text && cells.fonts[c] == own) return cells.textWidths[c];
        }
        return std::nullopt;
    };
    std::vector<double> lefts(widths.size() + 1, 0);
    for (std::size_t c = 0; c < widths.size(); ++c) lefts[c + 1] = lefts[c] + std::max(0, widths[c]);
    const platform::grid::RowCells row = [&](int c) -> std::optional<platform::grid::RowCell> {
        if (c < 0 || c >= s.totalColumns()) return std::nullopt;
        const auto at = static_cast<std::size_t>(c);
        return platform::grid::RowCell{cells.cells[at], lefts[at], lefts[at + 1]};
    };
    for (int c = s.headerColumnCount(); c < s.totalColumns(); ++c) {
        const auto at = static_cast<std::size_t>(c);
        int& size = wanted[at];
        if (size <= 0) continue;
        const platform::grid::CellPresentation& header = cells.cells[at];
        if (header.numbered || header.text.isEmpty()) continue;
        const double text = cells.textWidths[at];
        // A text that fits its own cell is placed there, whatever stands beside it.
        if (std::ceil(text) + 1 <= size - 2 * platform::grid::kCellTextInset) continue;
        if (const auto placed = platform::grid::placeText(row, c, fit);
            placed && placed->right - placed->left >= std::ceil(text) + 1) {
            continue;
        }
        size = std::max(size, static_cast<int>(std::ceil(text + 2 * platform::grid::kCellTextInset)) + 2);
    }
    return wanted;
}

bool TSpread::peersFit(const GridSheet& s, const HeaderCells& cells, const std::vector<int>& trial,
                       const std::vector<std::size_t>& peers, int r) const {
    const std::vector<int> wanted = headerRowWidths(s, cells, trial, r);
    return std::all_of(peers.begin(), peers.end(), [&](std::size_t p) { return wanted[p] <= trial[p]; });
}

bool TSpread::headerTextsFit(const GridSheet& s, const std::vector<char>& rows) const {
    // The header rows written are measured against what the last layout found for them; the other
    // rows are as it measured them. The columns stay as they are when the rows written ask at the
    // plain widths what they asked before, and every group of columns widened alike still needs
    // its widening: the rows' texts find their room with it, and not with one pixel less (a text
    // gone or shorter gives its width back).
    const HeaderFit& f = headerFit_;
    const QHeaderView* header = main_->horizontalHeader();
    if (f.sheet != &s || header->count() != s.totalColumns() || f.sizes.size() != static_cast<std::size_t>(s.totalColumns()) ||
        f.atPlain.size() != static_cast<std::size_t>(s.headerRowCount())) {
        return false;
    }
    for (int c = 0; c < s.totalColumns(); ++c) {
        const auto at = static_cast<std::size_t>(c);
        if (effectiveColumnWidth(s, c) != f.plain[at]) return false;
        if (!main_->isColumnHidden(c) && header->sectionSize(c) != f.sizes[at]) return false;
    }
    if (!columnHeadersShown_) return true;  // header texts then widen nothing
    const auto written = [&](int r) { return static_cast<std::size_t>(r) < rows.size() && rows[static_cast<std::size_t>(r)]; };
    std::vector<HeaderCells> cells(static_cast<std::size_t>(s.headerRowCount()));
    for (int r = 0; r < s.headerRowCount(); ++r) {
        if (!written(r)) continue;
        HeaderCells& row = cells[static_cast<std::size_t>(r)];
        row = headerRowCells(s, r);
        if (headerRowWidths(s, row, f.plain, r) != f.atPlain[static_cast<std::size_t>(r)]) return false;
    }
    for (const HeaderFit::Peers& p : f.peers) {
        bool blocked = p.fails.empty();
        for (int r = 0; r < s.headerRowCount(); ++r) {
            if (!written(r)) {
                blocked = blocked || p.failing[static_cast<std::size_t>(r)];
                continue;
            }
            const HeaderCells& row = cells[static_cast<std::size_t>(r)];
            if (!p.fits.empty() && !peersFit(s, row, p.fits, p.columns, r)) return false;
            blocked = blocked || !peersFit(s, row, p.fails, p.columns, r);
        }
        if (!blocked) return false;
    }
    return true;
}

std::vector<int> TSpread::columnSizes(const GridSheet& s, HeaderFit* record) const {
    std::vector<int> sizes(static_cast<std::size_t>(s.totalColumns()));
    for (int c = 0; c < s.totalColumns(); ++c) sizes[static_cast<std::size_t>(c)] = effectiveColumnWidth(s, c);
    HeaderFit found;
    found.sheet = &s;
    found.plain = sizes;
    found.atPlain.assign(static_cast<std::size_t>(s.headerRowCount()), sizes);
    const auto done = [&](const std::vector<int>& result) {
        if (record) {
            found.sizes = result;
            *record = std::move(found);
        }
        return result;
    };
    if (!columnHeadersShown_) return done(sizes);
    // A column is at least as wide as the texts its layout wrote into its headers, unless such a
    // text finds its room in the empty header cells beside it (a title over several columns); a
    // column the layout hid (width 0) stays hidden.
    const std::vector<int> laidOut = sizes;
    std::vector<HeaderCells> cells(static_cast<std::size_t>(s.headerRowCount()));
    for (int r = 0; r < s.headerRowCount(); ++r) {
        cells[static_cast<std::size_t>(r)] = headerRowCells(s, r);
        std::vector<int>& row = found.atPlain[static_cast<std::size_t>(r)];
        row = headerRowWidths(s, cells[static_cast<std::size_t>(r)], laidOut, r);
        for (std::size_t c = 0; c < sizes.size(); ++c) sizes[c] = std::max(sizes[c], row[c]);
    }
    // Columns the layout made equally wide (the months of a year) stay so: where a header text
    // widens one of them, all of them widen by the least that gives every header text its room,
    // as long as that costs no more than twice the one column's widening.
    std::vector<char> settled(laidOut.size(), 0);
    for (int c = s.headerColumnCount(); c < s.totalColumns(); ++c) {
        const auto at = static_cast<std::size_t>(c);
        if (settled[at] || sizes[at] <= laidOut[at]) continue;
        HeaderFit::Peers peers;
        int loneWidening = 0;
        for (int p = s.headerColumnCount(); p < s.totalColumns(); ++p) {
            const auto pat = static_cast<std::size_t>(p);
            if (laidOut[pat] != laidOut[at]) continue;
            peers.columns.push_back(pat);
            settled[pat] = 1;
            loneWidening += sizes[pat] - laidOut[pat];
        }
        if (peers.columns.size() < 2) continue;
        for (int step = 1;
             static_cast<std::size_t>(step) * peers.columns.size() <= 2 * static_cast<std::size_t>(loneWidening); ++step) {
            std::vector<int> trial = sizes;
            for (std::size_t p : peers.columns) trial[p] = laidOut[p] + step;
            std::vector<char> failing(static_cast<std::size_t>(s.headerRowCount()), 0);
            for (int r = 0; r < s.headerRowCount(); ++r) {
                const auto at = static_cast<std::size_t>(r);
                failing[at] = !peersFit(s, cells[at], trial, peers.columns, r);
            }
            if (std::find(failing.begin(), failing.end(), 1) == failing.end()) {
                sizes = trial;
                peers.fits = std::move(trial);
                break;
            }
            peers.fails = std::move(trial);
            peers.failing = std::move(failing);
        }
        found.peers.push_back(std::move(peers));
    }
    return done(sizes);
}

void TSpread::applyLayout() {
    if (updatesLocked_) {
        layoutPending_ = true;
        return;
    }
    layoutPending_ = false;
    const GridSheet& s = model_->shown();
    const QFont font = gridFont(s);
    const int base = baseRowHeight(s);
    const std::vector<int> rowPixels = rowSizes(s);
    std::vector<char> rowHidden(rowPixels.size());
    for (int r = 0; r < s.totalRows(); ++r) {
        rowHidden[static_cast<std::size_t>(r)] = s.isRowHidden(r) || (s.isHeaderRow(r) && !columnHeadersShown_);
    }
    const std::vector<int> columnPixels = columnSizes(s, &headerFit_);
    writtenHeaderRows_.clear();

    const int bandRows = std::min(s.totalRows(), s.headerRowCount() + s.frozenRows());
    const int bandColumns = std::min(s.totalColumns(), s.headerColumnCount() + s.frozenColumns());
    int bandHeight = 0;
    for (int r = 0; r < bandRows; ++r) {
        bandHeight += rowHidden[static_cast<std::size_t>(r)] ? 0 : rowPixels[static_cast<std::size_t>(r)];
    }
    int bandWidth = 0;
    for (int c = 0; c < bandColumns; ++c) {
        const bool hidden = s.isHeaderColumn(c) && !rowHeadersShown_;
        bandWidth += hidden ? 0 : columnPixels[static_cast<std::size_t>(c)];
    }

    for (GridView* view : {main_, panes_[0], panes_[1], panes_[2]}) {
        if (view->font() != font) view->setFont(font);
        QHeaderView* vertical = view->verticalHeader();
        QHeaderView* horizontal = view->horizontalHeader();
        vertical->setDefaultSectionSize(base);
        for (int r = 0; r < s.totalRows(); ++r) {
            const int size = rowPixels[static_cast<std::size_t>(r)];
            if (vertical->sectionSize(r) != size) vertical->resizeSection(r, size);
            const bool hidden = rowHidden[static_cast<std::size_t>(r)] != 0;
            if (view->isRowHidden(r) != hidden) view->setRowHidden(r, hidden);
        }
        for (int c = 0; c < s.totalColumns(); ++c) {
            const int size = columnPixels[static_cast<std::size_t>(c)];
            if (horizontal->sectionSize(c) != size) horizontal->resizeSection(c, size);
            const bool hidden = s.isHeaderColumn(c) && !rowHeadersShown_;
            if (view->isColumnHidden(c) != hidden) view->setColumnHidden(c, hidden);
        }
    }
    main_->setFrozenBand(bandRows, bandColumns, bandHeight, bandWidth);
    panes_[TopPane]->setFrozenBand(bandRows, bandColumns, bandHeight, bandWidth);
    panes_[LeftPane]->setFrozenBand(bandRows, bandColumns, bandHeight, bandWidth);
    panes_[CornerPane]->setFrozenBand(bandRows, bandColumns, bandHeight, bandWidth);
    layoutPanes();
}

void TSpread::layoutPanes() {
    const int bandHeight = [this] {
        int h = 0;
        for (int r = 0; r < main_->bandRows(); ++r) h += main_->isRowHidden(r) ? 0 : main_->rowHeight(r);
        return h;
    }();
    const int bandWidth = [this] {
        int w = 0;
        for (int c = 0; c < main_->bandColumns(); ++c) w += main_->isColumnHidden(c) ? 0 : main_->columnWidth(c);
        return w;
    }();
    const QRect area = main_->viewport()->geometry();
    const int height = std::min(bandHeight, area.height());
    const int width = std::min(bandWidth, area.width());
    panes_[TopPane]->setGeometry(area.x(), area.y(), area.width(), height);
    panes_[LeftPane]->setGeometry(area.x(), area.y(), width, area.height());
    panes_[CornerPane]->setGeometry(area.x(), area.y(), width, height);
    panes_[TopPane]->setVisible(height > 0);
    panes_[LeftPane]->setVisible(width > 0);
    panes_[CornerPane]->setVisible(height > 0 && width > 0);
    panes_[CornerPane]->raise();
    panes_[TopPane]->horizontalScrollBar()->setValue(main_->horizontalScrollBar()->value());
    panes_[LeftPane]->verticalScrollBar()->setValue(main_->verticalScrollBar()->value());
}

GridView* TSpread::viewFor(const QModelIndex& index) const {
    if (!index.isValid()) return main_;
    const bool inRows = index.row() < main_->bandRows();
    const bool inColumns = index.column() < main_->bandColumns();
    GridView* view = main_;
    if (inRows && inColumns) view = panes_[CornerPane];
    else if (inRows) view = panes_[TopPane];
    else if (inColumns) view = panes_[LeftPane];
    return view->isVisible() || view == main_ ? view : main_;
}

void TSpread::routeFocus() {
    QWidget* focus = QApplication::focusWidget();
    const bool ours = focus == main_ || std::find(panes_.begin(), panes_.end(), focus) != panes_.end();
    if (!ours) return;
    GridView* target = viewFor(main_->currentIndex());
    if (target != focus) target->setFocus();
}

void TSpread::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (!programmaticMove_ && previous.isValid() && current.isValid()) {
        const auto [column, row] = codesOf(previous);
        const auto [newColumn, newRow] = codesOf(current);
        emit leaveCell(column, row, newColumn, newRow);
    }
    routeFocus();
}

void TSpread::applyEnterAction() {
    const QModelIndex current = main_->currentIndex();
    if (!current.isValid()) return;
    QModelIndex next;
    switch (enterAction_) {
    case EnterAction::None:
    case EnterAction::Same: return;
    case EnterAction::Up: next = main_->moveCursorBy(GridView::Move::Up); break;
    case EnterAction::Down: next = main_->moveCursorBy(GridView::Move::Down); break;
    case EnterAction::Left: next = main_->moveCursorBy(GridView::Move::Left); break;
    case EnterAction::Right: next = main_->moveCursorBy(GridView::Move::Right); break;
    case EnterAction::Next: next = main_->moveCursorBy(GridView::Move::Next); break;
    case EnterAction::Previous: next = main_->moveCursorBy(GridView::Move::Previous); break;
    case EnterAction::NextRow: {
        const QModelIndex below = main_->moveCursorBy(GridView::Move::Down);
        if (below.isValid() && below.row() != current.row()) {
            next = model_->index(below.row(), model_->shown().headerColumnCount());
        }
        break;
    }
    }
    if (!next.isValid() || next == current) return;
    main_->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    main_->scrollTo(next);
}

bool TSpread::handleKey(QKeyEvent* event, GridView* watched) {
    // A pane is a child of the main view: a key it passed on (as views do with the key that opened
    // an editor) comes up to the main view, which must not act on it a second time.
    if (forwardingKey_ && watched == main_) return true;
    // Keys an open editor let pass up to its view belong to the editor's delegate.
    if (watched->isEditing()) return watched == main_ ? false : keyInPane(event, watched);
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        applyEnterAction();
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    const bool navigation = isNavigationKey(key);
    if (watched != main_ && navigation) {
        // The main view knows every cell; the panes only their band.
        QCoreApplication::sendEvent(main_, event);
        return true;
    }
    if (watched == main_ && !navigation) {
        GridView* view = viewFor(main_->currentIndex());
        if (view != main_) {
            view->setFocus();
            forwardingKey_ = true;
            QCoreApplication::sendEvent(view, event);
            forwardingKey_ = false;
            return true;
        }
    }
    return watched == main_ ? false : keyInPane(event, watched);
}

// A pane acts on a key itself. One it does not use must not come up to the main view, its parent,
// which would hand it back to the pane or act on it a second time: a move goes to the main view,
// which knows every cell, any other key past it to the grid's owners (a report's F1, say).
bool TSpread::keyInPane(QKeyEvent* event, GridView* pane) {
    event->accept();
    static_cast<QObject*>(pane)->event(event);
    if (!event->isAccepted()) {
        event->accept();
        QCoreApplication::sendEvent(isNavigationKey(event->key()) ? static_cast<QWidget*>(main_) : this, event);
    }
    return true;
}

bool TSpread::showTip(GridView* view, QHelpEvent* event) {
    if (!textTips_) return false;
    const QModelIndex index = view->indexAt(event->pos());
    if (!index.isValid()) {
        QToolTip::hideText();
        return true;
    }
    const platform::grid::CellPresentation p = model_->presentation(index);
    const QRect rect = view->visualRect(index);
    const int width = QFontMetrics(p.font.value_or(view->font())).horizontalAdvance(p.text);
    if (p.kind != CellKind::Button && width > rect.width() - 6) {
        QToolTip::showText(event->globalPos(), p.text, view->viewport(), rect);
    } else {
        QToolTip::hideText();
    }
    return true;
}

bool TSpread::eventFilter(QObject* watched, QEvent* event) {
    GridView* view = nullptr;
    GridView* viewOfViewport = nullptr;
    for (GridView* v : {main_, panes_[0], panes_[1], panes_[2]}) {
        if (watched == v) view = v;
        if (watched == v->viewport()) viewOfViewport = v;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (view) return handleKey(static_cast<QKeyEvent*>(event), view);
        break;
    case QEvent::Wheel:
        if (viewOfViewport && viewOfViewport != main_) {
            QCoreApplication::sendEvent(main_->viewport(), event);
            return true;
        }
        break;
    case QEvent::ToolTip:
        if (viewOfViewport) return showTip(viewOfViewport, static_cast<QHelpEvent*>(event));
        break;
    case QEvent::Resize:
        if (viewOfViewport == main_) clientResized();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
