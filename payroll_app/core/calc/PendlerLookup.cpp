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
    const std::vector<PendlerRow> rows = PendlerpauschaleRows(period, large);
    if (band < 0 || band >= static_cast<int>(rows.size())) return 0;
    return AmountOf(rows[static_cast<std::size_t>(band)].amount);
}
