#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/db/RecordChangeLog.h"

class CAbrRs;
namespace platform::dao {
class Database;
}

// The parts of an employee's month a clerk enters on pages of their own, each a kind of record of
// the change log: the severance and the holiday compensation (the month's Abfertigung row), the
// notice settlement and the additions to the SV bases (columns of its Berechnungsbasis row). A
// part whose columns hold nothing counts as no record: setting one is "angelegt", clearing it
// "gelöscht", changing it one row per field that changed. The month's other columns are the
// month's own log.
namespace month_parts_log {

// The kind of record a column of the table belongs to; empty for none of these parts.
std::string KindOfColumn(const std::string& table, const std::string& column);

// The log entries "gelöscht" of the parts one row of `table` (Abfertigung or Berechnungsbasis)
// holds, one entry per part there, each with every field the part held as its old value: for a
// delete that removes the rows themselves, not a store that clears a part. `whose`, jahr and monat
// name the entry's employee and period. No entry for a part the row does not hold.
std::vector<change_log::Entry> DeletedParts(const std::string& table, const record_log::Row& row, std::int32_t adrId,
                                            const std::string& whose, int jahr, int monat);

// The parts of one month for the length of its store: read as the file holds them when made,
// and logged by Finish against what the file holds then. Inside the store's transaction; both
// throw platform::dao::DatabaseError.
class MonthPartsWrite {
public:
    // basisOnFile false: the caller knows the month has no basis row yet, so it is not read.
    // severanceWritten false: the caller neither writes nor deletes the month's severance row, so
    // its parts stay as they are and are neither read nor logged.
    MonthPartsWrite(platform::dao::Database& db, std::int32_t adrId, int jahr, int monat, bool basisOnFile = true,
                    bool severanceWritten = true);
    void Finish();
    // The same after a store that wrote the month's basis row from `written`: a month that had no
    // basis row before and whose parts `written` leaves blank gains no part, so its row is not read
    // back; otherwise as Finish().
    void Finish(const CAbrRs& written);

private:
    struct Rows {
        std::optional<record_log::Row> severance;  // the Abfertigung row
        std::optional<record_log::Row> basis;      // the parts' columns of the Berechnungsbasis row
    };
    Rows Read(bool basisOnFile) const;
    void Log(const Rows& after);

    platform::dao::Database& m_db;
    std::int32_t m_adrId;
    int m_jahr, m_monat;
    bool m_severanceWritten;
    bool m_basisOnFile;
    Rows m_before;
};

}  // namespace month_parts_log
