#include "payroll_app/reports/EmployerContributionReports.h"

#include <cstring>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/reports/CDgListeView.h"
#include "payroll_app/reports/CDgaGesamt.h"
#include "payroll_app/reports/CDgaListeView.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/reports/ReportHost.h"
#include "platform/text/CodePage.h"

namespace {

constexpr int kHelpDgaGesamt = 140;

}  // namespace

void RegisterEmployerContributionReports(ReportHost& host, const CTarvCalc& program, CLLPrint::JobFactory jobs) {
    ReportHost* window = &host;
    const CTarvCalc* calc = &program;
    host.AnswerCommand(ReportCommand::EmployerLevyTotal,
                       [window, calc, jobs] { RunDgaGesamt(window->DialogParent(), *calc, jobs); }, kHelpDgaGesamt);
    host.OfferView(ReportTab::DgaJahresliste, [calc, window](ReportTab) -> QWidget* {
        return new CDgaListeView(*calc, ProgramCalculationRecords(), ClientRecordText(window->Client().Name1));
    });
    host.OfferView(ReportTab::Dienstgeberliste, [window, calc](ReportTab) -> QWidget* {
        const MandantRecord& client = window->Client();
        return new CDgListeView(*window, *calc, ProgramCalculationRecords(), ClientRecordText(client.Name1),
                                ClientRecordText(client.Ort));
    });
}
