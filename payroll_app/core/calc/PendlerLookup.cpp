#include "payroll_app/core/calc/PendlerLookup.h"

#include <charconv>
#include <span>

using calc_legal::PendlerRow;

namespace {

bool ValidIn(const PendlerRow& row, int period) {
    return period >= row.from && (row.to == 0 || period <= row.to);
}

std::vector<PendlerRow> ValidRows(std::span<const PendlerRow> table, int period) {
    std::vector<PendlerRow> rows;
    for (const PendlerRow& row : table) {
        if (ValidIn(row, period)) rows.push_back(row);
    }
    return rows;
}

// The amounts are plain decimal texts with a point, whatever the process locale says.
double AmountOf(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::vector<PendlerRow> PendlerpauschaleRows(int period, int large) {
    return large ? ValidRows(calc_legal::kPendlerpauschaleGross, period)
                 : ValidRows(calc_legal::kPendlerpauschaleKlein, period);
}

std::vector<PendlerRow> PendlerEinschleifungRows(int period) {
    return ValidRows(calc_legal::kPendlerEinschleifung, period);
}

double GetPendlerpauschaleBetrag(int period, int band, int large) {
    // Counted in place: the monthly run asks this for every month and allocates nothing.
    const std::span<const PendlerRow> table =
        large ? std::span<const PendlerRow>(calc_legal::kPendlerpauschaleGross) : calc_legal::kPendlerpauschaleKlein;
    int n = 0;
    for (const PendlerRow& row : table) {
        if (!ValidIn(row, period)) continue;
        if (n++ == band) return AmountOf(row.amount);
    }
    return 0;
}
