#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::report {

// Variables or fields as a job keeps them: by name, in the order of their first definition.
using ReportValues = std::vector<std::pair<std::string, std::string>>;

// Defines a value again (keeping its place) or for the first time (at the end).
void SetReportValue(ReportValues& values, const std::string& name, const std::string& value);
// A value as last defined; "" when never defined.
std::string ReportValue(const ReportValues& values, const std::string& name);

// One print job of the report engine: the job is opened, the variables and table fields a
// report may use are declared, the print is started for a layout file, and then page frames,
// rows and groups are printed until the print ends and the job is closed. Every value is text:
// the program formats its numbers itself. Results are those of the engine: 0 is success, any
// other value a failure that ends the report.
class ReportJob {
public:
    // What Open answers when the engine cannot start, or cannot find its German texts.
    static constexpr int kNoEngine = -1;
    static constexpr int kNoLanguage = -101;

    virtual ~ReportJob() = default;

    // A positive job handle, or kNoEngine / kNoLanguage.
    virtual int Open() = 0;

    virtual void DefineVariableStart() = 0;
    virtual void DefineVariable(const std::string& name, const std::string& value) = 0;
    virtual void DefineFieldStart() = 0;
    virtual void DefineField(const std::string& name, const std::string& value) = 0;
    // Engine settings the printer passes on (decimal comma, no designer, ...); kept as they come.
    virtual void SetOption(const std::string& option, const std::string& value) = 0;

    // Prepares the printer for the layout file; non-zero when the layout or the printer fails.
    virtual int SetPrinterToDefault(const std::string& layoutFile) = 0;
    // Starts the print of the layout with the progress box titled `title`; negative on failure.
    virtual int PrintWithBoxStart(const std::string& layoutFile, const std::string& title) = 0;
    // The printer and port the print goes to; non-zero when there is none.
    virtual int GetPrinterInfo(std::string& printer, std::string& port) = 0;

    // A page frame with the variables defined so far; non-zero ends the report (also the
    // user's "Abbrechen" in the progress box).
    virtual int Print() = 0;
    // One table row from the fields defined so far.
    virtual int PrintFields() = 0;
    // A new block of rows, titled by a non-blank text.
    virtual int PrintBeginGroup(const std::string& text) = 0;
    virtual int PrintGroupLine() = 0;
    // The column captions again.
    virtual int PrintGroupHeader() = 0;

    // Always called, whatever happened before, in this order.
    virtual void PrintEnd() = 0;
    virtual void Close() = 0;

    // What the last PrintEnd did with the print: nothing to print (or never started), printed,
    // cancelled by the user, or failed (the printer or the file could not take it).
    enum class Result { Nothing, Printed, Cancelled, Failed };
    virtual Result PrintResult() const = 0;
    bool Printed() const { return PrintResult() == Result::Printed; }
};

}  // namespace platform::report
