#pragma once

#include <filesystem>

namespace quembra {

// The error-log dialog as the converter sees it: shown modally on the log of a conversion when
// the user asks to see the rejected records.
class ErrorLogViewer {
public:
    virtual ~ErrorLogViewer() = default;
    virtual void showErrorLog(const std::filesystem::path& logPath) = 0;
};

}  // namespace quembra
