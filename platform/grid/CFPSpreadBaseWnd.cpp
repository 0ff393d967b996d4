#include "platform/grid/CFPSpreadBaseWnd.h"

#include <QApplication>
#include <QClipboard>
#include <QPalette>

#include <charconv>
#include <cmath>

#include "platform/grid/FileChooser.h"
#include "platform/text/CodePage.h"

using platform::grid::CellKind;
using platform::grid::kAll;

namespace {

QColor systemColor(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

std::string trimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool beginsWithZero(const std::string& value) { return !value.empty() && value.front() == '0'; }

// Point and comma change places: "1,234.50" -> "1.234,50".
std::string swapPointAndComma(std::string text) {
    for (char& c : text) {
        if (c == '.') c = ',';
        else if (c == ',') c = '.';
    }
    return text;
}

}  // namespace

CFPSpreadBaseWnd::CFPSpreadBaseWnd(QWidget* parent) : TSpread(parent) { ApplyDefaults(); }

void CFPSpreadBaseWnd::ApplyDefaults() {
    setAppearance(Appearance::ThreeD);
    SetRangeStatusFont(kAll, kAll, kAll, kAll);
    setEnterAction(EnterAction::Next);
    setColors(kAll, kAll, kAll, kAll, systemColor(QPalette::Base), systemColor(QPalette::Text));
    setSelectionColors(systemColor(QPalette::Highlight), systemColor(QPalette::HighlightedText));
    setLockColors(systemColor(QPalette::ToolTipBase), systemColor(QPalette::ToolTipText));
}

bool CFPSpreadBaseWnd::GetCellCheck(int column, int row) const { return !beginsWithZero(value(column, row)); }

void CFPSpreadBaseWnd::SetCellCheck(int column, int row, bool checked) { setValue(column, row, checked ? "1" : "0"); }

double CFPSpreadBaseWnd::GetCellDouble(int column, int row) const {
    std::string text = value(column, row).substr(0, 127);
    std::size_t at = text.find_first_not_of(" \t\n\r\f\v");
    if (at == std::string::npos) return 0.0;
    if (text[at] == '+') ++at;
    double number = 0.0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), number);
    return result.ec == std::errc{} && std::isfinite(number) ? number : 0.0;
}

void CFPSpreadBaseWnd::SetCellDouble(int column, int row, double value) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    setValue(column, row, result.ec == std::errc{} ? std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer))
                                                   : std::string_view("0.000000"));
}

std::string CFPSpreadBaseWnd::GetCellText(int column, int row) const { return trimBlanks(value(column, row)); }

bool CFPSpreadBaseWnd::SetCellFormula(int column, int row, const std::string& formula) {
    return setFormula(column, row, formula);
}

void CFPSpreadBaseWnd::SetCellBold(int column, int row) {
    QFont bold = statusFont();
    bold.setWeight(QFont::ExtraBold);
    setFont(column, row, bold);
}

void CFPSpreadBaseWnd::SetRangeStatusFont(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    setFont(firstColumn, firstRow, lastColumn, lastRow, statusFont());
}

void CFPSpreadBaseWnd::SetRangeFont(int firstColumn, int firstRow, int lastColumn, int lastRow, const QFont& font) {
    setFont(firstColumn, firstRow, lastColumn, lastRow, font);
}

void CFPSpreadBaseWnd::SetInfoColor(int column, int row) { SetInfoColorRange(column, row, column, row); }

void CFPSpreadBaseWnd::SetInfoColorRange(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    setColors(firstColumn, firstRow, lastColumn, lastRow, systemColor(QPalette::ToolTipBase),
              systemColor(QPalette::ToolTipText));
}

void CFPSpreadBaseWnd::MarkInfoRow(int row) {
    SetInfoColorRange(1, row, kAll, row);
    setLocked(1, row, kAll, row, true);
}

void CFPSpreadBaseWnd::AddHeaderRowHeight(int pixels) { setRowHeight(0, rowHeight(0) + pixels); }

void CFPSpreadBaseWnd::ShowUncheckedRows(int column, bool show) {
    const bool wasLocked = updatesLocked();
    setUpdatesLocked(true);
    for (int row = 1; row <= rowCount(); ++row) {
        if (beginsWithZero(value(column, row))) setRowHidden(row, !show);
    }
    setUpdatesLocked(wasLocked);
}

void CFPSpreadBaseWnd::ShowAllRows() {
    const bool wasLocked = updatesLocked();
    setUpdatesLocked(true);
    for (int row = 1; row <= rowCount(); ++row) setRowHidden(row, false);
    setUpdatesLocked(wasLocked);
}

void CFPSpreadBaseWnd::CheckAllRows(int column) {
    for (int row = 1; row < rowCount(); ++row) SetCellCheck(column, row, true);
}

void CFPSpreadBaseWnd::UncheckAllRows(int column) {
    for (int row = 1; row < rowCount(); ++row) SetCellCheck(column, row, false);
}

void CFPSpreadBaseWnd::InvertChecks(int column) {
    for (int row = 1; row < rowCount(); ++row) SetCellCheck(column, row, beginsWithZero(value(column, row)));
}

void CFPSpreadBaseWnd::OemToAnsiCell(int column, int row) {
    const std::string asRead = platform::fromUtf8(GetCellText(column, row), platform::CodePage::Windows1252);
    setValue(column, row, platform::toUtf8(asRead, platform::CodePage::Cp850));
}

void CFPSpreadBaseWnd::OemToAnsiRange(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    const int toColumn = lastColumn == kAll ? columnCount() : lastColumn;
    const int toRow = lastRow == kAll ? rowCount() : lastRow;
    for (int column = firstColumn; column <= toColumn; ++column) {
        for (int row = firstRow; row <= toRow; ++row) OemToAnsiCell(column, row);
    }
}

int CFPSpreadBaseWnd::GetDigitWidth() const { return textWidth(QStringLiteral("0")); }

int CFPSpreadBaseWnd::GetLetterWidth() const { return textWidth(QStringLiteral("N")); }

bool CFPSpreadBaseWnd::CopyAllToClipboard(int clipboardOptions) {
    setSelection(1, 1, columnCount(), rowCount());
    setClipboardOptions(clipboardOptions);
    const bool copied = copySelection();
    clearSelection();
    return copied;
}

int CFPSpreadBaseWnd::CopyToClipboard(int firstColumn, int firstRow, int lastColumn, int lastRow, bool optionA,
                                      bool optionB, bool ownText) {
    if (ownText) {
        QApplication::clipboard()->setText(QString::fromStdString(VisibleRowsText()));
        return 1;
    }
    setSelection(firstColumn, firstRow, lastColumn, lastRow);
    setClipboardOptions((optionB ? kCopyColumnHeaders : 0) + (optionA ? kCopyRowHeaders : 0));
    return copySelection() ? 1 : 0;
}

std::string CFPSpreadBaseWnd::VisibleRowsText() const {
    std::string text;
    std::vector<int> rows;
    for (int n = 1; n <= columnHeaderRows(); ++n) rows.push_back(platform::grid::headerRow(n));
    for (int row = 1; row <= rowCount(); ++row) rows.push_back(row);
    for (const int row : rows) {
        if (isRowHidden(row)) continue;
        for (int column = 2; column <= columnCount(); ++column) {
            std::string cell = GetCellText(column, row);
            if (cellType(column, row).isNumeric()) cell = swapPointAndComma(std::move(cell));
            text += '\t';
            text += cell;
        }
        text += "\r\n";
    }
    return text;
}

std::string CFPSpreadBaseWnd::SaveAsExcel(const std::string& path) {
    const std::string target =
        path.empty() ? platform::grid::chooseFile({platform::grid::FileRequest::Mode::Save, kExcelFilter, "xlsx", this})
                     : path;
    if (target.empty() || !saveExcel(target, kExcelSheetName)) return {};
    return target;
}

std::string CFPSpreadBaseWnd::SaveAsTabText(const std::string& path) {
    const std::string target =
        path.empty() ? platform::grid::chooseFile({platform::grid::FileRequest::Mode::Save, kTabTextFilter, "txt", this})
                     : path;
    if (target.empty() || !saveTabFile(target)) return {};
    return target;
}

bool CFPSpreadBaseWnd::ImportExcelSheet(int mode, platform::grid::Workbook& workbook, int sheetIndex,
                                        std::string* error) {
    if (mode != 1) return true;
    if (!importSheet(workbook, sheetIndex, error)) return false;
    SetRangeStatusFont(0, 0, kAll, 0);
    SetRangeStatusFont(0, 0, 0, kAll);
    const int headerHeight = rowHeight(0) + 1;
    setRowHeight(0, headerHeight);
    setRowHeight(kAll, headerHeight + 1);
    return true;
}

QFont CFPSpreadBaseWnd::statusFont() { return QApplication::font("QStatusBar"); }
