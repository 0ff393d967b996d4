#pragma once

namespace platform::dao {
class Database;
}

// The columns of Adressen added after the table's own list: the working pensioner's PV relief
// (draws an old-age pension past the statutory age, from and to) and the end of the employee's
// last employment with the firm, which decides when the staff-provision fund starts.
namespace employee_columns {

inline constexpr const char* kAlterspensionPV = "AlterspensionPV";
inline constexpr const char* kAlterspensionVon = "AlterspensionVon";  // "DD.MM.YYYY", empty: no start
inline constexpr const char* kAlterspensionBis = "AlterspensionBis";  // "DD.MM.YYYY", empty: open
inline constexpr const char* kFruehererAustritt = "FruehererAustritt";  // "DD.MM.YYYY", empty: none

}  // namespace employee_columns

// Gives a client file's Adressen the columns above it lacks, all in one transaction (a savepoint
// inside a caller's), leaving every row as it is; old rows read 0 and empty texts there.
// Throws platform::dao::DatabaseError, with nothing added, when a column cannot be made.
void AddEmployeeColumns(platform::dao::Database& db);
