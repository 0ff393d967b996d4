#pragma once

#include <functional>
#include <string>

class QPrinter;
class QWidget;

// Where the program's print jobs go (grids and reports). Without an installed target a job goes to
// the application printer: the printer or PDF file chosen in the printer set-up, else the system's
// default printer, never through a preview or a dialog. Tests and tools install a target that
// writes a PDF file instead.

namespace platform::ui {

struct PrintJob {
    std::string name;                      // the job's name in the printer queue, the PDF's title
    std::function<bool(QPrinter&)> paint;  // paints every page; false when it could not
    QWidget* parent = nullptr;             // owner of any dialog
};

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // True when the job was printed, false when the user cancelled it or it failed.
    virtual bool print(const PrintJob& job) = 0;
};

// Hands the job to the installed target, or to the application printer when none is installed.
bool runPrintJob(const PrintJob& job);

// Installs a target (nullptr: the application printer); returns the one installed before.
PrintTarget* setPrintTarget(PrintTarget* target);

// True while a target other than the application printer is installed.
bool hasInstalledPrintTarget();

// What every target sets on its printer: the job's name and the page margins.
void preparePrinter(QPrinter& printer, const PrintJob& job);

}  // namespace platform::ui
