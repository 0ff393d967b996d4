#pragma once

#include "shared/Money.h"

// The Familienbonus Plus the payroll takes off a wage period's tax (EStG 1988 § 33 (3a)): one rule
// for the payroll's month, the engine's call and the tax calculators. Plain C++, no Qt.
namespace calc_legal {

// One child's bonus of the month (yyyymm): under 18 or from 18, claimed in full (percent 100) or
// shared (else half).
Money FamilienbonusKindMonat(int period, bool under18, int percent);

// The month's bonus for a wage period of `days` wage-tax days: in full for a whole month (30
// days), else the month's bonus x days / 30 rounded once to the cent (a part month's daily share,
// a year's 360 days twelve months); nothing without days.
Money FamilienbonusOfDays(Money monthly, int days, int period);

}  // namespace calc_legal
