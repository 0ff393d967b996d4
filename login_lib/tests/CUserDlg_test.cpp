/*
 * Drives the user administration dialog as a clerk would, with keys, clicks and message boxes, and
 * then judges most results from outside by logging in against the same file. Each case starts from
 * a freshly seeded file of three users, since cases change names and passwords. What the clerk
 * sees is compared too: the list, the boxes, and which fields and buttons are enabled. The later
 * tests change the table behind the open dialog, before or during "Speichern", to show that a save
 * checks the row again instead of relying on what was loaded.
 */
#include "login_lib/CUserDlg.h"

#include "login_lib/Pelmora.h"
#include "login_lib/PasswordHash.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/tests/LoginTestSupport.h"
#include "platform/ui/Help.h"
#include "platform/dao/Database.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhileBoxIsOpen.h"
#include "shared/db/CDb.h"
#include "shared/db/LoadedRow.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <tuple>
#include <utility>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

QLineEdit& edit(QWidget& dialog, const char* name) { return child<QLineEdit>(dialog, name); }
QPushButton& speichern(QWidget& dialog) { return child<QPushButton>(dialog, "speichernButton"); }

// Keeps the order of the list, so comparisons with it also check the sorting.
std::vector<QString> users(QWidget& dialog) {
    auto& list = child<QListWidget>(dialog, "userList");
    std::vector<QString> names;
    for (int i = 0; i < list.count(); ++i) names.push_back(list.item(i)->text());
    return names;
}

// A click on the user's line in the list.
void select(QWidget& dialog, const QString& user) {
    auto& list = child<QListWidget>(dialog, "userList");
    const QList<QListWidgetItem*> items = list.findItems(user, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << user.toStdString();
    // The focus moves before the line changes, as with a real click, so whatever the dialog does
    // on leaving a field happens first.
    list.setFocus(Qt::MouseFocusReason);
    list.setCurrentItem(items.front());
}

void tabFrom(QWidget& dialog, const char* name) { QTest::keyClick(&edit(dialog, name), Qt::Key_Tab); }
void returnIn(QWidget& dialog, const char* name) { QTest::keyClick(&edit(dialog, name), Qt::Key_Return); }
void clickSpeichern(QWidget& dialog) { QTest::mouseClick(&speichern(dialog), Qt::LeftButton); }

class CUserDlgTest : public AdminDbTest {
protected:
    // "QEL" with password "Geheim1", "anna" with "a1", and "Bernhard" with "b1" kept in the clear
    // by an older database.
    void seed() {
        // Has to come before the tables are made: the first user gets the password set at that
        // moment.
        PelmoraSettings::instance().SetInitialPassword("Geheim1");
        createTables();
        addUser("anna", "a1");
        execute("INSERT INTO [Password] ([User], [Password]) VALUES ('Bernhard', 'b1')");
    }

    // Title and file have to be set before OnInitDialog, which fills the list from that file.
    // activate() comes last, because focus and key events need an active window.
    bool start(CUserDlg& dialog) {
        dialog.m_strTitle = "Tarvenza";
        dialog.m_strDbFile = dbFile();
        if (!dialog.OnInitDialog()) return false;
        activate(dialog);
        return true;
    }

    // Asks the login itself through the file name, independent of the dialog. 1 means the password
    // fits, 0 that it does not or that there is no such user.
    int login(const char* user, const char* password) { return IsPassword(dbFile().c_str(), user, password); }
};

}  // namespace

TEST_F(CUserDlgTest, StartsForANewUserWithTheUsersListedAndF1OpensTopic560) {
    seed();
    PelmoraSettings::instance().SetProgPath("/opt/tarvenza");
    CUserDlg dialog;
    ASSERT_TRUE(start(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Tarvenza - Userverwaltung");
    // The order ignores case: by byte value, "anna" would come after "QEL".
    EXPECT_EQ(users(dialog), (std::vector<QString>{"anna", "Bernhard", "QEL"}));
    // An empty form stands for a new user, who has no old password to ask for.
    EXPECT_FALSE(edit(dialog, "oldPasswordEdit").isEnabled());
    EXPECT_FALSE(speichern(dialog).isEnabled());
    EXPECT_EQ(edit(dialog, "nameEdit").maxLength(), 10);
    EXPECT_EQ(edit(dialog, "newPasswordEdit").echoMode(), QLineEdit::Password);
    EXPECT_TRUE(messages.texts().empty());

    HelpRecorder help;
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.requests().size(), 1u);
    // The path is the configured program folder followed by the name of the help file. The
    // recorder takes the request, so the folder need not exist.
    EXPECT_EQ(help.requests()[0].file, "/opt/tarvenza/tarvenz.chm");
    EXPECT_EQ(help.requests()[0].topicId, 560);
    QTest::mouseClick(&child<QPushButton>(dialog, "abbrechenButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(CUserDlgTest, UsersAreAddedAndChangedOnlyWithTheirOldPassword) {
    struct Login {
        const char* user;
        const char* password;
        int expected;
    };
    struct Case {
        const char* name;
        std::function<void(CUserDlg&)> act;
        std::vector<std::string> messages;
        bool saved;  // the form is empty again
        std::vector<QString> usersAfter;
        std::vector<Login> logins;
    };
    const std::vector<QString> unchanged = {"anna", "Bernhard", "QEL"};
    const Case cases[] = {
        {"a new name with an empty new password",
         [](CUserDlg& d) {
             typeInto(d, "nameEdit", "Neu");
             EXPECT_FALSE(edit(d, "oldPasswordEdit").isEnabled());
             // An empty new password is allowed, so the name alone enables "Speichern".
             EXPECT_TRUE(speichern(d).isEnabled());
             clickSpeichern(d);
         },
         {}, true, {"anna", "Bernhard", "Neu", "QEL"}, {{"Neu", "", 1}}},
        {"a selected user with its old password, renamed",
         [](CUserDlg& d) {
             select(d, "anna");
             EXPECT_EQ(edit(d, "nameEdit").text(), "anna");
             typeInto(d, "oldPasswordEdit", "a1");
             typeInto(d, "newPasswordEdit", "n1");
             // The user was loaded from the list, so a new name renames that row instead of adding
             // one: "Anne" takes the place of "anna", whose login ends.
             typeInto(d, "nameEdit", "Anne");
             clickSpeichern(d);
         },
         {}, true, {"Anne", "Bernhard", "QEL"}, {{"Anne", "n1", 1}, {"anna", "a1", 0}}},
        {"the beginning of a listed name loads that user, and saving renames it",
         [](CUserDlg& d) {
             // The beginning is recognised in lower case too. The typed text stays as the name, so
             // saving turns "Bernhard" into "bern".
             typeInto(d, "nameEdit", "bern");
             tabFrom(d, "nameEdit");
             EXPECT_TRUE(edit(d, "oldPasswordEdit").isEnabled());
             EXPECT_FALSE(speichern(d).isEnabled());
             typeInto(d, "oldPasswordEdit", "b1");
             typeInto(d, "newPasswordEdit", "x1");
             clickSpeichern(d);
         },
         {}, true, {"anna", "bern", "QEL"}, {{"bern", "x1", 1}, {"Bernhard", "b1", 0}}},
        {"the full name of a user asks for its old password",
         [](CUserDlg& d) {
             typeInto(d, "nameEdit", "QEL");
             tabFrom(d, "nameEdit");
             EXPECT_TRUE(edit(d, "oldPasswordEdit").isEnabled());
             EXPECT_FALSE(speichern(d).isEnabled());
             // Differs from the stored password only in the case of its first letter. This try
             // gives the one expected message, and the right password typed afterwards lifts the
             // refusal.
             typeInto(d, "oldPasswordEdit", "geheim1");
             typeInto(d, "newPasswordEdit", "Neu2");
             EXPECT_FALSE(speichern(d).isEnabled());
             typeInto(d, "oldPasswordEdit", "Geheim1");
             typeInto(d, "newPasswordEdit", "Neu2");
             EXPECT_TRUE(speichern(d).isEnabled());
             clickSpeichern(d);
         },
         {"Password nicht korrekt!"}, true, unchanged, {{"QEL", "Neu2", 1}, {"QEL", "Geheim1", 0}}},
        {"an old password changed after it matched saves nothing",
         [](CUserDlg& d) {
             select(d, "anna");
             typeInto(d, "oldPasswordEdit", "a1");
             typeInto(d, "newPasswordEdit", "x");
             EXPECT_TRUE(speichern(d).isEnabled());
             // A match found earlier no longer counts once the field changes: Return checks "zz"
             // and saves nothing.
             typeInto(d, "oldPasswordEdit", "zz");
             returnIn(d, "oldPasswordEdit");
             EXPECT_FALSE(speichern(d).isEnabled());
         },
         {"Password nicht korrekt!"}, false, unchanged, {{"anna", "a1", 1}, {"anna", "x", 0}}},
        {"a listed name saved at once as a new user makes no second one",
         [](CUserDlg& d) {
             // The password is typed first and the name last, so Return comes while the cursor is
             // still in the name field and it has not been left. The save has to find by itself
             // that "ANNA" is the listed "anna", ignoring case, and then asks for her old
             // password.
             typeInto(d, "newPasswordEdit", "x");
             typeInto(d, "nameEdit", "ANNA");
             returnIn(d, "nameEdit");
             EXPECT_TRUE(edit(d, "oldPasswordEdit").isEnabled());
             EXPECT_FALSE(speichern(d).isEnabled());
         },
         {"Password nicht korrekt!"}, false, unchanged, {{"anna", "a1", 1}, {"ANNA", "x", 0}}},
        {"a user renamed to another user's name changes nothing",
         [](CUserDlg& d) {
             select(d, "anna");
             typeInto(d, "oldPasswordEdit", "a1");
             typeInto(d, "newPasswordEdit", "x");
             // "qel" is another user's name despite its case, so the rename is refused although
             // anna's old password is right.
             typeInto(d, "nameEdit", "qel");
             returnIn(d, "nameEdit");
         },
         {"Password nicht korrekt!"}, false, unchanged, {{"anna", "a1", 1}, {"QEL", "Geheim1", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases have changed the file. The dialog of the case before was destroyed at the
        // end of its pass, so it no longer uses the file.
        std::filesystem::remove(dbFile());
        seed();
        messages.clear();
        CUserDlg dialog;
        ASSERT_TRUE(start(dialog));
        c.act(dialog);

        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(users(dialog), c.usersAfter);
        if (c.saved) {
            for (const char* name : {"nameEdit", "oldPasswordEdit", "newPasswordEdit"}) {
                EXPECT_EQ(edit(dialog, name).text(), "") << name;
            }
            EXPECT_FALSE(edit(dialog, "oldPasswordEdit").isEnabled());
            EXPECT_FALSE(speichern(dialog).isEnabled());
        }
        dialog.reject();
        for (const Login& l : c.logins) {
            EXPECT_EQ(login(l.user, l.password), l.expected) << l.user << " / " << l.password;
            if (l.expected == 1) {
                // A user who can log in must have a hash in the table by now, not a clear text.
                EXPECT_EQ(storedPassword(l.user).rfind("$argon2id$", 0), 0u) << l.user;
            }
        }
    }
}

// A user name of nothing but zero-width or direction characters, or blanks, could not be told
// apart at the login: it is no name, "Speichern" stays off and Enter stores no user.
TEST_F(CUserDlgTest, ANameThatShowsNothingIsNoName) {
    // Zero-width space; left-to-right mark with right-to-left override; blank with no-break space;
    // soft hyphen with word joiner. The pairs show that a mixture of such characters is no name
    // either.
    for (const char* name : {"\u200B", "\u200E\u202E", " \u00A0", "\u00AD\u2060"}) {
        // Names the case by the number of its first character, since the name itself would print
        // as nothing.
        SCOPED_TRACE(QString::fromUtf8(name).toUcs4().front());
        std::filesystem::remove(dbFile());
        seed();
        CUserDlg dialog;
        ASSERT_TRUE(start(dialog));
        typeInto(dialog, "nameEdit", QString::fromUtf8(name));
        // With a new password typed, the name is the only thing left to keep "Speichern" off.
        typeInto(dialog, "newPasswordEdit", "n1");
        EXPECT_FALSE(speichern(dialog).isEnabled());
        returnIn(dialog, "newPasswordEdit");
        EXPECT_EQ(users(dialog), (std::vector<QString>{"anna", "Bernhard", "QEL"}));
        EXPECT_EQ(login(name, "n1"), 0);
        dialog.reject();
    }
}

// A password that cannot be hashed is not stored: the clerk is told, the form keeps what was
// typed, and "Speichern" stores it once the hash works again.
TEST_F(CUserDlgTest, APasswordThatCannotBeHashedIsToldAndTheFormKeepsIt) {
    struct Case {
        const char* name;
        std::function<void(CUserDlg&)> fill;
        const char* user;      // who logs in with the new password afterwards
        const char* oldPassword;  // that user's password before
    };
    const Case cases[] = {
        {"a new user",
         [](CUserDlg& d) {
             typeInto(d, "nameEdit", "Neu");
             typeInto(d, "newPasswordEdit", "n1");
         },
         "Neu", nullptr},
        {"a changed password",
         [](CUserDlg& d) {
             select(d, "anna");
             typeInto(d, "oldPasswordEdit", "a1");
             typeInto(d, "newPasswordEdit", "n1");
         },
         "anna", "a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dbFile());
        seed();
        CUserDlg dialog;
        ASSERT_TRUE(start(dialog));
        c.fill(dialog);
        {
            // Both objects end with the block: the real boxes are caught and the hash fails for
            // this one click only. The texts have to be read inside it.
            platform::ui::testing::AnsweredMessageBoxes boxes;
            pelmora::FailingPasswordHash failing;
            clickSpeichern(dialog);
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{pelmora::kHashFailedText});
        }
        EXPECT_EQ(edit(dialog, "nameEdit").text().toStdString(), c.user);
        EXPECT_EQ(edit(dialog, "newPasswordEdit").text(), "n1");
        EXPECT_TRUE(speichern(dialog).isEnabled());
        EXPECT_EQ(users(dialog), (std::vector<QString>{"anna", "Bernhard", "QEL"}));
        EXPECT_EQ(login(c.user, "n1"), 0);
        // A failed change must leave the old password working; a new user has none to check.
        if (c.oldPassword) {
            EXPECT_EQ(login(c.user, c.oldPassword), 1);
        }

        // Pressed again with nothing retyped: the save uses what the form kept.
        clickSpeichern(dialog);
        EXPECT_EQ(edit(dialog, "nameEdit").text(), "");
        EXPECT_EQ(login(c.user, "n1"), 1);
        EXPECT_TRUE(messages.texts().empty());
        dialog.reject();
    }
}

// Another user changes anna's password, or deletes her, while the dialog shows her with her old
// password typed; "Speichern" then answers real message boxes. Her new password is never replaced
// on the strength of the old one, and every box names her.
TEST_F(CUserDlgTest, ASaveOverAnotherUsersChangeOfTheUserWaitsForTheClerk) {
    const std::string what = "Der Benutzer anna";
    struct Case {
        const char* name;
        bool deletes;  // else he sets her password to "z9"
        const char* answer;
        std::vector<std::string> texts;
        std::vector<std::pair<const char*, int>> logins;  // password of anna, whether it logs in
    };
    const std::string ask = ChangedMeanwhileText(what, RowAction::Store);
    // Ja does not force the save: the typed old password "a1" is then checked against his "z9" and
    // refused. Nein keeps his change without a further box. For a deleted row there is nothing to
    // decide, so the clerk gets a notice and no answer is queued.
    const Case cases[] = {
        {"changed, Nein", false, "&Nein", {ask}, {{"z9", 1}, {"n1", 0}, {"a1", 0}}},
        {"changed, Ja with the old password", false, "&Ja", {ask, "Password nicht korrekt!"},
         {{"z9", 1}, {"n1", 0}}},
        {"deleted", true, nullptr, {DeletedMeanwhileText(what)}, {{"a1", 0}, {"n1", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dbFile());
        seed();
        CUserDlg dialog;
        ASSERT_TRUE(start(dialog));
        select(dialog, "anna");
        typeInto(dialog, "oldPasswordEdit", "a1");
        typeInto(dialog, "newPasswordEdit", "n1");
        // Comes after the form was filled, so the dialog still works from the old row.
        if (c.deletes) {
            execute("DELETE FROM [Password] WHERE [User] = 'anna'");
        } else {
            storeRawPassword("anna", *pelmora::hashPassword("z9"));
        }
        platform::ui::testing::AnsweredMessageBoxes boxes;
        if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
        clickSpeichern(dialog);
        EXPECT_EQ(boxes.texts(), c.texts);
        for (const auto& [password, expected] : c.logins) EXPECT_EQ(login("anna", password), expected) << password;
        EXPECT_EQ(users(dialog), c.deletes ? (std::vector<QString>{"Bernhard", "QEL"})
                                           : (std::vector<QString>{"anna", "Bernhard", "QEL"}));
        dialog.reject();
    }
}

// Two administrators add a user of one name at once: the other's add is under way when the clerk
// presses "Speichern", and it is committed while the clerk's add waits for the file. The name is
// looked for again inside the clerk's own transaction: one user of that name stays, the other's
// with his password; the clerk is told, naming the user, and has him on the form.
TEST_F(CUserDlgTest, TwoAdministratorsAddingOneNameAtOnceMakeOneUser) {
    using namespace std::chrono_literals;
    // A name in another case counts as the same name; the box, the list and the form then show it
    // in his spelling.
    for (const char* his : {"Neu", "NEU"}) {
        SCOPED_TRACE(his);
        std::filesystem::remove(dbFile());
        seed();
        CUserDlg dialog;
        ASSERT_TRUE(start(dialog));
        typeInto(dialog, "nameEdit", "Neu");
        typeInto(dialog, "newPasswordEdit", "n1");

        // The other administrator's add, written but not yet committed: the clerk's first look
        // for the name cannot see it.
        CDb other;
        ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(other, dbFile()));
        platform::dao::Database& otherDb = other.GetDatabase();
        // Once his insert is written, the open transaction keeps other writers out until the
        // commit, so the clerk's add has to wait.
        otherDb.beginTransaction();
        {
            // The statement lives only in this block, so it is finished before the other thread
            // commits.
            platform::dao::Statement insert = otherDb.prepare("INSERT INTO [Password] ([User], [Password]) VALUES (?, ?)");
            insert.bind(1, platform::dao::Value(std::string(his)));
            insert.bind(2, platform::dao::Value(*pelmora::hashPassword("o1")));
            insert.execute();
        }
        // The commit comes from a second thread because the click below does not return until the
        // clerk's add is decided. The 300 ms give the click time to reach the wait; until join()
        // only the new thread uses otherDb.
        std::thread committer([&otherDb] {
            std::this_thread::sleep_for(300ms);
            otherDb.commit();
        });
        platform::ui::testing::AnsweredMessageBoxes boxes;
        clickSpeichern(dialog);
        committer.join();
        ASSERT_TRUE(other.Close(true));

        EXPECT_EQ(boxes.texts(), std::vector<std::string>{CUserDlg::NameTakenMeanwhileText(his)});
        EXPECT_EQ(users(dialog), (std::vector<QString>{"anna", "Bernhard", his, "QEL"}));
        EXPECT_EQ(login(his, "o1"), 1);
        EXPECT_EQ(login("Neu", "n1"), 0);
        EXPECT_EQ(edit(dialog, "nameEdit").text(), his);
        EXPECT_TRUE(edit(dialog, "oldPasswordEdit").isEnabled()) << "his old password is asked for";
        EXPECT_FALSE(speichern(dialog).isEnabled());
        dialog.reject();
    }
}

// Another administrator renames anna to "anni" while the clerk has her on the form with her old
// password and a new one typed; "Speichern" asks about his change. While that question is open
// he changes her password, deletes her, or gives her name to Bernhard; the clerk answers Ja, and
// Nein to whatever is asked after that. Nothing is written over what he did meanwhile, and every
// box names the user.
TEST_F(CUserDlgTest, NothingIsWrittenOverWhatAnotherUserDidWhileTheClerksQuestionWasOpen) {
    const std::string ask = ChangedMeanwhileText("Der Benutzer anna", RowAction::Store);
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        std::vector<std::string> texts;
        std::vector<QString> usersAfter;
        std::vector<std::tuple<const char*, const char*, int>> logins;  // user, password, whether it logs in
    };
    // In the first case the row changes again after the question, so the clerk is asked a second
    // time and Nein ends the save. In the second there is no row left to write. In the third,
    // saving would turn "anni" back into "anna", a name Bernhard's row now has: it is refused, and
    // "anna" logs in with his "b1". The boxes say "anna" throughout, the name the clerk loaded.
    const Case cases[] = {
        {"his password set again",
         [this] { storeRawPassword("anni", *pelmora::hashPassword("z9")); },
         {ask, ask},
         {"anni", "Bernhard", "QEL"},
         {{"anni", "z9", 1}, {"anna", "n1", 0}, {"anni", "n1", 0}}},
        {"deleted", [this] { execute("DELETE FROM [Password] WHERE [User] = 'anni'"); },
         {ask, DeletedMeanwhileText("Der Benutzer anna")},
         {"Bernhard", "QEL"},
         {{"anna", "n1", 0}, {"anni", "a1", 0}}},
        {"her name given to Bernhard",
         [this] { execute("UPDATE [Password] SET [User] = 'anna' WHERE [User] = 'Bernhard'"); },
         {ask, CUserDlg::NameTakenMeanwhileText("anna")},
         {"anna", "anni", "QEL"},
         {{"anni", "a1", 1}, {"anna", "b1", 1}, {"anna", "n1", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dbFile());
        seed();
        CUserDlg dialog;
        ASSERT_TRUE(start(dialog));
        select(dialog, "anna");
        typeInto(dialog, "oldPasswordEdit", "a1");
        typeInto(dialog, "newPasswordEdit", "n1");
        execute("UPDATE [Password] SET [User] = 'anni' WHERE [User] = 'anna'");

        platform::ui::testing::AnsweredMessageBoxes boxes;
        // More Nein than the cases need, so a question too many shows up in the texts instead of
        // lacking an answer.
        boxes.queueAnswer("&Ja");
        for (int n = 0; n < 3; ++n) boxes.queueAnswer("&Nein");
        // Runs the other user's change when a box with these words opens, which is the clerk's
        // question. The Ja that follows therefore answers for a state that is already outdated.
        platform::ui::testing::WhileBoxIsOpen meanwhile({QStringLiteral("inzwischen"), QStringLiteral("geändert")},
                                                        c.meanwhile);
        clickSpeichern(dialog);
        // Makes sure the change took place; the comparisons below prove nothing without it.
        EXPECT_TRUE(meanwhile.ran());
        EXPECT_EQ(boxes.texts(), c.texts);
        EXPECT_EQ(users(dialog), c.usersAfter);
        dialog.reject();
        for (const auto& [user, password, expected] : c.logins) {
            EXPECT_EQ(login(user, password), expected) << user << " / " << password;
        }
    }
}
