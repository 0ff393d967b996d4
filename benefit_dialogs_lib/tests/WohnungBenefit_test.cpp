#include "benefit_dialogs_lib/WohnungBenefit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace dorvani;

namespace {

long Cents(double amount) { return std::lround(amount * 100); }

template <typename Result>
using Probes = std::map<std::string, std::function<double(const Result&)>>;

const Probes<WohnungBis2008Result> kBis2008Probes = {
    {"rate", [](const WohnungBis2008Result& r) { return r.rate; }},
    {"20 %", [](const WohnungBis2008Result& r) { return r.operatingCostDeduction; }},
    {"surcharge", [](const WohnungBis2008Result& r) { return r.surcharge; }},
    {"employee heating", [](const WohnungBis2008Result& r) { return r.employeeHeating; }},
    {"by m2", [](const WohnungBis2008Result& r) { return r.valueBySquareMetre; }},
    {"rent base", [](const WohnungBis2008Result& r) { return r.rentBase; }},
    {"by rent", [](const WohnungBis2008Result& r) { return r.valueByRent; }},
    {"benefit", [](const WohnungBis2008Result& r) { return r.benefit; }},
};

struct Bis2008Case {
    const char* name;
    WohnungBis2008Input input;
    std::vector<std::pair<std::string, double>> expected;
};

WohnungBis2008Input Apartment70(WohnungBis2008Input input) {
    input.area = 70;
    input.constructionYear = 1985;
    return input;
}

}  // namespace

TEST(WohnungBenefitTest, CasesUntil2008) {
    const Bis2008Case cases[] = {
        {"70 m², built 1985, Andere", Apartment70({}), {{"rate", 2.61}, {"by m2", 182.70}, {"benefit", 182.70}}},
        {"operating costs by the employee: less 20 %", Apartment70({.employeePaysOperatingCosts = true}),
         {{"20 %", 36.54}, {"benefit", 146.16}}},
        {"the employee's heating counts up to the surcharge",
         Apartment70({.employerPaysHeating = true, .employeeHeating = 50}),
         {{"surcharge", 40.60}, {"employee heating", 40.60}, {"benefit", 182.70}}},
        {"heating below the surcharge", Apartment70({.employerPaysHeating = true, .employeeHeating = 10}),
         {{"benefit", 213.30}}},
        {"rent value above the square-metre value",
         Apartment70({.employeePaysOperatingCosts = true, .rent = 500, .employeeOperatingCosts = 100}),
         {{"rent base", 400}, {"by rent", 300}, {"by m2", 146.16}, {"benefit", 300}}},
        {"rent value below the square-metre value", Apartment70({.rent = 200}), {{"by rent", 150}, {"benefit", 182.70}}},
        {"the employee's operating costs count only with the box", Apartment70({.rent = 500, .employeeOperatingCosts = 100}),
         {{"by rent", 375}}},
        {"operating costs above the rent count up to the rent",
         {.area = 0, .employeePaysOperatingCosts = true, .rent = 100, .employeeOperatingCosts = 150},
         {{"rent base", 0}, {"benefit", 0}}},
        {"heating counts in the rent value too",
         Apartment70({.employerPaysHeating = true, .employeeHeating = 10, .rent = 400}),
         {{"by rent", 330.60}, {"benefit", 330.60}}},
    };
    for (const Bis2008Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WohnungBis2008Result result = ComputeWohnungBis2008(c.input);
        for (const auto& [probe, value] : c.expected) EXPECT_EQ(Cents(kBis2008Probes.at(probe)(result)), Cents(value)) << probe;
    }
}

TEST(WohnungBenefitTest, ConstructionYearBandsUntil2008) {
    const struct {
        int constructionYear;
        WohnungCategory category;
        double rate;
    } cases[] = {
        {1949, WohnungCategory::Andere, 1.16},      {1950, WohnungCategory::Andere, 1.45},
        {1960, WohnungCategory::Hausbesorger, 1.23}, {1961, WohnungCategory::Eigenheim, 2.18},
        {1980, WohnungCategory::Andere, 2.18},      {1992, WohnungCategory::Eigenheim, 3.05},
        {1993, WohnungCategory::Andere, 2.76},      {2018, WohnungCategory::Hausbesorger, 2.10},
        {0, WohnungCategory::Eigenheim, 1.45},
    };
    for (const auto& c : cases) {
        for (int year : {2002, 2008}) {
            EXPECT_EQ(WohnungRateBis2008(year, c.constructionYear, c.category), c.rate) << c.constructionYear << "/" << year;
        }
    }
    // A year of construction is whole; 1949.9 is not yet 1950.
    EXPECT_EQ(Cents(ComputeWohnungBis2008({.constructionYear = 1949.9, .area = 100}).rate), 116);
}

namespace {

const Probes<WohnungAb2009Result> kAb2009Probes = {
    {"V0", [](const WohnungAb2009Result& r) { return r.value0; }},
    {"V2", [](const WohnungAb2009Result& r) { return r.value2; }},
    {"V3", [](const WohnungAb2009Result& r) { return r.value3; }},
    {"comparison 2", [](const WohnungAb2009Result& r) { return r.comparison2; }},
    {"from comparison 2", [](const WohnungAb2009Result& r) { return r.takenFromComparison2 ? 1 : 0; }},
    {"lower", [](const WohnungAb2009Result& r) { return r.block2[3]; }},
    {"upper", [](const WohnungAb2009Result& r) { return r.block2[4]; }},
    {"X", [](const WohnungAb2009Result& r) { return r.reductionPercent; }},
    {"taken", [](const WohnungAb2009Result& r) { return r.taken; }},
    {"heating", [](const WohnungAb2009Result& r) { return r.heating; }},
    {"employee heating", [](const WohnungAb2009Result& r) { return r.employeeHeating; }},
    {"before phase-in", [](const WohnungAb2009Result& r) { return r.benefitBeforePhaseIn; }},
    {"phased", [](const WohnungAb2009Result& r) { return r.phasedIn; }},
    {"benefit", [](const WohnungAb2009Result& r) { return r.benefit; }},
};

struct Ab2009Case {
    const char* name;
    WohnungAb2009Input input;
    double standardRent;  // 0: the table's
    std::vector<std::pair<std::string, double>> expected;
};

}  // namespace

TEST(WohnungBenefitTest, CasesFrom2009) {
    const WohnungAb2009Input wien60{.year = 2015, .state = WohnungState::Wien, .area = 60};
    const Ab2009Case cases[] = {
        {"2015, Wien, 60 m², owned", wien60, 0, {{"V0", 323.40}, {"comparison 2", 0}, {"taken", 323.40}, {"benefit", 323.40}}},
        {"with caretaker less 35 %",
         {.year = 2015, .state = WohnungState::Wien, .area = 60, .caretaker = true}, 0, {{"benefit", 210.21}}},
        {"below standard and caretaker: 30 % then 35 %",
         {.year = 2015, .state = WohnungState::Wien, .area = 60, .belowStandard = true, .caretaker = true}, 0,
         {{"V2", 147.15}, {"benefit", 147.15}}},
        {"owned, market rent above 200 %", {.year = 2015, .area = 60, .rent = 1000}, 5.00,
         {{"V2", 300}, {"comparison 2", 750}, {"upper", 600}, {"from comparison 2", 1}, {"benefit", 750}}},
        {"owned, market rent below 50 %", {.year = 2015, .area = 60, .rent = 100}, 5.00,
         {{"lower", 150}, {"comparison 2", 75}, {"from comparison 2", 1}, {"benefit", 75}}},
        {"owned, market rent within the bounds", {.year = 2015, .area = 60, .rent = 500}, 5.00,
         {{"comparison 2", 375}, {"from comparison 2", 0}, {"benefit", 300}}},
        {"owned, within the bounds the operating-cost deduction stays",
         {.year = 2015, .area = 60, .rent = 500, .employeePaysOperatingCosts = true}, 5.00,
         {{"V3", 225}, {"benefit", 225}}},
        {"rented, rent 600 less 100 operating costs",
         {.year = 2015, .area = 80, .rented = true, .rent = 600, .employeePaysOperatingCosts = true,
          .employeeOperatingCosts = 100},
         5.00, {{"V3", 300}, {"comparison 2", 375}, {"from comparison 2", 1}, {"benefit", 375}}},
        {"rented, comparison value 1 larger",
         {.year = 2015, .area = 80, .rented = true, .rent = 400, .employeePaysOperatingCosts = true,
          .employeeOperatingCosts = 100},
         5.00, {{"comparison 2", 225}, {"from comparison 2", 0}, {"benefit", 300}}},
        {"rented, operating costs above the rent count up to the rent",
         {.year = 2015, .area = 0, .rented = true, .rent = 100, .employeePaysOperatingCosts = true,
          .employeeOperatingCosts = 150},
         5.00, {{"comparison 2", 0}, {"benefit", 0}}},
        {"2013, 28 m² near the workplace: only heating",
         {.year = 2013, .area = 28, .nearWorkplace = true, .employerPaysHeating = true}, 0,
         {{"X", 100}, {"taken", 0}, {"heating", 16.24}, {"benefit", 16.24}}},
        {"2013, 35 m² near the workplace, less than 12 months: 35 % less",
         {.year = 2013, .area = 35, .nearWorkplace = true, .lessThanTwelveMonths = true}, 5.00,
         {{"X", 35}, {"taken", 113.75}, {"benefit", 113.75}}},
        {"2013, 35 m² near the workplace for a full year: no reduction",
         {.year = 2013, .area = 35, .nearWorkplace = true}, 5.00, {{"X", 0}, {"benefit", 175}}},
        {"2012 knows no small-apartment rule", {.year = 2012, .area = 28, .nearWorkplace = true}, 5.00,
         {{"X", 0}, {"benefit", 140}}},
        {"rented with total heating costs", {.year = 2015, .area = 60, .rented = true, .employerPaysHeating = true,
                                             .totalHeating = 80, .employeeHeating = 100},
         5.00, {{"heating", 80}, {"employee heating", 80}, {"benefit", 300}}},
        {"owned: total heating costs do not count",
         {.year = 2015, .area = 60, .employerPaysHeating = true, .totalHeating = 80, .employeeHeating = 10}, 5.00,
         {{"heating", 34.80}, {"benefit", 324.80}}},
        {"2010, December 2008 200, new 300: 50 % phase-in", {.year = 2010, .area = 60, .december2008 = 200}, 5.00,
         {{"before phase-in", 300}, {"phased", 250}, {"benefit", 250}}},
        {"2010, December 2008 200, new 180: no phase-in", {.year = 2010, .area = 36, .december2008 = 200}, 5.00,
         {{"phased", 0}, {"benefit", 180}}},
        {"2009: 25 %", {.year = 2009, .area = 60, .december2008 = 200}, 5.00, {{"benefit", 225}}},
        {"2011: 75 %", {.year = 2011, .area = 60, .december2008 = 200}, 5.00, {{"benefit", 275}}},
        {"2012: no phase-in", {.year = 2012, .area = 60, .december2008 = 200}, 5.00, {{"benefit", 300}}},
    };
    for (const Ab2009Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WohnungAb2009Result result =
            c.standardRent > 0 ? ComputeWohnungAb2009(c.input, c.standardRent) : ComputeWohnungAb2009(c.input);
        for (const auto& [probe, value] : c.expected) EXPECT_EQ(Cents(kAb2009Probes.at(probe)(result)), Cents(value)) << probe;
    }
}

TEST(WohnungBenefitTest, StandardRentsByYearAndState) {
    const struct {
        int year;
        WohnungState state;
        double rent;
    } cases[] = {
        {2008, WohnungState::Wien, 0},          {2009, WohnungState::Vorarlberg, 7.26},
        {2010, WohnungState::Burgenland, 4.31}, {2011, WohnungState::Wien, 4.91},
        {2012, WohnungState::Tirol, 5.99},      {2013, WohnungState::Kaernten, 6.03},
        {2014, WohnungState::Steiermark, 7.11}, {2015, WohnungState::Wien, 5.39},
        {2016, WohnungState::Oberoesterreich, 5.84}, {2017, WohnungState::Niederoesterreich, 5.53},
        {2018, WohnungState::Salzburg, 7.71},   {2018, WohnungState::Wien, 5.58},
        {2027, WohnungState::Wien, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WohnungStandardRent(c.year, c.state), c.rent) << c.year << "/" << static_cast<int>(c.state);
    }
}

// Every year of the dialogs has its rates: until 2008 by construction year, from 2009 by state.
TEST(WohnungBenefitTest, EverySettlementYearHasItsRates) {
    for (int year = 2002; year <= 2026; ++year) {
        EXPECT_EQ(WohnungHeatingSurcharge(year), 0.58) << year;
        EXPECT_EQ(WohnungRateBis2008(year, 1985, WohnungCategory::Andere) > 0, year <= 2008) << year;
        for (int state = 0; state < 9; ++state) {
            EXPECT_EQ(WohnungStandardRent(year, static_cast<WohnungState>(state)) > 0, year >= 2009) << year;
        }
        EXPECT_EQ(WohnungPhaseInPercent(year) > 0, year >= 2009 && year <= 2011) << year;
        EXPECT_EQ(WohnungHasSmallApartmentRules(year), year >= 2013) << year;
    }
}

namespace {

std::vector<std::pair<std::string, double>> Amounts(const WohnungBis2008Result& r) {
    return {{"area", r.area},
            {"rate", r.rate},
            {"product", r.product},
            {"20 % base", r.operatingCostBase},
            {"20 %", r.operatingCostDeduction},
            {"surcharge", r.surcharge},
            {"employee heating", r.employeeHeating},
            {"by m2", r.valueBySquareMetre},
            {"rent", r.rent},
            {"rent operating costs", r.rentOperatingCosts},
            {"rent base", r.rentBase},
            {"rent after cut", r.rentAfterCut},
            {"rent surcharge", r.rentSurcharge},
            {"rent employee heating", r.rentEmployeeHeating},
            {"by rent", r.valueByRent},
            {"benefit", r.benefit}};
}

std::vector<std::pair<std::string, double>> Amounts(const WohnungAb2009Result& r) {
    std::vector<std::pair<std::string, double>> amounts;
    for (const auto& [name, probe] : kAb2009Probes) amounts.emplace_back(name, probe(r));
    for (int i = 0; i < 5; ++i) amounts.emplace_back("block 2 row " + std::to_string(i), r.block2[i]);
    return amounts;
}

// Sets one amount to a negative value and to 0, and expects every amount of the two results alike.
template <typename Input, typename Compute>
void ExpectNegativeCountsAsZero(const char* scenario, const Input& base, const char* name, double Input::*member,
                                Compute compute) {
    for (double negative : {-0.01, -10.0, -1000.0, -999999999.99}) {
        Input typed = base;
        typed.*member = negative;
        Input zero = base;
        zero.*member = 0;
        const auto got = Amounts(compute(typed));
        const auto want = Amounts(compute(zero));
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(Cents(got[i].second), Cents(want[i].second))
                << scenario << ", " << name << " " << negative << ": " << got[i].first;
        }
    }
}

}  // namespace

// A year, a floor space, a rent or what the employee pays is never below 0: a negative counts as
// 0 in every amount of the result, so it can never raise the benefit.
TEST(WohnungBenefitTest, ANegativeAmountCountsAsZero) {
    const WohnungBis2008Input bis2008[] = {
        {.year = 2008, .constructionYear = 1985, .area = 70, .employeePaysOperatingCosts = true,
         .employerPaysHeating = true, .employeeHeating = 10, .rent = 500, .employeeOperatingCosts = 100},
        {.year = 2005, .constructionYear = 1950, .category = WohnungCategory::Hausbesorger, .area = 40, .rent = 500,
         .employeeOperatingCosts = 100},
    };
    const std::pair<const char*, double WohnungBis2008Input::*> bis2008Amounts[] = {
        {"construction year", &WohnungBis2008Input::constructionYear},
        {"area", &WohnungBis2008Input::area},
        {"employee heating", &WohnungBis2008Input::employeeHeating},
        {"rent", &WohnungBis2008Input::rent},
        {"employee operating costs", &WohnungBis2008Input::employeeOperatingCosts},
    };
    for (const WohnungBis2008Input& base : bis2008) {
        for (const auto& [name, member] : bis2008Amounts) {
            ExpectNegativeCountsAsZero("until 2008", base, name, member,
                                       [](const WohnungBis2008Input& in) { return ComputeWohnungBis2008(in); });
        }
    }

    const WohnungAb2009Input ab2009[] = {
        {.year = 2018, .state = WohnungState::Wien, .area = 40, .rented = true, .rent = 400,
         .employeePaysOperatingCosts = true, .employeeOperatingCosts = 50, .employerPaysHeating = true,
         .totalHeating = 60, .employeeHeating = 10},
        {.year = 2010, .state = WohnungState::Tirol, .area = 80, .rent = 300, .employerPaysHeating = true,
         .employeeHeating = 5, .december2008 = 200},
        {.year = 2014, .state = WohnungState::Salzburg, .area = 35, .nearWorkplace = true, .rented = true, .rent = 350},
    };
    const std::pair<const char*, double WohnungAb2009Input::*> ab2009Amounts[] = {
        {"area", &WohnungAb2009Input::area},
        {"rent", &WohnungAb2009Input::rent},
        {"employee operating costs", &WohnungAb2009Input::employeeOperatingCosts},
        {"total heating", &WohnungAb2009Input::totalHeating},
        {"employee heating", &WohnungAb2009Input::employeeHeating},
        {"December 2008", &WohnungAb2009Input::december2008},
    };
    for (const WohnungAb2009Input& base : ab2009) {
        for (const auto& [name, member] : ab2009Amounts) {
            ExpectNegativeCountsAsZero("from 2009", base, name, member,
                                       [](const WohnungAb2009Input& in) { return ComputeWohnungAb2009(in); });
        }
    }
}

TEST(WohnungBenefitTest, NegativeOperatingCostsOfTheEmployeeDoNotRaiseTheRentValue) {
    const WohnungBis2008Input input{.year = 2008, .employeePaysOperatingCosts = true, .rent = 500,
                                    .employeeOperatingCosts = -1000};
    EXPECT_EQ(Cents(ComputeWohnungBis2008(input).benefit), Cents(375.00));
}

// The standard rent of each federal state for each settlement year 2019 to 2026: the Richtwert in
// force on 31 October of the year before. The Richtwerte of April 2017 held to March 2019; those
// of April 2019 to March 2022 (the 2021 raise was put off a year); then April 2022, April 2023,
// and no raise until after October 2025. The benefit of 73 m² owned, worked out in cents.
TEST(WohnungBenefitTest, StandardRentsOfEveryStateFrom2019To2026) {
    // Cents per m², the dialog's order: Vorarlberg, Tirol, Salzburg, Kärnten, Oberösterreich,
    // Niederösterreich, Steiermark, Burgenland, Wien.
    using Cents9 = std::array<long, 9>;
    const Cents9 april2017{857, 681, 771, 653, 605, 572, 770, 509, 558};
    const Cents9 april2019{892, 709, 803, 680, 629, 596, 802, 530, 581};
    const Cents9 april2022{944, 750, 850, 720, 666, 631, 849, 561, 615};
    const Cents9 april2023{1025, 814, 922, 781, 723, 685, 921, 609, 667};
    const std::pair<int, const Cents9*> years[] = {
        {2019, &april2017}, {2020, &april2019}, {2021, &april2019}, {2022, &april2019},
        {2023, &april2022}, {2024, &april2023}, {2025, &april2023}, {2026, &april2023},
    };
    constexpr long kArea = 73;
    for (const auto& [year, rents] : years) {
        for (std::size_t state = 0; state < 9; ++state) {
            SCOPED_TRACE(std::to_string(year) + ", state " + std::to_string(state));
            const auto s = static_cast<WohnungState>(state);
            EXPECT_EQ(Cents(WohnungStandardRent(year, s)), (*rents)[state]);
            const WohnungAb2009Result r = ComputeWohnungAb2009({.year = year, .state = s, .area = kArea});
            EXPECT_EQ(Cents(r.benefit), kArea * (*rents)[state]);
            // Less 25 % when the employee bears the operating costs: exact in cents times 3 / 4
            // where it divides, else the product to the cent.
            const WohnungAb2009Result o =
                ComputeWohnungAb2009({.year = year, .state = s, .area = 80, .employeePaysOperatingCosts = true});
            EXPECT_EQ(Cents(o.benefit), 80 * (*rents)[state] * 3 / 4);
        }
    }
}
