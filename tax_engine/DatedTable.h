#pragma once

#include <cstddef>

// Reading the engine's dated legal tables. A row holds from its start period (member `from`,
// yyyymm) until the next row; rows are sorted by start. A period before the first row reads the
// first row.
template <typename Row, std::size_t N>
constexpr const Row& RowForPeriod(const Row (&rows)[N], int period) {
    const Row* found = &rows[0];
    for (const Row& row : rows) {
        if (row.from > period) break;
        found = &row;
    }
    return *found;
}
