/*
 * Lays out a fixed grid of label, amount and button rows from a row table and keeps its cells in
 * step with what the page sets. The row table says which rows own a button, and a parallel array
 * holds whether that button takes a press. Amounts pass through cent rounding on the way in and
 * out. Column widths are recomputed from the client width at construction and after size changes.
 */
#include "payroll_app/payroll_input/PayGrid.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>

#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "shared/NumericHelpers.h"

namespace {

using platform::grid::CellType;

// SetAmountCell compares a cell's type with this one to tell whether the cell is an amount, so
// amount cells must be given exactly this type.
const CellType kAmountType = CellType::floatNumber(CellType::kFloatSeparators, 9, 2, -999999999.99, 999999999.99);

}  // namespace

PayGrid::PayGrid(const std::array<PayGridRow, kRows>& rows, QWidget* parent) : CFPSpreadBaseWnd(parent), m_rows(rows) {
    platform::grid::SetupDialogGrid(*this, kColumns, kRows, EnterAction::Down);
    setColumnHeadersShown(false);
    setRowHeadersShown(false);
    setCellType(kLabel, 1, kLabel, kRows, CellType::staticText(CellType::kAlignLeft));
    for (int row = 1; row <= kRows; ++row) {
        const PayGridRow& spec = m_rows[row - 1];
        setValue(kLabel, row, spec.label);
        if (spec.bold) SetCellBold(kLabel, row);
        setCellType(kAmount, row, spec.amount ? kAmountType : CellType::staticText(CellType::kAlignRight));
        if (spec.button) {
            setCellType(kButton, row, CellType::button(0, "..."));
            m_buttonEnabled[row - 1] = true;
        } else {
            setCellType(kButton, row, CellType::staticText(CellType::kAlignLeft));
        }
    }
    SetColumnWidths();
}

void PayGrid::SetLabel(int row, const QString& label) { setValue(kLabel, row, label.toStdString()); }

// Both sides are compared in cents, so 100.001 over a shown 100.00 writes nothing. An empty cell
// counts as different even from 0, which is therefore written.
bool PayGrid::WriteAmount(int row, double value) {
    const double rounded = RoundValue(value, 2);
    const std::optional<double> shown = number(kAmount, row);
    if (shown && RoundValue(*shown, 2) == rounded) return false;
    setNumber(kAmount, row, rounded);
    return true;
}

double PayGrid::Amount(int row) const { return RoundValue(number(kAmount, row).value_or(0.0), 2); }

void PayGrid::SetInput(int row, bool input) { platform::grid::SetInputCell(*this, kAmount, row, input); }

bool PayGrid::IsInput(int row) const { return !isLocked(kAmount, row); }

// Asking for the kind the cell already has returns early and keeps its content; a real change
// empties the cell first, so that no old value is carried into the new type.
void PayGrid::SetAmountCell(int row, bool amount) {
    if (amount == (cellType(kAmount, row) == kAmountType)) return;
    clearData(kAmount, row, kAmount, row);
    setCellType(kAmount, row, amount ? kAmountType : CellType::staticText(CellType::kAlignRight));
}

// A grey button is drawn as its dots in the disabled text colour: it takes no press.
void PayGrid::SetButtonEnabled(int row, bool enabled) {
    // Rows without a button in the row table stay as they are. The row itself is not range-checked
    // here, so it must lie in 1 to kRows.
    if (!m_rows[row - 1].button) return;
    m_buttonEnabled[row - 1] = enabled;
    if (enabled) {
        setCellType(kButton, row, CellType::button(0, "..."));
        // Removes the dots that the disabled state stored as cell text; the button type brings its
        // own caption.
        setValue(kButton, row, "");
    } else {
        setCellType(kButton, row, CellType::staticText(CellType::kAlignCenter));
        setValue(kButton, row, "...");
        setColors(kButton, row, QApplication::palette().color(QPalette::Active, QPalette::ToolTipBase),
                  QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    }
}

bool PayGrid::IsButtonEnabled(int row) const { return row >= 1 && row <= kRows && m_buttonEnabled[row - 1]; }

void PayGrid::resizeEvent(QResizeEvent* event) {
    CFPSpreadBaseWnd::resizeEvent(event);
    SetColumnWidths();
}

void PayGrid::clientResized() { SetColumnWidths(); }

// At a client width of 300, third is 100 and amount 95. The button would get min(26, 20) = 20 and
// is raised to kButtonRoom, 24; the label then drops from 185 to 181, and the three add up to 300.
void PayGrid::SetColumnWidths() {
    const int client = clientRect().width();
    const int third = client / 3;
    const int amount = std::max(third - 5, 40);
    // The button column takes what the label and amount columns leave, but keeps room for its dots
    // however narrow the grid gets; the label column gives that room up, so that no column reaches
    // past the grid's right edge.
    const int button = std::max(std::min(third - 74, client - (2 * third - 15) - amount), kButtonRoom);
    setColumnWidth(kLabel, std::max(std::min(2 * third - 15, client - amount - button), 40));
    setColumnWidth(kAmount, amount);
    setColumnWidth(kButton, button);
}
