#pragma once

// An encrypted client database with the record sets the program keeps open, every table checked.
#include <filesystem>
#include <initializer_list>
#include <stdexcept>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "shared/db/CDb.h"

namespace bench_support {

struct ClientDatabase {
    // The severance set reads the program's calculator; it works under the given environment.
    ClientDatabase(const std::filesystem::path& file, const CalcEnvironment* environment) : program(environment) {
        if (!db.Open(file)) throw std::runtime_error("cannot open " + file.string());
        for (CRs* set : std::initializer_list<CRs*>{&abr, &erg, &abf, &auf, &adr}) set->SetDatabase(db);
        if (!(abr.CheckTable() && erg.CheckTable() && abf.CheckTable() && auf.CheckTable() && adr.CheckTable())) {
            throw std::runtime_error("table check failed");
        }
    }
    void OpenSets() {
        if (!(abr.OpenTable() && erg.OpenTable() && abf.OpenTable() && auf.OpenTable() && adr.OpenTable())) {
            throw std::runtime_error("open failed");
        }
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

}  // namespace bench_support
