#include "platform/ui/PrintTarget.h"

#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <filesystem>
#include <string_view>

#include "platform/ui/ApplicationPrinter.h"
#include "platform/ui/FileReplace.h"

namespace platform::ui {
namespace {

PrintTarget* g_target = nullptr;
detail::PrintOutput* g_batch = nullptr;  // the output of the outermost live batch

// Whether a PDF the painter wrote reached its file whole. The writer does not tell when its file
// could not take the last bytes (a full disk, a size limit): a whole file ends with the trailer's
// "%%EOF" and its line end, and its "startxref" points at the cross-reference table within it.
bool pdfIsWhole(const QByteArray& pdf) {
    if (!pdf.endsWith("%%EOF\n") && !pdf.endsWith("%%EOF\r\n")) return false;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0) return false;
    const QByteArray offsetText = pdf.mid(startxref + 9).trimmed().split('\n').value(0).trimmed();
    bool ok = false;
    const qlonglong offset = offsetText.toLongLong(&ok);
    return ok && offset > 0 && offset < startxref && pdf.mid(offset, 4) == "xref";
}

}  // namespace

namespace detail {

// The printer and painter of one output, opened by its first job.
class PrintOutput {
public:
    bool add(const PrintJob& job) {
        if (failed_ || cancelled_) return false;
        if (!printer_) {
            PrintTarget& target = g_target != nullptr ? *g_target : ApplicationPrinter::instance();
            printer_ = target.openPrinter(job.name);
            if (!printer_ || !writePdfAside()) return fail();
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

    void noteFailure() { failed_ = true; }
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

    // Puts the output out, or throws it away when a job failed or the print was cancelled.
    bool finish() {
        bool ok = !failed_ && !cancelled_;
        if (painter_.isActive()) {
            // A spool job that is not to print goes no further than the queue.
            if (!ok) printer_->abort();
            if (!painter_.end()) ok = false;
        }
        if (ok && pdf_) ok = putPdfInPlace();
        pdf_.reset();
        printer_.reset();
        failed_ = false;
        cancelled_ = false;
        return ok;
    }

    ~PrintOutput() { finish(); }

private:
    static constexpr double kMarginMillimetres = 10.0;

    bool fail() {
        failed_ = true;
        return false;
    }

    // A PDF file is painted into a temporary file beside it and replaces the file whole when the
    // output is finished, so that a print that fails or is cancelled leaves what was there.
    bool writePdfAside() {
        if (printer_->outputFormat() != QPrinter::PdfFormat || printer_->outputFileName().isEmpty()) return true;
        const QFileInfo file(printer_->outputFileName());
        pdfFile_ = file.absoluteFilePath().toStdString();
        pdf_ = std::make_unique<QTemporaryFile>(file.absolutePath() + QStringLiteral("/.") + file.completeBaseName() +
                                                QStringLiteral("-XXXXXX.pdf"));
        // A folder that does not exist fails here, before anything is painted.
        if (!pdf_->open()) return false;
        pdf_->close();
        printer_->setOutputFileName(pdf_->fileName());
        return true;
    }

    bool putPdfInPlace() {
        QFile painted(pdf_->fileName());
        if (!painted.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = painted.readAll();
        if (painted.error() != QFileDevice::NoError || !pdfIsWhole(bytes)) return false;
        return replaceFileContents(pdfFile_, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    std::unique_ptr<QTemporaryFile> pdf_;
    std::filesystem::path pdfFile_;
    bool failed_ = false;
    bool cancelled_ = false;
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

void cancelPrintBatch() {
    if (g_batch != nullptr) g_batch->cancel();
}

bool printBatchCancelled() { return g_batch != nullptr && g_batch->cancelled(); }

void notePrintFailure() {
    if (g_batch != nullptr) g_batch->noteFailure();
}

PrintBatch::PrintBatch() {
    if (g_batch != nullptr) return;
    output_ = std::make_unique<detail::PrintOutput>();
    g_batch = output_.get();
}

PrintBatch::~PrintBatch() {
    if (!output_) return;
    g_batch = nullptr;
}

bool PrintBatch::finish() {
    if (!output_) return true;
    cancelled_ = output_->cancelled();
    return output_->finish();
}

}  // namespace platform::ui
