#pragma once

#include "payroll_app/core/calc/CTarvCalc.h"

// The payroll core's calculator as the incidental wage-cost dialog uses it: built with the
// library's own environment (default settings, no user symbols, their codes read the first
// rate row), never the program's, so that no setting of the running program reaches it. It
// lives as long as the library; every use sets year and month and resets it first.
extern CTarvCalc g_NebenkostenCalc;

// Year, month, then Reset: the order every reading of g_NebenkostenCalc starts with.
void SetNebenkostenPeriod(int year, int month);
