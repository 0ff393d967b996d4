#include "payroll_app/core/db/MonthPartsLog.h"

#include <array>
#include <cctype>
#include <string_view>
#include <set>
#include <utility>
#include <vector>

#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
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

// The period's row of a table, the first by Id as the set finds it; `columns` empty: every column.
std::optional<record_log::Row> PeriodRow(platform::dao::Database& db, const char* table, const std::string& columns,
                                         std::int32_t adrId, int jahr, int monat) {
    Statement read = db.prepare("SELECT " + columns + " FROM " + platform::dao::quotedName(table) +
                                " WHERE AdrId = ? AND Jahr = ? AND Monat = ? ORDER BY Id LIMIT 1");
    read.bind(1, Value(std::int64_t{adrId}));
    read.bind(2, Value(std::int64_t{jahr}));
    read.bind(3, Value(std::int64_t{monat}));
    if (!read.step()) return std::nullopt;
    record_log::Row row;
    for (int c = 0; c < read.columnCount(); ++c) row.emplace_back(read.columnName(c), read.columnValue(c));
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
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

bool MakesPresent(const std::string& kind, const std::string& column) {
    static const std::set<std::string> severance{"gesabfertigung", "frwabfertigung"};
    static const std::set<std::string> holiday{"uauebrutto1bezug", "uauebrutto2bezug", "uauedavonsz"};
    static const std::set<std::string> notice{"bpkueent", "bpkueentszanteil"};
    const std::string name = Lower(column);
    if (kind == record_log::kSeverance) return severance.count(name) != 0;
    if (kind == record_log::kHolidayCompensation) return holiday.count(name) != 0;
    if (kind == record_log::kNoticeSettlement) return notice.count(name) != 0;
    return true;
}

// The columns of one kind; nothing when the part is not there.
std::optional<record_log::Row> PartOf(const std::optional<record_log::Row>& row, const std::string& table,
                                      const std::string& kind) {
    if (!row) return std::nullopt;
    record_log::Row part;
    bool present = false;
    for (const auto& [column, value] : *row) {
        if (KindOfColumn(table, column) != kind) continue;
        present = present || (MakesPresent(kind, column) && !record_log::IsBlank(value));
        part.emplace_back(column, value);
    }
    if (!present) return std::nullopt;
    return part;
}

}  // namespace

std::string KindOfColumn(const std::string& table, const std::string& column) {
    const std::string name = Lower(column);
    if (table == CAbfRs::kTableName) {
        for (const char* key : {"id", "adrid", "version", "jahr", "monat"}) {
            if (name == key) return {};
        }
        if (name.rfind("uaue", 0) == 0 || name.rfind("ueue", 0) == 0) return record_log::kHolidayCompensation;
        return record_log::kSeverance;
    }
    if (table == CAbrRs::kTableName) {
        for (const char* c : kNoticeColumns) {
            if (name == Lower(c)) return record_log::kNoticeSettlement;
        }
        for (const char* c : kAdditionColumns) {
            if (name == Lower(c)) return record_log::kAddition;
        }
    }
    return {};
}

MonthPartsWrite::MonthPartsWrite(platform::dao::Database& db, std::int32_t adrId, int jahr, int monat)
    : m_db(db), m_adrId(adrId), m_jahr(jahr), m_monat(monat), m_before(Read()) {}

MonthPartsWrite::Rows MonthPartsWrite::Read() const {
    return {PeriodRow(m_db, CAbfRs::kTableName, "*", m_adrId, m_jahr, m_monat),
            PeriodRow(m_db, CAbrRs::kTableName, BasisColumns(), m_adrId, m_jahr, m_monat)};
}

void MonthPartsWrite::Finish() {
    const Rows after = Read();
    std::string whose;
    bool named = false;
    const std::pair<const char*, std::optional<record_log::Row> Rows::*> tables[] = {
        {CAbfRs::kTableName, &Rows::severance}, {CAbrRs::kTableName, &Rows::basis}};
    for (const auto& [table, rows] : tables) {
        for (const char* kind : {record_log::kSeverance, record_log::kHolidayCompensation,
                                 record_log::kNoticeSettlement, record_log::kAddition}) {
            const std::optional<record_log::Row> before = PartOf(m_before.*rows, table, kind);
            const std::optional<record_log::Row> now = PartOf(after.*rows, table, kind);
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
