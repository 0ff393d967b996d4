// Figures for the month's transfer file: from the client file (each stored month read and, for
// what the authorities are owed, computed again as their lists do; the employees' accounts; the
// transfers planned and written, the file replaced) for 100 to 10,000 employees. Beside it the
// floor: the same rows read through the plain SQLite API and the same elements written by a bare
// QXmlStreamWriter into a file that replaces the last as safely as the program's does. The ratio
// says how far the program is from the floor; the time per employee shows whether it grows with
// the firm.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QXmlStreamWriter>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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
#include "platform/dao/ConnectionSetUp.h"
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

// The floor's connection: opened and keyed once, as the program's client file is, so that the
// key derivation of the open is no part of either's time.
class FloorDatabase {
public:
    explicit FloorDatabase(const fs::path& database) {
        if (sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_key(raw, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK ||
            sqlite3_exec(raw, platform::dao::kPageCacheSetting, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(raw);
            throw std::runtime_error("the floor database does not open");
        }
    }
    ~FloorDatabase() { sqlite3_close(raw); }
    FloorDatabase(const FloorDatabase&) = delete;
    FloorDatabase& operator=(const FloorDatabase&) = delete;
    sqlite3* raw = nullptr;
};

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_int(statement, 1, kYear);
    sqlite3_bind_int(statement, 2, kMonth);
    return statement;
}

// One employee's transfer as the floor writes it.
struct FloorRow {
    int adrId = 0;
    std::int64_t cents = 0;
    QString name, street, building, postcode, town, iban, bic;
};

void FloorAccount(QXmlStreamWriter& x, const QString& element, const QString& iban) {
    x.writeStartElement(element);
    x.writeStartElement("Id");
    x.writeTextElement("IBAN", iban);
    x.writeEndElement();
    x.writeEndElement();
}

void FloorTransfer(QXmlStreamWriter& x, const QString& endToEnd, std::int64_t cents, const QString& bic, const QString& name,
                   const FloorRow* address, const QString& iban, const QString& purpose, const QString& reference,
                   const QString& remittance) {
    x.writeStartElement("CdtTrfTxInf");
    x.writeStartElement("PmtId");
    x.writeTextElement("EndToEndId", endToEnd);
    x.writeEndElement();
    x.writeStartElement("Amt");
    x.writeStartElement("InstdAmt");
    x.writeAttribute("Ccy", "EUR");
    x.writeCharacters(QString::fromStdString(payments::CentsText(cents)));
    x.writeEndElement();
    x.writeEndElement();
    if (!bic.isEmpty()) {
        x.writeStartElement("CdtrAgt");
        x.writeStartElement("FinInstnId");
        x.writeTextElement("BICFI", bic);
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeStartElement("Cdtr");
    x.writeTextElement("Nm", name);
    if (address != nullptr) {
        x.writeStartElement("PstlAdr");
        x.writeTextElement("StrtNm", address->street);
        if (!address->building.isEmpty()) x.writeTextElement("BldgNb", address->building);
        x.writeTextElement("PstCd", address->postcode);
        x.writeTextElement("TwnNm", address->town);
        x.writeTextElement("Ctry", "AT");
        x.writeEndElement();
    }
    x.writeEndElement();
    FloorAccount(x, "CdtrAcct", iban);
    if (!purpose.isEmpty()) {
        x.writeStartElement("Purp");
        x.writeTextElement("Cd", purpose);
        x.writeEndElement();
    }
    x.writeStartElement("RmtInf");
    if (!reference.isEmpty()) {
        x.writeStartElement("Strd");
        x.writeStartElement("CdtrRefInf");
        x.writeStartElement("Tp");
        x.writeStartElement("CdOrPrtry");
        x.writeTextElement("Cd", "SCOR");
        x.writeEndElement();
        x.writeEndElement();
        x.writeTextElement("Ref", reference);
        x.writeEndElement();
        x.writeEndElement();
    } else {
        x.writeTextElement("Ustrd", remittance);
    }
    x.writeEndElement();
    x.writeEndElement();
}

void FloorBlockHead(QXmlStreamWriter& x, const QString& id, int count, std::int64_t sum, const QString& category) {
    x.writeStartElement("PmtInf");
    x.writeTextElement("PmtInfId", id);
    x.writeTextElement("PmtMtd", "TRF");
    x.writeTextElement("NbOfTxs", QString::number(count));
    x.writeTextElement("CtrlSum", QString::fromStdString(payments::CentsText(sum)));
    x.writeStartElement("PmtTpInf");
    x.writeStartElement("SvcLvl");
    x.writeTextElement("Cd", "SEPA");
    x.writeEndElement();
    if (!category.isEmpty()) {
        x.writeStartElement("CtgyPurp");
        x.writeTextElement("Cd", category);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeStartElement("ReqdExctnDt");
    x.writeTextElement("Dt", "2026-07-10");
    x.writeEndElement();
    x.writeStartElement("Dbtr");
    x.writeTextElement("Nm", "Bench GmbH");
    x.writeStartElement("PstlAdr");
    x.writeTextElement("TwnNm", "Wien");
    x.writeTextElement("Ctry", "AT");
    x.writeEndElement();
    x.writeEndElement();
    FloorAccount(x, "DbtrAcct", "AT611904300234573201");
    x.writeStartElement("DbtrAgt");
    x.writeStartElement("FinInstnId");
    x.writeStartElement("Othr");
    x.writeTextElement("Id", "NOTPROVIDED");
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeTextElement("ChrgBr", "SLEV");
}

// The file written as safely as the program writes its own: the bytes into a new file beside it,
// forced to the disk, then put in the old one's place, so that a failed write keeps the old file.
// A plain write into the old file would be cheaper by the flush and the rename the program cannot
// do without.
void FloorReplaceFile(const fs::path& file, const QByteArray& bytes) {
    fs::path temporary = file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("the floor's file does not open");
    const char* data = bytes.constData();
    for (qsizetype left = bytes.size(); left > 0;) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(left));
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("the floor's file is not written");
        }
        data += n;
        left -= n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0) {
        throw std::runtime_error("the floor's file is not replaced");
    }
}

// The floor: the rows the program reads through the plain API on a connection kept open (the
// month's input rows with every column, their result rows with the kept results the
// authorities' amounts come from, the employees, their accounts, the month's severance and
// recalculation rows), and the file's elements (group header, the net pays' block and the
// authorities' block) through a bare writer into a file that replaces the last.
std::int64_t Floor(sqlite3* db, const fs::path& file) {
    sqlite3_stmt* read = Prepare(db,
        "SELECT b.*, e.Nettobezug, e.Ergebnisse, a.Suchname, a.Svnummer, a.SozStellung, a.Strasse, a.Plz, a.Ort, "
        "a.Nation, k.IBAN, k.BIC, k.Kontoinhaber FROM Berechnungsbasis b "
        "JOIN Berechnungsergebnis e ON e.AdrId = b.AdrId AND e.Jahr = b.Jahr AND e.Monat = b.Monat "
        "JOIN Adressen a ON a.Id = b.AdrId LEFT JOIN Bankverbindungen k ON k.AdrId = b.AdrId "
        "WHERE b.Jahr = ? AND b.Monat = ?");
    const int columns = sqlite3_column_count(read);
    const int inputs = columns - 12;
    std::vector<FloorRow> rows;
    double inputSum = 0;
    std::int64_t kept = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        const auto text = [read](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, c))); };
        // Every input value read, as the month's calculator is given them; the kept results' bytes.
        for (int c = 0; c < inputs; ++c) inputSum += sqlite3_column_double(read, c);
        kept += sqlite3_column_bytes(read, inputs + 1) + (sqlite3_column_blob(read, inputs + 1) != nullptr);
        FloorRow row;
        row.adrId = sqlite3_column_int(read, 1);
        row.cents = static_cast<std::int64_t>(sqlite3_column_double(read, inputs) * 100 + 0.5);
        row.name = text(inputs + 2);
        benchmark::DoNotOptimize(sqlite3_column_text(read, inputs + 3));
        benchmark::DoNotOptimize(sqlite3_column_int(read, inputs + 4));
        const QString street = text(inputs + 5);
        const qsizetype space = street.lastIndexOf(' ');
        row.street = street.left(space);
        row.building = street.mid(space + 1);
        row.postcode = text(inputs + 6);
        row.town = text(inputs + 7);
        benchmark::DoNotOptimize(sqlite3_column_text(read, inputs + 8));
        row.iban = text(inputs + 9);
        row.bic = text(inputs + 10);
        benchmark::DoNotOptimize(sqlite3_column_text(read, inputs + 11));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(read);
    for (const char* sql : {"SELECT AdrId FROM Abfertigung WHERE Jahr = ? AND Monat = ?",
                            "SELECT DISTINCT AdrId FROM Aufrollung WHERE AufrollungAbrJahr = ? AND AufrollungAbrMonat = ?"}) {
        sqlite3_stmt* other = Prepare(db, sql);
        while (sqlite3_step(other) == SQLITE_ROW) kept += sqlite3_column_int(other, 0);
        sqlite3_finalize(other);
    }
    benchmark::DoNotOptimize(inputSum);
    std::int64_t net = 0;
    for (const FloorRow& row : rows) net += row.cents;
    // The authorities' amounts stand in for the ones the kept results give.
    const std::int64_t authority[4] = {net / 5 + kept % 7, net / 6, net / 30, net / 500};
    const std::int64_t authorities = authority[0] + authority[1] + authority[2] + authority[3];

    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(1);
    x.writeStartDocument();
    x.writeDefaultNamespace("urn:iso:std:iso:20022:tech:xsd:pain.001.001.09");
    x.writeStartElement("Document");
    x.writeStartElement("CstmrCdtTrfInitn");
    x.writeStartElement("GrpHdr");
    x.writeTextElement("MsgId", "LOHN202606-1-20260709090000");
    x.writeTextElement("CreDtTm", "2026-07-09T09:00:00");
    x.writeTextElement("NbOfTxs", QString::number(rows.size() + 4));
    x.writeTextElement("CtrlSum", QString::fromStdString(payments::CentsText(net + authorities)));
    x.writeStartElement("InitgPty");
    x.writeTextElement("Nm", "Bench GmbH");
    x.writeEndElement();
    x.writeEndElement();
    FloorBlockHead(x, "LOHN202606-1-20260709090000-N", static_cast<int>(rows.size()), net, "SALA");
    const QString remittance = QStringLiteral("Lohn/Gehalt 06/2026");
    for (const FloorRow& row : rows) {
        FloorTransfer(x, QStringLiteral("DN%1-2026-06").arg(row.adrId), row.cents, row.bic, row.name, &row, row.iban, {}, {},
                      remittance);
    }
    x.writeEndElement();
    FloorBlockHead(x, "LOHN202606-1-20260709090000-A", 4, authorities, {});
    FloorTransfer(x, "081234567", authority[0], "BUNDATWW", "Finanzamt Oesterreich", nullptr, "AT880100000005504116", "TAXS", {},
                  "2606+123456789L+12345678DB+1234567DZ");
    FloorTransfer(x, "SV-2026-06", authority[1], {}, "Oesterreichische Gesundheitskasse", nullptr, "AT021200000000009001", {},
                  "110001234567", {});
    FloorTransfer(x, "KOMMST-2026-06", authority[2], {}, "Stadt Wien", nullptr, "AT021200000000009002", {}, {},
                  "Kommunalsteuer 06/2026");
    FloorTransfer(x, "DGA-2026-06", authority[3], {}, "Magistrat der Stadt Wien", nullptr, "AT021200000000009003", {}, {},
                  "Dienstgeberabgabe Wien 06/2026");
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    FloorReplaceFile(file, bytes);
    return net + authorities;
}

void BM_SepaTransferFile(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    Firm firm(employees);
    const fs::path file = firm.folder.path() / "juni.xml";
    const fs::path floorFile = firm.folder.path() / "floor.xml";
    FloorDatabase floorDatabase(firm.folder.path() / "Tarv001.mdb");
    // Floor and program alternate, so that a slow spell of the shared machine strikes both; the
    // medians of the runs are compared.
    std::vector<double> programs, floors;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(Floor(floorDatabase.raw, floorFile));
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
// More runs where one run is short, so that the medians of the small firm stand on enough of them;
// nine for the large one, whose medians five runs on a busy machine left to chance.
BENCHMARK(BM_SepaTransferFile)->Arg(100)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SepaTransferFile)->Arg(1000)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SepaTransferFile)->Arg(10000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
