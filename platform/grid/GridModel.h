#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/grid/GridSheet.h"

// The sheets of one grid window and the item model through which its table views show the
// active sheet. Operations address one sheet (not always the one shown); after changing cells the
// caller tells the model which, so the views repaint. Model rows and columns are the sheet's
// indexes (header rows and columns first).

namespace platform::grid {

// Everything a view needs to paint one cell.
struct CellPresentation {
    QString text;
    std::optional<QFont> font;  // nothing: the view's font
    QColor background;
    QColor foreground;
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    CellKind kind = CellKind::EditText;
    bool checked = false;
    bool header = false;
    bool columnHeader = false;  // in a column-header row, the corner included (its texts run on as the body's do)
    bool numbered = false;  // a header showing the grid's own column letters or row number, not a text of the layout
    std::array<BorderLine, 4> borders;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Sheets count from 0 here.
    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    void setSheetCount(int count);
    void deleteSheets(int first, int count);
    int addressedSheet() const { return addressed_; }
    void setAddressedSheet(int sheet);
    int shownSheet() const { return shown_; }
    void setShownSheet(int sheet);
    GridSheet& sheet() { return sheets_[static_cast<std::size_t>(addressed_)]; }
    const GridSheet& sheet() const { return sheets_[static_cast<std::size_t>(addressed_)]; }
    GridSheet& sheetAt(int sheet) { return sheets_[static_cast<std::size_t>(sheet)]; }
    const GridSheet& sheetAt(int sheet) const { return sheets_[static_cast<std::size_t>(sheet)]; }
    const GridSheet& shown() const { return sheets_[static_cast<std::size_t>(shown_)]; }
    bool isShown(const GridSheet& s) const { return &s == &shown(); }

    // Grid-wide colours; unset ones follow the palette.
    void setLockColors(std::optional<QColor> background, std::optional<QColor> foreground);
    void setHeaderColors(std::optional<QColor> face, std::optional<QColor> text);

    CellPresentation presentation(const QModelIndex& index) const;
    // The same for a cell (by index) of any sheet.
    CellPresentation present(const GridSheet& s, int column, int row) const;
    // The text an editor starts with.
    QString editorText(const QModelIndex& index) const;
    // The user typed `text` into a cell of the shown sheet and ended the edit. False when the cell
    // takes no input or the type refuses the text (nothing changes then).
    bool commitEdit(const QModelIndex& index, const QString& text);
    // The user clicked a check box of the shown sheet.
    bool toggleCheck(const QModelIndex& index);
    bool isEditable(const QModelIndex& index) const;

    // Change notices from the operations.
    void cellsChanged(const GridSheet& s, GridSheet::Span columns, GridSheet::Span rows);
    // While held, the cells changed on the shown sheet are told to the views once, when the hold
    // ends, as one block around all of them: a bulk change of many cells costs one notice, not one
    // a cell. A new structure or another sheet shown meanwhile tells the views everything anyway.
    void holdCellChanges(bool hold);
    void sizesChangedIn(const GridSheet& s);
    void beginStructureChange(const GridSheet& s);
    void endStructureChange(const GridSheet& s);

signals:
    // A cell of the shown sheet took the user's input (changed: its value differs from before).
    void edited(int column, int row, bool changed);
    // The user ticked or cleared a check box of the shown sheet.
    void checkToggled(int column, int row);
    // Sizes, hidden rows or the frozen area of the shown sheet may have changed.
    void sizesChanged();
    void sheetsChanged();

private:
    std::vector<GridSheet> sheets_;
    int addressed_ = 0;
    int shown_ = 0;
    int structureDepth_ = 0;
    bool holdingChanges_ = false;
    // The block of the shown sheet changed while held (indexes); nothing when none.
    std::optional<std::pair<GridSheet::Span, GridSheet::Span>> heldChanges_;  // columns, rows
    std::optional<QColor> lockBackground_;
    std::optional<QColor> lockForeground_;
    std::optional<QColor> headerFace_;
    std::optional<QColor> headerText_;
};

}  // namespace platform::grid
