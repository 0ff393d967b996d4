#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::dao {
class Database;
}

// The change log of the administration database: who added or changed a user or a client, or
// deleted a client, when, from what to what. Kept in the administration database itself, in a
// table of the same layout as a client file's log and chained the same way (log_chain): rows are
// only appended, in the same transaction as the change, and each row's hash covers its contents
// and the hash before it. A password's value never enters it, neither in the clear nor as its
// hash: its row says only "Kennwort geändert".
namespace pelmora::admin_log {

inline constexpr const char* kTableName = "Aenderungsprotokoll";
inline constexpr const char* kUser = "Benutzer";
inline constexpr const char* kClient = "Mandant";
inline constexpr const char* kPasswordField = "Kennwort";
inline constexpr const char* kPasswordChanged = "Kennwort geändert";

struct Field {
    std::string name;
    std::string oldValue;
    std::string newValue;
};

struct Entry {
    std::string kind;    // kUser, kClient
    std::string action;  // "angelegt", "geändert", "gelöscht"
    std::string whose;   // the user's or client's name (personal)
    std::vector<Field> fields;  // one row per field; none: one row for the act itself
};

// The user the changes of this library are logged under: the one who logged in last (empty
// before a login, as when the first client is made at the first start).
void SetLoggedInUser(const std::string& user);
const std::string& LoggedInUser();

// Appends the entry's rows inside the caller's open write transaction, as the logged-in user. A
// database without the log gets it first, starting with the row "Protokoll begonnen". Throws
// platform::dao::DatabaseError, so that the caller's transaction rolls back.
void Append(platform::dao::Database& db, const Entry& entry);

// One row as stored.
struct Row {
    std::int64_t nr = 0;
    std::string time, user, kind, action;
    std::optional<std::string> whose;
    std::string field;
    std::optional<std::string> oldValue, newValue;
    std::string salt, personalDigest, hash;
};
// Every row in order of number; none without the table. Throws DatabaseError.
std::vector<Row> ReadRows(platform::dao::Database& db);

// Walks the chain: each row's number follows the one before, its personal values match their
// digest and its hash is that of its contents after the hash before. The number of the first row
// that does not fit; nothing when all fit. Throws DatabaseError.
std::optional<std::int64_t> FirstBadRow(platform::dao::Database& db);

}  // namespace pelmora::admin_log
