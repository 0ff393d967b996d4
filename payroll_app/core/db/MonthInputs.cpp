#include "payroll_app/core/db/MonthInputs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <unordered_set>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolTables.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/PraemieColumns.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"
#include "platform/text/GermanFormat.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"
#include "shared/db/CDb.h"
#include "shared/db/CRs.h"
#include "shared/db/ShowDaoError.h"

using platform::dao::Database;
using platform::dao::Statement;
using platform::dao::Value;
using namespace month_input_columns;

namespace {

std::string Quoted(const char* name) { return platform::dao::quotedName(name); }

// A rate as text that reads back to the same double.
std::string Exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool SameSymbol(const UserSvSymbol& a, const UserSvSymbol& b) {
    return a.Text == b.Text && a.DNSV == b.DNSV && a.DNSVSZ == b.DNSVSZ && a.DGSV == b.DGSV && a.DGSVSZ == b.DGSVSZ &&
           a.KU == b.KU && a.WF == b.WF && a.LKU == b.LKU && a.SW == b.SW && a.AV == b.AV && a.UV == b.UV;
}

bool KinderEqual(const std::vector<FamilienbonusKind>& a, const std::vector<FamilienbonusKind>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].geburtsdatum != b[i].geburtsdatum || a[i].prozent != b[i].prozent || a[i].von != b[i].von ||
            a[i].bis != b[i].bis) {
            return false;
        }
    }
    return true;
}

std::int64_t Int(int value) { return value; }

}  // namespace

bool MonthInputs::operator==(const MonthInputs& other) const {
    if (!KinderEqual(kinder, other.kinder) || praemieFreiBisher != other.praemieFreiBisher ||
        landarbeiter != other.landarbeiter || alterspensionPV != other.alterspensionPV || svGruppe.has_value() != other.svGruppe.has_value()) {
        return false;
    }
    return !svGruppe || (svGruppe->first == other.svGruppe->first && SameSymbol(svGruppe->second, other.svGruppe->second));
}

MonthInputReader::MonthInputReader(Database& db) : m_db(db) {}

namespace {

// The tax-free parts of the year's earlier bonuses by kind, in whole cents: the earlier months of
// the year, and for a kind whose row of the month says so all of the year before. Binds ?1 the
// year, ?2 the year before, ?3 the month and, for one employee, ?4 his Id; per employee the Id
// comes first and the rows are grouped by it.
std::string PraemieFreiBisherSelect(int year, int month, bool perEmployee) {
    std::string sql = perEmployee ? "SELECT AdrId" : "SELECT ";
    for (std::size_t k = 0; k < praemie_columns::kLStFrei.size(); ++k) {
        const bool vorjahr = calc_legal::PraemieRowAt(static_cast<int>(k), year * 100 + month).zaehltZumVorjahr;
        sql += std::string(k == 0 && !perEmployee ? "" : ", ") + "TOTAL(CASE WHEN Jahr = ?1" +
               (vorjahr ? " OR Jahr = ?2" : "") + " THEN ROUND(" + Quoted(praemie_columns::kLStFrei[k]) +
               " * 100) END)";
    }
    sql += " FROM " + Quoted(CAbrRs::kTableName) + " WHERE ((Jahr = ?1 AND Monat < ?3) OR Jahr = ?2)";
    sql += perEmployee ? " GROUP BY AdrId" : " AND AdrId = ?4";
    return sql;
}

void BindPraemieFreiBisher(Statement& read, int year, int month) {
    read.bind(1, Value(Int(year)));
    read.bind(2, Value(Int(year - 1)));
    read.bind(3, Value(Int(month)));
}

}  // namespace

std::array<double, calc_legal::kPraemienArten> MonthInputReader::ReadPraemieFreiBisher(std::int32_t adrId, int year,
                                                                                      int month) {
    std::array<double, calc_legal::kPraemienArten> sums{};
    if (year < kPraemienAbJahr) return sums;
    std::string sql = PraemieFreiBisherSelect(year, month, false);
    if (!m_praemie || sql != m_praemieSql) {
        m_praemie.emplace(m_db.prepare(sql));
        m_praemieSql = std::move(sql);
    }
    Statement& read = *m_praemie;
    read.reset();
    BindPraemieFreiBisher(read, year, month);
    read.bind(4, Value(std::int64_t{adrId}));
    if (read.step()) {
        // Summed in whole cents.
        for (std::size_t k = 0; k < sums.size(); ++k) sums[k] = read.columnDouble(static_cast<int>(k)) / 100;
    }
    read.reset();
    return sums;
}

MonthInputs MonthInputReader::Read(std::int32_t adrId, int year, int month, int svSymbol) {
    MonthInputs inputs;
    const int yearMonth = year * 100 + month;
    if (year >= kFamilienbonusAbJahr) {
        if (!m_hasKinder) m_hasKinder = m_db.hasTable(CKindRs::kTableName);
        if (*m_hasKinder) {
            if (!m_kinder) {
                m_kinder.emplace(m_db.prepare("SELECT Geburtsdatum, Prozent, Von, Bis FROM " +
                                              Quoted(CKindRs::kTableName) +
                                              " WHERE AdrId = ? AND Von <= ? AND (Bis = 0 OR Bis IS NULL OR Bis >= ?)"
                                              " ORDER BY Geburtsdatum, Id"));
            }
            Statement& read = *m_kinder;
            read.reset();
            read.bind(1, Value(std::int64_t{adrId}));
            read.bind(2, Value(Int(yearMonth)));
            read.bind(3, Value(Int(yearMonth)));
            while (read.step()) {
                inputs.kinder.push_back({static_cast<int>(read.columnInt64(0)), static_cast<int>(read.columnInt64(1)),
                                         static_cast<int>(read.columnInt64(2)), static_cast<int>(read.columnInt64(3))});
            }
        }
    }
    inputs.praemieFreiBisher = ReadPraemieFreiBisher(adrId, year, month);
    if (!m_landarbeiter) {
        m_landarbeiter.emplace(m_db.prepare("SELECT Landarbeiter, AlterspensionPV, AlterspensionVon, AlterspensionBis FROM " +
                                            Quoted(CAdrRs::kTableName) + " WHERE Id = ?"));
    }
    m_landarbeiter->reset();
    m_landarbeiter->bind(1, Value(std::int64_t{adrId}));
    if (m_landarbeiter->step()) {
        inputs.landarbeiter = static_cast<int>(m_landarbeiter->columnInt64(0));
        inputs.alterspensionPV = calc_legal::PensionerPvReliefClaimed(static_cast<int>(m_landarbeiter->columnInt64(1)),
                                                          m_landarbeiter->columnText(2), m_landarbeiter->columnText(3),
                                                          year, month)
                                     ? 1
                                     : 0;
    }
    m_landarbeiter->reset();
    if (svSymbol > calc_legal::kUserSvSymbolBase) {
        const int id = svSymbol - calc_legal::kUserSvSymbolBase;
        if (!m_svGruppe) {
            m_svGruppe.emplace(m_db.prepare("SELECT Text, DNSV, DNSVSZ, DGSV, DGSVSZ, KU, WF, LKU, SW, AV, UV FROM " +
                                            Quoted(CSVSymboleRs::kTableName) + " WHERE Id = ?"));
        }
        Statement& read = *m_svGruppe;
        read.reset();
        read.bind(1, Value(Int(id)));
        if (read.step()) {
            UserSvSymbol s;
            s.Text = read.columnText(0);
            s.DNSV = read.columnDouble(1);
            s.DNSVSZ = read.columnDouble(2);
            s.DGSV = read.columnDouble(3);
            s.DGSVSZ = read.columnDouble(4);
            int* const flags[] = {&s.KU, &s.WF, &s.LKU, &s.SW, &s.AV, &s.UV};
            for (int i = 0; i < 6; ++i) *flags[i] = static_cast<int>(read.columnInt64(5 + i));
            inputs.svGruppe = std::make_pair(id, s);
        }
        read.reset();
    }
    return inputs;
}

PeriodMonthInputs::PeriodMonthInputs(Database& db, int year, int month) : m_db(db), m_year(year), m_month(month) {
    const int yearMonth = year * 100 + month;
    if (year >= kFamilienbonusAbJahr && db.hasTable(CKindRs::kTableName)) {
        Statement read = db.prepare("SELECT AdrId, Geburtsdatum, Prozent, Von, Bis FROM " + Quoted(CKindRs::kTableName) +
                                    " WHERE Von <= ? AND (Bis = 0 OR Bis IS NULL OR Bis >= ?) ORDER BY AdrId, Geburtsdatum, Id");
        read.bind(1, Value(Int(yearMonth)));
        read.bind(2, Value(Int(yearMonth)));
        while (read.step()) {
            m_kinder[read.columnInt64(0)].push_back({static_cast<int>(read.columnInt64(1)),
                                                     static_cast<int>(read.columnInt64(2)),
                                                     static_cast<int>(read.columnInt64(3)),
                                                     static_cast<int>(read.columnInt64(4))});
        }
    }
    if (year >= kPraemienAbJahr) {
        Statement read = db.prepare(PraemieFreiBisherSelect(year, month, true));
        BindPraemieFreiBisher(read, year, month);
        while (read.step()) {
            std::array<double, calc_legal::kPraemienArten>& sums = m_praemie[read.columnInt64(0)];
            for (std::size_t k = 0; k < sums.size(); ++k) sums[k] = read.columnDouble(static_cast<int>(k) + 1) / 100;
        }
    }
}

MonthInputs PeriodMonthInputs::Of(std::int32_t adrId, int svSymbol, int landarbeiter, int alterspensionPV) {
    MonthInputs inputs;
    if (const auto kinder = m_kinder.find(adrId); kinder != m_kinder.end()) inputs.kinder = kinder->second;
    if (const auto praemie = m_praemie.find(adrId); praemie != m_praemie.end()) inputs.praemieFreiBisher = praemie->second;
    inputs.landarbeiter = landarbeiter;
    inputs.alterspensionPV = alterspensionPV;
    if (svSymbol > calc_legal::kUserSvSymbolBase) {
        auto gruppe = m_gruppen.find(svSymbol);
        if (gruppe == m_gruppen.end()) {
            MonthInputReader reader(m_db);
            gruppe = m_gruppen.emplace(svSymbol, reader.Read(adrId, 1900, 1, svSymbol).svGruppe).first;
        }
        inputs.svGruppe = gruppe->second;
    }
    return inputs;
}

void HandMonthInputs(const MonthInputs& inputs, CTarvCalc& c) {
    c.SetFamilienbonusKinder(c.Jahr >= kFamilienbonusAbJahr ? inputs.kinder : std::vector<FamilienbonusKind>{});
    for (std::size_t k = 0; k < c.PraemieFreiBisher.size(); ++k) c.PraemieFreiBisher[k] = inputs.praemieFreiBisher[k];
    c.Landarbeiter = inputs.landarbeiter;
    c.AlterspensionPV = inputs.alterspensionPV;
    c.SetUserSvSymbol(inputs.svGruppe);
}

MonthInputs MonthInputsOf(const CTarvCalc& c) {
    MonthInputs inputs;
    for (std::size_t k = 0; k < c.FamilienbonusKindGeburt.size(); ++k) {
        if (c.FamilienbonusKindGeburt[k] <= 0) continue;
        // The birth month is what counts; the claim holds in the month.
        const int ym = c.Jahr * 100 + c.Monat;
        inputs.kinder.push_back({c.FamilienbonusKindGeburt[k] * 100 + 1, c.FamilienbonusKindProzent[k], ym, ym});
    }
    for (std::size_t k = 0; k < c.PraemieFreiBisher.size(); ++k) inputs.praemieFreiBisher[k] = c.PraemieFreiBisher[k];
    inputs.landarbeiter = c.Landarbeiter;
    inputs.alterspensionPV = c.AlterspensionPV;
    // The rates the month was computed with: those handed in, else the environment's now.
    if (c.SvSymbol > calc_legal::kUserSvSymbolBase) {
        const int id = c.SvSymbol - calc_legal::kUserSvSymbolBase;
        if (const std::optional<UserSvSymbol> symbol = c.FindUserSvSymbol(id)) inputs.svGruppe = std::make_pair(id, *symbol);
    }
    return inputs;
}

bool TakeTodaysMonthInputs(CDb& db, CTarvCalc& c) {
    if (!db.IsOpen()) return false;
    try {
        MonthInputReader reader(db.GetDatabase());
        HandMonthInputs(reader.Read(c.AdrId, c.Jahr, c.Monat, c.SvSymbol), c);
        return true;
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
}

std::string KinderText(const std::vector<FamilienbonusKind>& kinder) {
    // Birth month and share of each child valid in the month: "200805:100;201511:50".
    std::string text;
    for (const FamilienbonusKind& kind : kinder) {
        if (!text.empty()) text += ';';
        text += std::to_string(kind.geburtsdatum / 100) + ":" + std::to_string(kind.prozent);
    }
    return text;
}

std::string SvGruppeText(const std::optional<std::pair<int, UserSvSymbol>>& gruppe) {
    if (!gruppe) return {};
    const UserSvSymbol& s = gruppe->second;
    std::string text = std::to_string(gruppe->first);
    for (const double rate : {s.DNSV, s.DNSVSZ, s.DGSV, s.DGSVSZ}) text += ";" + Exact(rate);
    for (const int flag : {s.KU, s.WF, s.LKU, s.SW, s.AV, s.UV}) text += ";" + std::to_string(flag);
    // The caption last: it may hold the separator.
    return text + ";" + s.Text;
}

void AddMonthInputColumns(Database& db) {
    platform::dao::Transaction transaction(db);
    platform::dao::TableDefinition table = platform::dao::TableDefinition::open(db, CAbrRs::kTableName);
    const auto add = [&](const char* name, platform::dao::ColumnType type) {
        if (table.hasColumn(name)) return;
        platform::dao::ColumnDefinition column;
        column.name = name;
        column.type = type;
        table.addColumn(column);
    };
    add(kKinder, platform::dao::ColumnType::Text);
    for (const char* name : kPraemieFreiBisher) add(name, platform::dao::ColumnType::Double);
    add(kLandarbeiter, platform::dao::ColumnType::Integer16);
    add(kSvGruppe, platform::dao::ColumnType::Text);
    add(kFamilienbonus, platform::dao::ColumnType::Double);
    add(kAlterspensionPV, platform::dao::ColumnType::Integer16);
    transaction.commit();
}

std::string MonthHasPartsCondition() {
    std::string condition = "(" + Quoted(kFamilienbonus) + " <> 0";
    for (const char* column : praemie_columns::kLStFrei) condition += " OR " + Quoted(column) + " <> 0";
    return condition + ")";
}

void AddMonthPartsIndex(Database& db) {
    if (!db.hasTable(CAbrRs::kTableName) || db.hasIndex(CAbrRs::kTableName, kPartsIndex)) return;
    // A month's rows side by side, in the order of their employees, the parts beside each; only
    // the rows with a part, so that a month without any costs its read nothing.
    std::string columns = Quoted("Jahr") + ", " + Quoted("Monat") + ", " + Quoted("AdrId") + ", " + Quoted(kFamilienbonus);
    for (const char* column : praemie_columns::kLStFrei) columns += ", " + Quoted(column);
    platform::dao::Transaction transaction(db);
    // The object's name as the table definitions give it (table and index, a dot between), in
    // brackets: both parts are plain names.
    db.execute("CREATE INDEX [" + platform::dao::indexObjectName(CAbrRs::kTableName, kPartsIndex) + "]" +
               " ON " + Quoted(CAbrRs::kTableName) + " (" + columns + ") WHERE " + MonthHasPartsCondition());
    transaction.commit();
}

namespace {

bool HasColumnNamed(Database& db, const char* table, const char* column) {
    const std::vector<std::string> columns = db.columnNames(table);
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

// The index of the rows whose `column` is empty, by employee and period.
void AddOpenIndex(Database& db, const char* table, const char* index, const char* column) {
    if (!db.hasTable(table) || db.hasIndex(table, index) || !HasColumnNamed(db, table, column)) return;
    platform::dao::Transaction transaction(db);
    db.execute("CREATE INDEX [" + platform::dao::indexObjectName(table, index) + "] ON " + Quoted(table) + " (" +
               Quoted("AdrId") + ", " + Quoted("Jahr") + ", " + Quoted("Monat") + ") WHERE " + Quoted(column) +
               " IS NULL");
    transaction.commit();
}

}  // namespace

void AddOpenMonthIndexes(Database& db) {
    AddOpenIndex(db, CAbrRs::kTableName, kOpenPartIndex, kFamilienbonus);
    AddOpenIndex(db, CErgRs::kTableName, kOpenResultsIndex, stored_results::kColumn);
}

std::vector<std::string> MonthsLeftToCompleteQueries(Database& db) {
    const std::string basis = Quoted(CAbrRs::kTableName);
    // Each names its index's condition as it stands, so that the index answers it.
    std::vector<std::string> queries = {"SELECT 1 FROM " + basis + " WHERE " + Quoted(kFamilienbonus) +
                                        " IS NULL LIMIT 1"};
    if (db.hasTable(CErgRs::kTableName) && HasColumnNamed(db, CErgRs::kTableName, stored_results::kColumn)) {
        queries.push_back("SELECT 1 FROM " + Quoted(CErgRs::kTableName) + " AS e WHERE e." +
                          Quoted(stored_results::kColumn) + " IS NULL AND EXISTS (SELECT 1 FROM " + basis +
                          " AS b WHERE b.AdrId = e.AdrId AND b.Jahr = e.Jahr AND b.Monat = e.Monat) LIMIT 1");
    }
    return queries;
}

void FillMonthInputsOfOldRows(Database& db) {
    const std::string basis = Quoted(CAbrRs::kTableName);
    // What is worked out here beside the SQL, by row: the children valid in the month from 2019
    // on, and the client symbols' rates as they are now. Then every row is written once.
    db.execute("CREATE TEMP TABLE IF NOT EXISTS UpgradeKinder (Row INTEGER PRIMARY KEY, Text TEXT)");
    db.execute("CREATE TEMP TABLE IF NOT EXISTS UpgradeGruppen (Symbol INTEGER PRIMARY KEY, Text TEXT)");
    db.execute("DELETE FROM temp.UpgradeKinder");
    db.execute("DELETE FROM temp.UpgradeGruppen");
    if (db.hasTable(CKindRs::kTableName)) {
        std::map<std::int64_t, std::vector<FamilienbonusKind>> byEmployee;
        Statement kinder = db.prepare("SELECT AdrId, Geburtsdatum, Prozent, Von, Bis FROM " +
                                      Quoted(CKindRs::kTableName) + " ORDER BY AdrId, Geburtsdatum, Id");
        while (kinder.step()) {
            byEmployee[kinder.columnInt64(0)].push_back(
                {static_cast<int>(kinder.columnInt64(1)), static_cast<int>(kinder.columnInt64(2)),
                 static_cast<int>(kinder.columnInt64(3)), static_cast<int>(kinder.columnInt64(4))});
        }
        if (!byEmployee.empty()) {
            Statement months = db.prepare("SELECT rowid, AdrId, Jahr, Monat FROM " + basis + " WHERE Jahr >= ?");
            months.bind(1, Value(Int(kFamilienbonusAbJahr)));
            Statement keep = db.prepare("INSERT INTO temp.UpgradeKinder (Row, Text) VALUES (?, ?)");
            while (months.step()) {
                const auto found = byEmployee.find(months.columnInt64(1));
                if (found == byEmployee.end()) continue;
                const int ym = static_cast<int>(months.columnInt64(2) * 100 + months.columnInt64(3));
                std::vector<FamilienbonusKind> valid;
                for (const FamilienbonusKind& kind : found->second) {
                    if (kind.von <= ym && (kind.bis == 0 || kind.bis >= ym)) valid.push_back(kind);
                }
                if (valid.empty()) continue;
                keep.reset();
                keep.bind(1, Value(months.columnInt64(0)));
                keep.bind(2, Value(KinderText(valid)));
                keep.execute();
            }
        }
    }
    if (db.hasTable(CSVSymboleRs::kTableName)) {
        MonthInputReader reader(db);
        Statement symbols = db.prepare("SELECT DISTINCT Svsymbol FROM " + basis + " WHERE Svsymbol > ?");
        symbols.bind(1, Value(Int(calc_legal::kUserSvSymbolBase)));
        Statement keep = db.prepare("INSERT INTO temp.UpgradeGruppen (Symbol, Text) VALUES (?, ?)");
        while (symbols.step()) {
            const int symbol = static_cast<int>(symbols.columnInt64(0));
            keep.reset();
            keep.bind(1, Value(Int(symbol)));
            keep.bind(2, Value(SvGruppeText(reader.Read(0, 1900, 1, symbol).svGruppe)));
            keep.execute();
        }
    }
    // The tax-free part of the year's earlier bonuses, in whole cents, for the rows of the
    // employee-years that hold a bonus before them: found from the rows with a part, so that the
    // write below looks up one row instead of summing the year's earlier months for every row.
    db.execute("CREATE TEMP TABLE IF NOT EXISTS UpgradePraemien (Row INTEGER PRIMARY KEY, P0 REAL, P1 REAL, P2 REAL, "
               "P3 REAL, P4 REAL)");
    db.execute("DELETE FROM temp.UpgradePraemien");
    {
        static_assert(kPraemieFreiBisher.size() == 5 && praemie_columns::kLStFrei.size() == 5);
        struct Part {
            std::int64_t monat;
            std::array<double, 5> cents;
        };
        std::map<std::pair<std::int64_t, std::int64_t>, std::vector<Part>> parts;
        std::string select = "SELECT AdrId, Jahr, Monat";
        std::string any;
        // A plain comparison first, which lets most rows (no bonus at all) go without rounding:
        // a part that rounds to a cent is never 0.
        std::string nonzero;
        for (const char* column : praemie_columns::kLStFrei) {
            select += ", ROUND(" + Quoted(column) + " * 100)";
            any += std::string(any.empty() ? "" : " OR ") + "ROUND(" + Quoted(column) + " * 100) <> 0";
            nonzero += std::string(nonzero.empty() ? "" : " OR ") + Quoted(column) + " <> 0";
        }
        Statement read = db.prepare(select + " FROM " + basis +
                                    " WHERE AdrId IS NOT NULL AND Jahr IS NOT NULL AND Monat IS NOT NULL AND (" +
                                    nonzero + ") AND (" + any + ")");
        while (read.step()) {
            Part part{read.columnInt64(2), {}};
            for (std::size_t k = 0; k < part.cents.size(); ++k) {
                part.cents[k] = read.columnIsNull(3 + static_cast<int>(k)) ? 0.0 : read.columnDouble(3 + static_cast<int>(k));
            }
            parts[{read.columnInt64(0), read.columnInt64(1)}].push_back(part);
        }
        Statement year = db.prepare("SELECT rowid, Monat FROM " + basis + " WHERE AdrId = ? AND Jahr = ?");
        Statement keep = db.prepare("INSERT INTO temp.UpgradePraemien (Row, P0, P1, P2, P3, P4) VALUES (?, ?, ?, ?, ?, ?)");
        for (const auto& [employeeYear, bonuses] : parts) {
            year.reset();
            year.bind(1, Value(employeeYear.first));
            year.bind(2, Value(employeeYear.second));
            while (year.step()) {
                const std::int64_t monat = year.columnInt64(1);
                std::array<double, 5> sum{};
                bool earlier = false;
                for (const Part& part : bonuses) {
                    if (part.monat >= monat) continue;
                    earlier = true;
                    for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += part.cents[k];
                }
                if (!earlier) continue;
                keep.reset();
                keep.bind(1, Value(year.columnInt64(0)));
                for (std::size_t k = 0; k < sum.size(); ++k) keep.bind(2 + static_cast<int>(k), Value(sum[k]));
                keep.execute();
            }
        }
    }
    // One write of every row: the tax-free part of its year's earlier bonuses, in whole cents;
    // the farm-worker flag of the master data; no pensioner's PV relief (it came with the same
    // upgrade: no month before it claimed it); the children and the client symbol's rates worked
    // out above; and the family-bonus part open for the months from 2019 on that claim a child:
    // without one the part is none.
    std::string sql = "UPDATE " + basis + " SET ";
    for (std::size_t k = 0; k < kPraemieFreiBisher.size(); ++k) {
        sql += Quoted(kPraemieFreiBisher[k]) + " = COALESCE((SELECT p.P" + std::to_string(k) +
               " FROM temp.UpgradePraemien AS p WHERE p.Row = " + basis + ".rowid), 0.0) / 100, ";
    }
    sql += Quoted(kLandarbeiter) + " = " +
           (db.hasTable(CAdrRs::kTableName) ? "COALESCE((SELECT a.Landarbeiter FROM " + Quoted(CAdrRs::kTableName) +
                                                  " AS a WHERE a.Id = " + basis + ".AdrId), 0)"
                                            : std::string("0")) +
           ", ";
    sql += Quoted(kAlterspensionPV) + " = 0, ";
    sql += Quoted(kKinder) + " = COALESCE((SELECT k.Text FROM temp.UpgradeKinder AS k WHERE k.Row = " + basis +
           ".rowid), ''), ";
    sql += Quoted(kSvGruppe) + " = COALESCE((SELECT g.Text FROM temp.UpgradeGruppen AS g WHERE g.Symbol = " + basis +
           ".Svsymbol), ''), ";
    sql += Quoted(kFamilienbonus) + " = CASE WHEN Jahr >= " + std::to_string(kFamilienbonusAbJahr) +
           " AND EXISTS (SELECT 1 FROM temp.UpgradeKinder AS k WHERE k.Row = " + basis +
           ".rowid) THEN NULL ELSE 0 END";
    db.execute(sql);
    // Emptied, not dropped: a drop fails while the connection has a read under way; the tables
    // go with the connection.
    db.execute("DELETE FROM temp.UpgradeKinder");
    db.execute("DELETE FROM temp.UpgradeGruppen");
    db.execute("DELETE FROM temp.UpgradePraemien");
}

namespace {

// The month's result row as billed, as the completion reads every one of them in one go: its key,
// its row, its totals and the payslip's texts. A figure the file holds as no number (infinite,
// text) is damage: the month is named and nothing is kept for it.
struct BilledRow {
    std::int64_t adrId = 0, jahr = 0, monat = 0;
    std::int64_t row = 0;
    bool keptResults = false;  // the month keeps its results already
    std::array<double, 6> figures{};  // Bruttobezug, SV, LSt, Abzuegegesamt, Aufwandentschaedigung, Nettobezug
    unsigned noNumber = 0;            // bit f: figure f is none
    // The texts as numbers into the run's list of texts: a file holds a few of them, each month one.
    std::uint32_t sonderzahlungstext = 0, bezugstext = 0;

    std::optional<double> Figure(std::size_t f) const {
        if ((noNumber >> f) & 1u) return std::nullopt;
        return figures[f];
    }
};

bool KeyBefore(const BilledRow& a, const BilledRow& b) {
    return std::tie(a.adrId, a.jahr, a.monat) < std::tie(b.adrId, b.jahr, b.monat);
}

// Each text once, by its number.
class TextList {
public:
    std::uint32_t Of(std::string text) {
        const auto [found, added] = m_numbers.emplace(std::move(text), static_cast<std::uint32_t>(m_texts.size()));
        if (added) m_texts.push_back(&found->first);
        return found->second;
    }
    const std::string& operator[](std::uint32_t number) const { return *m_texts[number]; }

private:
    std::unordered_map<std::string, std::uint32_t> m_numbers;
    std::vector<const std::string*> m_texts;
};

// Every result row of the file, sorted by month, read in one pass over the table rather than one
// query a month. A month with two rows (a table made without its keys) takes the one first on file.
std::vector<BilledRow> ReadBilledRows(Database& db, TextList& texts) {
    std::vector<BilledRow> rows;
    Statement read = db.prepare("SELECT rowid, AdrId, Jahr, Monat, " + Quoted(stored_results::kColumn) +
                                " IS NOT NULL, Bruttobezug, SV, LSt, Abzuegegesamt, Aufwandentschaedigung, Nettobezug, "
                                "Sonderzahlungstext, Bezugstext FROM " +
                                Quoted(CErgRs::kTableName) + " ORDER BY rowid");
    while (read.step()) {
        // A row without its period belongs to no month, as the query by period found none for it.
        if (read.columnIsNull(1) || read.columnIsNull(2) || read.columnIsNull(3)) continue;
        BilledRow& billed = rows.emplace_back();
        billed.row = read.columnInt64(0);
        billed.adrId = read.columnInt64(1);
        billed.jahr = read.columnInt64(2);
        billed.monat = read.columnInt64(3);
        billed.keptResults = read.columnInt64(4) != 0;
        for (std::size_t f = 0; f < billed.figures.size(); ++f) {
            const int column = 5 + static_cast<int>(f);
            if (read.columnIsNull(column)) continue;
            const Value value = read.columnIsBlob(column) ? Value(std::string()) : read.columnValue(column);
            const double* real = std::get_if<double>(&value);
            const std::int64_t* whole = std::get_if<std::int64_t>(&value);
            if (real != nullptr && std::isfinite(*real)) {
                billed.figures[f] = *real;
            } else if (whole != nullptr) {
                billed.figures[f] = static_cast<double>(*whole);
            } else {
                billed.noNumber |= 1u << f;
            }
        }
        billed.sonderzahlungstext = texts.Of(read.columnText(11));
        billed.bezugstext = texts.Of(read.columnText(12));
    }
    std::stable_sort(rows.begin(), rows.end(), KeyBefore);
    return rows;
}

const BilledRow* FindBilled(const std::vector<BilledRow>& rows, std::int64_t adrId, std::int64_t jahr, std::int64_t monat) {
    BilledRow key;
    key.adrId = adrId;
    key.jahr = jahr;
    key.monat = monat;
    const auto found = std::lower_bound(rows.begin(), rows.end(), key, KeyBefore);
    if (found == rows.end() || KeyBefore(key, *found)) return nullptr;
    return &*found;
}

bool SameCents(double a, double b) { return std::llround(a * 100) == std::llround(b * 100); }

}  // namespace

std::vector<UpgradedMonthDisagreement> CompleteUpgradedMonths(CalculationRecords& records,
                                                               const UpgradeProgress& progress) {
    std::vector<UpgradedMonthDisagreement> disagreements;
    Database& db = records.db.GetDatabase();
    if (!db.hasTable(CAbrRs::kTableName)) return disagreements;
    const std::string basis = Quoted(CAbrRs::kTableName);
    const bool hasResults = db.hasTable(CErgRs::kTableName);
    const std::string results = Quoted(CErgRs::kTableName);
    const std::string kept = Quoted(stored_results::kColumn);
    if (hasResults) {
        const std::vector<std::string> columns = db.columnNames(CErgRs::kTableName);
        if (std::find(columns.begin(), columns.end(), stored_results::kColumn) == columns.end()) {
            AddStoredResultLayout(db);
        }
    }
    // A month to complete: its family-bonus part still open, or its results not kept. Nothing to
    // do is the common case on every open: the indexes of the open months answer it, empty, while
    // a scan of every month would hold the file from other users' stores for seconds.
    {
        bool any = false;
        for (const std::string& query : MonthsLeftToCompleteQueries(db)) {
            Statement open = db.prepare(query);
            if ((any = open.step())) break;
        }
        if (!any) return disagreements;
    }
    // What the completion names (a damaged month) is shown once the transaction has let go of the
    // file, each text once: a clerk reading a box holds no other user's store.
    const platform::ui::HeldMessages held;
    // The family-bonus parts and the kept results go in together: a failure half-way leaves
    // both open, so that the next opening computes and lists the months again.
    platform::dao::Transaction transaction(db);
    // Every result row read once, in one pass over its table; the months then find theirs in it
    // instead of asking the file month by month.
    TextList texts;
    const std::vector<BilledRow> billedRows = hasResults ? ReadBilledRows(db, texts) : std::vector<BilledRow>{};
    // The months to complete, by their rows' Ids: the count the progress tells, and the months the
    // read below takes on. Their periods and Ids come from the period index alone, a narrow read
    // instead of the wide rows; a month its result row leaves open is open, any other is asked for
    // its family-bonus part by its row (right after an upgrade, none is).
    std::vector<std::int64_t> openMonths;
    {
        Statement read = db.prepare("SELECT AdrId, Jahr, Monat, Id FROM " + basis);
        Statement part = db.prepare("SELECT 1 FROM " + basis + " WHERE Id = ? AND " + Quoted(kFamilienbonus) + " IS NULL");
        while (read.step()) {
            const bool period = !read.columnIsNull(0) && !read.columnIsNull(1) && !read.columnIsNull(2);
            const BilledRow* billed =
                period ? FindBilled(billedRows, read.columnInt64(0), read.columnInt64(1), read.columnInt64(2)) : nullptr;
            const std::int64_t id = read.columnInt64(3);
            bool open = billed != nullptr && !billed->keptResults;
            if (!open) {
                part.reset();
                part.bind(1, Value(id));
                open = part.step();
                part.reset();
            }
            if (open) openMonths.push_back(id);
        }
    }
    std::sort(openMonths.begin(), openMonths.end());
    const std::size_t total = openMonths.size();
    // The month rows in the order the file holds them, in one statement of the columns the
    // computation takes and whether the family-bonus part is open: the rows of a file come in that
    // order cheapest, and the result rows were written beside them. The list is sorted by month at
    // the end.
    Statement read = db.prepare("SELECT " + CAbrRs::PlainColumns("b") + ", b." + Quoted(kFamilienbonus) +
                                " IS NULL FROM " + basis + " AS b ORDER BY b.rowid");
    const int partOpenColumn = CAbrRs::PlainColumnCount();
    CAbrRs months(records.db);
    // The months with a severance row, read in one go: the others are set up without asking.
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> severance;
    if (db.hasTable(CAbfRs::kTableName)) {
        Statement read = db.prepare("SELECT AdrId, Jahr, Monat FROM " + Quoted(CAbfRs::kTableName));
        while (read.step()) severance.emplace(read.columnInt64(0), read.columnInt64(1), read.columnInt64(2));
    }
    Statement name = db.prepare("SELECT Suchname FROM " + Quoted(CAdrRs::kTableName) + " WHERE Id = ?");
    std::unordered_map<std::int32_t, std::string> names;
    const auto nameOf = [&](std::int32_t adrId) -> const std::string& {
        auto known = names.find(adrId);
        if (known == names.end()) {
            name.reset();
            name.bind(1, Value(std::int64_t{adrId}));
            known = names.emplace(adrId, name.step() ? name.columnText(0) : "Dienstnehmer " + std::to_string(adrId)).first;
            name.reset();
        }
        return known->second;
    };
    // A damaged month is named and left as it is: its billed totals stand, its family-bonus part
    // and its results stay open, and no figure is computed from it. A reader computes it from its
    // sound inputs and names the damage again, as it does for any month whose inputs are damaged;
    // storing the month again mends it.
    const auto tellDamaged = [](const std::string& text) {
        platform::ui::showMessage(text, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    };
    Statement write = db.prepare("UPDATE " + basis + " SET " + Quoted(kFamilienbonus) + " = ? WHERE Id = ?");
    // The kept results by the row read above: the month's own, without looking its period up again.
    std::optional<Statement> keep;
    if (hasResults) keep.emplace(db.prepare("UPDATE " + results + " SET " + kept + " = ? WHERE rowid = ?"));
    std::size_t done = 0;
    while (read.step()) {
        // The Id first: a month not to complete is passed over unread.
        const std::int64_t id = read.columnInt64(0);
        if (!std::binary_search(openMonths.begin(), openMonths.end(), id)) continue;
        const bool familienbonusOpen = read.columnInt64(partOpenColumn) != 0;
        if (progress) progress(done, total);
        ++done;
        // A row with a value that is no number where one belongs (text, one beyond its field's
        // range) is damaged: named with its field, nothing computed from it.
        if (!months.ReadPlain(read, 0)) {
            // Its period by its Id: only a damaged row asks for it.
            Statement period = db.prepare("SELECT AdrId, Jahr, Monat FROM " + basis + " WHERE Id = ?");
            period.bind(1, Value(id));
            const bool found = period.step();
            const auto number = [&](int column) { return found ? period.columnInt64(column) : std::int64_t{0}; };
            const auto adrId = static_cast<std::int32_t>(number(0));
            tellDamaged(DamagedMonthInputsText(nameOf(adrId), static_cast<int>(number(1)), static_cast<int>(number(2)),
                                               "das Feld " + CAbrRs::RefusedPlainColumn(read, 0)));
            continue;
        }
        const BilledRow* billed = FindBilled(billedRows, months.AdrId, months.Jahr, months.Monat);
        const bool keptResults = billed != nullptr && billed->keptResults;
        // A billed total that is no number: what was billed cannot be told, so nothing is kept.
        if (billed != nullptr && !keptResults && billed->noNumber != 0) {
            tellDamaged(DamagedStoredMonthText(nameOf(months.AdrId), months.Jahr, months.Monat));
            continue;
        }
        // Computed once from what the month keeps, under the rules it was stored with, as the
        // old half of a recalculation computed it before the months kept their results. A month
        // before the rules exist keeps what computing gives it: nothing.
        CTarvCalc c;
        c.Reset();
        StoredMonthLookups known;
        known.hasSeverance = severance.count({months.AdrId, months.Jahr, months.Monat}) != 0;
        // A row of the month's other tables (the severance) that does not read is damage of the
        // month, named after the transaction with the rest: a value it leaves at 0 is no input.
        const CollectedRecordErrors unread;
        if (const unsigned damaged = LoadCalcFromRecords(months, nullptr, c, records, known); damaged != 0) {
            tellDamaged(DamagedMonthInputsText(nameOf(months.AdrId), months.Jahr, months.Monat, damaged));
            continue;
        }
        if (!unread.errors().empty()) {
            tellDamaged(DamagedMonthInputsText(nameOf(months.AdrId), months.Jahr, months.Monat,
                                               "die Abfertigung: " + unread.errors().front().context()));
            continue;
        }
        // The payslip's texts as the row keeps them, empty ones as they read.
        const std::string noText;
        const std::string& sonderzahlungstext = billed != nullptr ? texts[billed->sonderzahlungstext] : noText;
        const std::string& bezugstext = billed != nullptr ? texts[billed->bezugstext] : noText;
        c.Sonderzahlungstext = sonderzahlungstext.empty() ? CErgRs::kDefaultSonderzahlungstext : sonderzahlungstext;
        c.Bezugstext = bezugstext.empty() ? CErgRs::kDefaultBezugstext : bezugstext;
        c.LoadParameter(c.Svmatrix != 0 ? c.Svmatrix : c.GetParamZeitraum(c.Jahr, c.Monat));
        c.CalcMonat();
        const double lstComputed = c.GetLStSZ() + c.LStSonstBezuege + c.LSt;
        // The family-bonus part as billed. A row that holds one keeps it; an older row's is what
        // its billed wage tax leaves of the computed part: a month billed before the child was
        // entered paid the wage tax without it, and was granted none. The rest waits for a
        // recalculation of the month.
        double familienbonus = c.Familienbonus;
        if (billed != nullptr && !keptResults) {
            if (!familienbonusOpen) {
                familienbonus = months.Familienbonus;
            } else if (const std::optional<double> storedLst = billed->Figure(2)) {
                const long long above = std::max(0LL, std::llround(*storedLst * 100) - std::llround(lstComputed * 100));
                familienbonus = static_cast<double>(std::max(0LL, std::llround(c.Familienbonus * 100) - above)) / 100;
            }
        }
        if (familienbonusOpen) {
            write.reset();
            write.bind(1, Value(familienbonus));
            write.bind(2, Value(std::int64_t{months.Id}));
            write.execute();
        }
        if (billed == nullptr) continue;
        const char* const figureNames[] = {"Bruttobezug", "SV", "Lohnsteuer", "Abzüge", "Aufwandsentschädigung",
                                           "Nettobezug"};
        const double computed[] = {c.Bruttobezug,
                                   c.GetSVGesamt(),
                                   lstComputed,
                                   c.Abzuegegesamt,
                                   c.GetAufwandLStpflichtigGesamt() + c.GetAufwandLStfreiGesamt(),
                                   c.Nettobezug};
        static_assert(std::size(figureNames) == std::tuple_size_v<decltype(billed->figures)>);
        const std::optional<double> storedLst = billed->Figure(2);
        UpgradedMonthDisagreement listed{months.AdrId, "", months.Jahr, months.Monat, storedLst.value_or(lstComputed),
                                         lstComputed, {}};
        for (std::size_t f = 0; f < std::size(computed); ++f) {
            const std::optional<double> stored = billed->Figure(f);
            if (stored && !SameCents(*stored, computed[f])) listed.figures.push_back({figureNames[f], *stored, computed[f]});
            // The family-bonus part beside the wage tax it lowers.
            if (f == 2 && !keptResults && !SameCents(familienbonus, c.Familienbonus)) {
                listed.figures.push_back({"Familienbonus Plus", familienbonus, c.Familienbonus});
            }
        }
        if (!keptResults) {
            // What was billed stands: the row's totals, the parts they are made of as computed,
            // the wage tax and the SV of the current pay taking what the totals differ by, the
            // tax-free allowance what the allowances differ by.
            c.Familienbonus = familienbonus;
            if (storedLst) c.LSt += *storedLst - lstComputed;
            if (const std::optional<double> aufwand = billed->Figure(4)) {
                c.SetAufwandLStfrei(0, c.AufwandLStfrei[0] + *aufwand - computed[4]);
            }
            if (const std::optional<double> sv = billed->Figure(1)) c.SVLfd += *sv - c.GetSVGesamt();
            if (const std::optional<double> brutto = billed->Figure(0)) c.Bruttobezug = *brutto;
            if (const std::optional<double> abzuege = billed->Figure(3)) c.Abzuegegesamt = *abzuege;
            if (const std::optional<double> netto = billed->Figure(5)) c.Nettobezug = *netto;
            const std::string bytes = StoredResultBytes(db, c);
            Statement& record = *keep;
            record.reset();
            record.bindBlob(1, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
            record.bind(2, Value(billed->row));
            record.execute();
            record.clearBindings();
            if (db.changes() != 1) {
                throw platform::dao::DatabaseError(1, "Die Ergebnisse der Abrechnung konnten nicht gespeichert werden.",
                                                   db.file().string());
            }
        }
        if (listed.figures.empty()) continue;
        listed.suchname = nameOf(months.AdrId);
        disagreements.push_back(std::move(listed));
    }
    // A read that stopped before the last month to complete failed: nothing of it is kept.
    if (done != total) {
        throw platform::dao::DatabaseError(1, "Die Abrechnungen der umgestellten Monate konnten nicht gelesen werden.",
                                           db.file().string());
    }
    if (progress) progress(done, total);
    std::sort(disagreements.begin(), disagreements.end(),
              [](const UpgradedMonthDisagreement& a, const UpgradedMonthDisagreement& b) {
                  return std::tie(a.adrId, a.jahr, a.monat) < std::tie(b.adrId, b.jahr, b.monat);
              });
    transaction.commit();
    return disagreements;
}

std::string UpgradedMonthsText(const std::vector<UpgradedMonthDisagreement>& months) {
    if (months.empty()) return {};
    std::string text = "Die Datenbank wurde umgestellt: Jeder Monat behält nun die Ergebnisse und Eingaben, mit "
                       "denen er abgerechnet wurde. Bei folgenden Monaten ergibt die Berechnung mit den Eingaben der "
                       "Datenbank andere Beträge als gespeichert; es gelten die gespeicherten:";
    for (const UpgradedMonthDisagreement& m : months) {
        char period[16];
        std::snprintf(period, sizeof period, "%02d.%04d", m.monat, m.jahr);
        text += "\n" + m.suchname + ", " + period + ":";
        for (std::size_t f = 0; f < m.figures.size(); ++f) {
            text += std::string(f == 0 ? " " : "; ") + m.figures[f].name + " gespeichert " +
                    platform::formatGermanNumber(m.figures[f].stored, 2) + ", berechnet " +
                    platform::formatGermanNumber(m.figures[f].computed, 2);
        }
    }
    return text;
}
