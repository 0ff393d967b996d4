#include "payroll_app/reports/L16Views.h"

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/reports/CL16BaseView.h"
#include "payroll_app/reports/ReportHost.h"

void RegisterL16View(ReportHost& host, const CTarvCalc& program) {
    const CTarvCalc* calc = &program;
    ReportHost* window = &host;
    host.OfferView(ReportTab::L16, [calc, window](ReportTab) -> QWidget* {
        return new CL16BaseView(*calc, ProgramCalculationRecords(), window);
    });
}
