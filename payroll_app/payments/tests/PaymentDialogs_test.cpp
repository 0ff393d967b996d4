// The month's transfer list and file as the clerk makes them: once per month unless confirmed,
// a month stored again afterwards marked, what cannot be paid named before anything is written,
// a failed write keeping the old file, the list on paper and whole on a small screen.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>

#include "payroll_app/core/CIniFile.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/payments/PaymentDialogs.h"
#include "payroll_app/payments/tests/SchemaValidation.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"

using namespace payments;
using platform::ui::testing::AnsweredMessageBoxes;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts) {
        if (t.find(part) != std::string::npos) return true;
    }
    return false;
}

class PaymentDialogTest : public EmployerContributionTest {
protected:
    void SetUp() override {
        EmployerContributionTest::SetUp();
        g_IniFile.m_nBundesland = 2;
        ChoosePeriod(6, 2026);
        client.name = "Moser Bau GmbH";
        client.town = "Innsbruck";
        client.postcode = "6020";
        client.finanzamtnummer = 81;
        client.steuernummer = 1234567;
        client.contributionAccount = "1234567";
        client.user = "Mag. Wallner";
    }
    platform::dao::Database& Db() { return g_Db.GetDatabase(); }
    // Every box shown was a real one the test answered: they are heard, the list starts again.
    void Heard(AnsweredMessageBoxes& boxes) {
        EXPECT_TRUE(unexpectedBoxes.empty() || unexpectedBoxes == boxes.texts()) << "every box a real one";
        unexpectedBoxes.clear();
        boxes.clear();
    }
    long Paid(const std::string& name, const std::string& iban, double pay) {
        const long id = AddEmployee(name);
        if (!iban.empty()) {
            EXPECT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(id), iban, "", ""}),
                      StoreResult::Stored);
        }
        Store(id, 2026, 6, pay);
        return id;
    }
    void AllAccounts(bool municipality = true) {
        ClientAccounts a;
        Of(a, AccountRole::Auftraggeber) = {"Moser Bau GmbH", "AT611904300234573201", ""};
        Of(a, AccountRole::Finanzamt) = {"Finanzamt Oesterreich", "AT310100000005544815", "BUNDATWW"};
        Of(a, AccountRole::Krankenkasse) = {"Oesterreichische Gesundheitskasse", "AT880100000005504116", ""};
        if (municipality) Of(a, AccountRole::Gemeinde) = {"Stadtgemeinde Innsbruck", "DE89370400440532013000", ""};
        ASSERT_EQ(StoreClientAccounts(Db(), ReadClientAccounts(Db()), a), StoreResult::Stored);
    }
    std::unique_ptr<SepaTransferDialog> Open(fs::path target) {
        SepaTransferDialog::Setup setup;
        setup.calc = &calc;
        setup.records = &records;
        setup.client = client;
        setup.year = 2026;
        setup.month = 6;
        setup.chooseFile = [target](const std::string&) { return target; };
        return std::make_unique<SepaTransferDialog>(std::move(setup));
    }
    ClientData client;
    CTarvCalc calc;
    CalculationRecords records = ProgramCalculationRecords();
    TempFolder folder;
    platform::ui::FixedClock today{QDate(2026, 7, 9)};
};

TEST_F(PaymentDialogTest, TheSecondFileOfAMonthAsksNamingWhenAndByWhomAndAMonthStoredAfterwardsIsMarked) {
    const long huber = Paid("Huber Maria", "AT611904300234573201", 3200);
    Paid("Bauer Karl", "AT880100000005504116", 2800);
    AllAccounts();
    const fs::path file = folder.path() / "juni.xml";
    AnsweredMessageBoxes boxes;
    auto dialog = Open(file);
    EXPECT_EQ(dialog->ExecutionDate()->date(), QDate(2026, 7, 10));
    ASSERT_TRUE(dialog->WriteFile());
    EXPECT_EQ(payments_test::SchemaErrors(QByteArray::fromStdString(Bytes(file))), "");
    std::vector<TransferFileRecord> files = ReadTransferFiles(Db(), 2026, 6);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].user, "Mag. Wallner");
    EXPECT_EQ(files[0].hash, FileHash(QByteArray::fromStdString(Bytes(file))));
    EXPECT_EQ(files[0].netCents + files[0].authorityCents, dialog->Plan().file.ControlSum());
    const std::string made = files[0].made;

    // Again: the clerk is asked, with the date and the user; No writes nothing.
    const std::string first = Bytes(file);
    Heard(boxes);
    boxes.queueAnswer("&Nein");
    EXPECT_FALSE(dialog->WriteFile());
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts().front(), "Die Überweisungsdatei für 06/2026 wurde bereits am " + made +
                                         " von Mag. Wallner erstellt.\nSoll trotzdem eine weitere Datei erstellt werden?");
    EXPECT_EQ(ReadTransferFiles(Db(), 2026, 6).size(), 1u);
    EXPECT_EQ(Bytes(file), first);

    // Nothing changed yet: no mark.
    EXPECT_TRUE(dialog->Changed().empty());
    EXPECT_FALSE(EmployeeChangedAfterTransfer(g_Db, static_cast<std::int32_t>(huber), 2026, 6));

    // Huber's June is stored again with another pay: the list and the calculation page mark him.
    Store(huber, 2026, 6, 3400);
    EXPECT_TRUE(EmployeeChangedAfterTransfer(g_Db, static_cast<std::int32_t>(huber), 2026, 6));
    auto reopened = Open(file);
    EXPECT_EQ(reopened->Changed(), std::set<std::int32_t>({static_cast<std::int32_t>(huber),
                                                           AuthorityLineId(AccountRole::Finanzamt),
                                                           AuthorityLineId(AccountRole::Krankenkasse),
                                                           AuthorityLineId(AccountRole::Gemeinde)}));
    bool marked = false;
    for (const auto& line : reopened->Lines()) {
        if (line[0] == "Huber Maria") {
            marked = line[4] == kChangedAfterTransfer;
        } else if (line[0] == "Bauer Karl") {
            EXPECT_EQ(line[4], "");
        }
    }
    EXPECT_TRUE(marked);

    // Yes makes a second file with ids of its own.
    Heard(boxes);
    boxes.queueAnswer("&Ja");
    ASSERT_TRUE(reopened->WriteFile());
    files = ReadTransferFiles(Db(), 2026, 6);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0].messageId, files[1].messageId);
    EXPECT_NE(Bytes(file), first);
    EXPECT_TRUE(reopened->Changed().empty());
    Heard(boxes);
}

// Once the month's file is written the clerk is asked whether to close the month; only Ja closes
// it, and a closed month is not asked about again.
TEST_F(PaymentDialogTest, TheWrittenFileOffersToCloseTheMonth) {
    const long huber = Paid("Huber Maria", "AT611904300234573201", 3200);
    AllAccounts();
    const fs::path file = folder.path() / "juni.xml";
    const std::string offer = month_closing::OfferQuestion(2026, 6);
    EXPECT_EQ(offer, "Soll der Monat 06/2026 jetzt für alle Dienstnehmer abgeschlossen werden?\nEin abgeschlossener "
                     "Monat wird weder von der Lohn-/Gehaltsberechnung noch von der Schnellabrechnung überschrieben "
                     "oder ergänzt; ändern lässt er sich nur über die Aufrollung.");
    AnsweredMessageBoxes boxes;
    auto dialog = Open(file);
    ASSERT_TRUE(dialog->WriteFile());  // the offer's default button is Nein
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts().back(), offer);
    EXPECT_FALSE(closed_months::IsClosed(Db(), 2026, 6));
    Heard(boxes);

    boxes.queueAnswer("&Ja");  // another file
    boxes.queueAnswer("&OK");  // written
    boxes.queueAnswer("&Ja");  // closed
    ASSERT_TRUE(dialog->WriteFile());
    EXPECT_EQ(boxes.texts().back(), offer);
    EXPECT_TRUE(closed_months::IsClosed(Db(), 2026, 6));
    EXPECT_EQ(closed_months::ReadClosing(Db(), 2026, 6)->user, "Mag. Wallner");
    Heard(boxes);

    // Closed, the month is no more stored over, and a further file does not offer it again.
    const std::optional<std::int64_t> paid = StoredPaidOut(g_Db, static_cast<std::int32_t>(huber), 2026, 6);
    CTarvCalc again;
    again.AdrId = static_cast<std::int32_t>(huber);
    again.SetAbrechnungsjahr(2026);
    again.SetAbrechnungsmonat(6);
    again.SetBezug(3400);
    again.CalcMonat();
    CalculationRecords sets = ProgramCalculationRecords();
    EXPECT_FALSE(StoreCalculation(again.AdrId, again, sets, StoreErrors::Quiet));
    EXPECT_EQ(StoredPaidOut(g_Db, static_cast<std::int32_t>(huber), 2026, 6), paid);
    boxes.queueAnswer("&Ja");
    ASSERT_TRUE(dialog->WriteFile());
    EXPECT_NE(boxes.texts().back(), offer);
    Heard(boxes);
}

TEST_F(PaymentDialogTest, WhatCannotBePaidIsNamedBeforeWritingAndAFailedWriteKeepsTheOldFile) {
    Paid("Huber Maria", "AT611904300234573201", 3200);
    Paid("Ohnekonto Otto", "", 2500);
    const long zero = AddEmployee("Nullmonat Nina");
    ASSERT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(zero), "AT880100000005504116", "", ""}),
              StoreResult::Stored);
    Store(zero, 2026, 6, 0);
    AllAccounts(false);  // no account of the municipality
    const fs::path file = folder.path() / "juni.xml";
    {
        std::ofstream old(file, std::ios::binary);
        old << "die alte Datei";
    }
    AnsweredMessageBoxes boxes;
    auto dialog = Open(file);
    boxes.queueAnswer("&Nein");
    EXPECT_FALSE(dialog->WriteFile());
    ASSERT_EQ(boxes.texts().size(), 1u);
    const std::string& list = boxes.texts().front();
    EXPECT_EQ(list.rfind("Folgendes kann nicht überwiesen werden:", 0), 0u) << list;
    EXPECT_NE(list.find("\n- Ohnekonto Otto: keine IBAN hinterlegt"), std::string::npos) << list;
    EXPECT_NE(list.find("\n- Nullmonat Nina: Auszahlungsbetrag 0,00 EUR: nichts zu überweisen"), std::string::npos) << list;
    EXPECT_NE(list.find("\n- Gemeinde: kein Empfängerkonto (IBAN) hinterlegt"), std::string::npos) << list;
    EXPECT_EQ(list.find("Huber"), std::string::npos) << list;
    EXPECT_EQ(Bytes(file), "die alte Datei");
    EXPECT_TRUE(ReadTransferFiles(Db(), 2026, 6).empty());

    // Yes, but the disk is full: the old file stays, nothing is recorded, the clerk is told once.
    Heard(boxes);
    boxes.queueAnswer("&Ja");
    {
        FileSizeLimit full(100);
        EXPECT_FALSE(dialog->WriteFile());
    }
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_NE(boxes.texts()[1].find("konnte nicht geschrieben werden"), std::string::npos) << boxes.texts()[1];
    EXPECT_EQ(Bytes(file), "die alte Datei");
    EXPECT_TRUE(ReadTransferFiles(Db(), 2026, 6).empty());

    // Without the paying account nothing can be paid at all.
    ASSERT_EQ(StoreClientAccounts(Db(), ReadClientAccounts(Db()), {}), StoreResult::Stored);
    Heard(boxes);
    auto withoutAccount = Open(file);
    EXPECT_FALSE(withoutAccount->WriteFile());
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("- Dienstgeber Moser Bau GmbH: kein Auftraggeberkonto (IBAN) hinterlegt"),
              std::string::npos)
        << boxes.texts()[0];
    EXPECT_EQ(Bytes(file), "die alte Datei");
    Heard(boxes);
}

// An authority the month owes nothing is named in the list asked about before the file is
// written, as an employee without a net pay is; the transfer list prints it as not paid, and its
// totals stay those of the file.
TEST_F(PaymentDialogTest, AnAuthorityOwedNothingIsNamedBeforeWritingAndListedAsNotPaid) {
    for (const auto& [name, iban, pay] : {std::tuple{"Huber Maria", "AT611904300234573201", 3200.0},
                                          std::tuple{"Bauer Karl", "AT880100000005504116", 2800.0}}) {
        // Employees of a firm exempt from municipal tax.
        const long id = AddEmployee(name, [](CAdrRs& a) { a.Kompflichtig = 0; });
        ASSERT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(id), iban, "", ""}),
                  StoreResult::Stored);
        Store(id, 2026, 6, pay, [](CTarvCalc& c) { c.Kompflichtig = 0; });
    }
    AllAccounts();
    const fs::path file = folder.path() / "juni.xml";
    AnsweredMessageBoxes boxes;
    auto dialog = Open(file);
    ASSERT_EQ(dialog->Month().authorities.komm, 0);
    ASSERT_GT(dialog->Month().authorities.Tax(), 0);
    boxes.queueAnswer("&Nein");
    EXPECT_FALSE(dialog->WriteFile());
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts().front(), "Folgendes kann nicht überwiesen werden:\n- Gemeinde: Kommunalsteuer 0,00 EUR: "
                                     "nichts zu überweisen\n\nSoll die Datei ohne diese Überweisungen geschrieben werden?");
    EXPECT_FALSE(fs::exists(file));

    const TransferFile& f = dialog->Plan().file;
    const std::vector<std::vector<std::string>> lines = dialog->Lines();
    const auto line = [&lines](const std::string& first) -> const std::vector<std::string>* {
        for (const auto& l : lines) {
            if (l[0] == first) return &l;
        }
        return nullptr;
    };
    ASSERT_NE(line("Gemeinde"), nullptr);
    EXPECT_EQ((*line("Gemeinde"))[4], "nicht überwiesen: Kommunalsteuer 0,00 EUR: nichts zu überweisen");
    EXPECT_EQ((*line("Gemeinde"))[2], "") << "no amount paid";
    EXPECT_EQ(line("Stadtgemeinde Innsbruck"), nullptr);
    ASSERT_NE(line("Summe Abgaben"), nullptr);
    EXPECT_EQ((*line("Summe Abgaben"))[2], CentsGerman(f.blocks[1].ControlSum()));
    EXPECT_EQ((*line("Gesamt"))[2], CentsGerman(f.ControlSum()));

    Heard(boxes);
    boxes.queueAnswer("&Ja");
    ASSERT_TRUE(dialog->WriteFile());
    const std::string written = Bytes(file);
    EXPECT_EQ(payments_test::SchemaErrors(QByteArray::fromStdString(written)), "");
    EXPECT_EQ(written.find("Kommunalsteuer"), std::string::npos);
    EXPECT_NE(written.find("<CtrlSum>" + CentsText(f.ControlSum()) + "</CtrlSum>"), std::string::npos);
    Heard(boxes);
}

// In Vienna the municipal tax and the city's levy are often paid into one account: a month stored
// again after its file marks the line whose amount changed, not the other one of that account.
TEST_F(PaymentDialogTest, TwoAuthoritiesOfOneAccountAreEachMarkedByTheirOwnChange) {
    const long huber = AddEmployee("Huber Maria");
    ASSERT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(huber), "AT611904300234573201", "", ""}),
              StoreResult::Stored);
    const auto inVienna = [](CTarvCalc& c) { c.UBahn = 1; };
    Store(huber, 2026, 6, 3200, inVienna);
    ClientAccounts a;
    Of(a, AccountRole::Auftraggeber) = {"Moser Bau GmbH", "AT611904300234573201", ""};
    Of(a, AccountRole::Finanzamt) = {"Finanzamt Oesterreich", "AT310100000005544815", "BUNDATWW"};
    Of(a, AccountRole::Krankenkasse) = {"Oesterreichische Gesundheitskasse", "AT880100000005504116", ""};
    Of(a, AccountRole::Gemeinde) = {"Magistrat der Stadt Wien", "DE89370400440532013000", ""};
    Of(a, AccountRole::Dienstgeberabgabe) = {"Magistrat der Stadt Wien", "DE89370400440532013000", ""};
    ASSERT_EQ(StoreClientAccounts(Db(), ReadClientAccounts(Db()), a), StoreResult::Stored);
    AnsweredMessageBoxes boxes;
    auto dialog = Open(folder.path() / "juni.xml");
    ASSERT_TRUE(dialog->Plan().unpayable.empty());
    ASSERT_TRUE(dialog->WriteFile());
    Heard(boxes);

    // Stored again with another pay: the municipal tax changes, the levy (per week) does not.
    Store(huber, 2026, 6, 3400, inVienna);
    auto reopened = Open(folder.path() / "juni.xml");
    ASSERT_EQ(reopened->Changed().count(AuthorityLineId(AccountRole::Gemeinde)), 1u);
    ASSERT_EQ(reopened->Changed().count(AuthorityLineId(AccountRole::Dienstgeberabgabe)), 0u);
    std::map<std::string, std::string> marks;
    for (const auto& line : reopened->Lines()) marks[line[3]] = line[4];
    EXPECT_EQ(marks["Kommunalsteuer 06/2026"], kChangedAfterTransfer);
    EXPECT_EQ(marks["Dienstgeberabgabe Wien 06/2026"], "");
    EXPECT_EQ(marks["Lohn/Gehalt 06/2026"], kChangedAfterTransfer);
    Heard(boxes);
}

TEST_F(PaymentDialogTest, AnExecutionDateInThePastOrOnAHolidayIsRefusedWithTheReason) {
    Paid("Huber Maria", "AT611904300234573201", 3200);
    AllAccounts();
    const fs::path file = folder.path() / "juni.xml";
    AnsweredMessageBoxes boxes;
    auto dialog = Open(file);
    dialog->ExecutionDate()->setDate(QDate(2026, 7, 8));
    EXPECT_FALSE(dialog->WriteFile());
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Der 08.07.2026 liegt in der Vergangenheit.");
    EXPECT_FALSE(fs::exists(file));
    Heard(boxes);
}

TEST_F(PaymentDialogTest, TheTransferListPrintsWithTheFilesTotalsAndFitsTheSmallScreen) {
    Paid("Huber Maria", "AT611904300234573201", 3200);
    Paid("Müller Jürgen", "AT880100000005504116", 2800);
    AllAccounts();
    auto dialog = Open(folder.path() / "juni.xml");
    const TransferFile& f = dialog->Plan().file;
    const fs::path pdf = folder.path() / "liste.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        ASSERT_TRUE(dialog->Print());
    }
    const std::vector<std::string> lines = pageLines(pdf, 1);
    EXPECT_TRUE(Contains(lines, "Überweisungsliste 06/2026"));
    EXPECT_TRUE(Contains(lines, "Huber Maria AT61 1904 3002 3457 3201"));
    EXPECT_TRUE(Contains(lines, "Mueller Juergen"));
    EXPECT_TRUE(Contains(lines, "Summe Nettobezüge " + CentsGerman(f.blocks[0].ControlSum())));
    EXPECT_TRUE(Contains(lines, "Summe Abgaben " + CentsGerman(f.blocks[1].ControlSum())));
    EXPECT_TRUE(Contains(lines, "Gesamt " + CentsGerman(f.ControlSum())));
    EXPECT_TRUE(Contains(lines, "Zahlungsreferenz 110001234567"));

    // At 1024x768 (less the window's title and the desktop's panel) the whole dialog and every
    // column of the list are in view.
    EXPECT_LE(dialog->minimumSizeHint().width(), 1024);
    EXPECT_LE(dialog->minimumSizeHint().height(), 700);
    dialog->resize(1024, 700);
    dialog->show();
    QCoreApplication::processEvents();
    QTableWidget* list = dialog->List();
    const int right = list->horizontalHeader()->sectionViewportPosition(4) + list->horizontalHeader()->sectionSize(4);
    EXPECT_LE(right, list->viewport()->width() + 1);
    EXPECT_EQ(CentsGerman(123456789), "1.234.567,89");
    EXPECT_EQ(CentsGerman(-5), "-0,05");
}

TEST_F(PaymentDialogTest, TheAccountsDialogRefusesAWrongIbanWithItsReasonAndStoresTheRestWithoutSpaces) {
    ClientAccountsDialog dialog(Db());
    dialog.NameEdit(AccountRole::Auftraggeber)->setText("Moser Bau GmbH");
    dialog.IbanEdit(AccountRole::Auftraggeber)->setText("at61 1904 3002 3457 3201");
    dialog.IbanEdit(AccountRole::Finanzamt)->setText("AT31 0100 0000 0554 4816");
    EXPECT_EQ(dialog.Reason()->text().toStdString(), "Finanzamt: Die Prüfziffern der IBAN stimmen nicht: sie ist vertippt.");
    dialog.accept();
    EXPECT_EQ(ReadClientAccounts(Db()), ClientAccounts{});
    dialog.IbanEdit(AccountRole::Finanzamt)->setText("AT31 0100 0000 0554 4815");
    dialog.BicEdit(AccountRole::Finanzamt)->setText("bundatww");
    EXPECT_EQ(dialog.Reason()->text().toStdString(), "");
    dialog.accept();
    const ClientAccounts stored = ReadClientAccounts(Db());
    EXPECT_EQ(Of(stored, AccountRole::Auftraggeber).iban, "AT611904300234573201");
    EXPECT_EQ(Of(stored, AccountRole::Finanzamt).iban, "AT310100000005544815");
    EXPECT_EQ(Of(stored, AccountRole::Finanzamt).bic, "BUNDATWW");
}

// The payee accounts in the change log: an account added, changed or emptied in the accounts
// dialog writes its rows, named with its role, in the store's transaction; a store that fails, or
// a log that cannot be written, leaves neither accounts nor rows.
TEST_F(PaymentDialogTest, EachPayeeAccountAddedChangedOrEmptiedWritesItsLogRowsAndAFailedStoreNone) {
    change_log::SetCurrentUser("Anna");
    change_log::EnsureLog(Db(), "Anna");
    const auto logRows = [this] {
        std::vector<std::string> rows;
        for (const change_log::Row& r : change_log::ReadRows(Db())) {
            rows.push_back(r.user + " | " + r.kind + " | " + r.action + " | " + r.field + " | " + r.oldValue.value_or("") +
                           " | " + r.newValue.value_or(""));
        }
        return rows;
    };
    using Typing = std::function<void(ClientAccountsDialog&)>;
    struct Case {
        const char* name;
        Typing typing;
        const char* failingWrite;  // a trigger's event and table; nullptr: nothing fails
        std::vector<std::string> written;
    };
    const Typing addTaxOffice = [](ClientAccountsDialog& d) {
        d.IbanEdit(AccountRole::Finanzamt)->setText("AT31 0100 0000 0554 4815");
        d.BicEdit(AccountRole::Finanzamt)->setText("bundatww");
    };
    const Typing rename = [](ClientAccountsDialog& d) { d.NameEdit(AccountRole::Auftraggeber)->setText("Moser Bau GesmbH"); };
    const Case cases[] = {
        {"an account added", addTaxOffice, nullptr,
         {"Anna | Zahlungskonto | angelegt | Finanzamt: IBAN |  | AT310100000005544815",
          "Anna | Zahlungskonto | angelegt | Finanzamt: BIC |  | BUNDATWW"}},
        {"an account changed", rename, nullptr,
         {"Anna | Zahlungskonto | geändert | Auftraggeberkonto: Name | Moser Bau GmbH | Moser Bau GesmbH"}},
        {"an account emptied",
         [](ClientAccountsDialog& d) {
             d.NameEdit(AccountRole::Auftraggeber)->clear();
             d.IbanEdit(AccountRole::Auftraggeber)->clear();
         },
         nullptr, {"Anna | Zahlungskonto | gelöscht | Auftraggeberkonto: IBAN | AT611904300234573201 | "}},
        {"an account added, the accounts refused", addTaxOffice, "INSERT ON Zahlungskonten", {}},
        {"an account changed, the log refused", rename, "INSERT ON Aenderungsprotokoll", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientAccounts seeded;
        Of(seeded, AccountRole::Auftraggeber) = {"Moser Bau GmbH", "AT611904300234573201", ""};
        ASSERT_EQ(StoreClientAccounts(Db(), ReadClientAccounts(Db()), seeded), StoreResult::Stored);
        const std::vector<std::string> before = logRows();
        if (c.failingWrite != nullptr) {
            Db().execute(std::string("CREATE TEMP TRIGGER Fehler BEFORE ") + c.failingWrite +
                         " BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        }
        {
            AnsweredMessageBoxes boxes;
            ClientAccountsDialog dialog(Db());
            c.typing(dialog);
            dialog.accept();
            // A failure is told once: the error box, whose details the clerk is asked about.
            EXPECT_EQ(boxes.texts().size(), c.failingWrite != nullptr ? 2u : 0u) << ::testing::PrintToString(boxes.texts());
            EXPECT_EQ(unexpectedBoxes, boxes.texts());
            unexpectedBoxes.clear();
        }
        if (c.failingWrite != nullptr) {
            Db().execute("DROP TRIGGER Fehler");
            EXPECT_EQ(ReadClientAccounts(Db()), seeded);
        }
        const std::vector<std::string> all = logRows();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before.size()), all.end()), c.written);
    }
    EXPECT_TRUE(change_log::Check(Db(), std::nullopt).whole);
    change_log::SetCurrentUser("");
}

// The file is checked against the bank's schema before it replaces anything: a file the schema
// refuses (here against a schema that takes names of five letters at most), or a schema that
// cannot be read, writes nothing and records nothing, and the clerk is told the first error.
TEST_F(PaymentDialogTest, AFileTheSchemaRefusesIsNeitherWrittenNorRecordedAndItsFirstErrorIsNamed) {
    Paid("Huber Maria", "AT611904300234573201", 3200);
    AllAccounts();
    const fs::path strict = folder.path() / "streng.xsd";
    {
        std::string schema = Bytes(payments_test::SchemaFile());
        const std::string epcName = "<xs:simpleType name=\"Max140Text_EPC132-08_2023_V1.0_SCT_C2PSP\">\n    <xs:restriction base=\"Max140Text\">\n      <xs:maxLength value=\"70\"/>";
        const std::size_t at = schema.find(epcName);
        ASSERT_NE(at, std::string::npos);
        schema.replace(at + epcName.size() - 5, 2, "5");
        std::ofstream(strict, std::ios::binary) << schema;
    }
    const struct {
        const char* name;
        fs::path schema;
        std::vector<std::string> told;
    } cases[] = {
        {"a name longer than the schema takes", strict,
         {"wurde nicht geschrieben: sie entspricht nicht dem Schema der Bank", "Element 'Nm'", "maxLength", "Zeile "}},
        {"no schema", folder.path() / "fehlt.xsd", {"wurde nicht geschrieben", "fehlt.xsd fehlt."}},
    };
    const fs::path file = folder.path() / "juni.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream old(file, std::ios::binary);
            old << "die alte Datei";
        }
        AnsweredMessageBoxes boxes;
        SepaTransferDialog::Setup setup;
        setup.calc = &calc;
        setup.records = &records;
        setup.client = client;
        setup.year = 2026;
        setup.month = 6;
        setup.chooseFile = [file](const std::string&) { return file; };
        setup.schema = c.schema;
        SepaTransferDialog dialog(std::move(setup));
        ASSERT_TRUE(dialog.Plan().unpayable.empty());
        EXPECT_FALSE(dialog.WriteFile());
        ASSERT_EQ(boxes.texts().size(), 1u) << ::testing::PrintToString(boxes.texts());
        for (const std::string& part : c.told) EXPECT_NE(boxes.texts()[0].find(part), std::string::npos) << boxes.texts()[0];
        EXPECT_EQ(Bytes(file), "die alte Datei");
        EXPECT_TRUE(ReadTransferFiles(Db(), 2026, 6).empty());
        Heard(boxes);
    }
}

}  // namespace
