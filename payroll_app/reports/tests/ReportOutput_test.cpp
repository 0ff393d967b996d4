/*
 * Prints reports with the jobs of CLLPrint::EngineJobs() into a PDF in a temporary folder and
 * reads the pages back as text. The fixture points the global template folder at a second
 * temporary folder, so a test has to put tzabr.lst there before it prints. A good layout is judged
 * by the text on its pages, a bad one by the single message shown and by the PDF that must not
 * appear.
 */
#include "payroll_app/reports/CLLPrint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "login_lib/MandantRecord.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "platform/report/ReportJob.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfPrintTarget.h"

using platform::report::ReportJob;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// The header gives two text lines and the table a caption row, so the printed row is the fourth
// line of a page, index 3.
const char* const kLayout = R"(<report version="1">
  <page font="Liberation Sans"/>
  <header><line bold="yes">${Titel} ${Firmenname}</line><line>${Abrechnungszeitraum}</line></header>
  <table>
    <column field="BemCol1" caption="Bezeichnung" width="1*"/>
    <column field="BemCol2" caption="Betrag" width="30" align="right"/>
  </table>
</report>
)";

// A report routine as the reports have it: the common preparation, a page frame, then one row
// naming the copy it belongs to.
class RowPrinter : public CLLPrint {
public:
    using CLLPrint::CLLPrint;

protected:
    // Titel and the period are defined before job.Print() because the header of the page frame
    // uses them; a result other than 0 ends the report without a row. m_copies advances only after
    // both checks, so a copy that fails there uses up no number.
    void RunReport(int type, ReportJob& job, QWidget* window, int) override {
        if (!CommonPreparation(job, window, type, {})) return;
        job.DefineVariable("Titel", "Lohn/Gehaltsabrechnung");
        DefinePeriodVariables(job);
        if (job.Print() != 0) return;
        job.DefineFieldStart();
        job.DefineField("BemCol1", "Kopie " + std::to_string(++m_copies));
        job.DefineField("BemCol2", "1.234,56");
        job.PrintFields();
    }

private:
    int m_copies = 0;
};

class ReportOutputTest : public ::testing::Test {
protected:
    ReportOutputTest() {
        // Zeroing the whole record makes the fields not set here read as empty.
        std::memset(&mandant, 0, sizeof mandant);
        std::strcpy(mandant.Name1, "Moser Bau GmbH");
        g_strVorlagenDir = vorlagen.path().string();
        calc.SetAbrechnungsjahr(2018);
        calc.SetAbrechnungsmonat(3);
    }
    // The folder goes with the fixture but the global stays, so the path is cleared for whatever
    // runs next.
    ~ReportOutputTest() override { g_strVorlagenDir.clear(); }

    TempFolder vorlagen;
    TempFolder output;
    fs::path pdf = output / "bericht.pdf";
    platform::ui::PdfPrintTarget target{pdf};
    platform::ui::ScriptedMessages messages;
    MandantRecord mandant;
    CTarvCalc calc;
};

TEST_F(ReportOutputTest, CopiesPrintedByOnePrinterMakeOneOutput) {
    vorlagen.write("tzabr.lst", kLayout);
    {
        // The three copies share one printer, so m_copies runs on and page 2 must read "Kopie 2".
        // The block ends the printer's life before the PDF is read.
        RowPrinter printer(CLLPrint::EngineJobs(), calc, mandant);
        for (int copy = 0; copy < 3; ++copy) printer.Print(nullptr, CLLPrint::kAbrechnung, nullptr, 1, 0);
    }
    EXPECT_EQ(messages.texts(), Strings{});
    ASSERT_EQ(pdfInfo(pdf, "Pages"), "3");
    for (int page = 1; page <= 3; ++page) {
        const Strings lines = pageLines(pdf, page);
        ASSERT_GE(lines.size(), 4u) << page;
        EXPECT_EQ(lines[0], "Lohn/Gehaltsabrechnung Moser Bau GmbH");
        EXPECT_EQ(lines[1], "Abrechnung vom 01. bis 31.03.2018");
        EXPECT_EQ(lines[3], "Kopie " + std::to_string(page) + " 1.234,56");
    }
}

TEST_F(ReportOutputTest, ABrokenLayoutFailsThePrintWithItsMessage) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: the file is missing
    };
    const Case cases[] = {
        {"unknown element", R"(<report version="1"><page/><script>x</script><table><column field="BemCol1" width="1*"/></table></report>)"},
        {"truncated", R"(<report version="1"><page/><table><column field="Bem)"},
        {"missing", nullptr},
        {"header taller than the page",
         R"(<report version="1"><page size="A5" orientation="landscape"/><header>
<line font-size="72">${Titel}</line><line font-size="72">${Firmenname}</line>
<line font-size="72">${Abrechnungszeitraum}</line><line font-size="72">${Druckdatum}</line></header>
<table><column field="BemCol1" width="1*"/></table></report>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // The cases share one folder, so without this the missing case would find the truncated
        // layout left by the case before it.
        fs::remove(vorlagen / "tzabr.lst");
        if (c.bytes != nullptr) vorlagen.write("tzabr.lst", c.bytes);
        RowPrinter(CLLPrint::EngineJobs(), calc, mandant).Print(nullptr, CLLPrint::kAbrechnung, nullptr, 1, 0);
        EXPECT_EQ(messages.texts(), Strings{"Fehler beim Drucken"});
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].caption, "Tarvenza - Drucken");
        EXPECT_FALSE(fs::exists(pdf));
    }
}

}  // namespace
