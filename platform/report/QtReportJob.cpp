#include "platform/report/QtReportJob.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <QPrinterInfo>

#include <filesystem>

#include "platform/ui/ApplicationPrinter.h"
#include "platform/ui/PrintTarget.h"

namespace platform::report {

int QtReportJob::Open() { return 1; }

// The values stay: a report redefines what changes between page frames and rows.
void QtReportJob::DefineVariableStart() {}

void QtReportJob::DefineVariable(const std::string& name, const std::string& value) { SetReportValue(variables_, name, value); }

void QtReportJob::DefineFieldStart() {}

void QtReportJob::DefineField(const std::string& name, const std::string& value) { SetReportValue(fields_, name, value); }

// Our engine has no designer, and the program formats its numbers itself.
void QtReportJob::SetOption(const std::string&, const std::string&) {}

// Reads the layout here, but reports a missing or broken one at the start of the print, so that the
// user is told the print failed rather than seeing nothing happen.
int QtReportJob::SetPrinterToDefault(const std::string& layoutFile) {
    layoutError_.clear();
    layoutName_ = std::filesystem::path(layoutFile).filename().string();
    layout_ = ReadReportLayoutFile(layoutFile, &layoutError_);
    return 0;
}

int QtReportJob::PrintWithBoxStart(const std::string&, const std::string& title) {
    if (!layout_) {
        qWarning("%s", layoutError_.c_str());
        return -1;
    }
    title_ = title;
    items_.clear();
    result_ = Result::Nothing;
    framed_ = false;
    started_ = true;
    rows_ = 0;
    box_ = std::make_unique<ReportProgressDialog>(QString::fromStdString(title));
    box_->show();
    pumped_.invalidate();
    return 0;
}

int QtReportJob::GetPrinterInfo(std::string& printer, std::string& port) {
    printer.clear();
    port.clear();
    if (ui::hasInstalledPrintTarget()) {
        printer = "Druckziel";
        return 0;
    }
    const ui::ApplicationPrinter& application = ui::ApplicationPrinter::instance();
    if (!application.IsAvailable()) return 1;
    const ui::PrinterChoice& choice = application.Choice();
    if (!choice.pdfFile.empty()) {
        printer = "PDF";
        port = choice.pdfFile.string();
    } else if (!choice.printerName.empty()) {
        printer = choice.printerName;
    } else {
        printer = QPrinterInfo::defaultPrinter().printerName().toStdString();
    }
    return 0;
}

int QtReportJob::Print() {
    framed_ = started_;
    return Record({ReportItem::Kind::PageFrame, variables_, {}});
}

int QtReportJob::PrintFields() {
    // Rows before any page frame still get the header with the variables they came with.
    if (started_ && !framed_) Print();
    return Record({ReportItem::Kind::Row, fields_, {}});
}

int QtReportJob::PrintBeginGroup(const std::string& text) { return Record({ReportItem::Kind::BeginGroup, {}, text}); }

int QtReportJob::PrintGroupLine() { return Record({ReportItem::Kind::GroupLine, {}, {}}); }

int QtReportJob::PrintGroupHeader() { return Record({ReportItem::Kind::GroupHeader, {}, {}}); }

void QtReportJob::PrintEnd() {
    // A print the user ended with "Abbrechen" prints nothing, and the command it belongs to stops.
    const bool cancelled = box_ != nullptr && box_->Cancelled();
    box_.reset();
    result_ = Result::Nothing;
    if (started_ && (cancelled || ui::printBatchCancelled())) {
        result_ = Result::Cancelled;
        ui::cancelPrintBatch();
    } else if (started_ && layout_ && ReportPainter::hasRows(items_)) {
        const ReportLayout& layout = *layout_;
        const std::vector<ReportItem>& items = items_;
        std::string error;
        const bool printed = ui::runPrintJob(ui::PrintJob{title_, ReportPainter::pageLayout(layout),
                                                          [&layout, &items, &error](QPainter& painter, QPagedPaintDevice& device) {
                                                              ReportPainter reportPainter(layout, items);
                                                              const bool painted = reportPainter.paint(painter, device);
                                                              error = reportPainter.error();
                                                              return painted;
                                                          },
                                                          nullptr});
        if (!error.empty()) {
            // Told as a layout the reader refuses is told.
            layoutError_ = layoutName_ + ", " + error;
            qWarning("%s", layoutError_.c_str());
        }
        result_ = printed ? Result::Printed : Result::Failed;
    }
    started_ = false;
    items_.clear();
}

void QtReportJob::Close() {
    box_.reset();
    started_ = false;
    items_.clear();
    variables_.clear();
    fields_.clear();
    layout_.reset();
}

int QtReportJob::Record(ReportItem item) {
    if (!started_) return 1;
    // The box answers between the steps, often enough for the user and not so often that the
    // event loop costs more than the rows; "Abbrechen" ends the report at the next step.
    if (!pumped_.isValid() || pumped_.elapsed() >= kPumpIntervalMs) {
        QCoreApplication::processEvents();
        pumped_.start();
    }
    if (box_ != nullptr && box_->Cancelled()) return 1;
    if (item.kind == ReportItem::Kind::Row && box_ != nullptr) box_->SetRows(++rows_);
    items_.push_back(std::move(item));
    return 0;
}


}  // namespace platform::report
