#include "benefit_dialogs_lib/StockOptionBenefit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

using dorvani::ComputeStockOption;
using dorvani::StockOptionInput;
using dorvani::StockOptionResult;
using platform::DateTime;

namespace {

StockOptionInput Grant(DateTime grant, DateTime acquisition, double granted, double grantPrice, double acquired,
                       double acquisitionPrice, double pricePaid) {
    return {grant, acquisition, granted, grantPrice, acquired, acquisitionPrice, pricePaid};
}

}  // namespace

TEST(StockOptionBenefitTest, TheYearsHeldSetTheReduction) {
    const struct {
        const char* name;
        DateTime acquisition;
        int days;
        int years;
        double percent;
    } cases[] = {
        {"4.997 years", DateTime(2006, 12, 31), 1826, 4, 40},
        {"5 years", DateTime(2007, 1, 1), 1827, 5, 50},
        {"6 years", DateTime(2008, 1, 2), 2193, 6, 50},
        {"9 years", DateTime(2011, 3, 1), 3347, 9, 50},
        {"the grant day", DateTime(2002, 1, 1), 1, 0, 0},
    };
    for (const auto& c : cases) {
        const StockOptionResult r = ComputeStockOption(Grant(DateTime(2002, 1, 1), c.acquisition, 100, 10, 100, 20, 5));
        EXPECT_EQ(r.days, c.days) << c.name;
        EXPECT_EQ(r.years, c.years) << c.name;
        EXPECT_EQ(r.reductionPercent, c.percent) << c.name;
        EXPECT_EQ(r.deferralYear, 2009) << c.name;
    }
}

TEST(StockOptionBenefitTest, OnTheGrantDayNothingIsReducedOrDeferred) {
    const StockOptionResult r =
        ComputeStockOption(Grant(DateTime(2004, 5, 3), DateTime(2004, 5, 3), 100, 10, 100, 20, 5));
    EXPECT_EQ(r.totalAdvantage, 1500);
    EXPECT_EQ(r.totalIncrease, 1000);
    EXPECT_EQ(r.taxFreeReduction, 0);
    EXPECT_EQ(r.deferredBenefit, 0);
    EXPECT_EQ(r.remainingAdvantage, 1500);
    EXPECT_EQ(r.taxedAtAcquisition, 1500);
}

TEST(StockOptionBenefitTest, TheValueLimitFollowsTheGrantYear) {
    const struct {
        const char* name;
        DateTime grant;
        double granted;
        double price;
        double favouredValue;
        double favouredShares;
        double unfavouredShares;
        double unfavouredValue;
    } cases[] = {
        {"euro limit", DateTime(2002, 3, 1), 4000, 10, 36400, 3640, 360, 3600},
        {"schilling limit", DateTime(2001, 6, 1), 6000, 100, 500000, 5000, 1000, 100000},
        {"below the limit", DateTime(2003, 6, 1), 1000, 20, 20000, 1000, 0, 0},
        {"price at grant 0", DateTime(2003, 6, 1), 1000, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const StockOptionResult r = ComputeStockOption(Grant(c.grant, DateTime(2009, 1, 1), c.granted, c.price, 0, 0, 0));
        EXPECT_EQ(r.grantValue, c.granted * c.price) << c.name;
        EXPECT_EQ(r.favouredValue, c.favouredValue) << c.name;
        EXPECT_EQ(r.favouredShares, c.favouredShares) << c.name;
        EXPECT_EQ(r.unfavouredShares, c.unfavouredShares) << c.name;
        EXPECT_EQ(r.unfavouredValue, c.unfavouredValue) << c.name;
    }
}

TEST(StockOptionBenefitTest, TheAdvantageIsSplitIntoReductionDeferralAndTaxedNow) {
    const struct {
        const char* name;
        double acquired, acquisitionPrice, pricePaid, grantPrice;
        double advantage, favouredAcquired, totalAdvantage, increase, totalIncrease, reduction, deferred,
            unfavouredIncrease, remaining, taxed;
    } cases[] = {
        {"beyond the favoured shares", 4000, 25, 12, 10, 13, 3640, 47320, 15, 54600, 18928, 28392, 4680, 0, 4680},
        {"increase below the advantage", 1000, 25, 5, 20, 20, 1000, 20000, 5, 5000, 2000, 3000, 0, 15000, 15000},
        {"price below the price paid", 1000, 15, 20, 10, 0, 1000, 0, 5, 5000, 0, 0, 0, 0, 0},
        {"price at grant 0", 50, 10, 5, 0, 5, 0, 0, 10, 0, 0, 0, 250, 0, 250},
    };
    for (const auto& c : cases) {
        const double granted = c.grantPrice == 0 ? 100 : 4000;
        const StockOptionResult r = ComputeStockOption(
            Grant(DateTime(2002, 1, 1), DateTime(2006, 12, 31), granted, c.grantPrice, c.acquired, c.acquisitionPrice,
                  c.pricePaid));
        EXPECT_EQ(r.advantagePerShare, c.advantage) << c.name;
        EXPECT_EQ(r.favouredAcquiredShares, c.favouredAcquired) << c.name;
        EXPECT_EQ(r.totalAdvantage, c.totalAdvantage) << c.name;
        EXPECT_EQ(r.increasePerShare, c.increase) << c.name;
        EXPECT_EQ(r.totalIncrease, c.totalIncrease) << c.name;
        EXPECT_EQ(r.taxFreeReduction, c.reduction) << c.name;
        EXPECT_EQ(r.deferredBenefit, c.deferred) << c.name;
        EXPECT_EQ(r.unfavouredIncrease, c.unfavouredIncrease) << c.name;
        EXPECT_EQ(r.remainingAdvantage, c.remaining) << c.name;
        EXPECT_EQ(r.taxedAtAcquisition, c.taxed) << c.name;
    }
}

TEST(StockOptionBenefitTest, WithoutBothDatesNoYearsCount) {
    const StockOptionResult r = ComputeStockOption(Grant(DateTime(2002, 1, 1), DateTime::invalid(), 10, 10, 0, 0, 0));
    EXPECT_EQ(r.days, 0);
    EXPECT_EQ(r.years, 0);
    EXPECT_EQ(r.deferralYear, 2009);
    EXPECT_EQ(ComputeStockOption(Grant(DateTime::invalid(), DateTime::invalid(), 0, 0, 0, 0, 0)).deferralYear, 0);
}

// Share counts and prices are never below 0: a negative counts as 0 in every amount of the
// result, so it can never raise the benefit.
TEST(StockOptionBenefitTest, ANegativeCountOrPriceCountsAsZero) {
    const StockOptionInput base = Grant(DateTime(2002, 1, 1), DateTime(2006, 12, 31), 1000, 30, 800, 50, 20);
    const std::pair<const char*, double StockOptionInput::*> amounts[] = {
        {"granted shares", &StockOptionInput::grantedShares},
        {"price at grant", &StockOptionInput::grantPrice},
        {"acquired shares", &StockOptionInput::acquiredShares},
        {"price at acquisition", &StockOptionInput::acquisitionPrice},
        {"price paid", &StockOptionInput::pricePaid},
    };
    const auto values = [](const StockOptionResult& r) {
        return std::vector<double>{r.reductionPercent,   r.grantValue,          r.favouredValue,
                                   r.favouredShares,     r.unfavouredShares,    r.unfavouredValue,
                                   r.advantagePerShare,  r.favouredAcquiredShares, r.totalAdvantage,
                                   r.increasePerShare,   r.totalIncrease,       r.taxFreeReduction,
                                   r.deferredBenefit,    r.unfavouredIncrease,  r.remainingAdvantage,
                                   r.taxedAtAcquisition};
    };
    for (const auto& [name, member] : amounts) {
        for (double negative : {-0.01, -5.0, -999999.0}) {
            StockOptionInput typed = base;
            typed.*member = negative;
            StockOptionInput zero = base;
            zero.*member = 0;
            const std::vector<double> got = values(ComputeStockOption(typed));
            const std::vector<double> want = values(ComputeStockOption(zero));
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(std::lround(got[i] * 100), std::lround(want[i] * 100)) << name << " " << negative << ", amount " << i;
            }
        }
    }
}

// Every price at grant that divides the limit of 36.400,00 (140 prices from 0,01 to 36.400,00),
// with 7 shares granted beyond the limit, all acquired at 2,00 above the price at grant after
// three years (granted before April 2009, when the relief still held): the favoured shares are
// the limit over the price exactly, and every amount is whole cents. At 4,48 the favoured shares
// are 8.125.
TEST(StockOptionBenefitTest, EveryPriceThatDividesTheLimit) {
    constexpr long long kLimit = 3640000;
    int wrong = 0;
    for (long long price = 1; price <= kLimit; ++price) {
        if (kLimit % price != 0) continue;
        const long long favoured = kLimit / price;
        const long long granted = favoured + 7;
        const long long acquisitionPrice = price + 200;
        const StockOptionResult r = ComputeStockOption(Grant(DateTime(2007, 1, 1), DateTime(2010, 6, 1),
                                                             static_cast<double>(granted), static_cast<double>(price) / 100,
                                                             static_cast<double>(granted),
                                                             static_cast<double>(acquisitionPrice) / 100, 0));
        const std::pair<double, long long> checks[] = {
            {r.favouredShares, favoured * 100},
            {r.unfavouredShares, 700},
            {r.grantValue, kLimit + 7 * price},
            {r.favouredValue, kLimit},
            {r.unfavouredValue, 7 * price},
            {r.totalAdvantage, favoured * acquisitionPrice},
            {r.totalIncrease, favoured * 200},
            {r.taxFreeReduction, favoured * 60},
            {r.deferredBenefit, favoured * 140},
            {r.unfavouredIncrease, 7 * acquisitionPrice},
            {r.remainingAdvantage, kLimit},
            {r.taxedAtAcquisition, 7 * acquisitionPrice + kLimit},
        };
        for (std::size_t i = 0; i < std::size(checks); ++i) {
            const auto [got, exact] = checks[i];
            if ((std::abs(got * 100 - static_cast<double>(exact)) > 1e-6) && ++wrong <= 3) {
                ADD_FAILURE() << "price " << price << " cents, amount " << i << ": " << got << ", exact " << exact
                              << " cents";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ComputeStockOption(Grant(DateTime(2007, 1, 1), DateTime(2010, 6, 1), 10000, 4.48, 0, 0, 0)).favouredShares,
              8125);
}

// The relief of § 3 (1) Z 15 lit. c EStG holds only for options granted before 1 April 2009
// (§ 124b Z 151 EStG; LStR 2002 Rz 90b): a later grant has no favoured part, no reduction and no
// deferral, and its whole advantage is taxed at acquisition. 1.000 shares at 10,00, acquired three
// years later at 25,00 for 10,00.
TEST(StockOptionBenefitTest, GrantsFromApril2009HaveNoTaxFreePart) {
    const struct {
        const char* name;
        DateTime grant, acquisition;
        bool favoured;
        double reduction, deferred, taxed;
    } cases[] = {
        {"granted 01.06.2020", DateTime(2020, 6, 1), DateTime(2023, 6, 1), false, 0, 0, 15000},
        {"granted 01.04.2009", DateTime(2009, 4, 1), DateTime(2012, 4, 1), false, 0, 0, 15000},
        {"granted 31.03.2009", DateTime(2009, 3, 31), DateTime(2012, 3, 30), true, 3000, 12000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StockOptionResult r = ComputeStockOption(Grant(c.grant, c.acquisition, 1000, 10, 1000, 25, 10));
        EXPECT_EQ(r.reliefEnded, !c.favoured);
        EXPECT_EQ(r.favouredShares, c.favoured ? 1000 : 0);
        EXPECT_EQ(r.favouredValue, c.favoured ? 10000 : 0);
        EXPECT_EQ(r.unfavouredShares, c.favoured ? 0 : 1000);
        EXPECT_EQ(r.reductionPercent, c.favoured ? 20 : 0);
        EXPECT_EQ(r.deferralYear, c.favoured ? 2016 : 0);
        EXPECT_EQ(r.taxFreeReduction, c.reduction);
        EXPECT_EQ(r.deferredBenefit, c.deferred);
        EXPECT_EQ(r.taxedAtAcquisition, c.taxed);
    }
}
