#pragma once

#include "login_lib/PasswordHash.h"
#include "platform/ui/testing/WhenDialogShown.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "payroll_app/shell/CTarvenzaApp.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"

using platform::ui::testing::WhenDialogShown;

// Picks the client and the user in the login dialog by name, types the password and presses OK
// (or the button of that name).
void EnterLogin(QDialog& login, const QString& client, const QString& user, const QString& password,
                const char* button = "okButton");

// The program run by the test: an empty profile and data folder of its own, the program folder
// of the built program, scripted message boxes and an administration database with one client.
// Message boxes of the login library (which carries its own message layer) are closed and
// recorded as unexpected. The program's globals are reset afterwards.
class StartUpTest : public ::testing::Test {
protected:
    static constexpr long kMandant = 12;
    static constexpr const char* kUser = "Huber";
    static constexpr const char* kPassword = "Klee-4";
    static constexpr const char* kDbPassword = "Ahorn-17";

    StartUpTest();
    ~StartUpTest() override;

    static std::filesystem::path BinFolder();
    // The administration database with the client kMandant "Moser Bau GmbH" and the user kUser.
    void SeedAdministration();
    void AddClient(long number, const std::string& name1);
    void WriteOption(const std::string& key, int value);
    void WriteOption(const std::string& key, const std::string& value);
    int ReadOption(const std::string& key, int fallback);
    bool HasOption(const std::string& key);
    // The start-up with the login answered by a user who logs in correctly for the client.
    bool StartWithLogin(const QString& client = "Moser Bau GmbH");
    std::filesystem::path ClientDatabase() const { return dataFolder / "Tarv012.mdb"; }
    // Another user, on a connection of his own to the client file, adds a client SV symbol with the
    // employee's and the employer's percentage on current pay and on special payments; its code,
    // 0 when that failed.
    int AddSvSymbolAsOtherUser(const std::string& text, double employee, double employer);
    // Another user deletes the client SV symbol of the code; false when that failed.
    bool DeleteSvSymbolAsOtherUser(int code);

    // Users are hashed cheaply here: the tests judge the program, not the hash's cost.
    pelmora::QuickPasswordHashes quickHashes;
    TempFolder profileFolder;
    TempFolder dataFolder;
    platform::ui::ScriptedMessages messages;
    std::vector<std::string> unexpectedBoxes;
    CTarvenzaApp app;

private:
    class BoxCloser;
    std::unique_ptr<BoxCloser> m_pBoxCloser;
};
