#pragma once

#include <QDate>
#include <string>

// The days the euro area's interbank settlement (TARGET) is closed: no credit transfer is
// executed on them. Saturdays, Sundays, 1 January, Good Friday, Easter Monday, 1 May, 25 and
// 26 December.
namespace payments {

// Western Easter Sunday of the year (Gregorian computus).
QDate EasterSunday(int year);

// The holiday's name, or empty for a business day (weekends are not holidays here).
std::string TargetHolidayName(const QDate& date);

bool IsTargetBusinessDay(const QDate& date);

// The first business day after `day`.
QDate NextTargetBusinessDay(const QDate& day);

// Why an execution date cannot be taken (in the past, a weekend, a holiday); empty when it can.
std::string ExecutionDateRefusal(const QDate& date, const QDate& today);

}  // namespace payments
