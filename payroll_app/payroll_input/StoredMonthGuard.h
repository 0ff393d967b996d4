#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/db/StoreCalculation.h"
#include "platform/dao/Value.h"

class CDb;
class CTarvCalc;
struct CalculationRecords;

// What the client file held for one employee's month (its Berechnungsbasis, Berechnungsergebnis
// and Abfertigung rows) when the input page read or wrote it. Several users work on one client
// file: the page's store checks, in its own transaction, that nobody stored the month in between,
// and otherwise asks the clerk before overwriting the other user's month.
class StoredMonthGuard {
public:
    // The file's rows of the month as they are now. A month that cannot be read is not guarded.
    void Remember(CDb& db, std::int32_t adrId, int jahr, int monat);
    // Stores calc's month of the employee through StoreCalculation, in one transaction with
    // what decides whether it may be stored: `refusal` (run first; the text of why the month may
    // not be stored, empty when it may) and the compare with the month remembered (nothing
    // remembered for this month: nothing to compare). A refusal rolls the transaction back before
    // the clerk is told. A month another user stored meanwhile is asked about after the rollback
    // (no question waits while the transaction holds the file); after a Ja the record sets see
    // the other user's rows, so that the store replaces them, the old half of a recalculation in
    // `calc` is the month as the file holds it (the difference row is the change the store makes
    // to the file, not to the month as the page loaded it), and the whole runs again, so that
    // what changed once more while the clerk answered is asked about again. TRUE when stored;
    // the month stored is then remembered. `totals` as StoreCalculation takes them.
    bool Store(CalculationRecords& records, CTarvCalc& calc, std::int32_t adrId,
               const std::function<std::string()>& refusal, StoredTotals totals = StoredTotals::Summed);

private:
    // The old half of the recalculation of calc's month, from the month the file holds: computed
    // again under the rules it was stored with, or nothing when the file holds no such month.
    static void TakeOldHalfFromFile(CalculationRecords& records, CTarvCalc& calc, std::int32_t adrId);

    struct Month {
        std::int32_t adrId = -1;
        int jahr = 0;
        int monat = 0;
        std::vector<platform::dao::Value> rows;
    };
    std::optional<Month> m_month;
};
