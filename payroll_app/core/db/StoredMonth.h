#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <span>
#include <tuple>
#include <vector>

#include "payroll_app/core/calc/CalcSnapshot.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "platform/dao/Statement.h"

class CAbrRs;
class CErgRs;
class CTarvCalc;
struct StoredMonthLookups;

namespace platform::dao {
class Database;
}

// A month keeps what it was billed with: the calculator's fields after the month was computed,
// in column Ergebnisse of its Berechnungsergebnis row (see CalcSnapshot.h). The fields are
// numbered by the file's own dictionary, table Ergebnisfelder, which only ever grows: a number
// once given to a name keeps it, so a later program that adds or reorders fields reads every
// month written before.
namespace stored_results {
inline constexpr const char* kColumn = "Ergebnisse";
inline constexpr const char* kFieldTable = "Ergebnisfelder";
}  // namespace stored_results

// Gives the file the dictionary with every field of this program and, where the table is there,
// Berechnungsergebnis its column (a savepoint of its own inside a caller's transaction). Leaves
// what is there; every row is kept. Throws platform::dao::DatabaseError.
void AddStoredResultLayout(platform::dao::Database& db);

// The file's numbers of the calculator's fields, read once per connection.
struct ResultFieldNumbers {
    std::vector<std::uint32_t> numberOfField;  // by position in CalcFieldTable::Fields(); 0: none
    std::vector<int> fieldOfNumber;            // by number: the position, -1 for a name not known here
    bool complete = false;                     // every field of this program has its number
    // A number given to two names: no record of the file can be read right, nor written.
    bool damaged = false;
};

// The dictionary of the connection's file; read again while it lacks fields of this program.
// Throws platform::dao::DatabaseError.
std::shared_ptr<const ResultFieldNumbers> ReadResultFieldNumbers(platform::dao::Database& db);

// The bytes WriteStoredResults keeps for c's month fields, for a writer that puts them into the
// month's Berechnungsergebnis row with the row's other columns (one write instead of two). Inside
// the caller's transaction; throws platform::dao::DatabaseError, also when the file's dictionary is
// damaged. The record names c's employee and period: the caller's row must be that month's.
std::string StoredResultBytes(platform::dao::Database& db, const CTarvCalc& c);

// Keeps c's month fields in the month's Berechnungsergebnis row (which the caller has written in
// the same transaction). Throws platform::dao::DatabaseError, also for a c of another employee or
// period than the row's: a record is kept only with its own month.
void WriteStoredResults(platform::dao::Database& db, std::int32_t adrId, int jahr, int monat, const CTarvCalc& c);

// The columns of a Berechnungsergebnis row a kept record must agree with, for a read that brings the
// record with its row: "<alias>.Bruttobezug, <alias>.SV, ...", kKeptTotalsColumns of them.
inline constexpr int kKeptTotalsColumns = 6;
std::string KeptTotalsColumns(const std::string& alias);
// Those columns as a read brought them, from column `first` on.
calc_snapshot::MonthTotals KeptTotalsAt(platform::dao::Statement& read, int first);

// The record into c when it is the month's of `month`, the row it was read from: readable under the
// file's dictionary, every value one a computed month holds, the row's employee, year and month
// and the row's totals. Else false, with c as it was; names nothing (a reader names it).
bool TakeKeptRecord(std::span<const unsigned char> bytes, const ResultFieldNumbers& numbers,
                    const calc_snapshot::MonthOfRecord& month, CTarvCalc& c);

// Sets up stored months as they were billed: one reader for a run over many months (a list, a
// print of all payslips) reads the dictionary and prepares its statement once.
class StoredMonthReader {
public:
    explicit StoredMonthReader(CalculationRecords records);
    ~StoredMonthReader();
    StoredMonthReader(const StoredMonthReader&) = delete;
    StoredMonthReader& operator=(const StoredMonthReader&) = delete;

    // The month on `basis` into c, which the caller has reset: its inputs from the row as
    // LoadCalcFromRecords sets them (with the payslip texts of `result` when given), then its
    // results as stored. A month stored without them (there is none after the upgrade) is
    // computed. A month whose stored results cannot be read is named to the clerk once per
    // reader and then computed from its stored inputs.
    void Load(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c);
    void Load(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c, const StoredMonthLookups& known);

    // Only the stored results of the month over c's fields, whose inputs are set; false, with c
    // as it was, when the month has none that can be read (a damaged one is named as above). A
    // record is the month's only when it names the row's employee, year and month and has the
    // row's totals; any other is damaged.
    bool RestoreResults(std::int32_t adrId, int jahr, int monat, CTarvCalc& c);

    // The month's inputs from its row into c (LoadCalcFromRecords); a damaged one is left out and
    // the month named to the clerk once per reader.
    void LoadInputs(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c, const StoredMonthLookups* known = nullptr);
    // Only the client SV group's rates the month kept, handed to c (whose results were restored:
    // the rates are kept beside them); damaged ones are named as above and not handed.
    void HandSvGruppe(const CAbrRs& basis, CTarvCalc& c);

private:
    enum class Found { Restored, None, Damaged };
    Found Restore(std::int32_t adrId, int jahr, int monat, CTarvCalc& c);
    void TellDamaged(std::int32_t adrId, int jahr, int monat);
    void TellDamagedInputs(std::int32_t adrId, int jahr, int monat, unsigned parts);
    std::string EmployeeName(std::int32_t adrId);

    CalculationRecords m_records;
    std::shared_ptr<const ResultFieldNumbers> m_numbers;
    std::optional<platform::dao::Statement> m_read;
    std::uint64_t m_connection = 0;
    bool m_failed = false;  // the file could not be read: told once, every month then computed
    bool m_toldDictionary = false;
    std::set<std::tuple<std::int32_t, int, int>> m_told;
    std::set<std::tuple<std::int32_t, int, int>> m_toldInputs;
};

// One month, for a caller that shows one: a reader of its own.
void LoadStoredMonth(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c, CalculationRecords& records);

// The text that names a month whose stored results cannot be read.
std::string DamagedStoredMonthText(const std::string& employee, int jahr, int monat);
// The text that names a month whose kept inputs (StoredInputPart bits) are damaged.
std::string DamagedMonthInputsText(const std::string& employee, int jahr, int monat, unsigned parts);
// The same for inputs named in words, as "das Feld Bezug" for a column of the month's row.
std::string DamagedMonthInputsText(const std::string& employee, int jahr, int monat, const std::string& named);
// The text that names a file whose dictionary of the kept results gives a number to two names.
std::string DamagedResultFieldsText();

