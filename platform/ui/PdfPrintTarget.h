#pragma once

#include <filesystem>

#include "platform/ui/PrintTarget.h"

// A print target that writes each job into a PDF file on A4 paper, without any dialog: for tests
// and tools. While it lives it is the installed target; it puts back the one before when it goes.

namespace platform::ui {

class PdfPrintTarget : public PrintTarget {
public:
    explicit PdfPrintTarget(std::filesystem::path file);
    ~PdfPrintTarget() override;
    PdfPrintTarget(const PdfPrintTarget&) = delete;
    PdfPrintTarget& operator=(const PdfPrintTarget&) = delete;

    // Replaces the file with the job's pages.
    bool print(const PrintJob& job) override;

private:
    std::filesystem::path file_;
    PrintTarget* previous_;
};

}  // namespace platform::ui
