#pragma once

#include <string>

#include "login_lib/MandantRecord.h"
#include "payroll_app/core/CIniFile.h"
#include "payroll_app/core/ProgramCalcEnvironment.h"
#include "payroll_app/core/ProgramEmployeeSettings.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CLstRs.h"
#include "payroll_app/core/db/CPlzRs.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/core/db/CTextRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "shared/db/CDb.h"

// The program-wide state of the payroll program, used by name from every part of it and only on
// the user-interface thread. All of it is built before the application object and torn down
// after it, the record sets before the database they use, the database before the settings.
// The start-up fills the paths, loads the settings, logs in and opens the client's database.

// Files and folders beside the program; empty until the start-up fills them.
extern std::string g_strHelpFile;       // the program's help file
// The help topic that F1 in the main window opens: 10 normally, 690 while the calculation
// window is shown, and the topic of a report or dialog while that is being opened. The window
// reads it; the parts of the program set it while their dialogs are open.
extern int g_nHelpContext;
extern std::string g_strVorlagenDir;    // the report project files
extern std::string g_strExportDir;      // the export folder
extern std::string g_strInfoHelpFile;
extern std::string g_strWorkspaceFile;
extern std::string g_strTipsFile;
extern std::string g_strHtmlDir;
extern std::string g_strSepaDir;       // the bank's schema of the SEPA transfer file

// The settings of the current client.
extern CIniFile g_IniFile;
// The calculator of the current employee and month, and the one of the annual overview. Both
// read their settings and user symbols through g_CalcEnvironment.
extern CTarvCalc g_Calc;
extern CTarvCalc g_CalcJahr;
// The current client's database and its tables, one record set each.
extern CDb g_Db;
extern CAdrRs g_AdrRs;              // Adressen
extern CAbfRs g_AbfRs;              // Abfertigung, dated by g_Calc's period
extern CAbrRs g_AbrRs;              // Berechnungsbasis
extern CAufRs g_AufRs;              // Aufrollung
extern CErgRs g_ErgRs;              // Berechnungsergebnis
extern CPlzRs g_PlzRs;              // Postleitzahlen
extern CTextRs g_TextRs;            // Texte
extern CLstRs g_LstRs;              // Hinzurechnung
extern CSVSymboleRs g_SVSymboleRs;  // SVSymbole

// The calculators' view of g_IniFile and g_SVSymboleRs; the start-up makes it the default of
// every calculator.
extern ProgramCalcEnvironment g_CalcEnvironment;
// The employee table's view of g_IniFile, which g_AdrRs reads for fresh rows.
extern ProgramEmployeeSettings g_EmployeeSettings;

// The logged-in client as the login library hands it over (Id -1 until a login succeeded), and
// its number, which names its database and its settings.
extern MandantRecord g_CurrentMandant;
extern int g_nCurrentMandant;
// The logged-in user's name (g_CurrentMandant.User) in UTF-8: the user the change log names.
std::string ProgramUserName();

// The database and record sets that a month's calculation is stored to and loaded from.
inline CalculationRecords ProgramCalculationRecords() {
    return {g_Db, g_AbrRs, g_ErgRs, g_AbfRs, g_AufRs, g_AdrRs};
}
