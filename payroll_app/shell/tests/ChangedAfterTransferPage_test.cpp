// The calculation page marks a month that was stored again, with another amount paid out, after
// its transfer file was made: the month is stored through the page as the clerk does, the file is
// made through the transfer dialog, and the page shows the mark beside that employee only.

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/payments/PaymentDialogs.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/ui/CCurrencyEdit.h"

using namespace payments;

namespace {

class ChangedAfterTransferPageTest : public InputPageTest {
protected:
    platform::dao::Database& Db() { return g_Db.GetDatabase(); }
    void TypeTaxFree(const char* amount) {
        auto* edit = Control<CCurrencyEdit>("lstFreiEdit");
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(amount));
    }
    // The employee with an account, June 2026 chosen and stored through the page.
    long StoredThroughThePage(const char* name, const char* iban) {
        const long id = AddEmployee([name](CAdrRs& a) { a.Suchname = name; });
        EXPECT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(id), iban, "", ""}),
                  StoreResult::Stored);
        page->LoadEmployeeList();
        ChooseEmployee(id);
        TypeTaxFree("10");
        EXPECT_EQ(page->SaveCalculation(), 1);
        return id;
    }
    // The month's file, made through the transfer dialog.
    void MakeTheFile() {
        ClientAccounts a;
        Of(a, AccountRole::Auftraggeber) = {"Moser Bau GmbH", "AT611904300234573201", ""};
        Of(a, AccountRole::Finanzamt) = {"Finanzamt Oesterreich", "AT310100000005544815", "BUNDATWW"};
        Of(a, AccountRole::Krankenkasse) = {"Oesterreichische Gesundheitskasse", "AT880100000005504116", ""};
        Of(a, AccountRole::Gemeinde) = {"Stadt Wien", "DE89370400440532013000", ""};
        Of(a, AccountRole::Dienstgeberabgabe) = {"Magistrat der Stadt Wien", "AT870100000005504037", ""};
        ASSERT_EQ(StoreClientAccounts(Db(), ReadClientAccounts(Db()), a), StoreResult::Stored);
        CTarvCalc calc(g_Calc);
        CalculationRecords records = ProgramCalculationRecords();
        SepaTransferDialog::Setup setup;
        setup.calc = &calc;
        setup.records = &records;
        setup.client.name = "Moser Bau GmbH";
        setup.client.finanzamtnummer = 8;
        setup.client.steuernummer = 1234567;
        setup.client.contributionAccount = "1234567";
        setup.client.user = "Mag. Wallner";
        setup.year = 2026;
        setup.month = 6;
        const std::filesystem::path file = folder.path() / "juni.xml";
        setup.chooseFile = [file](const std::string&) { return file; };
        platform::ui::testing::AnsweredMessageBoxes boxes;
        SepaTransferDialog dialog(std::move(setup));
        ASSERT_TRUE(dialog.WriteFile());
        ASSERT_EQ(ReadTransferFiles(Db(), 2026, 6).size(), 1u);
        // The file is told, then the month offered for closing, which the clerk leaves open.
        ASSERT_EQ(boxes.texts().size(), 2u);
        EXPECT_EQ(boxes.texts().front().rfind("Die Überweisungsdatei " + file.string() + " wurde geschrieben.", 0), 0u)
            << boxes.texts().front();
        EXPECT_EQ(boxes.texts().back(), month_closing::OfferQuestion(2026, 6));
        ASSERT_FALSE(closed_months::IsClosed(Db(), 2026, 6));
        EXPECT_TRUE(unexpectedBoxes.empty() || unexpectedBoxes == boxes.texts());
        unexpectedBoxes.clear();
    }
    std::string ExitLine() const { return Control<QLabel>("exitLine")->text().toStdString(); }

    TempFolder folder;
    platform::ui::FixedClock today{QDate(2026, 7, 9)};
};

TEST_F(ChangedAfterTransferPageTest, AMonthStoredAgainThroughThePageAfterItsFileIsMarkedAndNoOtherIs) {
    ChoosePeriod(6, 2026);
    const long huber = StoredThroughThePage("Huber Maria", "AT611904300234573201");
    const long bauer = StoredThroughThePage("Bauer Karl", "AT880100000005504116");
    MakeTheFile();

    // Freshly paid: neither shows the mark.
    ChooseEmployee(huber);
    EXPECT_EQ(ExitLine().find(kChangedAfterTransfer), std::string::npos) << ExitLine();
    ChooseEmployee(bauer);
    EXPECT_EQ(ExitLine().find(kChangedAfterTransfer), std::string::npos) << ExitLine();

    // Huber's June is stored again with another amount: the page marks it at once, and again
    // whenever he is chosen; Bauer, not stored again, stays unmarked.
    ChooseEmployee(huber);
    TypeTaxFree("400");
    ASSERT_EQ(page->SaveCalculation(), 1);
    EXPECT_NE(ExitLine().find(kChangedAfterTransfer), std::string::npos) << ExitLine();
    ChooseEmployee(bauer);
    EXPECT_EQ(ExitLine().find(kChangedAfterTransfer), std::string::npos) << ExitLine();
    ChooseEmployee(huber);
    EXPECT_NE(ExitLine().find(kChangedAfterTransfer), std::string::npos) << ExitLine();

    // Another month of Huber's has no file: no mark there.
    ChoosePeriod(5, 2026);
    ChooseEmployee(huber);
    EXPECT_EQ(ExitLine().find(kChangedAfterTransfer), std::string::npos) << ExitLine();
    EXPECT_TRUE(messages.texts().empty()) << (messages.texts().empty() ? "" : messages.texts().front());
}

}  // namespace
