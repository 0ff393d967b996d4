#pragma once

#include <string>

// The value in the user's number format (decimal and thousands separators, grouping, negative
// form of the current default locale), rounded to `digits` decimals; -1 keeps the six decimals
// of the plain "%f" text.
std::string FormatNumberLocale(double value, int digits);
