#pragma once

#include <filesystem>

#include "platform/ui/PrintTarget.h"

// A print target that writes each output (a job, or the jobs of a batch) into a PDF file on A4
// paper, without any dialog: for tests and tools. While it lives it is the installed target; it puts back the one before when it goes.

namespace platform::ui {

class PdfPrintTarget : public PrintTarget {
public:
    explicit PdfPrintTarget(std::filesystem::path file);
    ~PdfPrintTarget() override;
    PdfPrintTarget(const PdfPrintTarget&) = delete;
    PdfPrintTarget& operator=(const PdfPrintTarget&) = delete;

    // Each output replaces the file with its pages.
    std::unique_ptr<QPrinter> openPrinter(const std::string& name) override;

private:
    std::filesystem::path file_;
    PrintTarget* previous_;
};

}  // namespace platform::ui
