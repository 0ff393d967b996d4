#pragma once

#include <compare>
#include <cstdint>

// Money in whole cents (groschen in a schilling period) held in 64-bit integers, for every
// amount that is summed over employees, months or report lines, or that can grow past the range
// where a double still carries the last cent's half exactly (about 2^19 euro after a few steps).
// A rate times a base is formed in integers and rounded half away from zero in integers.
//
// Plain C++ without Qt: the calculator, the reports, the lists and the converter include it.

// A per-cent rate in ten-thousandths of a per cent: 21.48 % is 214,800. Every rate of the payroll
// has at most four decimals, so the rate is exact.
class Rate {
public:
    constexpr Rate() = default;
    static constexpr Rate FromMillionths(std::int64_t millionths) { return Rate(millionths); }
    // The rate as the tables and the calculator hold it, in per cent; the nearest
    // ten-thousandth of a per cent (exact for every rate of four decimals or fewer).
    static Rate FromPercent(double percent);

    constexpr std::int64_t Millionths() const { return m_millionths; }
    double Percent() const { return static_cast<double>(m_millionths) / 10000.0; }

    friend constexpr bool operator==(Rate, Rate) = default;

private:
    constexpr explicit Rate(std::int64_t millionths) : m_millionths(millionths) {}
    std::int64_t m_millionths = 0;  // ten-thousandths of a per cent, so millionths of the whole
};

class Money {
public:
    constexpr Money() = default;
    static constexpr Money FromCents(std::int64_t cents) { return Money(cents); }
    // An amount the rounding helper or an entry gave, held in a double: the nearest cent. Values
    // beyond +-9e16 euro are held at the limit.
    static Money FromAmount(double amount) {
        // Inline: the statement and the lists take every amount of every month through here.
        const double scaled = amount * 100.0;
        if (scaled < kLimitCents && scaled > -kLimitCents) {
            return Money(static_cast<std::int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5));
        }
        return FromAmountOutOfRange(scaled);
    }
    // An unrounded share held in a double (a base times a rate, kept to the millionth of a cent):
    // rounded to the cent half away from zero on its nearest millionth of a cent.
    static Money FromShare(double share);

    constexpr std::int64_t Cents() const { return m_cents; }
    // The nearest double to the amount (exact to the cent below 2^53 cents).
    double Amount() const { return static_cast<double>(m_cents) / 100.0; }

    // The amount times rate, rounded to the cent half away from zero.
    Money Percent(Rate rate) const;
    // The amount times numerator / denominator, rounded to the cent half away from zero;
    // denominator > 0.
    Money Scaled(std::int64_t numerator, std::int64_t denominator) const;

    constexpr Money operator-() const { return Money(-m_cents); }
    constexpr Money& operator+=(Money other) {
        m_cents += other.m_cents;
        return *this;
    }
    constexpr Money& operator-=(Money other) {
        m_cents -= other.m_cents;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    // Far beyond any payroll amount, and so far inside 64 bits that a few hundred thousand of
    // them still add up without overflow.
    static constexpr double kLimitCents = 9e15;
    static Money FromAmountOutOfRange(double scaled);

    constexpr explicit Money(std::int64_t cents) : m_cents(cents) {}
    std::int64_t m_cents = 0;
};

// A sum of shares that the law keeps unrounded until the sum (a base in cents times a rate in
// ten-thousandths of a per cent is a whole number of millionths of a cent), rounded once at the
// end. Exact for shares formed that way; other values count to the nearest millionth of a cent.
class ShareSum {
public:
    // A share held as a double: its nearest millionth of a cent.
    void Add(double share);
    void Add(Money amount) { m_units += static_cast<__int128>(amount.Cents()) * kUnitsPerCent; }
    // A base times a rate, unrounded.
    void AddShare(Money base, Rate rate) { m_units += static_cast<__int128>(base.Cents()) * rate.Millionths(); }
    ShareSum& operator+=(const ShareSum& other) {
        m_units += other.m_units;
        return *this;
    }
    ShareSum& operator-=(const ShareSum& other) {
        m_units -= other.m_units;
        return *this;
    }

    // The sum rounded to the cent half away from zero.
    Money Rounded() const;
    // The nearest double to the exact sum.
    double Amount() const;
    bool IsZero() const { return m_units == 0; }

    static constexpr std::int64_t kUnitsPerCent = 1000000;

private:
    __int128 m_units = 0;  // millionths of a cent
};

// numerator / denominator rounded to the nearest whole number, a half away from zero;
// denominator > 0.
std::int64_t DivideRoundingHalfAway(__int128 numerator, __int128 denominator);
