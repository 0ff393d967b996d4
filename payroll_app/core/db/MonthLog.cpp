#include "payroll_app/core/db/MonthLog.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CachedStatements.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/MonthPartsLog.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/Database.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "shared/AmountFormat.h"

using platform::dao::Database;
using platform::dao::Statement;
using platform::dao::Value;

namespace {

constexpr const char* kKind = "Monat";

bool IsKey(const std::string& column) {
    for (const char* key : {"Id", "AdrId", "Jahr", "Monat"}) {
        if (strcasecmp(column.c_str(), key) == 0) return true;
    }
    return false;
}

CachedStatements& Cache() {
    static CachedStatements cache;
    return cache;
}
enum Slot : std::size_t { kBasis, kResult, kFigures, kName };

std::string MonthSql(const char* select, const char* table) {
    return std::string(select) + " FROM " + platform::dao::quotedName(table) +
           " WHERE AdrId = ? AND Jahr = ? AND Monat = ? LIMIT 1";
}

// The month's row of the slot's table; the text of each is made once.
Statement& MonthQuery(Database& db, Slot slot, std::int32_t adrId, int jahr, int monat) {
    static const std::string sql[] = {MonthSql("SELECT *", CAbrRs::kTableName),
                                      MonthSql("SELECT *", CErgRs::kTableName),
                                      MonthSql("SELECT Bruttobezug, SV, LSt, Nettobezug", CErgRs::kTableName)};
    Statement& read = Cache().Get(db, slot, sql[slot]);
    read.bindInt64(1, adrId);
    read.bindInt64(2, jahr);
    read.bindInt64(3, monat);
    return read;
}

// Both rows of the month, by column; a result column of the same name as an input is the input's.
// FALSE, and nothing read, when the month has no input row.
bool ReadMonth(Database& db, std::int32_t adrId, int jahr, int monat, MonthLog::Columns& into) {
    into.clear();
    const std::pair<Slot, const char*> tables[] = {{kBasis, CAbrRs::kTableName}, {kResult, CErgRs::kTableName}};
    for (const auto& [slot, table] : tables) {
        Statement& read = MonthQuery(db, slot, adrId, jahr, monat);
        const bool found = read.step();
        if (!found && slot == kBasis) {
            read.reset();
            return false;
        }
        if (found) {
            for (int i = 0; i < read.columnCount(); ++i) {
                std::string name = read.columnName(i);
                // The kept results are the calculator's whole state, not a field the clerk sees;
                // the termination payments and additions are logged as records of their own.
                if (IsKey(name) || name == stored_results::kColumn ||
                    !month_parts_log::KindOfColumn(table, name).empty()) {
                    continue;
                }
                into.emplace(std::move(name), read.columnValue(i));
            }
        }
        read.reset();
    }
    return true;
}

// The four figures of the month's result row alone, for a month created.
void ReadFigures(Database& db, std::int32_t adrId, int jahr, int monat, MonthLog::Columns& into) {
    into.clear();
    Statement& read = MonthQuery(db, kFigures, adrId, jahr, monat);
    if (read.step()) {
        for (int i = 0; i < 4; ++i) into.emplace(read.columnName(i), read.columnValue(i));
    }
    read.reset();
}

std::string EmployeeName(Database& db, std::int32_t adrId) {
    static const std::string sql =
        "SELECT Suchname FROM " + platform::dao::quotedName(CAdrRs::kTableName) + " WHERE Id = ?";
    Statement& read = Cache().Get(db, kName, sql);
    read.bindInt64(1, adrId);
    std::string name = read.step() ? read.columnText(0) : std::string();
    read.reset();
    return name;
}

std::string Text(const MonthLog::Columns& row, const char* column) {
    const auto found = row.find(column);
    return found == row.end() ? std::string() : LogValueText(found->second);
}

// The entry of the month into `entry`, whose fields are left as they were.
void SetMonthEntry(change_log::Entry& entry, Database& db, std::int32_t adrId, int jahr, int monat, const char* action,
                   const std::string* whose) {
    entry.kind.assign(kKind);
    entry.action.assign(action);
    entry.adrId = adrId;
    if (whose != nullptr) entry.whose.assign(*whose);
    else entry.whose = EmployeeName(db, adrId);
    entry.jahr = jahr;
    entry.monat = monat;
    entry.reason = change_log::CurrentReason();
}

change_log::Entry MonthEntry(Database& db, std::int32_t adrId, int jahr, int monat, const char* action,
                             const std::string* whose = nullptr) {
    change_log::Entry entry;
    SetMonthEntry(entry, db, adrId, jahr, monat, action, whose);
    return entry;
}

// The month in four figures, as a created or deleted month is logged, into `out`.
void FiguresInto(std::string& out, const std::string& gross, const std::string& sv, const std::string& wageTax,
                 const std::string& net) {
    out.assign("Brutto ").append(gross).append(", SV ").append(sv).append(", LSt ").append(wageTax);
    out.append(", Netto ").append(net);
}
std::string FiguresText(const MonthLog::Columns& row) {
    std::string text;
    FiguresInto(text, Text(row, "Bruttobezug"), Text(row, "SV"), Text(row, "LSt"), Text(row, "Nettobezug"));
    return text;
}

}  // namespace

std::string LogValueText(const Value& value) {
    if (const auto* n = std::get_if<std::int64_t>(&value)) return std::to_string(*n);
    if (const auto* t = std::get_if<std::string>(&value)) return *t;
    if (const auto* d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d)) return std::to_string(*d);
        const double cents = *d * 100;
        if (std::fabs(cents - std::nearbyint(cents)) < 1e-6 * std::max(1.0, std::fabs(cents))) return FormatBetrag(*d);
        // More places than cents (a rate, a share): as many as it holds, with a decimal comma.
        char text[64];
        std::snprintf(text, sizeof text, "%.10f", *d);
        std::string s = text;
        while (!s.empty() && s.back() == '0') s.pop_back();
        for (char& c : s) {
            if (c == '.') c = ',';
        }
        return s;
    }
    return {};
}

MonthLog::MonthLog(Database& db, std::int32_t adrId, int jahr, int monat, bool mayBeOnFile, const std::string* whose)
    : m_adrId(adrId), m_jahr(jahr), m_monat(monat), m_whose(whose) {
    if (!change_log::IsOn() || !mayBeOnFile) return;
    m_found = ReadMonth(db, adrId, jahr, monat, m_before);
}

void MonthLog::Append(Database& db, const std::string& user, bool recalculation, const Figures& written) const {
    if (!change_log::IsOn()) return;
    if (m_found) {
        Append(db, user, recalculation);
        return;
    }
    // One entry, its room kept from one new month to the next: a batch run logs thousands.
    thread_local change_log::Entry entry;
    SetMonthEntry(entry, db, m_adrId, m_jahr, m_monat, change_log::kCreated, m_whose);
    entry.fields.resize(1);
    change_log::Field& month = entry.fields.front();
    month.name.assign("Monat");
    month.oldValue.clear();
    FiguresInto(month.newValue, LogValueText(Value(written.gross)), LogValueText(Value(written.sv)),
                LogValueText(Value(written.wageTax)), LogValueText(Value(written.net)));
    change_log::Append(db, user, entry);
}

void MonthLog::Append(Database& db, const std::string& user, bool recalculation) const {
    if (!change_log::IsOn()) return;
    Columns after;
    if (!m_found) {
        ReadFigures(db, m_adrId, m_jahr, m_monat, after);
        change_log::Entry entry = MonthEntry(db, m_adrId, m_jahr, m_monat, change_log::kCreated, m_whose);
        entry.fields.push_back({"Monat", "", FiguresText(after)});
        change_log::Append(db, user, entry);
        return;
    }
    ReadMonth(db, m_adrId, m_jahr, m_monat, after);
    change_log::Entry entry = MonthEntry(db, m_adrId, m_jahr, m_monat,
                                         recalculation ? change_log::kRecalculated : change_log::kChanged, m_whose);
    for (const auto& [column, value] : after) {
        const auto before = m_before.find(column);
        const Value none;
        const Value& old = before == m_before.end() ? none : before->second;
        if (old == value) continue;
        std::string oldText = LogValueText(old);
        std::string newText = LogValueText(value);
        // A number stored as a whole and as a double, or a Null against an empty text, is no change.
        if (oldText == newText) continue;
        entry.fields.push_back({column, std::move(oldText), std::move(newText)});
    }
    if (entry.fields.empty() && !recalculation) return;
    change_log::Append(db, user, entry);
}

void LogMonthDeleted(Database& db, const std::string& user, std::int32_t adrId, int jahr, int monat) {
    MonthLog::Columns before;
    if (!ReadMonth(db, adrId, jahr, monat, before)) return;
    change_log::Entry entry = MonthEntry(db, adrId, jahr, monat, change_log::kDeleted);
    entry.fields.push_back({"Monat", FiguresText(before), ""});
    change_log::Append(db, user, entry);
}
