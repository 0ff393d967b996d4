#pragma once

#include <optional>

#include "payroll_app/core/calc/CalcEnvironment.h"

class CSVSymboleRs;

// The user symbol with this Id as the calculator reads it, found without an error box; the row
// stays in the record set's buffer. The program's CalcEnvironment answers FindUserSvSymbol
// with it on the global SVSymbole record set.
std::optional<UserSvSymbol> LookUpUserSvSymbol(CSVSymboleRs& rs, int id);
