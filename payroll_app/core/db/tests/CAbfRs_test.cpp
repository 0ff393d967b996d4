#include "payroll_app/core/db/CAbfRs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "payroll_app/core/db/tests/RecordSetTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"

using platform::dao::Value;
using platform::ui::ScriptedMessages;

namespace {

Value Int(std::int64_t v) { return Value(v); }

std::string Numbered(const std::string& prefix, int i) {
    return prefix + (i < 10 ? "0" : "") + std::to_string(i);
}

struct Column {
    std::string name;
    std::string type;
};

// Every column of Abfertigung in table order with the type a new table declares.
const std::vector<Column>& TableColumns() {
    static const std::vector<Column> columns = [] {
        std::vector<Column> list;
        const auto add = [&](std::initializer_list<const char*> names, const char* type) {
            for (const char* name : names) list.push_back({name, type});
        };
        add({"Id", "AdrId", "Jahr", "Monat"}, "INTEGER");
        add({"Abfertigung", "UA", "UE"}, "SMALLINT");
        add({"LfdBezug", "Sachbezug", "UZ", "WR", "SonstSZ", "Zulagen", "Provision", "AndererBezug", "Ueberstunden",
             "Jahresviertel", "Schmutz", "Aufwand", "LSt68pflichtig", "LStpflichtigSVfrei", "LStSVpflichtig",
             "Monatsentgelt"},
            "DOUBLE");
        add({"Jahrebisher", "Jahreaktuell", "GesMonatsentgelte"}, "SMALLINT");
        add({"ErhalteneAbfertigung", "GesAbfertigung", "FrwAbfertigung"}, "DOUBLE");
        add({"UAUEArbeitstage", "UAUEWochen"}, "SMALLINT");
        add({"UAUEUeberstunden", "UAUEZulagen", "UAUEAnderebezuege"}, "DOUBLE");
        add({"UEUEUrlaubstage"}, "SMALLINT");
        add({"UEUEVerbrauchtUrlaubstage", "UEUEGesamtUrlaubstage", "UAUEBrutto1bezug", "UAUEBrutto2Bezug",
             "UAUEDavonSz"},
            "DOUBLE");
        add({"UAUESVTage"}, "SMALLINT");
        for (int i = 1; i <= 12; ++i) {
            list.push_back({Numbered("JVMonat", i), "SMALLINT"});
            list.push_back({Numbered("JVJahr", i), "SMALLINT"});
            list.push_back({Numbered("JVBezug", i), "DOUBLE"});
        }
        for (int i = 1; i <= 10; ++i) {
            list.push_back({Numbered("DZFirma", i), "VARCHAR(50)"});
            list.push_back({Numbered("DZVon", i), "VARCHAR(15)"});
            list.push_back({Numbered("DZBis", i), "VARCHAR(15)"});
            list.push_back({Numbered("DZAbfErhalten", i), "DOUBLE"});
        }
        add({"Version", "UAUEUrlTag", "UAUEUrlMonat", "UAUEUrlJahr", "UAUEAusTag", "UAUEAusMonat", "UAUEAusJahr",
             "UAUEWochentage", "UAUEWochentageanzahl", "UAUEWerktage", "UAUERundung"},
            "SMALLINT");
        return list;
    }();
    return columns;
}

// A row whose every column holds a value of its own: numbers their position in the table (plus
// 0.25 in the doubles), texts "T" and the position; the case flags 1 and the two dates valid.
ValueRow NumberedRow(int adrId, int jahr, int monat, int version = CAbfRs::kVersion) {
    ValueRow row;
    int position = 0;
    for (const Column& c : TableColumns()) {
        ++position;
        if (c.type == "DOUBLE") row[c.name] = Value(position + 0.25);
        else if (c.type.starts_with("VARCHAR")) row[c.name] = Value("T" + std::to_string(position));
        else row[c.name] = Int(position);
    }
    row.erase("Id");
    for (const char* flag : {"Abfertigung", "UA", "UE", "UAUEArbeitstage", "UAUEWerktage", "UAUEWochentage",
                             "UAUERundung"}) {
        row[flag] = Int(1);
    }
    row["UAUEUrlJahr"] = Int(2017);
    row["UAUEUrlMonat"] = Int(3);
    row["UAUEUrlTag"] = Int(4);
    row["UAUEAusJahr"] = Int(2018);
    row["UAUEAusMonat"] = Int(5);
    row["UAUEAusTag"] = Int(20);
    row["AdrId"] = Int(adrId);
    row["Jahr"] = Int(jahr);
    row["Monat"] = Int(monat);
    row["Version"] = Int(version);
    return row;
}

// The buffer under the names of the columns it is stored in (Version has no member).
ValueRow BufferOf(const CAbfRs& r) {
    ValueRow row = {
        {"Id", Int(r.Id)},
        {"AdrId", Int(r.AdrId)},
        {"Jahr", Int(r.Jahr)},
        {"Monat", Int(r.Monat)},
        {"Abfertigung", Int(r.Abfertigung)},
        {"UA", Int(r.UA)},
        {"UE", Int(r.UE)},
        {"LfdBezug", Value(r.LfdBezug)},
        {"Sachbezug", Value(r.Sachbezug)},
        {"UZ", Value(r.UZ)},
        {"WR", Value(r.WR)},
        {"SonstSZ", Value(r.SonstSZ)},
        {"Zulagen", Value(r.Zulagen)},
        {"Provision", Value(r.Provision)},
        {"AndererBezug", Value(r.AndererBezug)},
        {"Ueberstunden", Value(r.Ueberstunden)},
        {"Jahresviertel", Value(r.Jahresviertel)},
        {"Schmutz", Value(r.Schmutz)},
        {"Aufwand", Value(r.Aufwand)},
        {"LSt68pflichtig", Value(r.LSt68pflichtig)},
        {"LStpflichtigSVfrei", Value(r.LStpflichtigSVfrei)},
        {"LStSVpflichtig", Value(r.LStSVpflichtig)},
        {"Monatsentgelt", Value(r.Monatsentgelt)},
        {"Jahrebisher", Int(r.Jahrebisher)},
        {"Jahreaktuell", Int(r.Jahreaktuell)},
        {"GesMonatsentgelte", Int(r.GesMonatsentgelte)},
        {"ErhalteneAbfertigung", Value(r.ErhalteneAbfertigung)},
        {"GesAbfertigung", Value(r.GesAbfertigung)},
        {"FrwAbfertigung", Value(r.FrwAbfertigung)},
        {"UAUEArbeitstage", Int(r.UAUEArbeitstage)},
        {"UAUEWochen", Int(r.UAUEWochen)},
        {"UAUEUeberstunden", Value(r.UAUEUeberstunden)},
        {"UAUEZulagen", Value(r.UAUEZulagen)},
        {"UAUEAnderebezuege", Value(r.UAUEAnderebezuege)},
        {"UEUEUrlaubstage", Int(r.UEUEUrlaubstage)},
        {"UEUEVerbrauchtUrlaubstage", Value(r.UEUEVerbrauchtUrlaubstage)},
        {"UEUEGesamtUrlaubstage", Value(r.UEUEGesamtUrlaubstage)},
        {"UAUEBrutto1bezug", Value(r.UAUEBrutto1Bezug)},
        {"UAUEBrutto2Bezug", Value(r.UAUEBrutto2Bezug)},
        {"UAUEDavonSz", Value(r.UAUEDavonSz)},
        {"UAUESVTage", Int(r.UAUESVTage)},
        {"UAUEUrlTag", Int(r.UAUEUrlTag)},
        {"UAUEUrlMonat", Int(r.UAUEUrlMonat)},
        {"UAUEUrlJahr", Int(r.UAUEUrlJahr)},
        {"UAUEAusTag", Int(r.UAUEAusTag)},
        {"UAUEAusMonat", Int(r.UAUEAusMonat)},
        {"UAUEAusJahr", Int(r.UAUEAusJahr)},
        {"UAUEWochentage", Int(r.UAUEWochentage)},
        {"UAUEWochentageanzahl", Int(r.UAUEWochentageanzahl)},
        {"UAUEWerktage", Int(r.UAUEWerktage)},
        {"UAUERundung", Int(r.UAUERundung)},
    };
    for (int i = 1; i <= 12; ++i) {
        row[Numbered("JVMonat", i)] = Int(r.JVMonat[i - 1]);
        row[Numbered("JVJahr", i)] = Int(r.JVJahr[i - 1]);
        row[Numbered("JVBezug", i)] = Value(r.JVBezug[i - 1]);
    }
    for (int i = 1; i <= 10; ++i) {
        row[Numbered("DZFirma", i)] = Value(r.DZFirma[i - 1]);
        row[Numbered("DZVon", i)] = Value(r.DZVon[i - 1]);
        row[Numbered("DZBis", i)] = Value(r.DZBis[i - 1]);
        row[Numbered("DZAbfErhalten", i)] = Value(r.DZAbfErhalten[i - 1]);
    }
    return row;
}

// The columns whose value differs from the expected one.
std::vector<std::string> Differences(const ValueRow& actual, const ValueRow& expected) {
    std::vector<std::string> names;
    for (const auto& [name, value] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end() || found->second != value) names.push_back(name);
    }
    return names;
}

// A column and the calculator field that a copy into the calculator fills from it.
struct Mapping {
    std::string column;
    std::string field;
    int index;  // within a family; 0 for a single field
};

std::vector<Mapping> CalcMappings() {
    std::vector<Mapping> list;
    for (const char* same : {"Abfertigung", "UA", "UE", "LfdBezug", "UZ", "WR", "SonstSZ", "Zulagen", "Provision",
                             "AndererBezug", "Ueberstunden", "Jahresviertel", "Schmutz", "Aufwand", "LSt68pflichtig",
                             "LStpflichtigSVfrei", "LStSVpflichtig", "Monatsentgelt", "Jahrebisher", "Jahreaktuell",
                             "GesMonatsentgelte", "ErhalteneAbfertigung", "GesAbfertigung", "FrwAbfertigung",
                             "UAUEArbeitstage", "UAUEWochen", "UAUEUeberstunden", "UAUEZulagen", "UAUEAnderebezuege",
                             "UEUEUrlaubstage", "UEUEVerbrauchtUrlaubstage", "UEUEGesamtUrlaubstage", "UAUEDavonSz",
                             "UAUESVTage", "UAUEBrutto2Bezug"}) {
        list.push_back({same, same, 0});
    }
    list.push_back({"UAUEBrutto1bezug", "UAUEBrutto1Bezug", 0});
    list.push_back({"Sachbezug", "AbfSachbezug", 0});
    list.push_back({"UAUEBrutto1bezug", "ErsatzBrutto1Bezug", 0});
    list.push_back({"UAUEBrutto2Bezug", "ErsatzBrutto2Bezug", 0});
    list.push_back({"UAUEDavonSz", "ErsatzDavonSz", 0});
    list.push_back({"UAUEArbeitstage", "ErsatzArbeitstage", 0});
    list.push_back({"UAUEWerktage", "ErsatzWerktage", 0});
    list.push_back({"UAUEWochentage", "ErsatzWochentage", 0});
    list.push_back({"UAUERundung", "ErsatzRundung", 0});
    list.push_back({"UAUEWochentageanzahl", "ErsatzWochentageanzahl", 0});
    for (int i = 1; i <= 12; ++i) {
        for (const char* family : {"JVMonat", "JVJahr", "JVBezug"}) list.push_back({Numbered(family, i), family, i - 1});
    }
    for (int i = 1; i <= 10; ++i) {
        for (const char* family : {"DZFirma", "DZVon", "DZBis", "DZAbfErhalten"}) {
            list.push_back({Numbered(family, i), family, i - 1});
        }
    }
    return list;
}

// A calculator field as a column value would hold it.
Value CalcValue(const CTarvCalc& calc, const std::string& field, int index) {
    const CalcField* f = CalcFieldTable::Find(field);
    if (!f) return Value(std::string("no field ") + field);
    const CalcFieldConstPtr p = f->constAt(calc, index);
    if (const auto* i = std::get_if<const int*>(&p)) return Int(**i);
    if (const auto* d = std::get_if<const double*>(&p)) return Value(**d);
    if (const auto* s = std::get_if<const std::string*>(&p)) return Value(**s);
    return Value{};
}

class CAbfRsTest : public ::testing::Test {
protected:
    void SetUp() override {
        period.SetAbrechnungsjahr(2018);
        period.SetAbrechnungsmonat(6);
        period.SetAbrechnungsbistag(30);
        ASSERT_TRUE(db.Open(folder / "Tarv001.mdb"));
        rs.SetDatabase(db);
    }

    void OpenChecked() {
        ASSERT_TRUE(rs.CheckTable());
        ASSERT_TRUE(rs.OpenTable());
    }

    std::int64_t Insert(const ValueRow& row) { return InsertValues(db, "Abfertigung", row); }

    // Inserts the row and reads it into the buffer.
    void Read(const ValueRow& row) {
        db.GetDatabase().execute("DELETE FROM Abfertigung");
        Insert(row);
        ASSERT_TRUE(rs.DoRequery(true));
        ASSERT_TRUE(rs.DoMoveFirst(false));
        rs.Exchange(CAbfRs::kRead);
    }

    ValueRow Stored(std::int64_t id) { return StoredValues(db, "Abfertigung", id); }

    std::vector<std::pair<int, int>> StoredEmployeesAndMonths() {
        return StoredPairs(db, "Abfertigung", "AdrId", "Monat");
    }

    TempFolder folder;
    ScriptedMessages messages;
    CTarvCalc period;  // the program's calculator with the current period
    CDb db;
    CAbfRs rs{period};
    ProgressLog progressLog;
    std::vector<std::string>& progress = progressLog.entries;
};

}  // namespace

TEST_F(CAbfRsTest, CheckCreatesEveryColumnInTableOrderAndThePrimaryIndexOnce) {
    std::vector<std::string> expected;
    for (const Column& c : TableColumns()) expected.push_back(c.name + " " + c.type);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "created" : "checked again");
        ASSERT_TRUE(rs.CheckTable());
        EXPECT_EQ(DeclaredColumns(db, "Abfertigung"), expected);
        EXPECT_TRUE(db.GetDatabase().hasIndex("Abfertigung", "Primary"));
    }
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbfRsTest, ARowOfTheCurrentVersionReadsWholeAndAWriteStoresItBackWithVersion3) {
    OpenChecked();
    const ValueRow stored = NumberedRow(5, 2018, 6);
    Read(stored);
    ValueRow expected = stored;
    expected.erase("Version");
    expected["Id"] = Int(1);
    EXPECT_EQ(Differences(BufferOf(rs), expected), std::vector<std::string>{});

    db.GetDatabase().execute("UPDATE Abfertigung SET Version = 0");
    ASSERT_TRUE(rs.UpdateRecord(true));
    expected["Version"] = Int(3);
    EXPECT_EQ(Differences(Stored(1), expected), std::vector<std::string>{});
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbfRsTest, AFreshRowTakesTheHolidayDatesOfTheCurrentPeriodAndKeepsItsKeys) {
    rs.Id = 4;
    rs.AdrId = 7;
    rs.Jahr = 2017;
    rs.Monat = 2;
    rs.UAUEArbeitstage = 1;
    rs.UA = 1;
    rs.LfdBezug = 100;
    rs.UAUEWerktage = 1;
    rs.JVBezug[11] = 5;
    rs.DZFirma[9] = "Alt";
    rs.ResetFields();
    EXPECT_EQ((std::vector<int>{rs.Id, rs.AdrId, rs.Jahr, rs.Monat, rs.UAUEArbeitstage}),
              (std::vector<int>{4, 7, 2017, 2, 1}));
    EXPECT_EQ((std::vector<int>{rs.Abfertigung, rs.UA, rs.UE, rs.UAUEWerktage}), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(rs.LfdBezug, 0);
    EXPECT_EQ(rs.JVBezug[11], 0);
    EXPECT_EQ(rs.DZFirma[9], "");
    EXPECT_EQ((std::vector<int>{rs.UAUEUrlJahr, rs.UAUEUrlMonat, rs.UAUEUrlTag}), (std::vector<int>{2018, 1, 1}));
    EXPECT_EQ((std::vector<int>{rs.UAUEAusJahr, rs.UAUEAusMonat, rs.UAUEAusTag}), (std::vector<int>{2018, 6, 30}));
}

TEST_F(CAbfRsTest, OlderRowsReadWithTheHolidayDatesAndCountingTheyLacked) {
    // UAUEUrlJahr/Monat/Tag, UAUEAusJahr/Monat/Tag, then Wochentageanzahl, Werktage, Wochentage, Rundung.
    using Parts = std::vector<int>;
    const Parts stored = {2017, 3, 4, 2018, 5, 20};
    const Parts period = {2018, 1, 1, 2018, 6, 30};
    const struct {
        const char* name;
        Value version;
        int arbeitstage;
        Parts dates;
        Parts counting;
    } cases[] = {
        {"version 1, work days", Int(1), 1, period, {5, 0, 0, 1}},
        {"version 1, working days", Int(1), 0, period, {6, 1, 0, 1}},
        {"no version", Value{}, 0, period, {6, 1, 0, 1}},
        {"version 2, work days", Int(2), 1, stored, {5, 0, 0, 1}},
        {"version 2, working days", Int(2), 0, stored, {6, 1, 0, 1}},
        {"version 3 as stored", Int(3), 0, stored, {126, 1, 1, 1}},
    };
    OpenChecked();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ValueRow row = NumberedRow(5, 2016, 3);
        row["Version"] = c.version;
        row["UAUEArbeitstage"] = Int(c.arbeitstage);
        Read(row);
        EXPECT_EQ((Parts{rs.UAUEUrlJahr, rs.UAUEUrlMonat, rs.UAUEUrlTag, rs.UAUEAusJahr, rs.UAUEAusMonat,
                         rs.UAUEAusTag}),
                  c.dates);
        EXPECT_EQ((Parts{rs.UAUEWochentageanzahl, rs.UAUEWerktage, rs.UAUEWochentage, rs.UAUERundung}), c.counting);
        EXPECT_EQ(rs.UAUEArbeitstage, c.arbeitstage);
        EXPECT_EQ(rs.UAUEDavonSz, 40.25);  // the rest reads as stored
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbfRsTest, FindPeriodScansForTheEmployeesMonth) {
    OpenChecked();
    EXPECT_FALSE(rs.FindPeriod(1, 2018, 5));  // an empty set leaves the buffer
    EXPECT_EQ(rs.Id, 0);
    Insert(NumberedRow(1, 2018, 5));
    Insert(NumberedRow(2, 2018, 5));
    Insert(NumberedRow(2, 2018, 6));
    ASSERT_TRUE(rs.DoRequery(true));
    const struct {
        const char* name;
        int adrId, jahr, monat;
        bool found;
        int id;  // the row in the buffer afterwards
    } cases[] = {
        {"the employee's month", 2, 2018, 5, true, 2},
        {"the first row", 1, 2018, 5, true, 1},
        {"the month in the last row", 2, 2018, 6, true, 3},
        {"another year", 2, 2017, 6, false, 3},
        {"an employee without rows", 3, 2018, 5, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rs.FindPeriod(c.adrId, c.jahr, c.monat), c.found);
        EXPECT_EQ(rs.Id, c.id);
    }
    // After a miss the set is on its first row again.
    ASSERT_TRUE(rs.DoMoveNext(true));
    ASSERT_TRUE(rs.Exchange(CAbfRs::kRead));
    EXPECT_EQ(rs.Id, 2);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbfRsTest, DeleteEmployeeRemovesEveryRowOfTheEmployeeAndNoOther) {
    ASSERT_TRUE(rs.CheckTable());
    CheckDeleteEmployee(
        db, rs, "Abfertigung", "Monat", progress,
        [&](int adrId, int position) { Insert(NumberedRow(adrId, 2018, position)); },
        [&] { return std::pair<int, int>(rs.AdrId, rs.Monat); });
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbfRsTest, ACopyToACalculatorAndBackRoundTripsEveryMappedColumn) {
    const struct {
        const char* name;
        int jahr;
        std::vector<std::string> changed;  // columns the copy back does not restore
    } cases[] = {
        {"a schilling period", 1999, {}},
        // From 2001 the other pay of the compensation is part of the copies and cleared.
        {"a euro period", 2018, {"UAUEAnderebezuege"}},
    };
    OpenChecked();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueRow stored = NumberedRow(5, c.jahr, 6);
        Read(stored);
        CTarvCalc calc;
        calc.SetAbrechnungsjahr(c.jahr);
        calc.SetAbrechnungsmonat(6);
        rs.CopyToCalc(calc);

        std::vector<std::string> wrong;
        for (const Mapping& m : CalcMappings()) {
            if (m.field == "UAUEAnderebezuege" && c.jahr >= 2001) continue;
            if (CalcValue(calc, m.field, m.index) != stored.at(m.column)) wrong.push_back(m.column + " -> " + m.field);
        }
        EXPECT_EQ(wrong, std::vector<std::string>{});
        EXPECT_EQ(calc.UAUEUrlDatum, VXDateTime(2017, 3, 4));
        EXPECT_EQ(calc.UAUEAusDatum, VXDateTime(2018, 5, 20));

        CAbfRs back(db, period);
        back.AdrId = 5;
        back.Jahr = c.jahr;
        back.Monat = 6;
        back.CopyFromCalc(calc);
        ASSERT_TRUE(back.OpenTable());
        ASSERT_TRUE(back.AddRecord(true));
        const std::int64_t id = db.GetDatabase().lastInsertId();
        ValueRow expected = stored;
        for (const std::string& column : c.changed) expected[column] = Value(0.0);
        expected["Id"] = Int(id);
        EXPECT_EQ(Differences(Stored(id), expected), std::vector<std::string>{});
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbfRsTest, Before2001TheCompensationSplitsAtTheQuarterYearBase) {
    const struct {
        const char* name;
        double jahresviertel, brutto2, davonSz;
        double ueberhang, rest, uaueJahresviertel, ueberhangSz, jahresviertelSz;
    } cases[] = {
        {"above the base", 1000, 1200, 300, 200, 0, 1000, 50, 250},
        {"within the base", 1500, 1200, 300, 0, 300, 1200, 0, 300},
        {"equal to the base", 1200, 1200, 300, 0, 0, 1200, 0, 300},
    };
    ASSERT_TRUE(rs.CheckTable());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc;
        calc.SetAbrechnungsjahr(2000);
        calc.SetAbrechnungsmonat(12);
        calc.JahresviertelRest = calc.JahresviertelUeberhang = 99;
        rs.ResetFields();
        rs.Jahresviertel = c.jahresviertel;
        rs.UAUEBrutto2Bezug = c.brutto2;
        rs.UAUEDavonSz = c.davonSz;
        rs.UAUESVTage = 12;
        rs.UAUEBrutto1Bezug = 600;
        rs.CopyToCalc(calc);
        EXPECT_NEAR(calc.JahresviertelUeberhang, c.ueberhang, 0.005);
        EXPECT_NEAR(calc.JahresviertelRest, c.rest, 0.005);
        EXPECT_NEAR(calc.UAUEJahresviertel, c.uaueJahresviertel, 0.005);
        EXPECT_NEAR(calc.UAUEUeberhang, c.ueberhang, 0.005);
        EXPECT_NEAR(calc.UAUEUeberhangSz, c.ueberhangSz, 0.005);
        EXPECT_NEAR(calc.UAUEJahresviertelSz, c.jahresviertelSz, 0.005);
        EXPECT_EQ(calc.UAUESVTageSZ, 12);
        EXPECT_EQ(calc.ErsatzSechstel, 0);  // the sixth belongs to the euro periods
        EXPECT_EQ(calc.ErsatzLfdBezug, 0);
    }
}

TEST_F(CAbfRsTest, From2001TheCompensationGoesIntoItsCopiesAndTheDays) {
    CTarvCalc calc;
    calc.SetAbrechnungsjahr(2018);
    calc.SetAbrechnungsmonat(6);
    calc.SetAbrechnungsbistag(15);
    calc.Jahresviertel = 3000;  // a base already computed stays
    rs.ResetFields();
    rs.Jahresviertel = 1000;
    rs.LfdBezug = 2000;
    rs.Sachbezug = 150;
    rs.UZ = 1800;
    rs.WR = 1900;
    rs.SonstSZ = 50;
    rs.Zulagen = 75;
    rs.UAUEUeberstunden = 120;
    rs.UAUEAnderebezuege = 33;
    rs.UEUEUrlaubstage = 25;
    rs.UEUEGesamtUrlaubstage = 12.9;
    rs.UAUEBrutto1Bezug = 1234.56;
    rs.UAUEBrutto2Bezug = 2100;
    rs.UAUESVTage = 12;
    rs.CopyToCalc(calc);

    EXPECT_EQ(calc.Jahresviertel, 3000);
    EXPECT_NEAR(calc.ErsatzSechstel, 205.76, 0.005);
    EXPECT_EQ((std::vector<double>{calc.ErsatzLfdBezug, calc.ErsatzSachbezug, calc.ErsatzUZ, calc.ErsatzWR,
                                   calc.ErsatzSonstSZ, calc.ErsatzZulagen, calc.ErsatzUeberstunden}),
              (std::vector<double>{2000, 150, 1800, 1900, 50, 75, 120}));
    EXPECT_EQ(calc.UAUEAnderebezuege, 0);
    EXPECT_EQ(calc.ErsatzUrlaubstage, 25);
    EXPECT_EQ(calc.ErsatzGesamtUrlaubstage, 12);
    EXPECT_EQ(calc.ErsatzSVTage, 12);
    EXPECT_EQ(calc.UAUEJahresviertel, 2100);
    EXPECT_EQ(calc.UAUESVTageSZ, 12);
    EXPECT_EQ(calc.JahresviertelRest, 0);
    EXPECT_EQ(calc.JahresviertelUeberhang, 0);
    // The half month's 15 SV days gain the compensation's 12; it makes a whole wage-tax month.
    EXPECT_EQ(calc.SVTage, 27);
    EXPECT_EQ(calc.LStTage, 30);
    EXPECT_EQ(calc.FrwAbfertigungTarif, 0);
    EXPECT_EQ(calc.SZVarTab200, 0);
}

TEST_F(CAbfRsTest, AStatutorySeveranceGetsTheWageTaxBaseOfAFullMonth) {
    // A full month of 3,000.00 salary in March 2018 has the wage-tax base 2,456.40.
    const struct {
        const char* name;
        double gesAbfertigung;
        double base;
    } cases[] = {
        {"a statutory severance", 9000, 2456.40},
        {"none", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc;
        calc.SetAbrechnungsjahr(2018);
        calc.SetAbrechnungsmonat(3);
        calc.SetAbrechnungsbistag(15);
        calc.eCardAnzahl = 0;
        rs.ResetFields();
        rs.LfdBezug = 2800;
        rs.Zulagen = 200;
        rs.GesAbfertigung = c.gesAbfertigung;
        rs.CopyToCalc(calc);
        EXPECT_NEAR(calc.LStBemessungMonat, c.base, 0.005);
        EXPECT_EQ(calc.GesAbfertigung2, c.gesAbfertigung);
    }
}

TEST_F(CAbfRsTest, TheCopyBackTakesTheCompensationCopiesForEmptyAmountsAndMarksInvalidDates) {
    CTarvCalc calc;
    calc.SetAbrechnungsjahr(2018);
    calc.SetAbrechnungsmonat(6);
    calc.LfdBezug = 0;
    calc.ErsatzLfdBezug = 2100;
    calc.UZ = 500;
    calc.ErsatzUZ = 900;
    calc.AbfSachbezug = 0;
    calc.ErsatzSachbezug = 0;
    calc.UAUEUrlDatum = VXDateTime(2018, 2, 30);
    calc.UAUEAusDatum = VXDateTime(2018, 6, 30);
    calc.ErsatzWochentage = 7;
    rs.CopyFromCalc(calc);
    EXPECT_EQ(rs.LfdBezug, 2100);
    EXPECT_EQ(rs.UZ, 500);
    EXPECT_EQ(rs.Sachbezug, 0);
    EXPECT_EQ((std::vector<int>{rs.UAUEUrlJahr, rs.UAUEUrlMonat, rs.UAUEUrlTag}), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ((std::vector<int>{rs.UAUEAusJahr, rs.UAUEAusMonat, rs.UAUEAusTag}), (std::vector<int>{2018, 6, 30}));
    EXPECT_EQ(rs.UAUEWochentage, 1);

    // Stored and copied in again, the invalid date stays invalid.
    CTarvCalc again;
    rs.CopyToCalc(again);
    EXPECT_FALSE(again.UAUEUrlDatum.isValid());
}

TEST_F(CAbfRsTest, CheckFailsWithTheBoxWhenTheTableCannotBeMade) {
    ASSERT_TRUE(db.Close(true));
    EXPECT_FALSE(rs.CheckTable());
    EXPECT_FALSE(messages.texts().empty());
}
