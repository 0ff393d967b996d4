#include "platform/ui/PrintTarget.h"

#include <QMarginsF>
#include <QPrinter>

#include "platform/ui/ApplicationPrinter.h"

namespace platform::ui {
namespace {

constexpr double kMarginMillimetres = 10.0;

PrintTarget* g_target = nullptr;

}  // namespace

bool runPrintJob(const PrintJob& job) {
    if (g_target) return g_target->print(job);
    return ApplicationPrinter::instance().print(job);
}

PrintTarget* setPrintTarget(PrintTarget* target) {
    PrintTarget* previous = g_target;
    g_target = target;
    return previous;
}

bool hasInstalledPrintTarget() { return g_target != nullptr; }

void preparePrinter(QPrinter& printer, const PrintJob& job) {
    printer.setDocName(QString::fromStdString(job.name));
    const double m = kMarginMillimetres;
    printer.setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

}  // namespace platform::ui
