#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvRateLookup.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/calc/tests/CertaintyMark.h"

using namespace calc_legal;
using F = SvRateFamily;
using calc_test::HasCertaintyMark;
using calc_test::kMarkedFrom;

namespace {

constexpr double kNone = -1;  // the array has no such row

struct RateColumn {
    SvRateFamily family;
    int first, last;  // rule periods the array covers
};

struct RateRow {
    std::vector<int> codes;
    std::vector<double> values;  // one per column
};

struct RateSection {
    std::vector<RateColumn> columns;
    std::vector<RateRow> rows;
};

// The rates as the payroll has always used them, by code. The employer tables end with the
// new-business arrays of 1996, which are the plain ones.
const RateSection kEmployeeOld = {
    {{F::DN, 199601, 199701}, {F::DN, 199707, 199707}, {F::DN, 199801, 200301},
     {F::DNSZ, 199601, 199605}, {F::DNSZ, 199701, 199707}, {F::DNSZ, 199801, 200301}},
    {
        {{0}, {17.65, 17.65, 17.65, 16.65, 16.65, 16.65}},
        {{10}, {0, 0, 0, 0, 0, 0}},
        {{20}, {18.2, 18.2, 18.2, 17.2, 17.2, 17.2}},
        {{40}, {18.9, 18.9, 18.9, 17.9, 17.9, 17.9}},
        {{50, 550}, {10.25, 10.25, 10.25, 10.25, 10.25, 10.25}},
        {{60, 560}, {10.25, 10.25, 10.25, 10.25, 10.25, 10.25}},
        {{70, 570}, {14.2, 14.2, 14.2, 14.2, 14.2, 14.2}},
        {{80, 580}, {17.2, 17.2, 17.2, 17.2, 17.2, 17.2}},
        {{90, 590}, {0, 17.2, 17.2, 0, 17.2, 17.2}},
        {{100}, {10.25, 10.25, 10.25, 10.25, 10.25, 10.25}},
        {{110}, {17.15, 17.15, 17.15, 16.65, 16.65, 16.65}},
        {{120}, {17.95, 17.95, 17.95, 17.2, 17.2, 17.2}},
        {{130}, {17.95, 17.95, 17.95, 17.2, 17.2, 17.2}},
        {{140}, {17.4, 17.4, 17.4, 16.65, 16.65, 16.65}},
        {{150}, {17.7, 17.7, 17.7, 17.2, 17.2, 17.2}},
        {{160}, {18.2, 18.2, 18.2, 17.2, 17.2, 17.2}},
        {{170}, {0, 0, 0, 0, 0, 0}},
        {{180}, {18.2, 18.2, 18.2, 0, 17.2, 17.2}},
        {{190}, {6.9, 6.9, 6.9, 6.4, 6.4, 6.4}},
        {{51, 551}, {0, 0, 10.25, 0, 0, 10.25}},
        {{200}, {3.75, 3.75, 3.75, 3.75, 3.75, 3.75}},
    }};
const RateSection kEmployeeNew = {
    {{F::DN, 200401, 200407}, {F::DN, 200501, 200707}, {F::DN, 200801, 201501},
     {F::DN, 201601, 201801}, {F::DNSZ, 200401, 200407}, {F::DNSZ, 200501, 200707},
     {F::DNSZ, 200801, 201501}, {F::DNSZ, 201601, 201801}},
    {
        {{0}, {17.95, 18, 18.07, 18.12, 16.95, 17, 17.07, 17.12}},
        {{1}, {14.95, 15, 15.07, 15.12, 13.95, 14, 14.07, 14.12}},
        {{2}, {14.95, 15, 15.07, 15.12, 13.95, 14, 14.07, 14.12}},
        {{3, 5}, {14.95, 15, 15.07, 15.12, 13.95, 14, 14.07, 14.12}},
        {{10}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{20}, {18.15, 18.2, 18.2, 18.12, 17.15, 17.2, 17.2, 17.12}},
        {{40}, {18.85, 18.9, 18.9, 18.82, 17.85, 17.9, 17.9, 17.82}},
        {{41}, {15.15, 15.2, 15.2, 15.12, 14.15, 14.2, 14.2, 14.12}},
        {{42}, {15.15, 15.2, 15.2, 15.12, 14.15, 14.2, 14.2, 14.12}},
        {{22, 43}, {15.15, 15.2, 15.2, 15.12, 14.15, 14.2, 14.2, 14.12}},
        {{44}, {15.15, 14.7, 14.7, 14.62, 0, 0, 0, 0}},
        {{45}, {17.65, 17.7, 17.7, 17.62, 0, 0, 0, 0}},
        {{50, 550}, {10.25, 10.25, 10.25, 13.12, 10.25, 10.25, 10.25, 13.12}},
        {{51, 551}, {10.25, 10.25, 10.25, 10.25, 10.25, 10.25, 10.25, 10.25}},
        {{60, 560}, {10.25, 10.25, 10.25, 10.25, 10.25, 10.25, 10.25, 10.25}},
        {{70, 570}, {14.15, 14.2, 14.2, 14.2, 14.15, 14.2, 14.2, 14.2}},
        {{80, 580}, {17.15, 17.2, 17.2, 17.2, 17.15, 17.2, 17.2, 17.2}},
        {{90, 590}, {17.15, 17.2, 17.2, 17.2, 17.15, 17.2, 17.2, 17.2}},
        {{100}, {10.25, 10.25, 10.25, 10.25, 10.25, 10.25, 10.25, 10.25}},
        {{110}, {17.45, 17.5, 17.57, 17.62, 16.95, 17, 17.07, 17.12}},
        {{120}, {17.75, 17.8, 17.87, 17.87, 17, 17.05, 17.12, 17.12}},
        {{130}, {17.75, 17.8, 17.87, 17.87, 17, 17.05, 17.12, 17.12}},
        {{140}, {17.7, 17.75, 17.82, 17.87, 16.95, 17, 17.07, 17.12}},
        {{150}, {17.65, 17.7, 17.7, 17.62, 17.15, 17.2, 17.2, 17.12}},
        {{160}, {18.15, 18.2, 18.2, 18.12, 17.15, 17.2, 17.2, 17.12}},
        {{169, 170}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{171}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{172}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{180}, {18.15, 18.2, 18.2, 18.12, 17.15, 17.2, 17.2, 17.12}},
        {{190}, {7.2, 7.25, 7.32, 7.37, 6.7, 6.75, 6.82, 6.87}},
        {{200}, {4.35, 4.95, 5.1, 5.1, 4.35, 4.95, 5.1, 5.1}},
        {{11}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{46}, {15.85, 15.9, 15.9, 15.82, 14.85, 14.9, 14.9, 14.82}},
        {{47, 49}, {15.85, 15.9, 15.9, 15.82, 14.85, 14.9, 14.9, 14.82}},
        {{111}, {17.45, 17.5, 17.57, 17.62, 16.95, 17, 17.07, 17.12}},
        {{121}, {14.75, 14.8, 14.87, 14.87, 14, 14.05, 14.12, 14.12}},
        {{122}, {14.75, 14.8, 14.87, 14.87, 14, 14.05, 14.12, 14.12}},
        {{123, 125}, {14.75, 14.8, 14.87, 14.87, 14, 14.05, 14.12, 14.12}},
        {{4}, {kNone, kNone, 18.07, 18.12, kNone, kNone, 17.07, 17.12}},
        {{21}, {kNone, kNone, 18.2, 18.12, kNone, kNone, 17.2, 17.12}},
        {{48}, {kNone, kNone, 18.9, 18.82, kNone, kNone, 17.9, 17.82}},
        {{124}, {kNone, kNone, 17.87, 17.87, kNone, kNone, 17.12, 17.12}},
        {{52}, {kNone, kNone, kNone, 13.82, kNone, kNone, kNone, 13.82}},
        {{61}, {kNone, kNone, kNone, 10.95, kNone, kNone, kNone, 10.95}},
        {{71}, {kNone, kNone, kNone, 14.9, kNone, kNone, kNone, 14.9}},
        {{81, 91}, {kNone, kNone, kNone, 17.9, kNone, kNone, kNone, 17.9}},
    }};
const RateSection kEmployerOld = {
    {{F::DG, 199601, 199605}, {F::DGSZ, 199601, 199605}, {F::DG, 200301, 200301},
     {F::DGSZ, 200301, 200301}, {F::DGNeuFoeg, 200301, 200301}, {F::DGSZNeuFoeg, 200301, 200301},
     {F::DGNeuFoeg, 199601, 199605}, {F::DGSZNeuFoeg, 199601, 199605}},
    {
        {{0}, {21.55, 21.05, 21.65, 21.15, 19.75, 19.75, 21.55, 21.05}},
        {{10}, {0, 0, 17.8, 17.8, 16.4, 16.4, 0, 0}},
        {{20}, {24.4, 23.9, 21.8, 21.3, 19.9, 19.9, 24.4, 23.9}},
        {{40}, {25.1, 24.6, 22.5, 22, 20.6, 20.6, 25.1, 24.6}},
        {{50, 550}, {24.15, 24.15, 12.55, 12.55, 12.55, 12.55, 24.15, 24.15}},
        {{60, 560}, {24.15, 24.15, 12.55, 12.55, 12.55, 12.55, 24.15, 24.15}},
        {{70, 570}, {20.2, 20.2, 16.2, 16.2, 16.2, 16.2, 20.2, 20.2}},
        {{80, 580}, {23.9, 23.9, 19.2, 19.2, 19.2, 19.2, 23.9, 23.9}},
        {{90, 590}, {0, 0, 19.2, 19.2, 19.2, 19.2, 0, 0}},
        {{100}, {24.15, 24.15, 12.55, 12.55, 12.55, 12.55, 24.15, 24.15}},
        {{110}, {20.85, 20.35, 20.95, 20.45, 19.05, 19.05, 20.85, 20.35}},
        {{120}, {21.6, 21.6, 21.6, 21.6, 20.2, 20.2, 21.6, 21.6}},
        {{130}, {21.6, 21.6, 21.6, 21.6, 20.2, 20.2, 21.6, 21.6}},
        {{140}, {21.05, 21.05, 21.15, 21.15, 19.75, 19.75, 21.05, 21.05}},
        {{150}, {24.4, 23.9, 21.8, 21.3, 19.9, 19.9, 24.4, 23.9}},
        {{160}, {26.4, 25.9, 23.8, 23.8, 21.9, 22.4, 26.4, 25.9}},
        {{170}, {1.4, 1.4, 1.4, 1.4, 0, 0, 1.4, 1.4}},
        {{180}, {24.4, 0, 21.8, 21.3, 19.9, 19.9, 24.4, 0}},
        {{190}, {9, 8.6, 9.1, 8.6, 7.2, 7.2, 9, 8.6}},
        {{51, 551}, {0, 0, 12.55, 12.55, 12.55, 12.55, 0, 0}},
        {{200}, {0, 0, 0, 0, 0, 0, 0, 0}},
    }};
const RateSection kEmployerNew = {
    {{F::DG, 200801, 201401}, {F::DGSZ, 200801, 201401}, {F::DG, 201601, 201801},
     {F::DGSZ, 201601, 201801}, {F::DGNeuFoeg, 201601, 201801}, {F::DGSZNeuFoeg, 201601, 201801}},
    {
        {{0}, {21.83, 21.33, 21.48, 20.98, 19.68, 19.68}},
        {{1}, {18.83, 18.33, 18.48, 17.98, 16.68, 16.68}},
        {{2}, {18.28, 17.78, 18.13, 17.63, 16.33, 16.33}},
        {{3, 5}, {16.88, 16.38, 16.83, 16.33, 16.33, 16.33}},
        {{10}, {17.8, 17.8, 17.7, 17.7, 16.4, 16.4}},
        {{20}, {21.7, 21.2, 21.48, 20.98, 19.68, 19.68}},
        {{40}, {22.4, 21.9, 22.18, 21.68, 20.38, 20.38}},
        {{41}, {18.7, 18.2, 18.48, 17.98, 16.68, 16.68}},
        {{42}, {18.15, 17.65, 18.13, 17.63, 16.33, 16.33}},
        {{22, 43}, {16.75, 16.25, 16.83, 16.33, 16.33, 16.33}},
        {{44}, {16.25, 0, 16.33, 0, 16.33, 0}},
        {{45}, {21.2, 0, 20.98, 0, 19.68, 0}},
        {{50, 550}, {12.55, 12.55, 15.43, 15.43, 15.43, 15.43}},
        {{51, 551}, {12.55, 12.55, 12.55, 12.55, 12.55, 12.55}},
        {{60, 560}, {12.55, 12.55, 12.55, 12.55, 12.55, 12.55}},
        {{70, 570}, {16.25, 16.25, 16.25, 16.25, 16.25, 16.25}},
        {{80, 580}, {19.25, 19.25, 19.25, 19.25, 19.25, 19.25}},
        {{90, 590}, {19.25, 19.25, 19.25, 19.25, 19.25, 19.25}},
        {{100}, {12.55, 12.55, 12.55, 12.55, 12.55, 12.55}},
        {{110}, {21.83, 21.33, 21.48, 20.98, 19.68, 19.68}},
        {{120}, {21.28, 21.28, 20.98, 20.98, 19.68, 19.68}},
        {{130}, {21.28, 21.28, 20.98, 20.98, 19.68, 19.68}},
        {{140}, {21.33, 21.33, 20.98, 20.98, 19.68, 19.68}},
        {{150}, {21.7, 21.2, 21.48, 20.98, 19.68, 19.68}},
        {{160}, {23.7, 23.2, 23.18, 22.68, 21.38, 21.38}},
        {{169, 170}, {1.4, 1.4, 1.3, 1.3, 0, 0}},
        {{171}, {0, 0, 0, 0, 0, 0}},
        {{172}, {0, 0, 0, 0, 0, 0}},
        {{180}, {21.7, 21.2, 21.48, 20.98, 19.68, 19.68}},
        {{190}, {9.28, 8.78, 8.93, 8.43, 7.13, 7.13}},
        {{200}, {0, 0, 0, 0, 0, 0}},
        {{11}, {16.4, 16.4, 16.4, 16.4, 16.4, 16.4}},
        {{46}, {19.4, 18.9, 19.18, 18.68, 17.38, 17.38}},
        {{47, 49}, {17.45, 16.95, 17.53, 17.03, 17.03, 17.03}},
        {{111}, {21.28, 20.78, 21.13, 20.63, 19.33, 19.33}},
        {{121}, {18.28, 18.28, 17.98, 17.98, 16.78, 16.68}},
        {{122}, {17.73, 17.73, 17.63, 17.63, 16.33, 16.33}},
        {{123, 125}, {16.33, 16.33, 16.33, 16.33, 16.33, 16.33}},
        {{4}, {20.43, 19.93, 20.18, 19.68, 19.68, 19.68}},
        {{21}, {20.3, 19.8, 20.18, 19.68, 19.68, 19.68}},
        {{48}, {21, 20.5, 20.88, 20.38, 20.38, 20.38}},
        {{124}, {19.88, 19.88, 19.68, 19.68, 19.68, 19.68}},
        {{52}, {kNone, kNone, 16.13, 16.13, 16.13, 16.13}},
        {{61}, {kNone, kNone, 13.25, 13.25, 13.25, 13.25}},
        {{71}, {kNone, kNone, 16.95, 16.95, 16.95, 16.95}},
        {{81, 91}, {kNone, kNone, 19.95, 19.95, 19.95, 19.95}},
    }};

std::string NameOf(SvRateFamily family) {
    for (const SvRateFamilyTable& table : kSvRateFamilies) {
        if (table.family == family) return std::string(table.name);
    }
    return "?";
}

bool IsRulePeriod(int code) { return std::find(kRulePeriods.begin(), kRulePeriods.end(), code) != kRulePeriods.end(); }

bool IsNeuFoeg(SvRateFamily family) { return family == F::DGNeuFoeg || family == F::DGSZNeuFoeg; }

// A client's own SV symbols, by Id.
class UserSymbols : public CalcEnvironment {
public:
    explicit UserSymbols(std::map<int, UserSvSymbol> rows = {}) : rows_(std::move(rows)) {}
    CalcSettings Settings() const override { return {}; }
    std::optional<UserSvSymbol> FindUserSvSymbol(int id) const override {
        const auto it = rows_.find(id);
        return it == rows_.end() ? std::nullopt : std::optional(it->second);
    }

private:
    std::map<int, UserSvSymbol> rows_;
};

// A calculator of the period's year, at the month given, with the symbol given.
CTarvCalc CalcAt(int period, int code, int month = 1, const CalcEnvironment* environment = nullptr) {
    CTarvCalc calc(environment);
    calc.ParamZeitraum = period;
    if (period != 0) calc.Jahr = period / 100;
    calc.Monat = month;
    calc.SvSymbol = code;
    return calc;
}

// The percentage of a family as the calculator gives it for its own symbol, without reductions.
double RateOf(SvRateFamily family, CTarvCalc& calc) {
    calc.NeuFoeg = IsNeuFoeg(family) ? 1 : 0;
    switch (family) {
        case F::DN: return calc.GetSVProzent(-1, false, false);
        case F::DNSZ: return calc.GetSVSZProzent(false, false);
        case F::DG:
        case F::DGNeuFoeg: return calc.GetDGSVProzent(-1, false);
        case F::DGSZ:
        case F::DGSZNeuFoeg: return calc.GetDGSVSZProzent(false);
    }
    return kNone;
}

}  // namespace

TEST(SvRates, EveryKeptCellByPeriodAndCode) {
    for (const RateSection* section : {&kEmployeeOld, &kEmployeeNew, &kEmployerOld, &kEmployerNew}) {
        for (std::size_t c = 0; c < section->columns.size(); ++c) {
            const RateColumn& column = section->columns[c];
            for (const int period : kRulePeriods) {
                if (period < column.first || period > column.last) continue;
                for (const RateRow& row : section->rows) {
                    if (row.values[c] == kNone) continue;
                    for (const int code : row.codes) {
                        CTarvCalc calc = CalcAt(period, code);
                        double expected = row.values[c];
                        // Night heavy work is raised on top of the arrays from 2013.
                        if (column.family >= F::DG && code == 160 && period >= 201301) expected += 1.7;
                        EXPECT_NEAR(RateOf(column.family, calc), expected, 1e-9)
                            << NameOf(column.family) << ' ' << period << " code " << code;
                    }
                }
            }
        }
    }
}

TEST(SvRateComponents, ReproduceTheKeptEmployerArraysExceptTheListedCells) {
    struct Cell {
        SvRateFamily family;
        int from, row;
        double kept, composed;
        bool operator<(const Cell& o) const {
            return std::tie(family, from, row) < std::tie(o.family, o.from, o.row);
        }
    };
    // Cells the payroll has always used although the components give another value.
    const std::map<Cell, std::string> exceptions = {
        {{F::DGSZ, 199601, 17, 0, 23.9}, "code 180 in 1996: no special-payment rate (its employee cell is 0 too)"},
        {{F::DGSZ, 199601, 18, 8.6, 8.5}, "code 190 in 1996: the special-payment rate of 2003"},
        {{F::DGSZNeuFoeg, 199601, 17, 0, 23.9}, "the plain 1996 array"},
        {{F::DGSZNeuFoeg, 199601, 18, 8.6, 8.5}, "the plain 1996 array"},
        {{F::DGSZ, 200301, 15, 23.8, 23.3}, "code 160 in 2003: special payments at the current-pay rate"},
        {{F::DGSZNeuFoeg, 200301, 15, 22.4, 21.9}, "code 160 in 2003: the cell above less accident insurance"},
        {{F::DGNeuFoeg, 201601, 35, 16.78, 16.68}, "code 121 from 2016: 0.1 above its special-payment cell 16.68"},
    };
    std::map<Cell, std::string> found;
    for (const SvRateFamilyTable& table : kSvRateFamilies) {
        if (table.family < F::DG) continue;
        for (const SvRateGroup& group : table.groups) {
            if (group.rates.empty()) continue;  // composed arrays agree by construction
            const std::vector<double> composed = ComposeDgRates(group.from, group.rows, table.sonderzahlung, table.neuFoeg);
            ASSERT_EQ(composed.size(), group.rates.size()) << table.name << ' ' << group.from;
            for (std::size_t row = 0; row < composed.size(); ++row) {
                if (std::abs(composed[row] - group.rates[row]) < 1e-9) continue;
                const Cell cell{table.family, group.from, static_cast<int>(row), group.rates[row], composed[row]};
                const auto known = exceptions.find(cell);
                EXPECT_TRUE(known != exceptions.end() && std::abs(known->first.kept - cell.kept) < 1e-9 &&
                            std::abs(known->first.composed - cell.composed) < 1e-9)
                    << table.name << ' ' << group.from << " row " << row << ": kept " << group.rates[row]
                    << ", components " << composed[row];
                found.emplace(cell, "");
            }
        }
    }
    for (const auto& [cell, why] : exceptions) {
        EXPECT_TRUE(found.count(cell)) << NameOf(cell.family) << ' ' << cell.from << " row " << cell.row
                                       << " is listed but agrees with the components (" << why << ')';
    }
}

TEST(SvRateComponents, ComposedArraysFollowTheirComponents) {
    struct Case {
        const char* name;
        SvRateFamily family;
        int period, code;
        double expected;
    };
    const Case cases[] = {
        // health 3.7 + pension 12.55 + unemployment 3 + accident 1.4 + IESG 0.7 + housing 0.5 + fund 2.1
        {"blue-collar 1997", F::DG, 199701, 20, 23.95},
        {"blue-collar 1997, special payments", F::DGSZ, 199701, 20, 23.45},
        // pension + both health shares 7.65 + accident + fund
        {"first apprentice year 01/1997", F::DG, 199701, 50, 23.7},
        {"first apprentice year 07/1997: no health", F::DG, 199707, 50, 16.05},
        {"fourth apprentice year before it existed", F::DG, 199701, 90, 0},
        {"fourth apprentice year 07/1997", F::DG, 199707, 90, 23.45},
        {"marginal employment before 1998", F::DG, 199707, 10, 0},
        {"marginal employment 1998: levy 16.4 + accident", F::DG, 199801, 10, 17.8},
        {"new business 1999: not yet exempt", F::DGNeuFoeg, 199901, 0, 21.55},
        {"new business 2000: no accident, no housing", F::DGNeuFoeg, 200001, 0, 19.65},
        {"new business 2000, special payments", F::DGSZNeuFoeg, 200001, 0, 19.65},
        {"blue-collar 10/2000: fund abolished", F::DG, 200010, 20, 21.8},
        {"white-collar 2001", F::DG, 200101, 0, 21.65},
        {"last apprentice year 10/2002: no accident, no IESG", F::DG, 200210, 80, 19.2},
        {"white-collar 2004", F::DG, 200401, 0, 21.85},
        {"white-collar 2004, special payments", F::DGSZ, 200401, 0, 21.35},
        {"caretaker over 60, 2005", F::DG, 200501, 44, 16.1},
        {"caretaker over 60, 2005, special payments", F::DGSZ, 200501, 44, 0},
        {"new business 01/2008: 38 rows, code 4 has none", F::DGNeuFoeg, 200801, 4, 0},
        {"new business 07/2008, code 4", F::DGNeuFoeg, 200807, 4, 19.93},
        {"white-collar 07/2014: accident 1.3", F::DG, 201407, 0, 21.73},
        {"white-collar 2015: IESG 0.45", F::DG, 201501, 0, 21.63},
        {"night heavy work 2015: 21.5 + 2 + 1.7", F::DG, 201501, 160, 25.2},
    };
    for (const Case& c : cases) {
        CTarvCalc calc = CalcAt(c.period, c.code);
        EXPECT_NEAR(RateOf(c.family, calc), c.expected, 1e-9) << c.name;
    }
}

TEST(SvRateTables, EveryMonthFrom1996To2018HasOneArrayPerFamilyWithARateForEverySymbol) {
    for (const SvRateFamilyTable& table : kSvRateFamilies) {
        SCOPED_TRACE(std::string(table.name));
        EXPECT_EQ(table.groups.front().from, kRulePeriods.front());
        for (std::size_t i = 0; i < table.groups.size(); ++i) {
            const SvRateGroup& group = table.groups[i];
            EXPECT_TRUE(IsRulePeriod(group.from)) << group.from;
            EXPECT_FALSE(group.source.empty()) << group.from;
            if (group.from >= kMarkedFrom) {
                EXPECT_TRUE(HasCertaintyMark(group.source)) << group.from << ": " << group.source;
            }
            if (!group.rates.empty()) {
                EXPECT_EQ(static_cast<int>(group.rates.size()), group.rows) << group.from;
            }
            if (i > 0) {
                EXPECT_LT(table.groups[i - 1].from, group.from);
            }
        }
    }
    for (int year = kFirstRuleYear; year <= kLastRuleYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int period = RulePeriodOf(year, month);
            for (const SvRateFamilyTable& table : kSvRateFamilies) {
                const SvRateGroup& group = SvRateGroupAt(table.family, period);
                EXPECT_LE(group.from, period);
                const std::span<const double> rates = SvRatesAt(table.family, period);
                for (const SvSymbolRow& symbol : SvSymbolListe(period)) {
                    EXPECT_LT(static_cast<std::size_t>(GetSVSymbolIndex(symbol.code, period)), rates.size())
                        << table.name << ' ' << year << '/' << month << " code " << symbol.code;
                }
                // A component that changed inside a group would never reach its employer arrays.
                if (table.family >= F::DG) {
                    EXPECT_EQ(ComposeDgRates(period, group.rows, table.sonderzahlung, table.neuFoeg),
                              ComposeDgRates(group.from, group.rows, table.sonderzahlung, table.neuFoeg))
                        << table.name << ' ' << year << '/' << month;
                }
            }
            const AVMinderungStufen& stufen = AVMinderungStufenAt(period, month);
            EXPECT_LE(stufen.from, year * 100 + month);
            if (stufen.t1 > 0) {
                EXPECT_TRUE(stufen.t1 < stufen.t2 && stufen.t2 < stufen.t3) << stufen.from;
            }
        }
    }
    for (const SvDgKomponente& komponente : kSvDgKomponenten) {
        SCOPED_TRACE(std::string(komponente.name));
        EXPECT_EQ(komponente.rates.front().from, kRulePeriods.front());
        for (std::size_t i = 0; i < komponente.rates.size(); ++i) {
            EXPECT_TRUE(IsRulePeriod(komponente.rates[i].from)) << komponente.rates[i].from;
            EXPECT_FALSE(komponente.rates[i].source.empty());
            if (komponente.rates[i].from >= kMarkedFrom) {
                EXPECT_TRUE(HasCertaintyMark(komponente.rates[i].source))
                    << komponente.rates[i].from << ": " << komponente.rates[i].source;
            }
            if (i > 0) {
                EXPECT_LT(komponente.rates[i - 1].from, komponente.rates[i].from);
            }
        }
    }
    for (std::size_t i = 1; i < std::size(kAVMinderungStufen); ++i) {
        EXPECT_LT(kAVMinderungStufen[i - 1].from, kAVMinderungStufen[i].from);
        EXPECT_FALSE(kAVMinderungStufen[i].source.empty());
        if (kAVMinderungStufen[i].from >= kMarkedFrom) {
            EXPECT_TRUE(HasCertaintyMark(kAVMinderungStufen[i].source))
                << kAVMinderungStufen[i].from << ": " << kAVMinderungStufen[i].source;
        }
    }
    // The steps of the reduction and the surcharges on top of the arrays.
    calc_test::ExpectSourcedRows(kAVMinderungPunkteGruppe1);
    calc_test::ExpectSourcedRows(kAVMinderungPunkteGruppe2);
    calc_test::ExpectSourcedRows(kNachtschwerarbeitZuschlag);
    calc_test::ExpectSourcedRows(kWohnbauZuschlagWien);
    EXPECT_EQ(AVMinderungStufenAt(201801, 6).from, 201801);
    EXPECT_EQ(AVMinderungStufenAt(201801, 7).from, 201807);
}

TEST(SvPercentages, SalariedAndNightWorkAsTheCalculatorGivesThem) {
    struct Case {
        const char* name;
        SvRateFamily family;
        int period, code;
        double expected;
    };
    const Case cases[] = {
        {"salaried 2018", F::DN, 201801, 0, 18.12},
        {"salaried 2018, special payments", F::DNSZ, 201801, 0, 17.12},
        {"salaried 2018, employer", F::DG, 201801, 0, 21.48},
        {"salaried 2018, employer on special payments", F::DGSZ, 201801, 0, 20.98},
        {"salaried 2018, new business", F::DGNeuFoeg, 201801, 0, 19.68},
        {"night heavy work 2012: the array alone", F::DG, 201201, 160, 23.7},
        {"night heavy work 2013: + 1.7", F::DG, 201301, 160, 25.4},
        {"night heavy work 2018: 23.18 + 1.7", F::DG, 201801, 160, 24.88},
        {"night heavy work 2018, special payments", F::DGSZ, 201801, 160, 24.38},
        {"a period outside the list reads the arrays of 2016-2018", F::DG, 0, 0, 21.48},
        {"so does a code that is no rule period", F::DN, 200305, 0, 18.12},
        {"and one after 2018", F::DG, 202403, 0, 21.48},
        {"a row the array lacks (code 4 in 2005)", F::DN, 200501, 4, 0},
        {"a row the array lacks (code 4 in 2005), employer", F::DG, 200501, 4, 0},
    };
    for (const Case& c : cases) {
        CTarvCalc calc = CalcAt(c.period, c.code);
        EXPECT_NEAR(RateOf(c.family, calc), c.expected, 1e-9) << c.name;
    }
}

TEST(SvPercentages, BonusAndReductionComeOffOnlyWhenAsked) {
    CTarvCalc calc = CalcAt(201801, 20);
    calc.PvBonus = 1;
    EXPECT_NEAR(calc.GetSVProzent(-1, false, true), 13.00, 1e-9);
    EXPECT_NEAR(calc.GetDGSVProzent(-1, true), 15.20, 1e-9);
    EXPECT_NEAR(calc.GetSVSZProzent(false, true), 12.00, 1e-9);
    EXPECT_NEAR(calc.GetDGSVSZProzent(true), 20.98 - 6.28, 1e-9);
    EXPECT_NEAR(calc.GetSVProzent(-1, false, false), 18.12, 1e-9);
    calc.PvBonus = 0;
    EXPECT_NEAR(calc.GetDGSVProzent(-1, true), 21.48, 1e-9);

    // Current pay is reduced by its own base, special payments by theirs.
    calc.SVBemessung = 1400;
    calc.SVSZBemessung = 1000;
    EXPECT_NEAR(calc.GetSVProzent(-1, true, false), 18.12 - 2, 1e-9);
    EXPECT_NEAR(calc.GetSVSZProzent(true, false), 17.12 - 3, 1e-9);
    // A row passed in is read as given, the reduction still follows the own symbol.
    EXPECT_NEAR(calc.GetSVProzent(0, true, false), 18.12 - 2, 1e-9);

    // Rates are not clamped: a pensioner with the bonus goes below 0.
    CTarvCalc pensioner = CalcAt(201801, 200);
    pensioner.PvBonus = 1;
    EXPECT_NEAR(pensioner.GetSVProzent(-1, false, true), 5.1 - 5.12, 1e-9);
}

TEST(SvPercentages, UnemploymentReductionByBaseMonthAndGroup) {
    struct Case {
        int period, month, code;
        double base, expected;
    };
    const Case cases[] = {
        {201801, 1, 20, 1381, 3},      {201801, 1, 20, 1381.01, 2}, {201801, 6, 20, 1648, 1},
        {201801, 7, 20, 1648, 3},      {201801, 7, 20, 1948, 1},    {201801, 7, 20, 1948.01, 0},
        {201701, 3, 50, 1000, 1.2},    {201701, 3, 50, 1464, 0.2},  {201701, 3, 50, 1464.01, 0},
        {201501, 3, 50, 1000, 3},      {201501, 3, 550, 1571, 1},   {200807, 7, 20, 1100, 3},
        {200801, 6, 20, 500, 0},       {199601, 1, 20, 1, 0},       {0, 1, 20, 500, 0},
        {201801, 1, 20, 0, 0},         {201801, 1, 20, -5, 0},      {201801, 1, 10, 500, 0},
        {201801, 1, 30, 500, 0},       {201801, 1, 1, 500, 0},
    };
    for (const Case& c : cases) {
        CTarvCalc calc = CalcAt(c.period, c.code, c.month);
        EXPECT_NEAR(calc.GetAVMinderung(c.base, -1), c.expected, 1e-9)
            << c.period << " month " << c.month << " code " << c.code << " base " << c.base;
        CTarvCalc other = CalcAt(c.period, 0, c.month);
        EXPECT_NEAR(other.GetAVMinderung(c.base, c.code), c.expected, 1e-9) << "code passed in: " << c.code;
    }
}

TEST(SvPercentages, CodeThirtyIsStoredAsTen) {
    for (int op = 0; op < 4; ++op) {
        CTarvCalc calc = CalcAt(201801, 30);
        const double rate = op == 0 ? calc.GetSVProzent(-1, false, false)
                            : op == 1 ? calc.GetSVSZProzent(false, false)
                            : op == 2 ? calc.GetDGSVProzent(-1, false)
                                      : calc.GetDGSVSZProzent(false);
        EXPECT_EQ(calc.SvSymbol, 10) << op;
        EXPECT_NEAR(rate, op < 2 ? 0 : 17.7, 1e-9) << op;
    }
}

TEST(SvPercentages, NewBusinessBasesAreKeptFrom2012OnBuiltInSymbols) {
    struct Case {
        int period, neuFoeg;
        double lfd, sz;
    };
    for (const Case c : {Case{201201, 1, 2000, 500}, {201101, 1, 0, 0}, {201801, 0, 0, 0}}) {
        CTarvCalc calc = CalcAt(c.period, 0);
        calc.NeuFoeg = c.neuFoeg;
        calc.SVBemessungLfd = 2000;
        calc.SVSZBemessungGesamt = 500;
        calc.NeuFoegBemessung = calc.NeuFoegSZBemessung = -1;
        calc.GetDGSVProzent(-1, false);
        calc.GetDGSVSZProzent(false);
        EXPECT_EQ(calc.NeuFoegBemessung, c.lfd) << c.period << ' ' << c.neuFoeg;
        EXPECT_EQ(calc.NeuFoegSZBemessung, c.sz) << c.period << ' ' << c.neuFoeg;
    }
}

TEST(SvPercentages, UserSymbolsTakeTheirRowAndFlags) {
    UserSvSymbol full{.Text = "eigen", .DNSV = 15, .DNSVSZ = 14, .DGSV = 10, .DGSVSZ = 9, .WF = 1, .AV = 1, .UV = 1};
    UserSvSymbol small = full;
    small.DGSV = 1.0;
    small.DGSVSZ = 1.0;
    UserSvSymbol plain = full;
    plain.WF = plain.AV = plain.UV = 0;
    const UserSymbols environment({{5, full}, {6, small}, {7, plain}});

    struct Case {
        const char* name;
        int period, code, neuFoeg, bonus;
        double dn, dnsz, dg, dgsz;
    };
    const Case cases[] = {
        {"as stored", 201001, 1005, 0, 0, 15, 14, 10, 9},
        {"new business 2010: UV and WF off, on special payments UV only", 201001, 1005, 1, 0, 15, 14, 8.1, 7.6},
        {"new business, small rate: never below 0", 201001, 1006, 1, 0, 15, 14, 0, 0},
        {"new business before 07/2008: nothing off", 200801, 1005, 1, 0, 15, 14, 10, 9},
        {"new business without the flags", 201001, 1007, 1, 0, 15, 14, 10, 9},
        {"bonus", 201001, 1005, 0, 1, 15 - 5.12, 14 - 5.12, 10 - 6.28, 9 - 6.28},
        {"missing row: 0 from all four", 201001, 1099, 1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CTarvCalc calc = CalcAt(c.period, c.code, 1, &environment);
        calc.NeuFoeg = c.neuFoeg;
        calc.PvBonus = c.bonus;
        calc.NeuFoegBemessung = calc.NeuFoegSZBemessung = 77;
        EXPECT_NEAR(calc.GetSVProzent(-1, false, true), c.dn, 1e-9) << c.name;
        EXPECT_NEAR(calc.GetSVSZProzent(false, true), c.dnsz, 1e-9) << c.name;
        EXPECT_NEAR(calc.GetDGSVProzent(-1, true), c.dg, 1e-9) << c.name;
        EXPECT_NEAR(calc.GetDGSVSZProzent(true), c.dgsz, 1e-9) << c.name;
        // The statements pass a user code as the row.
        EXPECT_NEAR(calc.GetSVProzent(c.code, false, true), c.dn, 1e-9) << c.name;
        EXPECT_EQ(calc.NeuFoegBemessung, 77) << c.name;
        EXPECT_EQ(calc.NeuFoegSZBemessung, 77) << c.name;
    }

    // The reduction group of a user symbol: its flag AV counts from 07/2008.
    struct Group {
        int period, code, expected;
    };
    for (const Group g : {Group{201001, 1005, 1}, {200801, 1005, 0}, {201001, 1007, 0}, {201001, 1099, 0}, {201001, 1000, 0}}) {
        EXPECT_EQ(CalcAt(g.period, 0, 1, &environment).GetAVMinderungGruppe(g.code), g.expected)
            << g.period << " code " << g.code;
    }
    CTarvCalc withReduction = CalcAt(201001, 1005, 1, &environment);
    withReduction.SVBemessung = 1000;
    EXPECT_NEAR(withReduction.GetSVProzent(-1, true, false), 15 - 3, 1e-9);
}

TEST(SvPercentages, WithoutUserSymbolsTheirCodesReadTheFirstRow) {
    class NoUserSymbols : public UserSymbols {
    public:
        bool UserSvCodesReadFirstRow() const override { return true; }
    };
    const NoUserSymbols firstRow;
    const UserSymbols plain;
    const auto all = [](CTarvCalc calc) {
        return std::vector<double>{calc.GetSVProzent(-1, false, false), calc.GetSVSZProzent(false, false),
                                   calc.GetDGSVProzent(-1, false), calc.GetDGSVSZProzent(false)};
    };
    for (const int period : {199601, 200301, 200407, 201801}) {
        SCOPED_TRACE(period);
        const std::vector<double> employee = all(CalcAt(period, 0));
        for (const int code : {1001, 1099}) {
            EXPECT_EQ(all(CalcAt(period, code, 1, &firstRow)), employee) << code;
            EXPECT_EQ(all(CalcAt(period, code, 1, &plain)), std::vector<double>(4, 0.0)) << code;
        }
        // Built-in codes keep their own rows.
        EXPECT_EQ(all(CalcAt(period, 20, 1, &firstRow)), all(CalcAt(period, 20))) << 20;
    }
    CTarvCalc calc = CalcAt(201801, 1001, 1, &firstRow);
    EXPECT_DOUBLE_EQ(calc.GetDGSVProzent(-1, true), 21.48);
    EXPECT_DOUBLE_EQ(calc.GetDGSVSZProzent(true), 20.98);
}
