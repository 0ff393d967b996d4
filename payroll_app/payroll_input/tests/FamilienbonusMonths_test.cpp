// The months of 2026 of a commuter in Vienna with two children, one turning 18 in the year, stored
// by the calculation page and by the batch run: each month's wage tax is less by the Familienbonus
// Plus of that month than a colleague's with the same pay and commute and no children.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/PdfPrintTarget.h"

namespace {

using Strings = std::vector<std::string>;
// Wage tax and net pay in cents, by employee and month.
using Taxes = std::map<std::pair<long, int>, std::pair<long long, long long>>;

// Familienbonus Plus a month in 2026 (the amounts of 2025; no index applies), in cents: Anna,
// born 20.05.2008, is under 18 up to May; Ben, born 03.11.2015, half, shared with the mother.
long long FamilienbonusCents(int month) {
    constexpr long long kUnder18 = 16668;
    constexpr long long kFrom18 = 5834;
    return (month <= 5 ? kUnder18 : kFrom18) + kUnder18 / 2;
}

// An amount in cents as the prints show it: "1.234,56".
std::string German(long long cents) {
    std::string whole = std::to_string(cents / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ".");
    const long long rest = cents % 100;
    return whole + "," + (rest < 10 ? "0" : "") + std::to_string(rest);
}

}  // namespace

class FamilienbonusMonthsTest : public InputPageTest {
protected:
    Taxes Stored() {
        platform::dao::Statement read = g_Db.GetDatabase().prepare(
            "SELECT AdrId, Monat, LSt, Nettobezug FROM Berechnungsergebnis WHERE Jahr = 2026");
        Taxes taxes;
        while (read.step()) {
            taxes[{static_cast<long>(read.columnInt64(0)), static_cast<int>(read.columnInt64(1))}] = {
                std::llround(read.columnDouble(2) * 100), std::llround(read.columnDouble(3) * 100)};
        }
        return taxes;
    }
};

TEST_F(FamilienbonusMonthsTest, EachMonthStoredByPageOrBatchRunTakesTheChildrenOfThatMonth) {
    g_IniFile.m_nBundesland = 9;  // Vienna
    g_IniFile.m_nUBahn = 1;
    const auto commuter = [](const char* name) {
        return [name](CAdrRs& rs) {
            rs.Suchname = rs.Name1 = name;
            rs.Bezug = 4000;
            rs.Pendlerpauschale = 1;
            rs.Oeffentlich = 1;
            rs.Kilometer = 1;
            rs.KilometerPendlereuro = 30;
        };
    };
    const long father = AddEmployee(commuter("Vater"));
    const long colleague = AddEmployee(commuter("Kollege"));
    for (const char* child : {"'Anna', 20080520, '', 100, 202401, 0", "'Ben', 20151103, '', 50, 202601, 0"}) {
        g_Db.GetDatabase().execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (" +
                                   std::to_string(father) + ", " + child + ")");
    }

    for (int month = 1; month <= 12; ++month) {
        ChoosePeriod(month, 2026);
        for (const long id : {father, colleague}) {
            ChooseEmployee(id);
            EXPECT_EQ(page->SaveCalculation(), 1) << month;
        }
        ChooseEmployee(-1);
    }
    const Taxes byPage = Stored();
    ASSERT_EQ(byPage.size(), 24u);
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE("month " + std::to_string(month));
        const auto& with = byPage.at({father, month});
        const auto& without = byPage.at({colleague, month});
        ASSERT_GT(without.first, FamilienbonusCents(month)) << "tax enough to take the whole bonus";
        EXPECT_EQ(without.first - with.first, FamilienbonusCents(month));
        EXPECT_EQ(with.second - without.second, FamilienbonusCents(month));
    }

    // The batch run computes the same months afresh.
    g_Db.GetDatabase().execute("DELETE FROM Berechnungsergebnis WHERE Jahr = 2026");
    g_Db.GetDatabase().execute("DELETE FROM Berechnungsbasis WHERE Jahr = 2026");
    for (int month = 1; month <= 12; ++month) {
        ChoosePeriod(month, 2026);
        BatchRun run(ProgramCalculationRecords(), BatchPeriodOf(g_Calc), {false, true});
        run.RunEmployees(true);
        EXPECT_EQ(run.StoredCount(), 2) << month;
    }
    EXPECT_EQ(Stored(), byPage);

    // The payslips of June, the first month with Anna's adult amount, printed to PDF: each shows
    // its wage tax and net pay.
    ChoosePeriod(6, 2026);
    TempFolder folder;
    const std::filesystem::path pdf = folder.path() / "juni.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        messages.queueAnswer(platform::ui::IDYES);
        frame->UpdateCommands();
        frame->GetCommand(cmd::PrintPayslips)->trigger();
    }
    std::string text;
    const int pages = std::stoi("0" + pdfInfo(pdf, "Pages"));
    ASSERT_GE(pages, 2);
    for (int p = 1; p <= pages; ++p) {
        for (const std::string& line : pageLines(pdf, p)) text += line + "\n";
    }
    for (const long id : {father, colleague}) {
        const auto& [tax, net] = byPage.at({id, 6});
        EXPECT_NE(text.find(German(tax)), std::string::npos) << German(tax) << "\n" << text;
        EXPECT_NE(text.find(German(net)), std::string::npos) << German(net);
    }
    EXPECT_EQ(messages.texts().size(), 1u) << "only the question before the print";
    EXPECT_EQ(unexpectedBoxes, Strings{});
}
