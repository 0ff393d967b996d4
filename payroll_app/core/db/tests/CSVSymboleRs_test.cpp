/*
 * Exercises the record set over SVSymbole, whose rows carry a version that decides which of their
 * ten flags count when read. Tests write through rs, which stamps the current version, and then
 * use a plain CRs on the same table to set or read a single column without that stamping. Reading
 * back through FindById fills the fields of rs, and FlagsOf gathers the flags for one comparison.
 * Tables of an older layout are built column by column and then brought up to date by the check.
 */
#include "payroll_app/core/db/CSVSymboleRs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "payroll_app/core/db/tests/RecordSetTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"

using platform::ui::ScriptedMessages;

namespace {

using Flags = std::array<std::int32_t, 10>;  // IE, KU, WF, LKU, NB, SW, AV, KV, PV, UV

// The order is that of the table's last ten columns. SetFlags and the flag lists in the tests rely
// on the same order, so a change has to be made in all of them.
Flags FlagsOf(const CSVSymboleRs& rs) { return {rs.IE, rs.KU, rs.WF, rs.LKU, rs.NB, rs.SW, rs.AV, rs.KV, rs.PV, rs.UV}; }

void SetFlags(CSVSymboleRs& rs, const Flags& f) {
    rs.IE = f[0], rs.KU = f[1], rs.WF = f[2], rs.LKU = f[3], rs.NB = f[4];
    rs.SW = f[5], rs.AV = f[6], rs.KV = f[7], rs.PV = f[8], rs.UV = f[9];
}

class CSVSymboleRsTest : public RecordSetTest<CSVSymboleRs> {
protected:
    // Adds a symbol through the record set; returns its Id.
    std::int32_t AddSymbol(const std::string& text, const Flags& flags = {}) {
        rs.ResetFields();
        rs.Jahr = 2018;
        rs.Monat = 3;
        rs.Text = text;
        rs.DNSV = 15.12;
        rs.DNSVSZ = 14.12;
        rs.DGSV = 21.38;
        rs.DGSVSZ = 20.88;
        SetFlags(rs, flags);
        EXPECT_TRUE(rs.AddRecord(true));
        // The row count serves as the Id. That holds as long as the table started empty and no row
        // has been deleted, since rows are numbered from 1.
        return static_cast<std::int32_t>(rs.CountRecords(true));
    }

    // Writes one column of row `id` behind the record set's back, as an older release left it.
    void WriteStored(long id, const std::string& column, std::int16_t value) {
        // A plain CRs is used because writing through CSVSymboleRs would store version 2 again. A
        // failed ASSERT here leaves only this helper; the calling test goes on.
        CRs raw(db);
        ASSERT_TRUE(raw.OpenTable(CSVSymboleRs::kTableName, true));
        ASSERT_TRUE(raw.FindById(id, true));
        ASSERT_TRUE(raw.DoEdit(true));
        ASSERT_TRUE(raw.SetFieldShort(column, value));
        ASSERT_TRUE(raw.DoUpdate(true));
    }

    std::int16_t ReadStored(long id, const std::string& column) {
        CRs raw(db);
        // A value no test stores, so a failed read cannot pass for a real one. The checks below
        // are EXPECT because ASSERT cannot be used in a function that returns a value.
        std::int16_t value = -99;
        EXPECT_TRUE(raw.OpenTable(CSVSymboleRs::kTableName, true));
        EXPECT_TRUE(raw.FindById(id, true));
        EXPECT_TRUE(raw.GetFieldShort(column, value));
        return value;
    }
};

// Table order, which the older layout below depends on: it takes the names up to WF, 16 of the 23,
// and stops at LKU.
const std::vector<std::string> kColumns = {
    "Id",   "Jahr",         "Monat", "Text", "DNSV", "DNSVSZ", "DNZurechnung", "DNNebenabgaben",
    "DGSV", "DGSVSZ",       "DGZurechnung", "DGNebenabgaben", "Version", "IE", "KU", "WF",
    "LKU",  "NB",           "SW",    "AV",   "KV",   "PV",     "UV"};

}  // namespace

TEST_F(CSVSymboleRsTest, CheckCreatesTheEmptyTableWithItsColumnsAndIndexOnce) {
    ASSERT_TRUE(rs.CheckTable());
    EXPECT_EQ(db.GetDatabase().columnNames("SVSymbole"), kColumns);
    EXPECT_TRUE(db.GetDatabase().hasIndex("SVSymbole", "Primary"));
    EXPECT_FALSE(rs.IsOpen());
    ASSERT_TRUE(rs.CheckTable());  // an existing table passes unchanged
    EXPECT_EQ(db.GetDatabase().columnNames("SVSymbole"), kColumns);
    ASSERT_TRUE(rs.OpenTable());
    EXPECT_FALSE(rs.DoMoveFirst(false));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CSVSymboleRsTest, TableOfAnOlderReleaseGainsItsMissingColumnsAndKeepsItsRows) {
    // The layout of version 1: no flags after WF, and no index yet.
    {
        // The block ends the life of this set before OpenChecked works on the same table.
        CRs old(db);
        const int opened = old.OpenTableDef("SVSymbole", false, true);
        ASSERT_EQ(opened, 1);
        FieldInfo field;
        for (const std::string& name : kColumns) {
            if (name == "LKU") break;
            CRs::ResetFieldInfo(field);
            field.name = name;
            // The order of the tests matters: Id and Text are picked out first, then the eight
            // columns starting with D, and the remaining ones, such as Jahr, Version and the
            // flags, share the last type.
            field.type = name == "Id" ? 4 : name == "Text" ? 10 : name.starts_with("D") ? 7 : 3;
            field.size = name == "Text" ? 30 : 0;
            field.attributes = name == "Id" ? 16 : 1;
            ASSERT_TRUE(old.EnsureField(field));
        }
        // The definition is closed with the value that OpenTableDef returned, before the table is
        // opened for its rows.
        ASSERT_TRUE(old.CloseTableDef(opened));
        ASSERT_TRUE(old.OpenTable("SVSymbole", true));
        ASSERT_TRUE(old.DoAddNew(true));
        old.SetFieldText("Text", "Altes Symbol");
        old.SetFieldShort("Version", 1);
        for (const char* flag : {"IE", "KU", "WF"}) old.SetFieldShort(flag, 1);
        ASSERT_TRUE(old.DoUpdate(true));
    }
    OpenChecked();
    EXPECT_EQ(db.GetDatabase().columnNames("SVSymbole"), kColumns);
    EXPECT_TRUE(db.GetDatabase().hasIndex("SVSymbole", "Primary"));
    ASSERT_TRUE(rs.FindById(1, false));
    EXPECT_EQ(rs.Text, "Altes Symbol");
    // The three flags the row had survive; the seven it never had read as 0.
    EXPECT_EQ(FlagsOf(rs), (Flags{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CSVSymboleRsTest, OlderRowVersionsReadWithTheFlagsTheyHad) {
    const struct {
        const char* name;
        std::int16_t version;
        Flags expected;
    } cases[] = {
        {"version 0: no flags", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"version 1: IE, KU and WF only", 1, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"version 2: as stored", 2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a later version: as stored", 3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a negative version: as stored", -1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    OpenChecked();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t id = AddSymbol(c.name, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        // Has to follow AddSymbol, which stores the row with the current version.
        WriteStored(id, "Version", c.version);
        ASSERT_TRUE(rs.FindById(id, false));
        EXPECT_EQ(FlagsOf(rs), c.expected);
        EXPECT_EQ(rs.Text, c.name);
        EXPECT_DOUBLE_EQ(rs.DGSVSZ, 20.88);
    }
}

TEST_F(CSVSymboleRsTest, WritesStoreVersion2AndTheWholeBuffer) {
    OpenChecked();
    EXPECT_EQ(AddSymbol("Erstes", {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}), 1);  // code 1001
    // Added with no flags; it also shows that the next row is numbered 2.
    EXPECT_EQ(AddSymbol("Zweites"), 2);
    EXPECT_EQ(ReadStored(1, "Version"), CSVSymboleRs::kVersion);

    // Empties the buffer so that the comparisons below rest on the stored row.
    rs.ResetFields();
    ASSERT_TRUE(rs.FindById(1, false));
    EXPECT_EQ(rs.Id, 1);
    EXPECT_EQ(rs.Jahr, 2018);
    EXPECT_EQ(rs.Monat, 3);
    EXPECT_EQ(rs.Text, "Erstes");
    EXPECT_DOUBLE_EQ(rs.DNSV, 15.12);
    EXPECT_DOUBLE_EQ(rs.DNSVSZ, 14.12);
    EXPECT_DOUBLE_EQ(rs.DGSV, 21.38);
    EXPECT_DOUBLE_EQ(rs.DNZurechnung, 0);
    EXPECT_DOUBLE_EQ(rs.DGNebenabgaben, 0);
    EXPECT_EQ(FlagsOf(rs), (Flags{0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));

    // An edit writes every column again, the version included.
    WriteStored(1, "Version", 0);
    ASSERT_TRUE(rs.FindById(1, false));
    rs.Text = "Geändert";
    rs.DNZurechnung = 1.5;
    SetFlags(rs, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0});
    ASSERT_TRUE(rs.UpdateRecord(true));
    EXPECT_EQ(ReadStored(1, "Version"), CSVSymboleRs::kVersion);
    rs.ResetFields();
    ASSERT_TRUE(rs.FindById(1, false));
    EXPECT_EQ(rs.Text, "Geändert");
    EXPECT_DOUBLE_EQ(rs.DNZurechnung, 1.5);
    EXPECT_EQ(FlagsOf(rs), (Flags{1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));

    // A miss leaves the buffer and shows nothing.
    EXPECT_FALSE(rs.FindById(7, false));
    EXPECT_EQ(rs.Text, "Geändert");
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CSVSymboleRsTest, CheckFailsWithTheBoxWhenTheTableCannotBeMade) {
    // A closed database makes the check fail, which has to be both returned and shown.
    ASSERT_TRUE(db.Close(true));
    EXPECT_FALSE(rs.CheckTable());
    EXPECT_FALSE(messages.texts().empty());
}
