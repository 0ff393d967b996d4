// A sweep over what clerks type and client files made elsewhere hold: names in every script,
// streets of every length, amounts of every size, an account of every country of the SEPA area,
// BICs as typed. Every file planned from them is one the bank takes (valid against the published
// schema, every text in the SEPA set), pays every payee it pays to the cent, and names every payee
// it does not pay.

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "payroll_app/payments/PaymentMonth.h"
#include "payroll_app/payments/SepaSchema.h"
#include "payroll_app/payments/SepaText.h"
#include "payroll_app/payments/SepaTransfer.h"
#include "payroll_app/payments/tests/SchemaValidation.h"
#include "shared/Iban.h"
#include "shared/Money.h"

using namespace payments;

namespace {

// A name as typed, and whether a bank file can carry it (it has a letter the SEPA set writes).
struct Name {
    const char* typed;
    bool payable;
};
const Name kNames[] = {
    // Latin, the Nordic letters without a base letter among them.
    {"Huber Maria", true},
    {"Jens Ørsted", true},
    {"ÆSA ÞÓRSDÓTTIR", true},
    {"Guðrún Ðór", true},
    {"Łukasz Żółć", true},
    {"Çağla Şahin İnce", true},
    {"Nguyễn Văn Đức", true},
    {"O’Brien-Smith", true},
    {"Müller & Söhne", true},
    {"Zoë Ångström", true},
    {"Hu\u200Bber\u00AD Eva", true},
    // Greek, Cyrillic.
    {"Γιώργος Καραγιάννης", true},
    {"ἈΡΙΣΤΟΤΈΛΗΣ", true},
    {"Живко Щерев", true},
    {"Сергей Крылов", true},
    {"Їжак Євген", true},
    {"Ђорђе Љиљана", true},
    // Mixed with letters the set has.
    {"Kim 李 Min", true},
    {"😀 Anna", true},
    {"Ali علي", true},
    // No letter of the set: Chinese, Japanese, Korean, Arabic, Hebrew, emoji, punctuation only,
    // nothing visible.
    {"李小龍", false},
    {"山田太郎", false},
    {"김민수", false},
    {"علي", false},
    {"דוד", false},
    {"😀", false},
    {"👩\u200D👩\u200D👧", false},
    {"!!!", false},
    {"...", false},
    {"&", false},
    {"()-/", false},
    {"", false},
    {"   ", false},
    {"\t\n", false},
    {"\u0301\u0301", false},
};

struct Bic {
    const char* typed;
    bool payable;
};
const Bic kBics[] = {{"", true},          {"BKAUATWWXXX", true}, {"bkauatww", true}, {"RZOO AT2L", true},
                     {"ZZ", false},       {"BKAUATW", false},    {"1234ATWW", false}, {"BKAU-ATWW", false}};

const char* const kNations[] = {"A", "D", "d", "FL", "SLO", "SRB", "MNE", "NMK", "AL", "MD", "", "XY", "RKS", "GB", "CH"};

constexpr std::int64_t kLargest = 99'999'999'999;

// Amounts of every size: at and around each power of ten, the largest a transfer carries and
// beyond, nothing, a refund, and an infinite one as the client file reads it.
std::vector<std::int64_t> Amounts() {
    std::vector<std::int64_t> amounts = {kLargest, kLargest + 1, kLargest - 1, 0, -1, -50000,
                                         Money::FromAmount(std::numeric_limits<double>::infinity()).Cents()};
    for (std::int64_t power = 1; power <= 100'000'000'000; power *= 10) {
        for (std::int64_t a : {power - 1, power, power + 7, power * 3 + 41}) {
            if (a != 0) amounts.push_back(a);
        }
    }
    return amounts;
}

// A valid IBAN of the country: digits for its domestic part, its check digits formed here.
std::string IbanOf(const std::string& country, int length, std::uint64_t seed) {
    std::string bban;
    while (static_cast<int>(bban.size()) < length - 4) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        bban.push_back(static_cast<char>('0' + (seed >> 33) % 10));
    }
    int rest = 0;
    for (char c : bban + country + "00") {
        const int value = c >= 'A' ? c - 'A' + 10 : c - '0';
        rest = value >= 10 ? (rest * 100 + value) % 97 : (rest * 10 + value) % 97;
    }
    const int check = 98 - rest;
    return country + (check < 10 ? "0" : "") + std::to_string(check) + bban;
}

// Every country of the SEPA area's IBAN table.
std::vector<std::string> IbanCountries() {
    std::vector<std::string> countries;
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) {
            const std::string code{a, b};
            if (IbanLength(code) > 0) countries.push_back(code);
        }
    }
    return countries;
}

// A street of the length: words and umlauts, a Cyrillic one now and then, a number mostly.
std::string StreetOf(int length, int i) {
    const std::string word = i % 5 == 0 ? "Улица " : (i % 3 == 0 ? "Hauptstraße-" : "Weg ");
    std::string street;
    while (static_cast<int>(QString::fromStdString(street).size()) < length) street += word;
    street = QString::fromStdString(street).left(length).toStdString();
    if (i % 4 != 0 && length > 4) street = QString::fromStdString(street).left(length - 4).toStdString() + " " + std::to_string(i % 1000);
    return street;
}

// The file as a bank reads it back: each transfer's amount by its end-to-end id, the control sums
// and every text.
struct Read {
    std::map<std::string, long long> cents;
    std::vector<long long> blockSums, blockTotals;
    long long fileSum = -1;
    std::vector<std::string> texts;
    bool wellFormed = true;
};

using payments_test::CentsOf;

Read ReadBack(const QByteArray& bytes) {
    Read read;
    QXmlStreamReader x(bytes);
    QStringList path;
    std::string endToEnd;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            path << x.name().toString();
            if (path.last() == "PmtInf") {
                read.blockSums.push_back(0);
                read.blockTotals.push_back(-1);
            }
        } else if (x.isEndElement()) {
            path.removeLast();
        } else if (x.isCharacters() && !x.isWhitespace()) {
            const QString p = path.join('/');
            const QString t = x.text().toString();
            read.texts.push_back(t.toStdString());
            if (p.endsWith("GrpHdr/CtrlSum")) read.fileSum = CentsOf(t);
            if (p.endsWith("PmtInf/CtrlSum")) read.blockTotals.back() = CentsOf(t);
            if (p.endsWith("EndToEndId")) endToEnd = t.toStdString();
            if (p.endsWith("InstdAmt")) {
                read.cents[endToEnd] = CentsOf(t);
                read.blockSums.back() += CentsOf(t);
            }
        }
    }
    read.wellFormed = !x.hasError();
    return read;
}

TEST(TransferSweepTest, EveryFileIsOneTheBankTakesEveryAmountExactAndEveryPayeeLeftOutNamed) {
    const std::vector<std::int64_t> amounts = Amounts();
    const std::vector<std::string> countries = IbanCountries();
    for (const char* joined : {"AL", "ME", "MD", "MK", "RS"}) {
        ASSERT_NE(std::find(countries.begin(), countries.end(), joined), countries.end()) << joined;
    }
    constexpr int kFiles = 4;
    constexpr int kPerFile = 300;
    const int names = static_cast<int>(std::size(kNames));
    const int bics = static_cast<int>(std::size(kBics));
    std::set<std::string> countriesPaid;
    for (int f = 0; f < kFiles; ++f) {
        SCOPED_TRACE("file " + std::to_string(f));
        PaymentMonth month;
        month.year = 2026;
        month.month = 6;
        AuthorityAmounts& owed = month.authorities;
        owed.lst = f == 3 ? kLargest + 1 : 50000;
        owed.db = 10000;
        owed.dz = 1000;
        owed.health = 90000 + f;
        owed.komm = f == 1 ? 0 : 7000;
        owed.ubahn = 200;
        owed.ubahnLiable = true;
        std::map<std::int32_t, EmployeeAccount> accounts;
        std::map<std::int32_t, bool> payable;
        std::map<std::string, std::int32_t> byOwner;
        for (int k = 0; k < kPerFile; ++k) {
            const int i = f * kPerFile + k;
            const auto id = static_cast<std::int32_t>(1000 + i);
            const Name& name = kNames[i % names];
            const Bic& bic = kBics[(i * 3) % bics];
            const std::int64_t cents = amounts[static_cast<std::size_t>(i * 7) % amounts.size()];
            const std::string& country = countries[static_cast<std::size_t>(i) % countries.size()];
            std::string iban = IbanOf(country, IbanLength(country), static_cast<std::uint64_t>(i));
            if (i % 4 == 1) iban = QString::fromStdString(IbanInGroups(iban)).toLower().toStdString();
            EmployeePay e;
            e.adrId = id;
            // The number keeps the owners apart; it is no letter, so a name stays as payable as it was.
            e.name = std::string(name.typed) + (std::string(name.typed).empty() ? "" : " " + std::to_string(i));
            if (i % 9 == 0 && name.payable) e.name += std::string(150, 'x');
            e.street = StreetOf(1 + (i * 13) % 200, i);
            e.postcode = i % 6 == 0 ? std::string(20, '9') : "6020";
            e.town = i % 7 == 0 ? std::string("Санкт-Петербург") + std::string(30, 'a') : "Innsbruck";
            e.nation = kNations[static_cast<std::size_t>(i) % std::size(kNations)];
            e.netCents = i % 10 == 0 && cents > 100 ? cents - 100 : cents;
            e.recalcCents = i % 10 == 0 && cents > 100 ? 100 : 0;
            month.employees.push_back(e);
            // Now and then the account's holder, whose name the file then carries.
            const bool holder = i % 11 == 0;
            accounts[id] = {id, iban, bic.typed, holder ? "Kontoinhaberin Ørsted" : ""};
            payable[id] = (holder || name.payable) && bic.payable && cents >= 1 && cents <= kLargest;
            byOwner[e.name.empty() ? "Dienstnehmer " + std::to_string(id) : e.name] = id;
            if (payable[id]) countriesPaid.insert(country);
        }
        ClientData client;
        client.number = f + 1;
        client.name = f == 2 ? "Κατασκευές Μόζερ ΑΕ" : "Moser Bau GmbH";
        client.street = StreetOf(1 + f * 60, f);
        client.postcode = "6020";
        client.town = "Innsbruck";
        client.finanzamtnummer = 81;
        client.steuernummer = 1234567;
        client.contributionAccount = "1234567";
        ClientAccounts own;
        const std::string& ownCountry = countries[static_cast<std::size_t>(f * 11) % countries.size()];
        std::string ownIban = IbanOf(ownCountry, IbanLength(ownCountry), 99 + static_cast<std::uint64_t>(f));
        if (f % 2 == 0) ownIban = QString::fromStdString(IbanInGroups(ownIban)).toLower().toStdString();
        Of(own, AccountRole::Auftraggeber) = {f == 1 ? "Строителство Мозер ООД" : "", ownIban, f == 2 ? "rzooat2l" : ""};
        Of(own, AccountRole::Finanzamt) = {"Finanzamt Österreich", "AT310100000005544815", "ZZ"};
        Of(own, AccountRole::Krankenkasse) = {f == 2 ? "😀" : "Österreichische Gesundheitskasse", "AT880100000005504116", ""};
        Of(own, AccountRole::Gemeinde) = {"Община Мозер", IbanOf("RS", 22, 77), f == 3 ? "ZZ" : ""};
        Of(own, AccountRole::Dienstgeberabgabe) = {"Magistrat der Stadt Wien", IbanOf("ME", 22, 78), ""};

        const TransferPlan plan = PlanTransfers(month, client, own, accounts, QDate(2026, 7, 10),
                                                QDateTime(QDate(2026, 7, 9), QTime(10, 15)), f);
        const QByteArray bytes = WritePain001(plan.file);
        ASSERT_TRUE(plan.Payable());
        ASSERT_EQ(payments_test::SchemaErrors(bytes), "");
        EXPECT_EQ(FirstSchemaError(bytes, payments_test::SchemaFile()), "");
        const Read read = ReadBack(bytes);
        ASSERT_TRUE(read.wellFormed);
        for (const std::string& text : read.texts) EXPECT_TRUE(IsSepaText(text)) << text;

        // Every employee is paid his amount to the cent, or named with the reason; never both.
        std::map<std::int32_t, int> named;
        for (const Unpayable& u : plan.unpayable) {
            EXPECT_FALSE(u.reason.empty()) << u.owner;
            if (const auto found = byOwner.find(u.owner); found != byOwner.end()) ++named[found->second];
        }
        ASSERT_EQ(plan.file.blocks.size(), 2u);
        ASSERT_EQ(plan.payees[0].size(), plan.file.blocks[0].transfers.size());
        std::map<std::int32_t, int> paid;
        for (std::size_t t = 0; t < plan.payees[0].size(); ++t) {
            const std::int32_t id = plan.payees[0][t];
            ++paid[id];
            const EmployeePay& e = month.employees[static_cast<std::size_t>(id - 1000 - f * kPerFile)];
            const Transfer& transfer = plan.file.blocks[0].transfers[t];
            EXPECT_EQ(transfer.cents, e.netCents + e.recalcCents) << e.name;
            ASSERT_EQ(read.cents.count(transfer.endToEndId), 1u) << transfer.endToEndId;
            EXPECT_EQ(read.cents.at(transfer.endToEndId), e.netCents + e.recalcCents) << e.name;
        }
        for (const EmployeePay& e : month.employees) {
            SCOPED_TRACE(e.name);
            EXPECT_EQ(paid[e.adrId] + named[e.adrId], 1);
            EXPECT_EQ(paid[e.adrId], payable.at(e.adrId) ? 1 : 0);
        }
        // Every authority likewise.
        std::set<std::string> authorities;
        for (const Unpayable& u : plan.unpayable) {
            if (!byOwner.count(u.owner)) authorities.insert(u.owner);
        }
        EXPECT_EQ(authorities.size() + plan.file.blocks[1].transfers.size(), 4u) << ::testing::PrintToString(authorities);
        // The control sums are the sums of what is paid.
        ASSERT_EQ(read.blockSums.size(), read.blockTotals.size());
        long long all = 0;
        for (std::size_t b = 0; b < read.blockSums.size(); ++b) {
            EXPECT_EQ(read.blockTotals[b], read.blockSums[b]);
            all += read.blockSums[b];
        }
        EXPECT_EQ(read.fileSum, all);
        EXPECT_EQ(read.fileSum, plan.file.ControlSum());
    }
    EXPECT_EQ(countriesPaid.size(), countries.size()) << "an account of every country paid";
}

}  // namespace
