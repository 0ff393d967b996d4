/*
 * Covers how CRsPassword keeps its users: the table made or widened by CheckTable, the first user
 * added with the configured password, the search by name, and the comparison of a typed password
 * with a stored hash or an old clear text. Where it matters what reached the table, tests read the
 * stored column itself, since the buffer alone would not show it. PelmoraSettings is shared by the
 * whole process and supplies the first password, so it has to be set before the check that creates
 * the table.
 */
#include "login_lib/CRsPassword.h"

#include "login_lib/CRsMandant.h"
#include "login_lib/PasswordHash.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/tests/LoginTestSupport.h"
#include "platform/dao/Database.h"
#include "shared/db/CDb.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Leaves open() to the test, so that an older table or a failing hash can be set up before
// CheckTable runs.
class CRsPasswordTest : public AdminDbTest {
protected:
    void open() {
        ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        ASSERT_TRUE(rs.CheckTable());
        ASSERT_TRUE(rs.OpenTable());
    }

    // Each visited row is loaded into rs itself, so a caller that needs a certain row has to find
    // it again afterwards. The names keep the order of the visit, which the comparisons check too.
    std::vector<std::string> users() {
        std::vector<std::string> names;
        rs.VisitSorted([&] { names.push_back(rs.m_User); });
        return names;
    }

    std::string declaredType(const std::string& column) {
        platform::dao::Statement info = db.GetDatabase().prepare("PRAGMA table_info([Password])");
        while (info.step()) {
            if (info.columnText(1) == column) return info.columnText(2);
        }
        return "<none>";
    }

    CDb db;
    CRsPassword rs{db};
};

}  // namespace

TEST_F(CRsPasswordTest, ANewDatabaseHoldsOnlyTheBuiltInUserWithTheConfiguredPassword) {
    struct Case {
        const char* name;
        const char* setting;  // nullptr: never set
        const char* right;
        const char* wrong;
    };
    const Case cases[] = {
        {"default: empty password", nullptr, "", "QEL"},
        {"password from the setting", "Start#1", "Start#1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder fresh;
        // The settings outlive a case; without the reset, a password set by one case would reach
        // the next.
        PelmoraSettings::instance().Reset();
        if (c.setting) PelmoraSettings::instance().SetInitialPassword(c.setting);
        CDb newDb;
        ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(newDb, fresh / "tzuser.mdb"));
        CRsMandant clients(newDb);
        CRsPassword users(newDb);
        ASSERT_TRUE(clients.CheckTable());
        ASSERT_TRUE(users.CheckTable());
        ASSERT_TRUE(users.CheckTable());  // a second check adds no second user

        platform::dao::Database& raw = newDb.GetDatabase();
        EXPECT_TRUE(raw.hasIndex("Mandanten", "Primary"));
        EXPECT_TRUE(raw.hasIndex("Password", "Primary"));
        ASSERT_TRUE(clients.OpenTable());
        EXPECT_FALSE(clients.DoMoveFirst(false));

        ASSERT_TRUE(users.OpenTable());
        std::vector<std::string> names;
        users.VisitSorted([&] { names.push_back(users.m_User); });
        EXPECT_EQ(names, std::vector<std::string>{"QEL"});
        // Even the empty default is stored as a hash, not as an empty text.
        EXPECT_FALSE(users.IsClearText());
        EXPECT_TRUE(users.IsPassword(c.right));
        EXPECT_FALSE(users.IsPassword(c.wrong));
    }
    EXPECT_TRUE(messages.texts().empty());
}

// The program stores hashes with the library's interactive work factors; only a test that asks for
// it gets the cheap ones, and a login verifies either.
TEST(PasswordHash, InteractiveWorkFactorsUnlessATestAsksForQuickOnes) {
    struct Case {
        const char* name;
        bool quick;
        const char* factors;
    };
    for (const Case& c : {Case{"program", false, "$m=65536,t=2,p=1$"}, Case{"quick", true, "$m=8,t=1,p=1$"}}) {
        SCOPED_TRACE(c.name);
        // The cheap factors hold as long as this object lives. It is ended before the
        // verification, so a quick hash is checked under the normal setting: the factors are read
        // from the hash itself.
        std::optional<pelmora::QuickPasswordHashes> quick;
        if (c.quick) quick.emplace();
        const std::optional<std::string> hash = pelmora::hashPassword("Geheim1");
        quick.reset();
        ASSERT_TRUE(hash.has_value());
        // rfind with position 0 can match only at the start, so this asks for a prefix.
        EXPECT_EQ(hash->rfind("$argon2id$v=19", 0), 0u) << *hash;
        EXPECT_NE(hash->find(c.factors), std::string::npos) << *hash;
        EXPECT_TRUE(pelmora::verifyPassword(*hash, "Geheim1"));
        EXPECT_FALSE(pelmora::verifyPassword(*hash, "geheim1"));
    }
}

TEST_F(CRsPasswordTest, PasswordsMatchOnlyExactlyWhetherHashedOrKeptInTheClear) {
    open();
    ASSERT_TRUE(rs.FindByText("User", "QEL", true));
    ASSERT_TRUE(rs.SetPassword("Geheim1"));
    ASSERT_TRUE(rs.UpdateRecord(true));
    const std::string stored = storedPassword("QEL");
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << "stored as a hash";
    EXPECT_EQ(stored.find("Geheim1"), std::string::npos);

    struct Case {
        const char* stored;  // nullptr: the hash of "Geheim1" made above
        const char* typed;
        bool matches;
    };
    const Case cases[] = {
        {nullptr, "Geheim1", true},  {nullptr, "geheim1", false}, {nullptr, "GEHEIM1", false},
        {nullptr, "Geheim", false},  {nullptr, "Geheim1 ", false}, {nullptr, "", false},
        {"Alt", "Alt", true},        {"Alt", "alt", false},        {"Alt", "Al", false},
        {"Alt", "Alt2", false},      {"", "", true},               {"", "x", false},
    };
    for (const Case& c : cases) {
        // Set in the buffer and not saved: the comparison works on the values as loaded. A stored
        // empty text counts as clear text and matches an empty entry but not "x".
        rs.m_Password = c.stored ? std::string(c.stored) : stored;
        EXPECT_EQ(rs.IsPassword(c.typed), c.matches) << (c.stored ? c.stored : "hash") << " / " << c.typed;
        EXPECT_EQ(rs.IsClearText(), c.stored != nullptr);
    }
}

// The login has read QEL's password kept in the clear ("alt") and found it typed; before it is
// replaced by its hash, another user on his own connection acts on the row. Only the password as
// read is replaced: what the other user stored stays.
TEST_F(CRsPasswordTest, AClearTextPasswordIsHashedOnlyWhereNobodyChangedItMeanwhile) {
    struct Case {
        const char* name;
        const char* other;  // the other user's statement on QEL's row, or nullptr
        bool replaced;
        const char* stays;  // the Password column afterwards when not replaced
    };
    // The hash in the last case is only compared as text, not verified.
    const Case cases[] = {
        {"nobody else", nullptr, true, nullptr},
        {"he sets another password", "UPDATE Password SET Password = 'neu' WHERE User = 'QEL'", false, "neu"},
        {"another login hashed it first",
         "UPDATE Password SET Password = '$argon2id$v=19$m=65536,t=3,p=4$c2FsdHNhbHQ$aGFzaGhhc2g' WHERE User = 'QEL'",
         false, "$argon2id$v=19$m=65536,t=3,p=4$c2FsdHNhbHQ$aGFzaGhhc2g"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves a hash or another password, so the row starts again with "alt".
        storeRawPassword("QEL", "alt");
        ASSERT_TRUE(rs.FindByText("User", "QEL", true));
        ASSERT_TRUE(rs.IsClearText());
        ASSERT_TRUE(rs.IsPassword("alt"));
        // Comes after the read, so rs still holds "alt" while the row no longer does.
        if (c.other != nullptr) execute(c.other);
        EXPECT_EQ(rs.ReplaceClearText("alt"), c.replaced);
        const std::string stored = storedPassword("QEL");
        if (c.replaced) {
            EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
        } else {
            EXPECT_EQ(stored, c.stays);
        }
        EXPECT_EQ(messages.texts(), std::vector<std::string>{});
    }
}

TEST_F(CRsPasswordTest, FindByTextBindsTheNameSoQuotesAreOnlyData) {
    open();
    addUser("O'Neil", "Kleeblatt");
    ASSERT_TRUE(rs.DoRequery(true));
    struct Case {
        const char* text;
        const char* found;  // nullptr: no row
    };
    // Upper and lower case do not matter for a name. Pasted into a statement, the fourth text
    // would add a condition true for every row and the fifth would turn the rest into a comment;
    // bound, they are names nobody has.
    const Case cases[] = {
        {"O'Neil", "O'Neil"},
        {"o'neil", "O'Neil"},
        {"qel", "QEL"},
        {"x' OR '1'='1", nullptr},
        {"QEL'--", nullptr},
    };
    for (const Case& c : cases) {
        // A marker, to show that a search without a result leaves the loaded values alone.
        rs.m_User = "vorher";
        EXPECT_EQ(rs.FindByText("User", c.text, true), c.found != nullptr) << c.text;
        EXPECT_EQ(rs.m_User, c.found ? c.found : "vorher") << c.text;
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CRsPasswordTest, ANarrowPasswordColumnIsWidenedKeepingRowsAndIds) {
    // The layout of a database whose passwords were kept in the clear.
    execute("CREATE TABLE [Password] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, "
            "[User] VARCHAR(15) CHECK (length([User]) <= 15), "
            "[Password] VARCHAR(15) CHECK (length([Password]) <= 15))");
    execute("CREATE UNIQUE INDEX [Password.Primary] ON [Password] ([Id])");
    // The gap in the ids would show a renumbering: copied without its Id, the second row would
    // become 2.
    execute("INSERT INTO [Password] ([Id], [User], [Password]) VALUES (1, 'QEL', 'alt'), (3, 'Anna', 'Geheim')");

    open();
    EXPECT_EQ(declaredType("Password"), "VARCHAR(128)");
    EXPECT_TRUE(db.GetDatabase().hasIndex("Password", "Primary"));
    // No table may stay behind under this name once the rows are in the widened one.
    EXPECT_FALSE(db.GetDatabase().hasTable("Password_alt"));
    EXPECT_EQ(users(), (std::vector<std::string>{"Anna", "QEL"}));
    ASSERT_TRUE(rs.FindById(3, true));
    EXPECT_EQ(rs.m_User, "Anna");
    EXPECT_TRUE(rs.IsPassword("Geheim"));

    // An Argon2 hash is far longer than the 15 characters the old column allowed, so this save
    // needs the widening.
    ASSERT_TRUE(rs.SetPassword("Neu"));
    ASSERT_TRUE(rs.UpdateRecord(true));
    ASSERT_TRUE(rs.FindById(3, true));
    EXPECT_FALSE(rs.IsClearText());
    EXPECT_TRUE(rs.IsPassword("Neu"));
    EXPECT_TRUE(messages.texts().empty());
}

// The first user's password that cannot be hashed is told, and no table is left without its
// first user: the next start makes the table with it.
TEST_F(CRsPasswordTest, AFirstPasswordThatCannotBeHashedLeavesNoTableWithoutItsUser) {
    PelmoraSettings::instance().SetInitialPassword("Start#1");
    ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
    {
        // Hashing fails while this object lives, so the second CheckTable, outside the block, can
        // succeed on the same connection.
        pelmora::FailingPasswordHash failing;
        EXPECT_FALSE(rs.CheckTable());
    }
    EXPECT_EQ(messages.texts(), std::vector<std::string>{pelmora::kHashFailedText});
    EXPECT_FALSE(db.GetDatabase().hasTable("Password"));

    messages.clear();
    ASSERT_TRUE(rs.CheckTable());
    ASSERT_TRUE(rs.OpenTable());
    EXPECT_EQ(users(), std::vector<std::string>{"QEL"});
    ASSERT_TRUE(rs.FindByText("User", "QEL", false));
    EXPECT_TRUE(rs.IsPassword("Start#1"));
    EXPECT_TRUE(messages.texts().empty());
}
