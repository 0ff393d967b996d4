#include "platform/ui/ApplicationPrinter.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::ui {

ApplicationPrinter& ApplicationPrinter::instance() {
    static ApplicationPrinter printer;
    return printer;
}

bool ApplicationPrinter::IsAvailable() const {
    if (!choice_.pdfFile.empty()) return true;
    if (!choice_.printerName.empty()) return !QPrinterInfo::printerInfo(QString::fromStdString(choice_.printerName)).isNull();
    return !QPrinterInfo::defaultPrinter().isNull();
}

std::unique_ptr<QPrinter> ApplicationPrinter::openPrinter(const std::string&) {
    if (!IsAvailable()) return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!choice_.pdfFile.empty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(choice_.pdfFile.string()));
        printer->setPageSize(QPageSize(QPageSize::A4));
    } else if (!choice_.printerName.empty()) {
        printer->setPrinterName(QString::fromStdString(choice_.printerName));
    }
    return printer;
}

}  // namespace platform::ui
