#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "payroll_app/wage_slips/DGMExportRecords.h"

// The annual employer report after the employee lines: the employer line, the conversions of
// both delimited files into fixed-width records by the shipped field-description files, and the
// joining of those records into "L%03d%04d.ASC". Deletes only the files it wrote itself.

struct DGMExportJob {
    int year = 0;
    long mandant = 0;
    std::filesystem::path folder;     // the output folder, as typed
    std::filesystem::path exportDir;  // where the field-description files lie
    bool lzFinanz = true;
    bool lzSV = true;
};

// One conversion: from the employer line (LI) or the employee lines (LL) into a record file, for
// the billing years firstYear to lastYear.
struct DGMConversionStep {
    int firstYear;
    int lastYear;
    const char* description;
    bool fromEmployees;
    const char* output;
};

// The last year whose layouts the program has. From 2019 the wage slip carries the tax part only
// with a block per child for the Familienbonus Plus, and the annual contribution bases and the
// provident-fund records gave way to the monthly contribution base report: a report for a later
// year is refused, never written in an older year's layout.
inline constexpr int kDGMLastLayoutYear = 2018;

// The tax office's employer and wage-slip records follow the transfer layout of their year that
// the wage-slip module reads: 2001's up to 2001, 2002's, 2003's and the later one from 2004 to
// 2018, each with description files of its own. The leading record exists from 2004: the earlier
// layouts begin the file with the employer record.
inline constexpr std::array<DGMConversionStep, 16> kDGMConversionSteps = {{
    {2004, kDGMLastLayoutYear, "favs2007.dgm", false, "VASC.TMP"},
    {0, 2001, "fais2001.dgm", false, "IASC.TMP"},
    {2002, 2002, "fais2002.dgm", false, "IASC.TMP"},
    {2003, 2003, "fais2003.dgm", false, "IASC.TMP"},
    {2004, kDGMLastLayoutYear, "fais2007.dgm", false, "IASC.TMP"},
    {0, 2001, "fals2001.dgm", true, "LASC.TMP"},
    {2002, 2002, "fals2002.dgm", true, "LASC.TMP"},
    {2003, 2003, "fals2003.dgm", true, "LASC.TMP"},
    {2004, kDGMLastLayoutYear, "fals2007.dgm", true, "LASC.TMP"},
    {2003, kDGMLastLayoutYear, "faes2007.dgm", false, "EASC.TMP"},
    {2004, kDGMLastLayoutYear, "svvs2007.dgm", false, "SVVASC.TMP"},
    {2004, kDGMLastLayoutYear, "svbg2007.dgm", true, "SVBASC.TMP"},
    {2004, kDGMLastLayoutYear, "sves2007.dgm", false, "SVEASC.TMP"},
    {2007, kDGMLastLayoutYear, "advs2007.dgm", false, "ADVASC.TMP"},
    {2007, kDGMLastLayoutYear, "admi2007.dgm", true, "ADMASC.TMP"},
    {2007, kDGMLastLayoutYear, "ades2007.dgm", false, "ADEASC.TMP"},
}};

inline constexpr int kDGMSVFromYear = 2004;

class DGMExportAssembly {
public:
    explicit DGMExportAssembly(DGMExportJob job) : job_(std::move(job)) {}

    // The employer line's 19 fields, each followed by ";"; UTF-8, no line end. title: the
    // employer's title, which the employee lines do not carry; listed: the employees in the list;
    // written: those written; records: written plus next-year lines.
    static std::string EmployerLine(const DGMExportEmployer& employer, const std::string& title, int year, int listed,
                                    int written, int records);
    static std::string ReportName(long mandant, int year);
    // Whether the program has the layouts of the year; UnknownLayoutText says so to the clerk.
    static bool KnowsLayout(int year) { return year <= kDGMLastLayoutYear; }
    static std::string UnknownLayoutText(int year);
    static std::string EmployerFileName(int year);
    // A conversion's log: the record file with its extension replaced by "err".
    static std::string LogName(std::string_view recordFile);

    // Writes both delimited files (employee lines as given, Windows-1252 CR LF; the employer line
    // converted to Windows-1252), converts, joins and deletes its temporary files. Every failure
    // is reported to the user; true when the report was written. A year whose layouts the program
    // does not have is refused with UnknownLayoutText before a file is touched.
    bool Run(std::string_view employeeBytes, const std::string& employerLine);

    std::filesystem::path ReportPath() const { return job_.folder / ReportName(job_.mandant, job_.year); }

private:
    bool Convert(const DGMConversionStep& step, std::filesystem::path& rejectedLog);
    bool Join(std::string& report);
    void RemoveTemporaryFiles(const std::filesystem::path& keep) const;
    bool Runs(const DGMConversionStep& step) const {
        return job_.year >= step.firstYear && job_.year <= step.lastYear;
    }
    std::filesystem::path In(std::string_view name) const { return job_.folder / std::string(name); }

    DGMExportJob job_;
};
