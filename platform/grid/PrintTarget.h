#pragma once

#include <functional>
#include <string>

class QPrinter;
class QWidget;

// Where the grid's print jobs go. The program prints through a print preview, from which the user
// sends the job to any printer; tests and tools install a target that writes a PDF file instead.

namespace platform::grid {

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

// Hands the job to the installed target, or to a print preview when none is installed.
bool runPrintJob(const PrintJob& job);

// Installs a target (nullptr: the print preview); returns the one installed before.
PrintTarget* setPrintTarget(PrintTarget* target);

// What every target sets on its printer: the job's name and the page margins.
void preparePrinter(QPrinter& printer, const PrintJob& job);

}  // namespace platform::grid
