#include "payroll_app/core/calc/SvRateLookup.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "payroll_app/core/calc/SvSymbolTables.h"
#include "shared/NumericHelpers.h"

using namespace calc_legal;

namespace {

const SvRateFamilyTable& FamilyTable(SvRateFamily family) {
    return *std::find_if(std::begin(kSvRateFamilies), std::end(kSvRateFamilies),
                         [family](const SvRateFamilyTable& table) { return table.family == family; });
}

// The periods are sorted; every rate asked for searches them, so halving beats walking from 1996.
bool IsRulePeriod(int period) { return std::binary_search(kRulePeriods.begin(), kRulePeriods.end(), period); }

// A code that is no rule period (0 for a year before the first rule year, or a month handed in
// directly) has always read the arrays of 2016-2018. The groups added for later years must not
// take that place: they would hand such a code the rates of another time.
constexpr int kUnknownPeriodGroup = 201601;

std::size_t GroupIndex(std::span<const SvRateGroup> groups, int period) {
    if (!IsRulePeriod(period)) period = kUnknownPeriodGroup;
    std::size_t index = 0;
    for (std::size_t i = 0; i < groups.size() && groups[i].from <= period; ++i) index = i;
    return index;
}

double ComposeRow(const SvDgRezept& rezept, int period, bool sonderzahlung, bool neuFoeg) {
    if (period < rezept.ab || (sonderzahlung && rezept.ohneSonderzahlungen)) return 0;
    const bool befreit = neuFoeg && ValueAt(kNeuFoegBefreiung, period) != 0;
    double sum = 0;
    for (const SvDgKomponente& komponente : kSvDgKomponenten) {
        if ((rezept.teile & komponente.teil) == 0) continue;
        if (sonderzahlung && !komponente.aufSonderzahlungen) continue;
        if (befreit && komponente.neuFoegFrei) continue;
        sum += ValueAt(komponente.rates, period);
    }
    return RoundValue(sum, 2);
}

// The composed arrays of every family, built once on first use.
using ComposedFamilies = std::array<std::vector<std::vector<double>>, std::size(kSvRateFamilies)>;

const ComposedFamilies& Composed() {
    static const ComposedFamilies composed = [] {
        ComposedFamilies all;
        for (std::size_t f = 0; f < std::size(kSvRateFamilies); ++f) {
            const SvRateFamilyTable& table = kSvRateFamilies[f];
            for (const SvRateGroup& group : table.groups) {
                all[f].push_back(group.rates.empty()
                                     ? ComposeDgRates(group.from, group.rows, table.sonderzahlung, table.neuFoeg)
                                     : std::vector<double>{});
            }
        }
        return all;
    }();
    return composed;
}

}  // namespace

const SvRateGroup& SvRateGroupAt(SvRateFamily family, int period) {
    const std::span<const SvRateGroup> groups = FamilyTable(family).groups;
    return groups[GroupIndex(groups, period)];
}

std::span<const double> SvRatesAt(SvRateFamily family, int period) {
    const SvRateFamilyTable& table = FamilyTable(family);
    const std::size_t index = GroupIndex(table.groups, period);
    if (!table.groups[index].rates.empty()) return table.groups[index].rates;
    const auto f = static_cast<std::size_t>(&table - std::begin(kSvRateFamilies));
    return Composed()[f][index];
}

double SvRateAt(SvRateFamily family, int period, int row) {
    const std::span<const double> rates = SvRatesAt(family, period);
    return row >= 0 && static_cast<std::size_t>(row) < rates.size() ? rates[static_cast<std::size_t>(row)] : 0.0;
}

std::vector<double> ComposeDgRates(int period, int rows, bool sonderzahlung, bool neuFoeg) {
    const std::span<const SvDgRezept> rezepte = period < kSvSymbolIndexNeuAb ? std::span<const SvDgRezept>(kSvDgRezepteAlt)
                                                                            : std::span<const SvDgRezept>(kSvDgRezepteNeu);
    std::vector<double> rates;
    for (int row = 0; row < rows && static_cast<std::size_t>(row) < rezepte.size(); ++row) {
        rates.push_back(ComposeRow(rezepte[static_cast<std::size_t>(row)], period, sonderzahlung, neuFoeg));
    }
    return rates;
}

const AVMinderungStufen& AVMinderungStufenAt(int period, int month) {
    const int billingMonth = std::max(period, period / 100 * 100 + std::clamp(month, 1, 12));
    // The last row not after the billing month (the rows are sorted); before the first, the first.
    const auto after = std::upper_bound(std::begin(kAVMinderungStufen), std::end(kAVMinderungStufen), billingMonth,
                                        [](int m, const AVMinderungStufen& row) { return m < row.from; });
    return after == std::begin(kAVMinderungStufen) ? *after : *std::prev(after);
}
