#include "payroll_app/core/ProgramGlobals.h"

#include <cstring>

#include "platform/text/CodePage.h"

// These objects come first among the program's objects with a constructor, in the order they
// are defined here, so that each exists before the application object and outlives it; they are
// destroyed in the opposite order. Their constructors only depend on constant data.
#define TARV_PROGRAM_GLOBAL __attribute__((init_priority(1000)))

std::string g_strHelpFile TARV_PROGRAM_GLOBAL;
std::string g_strVorlagenDir TARV_PROGRAM_GLOBAL;
std::string g_strExportDir TARV_PROGRAM_GLOBAL;
std::string g_strInfoHelpFile TARV_PROGRAM_GLOBAL;
std::string g_strWorkspaceFile TARV_PROGRAM_GLOBAL;
std::string g_strTipsFile TARV_PROGRAM_GLOBAL;
std::string g_strHtmlDir TARV_PROGRAM_GLOBAL;
std::string g_strSepaDir TARV_PROGRAM_GLOBAL;
int g_nHelpContext = 10;

constinit ProgramCalcEnvironment g_CalcEnvironment TARV_PROGRAM_GLOBAL(g_IniFile, g_SVSymboleRs);
constinit ProgramEmployeeSettings g_EmployeeSettings TARV_PROGRAM_GLOBAL(g_IniFile);

CIniFile g_IniFile TARV_PROGRAM_GLOBAL;
CTarvCalc g_Calc TARV_PROGRAM_GLOBAL(&g_CalcEnvironment);
CTarvCalc g_CalcJahr TARV_PROGRAM_GLOBAL(&g_CalcEnvironment);
CDb g_Db TARV_PROGRAM_GLOBAL;
CAdrRs g_AdrRs TARV_PROGRAM_GLOBAL(&g_EmployeeSettings);
CAbfRs g_AbfRs TARV_PROGRAM_GLOBAL(g_Calc);
CAbrRs g_AbrRs TARV_PROGRAM_GLOBAL;
CAufRs g_AufRs TARV_PROGRAM_GLOBAL;
CErgRs g_ErgRs TARV_PROGRAM_GLOBAL;
CPlzRs g_PlzRs TARV_PROGRAM_GLOBAL;
CTextRs g_TextRs TARV_PROGRAM_GLOBAL;
CLstRs g_LstRs TARV_PROGRAM_GLOBAL;
CSVSymboleRs g_SVSymboleRs TARV_PROGRAM_GLOBAL;

namespace {

constexpr MandantRecord NoMandant() {
    MandantRecord record{};
    record.Id = -1;
    return record;
}

}  // namespace

constinit MandantRecord g_CurrentMandant = NoMandant();
constinit int g_nCurrentMandant = 0;

std::string ProgramUserName() {
    const char* user = g_CurrentMandant.User;
    return platform::toUtf8(std::string_view(user, strnlen(user, sizeof g_CurrentMandant.User)),
                            platform::CodePage::Windows1252);
}
