#include "payroll_app/reports/L16Views.h"

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/reports/CL16BaseView.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"

void RegisterL16View(CMainFrame& frame, const CTarvCalc& program) {
    const CTarvCalc* calc = &program;
    const QComboBox* yearBox = frame.GetYearBox();
    frame.GetTabView()->SetViewClass(ReportTab::L16, [calc, yearBox](ReportTab, const TabCreateContext&) -> QWidget* {
        return new CL16BaseView(*calc, ProgramCalculationRecords(), yearBox);
    });
}
