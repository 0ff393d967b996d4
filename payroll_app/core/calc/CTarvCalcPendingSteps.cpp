#include "payroll_app/core/calc/CTarvCalc.h"

// These steps of the month compute nothing yet.
void CTarvCalc::CalcSZSummen() {}
void CTarvCalc::CalcVergleich() {}
void CTarvCalc::CalcKuendigungsentschaedigung() {}
void CTarvCalc::CalcSZSV() {}
void CTarvCalc::CalcSZFreibetrag() {}
void CTarvCalc::CalcLStSZ() {}
