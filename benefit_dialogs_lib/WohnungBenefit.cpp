#include "benefit_dialogs_lib/WohnungBenefit.h"

#include <algorithm>
#include <array>

#include "shared/NumericHelpers.h"

namespace dorvani {
namespace {

// A row holds from its start period (yyyymm) until the next row starts; a lookup takes the last
// row whose start is not after January of the settlement year.
template <typename Row, std::size_t N>
const Row& RowFor(const std::array<Row, N>& rows, int year) {
    const int period = year * 100 + 1;
    const Row* found = &rows.front();
    for (const Row& row : rows) {
        if (row.from <= period) found = &row;
    }
    return *found;
}

struct HeatingRow {
    int from;
    double perSquareMetre;
    const char* source;
};

constexpr std::array<HeatingRow, 1> kHeating{{
    {200201, 0.58, "Sachbezugswerteverordnung BGBl II 2001/416, § 2: heating surcharge per m² (euro from 2002)"},
}};

// ---- until 2008 ----

// Columns: "Hausbesorger", "Andere", "Eigenheim"; rows: the construction-year bands below.
using RateTable = std::array<std::array<double, 3>, 6>;
constexpr std::array<int, 6> kBandStarts{0, 1950, 1961, 1971, 1981, 1993};

struct RateRow {
    int from;
    RateTable rates;
    const char* source;
};

constexpr std::array<RateRow, 2> kRates{{
    {200201,
     {{{0.94, 1.16, 1.45}, {1.23, 1.45, 1.81}, {1.45, 1.81, 2.18}, {1.67, 2.18, 2.61}, {1.96, 2.61, 3.05},
       {2.10, 2.76, 3.27}}},
     "Sachbezugswerteverordnung BGBl II 2001/416, § 2: rates per m² by construction year (euro from 2002)"},
    {200901, {}, "BGBl II 2008/468: replaced by the standard rents of the Richtwertgesetz"},
}};

constexpr double kOperatingCostPercentBis2008 = 20;
constexpr double kRentCutPercent = 25;

double Percent(double value, double percent) { return value * percent / 100; }

// ---- from 2009 ----

using StateRents = std::array<double, 9>;  // the dialog's order, "Vorarlberg" to "Wien"

struct StandardRentRow {
    int from;
    StateRents rents;
    const char* source;
};

// The standard rent in force on 31 October of the year before (§ 2 (1) Sachbezugswerteverordnung).
constexpr StateRents kRents2017{8.57, 6.81, 7.71, 6.53, 6.05, 5.72, 7.70, 5.09, 5.58};
constexpr StateRents kRents2019{8.92, 7.09, 8.03, 6.80, 6.29, 5.96, 8.02, 5.30, 5.81};
constexpr StateRents kRents2022{9.44, 7.50, 8.50, 7.20, 6.66, 6.31, 8.49, 5.61, 6.15};
constexpr StateRents kRents2023{10.25, 8.14, 9.22, 7.81, 7.23, 6.85, 9.21, 6.09, 6.67};

// One row a year from 2019, so that each year names where its figures come from; the rule
// (the Richtwert of 31 October of the year before) is RIS NOR40143164 (L).
constexpr std::array<StandardRentRow, 15> kStandardRents{{
    {0, {}, "no standard rents before 2009"},
    {200901, {7.26, 5.77, 6.53, 5.53, 5.12, 4.85, 6.52, 4.31, 4.73},
     "BGBl II 2008/468, § 2 (1): Richtwerte from 1 April 2008"},
    {201101, {7.53, 5.99, 6.78, 5.74, 5.31, 5.03, 6.76, 4.47, 4.91},
     "Sachbezugswerteverordnung § 2 (1): Richtwerte from 1 April 2010"},
    {201301, {7.92, 6.29, 7.12, 6.03, 5.58, 5.29, 7.11, 4.70, 5.16},
     "Sachbezugswerteverordnung § 2 (1): Richtwerte from 1 April 2012"},
    {201501, {8.28, 6.58, 7.45, 6.31, 5.84, 5.53, 7.44, 4.92, 5.39},
     "Sachbezugswerteverordnung § 2 (1): Richtwerte from 1 April 2014 (BGBl II 2014/55), not raised in 2016"},
    {201801, kRents2017, "Sachbezugswerteverordnung § 2 (1): Richtwerte from 1 April 2017"},
    {201901, kRents2017,
     "§ 2 (1): on 31 October 2018 the Richtwerte from 1 April 2017 still held, raised next on 1 April 2019 "
     "(plachetka.at, P)"},
    {202001, kRents2019, "§ 2 (1): Richtwerte from 1 April 2019, for 2020 to 2022 (gerstgrasser.at, vbnoe.at, P)"},
    {202101, kRents2019, "same: Richtwerte from 1 April 2019 (gerstgrasser.at, P)"},
    {202201, kRents2019,
     "same: the raise due on 1 April 2021 was put off to 1 April 2022, so 31 October 2021 still had the "
     "2019 values (gerstgrasser.at, P)"},
    {202301, kRents2022, "§ 2 (1): Richtwerte from 1 April 2022 (gerstgrasser.at, vbnoe.at, P)"},
    {202401, kRents2023, "§ 2 (1): Richtwerte from 1 April 2023, BGBl II 2023/81 (RdW 2023/5, J)"},
    {202501, kRents2023,
     "same: no change between April 2023 and 31 October 2024 (3. MILG, BGBl I 2023/176, made the next raise "
     "April 2025; ARD 2026/6981, J)"},
    {202601, kRents2023,
     "same: the raise of 1 April 2025 was cancelled by BGBl I 2025/12, the 2025 values hold for 2026 "
     "(ARD 2026/6981, J)"},
    {202701, {}, "beyond the rules this program knows"},
}};

struct Ab2009RuleRow {
    int from;
    double phaseInPercent;  // of the increase over the December-2008 benefit; 0: none
    bool smallApartmentRules;
    const char* source;
};

constexpr std::array<Ab2009RuleRow, 6> kAb2009Rules{{
    {0, 0, false, "no phase-in before 2009"},
    {200901, 25, false, "BGBl II 2008/468: transition 2009 to 2011, 25 % of the increase"},
    {201001, 50, false, "same: 50 % of the increase"},
    {201101, 75, false, "same: 75 % of the increase"},
    {201201, 0, false, "transition ended"},
    {201301, 0, true, "Sachbezugswerteverordnung § 2 (7a) as amended by BGBl II 2012/366: small apartments"},
}};

// Sachbezugswerteverordnung § 2 from 2009: deductions from the standard-rent value, the cut of
// the rent, and the bounds of the market rent against comparison value 1.
constexpr double kBelowStandardPercent = 30;
constexpr double kCaretakerPercent = 35;
constexpr double kOperatingCostPercent = 25;
constexpr double kLowerBoundPercent = 50;
constexpr double kUpperBoundPercent = 200;
// § 2 (7a): no benefit up to 30 m², 35 % less up to 40 m² when used less than 12 months.
constexpr double kFreeArea = 30;
constexpr double kReducedArea = 40;
constexpr double kReducedPercent = 35;

}  // namespace

double WohnungHeatingSurcharge(int year) { return RowFor(kHeating, year).perSquareMetre; }

double WohnungRateBis2008(int year, int constructionYear, WohnungCategory category) {
    std::size_t band = 0;
    for (std::size_t i = 0; i < kBandStarts.size(); ++i) {
        if (kBandStarts[i] <= constructionYear) band = i;
    }
    const auto column = static_cast<std::size_t>(std::clamp(static_cast<int>(category), 0, 2));
    return RowFor(kRates, year).rates[band][column];
}

WohnungBis2008Result ComputeWohnungBis2008(const WohnungBis2008Input& typed) {
    // Years, floor spaces, rents and what the employee pays are never below 0: a negative that
    // reaches the computation counts as 0, so it can never raise a benefit.
    WohnungBis2008Input input = typed;
    for (double* amount : {&input.constructionYear, &input.area, &input.employeeHeating, &input.rent,
                           &input.employeeOperatingCosts}) {
        *amount = std::max(0.0, *amount);
    }
    WohnungBis2008Result r;
    const double area = input.area;
    r.area = area;
    r.rate = WohnungRateBis2008(input.year, static_cast<int>(input.constructionYear), input.category);
    r.product = area * r.rate;
    double value = r.product;
    if (input.employeePaysOperatingCosts) {
        r.operatingCostBase = value;
        r.operatingCostDeduction = Percent(value, kOperatingCostPercentBis2008);
        value -= r.operatingCostDeduction;
    }
    double employeeHeating = 0;
    double surcharge = 0;
    if (input.employerPaysHeating) {
        surcharge = area * WohnungHeatingSurcharge(input.year);
        employeeHeating = std::min(input.employeeHeating, surcharge);
        r.surcharge = surcharge;
        r.employeeHeating = employeeHeating;
        value += surcharge - employeeHeating;
    }
    r.valueBySquareMetre = value;

    if (input.rent != 0) {
        // Operating costs above the rent count up to the rent, so the rent value is never negative.
        const double operatingCosts =
            input.employeePaysOperatingCosts ? std::min(input.employeeOperatingCosts, input.rent) : 0;
        r.rent = input.rent;
        r.rentOperatingCosts = operatingCosts;
        r.rentBase = input.rent - operatingCosts;
        r.rentAfterCut = r.rentBase - Percent(r.rentBase, kRentCutPercent);
        r.rentSurcharge = surcharge;
        r.rentEmployeeHeating = employeeHeating;
        r.valueByRent = r.rentAfterCut + surcharge - employeeHeating;
    }
    r.benefit = RoundValue(std::max(r.valueBySquareMetre, r.valueByRent), 2);
    return r;
}

double WohnungStandardRent(int year, WohnungState state) {
    const auto index = static_cast<std::size_t>(std::clamp(static_cast<int>(state), 0, 8));
    return RowFor(kStandardRents, year).rents[index];
}

double WohnungPhaseInPercent(int year) { return RowFor(kAb2009Rules, year).phaseInPercent; }

bool WohnungHasSmallApartmentRules(int year) { return RowFor(kAb2009Rules, year).smallApartmentRules; }

WohnungAb2009Result ComputeWohnungAb2009(const WohnungAb2009Input& input) {
    return ComputeWohnungAb2009(input, WohnungStandardRent(input.year, input.state));
}

WohnungAb2009Result ComputeWohnungAb2009(const WohnungAb2009Input& typed, double standardRent) {
    // As until 2008: no amount of the apartment is below 0.
    WohnungAb2009Input input = typed;
    for (double* amount : {&input.area, &input.rent, &input.employeeOperatingCosts, &input.totalHeating,
                           &input.employeeHeating, &input.december2008}) {
        *amount = std::max(0.0, *amount);
    }
    standardRent = std::max(0.0, standardRent);
    WohnungAb2009Result r;
    const double area = input.area;
    const double rent = input.rent;
    r.standardRent = standardRent;
    r.belowStandardPercent = input.belowStandard ? kBelowStandardPercent : 0;
    r.caretakerPercent = input.caretaker ? kCaretakerPercent : 0;
    r.operatingCostPercent = input.employeePaysOperatingCosts ? kOperatingCostPercent : 0;

    if (WohnungHasSmallApartmentRules(input.year) && input.nearWorkplace) {
        if (area <= kFreeArea) r.reductionPercent = 100;
        else if (area <= kReducedArea && input.lessThanTwelveMonths) r.reductionPercent = kReducedPercent;
    }

    r.value0 = standardRent * area;
    r.belowStandardDeduction = Percent(r.value0, r.belowStandardPercent);
    r.value1 = r.value0 - r.belowStandardDeduction;
    r.caretakerDeduction = Percent(r.value1, r.caretakerPercent);
    r.value2 = r.value1 - r.caretakerDeduction;
    r.operatingCostDeduction = Percent(r.value2, r.operatingCostPercent);
    r.value3 = r.value2 - r.operatingCostDeduction;

    double taken = 0;
    if (input.rented) {
        const double operatingCosts = input.employeePaysOperatingCosts ? std::min(input.employeeOperatingCosts, rent) : 0;
        const double subtotal = rent - operatingCosts;
        const double cut = Percent(subtotal, kRentCutPercent);
        r.comparison2 = subtotal - cut;
        r.block2[0] = rent;
        r.block2[1] = operatingCosts;
        r.block2[2] = subtotal;
        r.block2[3] = cut;
        r.block2[4] = r.comparison2;
        r.takenFromComparison2 = r.value3 < r.comparison2;
        taken = r.takenFromComparison2 ? r.comparison2 : r.value3;
    } else {
        const double cut = Percent(rent, kRentCutPercent);
        r.comparison2 = rent - cut;
        const double lower = Percent(r.value2, kLowerBoundPercent);
        const double upper = Percent(r.value2, kUpperBoundPercent);
        r.block2[0] = rent;
        r.block2[1] = cut;
        r.block2[2] = r.comparison2;
        r.block2[3] = lower;
        r.block2[4] = upper;
        r.takenFromComparison2 = r.comparison2 != 0 && (r.comparison2 < lower || r.comparison2 > upper);
        taken = r.takenFromComparison2 ? r.comparison2 : r.value3;
    }
    if (r.reductionPercent > 0) taken = taken * (100 - r.reductionPercent) / 100;
    r.taken = taken;

    double heating = input.rented && input.employerPaysHeating ? input.totalHeating : 0;
    if (input.employerPaysHeating && (!input.rented || heating == 0)) {
        heating = area * WohnungHeatingSurcharge(input.year);
    }
    r.heating = heating;
    r.employeeHeating = std::min(input.employeeHeating, heating);
    r.benefitBeforePhaseIn = RoundValue(taken + heating - r.employeeHeating, 2);
    r.benefit = r.benefitBeforePhaseIn;

    const double phaseIn = WohnungPhaseInPercent(input.year);
    const double increase = r.benefitBeforePhaseIn - input.december2008;
    if (input.december2008 != 0 && phaseIn > 0 && increase > 0) {
        r.phasedIn = RoundValue(input.december2008 + Percent(increase, phaseIn), 2);
        r.benefit = r.phasedIn;
    }
    return r;
}

}  // namespace dorvani
