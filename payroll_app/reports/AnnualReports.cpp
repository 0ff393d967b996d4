#include "payroll_app/reports/AnnualReports.h"

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/reports/AsciiExportDialogs.h"
#include "payroll_app/reports/CJournalView.h"
#include "payroll_app/reports/CLohnkontoBaseView.h"
#include "payroll_app/reports/CSVBeitragsgrundlagennachweisView.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/reports/ReportHost.h"

void RegisterAnnualReports(ReportHost& host, const CTarvCalc& program) {
    const CTarvCalc* calc = &program;
    ReportHost* window = &host;
    const auto statement = [calc, window](ReportTab report) -> QWidget* {
        const MandantRecord& mandant = window->Client();
        const CSVBeitragsgrundlagennachweisView::Client client{
            ClientRecordText(mandant.Name1), ClientRecordText(mandant.Name2),
            ClientRecordText(mandant.Name3), ClientRecordText(mandant.Ort)};
        return new CSVBeitragsgrundlagennachweisView(*calc, ProgramCalculationRecords(), client,
                                                     report == ReportTab::BeitragsgrundlagenGfg);
    };
    host.OfferView(ReportTab::BeitragsgrundlagenAA, statement);
    host.OfferView(ReportTab::BeitragsgrundlagenGfg, statement);
    host.OfferView(ReportTab::Lohnkonto, [calc, window](ReportTab) -> QWidget* {
        return new CLohnkontoBaseView(*calc, ProgramCalculationRecords(), window);
    });
    host.OfferView(ReportTab::Journal, [calc](ReportTab) -> QWidget* {
        return new CJournalView(*calc, ProgramCalculationRecords());
    });
    RegisterAsciiExports(host, program);
}
