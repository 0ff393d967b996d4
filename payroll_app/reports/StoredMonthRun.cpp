#include "payroll_app/reports/StoredMonthRun.h"

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "shared/db/CDb.h"
#include "shared/db/ShowDaoError.h"

#include <cstdint>
#include <variant>

namespace {

// Puts a kept statement back before its first row, whatever way its use ends.
class Rewound {
public:
    explicit Rewound(platform::dao::Statement& statement) : m_statement(statement) { m_statement.reset(); }
    ~Rewound() {
        try {
            m_statement.reset();
        } catch (const platform::dao::DatabaseError&) {
            // A statement whose connection went has nothing to put back.
        }
    }
    Rewound(const Rewound&) = delete;
    Rewound& operator=(const Rewound&) = delete;

private:
    platform::dao::Statement& m_statement;
};

}  // namespace

StoredMonthSource::StoredMonthSource(CalculationRecords records)
    : m_records(records), m_stored(records), m_months(records.db) {}

StoredMonthSource::~StoredMonthSource() = default;

platform::dao::Statement& StoredMonthSource::Kept(std::optional<platform::dao::Statement>& kept,
                                                  platform::dao::Database& db, const std::string& sql) {
    if (m_connection != db.connectionNumber()) {
        m_employees.reset();
        m_severance.reset();
        m_any.reset();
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

StoredMonthRun::StoredMonthRun(StoredMonthSource& source, int year) : m_source(source), m_year(year) {
    platform::dao::Database& db = source.m_records.db.GetDatabase();
    // A read transaction, not the write lock a store takes: another user's store may still
    // prepare its change meanwhile and commits once the run has read.
    try {
        if (!db.inTransaction()) {
            db.execute("BEGIN");
            m_began = true;
        }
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
    if (!m_began) return;
    platform::dao::Database& db = m_source.m_records.db.GetDatabase();
    try {
        if (db.inTransaction()) db.commit();
    } catch (const platform::dao::DatabaseError&) {
        // A read transaction has nothing to keep.
        try {
            db.rollback();
        } catch (const platform::dao::DatabaseError&) {
        }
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
    std::string text = "SELECT * FROM %s WHERE Jahr = ? AND Monat BETWEEN ? AND ?";
    if (!order.empty()) text += " ORDER BY " + order;
    return m_source.m_months.OpenForward(text, {platform::dao::Value(std::int64_t{m_year}),
                                                platform::dao::Value(std::int64_t{from}),
                                                platform::dao::Value(std::int64_t{to})});
}

bool StoredMonthRun::NextMonth() { return m_source.m_months.ReadForward(false); }

void StoredMonthRun::Load(const CAbrRs& basis, CTarvCalc& c) {
    // The stored results hold every field of the month: reading them clears each one and sets
    // those the month had, so whatever a reset, the period's constants and the row's inputs put
    // there first would be overwritten. A month with readable results takes them straight, with
    // the one thing kept beside the fields, the rates of the client's own symbol it was billed
    // with; only a month without them is set up from its row and computed.
    if (m_source.m_stored.RestoreResults(basis.AdrId, basis.Jahr, basis.Monat, c)) {
        c.SetUserSvSymbol(SvGruppeOfText(basis.SvGruppe));
        return;
    }
    c.Reset();
    StoredMonthLookups known;
    known.hasSeverance = !m_severance || m_severance->contains({basis.AdrId, basis.Jahr, basis.Monat});
    LoadCalcFromRecords(basis, nullptr, c, m_source.m_records, known);
    c.CalcMonat();
}
