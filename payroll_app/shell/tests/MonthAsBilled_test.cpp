// A stored month is what was billed and paid: the children, the year's earlier tax-free bonuses,
// the client symbol's rates and the farm-worker flag it was billed with stay with it. A
// recalculation's old half and the payroll account show the month as billed; its new half takes
// what is on file now. A bonus counts the earlier bonuses on file when it is stored.

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <array>
#include <bit>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClientFileUpgrade.h"
#include "payroll_app/payroll_input/CTarvSheet.h"
#include "payroll_app/payroll_input/PayGrid.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "payroll_app/core/calc/CalcSnapshot.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/shell/PrintAllPayslips.h"
#include "payroll_app/payments/PaymentMonth.h"
#include "payroll_app/reports/CDgListeView.h"
#include "payroll_app/reports/CDgaGesamt.h"
#include "payroll_app/reports/CDgaListeView.h"
#include "payroll_app/reports/CJournalView.h"
#include "payroll_app/reports/CL16View.h"
#include "payroll_app/reports/CLohnkontoView.h"
#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"
#include "payroll_app/reports/CSVBeitragsnachweisView.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/tests/OtherUserWhileShown.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "platform/text/GermanFormat.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/db/CDb.h"
#include "shared/ui/CCurrencyEdit.h"

namespace {

using platform::dao::Value;
using platform::ui::testing::WhenDialogShown;
using Strings = std::vector<std::string>;

long long Cents(double amount) { return std::llround(amount * 100); }

struct DifferenceRow {
    long long lstAlt = 0, lstNeu = 0, bruttoAlt = 0, nettoAlt = 0, svAlt = 0, nettoNeu = 0;
};

}  // namespace

class MonthAsBilledTest : public InputPageTest {
protected:
    platform::dao::Statement Query(const std::string& sql, std::vector<Value> values) {
        platform::dao::Statement read = g_Db.GetDatabase().prepare(sql);
        for (std::size_t i = 0; i < values.size(); ++i) read.bind(static_cast<int>(i) + 1, values[i]);
        return read;
    }

    // The stored month's wage tax in cents; -1 when it is not stored.
    long long StoredLSt(long id, int month) {
        auto read = Query("SELECT LSt FROM Berechnungsergebnis WHERE AdrId = ? AND Jahr = 2026 AND Monat = ?",
                          {Value(std::int64_t{id}), Value(std::int64_t{month})});
        return read.step() ? Cents(read.columnDouble(0)) : -1;
    }

    std::optional<DifferenceRow> Difference(long id) {
        // The old SV is the current pay's and the special payments' (the profit share's) together.
        auto read = Query("SELECT AufrollungLStalt, AufrollungLStneu, AufrollungBruttoalt, AufrollungNettoalt, "
                          "AufrollungSValt, AufrollungSVSZalt, AufrollungNettoneu FROM Aufrollung WHERE AdrId = ?",
                          {Value(std::int64_t{id})});
        if (!read.step()) return std::nullopt;
        DifferenceRow row{Cents(read.columnDouble(0)), Cents(read.columnDouble(1)), Cents(read.columnDouble(2)),
                          Cents(read.columnDouble(3)), Cents(read.columnDouble(4)) + Cents(read.columnDouble(5)),
                          Cents(read.columnDouble(6))};
        EXPECT_FALSE(read.step()) << "one difference row";
        return row;
    }

    // A child of form E 30 as the page "Kinder" stores it.
    void AddChild(long id, int born, int share, int from) {
        g_Db.GetDatabase().execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (" +
                                   std::to_string(id) + ", 'Kind', " + std::to_string(born) + ", '', " +
                                   std::to_string(share) + ", " + std::to_string(from) + ", 0)");
    }

    void Bill(long id, int month, double bonus = 0) {
        ChoosePeriod(month, year);
        ChooseEmployee(id);
        if (bonus != 0) TypeProfitShare(bonus);
        ASSERT_EQ(page->SaveCalculation(), 1) << month;
        ChooseEmployee(-1);
    }

    void TypeProfitShare(double amount) {
        auto* edit = Control<CCurrencyEdit>("gewinnbeteiligungEdit");
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(std::to_string(static_cast<long long>(amount))));
        QTest::keyClick(edit, Qt::Key_Tab);
        page->ApplyInputs(1);
    }

    // The month recalculated in the billing month, as the clerk does with "Aufrollung...": the
    // month chosen, nothing typed, saved; `meanwhile` runs after the month was chosen.
    void Recalculate(long id, int billingMonth, int month, const std::function<void()>& meanwhile = {},
                     const char* answer = nullptr) {
        ChoosePeriod(billingMonth, year);
        ChooseEmployee(id);
        page->SwitchAufrollungMode(0);
        ChooseIndex(*Control<QComboBox>("aufrollungBox"), month - 1);
        ASSERT_EQ(g_Calc.Monat, month);
        ASSERT_EQ(g_Calc.Aufrollung, 1);
        if (meanwhile) meanwhile();
        page->ApplyInputs(1);
        page->StoreAufrollungNew();
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            if (answer != nullptr) boxes.queueAnswer(answer);
            EXPECT_EQ(page->SaveCalculation(), 1);
            unexpectedBoxes.clear();
        }
        page->SwitchAufrollungMode(1);
        ChooseEmployee(-1);
    }

    // The payroll account of the year printed to PDF, each row a line.
    Strings PayrollAccount(long id) {
        EXPECT_TRUE(g_AdrRs.FindById(id, false));
        auto account = std::make_unique<CLohnkontoView>(g_Calc, ProgramCalculationRecords());
        account->OnInitialUpdate();
        const std::filesystem::path pdf = folder.path() / "lohnkonto.pdf";
        {
            platform::ui::PdfPrintTarget target(pdf);
            EXPECT_TRUE(account->PrintAccount());
        }
        Strings lines;
        for (int p = 1; p <= std::atoi(pdfInfo(pdf, "Pages").c_str()); ++p) {
            for (const std::string& line : pageLines(pdf, p)) lines.push_back(line);
        }
        return lines;
    }

    // The stored month's wage tax as a later correction of the calculator would no longer give
    // it: in its kept results and in its result row, the deductions and the net following.
    void SetStoredLSt(long id, int month, double lst) {
        CalculationRecords records = ProgramCalculationRecords();
        StoredMonthReader reader(records);
        CTarvCalc stored;
        stored.Reset();
        ASSERT_TRUE(reader.RestoreResults(static_cast<std::int32_t>(id), year, month, stored));
        const double others = stored.GetLStSZ() + stored.LStSonstBezuege;
        stored.LSt = lst - others;
        stored.CalcAbzuegeGesamt();
        stored.CalcNettobezug();
        WriteStoredResults(g_Db.GetDatabase(), static_cast<std::int32_t>(id), year, month, stored);
        auto row = Query("UPDATE Berechnungsergebnis SET LSt = ?, Abzuegegesamt = ?, Nettobezug = ? WHERE AdrId = ? "
                         "AND Jahr = ? AND Monat = ?",
                         {Value(lst), Value(stored.Abzuegegesamt), Value(stored.Nettobezug), Value(std::int64_t{id}),
                          Value(std::int64_t{year}), Value(std::int64_t{month})});
        row.execute();
        g_ErgRs.DoRequery(false);
    }

    // The journal's text of the employee's line in a column.
    std::string JournalText(long id, int month, int column) {
        CJournalView journal(g_Calc, ProgramCalculationRecords());
        journal.SetupColumns();
        journal.FillJournal(year, month);
        for (int i = 0; i < journal.topLevelItemCount(); ++i) {
            if (journal.topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == id) {
                return journal.topLevelItem(i)->text(column).toStdString();
            }
        }
        return "missing";
    }

    // The L16 of the year as it fills its slots and the Familienbonus Plus block.
    std::pair<long long, long long> L16WageTaxAndFamilienbonus(long id) {
        ChoosePeriod(12, year);
        EXPECT_TRUE(g_AdrRs.FindById(id, false));
        CL16View l16(g_Calc, ProgramCalculationRecords());
        l16.FillForm(year);
        return {Cents(l16.m_dWert[1]), l16.m_familienbonus.total.Cents()};
    }

    // Every payslip of the month printed again ("Alle Abrechnungen drucken"), each row a line.
    Strings Reprint(int month) {
        const char* binDir = std::getenv("TARV_BIN_DIR");
        EXPECT_NE(binDir, nullptr);
        g_strVorlagenDir = (std::filesystem::path(binDir ? binDir : ".") / "vorlagen").string();
        CTarvCalc billing = g_Calc;
        billing.Jahr = year;
        billing.Monat = month;
        CalculationRecords records = ProgramCalculationRecords();
        const std::filesystem::path pdf = folder.path() / "abrechnungen.pdf";
        {
            platform::ui::PdfPrintTarget target(pdf);
            EXPECT_GE(PrintAllPayslips(nullptr, billing, records, 1), 1);
        }
        Strings lines;
        for (int p = 1; p <= std::atoi(pdfInfo(pdf, "Pages").c_str()); ++p) {
            for (const std::string& line : pageLines(pdf, p)) lines.push_back(line);
        }
        return lines;
    }

    static bool HasLineContaining(const Strings& lines, const std::string& part) {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    static bool HasLineStarting(const Strings& lines, const std::string& start) {
        for (const std::string& line : lines) {
            if (line.rfind(start, 0) == 0) return true;
        }
        return false;
    }

    // The months as the previous layout left them (no inputs kept: the columns empty, as the
    // upgrade's own test shows them added to a file of that layout, the layout number 2), then
    // upgraded as the program opens them.
    static void UpgradeFromPreviousLayout() {
        platform::dao::Database& db = g_Db.GetDatabase();
        db.execute("UPDATE Berechnungsbasis SET FbKinder = NULL, PraemieFreiBisher00 = NULL, PraemieFreiBisher01 = NULL, "
                   "PraemieFreiBisher02 = NULL, PraemieFreiBisher03 = NULL, Landarbeiter = NULL, SvGruppe = NULL, "
                   "Familienbonus = NULL");
        db.execute("PRAGMA user_version = 2");
        ASSERT_EQ(UpgradeClientFile(db).result, ClientFileResult::Upgraded);
        for (CRs* set : {static_cast<CRs*>(&g_AbrRs), static_cast<CRs*>(&g_ErgRs), static_cast<CRs*>(&g_AufRs)}) {
            set->DoRequery(false);
        }
    }

    TempFolder folder;
    int year = 2026;  // of the months billed and recalculated
};

// May 2026 billed without a child at 3.000,00 (wage tax 283,82); in June a child under 18 is
// entered from January; May recalculated in June pays back the Familienbonus Plus of May.
TEST_F(MonthAsBilledTest, AMayBilledWithoutAChildIsRecalculatedWithTheChildEnteredInJune) {
    struct Case {
        const char* name;
        int share;
        bool otherUserStoresMayMeanwhile;  // the overwrite path: "Ja" to his month
        long long lstNeu;
    };
    const Case cases[] = {
        {"full share", 100, false, 11714},
        {"half share", 50, false, 20048},
        {"full share, another user stores May meanwhile", 100, true, 11714},
        {"half share, another user stores May meanwhile", 50, true, 20048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = AddEmployee();
        Bill(id, 5);
        ASSERT_EQ(StoredLSt(id, 5), 28382);
        AddChild(id, 20150310, c.share, 202601);

        // The payroll account shows May as billed: no Familienbonus Plus, the wage tax paid.
        const Strings account = PayrollAccount(id);
        EXPECT_TRUE(HasLineStarting(account, "Familienbonus Plus 0,00 0,00 0,00 0,00 0,00 0,00")) << "May as billed";
        EXPECT_TRUE(HasLineStarting(account, "Lohnsteuer 283,82 0,00 0,00 0,00 0,00 283,82"));

        const auto otherStores = [&] {
            OtherUserRecords other;
            ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
            ASSERT_TRUE(other.StoreMonth(id, 2026, 5, 3000.00));
            EXPECT_TRUE(other.db.Close(true));
        };
        Recalculate(id, 6, 5, c.otherUserStoresMayMeanwhile ? std::function<void()>(otherStores) : nullptr,
                    c.otherUserStoresMayMeanwhile ? "&Ja" : nullptr);
        const std::optional<DifferenceRow> row = Difference(id);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->lstAlt, 28382);
        EXPECT_EQ(row->lstNeu, c.lstNeu);
        EXPECT_EQ(row->lstAlt - row->lstNeu, c.share == 100 ? 16668 : 8334) << "paid back";
        EXPECT_EQ(StoredLSt(id, 5), c.lstNeu) << "May stored as recalculated";
    }
}

// Each input the month took from outside its row changes after May was billed; the recalculation
// in June shows May as billed in its old half and the change in its new half.
TEST_F(MonthAsBilledTest, EveryStoredInputChangedAfterBillingLeavesTheOldHalfAsBilled) {
    struct Case {
        const char* name;
        int year;
        std::function<void(long)> before;  // set up before May is billed
        double bonus;                      // the profit share of May
        std::function<void(long)> change;  // after May was billed
    };
    const auto exec = [](const std::string& sql) { g_Db.GetDatabase().execute(sql); };
    const Case cases[] = {
        {"a child entered", 2026, nullptr, 0, [this](long id) { AddChild(id, 20150310, 100, 202601); }},
        {"an earlier tax-free bonus", 2026,
         [this](long id) { Bill(id, 3, 2000); }, 2000,
         [&exec](long id) {
             exec("UPDATE Berechnungsbasis SET PraemieLStFrei03 = 0 WHERE Jahr = 2026 AND Monat = 3 AND AdrId = " +
                  std::to_string(id));
         }},
        {"the client SV group's rates", 2026,
         [&exec](long id) {
             exec("INSERT INTO SVSymbole (Id, Text, DNSV, DNSVSZ, DGSV, DGSVSZ, KU, WF, LKU, SW, AV, UV) VALUES "
                  "(1, 'Gruppe', 18.07, 17.07, 21.23, 21.23, 0, 0, 1, 0, 1, 1)");
             exec("UPDATE Adressen SET Svsymbol = 1001 WHERE Id = " + std::to_string(id));
             g_SVSymboleRs.DoRequery(false);
         },
         0,
         [&exec](long) {
             exec("UPDATE SVSymbole SET DNSV = 15.12 WHERE Id = 1");
             g_SVSymboleRs.DoRequery(false);
         }},
        // The farm workers' allowance ended with 2015.
        {"the farm-worker flag", 2015, nullptr, 0,
         [&exec](long id) { exec("UPDATE Adressen SET Landarbeiter = 1 WHERE Id = " + std::to_string(id)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        year = c.year;
        const long id = AddEmployee();
        if (c.before) c.before(id);
        g_AdrRs.DoRequery(false);
        page->LoadEmployeeList();
        Bill(id, 5, c.bonus);
        auto billed = Query("SELECT Bruttobezug, SV, LSt, Nettobezug FROM Berechnungsergebnis WHERE AdrId = ? AND "
                            "Jahr = ? AND Monat = 5",
                            {Value(std::int64_t{id}), Value(std::int64_t{year})});
        ASSERT_TRUE(billed.step());
        const long long sv = Cents(billed.columnDouble(1)), lst = Cents(billed.columnDouble(2));
        const long long net = Cents(billed.columnDouble(3));
        c.change(id);
        g_AdrRs.DoRequery(false);
        page->LoadEmployeeList();

        Recalculate(id, 6, 5);
        const std::optional<DifferenceRow> row = Difference(id);
        ASSERT_TRUE(row.has_value()) << "the change is a difference";
        EXPECT_EQ(row->lstAlt, lst);
        EXPECT_EQ(row->svAlt, sv);
        EXPECT_EQ(row->nettoAlt, net);
        EXPECT_NE(std::make_pair(row->lstNeu, row->lstAlt), std::make_pair(lst, lst)) << "the new half takes the change";
    }
}

// A month whose kept results differ from what today's calculator gives (a later correction of
// the calculator): the journal, the L16, the payroll account, the payslip printed again and the
// employer-levy totals show the wage tax as billed; a recalculation with nothing changed takes it as its old half and writes
// exactly the difference.
TEST_F(MonthAsBilledTest, AStoredWageTaxTheCalculatorNoLongerGivesIsShownAndIsTheOldHalf) {
    const long id = AddEmployee();
    Bill(id, 5);
    ASSERT_EQ(StoredLSt(id, 5), 28382);
    SetStoredLSt(id, 5, 290.00);

    EXPECT_EQ(JournalText(id, 5, 4), "290,00");
    EXPECT_EQ(L16WageTaxAndFamilienbonus(id).first, 29000);
    EXPECT_TRUE(HasLineStarting(PayrollAccount(id), "Lohnsteuer 290,00")) << "May as billed";
    const Strings slip = Reprint(5);
    EXPECT_TRUE(HasLineContaining(slip, "290,00"));
    EXPECT_FALSE(HasLineContaining(slip, "283,82")) << "never the month computed again";
    // The employer-levy totals of May sum the wage tax as billed.
    ChoosePeriod(5, year);
    CDgaGesamt levies(g_Calc);
    levies.Calculate();
    EXPECT_EQ(levies.Totals().amounts.lst.Rounded().Cents(), 29000);

    Recalculate(id, 6, 5);
    const std::optional<DifferenceRow> row = Difference(id);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->lstAlt, 29000);
    EXPECT_EQ(row->lstNeu, 28382);
}

// Kept results that cannot be read are never shown silently as something else: the clerk is told
// once per run which month it is, and the month is computed from its stored inputs.
TEST_F(MonthAsBilledTest, DamagedKeptResultsAreNamedOnceAndTheMonthIsComputedFromItsInputs) {
    const long id = AddEmployee();
    Bill(id, 5);
    SetStoredLSt(id, 5, 290.00);
    // Cut inside its first entry.
    g_Db.GetDatabase().execute("UPDATE Berechnungsergebnis SET Ergebnisse = X'01010000' WHERE AdrId = " +
                               std::to_string(id));
    platform::ui::testing::AnsweredMessageBoxes boxes;
    ChoosePeriod(12, year);
    ASSERT_TRUE(g_AdrRs.FindById(id, false));
    boxes.clear();  // the page's own view of the year is a run of its own
    CL16View l16(g_Calc, ProgramCalculationRecords());
    l16.FillForm(year);
    l16.FillForm(year);
    ASSERT_EQ(boxes.texts().size(), 1u) << "once per run";
    EXPECT_NE(boxes.texts()[0].find("Mai 2026"), std::string::npos) << boxes.texts()[0];
    EXPECT_NE(boxes.texts()[0].find("beschädigt"), std::string::npos) << boxes.texts()[0];
    EXPECT_EQ(Cents(l16.m_dWert[1]), 28382) << "computed from its stored inputs";
    unexpectedBoxes.clear();  // answered above
}

// May 2026 billed without a child, the child entered in June from January: the journal, the L16
// and the payslip printed again show May's Familienbonus Plus as billed, none.
TEST_F(MonthAsBilledTest, TheReportsShowAMayBilledWithoutAChildAsBilledAfterTheChildIsEntered) {
    const long id = AddEmployee();
    Bill(id, 5);
    AddChild(id, 20150310, 100, 202601);
    EXPECT_EQ(JournalText(id, 5, CJournalView::kFamilienbonusColumn), "0,00");
    EXPECT_EQ(L16WageTaxAndFamilienbonus(id), std::make_pair(28382LL, 0LL));
    const Strings slip = Reprint(5);
    EXPECT_FALSE(HasLineContaining(slip, "Familienbonus Plus"));
    EXPECT_TRUE(HasLineContaining(slip, "283,82"));
}

// May 2026 billed under a client SV group whose rates change afterwards: the journal's SV column,
// the mBGM list and the payroll account show May's SV as billed.
TEST_F(MonthAsBilledTest, TheListsShowTheSvAsBilledAfterTheClientGroupsRatesChanged) {
    const auto exec = [](const std::string& sql) { g_Db.GetDatabase().execute(sql); };
    exec("INSERT INTO SVSymbole (Id, Text, DNSV, DNSVSZ, DGSV, DGSVSZ, KU, WF, LKU, SW, AV, UV) VALUES "
         "(1, 'Gruppe', 18.07, 17.07, 21.23, 21.23, 0, 0, 1, 0, 1, 1)");
    g_SVSymboleRs.DoRequery(false);
    const long id = AddEmployee([](CAdrRs& rs) { rs.Svsymbol = 1001; });
    Bill(id, 5);
    auto billed = Query("SELECT SV FROM Berechnungsergebnis WHERE AdrId = ? AND Jahr = 2026 AND Monat = 5",
                        {Value(std::int64_t{id})});
    ASSERT_TRUE(billed.step());
    const long long sv = Cents(billed.columnDouble(0));
    ASSERT_GT(sv, 0);
    const auto mbgmTotal = [this] {
        ChoosePeriod(5, year);
        CSVBeitragsnachweisView list(g_Calc, ProgramCalculationRecords(), {"Moser Bau GmbH", "", "1234567", "Wien", ""},
                                     nullptr);
        list.OnInitialUpdate();
        EXPECT_TRUE(list.ShowsMbgm());
        return list.MbgmLines().Total().Cents();
    };
    const long long total = mbgmTotal();
    ASSERT_GT(total, sv);

    exec("UPDATE SVSymbole SET DNSV = 15.12, DGSV = 19.00 WHERE Id = 1");
    g_SVSymboleRs.DoRequery(false);
    EXPECT_EQ(JournalText(id, 5, 3), platform::formatGermanNumber(static_cast<double>(sv) / 100, 2));
    EXPECT_EQ(mbgmTotal(), total) << "the mBGM list as billed";
    const std::string svText = platform::formatGermanNumber(static_cast<double>(sv) / 100, 2);
    bool svAsBilled = false;
    const Strings account = PayrollAccount(id);
    for (const std::string& line : account) {
        if (line.rfind("Sozialversicherung ", 0) == 0 && line.find(" " + svText) != std::string::npos) svAsBilled = true;
    }
    EXPECT_TRUE(svAsBilled) << svText << "\n" << ::testing::PrintToString(account);
}

// A file of the layout before the months kept their results, with a two-child employee's months
// of 2026 billed: the upgrade keeps every row, and on opening each month gains its results,
// computed once from the inputs it keeps; the journal and the L16 show the Familienbonus Plus as
// billed (333,36, then 225,02 once Anna is 18 in May), and a recalculation with nothing changed
// writes no difference row.
TEST_F(MonthAsBilledTest, MonthsStoredBeforeTheirResultsWereKeptGainThemFromTheirInputs) {
    const long id = AddEmployee([](CAdrRs& rs) { rs.Bezug = 4500; });
    AddChild(id, 20080520, 100, 202401);
    AddChild(id, 20151103, 100, 202601);
    for (int month = 1; month <= 7; ++month) Bill(id, month);

    platform::dao::Database& db = g_Db.GetDatabase();
    // Every value of every row but the kept results.
    const auto rows = [&db](const char* table) {
        platform::dao::Statement read = db.prepare(std::string("SELECT * FROM ") + table + " ORDER BY Id");
        std::vector<std::vector<Value>> all;
        while (read.step()) {
            std::vector<Value> row;
            for (int i = 0; i < read.columnCount(); ++i) {
                if (read.columnName(i) != stored_results::kColumn) row.push_back(read.columnValue(i));
            }
            all.push_back(std::move(row));
        }
        return all;
    };
    // The months as the layout before left them: no results kept (the column empty, as the
    // upgrade's own test shows it added to a file of that layout), no names of fields, layout 5.
    db.execute("UPDATE Berechnungsergebnis SET Ergebnisse = NULL");
    db.execute("DROP TABLE Ergebnisfelder");
    db.execute("PRAGMA user_version = 5");
    const auto basisBefore = rows("Berechnungsbasis");
    const auto resultsBefore = rows("Berechnungsergebnis");

    ASSERT_EQ(UpgradeClientFile(db).result, ClientFileResult::Upgraded);
    EXPECT_EQ(ReadClientFileVersion(db), ProgramClientFileVersion());
    for (CRs* set : {static_cast<CRs*>(&g_AbrRs), static_cast<CRs*>(&g_ErgRs), static_cast<CRs*>(&g_AufRs)}) {
        set->DoRequery(false);
    }
    CalculationRecords records = ProgramCalculationRecords();
    EXPECT_EQ(UpgradedMonthsText(CompleteUpgradedMonths(records)), "");
    EXPECT_EQ(rows("Berechnungsbasis"), basisBefore) << "every old row kept";
    EXPECT_EQ(rows("Berechnungsergebnis"), resultsBefore) << "every old row kept";

    // Each month's kept results are the month computed from its stored inputs.
    StoredMonthReader reader(records);
    for (int month = 1; month <= 7; ++month) {
        SCOPED_TRACE("month " + std::to_string(month));
        ASSERT_TRUE(g_AbrRs.FindPeriod(static_cast<std::int32_t>(id), year, month, false));
        CTarvCalc computed;
        computed.Reset();
        LoadCalcFromRecords(g_AbrRs, nullptr, computed, records);
        computed.LoadParameter(computed.Svmatrix);
        computed.CalcMonat();
        CTarvCalc kept;
        kept.Reset();
        LoadCalcFromRecords(g_AbrRs, nullptr, kept, records);
        ASSERT_TRUE(reader.RestoreResults(static_cast<std::int32_t>(id), year, month, kept));
        std::vector<std::string> changed = calc_test::ChangedFields(computed, kept);
        std::erase_if(changed, [](const std::string& name) { return !calc_snapshot::IsMonthField(name); });
        EXPECT_EQ(changed, Strings{});
    }

    const auto fabo = [](int month) { return month <= 5 ? "333,36" : "225,02"; };
    long long total = 0;
    for (int month = 1; month <= 7; ++month) {
        EXPECT_EQ(JournalText(id, month, CJournalView::kFamilienbonusColumn), fabo(month)) << month;
        total += month <= 5 ? 33336 : 22502;
    }
    EXPECT_EQ(L16WageTaxAndFamilienbonus(id).second, total);

    Recalculate(id, 7, 5);
    EXPECT_FALSE(Difference(id).has_value()) << "nothing changed";
}

// March 2026 billed with a profit share of 3.000,00 uses the year's limit; 3.000,00 typed into
// April is taxed whole, whether April was billed before March or another user bills March while
// April is open, before or after the profit share is typed.
TEST_F(MonthAsBilledTest, AProfitShareAfterMarchsIsTaxedAlsoWhenMarchIsBilledMeanwhile) {
    enum class March { BilledBefore, ByOtherUserBeforeTyping, ByOtherUserAfterTyping };
    struct Case {
        const char* name;
        March march;
    };
    for (const Case& c : {Case{"April billed before March", March::BilledBefore},
                          Case{"another user bills March meanwhile", March::ByOtherUserBeforeTyping},
                          Case{"another user bills March after the profit share was typed", March::ByOtherUserAfterTyping}}) {
        SCOPED_TRACE(c.name);
        const long id = AddEmployee();
        Bill(id, 4);
        if (c.march == March::BilledBefore) Bill(id, 3, 3000);
        ChoosePeriod(4, 2026);
        ChooseEmployee(id);
        const auto otherBillsMarch = [&] {
            OtherUserRecords other;
            ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
            ASSERT_TRUE(other.StoreMonth(id, 2026, 3, 3000.00, [](CTarvCalc& calc) { calc.Praemie[3] = 3000; }));
            EXPECT_TRUE(other.db.Close(true));
        };
        if (c.march == March::ByOtherUserBeforeTyping) otherBillsMarch();
        TypeProfitShare(3000);
        if (c.march == March::ByOtherUserAfterTyping) otherBillsMarch();
        ASSERT_EQ(page->SaveCalculation(), 1);
        ChooseEmployee(-1);
        auto read = Query("SELECT Monat, Praemie03, PraemieLStFrei03 FROM Berechnungsbasis WHERE AdrId = ? AND "
                          "Jahr = 2026 ORDER BY Monat",
                          {Value(std::int64_t{id})});
        std::vector<std::array<long long, 3>> rows;
        while (read.step()) {
            rows.push_back({read.columnInt64(0), Cents(read.columnDouble(1)), Cents(read.columnDouble(2))});
        }
        EXPECT_EQ(rows, (std::vector<std::array<long long, 3>>{{3, 300000, 300000}, {4, 300000, 0}}));
        // The wage tax stored is that of the whole profit share taxed.
        auto taxed = Query("SELECT LSt FROM Berechnungsergebnis WHERE AdrId = ? AND Jahr = 2026 AND Monat = 4",
                           {Value(std::int64_t{id})});
        ASSERT_TRUE(taxed.step());
        CTarvCalc alone;
        alone.SetAbrechnungsjahr(2026);
        alone.SetAbrechnungsmonat(4);
        alone.Reset();
        alone.SetBezug(3000.00);
        alone.Praemie[3] = 3000;
        alone.PraemieFreiBisher[3] = 3000;
        alone.CalcMonat();
        EXPECT_EQ(Cents(taxed.columnDouble(0)), Cents(alone.GetLStSZ() + alone.LStSonstBezuege + alone.LSt));
    }
}

// A recalculated month with a profit share whose earlier tax-free bonuses another user changed
// while it was open is not stored with the old ones: the clerk is told which month to compute again.
TEST_F(MonthAsBilledTest, ARecalculatedBonusIsRefusedWhenAnotherUserBillsAnEarlierBonusMeanwhile) {
    const long id = AddEmployee();
    Bill(id, 4, 3000);
    const long long billed = StoredLSt(id, 4);
    ChoosePeriod(6, year);
    ChooseEmployee(id);
    page->SwitchAufrollungMode(0);
    ChooseIndex(*Control<QComboBox>("aufrollungBox"), 3);
    ASSERT_EQ(g_Calc.Monat, 4);
    {
        OtherUserRecords other;
        ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
        ASSERT_TRUE(other.StoreMonth(id, 2026, 3, 3000.00, [](CTarvCalc& calc) { calc.Praemie[3] = 3000; }));
        EXPECT_TRUE(other.db.Close(true));
    }
    page->ApplyInputs(1);
    page->StoreAufrollungNew();
    {
        platform::ui::testing::AnsweredMessageBoxes boxes;
        EXPECT_EQ(page->SaveCalculation(), 0);
        ASSERT_FALSE(boxes.texts().empty());
        EXPECT_NE(boxes.texts().front().find("4/2026"), std::string::npos) << boxes.texts().front();
        unexpectedBoxes.clear();
    }
    EXPECT_EQ(StoredLSt(id, 4), billed) << "April as billed";
    EXPECT_FALSE(Difference(id).has_value());
}

// A file of the layout before the months kept their inputs, with a two-child employee's months
// of 2026 billed: after the upgrade each month keeps the children on file then; the journal and
// the L16 show the Familienbonus Plus as billed (333,36, then 225,02 once Anna is 18 in May),
// nothing is listed, and a recalculation with nothing changed writes no difference row.
TEST_F(MonthAsBilledTest, MonthsBilledBeforeTheUpgradeKeepTheirFamilienbonusAsBilled) {
    const long id = AddEmployee([](CAdrRs& rs) { rs.Bezug = 4500; });
    AddChild(id, 20080520, 100, 202401);
    AddChild(id, 20151103, 100, 202601);
    for (int month = 1; month <= 7; ++month) Bill(id, month);

    ASSERT_NO_FATAL_FAILURE(UpgradeFromPreviousLayout());
    CalculationRecords records = ProgramCalculationRecords();
    EXPECT_EQ(UpgradedMonthsText(CompleteUpgradedMonths(records)), "") << "every month agrees";

    const auto fabo = [](int month) { return month <= 5 ? 33336LL : 22502LL; };
    CJournalView journal(g_Calc, ProgramCalculationRecords());
    journal.SetupColumns();
    for (int month = 1; month <= 7; ++month) {
        SCOPED_TRACE("month " + std::to_string(month));
        journal.FillJournal(2026, month);
        ASSERT_GE(journal.topLevelItemCount(), 1);
        const std::optional<double> shown =
            platform::parseGermanNumber(journal.topLevelItem(0)->text(CJournalView::kFamilienbonusColumn).toStdString());
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(Cents(*shown), fabo(month));
    }

    // The L16's block: the year's Familienbonus Plus of the months billed.
    ChoosePeriod(7, 2026);
    ASSERT_TRUE(g_AdrRs.FindById(id, false));
    CL16View l16(g_Calc, ProgramCalculationRecords());
    l16.FillForm(2026);
    long long year = 0;
    for (int month = 1; month <= 7; ++month) year += fabo(month);
    EXPECT_EQ(l16.m_familienbonus.total.Cents(), year);

    Recalculate(id, 7, 5);
    EXPECT_FALSE(Difference(id).has_value()) << "nothing changed";
}

// A file of the previous layout whose May 2026 was billed without a child, the child entered from
// January afterwards: at the upgrade May takes the child on file then, and since its stored wage
// tax no longer agrees it is named once (employee, month, both figures); the stored one holds.
TEST_F(MonthAsBilledTest, AnUpgradedMonthWhoseWageTaxNoLongerAgreesIsNamedOnce) {
    const long id = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    const long other = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Bauer"; });
    Bill(id, 5);
    Bill(other, 5);
    ASSERT_EQ(StoredLSt(id, 5), 28382);
    AddChild(id, 20150310, 100, 202601);

    ASSERT_NO_FATAL_FAILURE(UpgradeFromPreviousLayout());
    CalculationRecords records = ProgramCalculationRecords();
    const std::vector<UpgradedMonthDisagreement> listed = CompleteUpgradedMonths(records);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].adrId, id);
    EXPECT_EQ(listed[0].suchname, "Huber");
    EXPECT_EQ(listed[0].jahr * 100 + listed[0].monat, 202605);
    EXPECT_EQ(Cents(listed[0].lstStored), 28382);
    EXPECT_EQ(Cents(listed[0].lstComputed), 11714);
    EXPECT_NE(UpgradedMonthsText(listed).find("\nHuber, 05.2026: Lohnsteuer gespeichert 283,82, berechnet 117,14"),
              std::string::npos)
        << UpgradedMonthsText(listed);
    EXPECT_EQ(UpgradedMonthsText(CompleteUpgradedMonths(records)), "") << "named once";
    EXPECT_EQ(StoredLSt(id, 5), 28382) << "the stored wage tax holds";
}

// The months of a file of the previous layout whose rows stand on file in another order than
// their employees and months (the first employee's May behind his June, the second employee's
// month before both): each month that no longer agrees is listed in the order of employees and
// months, as the clerk reads the list.
TEST_F(MonthAsBilledTest, UpgradedMonthsAreListedByEmployeeAndMonthWhateverOrderTheirRowsStandIn) {
    const long first = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    const long second = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Bauer"; });
    Bill(second, 5);
    Bill(first, 5);
    Bill(first, 6);
    g_Db.GetDatabase().execute("UPDATE Berechnungsbasis SET rowid = (SELECT MAX(rowid) + 1 FROM Berechnungsbasis) "
                               "WHERE AdrId = " + std::to_string(first) + " AND Monat = 5");
    // A child entered afterwards: no month's stored wage tax agrees with the child any more.
    AddChild(first, 20150310, 100, 202601);
    AddChild(second, 20150310, 100, 202601);

    ASSERT_NO_FATAL_FAILURE(UpgradeFromPreviousLayout());
    CalculationRecords records = ProgramCalculationRecords();
    std::vector<std::pair<long, int>> listed;
    for (const UpgradedMonthDisagreement& m : CompleteUpgradedMonths(records)) {
        listed.emplace_back(m.adrId, m.jahr * 100 + m.monat);
    }
    EXPECT_EQ(listed, (std::vector<std::pair<long, int>>{{first, 202605}, {first, 202606}, {second, 202605}}));
}

namespace {

// Every message the program shows, and whether the client file was locked by a transaction while
// it was shown; the real box then answers it.
class LockedWhileShown : public platform::ui::MessagePresenter {
public:
    explicit LockedWhileShown(platform::dao::Database& db)
        : m_db(db), m_previous(platform::ui::setMessagePresenter(this)) {}
    ~LockedWhileShown() override { platform::ui::setMessagePresenter(m_previous); }
    int present(const platform::ui::MessageRequest& request) override {
        if (m_db.inTransaction()) locked.push_back(request.text);
        return m_previous->present(request);
    }
    Strings locked;

private:
    platform::dao::Database& m_db;
    platform::ui::MessagePresenter* m_previous;
};

}  // namespace

// Upgraded months whose month row or billed result row holds a value that is no number where one
// belongs, or whose stored inputs are damaged: the completion names each once, after its
// transaction has let go of the file, and computes nothing from them: the month keeps its billed totals and no results record
// (a reader computes it from its sound inputs and names the damage again), while a sound month
// beside them is completed.
TEST_F(MonthAsBilledTest, AnUpgradedMonthWithADamagedRowOrInputsIsNamedAfterTheCompletionAndNotComputedWith) {
    g_Db.GetDatabase().execute("INSERT INTO SVSymbole (Id, Text, DNSV, DNSVSZ, DGSV, DGSVSZ, KU, WF, LKU, SW, AV, UV) "
                               "VALUES (1, 'Gruppe', 18.07, 17.07, 21.23, 21.23, 0, 0, 1, 0, 1, 1)");
    g_SVSymboleRs.DoRequery(false);
    struct Case {
        const char* name;
        const char* column;  // of May's row, and what it holds instead
        const char* value;
        const char* named;   // what the box begins with
        bool svGroup = false;
        long id = 0;
        const char* table = "Berechnungsbasis";
    };
    Case cases[] = {
        {"an amount stored as text", "Bezug", "dreitausend",
         "Die gespeicherten Eingaben der Abrechnung Mai 2026 von Fall0 sind beschädigt (das Feld Bezug)"},
        {"an hour count stored as text", "Stunden", "x",
         "Die gespeicherten Eingaben der Abrechnung Mai 2026 von Fall1 sind beschädigt (das Feld Stunden)"},
        {"a child born in month 13", "FbKinder", "202613:70",
         "Die gespeicherten Eingaben der Abrechnung Mai 2026 von Fall2 sind beschädigt (die Kinder"},
        {"an SV group's rate NaN", "SvGruppe", "1;nan;17.07;21.23;21.23;0;0;1;0;1;1;Gruppe",
         "Die gespeicherten Eingaben der Abrechnung Mai 2026 von Fall3 sind beschädigt (die Sätze der SV-Gruppe", true},
        {"a billed wage tax that is no number", "LSt", "9e999",
         "Die gespeicherten Ergebnisse der Abrechnung Mai 2026 von Fall4 sind beschädigt", false, 0, "Berechnungsergebnis"},
        {"a billed net stored as text", "Nettobezug", "viel",
         "Die gespeicherten Ergebnisse der Abrechnung Mai 2026 von Fall5 sind beschädigt", false, 0, "Berechnungsergebnis"},
        {"a severance's pay stored as text", "LfdBezug", "dreitausend",
         "Die gespeicherten Eingaben der Abrechnung Mai 2026 von Fall6 sind beschädigt (die Abfertigung: Feld LfdBezug)",
         false, 0, "Abfertigung"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Case& c = cases[i];
        c.id = AddEmployee([&](CAdrRs& rs) {
            rs.Suchname = "Fall" + std::to_string(i);
            if (c.svGroup) rs.Svsymbol = 1001;
        });
    }
    const long sound = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Gesund"; });
    g_AdrRs.DoRequery(false);
    page->LoadEmployeeList();
    for (const Case& c : cases) {
        Bill(c.id, 4);
        Bill(c.id, 5);
    }
    Bill(sound, 5);
    ASSERT_NO_FATAL_FAILURE(UpgradeFromPreviousLayout());
    // Stored before the months kept their results.
    g_Db.GetDatabase().execute("UPDATE Berechnungsergebnis SET Ergebnisse = NULL");
    const auto row = [this](long id, int month) {
        auto read = Query("SELECT e.Ergebnisse IS NOT NULL, ROUND(e.LSt * 100), ROUND(e.Nettobezug * 100), "
                          "b.Familienbonus IS NULL FROM Berechnungsergebnis AS e JOIN Berechnungsbasis AS b ON "
                          "b.AdrId = e.AdrId AND b.Jahr = e.Jahr AND b.Monat = e.Monat WHERE e.AdrId = ? AND "
                          "e.Jahr = 2026 AND e.Monat = ?",
                          {Value(std::int64_t{id}), Value(std::int64_t{month})});
        EXPECT_TRUE(read.step());
        return std::tuple{read.columnInt64(0) != 0, read.columnInt64(1), read.columnInt64(2), read.columnInt64(3) != 0};
    };
    std::vector<std::tuple<bool, long long, long long, bool>> before;
    for (const Case& c : cases) {
        if (std::string(c.table) == "Abfertigung") {
            // A severance paid with May: its row beside the month's.
            g_Db.GetDatabase().execute("INSERT INTO Abfertigung (AdrId, Jahr, Monat, LfdBezug) VALUES (" +
                                       std::to_string(c.id) + ", 2026, 5, 3000)");
        }
        auto damage = Query(std::string("UPDATE ") + c.table + " SET " + c.column +
                                " = ? WHERE AdrId = ? AND Jahr = 2026 AND Monat = 5",
                            {Value(std::string(c.value)), Value(std::int64_t{c.id})});
        damage.execute();
        before.push_back(row(c.id, 5));
        ASSERT_FALSE(std::get<0>(before.back())) << c.name << ": open before the completion";
    }

    platform::ui::testing::AnsweredMessageBoxes boxes;
    std::vector<UpgradedMonthDisagreement> listed;
    Strings locked;
    Strings refused;
    {
        LockedWhileShown shown(g_Db.GetDatabase());
        OtherUserWhileShown other(ClientDatabase(), kDbPassword);
        CalculationRecords records = ProgramCalculationRecords();
        listed = CompleteUpgradedMonths(records);
        locked = shown.locked;
        refused = other.refused;
    }
    EXPECT_EQ(locked, Strings{}) << "no box while the completion holds the file";
    EXPECT_EQ(refused, Strings{}) << "another user stores while the clerk reads";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::count_if(boxes.texts().begin(), boxes.texts().end(),
                                [&](const std::string& text) { return text.rfind(c.named, 0) == 0; }),
                  1)
            << "named once";
        EXPECT_EQ(row(c.id, 5), before[i]) << "the billed totals stand, no record, no part computed";
        EXPECT_TRUE(std::get<0>(row(c.id, 4))) << "April completed";
        for (const UpgradedMonthDisagreement& m : listed) {
            EXPECT_FALSE(m.adrId == c.id && m.monat == 5) << "not compared with figures from damaged inputs";
        }
    }
    EXPECT_EQ(boxes.texts().size(), std::size(cases)) << testing::PrintToString(boxes.texts());
    EXPECT_TRUE(std::get<0>(row(sound, 5))) << "the sound month completed";
    unexpectedBoxes.clear();  // answered above
}

// A month's row with a value where a number belongs ("keine" for the union fee, as a damaged or
// foreign file holds it), read inside a read or a write of the client file: the record set's
// question ("Erweiterte Informationen anzeigen?") comes once the read or write has let go of the
// file, so that while the clerk reads it another user stores at once; each question is asked once.
TEST_F(MonthAsBilledTest, AQuestionAboutADamagedRowWaitsUntilTheFileIsLetGo) {
    const long id = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    Bill(id, 4);
    Bill(id, 5);
    const auto damage = [id] {
        g_Db.GetDatabase().execute("UPDATE Berechnungsbasis SET Gewerkschaft = 'keine' WHERE AdrId = " +
                                   std::to_string(id) + " AND Jahr = 2026 AND Monat IN (4, 5)");
    };
    const auto requery = [] {
        for (CRs* set : {static_cast<CRs*>(&g_AbrRs), static_cast<CRs*>(&g_ErgRs), static_cast<CRs*>(&g_AufRs)}) {
            set->DoRequery(false);
        }
    };
    damage();
    requery();
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the L16", [&] { L16WageTaxAndFamilienbonus(id); }},
        {"the payroll account", [&] { PayrollAccount(id); }},
        {"the levy totals",
         [&] {
             ChoosePeriod(5, year);
             CDgaGesamt levies(g_Calc);
             levies.Calculate();
         }},
        {"the payments",
         [&] {
             CTarvCalc calc;
             CalculationRecords records = ProgramCalculationRecords();
             payments::LoadPaymentMonth(records, calc, year, 5, {});
         }},
        {"the batch run",
         [&] {
             BatchRun run(ProgramCalculationRecords(), BatchPeriod{year, 5, 31}, {});
             run.RunEmployees(true);
             EXPECT_EQ(run.StoredCount(), 1);
             damage();
         }},
        {"the page's store",
         [&] {
             ChoosePeriod(5, year);
             ChooseEmployee(id);
             damage();  // another user's damaged row on file since the page read it
             EXPECT_EQ(page->SaveCalculation(), 1);
             ChooseEmployee(-1);
             damage();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::testing::AnsweredMessageBoxes boxes;
        OtherUserWhileShown other(ClientDatabase(), kDbPassword);
        c.run();
        EXPECT_EQ(other.refused, Strings{}) << "no box while the file is held";
        const auto questions = std::count_if(boxes.texts().begin(), boxes.texts().end(), [](const std::string& text) {
            return text.find("Erweiterte Informationen anzeigen?") != std::string::npos;
        });
        EXPECT_GE(questions, 1) << testing::PrintToString(boxes.texts());
        unexpectedBoxes.clear();
        requery();
    }
}

namespace {

// The billed row of a month: its result columns in cents.
struct BilledFigures {
    long long sv = 0, lst = 0, abzuege = 0, netto = 0, aufwand = 0;
    bool operator==(const BilledFigures&) const = default;
};

}  // namespace

// Files of every earlier layout whose May 2026 was billed with figures the month no longer
// computes from the inputs it keeps: the upgrade keeps what was billed (the row's totals), lists
// the month once with both figures, every report reads the billed figures, and a recalculation
// writes the difference from them.
class UpgradedAsBilledTest : public MonthAsBilledTest {
protected:
    BilledFigures Billed(long id, int month) {
        auto read = Query("SELECT SV, LSt, Abzuegegesamt, Nettobezug, Aufwandentschaedigung FROM Berechnungsergebnis "
                          "WHERE AdrId = ? AND Jahr = ? AND Monat = ?",
                          {Value(std::int64_t{id}), Value(std::int64_t{year}), Value(std::int64_t{month})});
        if (!read.step()) return {-1, -1, -1, -1, -1};
        return {Cents(read.columnDouble(0)), Cents(read.columnDouble(1)), Cents(read.columnDouble(2)),
                Cents(read.columnDouble(3)), Cents(read.columnDouble(4))};
    }

    // The billed row with an allowance paid beside the pay that the month's inputs no longer hold.
    void MoveBilledAllowance(long id, int month, double amount) {
        auto write = Query("UPDATE Berechnungsergebnis SET Aufwandentschaedigung = Aufwandentschaedigung + ?1, "
                           "Nettobezug = Nettobezug + ?1 WHERE AdrId = ?2 AND Jahr = ?3 AND Monat = ?4",
                           {Value(amount), Value(std::int64_t{id}), Value(std::int64_t{year}), Value(std::int64_t{month})});
        write.execute();
    }

    // The billed row as an earlier calculator wrote it: SV and wage tax moved by the amounts, the
    // deductions and the net following.
    void MoveBilledRow(long id, int month, double sv, double lst, double netOnly) {
        auto write = Query("UPDATE Berechnungsergebnis SET SV = SV + ?1, LSt = LSt + ?2, Abzuegegesamt = Abzuegegesamt "
                           "+ ?1 + ?2, Nettobezug = Nettobezug - ?1 - ?2 + ?3 WHERE AdrId = ?4 AND Jahr = ?5 AND "
                           "Monat = ?6",
                           {Value(sv), Value(lst), Value(netOnly), Value(std::int64_t{id}), Value(std::int64_t{year}),
                            Value(std::int64_t{month})});
        write.execute();
    }

    // The employee's months as a file of `layout` holds them: no results kept (no names of
    // fields either before the layout that added them), before the layout that kept the month's
    // inputs none of those, and before the first layout no children.
    static void ToLayout(long id, int layout) {
        platform::dao::Database& db = g_Db.GetDatabase();
        const std::string who = std::to_string(id);
        db.execute("UPDATE Berechnungsergebnis SET Ergebnisse = NULL WHERE AdrId = " + who);
        if (layout < 6) db.execute("DROP TABLE IF EXISTS Ergebnisfelder");
        // The children came with layout 1.
        if (layout < 1) db.execute("DROP TABLE IF EXISTS Kinder");
        if (layout < 4) {
            db.execute("UPDATE Berechnungsbasis SET FbKinder = NULL, PraemieFreiBisher00 = NULL, PraemieFreiBisher01 = "
                       "NULL, PraemieFreiBisher02 = NULL, PraemieFreiBisher03 = NULL, PraemieFreiBisher04 = NULL, "
                       "Landarbeiter = NULL, SvGruppe = NULL, Familienbonus = NULL, AlterspensionPV = NULL WHERE AdrId = " +
                       who);
        }
        db.execute("PRAGMA user_version = " + std::to_string(layout));
    }

    // The employee's months held by a file of `layout`, opened by the program: upgraded, the
    // record sets read again and the months completed; what the completion lists of him.
    std::vector<UpgradedMonthDisagreement> UpgradeAndComplete(long id, int layout) {
        ToLayout(id, layout);
        if (layout < ProgramClientFileVersion()) {
            EXPECT_EQ(UpgradeClientFile(g_Db.GetDatabase()).result, ClientFileResult::Upgraded);
        }
        Requery();
        CalculationRecords records = ProgramCalculationRecords();
        std::vector<UpgradedMonthDisagreement> listed = CompleteUpgradedMonths(records);
        std::erase_if(listed, [id](const UpgradedMonthDisagreement& m) { return m.adrId != id; });
        return listed;
    }

    static void ExpectListedOnce(const std::vector<UpgradedMonthDisagreement>& listed, const char* figure,
                                 const BilledFigures& billed, int year) {
        ASSERT_EQ(listed.size(), 1u) << UpgradedMonthsText(listed);
        EXPECT_EQ(listed[0].jahr * 100 + listed[0].monat, year * 100 + 5);
        const auto named = std::find_if(listed[0].figures.begin(), listed[0].figures.end(),
                                        [figure](const UpgradedMonthDisagreement::Figure& f) {
                                            return std::string(f.name) == figure;
                                        });
        ASSERT_NE(named, listed[0].figures.end()) << UpgradedMonthsText(listed);
        const long long stored = std::string(figure) == "SV"                      ? billed.sv
                                 : std::string(figure) == "Nettobezug"            ? billed.netto
                                 : std::string(figure) == "Aufwandsentschädigung" ? billed.aufwand
                                                                                    : billed.lst;
        EXPECT_EQ(Cents(named->stored), stored);
        EXPECT_NE(Cents(named->computed), stored);
        const std::string line = "\nHuber, 05." + std::to_string(year) + ": ";
        EXPECT_NE(UpgradedMonthsText(listed).find(line), std::string::npos) << UpgradedMonthsText(listed);
        EXPECT_NE(UpgradedMonthsText(listed).find(std::string(figure) + " gespeichert " +
                                                  platform::formatGermanNumber(static_cast<double>(stored) / 100, 2)),
                  std::string::npos)
            << UpgradedMonthsText(listed);
    }

    // What the lists and the payments show of the employee's May: the employee's wage tax, SV and
    // net, and what the employer owes on it.
    struct ListedMay {
        long long yearListLSt = 0, yearListSv = 0;  // the levy year list's wage tax and employee's SV
        Strings yearListEmployer;                   // the rest of the levy year list's May block
        long long rangeSv = 0, rangeSvTotal = 0;    // the range list's employee's SV and the SV sum with it
        Strings rangeList;                          // the rest of the employee's column of the range list
        long long mbgmEmployee = 0, mbgmEmployer = 0, mbgmTotal = 0;
        // Before the mBGM: the SV statement's group lines, levies and sums, and its total.
        Strings svStatement;
        long long svStatementTotal = 0;
        long long paidNet = 0, paidLSt = 0;        // the SEPA month: the net paid, the tax office's wage tax
        long long paidDb = 0, paidDz = 0, paidHealth = 0, paidKomm = 0;
    };

    ListedMay Listed(long id) {
        ListedMay may;
        ChoosePeriod(5, year);
        {
            CDgaListeView levies(g_Calc, ProgramCalculationRecords(), "Moser Bau GmbH");
            levies.resize(900, 700);
            levies.OnInitialUpdate();
            const TSpread& g = levies.grid();
            const int row = 5 + 4 * 4;
            EXPECT_EQ(g.value(1, row), "LSt");
            EXPECT_EQ(g.value(6, row), "DN-Anteil");
            may.yearListLSt = Cents(g.number(3, row).value_or(-9999.99));
            may.yearListSv = Cents(g.number(7, row).value_or(-9999.99));
            for (int r = row; r < row + 4; ++r) {
                for (int c = 1; c <= CDgaListeView::kColumns; ++c) {
                    if (r != row || (c != 3 && c != 7)) may.yearListEmployer.push_back(g.value(c, r));
                }
            }
        }
        {
            CVenzaTabView& tabs = *frame->GetTabView();
            tabs.m_arrSelectedEmployees = {static_cast<unsigned int>(id)};
            tabs.m_nVonMonat = 5;
            tabs.m_nBisMonat = 5;
            CDgListeView range(*frame, g_Calc, ProgramCalculationRecords(), "Moser Bau GmbH", "Wien");
            range.resize(900, 700);
            range.OnInitialUpdate();
            // Row 3 the employee's SV, row 7 the SV with the employer's, the provident fund and
            // the termination levy.
            const TSpread& g = range.grid();
            may.rangeSv = Cents(g.number(2, 3).value_or(-9999.99));
            may.rangeSvTotal = Cents(g.number(2, 7).value_or(-9999.99));
            for (int r = 1; r <= g.rowCount(); ++r) {
                if (r != 3 && r != 7) may.rangeList.push_back(g.value(2, r));
            }
        }
        if (year < mbgm::kFromYear) {
            // The statement asks for the month's malus and fee amounts first: none.
            WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject,
                               [](QDialog& d) { d.findChild<QPushButton*>("okButton")->click(); });
            CSVBeitragsnachweisView statement(g_Calc, ProgramCalculationRecords(),
                                              {"Moser Bau GmbH", "", "1234567", "Wien", ""}, nullptr);
            statement.OnInitialUpdate();
            EXPECT_TRUE(ok.ran());
            EXPECT_FALSE(statement.ShowsMbgm());
            const TSpread& g = statement.grid();
            EXPECT_NE(g.value(1, CSVBeitragsnachweisView::kFirstLineRow), "") << "a group line";
            for (int r = CSVBeitragsnachweisView::kFirstLineRow; r <= 45; ++r) {
                for (int c = 1; c <= CSVBeitragsnachweisView::kColumns; ++c) may.svStatement.push_back(g.value(c, r));
            }
            may.svStatementTotal = Cents(g.number(7, 43).value_or(-9999.99));
        } else {
            CSVBeitragsnachweisView list(g_Calc, ProgramCalculationRecords(), {"Moser Bau GmbH", "", "1234567", "Wien", ""},
                                         nullptr);
            list.OnInitialUpdate();
            EXPECT_TRUE(list.ShowsMbgm());
            EXPECT_EQ(list.MbgmLines().lines.size(), 1u);
            if (!list.MbgmLines().lines.empty()) {
                may.mbgmEmployee = list.MbgmLines().lines[0].employeeShare.Cents();
                may.mbgmEmployer = list.MbgmLines().lines[0].employerShare.Cents();
            }
            may.mbgmTotal = list.MbgmLines().Total().Cents();
        }
        CTarvCalc calc;
        CalculationRecords records = ProgramCalculationRecords();
        const payments::PaymentMonth paid = payments::LoadPaymentMonth(records, calc, year, 5, {});
        for (const payments::EmployeePay& pay : paid.employees) {
            if (pay.adrId == id) may.paidNet = pay.PaidOut();
        }
        may.paidLSt = paid.authorities.lst;
        may.paidDb = paid.authorities.db;
        may.paidDz = paid.authorities.dz;
        may.paidHealth = paid.authorities.health;
        may.paidKomm = paid.authorities.komm;
        return may;
    }

    static void Requery() {
        for (CRs* set : {static_cast<CRs*>(&g_AbrRs), static_cast<CRs*>(&g_ErgRs), static_cast<CRs*>(&g_AufRs)}) {
            set->DoRequery(false);
        }
    }
};

// May 2018 too, whose SV goes on the SV statement: a child entered after billing changes nothing
// of a month before 2019, whose child count for the sole-earner allowance is the month's own input
// (every layout kept it in the month's row); the children entered later only give the
// Familienbonus Plus, from 2019.
TEST_F(UpgradedAsBilledTest, TheUpgradeKeepsTheBilledFiguresListsTheMonthOnceAndARecalculationWritesTheDifference) {
    struct Case {
        const char* name;
        std::function<void(long)> afterBilling;
        const char* figure;  // a figure the list names with both amounts
        int listedBelow;     // the layouts that list it: those before the months kept their inputs
        int fromLayout;      // the first layout that holds what it changes
        int fromYear;        // the first year whose months it changes
        // What the month keeps of the change is an input the recalculation starts from (the
        // allowance), so that computing it again with nothing typed changes nothing.
        bool recalculationDiffers = true;
    };
    const Case cases[] = {
        {"a child entered after billing",
         [this](long id) { AddChild(id, 20150310, 100, 202601); }, "Lohnsteuer", 4, 1, 2019},
        {"a wage tax the calculator no longer gives",
         [this](long id) { MoveBilledRow(id, 5, 0, 6.18, 0); }, "Lohnsteuer", 1000, 0, 0},
        {"an SV and so a net the calculator no longer gives",
         [this](long id) { MoveBilledRow(id, 5, 12.34, 0, 0); }, "SV", 1000, 0, 0},
        {"a net 5,00 higher than its parts give",
         [this](long id) { MoveBilledRow(id, 5, 0, 0, 5.00); }, "Nettobezug", 1000, 0, 0},
        {"a net a cent lower than its parts give",
         [this](long id) { MoveBilledRow(id, 5, 0, 0, -0.01); }, "Nettobezug", 1000, 0, 0},
        {"an allowance the month's inputs no longer hold",
         [this](long id) { MoveBilledAllowance(id, 5, 25.40); }, "Aufwandsentschädigung", 1000, 0, 0, false},
    };
    // May of each year billed, then held by a file of each layout.
    std::vector<std::pair<int, int>> runs;
    for (const int billedYear : {2018, 2026}) {
        for (const int layout : {0, 2, 5, ProgramClientFileVersion()}) runs.emplace_back(billedYear, layout);
    }
    for (const auto& [billedYear, layout] : runs) {
        for (const Case& c : cases) {
            if (layout < c.fromLayout || billedYear < c.fromYear) continue;
            year = billedYear;
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(year) + ", layout " + std::to_string(layout));
            const long id = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
            Bill(id, 5);
            // What the employer owes is none of what the cases change.
            const ListedMay asStored = Listed(id);
            c.afterBilling(id);
            const BilledFigures billed = Billed(id, 5);
            const std::vector<UpgradedMonthDisagreement> listed = UpgradeAndComplete(id, layout);
            CalculationRecords records = ProgramCalculationRecords();
            if (layout >= c.listedBelow) {
                // The month kept the inputs it was billed with: it computes as billed.
                EXPECT_EQ(UpgradedMonthsText(listed), "");
            } else {
                ASSERT_NO_FATAL_FAILURE(ExpectListedOnce(listed, c.figure, billed, year));
            }
            std::vector<UpgradedMonthDisagreement> again = CompleteUpgradedMonths(records);
            std::erase_if(again, [id](const UpgradedMonthDisagreement& m) { return m.adrId != id; });
            EXPECT_TRUE(again.empty()) << "listed once";
            EXPECT_EQ(Billed(id, 5), billed) << "the row as billed";

            // The month as the readers of the reports set it up: the billed figures.
            {
                StoredMonthReader reader(records);
                CTarvCalc kept;
                kept.Reset();
                ASSERT_TRUE(g_AbrRs.FindPeriod(static_cast<std::int32_t>(id), year, 5, false));
                LoadCalcFromRecords(g_AbrRs, nullptr, kept, records);
                ASSERT_TRUE(reader.RestoreResults(static_cast<std::int32_t>(id), year, 5, kept));
                EXPECT_EQ(Cents(kept.GetLStSZ() + kept.LStSonstBezuege + kept.LSt), billed.lst);
                EXPECT_EQ(Cents(kept.GetSVGesamt()), billed.sv);
                EXPECT_EQ(Cents(kept.Nettobezug), billed.netto);
                EXPECT_EQ(Cents(kept.Abzuegegesamt), billed.abzuege);
                EXPECT_EQ(Cents(kept.GetAufwandLStpflichtigGesamt() + kept.GetAufwandLStfreiGesamt()), billed.aufwand);
            }
            const auto amount = [](long long cents) { return platform::formatGermanNumber(static_cast<double>(cents) / 100, 2); };
            EXPECT_EQ(JournalText(id, 5, 4), amount(billed.lst));
            EXPECT_EQ(JournalText(id, 5, 3), amount(billed.sv));
            EXPECT_EQ(L16WageTaxAndFamilienbonus(id).first, billed.lst);
            EXPECT_EQ(JournalText(id, 5, 7), amount(billed.netto));
            EXPECT_EQ(JournalText(id, 5, 6), amount(billed.aufwand));
            const Strings account = PayrollAccount(id);
            EXPECT_TRUE(HasLineStarting(account, "Lohnsteuer " + amount(billed.lst))) << ::testing::PrintToString(account);
            EXPECT_TRUE(HasLineStarting(account, "Abzüge gesamt " + amount(billed.abzuege)))
                << ::testing::PrintToString(account);
            EXPECT_TRUE(HasLineStarting(account, "Netto Auszahlung " + amount(billed.netto)))
                << ::testing::PrintToString(account);
            const Strings slip = Reprint(5);
            EXPECT_TRUE(HasLineContaining(slip, "Abzüge gesamt " + amount(billed.abzuege))) << ::testing::PrintToString(slip);
            EXPECT_TRUE(HasLineContaining(slip, "Netto Auszahlungsbetrag " + amount(billed.netto)))
                << ::testing::PrintToString(slip);
            ChoosePeriod(5, year);
            CDgaGesamt levies(g_Calc);
            levies.Calculate();
            EXPECT_EQ(levies.Totals().amounts.lst.Rounded().Cents(), billed.lst);
            // The levy lists, the mBGM list and the payments of the month.
            const ListedMay may = Listed(id);
            EXPECT_EQ(may.yearListLSt, billed.lst);
            EXPECT_EQ(may.yearListSv, billed.sv);
            EXPECT_EQ(may.yearListEmployer, asStored.yearListEmployer);
            EXPECT_EQ(may.rangeSv, billed.sv);
            EXPECT_EQ(may.rangeSvTotal, asStored.rangeSvTotal - asStored.rangeSv + billed.sv);
            if (c.recalculationDiffers) {
                EXPECT_EQ(may.rangeList, asStored.rangeList);
            } else {
                // The range list shows the allowance as billed beside the rest as stored.
                EXPECT_NE(std::find(may.rangeList.begin(), may.rangeList.end(), "25.4"), may.rangeList.end())
                    << ::testing::PrintToString(may.rangeList);
            }
            if (year >= mbgm::kFromYear) {
                EXPECT_EQ(may.mbgmEmployee, billed.sv);
                EXPECT_EQ(may.mbgmEmployer, asStored.mbgmEmployer);
                EXPECT_EQ(may.mbgmTotal, billed.sv + asStored.mbgmTotal - asStored.mbgmEmployee);
                EXPECT_EQ(may.paidHealth, may.mbgmTotal);
            } else {
                // The statement sums the bases at the groups' rates: the bases as billed.
                EXPECT_EQ(may.svStatement, asStored.svStatement);
                EXPECT_EQ(may.paidHealth, may.svStatementTotal);
            }
            EXPECT_EQ(may.paidNet, billed.netto);
            EXPECT_EQ(may.paidLSt, billed.lst);
            EXPECT_EQ(std::make_tuple(may.paidDb, may.paidDz, may.paidKomm),
                      std::make_tuple(asStored.paidDb, asStored.paidDz, asStored.paidKomm));

            // A recalculation with nothing typed: its old half is the month as billed.
            Recalculate(id, 6, 5);
            const std::optional<DifferenceRow> difference = Difference(id);
            ASSERT_EQ(difference.has_value(), c.recalculationDiffers) << "the difference from the billed figures";
            const DifferenceRow row = difference.value_or(DifferenceRow{billed.lst, billed.lst, 0, billed.netto, billed.sv,
                                                                        billed.netto});
            EXPECT_EQ(row.lstAlt, billed.lst);
            EXPECT_EQ(row.svAlt, billed.sv);
            EXPECT_EQ(row.nettoAlt, billed.netto);
            EXPECT_EQ(row.nettoNeu, Billed(id, 5).netto) << "May stored as recalculated";
            // May stays paid as billed; June pays the difference once.
            const auto paidOut = [this, id](int month) {
                CTarvCalc calc;
                CalculationRecords records = ProgramCalculationRecords();
                const payments::PaymentMonth paid = payments::LoadPaymentMonth(records, calc, year, month, {});
                std::int64_t out = 0;
                for (const payments::EmployeePay& pay : paid.employees) {
                    if (pay.adrId == id) out += pay.PaidOut();
                }
                return out;
            };
            EXPECT_EQ(paidOut(5), billed.netto);
            EXPECT_EQ(paidOut(6), row.nettoNeu - row.nettoAlt);
            // Away from the reports of the next case.
            g_Db.GetDatabase().execute("DELETE FROM Berechnungsbasis WHERE AdrId = " + std::to_string(id));
            g_Db.GetDatabase().execute("DELETE FROM Berechnungsergebnis WHERE AdrId = " + std::to_string(id));
            g_Db.GetDatabase().execute("DELETE FROM Aufrollung WHERE AdrId = " + std::to_string(id));
            Requery();
        }
    }
}

// January to March 2026 billed at 3.000,00 before the child (under 18, from January) was entered,
// then held by a file of each earlier layout: the upgrade keeps the family bonus as billed, none,
// in the month's row, its kept record, the journal, the L16 and the payroll account, and lists the
// months whose inputs now give one with the bonus beside the wage tax; their recalculation grants
// it (3 x 166,68) and writes the difference.
TEST_F(UpgradedAsBilledTest, MonthsBilledBeforeAChildWasEnteredKeepTheirFamilyBonusAsBilledUntilRecalculated) {
    for (int layout = 1; layout <= ProgramClientFileVersion(); ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        const long id = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
        for (int month = 1; month <= 3; ++month) Bill(id, month);
        std::vector<BilledFigures> billed;
        for (int month = 1; month <= 3; ++month) billed.push_back(Billed(id, month));
        AddChild(id, 20150310, 100, 202601);
        const std::vector<UpgradedMonthDisagreement> listed = UpgradeAndComplete(id, layout);
        CalculationRecords records = ProgramCalculationRecords();
        // Before the months kept their inputs they take the child on file now, and compute a bonus.
        const bool takesTheChild = layout < 4;
        ASSERT_EQ(listed.size(), takesTheChild ? 3u : 0u) << UpgradedMonthsText(listed);
        for (std::size_t m = 0; m < listed.size(); ++m) {
            const std::string text = UpgradedMonthsText({listed[m]});
            EXPECT_NE(text.find("Lohnsteuer gespeichert 283,82, berechnet 117,14; Familienbonus Plus gespeichert 0,00, "
                                "berechnet 166,68"),
                      std::string::npos)
                << text;
        }

        StoredMonthReader reader(records);
        CJournalView journal(g_Calc, ProgramCalculationRecords());
        journal.SetupColumns();
        for (int month = 1; month <= 3; ++month) {
            SCOPED_TRACE("month " + std::to_string(month));
            auto part = Query("SELECT ROUND(Familienbonus * 100) FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = 2026 "
                              "AND Monat = ?",
                              {Value(std::int64_t{id}), Value(std::int64_t{month})});
            ASSERT_TRUE(part.step());
            EXPECT_EQ(part.columnInt64(0), 0) << "the row's part as billed";
            CTarvCalc kept;
            kept.Reset();
            ASSERT_TRUE(g_AbrRs.FindPeriod(static_cast<std::int32_t>(id), year, month, false));
            LoadCalcFromRecords(g_AbrRs, nullptr, kept, records);
            ASSERT_TRUE(reader.RestoreResults(static_cast<std::int32_t>(id), year, month, kept)) << "the record is read";
            EXPECT_EQ(Cents(kept.Familienbonus), 0);
            EXPECT_EQ(Cents(kept.GetLStSZ() + kept.LStSonstBezuege + kept.LSt), billed[month - 1].lst);
            EXPECT_EQ(Cents(kept.Nettobezug), billed[month - 1].netto);
            EXPECT_EQ(JournalText(id, month, CJournalView::kFamilienbonusColumn), "0,00");
            EXPECT_EQ(JournalText(id, month, 4), "283,82");
        }
        EXPECT_EQ(L16WageTaxAndFamilienbonus(id), std::make_pair(3 * 28382LL, 0LL));
        const Strings account = PayrollAccount(id);
        EXPECT_TRUE(HasLineStarting(account, "Familienbonus Plus 0,00 0,00 0,00 0,00")) << ::testing::PrintToString(account);
        EXPECT_TRUE(HasLineStarting(account, "Lohnsteuer 851,46 283,82 283,82 283,82")) << ::testing::PrintToString(account);

        // Recalculated in April with nothing typed: the child on file grants the bonus now.
        for (int month = 1; month <= 3; ++month) Recalculate(id, 4, month);
        auto differences = Query("SELECT COUNT(*), SUM(ROUND(AufrollungLStalt * 100)), SUM(ROUND(AufrollungLStneu * 100)) "
                                 "FROM Aufrollung WHERE AdrId = ?",
                                 {Value(std::int64_t{id})});
        ASSERT_TRUE(differences.step());
        EXPECT_EQ(differences.columnInt64(0), 3);
        EXPECT_EQ(differences.columnInt64(1), 3 * 28382);
        EXPECT_EQ(differences.columnInt64(2), 3 * 11714);
        EXPECT_EQ(L16WageTaxAndFamilienbonus(id).second, 50004) << "the bonus granted by the recalculation";

        g_Db.GetDatabase().execute("DELETE FROM Kinder WHERE AdrId = " + std::to_string(id));
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsbasis WHERE AdrId = " + std::to_string(id));
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsergebnis WHERE AdrId = " + std::to_string(id));
        g_Db.GetDatabase().execute("DELETE FROM Aufrollung WHERE AdrId = " + std::to_string(id));
        Requery();
    }
}

// The completion made to fail half-way, by an error after some months were done and by a disk
// that fills while another process completes the file: neither the family-bonus parts nor the
// kept results of any month are written, and the next opening computes and lists them again.
TEST_F(UpgradedAsBilledTest, ACompletionThatFailsHalfWayLeavesEveryMonthOpenAndTheNextOpeningListsThemAgain) {
    const auto open = [this](long id) {
        auto read = Query("SELECT COUNT(*) FROM Berechnungsbasis AS b JOIN Berechnungsergebnis AS e ON e.AdrId = "
                          "b.AdrId AND e.Jahr = b.Jahr AND e.Monat = b.Monat WHERE b.AdrId = ? AND b.Familienbonus IS "
                          "NULL AND e.Ergebnisse IS NULL",
                          {Value(std::int64_t{id})});
        return read.step() ? read.columnInt64(0) : -1;
    };
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    const std::filesystem::path file = ClientDatabase();
    const Case cases[] = {
        {"the disk full while another process completes the file",
         [&file] {
             // No free page left: the kept results must grow the file.
             g_Db.GetDatabase().execute("VACUUM");
             const pid_t child = fork();
             if (child == 0) {
                 int code = 3;
                 try {
                     std::signal(SIGXFSZ, SIG_IGN);
                     const auto size = static_cast<rlim_t>(std::filesystem::file_size(file));
                     const rlimit limit{size, size};
                     setrlimit(RLIMIT_FSIZE, &limit);
                     OtherUserRecords other;
                     if (other.Open(file, kDbPassword)) {
                         CompleteUpgradedMonths(other.records);
                         code = 0;
                     }
                 } catch (const platform::dao::DatabaseError&) {
                     code = 1;
                 } catch (...) {
                     code = 2;
                 }
                 _exit(code);
             }
             int status = 0;
             waitpid(child, &status, 0);
             ASSERT_TRUE(WIFEXITED(status));
             EXPECT_EQ(WEXITSTATUS(status), 1) << "the completion failed";
         }},
        {"an error after three months",
         [] {
             CalculationRecords records = ProgramCalculationRecords();
             std::vector<std::size_t> told;
             EXPECT_THROW(CompleteUpgradedMonths(records,
                                                 [&told](std::size_t done, std::size_t) {
                                                     told.push_back(done);
                                                     if (done == 3) {
                                                         throw platform::dao::DatabaseError(13, "database or disk is full", "");
                                                     }
                                                 }),
                          platform::dao::DatabaseError);
             EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 2, 3})) << "three months done before the failure";
             EXPECT_FALSE(g_Db.GetDatabase().inTransaction());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
        for (int month = 1; month <= 6; ++month) Bill(id, month);
        AddChild(id, 20150310, 100, 202601);
        ToLayout(id, 2);
        ASSERT_EQ(UpgradeClientFile(g_Db.GetDatabase()).result, ClientFileResult::Upgraded);
        Requery();
        ASSERT_EQ(open(id), 6);
        c.fail();
        EXPECT_EQ(open(id), 6) << "nothing of it kept";

        CalculationRecords records = ProgramCalculationRecords();
        std::vector<std::size_t> steps;
        std::vector<UpgradedMonthDisagreement> listed =
            CompleteUpgradedMonths(records, [&steps](std::size_t done, std::size_t) { steps.push_back(done); });
        std::erase_if(listed, [id](const UpgradedMonthDisagreement& m) { return m.adrId != id; });
        EXPECT_EQ(listed.size(), 6u) << "every month listed at the next opening";
        EXPECT_EQ(steps, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(open(id), 0);
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsbasis WHERE AdrId = " + std::to_string(id));
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsergebnis WHERE AdrId = " + std::to_string(id));
        g_Db.GetDatabase().execute("DELETE FROM Kinder WHERE AdrId = " + std::to_string(id));
        Requery();
    }
}

// The calculation page shows a stored month as it was billed, whichever way the clerk comes to
// it: May 2026 billed without a child and kept with a wage tax today's calculator no longer gives
// (290,00), the child entered in June from January. The page shows the kept figures (no
// Familienbonus Plus), leaving it asks nothing and writes nothing; only a change the clerk types
// computes the month with today's calculator.
class MonthShownAsBilledTest : public MonthAsBilledTest {
protected:
    PayGrid& MonthGrid() { return *page->findChild<PayGrid*>(QStringLiteral("monthGrid")); }

    // Every column of the employee's month rows, the kept results with them, and the change log.
    std::pair<std::vector<std::vector<Value>>, std::size_t> OnFile(long id) {
        std::vector<std::vector<Value>> rows;
        for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis", "Abfertigung", "Aufrollung"}) {
            auto read = Query(std::string("SELECT * FROM ") + table + " WHERE AdrId = ? ORDER BY rowid",
                              {Value(std::int64_t{id})});
            while (read.step()) {
                std::vector<Value> row{Value(std::string(table))};
                for (int i = 0; i < read.columnCount(); ++i) row.push_back(read.columnValue(i));
                rows.push_back(std::move(row));
            }
        }
        return {rows, change_log::ReadRows(g_Db.GetDatabase()).size()};
    }

    // The page's month and its grid hold the kept wage tax and net, and no Familienbonus Plus.
    void ExpectShownAsBilled(long id, long long lst, long long net) {
        EXPECT_EQ(page->State().employeeId, id);
        EXPECT_EQ(g_Calc.Monat, 5);
        EXPECT_EQ(Cents(g_Calc.GetLStSZ() + g_Calc.LStSonstBezuege + g_Calc.LSt), lst);
        EXPECT_EQ(Cents(g_Calc.Nettobezug), net);
        EXPECT_EQ(Cents(g_Calc.Familienbonus), 0);
        EXPECT_EQ(Cents(MonthGrid().Amount(14)), lst) << "the grid's Lohnsteuer";
        EXPECT_EQ(Cents(MonthGrid().Amount(20)), net) << "the grid's net";
        EXPECT_EQ(page->State().changed, 0);
    }

    long StoredNet(long id) {
        auto read = Query("SELECT Nettobezug FROM Berechnungsergebnis WHERE AdrId = ? AND Jahr = 2026 AND Monat = 5",
                          {Value(std::int64_t{id})});
        return read.step() ? static_cast<long>(Cents(read.columnDouble(0))) : -1;
    }
};

TEST_F(MonthShownAsBilledTest, EveryWayOntoThePageShowsAStoredMonthAsBilledAndLeavingWritesNothing) {
    const long id = AddEmployee();
    const long other = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Bauer"; });
    page->LoadEmployeeList();
    struct Case {
        const char* name;
        std::function<void()> reach;  // ends with May of the employee on the page
        bool otherUserStored = false;  // another user stored May (3.120,00, kept with 300,00 wage tax)
    };
    long long today = 0;  // the wage tax today's calculator gives May with its stored inputs
    const auto open = [&] {
        ChoosePeriod(5, year);
        ChooseEmployee(id);
    };
    const Case cases[] = {
        {"the employee opened", open},
        {"the month switched", [&] {
             open();
             ChoosePeriod(6, year);
             ChoosePeriod(5, year);
         }},
        {"the employee switched", [&] {
             open();
             ChooseEmployee(other);
             ChooseEmployee(id);
         }},
        {"a result page and back", [&] {
             open();
             ASSERT_TRUE(page->OnKillActive());
             ASSERT_TRUE(page->OnSetActive());
         }},
        {"after \"Speichern\"", [&] {
             open();
             ASSERT_EQ(page->SaveCalculation(), 1);
             ASSERT_TRUE(page->OnKillActive());
             ASSERT_TRUE(page->OnSetActive());
         }},
        {"after another user stored the month", [&] {
             OtherUserRecords user;
             ASSERT_TRUE(user.Open(ClientDatabase(), kDbPassword));
             ASSERT_TRUE(user.StoreMonth(id, year, 5, 3120.00));
             EXPECT_TRUE(user.db.Close(true));
             today = StoredLSt(id, 5);
             SetStoredLSt(id, 5, 300.00);
             open();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Db.GetDatabase().execute("DELETE FROM Kinder");
        Bill(id, 5);
        ASSERT_EQ(StoredLSt(id, 5), 28382);
        SetStoredLSt(id, 5, 290.00);
        AddChild(id, 20150310, 100, 202601);
        ChoosePeriod(3, 2018);
        today = 28382;

        platform::ui::testing::AnsweredMessageBoxes boxes;
        const auto before = OnFile(id);
        c.reach();
        if (!c.otherUserStored) {
            EXPECT_EQ(OnFile(id), before) << "nothing written on the way";
        }
        const long long lst = c.otherUserStored ? 30000 : 29000;
        ASSERT_EQ(StoredLSt(id, 5), lst);
        const long net = StoredNet(id);
        ExpectShownAsBilled(id, lst, net);
        const auto onFile = OnFile(id);

        // Leaving asks nothing and writes nothing.
        ASSERT_TRUE(page->OnKillActive());
        ASSERT_TRUE(page->OnSetActive());
        ExpectShownAsBilled(id, lst, net);
        ChoosePeriod(6, year);
        ChooseEmployee(-1);
        EXPECT_EQ(boxes.texts(), Strings{});
        EXPECT_EQ(OnFile(id), onFile) << "nothing stored";

        // A change typed into the month computes it with today's calculator: the same inputs give
        // 283,82 again, and the month is offered for saving.
        open();
        ExpectShownAsBilled(id, lst, net);
        auto* taxFree = Control<CCurrencyEdit>("lstFreiEdit");
        taxFree->selectAll();
        QTest::keyClicks(taxFree, "0");
        EXPECT_EQ(Cents(g_Calc.GetLStSZ() + g_Calc.LStSonstBezuege + g_Calc.LSt), today);
        EXPECT_EQ(Cents(MonthGrid().Amount(14)), today);
        EXPECT_EQ(page->State().changed, 1);
        boxes.queueAnswer("&Nein");
        ChooseEmployee(-1);
        EXPECT_EQ(boxes.texts(), Strings{"Soll die Abrechnung gespeichert werden?"});
        EXPECT_EQ(OnFile(id), onFile);
        unexpectedBoxes.clear();  // answered above

        g_Db.GetDatabase().execute("DELETE FROM Berechnungsbasis WHERE AdrId = " + std::to_string(id));
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsergebnis WHERE AdrId = " + std::to_string(id));
        g_AbrRs.DoRequery(false);
        g_ErgRs.DoRequery(false);
    }
}

// Kept results that cannot be read: the page names the month once, however often the clerk
// goes to a result page and back, and shows it computed from its stored inputs; leaving it asks
// nothing.
TEST_F(MonthShownAsBilledTest, DamagedKeptResultsAreNamedOnceAndTheMonthIsComputedFromItsInputs) {
    const long id = AddEmployee();
    Bill(id, 5);
    SetStoredLSt(id, 5, 290.00);
    g_Db.GetDatabase().execute("UPDATE Berechnungsergebnis SET Ergebnisse = X'01010000' WHERE AdrId = " +
                               std::to_string(id));
    const auto onFile = OnFile(id);
    platform::ui::testing::AnsweredMessageBoxes boxes;
    ChoosePeriod(5, year);
    ChooseEmployee(id);
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(page->OnKillActive());
        ASSERT_TRUE(page->OnSetActive());
    }
    ASSERT_EQ(boxes.texts().size(), 1u) << "named once";
    EXPECT_NE(boxes.texts()[0].find("Mai 2026"), std::string::npos) << boxes.texts()[0];
    EXPECT_NE(boxes.texts()[0].find("beschädigt"), std::string::npos) << boxes.texts()[0];
    EXPECT_EQ(Cents(g_Calc.GetLStSZ() + g_Calc.LStSonstBezuege + g_Calc.LSt), 28382) << "computed from its inputs";
    EXPECT_EQ(Cents(MonthGrid().Amount(14)), 28382);
    EXPECT_EQ(page->State().changed, 0);
    boxes.clear();
    ChooseEmployee(-1);
    EXPECT_EQ(boxes.texts(), Strings{});
    EXPECT_EQ(OnFile(id), onFile);
    unexpectedBoxes.clear();  // answered above
}

// The program's own calculation sheet: its result pages and the employee administration.
class MonthShownAsBilledInTheSheetTest : public MonthShownAsBilledTest {
protected:
    bool PageAlone() const override { return false; }
};

// May shown as billed stays so while the clerk goes through the result pages and back, and when
// the administration stores the child entered in June: the sheet neither computes it again nor
// offers it for saving.
TEST_F(MonthShownAsBilledInTheSheetTest, TheResultPagesAndAChildStoredInTheAdministrationLeaveItAsBilled) {
    auto* sheet = dynamic_cast<CTarvSheet*>(frame->GetCalcWindow()->GetSheet());
    ASSERT_NE(sheet, nullptr);
    const long id = AddEmployee();
    Bill(id, 5);
    SetStoredLSt(id, 5, 290.00);
    const long net = StoredNet(id);
    const auto onFile = OnFile(id);

    platform::ui::testing::AnsweredMessageBoxes boxes;
    ChoosePeriod(5, year);
    ChooseEmployee(id);
    ExpectShownAsBilled(id, 29000, net);
    for (const int tab : {1, 2, 0, 2, 0}) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        sheet->SetActivePage(tab);
        ASSERT_EQ(sheet->ActivePage(), tab);
        ExpectShownAsBilled(id, 29000, net);
    }
    AddChild(id, 20150310, 100, 202601);
    sheet->MasterDataStored();
    ExpectShownAsBilled(id, 29000, net);
    // "Speichern" stores the month as shown: as billed, without the child.
    ASSERT_EQ(page->SaveCalculation(), 1);
    ChooseEmployee(-1);
    EXPECT_EQ(boxes.texts(), Strings{});
    EXPECT_EQ(OnFile(id), onFile);
}

// May kept with a net 5,00 above what its parts give (an earlier calculator's): the payslip the
// sheet prints of the month shown as billed pays that net, as the month was paid.
TEST_F(MonthShownAsBilledInTheSheetTest, ThePayslipOfAMonthShownAsBilledShowsItsNetAsBilled) {
    auto* sheet = dynamic_cast<CTarvSheet*>(frame->GetCalcWindow()->GetSheet());
    ASSERT_NE(sheet, nullptr);
    const long id = AddEmployee();
    Bill(id, 5);
    {
        CalculationRecords records = ProgramCalculationRecords();
        StoredMonthReader reader(records);
        CTarvCalc kept;
        kept.Reset();
        ASSERT_TRUE(reader.RestoreResults(static_cast<std::int32_t>(id), year, 5, kept));
        kept.Nettobezug += 5.00;
        WriteStoredResults(g_Db.GetDatabase(), static_cast<std::int32_t>(id), year, 5, kept);
        g_Db.GetDatabase().execute("UPDATE Berechnungsergebnis SET Nettobezug = Nettobezug + 5 WHERE AdrId = " +
                                   std::to_string(id));
        g_ErgRs.DoRequery(false);
    }
    const long net = StoredNet(id);
    const long long lst = StoredLSt(id, 5);

    const char* binDir = std::getenv("TARV_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    g_strVorlagenDir = (std::filesystem::path(binDir) / "vorlagen").string();
    sheet->SetReportJobs(CLLPrint::EngineJobs());
    ChoosePeriod(5, year);
    ChooseEmployee(id);
    ExpectShownAsBilled(id, lst, net);
    const std::filesystem::path pdf = folder.path() / "lohnzettel.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        sheet->OnPrintCalculation();
    }
    Strings lines;
    for (int p = 1; p <= std::atoi(pdfInfo(pdf, "Pages").c_str()); ++p) {
        for (const std::string& line : pageLines(pdf, p)) lines.push_back(line);
    }
    EXPECT_TRUE(HasLineContaining(lines, "Netto Auszahlungsbetrag " +
                                             platform::formatGermanNumber(static_cast<double>(net) / 100, 2)))
        << ::testing::PrintToString(lines);
    EXPECT_EQ(StoredNet(id), net) << "stored as shown";
    ChooseEmployee(-1);
}

namespace {

// The kept record's entries walked as the format lays them out (CalcSnapshot.h): the place of the
// first value of an entry of `type` (for a date: its day count), or 0 when the record has none.
std::size_t FirstValueOfType(const std::vector<unsigned char>& bytes, unsigned char type) {
    std::size_t at = 1;
    while (at + 5 <= bytes.size()) {
        const unsigned char entryType = bytes[at + 4];
        at += 5;
        if (entryType == type) return type == 5 ? at + 1 : at;
        std::size_t size = 0;
        switch (entryType) {
        case 1: size = 4; break;
        case 2: size = 8; break;
        case 3: size = 1; break;
        case 4: size = 4 + (bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::size_t{bytes[at + 3]} << 24); break;
        case 5: size = 9; break;
        default: return 0;
        }
        at += size;
    }
    return 0;
}

void PutDouble(std::vector<unsigned char>& bytes, std::size_t at, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
}

}  // namespace

// A kept record or kept inputs the month cannot be taken with: the record of another employee's
// row or of another month's, one with a date or an amount no month holds, one whose totals are
// not its row's; children and client SV-group rates no page enters. Each is named once per run
// (the L16 filled twice, the employer-levy totals, the page), the month is computed from its stored inputs
// (a damaged one left out), and "Speichern" stores that, never the damaged figures.
TEST_F(MonthAsBilledTest, DamagedAndForeignKeptMonthsAreNamedOnceAndComputedFromTheirInputs) {
    const auto exec = [](const std::string& sql) { g_Db.GetDatabase().execute(sql); };
    exec("INSERT INTO SVSymbole (Id, Text, DNSV, DNSVSZ, DGSV, DGSVSZ, KU, WF, LKU, SW, AV, UV) VALUES "
         "(1, 'Gruppe', 18.07, 17.07, 21.23, 21.23, 0, 0, 1, 0, 1, 1)");
    g_SVSymboleRs.DoRequery(false);
    const auto month = [](long id, int m) {
        return " WHERE AdrId = " + std::to_string(id) + " AND Jahr = 2026 AND Monat = " + std::to_string(m);
    };
    const auto record = [&](long id, int m) {
        auto read = Query("SELECT Ergebnisse FROM Berechnungsergebnis" + month(id, m), {});
        EXPECT_TRUE(read.step());
        const auto blob = read.columnBlob(0);
        return std::vector<unsigned char>(blob.begin(), blob.end());
    };
    const auto keep = [&](long id, int m, const std::vector<unsigned char>& bytes) {
        auto write = Query("UPDATE Berechnungsergebnis SET Ergebnisse = ?" + month(id, m), {});
        write.bindBlob(1, bytes);
        write.execute();
    };
    // A value no month holds in place of the record's first of its type.
    const auto patched = [&](unsigned char type, double value) {
        return [&, type, value](long id, long) {
            std::vector<unsigned char> bytes = record(id, 5);
            const std::size_t at = FirstValueOfType(bytes, type);
            ASSERT_NE(at, 0u) << "the record has a value of type " << int{type};
            PutDouble(bytes, at, value);
            keep(id, 5, bytes);
        };
    };
    const auto inputs = [&](const std::string& column, const std::string& text) {
        return [&, column, text](long id, long) {
            exec("UPDATE Berechnungsergebnis SET Ergebnisse = NULL" + month(id, 5));
            auto write = Query("UPDATE Berechnungsbasis SET " + column + " = ?" + month(id, 5), {Value(text)});
            write.execute();
        };
    };
    // The wage tax of May in the employer-levy totals, and in the rows of May, in cents.
    const auto leviesLSt = [this] {
        ChoosePeriod(5, year);
        CDgaGesamt levies(g_Calc);
        levies.Calculate();
        return levies.Totals().amounts.lst.Rounded().Cents();
    };
    const auto rowsLSt = [this] {
        auto read = Query("SELECT TOTAL(ROUND(LSt * 100)) FROM Berechnungsergebnis WHERE Jahr = 2026 AND Monat = 5", {});
        return read.step() ? std::llround(read.columnDouble(0)) : -1;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(long id, long other)> damage;
        const char* named;  // what the box names
        bool svGroup = false;
    };
    const char* const kRecord = "Die gespeicherten Ergebnisse der Abrechnung Mai 2026";
    const char* const kInputs = "Die gespeicherten Eingaben der Abrechnung Mai 2026";
    const Case cases[] = {
        {"another employee's record", [&](long id, long other) { keep(id, 5, record(other, 5)); }, kRecord},
        {"another month's record", [&](long id, long) { keep(id, 5, record(id, 4)); }, kRecord},
        {"totals not the row's",
         [&](long id, long) { exec("UPDATE Berechnungsergebnis SET Nettobezug = Nettobezug + 0.01" + month(id, 5)); },
         kRecord},
        {"a date whose day count is NaN", patched(5, nan), kRecord},
        {"a date whose day count is infinite", patched(5, inf), kRecord},
        {"a date whose day count is 1e300", patched(5, 1e300), kRecord},
        {"an amount NaN", patched(2, nan), kRecord},
        {"an amount infinite", patched(2, -inf), kRecord},
        {"a child born in month 13", inputs("FbKinder", "201513:100"), kInputs},
        {"a child's share of 75", inputs("FbKinder", "201503:75"), kInputs},
        {"a child's birth month beyond an int", inputs("FbKinder", "99999999999:100"), kInputs},
        {"a child item cut", inputs("FbKinder", "201503:100;"), kInputs},
        {"an SV group's rate NaN", inputs("SvGruppe", "1;nan;17.07;21.23;21.23;0;0;1;0;1;1;Gruppe"), kInputs, true},
        {"an SV group's rate infinite", inputs("SvGruppe", "1;18.07;inf;21.23;21.23;0;0;1;0;1;1;Gruppe"), kInputs, true},
        {"an SV group's rate 1e300", inputs("SvGruppe", "1;18.07;17.07;1e300;21.23;0;0;1;0;1;1;Gruppe"), kInputs, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto group = [&c](CAdrRs& rs) {
            if (c.svGroup) rs.Svsymbol = 1001;
        };
        const long id = AddEmployee(group);
        const long other = AddEmployee(group);
        g_AdrRs.DoRequery(false);
        page->LoadEmployeeList();
        Bill(id, 4);
        Bill(id, 5);
        Bill(other, 5);
        // What May's stored inputs give; its record and row say 10,00 more, as do April's and the
        // other employee's May, so that only the employee or the month tells their records apart.
        const long long computed = StoredLSt(id, 5);
        const double kept = static_cast<double>(computed) / 100 + 10;
        SetStoredLSt(id, 5, kept);
        SetStoredLSt(id, 4, kept);
        SetStoredLSt(other, 5, kept);
        const long long april = StoredLSt(id, 4);
        c.damage(id, other);
        g_ErgRs.DoRequery(false);
        g_AbrRs.DoRequery(false);
        const auto named = [&](const Strings& texts) {
            ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
            EXPECT_EQ(texts[0].rfind(c.named, 0), 0u) << texts[0];
        };

        platform::ui::testing::AnsweredMessageBoxes boxes;
        ChoosePeriod(12, year);
        ASSERT_TRUE(g_AdrRs.FindById(id, false));
        boxes.clear();
        {
            CL16View l16(g_Calc, ProgramCalculationRecords());
            l16.FillForm(year);
            l16.FillForm(year);
            named(boxes.texts());
            EXPECT_EQ(Cents(l16.m_dWert[1]), april + computed) << "May computed from its stored inputs";
        }
        // The employer-levy totals of May: every other month as kept, this one computed.
        boxes.clear();
        EXPECT_EQ(leviesLSt(), rowsLSt() - StoredLSt(id, 5) + computed);
        named(boxes.texts());

        // The page shows the month computed; "Speichern" stores that, with a record of its own.
        boxes.clear();
        ChoosePeriod(5, year);
        ChooseEmployee(id);
        named(boxes.texts());
        EXPECT_EQ(Cents(g_Calc.GetLStSZ() + g_Calc.LStSonstBezuege + g_Calc.LSt), computed);
        ASSERT_EQ(page->SaveCalculation(), 1);
        ChooseEmployee(-1);
        EXPECT_EQ(StoredLSt(id, 5), computed) << "nothing stored from the damaged month";
        boxes.clear();
        EXPECT_EQ(leviesLSt(), rowsLSt());
        EXPECT_EQ(boxes.texts(), Strings{}) << "the month stored again reads as it was stored";
        unexpectedBoxes.clear();  // answered above
    }
}

// A dictionary of the kept results that gives one number to two names (a table made without its
// keys): no record of the file can be read right. A connection that meets it names it once for
// its run and computes every month from its stored inputs; a store on it is refused, never
// written with an ambiguous number.
TEST_F(MonthAsBilledTest, AFieldDictionaryGivingANumberToTwoNamesIsNamedOnceAndNothingIsStored) {
    const long id = AddEmployee();
    Bill(id, 4);
    Bill(id, 5);
    const long long computed = StoredLSt(id, 5);
    SetStoredLSt(id, 4, static_cast<double>(computed) / 100 + 10);
    SetStoredLSt(id, 5, static_cast<double>(computed) / 100 + 10);
    platform::dao::Database& db = g_Db.GetDatabase();
    db.execute("ALTER TABLE Ergebnisfelder RENAME TO Ergebnisfelder_alt");
    db.execute("CREATE TABLE Ergebnisfelder (Nr INTEGER, Name TEXT)");
    db.execute("INSERT INTO Ergebnisfelder SELECT Nr, Name FROM Ergebnisfelder_alt");
    db.execute("DROP TABLE Ergebnisfelder_alt");
    db.execute("INSERT INTO Ergebnisfelder (Nr, Name) SELECT Nr, 'Bruttobezug' FROM Ergebnisfelder WHERE Name = 'LSt'");

    OtherUserRecords user;
    ASSERT_TRUE(user.Open(ClientDatabase(), kDbPassword));
    platform::ui::testing::AnsweredMessageBoxes boxes;
    StoredMonthReader reader(user.records);
    for (int month = 4; month <= 5; ++month) {
        ASSERT_TRUE(user.abr.FindPeriod(static_cast<std::int32_t>(id), year, month, false));
        CTarvCalc c;
        c.Reset();
        reader.Load(user.abr, nullptr, c);
        EXPECT_EQ(Cents(c.GetLStSZ() + c.LStSonstBezuege + c.LSt), computed) << month;
    }
    ASSERT_EQ(boxes.texts().size(), 1u) << "once for the run";
    EXPECT_EQ(boxes.texts()[0], DamagedResultFieldsText());
    EXPECT_FALSE(user.StoreMonth(id, year, 6, 3000.00)) << "refused";
    EXPECT_EQ(CountRows("Berechnungsbasis", id, year, 6), 0);
    EXPECT_TRUE(user.db.Close(true));
    unexpectedBoxes.clear();  // answered above
}
