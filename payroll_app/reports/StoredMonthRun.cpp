#include "payroll_app/reports/StoredMonthRun.h"

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcSnapshot.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/ReadScope.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "shared/db/CDb.h"
#include "shared/db/ShowDaoError.h"

#include <cstdint>
#include <variant>

using platform::dao::Rewound;

StoredMonthSource::StoredMonthSource(CalculationRecords records)
    : m_records(records), m_stored(records), m_months(records.db) {}

StoredMonthSource::~StoredMonthSource() = default;

platform::dao::Statement& StoredMonthSource::Kept(std::optional<platform::dao::Statement>& kept,
                                                  platform::dao::Database& db, const std::string& sql) {
    if (m_connection != db.connectionNumber()) {
        m_employees.reset();
        m_severance.reset();
        m_any.reset();
        m_plainMonths.reset();
        m_monthKeys.reset();
        m_monthByKey.reset();
        m_employeeMonths.reset();
        m_recalculations.reset();
        m_connection = db.connectionNumber();
    }
    if (!kept || !kept->isValid()) kept.emplace(db.prepare(sql));
    return *kept;
}

platform::dao::Statement& StoredMonthSource::Employees(platform::dao::Database& db) {
    return Kept(m_employees, db,
                "SELECT Id, Suchname, Svnummer, SozStellung, Version FROM " + std::string(CAdrRs::kTableName));
}

platform::dao::Statement& StoredMonthSource::Severance(platform::dao::Database& db) {
    return Kept(m_severance, db, "SELECT AdrId, Jahr, Monat FROM " + std::string(CAbfRs::kTableName) + " WHERE Jahr = ?");
}

namespace {

// The months' columns of the plain read, their row number and the month's stored results: the
// same text for the program's life, made once, as a list asks for its statement on every run.
const std::string& PlainMonthColumns() {
    static const std::string columns =
        "SELECT " + CAbrRs::PlainColumns("b") + ", b.rowid, e." + platform::dao::quotedName(stored_results::kColumn) + ", " +
        KeptTotalsColumns("e") + " FROM " + platform::dao::quotedName(CAbrRs::kTableName) + " AS b LEFT JOIN " +
        platform::dao::quotedName(CErgRs::kTableName) + " AS e ON e.AdrId = b.AdrId AND e.Jahr = b.Jahr AND e.Monat = b.Monat";
    return columns;
}

}  // namespace

platform::dao::Statement& StoredMonthSource::Months(platform::dao::Database& db) {
    // The order the record set read them in: the table's.
    return Kept(m_plainMonths, db, PlainMonthColumns() + " WHERE b.Jahr = ? AND b.Monat BETWEEN ? AND ? ORDER BY b.rowid");
}

platform::dao::Statement& StoredMonthSource::MonthKeys(platform::dao::Database& db, const std::string& order) {
    if (order != m_keyOrder) {
        m_monthKeys.reset();
        m_keyOrder = order;
    }
    std::string by;
    for (std::size_t at = 0; at < order.size();) {
        std::size_t end = order.find(',', at);
        if (end == std::string::npos) end = order.size();
        std::string column = order.substr(at, end - at);
        column.erase(0, column.find_first_not_of(' '));
        column.erase(column.find_last_not_of(' ') + 1);
        if (!column.empty()) by += platform::dao::quotedName(column) + ", ";
        at = end + 1;
    }
    return Kept(m_monthKeys, db,
                "SELECT rowid FROM " + platform::dao::quotedName(CAbrRs::kTableName) +
                    " WHERE Jahr = ? AND Monat BETWEEN ? AND ? ORDER BY " + by + "rowid");
}

platform::dao::Statement& StoredMonthSource::MonthByKey(platform::dao::Database& db) {
    return Kept(m_monthByKey, db, PlainMonthColumns() + " WHERE b.rowid = ?");
}

platform::dao::Statement& StoredMonthSource::EmployeeMonths(platform::dao::Database& db) {
    return Kept(m_employeeMonths, db, PlainMonthColumns() + " WHERE b.AdrId = ? AND b.Jahr = ? ORDER BY b.Monat, b.rowid");
}

std::optional<bool> StoredMonthSource::HasMonths(int year, int month) {
    try {
        platform::dao::Statement& any =
            Kept(m_any, m_records.db.GetDatabase(),
                 "SELECT 1 FROM " + std::string(CAbrRs::kTableName) + " WHERE Jahr = ? AND Monat = ? LIMIT 1");
        const Rewound rewound(any);
        any.bind(1, platform::dao::Value(std::int64_t{year}));
        any.bind(2, platform::dao::Value(std::int64_t{month}));
        return any.step();
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return std::nullopt;
    }
}

bool StoredMonthSource::HasRecalculations(int year, int month) {
    try {
        platform::dao::Statement& any =
            Kept(m_recalculations, m_records.db.GetDatabase(),
                 "SELECT 1 FROM " + platform::dao::quotedName(CAufRs::kTableName) +
                     " WHERE AufrollungAbrJahr = ? AND AufrollungAbrMonat = ? LIMIT 1");
        const Rewound rewound(any);
        any.bind(1, platform::dao::Value(std::int64_t{year}));
        any.bind(2, platform::dao::Value(std::int64_t{month}));
        // None: the record set would find none either. One: whether its first row reads right is
        // the record set's to say.
        if (!any.step()) return false;
    } catch (const platform::dao::DatabaseError&) {
        // The record set asks and reports.
    }
    return CAufRs::HasPeriod(m_records.db, year, month);
}

StoredMonthRun::StoredMonthRun(StoredMonthSource& source, int year) : m_source(source), m_year(year) {
    platform::dao::Database& db = source.m_records.db.GetDatabase();
    // A read transaction, not the write lock a store takes: another user's store may still
    // prepare its change meanwhile and commits once the run has read.
    try {
        m_read.emplace(db);
    } catch (const platform::dao::DatabaseError&) {
        // Without it every read still answers; only not all as of one moment.
    }
    try {
        platform::dao::Statement& read = source.Severance(db);
        const Rewound rewound(read);
        read.bind(1, platform::dao::Value(std::int64_t{year}));
        std::set<std::tuple<std::int32_t, int, int>> rows;
        while (read.step()) {
            rows.emplace(static_cast<std::int32_t>(read.columnInt64(0)), static_cast<int>(read.columnInt64(1)),
                         static_cast<int>(read.columnInt64(2)));
        }
        m_severance = std::move(rows);
    } catch (const platform::dao::DatabaseError&) {
        // Unknown: each month then looks for its own row, as the program's set finds it.
    }
}

bool StoredMonthRun::ReadEmployees(platform::dao::Database& db) {
    // Only the three columns the lines show, not every column of the employee table. A row whose
    // values are not the plain kinds the record set reads the same way (an empty Id, a number
    // stored as text, ...) leaves it to the record set, which reads and reports them as always.
    try {
        platform::dao::Statement& read = m_source.Employees(db);
        const Rewound rewound(read);
        const auto text = [&read](int column, std::string& out) {
            if (read.columnIsNull(column)) {
                out.clear();
                return true;
            }
            const platform::dao::Value value = read.columnValue(column);
            const auto* stored = std::get_if<std::string>(&value);
            if (stored == nullptr) return false;
            out = *stored;
            return true;
        };
        const auto whole = [&read](int column, std::int64_t& out) {
            const platform::dao::Value value = read.columnValue(column);
            const auto* stored = std::get_if<std::int64_t>(&value);
            if (stored == nullptr) return false;
            out = *stored;
            return true;
        };
        while (read.step()) {
            std::int64_t id = 0, sozStellung = 0, version = 0;
            Employee employee;
            if (!whole(0, id) || id < INT32_MIN || id > INT32_MAX || !text(1, employee.suchname) ||
                !text(2, employee.svnummer) || !whole(3, sozStellung) || sozStellung < INT16_MIN ||
                sozStellung > INT16_MAX || !whole(4, version)) {
                return false;
            }
            // Rows written before the column came read it as its default, as the record set has them.
            employee.sozStellung = version <= 3 ? 2 : static_cast<int>(sozStellung);
            m_employees[static_cast<std::int32_t>(id)] = std::move(employee);
        }
        return true;
    } catch (const platform::dao::DatabaseError&) {
        return false;
    }
}

void StoredMonthRun::ReadEmployeesThroughRecordSet() {
    CAdrRs employees(m_source.m_records.db);
    if (employees.OpenTable()) {
        for (bool found = employees.MoveFirstRecord(false); found; found = employees.MoveNextRecord(false)) {
            m_employees[employees.Id] = {employees.Suchname, employees.Svnummer, employees.SozStellung};
        }
        employees.DoClose(false);
    }
}

StoredMonthRun::~StoredMonthRun() {
    if (!m_read) return;
    if (m_plain != nullptr) {
        // The plain read is put back first, so that ending the transaction ends its read too.
        try {
            m_plain->reset();
        } catch (const platform::dao::DatabaseError&) {
        }
        m_plain = nullptr;
    }
    try {
        m_read->commit();
    } catch (const platform::dao::DatabaseError&) {
        // A read transaction has nothing to keep: the scope rolls it back.
    }
}

const StoredMonthRun::Employee* StoredMonthRun::FindEmployee(std::int32_t adrId) {
    if (!m_employeesRead) {
        m_employeesRead = true;
        if (!ReadEmployees(m_source.m_records.db.GetDatabase())) {
            m_employees.clear();
            ReadEmployeesThroughRecordSet();
        }
    }
    const auto found = m_employees.find(adrId);
    return found == m_employees.end() ? nullptr : &found->second;
}

bool StoredMonthRun::OpenMonths(int from, int to, const std::string& order) {
    m_plain = nullptr;
    m_results = {};
    m_lastRow.reset();
    m_keys.clear();
    m_nextKey = 0;
    m_byKey = !order.empty();
    // One plain statement over the months and their stored results, read straight into the
    // record's buffer; a file it cannot be made on (a column missing) is read by the record set.
    try {
        platform::dao::Database& db = m_source.m_records.db.GetDatabase();
        const auto bindPeriod = [&](platform::dao::Statement& read) {
            read.reset();
            read.bind(1, platform::dao::Value(std::int64_t{m_year}));
            read.bind(2, platform::dao::Value(std::int64_t{from}));
            read.bind(3, platform::dao::Value(std::int64_t{to}));
        };
        platform::dao::Statement* read = nullptr;
        if (m_byKey) {
            platform::dao::Statement& keys = m_source.MonthKeys(db, order);
            read = &m_source.MonthByKey(db);
            const Rewound rewound(keys);
            bindPeriod(keys);
            while (keys.step()) m_keys.push_back(keys.columnInt64(0));
        } else {
            read = &m_source.Months(db);
            bindPeriod(*read);
        }
        m_numbers = ReadResultFieldNumbers(db);
        m_first = CAbrRs::PlainColumnCount();
        m_plain = read;
        return true;
    } catch (const platform::dao::DatabaseError&) {
        m_plain = nullptr;
        m_keys.clear();
    }
    std::string text = "SELECT * FROM %s WHERE Jahr = ? AND Monat BETWEEN ? AND ?";
    if (!order.empty()) text += " ORDER BY " + order;
    return m_source.m_months.OpenForward(text, {platform::dao::Value(std::int64_t{m_year}),
                                                platform::dao::Value(std::int64_t{from}),
                                                platform::dao::Value(std::int64_t{to})});
}

bool StoredMonthRun::OpenEmployeeMonths(std::int32_t adrId) {
    m_plain = nullptr;
    m_results = {};
    m_lastRow.reset();
    m_keys.clear();
    m_nextKey = 0;
    m_byKey = false;
    try {
        platform::dao::Database& db = m_source.m_records.db.GetDatabase();
        platform::dao::Statement& read = m_source.EmployeeMonths(db);
        read.reset();
        read.bind(1, platform::dao::Value(std::int64_t{adrId}));
        read.bind(2, platform::dao::Value(std::int64_t{m_year}));
        m_numbers = ReadResultFieldNumbers(db);
        m_first = CAbrRs::PlainColumnCount();
        m_plain = &read;
        return true;
    } catch (const platform::dao::DatabaseError&) {
        m_plain = nullptr;
    }
    return m_source.m_months.OpenForward("SELECT * FROM %s WHERE AdrId = ? AND Jahr = ? ORDER BY Monat",
                                         {platform::dao::Value(std::int64_t{adrId}), platform::dao::Value(std::int64_t{m_year})});
}

StoredMonthRun::PlainDone::~PlainDone() {
    if (*plain == nullptr) return;
    try {
        (*plain)->reset();
    } catch (const platform::dao::DatabaseError&) {
        // A statement whose connection went has nothing to put back.
    }
}

bool StoredMonthRun::NextMonth() {
    m_results = {};
    if (m_plain == nullptr) return m_source.m_months.ReadForward(false);
    try {
        platform::dao::Statement& read = *m_plain;
        while (true) {
            if (m_byKey) {
                // The next month of the order, its row and stored results by its row number.
                if (m_nextKey >= m_keys.size()) break;
                read.reset();
                read.bind(1, platform::dao::Value(m_keys[m_nextKey++]));
                if (!read.step()) continue;  // gone since its number was read
            } else if (!read.step()) {
                break;
            }
            const std::int64_t rowid = read.columnInt64(m_first);
            // A month with a second result row (which the start-up check does not let in) counts once.
            if (m_lastRow == rowid) continue;
            m_lastRow = rowid;
            CAbrRs& month = m_source.m_months;
            if (month.ReadPlain(read, 0)) {
                m_results.read = true;
                m_results.present = !read.columnIsNull(m_first + 1);
                if (m_results.present) {
                    m_results.bytes = read.columnBlob(m_first + 1);
                    m_results.totals = KeptTotalsAt(read, m_first + 2);
                }
                return true;
            }
            return month.OpenSql("SELECT * FROM %s WHERE rowid = ?", {platform::dao::Value(rowid)}) &&
                   month.MoveFirstRecord(false);
        }
        read.reset();
    } catch (const platform::dao::DatabaseError&) {
        // As the record set's forward read without its box: the run ends.
    }
    return false;
}

bool StoredMonthRun::RestoreResults(const CAbrRs& basis, CTarvCalc& c) {
    if (m_results.read && &basis == &m_source.m_months && m_numbers) {
        // The results the plain read brought with the row; bytes that do not decode are looked up
        // again by the reader, which names the month to the clerk once.
        const calc_snapshot::MonthOfRecord month{basis.AdrId, basis.Jahr, basis.Monat, m_results.totals};
        return m_results.present && (TakeKeptRecord(m_results.bytes, *m_numbers, month, c) ||
                                     m_source.m_stored.RestoreResults(basis.AdrId, basis.Jahr, basis.Monat, c));
    }
    return m_source.m_stored.RestoreResults(basis.AdrId, basis.Jahr, basis.Monat, c);
}

StoredMonthLookups StoredMonthRun::KnownOf(const CAbrRs& basis) const {
    StoredMonthLookups known;
    known.hasSeverance = !m_severance || m_severance->contains({basis.AdrId, basis.Jahr, basis.Monat});
    return known;
}

void StoredMonthRun::Load(const CAbrRs& basis, CTarvCalc& c) {
    // The stored results hold every field of the month: reading them clears each one and sets
    // those the month had, so whatever a reset, the period's constants and the row's inputs put
    // there first would be overwritten. A month with readable results takes them straight, with
    // the one thing kept beside the fields, the rates of the client's own symbol it was billed
    // with; only a month without them is set up from its row and computed.
    if (RestoreResults(basis, c)) {
        m_source.m_stored.HandSvGruppe(basis, c);
        return;
    }
    c.Reset();
    const StoredMonthLookups known = KnownOf(basis);
    m_source.m_stored.LoadInputs(basis, nullptr, c, &known);
    c.CalcMonat();
}

void StoredMonthRun::LoadWithInputs(const CAbrRs& basis, CTarvCalc& c) {
    const StoredMonthLookups known = KnownOf(basis);
    m_source.m_stored.LoadInputs(basis, nullptr, c, &known);
    if (!RestoreResults(basis, c)) c.CalcMonat();
}
