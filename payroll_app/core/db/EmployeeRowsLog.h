#pragma once

#include <cstdint>
#include <string>

#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/RecordChangeLog.h"

namespace platform::dao {
class Database;
}

// The log rows "gelöscht" of what goes with an employee when his rows are removed (his deletion
// on the employee page, or the data reorganisation after it): written in the removal's own
// transaction before the rows go, read there, so that the log names what is deleted and a log
// that cannot be written leaves everything where it was.
namespace employee_rows_log {

// A removed row's entry "gelöscht" of `kind`, with every field it held as the old value.
using record_log::RowDeleted;

// His payroll rows: each computed month; the notice settlement and additions its basis row held
// and the severance and holiday compensation of its Abfertigung row, each with every field it
// held; each recalculation (as a change of the month it recalculated) and each wage-tax addition,
// with every field it held. `whose` names him in the rows of the parts. Throws DatabaseError.
void LogPayrollRowsDeleted(platform::dao::Database& db, std::int32_t adrId, const std::string& whose);

// His master data besides his own row: each child and his bank account, with every field each
// held. Throws DatabaseError.
void LogChildrenAndAccountDeleted(platform::dao::Database& db, std::int32_t adrId, const std::string& whose);

}  // namespace employee_rows_log
