#pragma once

#include <string>
#include <vector>

#include "platform/grid/GridSheet.h"
#include "platform/grid/TSpread.h"

namespace quembra {

// The grid window laid out as a read-only list in report style: captioned columns of fixed pixel
// widths, left- or right-aligned static texts, no row headers, and whole rows selected. Rows are
// counted from 1 as in the grid; 0 stands for none. A click on a header does nothing; Enter goes
// on to the dialog.
class ReportListGrid : public TSpread {
    Q_OBJECT
public:
    struct Column {
        std::string caption;  // UTF-8
        int width = 80;       // pixels
        bool rightAligned = false;
    };
    // The most rows and columns the grid holds.
    static constexpr int kMaxRows = platform::grid::GridSheet::kMaxRows;
    static constexpr int kMaxColumns = platform::grid::GridSheet::kMaxColumns;

    explicit ReportListGrid(QWidget* parent = nullptr);

    // Replaces the columns and removes every row; no columns leaves the list empty.
    void setColumns(const std::vector<Column>& columns);
    // Makes the list that many rows long (within what the grid holds); new rows are empty.
    void resizeRows(int count);
    // The texts (UTF-8) of a row from the first column on; further texts are ignored.
    void setRowTexts(int row, const std::vector<std::string>& texts);

    // Selects the whole row (0: none) and makes it the active row.
    void selectRow(int row);
    int selectedRow() const { return m_nSelected; }

signals:
    // The user clicked a row, or empty space below the rows (0).
    void rowClicked(int row);
    // The user moved to another row with the keyboard.
    void rowEntered(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumnTypes();

    std::vector<Column> m_Columns;
    int m_nSelected = 0;
};

}  // namespace quembra
