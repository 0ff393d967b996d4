#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/calc/CalcEnvironment.h"
#include "payroll_app/core/calc/PraemienTables.h"
#include "payroll_app/core/calc/PvUebernahmeTables.h"
#include "platform/dao/Statement.h"

class CAbrRs;
class CDb;
class CTarvCalc;

namespace platform::dao {
class Database;
}

// What a month takes from outside its own row: the children of the Familienbonus Plus whose claim
// holds in the month (birth month yyyymm and share), the tax-free part of the year's earlier
// bonuses by kind, the farm-worker flag of the master data, the working pensioner's PV relief
// claimed for the month, and the client's own SV symbol the month is billed under. Whoever sets a month up reads them once and hands them to the
// calculator; the month's row keeps them, so that the month can be shown as it was billed.
struct MonthInputs {
    std::vector<FamilienbonusKind> kinder;  // only those valid in the month; none before 2019
    std::array<double, calc_legal::kPraemienArten> praemieFreiBisher{};
    int landarbeiter = 0;
    int alterspensionPV = 0;  // the state takes over the employee's PV share in the month
    std::optional<std::pair<int, UserSvSymbol>> svGruppe;  // Id (code - 1000) and its rates

    bool operator==(const MonthInputs& other) const;
};

// The columns of Berechnungsbasis that keep a month's inputs and the parts of its result that
// came from them.
namespace month_input_columns {
inline constexpr const char* kKinder = "FbKinder";
inline constexpr std::array<const char*, calc_legal::kPraemienArten> kPraemieFreiBisher = {
    "PraemieFreiBisher00", "PraemieFreiBisher01", "PraemieFreiBisher02", "PraemieFreiBisher03",
    "PraemieFreiBisher04"};
inline constexpr const char* kLandarbeiter = "Landarbeiter";
inline constexpr const char* kSvGruppe = "SvGruppe";
inline constexpr const char* kFamilienbonus = "Familienbonus";
inline constexpr const char* kAlterspensionPV = "AlterspensionPV";
// The index that holds, by period and employee, the parts of each month's wage tax the journal
// shows (the Familienbonus Plus and the tax-free part of each bonus) for the months that have
// any, so that a month's parts are read from it alone and not from the wide month rows.
inline constexpr const char* kPartsIndex = "JahrMonatAnteile";
// The indexes of the months left to complete after an upgrade, by employee and period: on
// Berechnungsbasis the rows whose family-bonus part is open, on Berechnungsergebnis those without
// their kept results. A file with none has both empty, so that the check at every open costs a
// look into two empty indexes.
inline constexpr const char* kOpenPartIndex = "OffenerFamilienbonus";
inline constexpr const char* kOpenResultsIndex = "OffeneErgebnisse";
}  // namespace month_input_columns

// The first year with the Familienbonus Plus: months before it read no children.
inline constexpr int kFamilienbonusAbJahr = 2019;
// The first year with a tax-free bonus kind: months before it have no earlier use to count.
inline constexpr int kPraemienAbJahr = 2020;

// Reads the inputs of employees' months with statements prepared once and kept; one reader
// serves a whole run. Throws platform::dao::DatabaseError.
class MonthInputReader {
public:
    explicit MonthInputReader(platform::dao::Database& db);
    // The inputs as the client file holds them now, for the month (year, month). `svSymbol` is
    // the code the month is billed under; a client symbol's rates are read for it.
    MonthInputs Read(std::int32_t adrId, int year, int month, int svSymbol);
    // Only the year's earlier tax-free bonuses (what another user's store may have changed).
    std::array<double, calc_legal::kPraemienArten> ReadPraemieFreiBisher(std::int32_t adrId, int year, int month);

private:
    platform::dao::Database& m_db;
    std::optional<bool> m_hasKinder;
    std::optional<platform::dao::Statement> m_kinder;
    std::optional<platform::dao::Statement> m_praemie;
    std::string m_praemieSql;  // the statement's text: it depends on the month's rows
    std::optional<platform::dao::Statement> m_landarbeiter;
    std::optional<platform::dao::Statement> m_svGruppe;
};

// The inputs of every employee's month of one period, read once for a run over many employees:
// one query for the children valid in the month, one for the year's earlier bonuses, one per
// client symbol. A run reads nothing it writes itself (its own month is never an earlier one).
// Throws platform::dao::DatabaseError.
class PeriodMonthInputs {
public:
    PeriodMonthInputs(platform::dao::Database& db, int year, int month);
    // The employee's inputs; `landarbeiter` and `alterspensionPV` are the flag and the relief for
    // the month of the master data the run has read.
    MonthInputs Of(std::int32_t adrId, int svSymbol, int landarbeiter, int alterspensionPV);

private:
    platform::dao::Database& m_db;
    int m_year;
    int m_month;
    std::map<std::int64_t, std::vector<FamilienbonusKind>> m_kinder;
    std::map<std::int64_t, std::array<double, calc_legal::kPraemienArten>> m_praemie;
    std::map<int, std::optional<std::pair<int, UserSvSymbol>>> m_gruppen;
};

// Hands the inputs to the calculator, whose period is set: the children into the arrays of the
// Familienbonus Plus, the earlier bonuses, the flag and the client symbol's rates.
void HandMonthInputs(const MonthInputs& inputs, CTarvCalc& c);
// The inputs as the calculator holds them (what a store keeps with the month).
MonthInputs MonthInputsOf(const CTarvCalc& c);

// Reads today's inputs of the calculator's employee and month and hands them in. A failure is
// told with the error box; the calculator then keeps what it had. True when read.
bool TakeTodaysMonthInputs(CDb& db, CTarvCalc& c);

// The stored form of the inputs in a row of Berechnungsbasis; read back, checked, by
// StoredMonthInputs.h.
std::string KinderText(const std::vector<FamilienbonusKind>& kinder);
std::string SvGruppeText(const std::optional<std::pair<int, UserSvSymbol>>& gruppe);

// Gives Berechnungsbasis the columns of the month's inputs it lacks (a savepoint of its own
// inside a caller's transaction); every row is kept and reads empty inputs there. Throws
// platform::dao::DatabaseError.
void AddMonthInputColumns(platform::dao::Database& db);

// The condition of a Berechnungsbasis row that has a part to show: the rows kPartsIndex holds.
// A read of the parts that names it is answered from the index alone; a row it leaves out has
// every part 0 (or empty).
std::string MonthHasPartsCondition();

// Gives Berechnungsbasis, once it has the columns, the index kPartsIndex over every row with a
// part (a savepoint of its own inside a caller's transaction); nothing else changes. Throws
// platform::dao::DatabaseError.
void AddMonthPartsIndex(platform::dao::Database& db);

// Gives Berechnungsbasis and Berechnungsergebnis, once each has its column, the index of its open
// months (kOpenPartIndex, kOpenResultsIndex), each in a savepoint of its own inside a caller's
// transaction; nothing else changes. Throws platform::dao::DatabaseError.
void AddOpenMonthIndexes(platform::dao::Database& db);

// The questions whether any month is left to complete, each answered from an index of the open
// months alone (the caller runs them; any row: some month is open).
std::vector<std::string> MonthsLeftToCompleteQueries(platform::dao::Database& db);

// The upgrade of a file whose months did not keep their inputs: each month takes the inputs on
// file now (the children for months from 2019 on, the earlier bonuses of its year, the flag, the
// client symbol's rates). Its family-bonus part is left empty for CompleteUpgradedMonths. Throws
// platform::dao::DatabaseError.
void FillMonthInputsOfOldRows(platform::dao::Database& db);

// A month that got its kept results at the upgrade, whose result row as billed differs from
// what it computes from the inputs it keeps.
struct UpgradedMonthDisagreement {
    struct Figure {
        const char* name = "";  // as the list names it: "Lohnsteuer", "SV", "Nettobezug", ...
        double stored = 0;      // the row's, as billed: it stands
        double computed = 0;
    };
    std::int32_t adrId = 0;
    std::string suchname;
    int jahr = 0;
    int monat = 0;
    double lstStored = 0;
    double lstComputed = 0;
    std::vector<Figure> figures;  // each figure that differs, in the row's order
};

struct CalculationRecords;

// Told before each month of the completion and once at its end: the months done and all.
using UpgradeProgress = std::function<void(std::size_t done, std::size_t total)>;

// After the upgrade, in one transaction and one pass over the months: each month whose
// family-bonus part is still empty gets it computed from the inputs it now keeps; each month
// stored without its results as billed gets them: its result row's totals (Bruttobezug, SV, LSt,
// Abzuegegesamt, Aufwandentschaedigung, Nettobezug) and its family-bonus part as they were billed
// (where the row holds no part, what the billed wage tax leaves of the computed one), the rest
// computed from its inputs. A month whose row differs from what it computes is returned, each
// month once (the next call finds it done); a month whose row or inputs are damaged is named once
// the transaction has ended and gets nothing. A failure half-way leaves every month as it was.
// `progress` may throw to stop the completion. Throws platform::dao::DatabaseError.
std::vector<UpgradedMonthDisagreement> CompleteUpgradedMonths(CalculationRecords& records,
                                                               const UpgradeProgress& progress = {});
// The list told to the clerk: employee, month and both figures of each that differs.
std::string UpgradedMonthsText(const std::vector<UpgradedMonthDisagreement>& months);
