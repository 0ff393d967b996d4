#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

class CTarvCalc;

// The information shown when a month has no calculation to show, print or copy.
inline constexpr const char* kKeineBerechnungText = "Es wurde keine Lohn-/Gehaltsberechnung durchgeführt.";

// A calculation is present when the month has a gross pay or the employee's pay is interrupted.
// Forming the gross pay rewrites fields of a calculator, so the test runs on a copy.
bool IsCalculationPresent(const CTarvCalc& calc);

// One row of the assessment-bases page: the text of column 1 and the amounts of columns 2 to 5.
struct BemessungRow {
    std::string label;
    // Columns 2 to 5; an empty one stays blank.
    std::array<std::optional<double>, 4> amounts{};
    // A section header: shown bold on the highlight colours, with texts in place of amounts.
    bool header = false;
    std::array<std::string, 4> headings{};

    std::optional<double> amount(int column) const { return amounts[static_cast<std::size_t>(column - 2)]; }
};

// How the month in the calculator was assessed, section by section: social insurance, the
// wage tax on current pay and on special payments, and the termination payments. Entry i is
// grid row i + 1; empty entries separate the sections. Only reads the calculator.
std::vector<BemessungRow> BuildBemessungRows(const CTarvCalc& calc);
