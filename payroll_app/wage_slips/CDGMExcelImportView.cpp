/*
 * Holds a loaded sheet in a grid and runs the commands on it: formatting cells, inserting and
 * deleting rows and columns, and passing amounts on to the import view. Menu choices go through
 * OnCommand; for the two transfer commands it asks IsCommandEnabled, runs the column dialog and,
 * after OK, hands the confirmed choice to m_import. SetImportTarget must have supplied the import
 * view and its data before those two commands are available. The last confirmed choice stays in
 * m_choice.
 */
#include "payroll_app/wage_slips/CDGMExcelImportView.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <initializer_list>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "platform/grid/CellType.h"
#include "platform/grid/FileChooser.h"

using platform::grid::CellType;

void CDGMExcelImportView::OnInitialUpdate() {
    CFPSpreadView::OnInitialUpdate();
    LayoutGrid();
}

void CDGMExcelImportView::LayoutGrid() {
    CFPSpreadBaseWnd& g = grid();
    g.ApplyDefaults();
    g.setAppearance(TSpread::Appearance::Flat);
    g.setColumnCount(kColumns);
    g.setRowCount(kRows);
}

bool CDGMExcelImportView::ChooseSheetAndColumns(const std::string& path) {
    // The dialog loads sheets straight into this view's grid, so cancelling it keeps the old
    // m_choice but does not bring back the sheet that was there before.
    CDGMExcelImportDlg dialog(path, grid(), this);
    if (dialog.exec() != QDialog::Accepted) return false;
    m_choice = dialog.Choice();
    return true;
}

bool CDGMExcelImportView::TransferToImportView(CDGMImportView& importView) {
    // m_import lives as long as the view, so all its fields are set again before each transfer.
    // Otherwise columns from an earlier choice would still apply.
    m_import.m_pSource = &grid();
    m_import.m_pTarget = &importView;
    m_import.m_nVersNrColumn = m_choice.versNrColumn;
    m_import.m_nTageColumn = m_choice.tageColumn;
    m_import.m_nAmountColumns = m_choice.amountColumns;
    m_import.m_bAdd = m_choice.add;
    m_import.Transfer();
    return true;
}

void CDGMExcelImportView::FormatSelection(const CellType& type) {
    CFPSpreadBaseWnd& g = grid();
    // A selected block takes precedence; without one the format goes to the active cell alone.
    if (const auto block = g.selection()) {
        g.setCellType(block->firstColumn, block->firstRow, block->lastColumn, block->lastRow, type);
    } else {
        const auto [column, row] = g.activeCell();
        g.setCellType(column, row, type);
    }
}

bool CDGMExcelImportView::OnCommand(int command) {
    CFPSpreadBaseWnd& g = grid();
    const auto [column, row] = g.activeCell();
    switch (command) {
    case FormatText: FormatSelection(CellType::editText(255)); return true;
    case FormatDecimal: FormatSelection(CellType::number(2, 0.0, 99999999999.0, true)); return true;
    case FormatInteger: FormatSelection(CellType::number(0, 0.0, 99999999999.0, true)); return true;
    case RowInsert: g.insertRow(row); return true;
    case RowDelete: g.deleteRow(row); return true;
    case ColumnInsert: g.insertColumn(column); return true;
    case ColumnDelete: g.deleteColumn(column); return true;
    case TransferAgain:
        // Asked again although the menu greys the item out: OnCommand can be called without the
        // menu, and the next line dereferences m_pImportView.
        if (!IsCommandEnabled(TransferAgain)) return false;
        // The empty path makes the dialog keep the sheet already in the grid and ask only for the
        // columns.
        if (ChooseSheetAndColumns("")) TransferToImportView(*m_pImportView);
        return true;
    case ImportWorkbook:
        if (!IsCommandEnabled(ImportWorkbook)) return false;
        ImportChosenWorkbook();
        return true;
    default: return CFPSpreadView::OnCommand(command);
    }
}

bool CDGMExcelImportView::IsCommandEnabled(int command) const {
    switch (command) {
    case FormatText: case FormatInteger: case FormatDecimal:
    case ColumnDelete: case ColumnInsert: case RowDelete: case RowInsert:
        return true;
    // Something to transfer into: slips loaded and shown in the import grid.
    case TransferAgain: case ImportWorkbook:
        // The order matters: each pointer is tested before it is dereferenced. A grid of a single
        // row does not count as having slips to transfer into.
        return m_pIO != nullptr && !m_pIO->m_LSaetze.empty() && m_pImportView != nullptr &&
               m_pImportView->grid().rowCount() > 1;
    default: return CFPSpreadView::IsCommandEnabled(command);
    }
}

bool CDGMExcelImportView::InSelection(int column, int row) const {
    const auto block = grid().selection();
    // Both ends belong to the block: with columns 2 to 4 selected, 2 and 4 are inside. Without a
    // selection the answer is false.
    return block && column >= block->firstColumn && column <= block->lastColumn && row >= block->firstRow &&
           row <= block->lastRow;
}

void CDGMExcelImportView::ImportChosenWorkbook() {
    platform::grid::FileRequest request;
    request.mode = platform::grid::FileRequest::Mode::Open;
    request.filter = kWorkbookFilter;
    request.defaultSuffix = "xls";
    request.parent = this;
    const std::string path = platform::grid::chooseFile(request);
    // An empty path means no file was chosen; the command ends without a message, and grid and
    // choice stay as they are.
    if (path.empty()) return;
    if (ChooseSheetAndColumns(path)) TransferToImportView(*m_pImportView);
}

QMenu* CDGMExcelImportView::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // One id gives both the item's state and the command it runs. The state is fixed when the menu
    // is built, so a menu has to be built anew for each showing. The inner lambda copies id,
    // because it runs after this helper has returned.
    const auto add = [this](QMenu* into, const char* text, int id) {
        QAction* item = into->addAction(QString::fromUtf8(text));
        item->setData(id);
        item->setEnabled(IsCommandEnabled(id));
        connect(item, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    QMenu* format = menu->addMenu(QString::fromUtf8("Zellen formatieren"));
    add(format, "Text", FormatText);
    add(format, "Dezimalzahl", FormatDecimal);
    add(format, "Ganzzahl", FormatInteger);
    QMenu* row = menu->addMenu(QString::fromUtf8("Zeile "));
    add(row, "Hinzufügen", RowInsert);
    add(row, "Löschen", RowDelete);
    QMenu* column = menu->addMenu(QString::fromUtf8("Spalte"));
    add(column, "Hinzufügen", ColumnInsert);
    add(column, "Löschen", ColumnDelete);
    menu->addSeparator();
    add(menu, "Übernehmen...", TransferAgain);
    add(menu, "Exceldatei importien...", ImportWorkbook);
    return menu;
}

void CDGMExcelImportView::contextMenuEvent(QContextMenuEvent* event) {
    CFPSpreadBaseWnd& g = grid();
    const QPoint global = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    // A click inside the selected block keeps it, so that the format commands reach the whole block.
    if (const auto cell = g.cellAt(g.mapFromGlobal(global)); cell && !InSelection(cell->first, cell->second)) {
        g.setActiveCell(cell->first, cell->second);
    }
    g.setFocus();
    // Owned by the main window, as the program's other grid menus.
    QMenu* menu = BuildContextMenu(window());
    // exec() returns only once the menu has closed and the chosen command has run, so the menu can
    // be deleted right after it.
    menu->exec(global);
    delete menu;
}
