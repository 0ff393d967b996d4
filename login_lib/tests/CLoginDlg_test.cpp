#include "login_lib/CLoginDlg.h"

#include "login_lib/CRsMandant.h"
#include "login_lib/MandantRecord.h"
#include "login_lib/PasswordHash.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/tests/LoginTestSupport.h"
#include "platform/text/CodePage.h"
#include "platform/ui/Help.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace platform::ui;

namespace {

// The login dialog with the client administration replaced by a script.
class ScriptedLoginDlg : public CLoginDlg {
public:
    std::vector<std::pair<long, bool>> clientDlgCalls;
    std::function<void()> clientDlg;

protected:
    void RunClientDlg(long current, bool editOnly) override {
        clientDlgCalls.emplace_back(current, editOnly);
        if (clientDlg) clientDlg();
    }
};

MandantRecord cancelledRecord() {
    MandantRecord record;
    std::memset(&record, 0, sizeof record);
    record.Id = -1;
    return record;
}

bool sameBytes(const MandantRecord& a, const MandantRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string utf8(const char* slot) { return platform::toUtf8(slot, platform::CodePage::Windows1252); }

class CLoginDlgTest : public AdminDbTest {
protected:
    CLoginDlgTest() { std::memset(&record, 0x5A, sizeof record); }

    // Two clients, shown as "Bauer KG" (2) before "Moser Bau GmbH" (1); the users "QEL" with
    // password "Geheim1" and "O'Neil".
    void seed() {
        PelmoraSettings::instance().SetInitialPassword("Geheim1");
        createTables();
        addClient("Moser Bau GmbH", "Linz", [](CRsMandant& rs) {
            rs.m_Finanzamt = "Linz";
            rs.m_Finanzamtnummer = 46;
            rs.m_Steuernummer = 1234567;
            rs.m_Letztebetriebspruefung = 40101;
            rs.m_Strasse = "Hafenstraße 2";
            rs.m_Auszahlungstext = "Überweisung";
        });
        addClient("Bauer KG", "Wels");
        addUser("O'Neil", "Kleeblatt");
    }

    bool start(ScriptedLoginDlg& dialog) {
        dialog.m_strTitle = "Tarvenza";
        dialog.m_strDbFile = dbFile();
        dialog.m_pMandantRecord = &record;
        if (!dialog.OnInitDialog()) return false;
        dialog.show();
        return true;
    }

    static QComboBox& clients(CLoginDlg& dialog) { return *dialog.findChild<QComboBox*>("mandantBox"); }

    MandantRecord record;
};

}  // namespace

TEST_F(CLoginDlgTest, OnlyTheExactPasswordOfTheChosenUserLogsIn) {
    seed();
    struct Case {
        const char* name;
        int clientIndex;
        const char* user;
        const char* password;
        int expectedId;  // -1: the dialog stays open
    };
    const Case cases[] = {
        {"right password", 1, "QEL", "Geheim1", 1},
        {"the other client", 0, "QEL", "Geheim1", 2},
        {"user with an apostrophe", 0, "O'Neil", "Kleeblatt", 2},
        {"wrong password", 1, "QEL", "Falsch", -1},
        {"differs only in case", 1, "QEL", "geheim1", -1},
        {"another user's password", 0, "O'Neil", "Geheim1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        ScriptedLoginDlg dialog;
        ASSERT_TRUE(start(dialog));
        EXPECT_EQ(dialog.windowTitle(), "Tarvenza - Anmeldung");
        enterLogin(dialog, c.clientIndex, c.user, c.password);

        EXPECT_EQ(dialog.GetResult(), c.expectedId);
        if (c.expectedId == -1) {
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(messages.texts(), std::vector<std::string>{"Password nicht korrekt!"});
            EXPECT_EQ(messages.shown()[0].caption, "Tarvenza - Meldung");
            EXPECT_EQ(messages.shown()[0].style, MB_OK | MB_ICONINFORMATION);
            dialog.reject();
            continue;
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(messages.texts().empty());
        EXPECT_EQ(record.Id, c.expectedId);
        EXPECT_EQ(utf8(record.User), c.user);
    }
    // The record of the first login in full.
    ScriptedLoginDlg dialog;
    ASSERT_TRUE(start(dialog));
    enterLogin(dialog, 1, "QEL", "Geheim1");
    EXPECT_EQ(record.Id, 1);
    EXPECT_EQ(utf8(record.Name1), "Moser Bau GmbH");
    EXPECT_EQ(utf8(record.Ort), "Linz");
    EXPECT_EQ(utf8(record.Strasse), "Hafenstraße 2");
    EXPECT_EQ(utf8(record.Finanzamt), "Linz");
    EXPECT_EQ(utf8(record.Auszahlungstext), "Überweisung");
    EXPECT_EQ(utf8(record.User), "QEL");
    EXPECT_EQ(record.Finanzamtnummer, 46);
    EXPECT_EQ(record.Steuernummer, 1234567);
    EXPECT_EQ(record.Letztebetriebspruefung, 40101);
    EXPECT_EQ(record.Name2[0], '\0');
    EXPECT_EQ(record.Auszahlungstext[sizeof record.Auszahlungstext - 1], '\0');  // zeroed, not the old bytes
}

TEST_F(CLoginDlgTest, CancelReturnsMinusOneWithAZeroRecord) {
    seed();
    struct Case {
        const char* name;
        std::function<void(CLoginDlg&)> cancel;
    };
    const Case cases[] = {
        {"Abbrechen", [](CLoginDlg& d) { enterLogin(d, 1, "QEL", "Geheim1", "cancelButton"); }},
        {"Escape", [](CLoginDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"window closed", [](CLoginDlg& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(&record, 0x5A, sizeof record);
        ScriptedLoginDlg dialog;
        ASSERT_TRUE(start(dialog));
        c.cancel(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.GetResult(), -1);
        EXPECT_TRUE(sameBytes(record, cancelledRecord()));
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CLoginDlgTest, APasswordKeptInTheClearIsHashedAtItsFirstLogin) {
    seed();
    storeRawPassword("QEL", "alt");
    for (const char* login : {"first", "second"}) {
        SCOPED_TRACE(login);
        ScriptedLoginDlg dialog;
        ASSERT_TRUE(start(dialog));
        enterLogin(dialog, 1, "QEL", "alt");
        EXPECT_EQ(dialog.GetResult(), 1);
        const std::string stored = storedPassword("QEL");
        EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
        EXPECT_EQ(stored.find("alt"), std::string::npos);
    }
    ScriptedLoginDlg dialog;
    ASSERT_TRUE(start(dialog));
    enterLogin(dialog, 1, "QEL", "ALT");
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Password nicht korrekt!"});
}

TEST_F(CLoginDlgTest, WithoutAClientTheLoginOffersTheClientAdministration) {
    struct Case {
        const char* name;
        int answer;
        bool createClient;
        bool runs;
    };
    const Case cases[] = {
        {"No ends the login", IDNO, false, false},
        {"Yes and a client is created", IDYES, true, true},
        {"Yes but still no client", IDYES, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder fresh;
        messages.clear();
        messages.queueAnswer(c.answer);
        ScriptedLoginDlg dialog;
        dialog.m_strTitle = "Tarvenza";
        dialog.m_strDbFile = fresh / "tzuser.mdb";
        dialog.m_pMandantRecord = &record;
        dialog.clientDlg = [&] {
            if (!c.createClient) return;
            CDb db;
            ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, fresh / "tzuser.mdb"));
            CRsMandant rs(db);
            ASSERT_TRUE(rs.OpenTable());
            rs.m_Name1 = "Neu GmbH";
            ASSERT_TRUE(rs.AddRecord(true));
        };

        EXPECT_EQ(dialog.OnInitDialog(), c.runs);
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.texts()[0],
                  "Es wurde noch kein Mandant angelegt! Ein Mandant ist für den Ablauf des Programmes unbedingt "
                  "erforderlich. Soll ein Mandant angelegt werden?\nBei \"Nein\" wird das Programm beendet\" ");
        EXPECT_EQ(messages.shown()[0].caption, "Tarvenza - Meldung");
        EXPECT_EQ(messages.shown()[0].style, MB_YESNO | MB_ICONINFORMATION);
        const std::vector<std::pair<long, bool>> expectedCalls =
            c.answer == IDYES ? std::vector<std::pair<long, bool>>{{-1, false}} : std::vector<std::pair<long, bool>>{};
        EXPECT_EQ(dialog.clientDlgCalls, expectedCalls);
        if (!c.runs) {
            EXPECT_EQ(dialog.GetResult(), -1);
            EXPECT_TRUE(sameBytes(record, cancelledRecord()));
            continue;
        }
        // The first user, with the password of a new database: empty.
        dialog.show();
        enterLogin(dialog, 0, "QEL", "");
        EXPECT_EQ(dialog.GetResult(), 1);
        EXPECT_EQ(utf8(record.Name1), "Neu GmbH");
    }
}

TEST_F(CLoginDlgTest, AClientDeletedMeanwhileFailsTheLogin) {
    seed();
    std::memset(&record, 0, sizeof record);
    record.Id = 1;
    std::strcpy(record.Name1, "Moser Bau GmbH");  // the caller's record of the current client
    ScriptedLoginDlg dialog;
    ASSERT_TRUE(start(dialog));
    execute("DELETE FROM [Mandanten] WHERE [Id] = 1");
    enterLogin(dialog, 1, "QEL", "Geheim1");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetResult(), -1);
    EXPECT_TRUE(sameBytes(record, cancelledRecord()));
}

TEST_F(CLoginDlgTest, AendernNeedsThePasswordThenEditsTheChosenClientInPlace) {
    seed();
    ScriptedLoginDlg dialog;
    ASSERT_TRUE(start(dialog));
    enterLogin(dialog, 0, "QEL", "Falsch", "aendernButton");
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Password nicht korrekt!"});
    EXPECT_TRUE(dialog.clientDlgCalls.empty());

    messages.clear();
    dialog.clientDlg = [&] { execute("UPDATE [Mandanten] SET [Name1] = 'Zorn KG' WHERE [Id] = 2"); };
    enterLogin(dialog, 0, "QEL", "Geheim1", "aendernButton");
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(dialog.clientDlgCalls, (std::vector<std::pair<long, bool>>{{2, true}}));
    // The box is refilled in name order and the same position selected again.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(clients(dialog).currentIndex(), 0);
    EXPECT_EQ(clients(dialog).currentText(), "Moser Bau GmbH");
    EXPECT_EQ(clients(dialog).itemText(1), "Zorn KG");
    EXPECT_EQ(dialog.GetResult(), -1);
}

TEST_F(CLoginDlgTest, F1OpensTheHelpFileOfTheProgramFolderAtTopic400) {
    seed();
    struct Case {
        const char* progPath;
        const char* file;
    };
    for (const Case c : {Case{"", "/tarvenz.chm"}, Case{"/opt/tarvenza", "/opt/tarvenza/tarvenz.chm"}}) {
        SCOPED_TRACE(c.progPath);
        PelmoraSettings::instance().SetProgPath(c.progPath);
        HelpRecorder help;
        ScriptedLoginDlg dialog;
        ASSERT_TRUE(start(dialog));
        QTest::keyClick(dialog.findChild<QLineEdit*>("passwordEdit"), Qt::Key_F1);
        ASSERT_EQ(help.requests().size(), 1u);
        EXPECT_EQ(help.requests()[0].file, c.file);
        EXPECT_EQ(help.requests()[0].topicId, 400);
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(CLoginDlgTest, ADatabaseThatCannotBeOpenedEndsTheLoginAsCancelled) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"not a database", [&] { std::ofstream(dbFile()) << "kein Datenbankinhalt"; }},
        {"another password", [&] {
             seed();
             PelmoraSettings::instance().SetDbPassword("anders");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dbFile());
        PelmoraSettings::instance().Reset();
        c.spoil();
        messages.clear();
        ScriptedLoginDlg dialog;
        EXPECT_FALSE(start(dialog));
        EXPECT_EQ(dialog.GetResult(), -1);
        EXPECT_TRUE(sameBytes(record, cancelledRecord()));
        EXPECT_FALSE(messages.texts().empty());  // the database error box
    }
}

// A password kept in the clear whose hash fails at the login is told; the login goes on, and the
// password stays as it was until a later login hashes it.
TEST_F(CLoginDlgTest, AHashThatFailsAtTheLoginIsToldAndTriedAgainNextTime) {
    seed();
    storeRawPassword("QEL", "alt");
    {
        platform::ui::testing::AnsweredMessageBoxes boxes;
        pelmora::FailingPasswordHash failing;
        ScriptedLoginDlg dialog;
        ASSERT_TRUE(start(dialog));
        enterLogin(dialog, 1, "QEL", "alt");
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{pelmora::kHashFailedText});
        EXPECT_EQ(dialog.GetResult(), 1);
        EXPECT_EQ(storedPassword("QEL"), "alt");
    }
    ScriptedLoginDlg dialog;
    ASSERT_TRUE(start(dialog));
    enterLogin(dialog, 1, "QEL", "alt");
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(storedPassword("QEL").rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(messages.texts().empty());
}
