#pragma once

#include <algorithm>
#include <cmath>

// Rules of the SV bases that the steps of current pay, special payments and termination payments
// share.
namespace calc_legal {

// Special payments bear SV up to twice the monthly maximum base a year (ASVG § 54 (1)).
inline constexpr double kSZHoechstMonate = 2;

// What is left of the annual maximum base of special payments once `used` of it is taken.
inline double SZJahreshoechstRest(double monthlyMaximum, double used) {
    return std::max(kSZHoechstMonate * monthlyMaximum - used, 0.0);
}

// The schilling contribution tables went in wage steps of 600 around their middle.
inline double Lohnstufe(double base) { return base > 1 ? 600.0 * (1 + std::trunc((base - 301) / 600)) : 0.0; }

}  // namespace calc_legal
