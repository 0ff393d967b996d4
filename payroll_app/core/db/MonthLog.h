#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/dao/Value.h"

namespace platform::dao {
class Database;
}

// The change log's rows of a computed month (kind "Monat"): its Berechnungsbasis inputs and its
// Berechnungsergebnis as they were on file before a store, against what the store wrote.
class MonthLog {
public:
    // The month's rows as the file holds them now, before the store writes: inside the store's
    // transaction, so that what another user wrote before is the "before". mayBeOnFile false: the
    // caller found no basis row of the month in this transaction, so the month is new and not read
    // again. whose: the employee's search name as the caller read it in this very transaction;
    // nothing: the log reads it when it writes. Throws DatabaseError.
    MonthLog(platform::dao::Database& db, std::int32_t adrId, int jahr, int monat, bool mayBeOnFile = true,
             const std::string* whose = nullptr);

    // After the store wrote the month, in its transaction: a month that was not on file gets one row
    // "angelegt" with its gross, SV, wage tax and net; one that was gets one row per field that
    // changed ("geändert", or "aufgerollt" for a recalculation, with the clerk's reason from
    // change_log::ReasonScope). Nothing when nothing changed. Throws DatabaseError.
    void Append(platform::dao::Database& db, const std::string& user, bool recalculation) const;
    // The same for a store that has the month's four figures at hand (its result row as written):
    // a new month is then logged without reading them back.
    struct Figures {
        double gross = 0, sv = 0, wageTax = 0, net = 0;
    };
    void Append(platform::dao::Database& db, const std::string& user, bool recalculation, const Figures& written) const;

    // Whether the month's basis row was on file when made (false too while the log is off).
    bool OnFile() const { return m_found; }

    // The columns of a row by name, for a table of the month.
    using Columns = std::map<std::string, platform::dao::Value>;

private:
    std::int32_t m_adrId;
    int m_jahr;
    int m_monat;
    bool m_found = false;
    const std::string* m_whose = nullptr;
    Columns m_before;
};

// The row "gelöscht" of a month about to be deleted, in the delete's transaction; nothing when the
// file holds no such month. Throws DatabaseError.
void LogMonthDeleted(platform::dao::Database& db, const std::string& user, std::int32_t adrId, int jahr, int monat);

// A stored value as the log shows it: amounts with a decimal comma and dots between thousands.
std::string LogValueText(const platform::dao::Value& value);
