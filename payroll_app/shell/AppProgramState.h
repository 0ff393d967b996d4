#pragma once

#include "payroll_app/shell/ProgramState.h"

class CTarvenzaApp;

// The main window's view of the running program: the program's own calculators, client,
// settings and database, and the application's login and database steps.
class AppProgramState : public ProgramState {
public:
    explicit AppProgramState(CTarvenzaApp& app) : m_app(app) {}

    CTarvCalc& Calc() override;
    CTarvCalc& CalcJahr() override;
    MandantRecord& CurrentMandant() override;
    int CurrentMandantNumber() const override;
    void SetCurrentMandantNumber(int number) override;
    bool IsDatabaseOpen() const override;
    void LoadSettings(int mandantNumber) override;
    void SaveSettings(int mandantNumber) override;
    int RunLogin(MandantRecord& record) override;
    void CloseDatabase() override;
    bool CheckAndOpenDatabase() override;
    int RunMandantenDlg() override;
    int RunUserDlg() override;
    Options GetOptions() const override;

private:
    CTarvenzaApp& m_app;
};
