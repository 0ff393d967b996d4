/*
 * Keeps the marks of closed months as rows of one table: a month is closed exactly while a row for
 * its year and month exists. Closing inserts that row and reopening deletes it, each together with
 * its change log entry. The refusal functions write nothing; they look the marks up and return a
 * German sentence for the clerk, or an empty string when nothing stands in the way.
 */
#include "payroll_app/core/db/ClosedMonths.h"

#include <cstdio>
#include <ctime>
#include <set>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"

using platform::dao::ColumnType;
using platform::dao::Database;
using platform::dao::Statement;
using platform::dao::Value;

namespace closed_months {

namespace {

constexpr const char* kLogKind = "Monatsabschluss";

// Puts the table name between two pieces of a statement, since a table name can't be a bound
// parameter. Pass only literals here; values go through bind.
std::string Sql(const char* head, const char* tail = "") { return std::string(head) + kTableName + tail; }

// The result is 19 characters long, the size given to the column Abgeschlossen, and sorts as text
// in order of time.
std::string NowUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// Opens no transaction of its own, so the entry commits or rolls back with the caller's change to
// the mark.
void Log(Database& db, const std::string& user, const char* action, int jahr, int monat) {
    change_log::Entry entry;
    entry.kind = kLogKind;
    entry.action = action;
    entry.jahr = jahr;
    entry.monat = monat;
    change_log::Append(db, user, entry);
}

}  // namespace

void AddClosedMonthTable(Database& db) {
    platform::dao::TableDefinition t = platform::dao::TableDefinition::create(db, kTableName);
    t.addColumn({"Id", ColumnType::Integer32, 0, true});
    t.addColumn({"Jahr", ColumnType::Integer16});
    t.addColumn({"Monat", ColumnType::Integer16});
    t.addColumn({"Benutzer", ColumnType::Text, 30});
    t.addColumn({"Abgeschlossen", ColumnType::Text, 19});
    t.createIndex({"Primary", {{"Id"}}, true, true});
    // Year and month are the pair that every lookup and the join in ClosedMonthsOf match on.
    t.createIndex({"JahrMonat", {{"Jahr"}, {"Monat"}}, false, true});
    t.append();
}

std::optional<Closing> ReadClosing(Database& db, int jahr, int monat) {
    if (!db.hasTable(kTableName)) return std::nullopt;
    Statement read = db.prepare(Sql("SELECT Benutzer, Abgeschlossen FROM ", " WHERE Jahr = ? AND Monat = ?"));
    read.bind(1, Value(std::int64_t{jahr}));
    read.bind(2, Value(std::int64_t{monat}));
    if (!read.step()) return std::nullopt;
    // The order of the selected columns must match the order of the fields in Closing: user, then
    // time.
    return Closing{read.columnText(0), read.columnText(1)};
}

bool IsClosed(Database& db, int jahr, int monat) { return ReadClosing(db, jahr, monat).has_value(); }

Result Close(Database& db, const std::string& user, int jahr, int monat) {
    platform::dao::Transaction transaction(db);
    // Tested inside the transaction, so that the answer still holds when the row is inserted.
    // Returning here leaves without a commit and without a log entry.
    if (IsClosed(db, jahr, monat)) return Result::Unchanged;
    Statement add = db.prepare(Sql("INSERT INTO ", " (Jahr, Monat, Benutzer, Abgeschlossen) VALUES (?, ?, ?, ?)"));
    add.bind(1, Value(std::int64_t{jahr}));
    add.bind(2, Value(std::int64_t{monat}));
    add.bind(3, Value(user));
    add.bind(4, Value(NowUtc()));
    add.execute();
    Log(db, user, "abgeschlossen", jahr, monat);
    transaction.commit();
    return Result::Done;
}

Result Reopen(Database& db, const std::string& user, int jahr, int monat) {
    platform::dao::Transaction transaction(db);
    // A file without the table also ends here, because IsClosed then reports the month as open;
    // the DELETE below is never prepared against a missing table.
    if (!IsClosed(db, jahr, monat)) return Result::Unchanged;
    Statement remove = db.prepare(Sql("DELETE FROM ", " WHERE Jahr = ? AND Monat = ?"));
    remove.bind(1, Value(std::int64_t{jahr}));
    remove.bind(2, Value(std::int64_t{monat}));
    remove.execute();
    Log(db, user, "wieder geöffnet", jahr, monat);
    transaction.commit();
    return Result::Done;
}

// Takes the year first but prints the month first: (2018, 3) gives "03/2018".
std::string MonthText(int jahr, int monat) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%04d", monat, jahr);
    return text;
}

std::string DiscardQuestion(int jahr, int monat) {
    return "Der Monat " + MonthText(jahr, monat) +
           " ist abgeschlossen; die Eingaben lassen sich nur über die Aufrollung speichern.\nSollen die Eingaben "
           "verworfen werden?";
}

std::string StoreRefusal(Database& db, const CTarvCalc& c) {
    if (c.Aufrollung == 0) {
        if (!IsClosed(db, c.Jahr, c.Monat)) return {};
        return "Der Monat " + MonthText(c.Jahr, c.Monat) +
               " ist abgeschlossen.\nDie Abrechnung wurde nicht gespeichert; ändern lässt sich der Monat nur über "
               "die Aufrollung.";
    }
    // Only the month that bills the difference is tested, not the one recalculated. Recalculating
    // a closed 03/2018 with billing in 05/2018 is allowed as long as 05/2018 is open.
    if (!IsClosed(db, c.AufrollungAbrJahr, c.AufrollungAbrMonat)) return {};
    return "Der Abrechnungsmonat " + MonthText(c.AufrollungAbrJahr, c.AufrollungAbrMonat) +
           " ist abgeschlossen.\nDie Aufrollung wurde nicht gespeichert; sie wird in einem offenen Monat abgerechnet.";
}

std::vector<std::pair<int, int>> ClosedMonthsOf(Database& db, std::int32_t adrId) {
    if (!db.hasTable(kTableName)) return {};
    // The set drops months found in several tables, which DISTINCT can't do across separate
    // queries. With the year first in each pair, 12/2017 sorts before 01/2018.
    std::set<std::pair<int, int>> months;
    // Table and column names are joined into the SQL text, so they must stay constants; only the
    // employee's id is bound. A table the file lacks adds no months.
    const auto read = [&](const std::string& table, const char* jahr, const char* monat) {
        if (!db.hasTable(table)) return;
        Statement closed = db.prepare(std::string("SELECT DISTINCT t.") + jahr + ", t." + monat + " FROM " + table +
                                      " AS t JOIN " + kTableName + " AS c ON c.Jahr = t." + jahr + " AND c.Monat = t." +
                                      monat + " WHERE t.AdrId = ?");
        closed.bind(1, Value(std::int64_t{adrId}));
        while (closed.step()) {
            months.emplace(static_cast<int>(closed.columnInt64(0)), static_cast<int>(closed.columnInt64(1)));
        }
    };
    read(CAbrRs::kTableName, "Jahr", "Monat");
    read(CErgRs::kTableName, "Jahr", "Monat");
    read(CAbfRs::kTableName, "Jahr", "Monat");
    // One row can contribute two months here, so the table is read once for each pair of columns.
    read(CAufRs::kTableName, "AufrollungJahr", "AufrollungMonat");
    read(CAufRs::kTableName, "AufrollungAbrJahr", "AufrollungAbrMonat");
    return {months.begin(), months.end()};
}

std::string DeleteRefusal(Database& db, std::int32_t adrId, const std::string& whose, const std::string& notDone) {
    const std::vector<std::pair<int, int>> months = ClosedMonthsOf(db, adrId);
    if (months.empty()) return {};
    std::string named;
    for (std::size_t i = 0; i < months.size(); ++i) {
        // Three months read "01/2018, 02/2018 und 03/2018"; with two, only " und " is used.
        if (i > 0) named += i + 1 == months.size() ? " und " : ", ";
        named += MonthText(months[i].first, months[i].second);
    }
    const bool one = months.size() == 1;
    // The text goes on with a semicolon after notDone, so the caller passes it without a closing
    // full stop.
    return (one ? "Der Monat " : "Die Monate ") + named + " " + whose + (one ? " ist" : " sind") +
           " abgeschlossen.\n" + notDone + "; ändern lässt sich ein abgeschlossener Monat nur über die Aufrollung.";
}

}  // namespace closed_months
