#include "payroll_app/wage_slips/CDGMExcelImportView.h"

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "platform/grid/CellType.h"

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
    CDGMExcelImportDlg dialog(path, grid(), this);
    if (dialog.exec() != QDialog::Accepted) return false;
    m_choice = dialog.Choice();
    return true;
}

bool CDGMExcelImportView::TransferToImportView(CDGMImportView& importView) {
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
        if (!IsCommandEnabled(TransferAgain)) return false;
        if (ChooseSheetAndColumns("")) TransferToImportView(*m_pImportView);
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
    case TransferAgain:
        return m_pIO != nullptr && !m_pIO->m_LSaetze.empty() && m_pImportView != nullptr &&
               m_pImportView->grid().rowCount() > 1;
    default: return CFPSpreadView::IsCommandEnabled(command);
    }
}
