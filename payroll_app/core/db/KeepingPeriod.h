#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payroll_app/core/db/ChangeLog.h"

namespace platform::dao {
class Database;
}

// The keeping period of a former employee's records. Payroll records are kept seven years from the
// end of the calendar year of their last entry; after that, as personal data, they go. An employee
// is due when every dated record of his lies in a year that ended more than seven full calendar
// years ago: in 2026 the years up to 2018.
//
// His dated records: his stored months and their results, his severance and additions rows, his
// recalculations (the month recalculated and the month the difference was billed in), the payment
// files he was paid in (their month and the day each was made), his entry and leaving dates, and
// the change log's rows of him (their local time, and the year of the period each is of): every
// store and recalculation of his, and every L16 of his that was made (printed, or written into the
// annual employer report), whose row is dated by the day it was made, not by the year it is of. An
// employee with neither a stored month nor a log row holding a personal value of his is never due:
// nothing tells how old his data are.
//
// An employee deleted on the address page or by the data reorganisation is offered the same way by
// what is left of him: the log's rows that still hold his values, and any row beside the log (his
// account, his payment lines).
namespace keeping_period {

// The last year whose records are due in `currentYear`.
constexpr int LastDueYear(int currentYear) { return currentYear - 8; }

struct DueEmployee {
    std::int32_t adrId = 0;
    std::string name;      // as the employee list shows him
    std::string svNumber;
    int lastMonthYear = 0, lastMonth = 0;  // his last stored month
    int lastEntryYear = 0;                 // the year of his newest dated record
    // His master-data row as listed, every column: the removal compares it with the row on file.
    std::string loadedRow;
    // Deleted on the address page or by the data reorganisation: no master-data row, named by the
    // newest name his log rows hold ("Dienstnehmer Nr. 7" where none holds one), his last month
    // the newest they are of.
    bool deleted = false;
    bool operator==(const DueEmployee&) const = default;
};

// The employees due in `currentYear`, by name. Throws DatabaseError.
std::vector<DueEmployee> DueEmployees(platform::dao::Database& db, int currentYear);

struct Removal {
    // The employees removed; empty when nothing was removed.
    std::vector<std::int32_t> removed;
    // The chosen employees no longer due when the removal ran, or whose master data another user
    // changed or deleted since they were listed: nothing was removed then.
    std::vector<std::int32_t> notDue;
};

// Removes the employees `chosen` (as DueEmployees listed them) in one transaction: his master data, children and account, his
// months, recalculations, severance and additions, his lines of the payment files, and every other
// row of him in the client file; his change-log rows lose their personal values (their digests stay,
// so the chain stays whole). The log gains two rows by `user` (kind "Aufbewahrung", "entfernt"): one
// that names the numbers of the employees whose rows were blanked, and one that counts them; no
// personal value of them. Inside the transaction every chosen
// employee is checked again: when one is not due in `currentYear` any more, or his master-data row
// is not the one listed, nothing changes (Removal::notDue names them). Freed space of the file is overwritten, so that nothing of them
// can be read from it afterwards. Throws DatabaseError (rolled back).
Removal RemoveEmployees(platform::dao::Database& db, const std::vector<DueEmployee>& chosen, int currentYear,
                        const std::string& user);

// The log row's kind and the field that counts the employees removed.
inline constexpr const char* kLogKind = change_log::kKindKeeping;
inline constexpr const char* kLogAction = change_log::kActionRemoved;
inline constexpr const char* kLogField = change_log::kFieldRemovedCount;

}  // namespace keeping_period
