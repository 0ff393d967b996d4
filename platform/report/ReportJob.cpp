/*
 * Keeps named text values in a plain vector searched from the front by exact name, so that a
 * redefinition overwrites the value in place and the order of first definitions survives it.
 */
#include "platform/report/ReportJob.h"

#include <algorithm>

namespace platform::report {

void SetReportValue(ReportValues& values, const std::string& name, const std::string& value) {
    const auto found = std::find_if(values.begin(), values.end(), [&name](const auto& v) { return v.first == name; });
    if (found == values.end()) {
        values.emplace_back(name, value);
    } else {
        found->second = value;
    }
}

std::string ReportValue(const ReportValues& values, const std::string& name) {
    const auto found = std::find_if(values.begin(), values.end(), [&name](const auto& v) { return v.first == name; });
    return found == values.end() ? std::string() : found->second;
}

}  // namespace platform::report
