/*
 * Starts the payroll program, holds its parts and shuts it down again. InitInstance loads the
 * libraries, derives folders and keys, runs the login, opens and upgrades the client's database
 * and only then builds the main window, which ConnectCommands fills with handlers. Those handlers
 * work on shared globals: the record sets, g_Calc, g_IniFile and g_Db. The database file goes
 * together with a companion lock that is taken before opening and released after closing.
 * ExitInstance takes things down from the window to the file and saves the settings last.
 */
#include "payroll_app/shell/CTarvenzaApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QStatusBar>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>

#include "login_lib/Pelmora.h"
#ifdef TARV_HAVE_DORVANI
#include "benefit_dialogs_lib/Dorvani.h"
#endif
#include "payroll_app/core/ui/BenefitDialogs.h"
#include "payroll_app/core/ClientDatabase.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClientFileUpgrade.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/ui/CCheckDlg.h"
#include "payroll_app/payments/PaymentDialogs.h"
#include "payroll_app/payroll_input/CBatchDlg.h"
#include "payroll_app/payroll_input/CQELJahreskontoerstellungDlg.h"
#include "payroll_app/payroll_input/CTarvSheet.h"
#include "payroll_app/payroll_input/TaxTableDlg.h"
#include "payroll_app/reports/EmployerContributionReports.h"
#include "payroll_app/reports/AnnualReports.h"
#include "payroll_app/reports/ChangeLogView.h"
#include "payroll_app/reports/CSVBeitragsnachweisView.h"
#include "payroll_app/reports/L16Views.h"
#include "payroll_app/wage_slips/CDGMBaseView.h"
#include "payroll_app/wage_slips/CDGML16View.h"
#include "payroll_app/wage_slips/CDGMExport.h"
#include "payroll_app/wage_slips/CHinzurechnung.h"
#include "payroll_app/shell/AppProgramState.h"
#include "payroll_app/shell/ChangeLogKeeping.h"
#include "payroll_app/shell/CAboutDlg.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CDnAuswahl.h"
#include "payroll_app/shell/CExtrasSheet.h"
#include "payroll_app/shell/CDnListeView.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CNewsDlg.h"
#include "payroll_app/shell/CTarvFrame.h"
#include "payroll_app/shell/DataReorganisation.h"
#include "payroll_app/shell/KeepingPeriodDlg.h"
#include "payroll_app/shell/MainFrameCalcCommands.h"
#include "payroll_app/shell/MainFramePeriodBoxes.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/PrintAllPayslips.h"
#include "payroll_app/shell/WageSlipWindow.h"
#include "platform/dao/DatabaseError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DataFolder.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Profile.h"
#include "platform/ui/ProgramFolders.h"
#include "shared/CFileSystem.h"
#include "shared/db/ShowDaoError.h"
#include "tax_engine/ParamFileKey.h"

namespace fs = std::filesystem;
using platform::ui::showMessage;

CTarvenzaApp theApp;

// Takes the current function table, replaces the seven entries the library provides and registers
// the result, so other entries keep their functions. In a build without TARV_HAVE_DORVANI the body
// is empty and the table stays as it is.
void RegisterLibraryBenefitDialogs() {
#ifdef TARV_HAVE_DORVANI
    BenefitDialogFunctions dialogs = BenefitDialogs();
    dialogs.QELShowKfzModal = &QELShowKfzModal;
    dialogs.QELShowWohnungModal = &QELShowWohnungModal;
    dialogs.QELShowDarlehenModal = &QELShowDarlehenModal;
    dialogs.QELShowNebenkostenModal = &QELShowNebenkostenModal;
    dialogs.QELShowStockOptionModal = &QELShowStockOptionModal;
    dialogs.QELShowLohnsteuerrechnerModal = &QELShowLohnsteuerrechnerModal;
    dialogs.QELShowEStrechnerModal = &QELShowEStrechnerModal;
    RegisterBenefitDialogs(std::move(dialogs));
#endif
}

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The record sets of the client's tables, in the order they are given the database.
std::array<CRs*, 9> RecordSets() {
    // CheckAndOpenDatabase gives each of these sets the database, and CloseDatabase closes each
    // one. A new table needs an entry here as well as its check and open steps in
    // CheckAndOpenDatabase; without the entry it would be neither bound to the file nor closed
    // with it.
    return {&g_AdrRs, &g_AbfRs, &g_AbrRs, &g_AufRs, &g_ErgRs, &g_PlzRs, &g_TextRs, &g_LstRs, &g_SVSymboleRs};
}

struct TableStep {
    const char* status;
    std::function<bool()> run;
};

}  // namespace

CTarvenzaApp::CTarvenzaApp() = default;

CMainFrame* CTarvenzaApp::GetMainWnd() const { return m_pMainWnd.data(); }

// As the libraries are also linked to the program, dlclose only gives back the reference that
// LoadLibraries took. Handles left null by a start that ended early are skipped.
CTarvenzaApp::~CTarvenzaApp() {
    for (void* handle : {m_hLogin, m_hDialogs, m_hEngine, m_hConverter}) {
        if (handle != nullptr) dlclose(handle);
    }
}

// Has to run before InitInstance to take effect there: InitInstance falls back to the path of the
// executable only while the data folder is still empty.
void CTarvenzaApp::SetProgramFile(const fs::path& file) {
    m_folders = platform::ui::programFoldersFor(file.parent_path());
}

// Returns the data folder without its closing separator, because callers append "/name"
// themselves: "/opt/x/" becomes "/opt/x", and GetExportPath makes "/opt/x/export" of it. Only one
// separator is cut, and "/" alone becomes an empty text, which still gives "/export".
std::string CTarvenzaApp::GetProgPath() const {
    std::string folder = m_folders.data.string();
    if (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
    return folder;
}

std::string CTarvenzaApp::GetVorlagenPath() const { return GetProgPath() + "/vorlagen"; }

std::string CTarvenzaApp::GetExportPath() const { return GetProgPath() + "/export"; }

std::string CTarvenzaApp::GetHtmlPath() const { return GetProgPath() + "/html"; }

fs::path CTarvenzaApp::GetNewsFile() const { return fs::path(GetProgPath()) / "Param" / "news.txt"; }

// Can be called again, since filled handles are skipped. The first required library that fails
// ends the loop with false and leaves the earlier handles to the destructor; the login library is
// not required, so its failure shows the message and the loop goes on.
bool CTarvenzaApp::LoadLibraries() {
    // The libraries are linked at load time; this load by the path of the library folder (never
    // by a bare name, which the loader would search for elsewhere) holds one handle per library
    // for the lifetime of the application.
    struct Library {
        const char* file;
        const char* message;
        bool required;
        void* CTarvenzaApp::*handle;
    };
    static constexpr Library kLibraries[] = {
        {"libpelmora.so", "pelmora.dll konnte nicht geladen werden", false, &CTarvenzaApp::m_hLogin},
#ifdef TARV_HAVE_DORVANI
        {"libdorvani.so", "dorvani.dll konnte nicht geladen werden", true, &CTarvenzaApp::m_hDialogs},
#endif
        {"libranvold.so", "ranvold.dll konnte nicht geladen werden", true, &CTarvenzaApp::m_hEngine},
        {"libquembra.so", "quembra.dll konnte nicht geladen werden", true, &CTarvenzaApp::m_hConverter},
    };
    const fs::path& folder = m_folders.libraries;
    for (const Library& library : kLibraries) {
        if (this->*library.handle != nullptr) continue;
        // RTLD_NOW resolves the functions at once, so a library with an unresolved one fails here
        // with a message and not at its first call.
        this->*library.handle = dlopen((folder / library.file).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (this->*library.handle != nullptr) continue;
        showMessage(library.message, platform::ui::MB_OK);
        if (library.required) return false;
    }
    return true;
}

// The order of the steps matters: the profile name comes before the settings are loaded, the
// settings before the keys and the login, the login before the client's settings and database, and
// the database before the window whose commands use it.
bool CTarvenzaApp::InitInstance() {
    QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarvenza"));
    platform::ui::Profile::setApplicationProfile("Orvelle", "Tarvenza");
    if (m_folders.data.empty()) SetProgramFile(QCoreApplication::applicationFilePath().toStdString());

    if (!LoadLibraries()) return false;

    // This name and those of the info help, workspace and tips files begin as the bare program
    // folder; AppendPath completes them below, the tips file in two steps, first Param and then
    // Tips.txt.
    g_strHelpFile = GetProgPath();
    SetProgPath(GetProgPath().c_str());

    g_strVorlagenDir = GetVorlagenPath();
    g_strInfoHelpFile = GetProgPath();
    g_strWorkspaceFile = GetProgPath();
    g_strTipsFile = GetProgPath();
    g_strExportDir = GetExportPath();
    g_strHtmlDir = GetHtmlPath();
    g_strSepaDir = GetProgPath() + "/sepa";
    g_strHelpFile = CFileSystem::AppendPath(g_strHelpFile, "Tarvenz.chm");
    g_strInfoHelpFile = CFileSystem::AppendPath(g_strInfoHelpFile, "Tzinfo.chm");
    g_strTipsFile = CFileSystem::AppendPath(g_strTipsFile, "Param");
    g_strTipsFile = CFileSystem::AppendPath(g_strTipsFile, "Tips.txt");
    g_strWorkspaceFile = CFileSystem::AppendPath(g_strWorkspaceFile, "Tarvenza.wsp");
    platform::ui::setApplicationHelpFile(g_strHelpFile);

    // No client is known yet, so -1 is passed; the keys below and the data folder for the login
    // come from this first load.
    g_IniFile.Load(-1);
    // The keys the libraries and the database need, from the settings (empty: the built-in ones).
    SetDbPassword(g_IniFile.m_strDbPassword.c_str());
    SetInitialPassword(g_IniFile.m_strInitialPassword.c_str());
    g_Db.SetPassword(g_IniFile.m_strDbPassword.empty() ? std::string(kDefaultDbPassword) : g_IniFile.m_strDbPassword);
    // Skipped for an empty setting, so that the key already in place stays, whereas the two
    // setters above are called with an empty text as well.
    if (!g_IniFile.m_strParamFileKey.empty()) SetParamFileKey(g_IniFile.m_strParamFileKey);
    CTarvCalc::SetDefaultEnvironment(&g_CalcEnvironment);

    change_log::SetCurrentUserSource(&ProgramUserName);
    // Each commit that carried log rows is noted with the client's row; a note that cannot be
    // written is told once a session (the check names the lag until a later note catches up).
    change_log::SetSummaryKeeper([](platform::dao::Database& db, const change_log::Summary& summary) {
        static bool told = false;
        // The client number is read at each commit and not when the keeper is set, because the
        // login below has yet to fill it.
        const bool kept = change_log::KeepSummary(db, summary, AdminChangeLogNotes(g_nCurrentMandant));
        if (!kept && !told) {
            told = true;
            showMessage("Der Stand des Änderungsprotokolls konnte in der Benutzerverwaltung nicht vermerkt werden.\n"
                        "Die Änderung selbst ist gespeichert; die Prüfung des Protokolls meldet den fehlenden Vermerk, "
                        "bis eine spätere Änderung ihn nachholt.",
                        platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        }
        return kept;
    });
    // The upgrade that rewrites the chain moves the client's note with it.
    change_log::SetNotesSource([] { return AdminChangeLogNotes(g_nCurrentMandant); });
    g_nCurrentMandant = RunLogin(g_CurrentMandant);
    if (g_nCurrentMandant == -1) {
        showMessage("Login konnte nicht durchgeführt werden", platform::ui::MB_OK);
        return false;
    }
    // The second load is for the client of the login; CheckAndOpenDatabase takes the data folder
    // from the settings as they stand after it.
    g_IniFile.Load(g_nCurrentMandant);

    if (!CheckAndOpenDatabase()) {
        showMessage("Datenbank konnte nicht geprüft werden\nProgramm wird beendet", platform::ui::MB_OK);
        return false;
    }

    // The window is built on a reference to this state, so the state is made before it and, in
    // ExitInstance, destroyed after it.
    m_pState = std::make_unique<AppProgramState>(*this);
    m_pMainWnd = new CMainFrame(*m_pState);
    m_pMainWnd->SetSheetFactory([frame = m_pMainWnd](QWidget* parent) -> CalculationSheet* {
        return new CTarvSheet(parent, std::make_unique<MainFramePeriodBoxes>(*frame));
    });
    m_pMainWnd->SetApplicationCommand(cmd::News, [this] { OnNews(); });
    m_pMainWnd->SetApplicationCommand(cmd::About, [this] { OnAppAbout(); });
    ConnectCommands();
    // The sink is kept outside the window and could be called without one, so the pointer is
    // tested at each call and ExitInstance replaces the sink by an empty one.
    platform::ui::setHelpNoticeSink([frame = m_pMainWnd](const std::string& text) {
        if (frame) frame->statusBar()->showMessage(QString::fromStdString(text));
    });
    m_pMainWnd->show();

    // The values are those of the options page: 0 and 2 include the payroll calculation and open
    // it here; 1, the journal alone, and 3, the empty main window, do not. A value such as 7 acts
    // like 0, which is also how the page shows it.
    if (g_IniFile.m_nStartUp != 1 && g_IniFile.m_nStartUp != 3) {
        m_pMainWnd->GetCommand(cmd::Lohnberechnung)->trigger();
    }
    return true;
}

// Deleting a null window and resetting an empty state do nothing, so these steps also fit a start
// that ended early. The window goes first because it refers to m_pState, and the lock is released
// only after g_Db has closed the file.
int CTarvenzaApp::ExitInstance(int exitCode) {
    delete m_pMainWnd.data();
    platform::ui::setHelpNoticeSink({});
    m_pState.reset();
    g_Db.Close(true);
    m_clientFileLock.release();
    // Before a login succeeded there are only the values read without a client (or the
    // defaults, when the start-up ended earlier); storing them would overwrite the options.
    if (g_CurrentMandant.Id != -1) g_IniFile.Save(g_CurrentMandant.Id);
    return exitCode;
}

// Needs the first g_IniFile.Load, as the data folder is resolved from its setting. The login fills
// record, and the returned number becomes the current client, with -1 for a login that failed.
int CTarvenzaApp::RunLogin(MandantRecord& record) {
    // The administration database lies in the same data folder as the client databases.
    SetDataPath(platform::ui::resolveDataFolder(g_IniFile.m_strDatenpfad).c_str());
    return DoLoginDlg("Tarvenza", "tzuser.mdb", &record);
}

// Closes from the inside out: the record sets, then the database they work on, then the lock, so
// that the lock covers the file for as long as it is open.
void CTarvenzaApp::CloseDatabase() {
    for (CRs* rs : RecordSets()) rs->DoClose(false);
    g_Db.Close(false);
    m_clientFileLock.release();
}

// Returns true only when the tables are checked and open. The bar moves 20 times by 5, once for
// opening the file and 19 times for the list below (9 checks, 9 opens, 1 completion), which adds
// up to 100; a new entry in the list changes that sum.
bool CTarvenzaApp::CheckAndOpenDatabase() {
    CCheckDlg dialog;
    dialog.SetStep(5);
    dialog.Create();

    const std::string name = ClientDatabaseName(g_nCurrentMandant);
    const QString title = QStringLiteral("Überprüfe Datenbank %1").arg(QString::fromStdString(name));
    dialog.SetStatusText(title);
    dialog.setCaption(title.toStdString());

    // The lock before the file: a delete that holds it removes the file and its lock together.
    const std::filesystem::path file = ClientDatabasePath(g_IniFile.m_strDatenpfad, g_nCurrentMandant);
    // The && keeps the order: without the shared lock the file is not opened at all. When Open is
    // what fails, the lock is already held, so the failure branch below releases it.
    const bool opened =
        m_clientFileLock.share(file) == platform::ui::CompanionLock::Taken::Held && g_Db.Open(file);
    dialog.StepIt();
    for (CRs* rs : RecordSets()) rs->SetDatabase(g_Db);
    if (!opened) {
        m_clientFileLock.release();
        return false;
    }
    // The layout first: a file of a newer program is left as it is, and no table check may add
    // to it; an older one gets the new tables and columns before any table is checked or opened.
    dialog.SetStatusText(QStringLiteral("Überprüfe: Datenbankversion"));
    // The file is open and locked by now, so a refusal has to undo both.
    if (!UpgradeOpenClientFile(name)) {
        g_Db.Close(false);
        m_clientFileLock.release();
        return false;
    }
    if (m_openStepHook) m_openStepHook("Überprüfe: Datenbankversion");

    // Every table is checked before any is opened; the first step that fails ends the sequence.
    const TableStep steps[] = {
        {"Überprüfe: Abfertigungstabelle", [] { return g_AbfRs.CheckTable(); }},
        {"Überprüfe: Adressentabelle", [] { return g_AdrRs.CheckTable(); }},
        {"Überprüfe: Berechnungsbasistabelle", [] { return g_AbrRs.CheckTable(); }},
        {"Überprüfe: Berechnungsergebnistabelle", [] { return g_ErgRs.CheckTable(); }},
        {"Überprüfe: Hinzurechnungstabelle", [] { return g_LstRs.CheckTable(); }},
        {"Überprüfe: Postleitzahlentabelle", [] { return g_PlzRs.CheckTable(); }},
        {"Überprüfe: Texttabelle", [] { return g_TextRs.CheckTable(); }},
        {"Überprüfe: SVSymboltabelle", [] { return g_SVSymboleRs.CheckTable(); }},
        {"Überprüfe: Aufrollungstabelle", [] { return g_AufRs.CheckTable(); }},
        {"Öffne: Abfertigungstabelle", [] { return g_AbfRs.OpenTable(); }},
        {"Öffne: Adressentabelle", [] { return g_AdrRs.OpenTable(); }},
        {"Öffne: Berechnungsbasistabelle", [] { return g_AbrRs.OpenTable(); }},
        {"Öffne: Berechnungsergebnistabelle", [] { return g_ErgRs.OpenTable(); }},
        {"Öffne: Hinzurechnungstabelle", [] { return g_LstRs.OpenTable(); }},
        {"Öffne: Postleitzahlentabelle", [] { return g_PlzRs.OpenSql("SELECT * FROM %s ORDER BY Nation,Ort"); }},
        {"Öffne: Texttabelle", [] { return g_TextRs.OpenSql("SELECT * FROM %s ORDER BY Art"); }},
        {"Öffne: SVSymboltabelle", [] { return g_SVSymboleRs.OpenTable(); }},
        {"Öffne: Aufrollungstabelle", [] { return g_AufRs.OpenTable(); }},
        // Months an upgrade left open get their family-bonus part and their results as billed;
        // those whose row differs from what they compute are named once, after the completion
        // let go of the file. A bar of its own shows the clerk how far it is.
        {"Überprüfe: Monatseingaben",
         [] {
             // A database error in this step is shown, but the step still returns true, so months
             // that could not be completed do not end the start of the program.
             try {
                 CalculationRecords records = ProgramCalculationRecords();
                 std::unique_ptr<CCheckDlg> bar;
                 bool noBar = false;  // nothing to show it on
                 std::size_t shown = 0;
                 const auto progress = [&bar, &noBar, &shown](std::size_t done, std::size_t total) {
                     if (total == 0 || noBar) return;
                     // Capped before the cast so that the total fits an int. With more than a
                     // million months the bar is full early, while the text goes on showing the
                     // true counts.
                     const int upper = static_cast<int>(std::min<std::size_t>(total, 1000000));
                     // The first report only creates the bar and returns, so its count is not
                     // displayed. If Create fails, noBar keeps later reports from trying again,
                     // and the completion runs on without a bar.
                     if (!bar) {
                         bar = std::make_unique<CCheckDlg>(QStringLiteral("Tarvenza - Umstellung"));
                         bar->SetRange(0, upper);
                         noBar = !bar->Create();
                         if (noBar) bar.reset();
                         return;
                     }
                     // About a hundred steps of the bar, whatever the number of months.
                     if (done != total && done - shown < std::max<std::size_t>(total / 100, 1)) return;
                     // With 1200 months the least distance is 12, so reports come through at 12,
                     // 24, 36 and so on; with 50 months the quotient is 0 and max raises it to 1.
                     // The last month passes at any distance.
                     shown = done;
                     bar->SetStatusText(QStringLiteral("Abrechnungen werden umgestellt: %1 von %2")
                                            .arg(static_cast<qulonglong>(done))
                                            .arg(static_cast<qulonglong>(total)));
                     // StepIt moves by a relative amount, so the step is the target less the
                     // present position: at 24 with 36 months done it is 12. The target has the
                     // same cap as the range.
                     bar->SetStep(static_cast<int>(std::min<std::size_t>(done, static_cast<std::size_t>(upper))) -
                                  bar->position());
                     bar->StepIt();
                 };
                 const std::vector<UpgradedMonthDisagreement> listed = CompleteUpgradedMonths(records, progress);
                 bar.reset();
                 const std::string text = UpgradedMonthsText(listed);
                 if (!text.empty()) showMessage(text, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
             } catch (const platform::dao::DatabaseError& error) {
                 ShowDaoError(error);
             }
             return true;
         }},
    };
    for (const TableStep& step : steps) {
        dialog.SetStatusText(QString::fromUtf8(step.status));
        // The file stays open and the lock held after a failed step; CloseDatabase or ExitInstance
        // lets go of them.
        if (!step.run()) return false;
        dialog.StepIt();
        if (m_openStepHook) m_openStepHook(step.status);
    }
    return true;
}

// True means that the file can be used. The upgrade's notice is shown whatever the result; a file
// newer than the program gives a message and false, and a database error is shown and ends in the
// same false. Closing the file is left to the caller.
bool CTarvenzaApp::UpgradeOpenClientFile(const std::string& name) {
    try {
        const ClientFileCheck check = UpgradeClientFile(g_Db.GetDatabase());
        if (!check.notice.empty()) showMessage(check.notice, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        if (check.result != ClientFileResult::Newer) return true;
        showMessage(NewerClientFileText(name, check.fileVersion, check.programVersion),
                    platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
    return false;
}

void CTarvenzaApp::OnNews() {
    CNewsDlg dialog(GetNewsFile(), m_pMainWnd);
    dialog.exec();
}

void CTarvenzaApp::OnAppAbout() {
    CAboutDlg dialog(m_pMainWnd);
    dialog.exec();
}

// Needs the open database and the new main window. The handlers hold the frame as a plain pointer
// and are given to that same frame, and they ask for the calculation window at each call, since it
// may not exist yet.
void CTarvenzaApp::ConnectCommands() {
    CMainFrame* frame = m_pMainWnd;
    frame->SetApplicationCommand(cmd::Dienstnehmerverwaltung, [frame] {
        const bool stored = CAdrSheet::RunModal(frame);
        if (CTarvFrame* window = frame->GetCalcWindow(); window != nullptr && window->GetSheet() != nullptr) {
            CalculationSheet* sheet = window->GetSheet();
            // Called whatever RunModal returned, unlike MasterDataStored and OnFileNew, which need
            // a true result.
            sheet->DropMonthOfDeletedEmployee();
            if (stored) sheet->MasterDataStored();
        }
        if (stored) frame->OnFileNew();
    });
    frame->SetApplicationCommand(cmd::Datenreorganisation, [frame] {
        frame->OnDatenreorganisation([] {
            PayrollRecordSets payroll{g_AbrRs, g_ErgRs, g_AufRs, g_AbfRs, g_LstRs};
            ReorganiseData(g_AdrRs, payroll);
        });
    });
    frame->SetApplicationCommand(cmd::Aufbewahrungsfrist, [frame] {
        KeepingPeriodDlg dialog(g_Db.GetDatabase(), platform::ui::today().year(), change_log::CurrentUser(), frame);
        dialog.exec();
        if (!dialog.Removed()) return;
        // The removed employees leave the program's record sets and the calculation window.
        for (CRs* set : std::initializer_list<CRs*>{&g_AdrRs, &g_AbrRs, &g_ErgRs, &g_AufRs, &g_AbfRs, &g_LstRs}) {
            // The postcode, text and SV symbol sets are not read again. The requery comes before
            // DropMonthOfDeletedEmployee, so the sheet is asked when the sets are up to date.
            set->DoRequery(false);
        }
        if (CTarvFrame* window = frame->GetCalcWindow(); window != nullptr && window->GetSheet() != nullptr) {
            window->GetSheet()->DropMonthOfDeletedEmployee();
        }
        frame->OnFileNew();
    });
    frame->SetApplicationCommand(cmd::PrintPayslips, [this, frame] {
        frame->OnPrintAllPayslips([this, frame] {
            // The records and the number of copies are taken when the printing runs, so a changed
            // option counts without a restart. m_reportJobs belongs to the application and is also
            // handed to the employer contribution reports.
            CalculationRecords records = ProgramCalculationRecords();
            PrintAllPayslips(frame, g_Calc, records, g_IniFile.m_nCopy, m_reportJobs);
        });
    });
    frame->SetApplicationCommand(cmd::SepaUeberweisungen, [frame] {
        payments::OpenSepaTransfers(frame);
        frame->PeriodClosingChanged();  // the month may have been closed once its file was written
    });
    frame->SetApplicationCommand(cmd::Zahlungskonten, [frame] { payments::OpenClientAccounts(frame); });
    // The period of the boxes; a changed month of it is offered for saving before the mark changes.
    const auto closing = [frame](bool close) {
        if (CTarvFrame* window = frame->GetCalcWindow(); window != nullptr && window->GetSheet() != nullptr) {
            if (!window->GetSheet()->PromptSave()) return;
        }
        const std::string user = change_log::CurrentUser();
        // Reached only if the prompt did not return false. Year and month are read from g_Calc
        // after the prompt, and the frame is told only when the call reports a change.
        const bool changed = close ? month_closing::CloseMonth(g_Db.GetDatabase(), user, g_Calc.Jahr, g_Calc.Monat)
                                   : month_closing::ReopenMonth(g_Db.GetDatabase(), user, g_Calc.Jahr, g_Calc.Monat);
        if (changed) frame->PeriodClosingChanged();
    };
    frame->SetApplicationCommand(cmd::MonatAbschliessen, [closing] { closing(true); });
    frame->SetApplicationCommand(cmd::MonatOeffnen, [closing] { closing(false); });
    // IsOpen is asked first, so GetDatabase is not called on a closed database. That case and a
    // database error both give false without a message, and the month then counts as not closed.
    frame->SetClosedMonthQuery([](int year, int month) {
        try {
            return g_Db.IsOpen() && closed_months::IsClosed(g_Db.GetDatabase(), year, month);
        } catch (const platform::dao::DatabaseError&) {
            return false;
        }
    });
    frame->SetApplicationCommand(cmd::Schnellabrechnung, [frame] {
        frame->OnSchnellabrechnung([frame] { return RunBatchDialog(frame); });
    });
    frame->SetApplicationCommand(cmd::Optionen,
                                 [frame] { frame->OnOptionen([frame] { return CExtrasSheet::RunFor(frame); }); });
    // The check sets whole along with the text, and whole picks the icon: information or stop. The
    // notes are read for the client that is current at the click.
    frame->SetApplicationCommand(cmd::AenderungsprotokollPruefen, [] {
        try {
            bool whole = true;
            const std::string text =
                change_log::CheckWithNotesText(g_Db.GetDatabase(), AdminChangeLogNotes(g_nCurrentMandant), &whole);
            showMessage(text, platform::ui::MB_OK | (whole ? platform::ui::MB_ICONINFORMATION : platform::ui::MB_ICONSTOP));
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
        }
    });
    frame->SetEmployeeSelection([frame](std::vector<unsigned int>& ids, int& fromMonth, int& toMonth) {
        CDnAuswahl dialog(ids, g_AdrRs, g_Calc, frame);
        if (dialog.exec() != QDialog::Accepted) return false;
        // The months are written only after OK; on cancel the caller's values stay as they were.
        fromMonth = dialog.GetVonMonat();
        toMonth = dialog.GetBisMonat();
        return true;
    });
    CVenzaTabView* tabs = frame->GetTabView();
    tabs->SetViewClass(ReportTab::Dienstnehmerliste, [tabs](ReportTab, const TabCreateContext&) -> QWidget* {
        const MandantRecord& client = g_CurrentMandant;
        // Name1 is a field of fixed size; strnlen stops at that size, so a name that fills it with
        // no closing zero byte is still read within bounds. The bytes are taken as Windows-1252
        // and turned into UTF-8 for the view, so "ü" grows from one byte to two.
        const std::string name(client.Name1, strnlen(client.Name1, sizeof client.Name1));
        return new CDnListeView(tabs->m_arrSelectedEmployees, tabs->m_nVonMonat, tabs->m_nBisMonat, g_Calc,
                                ProgramCalculationRecords(), platform::toUtf8(name, platform::CodePage::Windows1252));
    });
    MainFrameCalcCommands calcCommands(*frame);
    ConnectCalcDialogs(calcCommands, g_Calc);
    ConnectAnnualAccount(calcCommands, g_Calc);
    RegisterEmployerContributionReports(*frame, g_Calc, m_reportJobs);
    RegisterSvReports(*frame, g_Calc);
    RegisterAnnualReports(*frame, g_Calc);
    RegisterChangeLogView(*frame);
    RegisterL16View(*frame, g_Calc);
    RegisterNachversteuerungDialog(*frame, g_Calc);
    RegisterDGMExport(*frame);
    RegisterWageSlipModule(*frame, *new WageSlipWindow(*frame), GetProgPath(), DGML16ViewClass());
    // Comes last, so that the refresh takes in the commands, the closed-month query and the views
    // registered above.
    frame->UpdateCommands();
}
