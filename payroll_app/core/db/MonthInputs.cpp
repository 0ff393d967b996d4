#include "payroll_app/core/db/MonthInputs.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolTables.h"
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
#include "shared/NumericHelpers.h"
#include "shared/db/CDb.h"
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

void FillMonthInputsOfOldRows(Database& db) {
    const std::string basis = Quoted(CAbrRs::kTableName);
    // Every month keeps the tax-free part of its year's earlier bonuses, in whole cents.
    for (std::size_t k = 0; k < kPraemieFreiBisher.size(); ++k) {
        const std::string lstFrei = Quoted(praemie_columns::kLStFrei[k]);
        db.execute("UPDATE " + basis + " SET " + Quoted(kPraemieFreiBisher[k]) + " = (SELECT TOTAL(ROUND(e." + lstFrei +
                   " * 100)) FROM " + basis + " AS e WHERE e.AdrId = " + basis + ".AdrId AND e.Jahr = " + basis +
                   ".Jahr AND e.Monat < " + basis + ".Monat) / 100");
    }
    if (db.hasTable(CAdrRs::kTableName)) {
        db.execute("UPDATE " + basis + " SET " + Quoted(kLandarbeiter) + " = COALESCE((SELECT a.Landarbeiter FROM " +
                   Quoted(CAdrRs::kTableName) + " AS a WHERE a.Id = " + basis + ".AdrId), 0)");
    } else {
        db.execute("UPDATE " + basis + " SET " + Quoted(kLandarbeiter) + " = 0");
    }
    // The pensioner's PV relief came with the same upgrade: no month before it claimed it.
    db.execute("UPDATE " + basis + " SET " + Quoted(kAlterspensionPV) + " = 0");
    // The children on file now, for the months from 2019 on; earlier months have none.
    db.execute("UPDATE " + basis + " SET " + Quoted(kKinder) + " = ''");
    if (db.hasTable(CKindRs::kTableName)) {
        std::map<std::int64_t, std::vector<FamilienbonusKind>> byEmployee;
        Statement kinder = db.prepare("SELECT AdrId, Geburtsdatum, Prozent, Von, Bis FROM " +
                                      Quoted(CKindRs::kTableName) + " ORDER BY AdrId, Geburtsdatum, Id");
        while (kinder.step()) {
            byEmployee[kinder.columnInt64(0)].push_back(
                {static_cast<int>(kinder.columnInt64(1)), static_cast<int>(kinder.columnInt64(2)),
                 static_cast<int>(kinder.columnInt64(3)), static_cast<int>(kinder.columnInt64(4))});
        }
        Statement months = db.prepare("SELECT rowid, AdrId, Jahr, Monat FROM " + basis + " WHERE Jahr >= ?");
        months.bind(1, Value(Int(kFamilienbonusAbJahr)));
        Statement write = db.prepare("UPDATE " + basis + " SET " + Quoted(kKinder) + " = ? WHERE rowid = ?");
        while (months.step()) {
            const auto found = byEmployee.find(months.columnInt64(1));
            if (found == byEmployee.end()) continue;
            const int ym = static_cast<int>(months.columnInt64(2) * 100 + months.columnInt64(3));
            std::vector<FamilienbonusKind> valid;
            for (const FamilienbonusKind& kind : found->second) {
                if (kind.von <= ym && (kind.bis == 0 || kind.bis >= ym)) valid.push_back(kind);
            }
            if (valid.empty()) continue;
            write.reset();
            write.bind(1, Value(KinderText(valid)));
            write.bind(2, Value(months.columnInt64(0)));
            write.execute();
        }
    }
    // The client symbols' rates as they are now.
    db.execute("UPDATE " + basis + " SET " + Quoted(kSvGruppe) + " = ''");
    if (db.hasTable(CSVSymboleRs::kTableName)) {
        MonthInputReader reader(db);
        Statement months = db.prepare("SELECT rowid, AdrId, Jahr, Monat, Svsymbol FROM " + basis + " WHERE Svsymbol > ?");
        months.bind(1, Value(Int(calc_legal::kUserSvSymbolBase)));
        Statement write = db.prepare("UPDATE " + basis + " SET " + Quoted(kSvGruppe) + " = ? WHERE rowid = ?");
        std::map<int, std::string> texts;
        while (months.step()) {
            const int symbol = static_cast<int>(months.columnInt64(4));
            auto text = texts.find(symbol);
            if (text == texts.end()) {
                text = texts.emplace(symbol, SvGruppeText(reader.Read(0, 1900, 1, symbol).svGruppe)).first;
            }
            write.reset();
            write.bind(1, Value(text->second));
            write.bind(2, Value(months.columnInt64(0)));
            write.execute();
        }
    }
    db.execute("UPDATE " + basis + " SET " + Quoted(kFamilienbonus) + " = CASE WHEN Jahr >= " +
               std::to_string(kFamilienbonusAbJahr) + " THEN NULL ELSE 0 END");
}

std::vector<UpgradedMonthDisagreement> CompleteUpgradedMonths(CalculationRecords& records) {
    std::vector<UpgradedMonthDisagreement> disagreements;
    Database& db = records.db.GetDatabase();
    const std::string basis = Quoted(CAbrRs::kTableName);
    CAbrRs months(records.db);
    if (!months.OpenSql("SELECT * FROM %s WHERE Familienbonus IS NULL ORDER BY AdrId, Jahr, Monat")) return disagreements;
    Statement stored = db.prepare("SELECT LSt FROM " + Quoted(CErgRs::kTableName) +
                                  " WHERE AdrId = ? AND Jahr = ? AND Monat = ?");
    Statement name = db.prepare("SELECT Suchname FROM " + Quoted(CAdrRs::kTableName) + " WHERE Id = ?");
    Statement write = db.prepare("UPDATE " + basis + " SET " + Quoted(kFamilienbonus) + " = ? WHERE Id = ?");
    platform::dao::Transaction transaction(db);
    for (bool row = months.DoMoveFirst(false); row; row = months.DoMoveNext(false)) {
        months.Exchange(CAbrRs::kRead);
        CTarvCalc c;
        c.Reset();
        LoadCalcFromRecords(months, nullptr, c, records);
        c.LoadParameter(c.Svmatrix != 0 ? c.Svmatrix : c.GetParamZeitraum(c.Jahr, c.Monat));
        c.CalcMonat();
        write.reset();
        write.bind(1, Value(c.Familienbonus));
        write.bind(2, Value(std::int64_t{months.Id}));
        write.execute();
        stored.reset();
        stored.bind(1, Value(std::int64_t{months.AdrId}));
        stored.bind(2, Value(Int(months.Jahr)));
        stored.bind(3, Value(Int(months.Monat)));
        if (!stored.step()) continue;
        const double lstStored = stored.columnDouble(0);
        const double lstComputed = c.GetLStSZ() + c.LStSonstBezuege + c.LSt;
        stored.reset();
        if (std::llround(lstStored * 100) == std::llround(lstComputed * 100)) continue;
        UpgradedMonthDisagreement month{months.AdrId, "", months.Jahr, months.Monat, lstStored, lstComputed};
        name.reset();
        name.bind(1, Value(std::int64_t{months.AdrId}));
        month.suchname = name.step() ? name.columnText(0) : "Dienstnehmer " + std::to_string(months.AdrId);
        name.reset();
        disagreements.push_back(std::move(month));
    }
    transaction.commit();
    // Then every month without its results as billed gets them, from the inputs it now keeps.
    FillMissingStoredResults(records);
    return disagreements;
}

std::string UpgradedMonthsText(const std::vector<UpgradedMonthDisagreement>& months) {
    if (months.empty()) return {};
    std::string text = "Die Datenbank wurde umgestellt: Jeder Monat ab 2019 behält nun die Kinder, mit denen er "
                       "abgerechnet wurde. Bei folgenden Monaten ergibt die Berechnung mit den Kindern der "
                       "Stammdaten eine andere Lohnsteuer als gespeichert; es gilt die gespeicherte:";
    for (const UpgradedMonthDisagreement& m : months) {
        char line[200];
        std::snprintf(line, sizeof line, "\n%s, %02d.%04d: gespeichert %s, berechnet %s", m.suchname.c_str(), m.monat,
                      m.jahr, platform::formatGermanNumber(m.lstStored, 2).c_str(), platform::formatGermanNumber(m.lstComputed, 2).c_str());
        text += line;
    }
    return text;
}
