#include "shared/db/CRs.h"

#include "platform/dao/Database.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using platform::ui::ScriptedMessages;

namespace {

struct Person {
    const char* suchname;
    const char* ort;
};

// The start-up check of a small employee-like table, as each table's record set runs it.
bool checkTable(CRs& rs, bool withIndex = true) {
    const int opened = rs.OpenTableDef("Adressen", false, true);
    if (opened == 0) return false;
    FieldInfo field;
    const struct { const char* name; int type; long size; long attributes; } columns[] = {
        {"Id", dbLong, 0, dbFixedField | dbAutoIncrField},
        {"Suchname", dbText, 20, dbVariableField},
        {"Ort", dbText, 10, dbVariableField},
        {"Gehalt", dbDouble, 0, dbFixedField},
        {"Kinder", dbInteger, 0, dbFixedField},
    };
    for (const auto& c : columns) {
        CRs::ResetFieldInfo(field);
        field.name = c.name;
        field.type = c.type;
        field.size = c.size;
        field.attributes = c.attributes;
        if (!rs.EnsureField(field)) return false;
    }
    IndexInfo index;
    if (withIndex && !rs.GetIndexInfo("Primary", index, false)) {
        CRs::ResetIndexInfo(index);
        index.name = "Primary";
        index.fields = {{"Id", false}};
        index.primary = true;
        index.unique = true;
        if (!rs.CreateIndex(index)) return false;
    }
    return rs.CloseTableDef(opened);
}

class CRsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.Open(folder / "Tarv001.mdb"));
        CRs check(db);
        ASSERT_TRUE(checkTable(check));
    }

    void add(std::initializer_list<Person> people) {
        CRs rs(db);
        ASSERT_TRUE(rs.OpenTable("Adressen", true));
        for (const Person& p : people) {
            ASSERT_TRUE(rs.DoAddNew(true));
            rs.SetFieldText("Suchname", p.suchname);
            rs.SetFieldText("Ort", p.ort);
            ASSERT_TRUE(rs.DoUpdate(true));
        }
    }

    static std::string name(CRs& rs) {
        std::string text;
        rs.GetFieldText("Suchname", text);
        return text;
    }

    // Suchname of every row from the first, following DoMoveNext until it wraps.
    static std::vector<std::string> walk(CRs& rs) {
        std::vector<std::string> names;
        if (!rs.DoMoveFirst(true)) return names;
        do names.push_back(name(rs));
        while (rs.DoMoveNext(true));
        return names;
    }

    TempFolder folder;
    ScriptedMessages messages;
    CDb db;
};

}  // namespace

TEST_F(CRsTest, MovingCountingAndFindingFollowTheRecordSetRules) {
    struct Case {
        const char* name;
        std::vector<Person> rows;
        std::function<void(CRs&)> check;
    };
    const std::vector<Case> cases = {
        {"empty set: no first row, count -1", {}, [](CRs& rs) {
             EXPECT_FALSE(rs.DoMoveFirst(true));
             EXPECT_TRUE(rs.IsBOF());
             EXPECT_TRUE(rs.IsEOF());
             EXPECT_EQ(rs.CountRecords(false), -1);
         }},
        {"next on the last row wraps to the first", {{"Anna", "Linz"}, {"Bert", "Wels"}}, [](CRs& rs) {
             ASSERT_TRUE(rs.DoMoveFirst(true));
             EXPECT_TRUE(rs.DoMoveNext(true));
             EXPECT_FALSE(rs.DoMoveNext(true));
             EXPECT_EQ(name(rs), "Anna");
         }},
        {"delete the only row", {{"Anna", "Linz"}}, [](CRs& rs) {
             ASSERT_TRUE(rs.DoMoveFirst(true));
             EXPECT_TRUE(rs.DoDelete(true));
             EXPECT_FALSE(rs.DoMoveFirst(true));
             EXPECT_TRUE(rs.IsEOF());
         }},
        {"count 3 leaves the third current", {{"Anna", "Linz"}, {"Bert", "Wels"}, {"Cleo", "Graz"}}, [](CRs& rs) {
             EXPECT_EQ(rs.CountRecords(true), 3);
             EXPECT_EQ(name(rs), "Cleo");
         }},
        {"find by id: miss without a box, hit makes the row current", {{"Anna", "Linz"}, {"Bert", "Wels"}}, [](CRs& rs) {
             EXPECT_FALSE(rs.FindById(999, true));
             ASSERT_TRUE(rs.FindById(2, true));
             EXPECT_EQ(name(rs), "Bert");
         }},
        {"find compares texts without regard to case", {{"Anna", "Linz"}, {"Bert", "Wels"}}, [](CRs& rs) {
             ASSERT_TRUE(rs.DoFindFirst({{"Ort", std::string("WELS")}}, true));
             EXPECT_EQ(name(rs), "Bert");
         }},
        {"delete moves to the first row", {{"Anna", "Linz"}, {"Bert", "Wels"}, {"Cleo", "Graz"}}, [](CRs& rs) {
             ASSERT_TRUE(rs.FindById(2, true));
             EXPECT_TRUE(rs.DoDelete(true));
             EXPECT_EQ(name(rs), "Anna");
             EXPECT_EQ(rs.CountRecords(true), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.GetDatabase().execute("DROP TABLE Adressen");  // ids start again at 1
        CRs check(db);
        ASSERT_TRUE(checkTable(check));
        for (const Person& p : c.rows) add({p});
        CRs rs(db);
        ASSERT_TRUE(rs.OpenTable("Adressen", true));
        c.check(rs);
        EXPECT_TRUE(messages.texts().empty());
        messages.clear();
    }
}

TEST_F(CRsTest, SortVisitsRowsBySuchnameThenOrtInGermanOrder) {
    add({{"Zott", "Wien"}, {"müller", "Wels"}, {"Müller", "Graz"}, {"Adler", "Linz"}, {"Öhler", "Steyr"}});
    CRs rs(db);
    ASSERT_TRUE(rs.OpenTable("Adressen", true));
    EXPECT_TRUE(rs.SetSort("Suchname,Ort"));
    const std::vector<std::string> expected = {"Adler", "Müller", "müller", "Öhler", "Zott"};
    EXPECT_EQ(walk(rs), expected);
    ASSERT_TRUE(rs.DoFindFirst({{"Suchname", std::string("müller")}}, true));
    std::string ort;
    rs.GetFieldText("Ort", ort);
    EXPECT_EQ(ort, "Graz");  // equal names come by Ort

    CRs sorted(db);
    ASSERT_TRUE(sorted.DoOpen("SELECT * FROM Adressen ORDER BY Ort DESC", true));
    EXPECT_EQ(walk(sorted).front(), "Zott");
}

TEST_F(CRsTest, AddedRowsJoinTheSetAndTheCurrentRowStays) {
    add({{"Anna", "Linz"}});
    CRs rs(db);
    ASSERT_TRUE(rs.OpenTable("Adressen", true));
    ASSERT_TRUE(rs.DoMoveFirst(true));
    ASSERT_TRUE(rs.DoAddNew(true));
    std::string text = "unchanged";
    EXPECT_TRUE(rs.GetFieldText("Suchname", text));
    EXPECT_EQ(text, "");  // a new row starts empty, not from the row read last
    rs.SetFieldText("Suchname", "Bert");
    rs.SetFieldDouble("Gehalt", 2345.67);
    ASSERT_TRUE(rs.DoUpdate(true));
    EXPECT_EQ(name(rs), "Anna");
    ASSERT_TRUE(rs.DoFindFirst({{"Suchname", std::string("Bert")}}, true));
    double gehalt = 0;
    EXPECT_TRUE(rs.GetFieldDouble("Gehalt", gehalt));
    EXPECT_DOUBLE_EQ(gehalt, 2345.67);
    EXPECT_EQ(walk(rs), (std::vector<std::string>{"Anna", "Bert"}));

    ASSERT_TRUE(rs.DoEdit(true));
    rs.SetFieldText("Ort", "Innsbruck-Land");  // 14 characters into a column of 10
    ASSERT_TRUE(rs.DoUpdate(true));
    std::string ort;
    rs.GetFieldText("Ort", ort);
    EXPECT_EQ(ort, "Innsbruck-");
}

TEST_F(CRsTest, RepeatedReadsSeeOtherWritersLeaveNoReadOpenAndOutliveAReopen) {
    add({{"Anna", "Linz"}, {"Bert", "Wels"}});
    CRs rs(db);
    ASSERT_TRUE(rs.OpenTable("Adressen", true));
    for (const char* ort : {"Graz", "Steyr"}) {
        SCOPED_TRACE(ort);
        // Another user writes while the set holds its row: the set has no read left open that
        // would keep the writer waiting, and reads the row as it now is.
        platform::dao::Database other;
        other.setBusyTimeout(std::chrono::milliseconds(0));
        other.open(folder / "Tarv001.mdb", kDefaultDbPassword);
        auto update = other.prepare("UPDATE Adressen SET Ort = ? WHERE Suchname = 'Bert'");
        update.bind(1, std::string(ort));
        other.beginTransaction();
        update.execute();
        EXPECT_NO_THROW(other.commit());
        other.close();

        ASSERT_TRUE(rs.DoFindFirst({{"Suchname", std::string("Bert")}}, true));
        std::string read;
        rs.GetFieldText("Ort", read);
        EXPECT_EQ(read, ort);
        EXPECT_TRUE(rs.DoMoveFirst(true));
        EXPECT_EQ(name(rs), "Anna");
    }

    // The database closed and opened again under the set.
    ASSERT_TRUE(db.Close(true));
    ASSERT_TRUE(db.Open());
    ASSERT_TRUE(rs.DoFindFirst({{"Suchname", std::string("Bert")}}, true));
    EXPECT_EQ(name(rs), "Bert");
    ASSERT_TRUE(rs.DoEdit(true));
    rs.SetFieldDouble("Gehalt", 10);
    EXPECT_TRUE(rs.DoUpdate(true));
    EXPECT_TRUE(messages.texts().empty());
}

// A find decides between showing, adding and overwriting: it sees a row another user added after
// the set was read, and takes it into the set. A set over a selection takes no row from outside it.
TEST_F(CRsTest, AFindSeesARowAnotherUserAddedAfterTheSetWasRead) {
    add({{"Anna", "Linz"}});
    CRs table(db);
    ASSERT_TRUE(table.OpenTable("Adressen", true));
    CRs selection(db);
    ASSERT_TRUE(selection.DoOpen("SELECT * FROM Adressen WHERE Ort = 'Linz'", true));
    platform::dao::Database other;
    other.open(folder / "Tarv001.mdb", kDefaultDbPassword);
    other.execute("INSERT INTO Adressen (Suchname, Ort) VALUES ('Bert', 'Wels'), ('Bert', 'Graz')");
    other.close();

    ASSERT_TRUE(table.DoFindFirst({{"Suchname", std::string("Bert")}}, true));
    std::string ort;
    table.GetFieldText("Ort", ort);
    EXPECT_EQ(ort, "Wels") << "the first row added";
    EXPECT_EQ(walk(table), (std::vector<std::string>{"Anna", "Bert"}));
    ASSERT_TRUE(table.DoFindFirst({{"Suchname", std::string("Bert")}}, true));
    ASSERT_TRUE(table.DoEdit(true));
    table.SetFieldDouble("Gehalt", 10);
    EXPECT_TRUE(table.DoUpdate(true));
    EXPECT_FALSE(table.DoFindFirst({{"Suchname", std::string("Carl")}}, true));

    EXPECT_FALSE(selection.DoFindFirst({{"Suchname", std::string("Bert")}}, true));
    EXPECT_EQ(walk(selection), std::vector<std::string>{"Anna"});
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CRsTest, NullColumnsReadAsEmptyTextAndLeaveNumbersAlone) {
    add({{"Anna", "Linz"}});
    db.GetDatabase().execute("UPDATE Adressen SET Ort = NULL, Gehalt = NULL, Kinder = NULL");
    CRs rs(db);
    ASSERT_TRUE(rs.OpenTable("Adressen", true));
    ASSERT_TRUE(rs.DoMoveFirst(true));
    std::string ort = "vorher";
    double gehalt = -1;
    std::int16_t kinder = 7;
    EXPECT_TRUE(rs.GetFieldText("Ort", ort));
    EXPECT_TRUE(rs.GetFieldDouble("Gehalt", gehalt));
    EXPECT_TRUE(rs.GetFieldShort("Kinder", kinder));
    EXPECT_EQ(ort, "");
    EXPECT_EQ(gehalt, -1);
    EXPECT_EQ(kinder, 7);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CRsTest, AccessorFailuresAlwaysShowTheBox) {
    add({{"Anna", "Linz"}});
    CRs rs(db);
    ASSERT_TRUE(rs.OpenTable("Adressen", true));
    ASSERT_TRUE(rs.DoMoveFirst(true));
    std::int32_t value = 0;
    EXPECT_FALSE(rs.GetFieldLong("Fehlt", value));
    EXPECT_FALSE(rs.SetFieldLong("Kinder", 1));  // not in add or edit mode
    std::int32_t text = 0;
    EXPECT_FALSE(rs.GetFieldLong("Suchname", text));
    EXPECT_EQ(messages.texts().size(), 3u);
    // A quote or a percent sign in a value is only data.
    ASSERT_TRUE(rs.DoEdit(true));
    ASSERT_TRUE(rs.SetFieldText("Suchname", "O'Neil 100%"));
    ASSERT_TRUE(rs.DoUpdate(true));
    ASSERT_TRUE(rs.DoFindFirst({{"Suchname", std::string("O'Neil 100%")}}, true));
}

TEST_F(CRsTest, OpeningRefusesQueriesItCannotKeepApart) {
    CRs rs(db);
    for (const char* sql : {"DELETE FROM Adressen", "SELECT * FROM Adressen; DROP TABLE Adressen",
                            "SELECT * FROM Adressen ORDER BY Suchname; DROP TABLE Adressen", "SELECT * FROM Fehlt"}) {
        EXPECT_FALSE(rs.DoOpen(sql, false)) << sql;
    }
    EXPECT_TRUE(db.GetDatabase().hasTable("Adressen"));
    EXPECT_FALSE(rs.DoMoveFirst(true));
    EXPECT_TRUE(rs.DoClose(true));
    EXPECT_TRUE(messages.texts().empty());

    add({{"Anna", "Linz"}, {"Bert", "Wels"}});
    ASSERT_TRUE(rs.DoOpen("SELECT * FROM Adressen WHERE Ort = ?", true, {std::string("Wels")}));
    EXPECT_EQ(walk(rs), std::vector<std::string>{"Bert"});
}

TEST_F(CRsTest, OpenTableDefCreatesTheTableOnlyAtClose) {
    CRs rs(db);
    EXPECT_EQ(rs.OpenTableDef("Neu", false, false), 0);
    const int opened = rs.OpenTableDef("Neu", false, true);
    EXPECT_EQ(opened, 1);
    FieldInfo field;
    CRs::ResetFieldInfo(field);
    field.name = "Id";
    field.type = dbLong;
    field.attributes = dbAutoIncrField;
    EXPECT_TRUE(rs.EnsureField(field));
    EXPECT_FALSE(db.GetDatabase().hasTable("Neu"));
    EXPECT_TRUE(rs.CloseTableDef(opened));
    EXPECT_TRUE(db.GetDatabase().hasTable("Neu"));
    EXPECT_EQ(rs.OpenTableDef("Neu", false, true), -1);
    EXPECT_TRUE(rs.CloseTableDef(-1));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CRsTest, CheckFieldsAddsMissingColumnsInListOrderAndKeepsRows) {
    add({{"Anna", "Linz"}});
    FieldDesc list[] = {
        {0, "Suchname", dbText, 20, dbVariableField, 1},
        {0, "Plz", dbText, 6, dbVariableField, 1},
        {0, "Notiz", dbMemo, 0, dbVariableField, 1},
        {-1, "", 0, 0, 0, 0},
    };
    CRs rs(db);
    const int opened = rs.OpenTableDef("Adressen", false, true);
    ASSERT_EQ(opened, -1);
    EXPECT_TRUE(rs.CheckFields(list));
    EXPECT_TRUE(rs.CloseTableDef(opened));
    const std::vector<std::string> columns = db.GetDatabase().columnNames("Adressen");
    EXPECT_EQ(columns, (std::vector<std::string>{"Id", "Suchname", "Ort", "Gehalt", "Kinder", "Plz", "Notiz"}));

    // A second check finds everything and creates nothing.
    ASSERT_EQ(rs.OpenTableDef("Adressen", false, true), -1);
    EXPECT_TRUE(rs.CheckFields(list));
    EXPECT_TRUE(rs.CloseTableDef(-1));
    EXPECT_EQ(db.GetDatabase().columnNames("Adressen").size(), 7u);

    ASSERT_TRUE(rs.OpenTable("Adressen", true));
    ASSERT_TRUE(rs.DoMoveFirst(true));
    EXPECT_EQ(name(rs), "Anna");
    std::string plz = "x";
    EXPECT_TRUE(rs.GetFieldText("Plz", plz));
    EXPECT_EQ(plz, "");
}

TEST_F(CRsTest, AMissingIndexIsCreatedByTheCheck) {
    CRs rs(db);
    db.GetDatabase().execute("DROP TABLE Adressen");
    ASSERT_TRUE(checkTable(rs, false));
    EXPECT_FALSE(db.GetDatabase().hasIndex("Adressen", "Primary"));
    ASSERT_TRUE(checkTable(rs, true));
    EXPECT_TRUE(db.GetDatabase().hasIndex("Adressen", "Primary"));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CRsTest, AUniqueIndexSetsAsideTheRowsThatBreakItAndFailuresShowTheBox) {
    add({{"Anna", "Linz"}, {"Anna", "Linz"}, {"Bert", "Wels"}});
    CRs rs(db);
    ASSERT_EQ(rs.OpenTableDef("Adressen", false, false), -1);
    IndexInfo index;
    CRs::ResetIndexInfo(index);
    index.name = "Ort";
    index.fields = {{"Suchname", false}, {"Ort", true}};
    ASSERT_TRUE(rs.CreateIndex(index));

    IndexInfo read;
    CRs::ResetIndexInfo(read);
    ASSERT_TRUE(rs.GetIndexInfo("Ort", read, true));
    EXPECT_FALSE(read.unique);
    ASSERT_EQ(read.fields.size(), 2u);
    EXPECT_EQ(read.fields[1].name, "Ort");
    EXPECT_TRUE(read.fields[1].descending);

    EXPECT_EQ(rs.CreateUniqueIndex(index, "AdressenDoppelt"), 1);
    ASSERT_TRUE(rs.GetIndexInfo("Ort", read, true));
    EXPECT_TRUE(read.unique);
    EXPECT_EQ(rs.CreateUniqueIndex(index, "AdressenDoppelt"), 0);
    EXPECT_TRUE(messages.texts().empty());

    index.fields = {{"Fehlt", false}};
    EXPECT_EQ(rs.CreateUniqueIndex(index, "AdressenDoppelt"), -1);
    EXPECT_FALSE(messages.texts().empty());
    messages.clear();
    EXPECT_FALSE(rs.GetIndexInfo("Index9", read, false));
    EXPECT_TRUE(messages.texts().empty());
    ASSERT_TRUE(rs.CloseTableDef(-1));

    CRs rows(db);
    ASSERT_TRUE(rows.OpenTable("Adressen", true));
    EXPECT_EQ(walk(rows), (std::vector<std::string>{"Anna", "Bert"}));
    ASSERT_TRUE(rows.OpenTable("AdressenDoppelt", true));
    EXPECT_EQ(walk(rows), (std::vector<std::string>{"Anna"}));
}

TEST_F(CRsTest, DeletedIdsAreNotReused) {
    add({{"Anna", "Linz"}, {"Bert", "Wels"}});
    CRs rs(db);
    ASSERT_TRUE(rs.OpenTable("Adressen", true));
    ASSERT_TRUE(rs.FindById(2, true));
    ASSERT_TRUE(rs.DoDelete(true));
    add({{"Cleo", "Graz"}});
    ASSERT_TRUE(rs.DoRequery(true));
    ASSERT_TRUE(rs.FindById(3, true));
    EXPECT_EQ(name(rs), "Cleo");
}

// A stored number beyond the range of the member it is read into shows the type-mismatch box and
// leaves the member at its reset value; one within range, a whole number or not, is read.
TEST_F(CRsTest, NumbersBeyondTheMembersRangeAreATypeMismatch) {
    struct Case {
        const char* name;
        const char* column;
        const char* stored;  // an SQL literal
        bool wide;           // read into a 32-bit member, else a 16-bit one
        bool fits;
        std::int32_t read;
    };
    const Case cases[] = {
        {"largest short", "Kinder", "32767", false, true, 32767},
        {"smallest short", "Kinder", "-32768", false, true, -32768},
        {"short + 1", "Kinder", "32768", false, false, 0},
        {"40000 into a short", "Kinder", "40000", false, false, 0},
        {"below the smallest short", "Kinder", "-32769", false, false, 0},
        {"real rounding to the largest short", "Gehalt", "32767.4", false, true, 32767},
        {"real rounding past the largest short", "Gehalt", "32767.5", false, false, 0},
        {"largest long", "Kinder", "2147483647", true, true, 2147483647},
        {"3,000,000,000 into a long", "Kinder", "3000000000", true, false, 0},
        {"real 3e9 into a long", "Gehalt", "3.0e9", true, false, 0},
        {"real rounding to the smallest long", "Gehalt", "-2147483648.4", true, true, -2147483647 - 1},
        {"infinity into a long", "Gehalt", "9e999", true, false, 0},
        {"1e300 into a short", "Gehalt", "1e300", false, false, 0},
    };
    add({{"Anna", "Linz"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.GetDatabase().execute(std::string("UPDATE Adressen SET ") + c.column + " = " + c.stored);
        CRs rs(db);
        ASSERT_TRUE(rs.OpenTable("Adressen", true));
        messages.clear();
        std::int32_t wide = 0;
        std::int16_t narrow = 0;
        const bool ok = c.wide ? rs.GetFieldLong(c.column, wide) : rs.GetFieldShort(c.column, narrow);
        EXPECT_EQ(ok, c.fits);
        EXPECT_EQ(c.wide ? wide : std::int32_t{narrow}, c.read);
        if (c.fits) {
            EXPECT_TRUE(messages.texts().empty());
        } else {
            ASSERT_EQ(messages.texts().size(), 1u);
            EXPECT_NE(messages.texts().front().find("Datentypen sind inkompatibel."), std::string::npos)
                << messages.texts().front();
        }
    }
}

// Another user deleted the row current in this set; an add made then is stored once and
// reported as done, with no box, so that no retry stores it twice.
TEST_F(CRsTest, AnAddAfterAnotherUsersDeleteOfTheCurrentRowSucceedsOnce) {
    add({{"Anna", "Linz"}, {"Bert", "Wels"}});
    CRs rs(db);
    ASSERT_TRUE(rs.OpenTable("Adressen", true));
    ASSERT_TRUE(rs.DoMoveFirst(true));
    {
        platform::dao::Database other;
        other.open(folder / "Tarv001.mdb", kDefaultDbPassword);
        other.execute("DELETE FROM Adressen WHERE Suchname = 'Anna'");
        other.close();
    }
    ASSERT_TRUE(rs.DoAddNew(true));
    rs.SetFieldText("Suchname", "Cleo");
    EXPECT_TRUE(rs.DoUpdate(true));
    EXPECT_TRUE(messages.texts().empty());
    auto count = db.GetDatabase().prepare("SELECT COUNT(*) FROM Adressen WHERE Suchname = 'Cleo'");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt64(0), 1);
}

// A list reads its rows forward in one statement, run after run on the same set: the rows and
// their order are those the keyset of DoOpen gives (sorted or not), each run sees what other
// users wrote before it (a row added, a column added to the table), no read stays open after the
// last row, and the set starts again on a connection opened anew.
TEST_F(CRsTest, AForwardRunReadsTheRowsOfTheKeysetInItsOrderAndSeesOtherUsersBetweenRuns) {
    add({{"Zott", "Wien"}, {"Adler", "Linz"}, {"Müller", "Graz"}, {"Berg", "Linz"}});
    const auto forward = [](CRs& rs, const std::string& sql, const std::vector<platform::dao::Value>& params) {
        std::vector<std::string> names;
        if (!rs.DoOpenForward(sql, "Adressen", true, params)) return std::vector<std::string>{"(not opened)"};
        while (rs.DoReadForward(true)) names.push_back(name(rs));
        return names;
    };
    const auto keyset = [this](const std::string& sql, const std::vector<platform::dao::Value>& params) {
        CRs rs(db);
        std::string text = sql;
        text.replace(text.find("%s"), 2, "Adressen");
        return rs.DoOpen(text, true, params) ? walk(rs) : std::vector<std::string>{"(not opened)"};
    };
    const struct {
        const char* sql;
        std::vector<platform::dao::Value> params;
    } texts[] = {
        {"SELECT * FROM %s", {}},
        {"SELECT * FROM %s WHERE Ort = ?", {std::string("Linz")}},
        {"SELECT * FROM %s ORDER BY Suchname", {}},
        {"SELECT * FROM %s WHERE Ort <> ? ORDER BY Ort DESC", {std::string("Wien")}},
    };
    CRs rs(db);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        for (const auto& t : texts) {
            SCOPED_TRACE(t.sql);
            const std::vector<std::string> expected = keyset(t.sql, t.params);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(forward(rs, t.sql, t.params), expected);
        }
        // Another user, between this run and the next: a row and a column added. Nothing of the
        // runs keeps his writes waiting.
        platform::dao::Database other;
        other.setBusyTimeout(std::chrono::milliseconds(0));
        other.open(folder / "Tarv001.mdb", kDefaultDbPassword);
        other.beginTransaction();
        other.execute("INSERT INTO Adressen (Suchname, Ort) VALUES ('Anna" + std::to_string(run) + "', 'Linz')");
        if (run == 0) other.execute("ALTER TABLE Adressen ADD COLUMN Neu INTEGER");
        EXPECT_NO_THROW(other.commit());
        other.close();
    }
    EXPECT_EQ(forward(rs, "SELECT * FROM %s WHERE Ort = ? ORDER BY Suchname", {std::string("Linz")}),
              (std::vector<std::string>{"Adler", "Anna0", "Anna1", "Anna2", "Berg"}));
    // The buffer holds every column of the row read, as a move leaves it.
    ASSERT_TRUE(rs.DoOpenForward("SELECT * FROM %s WHERE Suchname = ?", "Adressen", true, {std::string("Müller")}));
    ASSERT_TRUE(rs.DoReadForward(true));
    std::string ort;
    EXPECT_TRUE(rs.GetFieldText("Ort", ort));
    EXPECT_EQ(ort, "Graz");
    EXPECT_FALSE(rs.DoReadForward(true));

    ASSERT_TRUE(db.Close(true));
    ASSERT_TRUE(db.Open());
    EXPECT_EQ(forward(rs, "SELECT * FROM %s WHERE Ort = ?", {std::string("Graz")}), (std::vector<std::string>{"Müller"}));
    EXPECT_TRUE(messages.texts().empty());
}

// Bytes set as a blob go in with the row's other columns, in an added and in an edited row, and
// stay bytes (the file's type is blob, every byte kept, a zero byte too); a column the set does not
// know, or no row being written, sets nothing and shows nothing; a later setter of the same column
// writes its own value again.
TEST_F(CRsTest, BlobBytesGoInWithTheRowAndAnUnknownColumnSetsNothing) {
    db.GetDatabase().execute("ALTER TABLE Adressen ADD COLUMN Daten BLOB");
    CRs rs(db);
    ASSERT_TRUE(rs.OpenTable("Adressen", true));
    const std::string bytes("\x01\0\xff" "abc", 6);
    EXPECT_FALSE(rs.SetFieldBlob("Daten", bytes));  // no row being written
    ASSERT_TRUE(rs.DoAddNew(true));
    rs.SetFieldText("Suchname", "Anna");
    EXPECT_TRUE(rs.SetFieldBlob("Daten", bytes));
    EXPECT_FALSE(rs.SetFieldBlob("Fehlt", bytes));
    ASSERT_TRUE(rs.DoUpdate(true));
    const auto stored = [this](const char* suchname) {
        auto read = db.GetDatabase().prepare("SELECT typeof(Daten), hex(Daten) FROM Adressen WHERE Suchname = ?");
        read.bind(1, platform::dao::Value(std::string(suchname)));
        EXPECT_TRUE(read.step());
        return read.columnText(0) + " " + read.columnText(1);
    };
    EXPECT_EQ(stored("Anna"), "blob 0100FF616263");

    ASSERT_TRUE(rs.DoFindFirst({{"Suchname", std::string("Anna")}}, true));
    ASSERT_TRUE(rs.DoEdit(true));
    EXPECT_TRUE(rs.SetFieldBlob("Daten", std::string("\x02", 1)));
    ASSERT_TRUE(rs.DoUpdate(true));
    EXPECT_EQ(stored("Anna"), "blob 02");

    ASSERT_TRUE(rs.DoEdit(true));
    EXPECT_TRUE(rs.SetFieldBlob("Daten", bytes));
    rs.SetFieldText("Daten", "Text");
    ASSERT_TRUE(rs.DoUpdate(true));
    EXPECT_EQ(stored("Anna"), "text 54657874");
    EXPECT_TRUE(messages.texts().empty());
}
