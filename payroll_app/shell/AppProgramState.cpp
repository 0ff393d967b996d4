#include "payroll_app/shell/AppProgramState.h"

#include "login_lib/Pelmora.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/shell/CTarvenzaApp.h"

CTarvCalc& AppProgramState::Calc() { return g_Calc; }

CTarvCalc& AppProgramState::CalcJahr() { return g_CalcJahr; }

MandantRecord& AppProgramState::CurrentMandant() { return g_CurrentMandant; }

int AppProgramState::CurrentMandantNumber() const { return g_nCurrentMandant; }

void AppProgramState::SetCurrentMandantNumber(int number) { g_nCurrentMandant = number; }

bool AppProgramState::IsDatabaseOpen() const { return g_Db.IsOpen(); }

void AppProgramState::LoadSettings(int mandantNumber) { g_IniFile.Load(mandantNumber); }

void AppProgramState::SaveSettings(int mandantNumber) { g_IniFile.Save(mandantNumber); }

int AppProgramState::RunLogin(MandantRecord& record) { return m_app.RunLogin(record); }

void AppProgramState::CloseDatabase() { m_app.CloseDatabase(); }

bool AppProgramState::CheckAndOpenDatabase() { return m_app.CheckAndOpenDatabase(); }

int AppProgramState::RunMandantenDlg() { return DoMandantenDlg("Tarvenza", "tzuser.mdb", &g_CurrentMandant); }

int AppProgramState::RunUserDlg() { return DoUserDlg("Tarvenza", "tzuser.mdb"); }

ProgramState::Options AppProgramState::GetOptions() const {
    return {g_IniFile.m_nDlgClear, g_IniFile.m_nBundesland, g_IniFile.m_nUBahn};
}
