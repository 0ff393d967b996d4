#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CTarvCalc;
namespace platform::dao {
class Database;
}

// The client's closed months. A month is closed for all employees at once, once it is paid and
// reported: from then on no store overwrites it and none adds to it; it changes only through a
// recalculation, whose difference is billed in a month still open. Closing and reopening are
// acts of their own in the change log, written in the same transaction as the mark.
namespace closed_months {

inline constexpr const char* kTableName = "Monatsabschluesse";

// The client-file upgrade's step: the table, empty.
void AddClosedMonthTable(platform::dao::Database& db);

// Whether the month is closed as the file holds it now; a file without the table has none
// closed. Throws DatabaseError.
bool IsClosed(platform::dao::Database& db, int jahr, int monat);

// Who closed the month and when (UTC, "YYYY-MM-DD HH:MM:SS"); nothing when it is open.
struct Closing {
    std::string user;
    std::string when;
};
std::optional<Closing> ReadClosing(platform::dao::Database& db, int jahr, int monat);

enum class Result {
    Done,
    Unchanged,  // closed (or open) already, by another user meanwhile: nothing written
};
// Each in one transaction of its own with its log row, read again under the write lock. Throw
// DatabaseError; nothing is then written.
Result Close(platform::dao::Database& db, const std::string& user, int jahr, int monat);
Result Reopen(platform::dao::Database& db, const std::string& user, int jahr, int monat);

// Why the calculator's month may not be stored: its own month is closed (a store that is no
// recalculation), or the month that a recalculation's difference is billed in is closed; empty
// when it may be stored. Read inside the store's transaction. Throws DatabaseError.
std::string StoreRefusal(platform::dao::Database& db, const CTarvCalc& calc);

// "03/2018"
std::string MonthText(int jahr, int monat);

// The closed months that rows of the employee belong to: the months billed for him (their
// results and severance rows too) and the months of his recalculations, both the month
// recalculated and the one its difference is billed in; in order, each once. None without the
// table. Throws DatabaseError.
std::vector<std::pair<int, int>> ClosedMonthsOf(platform::dao::Database& db, std::int32_t adrId);

// Why the employee's rows may not be deleted: the closed months they belong to, named, with
// `whose` ("des Dienstnehmers Huber") and what was not done ("Der Dienstnehmer wurde nicht
// gelöscht"); empty when none is closed. Read it inside the delete's transaction. Throws
// DatabaseError.
std::string DeleteRefusal(platform::dao::Database& db, std::int32_t adrId, const std::string& whose,
                          const std::string& notDone);

// Asked when the clerk leaves a closed month with something typed into it.
std::string DiscardQuestion(int jahr, int monat);

}  // namespace closed_months
