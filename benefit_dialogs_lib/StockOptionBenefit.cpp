#include "benefit_dialogs_lib/StockOptionBenefit.h"

#include <algorithm>
#include <cmath>

#include "shared/Money.h"

namespace dorvani {

namespace {

// § 3 (1) 15 lit c EStG: the favoured value of the shares granted in one year.
constexpr long long kLimitUntil2001Cents = 50000000;  // 500.000 ATS in groschen
constexpr long long kLimitFrom2002Cents = 3640000;    // 36.400 EUR in cents
constexpr int kFirstEuroYear = 2002;
// The years held are days ÷ 365.35, as the figures have always been worked out.
constexpr double kYearsPerDay = 0.0027371014096072258;
constexpr int kMaxYearsCounted = 5;
constexpr double kPercentPerYear = 10;
constexpr double kMaxPercent = 50;
constexpr int kDeferralYears = 7;
// Whether options granted from a month (yyyymm) have the favoured part of § 3 (1) Z 15 lit c EStG:
// the last row whose start is at or before the grant.
struct GrantRelief {
    int from;
    bool relief;
    const char* source;
};
constexpr GrantRelief kGrantRelief[] = {
    {0, true, "[L] § 3 (1) Z 15 lit c EStG 1988 "
              "https://www.ris.bka.gv.at/NormDokument.wxe?Abfrage=Bundesnormen&Gesetzesnummer=10004570&Paragraf=3"},
    {200904, false, "[L] § 124b Z 151 EStG 1988; LStR 2002 Rz 90b: \"steht nur für Optionen zu, die ... vor dem "
                    "1. April 2009 eingeräumt wurden\" "
                    "https://www.ris.bka.gv.at/NormDokument.wxe?Abfrage=Bundesnormen&Gesetzesnummer=10004570&Paragraf=124b"},
};

bool ReliefForGrant(int yyyymm) {
    bool relief = true;
    for (const GrantRelief& row : kGrantRelief) {
        if (row.from <= yyyymm) relief = row.relief;
    }
    return relief;
}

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
    const int grantYear = input.grantDate.isValid() ? input.grantDate.year() : 0;
    r.reliefEnded = input.grantDate.isValid() && !ReliefForGrant(grantYear * 100 + input.grantDate.month());
    if (!r.reliefEnded) {
        r.reductionPercent = r.years <= kMaxYearsCounted ? r.years * kPercentPerYear : kMaxPercent;
        r.deferralYear = input.grantDate.isValid() ? grantYear + kDeferralYears : 0;
    }

    // Every amount in cents (groschen before 2002) and every count whole, in integers wide enough
    // for any count the fields take times any price: the favoured shares are the favoured value
    // divided by the price, cut to whole shares, without a quotient of doubles.
    using Wide = __int128;
    const auto cents = [](double amount) { return static_cast<Wide>(Money::FromAmount(amount).Cents()); };
    const auto amount = [](Wide c) { return static_cast<double>(c) / 100; };
    const auto whole = [](double count) { return static_cast<Wide>(std::llround(count)); };
    const Wide grantPrice = cents(input.grantPrice);
    const Wide grantedCount = whole(granted);
    const Wide acquiredCount = whole(acquired);

    const Wide grantValue = grantedCount * grantPrice;
    const Wide limit = grantYear < kFirstEuroYear ? kLimitUntil2001Cents : kLimitFrom2002Cents;
    const Wide favouredValue = r.reliefEnded ? 0 : std::min(grantValue, limit);
    Wide favouredShares = 0;
    Wide unfavouredShares = 0;
    if (grantPrice != 0) {
        favouredShares = favouredValue / grantPrice;
        unfavouredShares = grantedCount - favouredShares;
    }
    const Wide advantagePerShare = std::max<Wide>(0, cents(input.acquisitionPrice) - cents(input.pricePaid));
    const Wide favouredAcquired = std::min(acquiredCount, favouredShares);
    const Wide totalAdvantage = favouredAcquired * advantagePerShare;
    const Wide increasePerShare = std::max<Wide>(0, cents(input.acquisitionPrice) - grantPrice);
    const Wide totalIncrease = increasePerShare * favouredAcquired;

    // The reduction is rounded once; the deferred benefit is the rest of the same base, so the two
    // add up to it.
    const Wide base = std::min(totalAdvantage, totalIncrease);
    const auto percent = static_cast<Wide>(std::llround(r.reductionPercent));
    const Wide reduction = DivideRoundingHalfAway(base * percent, 100);
    const Wide deferred = percent == 0 ? 0 : base - reduction;
    const Wide unfavouredIncrease = (acquiredCount - favouredAcquired) * advantagePerShare;
    const Wide remaining = std::max<Wide>(0, totalAdvantage - deferred - reduction);

    r.grantValue = amount(grantValue);
    r.favouredValue = amount(favouredValue);
    r.favouredShares = static_cast<double>(favouredShares);
    r.unfavouredShares = static_cast<double>(unfavouredShares);
    r.unfavouredValue = amount(unfavouredShares * grantPrice);
    r.advantagePerShare = amount(advantagePerShare);
    r.favouredAcquiredShares = static_cast<double>(favouredAcquired);
    r.totalAdvantage = amount(totalAdvantage);
    r.increasePerShare = amount(increasePerShare);
    r.totalIncrease = amount(totalIncrease);
    r.taxFreeReduction = amount(reduction);
    r.deferredBenefit = amount(deferred);
    r.unfavouredIncrease = amount(unfavouredIncrease);
    r.remainingAdvantage = amount(remaining);
    r.taxedAtAcquisition = amount(unfavouredIncrease + remaining);
    return r;
}

}  // namespace dorvani
