#pragma once

#include <functional>
#include <memory>
#include <string>

class CTarvCalc;
class QWidget;
class TSpread;
struct MandantRecord;

namespace platform::report {
class ReportJob;
}

// The program's report printer. A caller builds one on its stack for a command, with the
// calculator whose month it prints and the logged-in client, and calls Print once per report
// (payslip copies, one report per grid sheet). Each call is one whole job of the report engine:
// opened, run through the common preparation and the report's own routine, always ended and
// closed.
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

    CLLPrint(JobFactory makeJob, const CTarvCalc& calc, const MandantRecord& mandant);
    virtual ~CLLPrint();
    CLLPrint(const CLLPrint&) = delete;
    CLLPrint& operator=(const CLLPrint&) = delete;

    void Print(QWidget* window, int type, TSpread* grid, int ownData, int extra);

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

    const CTarvCalc& m_calc;
    const MandantRecord& m_mandant;
    std::string m_strProjectPath;
    int m_nOwnData = 0;
    TSpread* m_pGrid = nullptr;

private:
    // False when no job could be opened (its message has been shown).
    bool OpenJob(platform::report::ReportJob& job, QWidget* window);

    JobFactory m_makeJob;
};
