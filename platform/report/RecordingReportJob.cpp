/*
 * Answers the calls of a report job without printing: the calls append a line of text to one
 * shared list and, where they have a result, return a preset answer or 0. Because the list is
 * shared, it shows the order across different methods as well as their arguments. Definitions also
 * update the variables and fields, so a test can ask for the last values apart from the sequence.
 * Nothing here checks that an earlier call came or succeeded, so calls in a wrong order are
 * recorded just as they arrive.
 */
#include "platform/report/RecordingReportJob.h"

namespace platform::report {

int RecordingReportJob::Open() {
    calls.push_back("Open");
    return openResult;
}

void RecordingReportJob::DefineVariableStart() { calls.push_back("DefineVariableStart"); }

void RecordingReportJob::DefineVariable(const std::string& name, const std::string& value) {
    calls.push_back("DefineVariable " + name + "=" + value);
    SetReportValue(variables, name, value);
}

void RecordingReportJob::DefineFieldStart() { calls.push_back("DefineFieldStart"); }

void RecordingReportJob::DefineField(const std::string& name, const std::string& value) {
    calls.push_back("DefineField " + name + "=" + value);
    SetReportValue(fields, name, value);
}

void RecordingReportJob::SetOption(const std::string& option, const std::string& value) {
    calls.push_back("SetOption " + option + "=" + value);
}

int RecordingReportJob::SetPrinterToDefault(const std::string& layoutFile) {
    calls.push_back("SetPrinterToDefault " + layoutFile);
    return printerResetResult;
}

int RecordingReportJob::PrintWithBoxStart(const std::string& layoutFile, const std::string& title) {
    calls.push_back("PrintWithBoxStart " + layoutFile + " " + title);
    return startResult;
}

int RecordingReportJob::GetPrinterInfo(std::string& printer, std::string& port) {
    calls.push_back("GetPrinterInfo");
    printer = printerInfoResult == 0 ? "Aufzeichnung" : "";
    port = "";
    return printerInfoResult;
}

int RecordingReportJob::Print() {
    calls.push_back("Print");
    return printResult;
}

int RecordingReportJob::PrintFields() {
    calls.push_back("PrintFields");
    ++rows;
    // With failingRow 3, rows 1 and 2 answer 0, row 3 answers 1 and row 4 answers 0 again. The
    // count runs on over several prints, as no call here sets it back.
    return failingRow != 0 && rows == failingRow ? 1 : 0;
}

int RecordingReportJob::PrintBeginGroup(const std::string& text) {
    calls.push_back("PrintBeginGroup " + text);
    return 0;
}

int RecordingReportJob::PrintGroupLine() {
    calls.push_back("PrintGroupLine");
    return 0;
}

int RecordingReportJob::PrintGroupHeader() {
    calls.push_back("PrintGroupHeader");
    return 0;
}

void RecordingReportJob::PrintEnd() { calls.push_back("PrintEnd"); }

void RecordingReportJob::Close() { calls.push_back("Close"); }

}  // namespace platform::report
