#pragma once

#include <string_view>

#include "platform/text/DateTime.h"

// Rounding, the schilling conversion and calendar helpers shared by the calculator, the engine
// and the dialogs library. Stateless; RoundValue allocates nothing.

// Rounds half away from zero to 0 (type 0), 1 (type 1), 3 (type 3) or 2 (any other type)
// decimals. Exact on the decimal value behind a calculator step (an exact half that the double
// holds a hair low still rounds up) for a base times a rate up to 383,479.22 and for the
// calculator's month amounts; not for sums over rows or larger amounts, which are held in whole
// cents (shared/Money.h). The reasons are beside the definition.
double RoundValue(double value, int type);

// A schilling amount in euro at 13.7603 ATS per euro, rounded to cents.
double AtsToEuro(double amount);

// Divisible by 4; there is deliberately no century rule, the payroll years all lie within
// 1901-2099 where the two agree.
int IsLeapYear(int year);

// Days of month 1-12 (February by IsLeapYear); a month of 0 or less gives 31.
int DaysOfMonth(int month, int year);

// Days from the first date to the second, both in the given year (negative when the second
// lies before the first); the number of calendar days of the span is this plus 1. A month
// outside 1-12 counts as its nearest month, a day as given.
int DaysBetweenDates(int year, int fromMonth, int fromDay, int toMonth, int toDay);

// Sets date from "DD.MM.YYYY": day from characters 0-1, month from 3-4, year from 6 on, each
// read as a leading integer (0 when missing). A text too short for its parts gives 0 for the
// missing ones and so an invalid date; an empty text leaves date unchanged.
void ParseDateString(platform::DateTime& date, std::string_view text);
