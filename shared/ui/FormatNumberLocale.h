#pragma once

#include <string>

// The value in the program's German number format ("-1.234,56"), whatever the machine's locale,
// rounded to `digits` decimals the way the printed "%f" text rounds; -1 keeps the six decimals
// of that text.
std::string FormatNumberLocale(double value, int digits);
