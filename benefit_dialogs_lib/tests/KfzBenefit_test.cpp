#include "benefit_dialogs_lib/KfzBenefit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "shared/NumericHelpers.h"
#include "tax_engine/CQELCalcKFZPrivatnutzung.h"

using dorvani::ComputeKfzBenefit;
using dorvani::KfzInput;
using dorvani::KfzResult;

namespace {

// What a case may check of a result, by a readable name.
const std::map<std::string, std::function<double(const KfzResult&)>> kProbes = {
    {"LSt", [](const KfzResult& r) { return r.benefitWageTax; }},
    {"SV", [](const KfzResult& r) { return r.benefitSocialInsurance; }},
    {"V1 base", [](const KfzResult& r) { return r.v1.base; }},
    {"V1", [](const KfzResult& r) { return r.v1.carBenefit; }},
    {"V2 base", [](const KfzResult& r) { return r.v2.base; }},
    {"V2 cut", [](const KfzResult& r) { return r.v2.contributionCut; }},
    {"V2 amount", [](const KfzResult& r) { return r.v2.percentAmount; }},
    {"V2", [](const KfzResult& r) { return r.v2.carBenefit; }},
    {"remaining", [](const KfzResult& r) { return r.remainingContribution; }},
    {"share", [](const KfzResult& r) { return r.monthlyShare; }},
    {"reimbursement", [](const KfzResult& r) { return r.monthlyReimbursement; }},
    {"percent", [](const KfzResult& r) { return r.percentInUse; }},
    {"cap", [](const KfzResult& r) { return r.parameters.fullCap; }},
    {"halved cap", [](const KfzResult& r) { return r.parameters.halvedCap; }},
    {"km rate", [](const KfzResult& r) { return r.parameters.kmRate; }},
    {"net garage", [](const KfzResult& r) { return r.v1.netGarage; }},
};

struct Case {
    const char* name;
    KfzInput input;
    std::vector<std::pair<std::string, double>> expected;
    std::string explanation = {};
};

long Cents(double amount) { return std::lround(amount * 100); }

}  // namespace

TEST(KfzBenefitTest, CasesOfTheRules) {
    const Case cases[] = {
        {"2015, 50,000 capped at 720",
         {.year = 2015, .listPrice = 50000, .logbook = true, .privateKm = 600},
         {{"V1", 720}, {"V2", 720}, {"percent", 1.5}, {"LSt", 720}}},
        {"2012, one-off contribution 6,000",
         {.year = 2012, .listPrice = 45000, .contribution = 6000},
         {{"V1 base", 39000}, {"V1", 585}, {"V2 base", 40000}, {"V2 cut", 5000}, {"remaining", 1000},
          {"share", 10.42}, {"V2 amount", 600}, {"V2", 589.58}, {"LSt", 585}}},
        {"April 2015, below the limit of 48,000",
         {.year = 2015, .month = 4, .listPrice = 45000, .contribution = 6000},
         {{"V2 base", 45000}, {"V2 cut", 0}, {"share", 62.50}, {"V2", 612.50}, {"V1", 585}, {"LSt", 585}}},
        {"2014 up to February: 600",
         {.year = 2014, .month = 2, .listPrice = 50000},
         {{"cap", 600}, {"LSt", 600}}},
        {"2014 from March: 720",
         {.year = 2014, .month = 3, .listPrice = 50000},
         {{"cap", 720}, {"LSt", 720}}},
        {"2004: 510, no list-price limit",
         {.year = 2004, .listPrice = 45000, .contribution = 6000},
         {{"cap", 510}, {"V2 base", 45000}, {"share", 62.50}, {"LSt", 510}}},
        {"logbook 2016, 400 km keeps the halved 300",
         {.year = 2016, .listPrice = 40000, .acquisitionYear = 2016, .co2 = 120, .logbook = true, .privateKm = 400},
         {{"percent", 0.75}, {"V1", 300}, {"LSt", 300}}},
        {"logbook 2016, 250 km at 0,50",
         {.year = 2016, .listPrice = 40000, .acquisitionYear = 2016, .co2 = 120, .logbook = true, .privateKm = 250.7},
         {{"percent", 0.75}, {"LSt", 125}},
         "Sachbezug = 0,50 mal 250 Privatkilometer, abzüglich Kostenersätze"},
        {"logbook 2018 at 125 g/km, 100 km at 0,67",
         {.year = 2018, .listPrice = 60000, .acquisitionYear = 2018, .co2 = 125, .logbook = true, .privateKm = 100},
         {{"percent", 1}, {"LSt", 67}},
         "Sachbezug = 0,67 mal 100 Privatkilometer, abzüglich Kostenersätze"},
        {"acquired 2018 at 125 g/km: above 124",
         {.year = 2018, .listPrice = 60000, .acquisitionYear = 2018, .co2 = 125},
         {{"percent", 2}, {"cap", 960}, {"halved cap", 480}, {"km rate", 0.67}, {"LSt", 960}}},
        {"acquired 2018 at 124 g/km: at the threshold",
         {.year = 2018, .listPrice = 60000, .acquisitionYear = 2018, .co2 = 124},
         {{"percent", 1.5}, {"cap", 720}, {"km rate", 0.50}, {"LSt", 720}}},
        {"acquired 2016 at 130 g/km, with chauffeur",
         {.year = 2018, .listPrice = 20000, .acquisitionYear = 2016, .co2 = 130, .chauffeur = true},
         {{"percent", 1.5}, {"km rate", 0.72}, {"LSt", 300}}},
        {"acquired 2017 at 128 g/km, with chauffeur",
         {.year = 2018, .listPrice = 20000, .acquisitionYear = 2017, .co2 = 128, .chauffeur = true},
         {{"percent", 2}, {"km rate", 0.96}, {"LSt", 400}}},
        {"electric from 2016, garage still counted",
         {.year = 2016, .listPrice = 50000, .acquisitionYear = 2016, .electric = true, .garage = true},
         {{"V1", 0}, {"percent", 0}, {"cap", 720}, {"km rate", 0.50}, {"net garage", 14.53}, {"LSt", 14.53}}},
        {"garage less its reimbursement",
         {.year = 2012, .listPrice = 20000, .garage = true, .garageReimbursement = 5},
         {{"net garage", 9.53}, {"LSt", 309.53}}},
        {"yearly reimbursement a month, to the cent",
         {.year = 2012, .listPrice = 39000, .yearlyReimbursement = 1000},
         {{"reimbursement", 83.33}, {"V1", 501.67}, {"LSt", 501.67}}},
        {"commuting costs above the benefit",
         {.year = 2012, .listPrice = 20000, .notionalCommutingCosts = 400},
         {{"LSt", 300}, {"SV", 0}}},
        {"commuting costs below the benefit",
         {.year = 2012, .listPrice = 20000, .notionalCommutingCosts = 100},
         {{"LSt", 300}, {"SV", 200}}},
        {"pool, highest percentage exactly 2",
         {.year = 2017, .pool = true, .listPrice = 30000, .contribution = 1.8, .co2 = 2},
         {{"cap", 960}, {"halved cap", 480}, {"km rate", 0.67}, {"percent", 1.8}, {"V1 base", 30000}, {"LSt", 540}}},
        {"pool, highest percentage below 2",
         {.year = 2017, .pool = true, .listPrice = 30000, .contribution = 1.8, .co2 = 1.99},
         {{"cap", 720}, {"halved cap", 360}, {"km rate", 0.50}, {"LSt", 540}}},
        {"pool ignores a demonstration tick",
         {.year = 2017, .pool = true, .listPrice = 30000, .contribution = 1.5, .co2 = 2, .demonstrationCar = true},
         {{"V1 base", 30000}, {"LSt", 450}}},
        {"demonstration car surcharge 20 %",
         {.year = 2012, .listPrice = 20000, .demonstrationCar = true},
         {{"V1 base", 24000}, {"LSt", 360}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KfzResult result = ComputeKfzBenefit(c.input);
        for (const auto& [probe, value] : c.expected) {
            EXPECT_EQ(Cents(kProbes.at(probe)(result)), Cents(value)) << probe;
        }
        EXPECT_EQ(result.logbookExplanation, c.explanation);
    }
}

TEST(KfzBenefitTest, FromSixteenOnTheSecondVariantIsEmpty) {
    const KfzResult result = ComputeKfzBenefit({.year = 2016, .listPrice = 45000, .contribution = 6000, .co2 = 100});
    EXPECT_FALSE(result.hasVariant2);
    EXPECT_EQ(Cents(result.v1.base), Cents(39000));
    for (double value : {result.v2.base, result.v2.carBenefit, result.v2.total, result.monthlyShare}) {
        EXPECT_EQ(value, 0);
    }
}

TEST(KfzBenefitTest, TheCapLegendFollowsTheCapsInForce) {
    const struct {
        KfzInput input;
        const char* legend;
    } cases[] = {
        {{.year = 2003}, "Höchstens  EURO 510 (255)"},
        {{.year = 2014, .month = 2}, "Höchstens  EURO 600 (300)"},
        {{.year = 2014, .month = 3}, "Höchstens  EURO 720 (360)"},
        {{.year = 2017, .acquisitionYear = 2017, .co2 = 150}, "Höchstens  EURO 960 (480)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dorvani::KfzCapLegend(dorvani::KfzParametersFor(c.input)), c.legend) << c.input.year;
    }
}

// Every settlement month of the dialog's years has rules, and the modes start with 2016 exactly.
TEST(KfzBenefitTest, EverySettlementMonthHasRules) {
    for (int year = 2002; year <= calc_legal::kLastRuleYear; ++year) {
        EXPECT_EQ(dorvani::KfzHasModes(year), year >= 2016) << year;
        for (int month = 1; month <= 12; ++month) {
            const dorvani::KfzParameters p = dorvani::KfzParametersFor({.year = year, .month = month, .co2 = 100});
            EXPECT_GT(p.fullCap, 0) << year << "/" << month;
            EXPECT_EQ(p.fullCap, 2 * p.halvedCap) << year << "/" << month;
            EXPECT_EQ(p.garageValue, 14.53) << year << "/" << month;
            EXPECT_EQ(p.kmRate, 0.50) << year << "/" << month;
        }
    }
}

namespace {

// Every amount of a result, by name, for comparing two results whole.
std::vector<std::pair<std::string, double>> Amounts(const KfzResult& r) {
    std::vector<std::pair<std::string, double>> amounts = {
        {"percent", r.percentInUse},      {"remaining", r.remainingContribution}, {"share", r.monthlyShare},
        {"reimbursement", r.monthlyReimbursement}, {"LSt", r.benefitWageTax},    {"SV", r.benefitSocialInsurance},
        {"commuting", r.notionalCommutingCosts},
    };
    for (const auto& [column, v] : {std::pair{"V1 ", &r.v1}, std::pair{"V2 ", &r.v2}}) {
        const std::string c = column;
        amounts.insert(amounts.end(), {{c + "list price", v->listPrice}, {c + "surcharge", v->surcharge},
                                       {c + "cut", v->contributionCut}, {c + "base", v->base},
                                       {c + "amount", v->percentAmount}, {c + "car", v->carBenefit},
                                       {c + "garage", v->garageValue}, {c + "garage reimbursement", v->garageReimbursement},
                                       {c + "net garage", v->netGarage}, {c + "total", v->total}});
    }
    return amounts;
}

}  // namespace

// A distance, a price or what the employee pays is never below 0: a negative typed or handed in
// counts as 0 in every amount of the result, so it can never raise the benefit.
TEST(KfzBenefitTest, ANegativeAmountCountsAsZero) {
    const KfzInput logbookWithGarage{.year = 2018, .listPrice = 30000, .logbook = true, .privateKm = 100,
                                     .garage = true, .garageReimbursement = 5, .notionalCommutingCosts = 50};
    const KfzInput twoVariants{.year = 2012, .listPrice = 45000, .contribution = 6000, .demonstrationCar = true,
                               .yearlyReimbursement = 1200, .garage = true};
    const KfzInput pool{.year = 2017, .pool = true, .listPrice = 30000, .contribution = 1.5, .co2 = 2.0};
    const std::pair<const char*, double KfzInput::*> amounts[] = {
        {"list price", &KfzInput::listPrice},
        {"contribution", &KfzInput::contribution},
        {"CO2", &KfzInput::co2},
        {"private km", &KfzInput::privateKm},
        {"yearly reimbursement", &KfzInput::yearlyReimbursement},
        {"garage reimbursement", &KfzInput::garageReimbursement},
        {"notional commuting costs", &KfzInput::notionalCommutingCosts},
    };
    for (const auto& [scenario, base] :
         {std::pair{"logbook with garage", logbookWithGarage}, std::pair{"two variants", twoVariants},
          std::pair{"pool", pool}}) {
        for (const auto& [name, member] : amounts) {
            for (double negative : {-0.01, -10.0, -300.0, -1000.0, -999999999.99}) {
                KfzInput typed = base;
                typed.*member = negative;
                KfzInput zero = base;
                zero.*member = 0;
                const auto got = Amounts(ComputeKfzBenefit(typed));
                const auto want = Amounts(ComputeKfzBenefit(zero));
                for (std::size_t i = 0; i < got.size(); ++i) {
                    EXPECT_EQ(Cents(got[i].second), Cents(want[i].second))
                        << scenario << ", " << name << " " << negative << ": " << got[i].first;
                }
            }
        }
    }
}

TEST(KfzBenefitTest, NegativeDistancesAndReimbursementsFromTheField) {
    struct Row {
        const char* name;
        KfzInput input;
        double wageTax;
        double socialInsurance;
    };
    const Row rows[] = {
        {"logbook, -300 km", {.year = 2018, .listPrice = 30000, .logbook = true, .privateKm = -300}, 0, 0},
        {"logbook, -10 km, parking space",
         {.year = 2018, .listPrice = 30000, .logbook = true, .privateKm = -10, .garage = true}, 14.53, 14.53},
        {"parking reimbursement -1.000, commuting costs -500",
         {.year = 2018, .listPrice = 30000, .garage = true, .garageReimbursement = -1000, .notionalCommutingCosts = -500},
         614.53, 614.53},
    };
    for (const Row& row : rows) {
        const KfzResult result = ComputeKfzBenefit(row.input);
        EXPECT_EQ(Cents(result.benefitWageTax), Cents(row.wageTax)) << row.name;
        EXPECT_EQ(Cents(result.benefitSocialInsurance), Cents(row.socialInsurance)) << row.name;
    }
}

// The engine library's car calculator and the car dialog give the same monthly benefit for every
// settlement year the dialog offers: a grid of months, list prices, emissions and acquisition
// years, each with the further inputs drawn from a fixed sequence (the pool is the dialog's alone).
TEST(KfzBenefitTest, TheEngineCalculatorAgreesWithTheDialogInEveryYear) {
    const int months[] = {1, 2, 3, 12};
    const double prices[] = {0, 9999.99, 30000, 40000, 42345.67, 48000, 50000, 64000.01, 80000, 150000};
    const double emissions[] = {0, 118, 119, 121, 122, 124, 124.5, 125, 126, 127, 128, 129, 130, 131,
                                132, 135, 138, 139, 141, 141.5, 142, 250};
    const std::pair<int, int> acquisitions[] = {{0, 1},    {2016, 1}, {2017, 1}, {2018, 1}, {2019, 1},
                                                {2020, 3}, {2020, 4}, {2021, 1}, {2022, 1}, {2023, 1},
                                                {2024, 1}, {2025, 1}, {2026, 12}};
    const double contributions[] = {0, 1234.56, 6000, 9600, 30000};
    const double reimbursements[] = {0, 50, 123.45, 800};
    const int kilometres[] = {0, 99, 250, 480, 500, 501};
    unsigned state = 12345;
    const auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (int year = 2002; year <= calc_legal::kLastRuleYear; ++year) {
        for (const int month : months) {
            for (const double price : prices) {
                for (const double co2 : emissions) {
                    for (const auto& [acquired, registered] : acquisitions) {
                        KfzInput input;
                        input.year = year;
                        input.month = month;
                        input.listPrice = price;
                        input.co2 = co2;
                        input.acquisitionYear = acquired;
                        input.acquisitionMonth = registered;
                        input.electric = next(4) == 0;
                        input.demonstrationCar = next(3) == 0;
                        input.contribution = contributions[next(5)];
                        const double monthly = reimbursements[next(4)];
                        input.yearlyReimbursement = 12 * monthly;
                        input.logbook = next(2) == 0;
                        input.privateKm = kilometres[next(6)];
                        input.chauffeur = next(3) == 0;
                        input.garage = next(2) == 0;
                        input.garageReimbursement = next(2) == 0 ? 4.53 : 0;

                        CQELCalcKFZPrivatnutzung engine;
                        engine.SetAbrechnungsMonat(month);
                        engine.SetCO2Emission(co2);
                        engine.SetAnschaffungsJahr(acquired);
                        engine.SetAnschaffungsMonat(registered);
                        engine.SetElektro(input.electric);
                        const double benefit = engine.Request(
                            year, price, input.demonstrationCar, input.contribution, monthly, input.garage,
                            input.garageReimbursement, input.logbook, static_cast<std::int32_t>(input.privateKm),
                            input.chauffeur);
                        const KfzResult dialog = ComputeKfzBenefit(input);
                        ASSERT_EQ(Cents(RoundValue(benefit, 2)), Cents(dialog.benefitWageTax))
                            << year << "/" << month << " price " << price << " CO2 " << co2 << " acquired "
                            << acquired << " electric " << input.electric << " demo " << input.demonstrationCar
                            << " contribution " << input.contribution << " monthly " << monthly << " logbook "
                            << input.logbook << " km " << input.privateKm << " chauffeur " << input.chauffeur
                            << " garage " << input.garage;
                    }
                }
            }
        }
    }
}

namespace {

// The benefit in cents of a list price in cents at a percentage given in tenths, capped: exact
// integer arithmetic (every case divides evenly), worked out from the legal figures alone.
long Expected(long priceCents, long percentTenths, long capEuro) {
    return std::min(priceCents * percentTenths / 1000, capEuro * 100);
}

}  // namespace

// The settlement years 2019 to 2026 with cars first registered in each of those years: a car at
// the CO2 threshold of its registration year takes 1.5 % up to 720 a month, a gram above it 2 % up
// to 960; electric drive gives none. In 2020 the threshold depends on the month: 118 g/km (NEDC)
// up to March, 141 g/km (WLTP) from April; from 2021 it falls by 3 g/km a year to 126 in 2025,
// which also holds for 2026. The engine and the dialog must both give each amount.
TEST(KfzBenefitTest, TheCo2ThresholdOfEveryRegistrationYearFrom2019) {
    struct Registration {
        int year;
        int month;
        double threshold;
    };
    const Registration registrations[] = {
        {2018, 6, 124}, {2019, 1, 121}, {2019, 12, 121}, {2020, 1, 118}, {2020, 3, 118}, {2020, 4, 141},
        {2020, 12, 141}, {2021, 1, 138}, {2022, 7, 135}, {2023, 1, 132}, {2024, 1, 129}, {2025, 1, 126},
        {2026, 1, 126},
    };
    struct Car {
        const char* name;
        double co2Above;  // g/km above the threshold
        bool electric;
        long priceCents;
        long percentTenths;
        long capEuro;
    };
    const Car cars[] = {
        {"at the threshold", 0, false, 4000000, 15, 720},
        {"one gram above", 1, false, 4000000, 20, 960},
        {"half a gram above", 0.5, false, 4000000, 20, 960},
        {"at the threshold, above the cap", 0, false, 6543210, 15, 720},
        {"above the threshold and the cap", 1, false, 6543210, 20, 960},
        {"above, just below the cap", 1, false, 4795000, 20, 960},
        {"electric", 300, true, 6543210, 0, 0},
    };
    for (const Registration& r : registrations) {
        for (int year = std::max(r.year, 2019); year <= 2026; ++year) {
            for (const Car& car : cars) {
                SCOPED_TRACE(std::to_string(year) + ", registered " + std::to_string(r.year) + "/" +
                             std::to_string(r.month) + ": " + car.name);
                const double co2 = r.threshold + car.co2Above;
                const long expected = Expected(car.priceCents, car.percentTenths, car.capEuro);
                const KfzResult dialog = ComputeKfzBenefit({.year = year,
                                                           .listPrice = car.priceCents / 100.0,
                                                           .acquisitionYear = r.year,
                                                           .acquisitionMonth = r.month,
                                                           .electric = car.electric,
                                                           .co2 = co2});
                EXPECT_EQ(Cents(dialog.benefitWageTax), expected);
                EXPECT_EQ(Cents(dialog.parameters.fullCap), car.co2Above > 0 && !car.electric ? 96000 : 72000);

                CQELCalcKFZPrivatnutzung engine;
                engine.SetCO2Emission(co2);
                engine.SetAnschaffungsJahr(r.year);
                engine.SetAnschaffungsMonat(r.month);
                engine.SetElektro(car.electric);
                const double benefit =
                    engine.Request(year, car.priceCents / 100.0, false, 0, 0, false, 0, false, 0, false);
                EXPECT_EQ(Cents(RoundValue(benefit, 2)), expected);
            }
        }
    }
}

// The logbook, the parking space and the employee's payments in 2026 run on that year's rates:
// 0.50 / 0.67 a kilometre, 14.53 for the space, the halved caps 360 / 480.
TEST(KfzBenefitTest, CasesOf2026) {
    const Case cases[] = {
        {"2026, registered 2026 at 126 g/km, 100 km logbook",
         {.year = 2026, .listPrice = 60000, .acquisitionYear = 2026, .co2 = 126, .logbook = true, .privateKm = 100},
         {{"percent", 0.75}, {"km rate", 0.50}, {"LSt", 50}},
         "Sachbezug = 0,50 mal 100 Privatkilometer, abzüglich Kostenersätze"},
        {"2026, registered 2026 at 127 g/km, 100 km logbook",
         {.year = 2026, .listPrice = 60000, .acquisitionYear = 2026, .co2 = 127, .logbook = true, .privateKm = 100},
         {{"percent", 1}, {"km rate", 0.67}, {"LSt", 67}},
         "Sachbezug = 0,67 mal 100 Privatkilometer, abzüglich Kostenersätze"},
        {"2026, registered April 2020 at 141 g/km, logbook 400 km: halved cap 360",
         {.year = 2026, .listPrice = 60000, .acquisitionYear = 2020, .acquisitionMonth = 4, .co2 = 141,
          .logbook = true, .privateKm = 400},
         {{"halved cap", 360}, {"LSt", 360}}},
        {"2026, registered March 2020 at 141 g/km, logbook 400 km: halved cap 480",
         {.year = 2026, .listPrice = 60000, .acquisitionYear = 2020, .acquisitionMonth = 3, .co2 = 141,
          .logbook = true, .privateKm = 400},
         {{"halved cap", 480}, {"LSt", 480}}},
        {"2026, electric with a parking space and a contribution to it",
         {.year = 2026, .listPrice = 70000, .acquisitionYear = 2026, .electric = true, .co2 = 0, .garage = true,
          .garageReimbursement = 4.53},
         {{"percent", 0}, {"net garage", 10}, {"LSt", 10}}},
        {"2026, 35,000 at 1.5 % less 1,200 a year and notional commuting costs 100",
         {.year = 2026, .listPrice = 35000, .acquisitionYear = 2025, .co2 = 120, .yearlyReimbursement = 1200,
          .notionalCommutingCosts = 100},
         {{"reimbursement", 100}, {"LSt", 425}, {"SV", 325}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KfzResult result = ComputeKfzBenefit(c.input);
        for (const auto& [probe, value] : c.expected) {
            EXPECT_EQ(Cents(kProbes.at(probe)(result)), Cents(value)) << probe;
        }
        EXPECT_EQ(result.logbookExplanation, c.explanation);
    }
}
