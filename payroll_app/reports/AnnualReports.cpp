#include "payroll_app/reports/AnnualReports.h"

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/reports/AsciiExportDialogs.h"
#include "payroll_app/reports/CJournalView.h"
#include "payroll_app/reports/CLohnkontoBaseView.h"
#include "payroll_app/reports/CSVBeitragsgrundlagennachweisView.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"

void RegisterAnnualReports(CMainFrame& frame, const CTarvCalc& program) {
    const CTarvCalc* calc = &program;
    CVenzaTabView* tabs = frame.GetTabView();
    const auto statement = [calc](ReportTab report, const TabCreateContext&) -> QWidget* {
        const CSVBeitragsgrundlagennachweisView::Client client{
            ClientRecordText(g_CurrentMandant.Name1), ClientRecordText(g_CurrentMandant.Name2),
            ClientRecordText(g_CurrentMandant.Name3), ClientRecordText(g_CurrentMandant.Ort)};
        return new CSVBeitragsgrundlagennachweisView(*calc, ProgramCalculationRecords(), client,
                                                     report == ReportTab::BeitragsgrundlagenGfg);
    };
    tabs->SetViewClass(ReportTab::BeitragsgrundlagenAA, statement);
    tabs->SetViewClass(ReportTab::BeitragsgrundlagenGfg, statement);
    const QComboBox* yearBox = frame.GetYearBox();
    tabs->SetViewClass(ReportTab::Lohnkonto, [calc, yearBox](ReportTab, const TabCreateContext&) -> QWidget* {
        return new CLohnkontoBaseView(*calc, ProgramCalculationRecords(), yearBox);
    });
    tabs->SetViewClass(ReportTab::Journal, [calc](ReportTab, const TabCreateContext&) -> QWidget* {
        return new CJournalView(*calc, ProgramCalculationRecords());
    });
    RegisterAsciiExports(frame, program);
}
