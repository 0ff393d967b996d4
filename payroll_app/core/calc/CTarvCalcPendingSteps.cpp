#include "payroll_app/core/calc/CTarvCalc.h"

// These steps of the month compute nothing yet.
void CTarvCalc::CalcSZFreibetrag() {}
void CTarvCalc::CalcLStSZ() {}
