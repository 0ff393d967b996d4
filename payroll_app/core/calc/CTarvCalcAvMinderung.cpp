// The low-income unemployment reduction (AMPFG § 2a) for notice and holiday compensation that
// insure the employee beyond the billing period: such pay is cut into 30-day slices, each slice
// earns the reduction of its own amount, and the difference to the month's rate is carried in
// two correction amounts.

#include <algorithm>
#include <array>
#include <cmath>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

namespace {

// The rates GetAVMinderung gives; AVMinderungBemessung has no slot for 0.
constexpr std::array<double, 6> kRates = {0, 3, 2, 1, 1.2, 0.2};

int SlotOf(double rate) {
    for (std::size_t i = 0; i < kRates.size(); ++i) {
        if (kRates[i] == rate) return static_cast<int>(i);
    }
    return -1;
}

// Full 30-day slices of a rest of more than 30 days; the last slice keeps 1 to 30 days.
int FullSlices(double days) { return days > 30 ? static_cast<int>(std::trunc((days - 31) / 30)) + 1 : 0; }

}  // namespace

void CTarvCalc::AddAVMinderungBemessung(double rate, double amount, bool split, double part) {
    const int slot = SlotOf(rate);
    if (slot < 0) return;
    const auto s = static_cast<std::size_t>(slot);
    if (slot > 0) AVMinderungBemessung[s - 1] += amount;
    if (split) {
        AVMinderungErsatz[s] += amount - part;
        AVMinderungKueentTeil[s] += part;
    } else {
        AVMinderungKueentTeil[s] += amount;
    }
}

void CTarvCalc::CalcAVMinderung() {
    AVMinderungKueentBetrag = 0;
    AVMinderungBetrag = 0;
    AVMinderungBemessung.fill(0);
    AVMinderungErsatz.fill(0);
    AVMinderungKueentTeil.fill(0);

    int days = Abrbis - Abrvon + 1;
    if (Abrvon == 1 && Abrbis == DaysOfMonth(Monat, Jahr)) days = 30;
    // A period that ends before it starts has no days.
    days = std::clamp(days, 0, 30);
    const double after = 30 - days;  // days of the 30-day frame after the billing period

    const double k = KueentSVBemessung;
    const double kDays = KueentTage;
    const double e = ErsatzBrutto1Bezug;
    const double eDays = ErsatzSVTage;
    const auto reduction = [this](double base) { return GetAVMinderung(base, -1); };

    double kMonth = 0;   // notice compensation inside the month
    double kRest = 0;    // notice compensation after the month
    double daily = 0;    // holiday compensation a day
    double free = after;
    double g = after;
    bool inMonth = true;

    if (k > 0) {
        if (after >= kDays) {
            kMonth = k;
            g = after - std::trunc(kDays);
        } else {
            const double q = k / kDays;
            kMonth = after * q;
            kRest = k - kMonth;
            g = std::trunc(kDays) - after;
            if (g > 30) {
                const int n = FullSlices(g);
                g -= 30.0 * n;
                inMonth = false;
                for (int i = 0; i < n; ++i) {
                    const double slice = 30 * q;
                    AddAVMinderungBemessung(reduction(slice), slice, false, 0);
                    kRest -= slice;
                }
            }
            free = 30 - g;
        }
    }
    if (kRest > 0 || (g == 0 && eDays > 0)) inMonth = false;

    free = std::min(free, eDays);
    // Holiday compensation without SV days has no daily amount: it counts whole where it falls.
    const bool hasDays = eDays > 0;
    if (e > 0 && hasDays) daily = e / eDays;
    const double firstPart = hasDays ? free * daily : e;

    if (inMonth) {
        SVBemessung += firstPart;
    } else {
        const double slice = firstPart + kRest;
        AddAVMinderungBemessung(reduction(slice), slice, true, kRest);
    }

    double rest = e - free * daily;
    const double restDays = eDays - free;
    if (e > 0 && hasDays && restDays > 0) {
        const int n = FullSlices(restDays);
        for (int i = 0; i < n; ++i) {
            const double slice = 30 * daily;
            AddAVMinderungBemessung(reduction(slice), slice, true, 0);
            rest -= slice;
        }
        AddAVMinderungBemessung(reduction(rest), rest, true, 0);
    }

    SVBemessung += kMonth;
    const double m = reduction(SVBemessung);
    AVMinderungKueentBetrag = m * kMonth / 100;
    for (std::size_t i = 0; i < kRates.size(); ++i) {
        AVMinderungKueentBetrag += kRates[i] * AVMinderungKueentTeil[i] / 100;
        AVMinderungBetrag += (kRates[i] - m) * AVMinderungErsatz[i] / 100;
    }
}
