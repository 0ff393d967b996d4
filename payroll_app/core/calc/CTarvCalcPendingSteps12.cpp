// Placeholders for steps that are built elsewhere; they compute nothing.

#include "payroll_app/core/calc/CTarvCalc.h"

void CTarvCalc::CalcSVSZSechstel() {}

double CTarvCalc::CalcLStSozialplan(double) { return 0; }

double CTarvCalc::CalcLStPensionsabfindung(double) { return 0; }

void CTarvCalc::CalcBelastungsprozentsatz() {}

void CTarvCalc::CalcLStKueentAlt() {}

void CTarvCalc::CalcAbfertigung() {}

void CTarvCalc::CalcSechstel() {}

void CTarvCalc::CalcSVSZ() {}
