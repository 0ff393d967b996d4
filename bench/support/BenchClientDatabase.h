#pragma once

// An encrypted client database with the record sets the program keeps open, every table checked.
#include <filesystem>
#include <stdexcept>

#include "payroll_app/core/db/tests/ClientFileRecordSets.h"

namespace bench_support {

struct ClientDatabase : ClientFileRecordSets {
    // The severance set reads the program's calculator; it works under the given environment.
    ClientDatabase(const std::filesystem::path& file, const CalcEnvironment* environment)
        : ClientFileRecordSets(environment) {
        if (!OpenFile(file)) throw std::runtime_error("cannot open " + file.string());
        if (!CheckTables()) throw std::runtime_error("table check failed");
    }
    void OpenSets() {
        if (!OpenTables()) throw std::runtime_error("open failed");
    }
};

}  // namespace bench_support
