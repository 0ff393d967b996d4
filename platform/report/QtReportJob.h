#pragma once

#include <QElapsedTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/ReportJob.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportProgressDialog.h"

namespace platform::report {

// The report engine's job over QPainter: keeps the page frames, rows and group marks a report
// prints, and at PrintEnd paints them in the layout read by SetPrinterToDefault as one print job
// (see ReportPainter for the pages). While it prints, a progress box titled with the report's name
// offers "Abbrechen", which ends the report at its next step and prints nothing, nor anything else
// of the print batch it belongs to. Variables the job
// never defined print as empty text. A job object may run any number of prints, one after the
// other.
class QtReportJob : public ReportJob {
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

    // Printed when the last PrintEnd had rows and the print target took them; Failed when it did
    // not; Cancelled after "Abbrechen", which also ends the print of the command's other jobs.
    Result PrintResult() const override { return result_; }

    // Why the layout read by the last SetPrinterToDefault is unusable (German, naming the file and
    // line), or why its page in the real fonts could not hold one row at the last PrintEnd; empty
    // when it was read and painted.
    const std::string& LayoutError() const { return layoutError_; }

private:
    int Record(ReportItem item);

    ReportValues variables_;
    ReportValues fields_;
    std::optional<ReportLayout> layout_;
    std::string layoutError_;
    std::string layoutName_;  // the layout file's name, which its errors start with
    std::string title_;
    bool started_ = false;
    bool framed_ = false;  // a page frame came since the print started
    Result result_ = Result::Nothing;
    std::vector<ReportItem> items_;
    std::unique_ptr<ReportProgressDialog> box_;
    int rows_ = 0;
    QElapsedTimer pumped_;  // since the box last answered
    static constexpr qint64 kPumpIntervalMs = 20;
};

}  // namespace platform::report
