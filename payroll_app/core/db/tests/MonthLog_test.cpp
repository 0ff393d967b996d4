// A computed month's rows in the change log: written with the store, one per changed field, none
// when the store fails.

#include "payroll_app/core/db/MonthLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/db/tests/CalculationTestSupport.h"
#include "platform/dao/Transaction.h"
#include "shared/AmountFormat.h"

namespace {

class MonthLogTest : public CalculationTest {
protected:
    void SetUp() override {
        CalculationTest::SetUp();
        change_log::SetCurrentUser("Anna");
    }
    void TearDown() override { change_log::SetCurrentUser(""); }

    // The log's rows after the first `skip`, as (action, field, old, new, user, reason).
    std::vector<std::vector<std::string>> RowsAfter(std::size_t skip) {
        std::vector<std::vector<std::string>> rows;
        const std::vector<change_log::Row> all = change_log::ReadRows(db.GetDatabase());
        for (std::size_t i = skip; i < all.size(); ++i) {
            const change_log::Row& r = all[i];
            EXPECT_EQ(r.kind, "Monat");
            EXPECT_EQ(r.whose.value_or(""), "Huber Eva");
            EXPECT_EQ(r.jahr, 2026);
            EXPECT_EQ(r.monat, 3);
            rows.push_back({r.action, r.field, r.oldValue.value_or(""), r.newValue.value_or(""), r.user,
                            r.reason.value_or("")});
        }
        return rows;
    }
    std::size_t LogRows() { return db.GetDatabase().hasTable(change_log::kTableName) ? change_log::ReadRows(db.GetDatabase()).size() : 0; }

    CTarvCalc Month(std::int32_t adrId, double bezug) {
        CTarvCalc c = MakeMonth(adrId, 2026, 3);
        c.SetBezug(bezug);
        c.CalcMonat();
        return c;
    }
};

std::string Figures(const CTarvCalc& c) {
    CTarvCalc copy = c;
    return "Brutto " + FormatBetrag(copy.CalcBruttobezug(false)) + ", SV " + FormatBetrag(copy.GetSVGesamt()) +
           ", LSt " + FormatBetrag(copy.GetLStSZ() + copy.LStSonstBezuege + copy.LSt) + ", Netto " +
           FormatBetrag(copy.CalcNettobezug());
}

// Store, change, store unchanged, recalculate and delete: the rows each writes.
TEST_F(MonthLogTest, EachStoreChangeAndDeleteOfAMonthWritesItsRows) {
    const std::int32_t adrId = AddEmployee("Huber Eva");
    CTarvCalc first = Month(adrId, 2000);
    ASSERT_TRUE(StoreCalculation(adrId, first, records));
    const std::size_t begun = 1;  // "Protokoll begonnen" of the file's first change
    EXPECT_EQ(RowsAfter(begun), (std::vector<std::vector<std::string>>{
                                    {"angelegt", "Monat", "", Figures(first), "Anna", ""}}));

    CTarvCalc second = Month(adrId, 2100);
    change_log::SetCurrentUser("Bernd");
    ASSERT_TRUE(StoreCalculation(adrId, second, records));
    const std::vector<std::vector<std::string>> changed = RowsAfter(begun + 1);
    ASSERT_FALSE(changed.empty());
    auto has = [&](const std::vector<std::vector<std::string>>& rows, const std::vector<std::string>& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    EXPECT_TRUE(has(changed, {"geändert", "Bezug", "2.000,00", "2.100,00", "Bernd", ""}));
    EXPECT_TRUE(has(changed, {"geändert", "Bruttobezug", "2.000,00", "2.100,00", "Bernd", ""}));
    CTarvCalc a = first, b = second;
    EXPECT_TRUE(has(changed, {"geändert", "Nettobezug", FormatBetrag(a.CalcNettobezug()), FormatBetrag(b.CalcNettobezug()),
                              "Bernd", ""}));
    for (const auto& row : changed) {
        EXPECT_EQ(row[0], "geändert");
        EXPECT_NE(row[2], row[3]) << row[1];
    }

    // Stored again as it is: nothing changed, nothing logged.
    const std::size_t beforeSame = LogRows();
    CTarvCalc same = Month(adrId, 2100);
    ASSERT_TRUE(StoreCalculation(adrId, same, records));
    EXPECT_EQ(LogRows(), beforeSame);

    // A recalculation carries the clerk's reason in each of its rows.
    CTarvCalc recalculated = Month(adrId, 2150);
    recalculated.Aufrollung = 1;
    {
        change_log::ReasonScope reason("Nachzahlung laut Kollektivvertrag");
        ASSERT_TRUE(StoreCalculation(adrId, recalculated, records));
    }
    const std::vector<std::vector<std::string>> recalculation = RowsAfter(beforeSame);
    EXPECT_TRUE(has(recalculation, {"aufgerollt", "Bezug", "2.100,00", "2.150,00", "Bernd",
                                    "Nachzahlung laut Kollektivvertrag"}));
    for (const auto& row : recalculation) EXPECT_EQ(row[5], "Nachzahlung laut Kollektivvertrag");

    // A deleted month: one row with what it held.
    const std::size_t beforeDelete = LogRows();
    {
        platform::dao::Transaction t(db.GetDatabase());
        LogMonthDeleted(db.GetDatabase(), "Carla", adrId, 2026, 3);
        db.GetDatabase().execute("DELETE FROM Berechnungsbasis WHERE Jahr = 2026 AND Monat = 3");
        db.GetDatabase().execute("DELETE FROM Berechnungsergebnis WHERE Jahr = 2026 AND Monat = 3");
        t.commit();
    }
    CTarvCalc last = Month(adrId, 2150);
    EXPECT_EQ(RowsAfter(beforeDelete), (std::vector<std::vector<std::string>>{
                                           {"gelöscht", "Monat", Figures(last), "", "Carla", ""}}));
    LogMonthDeleted(db.GetDatabase(), "Carla", adrId, 2026, 3);  // no month: no row
    EXPECT_EQ(LogRows(), beforeDelete + 1);
    EXPECT_TRUE(change_log::Check(db.GetDatabase(), change_log::ReadSummary(db.GetDatabase())).whole);
    EXPECT_TRUE(messages.texts().empty());
}

// A store that fails leaves neither the month nor a log row; a log that cannot be written fails
// the store.
TEST_F(MonthLogTest, AFailedStoreLeavesNoLogRowAndAFailedLogNoMonth) {
    const std::int32_t adrId = AddEmployee("Huber Eva");
    CTarvCalc first = Month(adrId, 2000);
    ASSERT_TRUE(StoreCalculation(adrId, first, records));
    const std::size_t rows = LogRows();
    const StoredTables stored = Tables();

    struct Case {
        const char* name;
        std::vector<const char*> setUp;
        std::vector<const char*> undo;
    };
    const Case cases[] = {
        // The file cannot grow: the month's rows do not fit.
        {"disk full", {"PRAGMA max_page_count = 1"}, {"PRAGMA max_page_count = 1073741823"}},
        // The month's rows are written, the log refuses its row.
        {"log not writable",
         {"CREATE TRIGGER Voll BEFORE INSERT ON Aenderungsprotokoll BEGIN SELECT RAISE(ABORT, 'voll'); END"},
         {"DROP TRIGGER Voll"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* sql : c.setUp) db.GetDatabase().execute(sql);
        CTarvCalc changed = Month(adrId, 2500);
        EXPECT_FALSE(StoreCalculation(adrId, changed, records, StoreErrors::Quiet));
        for (const char* sql : c.undo) db.GetDatabase().execute(sql);
        EXPECT_EQ(LogRows(), rows);
        EXPECT_TRUE(Tables() == stored);
    }
    EXPECT_TRUE(change_log::Check(db.GetDatabase(), change_log::ReadSummary(db.GetDatabase())).whole);
}

TEST(MonthLogValues, StoredValuesAreShownAsTheClerkReadsThem) {
    using platform::dao::Value;
    const std::pair<Value, const char*> cases[] = {
        {Value(), ""},
        {Value(std::int64_t{-3}), "-3"},
        {Value(1234.5), "1.234,50"},
        {Value(0.1 + 0.2), "0,30"},
        {Value(0.1234), "0,1234"},
        {Value(std::string("Gehalt")), "Gehalt"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(LogValueText(value), text);
}

}  // namespace
