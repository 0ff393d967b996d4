// The month's transfer list and file as the clerk makes them: once per month unless confirmed,
// a month stored again afterwards marked, what cannot be paid named before anything is written,
// a failed write keeping the old file, the list on paper and whole on a small screen.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "payroll_app/core/CIniFile.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/payments/PaymentDialogs.h"
#include "payroll_app/payments/tests/SchemaValidation.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "payroll_app/shell/tests/OtherUserWhileShown.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/WidgetMessagePresenter.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/Iban.h"

using namespace payments;
using platform::ui::testing::AnsweredMessageBoxes;
using platform::ui::testing::WhenDialogShown;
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
    // whileChoosing: what happens while the clerk chooses the file's name.
    std::unique_ptr<SepaTransferDialog> Open(fs::path target, int month = 6, std::function<void()> whileChoosing = {}) {
        SepaTransferDialog::Setup setup;
        setup.calc = &calc;
        setup.records = &records;
        setup.client = client;
        setup.year = 2026;
        setup.month = month;
        setup.chooseFile = [target, whileChoosing](const std::string&) {
            if (whileChoosing) whileChoosing();
            return target;
        };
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

    // Again, with everything paid: nothing to pay, no further file.
    const std::string first = Bytes(file);
    Heard(boxes);
    EXPECT_FALSE(dialog->WriteFile());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Für 06/2026 kann nichts überwiesen werden."});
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

    // The clerk is asked, with the date, the user and what the further file pays; No writes nothing.
    Heard(boxes);
    boxes.queueAnswer("&Nein");
    EXPECT_FALSE(reopened->WriteFile());
    const TransferFile& rest = reopened->Plan().file;
    ASSERT_EQ(rest.Transactions(), 4);  // Huber's difference and the three authorities' ones
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts().front(), "Die Überweisungsdatei für 06/2026 wurde bereits am " + made +
                                         " von Mag. Wallner erstellt.\nSoll trotzdem eine weitere Datei mit 4 "
                                         "Überweisungen über " +
                                         CentsGerman(rest.ControlSum()) + " EUR erstellt werden?");
    EXPECT_EQ(ReadTransferFiles(Db(), 2026, 6).size(), 1u);
    EXPECT_EQ(Bytes(file), first);

    // Yes makes a second file with ids of its own; the tax office's transfer remits each part's
    // difference.
    Heard(boxes);
    boxes.queueAnswer("&Ja");
    ASSERT_TRUE(reopened->WriteFile());
    const AuthorityAmounts& was = dialog->Month().authorities;
    const AuthorityAmounts& is = reopened->Month().authorities;
    const std::vector<std::int32_t>& authorities = reopened->Plan().payees.at(1);
    const auto taxOffice = std::find(authorities.begin(), authorities.end(), AuthorityLineId(AccountRole::Finanzamt));
    ASSERT_NE(taxOffice, authorities.end());
    const std::size_t at = static_cast<std::size_t>(taxOffice - authorities.begin());
    EXPECT_EQ(reopened->Plan().file.blocks.at(1).transfers.at(at).remittance,
              TaxOfficeRemittance(2026, 6, is.lst - was.lst, is.db - was.db, is.dz - was.dz));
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
    const long later = Paid("Spaeter Sepp", "", 2100);
    AllAccounts(false);  // the municipality's account comes later, too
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

    // Sepp's account is added: a further file pays him.
    ASSERT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(later), "AT880100000005504116", "", ""}),
              StoreResult::Stored);
    dialog = Open(file);
    boxes.queueAnswer("&Ja");  // another file
    boxes.queueAnswer("&Ja");  // without the municipality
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
    AllAccounts();
    dialog = Open(file);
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

// An IBAN of `country` for `bban` with its check digits computed as the standard says (the
// digits that make the number, read with the country and 00 moved behind, leave 1 modulo 97).
std::string WithCheckDigits(const std::string& country, const std::string& bban) {
    int rest = 0;
    for (const char c : bban + country + "00") {
        const int value = c >= 'A' && c <= 'Z' ? c - 'A' + 10 : c - '0';
        rest = (value >= 10 ? rest * 100 : rest * 10) + value;
        rest %= 97;
    }
    const int check = 98 - rest;
    return country + (check < 10 ? "0" : "") + std::to_string(check) + bban;
}

// Every line of the printed list whole: IBANs longer than Austrian ones, the tax office's
// remittance text, the reasons of what is not paid; the amount apart from the text after it.
TEST_F(PaymentDialogTest, TheTransferListOnPaperShowsEveryIbanRemittanceAndReasonWhole) {
    const std::string maltese = WithCheckDigits("MT", "MALT011000012345MTLCAST001S");
    const std::string french = WithCheckDigits("FR", "20041010050500013M02606");
    ASSERT_EQ(maltese, "MT84MALT011000012345MTLCAST001S");
    ASSERT_EQ(french.size(), 27u);
    ASSERT_TRUE(CheckIban(french).ok) << CheckIban(french).reason;
    Paid("Camilleri Joseph", maltese, 4350);
    Paid("Dupont Marie-Claire", french, 2800);
    Paid("Ohnekonto Otto", "", 2500);
    Paid("Vertippt Valentin", "AT611904300234573202", 2600);
    AllAccounts();
    auto dialog = Open(folder.path() / "juni.xml");
    const TransferPlan& plan = dialog->Plan();
    ASSERT_EQ(plan.unpayable.size(), 2u);
    const fs::path pdf = folder.path() / "liste.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        ASSERT_TRUE(dialog->Print());
    }
    std::vector<std::string> lines;
    const int pages = std::stoi("0" + pdfInfo(pdf, "Pages"));
    ASSERT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page) {
        for (std::string& line : pageLines(pdf, page)) lines.push_back(std::move(line));
    }
    const std::string text = ::testing::PrintToString(lines);
    std::set<std::string> paid;
    for (const PaymentBlock& block : plan.file.blocks) {
        for (const Transfer& t : block.transfers) {
            const std::string reference =
                t.creditorReference.empty() ? t.remittance : "Zahlungsreferenz " + t.creditorReference;
            // The name, the whole IBAN, the amount and, a gap after it, the whole reference.
            EXPECT_TRUE(Contains(lines, t.creditor.name + " " + IbanInGroups(t.creditor.iban) + " " +
                                            CentsGerman(t.cents) + " " + reference))
                << t.creditor.name << "\n" << text;
            paid.insert(t.purpose == "TAXS" ? "Finanzamt" : t.creditor.iban);
        }
    }
    EXPECT_EQ(paid.count("Finanzamt") + paid.count(maltese) + paid.count(french), 3u) << text;
    EXPECT_TRUE(Contains(lines, "MT84 MALT 0110 0001 2345 MTLC AST0 01S")) << text;
    for (const Unpayable& u : plan.unpayable) {
        EXPECT_TRUE(Contains(lines, u.owner)) << u.owner << "\n" << text;
        EXPECT_TRUE(Contains(lines, "nicht überwiesen: " + u.reason)) << u.reason << "\n" << text;
    }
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

// Another user, on a connection of his own, changes the client file while the clerk's list is
// open: the clerk's "Datei schreiben..." writes nothing from the stale list but shows it anew and
// says so; written again, the file pays as the client file now says; and a month paid once is
// paid again only after the question naming when and by whom, whose default is Nein.
TEST_F(PaymentDialogTest, WhatAnotherUserChangesWhileTheListIsOpenIsNeverWrittenFromTheStaleList) {
    AllAccounts();
    OtherUserRecords other;
    ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
    struct Ids {
        long huber, bauer;
        int month;
    };
    using Act = std::function<void(const Ids&)>;
    struct Case {
        const char* name;
        Act act;
        const char* firstFileBy;  // who made the month's first file
        double huberPay;          // Huber's pay after the act
    };
    // 100,00 kept back from Huber's net, which a later store pays out.
    const auto keptBack = [](double amount) { return [amount](CTarvCalc& m) { m.SetSonstAbzug(0, amount); }; };
    const Case cases[] = {
        {"writes the month's file",
         [&](const Ids& ids) {
             CTarvCalc otherCalc;
             SepaTransferDialog::Setup setup;
             setup.calc = &otherCalc;
             setup.records = &other.records;
             setup.client = client;
             setup.client.user = "Frau Berger";
             setup.year = 2026;
             setup.month = ids.month;
             const fs::path theirs = folder.path() / "berger.xml";
             setup.chooseFile = [theirs](const std::string&) { return theirs; };
             SepaTransferDialog theirDialog(std::move(setup));
             ASSERT_TRUE(theirDialog.WriteFile());
         },
         "Frau Berger", 3200},
        {"changes an IBAN",
         [&](const Ids& ids) {
             const auto id = static_cast<std::int32_t>(ids.bauer);
             ASSERT_EQ(StoreEmployeeAccount(other.db.GetDatabase(), ReadEmployeeAccount(other.db.GetDatabase(), id),
                                            {id, "DE89370400440532013000", "", ""}),
                       StoreResult::Stored);
         },
         "Mag. Wallner", 3200},
        {"stores a month again",
         [&](const Ids& ids) { ASSERT_TRUE(other.StoreMonth(ids.huber, 2026, ids.month, 3650, keptBack(100))); },
         "Mag. Wallner", 3650},
        {"deletes an employee",
         [&](const Ids& ids) {
             platform::dao::Database& db = other.db.GetDatabase();
             platform::dao::Transaction deletion(db);
             for (const auto& [table, column] : {std::pair{CAdrRs::kTableName, "Id"}, std::pair{CAbrRs::kTableName, "AdrId"},
                                                 std::pair{CErgRs::kTableName, "AdrId"}}) {
                 platform::dao::Statement remove =
                     db.prepare(std::string("DELETE FROM ") + table + " WHERE " + column + " = ?");
                 remove.bind(1, platform::dao::Value(static_cast<std::int64_t>(ids.bauer)));
                 remove.execute();
             }
             deletion.commit();
         },
         "Mag. Wallner", 3200},
    };
    int month = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ids ids{0, 0, ++month};
        ids.huber = AddEmployee(std::string("Huber ") + c.name);
        ids.bauer = AddEmployee(std::string("Bauer ") + c.name);
        for (const auto& [id, iban, pay] : {std::tuple{ids.huber, "AT611904300234573201", 3200.0},
                                            std::tuple{ids.bauer, "AT880100000005504116", 2800.0}}) {
            ASSERT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(id), iban, "", ""}),
                      StoreResult::Stored);
            ASSERT_TRUE(other.StoreMonth(id, 2026, ids.month, pay, keptBack(id == ids.huber ? 100 : 0)));
        }
        const fs::path file = folder.path() / ("monat" + std::to_string(ids.month) + ".xml");
        std::optional<AnsweredMessageBoxes> answered(std::in_place);
        AnsweredMessageBoxes& boxes = *answered;
        auto dialog = Open(file, ids.month);
        const std::vector<std::vector<std::string>> stale = dialog->Lines();
        c.act(ids);
        Heard(boxes);

        const std::size_t filesBefore = ReadTransferFiles(Db(), 2026, ids.month).size();
        EXPECT_FALSE(dialog->WriteFile());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Die Daten wurden inzwischen geändert; bitte prüfen Sie die Liste."});
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ReadTransferFiles(Db(), 2026, ids.month).size(), filesBefore);
        EXPECT_NE(dialog->Lines(), stale);
        EXPECT_EQ(dialog->Lines(), Open(file, ids.month)->Lines()) << "the list shown anew is the client file's";
        Heard(boxes);

        if (filesBefore == 0) {
            // Written again: each employee the client file still holds is paid what it says, to
            // the account it names.
            ASSERT_TRUE(dialog->WriteFile());
            EXPECT_EQ(payments_test::SchemaErrors(QByteArray::fromStdString(Bytes(file))), "");
            std::map<std::int32_t, std::pair<std::int64_t, std::string>> paid, expected;
            const PaymentBlock& net = dialog->Plan().file.blocks.at(0);
            for (std::size_t i = 0; i < net.transfers.size(); ++i) {
                paid[dialog->Plan().payees[0].at(i)] = {net.transfers[i].cents, net.transfers[i].creditor.iban};
            }
            for (const long id : {ids.huber, ids.bauer}) {
                const auto adrId = static_cast<std::int32_t>(id);
                const std::optional<std::int64_t> owed = StoredPaidOut(g_Db, adrId, 2026, ids.month);
                if (owed) expected[adrId] = {*owed, ReadEmployeeAccount(Db(), adrId)->iban};
            }
            EXPECT_EQ(paid, expected);
        } else {
            // The other user's file paid the month: nothing is left to pay.
            EXPECT_FALSE(dialog->WriteFile());
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Für " + std::string(ids.month < 10 ? "0" : "") +
                                                              std::to_string(ids.month) +
                                                              "/2026 kann nichts überwiesen werden."});
            EXPECT_FALSE(fs::exists(file));
        }
        Heard(boxes);
        const std::vector<TransferFileRecord> once = ReadTransferFiles(Db(), 2026, ids.month);
        ASSERT_EQ(once.size(), 1u);
        EXPECT_EQ(once[0].user, c.firstFileBy);

        // The other user pays Huber the 100,00 kept back: the list is stale again, then the further
        // file is asked about with Nein as the real box's default button, which writes nothing.
        const std::optional<std::int64_t> before = StoredPaidOut(g_Db, static_cast<std::int32_t>(ids.huber), 2026, ids.month);
        ASSERT_TRUE(other.StoreMonth(ids.huber, 2026, ids.month, c.huberPay, keptBack(0)));
        const std::optional<std::int64_t> after = StoredPaidOut(g_Db, static_cast<std::int32_t>(ids.huber), 2026, ids.month);
        ASSERT_TRUE(before && after);
        EXPECT_FALSE(dialog->WriteFile());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Die Daten wurden inzwischen geändert; bitte prüfen Sie die Liste."});
        Heard(boxes);
        answered.reset();
        const std::string question = "Die Überweisungsdatei für " + std::string(ids.month < 10 ? "0" : "") +
                                     std::to_string(ids.month) + "/2026 wurde bereits am " + once[0].made + " von " +
                                     c.firstFileBy + " erstellt.";
        std::string asked, defaultButton;
        {
            platform::ui::WidgetMessagePresenter real("Tarvenza");
            platform::ui::MessagePresenter* previous = platform::ui::setMessagePresenter(&real);
            WhenDialogShown box(QMessageBox::staticMetaObject, [&](QDialog& d) {
                auto& shown = static_cast<QMessageBox&>(d);
                asked = shown.text().toStdString();
                defaultButton = shown.defaultButton() != nullptr ? shown.defaultButton()->text().toStdString() : "";
                if (shown.defaultButton() != nullptr) shown.defaultButton()->click();
            }, WhenDialogShown::Moment::Up);
            EXPECT_FALSE(dialog->WriteFile());
            platform::ui::setMessagePresenter(previous);
            EXPECT_TRUE(box.ran());
        }
        unexpectedBoxes.clear();
        answered.emplace();
        EXPECT_EQ(asked.rfind(question + "\nSoll trotzdem eine weitere Datei mit ", 0), 0u) << asked;
        EXPECT_EQ(defaultButton, "&Nein");
        EXPECT_EQ(ReadTransferFiles(Db(), 2026, ids.month).size(), 1u);

        // Ja: the further file pays Huber what the month owes him beyond the earlier file: 100,00.
        answered->queueAnswer("&Ja");
        ASSERT_TRUE(dialog->WriteFile());
        const PaymentBlock& net = dialog->Plan().file.blocks.at(0);
        ASSERT_EQ(net.transfers.size(), 1u);
        EXPECT_EQ(dialog->Plan().payees[0].at(0), ids.huber);
        EXPECT_EQ(net.transfers[0].cents, *after - *before);
        EXPECT_EQ(net.transfers[0].cents, 10000);
        EXPECT_EQ(ReadTransferFiles(Db(), 2026, ids.month).size(), 2u);
        Heard(*answered);
    }
    EXPECT_TRUE(other.db.Close(true));
}

// A month whose net pay no credit transfer can carry is named, never written and not recorded;
// stored again at its right amount, a further file pays him what the month owes him, and an
// authority the first file paid more than the month now owes is named, never paid back by file.
TEST_F(PaymentDialogTest, AnAmountNoTransferCanCarryIsNamedNotRecordedAndPaidOnceStoredAgain) {
    AllAccounts();
    const auto id = static_cast<std::int32_t>(Paid("Grossbetrag Gustav", "AT870100000005504037", 3e9));
    const fs::path file = folder.path() / "juni.xml";
    AnsweredMessageBoxes boxes;
    auto dialog = Open(file);
    boxes.queueAnswer("&Ja");  // without what cannot be paid
    ASSERT_TRUE(dialog->WriteFile());
    ASSERT_FALSE(boxes.texts().empty());
    const std::string& told = boxes.texts().front();
    const std::size_t named = told.find("\n- Grossbetrag Gustav: Auszahlungsbetrag ");
    ASSERT_NE(named, std::string::npos) << told;
    EXPECT_NE(told.find("EUR: mehr als eine Überweisung tragen kann (999.999.999,99 EUR)", named), std::string::npos) << told;
    Heard(boxes);
    std::vector<TransferFileRecord> files = ReadTransferFiles(Db(), 2026, 6);
    ASSERT_EQ(files.size(), 1u);
    for (const TransferLine& line : files[0].lines) EXPECT_NE(line.adrId, id) << "recorded as paid";
    const PaidByFiles before(files);

    Store(id, 2026, 6, 2700);
    auto further = Open(file);
    boxes.queueAnswer("&Ja");  // a further file
    boxes.queueAnswer("&Ja");  // without what cannot be paid
    ASSERT_TRUE(further->WriteFile());
    Heard(boxes);
    const TransferPlan& plan = further->Plan();
    for (std::size_t b = 0; b < plan.file.blocks.size(); ++b) {
        const std::vector<Transfer>& transfers = plan.file.blocks[b].transfers;
        for (std::size_t i = 0; i < transfers.size(); ++i) {
            const std::int32_t payee = plan.payees[b].at(i);
            if (payee == id) {
                EXPECT_EQ(transfers[i].cents, StoredPaidOut(g_Db, id, 2026, 6).value_or(-1));
            } else {
                EXPECT_EQ(before.Of(payee), 0) << payee << " paid again";
            }
        }
    }
    bool healthNamed = false;
    for (const Unpayable& u : plan.unpayable) {
        if (u.owner == AccountRoleName(AccountRole::Krankenkasse)) healthNamed = u.reason.find(" EUR, überwiesen ") != std::string::npos;
    }
    EXPECT_TRUE(healthNamed);
}

// A payee the file cannot pay is named before it is written, recorded as nothing paid and shown
// "nicht überwiesen" when the list is opened again; once his account is there a further file pays
// him, and only him and what a month stored again owes beyond the earlier file.
TEST_F(PaymentDialogTest, APayeeLeftOutIsNotRecordedAsPaidAndAFurtherFilePaysOnlyWhatIsOwed) {
    struct LeftOut {
        const char* name;
        std::function<std::int32_t()> make;  // the payee left out; his line id
        const char* reason;
        std::function<void(std::int32_t)> mend;
    };
    const auto employee = [this](const char* name, const char* iban) {
        const long id = AddEmployee(name);
        if (*iban != '\0') {
            EXPECT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(id), iban, "", ""}),
                      StoreResult::Stored);
        }
        Store(id, 2026, 6, 2700);
        return static_cast<std::int32_t>(id);
    };
    const auto account = [this](std::int32_t id) {
        ASSERT_EQ(StoreEmployeeAccount(Db(), ReadEmployeeAccount(Db(), id), {id, "AT870100000005504037", "", ""}),
                  StoreResult::Stored);
    };
    // An account as another program may have left it: a BIC the address page would refuse.
    const auto withBic = [this, &employee](const char* name, const char* bic) {
        const std::int32_t id = employee(name, "");
        EXPECT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {id, "AT870100000005504037", bic, ""}), StoreResult::Stored);
        return id;
    };
    // The holder typed in letters the bank takes.
    const auto holder = [this](std::int32_t id) {
        ASSERT_EQ(StoreEmployeeAccount(Db(), ReadEmployeeAccount(Db(), id), {id, "AT870100000005504037", "", "Wang Fang"}),
                  StoreResult::Stored);
    };
    const LeftOut rows[] = {
        {"Ohnekonto Otto", [&] { return employee("Ohnekonto Otto", ""); }, "keine IBAN hinterlegt", account},
        {"王芳", [&] { return employee("王芳", "AT870100000005504037"); },
         "der Name enthält keinen Buchstaben des SEPA-Zeichensatzes", holder},
        {"Falschbic Berta", [&] { return withBic("Falschbic Berta", "ZZ"); }, "der BIC ist ungültig", account},
        {"Vertippt Vera", [&] { return employee("Vertippt Vera", "AT611904300234573202"); }, "die IBAN ist ungültig",
         account},
        {"Gemeinde", [] { return AuthorityLineId(AccountRole::Gemeinde); }, "kein Empfängerkonto (IBAN) hinterlegt",
         [this](std::int32_t) { AllAccounts(); }},
    };
    // 100,00 kept back from Huber's net, which a later store pays out.
    const auto keptBack = [](double amount) { return [amount](CTarvCalc& m) { m.SetSonstAbzug(0, amount); }; };
    const long huber = AddEmployee("Huber Maria");
    ASSERT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(huber), "AT611904300234573201", "", ""}),
              StoreResult::Stored);
    Store(huber, 2026, 6, 3200, keptBack(100));
    AllAccounts(false);
    std::map<std::int32_t, const LeftOut*> leftOut;
    std::vector<std::int32_t> ids;
    for (const LeftOut& row : rows) {
        ids.push_back(row.make());
        leftOut[ids.back()] = &row;
    }
    const fs::path file = folder.path() / "juni.xml";
    AnsweredMessageBoxes boxes;
    auto dialog = Open(file);
    std::map<std::int32_t, std::int64_t> owed;
    for (const TransferLine& line : dialog->Plan().lines) owed[line.adrId] = line.cents;
    boxes.queueAnswer("&Ja");  // without what cannot be paid
    ASSERT_TRUE(dialog->WriteFile());
    ASSERT_FALSE(boxes.texts().empty());
    for (const LeftOut& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(boxes.texts().front().find(std::string("\n- ") + row.name + ": " + row.reason), std::string::npos)
            << boxes.texts().front();
    }
    Heard(boxes);
    std::vector<TransferFileRecord> files = ReadTransferFiles(Db(), 2026, 6);
    ASSERT_EQ(files.size(), 1u);
    std::int64_t recorded = 0;
    for (const TransferLine& line : files[0].lines) {
        EXPECT_EQ(leftOut.count(line.adrId), 0u) << line.adrId << " recorded as paid";
        recorded += line.cents;
    }
    EXPECT_EQ(recorded, files[0].netCents + files[0].authorityCents) << "the record is what the file pays";

    // Opened again, each is "nicht überwiesen" with his reason; none is marked as changed.
    auto reopened = Open(file);
    for (const LeftOut& row : rows) {
        SCOPED_TRACE(row.name);
        bool named = false;
        for (const auto& line : reopened->Lines()) {
            if (line[0] == row.name) named = line[4].rfind(std::string("nicht überwiesen: ") + row.reason, 0) == 0;
        }
        EXPECT_TRUE(named);
    }
    EXPECT_TRUE(reopened->Changed().empty());
    EXPECT_FALSE(EmployeeChangedAfterTransfer(g_Db, ids.front(), 2026, 6));

    // Each account added, Huber's month stored again with 100,00 more net: the further file pays
    // each of them the month's whole amount and Huber the 100,00, nobody else.
    for (const auto& [id, row] : leftOut) row->mend(id);
    const std::optional<std::int64_t> huberBefore = StoredPaidOut(g_Db, static_cast<std::int32_t>(huber), 2026, 6);
    Store(huber, 2026, 6, 3200, keptBack(0));
    const std::optional<std::int64_t> huberAfter = StoredPaidOut(g_Db, static_cast<std::int32_t>(huber), 2026, 6);
    ASSERT_TRUE(huberBefore && huberAfter);
    ASSERT_EQ(*huberAfter - *huberBefore, 10000);
    auto further = Open(file);
    ASSERT_TRUE(further->Plan().unpayable.empty()) << further->Plan().unpayable.front().owner << ": " << further->Plan().unpayable.front().reason;
    std::map<std::int32_t, std::int64_t> expected = {{static_cast<std::int32_t>(huber), 10000}};
    for (const auto& [id, row] : leftOut) expected[id] = owed.at(id);
    boxes.queueAnswer("&Ja");  // a further file
    ASSERT_TRUE(further->WriteFile());
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_NE(boxes.texts().front().find("weitere Datei mit " + std::to_string(expected.size()) + " Überweisungen über " +
                                         CentsGerman(further->Plan().file.ControlSum()) + " EUR"),
              std::string::npos)
        << boxes.texts().front();
    std::map<std::int32_t, std::int64_t> paid;
    for (std::size_t b = 0; b < further->Plan().file.blocks.size(); ++b) {
        const std::vector<Transfer>& transfers = further->Plan().file.blocks[b].transfers;
        for (std::size_t i = 0; i < transfers.size(); ++i) paid[further->Plan().payees[b].at(i)] = transfers[i].cents;
    }
    EXPECT_EQ(paid, expected);
    EXPECT_EQ(payments_test::SchemaErrors(QByteArray::fromStdString(Bytes(file))), "");
    files = ReadTransferFiles(Db(), 2026, 6);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(further->Changed().empty());
    Heard(boxes);

    // A month that now owes less than its files paid names the lower amount and transfers nothing.
    Store(huber, 2026, 6, 3200, keptBack(100));
    auto lower = Open(file);
    bool named = false;
    for (const Unpayable& u : lower->Plan().unpayable) {
        if (u.owner == "Huber Maria") {
            named = u.reason == "Auszahlungsbetrag " + CentsGerman(*huberBefore) + " EUR, überwiesen " +
                                    CentsGerman(*huberAfter) + " EUR: nichts zu überweisen";
        }
    }
    EXPECT_TRUE(named);
    EXPECT_FALSE(lower->Plan().Payable());
    EXPECT_EQ(lower->Changed(), std::set<std::int32_t>{static_cast<std::int32_t>(huber)});
    Heard(boxes);
}

// Every way out of "Datei schreiben..." before the record is kept leaves no file on disk that the
// client file does not record, and no record of a file not on disk, and tells the clerk once; what
// another user does after the questions, while the file's name is chosen, is found by the check
// inside the write's own transaction.
TEST_F(PaymentDialogTest, EveryWayOutOfWritingLeavesNoUnrecordedFileAndTellsOnce) {
    const long huber = Paid("Huber Maria", "AT611904300234573201", 3200);
    AllAccounts();
    OtherUserRecords other;
    ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
    CTarvCalc otherCalc;
    const auto otherUsersFile = [&] {
        SepaTransferDialog::Setup setup;
        setup.calc = &otherCalc;
        setup.records = &other.records;
        setup.client = client;
        setup.client.user = "Frau Berger";
        setup.year = 2026;
        setup.month = 6;
        const fs::path theirs = folder.path() / "berger.xml";
        setup.chooseFile = [theirs](const std::string&) { return theirs; };
        SepaTransferDialog theirDialog(std::move(setup));
        platform::ui::ScriptedMessages quiet;  // their boxes are theirs
        EXPECT_TRUE(theirDialog.WriteFile());
    };
    const char* const changed = "Die Daten wurden inzwischen geändert; bitte prüfen Sie die Liste.";
    const char* const notRecorded = "Die Überweisungsdatei konnte nicht in der Mandantendatenbank vermerkt werden: ";
    struct Case {
        const char* name;
        bool chooserCancelled;
        const char* oldFile;  // nullptr: no file of that name yet
        bool recordRefused;
        std::function<void()> whileChoosing;
        std::size_t boxes;
        const char* told;    // the start of the last box
        std::size_t files;  // the month's files on record afterwards
    } const cases[] = {
        {"the file chooser cancelled", true, "die alte Datei", false, {}, 0, "", 0},
        {"the record refused, an old file of that name", false, "die alte Datei", true, {}, 1, notRecorded, 0},
        {"the record refused, no file of that name", false, nullptr, true, {}, 1, notRecorded, 0},
        {"another user stores the month meanwhile", false, "die alte Datei", false,
         [&] { ASSERT_TRUE(other.StoreMonth(huber, 2026, 6, 3300)); }, 1, changed, 0},
        {"another user writes the month's file meanwhile", false, nullptr, false, otherUsersFile, 1, changed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.path() / "juni.xml";
        fs::remove(file);
        if (c.oldFile != nullptr) std::ofstream(file, std::ios::binary) << c.oldFile;
        if (c.recordRefused) {
            Db().execute("CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Ueberweisungszeilen BEGIN SELECT RAISE(ABORT, "
                         "'Platte voll'); END");
        }
        AnsweredMessageBoxes boxes;
        auto dialog = Open(c.chooserCancelled ? fs::path() : file, 6, c.whileChoosing);
        EXPECT_FALSE(dialog->WriteFile());
        if (c.recordRefused) Db().execute("DROP TRIGGER Fehler");
        ASSERT_EQ(boxes.texts().size(), c.boxes) << ::testing::PrintToString(boxes.texts());
        if (c.boxes > 0) { EXPECT_EQ(boxes.texts().back().rfind(c.told, 0), 0u) << boxes.texts().back(); }
        EXPECT_EQ(ReadTransferFiles(Db(), 2026, 6).size(), c.files);
        if (c.oldFile != nullptr) {
            EXPECT_EQ(Bytes(file), c.oldFile);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        Heard(boxes);
    }
    EXPECT_TRUE(other.db.Close(true));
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

// A month's row another user left with a value where a number belongs, read again at "Datei
// schreiben...": the record set's question comes once the write's transaction has let go of the
// file, so that another user stores at once while the clerk reads it.
TEST_F(PaymentDialogTest, AQuestionAboutADamagedRowAtTheReReadWaitsUntilTheFileIsLetGo) {
    const long huber = Paid("Huber Maria", "AT611904300234573201", 3200);
    Paid("Bauer Karl", "AT880100000005504116", 2800);
    AllAccounts();
    const fs::path file = folder.path() / "juni.xml";
    AnsweredMessageBoxes boxes;
    auto dialog = Open(file);
    Heard(boxes);
    {
        // Written by another user, so that the dialog reads the month again.
        platform::dao::Database their;
        their.open(ClientDatabase(), kDbPassword);
        their.execute("UPDATE Berechnungsbasis SET Gewerkschaft = 'keine' WHERE AdrId = " + std::to_string(huber) +
                      " AND Jahr = 2026 AND Monat = 6");
    }
    {
        OtherUserWhileShown other(ClientDatabase(), kDbPassword);
        dialog->WriteFile();
        EXPECT_EQ(other.refused, std::vector<std::string>{}) << "no box while the file is held";
    }
    EXPECT_NE(std::find_if(boxes.texts().begin(), boxes.texts().end(),
                           [](const std::string& text) {
                               return text.find("Erweiterte Informationen anzeigen?") != std::string::npos;
                           }),
              boxes.texts().end())
        << ::testing::PrintToString(boxes.texts());
    unexpectedBoxes.clear();
}
