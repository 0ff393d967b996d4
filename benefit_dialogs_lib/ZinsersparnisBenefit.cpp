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

constexpr std::array<ReferenceRateRow, 6> kReferenceRates{{
    {2002, 4.5, "4,5", "Sachbezugswerteverordnung BGBl II 2001/416, § 5"},
    {2004, 3.5, "3,5", "Sachbezugswerteverordnung § 5, rate from 2004 (authored from public rates)"},
    {2013, 2.0, "2,0", "Sachbezugswerteverordnung § 5, rate for 2013 (authored from public rates)"},
    {2014, 1.5, "1,5", "Sachbezugswerteverordnung § 5, rate from 2014 (authored from public rates)"},
    {2016, 1.0, "1,0", "Sachbezugswerteverordnung § 5, rate from 2016 (authored from public rates)"},
    {2018, 0.5, "0,5", "Sachbezugswerteverordnung § 5, rate from 2018 (authored from public rates)"},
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
