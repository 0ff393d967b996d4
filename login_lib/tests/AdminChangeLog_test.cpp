// The log of the administration database: each user and client added, changed or deleted through
// its dialog leaves its rows (who, what, from what to what) in the same transaction, a password
// only as "Kennwort geändert", a store that fails leaves none, and the rows form a chain that
// finds a row edited behind the program's back.

#include "login_lib/AdminChangeLog.h"

#include "login_lib/CAuswahl.h"
#include "login_lib/CMandantDlg.h"
#include "login_lib/CRsMandant.h"
#include "login_lib/CRsPassword.h"
#include "login_lib/CUserDlg.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/tests/LoginTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/CDb.h"
#include "shared/db/LogChain.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
namespace log = pelmora::admin_log;

void click(QWidget& dialog, const char* name) {
    QTest::mouseClick(&child<QPushButton>(dialog, name), Qt::LeftButton);
}

void selectUser(QWidget& dialog, const QString& user) {
    auto& list = child<QListWidget>(dialog, "userList");
    const QList<QListWidgetItem*> items = list.findItems(user, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << user.toStdString();
    list.setFocus(Qt::MouseFocusReason);
    list.setCurrentItem(items.front());
}

class AdminChangeLogTest : public AdminDbTest {
protected:
    // "QEL" (password "Geheim1") and "anna" ("a1"); the client "Moser Bau GmbH" (1, the current
    // one) and "Bauer KG" (2); "QEL" is logged in. The log holds the first start's rows
    // (kFirstStart): "QEL" made with the new database, before anybody logged in.
    void seed() {
        PelmoraSettings::instance().SetInitialPassword("Geheim1");
        setProfileDataPath(folder.path().string());
        log::SetLoggedInUser("");
        createTables();
        addUser("anna", "a1");
        addClient("Moser Bau GmbH", "Linz", [](CRsMandant& rs) { rs.m_Finanzamt = "Finanzamt Linz"; });
        addClient("Bauer KG", "Wels", [](CRsMandant& rs) {
            rs.m_Finanzamt = "Finanzamt Grieskirchen Wels";
            rs.m_Finanzamtnummer = 54;
        });
        log::SetLoggedInUser("QEL");
    }

    static inline const Strings kFirstStart{" | Protokoll | Protokoll begonnen |  |  |  | ",
                                            " | Benutzer | angelegt | QEL | Benutzer |  | QEL",
                                            " | Benutzer | angelegt | QEL | Kennwort |  | Kennwort geändert"};

    // Every log row as "user | kind | action | whose | field | old | new".
    Strings rows() {
        CDb db;
        EXPECT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        Strings texts;
        for (const log::Row& r : log::ReadRows(db.GetDatabase())) {
            texts.push_back(r.user + " | " + r.kind + " | " + r.action + " | " + r.whose.value_or("-") + " | " +
                            r.field + " | " + r.oldValue.value_or("-") + " | " + r.newValue.value_or("-"));
        }
        return texts;
    }

    std::optional<std::int64_t> firstBadRow() {
        CDb db;
        EXPECT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        return log::FirstBadRow(db.GetDatabase());
    }

    void runUserDlg(const std::function<void(CUserDlg&)>& act) {
        CUserDlg dialog;
        dialog.m_strTitle = "Tarvenza";
        dialog.m_strDbFile = dbFile();
        ASSERT_TRUE(dialog.OnInitDialog());
        activate(dialog);
        act(dialog);
        dialog.reject();
    }

    void runClientDlg(const std::function<void(CMandantDlg&)>& act) {
        CMandantDlg dialog;
        dialog.m_strTitle = "Tarvenza";
        dialog.m_strDbFile = dbFile();
        dialog.m_nCurrent = 1;
        ASSERT_TRUE(dialog.OnInitDialog());
        activate(dialog);
        act(dialog);
        if (dialog.isVisible()) dialog.reject();
    }

    static void chooseClient(CMandantDlg& dialog, const QString& line) {
        WhenShown<CAuswahl> picker([&](CAuswahl& p) {
            auto& list = child<QListWidget>(p, "mandantList");
            const QList<QListWidgetItem*> items = list.findItems(line, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << line.toStdString();
            list.setCurrentItem(items.front());
            click(p, "okButton");
        });
        click(dialog, "auswahlButton");
        EXPECT_TRUE(picker.ran());
    }

    // What a case does: through the user or the client dialog.
    struct Act {
        std::function<void(CUserDlg&)> user;
        std::function<void(CMandantDlg&)> client;
    };
    void run(const Act& act) {
        if (act.user) runUserDlg(act.user);
        if (act.client) runClientDlg(act.client);
    }

    static Act AddUser() {
        return {[](CUserDlg& d) {
                    typeInto(d, "nameEdit", "Neu");
                    typeInto(d, "newPasswordEdit", "n1-geheim");
                    click(d, "speichernButton");
                },
                {}};
    }
    static Act RenameAnnaWithPassword(const char* newPassword) {
        return {[newPassword](CUserDlg& d) {
                    selectUser(d, "anna");
                    typeInto(d, "oldPasswordEdit", "a1");
                    typeInto(d, "newPasswordEdit", newPassword);
                    typeInto(d, "nameEdit", "Anne");
                    click(d, "speichernButton");
                },
                {}};
    }
    static Act AddClient() {
        return {{}, [](CMandantDlg& d) {
                    typeInto(d, "name1Edit", "Grünwald KG");
                    typeInto(d, "finanzamtEdit", "Finanzamt Linz");
                    typeInto(d, "ortEdit", "Linz");
                    click(d, "speichernButton");
                }};
    }
    static Act ChangeClient() {
        return {{}, [](CMandantDlg& d) {
                    chooseClient(d, "Bauer KG, Wels");
                    typeInto(d, "ortEdit", "Eferding");
                    typeInto(d, "finanzamtNrEdit", "55");
                    click(d, "speichernButton");
                }};
    }
    static Act DeleteClient() {
        return {{}, [](CMandantDlg& d) {
                    // The question "Soll das Löschen durchgeführt werden?" is answered with its
                    // default button, Ja.
                    chooseClient(d, "Bauer KG, Wels");
                    click(d, "loeschenButton");
                }};
    }
};

}  // namespace

TEST_F(AdminChangeLogTest, EachUserAndClientStoredChangedOrDeletedLeavesItsRowsAndNoPassword) {
    struct Case {
        const char* name;
        Act act;
        Strings logged;  // after the first start's rows
        std::size_t questions = 0;
    };
    const Case cases[] = {
        {"a new user", AddUser(),
         {"QEL | Benutzer | angelegt | Neu | Benutzer |  | Neu",
          "QEL | Benutzer | angelegt | Neu | Kennwort |  | Kennwort geändert"}},
        {"a user renamed with a new password", RenameAnnaWithPassword("a2-geheim"),
         {"QEL | Benutzer | geändert | Anne | Benutzer | anna | Anne",
          "QEL | Benutzer | geändert | Anne | Kennwort |  | Kennwort geändert"}},
        {"a user renamed, his password typed again", RenameAnnaWithPassword("a1"),
         {"QEL | Benutzer | geändert | Anne | Benutzer | anna | Anne"}},
        {"a new client", AddClient(),
         {"QEL | Mandant | angelegt | Grünwald KG | Mandant |  | 999",
          "QEL | Mandant | angelegt | Grünwald KG | Name1 |  | Grünwald KG",
          "QEL | Mandant | angelegt | Grünwald KG | Ort |  | Linz",
          "QEL | Mandant | angelegt | Grünwald KG | Finanzamt |  | Finanzamt Linz"}},
        {"a client changed", ChangeClient(),
         {"QEL | Mandant | geändert | Bauer KG | Ort | Wels | Eferding",
          "QEL | Mandant | geändert | Bauer KG | Finanzamtnummer | 54 | 55"}},
        {"a client deleted", DeleteClient(), {"QEL | Mandant | gelöscht | Bauer KG | Name1 | Bauer KG | "}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dbFile());
        seed();
        platform::ui::testing::AnsweredMessageBoxes boxes;
        run(c.act);
        EXPECT_EQ(boxes.texts().size(), c.questions);
        Strings expected = kFirstStart;
        expected.insert(expected.end(), c.logged.begin(), c.logged.end());
        EXPECT_EQ(rows(), expected);
        EXPECT_EQ(firstBadRow(), std::nullopt);
        // No password, typed or hashed, is in the file's log.
        for (const std::string& row : rows()) {
            for (const char* secret : {"n1-geheim", "a2-geheim", "argon2"}) {
                EXPECT_EQ(row.find(secret), std::string::npos) << row;
            }
        }
    }
}

TEST_F(AdminChangeLogTest, AStoreThatFailsLeavesNoLogRowAndALogThatCannotBeWrittenNoChange) {
    struct Case {
        const char* name;
        Act act;
        const char* failingWrite;  // a trigger's event; nullptr: the disk is full
        const char* table;         // what the trigger is on
    };
    const Case cases[] = {
        {"a new user, the user's row refused", AddUser(), "INSERT", "Password"},
        {"a new user, the log refused", AddUser(), "INSERT", log::kTableName},
        {"a user changed, the user's row refused", RenameAnnaWithPassword("a2-geheim"), "UPDATE", "Password"},
        {"a user changed, the log refused", RenameAnnaWithPassword("a2-geheim"), "INSERT", log::kTableName},
        {"a user changed, the disk full", RenameAnnaWithPassword("a2-geheim"), nullptr, nullptr},
        {"a new client, the log refused", AddClient(), "INSERT", log::kTableName},
        {"a client changed, the client's row refused", ChangeClient(), "UPDATE", "Mandanten"},
        {"a client changed, the log refused", ChangeClient(), "INSERT", log::kTableName},
        {"a client deleted, the log refused", DeleteClient(), "INSERT", log::kTableName},
        {"a client changed, the disk full", ChangeClient(), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dbFile());
        seed();
        // The log exists with its first rows: one change stored before.
        runUserDlg([](CUserDlg& d) {
            typeInto(d, "nameEdit", "Vorher");
            typeInto(d, "newPasswordEdit", "v");
            click(d, "speichernButton");
        });
        const Strings logBefore = rows();
        ASSERT_EQ(logBefore.size(), kFirstStart.size() + 2);
        const auto snapshot = [this] {
            CDb db;
            EXPECT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
            Strings text;
            for (const char* table : {"Password", "Mandanten"}) {
                platform::dao::Statement read = db.GetDatabase().prepare(std::string("SELECT * FROM ") + table);
                while (read.step()) {
                    std::string row;
                    for (int col = 0; col < read.columnCount(); ++col) row += read.columnText(col) + "|";
                    text.push_back(row);
                }
            }
            return text;
        };
        const Strings dataBefore = snapshot();
        if (c.failingWrite != nullptr) {
            execute(std::string("CREATE TRIGGER Fehler BEFORE ") + c.failingWrite + " ON [" + c.table +
                    "] BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        }
        platform::ui::testing::AnsweredMessageBoxes boxes;
        if (c.failingWrite == nullptr) {
            // A new journal of the write cannot grow past a few bytes, as on a full disk.
            const FileSizeLimit full(64);
            run(c.act);
        } else {
            run(c.act);
        }
        // The clerk was told once: one error box (with its details asked for).
        std::size_t errors = 0;
        for (const std::string& text : boxes.texts()) {
            errors += text.find("Erweiterte Informationen anzeigen?") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(errors, 1u);
        if (c.failingWrite != nullptr) execute("DROP TRIGGER Fehler");
        EXPECT_EQ(rows(), logBefore);
        EXPECT_EQ(snapshot(), dataBefore);
        EXPECT_EQ(firstBadRow(), std::nullopt);
    }
}

TEST_F(AdminChangeLogTest, ARowEditedOrDeletedBehindTheProgramsBackIsFoundByItsNumber) {
    seed();
    run(AddUser());
    run(ChangeClient());
    // The first start's three rows, the new user's two, the client's two.
    ASSERT_EQ(rows().size(), 7u);
    ASSERT_EQ(firstBadRow(), std::nullopt);
    struct Case {
        const char* name;
        const char* sql;
        std::int64_t firstBad;
    };
    const Case cases[] = {
        {"a new value edited", "UPDATE Aenderungsprotokoll SET Neu = 'Gmunden' WHERE Nr = 6", 6},
        {"the user edited", "UPDATE Aenderungsprotokoll SET Benutzer = 'anna' WHERE Nr = 4", 4},
        {"a row deleted in the middle", "DELETE FROM Aenderungsprotokoll WHERE Nr = 5", 5},
        {"the first user's row edited", "UPDATE Aenderungsprotokoll SET Neu = 'Admin' WHERE Nr = 2", 2},
        // Nothing removes a value of this log: a row without them was changed.
        {"a row's values set to nothing", "UPDATE Aenderungsprotokoll SET Wessen = NULL, Alt = NULL, Neu = NULL WHERE Nr = 6",
         6},
        {"the newest row with a salt of 10 bytes, its digest and hash made to fit", "", 7},
    };
    std::vector<log::Row> logged;
    {
        CDb db;
        ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        logged = log::ReadRows(db.GetDatabase());
    }
    const log::Row& newest = logged.back();
    const std::string salt = "00112233445566778899";
    const std::string digest =
        log_chain::PersonalDigest(salt, newest.whose.value_or(""), newest.oldValue.value_or(""), newest.newValue.value_or(""), "");
    log_chain::HashedParts parts = log_chain::PartsOfRow(newest, digest);
    parts.salt = salt;
    const std::string resalted = "UPDATE Aenderungsprotokoll SET Salz = '" + salt + "', Pruefwert = '" + digest +
                                 "', Hash = '" + log_chain::RowHash(logged[logged.size() - 2].hash, parts) +
                                 "' WHERE Nr = " + std::to_string(newest.nr);
    const std::filesystem::path kept = folder / "kept.mdb";
    std::filesystem::copy_file(dbFile(), kept);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::copy_file(kept, dbFile(), std::filesystem::copy_options::overwrite_existing);
        execute(*c.sql != '\0' ? std::string(c.sql) : resalted);
        EXPECT_EQ(firstBadRow(), c.firstBad);
    }
}

// The first user of a new administration database is logged as every user made later, in the
// transaction that adds him; a log that cannot be written leaves no table without him (the next
// start makes it again) and is told once.
TEST_F(AdminChangeLogTest, TheFirstUserOfANewDatabaseIsLoggedInTheTransactionThatAddsHim) {
    PelmoraSettings::instance().SetInitialPassword("Geheim1");
    log::SetLoggedInUser("");
    {
        // A database whose log is there already and refuses every new row.
        CDb db;
        ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        log::Append(db.GetDatabase(), {log::kClient, "angelegt", "Moser Bau GmbH", {}});
    }
    const Strings before = rows();
    ASSERT_EQ(before, (Strings{" | Protokoll | Protokoll begonnen |  |  |  | ",
                               " | Mandant | angelegt | Moser Bau GmbH |  |  | "}));
    execute("CREATE TRIGGER Fehler BEFORE INSERT ON Aenderungsprotokoll BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
    const auto check = [this] {
        CDb db;
        EXPECT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        CRsPassword users(db);
        const bool checked = users.CheckTable();
        return std::make_pair(checked, db.GetDatabase().hasTable("Password"));
    };
    {
        platform::ui::testing::AnsweredMessageBoxes boxes;
        EXPECT_EQ(check(), std::make_pair(false, false));
        // Told once: one error box (with its details asked for).
        std::size_t errors = 0;
        for (const std::string& text : boxes.texts()) {
            errors += text.find("Erweiterte Informationen anzeigen?") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(errors, 1u);
    }
    EXPECT_EQ(rows(), before);
    execute("DROP TRIGGER Fehler");

    platform::ui::testing::AnsweredMessageBoxes boxes;
    EXPECT_EQ(check(), std::make_pair(true, true));
    EXPECT_EQ(check(), std::make_pair(true, true));  // a second check makes and logs nobody
    EXPECT_TRUE(boxes.texts().empty());
    Strings expected = before;
    expected.push_back(" | Benutzer | angelegt | QEL | Benutzer |  | QEL");
    expected.push_back(" | Benutzer | angelegt | QEL | Kennwort |  | Kennwort geändert");
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(firstBadRow(), std::nullopt);
}
