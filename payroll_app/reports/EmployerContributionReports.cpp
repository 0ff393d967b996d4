#include "payroll_app/reports/EmployerContributionReports.h"

#include <cstring>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/reports/CDgListeView.h"
#include "payroll_app/reports/CDgaGesamt.h"
#include "payroll_app/reports/CDgaListeView.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/text/CodePage.h"

namespace {

constexpr int kHelpDgaGesamt = 140;
constexpr int kHelpDefault = 10;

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
        return new CDgaListeView(*calc, ProgramCalculationRecords(), ClientRecordText(g_CurrentMandant.Name1));
    });
    tabs->SetViewClass(ReportTab::Dienstgeberliste, [tabs, calc](ReportTab, const TabCreateContext&) -> QWidget* {
        return new CDgListeView(*tabs, *calc, ProgramCalculationRecords(), ClientRecordText(g_CurrentMandant.Name1),
                                ClientRecordText(g_CurrentMandant.Ort));
    });
    frame.UpdateCommands();
}
