#include "shared/db/CDb.h"

#include "platform/dao/DatabaseError.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

using platform::dao::Database;
using platform::dao::DatabaseError;
using platform::ui::IDYES;
using platform::ui::ScriptedMessages;

namespace {

class CDbTest : public ::testing::Test {
protected:
    // Whether the file opens with that password outside CDb.
    static bool opensWith(const std::filesystem::path& file, const std::string& password) {
        Database db;
        try {
            db.open(file, password);
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    }

    static bool containsAny(const std::vector<std::string>& texts,
                            std::initializer_list<const char*> words) {
        for (const auto& text : texts) {
            for (const char* word : words) {
                if (text.find(word) != std::string::npos) return true;
            }
        }
        return false;
    }

    TempFolder folder;
    ScriptedMessages messages;
};

TEST_F(CDbTest, MissingFileIsCreatedEncryptedWithThePasswordAndReopens) {
    const auto file = folder / "Tarv001.mdb";
    {
        CDb db;
        ASSERT_TRUE(db.Open(file));
        EXPECT_TRUE(db.IsOpen());
        db.GetDatabase().execute("CREATE TABLE t (x INTEGER)");
        db.GetDatabase().execute("INSERT INTO t VALUES (7)");
        EXPECT_TRUE(db.Close(true));
    }
    EXPECT_TRUE(opensWith(file, kDefaultDbPassword));
    EXPECT_FALSE(opensWith(file, "KELPUM"));

    CDb again;
    ASSERT_TRUE(again.Open(file));
    auto s = again.GetDatabase().prepare("SELECT x FROM t");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.columnInt64(0), 7);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CDbTest, WrongPasswordFailsClearlyAndLeavesTheFileAlone) {
    const auto file = folder / "Tarv001.mdb";
    {
        CDb db;
        ASSERT_TRUE(db.Open(file));
    }
    const std::string before = readBytes(file);

    CDb db;
    db.SetPassword("anders");
    messages.queueAnswer(IDYES);
    EXPECT_FALSE(db.Open(file));
    EXPECT_FALSE(db.IsOpen());

    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.texts()[0],
              DatabaseError::describe(26) + "   (26)\n\nErweiterte Informationen anzeigen?");
    EXPECT_NE(messages.texts()[1].find(file.string()), std::string::npos);
    EXPECT_FALSE(containsAny(messages.texts(), {kDefaultDbPassword, "anders"}));
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"Tarv001.mdb"});
}

TEST_F(CDbTest, FileThatCannotBeMadeFailsWithoutCreatingAnything) {
    struct Case { const char* name; std::filesystem::path path; std::string password; };
    const Case cases[] = {
        {"missing folder", folder / "fehlt" / "Tarv001.mdb", kDefaultDbPassword},
        {"empty password setting", folder / "Tarv001.mdb", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        CDb db;
        db.SetPassword(c.password);
        EXPECT_FALSE(db.Open(c.path));
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(folder.entries().empty());
    }
}

TEST_F(CDbTest, CloseSucceedsOnAClosedObject) {
    CDb db;
    EXPECT_TRUE(db.Close(true));
    ASSERT_TRUE(db.Open(folder / "a.mdb"));
    EXPECT_TRUE(db.Close(true));
    EXPECT_TRUE(db.Close(false));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CDbTest, OpenOnAnOpenObjectKeepsItsFile) {
    CDb db;
    ASSERT_TRUE(db.Open(folder / "a.mdb"));
    EXPECT_TRUE(db.Open(folder / "b.mdb"));
    EXPECT_EQ(db.GetDbFile(), folder / "a.mdb");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"a.mdb"});
}

TEST_F(CDbTest, PasswordSettingHoldsForEveryFileOpenedLater) {
    CDb db;
    db.SetPassword("aus den Einstellungen");
    ASSERT_TRUE(db.Open(folder / "a.mdb"));
    ASSERT_TRUE(db.Close(true));
    ASSERT_TRUE(db.Open(folder / "b.mdb"));
    ASSERT_TRUE(db.Close(true));
    for (const char* name : {"a.mdb", "b.mdb"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(opensWith(folder / name, "aus den Einstellungen"));
        EXPECT_FALSE(opensWith(folder / name, kDefaultDbPassword));
    }
}

}  // namespace
