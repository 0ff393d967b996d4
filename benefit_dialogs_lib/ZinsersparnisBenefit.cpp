#include "benefit_dialogs_lib/ZinsersparnisBenefit.h"

#include <algorithm>

#include "shared/NumericHelpers.h"

namespace dorvani {
namespace {

struct ReferenceRateRow {
    int fromYear;
    double rate;
    const char* text;
    const char* source;
};

constexpr std::array<ReferenceRateRow, 14> kReferenceRates{{
    {2002, 4.5, "4,5", "Sachbezugswerteverordnung BGBl II 2001/416, § 5"},
    {2004, 3.5, "3,5", "Sachbezugswerteverordnung § 5, rate from 2004 (authored from public rates)"},
    {2013, 2.0, "2,0", "Sachbezugswerteverordnung § 5, rate for 2013 (authored from public rates)"},
    {2014, 1.5, "1,5", "Sachbezugswerteverordnung § 5, rate from 2014 (authored from public rates)"},
    {2016, 1.0, "1,0", "Sachbezugswerteverordnung § 5, rate from 2016 (authored from public rates)"},
    {2018, 0.5, "0,5", "Sachbezugswerteverordnung § 5, rate from 2018 (authored from public rates)"},
    {2019, 0.5, "0,5", "§ 5: 2019 unchanged (D: 0.5 in 2018 and 'unchanged' 0.5 for 2020, ÖStZ 2020/20, J)"},
    {2020, 0.5, "0,5", "§ 5: 2020 unchanged, BMF decree of 7 October 2020 (ÖStZ 2020/20, J)"},
    {2021, 0.5, "0,5",
     "§ 5: 2018 to 2022 0.5 (forum-media.at, P; ARD 2022/6824: 2023 is 0.5 above the years before, J)"},
    {2022, 0.5, "0,5", "same (forum-media.at, P; ARD 2022/6824, J)"},
    {2023, 1.0, "1,0", "§ 5: BMF decree of 3 November 2022 (ARD 2022/6824, J; ÖGK, M)"},
    // From 2024 § 5 (BGBl II 2023/404) holds this rate for variable rates only; a fixed rate or
    // none compares with the OeNB housing-loan rate of the contract month less 10 %.
    {2024, 4.5, "4,5", "§ 5 (2) as amended by BGBl II 2023/404: 4.5 for 2024 (forum-media.at, P)"},
    {2025, 4.5, "4,5", "§ 5 (2): 2025 unchanged, BMF decree of 25 October 2024 (ARD 2024/6923, J)"},
    {2026, 3.0, "3,0", "§ 5 (2): 3.0 for 2026 (forum-media.at of 5 January 2026, P)"},
}};

// Years before the table take its first row, years after it the last, as the dialog's list ends.
const ReferenceRateRow& RowFor(int year) {
    const ReferenceRateRow* found = &kReferenceRates.front();
    for (const ReferenceRateRow& row : kReferenceRates) {
        if (row.fromYear <= year) found = &row;
    }
    return *found;
}

}  // namespace

double ZinsReferenceRate(int year) { return RowFor(year).rate; }

std::string ZinsReferenceRateText(int year) { return RowFor(year).text; }

double ZinsCheckedRate(int year, double rate) {
    const double reference = ZinsReferenceRate(year);
    return rate > reference || rate <= 0 ? reference : rate;
}

ZinsersparnisResult ComputeZinsersparnis(const ZinsersparnisInput& input) {
    ZinsersparnisResult result;
    const int first = std::clamp(input.firstMonth, 1, 12);
    // A loan and its repayments are never below 0: a negative counts as 0, so it can never raise
    // the benefit.
    double balance = std::max(0.0, input.balance);
    for (int month = first; month <= 12; ++month) {
        ZinsersparnisRow& row = result.months[static_cast<std::size_t>(month - 1)];
        // A repayment above the balance repays the balance.
        const double repayment =
            std::min(std::max(0.0, input.repayments[static_cast<std::size_t>(month - 1)]), balance);
        row.balance = RoundValue(balance, 2);
        row.repayment = RoundValue(repayment, 2);
        row.rate = balance == 0 ? 0 : RoundValue(input.rate, 2);
        row.benefit = RoundValue(row.rate * row.balance / 1200, 2);
        result.total += row.benefit;
        balance = std::max(0.0, balance - repayment);
    }
    result.total = RoundValue(result.total, 2);
    return result;
}

}  // namespace dorvani
