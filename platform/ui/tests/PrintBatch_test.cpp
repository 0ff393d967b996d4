#include "platform/ui/PrintTarget.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/PdfPrintTarget.h"

namespace platform::ui {
namespace {

namespace fs = std::filesystem;

// A job of `pages` pages, each showing "<text> <page>".
PrintJob textJob(const std::string& text, int pages, QPageLayout layout = {}) {
    return PrintJob{text, std::move(layout),
                    [text, pages](QPainter& painter, QPagedPaintDevice& device) {
                        for (int p = 1; p <= pages; ++p) {
                            if (p > 1 && !device.newPage()) return false;
                            painter.drawText(QPointF(100, 100), QString::fromStdString(text + " " + std::to_string(p)));
                        }
                        return true;
                    },
                    nullptr};
}

std::vector<std::string> pageTexts(const fs::path& pdf) {
    std::vector<std::string> texts;
    const std::string pages = pdfInfo(pdf, "Pages");
    for (int p = 1; !pages.empty() && p <= std::stoi(pages); ++p) {
        const std::vector<std::string> lines = pageLines(pdf, p);
        texts.push_back(lines.empty() ? std::string() : lines.front());
    }
    return texts;
}

std::string pageSize(const fs::path& pdf, int page) {
    const std::string n = std::to_string(page);
    const std::string report = commandOutput("pdfinfo -f " + n + " -l " + n + " " + quoted(pdf) + " 2>/dev/null");
    const auto at = report.find("size:");
    return at == std::string::npos ? std::string() : report.substr(at, report.find('\n', at) - at);
}

// A target with no printer behind it.
class NoPrinter : public PrintTarget {
public:
    NoPrinter() : previous_(setPrintTarget(this)) {}
    ~NoPrinter() override { setPrintTarget(previous_); }
    std::unique_ptr<QPrinter> openPrinter(const std::string&) override { return nullptr; }

private:
    PrintTarget* previous_;
};

TEST(PrintBatch, JobsOfABatchShareOneOutputAndSingleJobsReplaceIt) {
    TempFolder folder;
    const fs::path pdf = folder / "out.pdf";
    PdfPrintTarget target(pdf);

    ASSERT_TRUE(runPrintJob(textJob("Erster", 1)));
    ASSERT_TRUE(runPrintJob(textJob("Zweiter", 2)));
    EXPECT_EQ(pageTexts(pdf), (std::vector<std::string>{"Zweiter 1", "Zweiter 2"})) << "a job alone is its own output";

    {
        PrintBatch batch;
        ASSERT_TRUE(runPrintJob(textJob("Lohnzettel", 2)));
        {
            PrintBatch inner;  // a command inside the command joins its output
            ASSERT_TRUE(runPrintJob(textJob("Kopie", 1)));
        }
        ASSERT_TRUE(runPrintJob(textJob("Liste", 1)));
        EXPECT_TRUE(batch.finish());
    }
    EXPECT_EQ(pageTexts(pdf), (std::vector<std::string>{"Lohnzettel 1", "Lohnzettel 2", "Kopie 1", "Liste 1"}));
}

TEST(PrintBatch, EachJobKeepsItsOwnPaper) {
    TempFolder folder;
    const fs::path pdf = folder / "out.pdf";
    PdfPrintTarget target(pdf);
    const QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                                QPageLayout::Millimeter);
    {
        PrintBatch batch;
        ASSERT_TRUE(runPrintJob(textJob("Hoch", 1)));
        ASSERT_TRUE(runPrintJob(textJob("Quer", 1, landscape)));
    }
    EXPECT_NE(pageSize(pdf, 1).find("595 x 842"), std::string::npos) << pageSize(pdf, 1);
    EXPECT_NE(pageSize(pdf, 2).find("842 x 595"), std::string::npos) << pageSize(pdf, 2);
}

TEST(PrintBatch, WithoutAPrinterEveryJobAndTheBatchFail) {
    NoPrinter none;
    EXPECT_FALSE(runPrintJob(textJob("Liste", 1)));
    PrintBatch batch;
    EXPECT_FALSE(runPrintJob(textJob("Liste", 1)));
    EXPECT_FALSE(batch.finish());
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrintBatch, APrintThatFailsOrIsCancelledLeavesThePdfThatWasThere) {
    struct Case {
        const char* name;
        std::function<void()> during;  // after the first job
        bool cancelled;
    };
    const Case cases[] = {
        {"cancelled", [] { cancelPrintBatch(); }, true},
        {"a job failed before it reached the output", [] { notePrintFailure(); }, false},
        {"a job failed painting", [] { runPrintJob(PrintJob{"kaputt", {}, [](QPainter&, QPagedPaintDevice&) { return false; }, nullptr}); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path pdf = folder.write("out.pdf", "alter Ausdruck");
        PdfPrintTarget target(pdf);
        PrintBatch batch;
        ASSERT_TRUE(runPrintJob(textJob("Lohnzettel", 2)));
        c.during();
        EXPECT_FALSE(runPrintJob(textJob("Liste", 1))) << "later jobs print nothing";
        EXPECT_EQ(printBatchCancelled(), c.cancelled);
        EXPECT_FALSE(batch.finish());
        EXPECT_EQ(batch.cancelled(), c.cancelled);
        EXPECT_EQ(contents(pdf), "alter Ausdruck");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << "no file left beside it";
    }
}

// Whether the job (alone, or the batch it is in) says it printed while no file may grow beyond
// `limit` bytes, as on a disk that runs full.
bool printsUnderSizeLimit(const fs::path& pdf, rlim_t limit, bool inBatch) {
    PdfPrintTarget target(pdf);
    FileSizeLimit full(limit);
    if (!inBatch) return runPrintJob(textJob("Lohnzettel", 40));
    PrintBatch batch;
    const bool printed = runPrintJob(textJob("Lohnzettel", 40));
    return batch.finish() && printed;
}

TEST(PrintBatch, APdfCutShortByAFullDiskIsNotPutInPlace) {
    TempFolder measure;
    {
        PdfPrintTarget target(measure / "ganz.pdf");
        ASSERT_TRUE(runPrintJob(textJob("Lohnzettel", 40)));
    }
    const auto whole = static_cast<rlim_t>(fs::file_size(measure / "ganz.pdf"));
    ASSERT_GT(whole, 2000U);
    ASSERT_TRUE(printsUnderSizeLimit(measure / "ungebremst.pdf", whole + 4096, false)) << "room enough prints";

    // From the middle of the pages to the last byte of the trailer, alone and in a batch.
    const struct {
        rlim_t cut;
        bool inBatch;
    } cases[] = {{whole / 2, false}, {whole - 1500, true}, {whole - 336, false}, {whole - 100, true}, {whole - 20, false}, {whole - 1, true}};
    for (const auto [cut, inBatch] : cases) {
        {
            SCOPED_TRACE("limit " + std::to_string(cut) + " of " + std::to_string(whole) + (inBatch ? ", in a batch" : ""));
            TempFolder folder;
            const fs::path pdf = folder.write("out.pdf", "alter Ausdruck");
            EXPECT_FALSE(printsUnderSizeLimit(pdf, cut, inBatch));
            EXPECT_EQ(contents(pdf), "alter Ausdruck");
            EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << "no file left beside it";
        }
    }
}

TEST(PrintBatch, APdfInAFolderThatDoesNotExistFailsAtTheFirstJob) {
    TempFolder folder;
    PdfPrintTarget target(folder / "fehlt" / "out.pdf");
    EXPECT_FALSE(runPrintJob(textJob("Liste", 1)));
    PrintBatch batch;
    EXPECT_FALSE(runPrintJob(textJob("Liste", 1)));
    EXPECT_FALSE(batch.finish());
    EXPECT_FALSE(batch.cancelled());
    EXPECT_FALSE(fs::exists(folder / "fehlt"));
}

}  // namespace
}  // namespace platform::ui
