#pragma once

#include <string>

// The monthly benefit in kind of a company car used privately (§ 4 Sachbezugswerteverordnung),
// with an optional parking space (§ 4a), for settlement years from 2002. Plain arithmetic on the
// engine's table of rules: the dialog reads its fields into KfzInput and shows what
// ComputeKfzBenefit returns.

namespace dorvani {

struct KfzInput {
    int year = 2018;
    int month = 1;  // matters only in 2014: up to February or from March
    bool pool = false;
    double listPrice = 0;     // pool: the pool's average acquisition cost
    double contribution = 0;  // one-off contribution to the purchase; pool: the pool's average percentage
    int acquisitionYear = 0;
    int acquisitionMonth = 1;  // of the first registration; matters only in 2020: from April WLTP
    bool electric = false;
    double co2 = 150;  // g/km; pool: the highest percentage in the pool
    bool demonstrationCar = false;
    bool logbook = false;
    bool chauffeur = false;
    double privateKm = 0;  // average a month; only whole kilometres count
    double yearlyReimbursement = 0;
    bool garage = false;
    double garageReimbursement = 0;  // a month
    double notionalCommutingCosts = 0;
};

// The year parameters in force for an input: the dialog's parameter step.
struct KfzParameters {
    double halvedPercent = 0;
    double fullPercent = 0;
    double halvedCap = 0;
    double fullCap = 0;
    double listPriceLimit = 0;
    double garageValue = 0;
    double kmRate = 0;
};

KfzParameters KfzParametersFor(const KfzInput& input);

// The cap legend of the result table: "Höchstens  EURO 720 (360)".
std::string KfzCapLegend(const KfzParameters& parameters);

// One column of the result table.
struct KfzVariant {
    double listPrice = 0;
    double surcharge = 0;        // demonstration car
    double contributionCut = 0;  // variant 1: the contribution; variant 2: the part used against the limit
    double base = 0;
    double percentAmount = 0;  // base x the percentage in use
    double carBenefit = 0;     // after reimbursements, between 0 and the cap
    double garageValue = 0;
    double garageReimbursement = 0;
    double netGarage = 0;
    double total = 0;  // car plus garage
};

struct KfzResult {
    KfzParameters parameters;
    bool hasVariant2 = false;  // before 2016; afterwards every variant-2 value is 0
    KfzVariant v1;
    KfzVariant v2;
    double percentInUse = 0;
    double remainingContribution = 0;  // variant 2, spread over 96 months
    double monthlyShare = 0;
    double monthlyReimbursement = 0;
    std::string logbookExplanation;  // set when the kilometre amount replaced the benefit
    double benefitWageTax = 0;
    double benefitSocialInsurance = 0;
    double notionalCommutingCosts = 0;
};

KfzResult ComputeKfzBenefit(const KfzInput& input);

// The CO2 threshold (g/km) above which a car of that acquisition year (and month, in 2020) takes
// the higher rates.
double KfzCo2Threshold(int acquisitionYear, int acquisitionMonth = 1);

// Whether a settlement year knows the pool, the acquisition year and electric drive.
bool KfzHasModes(int year);

}  // namespace dorvani
