#include "payroll_app/shell/tests/AppTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <cstring>

#include "login_lib/CRsMandant.h"
#include "login_lib/CRsPassword.h"
#include "login_lib/PelmoraSettings.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "platform/ui/Profile.h"
#include "shared/db/CDb.h"

namespace fs = std::filesystem;

void EnterLogin(QDialog& login, const QString& client, const QString& user, const QString& password,
                const char* button) {
    auto* clients = login.findChild<QComboBox*>("mandantBox");
    auto* users = login.findChild<QComboBox*>("userBox");
    auto* edit = login.findChild<QLineEdit*>("passwordEdit");
    auto* pressed = login.findChild<QPushButton*>(button);
    ASSERT_TRUE(clients && users && edit && pressed);
    const int clientIndex = clients->findText(client);
    ASSERT_GE(clientIndex, 0) << client.toStdString();
    clients->setCurrentIndex(clientIndex);
    const int userIndex = users->findText(user);
    ASSERT_GE(userIndex, 0) << user.toStdString();
    users->setCurrentIndex(userIndex);
    edit->clear();
    QTest::keyClicks(edit, password);
    QTest::mouseClick(pressed, Qt::LeftButton);
}

// Closes every message box that shows and no test answers, and notes every box's text.
class StartUpTest::BoxCloser : public QObject {
public:
    explicit BoxCloser(std::vector<std::string>& texts) : m_texts(texts) { qApp->installEventFilter(this); }
    ~BoxCloser() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                m_texts.push_back(box->text().toStdString());
                if (!box->property(platform::ui::testing::kAnsweredByTest).toBool()) {
                    QMetaObject::invokeMethod(box, [box] { box->reject(); }, Qt::QueuedConnection);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<std::string>& m_texts;
};

StartUpTest::StartUpTest() : m_pBoxCloser(std::make_unique<BoxCloser>(unexpectedBoxes)) {
    platform::ui::Profile::setStorageFolder(profileFolder.path());
    WriteOption("Datenpfad", dataFolder.path().string());
    WriteOption("Datenbankkennwort", std::string(kDbPassword));
    app.SetProgramFile(BinFolder() / "tarvenza");
}

StartUpTest::~StartUpTest() {
    app.ExitInstance(0);
    app.CloseDatabase();
    g_IniFile = CIniFile();
    g_Calc = CTarvCalc(&g_CalcEnvironment);
    g_CalcJahr = CTarvCalc(&g_CalcEnvironment);
    std::memset(&g_CurrentMandant, 0, sizeof g_CurrentMandant);
    g_CurrentMandant.Id = -1;
    g_nCurrentMandant = 0;
    for (std::string* path : {&g_strHelpFile, &g_strVorlagenDir, &g_strExportDir, &g_strInfoHelpFile,
                              &g_strWorkspaceFile, &g_strTipsFile, &g_strHtmlDir, &g_strSepaDir}) {
        path->clear();
    }
    EXPECT_TRUE(unexpectedBoxes.empty()) << unexpectedBoxes.front();
}

fs::path StartUpTest::BinFolder() {
    const char* bin = std::getenv("TARV_BIN_DIR");
    return bin != nullptr ? fs::path(bin) : fs::path();
}

void StartUpTest::SeedAdministration() {
    AddClient(kMandant, "Moser Bau GmbH");
    PelmoraSettings& settings = PelmoraSettings::instance();
    settings.SetDbPassword(kDbPassword);
    CDb db;
    ASSERT_TRUE(settings.OpenDatabase(db, dataFolder / "tzuser.mdb"));
    CRsPassword users(db);
    ASSERT_TRUE(users.CheckTable());
    ASSERT_TRUE(users.OpenTable());
    users.m_User = kUser;
    ASSERT_TRUE(users.SetPassword(kPassword));
    ASSERT_TRUE(users.AddRecord(true));
    settings.Reset();
}

void StartUpTest::AddClient(long number, const std::string& name1) {
    PelmoraSettings& settings = PelmoraSettings::instance();
    settings.Reset();
    settings.SetDbPassword(kDbPassword);
    CDb db;
    ASSERT_TRUE(settings.OpenDatabase(db, dataFolder / "tzuser.mdb"));
    CRsMandant clients(db);
    ASSERT_TRUE(clients.CheckTable());
    ASSERT_TRUE(clients.OpenTable());
    clients.ResetFields();
    clients.m_Name1 = name1;
    ASSERT_TRUE(clients.AddRecord(true));
    platform::dao::Statement renumber = db.GetDatabase().prepare("UPDATE Mandanten SET Id = ? WHERE Id = ?");
    renumber.bind(1, platform::dao::Value(static_cast<std::int64_t>(number)));
    renumber.bind(2, platform::dao::Value(db.GetDatabase().lastInsertId()));
    renumber.execute();
    settings.Reset();
}

void StartUpTest::WriteOption(const std::string& key, int value) {
    platform::ui::Profile profile("Orvelle", "Tarvenza");
    profile.writeInt("Options", key, value);
    profile.sync();
}

void StartUpTest::WriteOption(const std::string& key, const std::string& value) {
    platform::ui::Profile profile("Orvelle", "Tarvenza");
    profile.writeString("Options", key, value);
    profile.sync();
}

int StartUpTest::ReadOption(const std::string& key, int fallback) {
    return platform::ui::Profile("Orvelle", "Tarvenza").readInt("Options", key, fallback);
}

bool StartUpTest::HasOption(const std::string& key) {
    return platform::ui::Profile("Orvelle", "Tarvenza").contains("Options", key);
}

bool StartUpTest::StartWithLogin(const QString& client) {
    WhenDialogShown login("CLoginDlg", [client](QDialog& dialog) { EnterLogin(dialog, client, kUser, kPassword); });
    const bool started = app.InitInstance();
    EXPECT_TRUE(login.ran());
    return started;
}

int StartUpTest::AddSvSymbolAsOtherUser(const std::string& text, double employee, double employer) {
    CDb other;
    other.SetPassword(kDbPassword);
    if (!other.Open(ClientDatabase())) return 0;
    CSVSymboleRs symbols;
    symbols.SetDatabase(other);
    int code = 0;
    if (symbols.OpenTable()) {
        symbols.ResetFields();
        symbols.Text = text;
        symbols.DNSV = symbols.DNSVSZ = employee;
        symbols.DGSV = symbols.DGSVSZ = employer;
        if (symbols.AddRecord(true)) code = 1000 + static_cast<int>(other.GetDatabase().lastInsertId());
        symbols.DoClose(true);
    }
    other.Close(true);
    return code;
}

bool StartUpTest::DeleteSvSymbolAsOtherUser(int code) {
    CDb other;
    other.SetPassword(kDbPassword);
    if (!other.Open(ClientDatabase())) return false;
    other.GetDatabase().execute("DELETE FROM SVSymbole WHERE Id = " + std::to_string(code - 1000));
    const bool deleted = other.GetDatabase().changes() == 1;
    return other.Close(true) && deleted;
}
