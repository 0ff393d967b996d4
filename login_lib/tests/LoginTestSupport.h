#pragma once

#include "login_lib/PasswordHash.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/WhenDialogShown.h"

#include <QDialog>
#include <QObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

class CLoginDlg;
class CRsMandant;

// A fresh administration database file in a temporary folder, the library's settings as at
// load, an empty program profile, and scripted message boxes. Every helper works through its
// own connection, as a second user of the file would.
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
    // The option "Datenpfad" as the program keeps it in its profile.
    void setProfileDataPath(const std::string& folder);

    // Users are hashed cheaply here: the tests judge the login, not the hash's cost.
    pelmora::QuickPasswordHashes quickHashes;
    TempFolder profileFolder;
    TempFolder folder;
    platform::ui::ScriptedMessages messages;
};

using platform::ui::testing::WhenDialogShown;

template <class Dialog>
class WhenShown : public WhenDialogShown {
public:
    explicit WhenShown(std::function<void(Dialog&)> action)
        : WhenDialogShown(Dialog::staticMetaObject,
                          [action = std::move(action)](QDialog& dialog) { action(static_cast<Dialog&>(dialog)); }) {}
};

using WhenLoginShown = WhenShown<CLoginDlg>;

// Makes a shown dialog the active window, so that the focus moves between its controls (and
// leaves them) as it does for a user.
void activate(QWidget& dialog);

// Clicks into the dialog's edit of that name, which takes the focus from where it was, and
// types the text over what the edit held; an empty text empties it.
void typeInto(QWidget& dialog, const char* edit, const QString& text);

// The dialog's child of that type and name; fails the test when there is none.
template <class Child>
Child& child(QWidget& dialog, const char* name) {
    Child* found = dialog.findChild<Child*>(name);
    if (!found) throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

// Drives a shown login dialog like a user: picks the client by position and the user by name,
// types the password and presses the button with the given object name.
void enterLogin(CLoginDlg& dialog, int clientIndex, const QString& user, const QString& password,
                const char* button = "okButton");
