#include "platform/grid/CFPSpreadView.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/ui/PrintTarget.h"
#include "platform/grid/tests/GridTestSupport.h"

using platform::grid::GridPrintFormat;
using platform::ui::PrintTarget;

namespace {

constexpr int kPrintCommand = 701;
constexpr int kCopyCommand = 32859;

// A report view as the derived views are built: command 701 prints its grid.
class ListView : public CFPSpreadView {
public:
    bool OnCommand(int command) override {
        if (command != kPrintCommand) return CFPSpreadView::OnCommand(command);
        printed = PrintGrid("Dienstnehmerliste", GridPrintFormat::report());
        return true;
    }
    bool IsCommandEnabled(int command) const override { return command == kPrintCommand; }
    bool printed = false;
};

// Notes the job and what the grid looked like meanwhile; prints into a PDF file, or has no
// printer at all.
class RecordingTarget : public PrintTarget {
public:
    RecordingTarget(const TSpread& grid, bool answer)
        : grid_(grid), answer_(answer), previous_(platform::ui::setPrintTarget(this)) {}
    ~RecordingTarget() override { platform::ui::setPrintTarget(previous_); }
    std::unique_ptr<QPrinter> openPrinter(const std::string& name) override {
        jobName = name;
        lockedWhilePrinting = grid_.updatesLocked();
        if (!answer_) return nullptr;
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder_.filePath(QStringLiteral("grid.pdf")));
        return printer;
    }
    std::string jobName;
    bool lockedWhilePrinting = false;

private:
    const TSpread& grid_;
    bool answer_;
    QTemporaryDir folder_;
    PrintTarget* previous_;
};

}  // namespace

TEST(CFPSpreadView, OwnsTheEightFontsOfTheGridViews) {
    const CFPSpreadView view;
    struct Case { const char* name; CFPSpreadView::ViewFont font; int cellHeight; bool bold; };
    const Case arial[] = {
        {"Arial 10", CFPSpreadView::Arial10, 10, false},
        {"Arial 12", CFPSpreadView::Arial12, 12, false},
        {"Arial 14", CFPSpreadView::Arial14, 14, false},
        {"Arial 14 bold", CFPSpreadView::Arial14Bold, 14, true},
        {"Arial 20 bold", CFPSpreadView::Arial20Bold, 20, true},
        {"Arial 24 bold", CFPSpreadView::Arial24Bold, 24, true},
    };
    for (const Case& c : arial) {
        const QFont& font = view.viewFont(c.font);
        EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans") << c.name;
        EXPECT_EQ(QFontInfo(font).bold(), c.bold) << c.name;
        // A Windows font height is the cell: ascent plus descent.
        const QFontMetricsF metrics(font);
        EXPECT_LE(std::abs(metrics.ascent() + metrics.descent() - c.cellHeight), 1.0) << c.name;
    }
    const Case system[] = {{"SYSTEM", CFPSpreadView::System, 0, false},
                           {"SYSTEM bold", CFPSpreadView::SystemBold, 0, true}};
    for (const Case& c : system) {
        const QFont& font = view.viewFont(c.font);
        EXPECT_EQ(font.family(), QApplication::font().family()) << c.name;
        EXPECT_EQ(font.pointSizeF(), QApplication::font().pointSizeF()) << c.name;
        EXPECT_EQ(font.bold(), c.bold) << c.name;
    }
}

TEST(CFPSpreadView, TheGridFillsTheViewAsItResizes) {
    CFPSpreadView view;
    view.resize(400, 300);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.grid().parentWidget(), &view);
    EXPECT_EQ(view.grid().geometry(), QRect(0, 0, 400, 300));
    view.resize(250, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.grid().geometry(), QRect(0, 0, 250, 120));
}

TEST(CFPSpreadView, TheBaseCarriesOutNoCommand) {
    CFPSpreadView view;
    for (const int command : {kPrintCommand, kCopyCommand}) {
        EXPECT_FALSE(view.OnCommand(command)) << command;
        EXPECT_FALSE(view.IsCommandEnabled(command)) << command;
    }
}

TEST(CFPSpreadView, PrintCommandPrintsTheGridWithUpdatesLockedMeanwhile) {
    for (const bool printerAccepts : {true, false}) {
        SCOPED_TRACE(printerAccepts ? "printed" : "cancelled");
        ListView view;
        RecordingTarget target(view.grid(), printerAccepts);
        ASSERT_TRUE(view.IsCommandEnabled(kPrintCommand));
        EXPECT_TRUE(view.OnCommand(kPrintCommand));
        EXPECT_EQ(target.jobName, "Dienstnehmerliste");
        EXPECT_TRUE(target.lockedWhilePrinting);
        EXPECT_FALSE(view.grid().updatesLocked());
        EXPECT_EQ(view.printed, printerAccepts);
        EXPECT_FALSE(view.OnCommand(kCopyCommand));
    }
}

TEST(CFPSpreadView, PrintingKeepsALockTheCallerHolds) {
    ListView view;
    RecordingTarget target(view.grid(), true);
    view.grid().setUpdatesLocked(true);  // a view that sets its fonts again after printing
    view.OnCommand(kPrintCommand);
    EXPECT_TRUE(view.grid().updatesLocked());
}
