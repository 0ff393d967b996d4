#pragma once

#include <string>
#include <vector>

#include "platform/report/ReportJob.h"

namespace platform::report {

// A report job that prints nothing and keeps every call with its values, one line each
// ("DefineVariable Titel=Titel", "PrintFields"), so that tests can compare a report's calls with
// the order they must come in. The results it answers are set by the test.
class RecordingReportJob : public ReportJob {
public:
    int Open() override;
    void DefineVariableStart() override;
    void DefineVariable(const std::string& name, const std::string& value) override;
    void DefineFieldStart() override;
    void DefineField(const std::string& name, const std::string& value) override;
    void SetOption(const std::string& option, const std::string& value) override;
    int SetPrinterToDefault(const std::string& layoutFile) override;
    int PrintWithBoxStart(const std::string& layoutFile, const std::string& title) override;
    int GetPrinterInfo(std::string& printer, std::string& port) override;
    int Print() override;
    int PrintFields() override;
    int PrintBeginGroup(const std::string& text) override;
    int PrintGroupLine() override;
    int PrintGroupHeader() override;
    void PrintEnd() override;
    void Close() override;
    Result PrintResult() const override { return endResult; }

    // The answers; 0 (or handle 1) by default.
    int openResult = 1;
    int printerResetResult = 0;
    int startResult = 0;
    int printerInfoResult = 0;
    int printResult = 0;
    // The n-th row (from 1) fails; 0 never.
    int failingRow = 0;
    // What the print came to at its end.
    Result endResult = Result::Printed;

    std::vector<std::string> calls;
    // The variables and fields as last defined, by name, in the order of their first definition.
    ReportValues variables;
    ReportValues fields;
    int rows = 0;

    // The value of a variable as last defined; "" when never defined.
    std::string Variable(const std::string& name) const { return ReportValue(variables, name); }
};

}  // namespace platform::report
