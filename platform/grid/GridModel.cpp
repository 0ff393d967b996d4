#include "platform/grid/GridModel.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

#include "platform/grid/GridAddress.h"

namespace platform::grid {
namespace {
constexpr int kMaxSheets = 256;

QColor paletteColor(QPalette::ColorRole role) { return QGuiApplication::palette().color(QPalette::Active, role); }
}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) { sheets_.resize(1); }

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown().totalRows(); }

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown().totalColumns();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return presentation(index).text;
    if (role == Qt::EditRole) return editorText(index);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const GridSheet& s = shown();
    if (s.isHeaderRow(index.row()) || s.isHeaderColumn(index.column())) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditable(index)) f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::setSheetCount(int count) {
    count = std::clamp(count, 1, kMaxSheets);
    if (count == sheetCount()) return;
    heldChanges_.reset();  // the reset tells the views everything
    beginResetModel();
    sheets_.resize(static_cast<std::size_t>(count));
    addressed_ = std::min(addressed_, count - 1);
    shown_ = std::min(shown_, count - 1);
    endResetModel();
    emit sheetsChanged();
    emit sizesChanged();
}

void GridModel::deleteSheets(int first, int count) {
    first = std::clamp(first, 0, sheetCount());
    count = std::clamp(count, 0, sheetCount() - first);
    if (count == 0) return;
    heldChanges_.reset();  // the reset tells the views everything
    beginResetModel();
    sheets_.erase(sheets_.begin() + first, sheets_.begin() + first + count);
    if (sheets_.empty()) sheets_.resize(1);
    addressed_ = std::min(addressed_, sheetCount() - 1);
    shown_ = std::min(shown_, sheetCount() - 1);
    endResetModel();
    emit sheetsChanged();
    emit sizesChanged();
}

void GridModel::setAddressedSheet(int sheet) { addressed_ = std::clamp(sheet, 0, sheetCount() - 1); }

void GridModel::setShownSheet(int sheet) {
    sheet = std::clamp(sheet, 0, sheetCount() - 1);
    if (sheet == shown_) return;
    heldChanges_.reset();  // held changes were of the sheet shown before
    beginResetModel();
    shown_ = sheet;
    endResetModel();
    emit sheetsChanged();
    emit sizesChanged();
}

void GridModel::setLockColors(std::optional<QColor> background, std::optional<QColor> foreground) {
    lockBackground_ = std::move(background);
    lockForeground_ = std::move(foreground);
    cellsChanged(shown(), shown().dataColumns(), shown().dataRows());
}

void GridModel::setHeaderColors(std::optional<QColor> face, std::optional<QColor> text) {
    headerFace_ = std::move(face);
    headerText_ = std::move(text);
    cellsChanged(shown(), {0, shown().totalColumns() - 1}, {0, shown().totalRows() - 1});
}

CellPresentation GridModel::presentation(const QModelIndex& index) const {
    return present(shown(), index.column(), index.row());
}

CellPresentation GridModel::present(const GridSheet& s, int c, int r) const {
    CellPresentation p;
    const bool headerRow = s.isHeaderRow(r);
    const bool headerColumn = s.isHeaderColumn(c);
    p.header = headerRow || headerColumn;
    p.columnHeader = headerRow;
    const CellType& type = s.type(c, r);
    const std::string value = s.value(c, r);
    p.kind = type.kind;
    // A check box's value is its tick; what stands beside the box is the caption of its type.
    const bool checkBox = type.kind == CellKind::CheckBox && !p.header;
    p.text = QString::fromStdString(checkBox ? type.text : type.display(value));
    p.checked = type.kind == CellKind::CheckBox && !value.empty() && value.front() != '0';
    p.alignment = type.alignment();
    if (p.header) {
        if (type == CellType{}) p.alignment = HorizontalAlignment::Center;
        // The header nearest the data names its column (row) when the layout gave it no text.
        if (p.text.isEmpty() && headerRow && !headerColumn && r == s.headerRowCount() - 1) {
            p.text = QString::fromStdString(columnLetters(s.columnCode(c)));
            p.numbered = true;
        } else if (p.text.isEmpty() && headerColumn && !headerRow && c == s.headerColumnCount() - 1) {
            p.text = QString::number(s.rowCode(r));
            p.numbered = true;
        }
    }
    if (const QFont* f = s.font(c, r)) p.font = *f;
    else if (s.defaultFont()) p.font = *s.defaultFont();
    // A row the layout made lower than the grid's own letters or number (a spacer between blocks)
    // shows none: they would show only in part.
    if (p.numbered && s.rowHeight(r) >= 0) {
        const QFontMetricsF metrics(p.font.value_or(QFont()));
        if (s.rowHeight(r) < metrics.ascent() + metrics.descent()) {
            p.text.clear();
            p.numbered = false;
        }
    }

    const CellLook& look = s.look(c, r);
    const bool locked = !p.header && s.isLocked(c, r);
    // Colours given to cells, also to all cells at once, win over the lock colours.
    if (look.background) p.background = *look.background;
    else if (p.header) p.background = headerFace_.value_or(paletteColor(QPalette::Button));
    else if (s.defaultBackground()) p.background = *s.defaultBackground();
    else if (locked && lockBackground_) p.background = *lockBackground_;
    else p.background = paletteColor(QPalette::Base);
    if (look.foreground) p.foreground = *look.foreground;
    else if (p.header) p.foreground = headerText_.value_or(paletteColor(QPalette::ButtonText));
    else if (s.defaultForeground()) p.foreground = *s.defaultForeground();
    else if (locked && lockForeground_) p.foreground = *lockForeground_;
    else p.foreground = paletteColor(QPalette::Text);
    p.borders = look.borders;
    return p;
}

QString GridModel::editorText(const QModelIndex& index) const {
    const GridSheet& s = shown();
    return QString::fromStdString(s.type(index.column(), index.row()).editorText(s.value(index.column(), index.row())));
}

bool GridModel::isEditable(const QModelIndex& index) const {
    const GridSheet& s = shown();
    const int c = index.column();
    const int r = index.row();
    if (s.isHeaderRow(r) || s.isHeaderColumn(c)) return false;
    return !s.isLocked(c, r) && s.type(c, r).isTyped() && s.formula(c, r) == nullptr;
}

bool GridModel::commitEdit(const QModelIndex& index, const QString& text) {
    if (!index.isValid() || !isEditable(index)) return false;
    GridSheet& s = sheets_[static_cast<std::size_t>(shown_)];
    const int c = index.column();
    const int r = index.row();
    const auto value = s.type(c, r).parseInput(text.toStdString());
    if (!value) return false;
    const bool changed = s.setValue(c, r, *value);
    cellsChanged(s, {c, c}, {r, r});
    emit edited(s.columnCode(c), s.rowCode(r), changed);
    return true;
}

bool GridModel::toggleCheck(const QModelIndex& index) {
    if (!index.isValid()) return false;
    GridSheet& s = sheets_[static_cast<std::size_t>(shown_)];
    const int c = index.column();
    const int r = index.row();
    if (s.isHeaderRow(r) || s.isHeaderColumn(c) || s.isLocked(c, r)) return false;
    if (s.type(c, r).kind != CellKind::CheckBox) return false;
    const std::string value = s.value(c, r);
    const bool checked = !value.empty() && value.front() != '0';
    s.setValue(c, r, checked ? "0" : "1");
    cellsChanged(s, {c, c}, {r, r});
    emit checkToggled(s.columnCode(c), s.rowCode(r));
    return true;
}

void GridModel::cellsChanged(const GridSheet& s, GridSheet::Span columns, GridSheet::Span rows) {
    if (!isShown(s) || structureDepth_ > 0 || columns.empty() || rows.empty()) return;
    if (s.hasFormulas()) {
        // Any change may move a formula result anywhere in the sheet.
        columns = {0, s.totalColumns() - 1};
        rows = {0, s.totalRows() - 1};
    }
    if (holdingChanges_) {
        if (heldChanges_) {
            auto& [heldColumns, heldRows] = *heldChanges_;
            heldColumns = {std::min(heldColumns.first, columns.first), std::max(heldColumns.last, columns.last)};
            heldRows = {std::min(heldRows.first, rows.first), std::max(heldRows.last, rows.last)};
        } else {
            heldChanges_.emplace(columns, rows);
        }
        return;
    }
    emit dataChanged(index(rows.first, columns.first), index(rows.last, columns.last));
}

void GridModel::holdCellChanges(bool hold) {
    holdingChanges_ = hold;
    if (hold || !heldChanges_) return;
    auto [columns, rows] = *heldChanges_;
    heldChanges_.reset();
    // Cells past the sheet's end went with a structure change, which told the views everything.
    const GridSheet& s = shown();
    columns.last = std::min(columns.last, s.totalColumns() - 1);
    rows.last = std::min(rows.last, s.totalRows() - 1);
    if (!columns.empty() && !rows.empty()) emit dataChanged(index(rows.first, columns.first), index(rows.last, columns.last));
}

void GridModel::sizesChangedIn(const GridSheet& s) {
    if (isShown(s) && structureDepth_ == 0) emit sizesChanged();
}

void GridModel::beginStructureChange(const GridSheet& s) {
    if (!isShown(s) || structureDepth_++ > 0) return;
    // The reset tells the views every cell, the ones changed before it with them.
    heldChanges_.reset();
    beginResetModel();
}

void GridModel::endStructureChange(const GridSheet& s) {
    if (isShown(s) && --structureDepth_ == 0) {
        endResetModel();
        emit sizesChanged();
    }
}

}  // namespace platform::grid
