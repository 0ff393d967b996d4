#pragma once

#include <filesystem>
#include <string>

#include "platform/ui/PrintTarget.h"

namespace platform::ui {

// What the printer set-up chose: a printer by name, or a PDF file; neither means the system's
// default printer.
struct PrinterChoice {
    std::string printerName;
    std::filesystem::path pdfFile;
};

// The program's printer for the session: prints every job on the chosen printer or into the chosen
// PDF file (A4), else on the system's default printer, without any dialog. A job fails when there
// is no printer and no file.
class ApplicationPrinter : public PrintTarget {
public:
    static ApplicationPrinter& instance();

    void SetChoice(PrinterChoice choice) { choice_ = std::move(choice); }
    const PrinterChoice& Choice() const { return choice_; }
    // True when a job has somewhere to go.
    bool IsAvailable() const;

    std::unique_ptr<QPrinter> openPrinter(const std::string& name) override;

private:
    PrinterChoice choice_;
};

}  // namespace platform::ui
