#pragma once

// Exact arithmetic for the calculator's sweeps: amounts in whole cents, rates and tariff slopes as
// fractions, and rounding half away from zero done on the fraction. Nothing here uses doubles or
// the calculator's own rounding, so a sweep compares the calculator against the exact result of
// its steps.

#include <cmath>
#include <cstdint>
#include <numeric>

namespace exact {

using Int = __int128;

// A fraction n / d with d > 0, kept in lowest terms.
struct Q {
    Int n = 0;
    Int d = 1;

    Q() = default;
    Q(long long whole) : n(whole) {}  // NOLINT(google-explicit-constructor): whole numbers read as fractions
    Q(Int num, Int den) : n(num), d(den) { Normalize(); }

    void Normalize() {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        Int a = n < 0 ? -n : n;
        Int b = d;
        while (b != 0) {
            const Int t = a % b;
            a = b;
            b = t;
        }
        if (a > 1) {
            n /= a;
            d /= a;
        }
    }
};

inline Q operator+(Q a, Q b) { return {a.n * b.d + b.n * a.d, a.d * b.d}; }
inline Q operator-(Q a, Q b) { return {a.n * b.d - b.n * a.d, a.d * b.d}; }
inline Q operator*(Q a, Q b) { return {a.n * b.n, a.d * b.d}; }
inline Q operator/(Q a, Q b) { return {a.n * b.d, a.d * b.n}; }
inline bool operator<(Q a, Q b) { return a.n * b.d < b.n * a.d; }
inline bool operator>(Q a, Q b) { return b < a; }
inline bool operator<=(Q a, Q b) { return !(b < a); }

// A fraction of a cent amount: cents / 100 euro.
inline Q Euro(long long cents) { return {cents, 100}; }

// The nearest whole number, halves away from zero.
inline long long RoundHalfAway(Q v) {
    const Int twice = 2 * (v.n < 0 ? -v.n : v.n) + v.d;  // 2|v| + 1 over 2, floored
    const Int whole = twice / (2 * v.d);
    return static_cast<long long>(v.n < 0 ? -whole : whole);
}

// An amount in euro rounded to whole cents, halves away from zero.
inline long long Cents(Q euro) { return RoundHalfAway(euro * Q(100)); }

// A table value given in doubles with at most `decimals` decimals, as the exact fraction it stands for.
inline Q Decimal(double value, int decimals) {
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    return {static_cast<Int>(std::llround(value * static_cast<double>(scale))), scale};
}

// The cents an amount of the calculator stands for, when it is a whole number of cents; else a
// value no cent amount has, so that a comparison with the oracle fails.
inline long long CentsOf(double amount) {
    const double cents = amount * 100;
    const double whole = std::nearbyint(cents);
    return std::abs(cents - whole) < 1e-6 ? static_cast<long long>(whole) : INT64_MIN;
}

}  // namespace exact
