#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::dao {
class Database;
}

// The number of rows and the newest hash of a client file's change log, kept with the client's row
// in "Mandanten" of the administration database, away from the client file: a client file whose
// newest log rows were removed no longer reaches the count noted here.
namespace pelmora {

struct ChangeLogNote {
    std::int64_t count = 0;
    std::string newestHash;
    bool operator==(const ChangeLogNote&) const = default;
};

inline constexpr const char* kNoteCountColumn = "ProtokollZeilen";
inline constexpr const char* kNoteHashColumn = "ProtokollHash";

// The note of client `mandant`; nothing when none is kept yet (or there is no such client). The
// table must have the columns (CRsMandant::CheckTable adds them). Throws DatabaseError.
std::optional<ChangeLogNote> ReadChangeLogNote(platform::dao::Database& admin, std::int32_t mandant);

// Writes `now` when the row still holds `expected` (nothing: no note kept yet), in one transaction,
// so that of two users noting at once the one who read a stale note writes nothing. Whether it
// wrote. Throws DatabaseError.
bool KeepChangeLogNote(platform::dao::Database& admin, std::int32_t mandant,
                       const std::optional<ChangeLogNote>& expected, const ChangeLogNote& now);

}  // namespace pelmora
