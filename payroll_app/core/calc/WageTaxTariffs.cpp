/*
 * Evaluates the constant tariff tables for an annual amount or a period, without state. The dated
 * lookups need rows in ascending order of start and give periods before the first row that first
 * row.
 */
#include "payroll_app/core/calc/WageTaxTariffs.h"

#include <algorithm>
#include <iterator>

namespace wage_tax {

double BracketTax(const BracketTable& table, double e) {
    for (const Bracket& b : table.rows) {
        // An amount exactly on a limit falls to the bracket below. With kBrackets202501, 30,000
        // gives 1,661.8 + 0.30 x 8,383 = 4,176.7.
        if (e > b.above) return b.base + b.rate * (e - b.from);
    }
    return 0.0;
}

double PhasedCredit(std::span<const CreditSegments> parts, double e) {
    double credit = 0.0;
    for (const CreditSegments& part : parts) {
        for (const CreditSegment& s : part.rows) {
            if (e < s.lo) continue;
            // A passed segment keeps contributing its full delta. In kCredit200401, 16,000 gives
            // -375 - 40 = -415.
            credit += e <= s.hi ? (e - s.lo) * s.slope : s.delta;
        }
    }
    return credit;
}

double PhaseInSmallTax(double tax, double pauschalabzug) {
    if (tax >= pauschalabzug) return tax;
    // With a Pauschalabzug of 80, a tax of 50 becomes 20, and 40 or less becomes 0.
    const double phased = 2 * tax - pauschalabzug;
    return phased > 0 ? phased : 0.0;
}

const KinderZuschlag& KinderZuschlagAt(int period) {
    const KinderZuschlag* row = &kKinderZuschlag[0];
    for (const KinderZuschlag& r : kKinderZuschlag) {
        if (r.from > period) break;
        row = &r;
    }
    return *row;
}

double PendlerZuschlag2016(int period, double e) {
    const PendlerZuschlagRow* row = &kPendlerZuschlag[0];
    for (const PendlerZuschlagRow& r : kPendlerZuschlag) {
        if (r.from > period) break;
        row = &r;
    }
    if (e > row->to) return 0.0;
    if (e < row->full) return row->raise;
    // In 2016, 12,600 gives 290 - 400 x 0.3625 = 145.
    return row->raise - (e - row->full) * row->slope;
}

const BracketTable& Brackets2016At(int period) {
    // The last tariff not after the period (sorted by start); before the first, the first.
    const auto after = std::upper_bound(std::begin(kBrackets2016Periods), std::end(kBrackets2016Periods), period,
                                        [](int p, const DatedBrackets& row) { return p < row.from; });
    return *(after == std::begin(kBrackets2016Periods) ? after : std::prev(after))->table;
}

}  // namespace wage_tax
