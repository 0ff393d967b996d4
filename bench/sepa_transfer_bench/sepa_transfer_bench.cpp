// Figures for the month's transfer file: from the client file (each stored month read and, for
// what the authorities are owed, computed again as their lists do; the employees' accounts; the
// transfers planned and written, the file replaced) for 100 to 10,000 employees. Beside it the
// floor: the same rows read through the plain SQLite API and the same elements written by a bare
// QXmlStreamWriter into a file. The ratio says how far the program is from the floor; the time per
// employee shows whether it grows with the firm.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "bench/support/BenchClientDatabase.h"
#include "bench/support/BenchFolder.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/payments/PaymentMonth.h"
#include "payroll_app/payments/SepaTransfer.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/FileReplace.h"
#include "shared/NumericHelpers.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using bench_support::ClientDatabase;
using bench_support::Seconds;
using bench_support::TempDir;

constexpr int kYear = 2026;
constexpr int kMonth = 6;
const CalcEnvironment& g_environment = calc_test::Wien();

std::string Iban(long long account) {
    const std::string bban = "12000" + std::string(11 - std::to_string(account).size(), '0') + std::to_string(account);
    int rest = 0;
    for (char c : bban + "102900") rest = (rest * 10 + (c - '0')) % 97;
    const int check = 98 - rest;
    return std::string("AT") + (check < 10 ? "0" : "") + std::to_string(check) + bban;
}

// A client file of `employees` with their June stored and their accounts.
struct Firm {
    explicit Firm(int employees) : client(folder.path() / "Tarv001.mdb", &g_environment) {
        platform::dao::Database& db = client.db.GetDatabase();
        payments::AddPaymentTables(db);
        client.OpenSets();
        platform::dao::Transaction setUp(db);
        platform::dao::Statement account = db.prepare(std::string("INSERT INTO ") + payments::kEmployeeAccountTable +
                                                      " (AdrId, IBAN, BIC, Kontoinhaber) VALUES (?, ?, '', '')");
        for (int n = 0; n < employees; ++n) {
            client.adr.ResetFields();
            client.adr.Suchname = "Mitarbeiter " + std::to_string(n);
            client.adr.Strasse = "Hauptstrasse " + std::to_string(n % 200 + 1);
            client.adr.Plz = "1010";
            client.adr.Ort = "Wien";
            client.adr.AddRecord(true);
            const auto id = static_cast<std::int32_t>(db.lastInsertId());
            account.reset();
            account.bind(1, platform::dao::Value(std::int64_t{id}));
            account.bind(2, platform::dao::Value(Iban(n + 1)));
            account.execute();
            CTarvCalc c(&g_environment);
            c.AdrId = id;
            c.SetAbrechnungsjahr(kYear);
            c.SetAbrechnungsmonat(kMonth);
            c.SetAbrechnungsvontag(1);
            c.SetAbrechnungsbistag(DaysOfMonth(kMonth, kYear));
            c.SetZeitraum(kYear, kMonth, 1, DaysOfMonth(kMonth, kYear));
            c.Kilometer = -1;
            c.SetBezug(1800 + (n * 7919 % 420000) * 0.01);
            c.CalcMonat();
            if (!StoreCalculation(id, c, client.records, StoreErrors::Quiet, StoreScope::CallersTransaction)) {
                throw std::runtime_error("store failed");
            }
        }
        setUp.commit();
        accounts[0] = {"Bench GmbH", "AT611904300234573201", ""};
        accounts[1] = {"Finanzamt Oesterreich", "AT880100000005504116", "BUNDATWW"};
        accounts[2] = {"Oesterreichische Gesundheitskasse", Iban(9001), ""};
        accounts[3] = {"Stadt Wien", Iban(9002), ""};
        accounts[4] = {"Magistrat der Stadt Wien", Iban(9003), ""};
        clientData.name = "Bench GmbH";
        clientData.town = "Wien";
        clientData.finanzamtnummer = 8;
        clientData.steuernummer = 1234567;
        clientData.contributionAccount = "1234567";
    }
    TempDir folder;
    ClientDatabase client;
    payments::ClientAccounts accounts;
    payments::ClientData clientData;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The program: the stored month to the written file.
std::int64_t Program(Firm& firm, const fs::path& file) {
    CTarvCalc calc(&g_environment);
    const payments::PaymentMonth month = payments::LoadPaymentMonth(firm.client.records, calc, kYear, kMonth, {});
    const payments::TransferPlan plan =
        payments::PlanTransfers(month, firm.clientData, firm.accounts, payments::ReadEmployeeAccounts(firm.client.db.GetDatabase()),
                                QDate(2026, 7, 10), QDateTime(QDate(2026, 7, 9), QTime(9, 0)), 0);
    const QByteArray bytes = payments::WritePain001(plan.file);
    if (!platform::ui::replaceFileContents(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        throw std::runtime_error("write failed");
    }
    return plan.file.ControlSum();
}

// The floor: the month's rows (input, result, employee and account) through the plain API, and the
// same elements through a bare writer.
std::int64_t Floor(const fs::path& database, const fs::path& file) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_key(raw, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK) {
        throw std::runtime_error("the floor database does not open");
    }
    sqlite3_stmt* read = nullptr;
    const char* sql =
        "SELECT b.*, e.Nettobezug, a.Suchname, a.Strasse, a.Plz, a.Ort, k.IBAN, k.BIC FROM Berechnungsbasis b "
        "JOIN Berechnungsergebnis e ON e.AdrId = b.AdrId AND e.Jahr = b.Jahr AND e.Monat = b.Monat "
        "JOIN Adressen a ON a.Id = b.AdrId LEFT JOIN Bankverbindungen k ON k.AdrId = b.AdrId "
        "WHERE b.Jahr = ? AND b.Monat = ?";
    if (sqlite3_prepare_v2(raw, sql, -1, &read, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(raw));
    sqlite3_bind_int(read, 1, kYear);
    sqlite3_bind_int(read, 2, kMonth);
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeDefaultNamespace("urn:iso:std:iso:20022:tech:xsd:pain.001.001.09");
    x.writeStartElement("Document");
    x.writeStartElement("CstmrCdtTrfInitn");
    x.writeStartElement("PmtInf");
    const int columns = sqlite3_column_count(read);
    std::int64_t sum = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        const auto text = [read](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, c))); };
        const auto cents = static_cast<std::int64_t>(sqlite3_column_double(read, columns - 7) * 100 + 0.5);
        sum += cents;
        x.writeStartElement("CdtTrfTxInf");
        x.writeStartElement("PmtId");
        x.writeTextElement("EndToEndId", QStringLiteral("DN%1-2026-06").arg(sqlite3_column_int(read, 1)));
        x.writeEndElement();
        x.writeStartElement("Amt");
        x.writeStartElement("InstdAmt");
        x.writeAttribute("Ccy", "EUR");
        x.writeCharacters(QString::fromStdString(payments::CentsText(cents)));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement("Cdtr");
        x.writeTextElement("Nm", text(columns - 6));
        x.writeStartElement("PstlAdr");
        x.writeTextElement("StrtNm", text(columns - 5));
        x.writeTextElement("PstCd", text(columns - 4));
        x.writeTextElement("TwnNm", text(columns - 3));
        x.writeTextElement("Ctry", "AT");
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement("CdtrAcct");
        x.writeStartElement("Id");
        x.writeTextElement("IBAN", text(columns - 2));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement("RmtInf");
        x.writeTextElement("Ustrd", QStringLiteral("Lohn/Gehalt 06/2026"));
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    sqlite3_finalize(read);
    sqlite3_close(raw);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    return sum;
}

void BM_SepaTransferFile(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    Firm firm(employees);
    const fs::path file = firm.folder.path() / "juni.xml";
    const fs::path floorFile = firm.folder.path() / "floor.xml";
    // Floor and program alternate, so that a slow spell of the shared machine strikes both; the
    // medians of the runs are compared.
    std::vector<double> programs, floors;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(Floor(firm.folder.path() / "Tarv001.mdb", floorFile));
        floors.push_back(Seconds(Clock::now() - t0));
        t0 = Clock::now();
        benchmark::DoNotOptimize(Program(firm, file));
        programs.push_back(Seconds(Clock::now() - t0));
        state.SetIterationTime(programs.back());
    }
    const double program = Median(programs);
    const double floor = Median(floors);
    state.counters["program_s"] = program;
    state.counters["floor_s"] = floor;
    state.counters["program_vs_floor"] = program / floor;
    state.counters["us_per_employee"] = program / employees * 1e6;
}
BENCHMARK(BM_SepaTransferFile)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
