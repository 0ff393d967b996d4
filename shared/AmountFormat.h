#pragma once

#include <string>

// Display texts of amounts, counts and hours as payslips and screens show them.

// Two decimals, decimal comma, dots between thousands: -1234.5 -> "-1.234,50".
std::string FormatBetrag(double amount);

// Dots between thousands: 1234567 -> "1.234.567".
std::string FormatZahl(long number);

// FormatBetrag followed by "h": 38.5 -> "38,50h".
std::string FormatStunden(double hours);
