#include "payroll_app/shell/AppProgramState.h"

#include "login_lib/Pelmora.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Transaction.h"
#include "shared/db/CDb.h"
#include "shared/db/ShowDaoError.h"
#include "payroll_app/shell/CTarvenzaApp.h"

CTarvCalc& AppProgramState::Calc() { return g_Calc; }

CTarvCalc& AppProgramState::CalcJahr() { return g_CalcJahr; }

MandantRecord& AppProgramState::CurrentMandant() { return g_CurrentMandant; }

int AppProgramState::CurrentMandantNumber() const { return g_nCurrentMandant; }

void AppProgramState::SetCurrentMandantNumber(int number) { g_nCurrentMandant = number; }

bool AppProgramState::IsDatabaseOpen() const { return g_Db.IsOpen(); }

void AppProgramState::LoadSettings(int mandantNumber) { g_IniFile.Load(mandantNumber); }

void AppProgramState::SaveSettings(int mandantNumber) {
    if (mandantNumber < 0 || !g_Db.IsOpen()) {
        g_IniFile.Save(mandantNumber);
        return;
    }
    // The client's own options as last loaded or saved, against those to be saved: what changed
    // goes to the client file's change log, and the options are saved only with their rows (the
    // profile is written inside the log's transaction, which commits after it).
    const auto& before = g_IniFile.ClientOptionsOnFile();
    const auto now = g_IniFile.ClientOptions();
    change_log::Entry entry;
    entry.kind = "Mandant";
    entry.action = change_log::kChanged;
    for (const auto& [key, value] : now) {
        for (const auto& [oldKey, oldValue] : before) {
            if (oldKey == key && oldValue != value) entry.fields.push_back({key, oldValue, value});
        }
    }
    if (entry.fields.empty()) {
        g_IniFile.Save(mandantNumber);
        return;
    }
    try {
        platform::dao::Transaction transaction(g_Db.GetDatabase());
        record_log::Log(g_Db.GetDatabase(), entry);
        g_IniFile.Save(mandantNumber);
        transaction.commit();
    } catch (const platform::dao::DatabaseError& error) {
        // Not saved: the options read back from the profile are those in force.
        ShowDaoError(error);
    }
}

int AppProgramState::RunLogin(MandantRecord& record) { return m_app.RunLogin(record); }

void AppProgramState::CloseDatabase() { m_app.CloseDatabase(); }

bool AppProgramState::CheckAndOpenDatabase() { return m_app.CheckAndOpenDatabase(); }

int AppProgramState::RunMandantenDlg() { return DoMandantenDlg("Tarvenza", "tzuser.mdb", &g_CurrentMandant); }

int AppProgramState::RunUserDlg() { return DoUserDlg("Tarvenza", "tzuser.mdb"); }

ProgramState::Options AppProgramState::GetOptions() const {
    return {g_IniFile.m_nDlgClear, g_IniFile.m_nBundesland, g_IniFile.m_nUBahn};
}
