#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/DateTime.h"

// German number and date texts ("1.234,56", "05.03.2010"), independent of the process locale.

namespace platform {

// The value rounded to `decimals` places the way printf's "%.Nf" rounds, with a decimal comma
// and, when groupThousands is set, a dot between each group of three integer digits.
std::string formatGermanNumber(double value, int decimals, bool groupThousands = true);

// A whole number with dots between thousands: 1234567 -> "1.234.567".
std::string formatGermanInteger(long long value);

// Reads "1.234,56", "1234,56", "-0,5" or "12". Dots are thousands separators and must sit
// between groups of three digits; surrounding blanks are ignored. Anything else: no value.
std::optional<double> parseGermanNumber(std::string_view text);

// "DD.MM.YYYY"; an invalid date gives "".
std::string formatGermanDate(const DateTime& date);

// Reads "D.M.YYYY" to "DD.MM.YYYY" (blanks around are ignored) into a valid date; anything
// else, an impossible date included, gives no value.
std::optional<DateTime> parseGermanDate(std::string_view text);

}  // namespace platform
