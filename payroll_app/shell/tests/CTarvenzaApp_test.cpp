/*
 * Runs the program's start-up, client change and exit as a user would meet them, and checks what
 * is left in the globals, in the files on disk and on the screen. A test seeds the administration
 * and writes its options first, because the start-up reads them. It then drives the login dialog
 * and compares g_Db, g_IniFile, the record sets and the collected messages with what it expects.
 * These globals are shared by every application object made here, so a test that starts more than
 * once calls ExitInstance before the next start.
 */
#include "payroll_app/shell/CTarvenzaApp.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ClientFileUpgrade.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/ui/BenefitDialogs.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CNewsDlg.h"
#include "payroll_app/shell/CTarvFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/AppTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/testing/LockingProcess.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/ProgramFolders.h"
#include "platform/ui/Profile.h"

namespace fs = std::filesystem;

namespace {

// The order counts: TablesOf reports in it, and the test of the failed check expects exactly the
// four names before Hinzurechnung. A new entry has to go where the start-up checks that table.
const char* const kTables[] = {"Abfertigung", "Adressen", "Berechnungsbasis", "Berechnungsergebnis", "Hinzurechnung",
                               "Postleitzahlen", "Texte", "SVSymbole", "Aufrollung"};

// Looks through a connection of its own, so it tells what is really in the file and not what the
// program believes. Tables not listed in kTables don't show up: an empty result means none of the
// listed ones, not an empty file.
std::vector<std::string> TablesOf(const fs::path& file, const std::string& key) {
    platform::dao::Database db;
    db.open(file, key);
    std::vector<std::string> present;
    for (const char* table : kTables) {
        if (db.hasTable(table)) present.push_back(table);
    }
    return present;
}

// Points at the program's global record sets and owns nothing. The tests use the list both ways,
// all open after a good start and all closed after a refused one, so a set missing here is checked
// in neither.
std::vector<const CRs*> ProgramRecordSets() {
    return {&g_AdrRs, &g_AbfRs, &g_AbrRs, &g_AufRs, &g_ErgRs, &g_PlzRs, &g_TextRs, &g_LstRs, &g_SVSymboleRs};
}

// Tells a wrong password from a right one by whether the file can be read. Only a DatabaseError
// counts as "does not open"; another exception goes on to the test.
bool OpensWith(const fs::path& file, const std::string& key) {
    try {
        platform::dao::Database db;
        db.open(file, key);
        // SQLite puts off reading a file until it needs it, so a wrong key can get past the
        // opening. This query forces a read and brings the error out.
        db.execute("SELECT count(*) FROM sqlite_master");
        return true;
    } catch (const platform::dao::DatabaseError&) {
        return false;
    }
}

}  // namespace

TEST_F(StartUpTest, ALoginCreatesTheClientsDatabaseEncryptedWithItsTablesAndShowsTheMainWindow) {
    SeedAdministration();
    // A client's own option carries the client's number at the end of its name: "Überteiler" for
    // client 12 is "Überteiler12". The value comes back as m_nUeberteiler below.
    WriteOption("Überteiler12", 150);
    WriteOption("StartUp", 1);

    ASSERT_TRUE(StartWithLogin());
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(g_nCurrentMandant, kMandant);
    EXPECT_STREQ(g_CurrentMandant.Name1, "Moser Bau GmbH");
    EXPECT_STREQ(g_CurrentMandant.User, kUser);
    EXPECT_EQ(g_IniFile.m_nUeberteiler, 150);  // the client's own settings

    // The database of client 12 in the data folder, under the configured password only.
    ASSERT_TRUE(fs::exists(ClientDatabase()));
    // An unencrypted SQLite file begins with these 15 characters and a zero byte, which is why 15
    // are compared. Finding them would mean that the file was written in plain form.
    EXPECT_NE(TempFolder::read(ClientDatabase()).substr(0, 15), "SQLite format 3");
    EXPECT_FALSE(OpensWith(ClientDatabase(), kDefaultDbPassword));
    EXPECT_TRUE(OpensWith(ClientDatabase(), kDbPassword));
    EXPECT_EQ(TablesOf(ClientDatabase(), kDbPassword),
              std::vector<std::string>(std::begin(kTables), std::end(kTables)));
    // Kinder isn't in kTables, so the comparison above says nothing about it; it is asked for
    // separately, through the program's open connection.
    EXPECT_TRUE(g_Db.GetDatabase().hasTable("Kinder"));
    // A new file can be closed month by month from its first day, no month closed yet.
    EXPECT_TRUE(g_Db.GetDatabase().hasTable(closed_months::kTableName));
    EXPECT_FALSE(closed_months::IsClosed(g_Db.GetDatabase(), 2018, 3));
    EXPECT_EQ(ReadClientFileVersion(g_Db.GetDatabase()), ProgramClientFileVersion());
    EXPECT_TRUE(g_Db.IsOpen());
    for (const CRs* rs : ProgramRecordSets()) EXPECT_TRUE(rs->IsOpen()) << rs->GetTableName();
    // The postcode set is open sorted by country and town, not in the order its rows were made.
    std::vector<std::string> towns;
    // A step forward needs both calls: DoMoveNext goes to the next row and Exchange reads it into
    // the members, from which Ort is taken. The && keeps Exchange from running when there is no
    // further row.
    for (bool row = g_PlzRs.MoveFirstRecord(true); row;
         row = g_PlzRs.DoMoveNext(true) && g_PlzRs.Exchange(CPlzRs::kRead)) {
        towns.push_back(g_PlzRs.Ort);
    }
    EXPECT_EQ(towns, (std::vector<std::string>{"Bregenz", "Eisenstadt", "Graz", "Innsbruck", "Klagenfurt", "Linz",
                                               "Salzburg", "St.Pölten", "Wien"}));

    const std::string bin = BinFolder().string();
    // The values are references to the globals, so the table shows them as the start-up left them,
    // without copies.
    const struct {
        const char* name;
        const std::string& value;
        std::string expected;
    } paths[] = {
        {"help file", g_strHelpFile, bin + "/Tarvenz.chm"},
        {"report projects", g_strVorlagenDir, bin + "/vorlagen"},
        {"export folder", g_strExportDir, bin + "/export"},
        {"info help", g_strInfoHelpFile, bin + "/Tzinfo.chm"},
        {"workspace", g_strWorkspaceFile, bin + "/Tarvenza.wsp"},
        {"tips", g_strTipsFile, bin + "/Param/Tips.txt"},
        {"html", g_strHtmlDir, bin + "/html"},
        {"bank file schema", g_strSepaDir, bin + "/sepa"},
    };
    for (const auto& path : paths) EXPECT_EQ(path.value, path.expected) << path.name;

    CMainFrame* frame = app.GetMainWnd();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle().toStdString(), "Tarvenza - Moser Bau GmbH");

    // The exit closes the database and stores the settings under the client's number.
    g_IniFile.m_nUBahn = 1;
    // ExitInstance hands back the code it was given, here 0. The main window is gone and the
    // database closed when it returns.
    EXPECT_EQ(app.ExitInstance(0), 0);
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    EXPECT_FALSE(g_Db.IsOpen());
    // The default of -1 differs from the stored 1, so an option that was not written cannot pass
    // for a stored one.
    EXPECT_EQ(ReadOption("UBahn12", -1), 1);
}

TEST_F(StartUpTest, AFailedHinzurechnungCheckEndsTheStartUpBeforeTheLaterTables) {
    SeedAdministration();
    {
        // A client database in which the table Hinzurechnung cannot be made: a view holds its name.
        platform::dao::Database db;
        db.create(ClientDatabase(), kDbPassword);
        // Tables and views share one set of names in SQLite, so no table Hinzurechnung can be
        // created while this view exists. That makes the check fail at a known place in the middle
        // of the list.
        db.execute("CREATE VIEW Hinzurechnung AS SELECT 1 AS Id");
    }
    EXPECT_FALSE(StartWithLogin());
    ASSERT_FALSE(messages.texts().empty());
    // Only the last message is compared, as the failed check may report its own reason before it.
    EXPECT_EQ(messages.texts().back(), "Datenbank konnte nicht geprüft werden\nProgramm wird beendet");
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    // The tables before it were checked (and so made); none after it was checked, none opened.
    EXPECT_EQ(TablesOf(ClientDatabase(), kDbPassword),
              (std::vector<std::string>{"Abfertigung", "Adressen", "Berechnungsbasis", "Berechnungsergebnis"}));
    for (const CRs* rs : ProgramRecordSets()) EXPECT_FALSE(rs->IsOpen()) << rs->GetTableName();
}

TEST_F(StartUpTest, AClientFileOfANewerProgramIsRefusedWithTheReasonAndLeftAsItWas) {
    SeedAdministration();
    // One above the program's own version is the smallest number that has to be refused, so the
    // test also catches a comparison that is off by one.
    const int newer = ProgramClientFileVersion() + 1;
    {
        platform::dao::Database db;
        db.create(ClientDatabase(), kDbPassword);
        // The version of a client file stands in SQLite's user_version, a number in the file's
        // header. No table is needed to set it.
        db.execute("PRAGMA user_version = " + std::to_string(newer));
        // Closed before the bytes are read below, so that the copy kept for comparison is the
        // finished file.
        db.close();
    }
    const std::string before = TempFolder::read(ClientDatabase());
    EXPECT_FALSE(StartWithLogin());
    // The whole list is compared: first the reason with both version numbers, then the general
    // message that ends the start-up, and nothing else.
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{NewerClientFileText("Tarv012.mdb", newer, ProgramClientFileVersion()),
                                        "Datenbank konnte nicht geprüft werden\nProgramm wird beendet"}));
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    EXPECT_FALSE(g_Db.IsOpen());
    for (const CRs* rs : ProgramRecordSets()) EXPECT_FALSE(rs->IsOpen()) << rs->GetTableName();
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both binary files into the log on
    // a failure.
    EXPECT_TRUE(TempFolder::read(ClientDatabase()) == before);
    EXPECT_EQ(TablesOf(ClientDatabase(), kDbPassword), std::vector<std::string>{});
}

// A client file of an earlier program opens with a bar of its own for the months it completes:
// the clerk sees it while they are done, it is gone once the start-up is through, and every
// month then keeps its results.
TEST_F(StartUpTest, AClientFileOfAnEarlierProgramShowsABarWhileItsMonthsAreCompleted) {
    SeedAdministration();
    const char* source = std::getenv("TARV_SOURCE_DIR");
    // The test needs TARV_SOURCE_DIR to name the root of the source tree. It stops here without
    // it, since a path cannot be built from a null pointer.
    ASSERT_NE(source, nullptr);
    // Works on a copy, so the completion of the months doesn't change the fixture. copy_file
    // throws if the target exists, so no client database may have been made before this point.
    fs::copy_file(fs::path(source) / "payroll_app/payroll_input/tests/fixtures/Tarv012-2026-12.mdb", ClientDatabase());

    // Every dialog shown, with its title and its status text as the bar last shows it.
    class Seen : public QObject {
    public:
        std::vector<QString> titles;
        // A QPointer turns null when its dialog is destroyed, so the check after the start-up can
        // ask about the bar whether it was deleted or just hidden.
        QPointer<QDialog> bar;
        QString lastStatus;

    protected:
        // Installed on the application, this sees the events of all its objects before they do.
        // The status is read again at every event of the bar, so the text left at the end is the
        // one from its last event.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && dialog->isWindow()) {
                // Counts each showing, not each dialog: a bar hidden and shown again would appear
                // twice in the list and fail the count of 1.
                if (event->type() == QEvent::Show) titles.push_back(dialog->windowTitle());
                if (dialog->windowTitle() == QStringLiteral("Tarvenza - Umstellung")) {
                    bar = dialog;
                    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                        if (label->text().startsWith(QStringLiteral("Abrechnungen"))) lastStatus = label->text();
                    }
                }
            }
            // Passes the event on unhandled, so watching doesn't change how the dialogs behave.
            return QObject::eventFilter(watched, event);
        }
    } seen;
    // Has to be in place before the start, because the bar comes and goes within that one call.
    qApp->installEventFilter(&seen);
    ASSERT_TRUE(StartWithLogin());
    qApp->removeEventFilter(&seen);
    EXPECT_EQ(std::count(seen.titles.begin(), seen.titles.end(), QStringLiteral("Tarvenza - Umstellung")), 1)
        << "one bar for the completion";
    EXPECT_TRUE(seen.bar.isNull() || !seen.bar->isVisible()) << "gone once the months are done";
    platform::dao::Database& db = g_Db.GetDatabase();
    // "IS NOT NULL" gives 1 or 0 per row, and TOTAL adds these up as a floating-point number,
    // which is why the second column is read as a double. With 12 rows that all have results the
    // columns are 12 and 12.0.
    platform::dao::Statement count = db.prepare(
        "SELECT COUNT(*), TOTAL(Ergebnisse IS NOT NULL) FROM Berechnungsergebnis");
    ASSERT_TRUE(count.step());
    // Without any row the comparison below would hold as 0 = 0 and prove nothing.
    ASSERT_GT(count.columnInt64(0), 0);
    EXPECT_EQ(count.columnDouble(1), static_cast<double>(count.columnInt64(0))) << "every month keeps its results";
    const QString all = QString::number(count.columnInt64(0));
    // arg() replaces every %1 at once, so 12 months give "12 von 12": the bar was seen at its full
    // count and not just on the way there.
    EXPECT_EQ(seen.lastStatus, QStringLiteral("Abrechnungen werden umgestellt: %1 von %1").arg(all));
}

// While the program opens a client file with nothing left to complete, another user stores at
// once between every two of its steps, the check for months left to complete among them: no step
// leaves the file held. Before, the first start completes the months of the earlier program.
TEST_F(StartUpTest, AnotherUserStoresAtOnceBetweenEveryStepOfTheOpen) {
    SeedAdministration();
    const char* source = std::getenv("TARV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    fs::copy_file(fs::path(source) / "payroll_app/payroll_input/tests/fixtures/Tarv012-2026-12.mdb", ClientDatabase());
    ASSERT_TRUE(StartWithLogin());
    // Ends the first run completely, so that the file is completed and closed before the run that
    // is measured.
    app.ExitInstance(0);

    std::vector<std::string> steps, refused;
    int stored = 0;
    // The hook runs inside the start-up, at the point between two steps, with the status text of
    // the step. A lock still held by the program at that moment meets the insert below.
    app.SetOpenStepHook([&](const std::string& status) {
        steps.push_back(status);
        try {
            platform::dao::Database other;
            other.open(ClientDatabase(), kDbPassword);
            // Without a waiting time a held file makes the insert fail at once. With one, a short
            // lock would be waited out and go unnoticed.
            other.setBusyTimeout(std::chrono::milliseconds(0));
            platform::dao::Statement add = other.prepare("INSERT INTO Texte (Art, Text) VALUES (?, ?)");
            // Art 99 marks the rows of this test, so that they can be counted apart from other
            // texts at the end.
            add.bind(1, platform::dao::Value(std::int64_t{99}));
            add.bind(2, platform::dao::Value("Schritt " + std::to_string(steps.size())));
            add.execute();
            // Reached only if the insert went through; a refused one goes into the list together
            // with the step that held the file.
            ++stored;
        } catch (const platform::dao::DatabaseError& error) {
            refused.push_back(status + ": " + error.description());
        }
    });
    ASSERT_TRUE(StartWithLogin());
    // The hook refers to local variables of this test, so it is taken off before they go out of
    // scope.
    app.SetOpenStepHook({});
    EXPECT_EQ(refused, std::vector<std::string>{});
    // Shows that the check for months left to complete was among the steps. Otherwise the test
    // could pass without having tried it.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Überprüfe: Monatseingaben"), steps.end());
    EXPECT_EQ(stored, static_cast<int>(steps.size()));
    // Counted through the program's own connection: the rows of the other user are there for it as
    // well, one for each successful insert.
    platform::dao::Statement count = g_Db.GetDatabase().prepare("SELECT COUNT(*) FROM Texte WHERE Art = 99");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt64(0), stored);
}

// On a 1024x768 screen the main window, wherever the last session left it (on this screen partly
// beyond its edge, or on a larger screen larger than this one), and the calculation window centred
// on it both lie inside the screen's available area: the amounts column and the close box can be
// reached.
TEST_F(StartUpTest, EveryWindowTheProgramPlacesLiesInsideTheScreen) {
    SeedAdministration();
    // With 0 the calculation window opens at the start, which this test needs in order to measure
    // it.
    WriteOption("StartUp", 0);
    const struct {
        const char* name;
        QRect left;  // the main window as the last session left it; empty: never placed
    } cases[] = {
        {"never placed", QRect()},
        {"placed partly beyond the screen's edge", QRect(300, 250, 1024, 720)},
        {"placed on a larger screen", QRect(100, 80, 1600, 1100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string placement;
        // A default QRect has no width or height and so counts as empty. The second case reaches
        // from x 300 over 1024 pixels to 1324 and from y 250 over 720 to 970, beyond 1024x768 on
        // both sides.
        if (!c.left.isEmpty()) {
            QWidget placed;
            placed.setGeometry(c.left);
            // The placement is made by Qt's own saveGeometry and kept as Base64 text, since the
            // raw bytes don't fit a text entry.
            placement = placed.saveGeometry().toBase64().toStdString();
        }
        // Written in every round, also for the window that was never placed, so that no round
        // starts with the placement of the one before.
        platform::ui::Profile::application().writeString("CommandBars", "Placement", placement);
        ASSERT_TRUE(StartWithLogin());
        CMainFrame* frame = app.GetMainWnd();
        ASSERT_NE(frame->GetCalcWindow(), nullptr);
        ASSERT_TRUE(frame->GetCalcWindow()->isVisible());
        const QRect room = frame->screen()->availableGeometry();
        // Makes sure the test really runs on the small screen; on a larger one the checks below
        // would say little.
        EXPECT_EQ(room, QRect(0, 0, 1024, 768));
        const auto describe = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                   std::to_string(r.height());
        };
        // frameGeometry takes in the title bar and the borders, so the close box is covered too;
        // geometry() would leave them out.
        EXPECT_TRUE(room.contains(frame->frameGeometry())) << "main window " << describe(frame->frameGeometry());
        EXPECT_TRUE(room.contains(frame->GetCalcWindow()->frameGeometry()))
            << "calculation window " << describe(frame->GetCalcWindow()->frameGeometry());
        app.ExitInstance(0);
    }
}

TEST_F(StartUpTest, TheStartUpOptionDecidesWhetherTheCalculationWindowOpens) {
    SeedAdministration();
    const struct {
        // Of these four values the even ones open the calculation window and the odd ones leave it
        // closed.
        int startUp;
        bool calcWindow;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startUp);
        WriteOption("StartUp", c.startUp);
        ASSERT_TRUE(StartWithLogin());
        const CTarvFrame* calcWindow = app.GetMainWnd()->GetCalcWindow();
        // A window that was not created and one that is merely hidden both count as not open.
        EXPECT_EQ(calcWindow != nullptr && calcWindow->isVisible(), c.calcWindow);
        app.ExitInstance(0);
    }
}

// The main window closed while the calculation window is shown, by "Beenden" or by the window's
// close box: the program's loop ends, no window is left and the exit closes the database and
// stores the settings.
TEST_F(StartUpTest, ClosingTheMainWindowEndsTheProgramWhateverWindowsAreOpen) {
    SeedAdministration();
    WriteOption("StartUp", 0);
    const struct {
        const char* name;
        void (*close)(CMainFrame&);
        // Each way of closing stores a different number, so the second round cannot pass on the
        // value left by the first.
        int uBahn;
    } cases[] = {
        {"Beenden", [](CMainFrame& frame) { frame.GetCommand(cmd::Exit)->trigger(); }, 1},
        {"close box", [](CMainFrame& frame) { frame.windowHandle()->close(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartWithLogin());
        CMainFrame* frame = app.GetMainWnd();
        ASSERT_NE(frame->GetCalcWindow(), nullptr);
        ASSERT_TRUE(frame->GetCalcWindow()->isVisible());
        g_IniFile.m_nUBahn = c.uBahn;
        // The timer fires only once the loop runs, so the window is closed from inside exec(), as
        // by a user. With the frame as context the call is dropped if the frame is gone by then.
        QTimer::singleShot(0, frame, [frame, close = c.close] { close(*frame); });
        // Only a guard against a program that never ends.
        QTimer hang;
        hang.setSingleShot(true);
        // Code 99 instead of 0 makes the check after the loop fail, so a program that hangs ends
        // as a failed test after 60 seconds.
        QObject::connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        hang.start(60000);
        const int code = QApplication::exec();
        EXPECT_EQ(code, 0) << "the program did not end";
        // Hidden top-level widgets may still exist at this point; only a visible one counts as
        // left.
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(window->isVisible()) << window->metaObject()->className() << " is left";
        }
        EXPECT_EQ(app.ExitInstance(code), code);
        EXPECT_FALSE(g_Db.IsOpen());
        EXPECT_EQ(ReadOption("UBahn12", -1), c.uBahn);
        EXPECT_TRUE(messages.texts().empty());
    }
}

TEST_F(StartUpTest, ACancelledLoginEndsTheStartUpWithoutTouchingDatabaseOrSettings) {
    SeedAdministration();
    // Set up before InitInstance, which doesn't return until the login is over. The dialog is
    // filled in and then left by its cancel button.
    WhenDialogShown login("CLoginDlg", [](QDialog& dialog) { EnterLogin(dialog, "Moser Bau GmbH", kUser, "", "cancelButton"); });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(login.ran());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Login konnte nicht durchgeführt werden"});
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    EXPECT_FALSE(fs::exists(ClientDatabase()));

    app.ExitInstance(1);
    // Neither option is written earlier in this test, unlike in most others, so finding one here
    // would mean that the exit stored settings although no client was opened.
    EXPECT_FALSE(HasOption("StartUp"));
    EXPECT_FALSE(HasOption("UBahn"));
}

TEST_F(StartUpTest, AMissingLibraryShowsItsMessageAndOnlyTheLoginLibraryMayBeMissing) {
    SeedAdministration();
    const struct {
        const char* missing;
        const char* message;
        // Without libpelmora.so the program reports the message and starts all the same; the other
        // three end the start-up.
        bool started;
    } cases[] = {
        {"libpelmora.so", "pelmora.dll konnte nicht geladen werden", true},
        {"libdorvani.so", "dorvani.dll konnte nicht geladen werden", false},
        {"libranvold.so", "ranvold.dll konnte nicht geladen werden", false},
        {"libquembra.so", "quembra.dll konnte nicht geladen werden", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        TempFolder program;
        for (const char* library : {"libpelmora.so", "libdorvani.so", "libranvold.so", "libquembra.so"}) {
            // Links every library but the missing one into a new folder, so the program's real
            // folder stays untouched and each case lacks exactly one.
            if (std::string(library) != c.missing) fs::create_symlink(BinFolder() / library, program / library);
        }
        messages.clear();
        // An application of its own for each case, as the program file decides where libraries are
        // looked for and has to be set before InitInstance.
        CTarvenzaApp other;
        other.SetProgramFile(program / "tarvenza");
        WhenDialogShown login("CLoginDlg",
                              [](QDialog& dialog) { EnterLogin(dialog, "Moser Bau GmbH", kUser, kPassword); });
        EXPECT_EQ(other.InitInstance(), c.started);
        // The login appears only when the start goes through, so a library that is required is
        // missed before the user is asked for anything.
        EXPECT_EQ(login.ran(), c.started);
        ASSERT_FALSE(messages.texts().empty());
        EXPECT_EQ(messages.texts().front(), c.message);
        EXPECT_EQ(messages.texts().size(), 1u);
        EXPECT_EQ(other.GetMainWnd() != nullptr, c.started);
        other.ExitInstance(0);
    }
}

// Installed, the program lies in <prefix>/bin, its libraries in lib/<triplet>/tarvenza and its
// data in share/tarvenza: the start-up loads the libraries and points every path there.
TEST_F(StartUpTest, TheInstalledProgramFindsItsLibrariesAndDataUnderItsPrefix) {
    SeedAdministration();
    const platform::ui::InstalledLayout layout = platform::ui::installedLayout();
    TempFolder prefix;
    const fs::path bin = prefix / "bin";
    // The layout's folders are relative to bin. lexically_normal folds the way up, so
    // <prefix>/bin/../share/tarvenza becomes <prefix>/share/tarvenza and matches the program's
    // paths as text.
    const fs::path data = (bin / layout.data).lexically_normal();
    const fs::path libraries = (bin / layout.libraries).lexically_normal();
    fs::create_directories(bin);
    fs::create_directories(data);
    fs::create_directories(libraries);
    for (const char* library : {"libpelmora.so", "libdorvani.so", "libranvold.so", "libquembra.so"}) {
        fs::create_symlink(BinFolder() / library, libraries / library);
    }
    // Only these three folders are linked. The help file and the sepa folder don't exist under the
    // prefix; their paths are compared as text.
    for (const char* folder : {"Param", "vorlagen", "export"}) fs::create_directory_symlink(BinFolder() / folder, data / folder);

    CTarvenzaApp installed;
    installed.SetProgramFile(bin / "tarvenza");
    WhenDialogShown login("CLoginDlg", [](QDialog& dialog) { EnterLogin(dialog, "Moser Bau GmbH", kUser, kPassword); });
    ASSERT_TRUE(installed.InitInstance());
    EXPECT_TRUE(messages.texts().empty());
    const std::string folder = data.string();
    // Holds copies and not references as in the first test, because string() on the news file
    // returns a temporary.
    const struct {
        const char* name;
        std::string value;
        std::string expected;
    } paths[] = {
        {"program data", installed.GetProgPath(), folder},
        {"help file", g_strHelpFile, folder + "/Tarvenz.chm"},
        {"report projects", g_strVorlagenDir, folder + "/vorlagen"},
        {"export folder", g_strExportDir, folder + "/export"},
        {"bank file schema", g_strSepaDir, folder + "/sepa"},
        {"tips", g_strTipsFile, folder + "/Param/Tips.txt"},
        {"news", installed.GetNewsFile().string(), folder + "/Param/news.txt"},
    };
    for (const auto& path : paths) EXPECT_EQ(path.value, path.expected) << path.name;
    installed.ExitInstance(0);
}

TEST_F(StartUpTest, AChangeOfClientStoresTheOldSettingsAndOpensTheOtherDatabase) {
    SeedAdministration();
    AddClient(34, "Aigner Transporte KG");
    WriteOption("StartUp", 1);
    // Stored before the start for client 34, so the 1 found in m_nUBahn after the change can only
    // have come from that client's settings.
    WriteOption("UBahn34", 1);
    ASSERT_TRUE(StartWithLogin());
    // Changed in memory only. Finding 160 under client 12 afterwards shows that the change of
    // client stored it, with no exit in between.
    g_IniFile.m_nUeberteiler = 160;

    // Has to wait for the dialog before the command is triggered, since the command opens the
    // login and returns after it.
    WhenDialogShown login("CLoginDlg", [](QDialog& dialog) {
        EnterLogin(dialog, "Aigner Transporte KG", kUser, kPassword);
    });
    app.GetMainWnd()->GetCommand(cmd::Mandantenwechsel)->trigger();
    EXPECT_TRUE(login.ran());
    EXPECT_EQ(g_nCurrentMandant, 34);
    EXPECT_STREQ(g_CurrentMandant.Name1, "Aigner Transporte KG");
    EXPECT_EQ(ReadOption("Überteiler12", -1), 160);
    EXPECT_EQ(g_IniFile.m_nUBahn, 1);
    // The client's number is filled up to three digits in the file name: 34 gives Tarv034.mdb, as
    // 12 gives Tarv012.mdb.
    EXPECT_EQ(g_Db.GetDbFile(), dataFolder / "Tarv034.mdb");
    EXPECT_EQ(TablesOf(dataFolder / "Tarv034.mdb", kDbPassword),
              std::vector<std::string>(std::begin(kTables), std::end(kTables)));
    for (const CRs* rs : ProgramRecordSets()) EXPECT_TRUE(rs->IsOpen()) << rs->GetTableName();
    EXPECT_TRUE(messages.texts().empty());
}

// A client that another program is deleting at this moment does not open, and no file is made
// for him.
TEST_F(StartUpTest, AClientBeingDeletedByAnotherProgramDoesNotOpen) {
    SeedAdministration();
    WriteOption("StartUp", 1);
    LockingProcess deleting(ClientDatabase(), true);
    // If the other process had not got the lock, a refused start would prove nothing about it.
    ASSERT_EQ(deleting.taken, platform::ui::CompanionLock::Taken::Held);
    EXPECT_FALSE(StartWithLogin());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Datenbank konnte nicht geprüft werden\nProgramm wird beendet"});
    EXPECT_FALSE(std::filesystem::exists(ClientDatabase()));
}

// While the program has a client open, another program cannot take the client's file for a
// delete; the program lets go of it when it changes to another client and at its end.
TEST_F(StartUpTest, TheOpenClientsFileIsHeldAgainstADeleteUntilTheProgramLetsGo) {
    using Taken = platform::ui::CompanionLock::Taken;
    // The locking process is a temporary that ends with the call, so a lock it gets is given back
    // before the next step. Kept longer, the one on client 34 would block the change below.
    const auto deleteTakes = [](const std::filesystem::path& file) { return LockingProcess(file, true).taken; };
    SeedAdministration();
    AddClient(34, "Aigner Transporte KG");
    WriteOption("StartUp", 1);
    ASSERT_TRUE(StartWithLogin());
    EXPECT_EQ(deleteTakes(ClientDatabase()), Taken::InUse);
    // Client 34 isn't open yet, so its file can be taken. After the change the two answers are the
    // other way round.
    EXPECT_EQ(deleteTakes(dataFolder / "Tarv034.mdb"), Taken::Held);

    WhenDialogShown login("CLoginDlg", [](QDialog& dialog) {
        EnterLogin(dialog, "Aigner Transporte KG", kUser, kPassword);
    });
    app.GetMainWnd()->GetCommand(cmd::Mandantenwechsel)->trigger();
    ASSERT_TRUE(login.ran());
    EXPECT_EQ(deleteTakes(ClientDatabase()), Taken::Held);
    EXPECT_EQ(deleteTakes(dataFolder / "Tarv034.mdb"), Taken::InUse);

    app.ExitInstance(0);
    EXPECT_EQ(deleteTakes(dataFolder / "Tarv034.mdb"), Taken::Held);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(StartUpTest, TheNewsAndAboutCommandsOpenTheirDialogs) {
    SeedAdministration();
    WriteOption("StartUp", 1);
    ASSERT_TRUE(StartWithLogin());
    CMainFrame* frame = app.GetMainWnd();

    QString news;
    // The text is copied while the dialog is open, as it may be gone once the command returns. The
    // cast relies on the class name given to WhenDialogShown.
    WhenDialogShown newsShown("CNewsDlg", [&news](QDialog& dialog) { news = static_cast<CNewsDlg&>(dialog).text(); });
    frame->GetCommand(cmd::News)->trigger();
    EXPECT_TRUE(newsShown.ran());
    EXPECT_TRUE(news.startsWith(QStringLiteral("Tarvenza 2026.12"))) << news.toStdString();

    QString version;
    WhenDialogShown aboutShown("CAboutDlg", [&version](QDialog& dialog) {
        // Found by its object name, so a renamed label has to be renamed here too.
        version = dialog.findChild<QLabel*>("versionText")->text();
    });
    frame->GetCommand(cmd::About)->trigger();
    EXPECT_TRUE(aboutShown.ran());
    EXPECT_EQ(version.toStdString(), "2026.12");
}

TEST_F(StartUpTest, TheLinkedBenefitsLibraryEnablesItsBenefitCommands) {
    SeedAdministration();
    WriteOption("StartUp", 1);
    // Begins with an empty set of dialog functions, so that the commands owe their state to the
    // registration that follows. The object lives to the end of the test.
    const ScopedBenefitDialogs restore{BenefitDialogFunctions{}};
    RegisterLibraryBenefitDialogs();
    ASSERT_TRUE(StartWithLogin());
    CMainFrame* frame = app.GetMainWnd();
    // Brings the state of the commands up to date before it is read.
    frame->UpdateCommands();
    for (int command : {cmd::KfzPrivatnutzung, cmd::Dienstwohnung, cmd::Zinsersparnis, cmd::StockOptions,
                        cmd::Nebenkosten, cmd::Lohnsteuertabelle, cmd::Einkommensteuertabelle}) {
        EXPECT_TRUE(frame->GetCommand(command)->isEnabled()) << command;
    }
}
