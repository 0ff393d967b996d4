#include "platform/ui/PrintTarget.h"

#include <QMarginsF>
#include <QPainter>
#include <QPrinter>

#include "platform/ui/ApplicationPrinter.h"

namespace platform::ui {
namespace {

PrintTarget* g_target = nullptr;
detail::PrintOutput* g_batch = nullptr;  // the output of the outermost live batch

}  // namespace

namespace detail {

// The printer and painter of one output, opened by its first job.
class PrintOutput {
public:
    bool add(const PrintJob& job) {
        if (failed_) return false;
        if (!printer_) {
            PrintTarget& target = g_target != nullptr ? *g_target : ApplicationPrinter::instance();
            printer_ = target.openPrinter(job.name);
            if (!printer_) return fail();
            printer_->setDocName(QString::fromStdString(job.name));
            const double m = kMarginMillimetres;
            printer_->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
            if (job.pageLayout.isValid()) printer_->setPageLayout(job.pageLayout);
            if (!painter_.begin(printer_.get())) return fail();
        } else {
            // Takes effect with the new page; a printer that can't change paper keeps its own.
            if (job.pageLayout.isValid()) printer_->setPageLayout(job.pageLayout);
            if (!printer_->newPage()) return fail();
        }
        painter_.save();
        const bool painted = job.paint(painter_, *printer_);
        painter_.restore();
        return painted || fail();
    }

    bool finish() {
        if (painter_.isActive() && !painter_.end()) failed_ = true;
        printer_.reset();
        const bool ok = !failed_;
        failed_ = false;
        return ok;
    }

    ~PrintOutput() { finish(); }

private:
    static constexpr double kMarginMillimetres = 10.0;

    bool fail() {
        failed_ = true;
        return false;
    }

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    bool failed_ = false;
};

}  // namespace detail

bool runPrintJob(const PrintJob& job) {
    if (detail::PrintOutput* batch = g_batch) return batch->add(job);
    detail::PrintOutput output;
    const bool added = output.add(job);
    return output.finish() && added;
}

PrintTarget* setPrintTarget(PrintTarget* target) {
    PrintTarget* previous = g_target;
    g_target = target;
    return previous;
}

bool hasInstalledPrintTarget() { return g_target != nullptr; }

PrintBatch::PrintBatch() {
    if (g_batch != nullptr) return;
    output_ = std::make_unique<detail::PrintOutput>();
    g_batch = output_.get();
}

PrintBatch::~PrintBatch() {
    if (!output_) return;
    g_batch = nullptr;
}

bool PrintBatch::finish() { return output_ ? output_->finish() : true; }

}  // namespace platform::ui
