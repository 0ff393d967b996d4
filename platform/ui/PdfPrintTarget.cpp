#include "platform/ui/PdfPrintTarget.h"

#include <QPageSize>
#include <QPrinter>

namespace platform::ui {

PdfPrintTarget::PdfPrintTarget(std::filesystem::path file)
    : file_(std::move(file)), previous_(setPrintTarget(this)) {}

PdfPrintTarget::~PdfPrintTarget() { setPrintTarget(previous_); }

std::unique_ptr<QPrinter> PdfPrintTarget::openPrinter(const std::string&) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(file_.string()));
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

}  // namespace platform::ui
