#pragma once

#include "login_lib/MandantRecord.h"

class CTarvCalc;

// What the main window needs of the running program: the logged-in client and user, the two
// global calculators, the client database and the steps of a change of client. The start-up
// implements it over the program's own objects (g_Calc, g_CalcJahr, g_CurrentMandant,
// g_nCurrentMandant, g_IniFile, g_Db); tests script it. Lives as long as the main window.
class ProgramState {
public:
    virtual ~ProgramState() = default;

    // g_Calc, which holds the billing period, and g_CalcJahr, the calculator of the annual view.
    virtual CTarvCalc& Calc() = 0;
    virtual CTarvCalc& CalcJahr() = 0;

    // g_CurrentMandant: the logged-in client, with the user's name in User.
    virtual MandantRecord& CurrentMandant() = 0;
    // g_nCurrentMandant: the client number that names the database and the settings.
    virtual int CurrentMandantNumber() const = 0;
    virtual void SetCurrentMandantNumber(int number) = 0;

    virtual bool IsDatabaseOpen() const = 0;

    // The settings of a client (CIniFile::Load and CIniFile::Save of g_IniFile).
    virtual void LoadSettings(int mandantNumber) = 0;
    virtual void SaveSettings(int mandantNumber) = 0;

    // The login of the login library (DoLoginDlg with "Tarvenza" and "tzuser.mdb") on the given
    // record: the chosen client number, -1 when cancelled.
    virtual int RunLogin(MandantRecord& record) = 0;
    // Closes the client database without an error box.
    virtual void CloseDatabase() = 0;
    // Opens, checks and opens the tables of the current client's database
    // (CTarvenzaApp::CheckAndOpenDatabase); false when any step failed.
    virtual bool CheckAndOpenDatabase() = 0;

    // The client and user administration of the login library (DoMandantenDlg on the current
    // client, DoUserDlg), each with "Tarvenza" and "tzuser.mdb"; their results.
    virtual int RunMandantenDlg() = 0;
    virtual int RunUserDlg() = 0;

    // The options of g_IniFile that the commands read.
    struct Options {
        int dlgClear = 0;    // "DlgClear": clear the input page after storing
        int bundesland = 0;  // "Bundesland"
        int uBahn = 0;       // "UBahn"
    };
    virtual Options GetOptions() const = 0;
};
