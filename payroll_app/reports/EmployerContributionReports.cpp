#include "payroll_app/reports/EmployerContributionReports.h"

#include <cstring>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/reports/CDgListeView.h"
#include "payroll_app/reports/CDgaGesamt.h"
#include "payroll_app/reports/CDgaListeView.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/text/CodePage.h"

namespace {

constexpr int kHelpDgaGesamt = 140;
constexpr int kHelpDefault = 10;

// A text slot of the client record, which holds Windows-1252 bytes.
template <std::size_t N>
std::string ClientText(const char (&slot)[N]) {
    return platform::toUtf8(std::string(slot, strnlen(slot, N)), platform::CodePage::Windows1252);
}

}  // namespace

void RegisterEmployerContributionReports(CMainFrame& frame, const CTarvCalc& program, CLLPrint::JobFactory jobs) {
    CMainFrame* owner = &frame;
    const CTarvCalc* calc = &program;
    frame.SetApplicationCommand(cmd::DgaGesamt, [owner, calc, jobs] {
        g_nHelpContext = kHelpDgaGesamt;
        RunDgaGesamt(owner, *calc, jobs);
        g_nHelpContext = kHelpDefault;
    });
    CVenzaTabView* tabs = frame.GetTabView();
    tabs->SetViewClass(ReportTab::DgaJahresliste, [calc](ReportTab, const TabCreateContext&) -> QWidget* {
        return new CDgaListeView(*calc, ProgramCalculationRecords(), ClientText(g_CurrentMandant.Name1));
    });
    tabs->SetViewClass(ReportTab::Dienstgeberliste, [tabs, calc](ReportTab, const TabCreateContext&) -> QWidget* {
        return new CDgListeView(*tabs, *calc, ProgramCalculationRecords(), ClientText(g_CurrentMandant.Name1),
                                ClientText(g_CurrentMandant.Ort));
    });
    frame.UpdateCommands();
}
