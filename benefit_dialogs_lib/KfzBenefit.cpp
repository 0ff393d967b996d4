#include "benefit_dialogs_lib/KfzBenefit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "shared/NumericHelpers.h"

namespace dorvani {
namespace {

// Percentages of the list price a month, their caps, and the kilometre rates of the logbook rule
// (without / with chauffeur).
struct KfzBand {
    double halvedPercent;
    double fullPercent;
    double halvedCap;
    double fullCap;
    double kmRate;
    double kmRateChauffeur;
};

// A row holds from its start period (yyyymm) until the next row starts. Before 2016 there is one
// band for every car, so `high` repeats `standard` and the pool and electric drive do not exist;
// before 2009 there is no list-price limit (0).
struct KfzPeriodRow {
    int from;
    double garageValue;
    double listPriceLimit;
    KfzBand standard;
    KfzBand high;  // cars above the CO2 threshold, and pools whose highest percentage is 2 or more
    bool poolAndElectric;
    const char* source;
};

constexpr KfzBand kBand2002{0.75, 1.5, 255, 510, 0.50, 0.72};
constexpr KfzBand kBand2005{0.75, 1.5, 300, 600, 0.50, 0.72};
constexpr KfzBand kBand2014{0.75, 1.5, 360, 720, 0.50, 0.72};
constexpr KfzBand kBand2016High{1.0, 2.0, 480, 960, 0.67, 0.96};

constexpr std::array<KfzPeriodRow, 5> kPeriods{{
    {200201, 14.53, 0, kBand2002, kBand2002, false,
     "Sachbezugswerteverordnung BGBl II 2001/416, § 4 and § 4a (euro amounts from 2002)"},
    {200501, 14.53, 0, kBand2005, kBand2005, false,
     "Sachbezugswerteverordnung § 4 as amended for 2005: cap 600 = 1.5 % of 40,000"},
    {200901, 14.53, 40000, kBand2005, kBand2005, false,
     "authored from public rates: the one-off contribution first lowers a list price above 40,000"},
    // The caps 360/720 are 0.75/1.5 % of 48,000, the limit the amendment raised with them.
    {201403, 14.53, 48000, kBand2014, kBand2014, false,
     "Sachbezugswerteverordnung § 4 as amended by BGBl II 2014/29, from March 2014"},
    // The limit no longer matters from here on: the one-off variant ended with 2015.
    {201601, 14.53, 48000, kBand2014, kBand2016High, true,
     "Sachbezugswerteverordnung § 4 as amended by BGBl II 2015/395: 2 % above the CO2 threshold, "
     "0 % for electric drive, pools"},
}};

// The threshold by the car's acquisition year; a car acquired up to 2016 keeps 130 g/km.
struct Co2Row {
    int fromAcquisitionYear;
    double gramsPerKm;
    const char* source;
};

constexpr std::array<Co2Row, 3> kCo2Thresholds{{
    {0, 130, "Sachbezugswerteverordnung § 4 (1) as amended by BGBl II 2015/395: acquired up to 2016"},
    {2017, 127, "same, lowered by 3 g/km a year: acquired in 2017"},
    {2018, 124, "same: acquired in 2018"},
}};

constexpr int kFirstYearWithoutVariant2 = 2016;
constexpr double kDemonstrationSurcharge = 0.2;
constexpr double kContributionMonths = 96;
constexpr double kLogbookKmLimit = 500;

const KfzPeriodRow& RowFor(int year, int month) {
    const int period = year * 100 + std::clamp(month, 1, 12);
    const KfzPeriodRow* found = &kPeriods.front();  // earlier years have no rules; they take the first row
    for (const KfzPeriodRow& row : kPeriods) {
        if (row.from <= period) found = &row;
    }
    return *found;
}

double Capped(double value, double cap) { return std::clamp(value, 0.0, std::max(cap, 0.0)); }

// Two decimals with a decimal comma, as every amount the dialogs show, whatever the locale.
std::string FixedTwo(double value) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    std::string text(buffer.data(), end.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace

double KfzCo2Threshold(int acquisitionYear) {
    double threshold = kCo2Thresholds.front().gramsPerKm;
    for (const Co2Row& row : kCo2Thresholds) {
        if (row.fromAcquisitionYear <= acquisitionYear) threshold = row.gramsPerKm;
    }
    return threshold;
}

bool KfzHasModes(int year) { return RowFor(year, 1).poolAndElectric; }

// Every branch sets every parameter, so a result never depends on what was computed before.
KfzParameters KfzParametersFor(const KfzInput& input) {
    const KfzPeriodRow& row = RowFor(input.year, input.month);
    KfzBand band = row.standard;
    double halvedPercent = band.halvedPercent;
    double fullPercent = band.fullPercent;
    if (row.poolAndElectric && input.pool) {
        // In the pool the CO2 field holds the pool's highest percentage.
        band = input.co2 < 2 ? row.standard : row.high;
        halvedPercent = input.contribution / 2;
        fullPercent = input.contribution;
    } else if (row.poolAndElectric && input.electric) {
        halvedPercent = 0;
        fullPercent = 0;
    } else if (input.co2 > KfzCo2Threshold(input.acquisitionYear)) {
        band = row.high;
        halvedPercent = band.halvedPercent;
        fullPercent = band.fullPercent;
    }
    KfzParameters parameters;
    parameters.halvedPercent = halvedPercent;
    parameters.fullPercent = fullPercent;
    parameters.halvedCap = band.halvedCap;
    parameters.fullCap = band.fullCap;
    parameters.listPriceLimit = row.listPriceLimit;
    parameters.garageValue = row.garageValue;
    parameters.kmRate = input.chauffeur ? band.kmRateChauffeur : band.kmRate;
    return parameters;
}

std::string KfzCapLegend(const KfzParameters& parameters) {
    return "Höchstens  EURO " + std::to_string(std::lround(parameters.fullCap)) + " (" +
           std::to_string(std::lround(parameters.halvedCap)) + ")";
}

KfzResult ComputeKfzBenefit(const KfzInput& typed) {
    // Prices, contributions, emissions, distances and what the employee pays are never below 0:
    // a negative that reaches the computation counts as 0, so it can never raise a benefit.
    KfzInput input = typed;
    for (double* amount : {&input.listPrice, &input.contribution, &input.co2, &input.privateKm,
                           &input.yearlyReimbursement, &input.garageReimbursement, &input.notionalCommutingCosts}) {
        *amount = std::max(0.0, *amount);
    }
    KfzResult result;
    const KfzParameters p = KfzParametersFor(input);
    result.parameters = p;
    const bool modes = KfzHasModes(input.year);
    const bool pool = modes && input.pool;
    result.hasVariant2 = input.year < kFirstYearWithoutVariant2;

    const double km = std::trunc(input.privateKm);
    const double listPrice = input.listPrice;
    const double contribution1 = pool ? 0 : input.contribution;
    double contribution2 = result.hasVariant2 ? input.contribution : 0;
    const double reimbursement = std::max(0.0, RoundValue(input.yearlyReimbursement / 12, 2));
    result.monthlyReimbursement = reimbursement;

    // The pool disables the demonstration-car box; a tick left in it no longer counts.
    const double surcharge = input.demonstrationCar && !pool ? listPrice * kDemonstrationSurcharge : 0;
    const double base1 = listPrice + surcharge - contribution1;
    double base2 = result.hasVariant2 ? listPrice + surcharge : 0;
    double used = 0;
    if (p.listPriceLimit > 0 && base2 > p.listPriceLimit) {
        used = std::min(base2 - p.listPriceLimit, contribution2);
        base2 -= used;
        contribution2 -= used;
    }
    const double share = RoundValue(contribution2 / kContributionMonths, 2);
    result.remainingContribution = contribution2;
    result.monthlyShare = share;

    const double garageValue = input.garage ? p.garageValue : 0;
    const double netGarage = input.garage ? std::max(0.0, garageValue - input.garageReimbursement) : 0;

    const auto variant1 = [&](double percent, double cap) { return Capped(base1 * percent / 100 - reimbursement, cap); };
    const auto variant2 = [&](double percent, double cap) {
        return Capped(base2 * percent / 100 - share - reimbursement, cap);
    };

    double percent = p.fullPercent;
    double v1 = variant1(p.fullPercent, p.fullCap);
    double v2 = variant2(p.fullPercent, p.fullCap);
    double benefit = 0;
    if (input.logbook && km <= kLogbookKmLimit) {
        percent = p.halvedPercent;
        v1 = variant1(p.halvedPercent, p.halvedCap);
        v2 = variant2(p.halvedPercent, p.halvedCap);
        benefit = result.hasVariant2 ? std::min(v1, v2) : v1;
        const double kmAmount = km * p.kmRate;
        if (kmAmount <= benefit / 2) {
            benefit = kmAmount;
            if (kmAmount > 0) {
                result.logbookExplanation = "Sachbezug = " + FixedTwo(p.kmRate) + " mal " +
                                            std::to_string(static_cast<long>(km)) +
                                            " Privatkilometer, abzüglich Kostenersätze";
            }
        }
    } else {
        benefit = result.hasVariant2 ? std::min(v1, v2) : v1;
    }
    result.percentInUse = percent;

    result.v1 = {listPrice,   surcharge,        contribution1, base1, base1 * percent / 100,
                 v1,          garageValue,      input.garageReimbursement, netGarage, v1 + netGarage};
    if (result.hasVariant2) {
        result.v2 = {listPrice, surcharge,   used,      base2, base2 * percent / 100,
                     v2,        garageValue, input.garageReimbursement, netGarage, v2 + netGarage};
    }

    result.benefitWageTax = RoundValue(benefit + netGarage, 2);
    result.notionalCommutingCosts = input.notionalCommutingCosts;
    result.benefitSocialInsurance = RoundValue(std::max(0.0, result.benefitWageTax - input.notionalCommutingCosts), 2);
    return result;
}

}  // namespace dorvani
