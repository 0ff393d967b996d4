#pragma once

#include <string>

#include "payroll_app/wage_slips/CDGMExcelImport.h"
#include "payroll_app/wage_slips/CDGMExcelImportDlg.h"
#include "platform/grid/CFPSpreadView.h"

class CDGMIO;
class CDGMImportView;
class QMenu;

// The tab "Excel Import": one loaded spreadsheet sheet, whose amounts the user transfers into the
// import grid by the columns assigned in the last confirmed dialog.
class CDGMExcelImportView : public CFPSpreadView {
    Q_OBJECT
public:
    enum Command {
        FormatText = 32925, FormatInteger = 32926, FormatDecimal = 32927,
        ColumnDelete = 32936, ColumnInsert = 32938, RowDelete = 32941, RowInsert = 32943,
        TransferAgain = 32930, ImportWorkbook = 32932,
    };
    static constexpr int kContextMenuId = 755;
    // What the file chooser of 32932 offers; both formats are read.
    static constexpr const char* kWorkbookFilter = "Excel Mappe (*.xls *.xlsx)";
    static constexpr int kColumns = 52;
    static constexpr int kRows = 999;

    explicit CDGMExcelImportView(QWidget* parent = nullptr) : CFPSpreadView(parent) {}

    void OnInitialUpdate() override;
    void LayoutGrid();
    // The module's import view and data, which the transfer commands need.
    void SetImportTarget(CDGMImportView* importView, const CDGMIO* io) {
        m_pImportView = importView;
        m_pIO = io;
    }

    // Runs the dialog over `path` (empty: the sheet already in the grid); true after OK, with its
    // assignments kept.
    bool ChooseSheetAndColumns(const std::string& path);
    bool TransferToImportView(CDGMImportView& importView);

    bool OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;

    const DGMExcelChoice& Choice() const { return m_choice; }

    // The context menu (755) with the state of its commands; the caller owns it.
    QMenu* BuildContextMenu(QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ImportChosenWorkbook();
    bool InSelection(int column, int row) const;

    void FormatSelection(const platform::grid::CellType& type);

    DGMExcelChoice m_choice;
    CDGMExcelImport m_import;
    CDGMImportView* m_pImportView = nullptr;
    const CDGMIO* m_pIO = nullptr;
};
