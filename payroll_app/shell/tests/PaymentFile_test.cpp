// The transfer file of a month of 2026 with 50 employees, for a Vienna and a Tyrol client: valid
// against the published schema, every net pay the stored month's amount paid out, the control sums
// exact, and each authority paid what its list shows.

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "payroll_app/core/CIniFile.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/payments/PaymentMonth.h"
#include "payroll_app/payments/SepaTransfer.h"
#include "payroll_app/payments/TargetCalendar.h"
#include "payroll_app/payments/tests/SchemaValidation.h"
#include "payroll_app/reports/CDgaListeView.h"
#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"
#include "payroll_app/reports/CSVBeitragsnachweisView.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/DatabaseError.h"
#include "platform/ui/Clock.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhenDialogShown.h"

#include <QCheckBox>
#include <QPushButton>

using namespace payments;
using platform::ui::testing::WhenDialogShown;

namespace {

// The file as a bank reads it back: each block with its transactions; amounts in cents.
struct ReadTransfer {
    std::string endToEndId, name, iban, bic, purpose, remittance, reference;
    long long cents = -1;
};
struct ReadBlock {
    std::string id;
    long long controlSum = -1;
    int count = -1;
    std::vector<ReadTransfer> transfers;
};
struct ReadFile {
    long long controlSum = -1;
    int count = -1;
    std::vector<ReadBlock> blocks;
};

using payments_test::CentsOf;

ReadFile Parse(const QByteArray& bytes) {
    ReadFile file;
    QXmlStreamReader x(bytes);
    QStringList path;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            path << x.name().toString();
            const QString p = path.join('/');
            if (p.endsWith("PmtInf")) file.blocks.emplace_back();
            if (p.endsWith("CdtTrfTxInf")) file.blocks.back().transfers.emplace_back();
        } else if (x.isEndElement()) {
            path.removeLast();
        } else if (x.isCharacters() && !x.isWhitespace()) {
            const QString p = path.join('/');
            const std::string t = x.text().toString().toStdString();
            const auto ends = [&p](const char* tail) { return p.endsWith(QString::fromUtf8(tail)); };
            if (ends("GrpHdr/CtrlSum")) file.controlSum = CentsOf(x.text().toString());
            else if (ends("GrpHdr/NbOfTxs")) file.count = std::stoi(t);
            else if (ends("PmtInf/PmtInfId")) file.blocks.back().id = t;
            else if (ends("PmtInf/CtrlSum")) file.blocks.back().controlSum = CentsOf(x.text().toString());
            else if (ends("PmtInf/NbOfTxs")) file.blocks.back().count = std::stoi(t);
            else if (p.contains("CdtTrfTxInf")) {
                ReadTransfer& r = file.blocks.back().transfers.back();
                if (ends("EndToEndId")) r.endToEndId = t;
                else if (ends("InstdAmt")) r.cents = CentsOf(x.text().toString());
                else if (ends("Cdtr/Nm")) r.name = t;
                else if (ends("CdtrAcct/Id/IBAN")) r.iban = t;
                else if (ends("CdtrAgt/FinInstnId/BICFI")) r.bic = t;
                else if (ends("Purp/Cd")) r.purpose = t;
                else if (ends("RmtInf/Ustrd")) r.remittance = t;
                else if (ends("CdtrRefInf/Ref")) r.reference = t;
            }
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return file;
}

// An Austrian IBAN of bank 12000 and the account number, its check digits formed here.
std::string AustrianIban(long long account) {
    std::string bban = "12000" + std::string(11 - std::to_string(account).size(), '0') + std::to_string(account);
    // AT = 10 29, check digits 00 at the end.
    const std::string number = bban + "102900";
    int rest = 0;
    for (char c : number) rest = (rest * 10 + (c - '0')) % 97;
    const int check = 98 - rest;
    return std::string("AT") + (check < 10 ? "0" : "") + std::to_string(check) + bban;
}

struct Region {
    const char* name;
    int bundesland;
    bool vienna;
};

class PaymentFileTest : public EmployerContributionTest, public ::testing::WithParamInterface<Region> {
protected:
    void SetUp() override {
        EmployerContributionTest::SetUp();
        g_IniFile.m_nBundesland = GetParam().bundesland;
        ChoosePeriod(6, 2026);
    }
    platform::dao::Database& Db() { return g_Db.GetDatabase(); }
};

TEST_P(PaymentFileTest, TheMonthsFileIsValidPaysEveryStoredAmountAndEachAuthorityItsListsTotal) {
    // Names as clerks type and paste them.
    std::vector<std::string> names = {"Müller Jürgen", "Groß Anna", "O'Brien Seán", "Hu\u200Bber Eva"};
    const char* const surnames[] = {"Bauer", "Wagner", "Pichler", "Steiner", "Moser", "Mayer", "Hofer", "Leitner",
                                    "Berger", "Fuchs", "Eder",   "Fischer", "Schmid", "Winkler", "Weber", "Schwarz"};
    for (int i = 0; names.size() < 50; ++i) names.push_back(std::string(surnames[i % 16]) + " " + std::to_string(i));
    std::map<std::string, long> ids;
    std::map<long, long long> refund;  // the recalculation differences billed in June
    long specialId = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const long id = AddEmployee(names[i], [i](CAdrRs& a) {
            a.SozStellung = 2;
            a.Strasse = i % 3 == 0 ? "Maria-Theresien-Strasse " + std::to_string(i + 1) : "Am Anger";
            a.Plz = "6020";
            a.Ort = "Innsbruck";
        });
        ids[names[i]] = id;
        const StoreResult stored = StoreEmployeeAccount(
            Db(), std::nullopt, {static_cast<std::int32_t>(id), AustrianIban(100000 + static_cast<long long>(i)),
                                 i % 4 == 0 ? "BKAUATWWXXX" : "", i == 7 ? "Weiß & Söhne Treuhand" : ""});
        ASSERT_EQ(stored, StoreResult::Stored);
        const double pay = 1800 + static_cast<double>((i * 7919) % 420000) / 100;
        const bool vienna = GetParam().vienna;
        if (i == 10) specialId = id;
        Store(id, 2026, 6, pay, [vienna, i](CTarvCalc& c) {
            c.UBahn = vienna ? 1 : 0;  // the workplace in Vienna
            if (i == 10) {
                c.SZVarTab000 = 2345.67;
                c.SZFixTab00 = 4691.34;
            }
        });
    }
    // A refund of an earlier month's recalculation, billed in June.
    const long refunded = ids.at("Bauer 0");
    AddRecalculation(refunded, 2026, 6, [](CTarvCalc& c) {
        c.AufrollungNettoalt = 1000.00;
        c.AufrollungNettoneu = 1123.45;
    });
    refund[refunded] = 12345;

    ClientAccounts accounts;
    Of(accounts, AccountRole::Auftraggeber) = {"Moser Bau GmbH", "AT611904300234573201", "BKAUATWWXXX"};
    Of(accounts, AccountRole::Finanzamt) = {"Finanzamt Österreich", "AT310100000005544815", "BUNDATWW"};
    Of(accounts, AccountRole::Krankenkasse) = {"Österreichische Gesundheitskasse", AustrianIban(555), ""};
    Of(accounts, AccountRole::Gemeinde) = {GetParam().vienna ? "Stadt Wien" : "Stadtgemeinde Innsbruck",
                                           AustrianIban(777), ""};
    Of(accounts, AccountRole::Dienstgeberabgabe) = {"Magistrat der Stadt Wien MA 6", AustrianIban(888), ""};
    ASSERT_EQ(StoreClientAccounts(Db(), {}, accounts), StoreResult::Stored);
    ClientData client;
    client.name = "Moser Bau GmbH";
    client.street = "Ringstraße 5";
    client.postcode = "1010";
    client.town = "Wien";
    client.finanzamtnummer = 26;
    client.steuernummer = 9135729;
    client.contributionAccount = "1234567";

    CTarvCalc calc;
    CalculationRecords records = ProgramCalculationRecords();
    const PaymentMonth month = LoadPaymentMonth(records, calc, 2026, 6, {});
    const QDate execution = NextTargetBusinessDay(QDate(2026, 7, 9));
    const TransferPlan plan = PlanTransfers(month, client, ReadClientAccounts(Db()), ReadEmployeeAccounts(Db()),
                                            execution, QDateTime(QDate(2026, 7, 9), QTime(10, 15)), 0);
    EXPECT_TRUE(plan.unpayable.empty()) << plan.unpayable.front().owner << ": " << plan.unpayable.front().reason;
    const QByteArray bytes = WritePain001(plan.file);
    ASSERT_EQ(payments_test::SchemaErrors(bytes), "");
    const ReadFile file = Parse(bytes);
    ASSERT_EQ(file.blocks.size(), 2u);

    // The control sums are the exact sums of the lines.
    long long all = 0;
    int count = 0;
    for (const ReadBlock& b : file.blocks) {
        long long sum = 0;
        for (const ReadTransfer& t : b.transfers) sum += t.cents;
        EXPECT_EQ(b.controlSum, sum) << b.id;
        EXPECT_EQ(b.count, static_cast<int>(b.transfers.size())) << b.id;
        all += sum;
        count += static_cast<int>(b.transfers.size());
    }
    EXPECT_EQ(file.controlSum, all);
    EXPECT_EQ(file.count, count);

    // Every employee gets the stored month's net pay and the refund, with the month named.
    const ReadBlock& net = file.blocks[0];
    ASSERT_EQ(net.transfers.size(), names.size());
    std::map<std::string, const ReadTransfer*> byId;
    for (const ReadTransfer& t : net.transfers) byId[t.endToEndId] = &t;
    CErgRs& results = g_ErgRs;
    for (const auto& [name, id] : ids) {
        SCOPED_TRACE(name);
        const std::string e2e = "DN" + std::to_string(id) + "-2026-06";
        ASSERT_EQ(byId.count(e2e), 1u);
        const ReadTransfer& t = *byId.at(e2e);
        ASSERT_TRUE(results.FindPeriod(static_cast<std::int32_t>(id), 2026, 6, false));
        const long long stored = Cents(results.Nettobezug);
        EXPECT_GT(stored, 0);
        EXPECT_EQ(t.cents, stored + (refund.count(id) ? refund.at(id) : 0));
        EXPECT_EQ(t.remittance.rfind("Lohn/Gehalt 06/2026", 0), 0u) << t.remittance;
        EXPECT_EQ(t.remittance.find(" mit ") != std::string::npos, id == specialId) << t.remittance;
        EXPECT_EQ(t.iban, AustrianIban(100000 + static_cast<long long>(
                                               std::find(names.begin(), names.end(), name) - names.begin())));
    }
    EXPECT_EQ(byId.at("DN" + std::to_string(ids.at("Müller Jürgen")) + "-2026-06")->name, "Mueller Juergen");
    EXPECT_EQ(byId.at("DN" + std::to_string(ids.at("Groß Anna")) + "-2026-06")->name, "Gross Anna");
    EXPECT_EQ(byId.at("DN" + std::to_string(ids.at("O'Brien Seán")) + "-2026-06")->name, "O'Brien Sean");
    EXPECT_EQ(byId.at("DN" + std::to_string(ids.at("Hu\u200Bber Eva")) + "-2026-06")->name, "Huber Eva");
    EXPECT_EQ(byId.at("DN" + std::to_string(ids.at(names[7])) + "-2026-06")->name, "Weiss + Soehne Treuhand");
    // Whose texts changed is told once each; names typed in the set are not.
    const std::vector<std::string> told = {"Dienstgeber", "Groß Anna", "Hu\u200Bber Eva", "Müller Jürgen",
                                           "O'Brien Seán", names[7], "Finanzamt", "Krankenkasse"};
    std::vector<std::string> heard = plan.transliterated;
    std::sort(heard.begin(), heard.end());
    std::vector<std::string> expectedTold = told;
    std::sort(expectedTold.begin(), expectedTold.end());
    EXPECT_EQ(heard, expectedTold);

    // The authorities: what the employer-contribution list and the mBGM list show for June.
    CDgaListeView levies(g_Calc, ProgramCalculationRecords(), "Moser Bau GmbH");
    levies.resize(900, 700);
    levies.OnInitialUpdate();
    const TSpread& g = levies.grid();
    const int june = 5 + 4 * 5;
    ASSERT_EQ(g.value(1, june), "LSt");
    const long long lst = Cents(g, 3, june), db = Cents(g, 3, june + 1), dz = Cents(g, 3, june + 2);
    const long long komm = Cents(g, 5, june), ubahn = Cents(g, 5, june + 1);
    CSVBeitragsnachweisView sv(g_Calc, ProgramCalculationRecords(), {"Moser Bau GmbH", "", "1234567", "Wien", ""}, nullptr);
    sv.OnInitialUpdate();
    ASSERT_TRUE(sv.ShowsMbgm());
    const long long health = sv.MbgmLines().Total().Cents();
    EXPECT_GT(lst, 0);
    EXPECT_GT(db, 0);
    EXPECT_GT(dz, 0);
    EXPECT_GT(komm, 0);
    EXPECT_GT(health, 0);
    EXPECT_EQ(ubahn > 0, GetParam().vienna);

    const ReadBlock& authorities = file.blocks[1];
    ASSERT_EQ(authorities.transfers.size(), GetParam().vienna ? 4u : 3u);
    const ReadTransfer& tax = authorities.transfers[0];
    EXPECT_EQ(tax.cents, lst + db + dz);
    EXPECT_EQ(tax.endToEndId, "269135729");
    EXPECT_EQ(tax.purpose, "TAXS");
    EXPECT_EQ(tax.bic, "BUNDATWW");
    EXPECT_EQ(tax.remittance, "2606+" + std::to_string(lst) + "L+" + std::to_string(db) + "DB+" + std::to_string(dz) + "DZ");
    EXPECT_EQ(tax.name, "Finanzamt Oesterreich");
    const ReadTransfer& insurer = authorities.transfers[1];
    EXPECT_EQ(insurer.cents, health);
    EXPECT_EQ(insurer.reference, "110001234567");
    EXPECT_EQ(insurer.remittance, "");
    const ReadTransfer& municipality = authorities.transfers[2];
    EXPECT_EQ(municipality.cents, komm);
    EXPECT_EQ(municipality.remittance, "Kommunalsteuer 06/2026");
    if (GetParam().vienna) {
        EXPECT_EQ(authorities.transfers[3].cents, ubahn);
        EXPECT_EQ(authorities.transfers[3].iban, AustrianIban(888));
    }
    EXPECT_EQ(execution, QDate(2026, 7, 10));
}

INSTANTIATE_TEST_SUITE_P(Clients, PaymentFileTest,
                         ::testing::Values(Region{"Wien", 9, true}, Region{"Tirol", 2, false}),
                         [](const ::testing::TestParamInfo<Region>& info) { return std::string(info.param.name); });

// The month is read in one pass of a plain statement; a row that pass cannot take as the record
// set reads it goes through the record set. Every kind of row is paid as it was billed and each
// authority what its list (read through the record set) shows: a month without kept results and
// one without a result row computed from their inputs, one with damaged results named to the
// clerk once and computed, a number stored as text reported as the record set reports it, a whole
// number column holding a fraction read as the record set rounds it.
class PaymentMonthReadTest : public EmployerContributionTest {
protected:
    void SetUp() override {
        EmployerContributionTest::SetUp();
        ChoosePeriod(6, 2026);
    }
    void Execute(const std::string& sql) { g_Db.GetDatabase().execute(sql); }
};

TEST_F(PaymentMonthReadTest, RowsTheOnePassCannotTakeArePaidAsTheRecordSetReadsThem) {
    struct Row {
        const char* name;
        const char* change;  // SQL on the month's rows, "%" the employee's Id; empty: none
        bool hasResultRow;
    } const rows[] = {
        {"Aigner", "", true},
        {"Binder", "UPDATE Berechnungsergebnis SET Ergebnisse = NULL WHERE AdrId = %", true},
        {"Czerny", "UPDATE Berechnungsergebnis SET Ergebnisse = X'01010000' WHERE AdrId = %", true},
        {"Doppler", "DELETE FROM Berechnungsergebnis WHERE AdrId = %", false},
        {"Ebner", "UPDATE Berechnungsbasis SET Gewerkschaft = 'keine' WHERE AdrId = %", true},
        {"Frank", "UPDATE Berechnungsbasis SET Kinder = 0.4, Pendlerpauschale = 2.6 WHERE AdrId = %", true},
        {"Gruber", "", true},
    };
    std::map<long, const Row*> ids;
    int n = 0;
    for (const Row& row : rows) {
        const long id = AddEmployee(row.name, [](CAdrRs& a) { a.SozStellung = 2; });
        Store(id, 2026, 6, 2113.57 + 377.11 * n++);
        ids[id] = &row;
    }
    // A refund billed in June beside the month without a result row.
    const long doppler = std::next(ids.begin(), 3)->first;
    AddRecalculation(doppler, 2026, 6, [](CTarvCalc& c) {
        c.AufrollungNettoalt = 500.00;
        c.AufrollungNettoneu = 512.34;
    });
    for (const auto& [id, row] : ids) {
        std::string sql = row->change;
        if (const std::size_t at = sql.find('%'); at != std::string::npos) sql.replace(at, 1, std::to_string(id));
        if (!sql.empty()) Execute(sql);
    }
    platform::ui::testing::AnsweredMessageBoxes boxes;

    // What the month pays each employee, read through the record set as the payslip is.
    std::map<long, long long> paidOut;
    for (const auto& [id, row] : ids) {
        SCOPED_TRACE(row->name);
        CalculationRecords records = ProgramCalculationRecords();
        CAbrRs month(records.db);
        ASSERT_TRUE(month.OpenSql("SELECT * FROM %s WHERE AdrId = ? AND Jahr = 2026 AND Monat = 6",
                                  {platform::dao::Value(std::int64_t{id})}));
        ASSERT_TRUE(month.MoveFirstRecord(false));
        CTarvCalc c;
        c.Reset();
        LoadStoredMonth(month, nullptr, c, records);
        const std::optional<std::int64_t> stored = StoredPaidOut(g_Db, static_cast<std::int32_t>(id), 2026, 6);
        EXPECT_EQ(stored.has_value(), row->hasResultRow);
        paidOut[id] = stored ? *stored : Money::FromAmount(c.CalcNettobezug() + (512.34 - 500.00)).Cents();
    }
    CDgaListeView levies(g_Calc, ProgramCalculationRecords(), "Moser Bau GmbH");
    levies.resize(900, 700);
    levies.OnInitialUpdate();
    const TSpread& g = levies.grid();
    const int june = 5 + 4 * 5;
    ASSERT_EQ(g.value(1, june), "LSt");
    CSVBeitragsnachweisView sv(g_Calc, ProgramCalculationRecords(), {"Moser Bau GmbH", "", "1234567", "Wien", ""}, nullptr);
    sv.OnInitialUpdate();
    ASSERT_TRUE(sv.ShowsMbgm());

    boxes.clear();
    CTarvCalc calc;
    CalculationRecords records = ProgramCalculationRecords();
    const PaymentMonth month = LoadPaymentMonth(records, calc, 2026, 6, {});
    ASSERT_EQ(month.employees.size(), ids.size());
    for (const EmployeePay& pay : month.employees) {
        SCOPED_TRACE(pay.name);
        ASSERT_EQ(ids.count(pay.adrId), 1u);
        EXPECT_EQ(pay.name, ids.at(pay.adrId)->name) << "in the order of the names";
        EXPECT_EQ(pay.PaidOut(), paidOut.at(pay.adrId));
        EXPECT_EQ(pay.recalcCents != 0, pay.adrId == doppler);
    }
    EXPECT_EQ(month.authorities.lst, Cents(g, 3, june));
    EXPECT_EQ(month.authorities.db, Cents(g, 3, june + 1));
    EXPECT_EQ(month.authorities.dz, Cents(g, 3, june + 2));
    EXPECT_EQ(month.authorities.komm, Cents(g, 5, june));
    EXPECT_EQ(month.authorities.health, sv.MbgmLines().Total().Cents());
    EXPECT_GT(month.authorities.health, 0);
    // The damaged month named once, the text where a number belongs reported as always.
    const std::vector<std::string>& told = boxes.texts();
    EXPECT_EQ(std::count_if(told.begin(), told.end(),
                            [](const std::string& t) {
                                return t.find("beschädigt") != std::string::npos && t.find("Czerny") != std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(told);
    EXPECT_EQ(std::count_if(told.begin(), told.end(),
                            [](const std::string& t) { return t.find("Gewerkschaft") != std::string::npos; }),
              1)
        << ::testing::PrintToString(told);
    unexpectedBoxes.clear();  // answered above
}

// The month is read again for every file, on the connection the program keeps open: what another
// user stored in between shows, and a read that fails part-way (here the lookup of a user SV
// symbol) leaves nothing of it behind that keeps the other user from writing or the next read from
// running.
TEST_F(PaymentMonthReadTest, EachReadShowsTheFileAsItIsAndAFailedOneHoldsNoLock) {
    std::map<std::string, long> ids;
    int n = 0;
    for (const char* name : {"Aigner", "Binder", "Czerny"}) {
        ids[name] = AddEmployee(name, [](CAdrRs& a) { a.SozStellung = 2; });
        Store(ids[name], 2026, 6, 2113.57 + 377.11 * n++);
    }
    CTarvCalc calc;
    CalculationRecords records = ProgramCalculationRecords();
    const auto paidOut = [&](const std::function<sv_statement::UserSymbolFlags(int)>& userFlags) {
        std::map<std::string, std::int64_t> paid;
        for (const EmployeePay& pay : LoadPaymentMonth(records, calc, 2026, 6, userFlags).employees) paid[pay.name] = pay.PaidOut();
        return paid;
    };
    const std::map<std::string, std::int64_t> before = paidOut({});
    ASSERT_EQ(before.size(), 3u);

    int lookups = 0;
    EXPECT_THROW(paidOut([&lookups](int) -> sv_statement::UserSymbolFlags {
                     ++lookups;
                     throw platform::dao::DatabaseError(5, "Die Datenbank ist gesperrt.", "SV-Symbole");
                 }),
                 platform::dao::DatabaseError);
    ASSERT_EQ(lookups, 1) << "the read failed part-way";

    platform::dao::Database other;
    other.open(ClientDatabase(), kDbPassword);
    other.setBusyTimeout(std::chrono::milliseconds(0));
    const std::string june = " AND Jahr = 2026 AND Monat = 6";
    EXPECT_NO_THROW({
        other.execute("UPDATE Berechnungsergebnis SET Nettobezug = 1234.56 WHERE AdrId = " + std::to_string(ids["Binder"]) +
                      june);
        other.execute("UPDATE Adressen SET Suchname = 'Czerny-Huber' WHERE Id = " + std::to_string(ids["Czerny"]));
        other.execute("DELETE FROM Berechnungsbasis WHERE AdrId = " + std::to_string(ids["Aigner"]) + june);
    }) << "the failed read keeps the file locked";
    other.close();

    const std::map<std::string, std::int64_t> after = paidOut({});
    const std::map<std::string, std::int64_t> expected = {{"Binder", 123456}, {"Czerny-Huber", before.at("Czerny")}};
    EXPECT_EQ(after, expected);
}

// The month is read as of one moment without taking the file's write lock: another user can begin
// his store while the clerk's read runs (here: at the lookup of a user SV symbol, half-way through
// the months), and a user in the middle of a store (a batch run's block) does not make the read
// wait or go on without its one moment.
TEST_F(PaymentMonthReadTest, TheReadTakesNoWriteLockAndWaitsForNone) {
    long first = 0;
    for (const char* name : {"Aigner", "Binder"}) {
        first = AddEmployee(name, [](CAdrRs& a) { a.SozStellung = 2; });
        Store(first, 2026, 6, 2113.57);
    }
    CTarvCalc calc;
    CalculationRecords records = ProgramCalculationRecords();
    platform::dao::Database other;
    other.open(ClientDatabase(), kDbPassword);
    other.setBusyTimeout(std::chrono::milliseconds(0));
    int lookups = 0;
    std::string otherUser = "not asked";
    const PaymentMonth month = LoadPaymentMonth(records, calc, 2026, 6, [&](int) {
        if (lookups++ == 0) {
            try {
                platform::dao::Transaction store(other);
                other.execute("UPDATE Adressen SET Suchname = 'Berger' WHERE Id = " + std::to_string(first));
                store.rollback();
                otherUser = "began his store";
            } catch (const platform::dao::DatabaseError& e) {
                otherUser = "was kept from his store: " + e.description();
            }
        }
        return sv_statement::UserSymbolFlags{};
    });
    EXPECT_EQ(otherUser, "began his store");
    EXPECT_EQ(month.employees.size(), 2u);

    // Another user's store is open (it has written, not yet committed): the read neither waits for
    // it nor sees its change.
    g_Db.GetDatabase().setBusyTimeout(std::chrono::milliseconds(0));
    platform::dao::Transaction open(other);
    other.execute("UPDATE Berechnungsergebnis SET Nettobezug = 1.00 WHERE AdrId = " + std::to_string(first));
    std::vector<std::int64_t> paid;
    EXPECT_NO_THROW({
        for (const EmployeePay& pay : LoadPaymentMonth(records, calc, 2026, 6, {}).employees) paid.push_back(pay.netCents);
    });
    EXPECT_EQ(paid.size(), 2u);
    for (const std::int64_t cents : paid) EXPECT_NE(cents, 100) << "an uncommitted change was paid";
    open.rollback();
    g_Db.GetDatabase().setBusyTimeout(platform::dao::Database::kDefaultBusyTimeout);
}

// Employees of an old client file have no social position: their rows are from before the column
// (and maybe before the row version). The record set and the lists read them as salaried
// employees; the month's payments pay them and the health insurer as the lists do.
TEST_F(PaymentMonthReadTest, AnOldFilesEmployeeWithoutASocialPositionIsPaidAsTheListsReadHim) {
    struct Row {
        const char* name;
        const char* change;  // on his employee row, "%" his Id; empty: none
        int position;        // as the record set reads it
        const char* group;   // his line's group on the mBGM list
    } const rows[] = {
        {"Aigner", "UPDATE Adressen SET SozStellung = NULL, Version = NULL WHERE Id = %", 2, "B002"},
        {"Binder", "UPDATE Adressen SET SozStellung = NULL, Version = 3 WHERE Id = %", 2, "B002"},
        {"Czerny", "", 1, "B001"},
    };
    std::map<long, const Row*> ids;
    int n = 0;
    for (const Row& row : rows) {
        const long id = AddEmployee(row.name, [&row](CAdrRs& a) { a.SozStellung = static_cast<std::int16_t>(row.position); });
        Store(id, 2026, 6, 2113.57 + 377.11 * n++);
        ids[id] = &row;
        std::string sql = row.change;
        if (const std::size_t at = sql.find('%'); at != std::string::npos) sql.replace(at, 1, std::to_string(id));
        if (!sql.empty()) Execute(sql);
    }
    CSVBeitragsnachweisView sv(g_Calc, ProgramCalculationRecords(), {"Moser Bau GmbH", "", "1234567", "Wien", ""}, nullptr);
    sv.OnInitialUpdate();
    ASSERT_TRUE(sv.ShowsMbgm());
    CTarvCalc calc;
    CalculationRecords records = ProgramCalculationRecords();
    const PaymentMonth month = LoadPaymentMonth(records, calc, 2026, 6, {});
    ASSERT_EQ(month.employees.size(), ids.size());
    for (const EmployeePay& pay : month.employees) {
        const Row& row = *ids.at(pay.adrId);
        SCOPED_TRACE(row.name);
        CAdrRs employee(records.db);
        ASSERT_TRUE(employee.OpenTable());
        ASSERT_TRUE(employee.FindById(pay.adrId, false));
        EXPECT_EQ(employee.SozStellung, row.position);
        employee.DoClose(false);
        const auto line = std::find_if(sv.MbgmLines().lines.begin(), sv.MbgmLines().lines.end(),
                                       [&row](const mbgm::Line& l) { return l.name == row.name; });
        ASSERT_NE(line, sv.MbgmLines().lines.end());
        EXPECT_EQ(line->tariffGroup, row.group);
        EXPECT_EQ(pay.name, row.name);
        EXPECT_EQ(pay.PaidOut(), StoredPaidOut(g_Db, pay.adrId, 2026, 6));
    }
    EXPECT_EQ(month.authorities.health, sv.MbgmLines().Total().Cents());
    EXPECT_GT(month.authorities.health, 0);
}

// Before the mBGM the health insurer is paid what the SV statement ("Beitragsnachweisung") of the
// month shows: its groups charge each group's bases at the group's rate, rounded once, and its
// levies each levy's base, so its total is not the sum of the employees' own rounded contributions
// that the employer-contribution list adds up. The firm pays the statement.
class PaymentMonthBefore2019Test : public EmployerContributionTest {
protected:
    platform::ui::FixedClock today{QDate(2018, 12, 10)};
};

TEST_F(PaymentMonthBefore2019Test, TheHealthInsurerIsPaidTheSvStatementsTotal) {
    struct Case {
        const char* name;
        int month;
        bool christmasPay;  // half of the employees with a special payment
        bool provident;     // a third with the provident fund (BV)
        bool listDiffers;   // the list's sums are not the statement's total
        // A recalculation of June billed in the month, for an employee who left in June: the
        // statement with recalculations, and the employee paid his difference.
        bool recalculation = false;
    } const cases[] = {
        {"March, current pay only", 3, false, false, false},
        {"June, with BV", 6, false, true, false},
        {"November, e-card fee, Christmas pay and BV", 11, true, true, true},
        {"July, with June recalculated", 7, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 24; ++i) {
            const bool worker = i % 3 == 1;
            const long id = AddEmployee("M" + std::to_string(c.month) + "-" + std::to_string(i),
                                        [worker](CAdrRs& a) { a.SozStellung = worker ? 1 : 2; });
            const double pay = 1733.17 + 41.29 * i;
            Store(id, 2018, c.month, pay, [&c, worker, i, pay](CTarvCalc& m) {
                m.SvSymbol = worker ? 20 : 0;
                if (c.christmasPay && i % 2 == 0) m.SZVarTab001 = pay;
                m.MVKasse = c.provident && i % 3 == 0 ? 1 : 0;
            });
        }
        long leaver = 0;
        if (c.recalculation) {
            leaver = AddEmployee("Leitner", [](CAdrRs& a) { a.SozStellung = 2; });
            AddRecalculation(leaver, 2018, c.month, [](CTarvCalc& r) {
                r.AufrollungDGSVBemalt = 2000, r.AufrollungDGSVBemneu = 2300;
                r.AufrollungNettoalt = 1000, r.AufrollungNettoneu = 1123.45;
            });
        }
        ChoosePeriod(c.month, 2018);
        WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject, [&c](QDialog& d) {
            if (c.recalculation) static_cast<CSVBeitragsnachweisDlg&>(d).RecalculationBox().setChecked(true);
            d.findChild<QPushButton*>("okButton")->click();
        });
        CSVBeitragsnachweisView statement(g_Calc, ProgramCalculationRecords(), {"Moser Bau GmbH", "", "1234567", "Wien", ""},
                                          nullptr);
        statement.OnInitialUpdate();
        ASSERT_TRUE(ok.ran());
        ASSERT_FALSE(statement.ShowsMbgm());
        const long long total = Cents(statement.grid(), 7, 43);
        CDgaListeView list(g_Calc, ProgramCalculationRecords(), "Moser Bau GmbH");
        list.OnInitialUpdate();
        const int block = 5 + 4 * (c.month - 1);
        const long long listSums =
            Cents(list.grid(), 7, block) + Cents(list.grid(), 7, block + 1) + Cents(list.grid(), 7, block + 2);
        ASSERT_GT(total, 0);
        EXPECT_EQ(total != listSums, c.listDiffers) << total << " " << listSums;

        CTarvCalc calc;
        CalculationRecords records = ProgramCalculationRecords();
        const PaymentMonth month = LoadPaymentMonth(records, calc, 2018, c.month, {});
        EXPECT_EQ(month.authorities.health, total);
        if (c.recalculation) {
            EXPECT_TRUE(statement.IncludesRecalculations());
            const auto paid = std::find_if(month.employees.begin(), month.employees.end(),
                                           [leaver](const EmployeePay& e) { return e.adrId == leaver; });
            ASSERT_NE(paid, month.employees.end()) << "the leaver is paid his difference";
            EXPECT_EQ(paid->PaidOut(), 12345);
        }
        ClientAccounts accounts;
        Of(accounts, AccountRole::Auftraggeber) = {"Moser Bau GmbH", "AT611904300234573201", ""};
        Of(accounts, AccountRole::Krankenkasse) = {"Wiener Gebietskrankenkasse", AustrianIban(555), ""};
        ClientData client;
        client.name = "Moser Bau GmbH";
        client.contributionAccount = "1234567";
        const TransferPlan plan = PlanTransfers(month, client, accounts, {}, QDate(2018, 12, 11),
                                                QDateTime(QDate(2018, 12, 10), QTime(9, 0)), 0);
        ASSERT_EQ(plan.file.blocks.size(), 2u);
        ASSERT_EQ(plan.file.blocks[1].transfers.size(), 1u);
        EXPECT_EQ(plan.file.blocks[1].transfers[0].cents, total);
    }
}

}  // namespace
