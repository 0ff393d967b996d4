#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dao/Value.h"

namespace platform::dao {
class Database;
class Statement;
}

// The change log of a client file: who changed what, when, from what to what. Rows are only ever
// appended, in the same transaction as the change they record, so that there is no change without
// its rows and no row without its change.
//
// The rows form a chain: each row's hash (SHA-256) covers its contents and the hash of the row
// before it, so that editing or deleting a row breaks the chain at that row. The personal values of
// a row (whose, old, new, reason) enter the hash only through a digest kept in the row (BLAKE2b over
// the row's salt and the four values), never as the values themselves: when the keeping period
// ends, the values are blanked (BlankPersonalValues) and the chain stays whole. The digest is keyed
// with a secret of the employee's own (the file's for rows of no employee), kept in a table of its
// own and made with his first row; his removal deletes it with his values, so that no guess of
// them can be tested against his rows' digests afterwards. Nothing but the upgrade that brings
// digests to such keys (RekeyDigests) rewrites a stored hash.
//
// The number of rows and the newest hash are also kept outside the client file (with the client's
// row in the administration database, through the SummaryKeeper), so that removing the newest rows
// is found too. The chain has no secret: one who rewrites the rows and recomputes every hash with
// this code, and the count kept outside, is not found.
namespace change_log {

inline constexpr const char* kTableName = "Aenderungsprotokoll";

struct Field {
    std::string name;
    std::string oldValue;
    std::string newValue;
};

struct Entry {
    // What record: "Monat", "Dienstnehmer", "Kind", "Mandant", "Zahlungskonto", "SV-Gruppe",
    // "SV-Symbol", "Abfertigung", "Hinzurechnung", "Urlaubsersatzleistung", "Kündigungsentschädigung",
    // "Monatsabschluss", "Protokoll", "Aufbewahrung", ...
    std::string kind;
    // "angelegt", "geändert", "gelöscht", "aufgerollt", "abgeschlossen", "wieder geöffnet",
    // "Protokoll begonnen", "entfernt"
    std::string action;
    std::int32_t adrId = 0;  // 0: no employee
    std::string whose;       // the employee's name as shown (personal)
    int jahr = 0, monat = 0; // 0: no period
    std::string reason;      // e.g. the recalculation's reason (personal)
    std::vector<Field> fields;  // one log row per field; none: one row for the act itself
};

// Row kinds and actions used by more than one writer.
inline constexpr const char* kKindProtokoll = "Protokoll";
inline constexpr const char* kActionBegun = "Protokoll begonnen";
inline constexpr const char* kCreated = "angelegt";
inline constexpr const char* kChanged = "geändert";
inline constexpr const char* kDeleted = "gelöscht";
inline constexpr const char* kRecalculated = "aufgerollt";

// Appends the entry's rows inside the caller's open write transaction on db (the same transaction
// as the change it records): throws platform::dao::DatabaseError on failure, so the caller's
// transaction rolls back and leaves neither the change nor its rows. A file without the log gets it
// first, with its row "Protokoll begonnen". Outside a transaction the rows
// are one transaction of their own. After the commit that carries them, the SummaryKeeper (if one is
// set) is told the log's new count and newest hash.
void Append(platform::dao::Database& db, const std::string& user, const Entry& entry);

// The secrets the digests are keyed with: one row per employee number (0: the file's, for rows of
// no employee). The file's row also tells from which log row on the digests are keyed: the rows
// before it (a log whose chain did not fit when the upgrade came to key it) keep the digest
// keyed by their salt alone. A row under an owner no employee has (-1) names the log row the note
// kept outside followed when the upgrade recomputed the chain (see CatchUpNote).
inline constexpr const char* kKeyTableName = "Protokollschluessel";

// The log's table and its keys' table in a client file (for the upgrade step, the start-up table
// check and test fixtures). Throws DatabaseError when the log's table exists.
void AddTables(platform::dao::Database& db);
// Whether the file's log has the first layout (its number counted by the engine, with an index of
// its own). Throws DatabaseError.
bool HasFirstLayout(platform::dao::Database& db);
// A log of the first layout moves to the present one, every row as it was (its number, values
// and hash): for the upgrade step. Nothing for a file without the log or with the present layout.
// Inside the caller's transaction. Throws DatabaseError.
void MoveToRowKeyLayout(platform::dao::Database& db);
// Whether the file's log declares its salt, digest and hash as text (the layout before they were
// kept as bytes). Throws DatabaseError.
bool HasHexDigestLayout(platform::dao::Database& db);
// A log of that layout moves to the present one, whose new rows keep the three as bytes: every
// row as it was, its number and values, its salt, digest and hash as the very hex text they are
// (the check reads both). For the upgrade step; nothing for a file without the log or with the
// present layout. Inside the caller's transaction. Throws DatabaseError.
void MoveToByteDigestLayout(platform::dao::Database& db);
// The table when the file lacks it, and its first row "Protokoll begonnen" when the log is empty:
// for a new file at its creation and for the upgrade step. Inside the caller's transaction.
void EnsureLog(platform::dao::Database& db, const std::string& user);

// The user the program's changes are logged under: the name the login handed over (the program
// reads it from the logged-in client's record, g_CurrentMandant.User, through ProgramUserName(),
// which the start-up sets as the source, so that a login as another user is followed). Empty while
// no source is set. SetCurrentUser sets a fixed name (tests, tools).
using UserSource = std::function<std::string()>;
void SetCurrentUserSource(UserSource source);
void SetCurrentUser(const std::string& user);
std::string CurrentUser();

// The reason the clerk gave for what is stored while the scope lives (a recalculation's): the month
// log takes it into each row it writes meanwhile. Scopes nest; the innermost holds.
class ReasonScope {
public:
    explicit ReasonScope(std::string reason);
    ~ReasonScope();
    ReasonScope(const ReasonScope&) = delete;
    ReasonScope& operator=(const ReasonScope&) = delete;

private:
    std::string m_previous;
};
std::string CurrentReason();

// While one lives, Append writes nothing: for benchmarks that weigh what the log costs against the
// same work without it. The program never makes one.
class OffForMeasurement {
public:
    OffForMeasurement();
    ~OffForMeasurement();
    OffForMeasurement(const OffForMeasurement&) = delete;
    OffForMeasurement& operator=(const OffForMeasurement&) = delete;
};
// Whether Append writes (no OffForMeasurement lives).
bool IsOn();

// The log's count and newest hash (64 hex digits; empty when the log is empty). In a whole log the
// count is the newest row's number.
struct Summary {
    std::int64_t count = 0;
    std::string newestHash;
    bool operator==(const Summary&) const = default;
};
// Throws DatabaseError.
Summary ReadSummary(platform::dao::Database& db);

// Where the count and newest hash are kept outside the client file. `publish` is called after each
// commit that carried log rows, with the client file's database and the log's summary as committed;
// it returns false when it could not keep them (the log itself stays committed). Process-wide; the
// program sets it after the login, tests may set and clear it.
using SummaryKeeper = std::function<bool(platform::dao::Database& db, const Summary& summary)>;
void SetSummaryKeeper(SummaryKeeper keeper);

// Where the count and newest hash of the client file's change log are noted outside it: the
// client's row in the administration database (the login library's ReadChangeLogNote and
// KeepChangeLogNote), or a test's stand-in.
struct Notes {
    // The note: nothing inside when none is kept yet; nothing at all when it cannot be read.
    std::function<std::optional<std::optional<Summary>>()> read;
    // Keeps `now` over `expected`: 1 kept, 0 another note is there by now, -1 failed.
    std::function<int(const std::optional<Summary>& expected, const Summary& now)> keep;
};

// After a commit that carried log rows: notes the log's summary `now`. Only forward: a note of more
// rows (another user's newer one) stays; a note whose row the log no longer holds with its hash stays
// too, so that the check finds what happened to the log instead of it being noted over. A note
// another user changed in between is read again once. False when the note could not be read or
// written: the log stays committed, the note lags behind until the next change notes it, and the
// check says so.
bool KeepSummary(platform::dao::Database& db, const Summary& now, const Notes& notes);

// "Extras > Änderungsprotokoll prüfen": walks the chain, compares it with the note and says what it
// found, in the clerk's words; a whole log's answer also says what the check cannot prove (both
// files replaced together by an older copy). `whole` tells whether every row fits.
std::string CheckWithNotesText(platform::dao::Database& db, const Notes& notes, bool* whole = nullptr);

// One row as stored.
struct Row {
    std::int64_t nr = 0;
    std::string time;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
    std::string user;
    std::string kind;
    std::string action;
    std::int32_t adrId = 0;
    std::optional<std::string> whose;  // nothing once blanked
    int jahr = 0, monat = 0;
    std::string field;
    std::optional<std::string> oldValue, newValue, reason;
    std::string salt, personalDigest, hash;  // hex, however the row keeps them
};
// Every row in order of number. Throws DatabaseError.
std::vector<Row> ReadRows(platform::dao::Database& db);
// The columns of a row as a list shows it: all but its salt, digest and hash, in this order.
inline constexpr const char* kListColumns =
    "Nr, Zeit, Benutzer, Art, Aktion, AdrId, Wessen, Jahr, Monat, Feld, Alt, Neu, Grund";
// The row of a statement whose first columns are kListColumns: salt, digest and hash left empty.
Row ListRowOf(const platform::dao::Statement& s);
// The rows `where` chooses, in order of number, each handed to `take` as it is read, so that no
// copy of the log is made; `take` returns false to stop. For a list: salt, digest and hash are left
// empty. `where` is a condition over the table's
// columns written by the program with ? marks (empty: every row), `values` are bound to the marks
// in order: nothing a user typed becomes SQL. Throws DatabaseError.
void ForEachRow(platform::dao::Database& db, const std::string& where, const std::vector<platform::dao::Value>& values,
                const std::function<bool(Row&&)>& take);

// The result of walking the chain.
struct CheckResult {
    bool whole = true;
    std::int64_t rows = 0;            // rows on file
    std::optional<Row> firstBad;      // the first row that does not fit (when whole is false and a row is to blame)
    std::string problem;              // why, in German; empty when whole
};
// Walks the chain: every row's number follows the one before it, its salt is one the program writes,
// its personal values match their digest (or were all removed, for an employee a removal's row
// after it names, or any employee's before a removal of the release that named nobody, and either
// way only for one the file shows removed: neither his master-data row nor his secret left), a
// removal's row names only employees the file shows removed, its hash is that of its contents and
// the hash before. Then compares
// the count and newest hash with `kept` (the summary kept outside), when given: fewer rows or
// another newest hash is found as a removal of the newest rows. Throws DatabaseError.
CheckResult Check(platform::dao::Database& db, const std::optional<Summary>& kept);
// Brings the digests of a log written before they were keyed by the employee's secret to such
// keys, inside the caller's transaction (the upgrade step). The rows' own chain decides, not the
// note kept outside: a log whose chain does not fit is left as it is, only its new rows keyed, and
// the check names its rows keyed by their salt alone. Otherwise every row is keyed (a blanked row,
// whose values are gone, gets a digest no guess reaches), the chain is recomputed and the room the
// old digests took is overwritten, also where the note is ahead of the log (a copy restored): that
// note stays as it was, so that the check names the rows missing. A note that names a row of the
// log as it was follows the chain (CatchUpNote): the file keeps which row it names and that row's
// new hash until it has. Nothing for a file without the log or whose rows are all keyed.
// Throws DatabaseError.
struct RekeyResult {
    bool rekeyed = false;     // the rows were keyed and the chain recomputed
    CheckResult leftAsItWas;  // not rekeyed for a chain that does not fit: the check's finding
};
RekeyResult RekeyDigests(platform::dao::Database& db);
// After the commit of the upgrade that recomputed the chain: a note that still names the row it
// followed with that row's hash of before moves to the log's present state; the file forgets the
// row once the note is past it. The next change (KeepSummary) and the check move it too. False when
// the note could not be read or written. The first form asks the NotesSource (true without one).
bool CatchUpNote(platform::dao::Database& db);
bool CatchUpNote(platform::dao::Database& db, const Notes& notes);
// The number of the first row keyed by its employee's secret: the rows before it keep the digest
// keyed by their salt alone. 1 when every row is keyed. Throws DatabaseError.
std::int64_t FirstKeyedRow(platform::dao::Database& db);

// Where the note of the open client file is kept, for a step that moves it with the chain
// (RekeyDigests). The program sets it after the login; tests may set and clear it.
using NotesSource = std::function<Notes()>;
void SetNotesSource(NotesSource source);

// A stored UTC time in the machine's local time, as the log shows it: "16.12.2026 08:58:34".
std::string LocalTimeText(const std::string& utc);
// The check's message for the clerk.
std::string CheckText(const CheckResult& result);

// The row a removal of personal values writes: it names the employee numbers it blanked, and
// nothing personal.
inline constexpr const char* kKindKeeping = "Aufbewahrung";
inline constexpr const char* kActionRemoved = "entfernt";
inline constexpr const char* kFieldRemovedNumbers = "Dienstnehmer-Nr.";
// The field of the removal's row that counts the employees removed. A removal of the release before
// the numbers were named wrote only this row, right after blanking: an employee's row without
// personal values before the newest such removal is taken for removed by it, as that release took it.
inline constexpr const char* kFieldRemovedCount = "Anzahl Dienstnehmer";

// Sets the personal values (whose, old, new, reason) of every row of employee adrId to NULL, leaving
// the digests and hashes as they are, so the chain stays whole, deletes his secret (the room it took
// overwritten), and appends one row by `user`
// (kKindKeeping, kActionRemoved, kFieldRemovedNumbers) whose new value names the employee numbers,
// "7, 12": the check takes a row without personal values for removed only where such a row after
// it names his number (or, before the newest removal that names nobody, is an employee's). For the
// removal after the keeping period; inside the caller's transaction.
// Returns the number of rows blanked. Throws DatabaseError.
std::int64_t BlankPersonalValues(platform::dao::Database& db, std::int32_t adrId, const std::string& user);
// The same for several employees at once, in as few passes over the log as it can.
std::int64_t BlankPersonalValues(platform::dao::Database& db, const std::set<std::int32_t>& adrIds,
                                 const std::string& user);

}  // namespace change_log
