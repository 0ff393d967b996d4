#include "platform/report/QtReportJob.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QTest>


#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/report/ReportProgressDialog.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/ApplicationPrinter.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/WhenDialogShown.h"

namespace platform::report {
namespace {

namespace fs = std::filesystem;

// The "Bezeichnung" column is 60 mm wide, so that a long label must be cut to it.
const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page size="A4" margin-left="15" margin-right="15" margin-top="15" margin-bottom="15" font="Arial" font-size="9"/>
  <header>
    <line font-size="12" bold="yes">Lohnkonto ${Firma}</line>
    <line align="right">Stand ${Datum}</line>
  </header>
  <employee>
    <line bold="yes">Mitarbeiter ${Name}</line>
  </employee>
  <table>
    <column field="Nr" caption="Nummer" width="20"/>
    <column field="Text" caption="Bezeichnung" width="60"/>
    <column field="Betrag" caption="Betrag" width="1*" align="right"/>
  </table>
  <groups>
    <begin gap="4"/>
    <line thickness="0.3"/>
    <header gap="1"/>
  </groups>
  <footer>
    <line align="center">Seite ${Seite}</line>
  </footer>
</report>
)";

int pageCount(const fs::path& pdf) {
    const std::string pages = pdfInfo(pdf, "Pages");
    return pages.empty() ? 0 : std::stoi(pages);
}

bool hasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

std::string join(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

int occurrences(const std::string& text, const std::string& word) {
    const QRegularExpression pattern("\\b" + QRegularExpression::escape(QString::fromStdString(word)) + "\\b");
    int n = 0;
    for (auto it = pattern.globalMatch(QString::fromStdString(text)); it.hasNext(); it.next()) ++n;
    return n;
}

std::string rowNumber(int i) {
    const std::string digits = std::to_string(i);
    return "Z" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

class QtReportJobTest : public ::testing::Test {
protected:
    void start(const std::string& title = "Lohnkonto") {
        ASSERT_GT(job.Open(), 0);
        ASSERT_EQ(job.SetPrinterToDefault(layoutFile.string()), 0) << job.LayoutError();
        ASSERT_EQ(job.PrintWithBoxStart(layoutFile.string(), title), 0);
    }
    void row(const std::string& nr, const std::string& text, const std::string& amount) {
        job.DefineFieldStart();
        job.DefineField("Nr", nr);
        job.DefineField("Text", text);
        job.DefineField("Betrag", amount);
        ASSERT_EQ(job.PrintFields(), 0);
    }
    void finish() {
        job.PrintEnd();
        job.Close();
    }

    TempFolder folder;
    fs::path layoutFile = folder.write("lohnkonto.lst", kLayout);
    fs::path pdf = folder / "report.pdf";
    ui::PdfPrintTarget target{pdf};
    QtReportJob job;
};

TEST_F(QtReportJobTest, LongReportRepeatsHeaderOnEveryPageAndPrintsEveryRowOnce) {
    const std::string longLabel =
        "Sonderzahlung mit einer sehr langen Bezeichnung, die in keine Spalte passt und gekuerzt wird, Schlusswort";
    start("Lohnkonto 2008");
    job.DefineVariableStart();
    job.DefineVariable("Firma", "Muster GmbH");
    job.DefineVariable("Datum", "31.12.2008");
    job.DefineVariable("Name", "Huber Anna");
    ASSERT_EQ(job.Print(), 0);
    ASSERT_EQ(job.PrintBeginGroup("Bezüge"), 0);
    for (int i = 1; i <= 100; ++i) {
        if (i == 51) {
            ASSERT_EQ(job.PrintGroupLine(), 0);
            ASSERT_EQ(job.PrintBeginGroup("Abzüge"), 0);
            ASSERT_EQ(job.PrintGroupHeader(), 0);
        }
        row(rowNumber(i), i == 50 ? longLabel : "Zeile " + std::to_string(i), "1.234,56");
    }
    finish();
    EXPECT_TRUE(job.Printed());

    EXPECT_EQ(pdfInfo(pdf, "Title"), "Lohnkonto 2008");
    EXPECT_NE(commandOutput("pdffonts " + quoted(pdf) + " 2>/dev/null").find("LiberationSans"), std::string::npos);
    const int pages = pageCount(pdf);
    ASSERT_GT(pages, 1);
    std::string all;
    for (int p = 1; p <= pages; ++p) {
        const std::vector<std::string> lines = pageLines(pdf, p);
        SCOPED_TRACE("page " + std::to_string(p) + ":\n" + join(lines));
        EXPECT_TRUE(hasLine(lines, "Lohnkonto Muster GmbH"));
        EXPECT_TRUE(hasLine(lines, "Stand 31.12.2008"));
        EXPECT_TRUE(hasLine(lines, "Mitarbeiter Huber Anna"));
        EXPECT_TRUE(hasLine(lines, "Nummer Bezeichnung Betrag"));
        EXPECT_EQ(lines.back(), "Seite " + std::to_string(p));
        all += join(lines);
    }
    std::size_t previous = 0;
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(occurrences(all, rowNumber(i)), 1) << rowNumber(i);
        const std::size_t at = all.find(rowNumber(i));
        EXPECT_GT(at, previous) << rowNumber(i) << " out of order";
        previous = at;
    }
    EXPECT_EQ(occurrences(all, "Bezüge"), 1);
    EXPECT_EQ(occurrences(all, "Abzüge"), 1);
    // The long label is cut inside its column and leaves the amount beside it alone.
    EXPECT_EQ(all.find("Schlusswort"), std::string::npos);
    EXPECT_NE(all.find("Z050 Sonderzahlung"), std::string::npos);
    const std::size_t longRow = all.find("Z050");
    EXPECT_NE(all.substr(longRow, all.find('\n', longRow) - longRow).find("1.234,56"), std::string::npos);
}

TEST_F(QtReportJobTest, JobsOfOneBatchMakeOnePdfWithAllTheirPages) {
    struct Employee {
        const char* name;
        int rows;
    };
    const std::vector<Employee> employees = {{"Anna", 3}, {"Bert", 120}, {"Cora", 1}};
    std::vector<int> pagesOfJob;
    {
        ui::PrintBatch batch;
        for (const Employee& e : employees) {
            start();
            job.DefineVariableStart();
            job.DefineVariable("Name", e.name);
            ASSERT_EQ(job.Print(), 0);
            for (int i = 1; i <= e.rows; ++i) row(rowNumber(i), e.name, "1,00");
            finish();
            ASSERT_TRUE(job.Printed()) << e.name;
        }
    }
    // Each job starts on a page of its own; Bert's rows fill more than one.
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 4);
    std::vector<std::string> employeeOfPage;
    for (int p = 1; p <= pages; ++p) {
        for (const Employee& e : employees) {
            if (hasLine(pageLines(pdf, p), std::string("Mitarbeiter ") + e.name)) employeeOfPage.push_back(e.name);
        }
    }
    ASSERT_EQ(static_cast<int>(employeeOfPage.size()), pages);
    EXPECT_EQ(employeeOfPage.front(), "Anna");
    EXPECT_EQ(employeeOfPage.back(), "Cora");
    EXPECT_EQ(std::count(employeeOfPage.begin(), employeeOfPage.end(), "Bert"), pages - 2);
}

// A script of calls: "F Name" is a page frame for the employee Name, "G Text" a group titled
// Text, "R3" three rows.
struct FrameCase {
    const char* name;
    std::vector<std::string> script;
    std::vector<std::string> employeeLines;  // one per page, in order
};

class QtReportJobFrames : public QtReportJobTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(QtReportJobFrames, PageFramesMakePagesOnlyWithRows) {
    start();
    int rows = 0;
    for (const std::string& call : GetParam().script) {
        if (call.rfind("F ", 0) == 0) {
            job.DefineVariable("Name", call.substr(2));
            ASSERT_EQ(job.Print(), 0);
        } else if (call.rfind("G ", 0) == 0) {
            ASSERT_EQ(job.PrintBeginGroup(call.substr(2)), 0);
            ASSERT_EQ(job.PrintGroupLine(), 0);
        } else {
            for (int n = std::stoi(call.substr(1)); n > 0; --n, ++rows) row(rowNumber(rows + 1), "Zeile", "1,00");
        }
    }
    finish();

    const std::vector<std::string>& expected = GetParam().employeeLines;
    EXPECT_EQ(job.Printed(), !expected.empty());
    if (expected.empty()) {
        EXPECT_FALSE(fs::exists(pdf));
        return;
    }
    ASSERT_EQ(pageCount(pdf), static_cast<int>(expected.size()));
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const std::vector<std::string> lines = pageLines(pdf, static_cast<int>(p) + 1);
        SCOPED_TRACE(join(lines));
        EXPECT_TRUE(hasLine(lines, expected[p]));
        // Variables the job never defined print as nothing.
        EXPECT_TRUE(hasLine(lines, "Lohnkonto"));
        EXPECT_TRUE(hasLine(lines, "Stand"));
        EXPECT_EQ(join(lines).find("${"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtReportJobFrames,
    ::testing::Values(
        FrameCase{"rows_fit_one_page", {"F Anna", "R5"}, {"Mitarbeiter Anna"}},
        FrameCase{"frame_per_employee",
                  {"F Anna", "R2", "F Bert", "R2", "F Cora", "R1"},
                  {"Mitarbeiter Anna", "Mitarbeiter Bert", "Mitarbeiter Cora"}},
        FrameCase{"frame_without_rows_adds_no_page",
                  {"F Anna", "R2", "F Bert", "G Extra", "F Cora", "R2", "F Dora", "G Ende"},
                  {"Mitarbeiter Anna", "Mitarbeiter Cora"}},
        FrameCase{"rows_before_any_frame", {"R2", "F Bert", "R1"}, {"Mitarbeiter", "Mitarbeiter Bert"}},
        FrameCase{"frame_only_prints_nothing", {"F Anna"}, {}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

struct BrokenLayoutCase {
    const char* name;
    const char* bytes;  // nullptr: no file at all
};

class QtReportJobBrokenLayout : public ::testing::TestWithParam<BrokenLayoutCase> {};

TEST_P(QtReportJobBrokenLayout, PrintStartFailsAndNothingPrints) {
    TempFolder folder;
    const fs::path layout = folder / "tzabr.lst";
    if (GetParam().bytes != nullptr) folder.write("tzabr.lst", GetParam().bytes);
    ui::PdfPrintTarget target(folder / "report.pdf");
    QtReportJob job;
    ASSERT_GT(job.Open(), 0);
    EXPECT_EQ(job.SetPrinterToDefault(layout.string()), 0) << "the start reports the layout";
    EXPECT_FALSE(job.LayoutError().empty());
    EXPECT_LT(job.PrintWithBoxStart(layout.string(), "Abrechnung"), 0);
    EXPECT_NE(job.PrintFields(), 0);
    job.PrintEnd();
    job.Close();
    EXPECT_FALSE(job.Printed());
    EXPECT_FALSE(fs::exists(folder / "report.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Cases, QtReportJobBrokenLayout,
                         ::testing::Values(BrokenLayoutCase{"missing_file", nullptr},
                                           BrokenLayoutCase{"truncated_xml", "<report version=\"1\"><page"},
                                           BrokenLayoutCase{"no_table", "<report version=\"1\"><page/></report>"}),
                         [](const ::testing::TestParamInfo<BrokenLayoutCase>& info) { return std::string(info.param.name); });

// Puts the application printer's choice back after a test.
class ChoiceRestorer {
public:
    ChoiceRestorer() : saved_(ui::ApplicationPrinter::instance().Choice()) {}
    ~ChoiceRestorer() { ui::ApplicationPrinter::instance().SetChoice(saved_); }

private:
    ui::PrinterChoice saved_;
};

TEST(QtReportJobPrinter, InfoFailsOnlyWithoutAnyPrintTarget) {
    TempFolder folder;
    ChoiceRestorer restorer;
    QtReportJob job;
    std::string printer;
    std::string port;

    ui::ApplicationPrinter::instance().SetChoice({"tarv-no-such-printer", {}});
    EXPECT_NE(job.GetPrinterInfo(printer, port), 0);
    {
        ui::PdfPrintTarget target(folder / "report.pdf");
        EXPECT_EQ(job.GetPrinterInfo(printer, port), 0);
        EXPECT_FALSE(printer.empty());
    }
    ui::ApplicationPrinter::instance().SetChoice({{}, folder / "chosen.pdf"});
    EXPECT_EQ(job.GetPrinterInfo(printer, port), 0);
    EXPECT_FALSE(printer.empty());
}


TEST_F(QtReportJobTest, AbbrechenInTheProgressBoxEndsThePrintWithNothingPrinted) {
    bool titled = false;
    ui::testing::WhenDialogShown press(ReportProgressDialog::staticMetaObject, [&titled](QDialog& box) {
        titled = box.windowTitle() == "Tarvenza - Lohn/Gehaltsabrechnung";
        auto* cancel = box.findChild<QPushButton*>("cancelButton");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Abbrechen");
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    start("Tarvenza - Lohn/Gehaltsabrechnung");
    job.DefineVariableStart();
    job.DefineVariable("Firma", "Muster GmbH");
    ASSERT_EQ(job.Print(), 1) << "the box answers at the first step";
    EXPECT_TRUE(press.ran());
    EXPECT_TRUE(titled);
    job.DefineField("Nr", "Z001");
    EXPECT_NE(job.PrintFields(), 0);
    finish();
    EXPECT_FALSE(job.Printed());
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(QtReportJobTest, AbbrechenInOneJobEndsThePrintOfItsWholeBatch) {
    {
        ui::PrintBatch batch;
        start();
        row("Z001", "Erster Bericht", "1,00");
        finish();
        ASSERT_EQ(job.PrintResult(), ReportJob::Result::Printed);

        ui::testing::WhenDialogShown press(ReportProgressDialog::staticMetaObject, [](QDialog& box) {
            QTest::mouseClick(box.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        });
        start();
        EXPECT_NE(job.Print(), 0);
        finish();
        EXPECT_EQ(job.PrintResult(), ReportJob::Result::Cancelled);
        EXPECT_TRUE(ui::printBatchCancelled());
        EXPECT_FALSE(batch.finish());
        EXPECT_TRUE(batch.cancelled());
    }
    EXPECT_FALSE(fs::exists(pdf)) << "the first job's pages are thrown away as well";
}

}  // namespace
}  // namespace platform::report
