#pragma once

#include <QDate>

class CExComboBox;
class CTarvCalc;
class QComboBox;

// The fillers of the selection boxes of SV symbols, commuter allowances, periods and federal
// states. Some also set fields of the calculator they are given, which is the program's global
// calculator on the payroll pages: a page must fill its boxes before it loads a month into that
// calculator, or the loaded SV symbol and commuter band are overwritten.

// Appends the built-in symbols of the calculator's period (symbol, class, text; item data the
// code) and selects the first row. In periods before a code existed the calculator's SvSymbol
// is moved to its predecessor (10 -> 170 before 199801, 51 -> 50 before 199807).
void FillSVSymbolCombo(CExComboBox& box, CTarvCalc& calc);

// The bands (amount, distance) of the small (large = 0) or large commuter allowance of the
// period, none selected; the calculator's Kilometer becomes -1 (no band chosen). Nothing at all
// for period 0.
void FillPendlerpauschaleCombo(CExComboBox& box, int period, int large, CTarvCalc& calc);

// The phase-in fractions (fraction, days) of the period, none selected; nothing for period 0.
void FillPendlerEinschleifungCombo(CExComboBox& box, int period);

// The years from first to last, newest at the top, item data the year, with this year selected
// (the last year the rules know when the calendar has moved past it). clamp raises a first year
// below 2002 to 2002.
void FillJahrCombo(QComboBox& box, int first, int last, bool clamp, QDate today = QDate::currentDate());

// The twelve months, item data 1-12, with today's month selected (none without a date).
void FillMonatCombo(QComboBox& box, QDate today = QDate::currentDate());

// "<freie DZ Eingabe>" and the nine federal states; selects the settings' federal state and
// stores it in the calculator's Bundesland.
void FillBundeslandCombo(QComboBox& box, CTarvCalc& calc);
