#pragma once

// A client file on a connection of its own and the record sets a stored month is written through
// and read from: another user's program on the same file, or a tool's.

#include <chrono>
#include <filesystem>
#include <initializer_list>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "shared/db/CDb.h"

struct ClientFileRecordSets {
    // How a store on this connection meets another connection's write lock.
    enum class Locks { Wait, FailAtOnce };

    // The severance set reads `program`, which works under `environment` (none: the program's own).
    explicit ClientFileRecordSets(const CalcEnvironment* environment = nullptr) : program(environment) {}
    ClientFileRecordSets(const ClientFileRecordSets&) = delete;
    ClientFileRecordSets& operator=(const ClientFileRecordSets&) = delete;

    // Opens the file with the key set on `db` (the program's unless set) and puts the sets on it;
    // false when the file does not open.
    bool OpenFile(const std::filesystem::path& file, Locks locks = Locks::Wait) {
        if (!db.Open(file)) return false;
        if (locks == Locks::FailAtOnce) db.GetDatabase().setBusyTimeout(std::chrono::milliseconds(0));
        for (CRs* set : std::initializer_list<CRs*>{&abr, &erg, &abf, &auf, &adr}) set->SetDatabase(db);
        return true;
    }
    // Checks every table of the sets, making what is missing; false when one fails.
    bool CheckTables() {
        return abr.CheckTable() && erg.CheckTable() && abf.CheckTable() && auf.CheckTable() && adr.CheckTable();
    }
    // Opens every set on its whole table; false when one fails.
    bool OpenTables() {
        return abr.OpenTable() && erg.OpenTable() && abf.OpenTable() && auf.OpenTable() && adr.OpenTable();
    }
    // The file and the sets on it; false when either fails.
    bool Open(const std::filesystem::path& file, Locks locks = Locks::Wait) {
        return OpenFile(file, locks) && OpenTables();
    }

    CDb db;
    CTarvCalc program;
    CAbrRs abr;
    CErgRs erg;
    CAbfRs abf{program};
    CAufRs auf;
    CAdrRs adr;
    CalculationRecords records{db, abr, erg, abf, auf, adr};
};
