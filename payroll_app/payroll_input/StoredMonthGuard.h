#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/dao/Value.h"

class CDb;
class CTarvCalc;
struct CalculationRecords;

// What the client file held for one employee's month (its Berechnungsbasis, Berechnungsergebnis
// and Abfertigung rows) when the input page read or wrote it. Several users work on one client
// file: before the page writes the month it checks that nobody stored the month in between, and
// otherwise asks the clerk before overwriting the other user's month.
class StoredMonthGuard {
public:
    // The file's rows of the month as they are now. A month that cannot be read is not guarded.
    void Remember(CDb& db, std::int32_t adrId, int jahr, int monat);
    // True when the page may write the month: the file still holds what was remembered for it
    // (or nothing was remembered for this month), or the clerk chose to overwrite; the record
    // sets then see the other user's rows, so that the store replaces them, and the old half of
    // a recalculation in `calc` is the month as the file holds it: the difference row is the
    // change the store makes to the file, not to the month as the page loaded it.
    bool MayOverwrite(CalculationRecords& records, CTarvCalc& calc, std::int32_t adrId, int jahr, int monat) const;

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
