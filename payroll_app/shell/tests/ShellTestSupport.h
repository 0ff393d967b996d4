/*
 * Lets shell code run against scripted surroundings: program state, calculation sheet, report
 * views and wage-slip module. Public fields decide what the doubles answer, and the log shows
 * which logged calls came and in what order. The sheet and the views hold their log by reference,
 * so its owner must outlive them. ViewClasses supplies such a log together with the factories that
 * make the views, while ScriptedProgramState keeps a log of its own.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/payroll_input/CalculationSheet.h"
#include "payroll_app/shell/ProgramState.h"
#include "payroll_app/reports/ReportTabView.h"

// The name must not be null; one too long for Name1 is cut. User becomes "QEL", and the fields not
// set here are zero.
MandantRecord MakeMandant(int id, const char* name);

// The program around the main window: calculators, client and database, with a login whose
// answers and client databases that fail are set by the test. Every step is logged.
class ScriptedProgramState : public ProgramState {
public:
    // Starts with client 7 chosen, its record in mandant and its database open, so number,
    // openDatabase and mandant.Id agree.
    ScriptedProgramState();

    CTarvCalc& Calc() override { return calc; }
    CTarvCalc& CalcJahr() override { return calcJahr; }
    MandantRecord& CurrentMandant() override { return mandant; }
    int CurrentMandantNumber() const override { return number; }
    // Changes the number alone and logs nothing. After a switch from 7 to 8, openDatabase stays 7
    // and IsDatabaseOpen() stays true until CloseDatabase or CheckAndOpenDatabase runs.
    void SetCurrentMandantNumber(int value) override { number = value; }
    bool IsDatabaseOpen() const override { return openDatabase != -1; }
    void LoadSettings(int mandantNumber) override;
    void SaveSettings(int mandantNumber) override;
    // Takes the oldest queued login. With an empty queue it returns -1 and leaves the record
    // untouched; number is not changed in either case.
    int RunLogin(MandantRecord& record) override;
    void CloseDatabase() override;
    bool CheckAndOpenDatabase() override;
    int RunMandantenDlg() override {
        log.push_back("DoMandantenDlg");
        return 1;
    }
    int RunUserDlg() override {
        log.push_back("DoUserDlg");
        return 1;
    }
    Options GetOptions() const override { return options; }

    // The next login: the client chosen and its record; without one the login is cancelled.
    void QueueLogin(int chosen, const MandantRecord& record) { logins.push_back({chosen, record}); }

    // Calc() and CalcJahr() hand out references to these two, so a test can prepare their values
    // and read what the code under test wrote.
    CTarvCalc calc;
    CTarvCalc calcJahr;
    MandantRecord mandant;
    int number = 7;
    int openDatabase = 7;  // the client whose database is open; -1 none
    // Client numbers whose opening fails. The set is looked up at each attempt, so erasing a
    // number lets the next one succeed.
    std::set<int> brokenDatabases;
    Options options;
    std::vector<std::string> log;

private:
    // The record is held by value, so changing the caller's copy after QueueLogin has no effect on
    // the login.
    struct Login {
        int chosen;
        MandantRecord record;
    };
    std::deque<Login> logins;
};

// A calculation sheet that logs what it is asked.
class RecordingSheet : public QWidget, public CalculationSheet {
    Q_OBJECT
public:
    explicit RecordingSheet(QWidget* parent, std::vector<std::string>& log);

    QWidget* Widget() override { return this; }
    void SetFrame(QWidget* frame) override { this->frame = frame; }
    int ActivePage() const override { return page; }
    void SetActivePage(int value) override;
    void OnNew() override { log.push_back("OnNew"); }
    void FrameActivated(bool active) override { log.push_back(active ? "activated" : "deactivated"); }
    // The answer is promptSaveResult; set it to false beforehand to send the caller down its other
    // path.
    bool PromptSave() override {
        log.push_back("PromptSave");
        return promptSaveResult;
    }
    void ResetInputs(int defaults) override { log.push_back("ResetInputs " + std::to_string(defaults)); }
    void LoadEmployeeList() override { log.push_back("LoadEmployeeList"); }
    bool SwitchAufrollungMode(int leave) override {
        log.push_back("SwitchAufrollungMode " + std::to_string(leave));
        return true;
    }
    void SetPeriod(int month, int year) override;
    int SaveCalculation() override {
        log.push_back("SaveCalculation");
        return 1;
    }
    void ApplyInputs(int update) override { log.push_back("ApplyInputs " + std::to_string(update)); }
    void SetCalcDirection(int direction) override { log.push_back("SetCalcDirection " + std::to_string(direction)); }
    void ShowAnnualView() override {
        log.push_back("ShowAnnualView");
        annual = true;
    }
    void ShowMonthlyView() override {
        log.push_back("ShowMonthlyView");
        annual = false;
    }
    bool IsAnnualView() const override { return annual; }
    // The exact opposite of IsAnnualView(): both follow annual, which ShowAnnualView and
    // ShowMonthlyView switch.
    bool IsPayGridVisible() const override { return !annual; }
    int EmployeeId() const override { return employeeId; }
    void OnPrintCalculation() override { log.push_back("OnPrintCalculation"); }
    void OnPrintPage() override { log.push_back("OnPrintPage"); }

    std::vector<std::string>& log;
    QWidget* frame = nullptr;
    int page = 0;
    bool promptSaveResult = true;
    bool annual = false;
    int employeeId = -1;
};

// A report view that logs its updates as "<title> init" and "<title> refresh <year>/<month>".
class RecordingReportView : public QWidget, public PayrollAccountTabView {
    Q_OBJECT
public:
    RecordingReportView(ReportTab report, std::vector<std::string>& log);
    // Logs "<title> closed", which makes the moment of deletion visible among the other steps. The
    // log must therefore still exist when the view is destroyed.
    ~RecordingReportView() override;

    void OnInitialUpdate() override;
    void RefreshPeriod(int year, int month) override;
    void ShowSelectedEmployee(long employeeId, bool show) override;

    ReportTab report;
    std::vector<std::string>& log;
};

// The wage-slip module's view with its state set by the test; its commands are logged as
// "module <command>".
class ScriptedWageSlipModule : public QWidget, public WageSlipModuleView {
    Q_OBJECT
public:
    explicit ScriptedWageSlipModule(std::vector<std::string>& log) : log(log) {}

    void OnInitialUpdate() override { log.push_back("module init"); }
    bool HoldsImportedData() const override { return importedData; }
    bool IsChanged() const override { return changed; }
    bool ShowsWageSlip() const override { return showsWageSlip; }
    void ImportTransferFile(const std::string& path) override { log.push_back("module import " + path); }
    void Open(int flag) override { log.push_back("module open " + std::to_string(flag)); }
    // A successful save clears changed, as IsChanged() then reports; with saveSucceeds false the
    // flag keeps its value. The attempt is logged either way.
    bool SaveProject() override {
        log.push_back("module save");
        if (saveSucceeds) changed = false;
        return saveSucceeds;
    }
    void RecalcSelected() override { log.push_back("module recalc"); }
    void ConvertOemToAnsi() override { log.push_back("module oem"); }
    void CopyToClipboard() override { log.push_back("module copy"); }
    void SaveAsText() override { log.push_back("module text"); }
    void SaveAsExcel() override { log.push_back("module excel"); }
    void PrintWageSlip() override { log.push_back("module print"); }
    void ImportWorkbook(const std::string& path) override { log.push_back("module workbook " + path); }
    void ShowOutputTab(int index) override { log.push_back("module output tab " + std::to_string(index)); }
    int HelpTopic() const override { return 2000; }
    // The command is logged even when it is not taken. The result comes from the same flag as
    // IsViewCommandEnabled, so the two agree for every id.
    bool RouteCommand(int id) override {
        log.push_back("module command " + std::to_string(id));
        return viewCommandsTaken;
    }
    bool IsViewCommandEnabled(int) const override { return viewCommandsTaken; }
    bool IsViewCommandChecked(int) const override { return false; }

    std::vector<std::string>& log;
    bool importedData = false;
    bool changed = false;
    bool showsWageSlip = false;
    bool saveSucceeds = true;
    bool viewCommandsTaken = false;
};

// View classes that make the recording views above and remember the last one made.
struct ViewClasses {
    std::vector<std::string> log;
    // Becomes null by itself when the module is deleted, so a test can check it after a tab
    // closes. Report views are not remembered here.
    QPointer<ScriptedWageSlipModule> module;
    bool moduleHasData = false;
    bool moduleChanged = false;

    // The returned factory captures this object's address, so the object must neither move nor be
    // destroyed while the factory or its views are in use. Views are made without a parent; the
    // caller has to take them over.
    CVenzaTabView::ViewClass Report();
    CVenzaTabView::ViewClass Module();
    // Every report, the wage-slip module among them.
    void RegisterAll(CVenzaTabView& view);
};

// The titles of the tabs, in order.
std::vector<std::string> TabTitles(const QTabWidget& tabs);
