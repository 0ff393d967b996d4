#pragma once

#include <cstdint>

#include "payroll_app/core/db/CalculationRecords.h"

class CTarvCalc;

// Writes the calculator's month of employee adrId: updates or adds its Berechnungsbasis and
// Berechnungsergebnis rows (one of each per employee and period), updates, adds or deletes its
// Abfertigung row, and for a recalculation of a past month that changed an amount adds an
// Aufrollung row. A row of the period that is not found is written from a reset buffer.
//
// One transaction: all rows or none. FALSE, with the database as it was, when adrId is -1 (no
// employee chosen) or a write fails (its error box has been shown); the four record sets are then
// queried again, so their rows match the database. After TRUE their buffers hold the month just
// written, and a calculator with a recalculation has it cleared (CTarvCalc::SetAufrollung (1)).
// Moves the record sets: a caller looping over one of them loses its place. Must not be called
// inside a transaction of the caller's.
bool StoreCalculation(std::int32_t adrId, CTarvCalc& c, CalculationRecords& records);
