#include "login_lib/Pelmora.h"

#include "login_lib/CAuswahl.h"
#include "login_lib/CLoginDlg.h"
#include "login_lib/CMandantDlg.h"
#include "login_lib/CRsMandant.h"
#include "login_lib/CUserDlg.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/tests/LoginTestSupport.h"
#include "platform/text/CodePage.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace {

class PelmoraTest : public AdminDbTest {
protected:
    void seed() {
        SetDataPath(folder.path().c_str());
        SetInitialPassword("Geheim1");
        createTables();
        addClient("Moser Bau GmbH", "Linz");
        addUser("O'Neil", "Kleeblatt");
    }
};

}  // namespace

TEST_F(PelmoraTest, DoLoginDlgRunsTheLoginModallyOnTheDatabaseInTheDataFolder) {
    seed();
    struct Case {
        const char* name;
        std::function<void(CLoginDlg&)> user;
        int expected;
        const char* name1;
    };
    const Case cases[] = {
        {"OK", [](CLoginDlg& d) { enterLogin(d, 0, "QEL", "Geheim1"); }, 1, "Moser Bau GmbH"},
        {"O'Neil", [](CLoginDlg& d) { enterLogin(d, 0, "O'Neil", "Kleeblatt"); }, 1, "Moser Bau GmbH"},
        {"wrong, then Abbrechen", [](CLoginDlg& d) {
             enterLogin(d, 0, "QEL", "geheim1");
             enterLogin(d, 0, "QEL", "Geheim1", "cancelButton");
         }, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MandantRecord record;
        std::memset(&record, 0x5A, sizeof record);
        WhenLoginShown driver(c.user);
        EXPECT_EQ(DoLoginDlg("Tarvenza", "tzuser.mdb", &record), c.expected);
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(record.Id, c.expected);
        EXPECT_STREQ(record.Name1, c.name1);
    }
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Password nicht korrekt!"});
}

TEST_F(PelmoraTest, ALoginWithoutClientsAndNoEndsBeforeTheDialogShows) {
    SetDataPath(folder.path().c_str());
    messages.queueAnswer(platform::ui::IDNO);
    WhenLoginShown driver([](CLoginDlg&) {});
    MandantRecord record;
    EXPECT_EQ(DoLoginDlg("Tarvenza", "tzuser.mdb", &record), -1);
    EXPECT_FALSE(driver.ran());
    EXPECT_EQ(record.Id, -1);
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(PelmoraTest, DatabaseNamesLieInTheDataFolderNeverInTheCurrentOne) {
    TempFolder option;
    TempFolder other;
    const fs::path appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    fs::create_directories(appData / "lohn");
    struct Case {
        const char* name;
        std::string dataPath;  // handed over through SetDataPath
        std::string datenpfad;  // the program's option
        std::string file;
        fs::path expected;
    };
    const Case cases[] = {
        {"the folder handed over comes before the option", folder.path().string(), option.path().string(),
         "tzuser.mdb", folder / "tzuser.mdb"},
        {"the program's option", "", option.path().string(), "tzuser.mdb", option / "tzuser.mdb"},
        {"a relative option lies in the program's data folder", "", "lohn", "tzuser.mdb",
         appData / "lohn" / "tzuser.mdb"},
        {"neither: the program's data folder", "", "", "tzuser.mdb", appData / "tzuser.mdb"},
        {"a full path stays", folder.path().string(), "", (other / "eigen.mdb").string(), other / "eigen.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDataPath(c.dataPath.c_str());
        setProfileDataPath(c.datenpfad);
        EXPECT_FALSE(fs::exists(c.expected));
        EXPECT_EQ(IsPassword(c.file.c_str(), "QEL", ""), 1);
        EXPECT_TRUE(fs::exists(c.expected));
        EXPECT_FALSE(fs::exists(fs::current_path() / fs::path(c.file).filename()));
    }
    fs::remove(appData / "tzuser.mdb");
    fs::remove_all(appData / "lohn");
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(PelmoraTest, ALoginWithoutClientsLeadsIntoTheClientAdministrationAndOnToTheNewClient) {
    SetDataPath(folder.path().c_str());
    messages.queueAnswer(platform::ui::IDYES);
    WhenShown<CMandantDlg> administration([](CMandantDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Tarvenza - Mandantenverwaltung");
        typeInto(d, "name1Edit", "Neu GmbH");
        typeInto(d, "ortEdit", "Graz");
        typeInto(d, "finanzamtEdit", "Finanzamt Graz-Stadt");
        typeInto(d, "finanzamtNrEdit", "68");
        QTest::mouseClick(&child<QPushButton>(d, "speichernButton"), Qt::LeftButton);
    });
    WhenLoginShown login([](CLoginDlg& d) {
        EXPECT_EQ(child<QComboBox>(d, "mandantBox").itemText(0), "Neu GmbH");
        enterLogin(d, 0, "QEL", "");
    });
    MandantRecord record;
    EXPECT_EQ(DoLoginDlg("Tarvenza", "tzuser.mdb", &record), 1);
    EXPECT_TRUE(administration.ran());
    EXPECT_TRUE(login.ran());
    EXPECT_EQ(record.Id, 1);
    EXPECT_STREQ(record.Name1, "Neu GmbH");
    EXPECT_STREQ(record.Ort, "Graz");
    EXPECT_EQ(record.Finanzamtnummer, 68);
    EXPECT_STREQ(record.User, "QEL");
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Es wurde noch kein Mandant angelegt! Ein Mandant ist für den Ablauf des "
                                       "Programmes unbedingt erforderlich. Soll ein Mandant angelegt werden?\nBei "
                                       "\"Nein\" wird das Programm beendet\" "});
}

TEST_F(PelmoraTest, DoMandantenDlgRefreshesTheRecordOnlyFromTheCurrentClient) {
    seed();
    addClient("Bauer KG", "Wels");
    struct Case {
        const char* name;
        const char* chosen;
        bool save;
        const char* name1After;
    };
    const Case cases[] = {
        {"the current client saved", "Moser Bau GmbH, Linz", true, "Moser Bau AG"},
        {"another client saved", "Bauer KG, Wels", true, "Moser Bau AG"},
        {"cancelled", "Moser Bau AG, Linz", false, "Moser Bau AG"},
    };
    MandantRecord record;
    std::memset(&record, 0, sizeof record);
    record.Id = 1;
    std::strcpy(record.Name1, "Moser Bau GmbH");
    std::strcpy(record.User, "O'Neil");
    record.Steuernummer = 4711;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenShown<CMandantDlg> administration([&](CMandantDlg& d) {
            WhenShown<CAuswahl> picker([&](CAuswahl& p) {
                auto& list = child<QListWidget>(p, "mandantList");
                list.setCurrentItem(list.findItems(c.chosen, Qt::MatchExactly).value(0));
                QTest::mouseClick(&child<QPushButton>(p, "okButton"), Qt::LeftButton);
            });
            QTest::mouseClick(&child<QPushButton>(d, "auswahlButton"), Qt::LeftButton);
            typeInto(d, "name1Edit", QString(c.chosen).section(',', 0, 0).replace("GmbH", "AG"));
            typeInto(d, "finanzamtEdit", "Finanzamt Linz");
            if (c.save) QTest::mouseClick(&child<QPushButton>(d, "speichernButton"), Qt::LeftButton);
        });
        EXPECT_EQ(DoMandantenDlg("Tarvenza", "tzuser.mdb", &record), 1);
        EXPECT_TRUE(administration.ran());
        EXPECT_EQ(record.Id, 1);
        EXPECT_STREQ(record.Name1, c.name1After);
        EXPECT_STREQ(record.User, "O'Neil");
        EXPECT_STREQ(record.Finanzamt, "Finanzamt Linz");
        EXPECT_EQ(record.Steuernummer, 0);  // the row's
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(PelmoraTest, DoUserDlgKeepsTheUsersOfTheDatabaseInTheDataFolder) {
    seed();
    WhenShown<CUserDlg> administration([](CUserDlg& d) {
        activate(d);
        typeInto(d, "nameEdit", "Neu");
        typeInto(d, "newPasswordEdit", "Start1");
        QTest::mouseClick(&child<QPushButton>(d, "speichernButton"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(DoUserDlg("Tarvenza", "tzuser.mdb"), 1);
    EXPECT_TRUE(administration.ran());
    EXPECT_EQ(IsPassword("tzuser.mdb", "Neu", "Start1"), 1);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(PelmoraTest, IsPasswordAnswersOneOnlyForAUserWithExactlyThatPassword) {
    seed();
    struct Case {
        const char* file;
        const char* user;
        const char* password;
        int expected;
    };
    const Case cases[] = {
        {"tzuser.mdb", "QEL", "Geheim1", 1},
        {"tzuser.mdb", "qel", "Geheim1", 1},  // user names are found without regard to case
        {"tzuser.mdb", "QEL", "geheim1", 0},
        {"tzuser.mdb", "QEL", "", 0},
        {"tzuser.mdb", "O'Neil", "Kleeblatt", 1},
        {"tzuser.mdb", "Niemand", "", 0},
        {"tzuser.mdb", nullptr, nullptr, 0},
        {"fehlt/tzuser.mdb", "QEL", "", 0},  // a folder that does not exist
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_EQ(IsPassword(c.file, c.user, c.password), c.expected)
            << c.file << " " << (c.user ? c.user : "null") << " / " << (c.password ? c.password : "null");
    }
    EXPECT_EQ(GetMandant(0, 0), 1);
    EXPECT_EQ(SetProgPath("/opt/tarvenza"), 1);
}

TEST_F(PelmoraTest, TheSharedLibraryExportsItsInterfaceAndHidesTheRest) {
    const char* binDir = std::getenv("TARV_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    void* library = dlopen((fs::path(binDir) / "libpelmora.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"DoLoginDlg", "GetMandant", "DoUserDlg", "IsPassword", "DoMandantenDlg", "SetProgPath",
                             "SetDataPath", "SetDbPassword", "SetInitialPassword", "ReadChangeLogNote",
                             "KeepChangeLogNote"}) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    for (const char* hidden : {"_ZN10CRsMandant10CheckTableEv", "_ZN15PelmoraSettings8instanceEv",
                               "_ZN9CLoginDlg12OnInitDialogEv"}) {
        EXPECT_EQ(dlsym(library, hidden), nullptr) << hidden;
    }

    // The library works on its own: its settings are its own, not this test's.
    using SetText = void (*)(const char*);
    using Check = int (*)(const char*, const char*, const char*);
    auto setDataPath = reinterpret_cast<SetText>(dlsym(library, "SetDataPath"));
    auto setInitialPassword = reinterpret_cast<SetText>(dlsym(library, "SetInitialPassword"));
    auto isPassword = reinterpret_cast<Check>(dlsym(library, "IsPassword"));
    ASSERT_TRUE(setDataPath && setInitialPassword && isPassword);
    setDataPath(folder.path().c_str());
    setInitialPassword("Start1");
    EXPECT_EQ(isPassword("tzuser.mdb", "QEL", "Start1"), 1);
    EXPECT_EQ(isPassword("tzuser.mdb", "QEL", ""), 0);
    EXPECT_TRUE(fs::exists(folder / "tzuser.mdb"));
    setDataPath("");
    setInitialPassword("");
    dlclose(library);
}
