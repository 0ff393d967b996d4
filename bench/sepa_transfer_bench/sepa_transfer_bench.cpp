// Figures for the month's transfer file: from the client file (each stored month read and, for
// what the authorities are owed, computed again as their lists do; the employees' accounts; the
// transfers planned and written, the file replaced) for 100 to 10,000 employees. Beside it the
// floor: the same rows read through the plain SQLite API and the same elements written by a bare
// QXmlStreamWriter into a file that replaces the last as safely as the program's does. The ratio
// says how far the program is from the floor; the time per employee shows whether it grows with
// the firm.
//
// And what the clerk waits for in the dialog "SEPA-Überweisungen": the dialog opened (the month,
// the accounts and the month's files read, the transfers planned, the list filled) and "Datei
// schreiben..." (planned, written, checked against the bank's schema, the file replaced, recorded,
// the list shown again), the real dialog on a client file on disk, its message boxes answered at
// once. Beside it the floor, on a copy of the same client file: one plain read of the month's rows
// and accounts and files in one read transaction, the list filled into a bare table; then the same
// XML from the bare writer, checked with the plain libxml2 schema calls, the file replaced, the
// file and its lines recorded in one write transaction that first looks for a file of the month,
// the list filled again. The two together, what the clerk waits for, are to take at most 1.5
// times the floor's (an error beyond it); the opening and the writing are reported each beside its
// own floor as well.
#include <QApplication>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QTableWidget>
#include <QXmlStreamWriter>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "payroll_app/core/db/ClientFileUpgrade.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/payments/PaymentDialogs.h"
#include "payroll_app/payments/PaymentMonth.h"
#include "payroll_app/payments/SepaTransfer.h"
#include "platform/dao/ConnectionSetUp.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/FileReplace.h"
#include "platform/ui/MessageBox.h"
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

// A client file of `employees` in the program's layout, with their June stored, their accounts and
// the client's.
struct Firm {
    explicit Firm(int employees) : client(folder.path() / "Tarv001.mdb", &g_environment) {
        platform::dao::Database& db = client.db.GetDatabase();
        UpgradeClientFile(db);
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
        clientData.user = "Bench";
        if (payments::StoreClientAccounts(db, payments::ReadClientAccounts(db), accounts) != payments::StoreResult::Stored) {
            throw std::runtime_error("the client's accounts were not stored");
        }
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

// What the floor pays the authorities, in cents; one owed nothing gets no transfer.
struct FloorAuthorities {
    std::int64_t lst = 0, db = 0, dz = 0, health = 0, komm = 0, ubahn = 0;
    std::int64_t Tax() const { return lst + db + dz; }
    std::int64_t Sum() const {
        std::int64_t sum = 0;
        for (const std::int64_t cents : {Tax(), health, komm, ubahn}) sum += std::max<std::int64_t>(cents, 0);
        return sum;
    }
    int Transfers() const {
        int n = 0;
        for (const std::int64_t cents : {Tax(), health, komm, ubahn}) n += cents > 0;
        return n;
    }
};

// The tax office's remittance in the tax-payment notation, by hand: "2606+123456L+2345DB+345DZ".
QString FloorTaxRemittance(const FloorAuthorities& a) {
    QString text = QStringLiteral("2606");
    const auto add = [&text](std::int64_t cents, const char* code) {
        if (cents == 0) return;
        text += (cents < 0 ? QLatin1Char('-') : QLatin1Char('+')) + QString::number(cents < 0 ? -cents : cents) +
                QLatin1String(code);
    };
    add(a.lst, "L");
    add(a.db, "DB");
    add(a.dz, "DZ");
    return text;
}

// The file's elements (group header, the net pays' block and the authorities' block) through the
// bare writer.
QByteArray FloorXml(const std::vector<FloorRow>& rows, const FloorAuthorities& a, const QString& messageId,
                    const QString& created) {
    std::int64_t net = 0;
    for (const FloorRow& row : rows) net += row.cents;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(2048 + 1024 * (rows.size() + 4)));
    QXmlStreamWriter x(&bytes);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(1);
    x.writeStartDocument();
    x.writeDefaultNamespace("urn:iso:std:iso:20022:tech:xsd:pain.001.001.09");
    x.writeStartElement("Document");
    x.writeStartElement("CstmrCdtTrfInitn");
    x.writeStartElement("GrpHdr");
    x.writeTextElement("MsgId", messageId);
    x.writeTextElement("CreDtTm", created);
    x.writeTextElement("NbOfTxs", QString::number(rows.size() + static_cast<std::size_t>(a.Transfers())));
    x.writeTextElement("CtrlSum", QString::fromStdString(payments::CentsText(net + a.Sum())));
    x.writeStartElement("InitgPty");
    x.writeTextElement("Nm", "Bench GmbH");
    x.writeEndElement();
    x.writeEndElement();
    FloorBlockHead(x, messageId + "-N", static_cast<int>(rows.size()), net, "SALA");
    const QString remittance = QStringLiteral("Lohn/Gehalt 06/2026");
    for (const FloorRow& row : rows) {
        FloorTransfer(x, QStringLiteral("DN%1-2026-06").arg(row.adrId), row.cents, row.bic, row.name, &row, row.iban, {}, {},
                      remittance);
    }
    x.writeEndElement();
    if (a.Transfers() > 0) {
        FloorBlockHead(x, messageId + "-A", a.Transfers(), a.Sum(), {});
        if (a.Tax() > 0) {
            FloorTransfer(x, "081234567", a.Tax(), "BUNDATWW", "Finanzamt Oesterreich", nullptr, "AT880100000005504116", "TAXS",
                          {}, FloorTaxRemittance(a));
        }
        if (a.health > 0) {
            FloorTransfer(x, "SV-2026-06", a.health, {}, "Oesterreichische Gesundheitskasse", nullptr, "AT021200000000009001",
                          {}, "110001234567", {});
        }
        if (a.komm > 0) {
            FloorTransfer(x, "KOMMST-2026-06", a.komm, {}, "Stadt Wien", nullptr, "AT021200000000009002", {}, {},
                          "Kommunalsteuer 06/2026");
        }
        if (a.ubahn > 0) {
            FloorTransfer(x, "DGA-2026-06", a.ubahn, {}, "Magistrat der Stadt Wien", nullptr, "AT021200000000009003", {}, {},
                          "Dienstgeberabgabe Wien 06/2026");
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return bytes;
}
// What the floor takes of a month's row after its input values and kept results: the payee's
// number, amount, name, address and account, the rest read and dropped as the program reads it.
template <typename Text>
FloorRow FloorRowOf(sqlite3_stmt* read, int inputs, const Text& text) {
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
    return row;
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
        rows.push_back(FloorRowOf(read, inputs, text));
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
    FloorAuthorities authorities;
    authorities.lst = net / 5 + kept % 7;
    authorities.health = net / 6;
    authorities.komm = net / 30;
    authorities.ubahn = net / 500;
    FloorReplaceFile(file, FloorXml(rows, authorities, "LOHN202606-1-20260709090000", "2026-07-09T09:00:00"));
    return net + authorities.Sum();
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

// ---- What the clerk waits for in the dialog ----------------------------------------------------

// The schema the bank checks a file against, as the European Payments Council publishes it.
const char* const kSchema = TARV_SEPA_SCHEMA;

// libxml2's schema checks, with the calls the library offers and nothing else: the schema parsed
// once and kept (as a program keeps it for every file after the first), each file parsed from its
// bytes and checked. The first error is kept.
class PlainSchema {
public:
    PlainSchema() {
        const auto t0 = Clock::now();
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(kSchema);
        if (parser != nullptr) m_schema = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
        if (m_schema != nullptr) m_valid = xmlSchemaNewValidCtxt(m_schema);
        if (m_valid == nullptr) throw std::runtime_error(std::string("the schema ") + kSchema + " cannot be read");
        xmlSchemaSetValidStructuredErrors(m_valid, &PlainSchema::Collect, this);
        parseSeconds = Seconds(Clock::now() - t0);
    }
    ~PlainSchema() {
        xmlSchemaFreeValidCtxt(m_valid);
        xmlSchemaFree(m_schema);
    }
    PlainSchema(const PlainSchema&) = delete;
    PlainSchema& operator=(const PlainSchema&) = delete;

    // Empty when the bytes are a valid file; else the first error.
    std::string Errors(const QByteArray& bytes) {
        m_error.clear();
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "transfer.xml", "UTF-8", XML_PARSE_NONET);
        if (doc == nullptr) return "not well-formed XML";
        const int result = xmlSchemaValidateDoc(m_valid, doc);
        xmlFreeDoc(doc);
        if (result != 0 && m_error.empty()) m_error = "invalid (" + std::to_string(result) + ")";
        return m_error;
    }

    double parseSeconds = 0;

private:
    static void Collect(void* self, xmlErrorPtr error) {
        auto* schema = static_cast<PlainSchema*>(self);
        if (schema->m_error.empty()) {
            schema->m_error = "line " + std::to_string(error->line) + ": " + (error->message != nullptr ? error->message : "");
        }
    }
    xmlSchemaPtr m_schema = nullptr;
    xmlSchemaValidCtxtPtr m_valid = nullptr;
    std::string m_error;
};

std::string GermanCents(std::int64_t cents) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(cents / 100));
    std::string euros = digits;
    for (int i = static_cast<int>(euros.size()) - 3; i > 0; i -= 3) euros.insert(static_cast<std::size_t>(i), ".");
    char rest[8];
    std::snprintf(rest, sizeof rest, ",%02d", static_cast<int>(cents % 100));
    return euros + rest;
}

// The floor of the dialog, on a client file of its own with the same rows: a plain connection
// (read and write, keyed as the program keys its file) with its statements prepared once, the
// parsed schema, and the list as a bare table of five columns made anew for each opening.
class FloorClerk {
public:
    FloorClerk(const fs::path& database, const fs::path& file, const FloorAuthorities& authorities, PlainSchema& schema)
        : m_file(file), m_authorities(authorities), m_schema(schema) {
        if (sqlite3_open_v2(database.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_key(m_db, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK ||
            sqlite3_exec(m_db, platform::dao::kPageCacheSetting, nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            throw std::runtime_error("the floor's client file does not open");
        }
        m_rows = Prepare(
            "SELECT b.*, e.Nettobezug, e.Ergebnisse, a.Suchname, a.Svnummer, a.SozStellung, a.Strasse, a.Plz, a.Ort, "
            "a.Nation, k.IBAN, k.BIC, k.Kontoinhaber FROM Berechnungsbasis b "
            "LEFT JOIN Berechnungsergebnis e ON e.AdrId = b.AdrId AND e.Jahr = b.Jahr AND e.Monat = b.Monat "
            "LEFT JOIN Adressen a ON a.Id = b.AdrId LEFT JOIN Bankverbindungen k ON k.AdrId = b.AdrId "
            "WHERE b.Jahr = ?1 AND b.Monat = ?2");
        m_severance = Prepare("SELECT AdrId FROM Abfertigung WHERE Jahr = ?1 AND Monat = ?2");
        m_recalculated = Prepare("SELECT DISTINCT AdrId FROM Aufrollung WHERE AufrollungAbrJahr = ?1 AND AufrollungAbrMonat = ?2");
        m_accounts = Prepare("SELECT Rolle, Name, IBAN, BIC FROM Zahlungskonten");
        m_files = Prepare("SELECT Id, Erstellt, Benutzer FROM Ueberweisungsdateien WHERE Jahr = ?1 AND Monat = ?2 ORDER BY Id");
        m_fileLines = Prepare("SELECT AdrId, Cent FROM Ueberweisungszeilen WHERE DateiId = ?1 ORDER BY Id");
        m_fileCount = Prepare("SELECT COUNT(*) FROM Ueberweisungsdateien");
        m_addFile = Prepare(
            "INSERT INTO Ueberweisungsdateien (Jahr, Monat, Erstellt, Benutzer, Nachricht, Ausfuehrung, NettoCent, "
            "AbgabenCent, Pruefsumme) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        m_addLine = Prepare("INSERT INTO Ueberweisungszeilen (DateiId, AdrId, Cent) VALUES (?1, ?2, ?3)");
        m_version = Prepare("PRAGMA data_version");
    }
    ~FloorClerk() {
        for (sqlite3_stmt* s : {m_rows, m_severance, m_recalculated, m_accounts, m_files, m_fileLines, m_fileCount, m_addFile,
                                m_addLine, m_version}) {
            sqlite3_finalize(s);
        }
        sqlite3_close(m_db);
    }
    FloorClerk(const FloorClerk&) = delete;
    FloorClerk& operator=(const FloorClerk&) = delete;

    // The dialog opened: everything read in one read transaction, the lines in the order of the
    // names, the list filled.
    void Open() {
        Exec("BEGIN");
        m_read.clear();
        const int columns = sqlite3_column_count(m_rows);
        const int inputs = columns - 12;
        Bind(m_rows);
        double inputSum = 0;
        std::uint64_t kept = 0;
        while (sqlite3_step(m_rows) == SQLITE_ROW) {
            const auto text = [this](int c) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_rows, c)),
                                         sqlite3_column_bytes(m_rows, c));
            };
            // Every input value as the month's calculator is given them; every byte of the kept
            // results, in place of decoding them.
            for (int c = 0; c < inputs; ++c) inputSum += sqlite3_column_double(m_rows, c);
            const auto* results = static_cast<const unsigned char*>(sqlite3_column_blob(m_rows, inputs + 1));
            for (int i = 0, n = sqlite3_column_bytes(m_rows, inputs + 1); i < n; ++i) kept += results[i];
            m_read.push_back(FloorRowOf(m_rows, inputs, text));
        }
        sqlite3_reset(m_rows);
        for (sqlite3_stmt* s : {m_severance, m_recalculated}) {
            Bind(s);
            while (sqlite3_step(s) == SQLITE_ROW) kept += static_cast<std::uint64_t>(sqlite3_column_int(s, 0));
            sqlite3_reset(s);
        }
        while (sqlite3_step(m_accounts) == SQLITE_ROW) {
            for (int c = 1; c <= 3; ++c) benchmark::DoNotOptimize(sqlite3_column_text(m_accounts, c));
        }
        sqlite3_reset(m_accounts);
        m_madeBefore.clear();
        std::vector<std::int64_t> files;
        Bind(m_files);
        while (sqlite3_step(m_files) == SQLITE_ROW) {
            files.push_back(sqlite3_column_int64(m_files, 0));
            m_madeBefore = reinterpret_cast<const char*>(sqlite3_column_text(m_files, 1));
        }
        sqlite3_reset(m_files);
        for (const std::int64_t file : files) {
            sqlite3_bind_int64(m_fileLines, 1, file);
            while (sqlite3_step(m_fileLines) == SQLITE_ROW) kept += static_cast<std::uint64_t>(sqlite3_column_int64(m_fileLines, 1));
            sqlite3_reset(m_fileLines);
        }
        m_count = sqlite3_step(m_fileCount) == SQLITE_ROW ? sqlite3_column_int64(m_fileCount, 0) : 0;
        sqlite3_reset(m_fileCount);
        Exec("COMMIT");
        m_seen = DataVersion();
        benchmark::DoNotOptimize(inputSum);
        benchmark::DoNotOptimize(kept);
        std::stable_sort(m_read.begin(), m_read.end(), [](const FloorRow& a, const FloorRow& b) { return a.name < b.name; });
        m_list = std::make_unique<QTableWidget>(0, 5);
        Fill();
    }

    // "Datei schreiben": read again only when another connection changed the file since; the XML,
    // checked, into the file; recorded in one write transaction that first looks for a file of the
    // month; the list filled again. The bytes written.
    QByteArray Write() {
        if (DataVersion() != m_seen) Open();
        const QDateTime now = QDateTime::currentDateTime();
        const QString messageId = QStringLiteral("LOHN202606-%1-%2").arg(m_count + 1).arg(now.toString("yyyyMMddHHmmss"));
        const QByteArray bytes = FloorXml(m_read, m_authorities, messageId, now.toString("yyyy-MM-ddTHH:mm:ss"));
        const auto checking = Clock::now();
        if (const std::string error = m_schema.Errors(bytes); !error.empty()) {
            throw std::runtime_error("the floor's file is not valid: " + error);
        }
        checkSeconds = Seconds(Clock::now() - checking);
        FloorReplaceFile(m_file, bytes);
        const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        std::int64_t net = 0;
        for (const FloorRow& row : m_read) net += row.cents;
        Exec("BEGIN IMMEDIATE");
        Bind(m_files);
        while (sqlite3_step(m_files) == SQLITE_ROW) m_madeBefore = reinterpret_cast<const char*>(sqlite3_column_text(m_files, 1));
        sqlite3_reset(m_files);
        if (!m_madeBefore.empty()) {
            Exec("ROLLBACK");
            throw std::runtime_error("the floor found a file of the month");
        }
        const std::string made = now.toString("dd.MM.yyyy HH:mm").toStdString();
        const std::string id = messageId.toStdString();
        Bind(m_addFile);
        sqlite3_bind_text(m_addFile, 3, made.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(m_addFile, 4, "Bench", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_addFile, 5, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(m_addFile, 6, "2026-07-10", -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_addFile, 7, net);
        sqlite3_bind_int64(m_addFile, 8, m_authorities.Sum());
        sqlite3_bind_text(m_addFile, 9, hash.constData(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
        Step(m_addFile);
        const std::int64_t file = sqlite3_last_insert_rowid(m_db);
        const auto line = [this, file](std::int64_t adrId, std::int64_t cents) {
            sqlite3_bind_int64(m_addLine, 1, file);
            sqlite3_bind_int64(m_addLine, 2, adrId);
            sqlite3_bind_int64(m_addLine, 3, cents);
            Step(m_addLine);
        };
        for (const FloorRow& row : m_read) line(row.adrId, row.cents);
        line(-2, m_authorities.Tax());
        line(-3, m_authorities.health);
        line(-4, m_authorities.komm);
        line(-5, m_authorities.ubahn);
        Exec("COMMIT");
        m_madeBefore = made;
        ++m_count;
        m_seen = DataVersion();
        Fill();
        return bytes;
    }

    // The list closed, the month's files forgotten: the next opening finds none.
    void Reset() {
        m_list.reset();
        Exec("DELETE FROM Ueberweisungszeilen; DELETE FROM Ueberweisungsdateien");
    }

    // How long the last file's schema check took.
    double checkSeconds = 0;

    std::int64_t ControlSum() const {
        std::int64_t sum = m_authorities.Sum();
        for (const FloorRow& row : m_read) sum += row.cents;
        return sum;
    }

private:
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(m_db));
        return s;
    }
    void Bind(sqlite3_stmt* s) {
        sqlite3_bind_int(s, 1, kYear);
        sqlite3_bind_int(s, 2, kMonth);
    }
    void Step(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    std::int64_t DataVersion() {
        const std::int64_t version = sqlite3_step(m_version) == SQLITE_ROW ? sqlite3_column_int64(m_version, 0) : -1;
        sqlite3_reset(m_version);
        return version;
    }

    // The list as the dialog shows it: the net pays with their sum, the authorities with theirs,
    // the total; name, IBAN, amount, remittance, note.
    void Fill() {
        QTableWidget& list = *m_list;
        const int lines = static_cast<int>(m_read.size()) + 4 + 7;
        list.setRowCount(lines);
        int r = 0;
        const auto put = [&list, &r](const QString& name, const QString& iban, const std::string& amount,
                                     const QString& remittance) {
            list.setItem(r, 0, new QTableWidgetItem(name));
            list.setItem(r, 1, new QTableWidgetItem(iban));
            auto* cents = new QTableWidgetItem(QString::fromStdString(amount));
            cents->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            list.setItem(r, 2, cents);
            list.setItem(r, 3, new QTableWidgetItem(remittance));
            list.setItem(r, 4, new QTableWidgetItem(QString()));
            ++r;
        };
        std::int64_t net = 0;
        const QString remittance = QStringLiteral("Lohn/Gehalt 06/2026");
        put(QStringLiteral("Nettobezüge"), {}, {}, {});
        for (const FloorRow& row : m_read) {
            put(row.name, row.iban, GermanCents(row.cents), remittance);
            net += row.cents;
        }
        put(QStringLiteral("Summe Nettobezüge"), {}, GermanCents(net), {});
        put(QStringLiteral("Abgaben"), {}, {}, {});
        const FloorAuthorities& a = m_authorities;
        put(QStringLiteral("Finanzamt Oesterreich"), QStringLiteral("AT880100000005504116"), GermanCents(a.Tax()),
            FloorTaxRemittance(a));
        put(QStringLiteral("Oesterreichische Gesundheitskasse"), QStringLiteral("AT021200000000009001"), GermanCents(a.health),
            QStringLiteral("Zahlungsreferenz 110001234567"));
        put(QStringLiteral("Stadt Wien"), QStringLiteral("AT021200000000009002"), GermanCents(a.komm),
            QStringLiteral("Kommunalsteuer 06/2026"));
        put(QStringLiteral("Magistrat der Stadt Wien"), QStringLiteral("AT021200000000009003"), GermanCents(a.ubahn),
            QStringLiteral("Dienstgeberabgabe Wien 06/2026"));
        put(QStringLiteral("Summe Abgaben"), {}, GermanCents(a.Sum()), {});
        put(QStringLiteral("Gesamt"), {}, GermanCents(net + a.Sum()), {});
        benchmark::DoNotOptimize(r);
    }

    fs::path m_file;
    FloorAuthorities m_authorities;
    PlainSchema& m_schema;
    sqlite3* m_db = nullptr;
    sqlite3_stmt *m_rows = nullptr, *m_severance = nullptr, *m_recalculated = nullptr, *m_accounts = nullptr,
                 *m_files = nullptr, *m_fileLines = nullptr, *m_fileCount = nullptr, *m_addFile = nullptr,
                 *m_addLine = nullptr, *m_version = nullptr;
    std::vector<FloorRow> m_read;
    std::string m_madeBefore;
    std::int64_t m_count = 0;
    std::int64_t m_seen = -1;
    std::unique_ptr<QTableWidget> m_list;
};

// The clerk's side: the real dialog on the client file, its files written into the scratch folder.
class Clerk {
public:
    Clerk(Firm& firm, const fs::path& file) : m_firm(firm), m_calc(&g_environment) {
        m_setup.calc = &m_calc;
        m_setup.records = &firm.client.records;
        m_setup.client = firm.clientData;
        m_setup.year = kYear;
        m_setup.month = kMonth;
        m_setup.chooseFile = [file](const std::string&) { return file; };
        // The schema the program ships beside it, which its start-up would name.
        m_setup.schema = kSchema;
    }
    void Open() { m_dialog = std::make_unique<payments::SepaTransferDialog>(m_setup); }
    // "Datei schreiben...", every box answered as it comes: true when the file was written.
    bool Write() { return m_dialog->WriteFile(); }
    const payments::SepaTransferDialog& Dialog() const { return *m_dialog; }
    void Reset() {
        m_dialog.reset();
        platform::dao::Database& db = m_firm.client.db.GetDatabase();
        db.execute(std::string("DELETE FROM ") + payments::kTransferLineTable);
        db.execute(std::string("DELETE FROM ") + payments::kTransferFileTable);
    }

private:
    Firm& m_firm;
    CTarvCalc m_calc;
    payments::SepaTransferDialog::Setup m_setup;
    std::unique_ptr<payments::SepaTransferDialog> m_dialog;
};

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pairs of runs for each firm: the small firm's write is mostly the two flushes to the disk, which
// a busy machine spreads widely, so more of them; seven for the large one, where a run of each
// side takes a second.
int PairsFor(int employees) { return employees <= 100 ? 21 : employees <= 1000 ? 9 : 7; }

constexpr double kGoal = 1.5;

// The dialog opened and its file written, against the floor; a pair of runs alternates floor and
// program on the same state (no file of the month yet), each side's file records removed between
// runs, outside the time. The counters are the medians of the opening, the writing and the two
// together (what the clerk waits for), their ratios to the floor's, and the median of each pair's
// own ratio of the two together.
void BM_SepaTransferDialog(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    platform::ui::ScriptedMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        Firm firm(employees);
        // The floor's own copy of the client file, so that neither's writes make the other's
        // connection read the file anew.
        const fs::path floorDatabase = firm.folder.path() / "Tarv002.mdb";
        fs::copy_file(firm.folder.path() / "Tarv001.mdb", floorDatabase);
        const fs::path programFile = firm.folder.path() / "programm.xml";
        const fs::path floorFile = firm.folder.path() / "floor.xml";
        // The floor pays the authorities what the program finds the month owes them: the floor
        // reads the kept results' bytes in place of computing them.
        FloorAuthorities authorities;
        {
            CTarvCalc calc(&g_environment);
            const payments::AuthorityAmounts owed =
                payments::LoadPaymentMonth(firm.client.records, calc, kYear, kMonth, {}).authorities;
            authorities = {owed.lst, owed.db, owed.dz, owed.health, owed.komm, owed.ubahn};
        }
        PlainSchema schema;
        FloorClerk floor(floorDatabase, floorFile, authorities, schema);
        Clerk clerk(firm, programFile);
        const double schemaParse = schema.parseSeconds;

        std::vector<double> opens[2], writes[2], both[2], pairRatios, checks;
        std::string failure;
        // A pair first to warm up what a process does once (the statements' first preparation,
        // the first dialog), not counted.
        for (int pair = -1; pair < PairsFor(employees) && failure.empty(); ++pair) {
            floor.Reset();
            auto t0 = Clock::now();
            floor.Open();
            auto t1 = Clock::now();
            floor.Write();
            auto t2 = Clock::now();
            const double floorOpen = Seconds(t1 - t0), floorWrite = Seconds(t2 - t1), floorCheck = floor.checkSeconds;

            clerk.Reset();
            messages.clear();
            t0 = Clock::now();
            clerk.Open();
            t1 = Clock::now();
            const bool written = clerk.Write();
            t2 = Clock::now();
            const double programOpen = Seconds(t1 - t0), programWrite = Seconds(t2 - t1);
            if (!written) failure = "the dialog wrote no file";
            // Every box one the clerk meets on a first file: told it was written, offered to
            // close the month (answered Nein).
            for (const platform::ui::MessageRequest& box : messages.shown()) {
                if ((box.style & 0xF0) != platform::ui::MB_ICONINFORMATION && box.text != month_closing::OfferQuestion(kYear, kMonth)) {
                    failure = "a box came up: " + box.text;
                }
            }
            if (pair < 0) continue;
            opens[0].push_back(programOpen);
            writes[0].push_back(programWrite);
            both[0].push_back(programOpen + programWrite);
            opens[1].push_back(floorOpen);
            writes[1].push_back(floorWrite);
            both[1].push_back(floorOpen + floorWrite);
            checks.push_back(floorCheck);
            pairRatios.push_back((programOpen + programWrite) / (floorOpen + floorWrite));
        }
        // Both files are ones the bank takes and pay the same.
        if (failure.empty()) {
            const QByteArray programBytes = QByteArray::fromStdString(FileBytes(programFile));
            const QByteArray floorBytes = QByteArray::fromStdString(FileBytes(floorFile));
            if (const std::string error = schema.Errors(programBytes); !error.empty()) {
                failure = "the program's file is not valid: " + error;
            } else if (const std::string floorError = schema.Errors(floorBytes); !floorError.empty()) {
                failure = "the floor's file is not valid: " + floorError;
            } else if (clerk.Dialog().Plan().file.ControlSum() != floor.ControlSum() ||
                       clerk.Dialog().Plan().file.Transactions() != employees + authorities.Transfers()) {
                failure = "the program's file pays otherwise than the floor's";
            } else {
                state.counters["file_kb"] = static_cast<double>(programBytes.size()) / 1024;
                state.counters["floor_file_kb"] = static_cast<double>(floorBytes.size()) / 1024;
            }
        }
        clerk.Reset();
        floor.Reset();
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
        const double open = Median(opens[0]), write = Median(writes[0]), clerkWaits = Median(both[0]);
        const double floorOpen = Median(opens[1]), floorWrite = Median(writes[1]), floorWaits = Median(both[1]);
        state.SetIterationTime(clerkWaits);
        state.counters["employees"] = employees;
        state.counters["open_ms"] = 1000 * open;
        state.counters["write_ms"] = 1000 * write;
        state.counters["floor_open_ms"] = 1000 * floorOpen;
        state.counters["floor_write_ms"] = 1000 * floorWrite;
        state.counters["floor_schema_check_ms"] = 1000 * Median(checks);
        state.counters["schema_parse_ms"] = 1000 * schemaParse;
        state.counters["open_vs_floor"] = open / floorOpen;
        state.counters["write_vs_floor"] = write / floorWrite;
        state.counters["clerk_vs_floor"] = clerkWaits / floorWaits;
        state.counters["pair_ratio_median"] = Median(pairRatios);
        state.ResumeTiming();
        if (clerkWaits > kGoal * floorWaits) {
            state.SkipWithError(("the clerk waits " + std::to_string(clerkWaits / floorWaits) + " times the floor (" +
                                 std::to_string(1000 * clerkWaits) + " ms against " + std::to_string(1000 * floorWaits) +
                                 " ms: opening " + std::to_string(open / floorOpen) + "x, writing " +
                                 std::to_string(write / floorWrite) + "x; goal 1.5)")
                                    .c_str());
        }
    }
}
BENCHMARK(BM_SepaTransferDialog)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CTarvCalc::SetDefaultEnvironment(&g_environment);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
