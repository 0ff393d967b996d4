#pragma once

#include "platform/text/DateTime.h"

namespace dorvani {

// What the stock-option dialog takes from its fields. Share counts are used as whole numbers.
struct StockOptionInput {
    platform::DateTime grantDate;        // invalid when not entered
    platform::DateTime acquisitionDate;  // invalid when not entered
    double grantedShares = 0;
    double grantPrice = 0;
    double acquiredShares = 0;
    double acquisitionPrice = 0;
    double pricePaid = 0;
};

struct StockOptionResult {
    int days = 0;  // grant day to acquisition day, both counted; 0 while a date is missing
    int years = 0;
    double reductionPercent = 0;
    int deferralYear = 0;  // taxed on 31.12. of this year at the latest; 0 without a grant date
    double grantValue = 0;
    double favouredValue = 0;
    double favouredShares = 0;
    double unfavouredShares = 0;
    double unfavouredValue = 0;
    double advantagePerShare = 0;
    double favouredAcquiredShares = 0;
    double totalAdvantage = 0;
    double increasePerShare = 0;
    double totalIncrease = 0;
    double taxFreeReduction = 0;
    double deferredBenefit = 0;
    double unfavouredIncrease = 0;  // on the acquired shares outside the favoured ones
    double remainingAdvantage = 0;
    double taxedAtAcquisition = 0;
    // Granted on or after 1 April 2009: the relief no longer holds, everything is taxed at
    // acquisition.
    bool reliefEnded = false;
};

// Why a grant from 1 April 2009 is taxed whole at acquisition, as the dialog shows it.
inline constexpr const char* kStockOptionReliefEndedText =
    "Einräumung ab 01.04.2009: keine Begünstigung nach § 3 Abs 1 Z 15 lit c EStG (§ 124b Z 151 EStG), "
    "der gesamte Vorteil ist bei Erwerb zu versteuern";

// The favoured part of shares granted within a value limit, the tax-free reduction that grows
// with the years held, the benefit whose taxation may be deferred and what is taxed at
// acquisition. With a price at grant of 0 no shares count as favoured, so nothing is divided.
// Options granted from 1 April 2009 have no favoured part (§ 124b Z 151 EStG).
StockOptionResult ComputeStockOption(const StockOptionInput& input);

}  // namespace dorvani
