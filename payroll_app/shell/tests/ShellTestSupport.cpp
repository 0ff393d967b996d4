/*
 * Carries out the calls of the test doubles by writing lines to a log and, where later answers
 * depend on it, keeping a little state. ScriptedProgramState plays logins from a queue and
 * database openings from a set of failing clients. The views are made by factories that
 * ViewClasses registers with a CVenzaTabView, so they come into being when a factory is called.
 */
#include "payroll_app/shell/tests/ShellTestSupport.h"

#include <cstring>

MandantRecord MakeMandant(int id, const char* name) {
    MandantRecord record;
    // Besides clearing the other fields, the zero fill ends the strings: strncpy adds no
    // terminator to a name that fills its limit, and the last byte stays 0. MandantRecord must
    // stay plain data for this.
    std::memset(&record, 0, sizeof record);
    record.Id = id;
    std::strncpy(record.Name1, name, sizeof record.Name1 - 1);
    std::strncpy(record.User, "QEL", sizeof record.User - 1);
    return record;
}

ScriptedProgramState::ScriptedProgramState() : mandant(MakeMandant(7, "Moser Bau GmbH")) {}

void ScriptedProgramState::LoadSettings(int mandantNumber) { log.push_back("load " + std::to_string(mandantNumber)); }

void ScriptedProgramState::SaveSettings(int mandantNumber) { log.push_back("save " + std::to_string(mandantNumber)); }

int ScriptedProgramState::RunLogin(MandantRecord& record) {
    log.push_back("login");
    if (logins.empty()) return -1;
    // Copied before pop_front, which destroys the queued entry and would leave a reference
    // dangling.
    const Login login = logins.front();
    logins.pop_front();
    record = login.record;
    return login.chosen;
}

void ScriptedProgramState::CloseDatabase() {
    log.push_back("close");
    openDatabase = -1;
}

bool ScriptedProgramState::CheckAndOpenDatabase() {
    log.push_back("open " + std::to_string(number));
    // A failed open leaves openDatabase as it was: -1 after CloseDatabase, otherwise still the
    // client opened before.
    if (brokenDatabases.count(number) != 0) return false;
    openDatabase = number;
    return true;
}

RecordingSheet::RecordingSheet(QWidget* parent, std::vector<std::string>& log) : QWidget(parent), log(log) {
    resize(420, 310);
}

void RecordingSheet::SetActivePage(int value) {
    page = value;
    log.push_back("SetActivePage " + std::to_string(value));
}

void RecordingSheet::SetPeriod(int month, int year) {
    log.push_back("SetPeriod " + std::to_string(month) + "/" + std::to_string(year));
}

RecordingReportView::RecordingReportView(ReportTab report, std::vector<std::string>& log) : report(report), log(log) {}

RecordingReportView::~RecordingReportView() { log.push_back(ReportTabTitle(report).toStdString() + " closed"); }

void RecordingReportView::OnInitialUpdate() { log.push_back(ReportTabTitle(report).toStdString() + " init"); }

void RecordingReportView::RefreshPeriod(int year, int month) {
    log.push_back(ReportTabTitle(report).toStdString() + " refresh " + std::to_string(year) + "/" + std::to_string(month));
}

void RecordingReportView::ShowSelectedEmployee(long employeeId, bool show) {
    log.push_back(ReportTabTitle(report).toStdString() + " employee " + std::to_string(employeeId) +
                  (show ? " shown" : " hidden"));
}

CVenzaTabView::ViewClass ViewClasses::Report() {
    return [this](ReportTab report, const TabCreateContext&) -> QWidget* { return new RecordingReportView(report, log); };
}

CVenzaTabView::ViewClass ViewClasses::Module() {
    return [this](ReportTab, const TabCreateContext&) -> QWidget* {
        module = new ScriptedWageSlipModule(log);
        // The flags are read when the factory runs, so they must be set before the module is made.
        module->importedData = moduleHasData;
        module->changed = moduleChanged;
        return module;
    };
}

void ViewClasses::RegisterAll(CVenzaTabView& view) {
    // The cast relies on the ReportTab values running from 0 to kReportTabCount - 1 without a gap.
    for (int slot = 0; slot < kReportTabCount; ++slot) {
        const auto report = static_cast<ReportTab>(slot);
        view.SetViewClass(report, report == ReportTab::Dienstgebermeldung ? Module() : Report());
    }
}

std::vector<std::string> TabTitles(const QTabWidget& tabs) {
    std::vector<std::string> titles;
    for (int i = 0; i < tabs.count(); ++i) titles.push_back(tabs.tabText(i).toStdString());
    return titles;
}
