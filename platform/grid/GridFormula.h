#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A cell formula of the kinds the views build: sums of ranges ("SUM(E1:E9)", "SUM(E5:F5)"),
// differences and sums of cells ("I5-H5"), numbers and brackets. Cells are named by column letters
// and data row numbers; a cell that holds no number counts as 0.

namespace platform::grid {

class GridFormula {
public:
    // Nothing when the text is not a formula of this form.
    static std::optional<GridFormula> parse(std::string_view text);

    // The result, reading the referenced cells through `cellNumber` (column, row from 1); ranges
    // are cut to the given column and row counts.
    double evaluate(const std::function<double(int column, int row)>& cellNumber, int columnCount,
                    int rowCount) const;

    const std::string& text() const { return text_; }

private:
    struct Range {
        int firstColumn, firstRow, lastColumn, lastRow;
    };
    // Postfix program: push a number, push a sum of ranges, add, subtract, negate.
    struct Step {
        enum Op { Number, Sum, Add, Subtract, Negate } op;
        double number = 0.0;
        std::vector<Range> ranges;
    };
    struct Parser;

    std::string text_;
    std::vector<Step> steps_;
};

}  // namespace platform::grid
