#include "shared/db/LoadedRow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"
#include "shared/db/CRs.h"

using platform::ui::IDNO;
using platform::ui::IDYES;
using platform::ui::ScriptedMessages;

namespace {

class LoadedRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.Open(folder / "Tarv001.mdb"));
        db.GetDatabase().execute(
            "CREATE TABLE Gruppen (Id INTEGER PRIMARY KEY AUTOINCREMENT, Text VARCHAR(30), Satz DOUBLE)");
        db.GetDatabase().execute("INSERT INTO Gruppen (Text, Satz) VALUES ('Bau', 10), ('Handel', 7)");
    }

    // Another user on a connection of his own commits the statement.
    void AsOtherUser(const std::string& sql) {
        platform::dao::Database other;
        other.open(folder / "Tarv001.mdb", kDefaultDbPassword);
        other.execute(sql);
        other.close();
    }

    std::optional<double> RateOnFile(const char* text) {
        auto read = db.GetDatabase().prepare("SELECT Satz FROM Gruppen WHERE Text = ?");
        read.bind(1, std::string(text));
        if (!read.step()) return std::nullopt;
        return read.columnDouble(0);
    }

    TempFolder folder;
    ScriptedMessages messages;
    CDb db;
};

}  // namespace

// Each row: what another user did to the row "Bau" after the form loaded it, what the form then
// does and how the clerk answers; what the file holds afterwards.
TEST_F(LoadedRowTest, AStoreOrDeleteOverAnotherUsersChangeWaitsForTheClerksChoice) {
    const std::string what = "Die Gruppe „Bau“";
    const std::string changed = "UPDATE Gruppen SET Satz = 12.5 WHERE Text = 'Bau'";
    const std::string deleted = "DELETE FROM Gruppen WHERE Text = 'Bau'";
    struct Case {
        const char* name;
        const std::string* other;
        RowAction action;
        int answer;
        RowWritten result;
        std::optional<double> onFile;
        std::vector<std::string> texts;
    };
    const std::string changedStore = ChangedMeanwhileText(what, RowAction::Store);
    const std::string changedDelete = ChangedMeanwhileText(what, RowAction::Delete);
    const std::string gone = DeletedMeanwhileText(what);
    const Case cases[] = {
        {"unchanged, store", nullptr, RowAction::Store, 0, RowWritten::Written, 20, {}},
        {"unchanged, delete", nullptr, RowAction::Delete, 0, RowWritten::Written, std::nullopt, {}},
        {"changed, store, Nein", &changed, RowAction::Store, IDNO, RowWritten::Reload, 12.5, {changedStore}},
        {"changed, store, Ja", &changed, RowAction::Store, IDYES, RowWritten::Written, 20, {changedStore}},
        {"changed, delete, Nein", &changed, RowAction::Delete, IDNO, RowWritten::Reload, 12.5, {changedDelete}},
        {"changed, delete, Ja", &changed, RowAction::Delete, IDYES, RowWritten::Written, std::nullopt,
         {changedDelete}},
        {"deleted, store", &deleted, RowAction::Store, 0, RowWritten::Gone, std::nullopt, {gone}},
        {"deleted, delete", &deleted, RowAction::Delete, 0, RowWritten::Gone, std::nullopt, {gone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.GetDatabase().execute("DELETE FROM Gruppen WHERE Text = 'Bau'");
        db.GetDatabase().execute("INSERT INTO Gruppen (Text, Satz) VALUES ('Bau', 10)");
        CRs rs(db);
        ASSERT_TRUE(rs.OpenTable("Gruppen", true));
        ASSERT_TRUE(rs.DoFindFirst({{"Text", std::string("Bau")}}, true));
        LoadedRow loaded;
        ASSERT_TRUE(loaded.Take(rs));
        if (c.other != nullptr) AsOtherUser(*c.other);

        messages.clear();
        if (c.answer != 0) messages.queueAnswer(c.answer);
        int writes = 0;
        const RowWritten result = WriteLoadedRow(rs, loaded, what, c.action, [&] {
            ++writes;
            if (!rs.FindById(static_cast<long>(loaded.Id()), true)) return false;
            if (c.action == RowAction::Delete) return rs.DoDelete(true);
            return rs.DoEdit(true) && rs.SetFieldDouble("Satz", 20) && rs.DoUpdate(true);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(writes, result == RowWritten::Written ? 1 : 0);
        EXPECT_EQ(RateOnFile("Bau"), c.onFile);
        EXPECT_EQ(RateOnFile("Handel"), std::optional<double>(7)) << "no other row is touched";
        EXPECT_EQ(messages.texts(), c.texts);
        for (const auto& shown : messages.shown()) {
            if (shown.style & platform::ui::MB_YESNO) {
                EXPECT_EQ(shown.style & platform::ui::MB_DEFBUTTON2, platform::ui::MB_DEFBUTTON2)
                    << "Enter overwrites nothing";
            }
        }
        // After a store the row as written is the one loaded: storing again asks nothing.
        if (result == RowWritten::Written && c.action == RowAction::Store) {
            messages.clear();
            EXPECT_EQ(WriteLoadedRow(rs, loaded, what, c.action, [] { return true; }), RowWritten::Written);
            EXPECT_TRUE(messages.texts().empty());
        }
        // Kept for the form's next store after it took the other user's row again; gone with the row.
        EXPECT_EQ(loaded.IsSet(),
                  (result == RowWritten::Written && c.action == RowAction::Store) || result == RowWritten::Reload);
    }
}

// A write that fails leaves the file as it was, even what the write did before it failed.
TEST_F(LoadedRowTest, AFailedWriteLeavesTheRowAsItWas) {
    CRs rs(db);
    ASSERT_TRUE(rs.OpenTable("Gruppen", true));
    ASSERT_TRUE(rs.DoFindFirst({{"Text", std::string("Bau")}}, true));
    LoadedRow loaded;
    ASSERT_TRUE(loaded.Take(rs));
    const RowWritten result = WriteLoadedRow(rs, loaded, "Die Gruppe „Bau“", RowAction::Store, [&] {
        return rs.FindById(static_cast<long>(loaded.Id()), true) && rs.DoEdit(true) &&
               rs.SetFieldDouble("Satz", 20) && rs.DoUpdate(true) && false;
    });
    EXPECT_EQ(result, RowWritten::Failed);
    EXPECT_EQ(RateOnFile("Bau"), std::optional<double>(10));
    EXPECT_TRUE(loaded.IsSet());
}
