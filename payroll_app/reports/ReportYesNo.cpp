#include "payroll_app/reports/ReportYesNo.h"

#include "payroll_app/core/calc/CTarvCalc.h"

namespace {

std::string JaNein(bool yes) { return yes ? "ja" : "nein"; }

}  // namespace

std::string GetAlleinverdienerJaNein(const CTarvCalc& calc) { return JaNein(calc.Alleinverdiener != 0); }

std::string GetNachtarbeitJaNein(const CTarvCalc& calc) { return JaNein(calc.Nachtarbeitsfaktor > 1.0); }

std::string GetPendlerpauschaleJaNein(const CTarvCalc& calc) { return JaNein(calc.Pendlerpauschale != 0); }

// The calculator's flag holds the clerk's "nicht zumutbar" (it picks the large allowance), so
// public transport is reasonable exactly when it is off.
std::string GetZumutbarJaNein(const CTarvCalc& calc) { return JaNein(calc.Zumutbar == 0); }
