/*
 * Keeps a calculated month as one encoded record in its result row and gives it back later without
 * computing it again. A dictionary table maps numbers to calculator field names; records are
 * encoded and decoded through it, so the layout and the dictionary must be in place before a
 * record is written. Dictionary, write statement and column check are cached per connection and
 * shared by the writing and the reading side. On reading, the inputs are loaded first, then the
 * record is laid over them; a month with no usable record is computed from its inputs, and damage
 * is told to the user.
 */
#include "payroll_app/core/db/StoredMonth.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <strings.h>
#include <unordered_map>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "payroll_app/core/calc/CalcSnapshot.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonthInputs.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"
#include "shared/db/ShowDaoError.h"

using platform::dao::Database;
using platform::dao::Statement;
using platform::dao::Value;

namespace {

std::string Quoted(const char* name) { return platform::dao::quotedName(name); }

// Compared without regard to case, as SQLite itself treats column names: a column spelled
// otherwise would still make ADD COLUMN fail as a duplicate.
bool HasColumn(Database& db, const char* table, const char* column) {
    const std::vector<std::string> names = db.columnNames(table);
    return std::any_of(names.begin(), names.end(),
                       [column](const std::string& name) { return strcasecmp(name.c_str(), column) == 0; });
}

// Builds both directions of the dictionary: numberOfField for encoding (0: the field has no number
// yet) and fieldOfNumber for decoding (-1: no field of this program has that number).
std::shared_ptr<ResultFieldNumbers> ReadDictionary(Database& db) {
    auto numbers = std::make_shared<ResultFieldNumbers>();
    const auto fields = CalcFieldTable::Fields();
    numbers->numberOfField.assign(fields.size(), 0);
    // Without the table the result is neither complete nor damaged, which is what makes
    // StoredResultBytes create the layout.
    if (!db.hasTable(stored_results::kFieldTable)) return numbers;
    // The names this program knows, by name once per read of the dictionary, never per month.
    std::unordered_map<std::string_view, int> positions;
    for (std::size_t k = 0; k < fields.size(); ++k) positions.emplace(fields[k].name, static_cast<int>(k));
    // The number becomes a vector index below, so the range keeps out negative values and bounds
    // how far fieldOfNumber can grow.
    Statement read = db.prepare("SELECT Nr, Name FROM " + Quoted(stored_results::kFieldTable) + " WHERE Nr BETWEEN 1 AND " +
                                std::to_string(calc_snapshot::kMaxNumber));
    std::size_t known = 0;
    // Each number's name as met first: a number met again with another name makes every record
    // ambiguous (a table made without its keys can hold that).
    std::unordered_map<std::uint32_t, std::string> names;
    while (read.step()) {
        const auto number = static_cast<std::uint32_t>(read.columnInt64(0));
        const std::string name = read.columnText(1);
        if (const auto [met, first] = names.emplace(number, name); !first && met->second != name) numbers->damaged = true;
        // Grown on demand, with gaps marked as unknown: if 7 is the first number read, the vector
        // gets 8 entries and 0 to 6 hold -1.
        if (numbers->fieldOfNumber.size() <= number) numbers->fieldOfNumber.resize(number + 1, -1);
        const auto found = positions.find(name);
        // A name this program does not have keeps its -1 and counts neither for nor against
        // completeness.
        if (found == positions.end()) continue;
        numbers->fieldOfNumber[number] = found->second;
        // Counts fields, not rows: a name listed under two numbers raises the count once, so it
        // cannot stand in for a missing field. The number read last is the one used for encoding,
        // while both numbers decode to the field.
        if (numbers->numberOfField[static_cast<std::size_t>(found->second)] == 0) ++known;
        numbers->numberOfField[static_cast<std::size_t>(found->second)] = number;
    }
    numbers->complete = known == fields.size();
    return numbers;
}

// What a connection has read once: the dictionary (once it holds every field of this program, it
// cannot change for it: numbers are never given again) and the statement that writes a month.
struct ConnectionCache {
    // Shared, so that a reader holding the dictionary keeps it whatever happens to this entry.
    std::shared_ptr<const ResultFieldNumbers> numbers;
    std::optional<Statement> write;
    bool hasColumn = false;  // once seen: a column is never taken away
};

std::map<std::uint64_t, ConnectionCache>& Caches() {
    static std::map<std::uint64_t, ConnectionCache> caches;
    return caches;
}

// References into the map stay valid when other connections are added, so a caller may hold the
// result while further entries appear.
ConnectionCache& CacheOf(Database& db) {
    auto& caches = Caches();
    const std::uint64_t key = db.connectionNumber();
    auto found = caches.find(key);
    if (found != caches.end()) return found->second;
    // A connection closed since is never asked again: its statements are finalized.
    std::erase_if(caches, [](const auto& entry) { return entry.second.write && !entry.second.write->isValid(); });
    // A connection met for the first time gets an empty entry, which its users fill as they need
    // it.
    return caches[key];
}

// Indexed with the month minus one; callers check the range 1 to 12 first.
const char* const kMonthNames[] = {"Jänner", "Februar", "März",      "April",   "Mai",      "Juni",
                                   "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

}  // namespace

// May be run again on a file that already has the layout: each step first looks at what is there.
// Table, names and column come in one transaction, so an error on the way leaves none of them half
// done.
void AddStoredResultLayout(Database& db) {
    platform::dao::Transaction transaction(db);
    db.execute("CREATE TABLE IF NOT EXISTS " + Quoted(stored_results::kFieldTable) +
               " (Nr INTEGER PRIMARY KEY, Name TEXT NOT NULL UNIQUE)");
    // Read after the CREATE and inside the transaction, so that the names found missing are still
    // missing when they are inserted.
    const std::shared_ptr<ResultFieldNumbers> numbers = ReadDictionary(db);
    if (!numbers->complete) {
        // In table order, so that a new file numbers the fields as the table lists them.
        Statement add = db.prepare("INSERT INTO " + Quoted(stored_results::kFieldTable) + " (Name) VALUES (?)");
        const auto fields = CalcFieldTable::Fields();
        for (std::size_t k = 0; k < fields.size(); ++k) {
            // A field that has a number keeps it, since stored records refer to fields by number.
            // The others are inserted without Nr, and SQLite assigns the next one: with 120 as the
            // largest number on file, the first new name gets 121.
            if (numbers->numberOfField[k] != 0) continue;
            add.reset();
            add.bind(1, Value(std::string(fields[k].name)));
            add.execute();
        }
    }
    // Result rows already on file get NULL in the new column, which Restore takes as a month
    // without a record.
    if (db.hasTable(CErgRs::kTableName) && !HasColumn(db, CErgRs::kTableName, stored_results::kColumn)) {
        db.execute("ALTER TABLE " + Quoted(CErgRs::kTableName) + " ADD COLUMN " + Quoted(stored_results::kColumn) +
                   " BLOB");
    }
    transaction.commit();
}

// The dictionary as cached for the connection, or read afresh. The result may be incomplete, so a
// caller that encodes has to check that first.
std::shared_ptr<const ResultFieldNumbers> ReadResultFieldNumbers(Database& db) {
    ConnectionCache& cache = CacheOf(db);
    if (cache.numbers && cache.numbers->complete) return cache.numbers;
    std::shared_ptr<const ResultFieldNumbers> numbers = ReadDictionary(db);
    // Kept only once complete: until then another user's start-up may still add this program's names.
    if (numbers->complete) cache.numbers = numbers;
    return numbers;
}

// Encodes the month without writing it, so that StoreCalculation can hand the bytes to the result
// row's own write. Throws DatabaseError on failure, which the store turns into a failed write.
std::string StoredResultBytes(Database& db, const CTarvCalc& c) {
    std::shared_ptr<const ResultFieldNumbers> numbers = ReadResultFieldNumbers(db);
    if (!numbers->complete) {
        // A file whose start-up check could not give the names: given here, in the store's own
        // transaction, so that they go back with it when it fails.
        AddStoredResultLayout(db);
        // Read straight from the table, so that this call puts nothing in the cache while the
        // names just given can still be rolled back.
        numbers = ReadDictionary(db);
    }
    // With one number standing for two fields a record could not be read back unambiguously, so
    // none is written.
    if (numbers->damaged) throw platform::dao::DatabaseError(1, DamagedResultFieldsText(), db.file().string());
    return calc_snapshot::Encode(c, numbers->numberOfField);
}

// Puts the record into a result row that already exists; it updates and never inserts, so the row
// has to be written first.
void WriteStoredResults(Database& db, std::int32_t adrId, int jahr, int monat, const CTarvCalc& c) {
    // The record is encoded from c but addressed by the parameters; a mismatch would put one
    // month's results into another month's row.
    if (c.AdrId != adrId || c.Jahr != jahr || c.Monat != monat) {
        throw platform::dao::DatabaseError(1, "Die Ergebnisse der Abrechnung gehören zu einem anderen Monat.",
                                           db.file().string());
    }
    const std::string bytes = StoredResultBytes(db, c);
    ConnectionCache& cache = CacheOf(db);
    if (!cache.write || !cache.write->isValid()) {
        cache.write.emplace(db.prepare("UPDATE " + Quoted(CErgRs::kTableName) + " SET " +
                                       Quoted(stored_results::kColumn) + " = ? WHERE AdrId = ? AND Jahr = ? AND Monat = ?"));
    }
    Statement& write = *cache.write;
    // SQLite refuses new bindings on a statement that has been stepped and not reset, and an
    // earlier execution may have ended in an error.
    write.reset();
    write.bindBlob(1, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    write.bind(2, Value(std::int64_t{adrId}));
    write.bind(3, Value(std::int64_t{jahr}));
    write.bind(4, Value(std::int64_t{monat}));
    write.execute();
    // The statement stays in the cache after bytes is gone, so the record is not left bound to it.
    write.clearBindings();
    // SQLite counts matched rows even when the value stays the same, so 0 means that the result
    // row is missing and more than 1 that the period has several.
    if (db.changes() != 1) {
        throw platform::dao::DatabaseError(1, "Die Ergebnisse der Abrechnung konnten nicht gespeichert werden.",
                                           db.file().string());
    }
}

// The select list for KeptTotalsAt, which reads by position: names here and pointers there must
// keep the same order and number. For the alias e the list starts with e.Bruttobezug, e.SV, each
// column name quoted.
std::string KeptTotalsColumns(const std::string& alias) {
    std::string columns;
    for (const char* name : {"Bruttobezug", "SV", "LSt", "Abzuegegesamt", "Aufwandentschaedigung", "Nettobezug"}) {
        columns += (columns.empty() ? "" : ", ") + alias + "." + Quoted(name);
    }
    return columns;
}

// The parameter first is the index of Bruttobezug in the caller's select list; Restore passes 1
// because the record itself is column 0.
calc_snapshot::MonthTotals KeptTotalsAt(Statement& read, int first) {
    calc_snapshot::MonthTotals totals;
    double* const columns[kKeptTotalsColumns] = {&totals.bruttobezug,   &totals.sv,
                                                 &totals.lst,           &totals.abzuegegesamt,
                                                 &totals.aufwandentschaedigung, &totals.nettobezug};
    for (int k = 0; k < kKeptTotalsColumns; ++k) *columns[k] = read.columnDouble(first + k);
    return totals;
}

// A damaged dictionary is turned down before decoding, as its numbers could put values into the
// wrong fields.
bool TakeKeptRecord(std::span<const unsigned char> bytes, const ResultFieldNumbers& numbers,
                    const calc_snapshot::MonthOfRecord& month, CTarvCalc& c) {
    return !numbers.damaged && calc_snapshot::Decode(bytes, numbers.fieldOfNumber, month, c);
}

StoredMonthReader::StoredMonthReader(CalculationRecords records) : m_records(records) {}

StoredMonthReader::~StoredMonthReader() = default;

// Restored means that c holds the record's results, Damaged that a record is there but was not
// accepted, None that there is nothing to take or the file could not be read. After the last two
// the caller has to compute the month.
StoredMonthReader::Found StoredMonthReader::Restore(std::int32_t adrId, int jahr, int monat, CTarvCalc& c) {
    Database& db = m_records.db.GetDatabase();
    // A reader a view keeps outlives a close of the file: it starts again on the next connection.
    if (m_connection != db.connectionNumber()) {
        m_connection = db.connectionNumber();
        m_read.reset();
        m_numbers.reset();
        m_failed = false;
    }
    // After a database error or a missing column this reader stops asking until the connection
    // changes, so a run over many months shows one error box instead of one per month.
    if (m_failed) return Found::None;
    try {
        if (!m_read || !m_read->isValid()) {
            ConnectionCache& cache = CacheOf(db);
            // Only a column that was found is remembered for the connection; a missing one is
            // looked for again by the next reader.
            if (!cache.hasColumn) cache.hasColumn = HasColumn(db, CErgRs::kTableName, stored_results::kColumn);
            if (!cache.hasColumn) {
                m_failed = true;
                return Found::None;
            }
            // Taken together with the statement and used for as long as that stays valid, so the
            // dictionary is not looked up for each month.
            m_numbers = ReadResultFieldNumbers(db);
            m_read.emplace(db.prepare("SELECT e." + Quoted(stored_results::kColumn) + ", " + KeptTotalsColumns("e") +
                                      " FROM " + Quoted(CErgRs::kTableName) +
                                      " AS e WHERE e.AdrId = ? AND e.Jahr = ? AND e.Monat = ?"));
        }
        Statement& read = *m_read;
        read.reset();
        read.bind(1, Value(std::int64_t{adrId}));
        read.bind(2, Value(std::int64_t{jahr}));
        read.bind(3, Value(std::int64_t{monat}));
        Found found = Found::None;
        if (read.step() && !read.columnIsNull(0)) {
            if (m_numbers->damaged) {
                // No record of the file reads right: told once for the file, every month computed.
                read.reset();
                if (!m_toldDictionary) {
                    m_toldDictionary = true;
                    platform::ui::showMessage(DamagedResultFieldsText(),
                                              platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
                }
                return Found::None;
            }
            // The row's own totals go along, so that the record is held against the row it lies in
            // and not just against employee and period.
            const calc_snapshot::MonthOfRecord month{adrId, jahr, monat, KeptTotalsAt(read, 1)};
            // Decoded while the statement still stands on its row; the reset below gives that row
            // up.
            found = TakeKeptRecord(read.columnBlob(0), *m_numbers, month, c) ? Found::Restored : Found::Damaged;
        }
        read.reset();
        return found;
    } catch (const platform::dao::DatabaseError& error) {
        m_failed = true;
        ShowDaoError(error);
        return Found::None;
    }
}

std::string DamagedStoredMonthText(const std::string& employee, int jahr, int monat) {
    const char* month = monat >= 1 && monat <= 12 ? kMonthNames[monat - 1] : "";
    return std::string("Die gespeicherten Ergebnisse der Abrechnung ") + month + " " + std::to_string(jahr) + " von " +
           employee +
           " sind beschädigt.\nDer Monat wird aus seinen gespeicherten Eingaben neu berechnet; die Beträge können "
           "von den abgerechneten abweichen.";
}

// Turns the bit mask into a list of phrases: with the bits kStoredKinder and kStoredSvGruppe set,
// the text names the children and the SV group rates, separated by a comma.
std::string DamagedMonthInputsText(const std::string& employee, int jahr, int monat, unsigned parts) {
    std::string named;
    const std::pair<unsigned, const char*> kParts[] = {
        {kStoredKinder, "die Kinder des Familienbonus Plus"},
        {kStoredPraemien, "die steuerfreien Prämien der Vormonate"},
        {kStoredLandarbeiter, "der Landarbeiterfreibetrag"},
        {kStoredAlterspensionPV, "die PV-Übernahme der Alterspension"},
        {kStoredSvGruppe, "die Sätze der SV-Gruppe"},
    };
    for (const auto& [bit, text] : kParts) {
        if ((parts & bit) != 0) named += std::string(named.empty() ? "" : ", ") + text;
    }
    return DamagedMonthInputsText(employee, jahr, monat, named);
}

std::string DamagedMonthInputsText(const std::string& employee, int jahr, int monat, const std::string& named) {
    // A month outside 1 to 12 leaves the name empty instead of reading past the table.
    const char* month = monat >= 1 && monat <= 12 ? kMonthNames[monat - 1] : "";
    return std::string("Die gespeicherten Eingaben der Abrechnung ") + month + " " + std::to_string(jahr) + " von " +
           employee + " sind beschädigt (" + named +
           ").\nSie werden nicht verwendet; die Beträge können von den abgerechneten abweichen.";
}

std::string DamagedResultFieldsText() {
    return "Die Feldliste der gespeicherten Ergebnisse (Tabelle Ergebnisfelder) ist beschädigt: eine Nummer steht "
           "für zwei Felder.\nJeder Monat wird aus seinen gespeicherten Eingaben neu berechnet; die Beträge können "
           "von den abgerechneten abweichen.";
}

// The name is for messages only, so a failed read or a missing employee is no error: the text then
// says, for example, "Dienstnehmer 17".
std::string StoredMonthReader::EmployeeName(std::int32_t adrId) {
    std::string name = "Dienstnehmer " + std::to_string(adrId);
    try {
        Statement read = m_records.db.GetDatabase().prepare("SELECT Suchname FROM " + Quoted(CAdrRs::kTableName) +
                                                            " WHERE Id = ?");
        read.bind(1, Value(std::int64_t{adrId}));
        if (read.step()) name = read.columnText(0);
    } catch (const platform::dao::DatabaseError&) {
        // The number names him then.
    }
    return name;
}

void StoredMonthReader::TellDamaged(std::int32_t adrId, int jahr, int monat) {
    // The insert is also the test: it fails for a month already told, so each month is reported
    // once per reader, however often a view loads it.
    if (!m_told.emplace(adrId, jahr, monat).second) return;
    platform::ui::showMessage(DamagedStoredMonthText(EmployeeName(adrId), jahr, monat),
                              platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
}

void StoredMonthReader::TellDamagedInputs(std::int32_t adrId, int jahr, int monat, unsigned parts) {
    // Undamaged inputs leave before the insert; otherwise the month would count as told and later
    // damage would go unreported. HandSvGruppe shares this set, so a month it has reported is not
    // reported again by LoadInputs.
    if (parts == 0 || !m_toldInputs.emplace(adrId, jahr, monat).second) return;
    platform::ui::showMessage(DamagedMonthInputsText(EmployeeName(adrId), jahr, monat, parts),
                              platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
}

// Loads the inputs and reports the damaged ones; loading goes on either way. Lookups the caller
// already has are passed on through known, where null means none.
void StoredMonthReader::LoadInputs(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c,
                                   const StoredMonthLookups* known) {
    const unsigned damaged = known != nullptr ? LoadCalcFromRecords(basis, result, c, m_records, *known)
                                              : LoadCalcFromRecords(basis, result, c, m_records);
    TellDamagedInputs(basis.AdrId, basis.Jahr, basis.Monat, damaged);
}

// Hands over the group as parsed from the basis row, even when its text is damaged; the flag is
// read before the group is moved out.
void StoredMonthReader::HandSvGruppe(const CAbrRs& basis, CTarvCalc& c) {
    StoredSvGruppe kept = SvGruppeOfStoredText(basis.SvGruppe);
    if (kept.damaged) TellDamagedInputs(basis.AdrId, basis.Jahr, basis.Monat, kStoredSvGruppe);
    c.SetUserSvSymbol(std::move(kept.gruppe));
}

// False covers both a missing and a damaged record; only the damaged one is told.
bool StoredMonthReader::RestoreResults(std::int32_t adrId, int jahr, int monat, CTarvCalc& c) {
    const Found found = Restore(adrId, jahr, monat, c);
    if (found == Found::Damaged) TellDamaged(adrId, jahr, monat);
    return found == Found::Restored;
}

// Inputs come first, because CalcMonat works from them when no record can be taken, and a record
// restored before them could be overwritten by the load.
void StoredMonthReader::Load(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c) {
    LoadInputs(basis, result, c);
    if (!RestoreResults(basis.AdrId, basis.Jahr, basis.Monat, c)) c.CalcMonat();
}

void StoredMonthReader::Load(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c, const StoredMonthLookups& known) {
    LoadInputs(basis, result, c, &known);
    if (!RestoreResults(basis.AdrId, basis.Jahr, basis.Monat, c)) c.CalcMonat();
}

// For a single month. The reader lives for this call only, so its prepared statement and its
// memory of what was told end with it; a loop over months should keep one StoredMonthReader
// instead.
void LoadStoredMonth(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c, CalculationRecords& records) {
    StoredMonthReader reader(records);
    reader.Load(basis, result, c);
}
