#pragma once

#include <QString>

#include <array>

#include "platform/grid/CFPSpreadBaseWnd.h"

// One row of a pay grid: its label, whether column 2 holds an amount, whether column 3 has a
// "..." button, and whether the label is bold.
struct PayGridRow {
    const char* label;
    bool amount;
    bool button;
    bool bold;
};

// The grids of the payroll input page: 21 rows of label, amount and "..." button. A read-only
// form (dialog-grid look) with the input cells opened by the page. Amounts are written only when
// the cell does not show them already, so that an unchanged recalculation repaints nothing.
class PayGrid : public CFPSpreadBaseWnd {
    Q_OBJECT
public:
    static constexpr int kRows = 21;
    static constexpr int kColumns = 3;
    static constexpr int kLabel = 1;
    static constexpr int kAmount = 2;
    static constexpr int kButton = 3;
    static constexpr int kButtonRoom = 24;  // the least width that shows a button's dots whole

    PayGrid(const std::array<PayGridRow, kRows>& rows, QWidget* parent = nullptr);

    void SetLabel(int row, const QString& label);
    // False when the cell showed the amount already.
    bool WriteAmount(int row, double value);
    double Amount(int row) const;
    // A row's amount cell takes input, or only shows.
    void SetInput(int row, bool input);
    bool IsInput(int row) const;
    // Row 21 of the monthly grid is an amount up to 2001 and an empty static cell after.
    void SetAmountCell(int row, bool amount);
    // A button without its dialog yet stays grey and does nothing.
    void SetButtonEnabled(int row, bool enabled);
    bool IsButtonEnabled(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A grid laid out while hidden (the annual view's) gets its columns shared out once shown.
    void clientResized() override;

private:
    void SetColumnWidths();

    std::array<PayGridRow, kRows> m_rows;
    std::array<bool, kRows> m_buttonEnabled{};
};
