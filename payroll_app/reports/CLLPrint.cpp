/*
 * Runs each report as one engine job: the job is opened, the layout path is built from the report
 * type, the report's routine runs, and the job is ended, asked for its result and closed. Single
 * reports and payslip runs both pass through the same job runner and differ only in the callback
 * they hand it. That callback reads the grid, the own-data flag and the layout path from members,
 * so these are set before it runs. The shared preparation defines sample variables and fields
 * first, then sets options, starts the print and checks the printer.
 */
#include "payroll_app/reports/CLLPrint.h"

#include <QDate>

#include <cstdio>
#include <cstring>

#include "login_lib/MandantRecord.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "platform/report/QtReportJob.h"
#include "platform/report/ReportJob.h"
#include "platform/text/CodePage.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintTarget.h"
#include "shared/CFileSystem.h"
#include "shared/NumericHelpers.h"

namespace {

using platform::report::ReportJob;
using platform::ui::showMessage;

const char kDesignerCaption[] = "Tarvenza - Designer";

struct ReportType {
    int type;
    const char* project;
    const char* title;
};

// A type without a row here, such as kNichts, gets an empty layout name and title, and RunJob
// skips its report. A new report type needs a row here as well as a case in RunReport.
constexpr ReportType kReportTypes[] = {
    {CLLPrint::kDga, "tzdga.lst", "Tarvenza - Dienstgeberabgabendruck"},
    {CLLPrint::kBemessung, "tzbemes.lst", "Tarvenza - Bemessungsgrundlagendruck"},
    {CLLPrint::kJahr, "tzjbn.lst", "Tarvenza - Jahresbruttonettoberechnung"},
    {CLLPrint::kAbrechnung, "tzabr.lst", "Tarvenza - Lohn/Gehaltsabrechnung"},
    {CLLPrint::kDgaGesamt, "tzdgg.lst", "Tarvenza - Dienstgeberabgabendruck"},
};

const ReportType* FindType(int type) {
    for (const ReportType& t : kReportTypes) {
        if (t.type == type) return &t;
    }
    return nullptr;
}

// A text slot of the client record: Windows-1252 bytes up to the first NUL.
template <std::size_t N>
std::string RecordText(const char (&slot)[N]) {
    // strnlen stops at the slot's size, so a slot filled to its last byte without a NUL is still
    // read within bounds.
    return platform::toUtf8({slot, strnlen(slot, N)}, platform::CodePage::Windows1252);
}

}  // namespace

// Copies the fields out, so the result keeps its values when the record set moves to another row.
ReportEmployee ReportEmployeeOf(const CAdrRs& rs) {
    ReportEmployee e;
    e.Id = rs.Id;
    e.Titel = rs.Titel;
    e.Name1 = rs.Name1;
    e.Name2 = rs.Name2;
    e.Strasse = rs.Strasse;
    e.Plz = rs.Plz;
    e.Ort = rs.Ort;
    e.Svnummer = rs.Svnummer;
    e.Alleinverdiener = rs.Alleinverdiener;
    e.Alleinerzieher = rs.Alleinerzieher;
    return e;
}

CLLPrint::JobFactory CLLPrint::EngineJobs() {
    return [] { return std::make_unique<platform::report::QtReportJob>(); };
}

// The calculator and the client are kept by reference and must outlive the printer. A payslip run
// relies on this: each month put into the calculator is seen here without being handed over again.
CLLPrint::CLLPrint(JobFactory makeJob, const CTarvCalc& calc, const MandantRecord& mandant)
    : m_calc(calc), m_mandant(mandant), m_makeJob(std::move(makeJob)) {}

CLLPrint::~CLLPrint() = default;

std::string CLLPrint::ProjectName(int type) {
    const ReportType* t = FindType(type);
    return t != nullptr ? t->project : "";
}

std::string CLLPrint::Title(int type) {
    const ReportType* t = FindType(type);
    return t != nullptr ? t->title : "";
}

bool CLLPrint::Print(QWidget* window, int type, TSpread* grid, int ownData, int extra) {
    m_pGrid = grid;
    m_nOwnData = ownData;
    return RunJob(window, type, [this, type, window, extra](ReportJob& job) { RunReport(type, job, window, extra); });
}

// The own-data flag is set anew for each payslip, after `next` has filled the employee: Id 7
// prints personal data, Id 0 leaves it blank. The count is kept only if the whole job printed;
// three payslips run before a cancel still return 0.
int CLLPrint::PrintAbrechnungen(QWidget* window, int copies, const std::function<bool(ReportEmployee&)>& next) {
    m_pGrid = nullptr;
    int printed = 0;
    const bool done = RunJob(window, kAbrechnung, [this, window, copies, &next, &printed](ReportJob& job) {
        printed = RunAbrechnungen(job, window, copies, [this, &next](ReportEmployee& e) {
            if (!next(e)) return false;
            m_nOwnData = e.Id > 0 ? 1 : 0;
            return true;
        });
    });
    return done ? printed : 0;
}

bool CLLPrint::RunJob(QWidget* window, int type, const std::function<void(ReportJob&)>& report) {
    // After "Abbrechen" the command prints nothing more.
    if (platform::ui::printBatchCancelled()) return false;
    std::unique_ptr<ReportJob> job = m_makeJob();
    // Without a job there is nothing to run the report against: it ends unprinted.
    const bool opened = OpenJob(*job, window);
    // Both caches hold database answers for one job only; without clearing, a later job of the
    // same printer would print from the earlier job's answers.
    m_texte.clear();
    m_aufrollungMonate.clear();
    if (opened && FindType(type) != nullptr) {
        m_strProjectPath = CFileSystem::AppendPath(g_strVorlagenDir, ProjectName(type));
        report(*job);
    }
    // Reached on every path once a job exists, even if it did not open or the report stopped
    // early. The result is read after the end and before the close.
    job->PrintEnd();
    const ReportJob::Result result = job->PrintResult();
    job->Close();
    if (result == ReportJob::Result::Failed) platform::ui::notePrintFailure();
    return result == ReportJob::Result::Printed;
}

bool CLLPrint::OpenJob(ReportJob& job, QWidget*) {
    const int handle = job.Open();
    if (handle == ReportJob::kNoEngine) {
        showMessage("Druckmodul konnte nicht initialsiert werden", platform::ui::MB_OK | platform::ui::MB_ICONSTOP,
                    kDesignerCaption);
        return false;
    }
    if (handle == ReportJob::kNoLanguage) {
        showMessage("Sprachdatei 'Deutsch' für Druckmodul konnte nicht gefunden werden!",
                    platform::ui::MB_OK | platform::ui::MB_ICONSTOP, kDesignerCaption);
        return false;
    }
    return true;
}

void CLLPrint::RunReport(int type, ReportJob& job, QWidget* window, int extra) {
    switch (type) {
        case kDga:
            PrintDga(job, window, extra);
            break;
        case kBemessung:
            PrintBemessung(job, window);
            break;
        case kJahr:
            PrintJahr(job, window);
            break;
        case kAbrechnung:
            PrintAbrechnung(job, window);
            break;
        case kDgaGesamt:
            PrintDgaGesamt(job, window, m_pGrid, extra);
            break;
        default:
            break;
    }
}

// The steps depend on their order: variables, then fields, then options, then the start of the
// print. A false return needs no cleanup by the caller, since RunJob ends and closes the job.
bool CLLPrint::CommonPreparation(ReportJob& job, QWidget*, int type,
                                 const std::function<void(ReportJob&)>& sampleDefinitions) {
    job.DefineVariableStart();
    DefineSampleHeader(job);
    if (sampleDefinitions) {
        // A callback given here has to call DefineFieldStart itself, after its variables and
        // before its fields; the other branch does so only for reports without one.
        sampleDefinitions(job);
    } else {
        job.DefineFieldStart();
    }
    job.SetOption("0", "1");
    job.SetOption("20", "1");
    job.SetOption("1", "1");
    job.SetOption("DecimalChar", ",");
    job.SetOption("DlgboxMode", "0x2009");
    job.SetOption("DesignerProhibitAction", "0");
    job.SetOption("DesignerProhibitAction", "-1");

    // Stops without a message or a failure note of its own; what the command reports then rests on
    // the job's result.
    if (job.SetPrinterToDefault(m_strProjectPath) != 0) return false;
    if (job.PrintWithBoxStart(m_strProjectPath, Title(type)) < 0) {
        // "Fehler beim Drucken", once for the command when it ends.
        platform::ui::notePrintFailure();
        return false;
    }
    job.SetOption("Print1", "1");
    job.SetOption("Print2", "0");

    std::string printer;
    std::string port;
    // The employer-contribution sheet of one employee goes on without printer information.
    if (job.GetPrinterInfo(printer, port) != 0 && type != kDga) {
        showMessage(type == kAbrechnung ? "Es konnten keine Informationen über einen Drucker gefunden werden"
                                        : "Es konnten keine Informationen über den Drucker gefunden werden");
        return false;
    }
    return true;
}

void CLLPrint::DefineSampleHeader(ReportJob& job) {
    job.DefineVariable("Titel", "Titel");
    job.DefineVariable("Druckdatum", "01.01.1998");
    job.DefineVariable("Username", RecordText(m_mandant.User));
    job.DefineVariable("Firmenname", RecordText(m_mandant.Name1));
    job.DefineVariable("FirmenOrt", RecordText(m_mandant.Ort));
    job.DefineVariable("Abrechnungszeitraum", "Abrechnung vom 01. bis 31.01.1998");
}

void CLLPrint::DefinePeriodVariables(ReportJob& job) {
    // A day of 0 means no limit was set, so the period runs from the first to the last day of the
    // month. With both at 0, month 4 of 2023 gives "Abrechnung vom 01. bis 30.04.2023".
    const int fromDay = m_calc.Abrvon != 0 ? m_calc.Abrvon : 1;
    const int toDay = m_calc.Abrbis != 0 ? m_calc.Abrbis : DaysOfMonth(m_calc.Monat, m_calc.Jahr);
    char period[64];
    std::snprintf(period, sizeof period, "Abrechnung vom %02d. bis %02d.%02d.%04d", fromDay, toDay, m_calc.Monat,
                  m_calc.Jahr);
    job.DefineVariable("Abrechnungszeitraum", period);
    // The day of printing, which a printed report has to show.
    job.DefineVariable("Druckdatum", platform::ui::today().toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    job.DefineVariable("Username", RecordText(m_mandant.User));
    job.DefineVariable("Firmenname", RecordText(m_mandant.Name1));
    job.DefineVariable("FirmenOrt", RecordText(m_mandant.Ort));
}

std::string CLLPrint::OwnData(const std::string& value) const { return m_nOwnData != 0 ? value : std::string(); }

std::string CLLPrint::SvSymbolText() const {
    std::string text;
    return GetSVSymbolText(text, m_calc.SvSymbol, m_calc);
}
