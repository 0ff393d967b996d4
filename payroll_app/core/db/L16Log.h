#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::dao {
class Database;
}

// The change log's rows of the L16s made: an employee's annual wage-tax statement printed from its
// form, or written into the annual employer report for the tax office, is a record of him of the
// day it was made (the keeping period counts that day, not the year the L16 is of).
namespace l16_log {

inline constexpr const char* kKind = "L16";
inline constexpr const char* kMade = "erstellt";

struct Made {
    std::int32_t adrId = 0;
    std::string whose;  // the employee's name as the list shows it
    int year = 0;       // the year the L16 is of
};

// One row per L16 made (the employee, the year), all of them in one transaction of their own (a
// savepoint when the caller has one open). Throws platform::dao::DatabaseError, and then no row
// is written.
void LogMade(platform::dao::Database& db, const std::string& user, const std::vector<Made>& made);

}  // namespace l16_log
