#pragma once

#include "platform/dao/tests/TempFolder.h"
#include "platform/ui/MessageBox.h"

#include <QObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

class CLoginDlg;
class CRsMandant;

// A fresh administration database file in a temporary folder, the library's settings as at
// load, and scripted message boxes. Every helper works through its own connection, as a second
// user of the file would.
class AdminDbTest : public ::testing::Test {
protected:
    AdminDbTest();
    ~AdminDbTest() override;

    std::filesystem::path dbFile() const { return folder / "tzuser.mdb"; }
    // Runs both tables' start-up checks: creates the file, the tables and the user "QEL".
    void createTables();
    // A new client; `more` fills further fields of the buffer. Returns its client number.
    long addClient(const std::string& name1, const std::string& ort,
                   const std::function<void(CRsMandant&)>& more = {});
    void addUser(const std::string& user, const std::string& password);
    // The Password column of the user's row as stored, and a raw replacement of it.
    std::string storedPassword(const std::string& user);
    void storeRawPassword(const std::string& user, const std::string& value);
    void execute(const std::string& sql);

    TempFolder folder;
    platform::ui::ScriptedMessages messages;
};

// Runs an action from inside the modal loop of the next login dialog that is shown, then
// cancels the dialog should it still be open, so that a failing test never hangs.
class WhenLoginShown : public QObject {
public:
    explicit WhenLoginShown(std::function<void(CLoginDlg&)> action);
    ~WhenLoginShown() override;
    bool ran() const { return m_bRan; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(CLoginDlg&)> m_Action;
    bool m_bPosted = false;
    bool m_bRan = false;
};

// Drives a shown login dialog like a user: picks the client by position and the user by name,
// types the password and presses the button with the given object name.
void enterLogin(CLoginDlg& dialog, int clientIndex, const QString& user, const QString& password,
                const char* button = "okButton");
