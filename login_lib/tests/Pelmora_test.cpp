#include "login_lib/Pelmora.h"

#include "login_lib/CLoginDlg.h"
#include "login_lib/CRsMandant.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/tests/LoginTestSupport.h"
#include "platform/text/CodePage.h"

#include <QStandardPaths>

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
    TempFolder other;
    const fs::path appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    struct Case {
        const char* name;
        std::string dataPath;
        std::string file;
        fs::path expected;
    };
    const Case cases[] = {
        {"the setting", folder.path().string(), "tzuser.mdb", folder / "tzuser.mdb"},
        {"empty setting: the program's data folder", "", "tzuser.mdb", appData / "tzuser.mdb"},
        {"a full path stays", folder.path().string(), (other / "eigen.mdb").string(), other / "eigen.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDataPath(c.dataPath.c_str());
        EXPECT_EQ(IsPassword(c.file.c_str(), "QEL", ""), 1);
        EXPECT_TRUE(fs::exists(c.expected));
        EXPECT_FALSE(fs::exists(fs::current_path() / fs::path(c.file).filename()));
    }
    fs::remove(appData / "tzuser.mdb");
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
                             "SetDataPath", "SetDbPassword", "SetInitialPassword"}) {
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
