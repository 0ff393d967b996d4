// A client in Vienna pays January to March 2026 by transfer file; in April past months are
// recalculated through the calculation page as the clerk does it (a child entered from January, or
// a back pay). April's file pays each employee his difference and each authority April's amount
// with the differences, as "Dienstgeberabgaben gesamt" shows them after the recalculation; March's
// list shows March as billed and paid, the recalculation named, nothing marked changed. The health
// insurer is paid the difference of the recalculated month's mBGM list (SV statement before 2019).

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "payroll_app/core/CIniFile.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/payments/PaymentDialogs.h"
#include "payroll_app/payments/tests/SchemaValidation.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/reports/CDgaGesamt.h"
#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"
#include "payroll_app/reports/CSVBeitragsnachweisView.h"
#include "payroll_app/reports/MbgmList.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhenDialogShown.h"

using namespace payments;
using platform::ui::testing::WhenDialogShown;

namespace {

long long Cents(double amount) { return std::llround(amount * 100); }

// What "Dienstgeberabgaben gesamt" shows for a month on one sheet, in cents.
struct Sheet {
    long long lst = 0, db = 0, dz = 0, komm = 0, ubahn = 0, health = 0;
};

const Transfer* Find(const TransferFile& f, std::size_t block, const std::string& endToEnd) {
    if (block >= f.blocks.size()) return nullptr;
    for (const Transfer& t : f.blocks[block].transfers) {
        if (t.endToEndId == endToEnd) return &t;
    }
    return nullptr;
}

struct Case {
    const char* name;
    double pay;
    // Done to the client file after March is paid, before the recalculation.
    std::function<void(long id)> before;
    // Changes the recalculated month on the page before it is stored; empty: nothing typed.
    std::function<void()> change;
    // April's wage tax of its own and after the recalculation, in cents; -1: not fixed by the case.
    long long aprilOwnLst;
    long long aprilLst;
    const char* remittanceStart;
    bool payChanged;
    // Changes March when it is recalculated again in May; empty: not recalculated again.
    std::function<void()> againInMay = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A Vienna client's file with months billed and paid through the program's own pages and lists.
class RecalculationFileTest : public InputPageTest {
protected:
    void SetUp() override {
        InputPageTest::SetUp();
        g_IniFile.m_nBundesland = 9;
        g_IniFile.m_nUBahn = 1;
    }
    platform::dao::Database& Db() { return g_Db.GetDatabase(); }

    void Bill(long id, int month) {
        ChoosePeriod(month, year);
        ChooseEmployee(id);
        ASSERT_EQ(page->SaveCalculation(), 1) << month;
        ChooseEmployee(-1);
    }

    // The month recalculated in the billing month with "Aufrollung...": chosen, changed, saved.
    void Recalculate(long id, int billingMonth, int month, const std::function<void()>& change) {
        ChoosePeriod(billingMonth, year);
        ChooseEmployee(id);
        page->SwitchAufrollungMode(0);
        ChooseIndex(*Control<QComboBox>("aufrollungBox"), month - 1);
        ASSERT_EQ(g_Calc.Monat, month);
        ASSERT_EQ(g_Calc.Aufrollung, 1);
        page->ApplyInputs(1);
        if (change) change();
        page->StoreAufrollungNew();
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            EXPECT_EQ(page->SaveCalculation(), 1);
            unexpectedBoxes.clear();
        }
        page->SwitchAufrollungMode(1);
        ChooseEmployee(-1);
    }

    void StoreAccounts(long id) {
        ClientAccounts a;
        Of(a, AccountRole::Auftraggeber) = {"Moser Bau GmbH", "AT611904300234573201", ""};
        Of(a, AccountRole::Finanzamt) = {"Finanzamt Oesterreich", "AT310100000005544815", "BUNDATWW"};
        Of(a, AccountRole::Krankenkasse) = {"Oesterreichische Gesundheitskasse", "AT880100000005504116", ""};
        Of(a, AccountRole::Gemeinde) = {"Stadt Wien", "DE89370400440532013000", ""};
        Of(a, AccountRole::Dienstgeberabgabe) = {"Magistrat der Stadt Wien", "AT870100000005504037", ""};
        ASSERT_EQ(StoreClientAccounts(Db(), ReadClientAccounts(Db()), a), StoreResult::Stored);
        ASSERT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(id), "AT483200000012345864", "", ""}),
                  StoreResult::Stored);
    }

    // The month's list, opened as the menu opens it, on a calculator of its own.
    struct List {
        CTarvCalc calc;
        CalculationRecords records = ProgramCalculationRecords();
        std::unique_ptr<SepaTransferDialog> dialog;
    };
    std::unique_ptr<List> Open(int month) {
        auto list = std::make_unique<List>();
        list->calc = g_Calc;
        SepaTransferDialog::Setup setup;
        setup.calc = &list->calc;
        setup.records = &list->records;
        setup.client.name = "Moser Bau GmbH";
        setup.client.finanzamtnummer = 8;
        setup.client.steuernummer = 1234567;
        setup.client.contributionAccount = "1234567";
        setup.client.user = "Mag. Wallner";
        setup.year = year;
        setup.month = month;
        const std::filesystem::path file = folder.path() / ("monat" + std::to_string(month) + ".xml");
        setup.chooseFile = [file](const std::string&) { return file; };
        list->dialog = std::make_unique<SepaTransferDialog>(std::move(setup));
        return list;
    }
    // The month's file written through its list; its bytes.
    QByteArray Write(int month) {
        auto list = Open(month);
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            EXPECT_TRUE(list->dialog->WriteFile());
            unexpectedBoxes.clear();
        }
        QFile file(QString::fromStdString((folder.path() / ("monat" + std::to_string(month) + ".xml")).string()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // A sheet of "Dienstgeberabgaben gesamt" of the month (1 before, 2 after the recalculation,
    // 3 the difference); the health insurer's amount is its SV and BV lines.
    Sheet DgaSheet(int month, int sheet) {
        ChoosePeriod(month, 2026);
        CDgaGesamt d(g_Calc, nullptr);
        CFPSpreadBaseWnd& g = d.Grid();
        EXPECT_EQ(g.sheetCount(), sheet == 1 ? g.sheetCount() : 3);
        g.setSheet(sheet);
        const auto amount = [&g](const std::string& label, int column = 4) {
            for (int r = 1; r <= g.rowCount(); ++r) {
                if (g.value(2, r) == label) return Cents(g.number(column, r).value_or(0));
            }
            return 0LL;
        };
        Sheet s;
        s.lst = amount("Abzuführende Lohnsteuer");
        s.db = amount("Dienstgeberbeitrag (DB)");
        s.dz = amount("Zuschlag zum DB (DZ)");
        s.komm = amount("Kommunalsteuer");
        s.ubahn = amount("U-Bahn Steuer");
        s.health = amount("Dienstnehmeranteil") + amount("Dienstgeberanteil") + amount("Schlechtwetter A(13)") +
                   amount("Auflösungsabgabe") + amount("BV-Kasse");
        return s;
    }
    long long MbgmTotal(int month) {
        ChoosePeriod(month, year);
        CSVBeitragsnachweisView sv(g_Calc, ProgramCalculationRecords(), {"Moser Bau GmbH", "", "1234567", "Wien", ""},
                                   nullptr);
        sv.OnInitialUpdate();
        EXPECT_TRUE(sv.ShowsMbgm());
        return sv.MbgmLines().Total().Cents();
    }
    // What the health insurer is owed for the month's own stored months: the mBGM list's total, before
    // 2019 the SV statement's (without the recalculations billed in it, no malus or fee typed).
    long long HealthListTotal(int month) {
        if (year >= mbgm::kFromYear) return MbgmTotal(month);
        ChoosePeriod(month, year);
        WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject, [](QDialog& d) {
            EXPECT_FALSE(static_cast<CSVBeitragsnachweisDlg&>(d).RecalculationBox().isChecked());
            d.findChild<QPushButton*>("okButton")->click();
        });
        CSVBeitragsnachweisView sv(g_Calc, ProgramCalculationRecords(), {"Moser Bau GmbH", "", "1234567", "Wien", ""},
                                   nullptr);
        sv.OnInitialUpdate();
        EXPECT_TRUE(ok.ran());
        EXPECT_FALSE(sv.ShowsMbgm());
        return Cents(sv.grid().number(7, 43).value_or(-9999.99));
    }
    long long StoredNet(long id, int month) {
        auto read = Db().prepare("SELECT Nettobezug FROM Berechnungsergebnis WHERE AdrId = ? AND Jahr = 2026 AND Monat = ?");
        read.bind(1, platform::dao::Value(std::int64_t{id}));
        read.bind(2, platform::dao::Value(std::int64_t{month}));
        return read.step() ? Cents(read.columnDouble(0)) : -1;
    }

    void ExpectAsPaid(int month, const std::string& note);

    TempFolder folder;
    platform::ui::FixedClock today{QDate(2026, 5, 28)};
    int year = 2026;
};

class RecalculationPaymentTest : public RecalculationFileTest, public ::testing::WithParamInterface<Case> {
protected:
    // recalculatedMbgm: the mBGM lists' totals of the months recalculated, as corrected less as before.
    void ExpectBillingMonthPaid(long id, int month, const Case& c, long long recalculatedMbgm);
};

// The billing month's file as its list plans it: the employee his net and the differences billed
// in the month, every authority its amount on the sheet "DG Abgaben nach Aufrollung" (the health
// insurer the mBGM list's total and the recalculated months' lists' differences); the file valid.
void RecalculationPaymentTest::ExpectBillingMonthPaid(long id, int month, const Case& c, long long recalculatedMbgm) {
    SCOPED_TRACE("billing month " + std::to_string(month));
    const long long net = StoredNet(id, month);
    const long long mbgm = MbgmTotal(month);
    const Sheet own = DgaSheet(month, 1);
    const Sheet difference = DgaSheet(month, 3);
    const Sheet after = DgaSheet(month, 2);
    EXPECT_NE(difference.lst, 0);
    // A pay change changes every authority's amount but the levy per week worked.
    EXPECT_EQ(difference.db != 0 && difference.dz != 0 && difference.komm != 0 && difference.health != 0, c.payChanged);
    EXPECT_EQ(after.lst, own.lst + difference.lst);
    auto list = Open(month);
    const TransferPlan& plan = list->dialog->Plan();
    char e2e[32];
    std::snprintf(e2e, sizeof e2e, "DN%ld-2026-%02d", id, month);
    const Transfer* employee = Find(plan.file, 0, e2e);
    ASSERT_NE(employee, nullptr);
    auto read = Db().prepare("SELECT SUM(AufrollungNettoneu - AufrollungNettoalt) FROM Aufrollung WHERE "
                             "AufrollungAbrJahr = 2026 AND AufrollungAbrMonat = ?");
    read.bind(1, platform::dao::Value(std::int64_t{month}));
    ASSERT_TRUE(read.step());
    EXPECT_EQ(employee->cents, net + Cents(read.columnDouble(0)));
    EXPECT_NE(employee->remittance.find("inkl. Aufrollung"), std::string::npos) << employee->remittance;
    const Transfer* tax = Find(plan.file, 1, "081234567");
    ASSERT_NE(tax, nullptr);
    EXPECT_EQ(tax->cents, after.lst + after.db + after.dz);
    EXPECT_EQ(tax->remittance, TaxOfficeRemittance(2026, month, after.lst, after.db, after.dz));
    if (month == 4) {
        if (c.aprilOwnLst >= 0) { EXPECT_EQ(own.lst, c.aprilOwnLst); }
        if (c.aprilLst >= 0) { EXPECT_EQ(after.lst, c.aprilLst); }
        // The employee gets back what the tax office gets less: 3 x 166,68 in the example.
        if (c.aprilLst >= 0 && c.aprilOwnLst >= 0) { EXPECT_EQ(employee->cents - net, c.aprilOwnLst - c.aprilLst); }
        EXPECT_EQ(tax->remittance.rfind(c.remittanceStart, 0), 0u) << tax->remittance;
    }
    const AuthorityAmounts owed = list->dialog->Month().authorities;
    EXPECT_EQ(owed.komm, after.komm);
    EXPECT_EQ(owed.ubahn, after.ubahn);
    EXPECT_EQ(owed.health, mbgm + recalculatedMbgm);
    list.reset();
    const QByteArray file = Write(month);
    EXPECT_EQ(payments_test::SchemaErrors(file), "");
    const std::vector<TransferFileRecord> files = ReadTransferFiles(Db(), 2026, month);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].authorityCents, owed.Tax() + owed.health + owed.komm + owed.ubahn);
}

// A paid month's list after its recalculation: as billed and paid (the lines its file recorded),
// the recalculation named on the employee's and the tax office's line, nothing marked changed.
void RecalculationFileTest::ExpectAsPaid(int month, const std::string& note) {
    SCOPED_TRACE("paid month " + std::to_string(month));
    const std::vector<TransferFileRecord> files = ReadTransferFiles(Db(), year, month);
    ASSERT_EQ(files.size(), 1u);
    auto list = Open(month);
    EXPECT_TRUE(list->dialog->Changed().empty());
    // Every payee the list shows is owed what the month's file paid him, and nothing is left to pay.
    const PaidByFiles paid(files);
    const std::vector<TransferLine>& shown = list->dialog->Plan().lines;
    ASSERT_FALSE(shown.empty());
    for (const TransferLine& line : shown) EXPECT_EQ(line.cents, paid.Of(line.adrId)) << "line " << line.adrId;
    EXPECT_EQ(list->dialog->Plan().file.Transactions(), 0);
    bool employeeNoted = note.empty(), taxNoted = note.empty();
    for (const std::vector<std::string>& line : list->dialog->Lines()) {
        EXPECT_EQ(line[4].find(kChangedAfterTransfer), std::string::npos) << line[0] << ": " << line[4];
        if (line[0] == "Huber Franz") employeeNoted = line[4] == note;
        if (line[0] == "Finanzamt Oesterreich") taxNoted = line[4] == note;
    }
    EXPECT_TRUE(employeeNoted) << note;
    EXPECT_TRUE(taxNoted) << note;
}

TEST_P(RecalculationPaymentTest, TheBillingMonthPaysTheDifferencesAndTheRecalculatedMonthStaysAsPaid) {
    const Case& c = GetParam();
    const long id = AddEmployee([&c](CAdrRs& a) {
        a.Suchname = "Huber Franz";
        a.Bezug = c.pay;
    });
    StoreAccounts(id);
    for (int month = 1; month <= 3; ++month) Bill(id, month);
    ASSERT_EQ(payments_test::SchemaErrors(Write(3)), "");

    if (c.before) c.before(id);
    Bill(id, 4);
    long long listed[4] = {};
    for (int month = 1; month <= 3; ++month) listed[month] = MbgmTotal(month);
    for (int month = 1; month <= 3; ++month) Recalculate(id, 4, month, c.change);
    long long corrected = 0;
    for (int month = 1; month <= 3; ++month) corrected += MbgmTotal(month) - listed[month];
    ExpectBillingMonthPaid(id, 4, c, corrected);
    ExpectAsPaid(3, "aufgerollt in 04/2026, Differenz dort überwiesen");
    // Nor does the calculation page mark March.
    ChoosePeriod(3, 2026);
    ChooseEmployee(id);
    EXPECT_EQ(Control<QLabel>("exitLine")->text().toStdString().find(kChangedAfterTransfer), std::string::npos);
    ChooseEmployee(-1);

    if (!c.againInMay) return;
    // March recalculated again in May: March keeps what it billed, April what it paid, May pays
    // its own difference.
    Bill(id, 5);
    const long long marchAfterApril = MbgmTotal(3);
    Recalculate(id, 5, 3, c.againInMay);
    ExpectBillingMonthPaid(id, 5, c, MbgmTotal(3) - marchAfterApril);
    ExpectAsPaid(3, "aufgerollt in 04/2026 und 05/2026, Differenz dort überwiesen");
    ExpectAsPaid(4, "");
}

INSTANTIATE_TEST_SUITE_P(
    Recalculations, RecalculationPaymentTest,
    ::testing::Values(
        // The example: 3 x 166,68 back; April's wage tax 599,44 less 500,04.
        Case{"AChildEnteredFromJanuary", 4666.33,
             [](long id) {
                 g_Db.GetDatabase().execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) "
                                            "VALUES (" + std::to_string(id) + ", 'Lena', 20150310, '', 100, 202601, 0)");
             },
             {}, 59944, 9940, "2604+9940L+", false},
        // A back pay of 250,00 a month: wage tax, SV, DB, DZ and municipal tax change.
        Case{"ABackPay", 3000, {}, [] { g_Calc.SetBezug(3250); }, -1, -1, "2604+", true,
             [] { g_Calc.SetBezug(3400); }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Two employees' March recalculated in April with a raise. The mBGM rounds each employee's line
// (before 2019 the SV statement each group's bases at the group's rate), not the month's summed
// differences: April pays the health insurer March's list as corrected less what March's file paid,
// and March's list stays as paid.
struct HealthCase {
    const char* name;
    int year;
    double pay[2];
    double recalculated[2];
};

void PrintTo(const HealthCase& c, std::ostream* os) { *os << c.name; }

class HealthInsurerDifferenceTest : public RecalculationFileTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthInsurerDifferenceTest, TheBillingMonthPaysTheCorrectedListLessWhatWasPaidAndThePaidMonthStaysPaid) {
    const HealthCase& c = GetParam();
    year = c.year;
    const char* const names[] = {"Huber Franz", "Gruber Eva"};
    const char* const ibans[] = {"AT483200000012345864", "DE89370400440532013000"};
    std::vector<long> ids;
    for (std::size_t i = 0; i < 2; ++i) {
        const long id = AddEmployee([&](CAdrRs& a) {
            a.Suchname = names[i];
            a.Bezug = c.pay[i];
        });
        if (i == 0) {
            StoreAccounts(id);
        } else {
            ASSERT_EQ(StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(id), ibans[i], "", ""}),
                      StoreResult::Stored);
        }
        ids.push_back(id);
    }
    for (const long id : ids) Bill(id, 3);
    const long long paid = HealthListTotal(3);
    ASSERT_EQ(payments_test::SchemaErrors(Write(3)), "");
    ASSERT_EQ(PaidByFiles(ReadTransferFiles(Db(), year, 3)).Of(AuthorityLineId(AccountRole::Krankenkasse)), paid);

    for (const long id : ids) Bill(id, 4);
    for (std::size_t i = 0; i < 2; ++i) {
        Recalculate(ids[i], 4, 3, [&c, i] { g_Calc.SetBezug(c.recalculated[i]); });
    }
    const long long corrected = HealthListTotal(3);
    const long long april = HealthListTotal(4);
    ASSERT_GT(corrected, paid);
    {
        auto list = Open(4);
        char e2e[16];
        std::snprintf(e2e, sizeof e2e, "SV-%d-04", year);
        const Transfer* health = Find(list->dialog->Plan().file, 1, e2e);
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(health->cents, april + corrected - paid);
        EXPECT_EQ(list->dialog->Month().authorities.health, april + corrected - paid);
    }
    char note[64];
    std::snprintf(note, sizeof note, "aufgerollt in 04/%d, Differenz dort überwiesen", year);
    ExpectAsPaid(3, note);
}

INSTANTIATE_TEST_SUITE_P(
    Raises, HealthInsurerDifferenceTest,
    ::testing::Values(HealthCase{"TheMbgm", 2026, {3000.00, 3333.33}, {3250.37, 3517.71}},
                      HealthCase{"TheSvStatement", 2018, {2417.50, 4123.45}, {2718.29, 4400.01}}),
    [](const ::testing::TestParamInfo<HealthCase>& info) { return std::string(info.param.name); });

}  // namespace
