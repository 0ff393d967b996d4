#pragma once

#include <string_view>

// Whether the text is an Austrian social-insurance number as the insurers issue it: ten digits
// and nothing else, the fourth the check digit of the other nine. The check digit is the sum of
// the serial number's digits weighted 3, 7, 9 and the date part's weighted 5, 8, 4, 2, 1, 6,
// modulo 11; a serial number whose sum leaves 10 is never issued. The date part is not checked
// as a date: numbers for unknown birth dates carry months such as 13.
bool IsValidSvNummer(std::string_view text);
