#pragma once

#include <span>
#include <string>

#include "payroll_app/core/calc/SvSymbolTables.h"

class CTarvCalc;

// The built-in symbol list of a rule period.
std::span<const calc_legal::SvSymbolRow> SvSymbolListe(int period);

// The row as the boxes show it in a billing month: N62 becomes N72 from June 2003 on.
calc_legal::SvSymbolRow SvSymbolRowAsShown(const calc_legal::SvSymbolRow& row, int period, int month);

// The row of the rate and levy tables: the old map up to 200312, the new one later. User codes
// (1001 and up) come back unchanged, 30 is read as 10, an unknown code (also 1000) gives row 0.
int GetSVSymbolIndex(int code, int period);
int GetSVSymbolIndexAlt(int code);
int GetSVSymbolIndexNeu(int code);

// The symbol a stored code is chosen and computed under: the old code 30 of a marginal employment
// is its successor 10, which the symbol boxes offer in its place.
int SvSymbolInUse(int code);

// Whether the code is a client's own symbol (from 1001) that the client's table no longer holds:
// another user deleted it while an employee's master data kept the code. Such a month has no
// rates to be computed with; the callers refuse it with MissingUserSvSymbolText.
bool IsMissingUserSvSymbol(int code, const CTarvCalc& calc);
// "Das SV-Symbol <code> des Dienstnehmers <name> ist nicht mehr vorhanden (...)."; the caller
// adds what follows from it.
std::string MissingUserSvSymbolText(int code, const std::string& employee);

// "symbol - text" of the list of the asking calculator's period; a user symbol's own text
// ("frei definiert" when its row is missing); "SV Symbol nicht erkannt" for an unknown code.
std::string& GetSVSymbolText(std::string& out, int code, const CTarvCalc& calc);
