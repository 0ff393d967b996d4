#include "payroll_app/core/calc/FamilienbonusShare.h"

#include <cmath>

#include "payroll_app/core/calc/CalcLegalTables.h"

namespace calc_legal {

Money FamilienbonusKindMonat(int period, bool under18, int percent) {
    const Money amount =
        Money::FromAmount(under18 ? ValueAt(kFamilienbonusUnter18, period) : ValueAt(kFamilienbonusAb18, period));
    return percent >= 100 ? amount : amount.Scaled(1, 2);
}

Money FamilienbonusOfDays(Money monthly, int days, int period) {
    const auto monthDays = static_cast<std::int64_t>(std::llround(ValueAt(kFamilienbonusMonatTage, period)));
    if (days <= 0 || monthDays <= 0) return Money();
    if (days == monthDays) return monthly;
    return monthly.Scaled(days, monthDays);
}

}  // namespace calc_legal
