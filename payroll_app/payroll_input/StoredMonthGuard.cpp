#include "payroll_app/payroll_input/StoredMonthGuard.h"

#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/payroll_input/InputPageRules.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"
#include "shared/db/ShowDaoError.h"

namespace {

using platform::dao::Value;

const char* const kMonthNames[] = {"Jänner", "Februar", "März",      "April",   "Mai",      "Juni",
                                   "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// Every column of the month's rows but the row numbers, which say nothing of the month; each row
// opens with its table's name. Nothing when the file cannot be read.
std::optional<std::vector<Value>> ReadMonth(CDb& db, std::int32_t adrId, int jahr, int monat) {
    if (!db.IsOpen()) return std::nullopt;
    std::vector<Value> rows;
    try {
        for (const char* table : {CAbrRs::kTableName, CErgRs::kTableName, CAbfRs::kTableName}) {
            platform::dao::Statement read = db.GetDatabase().prepare(
                "SELECT * FROM " + platform::dao::quotedName(table) +
                " WHERE AdrId = ? AND Jahr = ? AND Monat = ? ORDER BY rowid");
            read.bind(1, Value(std::int64_t{adrId}));
            read.bind(2, Value(std::int64_t{jahr}));
            read.bind(3, Value(std::int64_t{monat}));
            while (read.step()) {
                rows.emplace_back(std::string(table));
                for (int i = 0; i < read.columnCount(); ++i) {
                    if (strcasecmp(read.columnName(i).c_str(), "Id") != 0) rows.push_back(read.columnValue(i));
                }
            }
        }
    } catch (const platform::dao::DatabaseError&) {
        return std::nullopt;
    }
    return rows;
}

std::string EmployeeName(CDb& db, std::int32_t adrId) {
    try {
        platform::dao::Statement read = db.GetDatabase().prepare(
            "SELECT Suchname FROM " + platform::dao::quotedName(CAdrRs::kTableName) + " WHERE Id = ?");
        read.bind(1, Value(std::int64_t{adrId}));
        if (read.step()) return read.columnText(0);
    } catch (const platform::dao::DatabaseError&) {
    }
    return "Dienstnehmer " + std::to_string(adrId);
}

}  // namespace

void StoredMonthGuard::Remember(CDb& db, std::int32_t adrId, int jahr, int monat) {
    std::optional<std::vector<Value>> rows = ReadMonth(db, adrId, jahr, monat);
    if (!rows) {
        m_month.reset();
        return;
    }
    m_month = Month{adrId, jahr, monat, std::move(*rows)};
}

void StoredMonthGuard::TakeOldHalfFromFile(CalculationRecords& records, CTarvCalc& calc, std::int32_t adrId) {
    // The calculator's rules and settings, none of the clerk's month.
    const auto copy = std::make_unique<CTarvCalc>(calc);
    CTarvCalc& old = *copy;
    old.Reset();
    old.ClearAufrollung();
    if (records.abr.FindPeriod(adrId, calc.Jahr, calc.Monat, false)) {
        // The month as the other user stored it, as billed: its stored results, never the month
        // computed again (a later correction of the calculator shows as a difference).
        old.AdrId = adrId;
        const bool withResult = records.erg.FindPeriod(adrId, calc.Jahr, calc.Monat, false);
        StoredMonthReader stored(records);
        stored.LoadInputs(records.abr, withResult ? &records.erg : nullptr, old);
        const int code = old.Svmatrix != 0 ? old.Svmatrix : old.GetParamZeitraum(old.Jahr, old.Monat);
        old.LoadParameter(code);
        if (!withResult || !stored.RestoreResults(adrId, old.Jahr, old.Monat, old)) old.CalcMonat();
        FillAufrollungAlt(old);
    }
    CopyAufrollungAlt(old, calc);
}

bool StoredMonthGuard::Store(CalculationRecords& records, CTarvCalc& calc, std::int32_t adrId,
                             const std::function<std::string()>& refusal, StoredTotals totals) {
    const int jahr = calc.Jahr;
    const int monat = calc.Monat;
    CDb& db = records.db;
    const bool guarded = m_month && m_month->adrId == adrId && m_month->jahr == jahr && m_month->monat == monat;
    std::vector<Value> seen = guarded ? m_month->rows : std::vector<Value>{};
    for (;;) {
        std::string refused;
        std::optional<std::vector<Value>> now;
        try {
            // The store's boxes wait for the end of this transaction.
            const platform::ui::HeldMessages held;
            platform::dao::Transaction transaction(db.GetDatabase());
            refused = refusal ? refusal() : std::string();
            if (refused.empty()) {
                if (guarded) now = ReadMonth(db, adrId, jahr, monat);
                // A file that cannot be read now fails the store, which reports it.
                if (!guarded || !now || *now == seen) {
                    if (!StoreCalculation(adrId, calc, records, StoreErrors::ShowBox, StoreScope::OwnSavepoint, {}, totals)) {
                        return false;  // rolled back
                    }
                    transaction.commit();
                    Remember(db, adrId, jahr, monat);
                    return true;
                }
            }
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            return false;
        }
        if (!refused.empty()) {
            platform::ui::showMessage(refused, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            return false;
        }
        const char* month = monat >= 1 && monat <= 12 ? kMonthNames[monat - 1] : "";
        const std::string question = std::string("Die Abrechnung ") + month + " " + std::to_string(jahr) + " von " +
                                     EmployeeName(db, adrId) +
                                     " wurde inzwischen von einem anderen Benutzer geändert.\n"
                                     "Soll sie mit Ihren Werten überschrieben werden?";
        if (platform::ui::showMessage(question, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) !=
            platform::ui::IDYES) {
            return false;
        }
        // The clerk has seen the month as it was then: only a later change is asked about again.
        seen = std::move(*now);
        // Rows the other user added are not among those the sets read: the store would add a
        // second row for the month.
        for (CRs* set : {static_cast<CRs*>(&records.abr), static_cast<CRs*>(&records.erg),
                         static_cast<CRs*>(&records.abf), static_cast<CRs*>(&records.auf)}) {
            if (set->IsOpen()) set->DoRequery(false);
        }
        if (calc.Aufrollung != 0) TakeOldHalfFromFile(records, calc, adrId);
    }
}
