#include "benefit_dialogs_lib/ZinsersparnisBenefit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dorvani;

namespace {

long Cents(double amount) { return std::lround(amount * 100); }

ZinsersparnisInput Loan(int firstMonth, double balance, double rate, double repayment) {
    ZinsersparnisInput input{.firstMonth = firstMonth, .balance = balance, .rate = rate};
    input.repayments.fill(repayment);
    return input;
}

}  // namespace

TEST(ZinsersparnisBenefitTest, TenThousandRepaidByOneThousandAMonth) {
    const ZinsersparnisResult result = ComputeZinsersparnis(Loan(1, 10000, 3.5, 1000));
    EXPECT_EQ(Cents(result.months[0].balance), Cents(10000));
    EXPECT_EQ(Cents(result.months[0].benefit), Cents(29.17));
    EXPECT_EQ(Cents(result.months[9].balance), Cents(1000));
    EXPECT_EQ(Cents(result.months[9].repayment), Cents(1000));
    for (int month : {10, 11}) {
        const ZinsersparnisRow& row = result.months[static_cast<std::size_t>(month)];
        EXPECT_EQ(row.balance, 0) << month + 1;
        EXPECT_EQ(row.repayment, 0) << month + 1;
        EXPECT_EQ(row.rate, 0) << month + 1;
        EXPECT_EQ(row.benefit, 0) << month + 1;
    }
    EXPECT_EQ(Cents(result.total), Cents(160.42));
}

TEST(ZinsersparnisBenefitTest, MonthsBeforeTheFirstStayEmpty) {
    const ZinsersparnisResult result = ComputeZinsersparnis(Loan(4, 10000, 3.5, 1000));
    for (int month = 0; month < 3; ++month) {
        const ZinsersparnisRow& row = result.months[static_cast<std::size_t>(month)];
        EXPECT_EQ(row.balance + row.repayment + row.rate + row.benefit, 0) << month + 1;
    }
    EXPECT_EQ(Cents(result.months[3].balance), Cents(10000));
    EXPECT_EQ(Cents(result.months[4].balance), Cents(9000));
    EXPECT_EQ(Cents(result.months[11].balance), Cents(2000));
}

TEST(ZinsersparnisBenefitTest, RepaymentsOfSingleMonths) {
    ZinsersparnisInput input = Loan(1, 10000, 2.0, 0);
    input.repayments[5] = 4000;   // June
    input.repayments[8] = 20000;  // September: more than is left
    const ZinsersparnisResult result = ComputeZinsersparnis(input);
    EXPECT_EQ(Cents(result.months[5].balance), Cents(10000));
    EXPECT_EQ(Cents(result.months[6].balance), Cents(6000));
    EXPECT_EQ(Cents(result.months[8].repayment), Cents(6000));
    EXPECT_EQ(result.months[9].balance, 0);
    EXPECT_EQ(Cents(result.months[0].benefit), Cents(16.67));
    EXPECT_EQ(Cents(result.months[6].benefit), Cents(10));
    // 6 x 16.67 + 3 x 10.00
    EXPECT_EQ(Cents(result.total), Cents(130.02));
}

TEST(ZinsersparnisBenefitTest, ReferenceRatesAndTheRateCheck) {
    const struct {
        int year;
        double rate;
        const char* text;
    } rates[] = {{2002, 4.5, "4,5"}, {2003, 4.5, "4,5"}, {2004, 3.5, "3,5"}, {2012, 3.5, "3,5"}, {2013, 2.0, "2,0"},
                 {2014, 1.5, "1,5"}, {2015, 1.5, "1,5"}, {2016, 1.0, "1,0"}, {2017, 1.0, "1,0"}, {2018, 0.5, "0,5"}};
    for (const auto& r : rates) {
        EXPECT_EQ(ZinsReferenceRate(r.year), r.rate) << r.year;
        EXPECT_EQ(ZinsReferenceRateText(r.year), r.text) << r.year;
    }
    const struct {
        int year;
        double typed;
        double checked;
    } checks[] = {{2016, 5, 1.0}, {2016, 0, 1.0}, {2016, -2, 1.0}, {2016, 0.75, 0.75}, {2016, 1.0, 1.0}, {2012, 3.5, 3.5}};
    for (const auto& c : checks) EXPECT_EQ(ZinsCheckedRate(c.year, c.typed), c.checked) << c.year << ": " << c.typed;
}

// A loan or a repayment is never below 0: a negative counts as 0 in every row, so it can never
// raise the benefit.
TEST(ZinsersparnisBenefitTest, ANegativeLoanOrRepaymentCountsAsZero) {
    const auto same = [](const ZinsersparnisResult& got, const ZinsersparnisResult& want, const char* name) {
        for (std::size_t m = 0; m < 12; ++m) {
            EXPECT_EQ(Cents(got.months[m].balance), Cents(want.months[m].balance)) << name << ", month " << m + 1;
            EXPECT_EQ(Cents(got.months[m].repayment), Cents(want.months[m].repayment)) << name << ", month " << m + 1;
            EXPECT_EQ(Cents(got.months[m].rate), Cents(want.months[m].rate)) << name << ", month " << m + 1;
            EXPECT_EQ(Cents(got.months[m].benefit), Cents(want.months[m].benefit)) << name << ", month " << m + 1;
        }
        EXPECT_EQ(Cents(got.total), Cents(want.total)) << name;
    };
    for (double negative : {-0.01, -1000.0, -999999999.99}) {
        same(ComputeZinsersparnis(Loan(3, negative, 3.5, 100)), ComputeZinsersparnis(Loan(3, 0, 3.5, 100)), "loan");
        same(ComputeZinsersparnis(Loan(3, 10000, 3.5, negative)), ComputeZinsersparnis(Loan(3, 10000, 3.5, 0)),
             "repayment");
        ZinsersparnisInput june = Loan(1, 10000, 3.5, 0);
        june.repayments[5] = negative;
        same(ComputeZinsersparnis(june), ComputeZinsersparnis(Loan(1, 10000, 3.5, 0)), "June's repayment");
    }
}

// The reference rate of each year 2019 to 2026 (§ 5 Sachbezugswerteverordnung, variable rate):
// 0.5 % to 2022, 1.0 % in 2023, 4.5 % in 2024 and 2025, 3.0 % in 2026. An interest-free loan of
// 123,456.78 above the tax-free amount, repaid by 1,000 a month: each month's benefit is the
// balance times the rate / 1200, worked out in integer cents (half a cent up).
TEST(ZinsersparnisBenefitTest, ReferenceRatesAndBenefitsFrom2019To2026) {
    const struct {
        int year;
        long tenths;  // of a percent
        const char* text;
    } years[] = {{2019, 5, "0,5"},  {2020, 5, "0,5"},  {2021, 5, "0,5"},  {2022, 5, "0,5"},
                 {2023, 10, "1,0"}, {2024, 45, "4,5"}, {2025, 45, "4,5"}, {2026, 30, "3,0"}};
    for (const auto& y : years) {
        SCOPED_TRACE(y.year);
        EXPECT_EQ(std::lround(ZinsReferenceRate(y.year) * 10), y.tenths);
        EXPECT_EQ(ZinsReferenceRateText(y.year), y.text);
        EXPECT_EQ(std::lround(ZinsCheckedRate(y.year, 9.0) * 10), y.tenths);  // held to the reference
        const ZinsersparnisResult result =
            ComputeZinsersparnis(Loan(1, 123456.78, ZinsCheckedRate(y.year, 0), 1000));
        long balance = 12345678;
        long total = 0;
        for (int month = 1; month <= 12; ++month) {
            // balance x tenths / 10 / 1200, rounded half up: (2 x b x t + 12000) / 24000.
            const long benefit = (2 * balance * y.tenths + 12000) / 24000;
            EXPECT_EQ(Cents(result.months[static_cast<std::size_t>(month - 1)].balance), balance) << month;
            EXPECT_EQ(Cents(result.months[static_cast<std::size_t>(month - 1)].benefit), benefit) << month;
            total += benefit;
            balance -= 100000;
        }
        EXPECT_EQ(Cents(result.total), total);
    }
}
