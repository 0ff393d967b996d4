#pragma once

#include <cstdint>
#include <string>

#include "payroll_app/core/db/CalculationRecords.h"

class CTarvCalc;

// Writes the calculator's month of employee adrId: updates or adds its Berechnungsbasis and
// Berechnungsergebnis rows (one of each per employee and period), updates, adds or deletes its
// Abfertigung row, and for a recalculation of a past month that changed an amount adds an
// Aufrollung row. A row of the period that is not found is written from a reset buffer.
//
// How a failed write is reported: with the record-set layer's error box, or only by the result
// (a run over many employees reports its failures once at the end).
enum class StoreErrors { ShowBox, Quiet };

// Inside a transaction of the caller's: whether the store is a savepoint of its own, so that a
// failure undoes only this month, or writes straight into the caller's transaction, which the
// caller then rolls back whole after a failure (cheaper for a run over many employees, which
// replays its block). Outside a transaction both are one transaction of their own.
enum class StoreScope { OwnSavepoint, CallersTransaction };

// Where the stored row takes the month's gross, deductions and net from: summed again from the
// month's parts (a month just computed), or as the calculator keeps them (a month stored as it was
// billed, whose totals an earlier calculator may have formed otherwise than its parts give today).
enum class StoredTotals { Summed, AsKept };

// What a caller writing many months into one transaction of its own (StoreScope::CallersTransaction)
// has already read inside that very transaction, so that the store does not read it again for each
// month. The transaction holds the file's lock from that read until its end: no other user changes
// it meanwhile. Read again by the store whenever it writes in a transaction or savepoint of its
// own, and for any other period or a recalculation.
struct CheckedInCallersTransaction {
    // The period (year and month) the caller found open, i.e. not closed; 0: none.
    int openJahr = 0;
    int openMonat = 0;
    // The caller relies on no set's place or buffer after the store (a run over many employees):
    // a month none of whose rows is on file is then told by one look at the three tables instead
    // of a search through each set. Asked inside the store's transaction whatever the scope.
    bool setsUnused = false;
    // The employee's search name as read in that transaction, for the change log's rows of the
    // month; nothing: the log reads it.
    const std::string* whose = nullptr;
    // The caller read the employee's row of the master data in this very transaction: it is on
    // file, and the store does not ask again.
    bool employeeOnFile = false;
};

// One transaction: all rows or none. FALSE, with the database as it was, when adrId is -1 (no
// employee chosen), when Adressen holds no row of adrId or the month is closed (both checked inside the
// transaction; told with a message box under StoreErrors::ShowBox) or a write fails; the four record sets are then queried again, so their rows
// match the database. After TRUE their buffers hold the month just written, and a calculator with
// a recalculation has it cleared (CTarvCalc::SetAufrollung (1)). Inside a transaction of the
// caller's the store is a savepoint: a failure undoes only this month, and TRUE leaves the rows
// for the caller's commit; with StoreScope::CallersTransaction a failure leaves the half-written
// month in the caller's transaction and the record sets as they are, for the caller's rollback.
// Moves the record sets: a caller looping over one of them loses its place.
bool StoreCalculation(std::int32_t adrId, CTarvCalc& c, CalculationRecords& records,
                      StoreErrors errors = StoreErrors::ShowBox, StoreScope scope = StoreScope::OwnSavepoint,
                      const CheckedInCallersTransaction& checked = {}, StoredTotals totals = StoredTotals::Summed);
