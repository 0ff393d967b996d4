#include "platform/ui/PdfPrintTarget.h"

#include <QPageSize>
#include <QPrinter>

namespace platform::ui {

PdfPrintTarget::PdfPrintTarget(std::filesystem::path file)
    : file_(std::move(file)), previous_(setPrintTarget(this)) {}

PdfPrintTarget::~PdfPrintTarget() { setPrintTarget(previous_); }

bool PdfPrintTarget::print(const PrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file_.string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    preparePrinter(printer, job);
    return job.paint(printer);
}

}  // namespace platform::ui
