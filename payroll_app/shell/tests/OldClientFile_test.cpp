// A client file the program stored before a store compared the row as loaded with the row on
// file: it opens with every row as it was, gains the new tables in place, and its months and
// client SV symbols are stored again as before.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "payroll_app/core/db/tests/ClientFileTables.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ClientFileUpgrade.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/reports/CSVSymbole.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/CDb.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/CNumEdit.h"

namespace {

using platform::dao::Value;
using Strings = std::vector<std::string>;
using client_file_tables::ExpectEveryOldValueKept;
using client_file_tables::ReadTables;
using client_file_tables::Row;
using client_file_tables::Tables;

constexpr double kCent = 0.005;

}  // namespace

class OldClientFileTest : public InputPageTest {
protected:
    void SetUp() override {
        const char* source = std::getenv("TARV_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        // Stored by the program of December 2026: two employees, one of them under a client
        // symbol, January to March 2018 for both, April with a severance and March recalculated.
        std::filesystem::copy_file(
            std::filesystem::path(source) / "payroll_app/payroll_input/tests/fixtures/Tarv012-2026-12.mdb",
            ClientDatabase());
        platform::dao::Database file;
        file.open(ClientDatabase(), kDbPassword);
        before = ReadTables(file);
        file.close();
        InputPageTest::SetUp();
    }

    long EmployeeId(const char* name) {
        platform::dao::Statement read = g_Db.GetDatabase().prepare("SELECT Id FROM Adressen WHERE Suchname = ?");
        read.bind(1, Value(std::string(name)));
        return read.step() ? static_cast<long>(read.columnInt64(0)) : -1;
    }

    // Types an amount into the page's field as the clerk does, over what it held.
    void TypeAmount(const char* field, const char* amount) {
        auto* edit = Control<CCurrencyEdit>(field);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(amount));
    }

    // A column of the employee's stored month; -1 when the month is not on file.
    double StoredColumn(long adrId, const char* column, int year, int month) {
        platform::dao::Statement read = g_Db.GetDatabase().prepare(
            std::string("SELECT ") + column + " FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = ? AND Monat = ?");
        read.bind(1, Value(static_cast<std::int64_t>(adrId)));
        read.bind(2, Value(std::int64_t{year}));
        read.bind(3, Value(std::int64_t{month}));
        return read.step() ? read.columnDouble(0) : -1.0;
    }

    Tables before;
};

TEST_F(OldClientFileTest, OpensWithEveryRowAsItWasAndStoresMonthsAndSymbolsWithoutAQuestion) {
    // Nothing lost or changed by opening it: each row with each of its columns as stored.
    const Tables opened = ReadTables(g_Db.GetDatabase());
    ASSERT_FALSE(before.empty());
    ExpectEveryOldValueKept(before, opened, false);
    ASSERT_EQ(before.at("Aufrollung").size(), 1u);
    ASSERT_EQ(before.at("Abfertigung").size(), 1u);

    const long huber = EmployeeId("Huber");
    const long bauer = EmployeeId("Bauer");
    ASSERT_GT(huber, 0);
    ASSERT_GT(bauer, 0);
    platform::ui::testing::AnsweredMessageBoxes boxes;

    // March as recalculated, stored again with another tax-free amount.
    ChoosePeriod(3, 2018);
    ChooseEmployee(huber);
    EXPECT_NEAR(g_Calc.Bezug, 3200, kCent);
    auto* taxFree = Control<CCurrencyEdit>("lstFreiEdit");
    taxFree->selectAll();
    QTest::keyClicks(taxFree, QStringLiteral("100"));
    EXPECT_EQ(page->SaveCalculation(), 1);
    // Bauer's March under the client symbol, and April with the severance.
    ChooseEmployee(bauer);
    EXPECT_GT(g_Calc.SvSymbol, 1000) << "his client symbol";
    EXPECT_EQ(page->SaveCalculation(), 1);
    ChoosePeriod(4, 2018);
    ChooseEmployee(huber);
    EXPECT_NEAR(g_Calc.GesAbfertigung, 9000, kCent);
    EXPECT_EQ(page->SaveCalculation(), 1);
    ChooseEmployee(-1);
    EXPECT_EQ(CountRows("Abfertigung", huber, 2018, 4), 1);
    EXPECT_EQ(CountRows("Berechnungsbasis", huber), 4);
    platform::dao::Statement march = g_Db.GetDatabase().prepare(
        "SELECT LStfrei, Bezug FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = 2018 AND Monat = 3");
    march.bind(1, Value(static_cast<std::int64_t>(huber)));
    ASSERT_TRUE(march.step());
    EXPECT_NEAR(march.columnDouble(0), 100, kCent);
    EXPECT_NEAR(march.columnDouble(1), 3200, kCent);

    // The client symbol changed in its dialog.
    {
        CSVSymbole dialog(g_SVSymboleRs, g_Calc);
        const int index = dialog.SymbolBox().findText("Eigen");
        ASSERT_GE(index, 0);
        dialog.SymbolBox().setCurrentIndex(index);
        emit dialog.SymbolBox().activated(index);
        dialog.findChild<CNumEdit*>("dnsvEdit")->setValue(13);
        EXPECT_TRUE(dialog.Save());
    }
    platform::dao::Statement symbol = g_Db.GetDatabase().prepare("SELECT DNSV FROM SVSymbole WHERE Text = 'Eigen'");
    ASSERT_TRUE(symbol.step());
    EXPECT_NEAR(symbol.columnDouble(0), 13, kCent);

    EXPECT_EQ(boxes.texts(), Strings{});
    EXPECT_EQ(unexpectedBoxes, Strings{});
}

// The tax-free bonuses typed on the page of a client file the program wrote before it knew them:
// the file gains their columns when it opens, a month with a bonus is stored and reads back as
// typed, and the next month's bonus is free only as far as the yearly limit the first left open.
TEST_F(OldClientFileTest, StoresAndReloadsTheMonthsBonusesAndCountsTheEarlierMonthsAgainstTheYearlyLimit) {
    const std::vector<std::string> columns = g_Db.GetDatabase().columnNames("Berechnungsbasis");
    for (const char* name : {"Praemie00", "Praemie03", "PraemieLStFrei00", "PraemieLStFrei03"}) {
        EXPECT_NE(std::find(columns.begin(), columns.end(), name), columns.end()) << name;
    }
    const long huber = EmployeeId("Huber");
    ASSERT_GT(huber, 0);
    platform::ui::testing::AnsweredMessageBoxes boxes;

    // March 2024: a Mitarbeiterprämie of 1.800,50 and a profit share of 1.500, tax-free together
    // up to 3.000 a year: the bonus first, the profit share the rest.
    ChoosePeriod(3, 2024);
    ChooseEmployee(huber);
    TypeAmount("mitarbeiterpraemieEdit", "1800,50");
    TypeAmount("gewinnbeteiligungEdit", "1500");
    EXPECT_NEAR(g_Calc.Praemie[2], 1800.50, kCent);
    EXPECT_NEAR(g_Calc.PraemieLStFrei[2], 1800.50, kCent);
    EXPECT_NEAR(g_Calc.PraemieLStFrei[3], 1199.50, kCent);
    EXPECT_EQ(Control<QLabel>("praemieFreiLine")->text(),
              QStringLiteral("Prämien 3.300,50, davon lohnsteuerfrei 3.000,00"));
    const double net = g_Calc.Nettobezug;
    EXPECT_EQ(page->SaveCalculation(), 1);
    EXPECT_NEAR(StoredColumn(huber, "Praemie02", 2024, 3), 1800.50, kCent);
    EXPECT_NEAR(StoredColumn(huber, "Praemie03", 2024, 3), 1500, kCent);
    EXPECT_NEAR(StoredColumn(huber, "PraemieLStFrei02", 2024, 3), 1800.50, kCent);
    EXPECT_NEAR(StoredColumn(huber, "PraemieLStFrei03", 2024, 3), 1199.50, kCent);

    // April: another profit share of 1.000 finds the 3.000 used; the bonus fields of the new
    // month start empty.
    ChoosePeriod(4, 2024);
    ChooseEmployee(huber);
    EXPECT_EQ(Control<CCurrencyEdit>("mitarbeiterpraemieEdit")->value(), 0);
    TypeAmount("gewinnbeteiligungEdit", "1000");
    EXPECT_NEAR(g_Calc.PraemieFreiBisher[3], 1199.50, kCent);
    EXPECT_NEAR(g_Calc.PraemieLStFrei[3], 0, kCent);
    EXPECT_EQ(page->SaveCalculation(), 1);
    EXPECT_NEAR(StoredColumn(huber, "Praemie03", 2024, 4), 1000, kCent);

    // March again, as stored.
    ChooseEmployee(-1);
    ChoosePeriod(3, 2024);
    ChooseEmployee(huber);
    EXPECT_NEAR(Control<CCurrencyEdit>("mitarbeiterpraemieEdit")->value(), 1800.50, kCent);
    EXPECT_NEAR(Control<CCurrencyEdit>("gewinnbeteiligungEdit")->value(), 1500, kCent);
    EXPECT_NEAR(g_Calc.PraemieLStFreiGesamt, 3000, kCent);
    EXPECT_NEAR(g_Calc.Nettobezug, net, kCent);
    EXPECT_EQ(boxes.texts(), Strings{});
    EXPECT_EQ(unexpectedBoxes, Strings{});
}

// The employee bonus of 2025 is insured as a special payment when paid once or quarterly and as
// current pay when paid every month: the page says which, the month stores the choice and reads
// it back, and the file that did not know the choice gains its column when it opens.
TEST_F(OldClientFileTest, TheEmployeeBonusOf2025PaidMonthlyIsCurrentPayAndTheChoiceIsStoredWithTheMonth) {
    const std::vector<std::string> columns = g_Db.GetDatabase().columnNames("Berechnungsbasis");
    EXPECT_NE(std::find(columns.begin(), columns.end(), "PraemieMonatlich"), columns.end());
    const long huber = EmployeeId("Huber");
    ASSERT_GT(huber, 0);
    platform::ui::testing::AnsweredMessageBoxes boxes;
    ChoosePeriod(5, 2025);
    ChooseEmployee(huber);
    auto* check = Control<QCheckBox>("praemieMonatlichCheck");
    EXPECT_FALSE(check->isChecked());
    const double currentBase = g_Calc.SVBemessungLfd;
    auto* edit = Control<CCurrencyEdit>("mitarbeiterpraemieEdit");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1000"));
    // Paid once: a special payment beside the current pay.
    EXPECT_NEAR(g_Calc.SVSZBemessungPraemie, 1000, kCent);
    EXPECT_NEAR(g_Calc.SVBemessungLfd, currentBase, kCent);
    // Paid every month: current pay.
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(check->isChecked());
    EXPECT_NEAR(g_Calc.SVSZBemessungPraemie, 0, kCent);
    EXPECT_NEAR(g_Calc.SVSZPraemie, 0, kCent);
    EXPECT_NEAR(g_Calc.SVBemessungLfd, currentBase + 1000, kCent);
    const double net = g_Calc.Nettobezug;
    EXPECT_EQ(page->SaveCalculation(), 1);
    platform::dao::Statement read = g_Db.GetDatabase().prepare(
        "SELECT PraemieMonatlich FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = 2025 AND Monat = 5");
    read.bind(1, Value(static_cast<std::int64_t>(huber)));
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.columnInt64(0), 1);

    ChooseEmployee(-1);
    ChoosePeriod(6, 2025);
    ChooseEmployee(huber);
    EXPECT_FALSE(Control<QCheckBox>("praemieMonatlichCheck")->isChecked()) << "a new month starts paid once";
    ChooseEmployee(-1);
    ChoosePeriod(5, 2025);
    ChooseEmployee(huber);
    EXPECT_TRUE(Control<QCheckBox>("praemieMonatlichCheck")->isChecked());
    EXPECT_NEAR(g_Calc.SVSZBemessungPraemie, 0, kCent);
    EXPECT_NEAR(g_Calc.Nettobezug, net, kCent);
}

// The Corona bonus typed on the page: stored in its own bonus column; paid again in February
// 2022 it is free only as far as 2021's 3.000 left open, while a Teuerungsprämie beside it keeps
// the whole amount the kinds of 2022 share; in March 2022 it is ordinary pay.
TEST_F(OldClientFileTest, TheCoronaBonusOf2021CountsIntoFebruary2022AndNotAgainstTheKindsOf2022) {
    const long huber = EmployeeId("Huber");
    ASSERT_GT(huber, 0);
    platform::ui::testing::AnsweredMessageBoxes boxes;

    ChoosePeriod(12, 2021);
    ChooseEmployee(huber);
    TypeAmount("coronapraemieEdit", "1800");
    EXPECT_NEAR(g_Calc.PraemieLStFrei[4], 1800, kCent);
    EXPECT_NEAR(g_Calc.PraemieSVFrei, 1800, kCent);
    EXPECT_EQ(page->SaveCalculation(), 1);
    EXPECT_NEAR(StoredColumn(huber, "Praemie04", 2021, 12), 1800, kCent);
    EXPECT_NEAR(StoredColumn(huber, "PraemieLStFrei04", 2021, 12), 1800, kCent);

    ChoosePeriod(2, 2022);
    ChooseEmployee(huber);
    TypeAmount("coronapraemieEdit", "1500");
    TypeAmount("teuerungspraemieEdit", "2000");
    EXPECT_NEAR(g_Calc.PraemieFreiBisher[4], 1800, kCent);
    EXPECT_NEAR(g_Calc.PraemieLStFrei[4], 1200, kCent);
    EXPECT_NEAR(g_Calc.PraemieLStFrei[0], 2000, kCent);
    EXPECT_EQ(page->SaveCalculation(), 1);

    ChoosePeriod(3, 2022);
    ChooseEmployee(huber);
    TypeAmount("coronapraemieEdit", "500");
    EXPECT_NEAR(g_Calc.PraemieLStFrei[4], 0, kCent);
    EXPECT_NEAR(g_Calc.PraemieGesamt, 500, kCent);
    EXPECT_EQ(boxes.texts(), Strings{});
    EXPECT_EQ(unexpectedBoxes, Strings{});
}

TEST_F(OldClientFileTest, IsUpgradedInPlaceStoresA2026MonthAndReadsEveryOldMonthAsStored) {
    platform::dao::Database& db = g_Db.GetDatabase();
    EXPECT_EQ(ReadClientFileVersion(db), ProgramClientFileVersion());
    EXPECT_TRUE(db.hasTable("Kinder"));

    const long huber = EmployeeId("Huber");
    ASSERT_GT(huber, 0);
    platform::ui::testing::AnsweredMessageBoxes boxes;
    ChoosePeriod(1, 2026);
    ChooseEmployee(huber);
    EXPECT_EQ(page->SaveCalculation(), 1);
    ChooseEmployee(-1);
    EXPECT_EQ(CountRows("Berechnungsbasis", huber, 2026, 1), 1);

    // Every row the old program stored is still there as it was; only the new month joined.
    const Tables after = ReadTables(db);
    ExpectEveryOldValueKept(before, after, true);
    // Each old month shows on the page with its stored pay.
    for (const Row& row : before.at("Berechnungsbasis")) {
        const int year = static_cast<int>(std::get<std::int64_t>(row.at("Jahr")));
        const int month = static_cast<int>(std::get<std::int64_t>(row.at("Monat")));
        SCOPED_TRACE(std::to_string(month) + "/" + std::to_string(year));
        ChoosePeriod(month, year);
        ChooseEmployee(static_cast<long>(std::get<std::int64_t>(row.at("AdrId"))));
        EXPECT_NEAR(g_Calc.Bezug, std::get<double>(row.at("Bezug")), kCent);
    }
    EXPECT_EQ(boxes.texts(), Strings{});
    EXPECT_EQ(unexpectedBoxes, Strings{});
}
