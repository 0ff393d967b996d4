#include "payroll_app/core/db/CAdrRs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CLstRs.h"
#include "payroll_app/core/db/tests/RecordSetTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/dao/SqlName.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"

using platform::dao::Value;
using platform::ui::ScriptedMessages;

namespace {

struct Column {
    const char* name;
    const char* type;
};

// Every column of Adressen in table order with the type a new table declares.
const std::vector<Column> kColumns = {
    {"Id", "INTEGER"},
    {"NextId", "INTEGER"},
    {"Art", "SMALLINT"},
    {"Suchname", "VARCHAR(40)"},
    {"Suchfeld", "SMALLINT"},
    {"Anrede", "VARCHAR(40)"},
    {"Titel", "VARCHAR(40)"},
    {"Name1", "VARCHAR(40)"},
    {"Name2", "VARCHAR(40)"},
    {"Name3", "VARCHAR(40)"},
    {"Strasse", "VARCHAR(40)"},
    {"Nation", "VARCHAR(5)"},
    {"Plz", "VARCHAR(15)"},
    {"Ort", "VARCHAR(40)"},
    {"Kontakt", "VARCHAR(40)"},
    {"Telefon1", "VARCHAR(40)"},
    {"Telefon2", "VARCHAR(40)"},
    {"Telefon3", "VARCHAR(40)"},
    {"Email", "VARCHAR(40)"},
    {"Internet", "VARCHAR(60)"},
    {"Svsymbol", "SMALLINT"},
    {"Eintritt", "VARCHAR(10)"},
    {"Austritt", "VARCHAR(10)"},
    {"Ausgetreten", "SMALLINT"},
    {"Unterbrechungdatum", "VARCHAR(10)"},
    {"Unterbrechung", "SMALLINT"},
    {"Unterbrechnungsgrund", "SMALLINT"},
    {"Unterbrechungsmvbemessung", "DOUBLE"},
    {"Zukunftsicherungsbetrag", "DOUBLE"},
    {"Stundenlohn", "SMALLINT"},
    {"Bezug", "DOUBLE"},
    {"Altersteilzeit", "DOUBLE"},
    {"Stunden", "DOUBLE"},
    {"Stdlohn", "DOUBLE"},
    {"Geschlecht", "SMALLINT"},
    {"Lohnsteuer", "SMALLINT"},
    {"DBpflichtig", "SMALLINT"},
    {"DZpflichtig", "SMALLINT"},
    {"Kompflichtig", "SMALLINT"},
    {"Svnummer", "VARCHAR(20)"},
    {"Svnummer2", "VARCHAR(20)"},
    {"Alleinverdiener", "SMALLINT"},
    {"Kinder", "SMALLINT"},
    {"Alleinerzieher", "SMALLINT"},
    {"SozStellung", "SMALLINT"},
    {"Nachtarbeit", "SMALLINT"},
    {"Pensionist", "SMALLINT"},
    {"Steuerpflicht", "SMALLINT"},
    {"Lstfreibetrag", "DOUBLE"},
    {"Sachbezug", "DOUBLE"},
    {"Wohnung", "DOUBLE"},
    {"KFZ", "DOUBLE"},
    {"FiktiveFahrtkosten", "DOUBLE"},
    {"Trinkgeldpauschale", "DOUBLE"},
    {"Darlehen", "DOUBLE"},
    {"Pendlerpauschale", "SMALLINT"},
    {"Oeffentlich", "SMALLINT"},
    {"Kilometer", "SMALLINT"},
    {"Landarbeiter", "SMALLINT"},
    {"MVKasse", "SMALLINT"},
    {"MVAb", "VARCHAR(10)"},
    {"eCardAnzahl", "SMALLINT"},
    {"Version", "SMALLINT"},
    {"NeuFoeg", "SMALLINT"},
    {"Buak", "SMALLINT"},
    {"PendlerpauschaleEinschleifung", "SMALLINT"},
    {"KilometerPendlereuro", "SMALLINT"},
    {"PvBonus", "SMALLINT"},
    // Added after the table's own list, in the same check.
    {"AlterspensionPV", "SMALLINT"},
    {"AlterspensionVon", "VARCHAR(10)"},
    {"AlterspensionBis", "VARCHAR(10)"},
    {"FruehererAustritt", "VARCHAR(10)"},
};

Value Int(std::int64_t v) { return Value(v); }

// The buffer under the names of the columns it is stored in, and the date parts under their
// member names (Version and Darlehen have no member).
ValueRow BufferOf(const CAdrRs& r) {
    return {
        {"Id", Int(r.Id)},
        {"NextId", Int(r.NextId)},
        {"Art", Int(r.Art)},
        {"Suchname", Value(r.Suchname)},
        {"Suchfeld", Int(r.Suchfeld)},
        {"Anrede", Value(r.Anrede)},
        {"Titel", Value(r.Titel)},
        {"Name1", Value(r.Name1)},
        {"Name2", Value(r.Name2)},
        {"Name3", Value(r.Name3)},
        {"Strasse", Value(r.Strasse)},
        {"Nation", Value(r.Nation)},
        {"Plz", Value(r.Plz)},
        {"Ort", Value(r.Ort)},
        {"Kontakt", Value(r.Kontakt)},
        {"Telefon1", Value(r.Telefon1)},
        {"Telefon2", Value(r.Telefon2)},
        {"Telefon3", Value(r.Telefon3)},
        {"Email", Value(r.Email)},
        {"Internet", Value(r.Internet)},
        {"Svsymbol", Int(r.Svsymbol)},
        {"Eintritt", Value(r.Eintritt)},
        {"EintrittJahr", Int(r.EintrittJahr)},
        {"EintrittMonat", Int(r.EintrittMonat)},
        {"EintrittTag", Int(r.EintrittTag)},
        {"Austritt", Value(r.Austritt)},
        {"AustrittJahr", Int(r.AustrittJahr)},
        {"AustrittMonat", Int(r.AustrittMonat)},
        {"AustrittTag", Int(r.AustrittTag)},
        {"Ausgetreten", Int(r.Ausgetreten)},
        {"Unterbrechungdatum", Value(r.Unterbrechungdatum)},
        {"Unterbrechungjahr", Int(r.Unterbrechungjahr)},
        {"Unterbrechungmonat", Int(r.Unterbrechungmonat)},
        {"Unterbrechungtag", Int(r.Unterbrechungtag)},
        {"Unterbrechung", Int(r.Unterbrechung)},
        {"Unterbrechnungsgrund", Int(r.Unterbrechnungsgrund)},
        {"Unterbrechungsmvbemessung", Value(r.Unterbrechungsmvbemessung)},
        {"Zukunftsicherungsbetrag", Value(r.Zukunftsicherungsbetrag)},
        {"Stundenlohn", Int(r.Stundenlohn)},
        {"Bezug", Value(r.Bezug)},
        {"Altersteilzeit", Value(r.Altersteilzeit)},
        {"Stunden", Value(r.Stunden)},
        {"Stdlohn", Value(r.Stdlohn)},
        {"Geschlecht", Int(r.Geschlecht)},
        {"Lohnsteuer", Int(r.Lohnsteuer)},
        {"DBpflichtig", Int(r.DBpflichtig)},
        {"DZpflichtig", Int(r.DZpflichtig)},
        {"Kompflichtig", Int(r.Kompflichtig)},
        {"Svnummer", Value(r.Svnummer)},
        {"Svnummer2", Value(r.Svnummer2)},
        {"Alleinverdiener", Int(r.Alleinverdiener)},
        {"Kinder", Int(r.Kinder)},
        {"Alleinerzieher", Int(r.Alleinerzieher)},
        {"SozStellung", Int(r.SozStellung)},
        {"Nachtarbeit", Int(r.Nachtarbeit)},
        {"Pensionist", Int(r.Pensionist)},
        {"Steuerpflicht", Int(r.Steuerpflicht)},
        {"Lstfreibetrag", Value(r.Lstfreibetrag)},
        {"Sachbezug", Value(r.Sachbezug)},
        {"Wohnung", Value(r.Wohnung)},
        {"KFZ", Value(r.KFZ)},
        {"FiktiveFahrtkosten", Value(r.FiktiveFahrtkosten)},
        {"Trinkgeldpauschale", Value(r.Trinkgeldpauschale)},
        {"Pendlerpauschale", Int(r.Pendlerpauschale)},
        {"Oeffentlich", Int(r.Oeffentlich)},
        {"Kilometer", Int(r.Kilometer)},
        {"Landarbeiter", Int(r.Landarbeiter)},
        {"MVKasse", Int(r.MVKasse)},
        {"MVAb", Value(r.MVAb)},
        {"MVAbJahr", Int(r.MVAbJahr)},
        {"MVAbMonat", Int(r.MVAbMonat)},
        {"MVAbTag", Int(r.MVAbTag)},
        {"eCardAnzahl", Int(r.eCardAnzahl)},
        {"NeuFoeg", Int(r.NeuFoeg)},
        {"Buak", Int(r.Buak)},
        {"PendlerpauschaleEinschleifung", Int(r.PendlerpauschaleEinschleifung)},
        {"KilometerPendlereuro", Int(r.KilometerPendlereuro)},
        {"PvBonus", Int(r.PvBonus)},
        {"AlterspensionPV", Int(r.AlterspensionPV)},
        {"AlterspensionVon", Value(r.AlterspensionVon)},
        {"AlterspensionBis", Value(r.AlterspensionBis)},
        {"FruehererAustritt", Value(r.FruehererAustritt)},
    };
}

// A row whose every column holds a value of its own: numbers their position in the table (plus
// 0.25 in the doubles), texts "T" and the position, the four dates each a date of its own.
ValueRow NumberedRow(int version) {
    ValueRow row;
    int position = 0;
    for (const Column& c : kColumns) {
        ++position;
        const std::string type = c.type;
        if (type == "DOUBLE") row[c.name] = Value(position + 0.25);
        else if (type.starts_with("VARCHAR")) row[c.name] = Value("T" + std::to_string(position));
        else row[c.name] = Int(position);
    }
    row.erase("Id");
    row["Eintritt"] = Value(std::string("01.02.2003"));
    row["Austritt"] = Value(std::string("28.02.2009"));
    row["MVAb"] = Value(std::string("15.03.2004"));
    row["Unterbrechungdatum"] = Value(std::string("31.12.2008"));
    row["Version"] = Int(version);
    return row;
}

// The buffer a stored row reads into when no upgrade applies.
ValueRow AsRead(ValueRow stored, std::int64_t id) {
    stored.erase("Version");
    stored.erase("Darlehen");
    stored["Id"] = Int(id);
    for (const auto& [prefix, year, month, day] :
         {std::tuple{"Eintritt", 2003, 2, 1}, std::tuple{"Austritt", 2009, 2, 28}, std::tuple{"MVAb", 2004, 3, 15}}) {
        stored[std::string(prefix) + "Jahr"] = Int(year);
        stored[std::string(prefix) + "Monat"] = Int(month);
        stored[std::string(prefix) + "Tag"] = Int(day);
    }
    stored["Unterbrechungjahr"] = Int(2008);
    stored["Unterbrechungmonat"] = Int(12);
    stored["Unterbrechungtag"] = Int(31);
    return stored;
}

// The columns whose value the buffer and the stored row disagree on.
std::vector<std::string> Differences(const ValueRow& actual, const ValueRow& expected) {
    std::vector<std::string> names;
    for (const auto& [name, value] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end() || found->second != value) names.push_back(name);
    }
    for (const auto& entry : actual) {
        if (!expected.count(entry.first)) names.push_back(entry.first + " (extra)");
    }
    return names;
}

class FixedSettings : public EmployeeSettings {
public:
    int DefaultSvSymbol() const override { return svSymbol; }
    int DefaultNeuFoeg() const override { return neuFoeg; }
    int svSymbol = 0;
    int neuFoeg = 0;
};

class CAdrRsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.Open(folder / "Tarv001.mdb"));
        rs.SetDatabase(db);
        settings.svSymbol = 25;
        settings.neuFoeg = 1;
        rs.SetSettings(&settings);
    }

    void OpenChecked() {
        ASSERT_TRUE(rs.CheckTable());
        ASSERT_TRUE(rs.OpenTable());
    }

    std::int64_t Insert(const ValueRow& row) { return InsertValues(db, "Adressen", row); }

    ValueRow Stored(std::int64_t id) { return StoredValues(db, "Adressen", id); }

    TempFolder folder;
    ScriptedMessages messages;
    FixedSettings settings;
    CDb db;
    CAdrRs rs;
};

}  // namespace

TEST_F(CAdrRsTest, CheckCreatesEveryColumnInTableOrderAndTheFourIndexesOnce) {
    using Index = StoredIndex;
    const std::vector<Index> expectedIndexes = {
        {"Index1", {"Art", "Id"}, true},
        {"Index2", {"Suchname", "Id"}, true},
        {"Index3", {"Art", "Suchname", "Id"}, true},
        {"Primary", {"Id"}, true},
    };
    std::vector<std::string> expectedColumns;
    for (const Column& c : kColumns) expectedColumns.push_back(std::string(c.name) + " " + c.type);
    for (int pass = 0; pass < 2; ++pass) {  // the second check finds everything in place
        SCOPED_TRACE(pass == 0 ? "created" : "checked again");
        ASSERT_TRUE(rs.CheckTable());
        EXPECT_EQ(DeclaredColumns(db, "Adressen"), expectedColumns);
        const std::vector<Index> indexes = StoredIndexes(db, "Adressen", {"Index1", "Index2", "Index3", "Primary"});
        EXPECT_EQ(indexes, expectedIndexes);
    }
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAdrRsTest, ARowOfTheCurrentVersionReadsWholeAndAnEditWritesItBackUnchanged) {
    OpenChecked();
    const ValueRow stored = NumberedRow(CAdrRs::kVersion);
    const std::int64_t id = Insert(stored);
    ASSERT_TRUE(rs.DoRequery(true));
    ASSERT_TRUE(rs.MoveFirstRecord(false));
    EXPECT_EQ(Differences(BufferOf(rs), AsRead(stored, id)), std::vector<std::string>{});

    // Darlehen is never written, the parts are not stored; everything else goes back as read.
    db.GetDatabase().execute("UPDATE Adressen SET Darlehen = NULL, Version = 0");
    rs.EintrittJahr = 1999;
    ASSERT_TRUE(rs.UpdateRecord(true));
    ValueRow expected = stored;
    expected["Id"] = Int(id);
    expected["Darlehen"] = Value{};
    EXPECT_EQ(Differences(Stored(id), expected), std::vector<std::string>{});
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAdrRsTest, AFreshRowStoresItsDefaultsAndTheSettingsWhateverTheBufferHeldBefore) {
    OpenChecked();
    Insert(NumberedRow(CAdrRs::kVersion));
    ASSERT_TRUE(rs.DoRequery(true));
    ASSERT_TRUE(rs.MoveFirstRecord(false));
    rs.ResetFields();
    ASSERT_TRUE(rs.AddRecord(true));

    const ValueRow row = Stored(2);
    ValueRow expected;
    for (const Column& c : kColumns) {
        const std::string type = c.type;
        expected[c.name] = type.starts_with("VARCHAR") ? Value(std::string()) : Int(0);
    }
    for (const char* one : {"Lohnsteuer", "DBpflichtig", "DZpflichtig", "Kompflichtig", "Suchfeld", "Oeffentlich"}) {
        expected[one] = Int(1);
    }
    expected["Id"] = Int(2);
    expected["SozStellung"] = Int(2);
    expected["Unterbrechnungsgrund"] = Int(-1);
    expected["Svsymbol"] = Int(25);
    expected["NeuFoeg"] = Int(1);
    expected["Version"] = Int(13);
    for (const char* real : {"Unterbrechungsmvbemessung", "Zukunftsicherungsbetrag", "Bezug", "Altersteilzeit",
                             "Stunden", "Stdlohn", "Lstfreibetrag", "Sachbezug", "Wohnung", "KFZ",
                             "FiktiveFahrtkosten", "Trinkgeldpauschale"}) {
        expected[real] = Value(0.0);
    }
    expected["Darlehen"] = Value{};
    EXPECT_EQ(Differences(row, expected), std::vector<std::string>{});
    EXPECT_EQ(rs.MVAbJahr, 2003);
    EXPECT_EQ(rs.MVAbMonat, 1);
    EXPECT_EQ(rs.MVAbTag, 1);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAdrRsTest, OlderRowsReadWithTheDefaultsOfTheColumnsTheyLacked) {
    // Each line: the last version without the values, and what a row of it reads with.
    const std::vector<std::pair<int, ValueRow>> upgrades = {
        {1, {{"Unterbrechnungsgrund", Int(-1)}, {"Unterbrechungsmvbemessung", Value(0.0)},
             {"Zukunftsicherungsbetrag", Value(0.0)}}},
        {2, {{"Kinder", Int(0)}}},
        {3, {{"Pensionist", Int(0)}, {"Alleinerzieher", Int(0)}, {"SozStellung", Int(2)},
             {"Svnummer2", Value(std::string())}}},
        {4, {{"MVKasse", Int(0)}, {"MVAbJahr", Int(2003)}, {"MVAbMonat", Int(1)}, {"MVAbTag", Int(1)}}},
        {5, {{"Unterbrechung", Int(0)}, {"Unterbrechungdatum", Value(std::string())},
             {"Unterbrechungjahr", Int(0)}, {"Unterbrechungmonat", Int(0)}, {"Unterbrechungtag", Int(0)}}},
        {6, {{"Trinkgeldpauschale", Value(0.0)}}},
        {7, {{"Altersteilzeit", Value(0.0)}}},
        {8, {{"eCardAnzahl", Int(0)}}},
        {9, {{"FiktiveFahrtkosten", Value(0.0)}}},
        {10, {{"NeuFoeg", Int(1)}, {"Buak", Int(0)}}},
        {11, {{"PendlerpauschaleEinschleifung", Int(0)}, {"KilometerPendlereuro", Int(0)}}},
        {12, {{"PvBonus", Int(0)}}},
    };
    OpenChecked();
    for (int version = 0; version <= CAdrRs::kVersion + 1; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        db.GetDatabase().execute("DELETE FROM Adressen");
        ValueRow stored = NumberedRow(version);
        stored["NeuFoeg"] = Int(0);  // so that the settings' value shows
        const std::int64_t id = Insert(stored);
        ASSERT_TRUE(rs.DoRequery(true));
        ASSERT_TRUE(rs.MoveFirstRecord(false));

        ValueRow expected = AsRead(stored, id);
        for (const auto& [upTo, values] : upgrades) {
            if (version > upTo) continue;
            for (const auto& [name, value] : values) expected[name] = value;
        }
        if (version == 0) {
            for (const char* flag : {"DBpflichtig", "DZpflichtig", "Kompflichtig"}) expected[flag] = stored["Lohnsteuer"];
        }
        EXPECT_EQ(Differences(BufferOf(rs), expected), std::vector<std::string>{});
    }
    {
        SCOPED_TRACE("a row without a version, not liable to wage tax, reads as version 0");
        db.GetDatabase().execute("DELETE FROM Adressen");
        ValueRow stored = NumberedRow(0);
        stored["Version"] = Value{};
        stored["Lohnsteuer"] = Int(0);
        Insert(stored);
        ASSERT_TRUE(rs.DoRequery(true));
        ASSERT_TRUE(rs.MoveFirstRecord(false));
        EXPECT_EQ(rs.DBpflichtig, 0);
        EXPECT_EQ(rs.DZpflichtig, 0);
        EXPECT_EQ(rs.Kompflichtig, 0);
        EXPECT_EQ(rs.PvBonus, 0);
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAdrRsTest, DateTextsSplitIntoPartsAndAnEmptyOrInvalidTextGivesMinusOne) {
    const struct {
        const char* text;
        int year, month, day;
    } cases[] = {
        {"15.03.2010", 2010, 3, 15},
        {"29.02.2008", 2008, 2, 29},
        {"31.02.2005", -1, -1, -1},
        {"", -1, -1, -1},
        {"2010-03-15", -1, -1, -1},
        {"xx", -1, -1, -1},
    };
    OpenChecked();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        db.GetDatabase().execute("DELETE FROM Adressen");
        ValueRow stored = NumberedRow(CAdrRs::kVersion);
        for (const char* column : {"Eintritt", "Austritt", "MVAb", "Unterbrechungdatum"}) {
            stored[column] = Value(std::string(c.text));
        }
        Insert(stored);
        ASSERT_TRUE(rs.DoRequery(true));
        ASSERT_TRUE(rs.MoveFirstRecord(false));
        const std::vector<int> expected = {c.year, c.month, c.day};
        EXPECT_EQ((std::vector<int>{rs.EintrittJahr, rs.EintrittMonat, rs.EintrittTag}), expected);
        EXPECT_EQ((std::vector<int>{rs.AustrittJahr, rs.AustrittMonat, rs.AustrittTag}), expected);
        EXPECT_EQ((std::vector<int>{rs.MVAbJahr, rs.MVAbMonat, rs.MVAbTag}), expected);
        EXPECT_EQ((std::vector<int>{rs.Unterbrechungjahr, rs.Unterbrechungmonat, rs.Unterbrechungtag}), expected);
        EXPECT_EQ(rs.Eintritt, c.text);
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAdrRsTest, AnEmployeeIsListedUnlessHeLeftBeforeTheYear) {
    const struct {
        const char* name;
        std::int16_t ausgetreten;
        const char* austritt;
        bool listed;
    } cases[] = {
        {"left the year before", 1, "15.03.2009", false},
        {"left in the year", 1, "15.03.2010", true},
        {"leaves after the year", 1, "01.01.2011", true},
        {"an exit date but not left", 0, "15.03.2009", true},
        {"left without a valid date", 1, "", false},
    };
    OpenChecked();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.GetDatabase().execute("DELETE FROM Adressen");
        Insert({{"Suchname", Value(std::string("Huber"))},
                {"Ausgetreten", Int(c.ausgetreten)},
                {"Austritt", Value(std::string(c.austritt))},
                {"Version", Int(CAdrRs::kVersion)}});
        ASSERT_TRUE(rs.DoRequery(true));
        ASSERT_TRUE(rs.MoveFirstRecord(false));
        EXPECT_EQ(rs.IsListed(2010), c.listed);
    }
}

TEST_F(CAdrRsTest, FindByIdReadsTheRowAndAMissLeavesTheBuffer) {
    OpenChecked();
    for (const char* name : {"Huber", "Maier"}) {
        rs.ResetFields();
        rs.Suchname = name;
        ASSERT_TRUE(rs.AddRecord(true));
    }
    ASSERT_TRUE(rs.FindById(2, false));
    EXPECT_EQ(rs.Suchname, "Maier");
    EXPECT_FALSE(rs.FindById(9, false));
    EXPECT_EQ(rs.Suchname, "Maier");
    EXPECT_EQ(rs.Id, 2);
    EXPECT_TRUE(messages.texts().empty());
}

namespace {

const char* const kPayrollTables[] = {"Berechnungsbasis", "Berechnungsergebnis", "Aufrollung", "Abfertigung",
                                      "Hinzurechnung"};

using EmployeesByTable = std::map<std::string, std::vector<int>>;

// Employees 1 to 3 with rows in the five payroll tables (the AdrId of each row in table order);
// employee 1 holds every payroll-basis row.
const EmployeesByTable kPayrollRows = {
    {"Berechnungsbasis", {1, 1}},
    {"Berechnungsergebnis", {2, 1, 2}},
    {"Aufrollung", {1, 2}},
    {"Abfertigung", {2, 1, 1}},
    {"Hinzurechnung", {3, 1, 2}},
};

// The deletion of an employee with the five payroll record sets open on their whole tables.
class EmployeeDeletionTest : public CAdrRsTest {
protected:
    void SetUp() override {
        CAdrRsTest::SetUp();
        ASSERT_TRUE(rs.CheckTable());
        ASSERT_TRUE(abr.CheckTable());
        ASSERT_TRUE(erg.CheckTable());
        ASSERT_TRUE(auf.CheckTable());
        ASSERT_TRUE(abf.CheckTable());
        ASSERT_TRUE(lst.CheckTable());
        ASSERT_TRUE(rs.OpenTable());
        ASSERT_TRUE(abr.OpenTable());
        ASSERT_TRUE(erg.OpenTable());
        ASSERT_TRUE(auf.OpenTable());
        ASSERT_TRUE(abf.OpenTable());
        ASSERT_TRUE(lst.OpenTable());
    }

    // The three employees and their payroll rows, afresh.
    void Fill() {
        db.GetDatabase().execute("DELETE FROM Adressen");
        for (const char* table : kPayrollTables) db.GetDatabase().execute(std::string("DELETE FROM ") + table);
        int id = 0;
        for (const char* name : {"Huber", "Maier", "Berger"}) {
            Insert({{"Id", Int(++id)}, {"Suchname", Value(std::string(name))}, {"Version", Int(CAdrRs::kVersion)}});
        }
        for (const auto& [table, employees] : kPayrollRows) {
            for (int adrId : employees) InsertValues(db, table, {{"AdrId", Int(adrId)}});
        }
        for (CRs* set : std::initializer_list<CRs*>{&rs, &abr, &erg, &auf, &abf, &lst}) {
            ASSERT_TRUE(set->DoRequery(true));
        }
        progress.clear();
    }

    EmployeesByTable StoredEmployees() {
        EmployeesByTable employees;
        for (const char* table : kPayrollTables) {
            auto select = db.GetDatabase().prepare(std::string("SELECT AdrId FROM ") + table + " ORDER BY Id");
            std::vector<int>& ids = employees[table];
            while (select.step()) ids.push_back(static_cast<int>(select.columnInt64(0)));
        }
        return employees;
    }

    std::vector<int> StoredAdressen() {
        auto select = db.GetDatabase().prepare("SELECT Id FROM Adressen ORDER BY Id");
        std::vector<int> ids;
        while (select.step()) ids.push_back(static_cast<int>(select.columnInt64(0)));
        return ids;
    }

    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const std::string& entry : progress) {
            if (entry.starts_with("caption ")) captions.push_back(entry.substr(8));
        }
        return captions;
    }

    CTarvCalc period;
    CAbrRs abr{db};
    CErgRs erg{db};
    CAufRs auf{db};
    CAbfRs abf{db, period};
    CLstRs lst{db};
    PayrollRecordSets payroll{abr, erg, auf, abf, lst};
    ProgressLog progressLog;
    std::vector<std::string>& progress = progressLog.entries;
};

}  // namespace

TEST_F(EmployeeDeletionTest, DeletingAnEmployeeRemovesExactlyTheirRowsFromTheFivePayrollTables) {
    const struct {
        const char* name;
        int id;
        EmployeesByTable remaining;
    } cases[] = {
        // The payroll-basis table is empty before the severance rows' turn; they go all the same.
        {"the employee of every payroll-basis row", 1,
         {{"Berechnungsbasis", {}},
          {"Berechnungsergebnis", {2, 2}},
          {"Aufrollung", {2}},
          {"Abfertigung", {2}},
          {"Hinzurechnung", {3, 2}}}},
        {"an employee without payroll-basis rows", 2,
         {{"Berechnungsbasis", {1, 1}},
          {"Berechnungsergebnis", {1}},
          {"Aufrollung", {1}},
          {"Abfertigung", {1, 1}},
          {"Hinzurechnung", {3, 1}}}},
        {"an employee with rows in one table", 3,
         {{"Berechnungsbasis", {1, 1}},
          {"Berechnungsergebnis", {2, 1, 2}},
          {"Aufrollung", {1, 2}},
          {"Abfertigung", {2, 1, 1}},
          {"Hinzurechnung", {1, 2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill();
        ASSERT_TRUE(rs.FindById(c.id, false));

        EXPECT_TRUE(rs.DeleteCurrentEmployee(true, payroll));

        EXPECT_EQ(StoredEmployees(), c.remaining);
        std::vector<int> adressen = {1, 2, 3};
        std::erase(adressen, c.id);
        EXPECT_EQ(StoredAdressen(), adressen);
        EXPECT_EQ(Captions(), (std::vector<std::string>{"Berechnungsbasis", "Berechnungsergebnis", "Aufrollung",
                                                        "Abfertigung", "Hinzurechnung"}));
        EXPECT_EQ(rs.Id, c.id);  // the buffer keeps the deleted employee
        std::int32_t current = 0;
        ASSERT_TRUE(rs.GetFieldLong("Id", current));
        EXPECT_EQ(current, adressen.front());  // while the first row is current
    }
    EXPECT_TRUE(messages.texts().empty());
}

// Another user removed rows of other employees after the sets read their rows: all of this
// employee's rows go all the same.
TEST_F(EmployeeDeletionTest, RowsAnotherUserRemovedMeanwhileStopNoDeletion) {
    Fill();
    ASSERT_TRUE(rs.FindById(2, false));
    for (const char* table : kPayrollTables) {
        AsAnotherUser(folder / "Tarv001.mdb", std::string("DELETE FROM ") + table +
                                                  " WHERE Id = (SELECT MIN(Id) FROM " + table + " WHERE AdrId <> 2)");
    }

    EXPECT_TRUE(rs.DeleteCurrentEmployee(true, payroll));

    EXPECT_EQ(StoredEmployees(), (EmployeesByTable{{"Berechnungsbasis", {1}},
                                                   {"Berechnungsergebnis", {}},
                                                   {"Aufrollung", {}},
                                                   {"Abfertigung", {1}},
                                                   {"Hinzurechnung", {1}}}));
    EXPECT_EQ(StoredAdressen(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(messages.texts().empty());
}

// A failure in the fifth payroll table undoes the deletion in all six tables.
TEST_F(EmployeeDeletionTest, AFailureInALaterTableLeavesAllSixTablesAsTheyWere) {
    for (const bool outerTransaction : {false, true}) {
        SCOPED_TRACE(outerTransaction ? "within an open transaction" : "on its own");
        Fill();
        db.GetDatabase().execute(
            "CREATE TRIGGER refuse BEFORE DELETE ON Hinzurechnung BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
        ASSERT_TRUE(rs.FindById(1, false));
        messages.clear();
        if (outerTransaction) db.GetDatabase().beginTransaction();

        EXPECT_FALSE(rs.DeleteCurrentEmployee(true, payroll));

        if (outerTransaction) db.GetDatabase().commit();
        db.GetDatabase().execute("DROP TRIGGER refuse");
        EXPECT_EQ(StoredEmployees(), kPayrollRows);
        EXPECT_EQ(StoredAdressen(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(messages.texts().size(), 1u);
        std::int32_t current = 0;
        ASSERT_TRUE(rs.GetFieldLong("Id", current));
        EXPECT_EQ(current, 1);  // the employee is current again
        // The sets hold the rows the file holds again.
        std::int32_t adrId = 0;
        ASSERT_TRUE(lst.DoMoveFirst(true));
        ASSERT_TRUE(lst.GetFieldLong("AdrId", adrId));
        EXPECT_EQ(adrId, 3);
        EXPECT_EQ(lst.CountRecords(true), 3);
    }
}

TEST_F(EmployeeDeletionTest, AnEmployeeWhoseRowCannotBeDeletedKeepsThePayrollRows) {
    const struct {
        const char* name;
        bool showError;
        void (*breakSet)(CAdrRs&);
    } cases[] = {
        {"no current row", true,
         [](CAdrRs& set) { ASSERT_TRUE(set.DoOpen("SELECT * FROM Adressen WHERE Id = ?", true, {Int(9)})); }},
        {"the set closed, no box asked", false, [](CAdrRs& set) { set.DoClose(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rs.OpenTable());
        Fill();
        ASSERT_TRUE(rs.FindById(1, false));
        c.breakSet(rs);
        messages.clear();

        EXPECT_FALSE(rs.DeleteCurrentEmployee(c.showError, payroll));

        EXPECT_EQ(StoredEmployees(), kPayrollRows);
        EXPECT_EQ(StoredAdressen(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(progress, std::vector<std::string>{});
        EXPECT_EQ(messages.texts().empty(), !c.showError);
    }
}

TEST_F(CAdrRsTest, CheckFailsWithTheBoxWhenTheTableCannotBeMade) {
    ASSERT_TRUE(db.Close(true));
    EXPECT_FALSE(rs.CheckTable());
    EXPECT_FALSE(messages.texts().empty());
}
