#include "platform/grid/PreviewPrintTarget.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace platform::grid {

bool PreviewPrintTarget::print(const PrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, job);
    QPrintPreviewDialog dialog(&printer, job.parent);
    // The preview paints into its own pages first, the printer again when the user prints.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job](QPrinter* target) { job.paint(*target); });
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace platform::grid
