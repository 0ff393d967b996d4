#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

// Where the program's print jobs go (grids and reports). Without an installed target a job goes to
// the application printer: the printer or PDF file chosen in the printer set-up, else the system's
// default printer, never through a preview or a dialog. Tests and tools install a target that
// writes a PDF file instead.

namespace platform::ui {

namespace detail {
class PrintOutput;
}

struct PrintJob {
    std::string name;  // the job's name in the printer queue, the PDF's title
    // Paper and margins of the job's pages; an invalid layout keeps the target's (A4, 10 mm).
    QPageLayout pageLayout;
    // Paints every page with a painter already active on the device; each page after the first
    // starts with device.newPage(). False when it could not.
    std::function<bool(QPainter&, QPagedPaintDevice&)> paint;
    QWidget* parent = nullptr;  // owner of any dialog
};

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // A printer set up for an output named `name` (queue or file), not yet painted on; nullptr
    // when there is nowhere to print.
    virtual std::unique_ptr<QPrinter> openPrinter(const std::string& name) = 0;
};

// Prints the job through the installed target, or the application printer when none is installed.
// True when it was printed. Inside a PrintBatch the job joins the batch's output.
bool runPrintJob(const PrintJob& job);

// The clerk ended the print of the live batch ("Abbrechen"): its output is thrown away (a PDF file
// is not written, a spool job is aborted) and its later jobs print nothing. Outside a batch there
// is nothing to throw away: a job that is cancelled does not print.
void cancelPrintBatch();
// True while the live batch is cancelled.
bool printBatchCancelled();
// A job of the live batch failed before it reached the output (its layout could not be read, the
// engine did not start): the batch's finish answers false.
void notePrintFailure();

// Installs a target (nullptr: the application printer); returns the one installed before.
PrintTarget* setPrintTarget(PrintTarget* target);

// True while a target other than the application printer is installed.
bool hasInstalledPrintTarget();

// Puts the jobs of one command into one output (one spool job, one PDF file), so that the second
// job doesn't overwrite the file of the first: while the outermost batch lives, every job goes
// into the same output, each from a new page; the output is finished when the batch ends. Batches
// inside it join it. A PDF file is written whole when the output is finished: a print that fails
// or is cancelled leaves the file that was there.
class PrintBatch {
public:
    PrintBatch();
    ~PrintBatch();
    PrintBatch(const PrintBatch&) = delete;
    PrintBatch& operator=(const PrintBatch&) = delete;

    // Finishes the output now (later jobs start a new one); true when every job in it printed,
    // false when one failed, the output could not be finished or the print was cancelled. A batch
    // inside another answers true: the outer one finishes the output.
    bool finish();
    // True when the batch's print was cancelled, so that nothing of it was put out.
    bool cancelled() const { return cancelled_; }
    // False for a batch inside another.
    bool isOutermost() const { return output_ != nullptr; }

private:
    std::unique_ptr<detail::PrintOutput> output_;  // null for a batch inside another
    bool cancelled_ = false;
};

}  // namespace platform::ui
