// The pieces of a transfer file: texts in the SEPA character set, the TARGET calendar, the
// Austrian tax-payment notation and the health insurer's reference, and the file itself against
// the published schema.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/payments/CountryCodes.h"
#include "payroll_app/payments/PaymentMonth.h"
#include "payroll_app/payments/SepaText.h"
#include "payroll_app/payments/SepaTransfer.h"
#include "payroll_app/payments/TargetCalendar.h"
#include "payroll_app/payments/tests/SchemaValidation.h"
#include "shared/Money.h"

using namespace payments;

namespace {

TEST(SepaTextTest, EveryTextIsWrittenInTheSepaSetAndAChangeIsNoticed) {
    const struct {
        const char* typed;
        const char* written;
        bool changed;
    } cases[] = {
        {"Huber Maria", "Huber Maria", false},
        {"Müller Jürgen", "Mueller Juergen", true},
        {"Größer Ännchen Öz Über", "Groesser Aennchen Oez Ueber", true},
        {"O'Brien Seán", "O'Brien Sean", true},
        {"O’Neill", "O'Neill", true},
        {"Weiß & Söhne", "Weiss + Soehne", true},
        {"Hu\u200Bber", "Huber", true},
        {"Hu\u00ADber", "Huber", true},
        {"Dvořák Zdeněk", "Dvorak Zdenek", true},
        {"Lohn–Gehalt", "Lohn-Gehalt", true},
        {"Kim 李 Min", "Kim   Min", true},
        {"a_b@c.at", "a-b c.at", true},
        {"  Huber  ", "Huber", true},
        {"Lohn/Gehalt 06/2026 (Aufrollung)?:,.+", "Lohn/Gehalt 06/2026 (Aufrollung)?:,.+", false},
        // Composed as typed: the letter and its mark are one letter.
        {"Mu\u0308ller", "Mueller", true},
        // The Nordic letters without a base letter, as their languages write them in Latin letters.
        {"Jens Ørsted", "Jens Oersted", true},
        {"Bjørn Dæhlie", "Bjoern Daehlie", true},
        {"Þóra Guðrún Æsdóttir", "Thora Gudrun Aesdottir", true},
        {"ØRSTED ÞÓR", "OERSTED THOR", true},
        // Greek and Cyrillic as the EPC's conversion table writes them; a capital written as two
        // letters takes the case of its word.
        {"Γιώργος Καραγιάννης", "Giorgos Karagiannis", true},
        {"Θεόδωρος Ψαράς Χρήστος", "Theodoros Psaras Christos", true},
        {"ΘΕΟΔΩΡΟΣ ΞΥΛΑΣ", "THEODOROS XYLAS", true},
        {"Живко Щерев", "Zhivko Shterev", true},
        {"ЖИВКОВ Цветанка Юрукова Янко Ъгъл", "ZHIVKOV Tsvetanka Yurukova Yanko Agal", true},
        {"Ђорђе Јовановић Љиљана Његош", "Dorde Jovanovic Ljiljana Njegosh", true},
        {"Ѓорѓи Ќиро Пётр Сергей Крылов", "Gorgi Kiro Petr Sergey Krylov", true},
        {"Їжак Євген Ґава", "Yizhak Yevgen Gava", true},
        // No letter of the set at all: nothing is left.
        {"李小龍", "", true},
        {"😀 🎉", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const SepaText t = ToSepaText(c.typed, 70);
        EXPECT_EQ(t.text, c.written);
        EXPECT_EQ(t.changed, c.changed);
        EXPECT_TRUE(IsSepaText(t.text));
    }
    const SepaText cut = ToSepaText(std::string(69, 'a') + " bcd", 70);
    EXPECT_EQ(cut.text, std::string(69, 'a'));
    EXPECT_TRUE(cut.changed);
}

TEST(TargetCalendarTest, ClosedDaysAndTheNextBusinessDay) {
    EXPECT_EQ(EasterSunday(2026), QDate(2026, 4, 5));
    EXPECT_EQ(EasterSunday(2027), QDate(2027, 3, 28));
    EXPECT_EQ(EasterSunday(2028), QDate(2028, 4, 16));
    EXPECT_EQ(EasterSunday(2019), QDate(2019, 4, 21));
    const struct {
        QDate day;
        QDate next;
    } cases[] = {
        {QDate(2026, 12, 23), QDate(2026, 12, 24)},  // 24 December is open
        {QDate(2026, 12, 24), QDate(2026, 12, 28)},  // Christmas, Stefanitag, weekend
        {QDate(2026, 12, 31), QDate(2027, 1, 4)},    // New Year on a Friday, then the weekend
        {QDate(2026, 4, 2), QDate(2026, 4, 7)},      // Good Friday to Easter Monday
        {QDate(2026, 4, 30), QDate(2026, 5, 4)},     // 1 May on a Friday
        {QDate(2026, 7, 14), QDate(2026, 7, 15)},
        {QDate(2026, 8, 14), QDate(2026, 8, 17)},    // 15 August is no closing day, but a Saturday
        {QDate(2026, 12, 7), QDate(2026, 12, 8)},    // 8 December is open
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString("dd.MM.yyyy").toStdString());
        EXPECT_EQ(NextTargetBusinessDay(c.day), c.next);
    }
}

TEST(TargetCalendarTest, AnExecutionDateInThePastOrOnAClosingDayIsRefusedWithTheReason) {
    const QDate today(2026, 12, 16);
    const struct {
        QDate date;
        const char* refusal;
    } cases[] = {
        {QDate(2026, 12, 16), ""},
        {QDate(2026, 12, 17), ""},
        {QDate(2026, 12, 15), "Der 15.12.2026 liegt in der Vergangenheit."},
        {QDate(2026, 12, 19), "Der 19.12.2026 ist ein Samstag: an ihm wird nicht überwiesen."},
        {QDate(2026, 12, 20), "Der 20.12.2026 ist ein Sonntag: an ihm wird nicht überwiesen."},
        {QDate(2026, 12, 25),
         "Der 25.12.2026 (Christtag) ist ein Schließtag des Zahlungsverkehrs (TARGET): an ihm wird nicht überwiesen."},
        {QDate(2027, 3, 26),
         "Der 26.03.2027 (Karfreitag) ist ein Schließtag des Zahlungsverkehrs (TARGET): an ihm wird nicht überwiesen."},
        {QDate(2027, 3, 29),
         "Der 29.03.2027 (Ostermontag) ist ein Schließtag des Zahlungsverkehrs (TARGET): an ihm wird nicht überwiesen."},
        {QDate(), "Bitte geben Sie ein gültiges Ausführungsdatum ein."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString("dd.MM.yyyy").toStdString());
        EXPECT_EQ(ExecutionDateRefusal(c.date, today), c.refusal);
    }
}

TEST(AuthorityReferenceTest, TaxNotationHealthInsurerReferenceAndTaxOfficeNumber) {
    // The payment standard's own example: 11/2008, L 6,768.50, DB 1,768.00, DZ 236.01.
    EXPECT_EQ(TaxOfficeRemittance(2008, 11, 676850, 176800, 23601), "0811+676850L+176800DB+23601DZ");
    EXPECT_EQ(TaxOfficeRemittance(2026, 12, 123456, 45678, 3450), "2612+123456L+45678DB+3450DZ");
    EXPECT_EQ(TaxOfficeRemittance(2026, 3, 0, 45678, 3450), "2603+45678DB+3450DZ");
    EXPECT_EQ(TaxOfficeRemittance(2026, 3, -1200, 45678, 0), "2603-1200L+45678DB");
    EXPECT_EQ(HealthInsurerReference("1234567"), "110001234567");
    EXPECT_EQ(HealthInsurerReference("12345678"), "110012345678");
    EXPECT_EQ(HealthInsurerReference("1234567890"), "111234567890");
    EXPECT_EQ(HealthInsurerReference("123 4567"), "110001234567");
    EXPECT_EQ(HealthInsurerReference("12345678901"), "");
    EXPECT_EQ(HealthInsurerReference("12A4567"), "");
    EXPECT_EQ(HealthInsurerReference(""), "");
    EXPECT_EQ(TaxOfficeId(26, 9135729), "269135729");
    EXPECT_EQ(TaxOfficeId(3, 1234567), "031234567");
    EXPECT_EQ(TaxOfficeId(0, 1234567), "");
    EXPECT_EQ(TaxOfficeId(26, 0), "");
    EXPECT_EQ(CentsText(123456), "1234.56");
    EXPECT_EQ(CentsText(5), "0.05");
    EXPECT_EQ(CentsText(-101), "-1.01");
}

// A June of two employees owed their pay and every authority owed its amount, with every account
// and number a transfer needs: the month the plan's tests take one thing away from.
struct PayableMonth {
    PaymentMonth month;
    ClientData client;
    ClientAccounts accounts;
    std::map<std::int32_t, EmployeeAccount> employees;
};

PayableMonth PayableJune() {
    PayableMonth p;
    p.month.year = 2026;
    p.month.month = 6;
    p.month.employees = {{1, "Huber Maria", "Am Anger 1", "6020", "Innsbruck", "A", 250000, 0, ""},
                         {2, "Bauer Karl", "Am Anger 2", "6020", "Innsbruck", "A", 180000, 0, ""}};
    p.month.authorities = {50000, 10000, 1000, 90000, 7000, 200};
    p.client.name = "Moser Bau GmbH";
    p.client.town = "Innsbruck";
    p.client.postcode = "6020";
    p.client.finanzamtnummer = 81;
    p.client.steuernummer = 1234567;
    p.client.contributionAccount = "1234567";
    Of(p.accounts, AccountRole::Auftraggeber) = {"Moser Bau GmbH", "AT611904300234573201", ""};
    Of(p.accounts, AccountRole::Finanzamt) = {"Finanzamt Oesterreich", "AT310100000005544815", "BUNDATWW"};
    Of(p.accounts, AccountRole::Krankenkasse) = {"Oesterreichische Gesundheitskasse", "AT880100000005504116", ""};
    Of(p.accounts, AccountRole::Gemeinde) = {"Stadtgemeinde Innsbruck", "DE89370400440532013000", ""};
    Of(p.accounts, AccountRole::Dienstgeberabgabe) = {"Magistrat der Stadt Wien", "BE68539007547034", ""};
    p.employees = {{1, {1, "AT611904300234573201", "", ""}}, {2, {2, "DE89370400440532013000", "", ""}}};
    return p;
}

// An authority the month owes nothing or owes the firm a refund (a recalculation billed in the
// month can make the tax office's wage tax, DB and DZ negative) cannot be paid: it is named with
// its amount, as an employee without a net pay is, and the rest is still paid. Vienna's levy is
// named only for a month liable to it: a client elsewhere never owes it.
TEST(TransferPlanTest, AnAuthorityOwedNothingOrARefundIsNamedWithItsAmountAndTheRestPaid) {
    auto [base, client, accounts, employees] = PayableJune();
    client.town.clear();
    client.postcode.clear();
    Of(accounts, AccountRole::Gemeinde) = {"Magistrat der Stadt Wien", "DE89370400440532013000", ""};
    Of(accounts, AccountRole::Dienstgeberabgabe) = {"Magistrat der Stadt Wien", "DE89370400440532013000", ""};
    struct Case {
        const char* name;
        AuthorityAmounts amounts;
        int missingTaxNumber;  // 1: the client has no tax number either
        std::vector<std::pair<std::string, std::string>> named;
        int paidAuthorities;
    };
    const auto with = [&base](const std::function<void(AuthorityAmounts&)>& change) {
        AuthorityAmounts a = base.authorities;
        change(a);
        return a;
    };
    const std::string nothing = " EUR: nichts zu überweisen";
    const Case cases[] = {
        {"a wage-tax refund larger than DB and DZ", with([](AuthorityAmounts& a) { a.lst = -80000; }), 0,
         {{"Finanzamt", "Lohnsteuer, DB und DZ -690,00" + nothing}}, 3},
        {"a wage-tax refund that leaves 0", with([](AuthorityAmounts& a) { a.lst = -11000; }), 0,
         {{"Finanzamt", "Lohnsteuer, DB und DZ 0,00" + nothing}}, 3},
        {"a refund without the tax number", with([](AuthorityAmounts& a) { a.lst = -80000; }), 1,
         {{"Finanzamt", "Lohnsteuer, DB und DZ -690,00" + nothing}}, 3},
        {"the health insurer's refund", with([](AuthorityAmounts& a) { a.health = -1234; }), 0,
         {{"Krankenkasse", "Beiträge -12,34" + nothing}}, 3},
        {"no municipal tax", with([](AuthorityAmounts& a) { a.komm = 0; }), 0,
         {{"Gemeinde", "Kommunalsteuer 0,00" + nothing}}, 3},
        {"Vienna's levy refunded", with([](AuthorityAmounts& a) { a.ubahn = -200; }), 0,
         {{"Dienstgeberabgabe Wien", "Abgabe -2,00" + nothing}}, 3},
        {"Vienna's levy 0 in a month liable to it", with([](AuthorityAmounts& a) {
             a.ubahn = 0;
             a.ubahnLiable = true;
         }),
         0, {{"Dienstgeberabgabe Wien", "Abgabe 0,00" + nothing}}, 3},
        {"no Vienna levy for a client elsewhere", with([](AuthorityAmounts& a) { a.ubahn = 0; }), 0, {}, 3},
        {"every authority at 0", AuthorityAmounts{}, 0,
         {{"Finanzamt", "Lohnsteuer, DB und DZ 0,00" + nothing},
          {"Krankenkasse", "Beiträge 0,00" + nothing},
          {"Gemeinde", "Kommunalsteuer 0,00" + nothing}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentMonth m = base;
        m.authorities = c.amounts;
        ClientData cd = client;
        if (c.missingTaxNumber) cd.steuernummer = 0;
        const TransferPlan plan =
            PlanTransfers(m, cd, accounts, employees, QDate(2026, 7, 10), QDateTime(QDate(2026, 7, 9), QTime(10, 15)), 0);
        std::vector<std::pair<std::string, std::string>> named;
        for (const Unpayable& u : plan.unpayable) named.emplace_back(u.owner, u.reason);
        EXPECT_EQ(named, c.named);
        ASSERT_EQ(plan.file.blocks.size(), 2u);
        EXPECT_EQ(plan.file.blocks[0].transfers.size(), 2u) << "the employees are paid";
        EXPECT_EQ(plan.file.blocks[1].transfers.size(), static_cast<std::size_t>(c.paidAuthorities));
        for (const Transfer& t : plan.file.blocks[1].transfers) EXPECT_GT(t.cents, 0) << t.creditor.name;
        EXPECT_EQ(payments_test::SchemaErrors(WritePain001(plan.file)), "");
    }
}

TransferFile SmallFile() {
    TransferFile f;
    f.messageId = "LOHN202606-1-20260709101500";
    f.created = QDateTime(QDate(2026, 7, 9), QTime(10, 15));
    f.initiator = "Moser Bau GmbH";
    f.debtor = {"Moser Bau GmbH", "AT611904300234573201", "", {"Ringstrasse", "5", "1010", "Wien", "AT"}};
    f.execution = QDate(2026, 7, 10);
    PaymentBlock net;
    net.id = f.messageId + "-N";
    net.categoryPurpose = "SALA";
    Transfer pay;
    pay.endToEndId = "DN7-2026-06";
    pay.cents = 234567;
    pay.creditor = {"Huber Maria", "AT880100000005504116", "BKAUATWWXXX", {"Hauptplatz", "", "6020", "Innsbruck", "AT"}};
    pay.remittance = "Lohn/Gehalt 06/2026";
    net.transfers.push_back(pay);
    PaymentBlock authorities;
    authorities.id = f.messageId + "-A";
    Transfer tax;
    tax.endToEndId = "269135729";
    tax.cents = 200000;
    tax.creditor = {"Finanzamt Oesterreich", "AT880100000005504116", "BUNDATWW", {}};
    tax.purpose = "TAXS";
    tax.remittance = "2606+150000L+40000DB+10000DZ";
    Transfer sv;
    sv.endToEndId = "SV-2026-06";
    sv.cents = 99;
    sv.creditor = {"Oesterreichische Gesundheitskasse", "AT611904300234573201", "", {}};
    sv.creditorReference = "110001234567";
    authorities.transfers = {tax, sv};
    f.blocks = {net, authorities};
    return f;
}

TEST(SepaTransferTest, AWrittenFileIsValidAgainstThePublishedSchemaAndABrokenOneIsNot) {
    const TransferFile f = SmallFile();
    EXPECT_EQ(f.ControlSum(), 234567 + 200000 + 99);
    const QByteArray bytes = WritePain001(f);
    EXPECT_EQ(payments_test::SchemaErrors(bytes), "");
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(bytes.contains("<CtrlSum>4346.66</CtrlSum>"));
    EXPECT_TRUE(bytes.contains("<InstdAmt Ccy=\"EUR\">0.99</InstdAmt>"));
    EXPECT_TRUE(bytes.contains("<Cd>SCOR</Cd>"));

    // The validator is a real one: what the schema forbids fails.
    const struct {
        const char* what;
        const char* from;
        const char* to;
    } broken[] = {
        {"a second charge bearer", "<ChrgBr>SLEV</ChrgBr>", "<ChrgBr>SHAR</ChrgBr>"},
        {"three decimals", "<InstdAmt Ccy=\"EUR\">0.99</InstdAmt>", "<InstdAmt Ccy=\"EUR\">0.999</InstdAmt>"},
        {"a zero amount", "<InstdAmt Ccy=\"EUR\">0.99</InstdAmt>", "<InstdAmt Ccy=\"EUR\">0.00</InstdAmt>"},
        {"a lower-case country", "<Ctry>AT</Ctry>", "<Ctry>at</Ctry>"},
        {"another reference type", "<Cd>SCOR</Cd>", "<Cd>RADM</Cd>"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.what);
        QByteArray changed = bytes;
        changed.replace(b.from, b.to);
        ASSERT_NE(changed, bytes);
        EXPECT_NE(payments_test::SchemaErrors(changed), "");
    }
}

TEST(SepaTransferTest, ABlockWithoutTransfersIsLeftOut) {
    TransferFile f = SmallFile();
    f.blocks[1].transfers.clear();
    const QByteArray bytes = WritePain001(f);
    EXPECT_EQ(payments_test::SchemaErrors(bytes), "");
    EXPECT_EQ(bytes.count("<PmtInf>"), 1);
    EXPECT_TRUE(bytes.contains("<NbOfTxs>1</NbOfTxs>"));
}

// What cannot be paid is named with its owner and reason, one line each, and everything else is
// still paid: a month of two employees and every authority, with one thing missing at a time.
TEST(TransferPlanTest, EachPersonAndAuthorityThatCannotBePaidIsNamedAndTheRestPaid) {
    auto [base, client, accounts, employees] = PayableJune();
    struct Case {
        const char* name;
        std::function<void(PaymentMonth&, ClientData&, ClientAccounts&, std::map<std::int32_t, EmployeeAccount>&)> take;
        std::string owner, reason;
    };
    using Month = PaymentMonth;
    using Accounts = std::map<std::int32_t, EmployeeAccount>;
    const std::string noAccount = "kein Empfängerkonto (IBAN) hinterlegt, ";
    const Case cases[] = {
        {"an employee without an IBAN", [](Month&, ClientData&, ClientAccounts&, Accounts& e) { e.erase(2); },
         "Bauer Karl", "keine IBAN hinterlegt"},
        {"an employee with a wrong IBAN",
         [](Month&, ClientData&, ClientAccounts&, Accounts& e) { e[2].iban = "DE89370400440532013001"; }, "Bauer Karl",
         "die IBAN ist ungültig"},
        {"a net pay below 0", [](Month& m, ClientData&, ClientAccounts&, Accounts&) { m.employees[1].netCents = -500; },
         "Bauer Karl", "Auszahlungsbetrag -5,00 EUR: nichts zu überweisen"},
        {"a refund that leaves 0",
         [](Month& m, ClientData&, ClientAccounts&, Accounts&) { m.employees[1].recalcCents = -180000; }, "Bauer Karl",
         "Auszahlungsbetrag 0,00 EUR: nichts zu überweisen"},
        {"the tax office without an account",
         [](Month&, ClientData&, ClientAccounts& a, Accounts&) { Of(a, AccountRole::Finanzamt) = {}; }, "Finanzamt",
         noAccount + "610,00 EUR"},
        {"the tax office without the tax number",
         [](Month&, ClientData& c, ClientAccounts&, Accounts&) { c.steuernummer = 0; }, "Finanzamt",
         "Finanzamts- und Steuernummer fehlen, 610,00 EUR"},
        {"the health insurer without an account",
         [](Month&, ClientData&, ClientAccounts& a, Accounts&) { Of(a, AccountRole::Krankenkasse).iban = ""; },
         "Krankenkasse", noAccount + "900,00 EUR"},
        {"the health insurer without the contribution account",
         [](Month&, ClientData& c, ClientAccounts&, Accounts&) { c.contributionAccount = ""; }, "Krankenkasse",
         "keine Beitragskontonummer (Kontonummer) hinterlegt, 900,00 EUR"},
        {"the municipality with a wrong IBAN",
         [](Month&, ClientData&, ClientAccounts& a, Accounts&) { Of(a, AccountRole::Gemeinde).iban = "DE89370400440532013001"; },
         "Gemeinde", noAccount + "70,00 EUR"},
        {"Vienna's levy without an account",
         [](Month&, ClientData&, ClientAccounts& a, Accounts&) { Of(a, AccountRole::Dienstgeberabgabe) = {}; },
         "Dienstgeberabgabe Wien", noAccount + "2,00 EUR"},
        // From a client file made elsewhere: what the bank would refuse the whole file for.
        {"an employee with a malformed BIC", [](Month&, ClientData&, ClientAccounts&, Accounts& e) { e[2].bic = "ZZ"; },
         "Bauer Karl", "der BIC ist ungültig"},
        {"a net pay above the largest transfer",
         [](Month& m, ClientData&, ClientAccounts&, Accounts&) { m.employees[1].netCents = 100'000'000'000; }, "Bauer Karl",
         "Auszahlungsbetrag 1.000.000.000,00 EUR: mehr als eine Überweisung tragen kann (999.999.999,99 EUR)"},
        {"an infinite net pay",
         [](Month& m, ClientData&, ClientAccounts&, Accounts&) {
             m.employees[1].netCents = Money::FromAmount(std::numeric_limits<double>::infinity()).Cents();
         },
         "Bauer Karl", "Auszahlungsbetrag 90.000.000.000.000,00 EUR: mehr als eine Überweisung tragen kann (999.999.999,99 EUR)"},
        {"a net pay the client file holds as no number",
         [](Month& m, ClientData&, ClientAccounts&, Accounts&) {
             m.employees[1].netCents = Money::FromAmount(std::numeric_limits<double>::quiet_NaN()).Cents();
         },
         "Bauer Karl", "Auszahlungsbetrag 0,00 EUR: nichts zu überweisen"},
        {"a name in Chinese letters", [](Month& m, ClientData&, ClientAccounts&, Accounts&) { m.employees[1].name = "李小龍"; },
         "李小龍", "der Name enthält keinen Buchstaben des SEPA-Zeichensatzes"},
        {"a name of punctuation only", [](Month& m, ClientData&, ClientAccounts&, Accounts&) { m.employees[1].name = "..."; },
         "...", "der Name enthält keinen Buchstaben des SEPA-Zeichensatzes"},
        {"an account holder of emoji only", [](Month&, ClientData&, ClientAccounts&, Accounts& e) { e[2].holder = "😀 🎉"; },
         "Bauer Karl", "der Name enthält keinen Buchstaben des SEPA-Zeichensatzes"},
        {"the municipality with a malformed BIC",
         [](Month&, ClientData&, ClientAccounts& a, Accounts&) { Of(a, AccountRole::Gemeinde).bic = "ZZ"; }, "Gemeinde",
         "der BIC des Empfängerkontos ist ungültig, 70,00 EUR"},
        {"the health insurer named in emoji",
         [](Month&, ClientData&, ClientAccounts& a, Accounts&) { Of(a, AccountRole::Krankenkasse).name = "😀"; },
         "Krankenkasse", "der Name enthält keinen Buchstaben des SEPA-Zeichensatzes, 900,00 EUR"},
        {"the tax office owed more than a transfer carries",
         [](Month& m, ClientData&, ClientAccounts&, Accounts&) { m.authorities.lst = 99'999'999'999; }, "Finanzamt",
         "Betrag 1.000.000.109,99 EUR: mehr als eine Überweisung tragen kann (999.999.999,99 EUR)"},
    };
    const QDateTime created(QDate(2026, 7, 9), QTime(10, 15));
    const int all = PlanTransfers(base, client, accounts, employees, QDate(2026, 7, 10), created, 0).file.Transactions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentMonth m = base;
        ClientData cd = client;
        ClientAccounts a = accounts;
        std::map<std::int32_t, EmployeeAccount> e = employees;
        c.take(m, cd, a, e);
        const TransferPlan plan = PlanTransfers(m, cd, a, e, QDate(2026, 7, 10), created, 0);
        ASSERT_EQ(plan.unpayable.size(), 1u);
        EXPECT_EQ(plan.unpayable[0].owner, c.owner);
        EXPECT_EQ(plan.unpayable[0].reason, c.reason);
        EXPECT_EQ(plan.file.Transactions(), all - 1) << "the rest is paid";
        EXPECT_EQ(payments_test::SchemaErrors(WritePain001(plan.file)), "");
    }
}

// The paying account and the client's name go through the checks every payee goes through: a
// paying account the bank would refuse leaves nothing to pay, and says why.
TEST(TransferPlanTest, APayingAccountTheBankWouldRefusePaysNothingAndIsNamed) {
    auto [month, client, accounts, employees] = PayableJune();
    struct Case {
        const char* name;
        std::function<void(ClientData&, ClientAccounts&)> take;
        const char* reason;
    };
    const Case cases[] = {
        {"a malformed BIC", [](ClientData&, ClientAccounts& a) { Of(a, AccountRole::Auftraggeber).bic = "ZZ"; },
         "der BIC des Auftraggeberkontos ist ungültig"},
        {"a holder's name in Chinese letters",
         [](ClientData&, ClientAccounts& a) { Of(a, AccountRole::Auftraggeber).name = "莫泽建筑"; },
         "der Name enthält keinen Buchstaben des SEPA-Zeichensatzes"},
        {"no holder and the client named in emoji",
         [](ClientData& c, ClientAccounts& a) {
             Of(a, AccountRole::Auftraggeber).name.clear();
             c.name = "🏗️";
         },
         "der Name enthält keinen Buchstaben des SEPA-Zeichensatzes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientData cd = client;
        ClientAccounts a = accounts;
        c.take(cd, a);
        const TransferPlan plan =
            PlanTransfers(month, cd, a, employees, QDate(2026, 7, 10), QDateTime(QDate(2026, 7, 9), QTime(10, 15)), 0);
        ASSERT_FALSE(plan.unpayable.empty());
        EXPECT_EQ(plan.unpayable[0].owner, "Dienstgeber " + cd.name);
        EXPECT_EQ(plan.unpayable[0].reason, c.reason);
        EXPECT_EQ(plan.file.Transactions(), 0);
    }
}

// A client file made elsewhere or typed oddly: every account is written in its checked form (no
// small letters, no spaces), every BIC the bank takes, every name in Latin letters, every address
// cut to the schema's lengths with its country's ISO code; the tax office's BIC is its own
// whatever its account holds.
TEST(TransferPlanTest, EveryAccountNameAndAddressIsWrittenAsTheBankTakesIt) {
    auto [month, client, accounts, employees] = PayableJune();
    const std::string longStreet = "Erzherzog-Johann-Strasse-am-Rande-der-Altstadt-zwischen-Dom-und-Fluss-gelegen 12a";
    ASSERT_GT(longStreet.size(), 70u);
    month.employees[0] = {1, "Jens Ørsted", longStreet, "6020", "Vaduz", "FL", 250000, 0, ""};
    month.employees[1] = {2, "Живко Щерев", "Ulica 7", "1000", "Ljubljana", "slo", 180000, 0, ""};
    employees[1] = {1, "at61 1904 3002 3457 3201", "bkau atww xxx", ""};
    employees[2] = {2, "rs35 2600 0560 1001 6113 79", "", ""};
    Of(accounts, AccountRole::Auftraggeber) = {"Moser Bau GmbH", "at61 1904 3002 3457 3201", "rzooat2l"};
    Of(accounts, AccountRole::Finanzamt).bic = "ZZ";
    Of(accounts, AccountRole::Gemeinde).iban = "de89 3704 0044 0532 0130 00";
    client.street = std::string(100, 'x') + " 5";
    const TransferPlan plan =
        PlanTransfers(month, client, accounts, employees, QDate(2026, 7, 10), QDateTime(QDate(2026, 7, 9), QTime(10, 15)), 0);
    EXPECT_TRUE(plan.unpayable.empty()) << plan.unpayable.front().owner << ": " << plan.unpayable.front().reason;
    const QByteArray bytes = WritePain001(plan.file);
    EXPECT_EQ(payments_test::SchemaErrors(bytes), "");
    EXPECT_FALSE(bytes.contains("at61")) << "an IBAN as typed";
    EXPECT_EQ(bytes.count("<IBAN>AT611904300234573201</IBAN>"), 3) << "the paying account in both blocks, and Ørsted's";
    EXPECT_TRUE(bytes.contains("<IBAN>RS35260005601001611379</IBAN>"));
    EXPECT_TRUE(bytes.contains("<IBAN>DE89370400440532013000</IBAN>"));
    EXPECT_TRUE(bytes.contains("<BICFI>BKAUATWWXXX</BICFI>"));
    EXPECT_TRUE(bytes.contains("<BICFI>RZOOAT2L</BICFI>"));
    EXPECT_TRUE(bytes.contains("<BICFI>BUNDATWW</BICFI>"));
    EXPECT_FALSE(bytes.contains("<BICFI>ZZ</BICFI>"));
    EXPECT_TRUE(bytes.contains("<Nm>Jens Oersted</Nm>"));
    EXPECT_TRUE(bytes.contains("<Nm>Zhivko Shterev</Nm>"));
    EXPECT_TRUE(bytes.contains("<StrtNm>" + longStreet.substr(0, 70) + "</StrtNm>"));
    EXPECT_TRUE(bytes.contains("<BldgNb>12a</BldgNb>"));
    EXPECT_TRUE(bytes.contains("<StrtNm>" + std::string(70, 'x') + "</StrtNm>"));
    EXPECT_TRUE(bytes.contains("<Ctry>LI</Ctry>"));
    EXPECT_TRUE(bytes.contains("<Ctry>SI</Ctry>"));
}

// The employee table's nation is the sign of the country as Austrian clerks write it; the file
// writes the country's ISO code, and a sign of no country with such a code gives no address.
TEST(CountryCodesTest, EachNationIsWrittenAsItsIsoCodeAndAnUnknownOneAsNone) {
    const struct {
        const char* nation;
        const char* iso;
    } cases[] = {
        {"", "AT"},     {"A", "AT"},    {"Ö", "AT"},    {"Österreich", "AT"}, {"AT", "AT"},  {"D", "DE"},   {"d", "DE"},
        {" D ", "DE"},  {"FL", "LI"},   {"CH", "CH"},   {"I", "IT"},          {"H", "HU"},   {"SLO", "SI"}, {"HR", "HR"},
        {"E", "ES"},    {"P", "PT"},    {"N", "NO"},    {"S", "SE"},          {"FIN", "FI"}, {"IRL", "IE"}, {"GB", "GB"},
        {"UK", "GB"},   {"GBZ", "GI"},  {"RSM", "SM"},  {"V", "VA"},          {"AND", "AD"}, {"M", "MT"},   {"EST", "EE"},
        {"AL", "AL"},   {"MNE", "ME"},  {"NMK", "MK"},  {"MK", "MK"},         {"MD", "MD"},  {"SRB", "RS"}, {"BIH", "BA"},
        {"TR", "TR"},   {"UA", "UA"},   {"RUS", "RU"},  {"USA", "US"},        {"SYR", "SY"}, {"AFG", "AF"}, {"IRQ", "IQ"},
        {"DE", "DE"},   {"IT", "IT"},   {"SI", "SI"},   {"RS", "RS"},         {"ME", "ME"},
        // No ISO country: Kosovo's sign, a state that is gone, a made-up code, a country's name.
        {"RKS", ""},    {"YU", ""},     {"XY", ""},     {"QQQ", ""},          {"Deutschland", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nation);
        EXPECT_EQ(IsoCountryOfNation(c.nation), c.iso);
    }
}

// Two clients' files made in the same second, as two clerks of one office make them for the same
// bank: each file's message and block ids are its own, and within the schema's 35 characters
// whatever the numbers.
TEST(TransferPlanTest, TwoClientsFilesOfTheSameSecondHaveIdsOfTheirOwn) {
    auto [month, client, accounts, employees] = PayableJune();
    const QDateTime created(QDate(2026, 7, 9), QTime(10, 15));
    const auto plan = [&](int number, std::int64_t fileNumber) {
        ClientData c = client;
        c.number = number;
        return PlanTransfers(month, c, accounts, employees, QDate(2026, 7, 10), created, fileNumber);
    };
    std::set<std::string> ids;
    const struct {
        int client;
        std::int64_t fileNumber;
    } cases[] = {{1, 0}, {2, 0}, {12, 0}, {1, 20}, {120, 1}, {INT_MAX, 0}, {INT_MAX, 999'999'999'999}, {1, INT64_MAX - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.client) + " " + std::to_string(c.fileNumber));
        const TransferPlan p = plan(c.client, c.fileNumber);
        EXPECT_TRUE(ids.insert(p.file.messageId).second) << p.file.messageId;
        for (const PaymentBlock& b : p.file.blocks) {
            EXPECT_TRUE(ids.insert(b.id).second) << b.id;
            EXPECT_LE(b.id.size(), 35u) << b.id;
            for (const Transfer& t : b.transfers) EXPECT_LE(t.endToEndId.size(), 35u) << t.endToEndId;
        }
        EXPECT_EQ(payments_test::SchemaErrors(WritePain001(p.file)), "");
    }
}

}  // namespace
