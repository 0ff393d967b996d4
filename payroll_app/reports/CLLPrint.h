#pragma once

#include <functional>
#include <memory>
#include <string>

#include <map>
#include <vector>

#include "payroll_app/reports/PrintCommand.h"

class CAdrRs;
class CTarvCalc;
class QWidget;
class TSpread;
struct MandantRecord;

namespace platform::report {
class ReportJob;
}

// The employee a report is about, as the master-data row held it when the caller printed.
struct ReportEmployee {
    long Id = 0;
    std::string Titel;
    std::string Name1;
    std::string Name2;
    std::string Strasse;
    std::string Plz;
    std::string Ort;
    std::string Svnummer;
    int Alleinverdiener = 0;
    int Alleinerzieher = 0;
};

// The employee in the record set's buffer.
ReportEmployee ReportEmployeeOf(const CAdrRs& rs);

// Where a payslip takes its gross, deductions and net from: summed from the month's parts (a
// month just computed, or one filled by hand), or as the month keeps them (a month as billed).
enum class PayslipTotals { Summed, AsKept };

// The program's report printer. A caller builds one on its stack for a command, with the
// calculator whose month it prints and the logged-in client, and calls Print once per report
// (one report per grid sheet). Each call is one whole job of the report engine: opened, run
// through the common preparation and the report's own routine, always ended and closed. The
// reports of one printer object are one print command: they go into one output (one spool job,
// one PDF file), a failure of any of them is shown once when the printer goes ("Fehler beim
// Drucken"), and after "Abbrechen" the printer prints nothing more.
class CLLPrint {
public:
    // Report types; any other value opens and closes a job and prints nothing.
    static constexpr int kDga = 1;
    static constexpr int kBemessung = 2;
    static constexpr int kJahr = 3;
    static constexpr int kAbrechnung = 4;
    static constexpr int kNichts = 5;
    static constexpr int kDgaGesamt = 6;

    using JobFactory = std::function<std::unique_ptr<platform::report::ReportJob>()>;

    // The program's report engine.
    static JobFactory EngineJobs();

    CLLPrint(JobFactory makeJob, const CTarvCalc& calc, const MandantRecord& mandant);
    virtual ~CLLPrint();
    CLLPrint(const CLLPrint&) = delete;
    CLLPrint& operator=(const CLLPrint&) = delete;

    // True when the report printed.
    bool Print(QWidget* window, int type, TSpread* grid, int ownData, int extra);

    // The payslips (type 4) that `next` hands over, `copies` times each (1 to 10), as one job: the
    // layout is read and the texts are queried once, and each payslip starts a page of its own.
    // `next` puts the next computed month into the calculator this printer was built with and its
    // employee into the argument (Id 0: a payslip without personal data); false when none is
    // left. The number of payslips printed: 0 when the job failed or was cancelled, which ends it.
    int PrintAbrechnungen(QWidget* window, int copies, const std::function<bool(ReportEmployee&)>& next);
    // Where the payslips take their gross, deductions and net from (PrintPayslipRun).
    void SetPayslipTotals(PayslipTotals totals) { m_totals = totals; }

    // The employee whose personal data the reports print (with the own-data flag).
    void SetEmployee(ReportEmployee employee) { m_employee = std::move(employee); }

    // The rows of an employer-contribution grid that the extra bits do not count: "Schlechtwetter
    // A(13)" and "Auflösungsabgabe" in the SV block (0 to 2), and 1 when the total-cost block has
    // its own "Auflösungsabgabe". They move the groups and the last row of reports 1 and 6.
    void SetDgaShift(int svBlock, int totalBlock) {
        m_nDgaSvShift = svBlock;
        m_nDgaTotalShift = totalBlock;
    }
    // The annual sheet's texts from the input page (commuter band, SV symbol, monthly tax-free
    // amount); report 3 prints the third.
    void SetJahrTexte(std::string pendler, std::string svSymbol, std::string lstFreiMonat) {
        m_strJahrPendler = std::move(pendler);
        m_strJahrSvSymbol = std::move(svSymbol);
        m_strJahrLStFrei = std::move(lstFreiMonat);
    }
    // Report 6 says that the minor-amounts rule was applied.
    void SetBagatell(int flag) { m_nBagatell = flag; }

    // True when the employee has recalculation rows billed in the calculator's month whose net
    // differs. Needs the client database (g_Db); sums the rows into a copy of the calculator, so
    // that the calculator's own recalculation block and flag stay as they are.
    bool HasAufrollungDifferenz() const;

    // The layout file and the progress box's title of a report type; empty for types that print
    // nothing.
    static std::string ProjectName(int type);
    static std::string Title(int type);

    const std::string& ProjectPath() const { return m_strProjectPath; }

protected:
    // The report's own routine. The routines of the report types join as the reports are built.
    virtual void RunReport(int type, platform::report::ReportJob& job, QWidget* window, int extra);

    // Steps 1 to 6 that every routine runs first: the sample header, the report's sample variables
    // and fields, the options, the start of the print and the printer check. False ends the
    // routine (its message, if any, has been shown).
    bool CommonPreparation(platform::report::ReportJob& job, QWidget* window, int type,
                           const std::function<void(platform::report::ReportJob&)>& sampleDefinitions);
    void DefineSampleHeader(platform::report::ReportJob& job);
    // "Abrechnungszeitraum" of the calculator's billing period, "Druckdatum", "Username",
    // "Firmenname" and "FirmenOrt".
    void DefinePeriodVariables(platform::report::ReportJob& job);

    // A personal text of the employee with the own-data flag set, else empty.
    std::string OwnData(const std::string& value) const;
    // The calculator's SV symbol as "code - text".
    std::string SvSymbolText() const;
    static std::string JaNein(int flag) { return flag != 0 ? "Ja" : "Nein"; }

    // The payslip (type 4) of the calculator and the employee: the common preparation, the page
    // variables and the rows of its ten blocks.
    void PrintAbrechnung(platform::report::ReportJob& job, QWidget* window);
    // The common preparation once, then the pages of each payslip `next` hands over, `copies`
    // times; the number of payslips whose pages all started.
    int RunAbrechnungen(platform::report::ReportJob& job, QWidget* window, int copies,
                        const std::function<bool(ReportEmployee&)>& next);
    // The page variables and rows of the calculator's payslip; false when a page could not start,
    // which ends the job.
    bool PrintAbrechnungSeiten(platform::report::ReportJob& job);
    // The texts of one kind in table Texte, read once per job.
    const std::vector<std::string>& Texte(int art);
    // Prints the row in the fields. A row the engine refuses is left out and not counted; after
    // the 42nd row of a page the page variables are defined again and the next page starts.
    // 1 only when that new page could not be started.
    int PrintAbrechnungRow(platform::report::ReportJob& job);
    // The payslip's page variables, at its start and again on every new page.
    void DefinePageAbrechnung(platform::report::ReportJob& job);

    // Report 1 of the employer-contribution page's grid (the sheet addressed), report 6 of the
    // total dialog's grid, report 2 of the assessment-bases grid, report 3 of the annual grid.
    void PrintDga(platform::report::ReportJob& job, QWidget* window, int extra);
    void PrintDgaGesamt(platform::report::ReportJob& job, QWidget* window, TSpread* grid, int extra);
    void PrintBemessung(platform::report::ReportJob& job, QWidget* window);
    void PrintJahr(platform::report::ReportJob& job, QWidget* window);
    static void DefineSamplesDga(platform::report::ReportJob& job);
    void DefinePageDga(platform::report::ReportJob& job);
    static void DefineSamplesDgaGesamt(platform::report::ReportJob& job);
    void DefinePageDgaGesamt(platform::report::ReportJob& job);
    static void DefineSamplesBemessung(platform::report::ReportJob& job);
    void DefinePageBemessung(platform::report::ReportJob& job);
    static void DefineSamplesJahr(platform::report::ReportJob& job);
    void DefinePageJahr(platform::report::ReportJob& job);
    // The rows of an employer-contribution grid, placed by the extra bits and the shift.
    void PrintDgaRows(platform::report::ReportJob& job, const TSpread& grid, int extra);

    const CTarvCalc& m_calc;
    const MandantRecord& m_mandant;
    ReportEmployee m_employee;
    std::string m_strProjectPath;
    int m_nOwnData = 0;
    TSpread* m_pGrid = nullptr;
    int m_nAbrechnungZeilen = 0;  // rows on the payslip's current page
    PayslipTotals m_totals = PayslipTotals::Summed;
    std::string m_strJahrPendler;
    std::string m_strJahrSvSymbol;
    std::string m_strJahrLStFrei;
    int m_nBagatell = 0;
    int m_nDgaSvShift = 0;
    int m_nDgaTotalShift = 0;

    std::map<int, std::vector<std::string>> m_texte;  // by kind, for the job that runs
    std::map<int, bool> m_aufrollungMonate;             // yyyymm: the month has recalculation rows

private:
    // False when no job could be opened (its message has been shown).
    bool OpenJob(platform::report::ReportJob& job, QWidget* window);
    // Opens a job, runs `report` on it and ends it; true when it printed.
    bool RunJob(QWidget* window, int type, const std::function<void(platform::report::ReportJob&)>& report);

    JobFactory m_makeJob;
    PrintCommand m_command;
};

// Prints the payslip of a computed month: `copies` times (1 to 10; any other value prints one),
// in one job. With an employee of Id > 0 the payslip carries the employee's personal data and the
// row of the recalculations billed in the month; without one it prints neither. The client is
// g_CurrentMandant. Called inside a caller's print command, the payslips join its output.
void PrintPayslips(QWidget* window, const CTarvCalc& calc, const ReportEmployee* employee, int copies,
                   const CLLPrint::JobFactory& jobs = CLLPrint::EngineJobs());

// The payslips of many months as one print command and one job (the print-all command): `next`
// puts the next computed month into its calculator and the employee into its second argument;
// false when none is left. Copies and personal data as PrintPayslips takes them. Returns the number
// of payslips printed: 0 when the print failed (shown once) or was cancelled. With AsKept the
// payslips show the gross, deductions and net each month keeps (months set up as billed).
int PrintPayslipRun(QWidget* window, int copies, const std::function<bool(CTarvCalc&, ReportEmployee&)>& next,
                    const CLLPrint::JobFactory& jobs = CLLPrint::EngineJobs(),
                    PayslipTotals totals = PayslipTotals::Summed);
