#include "benefit_dialogs_lib/KfzBenefit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "shared/NumericHelpers.h"
#include "tax_engine/CQELCalcKFZPrivatnutzung.h"

namespace dorvani {
namespace {

// The rules are the engine's dated table: the payroll and this dialog compute the same benefit.
using Rules = CQELCalcKFZPrivatnutzung::Regeln;

// The dialog knows the euro years; an earlier year takes the rules of 2002, as its list starts there.
constexpr int kFirstEuroYear = 2002;

constexpr int kFirstYearWithoutVariant2 = 2016;
constexpr double kDemonstrationSurcharge = 0.2;
constexpr double kContributionMonths = 96;
constexpr double kLogbookKmLimit = 500;

Rules RulesFor(int year, int month, bool high) {
    return CQELCalcKFZPrivatnutzung::RegelnFuer(std::max(year, kFirstEuroYear), month, high);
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

double KfzCo2Threshold(int acquisitionYear, int acquisitionMonth) {
    return CQELCalcKFZPrivatnutzung::Co2Grenze(acquisitionYear, acquisitionMonth);
}

bool KfzHasModes(int year) { return RulesFor(year, 1, false).co2UndElektro; }

// Every branch sets every parameter, so a result never depends on what was computed before.
KfzParameters KfzParametersFor(const KfzInput& input) {
    const bool modes = KfzHasModes(input.year);
    bool high = false;
    if (modes && input.pool) {
        // In the pool the CO2 field holds the pool's highest percentage.
        high = input.co2 >= 2;
    } else if (!(modes && input.electric)) {
        high = input.co2 > KfzCo2Threshold(input.acquisitionYear, input.acquisitionMonth);
    }
    const Rules rules = RulesFor(input.year, input.month, high);
    double halvedPercent = rules.prozentHalb;
    double fullPercent = rules.prozent;
    if (modes && input.pool) {
        halvedPercent = input.contribution / 2;
        fullPercent = input.contribution;
    } else if (modes && input.electric) {
        halvedPercent = 0;
        fullPercent = 0;
    }
    KfzParameters parameters;
    parameters.halvedPercent = halvedPercent;
    parameters.fullPercent = fullPercent;
    parameters.halvedCap = rules.maxSachbezugHalb;
    parameters.fullCap = rules.maxSachbezug;
    parameters.listPriceLimit = rules.listenpreisgrenze;
    parameters.garageValue = rules.garageWert;
    parameters.kmRate = input.chauffeur ? rules.kmSatzChauffeur : rules.kmSatz;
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
