#pragma once

#include <QFont>

#include <string>

#include "platform/grid/TSpread.h"

namespace platform::grid {
class Workbook;
}

// The grid window that every grid view holds: a TSpread with the program's default look, applied
// when it is made, and the cell helpers the views share (checks, numbers, texts, info colours,
// row show/hide and check-all, OEM-to-ANSI conversion, clipboard text of the visible rows, saving
// as workbook or tab text, importing a workbook sheet). Check cells hold "1" or "0"; a value text
// that begins with '0' counts as clear, anything else (the empty text too) as ticked.

class CFPSpreadBaseWnd : public TSpread {
    Q_OBJECT
public:
    explicit CFPSpreadBaseWnd(QWidget* parent = nullptr);

    static constexpr const char* kExcelFilter = "Excel Mappe (*.xlsx)";
    static constexpr const char* kTabTextFilter = "Textdatei (Tabstopp getrennt) (*.txt)";
    static constexpr const char* kExcelSheetName = "Import";

    void ApplyDefaults();

    bool GetCellCheck(int column, int row) const;
    void SetCellCheck(int column, int row, bool checked);
    // The value text read as a number the way the C runtime reads one ('.' as decimal point, the
    // leading number of the text); 0 when there is none.
    double GetCellDouble(int column, int row) const;
    // Writes the number with six decimals as the value text; the cell's type formats it.
    void SetCellDouble(int column, int row, double value);
    // The value text without blanks at either end.
    std::string GetCellText(int column, int row) const;
    bool SetCellFormula(int column, int row, const std::string& formula);

    void SetCellBold(int column, int row);
    void SetRangeStatusFont(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void SetRangeFont(int firstColumn, int firstRow, int lastColumn, int lastRow, const QFont& font);
    void SetInfoColor(int column, int row);
    void SetInfoColorRange(int firstColumn, int firstRow, int lastColumn, int lastRow);
    // The row's data cells in the info colours, then locked.
    void MarkInfoRow(int row);
    void AddHeaderRowHeight(int pixels);

    // Rows 1 to the last: a row whose cell in `column` is clear is shown (show) or hidden.
    void ShowUncheckedRows(int column, bool show);
    void ShowAllRows();
    // Rows 1 to the last but one (the last row holds totals).
    void CheckAllRows(int column);
    void UncheckAllRows(int column);
    void InvertChecks(int column);

    // Repairs texts that were read as Windows-1252 although they were CP850.
    void OemToAnsiCell(int column, int row);
    void OemToAnsiRange(int firstColumn, int firstRow, int lastColumn, int lastRow);

    int GetDigitWidth() const;
    int GetLetterWidth() const;

    // Selects all data cells, copies them through the grid with the given clipboard options and
    // ends the selection; true when something was copied.
    bool CopyAllToClipboard(int clipboardOptions);
    // In own-text mode puts VisibleRowsText() on the clipboard and returns 1 (the block is
    // ignored); otherwise copies the block through the grid (option A adds the row headers,
    // option B the column headers) and returns 1 when it copied, else 0.
    int CopyToClipboard(int firstColumn, int firstRow, int lastColumn, int lastRow, bool optionA, bool optionB,
                        bool ownText);
    // The header row(s) and every visible data row, columns 2 to the last; each line starts with a
    // TAB, cells are separated by TAB, numbers of numeric cells have point and comma swapped, and
    // every line ends with CR LF.
    std::string VisibleRowsText() const;

    // Write the addressed sheet to `path`, or to a file the user chooses when `path` is empty.
    // The path written, or "" when the user cancelled or the file could not be written.
    std::string SaveAsExcel(const std::string& path);
    std::string SaveAsTabText(const std::string& path);
    // In mode 1 loads sheet `sheetIndex` (from 0) of the workbook, then gives the header row and
    // column the status-bar font and sizes the rows after the header. False, with the reason in
    // *error, when the sheet can't be read. Other modes do nothing and answer true.
    bool ImportExcelSheet(int mode, platform::grid::Workbook& workbook, int sheetIndex, std::string* error = nullptr);

    // The desktop's status-bar font.
    static QFont statusFont();
};
