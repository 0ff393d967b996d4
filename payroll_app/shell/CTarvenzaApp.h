#pragma once

#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "payroll_app/reports/CLLPrint.h"
#include "platform/ui/CompanionLock.h"
#include "platform/ui/ProgramFolders.h"

class CMainFrame;
class ProgramState;
struct MandantRecord;

// The application object of the payroll program; the one instance is theApp. Its start-up
// names the profile, loads the program's libraries once more by path, derives the program
// folder and the path globals, logs in through the login library, loads the client's settings,
// opens and checks the client's database and shows the main window. Its exit closes the
// database and stores the settings; its destructor gives the libraries back. Runs on the
// user-interface thread between the construction of the QApplication and its end.
class CTarvenzaApp {
public:
    CTarvenzaApp();
    ~CTarvenzaApp();
    CTarvenzaApp(const CTarvenzaApp&) = delete;
    CTarvenzaApp& operator=(const CTarvenzaApp&) = delete;

    // The start-up; false ends the program (ExitInstance still runs).
    bool InitInstance();
    // After the main window has closed, or after a failed start-up; returns exitCode.
    int ExitInstance(int exitCode);

    // Opens the current client's database and checks and opens its tables under a progress
    // dialog; false at the first step that fails. While it is open the program shares the lock
    // on its file with every other program that has it open, so that no one deletes the file
    // under it; a client being deleted at that moment does not open.
    bool CheckAndOpenDatabase();
    // Closes the client's record sets and database without an error box, and lets go of its
    // file's lock.
    void CloseDatabase();
    // The login library's login on the record: the chosen client number, -1 when cancelled.
    int RunLogin(MandantRecord& record);

    // The folder of the program's data (without a trailing separator): the program's own folder
    // in the build folder, share/tarvenza of the installation; and the folders in it.
    std::string GetProgPath() const;
    std::string GetVorlagenPath() const;
    std::string GetExportPath() const;
    std::string GetHtmlPath() const;
    // The news text of the data folder.
    std::filesystem::path GetNewsFile() const;

    void OnNews();
    void OnAppAbout();

    // The report engine that printing every payslip goes to; the program's own unless a test
    // installs another.
    void SetReportJobs(CLLPrint::JobFactory jobs) { m_reportJobs = std::move(jobs); }

    // The main window; nullptr before the start-up has made it and after the exit.
    CMainFrame* GetMainWnd() const;

    // The program file whose folder decides the data and library folders; the running
    // executable unless set before the start-up (tests run the start-up for the built program's
    // folder).
    void SetProgramFile(const std::filesystem::path& file);

    // Called after each step of CheckAndOpenDatabase with the status the step showed, once the
    // step has let go of the file: where a test makes another user store in between.
    void SetOpenStepHook(std::function<void(const std::string& status)> hook) { m_openStepHook = std::move(hook); }

private:
    // Brings the open client file to the program's layout (ClientFileUpgrade.h); a file of a newer
    // program is refused with a message naming it, a failure shows the database error box.
    bool UpgradeOpenClientFile(const std::string& name);
    bool LoadLibraries();
    // The commands of the main window that need the client database or the payroll dialogs.
    void ConnectCommands();

    // The data and library folders of the program file; empty before the start-up.
    platform::ui::ProgramFolders m_folders;

    // The libraries loaded by path at start-up; null when not loaded.
    void* m_hLogin = nullptr;
    void* m_hDialogs = nullptr;
    void* m_hEngine = nullptr;
    void* m_hConverter = nullptr;

    CLLPrint::JobFactory m_reportJobs = CLLPrint::EngineJobs();
    // Held while the client's file is open.
    platform::ui::CompanionLock m_clientFileLock;
    std::unique_ptr<ProgramState> m_pState;
    QPointer<CMainFrame> m_pMainWnd;
    std::function<void(const std::string& status)> m_openStepHook;
};

extern CTarvenzaApp theApp;

// Hands the benefit-dialog seam the dialogs of the linked benefits library; the program calls it
// once at start, which makes their commands and buttons available.
void RegisterLibraryBenefitDialogs();
