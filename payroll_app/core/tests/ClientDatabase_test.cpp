#include "payroll_app/core/ClientDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <stdlib.h>

#include <string>

#include "platform/testing/TempFolder.h"

namespace {

// The user's data folder points into a temporary folder; the program's names decide the
// sub-folder, as at start-up.
class ClientDatabaseTest : public ::testing::Test {
protected:
    ClientDatabaseTest() {
        QCoreApplication::setOrganizationName("Orvelle");
        QCoreApplication::setApplicationName("Tarvenza");
        const char* before = getenv("XDG_DATA_HOME");
        if (before != nullptr) savedDataHome = before;
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    }
    ~ClientDatabaseTest() override {
        if (savedDataHome.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    }

    TempFolder home;
    std::string savedDataHome;
};

}  // namespace

TEST_F(ClientDatabaseTest, TheDatabaseLiesInTheDataFolderUnderTheClientsNumber) {
    const std::string dataFolder = (home / "Orvelle/Tarvenza").string();
    struct Case {
        const char* name;
        std::string datenpfad;
        long mandant;
        std::string expected;
    };
    const Case cases[] = {
        {"empty option: the user's data folder, never the current one", "", 12, dataFolder + "/Tarv012.mdb"},
        {"folder without separator", "/srv/Lohn", 12, "/srv/Lohn/Tarv012.mdb"},
        {"folder with separator: no second one", "/srv/Lohn/", 12, "/srv/Lohn/Tarv012.mdb"},
        {"client over 999 with all its digits", "/srv/Lohn", 1234, "/srv/Lohn/Tarv1234.mdb"},
        {"client 7 padded to three digits", "/srv/Lohn/", 7, "/srv/Lohn/Tarv007.mdb"},
        {"empty option, client 1234", "", 1234, dataFolder + "/Tarv1234.mdb"},
        {"relative folder inside the data folder", "Mandanten", 12, dataFolder + "/Mandanten/Tarv012.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClientDatabasePath(c.datenpfad, c.mandant).string(), c.expected);
    }
}
