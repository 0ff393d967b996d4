// Feeds arbitrary bytes to the decoder of a month's kept record (CalcSnapshot.h), under a
// dictionary that numbers the fields in table order. A record it takes holds only values a
// computed month holds (every amount a number, every date's calendar parts readable); taken
// again for the month it names (its employee, period and totals) it reads the same, for any
// other month it is refused; encoded again it reads back the same. A crash, a sanitizer report,
// an exception or any of these broken is a finding.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "payroll_app/core/calc/CalcSnapshot.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

const std::vector<std::uint32_t>& Numbers() {
    static const std::vector<std::uint32_t> numbers = [] {
        std::vector<std::uint32_t> n(CalcFieldTable::Fields().size());
        std::iota(n.begin(), n.end(), 1u);
        return n;
    }();
    return numbers;
}

const std::vector<int>& Positions() {
    static const std::vector<int> positions = [] {
        std::vector<int> p(Numbers().size() + 1, -1);
        for (std::size_t k = 0; k < Numbers().size(); ++k) p[Numbers()[k]] = static_cast<int>(k);
        return p;
    }();
    return positions;
}

// Every month field's amounts are numbers and its dates split into their parts.
void RequireMonthHoldsOnlyMonthValues(CTarvCalc& c) {
    for (const CalcField& field : CalcFieldTable::Fields()) {
        if (!calc_snapshot::IsMonthField(field.name)) continue;
        for (int i = 0; i < field.count; ++i) {
            const CalcFieldPtr element = field.at(c, i);
            if (auto* d = std::get_if<double*>(&element)) Require(std::isfinite(**d));
            if (auto* date = std::get_if<VXDateTime*>(&element)) {
                (void)(*date)->year();
                (void)(*date)->dayOfWeek();
                (void)(*date)->GetWeekOfYear();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    static CTarvCalc c;
    c.LSt = 5.25;
    if (!calc_snapshot::Decode(bytes, Positions(), c)) {
        Require(c.LSt == 5.25);  // a refused record sets nothing
        return 0;
    }
    RequireMonthHoldsOnlyMonthValues(c);
    calc_snapshot::MonthOfRecord own{c.AdrId, c.Jahr, c.Monat, calc_snapshot::TotalsOf(c)};
    const std::string encoded = calc_snapshot::Encode(c, Numbers());

    static CTarvCalc again;
    const calc_snapshot::MonthTotals& t = own.totals;
    bool totalsAreNumbers = true;
    for (const double total : {t.bruttobezug, t.sv, t.lst, t.abzuegegesamt, t.aufwandentschaedigung, t.nettobezug}) {
        totalsAreNumbers = totalsAreNumbers && !std::isnan(total);
    }
    // Totals that are no number (amounts of both signs summing beyond a double) are no row's: refused.
    Require(calc_snapshot::Decode(bytes, Positions(), own, again) == totalsAreNumbers);
    if (totalsAreNumbers) Require(calc_snapshot::Encode(again, Numbers()) == encoded);
    calc_snapshot::MonthOfRecord other = own;
    other.adrId = own.adrId == 0 ? 1 : 0;
    again.LSt = 7.5;
    Require(!calc_snapshot::Decode(bytes, Positions(), other, again) && again.LSt == 7.5);
    other = own;
    other.totals.nettobezug += 0.01;
    if (std::fabs(own.totals.nettobezug) < 1e12) Require(!calc_snapshot::Decode(bytes, Positions(), other, again));

    static CTarvCalc back;
    const std::span<const unsigned char> written(reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size());
    Require(calc_snapshot::Decode(written, Positions(), back));
    Require(calc_snapshot::Encode(back, Numbers()) == encoded);
    return 0;
}
