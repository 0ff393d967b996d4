#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Number reading and printing for outside files. Independent of the process locale: inside a
// Qt program LC_NUMERIC follows the user, and strtod under de_AT would read "1.5" as 1.

namespace quembra {

// A decimal integer after optional white space and an optional sign; reading stops at the
// first other character, no digits give 0. Values beyond 32 bits are held at the limit.
std::int32_t leadingInt(std::string_view text);

// A decimal number with "." as point and an optional exponent, after optional white space;
// reading stops at the first character that does not fit, no digits give 0. Beyond the range
// of a double the result is an infinity, below it 0.
double leadingDouble(std::string_view text);

// A number held exactly: numerator / denominator, the denominator above 0. Its magnitude is
// Huge when it lies beyond any field (10^36 and more) and Tiny when it is not 0 but far below
// any decimal a field keeps (below 10^-36).
struct ExactNumber {
    enum class Magnitude { Exact, Huge, Tiny };
    __int128 numerator = 0;
    __int128 denominator = 1;
    Magnitude magnitude = Magnitude::Exact;
    bool negative = false;  // for Huge and Tiny; an exact value carries its sign in the numerator
};

// The number leadingDouble reads, held exactly from its digits; digits past the 36th significant
// one are left out.
ExactNumber leadingExact(std::string_view text);

// The exact value of a double as its shortest text reads it ("0.1" for 0.1); a non-finite value
// gives Huge.
ExactNumber exactOfDouble(double value);

// Six decimals with "." as point, as "%f" prints them.
std::string printSixDecimals(double value);

// At most `digits` significant digits with "." as point, trailing zeros dropped, as "%.*g"
// prints them ("1.5", "100", "1e+20").
std::string printSignificant(double value, int digits);

// The whole text as a finite number with "." as point and an optional exponent; blanks around
// it are allowed. Nothing when anything else is in it or it is empty.
std::optional<double> wholeDouble(std::string_view text);

}  // namespace quembra
