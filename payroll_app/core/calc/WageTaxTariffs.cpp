#include "payroll_app/core/calc/WageTaxTariffs.h"

namespace wage_tax {

double BracketTax(const BracketTable& table, double e) {
    for (const Bracket& b : table.rows) {
        if (e > b.above) return b.base + b.rate * (e - b.from);
    }
    return 0.0;
}

double PhasedCredit(std::span<const CreditSegments> parts, double e) {
    double credit = 0.0;
    for (const CreditSegments& part : parts) {
        for (const CreditSegment& s : part.rows) {
            if (e < s.lo) continue;
            credit += e <= s.hi ? (e - s.lo) * s.slope : s.delta;
        }
    }
    return credit;
}

double PhaseInSmallTax(double tax, double pauschalabzug) {
    if (tax >= pauschalabzug) return tax;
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

double PendlerZuschlag2016(double e) {
    if (e > kPendlerZuschlagBis) return 0.0;
    if (e < kPendlerZuschlagVoll) return kPendlerZuschlag201601;
    return kPendlerZuschlag201601 - (e - kPendlerZuschlagVoll) * kPendlerZuschlagSlope;
}

}  // namespace wage_tax
