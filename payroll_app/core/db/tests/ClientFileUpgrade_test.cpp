// A client file of an older program is upgraded in place, all or nothing; one of a newer program
// is refused untouched.

#include "payroll_app/core/db/ClientFileUpgrade.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "payroll_app/core/db/CErgRs.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/core/db/tests/ClientFileTables.h"
#include "platform/dao/Database.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"
#include "platform/testing/TempFolder.h"
#include "shared/db/CDb.h"
#include "shared/db/LogChain.h"

namespace fs = std::filesystem;
using platform::dao::Database;
using platform::dao::Value;

namespace {

// The key the fixture was written with.
constexpr const char* kKey = "Ahorn-17";

using client_file_tables::ExpectEveryOldValueKept;
using client_file_tables::ReadTables;
using client_file_tables::Row;
using client_file_tables::Tables;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The steps of the program and a further one of the test's after them.
std::vector<ClientFileStep> StepsAnd(std::function<void(Database&)> last) {
    std::vector<ClientFileStep> steps = ClientFileSteps();
    steps.push_back({ProgramClientFileVersion() + 1, "Test", std::move(last)});
    return steps;
}

// Another process runs `body` on a connection of its own and ends with its result: 0 done,
// 1 a database failure, 2 another exception. A body may end the process itself.
int InOtherProcess(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        int code = 3;
        try {
            code = body();
        } catch (const platform::dao::DatabaseError&) {
            code = 1;
        } catch (...) {
            code = 2;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ClientFileUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("TARV_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        // Stored by the program of December 2026, before layouts were numbered.
        fs::copy_file(fs::path(source) / "payroll_app/payroll_input/tests/fixtures/Tarv012-2026-12.mdb", file);
        Database db;
        db.open(file, kKey);
        before = ReadTables(db);
        schema = Schema(db);
        ASSERT_EQ(ReadClientFileVersion(db), 0);
        db.close();
        bytes = Bytes(file);
        ASSERT_FALSE(before.empty());
    }

    // The file as it was: every row, column and index, the old layout number, and it upgrades when
    // opened again (which first finishes what an ended process left in the journal). Where the
    // engine had begun to write the file, its rollback writes the old pages back under a fresh
    // encryption: the same content in other bytes; otherwise the very bytes are kept.
    void ExpectOldFileKept(bool sameBytes) {
        if (sameBytes) {
            EXPECT_TRUE(Bytes(file) == bytes) << "before it is opened again";
        }
        Database db;
        db.open(file, kKey);
        EXPECT_EQ(ReadTables(db), before);
        EXPECT_EQ(Schema(db), schema);
        EXPECT_EQ(ReadClientFileVersion(db), 0);
        db.close();
        if (sameBytes) {
            EXPECT_TRUE(Bytes(file) == bytes) << "after it was opened again";
        }
        db.open(file, kKey);
        EXPECT_EQ(UpgradeClientFile(db).result, ClientFileResult::Upgraded);
        EXPECT_TRUE(db.hasTable(CKindRs::kTableName));
    }

    static std::vector<std::string> Schema(Database& db) {
        std::vector<std::string> sql;
        platform::dao::Statement list = db.prepare("SELECT sql FROM sqlite_master ORDER BY name");
        while (list.step()) sql.push_back(list.columnText(0));
        return sql;
    }

    TempFolder folder;
    fs::path file = folder.path() / "Tarv012.mdb";
    Tables before;
    std::vector<std::string> schema;
    std::string bytes;
};

// The program's steps up to the layout before `version`: a file upgraded with them is a file of
// the program that had no step `version` yet.
std::vector<ClientFileStep> StepsBefore(int version) {
    std::vector<ClientFileStep> steps;
    for (const ClientFileStep& step : ClientFileSteps()) {
        if (step.version < version) steps.push_back(step);
    }
    return steps;
}

// Every row of the log as it was before a step moved it: its number, salt, digest and hash as the
// chain covers them, and its personal values (or their blanking).
void ExpectEveryLogRowKept(const std::vector<change_log::Row>& before, const std::vector<change_log::Row>& after) {
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(before[i].nr));
        EXPECT_EQ(after[i].nr, before[i].nr);
        EXPECT_EQ(after[i].salt, before[i].salt);
        EXPECT_EQ(after[i].personalDigest, before[i].personalDigest);
        EXPECT_EQ(after[i].hash, before[i].hash);
        EXPECT_EQ(after[i].whose, before[i].whose);
        EXPECT_EQ(after[i].oldValue, before[i].oldValue);
        EXPECT_EQ(after[i].newValue, before[i].newValue);
    }
}

}  // namespace

TEST_F(ClientFileUpgradeTest, AnOldFileGainsTheNewTablesKeepsEveryRowAndASecondOpeningChangesNothing) {
    change_log::SetCurrentUser("Anna");
    Database db;
    db.open(file, kKey);
    const ClientFileCheck first = UpgradeClientFile(db);
    EXPECT_EQ(first.result, ClientFileResult::Upgraded);
    EXPECT_EQ(first.fileVersion, 0);
    EXPECT_EQ(first.programVersion, ProgramClientFileVersion());
    EXPECT_EQ(ReadClientFileVersion(db), ProgramClientFileVersion());
    EXPECT_FALSE(db.inTransaction());
    Tables after = ReadTables(db);
    ASSERT_EQ(after.count(CKindRs::kTableName), 1u);
    EXPECT_TRUE(after.at(CKindRs::kTableName).empty());
    after.erase(CKindRs::kTableName);
    for (const char* table : {payments::kEmployeeAccountTable, payments::kClientAccountTable,
                              payments::kTransferFileTable, payments::kTransferLineTable, closed_months::kTableName}) {
        ASSERT_EQ(after.count(table), 1u) << table;
        EXPECT_TRUE(after.at(table).empty()) << table;
        after.erase(table);
    }
    // The change log begins with the upgrade: one row, of the user who opened the file.
    ASSERT_EQ(after.count(change_log::kTableName), 1u);
    const std::vector<change_log::Row> log = change_log::ReadRows(db);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].nr, 1);
    EXPECT_EQ(log[0].user, "Anna");
    EXPECT_EQ(log[0].kind, "Protokoll");
    EXPECT_EQ(log[0].action, "Protokoll begonnen");
    EXPECT_TRUE(change_log::Check(db, change_log::ReadSummary(db)).whole);
    after.erase(change_log::kTableName);
    // The file's own secret, keying the log's rows of no employee.
    ASSERT_EQ(after.count(change_log::kKeyTableName), 1u);
    EXPECT_EQ(after.at(change_log::kKeyTableName).size(), 1u);
    after.erase(change_log::kKeyTableName);
    // The dictionary of the months' results names every field of the calculator once.
    ASSERT_EQ(after.count(stored_results::kFieldTable), 1u);
    EXPECT_EQ(after.at(stored_results::kFieldTable).size(), CalcFieldTable::Fields().size());
    after.erase(stored_results::kFieldTable);
    // Every old row keeps every value; the month table's rows gain the bonus columns (five kinds,
    // amount and tax-free part, the monthly employee bonus), the employees' rows the pensioner's PV
    // relief and the earlier employment, all empty; and the month's inputs as they were on file at
    // the upgrade.
    ASSERT_EQ(after.size(), before.size());
    ExpectEveryOldValueKept(before, after, false);
    const std::map<std::string, std::vector<std::string>> added = {
        {CAbrRs::kTableName,
         {"Praemie00", "Praemie01", "Praemie02", "Praemie03", "Praemie04", "PraemieLStFrei00", "PraemieLStFrei01",
          "PraemieLStFrei02", "PraemieLStFrei03", "PraemieLStFrei04", "PraemieMonatlich"}},
        {CAdrRs::kTableName, {"AlterspensionPV", "AlterspensionVon", "AlterspensionBis", "FruehererAustritt"}},
        // Filled once the file is open (CompleteUpgradedMonths), from the month's row and inputs.
        {CErgRs::kTableName, {stored_results::kColumn}},
    };
    const std::vector<std::string> inputs = {"FbKinder", "PraemieFreiBisher00", "PraemieFreiBisher01",
                                             "PraemieFreiBisher02", "PraemieFreiBisher03", "PraemieFreiBisher04",
                                             "Landarbeiter", "SvGruppe", "Familienbonus", "AlterspensionPV"};
    for (const auto& [table, rows] : before) {
        const auto columns = added.find(table);
        const std::size_t gained = (columns == added.end() ? 0 : columns->second.size()) +
                                   (table == CAbrRs::kTableName ? inputs.size() : 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(after.at(table)[i].size(), rows[i].size() + gained) << table << " row " << i;
        }
    }
    for (const auto& [table, names] : added) {
        const std::vector<std::string> columns = db.columnNames(table);
        for (const std::string& name : names) {
            EXPECT_NE(std::find(columns.begin(), columns.end(), name), columns.end()) << table << ' ' << name;
        }
        for (const Row& row : after.at(table)) {
            for (const std::string& name : names) {
                const auto value = row.find(name);
                ASSERT_NE(value, row.end()) << table << ' ' << name;
                EXPECT_TRUE(std::holds_alternative<std::monostate>(value->second)) << table << ' ' << name;
            }
        }
    }
    const std::vector<std::string> monthColumns = db.columnNames(CAbrRs::kTableName);
    for (const std::string& name : inputs) {
        EXPECT_NE(std::find(monthColumns.begin(), monthColumns.end(), name), monthColumns.end()) << name;
    }
    EXPECT_EQ(db.columnNames(CKindRs::kTableName),
              (std::vector<std::string>{"Id", "AdrId", "Name", "Geburtsdatum", "Svnummer", "Prozent", "Von", "Bis"}));
    EXPECT_TRUE(db.hasIndex(CKindRs::kTableName, "AdrId"));
    db.close();

    // The second user, or the next start: the file has the layout, nothing is written.
    const std::string upgraded = Bytes(file);
    Database second;
    second.open(file, kKey);
    const ClientFileCheck again = UpgradeClientFile(second);
    EXPECT_EQ(again.result, ClientFileResult::Current);
    EXPECT_EQ(again.fileVersion, ProgramClientFileVersion());
    second.close();
    EXPECT_TRUE(Bytes(file) == upgraded);
}

TEST_F(ClientFileUpgradeTest, TwoUsersOpeningTheOldFileAtOnceUpgradeItOnce) {
    // The other user's program upgraded it between this one's first look and its lock.
    Database mine;
    mine.open(file, kKey);
    Database other;
    other.open(file, kKey);
    bool otherRan = false;
    std::vector<ClientFileStep> steps = ClientFileSteps();
    // Runs for this user only if it failed to see the other user's upgrade under the lock.
    ASSERT_EQ(UpgradeClientFile(other).result, ClientFileResult::Upgraded);
    steps.front().run = [&otherRan](Database&) { otherRan = true; };
    const ClientFileCheck check = UpgradeClientFile(mine, steps);
    EXPECT_EQ(check.result, ClientFileResult::Current);
    EXPECT_FALSE(otherRan);
    EXPECT_TRUE(mine.hasTable(CKindRs::kTableName));
}

TEST_F(ClientFileUpgradeTest, AFileOfANewerProgramIsRefusedAndLeftUntouched) {
    {
        Database db;
        db.open(file, kKey);
        db.execute("PRAGMA user_version = " + std::to_string(ProgramClientFileVersion() + 1));
        db.close();
    }
    const std::string newer = Bytes(file);
    Database db;
    db.open(file, kKey);
    const ClientFileCheck check = UpgradeClientFile(db);
    EXPECT_EQ(check.result, ClientFileResult::Newer);
    EXPECT_EQ(check.fileVersion, ProgramClientFileVersion() + 1);
    EXPECT_EQ(check.programVersion, ProgramClientFileVersion());
    EXPECT_FALSE(db.hasTable(CKindRs::kTableName));
    db.close();
    EXPECT_TRUE(Bytes(file) == newer);
    EXPECT_EQ(NewerClientFileText("Tarv012.mdb", 3, 2),
              "Die Datenbank Tarv012.mdb wurde mit einer neueren Programmversion bearbeitet (Datenbankversion 3, "
              "dieses Programm kennt Version 2).\nBitte verwenden Sie die neuere Programmversion. Die Datenbank "
              "bleibt unverändert.");
}

TEST_F(ClientFileUpgradeTest, AnUpgradeThatFailsHalfWayLeavesTheOldFile) {
    struct Case {
        const char* name;
        std::function<int()> body;
        int exitCode;
        bool sameBytes;
    };
    const fs::path path = file;
    const Case cases[] = {
        {"a step throws after the program's steps ran",
         [path] {
             Database db;
             db.open(path, kKey);
             UpgradeClientFile(db, StepsAnd([](Database&) { throw std::runtime_error("midway"); }));
             return 0;
         },
         2, true},
        {"the disk is full before the old pages are saved in the journal",
         [path] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{1024, 1024};
             setrlimit(RLIMIT_FSIZE, &limit);
             Database db;
             db.open(path, kKey);
             UpgradeClientFile(db);
             return 0;
         },
         1, true},
        {"the disk is full when the file grows at the commit",
         [path] {
             std::signal(SIGXFSZ, SIG_IGN);
             const auto size = static_cast<rlim_t>(fs::file_size(path));
             const rlimit limit{size, size};
             setrlimit(RLIMIT_FSIZE, &limit);
             Database db;
             db.open(path, kKey);
             // Rows enough that the new table's pages cannot all fit in the old file's size.
             UpgradeClientFile(db, StepsAnd([](Database& d) {
                 d.execute("CREATE TABLE Ballast (Text TEXT)");
                 d.execute("INSERT INTO Ballast WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 2000) SELECT printf('%0100d', i) FROM n");
             }));
             return 0;
         },
         1, false},
        {"the process is killed between two steps",
         [path] {
             Database db;
             db.open(path, kKey);
             UpgradeClientFile(db, StepsAnd([](Database&) { std::raise(SIGKILL); }));
             return 0;
         },
         128 + SIGKILL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InOtherProcess(c.body), c.exitCode);
        ExpectOldFileKept(c.sameBytes);
        // The next case starts from the old file again.
        fs::remove(file);
        fs::remove(fs::path(file.string() + "-journal"));
        std::ofstream(file, std::ios::binary) << bytes;
    }
}

// The wage slip names the child of a month's slot: the month's children fill the slots in birth
// order, so twins are told apart by the slot and a child born later by its own birth month.
TEST_F(ClientFileUpgradeTest, TheChildOfACalculatorSlotIsFoundByBirthMonthAndOrder) {
    Database db;
    db.open(file, kKey);
    ASSERT_EQ(UpgradeClientFile(db).result, ClientFileResult::Upgraded);
    struct Kind { std::int64_t adrId, born; const char* name; const char* sv; };
    for (const Kind& k : {Kind{7, 20080315, "Anna", "1234150308"}, Kind{7, 20120901, "Ben", "2345010912"},
                          Kind{7, 20120901, "Clara", "3456010912"}, Kind{8, 20080315, "Other", "4567150308"}}) {
        platform::dao::Statement insert =
            db.prepare("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (?, ?, ?, ?, 100, 0, 0)");
        insert.bind(1, Value(k.adrId));
        insert.bind(2, Value(std::string(k.name)));
        insert.bind(3, Value(k.born));
        insert.bind(4, Value(std::string(k.sv)));
        insert.step();
    }
    struct Case { int adrId, slot, bornMonth; const char* name; const char* sv; };
    for (const Case& c : {Case{7, 0, 200803, "Anna", "1234150308"}, Case{7, 1, 201209, "Ben", "2345010912"},
                          Case{7, 2, 201209, "Clara", "3456010912"}, Case{8, 0, 200803, "Other", "4567150308"},
                          Case{7, 0, 201209, "Ben", "2345010912"},  // Anna no longer claimed: Ben moved up
                          Case{7, 3, 201501, "", ""}, Case{9, 0, 200803, "", ""}}) {
        const KindText text = KindOfSlot(db, c.adrId, c.slot, c.bornMonth);
        EXPECT_EQ(text.name, c.name) << c.adrId << " slot " << c.slot;
        EXPECT_EQ(text.svnummer, c.sv) << c.adrId << " slot " << c.slot;
    }
}

// A file of the layout before the months kept their inputs: each month takes the inputs on file
// at the upgrade (the children valid in it from 2019 on, its year's earlier tax-free bonuses,
// the flag, the client symbol's rates), every old value kept; the family-bonus part is left to
// be computed for the months from 2019 on.
TEST_F(ClientFileUpgradeTest, TheMonthsOfThePreviousLayoutKeepTheInputsOnFileAtTheUpgrade) {
    Database db;
    db.open(file, kKey);
    std::vector<ClientFileStep> previous = ClientFileSteps();
    previous.erase(std::remove_if(previous.begin(), previous.end(), [](const ClientFileStep& s) { return s.version > 2; }),
                   previous.end());
    ASSERT_EQ(UpgradeClientFile(db, previous).result, ClientFileResult::Upgraded);
    ASSERT_EQ(ReadClientFileVersion(db), 2);
    // The first employee's months moved to 2026, a bonus in January, two children, the second
    // claimed from March to April only, and the flag of a farm worker.
    platform::dao::Statement first = db.prepare("SELECT MIN(AdrId) FROM Berechnungsbasis");
    ASSERT_TRUE(first.step());
    const std::int64_t adrId = first.columnInt64(0);
    const std::string who = std::to_string(adrId);
    db.execute("UPDATE Berechnungsbasis SET Jahr = 2026 WHERE AdrId = " + who);
    db.execute("UPDATE Berechnungsbasis SET Praemie03 = 1000, PraemieLStFrei03 = 1000 WHERE Monat = 1 AND AdrId = " + who);
    db.execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (" + who +
               ", 'Anna', 20080520, '', 100, 202401, 0), (" + who + ", 'Ben', 20151103, '', 50, 202603, 202604)");
    db.execute("UPDATE Adressen SET Landarbeiter = 1 WHERE Id = " + who);
    const Tables old = ReadTables(db);

    ASSERT_EQ(UpgradeClientFile(db).result, ClientFileResult::Upgraded);
    const Tables now = ReadTables(db);
    ExpectEveryOldValueKept(old, now, false);
    struct Expected {
        std::string kinder;
        double freiBisher03;
        int landarbeiter;
        bool familienbonusOpen;
    };
    for (const Row& row : now.at(CAbrRs::kTableName)) {
        const bool his = row.at("AdrId") == Value(adrId);
        const int monat = static_cast<int>(std::get<std::int64_t>(row.at("Monat")));
        SCOPED_TRACE((his ? "his month " : "another's month ") + std::to_string(monat));
        Expected x{"", 0, 0, false};
        if (his) {
            x = {monat >= 3 && monat <= 4 ? "200805:100;201511:50" : "200805:100", monat > 1 ? 1000.0 : 0.0, 1, true};
        }
        EXPECT_EQ(row.at("FbKinder"), Value(x.kinder));
        EXPECT_EQ(row.at("PraemieFreiBisher03"), Value(x.freiBisher03));
        EXPECT_EQ(row.at("Landarbeiter"), Value(std::int64_t{x.landarbeiter}));
        EXPECT_EQ(std::holds_alternative<std::monostate>(row.at("Familienbonus")), x.familienbonusOpen);
    }
}

TEST_F(ClientFileUpgradeTest, AFileOfTheBonusLayoutGainsThePaymentTablesKeepsEveryRowAndHoldsAccounts) {
    Database db;
    db.open(file, kKey);
    // The file as the program before the payment tables left it.
    const std::vector<ClientFileStep> toBonus = StepsBefore(3);
    ASSERT_EQ(UpgradeClientFile(db, toBonus).result, ClientFileResult::Upgraded);
    ASSERT_EQ(ReadClientFileVersion(db), 2);
    const Tables atBonus = ReadTables(db);
    ASSERT_FALSE(db.hasTable(payments::kEmployeeAccountTable));

    // The steps up to the payment tables, as the program of that layout had them.
    const std::vector<ClientFileStep> toPayments = StepsBefore(6);
    ASSERT_EQ(toPayments.back().version, 5);
    const ClientFileCheck check = UpgradeClientFile(db, toPayments);
    EXPECT_EQ(check.result, ClientFileResult::Upgraded);
    EXPECT_EQ(check.fileVersion, 2);
    EXPECT_EQ(ReadClientFileVersion(db), 5);
    ExpectEveryOldValueKept(atBonus, ReadTables(db), false);
    EXPECT_EQ(db.columnNames(payments::kEmployeeAccountTable),
              (std::vector<std::string>{"Id", "AdrId", "IBAN", "BIC", "Kontoinhaber"}));
    EXPECT_EQ(db.columnNames(payments::kClientAccountTable),
              (std::vector<std::string>{"Id", "Rolle", "Name", "IBAN", "BIC"}));
    EXPECT_TRUE(db.hasIndex(payments::kEmployeeAccountTable, "AdrId"));

    // The new tables hold what the forms store, and refuse to overwrite another user's change.
    const payments::EmployeeAccount account{7, "AT611904300234573201", "", "Maria Huber"};
    EXPECT_EQ(payments::StoreEmployeeAccount(db, std::nullopt, account), payments::StoreResult::Stored);
    EXPECT_EQ(payments::ReadEmployeeAccount(db, 7), account);
    payments::EmployeeAccount other = account;
    other.iban = "AT880100000005504116";
    EXPECT_EQ(payments::StoreEmployeeAccount(db, std::nullopt, other), payments::StoreResult::ChangedMeanwhile);
    EXPECT_EQ(payments::ReadEmployeeAccount(db, 7), account);
    payments::ClientAccounts accounts;
    payments::Of(accounts, payments::AccountRole::Finanzamt) = {"Finanzamt Oesterreich", "AT880100000005504116", "BUNDATWW"};
    EXPECT_EQ(payments::StoreClientAccounts(db, {}, accounts), payments::StoreResult::Stored);
    EXPECT_EQ(payments::ReadClientAccounts(db), accounts);
    EXPECT_EQ(payments::StoreClientAccounts(db, {}, {}), payments::StoreResult::ChangedMeanwhile);
    EXPECT_EQ(payments::ReadClientAccounts(db), accounts);
}

// A file of the payment layout gains the change log, keeps every row, and the log begins with one
// row "Protokoll begonnen" of the user who opened it; the next opening adds no second one.
TEST_F(ClientFileUpgradeTest, AFileOfThePaymentLayoutGainsTheChangeLogWithItsFirstRow) {
    change_log::SetCurrentUser("Bernd");
    Database db;
    db.open(file, kKey);
    const std::vector<ClientFileStep> toPayments = StepsBefore(6);
    ASSERT_EQ(UpgradeClientFile(db, toPayments).result, ClientFileResult::Upgraded);
    const Tables atPayments = ReadTables(db);
    ASSERT_FALSE(db.hasTable(change_log::kTableName));

    std::vector<change_log::Summary> kept;
    change_log::SetSummaryKeeper([&](Database&, const change_log::Summary& s) {
        kept.push_back(s);
        return true;
    });
    const ClientFileCheck check = UpgradeClientFile(db);
    change_log::SetSummaryKeeper({});
    EXPECT_EQ(check.result, ClientFileResult::Upgraded);
    EXPECT_EQ(check.fileVersion, 5);
    EXPECT_GE(ReadClientFileVersion(db), 7);
    const Tables now = ReadTables(db);
    ExpectEveryOldValueKept(atPayments, now, false);
    EXPECT_EQ(db.columnNames(change_log::kTableName),
              (std::vector<std::string>{"Nr", "Zeit", "Benutzer", "Art", "Aktion", "AdrId", "Wessen", "Jahr", "Monat",
                                        "Feld", "Alt", "Neu", "Grund", "Salz", "Pruefwert", "Hash"}));
    const std::vector<change_log::Row> log = change_log::ReadRows(db);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].user, "Bernd");
    EXPECT_EQ(log[0].action, "Protokoll begonnen");
    // The count and newest hash went to the keeper once the upgrade committed.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], (change_log::Summary{1, log[0].hash}));

    change_log::SetCurrentUser("Carla");
    change_log::EnsureLog(db, change_log::CurrentUser());
    EXPECT_EQ(change_log::ReadRows(db).size(), 1u);
    change_log::SetCurrentUser("");
}

// A file of the layout before the closing mark gains it, every old row kept, no month closed; a
// month is then closed and reopened, each once, with its log row.
TEST_F(ClientFileUpgradeTest, AFileOfTheLogLayoutGainsTheClosingMarkKeepsEveryRowAndClosesMonths) {
    change_log::SetCurrentUser("Bernd");
    Database db;
    db.open(file, kKey);
    const std::vector<ClientFileStep> beforeClosing = StepsBefore(8);
    ASSERT_EQ(UpgradeClientFile(db, beforeClosing).result, ClientFileResult::Upgraded);
    const int previous = ReadClientFileVersion(db);
    ASSERT_LT(previous, 8);
    // A file that was paid from already: its transfer record is kept as it is.
    payments::TransferFileRecord paid;
    paid.year = 2018;
    paid.month = 3;
    paid.made = "30.03.2018 10:15";
    paid.user = "Huber";
    paid.lines = {{7, 254312}};
    payments::AddTransferFile(db, paid);
    const Tables atLog = ReadTables(db);
    ASSERT_FALSE(db.hasTable(closed_months::kTableName));

    const ClientFileCheck check = UpgradeClientFile(db);
    EXPECT_EQ(check.result, ClientFileResult::Upgraded);
    EXPECT_EQ(check.fileVersion, previous);
    EXPECT_EQ(ReadClientFileVersion(db), ProgramClientFileVersion());
    EXPECT_GE(ProgramClientFileVersion(), 8);
    const Tables now = ReadTables(db);
    ASSERT_EQ(now.count(closed_months::kTableName), 1u);
    EXPECT_TRUE(now.at(closed_months::kTableName).empty());
    ExpectEveryOldValueKept(atLog, now, false);
    EXPECT_EQ(db.columnNames(closed_months::kTableName),
              (std::vector<std::string>{"Id", "Jahr", "Monat", "Benutzer", "Abgeschlossen"}));
    EXPECT_TRUE(db.hasIndex(closed_months::kTableName, "JahrMonat"));
    EXPECT_FALSE(closed_months::IsClosed(db, 2018, 3));
    const std::size_t logged = change_log::ReadRows(db).size();

    struct Act {
        const char* name;
        bool close;
        closed_months::Result result;
        bool closedAfter;
        const char* logged;  // the act's log row; nullptr: none
    };
    const Act acts[] = {
        {"closed", true, closed_months::Result::Done, true, "abgeschlossen"},
        {"closed again", true, closed_months::Result::Unchanged, true, nullptr},
        {"reopened", false, closed_months::Result::Done, false, "wieder geöffnet"},
        {"reopened again", false, closed_months::Result::Unchanged, false, nullptr},
    };
    std::size_t rows = logged;
    for (const Act& a : acts) {
        SCOPED_TRACE(a.name);
        const closed_months::Result result = a.close ? closed_months::Close(db, "Huber", 2018, 3)
                                                     : closed_months::Reopen(db, "Huber", 2018, 3);
        EXPECT_EQ(result, a.result);
        EXPECT_EQ(closed_months::IsClosed(db, 2018, 3), a.closedAfter);
        EXPECT_FALSE(closed_months::IsClosed(db, 2018, 4));
        EXPECT_FALSE(db.inTransaction());
        const std::vector<change_log::Row> log = change_log::ReadRows(db);
        ASSERT_EQ(log.size(), rows + (a.logged != nullptr ? 1 : 0));
        rows = log.size();
        if (a.logged == nullptr) continue;
        EXPECT_EQ(log.back().user, "Huber");
        EXPECT_EQ(log.back().kind, "Monatsabschluss");
        EXPECT_EQ(log.back().action, a.logged);
        EXPECT_EQ(log.back().adrId, 0);
        EXPECT_EQ(log.back().jahr, 2018);
        EXPECT_EQ(log.back().monat, 3);
    }
    EXPECT_TRUE(change_log::Check(db, change_log::ReadSummary(db)).whole);
    // Besides their log rows the acts changed nothing of the file.
    Tables before = atLog;
    Tables after = ReadTables(db);
    before.erase(change_log::kTableName);
    after.erase(change_log::kTableName);
    ExpectEveryOldValueKept(before, after, false);
    change_log::SetCurrentUser("");
}

namespace {

// Five changes of months of two employees (7 Huber Eva, 8 Maier Karl), by Anna.
void AppendChangesOfTwoEmployees(Database& db) {
    for (int n = 0; n < 5; ++n) {
        change_log::Entry entry;
        entry.kind = "Monat";
        entry.action = change_log::kChanged;
        entry.adrId = 7 + n % 2;
        entry.whose = n % 2 == 0 ? "Huber Eva" : "Maier Karl";
        entry.jahr = 2026;
        entry.monat = 1 + n;
        entry.fields = {{"Bezug", std::to_string(1000 + n), std::to_string(2000 + n)}};
        change_log::Append(db, "Anna", entry);
    }
}

// Huber Eva's month `monat` of 2026 stored for the first time, by Carla.
void AppendNewMonth(Database& db, int monat) {
    change_log::Entry next;
    next.kind = "Monat";
    next.action = change_log::kCreated;
    next.adrId = 7;
    next.whose = "Huber Eva";
    next.jahr = 2026;
    next.monat = monat;
    next.fields = {{"Monat", "", "Brutto 2.000,00"}};
    change_log::Append(db, "Carla", next);
}

// The change log as older files hold it, its salt, digest and hash as columns of text. Of steps
// 7 and 8 (`OldLog::First`): its number counted by the engine, with a unique index of its own
// beside the one by employee; of step 9 (`OldLog::HexDigests`): the number is the row id.
enum class OldLog { First, HexDigests };
void AddOldLayoutLog(Database& db, OldLog layout) {
    platform::dao::TableDefinition t = platform::dao::TableDefinition::create(db, change_log::kTableName);
    platform::dao::ColumnDefinition nr{"Nr", platform::dao::ColumnType::Integer32};
    nr.autoIncrement = layout == OldLog::First;
    nr.rowKey = layout == OldLog::HexDigests;
    t.addColumn(nr);
    for (const char* column : {"Zeit", "Benutzer", "Art", "Aktion"}) t.addColumn({column, platform::dao::ColumnType::Text});
    t.addColumn({"AdrId", platform::dao::ColumnType::Integer32});
    t.addColumn({"Wessen", platform::dao::ColumnType::Text});
    t.addColumn({"Jahr", platform::dao::ColumnType::Integer16});
    t.addColumn({"Monat", platform::dao::ColumnType::Integer16});
    for (const char* column : {"Feld", "Alt", "Neu", "Grund", "Salz", "Pruefwert", "Hash"}) {
        t.addColumn({column, platform::dao::ColumnType::Text});
    }
    if (layout == OldLog::First) {
        t.createIndex({"Primary", {{"Nr"}}, true, true});
        t.createIndex({"AdrId", {{"AdrId"}}});
    }
    t.append();
}

// The file as the program before step `version` left it, its log in that program's `layout`
// begun and holding the changes of two employees, the second one's personal values blanked.
void UpgradeToOldLog(Database& db, int version, OldLog layout) {
    ASSERT_EQ(UpgradeClientFile(db, StepsBefore(version)).result, ClientFileResult::Upgraded);
    ASSERT_EQ(ReadClientFileVersion(db), version - 1);
    db.execute(std::string("DROP TABLE ") + change_log::kTableName);
    AddOldLayoutLog(db, layout);
    change_log::EnsureLog(db, "Bernd");
    AppendChangesOfTwoEmployees(db);
    change_log::BlankPersonalValues(db, 8, "Bernd");
    if (layout == OldLog::HexDigests) {
        // As the program of step 9 wrote them: hex text in each row.
        db.execute(std::string("UPDATE ") + change_log::kTableName +
                   " SET Salz = lower(hex(Salz)), Pruefwert = lower(hex(Pruefwert)), Hash = lower(hex(Hash))");
    }
}

}  // namespace

// A file whose log has the first layout moves to the present one: every row with its number,
// values and hash as it was (a blanked one too), the chain still whole against the count kept
// outside, no index left beside the rows; the next change continues the chain, rows written
// before and after the step check as one, and an employee's personal values are still blanked.
TEST_F(ClientFileUpgradeTest, ALogOfTheFirstLayoutKeepsEveryRowAndItsChainInThePresentOne) {
    change_log::SetCurrentUser("Bernd");
    Database db;
    db.open(file, kKey);
    ASSERT_NO_FATAL_FAILURE(UpgradeToOldLog(db, 9, OldLog::First));
    ASSERT_TRUE(change_log::HasFirstLayout(db));
    const Tables atFirstLayout = ReadTables(db);
    const std::vector<change_log::Row> rowsBefore = change_log::ReadRows(db);
    const change_log::Summary kept = change_log::ReadSummary(db);
    ASSERT_EQ(kept.count, 7);
    ASSERT_TRUE(change_log::Check(db, kept).whole);

    EXPECT_EQ(UpgradeClientFile(db).result, ClientFileResult::Upgraded);
    EXPECT_EQ(ReadClientFileVersion(db), ProgramClientFileVersion());
    EXPECT_FALSE(change_log::HasFirstLayout(db));
    EXPECT_FALSE(db.hasIndex(change_log::kTableName, "Primary"));
    EXPECT_FALSE(db.hasIndex(change_log::kTableName, "AdrId"));
    EXPECT_FALSE(db.hasTable(std::string(change_log::kTableName) + "_Alt"));
    ExpectEveryOldValueKept(atFirstLayout, ReadTables(db), false);
    ExpectEveryLogRowKept(rowsBefore, change_log::ReadRows(db));
    EXPECT_TRUE(change_log::Check(db, kept).whole);

    AppendNewMonth(db, 7);
    const change_log::CheckResult check = change_log::Check(db, change_log::ReadSummary(db));
    EXPECT_TRUE(check.whole) << check.problem;
    EXPECT_EQ(check.rows, 8);
    EXPECT_EQ(change_log::ReadRows(db).back().nr, 8);
    // The personal values of one employee are still found and blanked.
    EXPECT_EQ(change_log::BlankPersonalValues(db, 7, "Bernd"), 4);
    EXPECT_TRUE(change_log::Check(db, change_log::ReadSummary(db)).whole);

    // A second opening changes nothing; a file made by the present program has the present layout.
    EXPECT_EQ(UpgradeClientFile(db).result, ClientFileResult::Current);
    db.execute(std::string("DROP TABLE ") + change_log::kTableName);
    change_log::EnsureLog(db, "Bernd");
    EXPECT_FALSE(change_log::HasFirstLayout(db));
    change_log::SetCurrentUser("");
}

// A file of the layout before the parts index gains it over every month it holds, every old row
// kept: a month's parts read through the index are those of its rows. A second opening changes
// nothing, and a file made by the present program has the index from its table check.
TEST_F(ClientFileUpgradeTest, AFileBeforeThePartsIndexGainsItOverEveryMonthKeepingEveryRow) {
    Database db;
    db.open(file, kKey);
    const std::vector<ClientFileStep> beforeIndex = StepsBefore(11);
    ASSERT_EQ(UpgradeClientFile(db, beforeIndex).result, ClientFileResult::Upgraded);
    const int previous = ReadClientFileVersion(db);
    ASSERT_LT(previous, 11);
    ASSERT_FALSE(db.hasIndex(CAbrRs::kTableName, month_input_columns::kPartsIndex));
    // Months billed with parts of each kind, beside months without.
    db.execute("UPDATE Berechnungsbasis SET Familienbonus = 166.68, PraemieLStFrei00 = 1000.05, PraemieLStFrei04 = 0.01 "
               "WHERE rowid % 3 = 0");
    db.execute("UPDATE Berechnungsbasis SET PraemieLStFrei02 = 3000 WHERE rowid % 3 = 1");
    const Tables atPrevious = ReadTables(db);
    ASSERT_GE(atPrevious.at(CAbrRs::kTableName).size(), 3u);

    const ClientFileCheck check = UpgradeClientFile(db);
    EXPECT_EQ(check.result, ClientFileResult::Upgraded);
    EXPECT_EQ(check.fileVersion, previous);
    EXPECT_EQ(ReadClientFileVersion(db), ProgramClientFileVersion());
    ExpectEveryOldValueKept(atPrevious, ReadTables(db), false);

    const std::vector<std::string> expected = {"Jahr", "Monat", "AdrId", "Familienbonus", "PraemieLStFrei00",
                                               "PraemieLStFrei01", "PraemieLStFrei02", "PraemieLStFrei03",
                                               "PraemieLStFrei04"};
    const auto fieldsOf = [](Database& on) {
        std::vector<std::string> fields;
        const auto index =
            platform::dao::TableDefinition::open(on, CAbrRs::kTableName).index(month_input_columns::kPartsIndex);
        if (index) {
            for (const platform::dao::IndexField& f : index->fields) fields.push_back(f.column);
        }
        return fields;
    };
    EXPECT_EQ(fieldsOf(db), expected);
    // Every row with a part is in it, with its parts; the rows it leaves out have none.
    const auto parts = [&db](const std::string& through, const std::string& which) {
        std::vector<std::vector<Value>> rows;
        platform::dao::Statement read = db.prepare(
            "SELECT Jahr, Monat, AdrId, Familienbonus, PraemieLStFrei00, PraemieLStFrei01, PraemieLStFrei02, "
            "PraemieLStFrei03, PraemieLStFrei04 FROM Berechnungsbasis " +
            through + " WHERE " + which + " ORDER BY Jahr, Monat, AdrId");
        while (read.step()) {
            std::vector<Value> row;
            for (int c = 0; c < read.columnCount(); ++c) row.push_back(read.columnValue(c));
            rows.push_back(std::move(row));
        }
        return rows;
    };
    const std::string withParts = MonthHasPartsCondition();
    const auto indexed = parts("INDEXED BY [Berechnungsbasis.JahrMonatAnteile]", withParts);
    EXPECT_FALSE(indexed.empty());
    EXPECT_EQ(indexed, parts("NOT INDEXED", withParts));
    const auto none = [](const Value& v) {
        return std::holds_alternative<std::monostate>(v) || v == Value(0.0) || v == Value(std::int64_t{0});
    };
    for (const auto& row : parts("NOT INDEXED", "NOT " + withParts + " OR " + withParts + " IS NULL")) {
        for (std::size_t c = 3; c < row.size(); ++c) EXPECT_TRUE(none(row[c]));
    }

    EXPECT_EQ(UpgradeClientFile(db).result, ClientFileResult::Current);
    db.close();

    // A new file: the table check makes the month table with the index.
    CDb fresh;
    fresh.SetPassword(kKey);
    ASSERT_TRUE(fresh.Open(folder.path() / "Tarv013.mdb"));
    CAbrRs months(fresh);
    ASSERT_TRUE(months.CheckTable());
    EXPECT_EQ(fieldsOf(fresh.GetDatabase()), expected);
    fresh.Close(false);
}

// The months left to complete after an upgrade are found from indexes that hold only them: a
// file of the layout before gains both, each holding exactly the open rows, and the check at each
// open reads nothing but them (the engine's plan names the index, no scan of the month rows), so
// that a file with nothing left costs a look into two empty indexes. A new file gets them from
// the table checks.
TEST_F(ClientFileUpgradeTest, TheMonthsLeftToCompleteAreFoundFromIndexesOfTheOpenMonthsAlone) {
    Database db;
    db.open(file, kKey);
    ASSERT_EQ(UpgradeClientFile(db, StepsBefore(13)).result, ClientFileResult::Upgraded);
    const int previous = ReadClientFileVersion(db);
    ASSERT_LT(previous, 13);
    ASSERT_FALSE(db.hasIndex(CAbrRs::kTableName, month_input_columns::kOpenPartIndex));
    ASSERT_FALSE(db.hasIndex(CErgRs::kTableName, month_input_columns::kOpenResultsIndex));
    db.execute("UPDATE Berechnungsbasis SET Familienbonus = NULL WHERE rowid % 4 = 0");
    db.execute("UPDATE Berechnungsbasis SET Familienbonus = 0 WHERE rowid % 4 <> 0");
    db.execute("UPDATE Berechnungsergebnis SET Ergebnisse = NULL WHERE rowid % 5 = 0");
    db.execute("UPDATE Berechnungsergebnis SET Ergebnisse = x'01' WHERE rowid % 5 <> 0");
    const Tables atPrevious = ReadTables(db);

    EXPECT_EQ(UpgradeClientFile(db).result, ClientFileResult::Upgraded);
    EXPECT_EQ(ReadClientFileVersion(db), ProgramClientFileVersion());
    ExpectEveryOldValueKept(atPrevious, ReadTables(db), false);

    const auto rows = [&db](const std::string& table, const std::string& through, const std::string& column) {
        std::vector<std::int64_t> ids;
        platform::dao::Statement read = db.prepare("SELECT rowid FROM " + table + " " + through + " WHERE " + column +
                                                   " IS NULL ORDER BY rowid");
        while (read.step()) ids.push_back(read.columnInt64(0));
        return ids;
    };
    const struct {
        const char* table;
        const char* index;
        const char* column;
    } indexes[] = {{"Berechnungsbasis", month_input_columns::kOpenPartIndex, "Familienbonus"},
                   {"Berechnungsergebnis", month_input_columns::kOpenResultsIndex, "Ergebnisse"}};
    for (const auto& i : indexes) {
        SCOPED_TRACE(i.index);
        ASSERT_TRUE(db.hasIndex(i.table, i.index));
        const auto open = rows(i.table, "INDEXED BY [" + platform::dao::indexObjectName(i.table, i.index) + "]", i.column);
        EXPECT_FALSE(open.empty());
        EXPECT_EQ(open, rows(i.table, "NOT INDEXED", i.column));
    }

    // What the engine does for each question: every table it reads is read through an open-month
    // index or by its key, never scanned.
    const auto plan = [](Database& on, const std::string& query) {
        std::string steps;
        platform::dao::Statement explain = on.prepare("EXPLAIN QUERY PLAN " + query);
        while (explain.step()) steps += explain.columnText(3) + "\n";
        return steps;
    };
    const auto expectIndexedChecks = [&plan](Database& on) {
        const std::vector<std::string> queries = MonthsLeftToCompleteQueries(on);
        ASSERT_EQ(queries.size(), 2u);
        const std::string part = plan(on, queries[0]), results = plan(on, queries[1]);
        EXPECT_NE(part.find("INDEX Berechnungsbasis.OffenerFamilienbonus"), std::string::npos) << part;
        EXPECT_NE(results.find("INDEX Berechnungsergebnis.OffeneErgebnisse"), std::string::npos) << results;
        for (const std::string& steps : {part, results}) {
            std::size_t at = 0;
            while ((at = steps.find("SCAN", at)) != std::string::npos) {
                const std::size_t end = steps.find('\n', at);
                EXPECT_NE(steps.substr(at, end - at).find("INDEX Berechnungs"), std::string::npos) << steps;
                at = end;
            }
        }
    };
    expectIndexedChecks(db);
    db.close();

    // A new file: the table checks make both tables with their indexes.
    CDb fresh;
    fresh.SetPassword(kKey);
    ASSERT_TRUE(fresh.Open(folder.path() / "Tarv013.mdb"));
    CAbrRs months(fresh);
    CErgRs results(fresh);
    ASSERT_TRUE(months.CheckTable());
    ASSERT_TRUE(results.CheckTable());
    EXPECT_TRUE(fresh.GetDatabase().hasIndex(CAbrRs::kTableName, month_input_columns::kOpenPartIndex));
    EXPECT_TRUE(fresh.GetDatabase().hasIndex(CErgRs::kTableName, month_input_columns::kOpenResultsIndex));
    expectIndexedChecks(fresh.GetDatabase());
    fresh.Close(false);
}

namespace {


// How each row keeps its salt, digest and hash: "text" or "blob" per row, in order of number.
std::vector<std::string> DigestStorage(Database& db) {
    std::vector<std::string> kinds;
    platform::dao::Statement read = db.prepare(std::string("SELECT typeof(Salz), typeof(Pruefwert), typeof(Hash) FROM ") +
                                               change_log::kTableName + " ORDER BY Nr");
    while (read.step()) {
        const std::string salt = read.columnText(0);
        kinds.push_back(salt == read.columnText(1) && salt == read.columnText(2) ? salt : "mixed");
    }
    return kinds;
}

}  // namespace

// A file whose log keeps salts, digests and hashes as hex text moves to the layout that keeps them
// as bytes: every row stays as it was, the very text that was hashed and noted outside; the chain
// still checks whole against the count kept outside; the next rows keep bytes (half the room),
// rows of both kinds check as one chain, a row edited on either side of the step is found, and an
// employee's personal values are still blanked.
TEST_F(ClientFileUpgradeTest, ALogWithHexDigestsKeepsEveryRowAndChecksAsOneChainWithTheRowsAfter) {
    change_log::SetCurrentUser("Bernd");
    Database db;
    db.open(file, kKey);
    ASSERT_NO_FATAL_FAILURE(UpgradeToOldLog(db, 10, OldLog::HexDigests));
    ASSERT_TRUE(change_log::HasHexDigestLayout(db));
    ASSERT_EQ(DigestStorage(db), std::vector<std::string>(7, "text"));
    const Tables atHexLayout = ReadTables(db);
    const std::vector<change_log::Row> rowsBefore = change_log::ReadRows(db);
    const change_log::Summary kept = change_log::ReadSummary(db);
    ASSERT_EQ(kept.count, 7);
    ASSERT_EQ(kept.newestHash.size(), 64u);
    ASSERT_TRUE(change_log::Check(db, kept).whole);

    EXPECT_EQ(UpgradeClientFile(db).result, ClientFileResult::Upgraded);
    EXPECT_EQ(ReadClientFileVersion(db), ProgramClientFileVersion());
    EXPECT_FALSE(change_log::HasHexDigestLayout(db));
    EXPECT_FALSE(db.hasTable(std::string(change_log::kTableName) + "_Alt"));
    ExpectEveryOldValueKept(atHexLayout, ReadTables(db), false);
    ExpectEveryLogRowKept(rowsBefore, change_log::ReadRows(db));
    EXPECT_EQ(change_log::ReadSummary(db), kept);
    EXPECT_TRUE(change_log::Check(db, kept).whole);

    for (int monat = 7; monat <= 8; ++monat) AppendNewMonth(db, monat);
    std::vector<std::string> storage(7, "text");
    storage.insert(storage.end(), 2, "blob");
    EXPECT_EQ(DigestStorage(db), storage);
    {
        platform::dao::Statement sizes = db.prepare(std::string("SELECT length(Salz), length(Pruefwert), length(Hash) FROM ") +
                                                    change_log::kTableName + " WHERE Nr = 9");
        ASSERT_TRUE(sizes.step());
        EXPECT_EQ(sizes.columnInt64(0), 16);
        EXPECT_EQ(sizes.columnInt64(1), 32);
        EXPECT_EQ(sizes.columnInt64(2), 32);
    }
    const change_log::Summary now = change_log::ReadSummary(db);
    const change_log::CheckResult check = change_log::Check(db, now);
    EXPECT_TRUE(check.whole) << check.problem;
    EXPECT_EQ(check.rows, 9);
    EXPECT_EQ(change_log::ReadRows(db)[7].salt.size(), 32u);
    EXPECT_EQ(change_log::ReadRows(db)[7].hash.size(), 64u);

    // An edit on either side of the step is found at its row; the file is put back after each.
    struct Edit {
        const char* sql;
        std::int64_t firstBad;
    };
    const Edit edits[] = {
        {"UPDATE Aenderungsprotokoll SET Feld = 'Stunden' WHERE Nr = 5", 5},
        {"UPDATE Aenderungsprotokoll SET Hash = lower(hex(zeroblob(32))) WHERE Nr = 4", 4},
        {"UPDATE Aenderungsprotokoll SET Benutzer = 'Anna' WHERE Nr = 9", 9},
        {"UPDATE Aenderungsprotokoll SET Hash = zeroblob(32) WHERE Nr = 8", 8},
        {"UPDATE Aenderungsprotokoll SET Pruefwert = zeroblob(32) WHERE Nr = 8", 8},
        {"DELETE FROM Aenderungsprotokoll WHERE Nr = 6", 7},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.sql);
        db.beginTransaction();
        db.execute(e.sql);
        const change_log::CheckResult edited = change_log::Check(db, now);
        EXPECT_FALSE(edited.whole);
        ASSERT_TRUE(edited.firstBad.has_value());
        EXPECT_EQ(edited.firstBad->nr, e.firstBad);
        db.rollback();
    }
    EXPECT_TRUE(change_log::Check(db, now).whole);

    // The personal values of one employee are still found and blanked, old rows and new alike.
    EXPECT_EQ(change_log::BlankPersonalValues(db, 7, "Bernd"), 5);
    EXPECT_TRUE(change_log::Check(db, change_log::ReadSummary(db)).whole);

    // A second opening changes nothing; a file made by the present program keeps bytes from its
    // first row.
    EXPECT_EQ(UpgradeClientFile(db).result, ClientFileResult::Current);
    db.execute(std::string("DROP TABLE ") + change_log::kTableName);
    change_log::EnsureLog(db, "Bernd");
    EXPECT_FALSE(change_log::HasHexDigestLayout(db));
    EXPECT_EQ(DigestStorage(db), std::vector<std::string>{"blob"});
    change_log::SetCurrentUser("");
}

namespace {

// The log's rows as the program before the employees' secrets wrote them: each digest keyed by
// the row's salt alone (a blanked row keeps the one it has), the chain over them, no table of
// secrets.
void AsWrittenBeforeTheSecrets(Database& db) {
    std::string previous;
    platform::dao::Statement put = db.prepare(std::string("UPDATE ") + change_log::kTableName +
                                              " SET Pruefwert = ?, Hash = ? WHERE Nr = ?");
    const auto bytes = [](const std::string& hex) {
        const std::string b = log_chain::BytesOfHex(hex).value();
        return std::vector<unsigned char>(b.begin(), b.end());
    };
    for (const change_log::Row& r : change_log::ReadRows(db)) {
        const bool blanked = !r.whose && !r.oldValue && !r.newValue && !r.reason;
        const std::string digest =
            blanked ? r.personalDigest
                    : log_chain::PersonalDigest(r.salt, r.whose.value_or(""), r.oldValue.value_or(""),
                                                r.newValue.value_or(""), r.reason.value_or(""));
        previous = log_chain::RowHash(previous, log_chain::PartsOfRow(r, digest));
        put.reset();
        put.bindBlob(1, bytes(digest));
        put.bindBlob(2, bytes(previous));
        put.bindInt64(3, r.nr);
        put.execute();
    }
    db.execute(std::string("DROP TABLE IF EXISTS ") + change_log::kKeyTableName);
}

// Whether the row's personal values `values` answer to its digest keyed by its salt alone or by any
// secret the file holds.
bool AnswersTo(Database& db, const change_log::Row& row, const change_log::Row& values) {
    const auto made = [&](const std::string& digest) { return digest == row.personalDigest; };
    const std::string whose = values.whose.value_or(""), oldValue = values.oldValue.value_or(""),
                      newValue = values.newValue.value_or(""), reason = values.reason.value_or("");
    if (made(log_chain::PersonalDigest(row.salt, whose, oldValue, newValue, reason))) return true;
    if (!db.hasTable(change_log::kKeyTableName)) return false;
    platform::dao::Statement keys = db.prepare(std::string("SELECT Schluessel FROM ") + change_log::kKeyTableName);
    std::string buffer;
    while (keys.step()) {
        const std::span<const unsigned char> key = keys.columnBlob(0);
        if (key.size() != log_chain::kKeyBytes) continue;
        if (made(log_chain::Hex(log_chain::KeyedPersonalDigestBytes(key, row.salt, whose, oldValue, newValue, reason,
                                                                     buffer)))) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A file whose log's digests are keyed by each row's salt alone is keyed by the employees' secrets
// in the upgrade: the chain is checked first against the note kept outside; a whole one is keyed
// row by row and recomputed, every row keeping its number and values, and the note moves with it,
// so the check passes before and after; the rows of an employee removed before answer no guess of
// their values any more. A chain that does not fit is left as it was, its note too, and the check
// names it and its rows keyed by their salt alone.
TEST_F(ClientFileUpgradeTest, TheLogIsKeyedByTheEmployeesSecretsOnlyWhereItsChainFits) {
    struct Case {
        const char* name;
        const char* edit;  // by hand before the upgrade; nullptr: none
        bool rekeyed;
    };
    const Case cases[] = {
        {"a whole chain", nullptr, true},
        {"a row edited by hand", "UPDATE Aenderungsprotokoll SET Alt = '9999' WHERE Nr = 3", false},
    };
    change_log::SetCurrentUser("Bernd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        fs::copy_file(fs::path(std::getenv("TARV_SOURCE_DIR")) / "payroll_app/payroll_input/tests/fixtures/Tarv012-2026-12.mdb",
                      file);
        Database db;
        db.open(file, kKey);
        ASSERT_EQ(UpgradeClientFile(db, StepsBefore(12)).result, ClientFileResult::Upgraded);
        // Five changes of employees 7 and 8, then 8 removed, as the program before wrote them.
        db.execute(std::string("DROP TABLE ") + change_log::kTableName);
        db.execute(std::string("DROP TABLE ") + change_log::kKeyTableName);
        change_log::EnsureLog(db, "Bernd");
        AppendChangesOfTwoEmployees(db);
        AsWrittenBeforeTheSecrets(db);
        const std::vector<change_log::Row> asWritten = change_log::ReadRows(db);
        change_log::BlankPersonalValues(db, 8, "Bernd");
        AsWrittenBeforeTheSecrets(db);
        const std::vector<change_log::Row> removed = change_log::ReadRows(db);
        ASSERT_EQ(removed.size(), 7u);
        // Today a guess of the removed employee's values answers to his rows' digests.
        ASSERT_TRUE(AnswersTo(db, removed[2], asWritten[2]));
        // The note kept outside.
        std::optional<change_log::Summary> note = change_log::ReadSummary(db);
        change_log::SetNotesSource([&note] {
            change_log::Notes notes;
            notes.read = [&note]() -> std::optional<std::optional<change_log::Summary>> { return note; };
            notes.keep = [&note](const std::optional<change_log::Summary>& expected, const change_log::Summary& now) {
                if (expected != note) return 0;
                note = now;
                return 1;
            };
            return notes;
        });
        ASSERT_TRUE(change_log::Check(db, note).whole);
        if (c.edit != nullptr) db.execute(c.edit);
        const std::vector<change_log::Row> before = change_log::ReadRows(db);
        const Tables tablesBefore = ReadTables(db);
        const std::optional<change_log::Summary> noteBefore = note;

        EXPECT_EQ(UpgradeClientFile(db).result, ClientFileResult::Upgraded);
        change_log::SetNotesSource({});
        EXPECT_EQ(ReadClientFileVersion(db), ProgramClientFileVersion());
        const std::vector<change_log::Row> after = change_log::ReadRows(db);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(before[i].nr));
            EXPECT_EQ(after[i].nr, before[i].nr);
            EXPECT_EQ(after[i].time, before[i].time);
            EXPECT_EQ(after[i].user, before[i].user);
            EXPECT_EQ(after[i].adrId, before[i].adrId);
            EXPECT_EQ(after[i].field, before[i].field);
            EXPECT_EQ(after[i].salt, before[i].salt);
            EXPECT_EQ(after[i].whose, before[i].whose);
            EXPECT_EQ(after[i].oldValue, before[i].oldValue);
            EXPECT_EQ(after[i].newValue, before[i].newValue);
            EXPECT_EQ(after[i].personalDigest != before[i].personalDigest, c.rekeyed);
            EXPECT_EQ(after[i].hash != before[i].hash, c.rekeyed);
        }
        Tables tablesAfter = ReadTables(db);
        Tables others = tablesBefore;
        others.erase(change_log::kTableName);
        tablesAfter.erase(change_log::kTableName);
        ASSERT_EQ(tablesAfter.count(change_log::kKeyTableName), 1u);
        tablesAfter.erase(change_log::kKeyTableName);
        ExpectEveryOldValueKept(others, tablesAfter, false);

        if (c.rekeyed) {
            EXPECT_EQ(note, change_log::ReadSummary(db));
            const change_log::CheckResult check = change_log::Check(db, note);
            EXPECT_TRUE(check.whole) << check.problem;
            EXPECT_EQ(change_log::FirstKeyedRow(db), 1);
            // Employee 8's rows answer no guess of his values, not even the values themselves.
            for (std::size_t i = 0; i < asWritten.size(); ++i) {
                if (asWritten[i].adrId == 8) {
                    EXPECT_FALSE(AnswersTo(db, after[i], asWritten[i])) << after[i].nr;
                }
            }
            // Employee 7's rows check against his secret: one edited now is found.
            db.beginTransaction();
            db.execute("UPDATE Aenderungsprotokoll SET Neu = '2000,01' WHERE Nr = 2");
            const change_log::CheckResult edited = change_log::Check(db, note);
            EXPECT_FALSE(edited.whole);
            ASSERT_TRUE(edited.firstBad.has_value());
            EXPECT_EQ(edited.firstBad->nr, 2);
            db.rollback();
        } else {
            EXPECT_EQ(note, noteBefore);
            EXPECT_EQ(change_log::FirstKeyedRow(db), 8);
            const change_log::CheckResult check = change_log::Check(db, note);
            EXPECT_FALSE(check.whole);
            ASSERT_TRUE(check.firstBad.has_value());
            EXPECT_EQ(check.firstBad->nr, 3);
        }
        // The next change is keyed and continues the chain; the check finds as before.
        AppendNewMonth(db, 9);
        const change_log::CheckResult next = change_log::Check(db, change_log::ReadSummary(db));
        EXPECT_EQ(next.whole, c.rekeyed) << next.problem;
        if (!c.rekeyed) {
            ASSERT_TRUE(next.firstBad.has_value());
            EXPECT_EQ(next.firstBad->nr, 3);
            change_log::Notes notes;
            notes.read = [&note]() -> std::optional<std::optional<change_log::Summary>> { return note; };
            notes.keep = [](const std::optional<change_log::Summary>&, const change_log::Summary&) { return -1; };
            const std::string text = change_log::CheckWithNotesText(db, notes);
            EXPECT_NE(text.find("Die Zeilen 1 bis 7 wurden nicht mit den Schlüsseln der Dienstnehmer gebildet"),
                      std::string::npos)
                << text;
        }
        EXPECT_EQ(UpgradeClientFile(db).result, ClientFileResult::Current);
    }
    change_log::SetCurrentUser("");
}

namespace {

// The file as the release before the employees' secrets left it: its log begun and holding five
// changes of employees 7 and 8, each digest keyed by the row's salt alone.
void AsThePreviousReleaseLeftIt(Database& db) {
    ASSERT_EQ(UpgradeClientFile(db, StepsBefore(12)).result, ClientFileResult::Upgraded);
    db.execute(std::string("DROP TABLE ") + change_log::kTableName);
    db.execute(std::string("DROP TABLE ") + change_log::kKeyTableName);
    change_log::EnsureLog(db, "Bernd");
    AppendChangesOfTwoEmployees(db);
    AsWrittenBeforeTheSecrets(db);
}

// The note kept outside, as the administration database keeps it; `failures` writes fail first.
struct NoteStandIn {
    std::optional<change_log::Summary> note;
    int failures = 0;
    change_log::Notes Notes() {
        change_log::Notes notes;
        notes.read = [this]() -> std::optional<std::optional<change_log::Summary>> { return note; };
        notes.keep = [this](const std::optional<change_log::Summary>& expected, const change_log::Summary& now) {
            if (failures > 0) {
                --failures;
                return -1;
            }
            if (expected != note) return 0;
            note = now;
            return 1;
        };
        return notes;
    }
};

}  // namespace

// A copy of the file of the release before the secrets, restored while the note kept outside is
// ahead of it: the upgrade keys its rows all the same, as their own chain fits, and leaves the note
// as it was, so that the check names the rows missing since. An employee removed afterwards cannot
// be guessed back from his rows: no name of a list answers to them.
TEST_F(ClientFileUpgradeTest, ARestoredCopyIsKeyedThoughTheNoteIsAheadAndNoNameIsGuessedBackAfterARemoval) {
    change_log::SetCurrentUser("Bernd");
    Database db;
    db.open(file, kKey);
    ASSERT_NO_FATAL_FAILURE(AsThePreviousReleaseLeftIt(db));
    const std::vector<change_log::Row> asWritten = change_log::ReadRows(db);
    ASSERT_EQ(asWritten.size(), 6u);
    // The firm went on with three more rows, then restored the copy.
    NoteStandIn notes;
    db.beginTransaction();
    for (int monat = 7; monat <= 9; ++monat) AppendNewMonth(db, monat);
    notes.note = change_log::ReadSummary(db);
    db.rollback();
    const std::optional<change_log::Summary> noteAhead = notes.note;
    change_log::SetNotesSource([&notes] { return notes.Notes(); });

    EXPECT_EQ(UpgradeClientFile(db).result, ClientFileResult::Upgraded);
    EXPECT_EQ(change_log::FirstKeyedRow(db), 1);
    EXPECT_EQ(notes.note, noteAhead);
    const change_log::CheckResult upgraded = change_log::Check(db, notes.note);
    EXPECT_FALSE(upgraded.whole);
    EXPECT_EQ(upgraded.problem, "Es fehlen die neuesten Zeilen ab Nr. 7: vermerkt sind 9 Zeilen, im Protokoll stehen 6.");

    {
        platform::dao::Transaction t(db);
        change_log::BlankPersonalValues(db, 8, "Bernd");
        t.commit();
    }
    change_log::SetNotesSource({});
    const std::vector<change_log::Row> removed = change_log::ReadRows(db);
    const std::vector<std::string> surnames = {"Maier Karl",   "Meier Karl", "Quastenberger Karl",
                                               "Mayer Karl",   "Huber Karl", "Maier Karla"};
    int hisRows = 0;
    for (std::size_t i = 0; i < asWritten.size(); ++i) {
        if (asWritten[i].adrId != 8) continue;
        ++hisRows;
        ASSERT_FALSE(removed[i].whose.has_value());
        for (const std::string& surname : surnames) {
            change_log::Row guess = asWritten[i];
            guess.whose = surname;
            EXPECT_FALSE(AnswersTo(db, removed[i], guess)) << removed[i].nr << ' ' << surname;
        }
    }
    EXPECT_EQ(hisRows, 2);
    const change_log::CheckResult check = change_log::Check(db, notes.note);
    EXPECT_FALSE(check.whole);
    EXPECT_EQ(check.problem, "Es fehlen die neuesten Zeilen ab Nr. 8: vermerkt sind 9 Zeilen, im Protokoll stehen 7.");
    change_log::SetCurrentUser("");
}

// The note cannot be written once, right after the upgrade recomputed the chain: the clerk is told,
// and the next change (or the next check) moves the note on, so that the check passes as soon as
// it is written and no alarm stays of rows replaced.
TEST_F(ClientFileUpgradeTest, ANoteThatCouldNotFollowTheUpgradeIsToldAndCaughtUp) {
    enum class Next { Change, Check };
    for (const Next next : {Next::Change, Next::Check}) {
        SCOPED_TRACE(next == Next::Change ? "the next change" : "the next check");
        change_log::SetCurrentUser("Bernd");
        fs::remove(file);
        fs::copy_file(fs::path(std::getenv("TARV_SOURCE_DIR")) / "payroll_app/payroll_input/tests/fixtures/Tarv012-2026-12.mdb",
                      file);
        Database db;
        db.open(file, kKey);
        ASSERT_NO_FATAL_FAILURE(AsThePreviousReleaseLeftIt(db));
        NoteStandIn notes;
        notes.note = change_log::ReadSummary(db);
        const change_log::Summary before = *notes.note;
        notes.failures = 1;
        change_log::SetNotesSource([&notes] { return notes.Notes(); });
        change_log::SetSummaryKeeper([&notes](Database& on, const change_log::Summary& s) {
            return change_log::KeepSummary(on, s, notes.Notes());
        });

        const ClientFileCheck upgraded = UpgradeClientFile(db);
        EXPECT_EQ(upgraded.result, ClientFileResult::Upgraded);
        EXPECT_EQ(upgraded.notice,
                  "Der Stand des Änderungsprotokolls konnte nach der Umstellung der Datenbank nicht in der "
                  "Benutzerverwaltung vermerkt werden.\nDie nächste Änderung oder die nächste Prüfung des "
                  "Protokolls holt ihn nach.");
        EXPECT_EQ(notes.note, before);
        EXPECT_EQ(change_log::FirstKeyedRow(db), 1);

        bool whole = false;
        if (next == Next::Change) {
            AppendNewMonth(db, 9);
            EXPECT_EQ(notes.note, change_log::ReadSummary(db));
        }
        const std::string text = change_log::CheckWithNotesText(db, notes.Notes(), &whole);
        EXPECT_TRUE(whole) << text;
        EXPECT_EQ(notes.note, change_log::ReadSummary(db));
        EXPECT_TRUE(change_log::Check(db, notes.note).whole);
        change_log::SetNotesSource({});
        change_log::SetSummaryKeeper({});
        change_log::SetCurrentUser("");
    }
}
