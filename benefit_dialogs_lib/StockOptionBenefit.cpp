#include "benefit_dialogs_lib/StockOptionBenefit.h"

#include <algorithm>
#include <cmath>

namespace dorvani {

namespace {

// § 3 (1) 15 lit c EStG: the favoured value of the shares granted in one year.
constexpr double kLimitUntil2001 = 500000;  // ATS
constexpr double kLimitFrom2002 = 36400;    // EUR
constexpr int kFirstEuroYear = 2002;
// The years held are days ÷ 365.35, as the figures have always been worked out.
constexpr double kYearsPerDay = 0.0027371014096072258;
constexpr int kMaxYearsCounted = 5;
constexpr double kPercentPerYear = 10;
constexpr double kMaxPercent = 50;
constexpr int kDeferralYears = 7;

}  // namespace

StockOptionResult ComputeStockOption(const StockOptionInput& typed) {
    // Share counts and prices are never below 0: a negative counts as 0, so it can never raise
    // the benefit.
    StockOptionInput input = typed;
    for (double* amount : {&input.grantedShares, &input.grantPrice, &input.acquiredShares, &input.acquisitionPrice,
                           &input.pricePaid}) {
        *amount = std::max(0.0, *amount);
    }
    StockOptionResult r;
    const double granted = std::trunc(input.grantedShares);
    const double acquired = std::trunc(input.acquiredShares);
    const bool bothDates = input.grantDate.isValid() && input.acquisitionDate.isValid();
    if (bothDates) {
        r.days = static_cast<int>(std::trunc(input.acquisitionDate.dayCount()) - std::trunc(input.grantDate.dayCount())) + 1;
    }
    r.years = std::max(0, static_cast<int>(std::trunc(r.days * kYearsPerDay)));
    r.reductionPercent = r.years <= kMaxYearsCounted ? r.years * kPercentPerYear : kMaxPercent;
    const int grantYear = input.grantDate.isValid() ? input.grantDate.year() : 0;
    r.deferralYear = input.grantDate.isValid() ? grantYear + kDeferralYears : 0;

    r.grantValue = granted * input.grantPrice;
    const double limit = grantYear < kFirstEuroYear ? kLimitUntil2001 : kLimitFrom2002;
    r.favouredValue = std::min(r.grantValue, limit);
    if (input.grantPrice != 0) {
        r.favouredShares = std::trunc(r.favouredValue / input.grantPrice);
        r.unfavouredShares = granted - r.favouredShares;
    }
    r.unfavouredValue = r.unfavouredShares * input.grantPrice;

    r.advantagePerShare = std::max(0.0, input.acquisitionPrice - input.pricePaid);
    r.favouredAcquiredShares = std::min(acquired, r.favouredShares);
    r.totalAdvantage = r.favouredAcquiredShares * r.advantagePerShare;
    r.increasePerShare = std::max(0.0, input.acquisitionPrice - input.grantPrice);
    r.totalIncrease = r.increasePerShare * r.favouredAcquiredShares;

    const double base = std::min(r.totalAdvantage, r.totalIncrease);
    r.taxFreeReduction = r.reductionPercent * base / 100;
    r.deferredBenefit = r.reductionPercent == 0 ? 0 : (100 - r.reductionPercent) * base / 100;

    r.unfavouredIncrease = (acquired - r.favouredAcquiredShares) * r.advantagePerShare;
    r.remainingAdvantage = std::max(0.0, r.totalAdvantage - r.deferredBenefit - r.taxFreeReduction);
    r.taxedAtAcquisition = r.unfavouredIncrease + r.remainingAdvantage;
    return r;
}

}  // namespace dorvani
