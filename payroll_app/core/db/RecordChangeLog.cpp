#include "payroll_app/core/db/RecordChangeLog.h"

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "shared/db/ShowDaoError.h"

namespace record_log {

using platform::dao::Database;
using platform::dao::Statement;
using platform::dao::Value;

const std::set<std::string>& KeyColumns() {
    static const std::set<std::string> columns{"Id", "AdrId", "Version"};
    return columns;
}

namespace {

// An employee's row as the log reads it: the date beside a box not ticked (the leaving date
// without "Ausgetreten", the interruption's without "Unterbrechung") is only what the date field
// happened to show, no date of his.
std::optional<Row> AsLogged(const Subject& subject, const std::optional<Row>& row) {
    if (!row || subject.kind != kEmployee) return row;
    Row logged = *row;
    for (const auto& [date, flag] : {std::pair{"Austritt", "Ausgetreten"}, std::pair{"Unterbrechungdatum", "Unterbrechung"}}) {
        const platform::dao::Value* ticked = row_diff::Find(logged, flag);
        if (ticked != nullptr && !IsBlank(*ticked)) continue;
        for (auto& [column, value] : logged) {
            if (column == date) value = platform::dao::Value();
        }
    }
    return logged;
}

}  // namespace

std::optional<change_log::Entry> EntryFor(const Subject& subject, const std::optional<Row>& shownBefore,
                                          const std::optional<Row>& shownAfter, const std::set<std::string>& ignore) {
    const std::optional<Row> before = AsLogged(subject, shownBefore);
    const std::optional<Row> after = AsLogged(subject, shownAfter);
    if (!before && !after) return std::nullopt;
    change_log::Entry entry;
    entry.kind = subject.kind;
    entry.adrId = subject.adrId;
    entry.whose = subject.whose;
    entry.jahr = subject.jahr;
    entry.monat = subject.monat;
    if (!before) {
        entry.action = change_log::kCreated;
        for (const row_diff::Change& c : row_diff::ColumnsSet(*after, ignore)) {
            entry.fields.push_back({c.column, c.oldValue, c.newValue});
        }
        return entry;
    }
    if (!after) {
        entry.action = change_log::kDeleted;
        if (!subject.nameColumn.empty()) {
            if (const platform::dao::Value* name = row_diff::Find(*before, subject.nameColumn)) {
                entry.fields.push_back({subject.nameColumn, ValueText(*name), ""});
            }
        }
        return entry;
    }
    entry.action = change_log::kChanged;
    for (const row_diff::Change& c : row_diff::ColumnsChanged(*before, *after, ignore)) {
        entry.fields.push_back({c.column, c.oldValue, c.newValue});
    }
    if (entry.fields.empty()) return std::nullopt;
    return entry;
}

void Log(Database& db, const change_log::Entry& entry) { change_log::Append(db, change_log::CurrentUser(), entry); }

void Log(Database& db, const Subject& subject, const std::optional<Row>& before, const std::optional<Row>& after,
         const std::set<std::string>& ignore) {
    if (const std::optional<change_log::Entry> entry = EntryFor(subject, before, after, ignore)) Log(db, *entry);
}

bool Logged(const std::function<void()>& log) {
    try {
        log();
        return true;
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
}

std::string EmployeeName(Database& db, std::int32_t adrId) {
    Statement read = db.prepare("SELECT Suchname FROM Adressen WHERE Id = ?");
    read.bind(1, Value(std::int64_t{adrId}));
    return read.step() ? read.columnText(0) : std::string();
}

RowWrite::RowWrite(Database& db, std::string table, Subject subject, std::int64_t key, std::string keyColumn)
    : m_db(db),
      m_table(std::move(table)),
      m_subject(std::move(subject)),
      m_key(key),
      m_keyColumn(std::move(keyColumn)),
      m_before(key < 0 ? std::nullopt : ReadRow(db, m_table, key, m_keyColumn)) {}

void RowWrite::Finish(std::int64_t key) { Log(m_db, m_subject, m_before, ReadRow(m_db, m_table, key, m_keyColumn)); }

change_log::Entry RowDeleted(const std::string& kind, std::int32_t adrId, const std::string& whose, int jahr,
                             int monat, const Row& row) {
    change_log::Entry entry;
    entry.kind = kind;
    entry.action = change_log::kDeleted;
    entry.adrId = adrId;
    entry.whose = whose;
    entry.jahr = jahr;
    entry.monat = monat;
    Subject subject;
    subject.kind = kind;
    for (const row_diff::Change& field : row_diff::ColumnsSet(*AsLogged(subject, row), KeyColumns())) {
        entry.fields.push_back({field.column, field.newValue, ""});
    }
    return entry;
}

}  // namespace record_log
