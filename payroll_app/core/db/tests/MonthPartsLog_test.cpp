// A month's severance, holiday compensation, notice settlement and additions in the change log:
// each a record of its own, logged with the month's store when it is entered, changed or taken
// out, and not at all when the store fails.

#include "payroll_app/core/db/MonthPartsLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/tests/CalculationTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class MonthPartsLogTest : public CalculationTest {
protected:
    void SetUp() override {
        CalculationTest::SetUp();
        change_log::SetCurrentUser("Anna");
    }
    void TearDown() override { change_log::SetCurrentUser(""); }

    std::size_t LogRows() {
        return db.GetDatabase().hasTable(change_log::kTableName) ? change_log::ReadRows(db.GetDatabase()).size() : 0;
    }

    // The rows after the first `skip` that are not the month's own, as
    // "kind | action | field | old | new"; each checked for its user, employee and period.
    Strings PartRows(std::size_t skip) {
        Strings rows;
        const std::vector<change_log::Row> all = change_log::ReadRows(db.GetDatabase());
        for (std::size_t i = skip; i < all.size(); ++i) {
            const change_log::Row& r = all[i];
            if (r.kind == "Monat" || r.kind == change_log::kKindProtokoll) continue;
            EXPECT_EQ(r.user, "Anna");
            EXPECT_EQ(r.whose.value_or(""), "Huber Eva");
            EXPECT_EQ(r.jahr, 2015);
            EXPECT_EQ(r.monat, 9);
            rows.push_back(r.kind + " | " + r.action + " | " + r.field + " | " + r.oldValue.value_or("") + " | " +
                           r.newValue.value_or(""));
        }
        return rows;
    }

    // The month as the calculation window leaves it, with what the step entered.
    CTarvCalc Month(std::int32_t adrId, const std::function<void(CTarvCalc&)>& entered) {
        CTarvCalc c = MakeMonth(adrId, 2015, 9);
        c.SetBezug(3000);
        entered(c);
        c.CalcMonat();
        return c;
    }
};

// Statutory severance of 12,000 and voluntary severance, taken over by the severance page.
void Severance(CTarvCalc& c, double voluntary, const CTarvCalc& program) {
    c.Abfertigung = 1;
    c.Jahreaktuell = 10;
    c.LfdBezug = 3000;
    c.Jahresviertel = 9000;
    c.GesAbfertigung = 12000;
    c.GesAbfertigung2 = 12000;
    c.FrwAbfertigung = voluntary;
    CAbfRs page(program);
    page.CopyFromCalc(c);
    page.CopyToCalc(c);
    c.CalcAbfertigung();
}

bool Contains(const Strings& rows, const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); }

}  // namespace

TEST_F(MonthPartsLogTest, EachPartEnteredChangedOrTakenOutWritesItsRowsWithTheMonthsStore) {
    const std::int32_t adrId = AddEmployee("Huber Eva");
    struct Step {
        const char* name;
        std::function<void(CTarvCalc&, const CTarvCalc&)> entered;  // with the program's calculator
        Strings kinds;      // the kinds the step's rows are of, in order
        Strings contained;  // rows among them
        std::size_t exactly = 0;  // when not 0: the number of rows
    };
    const Step steps[] = {
        {"severance entered",
         [](CTarvCalc& c, const CTarvCalc& p) { Severance(c, 4000, p); },
         {"Abfertigung"},
         {"Abfertigung | angelegt | GesAbfertigung |  | 12.000,00",
          "Abfertigung | angelegt | FrwAbfertigung |  | 4.000,00", "Abfertigung | angelegt | Jahresviertel |  | 9.000,00"}},
        {"voluntary severance changed",
         [](CTarvCalc& c, const CTarvCalc& p) { Severance(c, 5000, p); },
         {"Abfertigung"},
         {"Abfertigung | geändert | FrwAbfertigung | 4.000,00 | 5.000,00"},
         1},
        {"stored again unchanged", [](CTarvCalc& c, const CTarvCalc& p) { Severance(c, 5000, p); }, {}, {}},
        {"an addition entered besides",
         [](CTarvCalc& c, const CTarvCalc& p) {
             Severance(c, 5000, p);
             c.Trinkgeldpauschale = 50;
         },
         {"Hinzurechnung"},
         {"Hinzurechnung | angelegt | Trinkgeldpauschale |  | 50,00"},
         1},
        {"notice settlement entered, severance taken out",
         [](CTarvCalc& c, const CTarvCalc&) {
             c.Trinkgeldpauschale = 50;
             c.Kueent = 3000;
             c.KueentTage = 30;
         },
         {"Abfertigung", "Kündigungsentschädigung"},
         {"Abfertigung | gelöscht |  |  | ", "Kündigungsentschädigung | angelegt | BPTage |  | 30",
          "Kündigungsentschädigung | angelegt | BPKueent |  | 3.000,00"}},
        {"addition changed and notice settlement taken out",
         [](CTarvCalc& c, const CTarvCalc&) { c.Trinkgeldpauschale = 80.5; },
         {"Kündigungsentschädigung", "Hinzurechnung"},
         {"Kündigungsentschädigung | gelöscht |  |  | ", "Hinzurechnung | geändert | Trinkgeldpauschale | 50,00 | 80,50"},
         2},
        {"holiday compensation entered",
         [](CTarvCalc& c, const CTarvCalc&) {
             c.Trinkgeldpauschale = 80.5;
             c.ErsatzBrutto1Bezug = 2000;
         },
         {"Urlaubsersatzleistung"},
         {"Urlaubsersatzleistung | angelegt | UAUEBrutto1bezug |  | 2.000,00"}},
        {"addition and holiday compensation taken out", [](CTarvCalc&, const CTarvCalc&) {},
         {"Urlaubsersatzleistung", "Hinzurechnung"},
         {"Urlaubsersatzleistung | gelöscht |  |  | ", "Hinzurechnung | gelöscht |  |  | "},
         2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::size_t before = LogRows();
        CTarvCalc c = Month(adrId, [&](CTarvCalc& month) { step.entered(month, program); });
        ASSERT_TRUE(StoreCalculation(adrId, c, records));
        const Strings rows = PartRows(before);
        Strings kinds;
        for (const std::string& row : rows) {
            const std::string kind = row.substr(0, row.find(" | "));
            if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
        }
        EXPECT_EQ(kinds, step.kinds) << ::testing::PrintToString(rows);
        for (const std::string& row : step.contained) EXPECT_TRUE(Contains(rows, row)) << row;
        if (step.exactly != 0) {
            EXPECT_EQ(rows.size(), step.exactly) << ::testing::PrintToString(rows);
        }
        // The month's own rows name none of the parts' fields again, nor the kept results.
        const std::vector<change_log::Row> all = change_log::ReadRows(db.GetDatabase());
        for (std::size_t i = before; i < all.size(); ++i) {
            if (all[i].kind != "Monat") continue;
            EXPECT_EQ(month_parts_log::KindOfColumn(CAbrRs::kTableName, all[i].field), "") << all[i].field;
            EXPECT_NE(all[i].field, stored_results::kColumn);
        }
    }
    EXPECT_TRUE(change_log::Check(db.GetDatabase(), std::nullopt).whole);
    EXPECT_TRUE(messages.texts().empty());
}

// A month stored for the first time logs each part it carries as entered, and none when it
// carries none: the store knows what it wrote, the parts are found all the same.
TEST_F(MonthPartsLogTest, AMonthStoredTheFirstTimeLogsThePartsItCarries) {
    struct Case {
        const char* name;
        std::function<void(CTarvCalc&, const CTarvCalc&)> entered;
        Strings rows;  // the parts' rows, in order
    };
    const Case cases[] = {
        {"no part", [](CTarvCalc&, const CTarvCalc&) {}, {}},
        {"an addition",
         [](CTarvCalc& c, const CTarvCalc&) { c.Trinkgeldpauschale = 50; },
         {"Hinzurechnung | angelegt | Trinkgeldpauschale |  | 50,00"}},
        {"a notice settlement",
         [](CTarvCalc& c, const CTarvCalc&) {
             c.Kueent = 3000;
             c.KueentTage = 30;
         },
         {"Kündigungsentschädigung | angelegt | BPTage |  | 30", "Kündigungsentschädigung | angelegt | BPKueent |  | 3.000,00"}},
        {"a severance alone",
         [](CTarvCalc& c, const CTarvCalc& p) { Severance(c, 0, p); },
         {"Abfertigung | angelegt | GesAbfertigung |  | 12.000,00"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::int32_t adrId = AddEmployee("Huber Eva");
        const std::size_t before = LogRows();
        CTarvCalc c = Month(adrId, [&](CTarvCalc& month) { k.entered(month, program); });
        ASSERT_TRUE(StoreCalculation(adrId, c, records));
        Strings rows = PartRows(before);
        for (const std::string& row : k.rows) EXPECT_TRUE(Contains(rows, row)) << row << ::testing::PrintToString(rows);
        Strings kinds;
        for (const std::string& row : rows) {
            const std::string kind = row.substr(0, row.find(" | "));
            if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
        }
        Strings expectedKinds;
        for (const std::string& row : k.rows) {
            const std::string kind = row.substr(0, row.find(" | "));
            if (expectedKinds.empty() || expectedKinds.back() != kind) expectedKinds.push_back(kind);
        }
        EXPECT_EQ(kinds, expectedKinds) << ::testing::PrintToString(rows);
    }
    EXPECT_TRUE(change_log::Check(db.GetDatabase(), std::nullopt).whole);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(MonthPartsLogTest, AStoreThatFailsLeavesNoRowAndARowThatCannotBeWrittenNoPart) {
    struct Case {
        const char* name;
        const char* failingWrite;  // a trigger's event and table
    };
    const Case cases[] = {
        {"the severance row refused", "INSERT ON Abfertigung"},
        {"the month's basis refused", "INSERT ON Berechnungsbasis"},
        {"the log refused", "INSERT ON Aenderungsprotokoll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t adrId = AddEmployee("Huber Eva");
        // The log exists: a month of another period stored before.
        CTarvCalc earlier = MakeMonth(adrId, 2015, 8);
        earlier.SetBezug(3000);
        earlier.CalcMonat();
        ASSERT_TRUE(StoreCalculation(adrId, earlier, records));
        const std::size_t logBefore = LogRows();
        const StoredTables tablesBefore = Tables();
        db.GetDatabase().execute(std::string("CREATE TEMP TRIGGER Fehler BEFORE ") + c.failingWrite +
                                 " BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        CTarvCalc month = Month(adrId, [&](CTarvCalc& m) {
            Severance(m, 4000, program);
            m.Trinkgeldpauschale = 50;
        });
        messages.clear();
        EXPECT_FALSE(StoreCalculation(adrId, month, records));
        db.GetDatabase().execute("DROP TRIGGER Fehler");
        EXPECT_FALSE(messages.texts().empty());  // the clerk is told
        EXPECT_EQ(LogRows(), logBefore);
        EXPECT_EQ(Changes(tablesBefore, Tables()), Strings{});
    }
}

TEST(MonthPartsLogColumns, EachColumnBelongsToItsPart) {
    struct Case {
        const char* table;
        const char* column;
        const char* kind;
    };
    const Case cases[] = {
        {"Abfertigung", "GesAbfertigung", "Abfertigung"},   {"Abfertigung", "DZFirma0", "Abfertigung"},
        {"Abfertigung", "UAUEBrutto1Bezug", "Urlaubsersatzleistung"},
        {"Abfertigung", "UEUEUrlaubstage", "Urlaubsersatzleistung"},
        {"Abfertigung", "Id", ""},                           {"Abfertigung", "Monat", ""},
        {"Berechnungsbasis", "BPKueent", "Kündigungsentschädigung"},
        {"Berechnungsbasis", "eCardBetrag", "Hinzurechnung"}, {"Berechnungsbasis", "N80Anzahl", "Hinzurechnung"},
        {"Berechnungsbasis", "Bezug", ""},                   {"Berechnungsergebnis", "Trinkgeldpauschale", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(month_parts_log::KindOfColumn(c.table, c.column), c.kind) << c.table << "." << c.column;
    }
}
