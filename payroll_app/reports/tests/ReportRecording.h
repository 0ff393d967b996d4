#pragma once

// Report jobs that keep what they recorded after the printer let them go, and the table a job
// printed, for the tests of the report routines and of their callers.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/reports/CLLPrint.h"
#include "platform/report/RecordingReportJob.h"

namespace report_test {

using Strings = std::vector<std::string>;

class RecordedJobs {
public:
    // The jobs answer as `answers` sets them.
    CLLPrint::JobFactory Factory(std::function<void(platform::report::RecordingReportJob&)> answers = {}) {
        return [this, answers] {
            auto job = std::make_unique<Kept>(*this);
            if (answers) answers(*job);
            return std::unique_ptr<platform::report::ReportJob>(std::move(job));
        };
    }

    std::vector<platform::report::RecordingReportJob> jobs;

private:
    class Kept : public platform::report::RecordingReportJob {
    public:
        explicit Kept(RecordedJobs& owner) : owner_(owner) {}
        ~Kept() override { owner_.jobs.push_back(*this); }

    private:
        RecordedJobs& owner_;
    };
};

// What a job printed after its page frame: per row the fields joined by '|'; "group <text>" per
// new block, "line" per group line, "header" per repeated header.
inline Strings PrintedRows(const platform::report::RecordingReportJob& job, const Strings& fields) {
    std::map<std::string, std::string> values;
    Strings rows;
    bool framed = false;
    for (const std::string& call : job.calls) {
        if (call.rfind("DefineField ", 0) == 0) {
            const std::size_t eq = call.find('=');
            values[call.substr(12, eq - 12)] = call.substr(eq + 1);
        } else if (call == "Print") {
            framed = true;
        } else if (!framed) {
            continue;
        } else if (call == "PrintFields") {
            std::string row;
            for (std::size_t i = 0; i < fields.size(); ++i) row += (i == 0 ? "" : "|") + values[fields[i]];
            rows.push_back(row);
        } else if (call.rfind("PrintBeginGroup ", 0) == 0) {
            rows.push_back("group " + call.substr(16));
        } else if (call == "PrintGroupLine") {
            rows.push_back("line");
        } else if (call == "PrintGroupHeader") {
            rows.push_back("header");
        }
    }
    return rows;
}

// The names of the variables a job defined between its printer check and its page frame.
inline Strings PageVariables(const platform::report::RecordingReportJob& job) {
    Strings names;
    bool page = false;
    for (const std::string& call : job.calls) {
        if (call == "GetPrinterInfo") page = true;
        if (call == "Print") break;
        if (page && call.rfind("DefineVariable ", 0) == 0) names.push_back(call.substr(15, call.find('=') - 15));
    }
    return names;
}

}  // namespace report_test
