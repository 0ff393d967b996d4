#include "payroll_app/core/db/MonthPartsLog.h"

#include <array>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <string_view>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CachedStatements.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"

namespace month_parts_log {

using platform::dao::Statement;
using platform::dao::Value;

namespace {

// The columns of the month's basis row that hold the notice settlement and the additions.
constexpr std::array<const char*, 5> kNoticeColumns{"BPTage", "BPKueent", "BPKueentszanteil", "BPLStbisher",
                                                   "BPLStbgbisher"};
constexpr std::array<const char*, 9> kAdditionColumns{"Trinkgeldpauschale", "Zukunftssicherung", "Altersteilzeit",
                                                     "AvBemessung",        "AvBemessungSz",     "eCardAnzahl",
                                                     "eCardBetrag",        "N80Anzahl",         "N80Betrag"};

CachedStatements& Cache() {
    static CachedStatements cache;
    return cache;
}
enum Slot : std::size_t { kSeveranceRow, kBasisRow };

// The period's row of a table, the first by Id as the set finds it; `columns` empty: every column.
// Prepared once per connection: it runs twice for every month stored.
std::string PeriodSql(const std::string& columns, const char* table) {
    return "SELECT " + columns + " FROM " + platform::dao::quotedName(table) +
           " WHERE AdrId = ? AND Jahr = ? AND Monat = ? ORDER BY Id LIMIT 1";
}

const std::string& BasisColumns();

std::optional<record_log::Row> PeriodRow(platform::dao::Database& db, Slot slot, std::int32_t adrId, int jahr,
                                         int monat) {
    // The texts are made once.
    static const std::string sql[] = {PeriodSql("*", CAbfRs::kTableName),
                                      PeriodSql(BasisColumns(), CAbrRs::kTableName)};
    Statement& read = Cache().Get(db, slot, sql[slot]);
    read.bindInt64(1, adrId);
    read.bindInt64(2, jahr);
    read.bindInt64(3, monat);
    if (!read.step()) {
        read.reset();
        return std::nullopt;
    }
    record_log::Row row;
    for (int c = 0; c < read.columnCount(); ++c) row.emplace_back(read.columnName(c), read.columnValue(c));
    read.reset();  // no read left open between stores
    return row;
}

const std::string& BasisColumns() {
    static const std::string list = [] {
        std::string text;
        for (const char* c : kNoticeColumns) text += (text.empty() ? "" : ", ") + platform::dao::quotedName(c);
        for (const char* c : kAdditionColumns) text += ", " + platform::dao::quotedName(c);
        return text;
    }();
    return list;
}

// The columns whose value makes a part present: its amounts, not the dates and switches a row
// carries for every part (a severance row holds the holiday compensation's dates too). None
// listed: any column of the part.
// Column names compare without regard to case, as the database compares them (older files
// spell some of them otherwise).
bool SameName(std::string_view name, const char* other) {
    const std::size_t n = std::strlen(other);
    return name.size() == n && strncasecmp(name.data(), other, n) == 0;
}

bool StartsWith(std::string_view name, const char* head) {
    const std::size_t n = std::strlen(head);
    return name.size() >= n && strncasecmp(name.data(), head, n) == 0;
}

template <std::size_t N>
bool OneOf(std::string_view name, const std::array<const char*, N>& names) {
    for (const char* other : names) {
        if (SameName(name, other)) return true;
    }
    return false;
}

bool MakesPresent(const std::string& kind, const std::string& column) {
    static const std::array<const char*, 2> severance{"GesAbfertigung", "FrwAbfertigung"};
    static const std::array<const char*, 3> holiday{"UAUEBrutto1Bezug", "UAUEBrutto2Bezug", "UAUEdavonSZ"};
    static const std::array<const char*, 2> notice{"BPKueent", "BPKueentszanteil"};
    if (kind == record_log::kSeverance) return OneOf(column, severance);
    if (kind == record_log::kHolidayCompensation) return OneOf(column, holiday);
    if (kind == record_log::kNoticeSettlement) return OneOf(column, notice);
    return true;
}

// The kind of each column of a row, worked out once for all the kinds asked of it, and again only
// when the table's columns are others than the last time.
std::vector<std::string> KindsOf(const std::optional<record_log::Row>& row, const std::string& table) {
    if (!row) return {};
    struct Known {
        std::vector<std::string> columns, kinds;
    };
    static std::map<std::string, Known> known;
    Known& k = known[table];
    bool same = k.columns.size() == row->size();
    for (std::size_t i = 0; same && i < row->size(); ++i) same = k.columns[i] == (*row)[i].first;
    if (!same) {
        k.columns.clear();
        k.kinds.clear();
        for (const auto& column : *row) {
            k.columns.push_back(column.first);
            k.kinds.push_back(KindOfColumn(table, column.first));
        }
    }
    return k.kinds;
}

// The columns of one kind; nothing when the part is not there. `kinds`: KindsOf the row.
std::optional<record_log::Row> PartOf(const std::optional<record_log::Row>& row,
                                      const std::vector<std::string>& kinds, const std::string& kind) {
    if (!row) return std::nullopt;
    bool present = false;
    for (std::size_t i = 0; i < row->size() && !present; ++i) {
        const auto& [column, value] = (*row)[i];
        present = kinds[i] == kind && MakesPresent(kind, column) && !record_log::IsBlank(value);
    }
    if (!present) return std::nullopt;
    record_log::Row part;
    for (std::size_t i = 0; i < row->size(); ++i) {
        if (kinds[i] == kind) part.push_back((*row)[i]);
    }
    return part;
}

}  // namespace

std::string KindOfColumn(const std::string& table, const std::string& column) {
    if (table == CAbfRs::kTableName) {
        for (const char* key : {"id", "adrid", "version", "jahr", "monat"}) {
            if (SameName(column, key)) return {};
        }
        if (StartsWith(column, "uaue") || StartsWith(column, "ueue")) return record_log::kHolidayCompensation;
        return record_log::kSeverance;
    }
    if (table == CAbrRs::kTableName) {
        if (OneOf(column, kNoticeColumns)) return record_log::kNoticeSettlement;
        if (OneOf(column, kAdditionColumns)) return record_log::kAddition;
    }
    return {};
}

std::vector<change_log::Entry> DeletedParts(const std::string& table, const record_log::Row& row, std::int32_t adrId,
                                            const std::string& whose, int jahr, int monat) {
    std::vector<change_log::Entry> entries;
    const std::optional<record_log::Row> whole = row;
    const std::vector<std::string> kinds = KindsOf(whole, table);
    for (const char* kind : {record_log::kSeverance, record_log::kHolidayCompensation, record_log::kNoticeSettlement,
                             record_log::kAddition}) {
        const std::optional<record_log::Row> part = PartOf(whole, kinds, kind);
        if (!part) continue;
        entries.push_back(record_log::RowDeleted(kind, adrId, whose, jahr, monat, *part));
    }
    return entries;
}

MonthPartsWrite::MonthPartsWrite(platform::dao::Database& db, std::int32_t adrId, int jahr, int monat,
                                 bool basisOnFile, bool severanceWritten)
    : m_db(db),
      m_adrId(adrId),
      m_jahr(jahr),
      m_monat(monat),
      m_severanceWritten(severanceWritten),
      m_basisOnFile(basisOnFile) {
    // Read only for the log: without it there is nothing to compare.
    if (change_log::IsOn()) m_before = Read(basisOnFile);
}

MonthPartsWrite::Rows MonthPartsWrite::Read(bool basisOnFile) const {
    Rows rows;
    if (m_severanceWritten) {
        rows.severance = PeriodRow(m_db, kSeveranceRow, m_adrId, m_jahr, m_monat);
    }
    if (basisOnFile) {
        rows.basis = PeriodRow(m_db, kBasisRow, m_adrId, m_jahr, m_monat);
    }
    return rows;
}

namespace {

// Whether the basis row as written leaves every column of the notice settlement and the additions
// blank (zero): then it holds none of these parts, whatever the column's type on file.
bool PartsBlank(const CAbrRs& b) {
    static_assert(kNoticeColumns.size() + kAdditionColumns.size() == 14, "every part's column is asked below");
    return b.BPTage == 0 && b.BPKueent == 0 && b.BPKueentszanteil == 0 && b.BPLStbisher == 0 &&
           b.BPLStbgbisher == 0 && b.Trinkgeldpauschale == 0 && b.Zukunftssicherung == 0 && b.Altersteilzeit == 0 &&
           b.AvBemessung == 0 && b.AvBemessungSz == 0 && b.eCardAnzahl == 0 && b.eCardBetrag == 0 &&
           b.N80Anzahl == 0 && b.N80Betrag == 0;
}

}  // namespace

void MonthPartsWrite::Finish(const CAbrRs& written) {
    if (!change_log::IsOn()) return;
    if (m_basisOnFile || !PartsBlank(written)) {
        Finish();
        return;
    }
    // A new month without these parts: only the severance row can hold one.
    Rows after;
    if (m_severanceWritten) after.severance = PeriodRow(m_db, kSeveranceRow, m_adrId, m_jahr, m_monat);
    Log(after);
}

void MonthPartsWrite::Finish() {
    if (!change_log::IsOn()) return;
    Log(Read(true));
}

void MonthPartsWrite::Log(const Rows& after) {
    // Neither before nor after a row that could hold a part (a new month of a run): nothing to ask.
    if (!m_before.severance && !m_before.basis && !after.severance && !after.basis) return;
    std::string whose;
    bool named = false;
    const std::pair<const char*, std::optional<record_log::Row> Rows::*> tables[] = {
        {CAbfRs::kTableName, &Rows::severance}, {CAbrRs::kTableName, &Rows::basis}};
    for (const auto& [table, rows] : tables) {
        const std::vector<std::string> kindsBefore = KindsOf(m_before.*rows, table);
        const std::vector<std::string> kindsAfter = KindsOf(after.*rows, table);
        for (const char* kind : {record_log::kSeverance, record_log::kHolidayCompensation,
                                 record_log::kNoticeSettlement, record_log::kAddition}) {
            const std::optional<record_log::Row> before = PartOf(m_before.*rows, kindsBefore, kind);
            const std::optional<record_log::Row> now = PartOf(after.*rows, kindsAfter, kind);
            if (!before && !now) continue;
            if (!named) {
                whose = record_log::EmployeeName(m_db, m_adrId);
                named = true;
            }
            record_log::Log(m_db, {kind, m_adrId, whose, m_jahr, m_monat, ""}, before, now);
        }
    }
}

}  // namespace month_parts_log
