#include "login_lib/tests/LoginTestSupport.h"

#include "login_lib/CLoginDlg.h"
#include "login_lib/CRsMandant.h"
#include "login_lib/CRsPassword.h"
#include "login_lib/PelmoraSettings.h"
#include "platform/dao/Database.h"
#include "platform/ui/Profile.h"
#include "shared/db/CDb.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

void openDb(CDb& db, const std::filesystem::path& file) {
    ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, file));
}

}  // namespace

AdminDbTest::AdminDbTest() {
    PelmoraSettings::instance().Reset();
    // The program's profile too starts empty, away from the user's.
    platform::ui::Profile::setStorageFolder(profileFolder.path());
}

void AdminDbTest::setProfileDataPath(const std::string& folder) {
    platform::ui::Profile profile("Orvelle", "Tarvenza");
    profile.writeString("Options", "Datenpfad", folder);
    profile.sync();
}

AdminDbTest::~AdminDbTest() { PelmoraSettings::instance().Reset(); }

void AdminDbTest::createTables() {
    CDb db;
    openDb(db, dbFile());
    CRsMandant clients(db);
    CRsPassword users(db);
    ASSERT_TRUE(clients.CheckTable());
    ASSERT_TRUE(users.CheckTable());
}

long AdminDbTest::addClient(const std::string& name1, const std::string& ort,
                            const std::function<void(CRsMandant&)>& more) {
    CDb db;
    openDb(db, dbFile());
    CRsMandant rs(db);
    EXPECT_TRUE(rs.CheckTable());
    EXPECT_TRUE(rs.OpenTable());
    rs.m_Name1 = name1;
    rs.m_Ort = ort;
    if (more) more(rs);
    EXPECT_TRUE(rs.AddRecord(true));
    return static_cast<long>(db.GetDatabase().lastInsertId());
}

void AdminDbTest::addUser(const std::string& user, const std::string& password) {
    CDb db;
    openDb(db, dbFile());
    CRsPassword rs(db);
    ASSERT_TRUE(rs.CheckTable());
    ASSERT_TRUE(rs.OpenTable());
    rs.m_User = user;
    ASSERT_TRUE(rs.SetPassword(password));
    ASSERT_TRUE(rs.AddRecord(true));
}

std::string AdminDbTest::storedPassword(const std::string& user) {
    CDb db;
    openDb(db, dbFile());
    platform::dao::Statement query = db.GetDatabase().prepare("SELECT [Password] FROM [Password] WHERE [User] = ?");
    query.bind(1, platform::dao::Value(user));
    return query.step() ? query.columnText(0) : std::string("<no row>");
}

void AdminDbTest::storeRawPassword(const std::string& user, const std::string& value) {
    CDb db;
    openDb(db, dbFile());
    platform::dao::Statement update = db.GetDatabase().prepare("UPDATE [Password] SET [Password] = ? WHERE [User] = ?");
    update.bind(1, platform::dao::Value(value));
    update.bind(2, platform::dao::Value(user));
    update.execute();
}

void AdminDbTest::execute(const std::string& sql) {
    CDb db;
    openDb(db, dbFile());
    db.GetDatabase().execute(sql);
}

void activate(QWidget& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
}

void typeInto(QWidget& dialog, const char* edit, const QString& text) {
    auto& field = child<QLineEdit>(dialog, edit);
    field.setFocus(Qt::MouseFocusReason);
    field.selectAll();
    if (text.isEmpty()) QTest::keyClick(&field, Qt::Key_Backspace);
    for (const QChar c : text) {
        // Key codes exist for ASCII only; an umlaut comes as the text of a key.
        if (c.unicode() < 128) {
            QTest::keyClick(&field, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void enterLogin(CLoginDlg& dialog, int clientIndex, const QString& user, const QString& password,
                const char* button) {
    auto* clients = dialog.findChild<QComboBox*>("mandantBox");
    auto* users = dialog.findChild<QComboBox*>("userBox");
    auto* edit = dialog.findChild<QLineEdit*>("passwordEdit");
    auto* pressed = dialog.findChild<QPushButton*>(button);
    ASSERT_TRUE(clients && users && edit && pressed);
    clients->setCurrentIndex(clientIndex);
    const int userIndex = users->findText(user);
    ASSERT_GE(userIndex, 0) << user.toStdString();
    users->setCurrentIndex(userIndex);
    edit->clear();
    QTest::keyClicks(edit, password);
    QTest::mouseClick(pressed, Qt::LeftButton);
}
