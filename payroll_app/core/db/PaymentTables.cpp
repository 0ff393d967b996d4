/*
 * Keeps the bank accounts of employees and payees and the record of the transfer files made for a
 * month, and tells from that record what has been paid. The account stores work optimistically:
 * the caller hands back what it loaded, and the write goes ahead only if the file still holds
 * exactly that, with the change log entry in the same transaction. Transfer files are written as a
 * head row with its lines and read back per month with each amount checked. PaidByFiles sums those
 * lines per payee, and the last functions compare the sums with the net pay now stored, to show
 * whether a month changed after its transfer.
 */
#include "payroll_app/core/db/PaymentTables.h"

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLookupLists.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "shared/Money.h"
#include "shared/db/CDb.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"

using platform::dao::ColumnType;
using platform::dao::Database;
using platform::dao::Statement;
using platform::dao::Value;

namespace payments {

namespace {

// The engine's code of a damaged file (SQLITE_CORRUPT), for a record the program cannot have written.
constexpr int kDamagedRecordCode = 11;

// Widens each integer to 64 bits, the type ReadTransferFiles asks for when it checks an amount.
Value Int(std::int64_t v) { return Value(v); }
Value Text(const std::string& s) { return Value(s); }

// Only the table constants are joined into the text; values such as ids, years and names go in
// through bound parameters.
std::string Sql(const char* head, const char* table, const char* tail = "") {
    return std::string(head) + table + tail;
}

}  // namespace

// Each table is described in full, columns and then indexes, before append() adds it. No
// transaction is opened here, so a caller that needs all four tables or none must hold one.
void AddPaymentTables(Database& db) {
    {
        platform::dao::TableDefinition t = platform::dao::TableDefinition::create(db, kEmployeeAccountTable);
        t.addColumn({"Id", ColumnType::Integer32, 0, true});
        t.addColumn({"AdrId", ColumnType::Integer32});
        t.addColumn({"IBAN", ColumnType::Text, 34});
        t.addColumn({"BIC", ColumnType::Text, 11});
        t.addColumn({"Kontoinhaber", ColumnType::Text, 70});
        t.createIndex({"Primary", {{"Id"}}, true, true});
        t.createIndex({"AdrId", {{"AdrId"}}, false, true});
        t.append();
    }
    {
        platform::dao::TableDefinition t = platform::dao::TableDefinition::create(db, kClientAccountTable);
        t.addColumn({"Id", ColumnType::Integer32, 0, true});
        t.addColumn({"Rolle", ColumnType::Integer16});
        t.addColumn({"Name", ColumnType::Text, 70});
        t.addColumn({"IBAN", ColumnType::Text, 34});
        t.addColumn({"BIC", ColumnType::Text, 11});
        t.createIndex({"Primary", {{"Id"}}, true, true});
        t.createIndex({"Rolle", {{"Rolle"}}, false, true});
        t.append();
    }
    {
        platform::dao::TableDefinition t = platform::dao::TableDefinition::create(db, kTransferFileTable);
        t.addColumn({"Id", ColumnType::Integer32, 0, true});
        t.addColumn({"Jahr", ColumnType::Integer16});
        t.addColumn({"Monat", ColumnType::Integer16});
        t.addColumn({"Erstellt", ColumnType::Text, 16});
        t.addColumn({"Benutzer", ColumnType::Text, 30});
        t.addColumn({"Nachricht", ColumnType::Text, 35});
        t.addColumn({"Ausfuehrung", ColumnType::Text, 10});
        t.addColumn({"NettoCent", ColumnType::Integer32});
        t.addColumn({"AbgabenCent", ColumnType::Integer32});
        t.addColumn({"Pruefsumme", ColumnType::Text, 64});
        t.createIndex({"Primary", {{"Id"}}, true, true});
        // Matches the lookup by Jahr and Monat in ReadTransferFiles and in the monthly
        // CountTransferFiles.
        t.createIndex({"JahrMonat", {{"Jahr"}, {"Monat"}}});
        t.append();
    }
    {
        platform::dao::TableDefinition t = platform::dao::TableDefinition::create(db, kTransferLineTable);
        t.addColumn({"Id", ColumnType::Integer32, 0, true});
        // The Id of the line's row in the transfer file table; AddTransferFile fills it from
        // lastInsertId().
        t.addColumn({"DateiId", ColumnType::Integer32});
        // Not only an employee's id: the same column carries the ids of AuthorityLineId and
        // TaxPartLineId, which PaidByFiles uses to tell the payees apart.
        t.addColumn({"AdrId", ColumnType::Integer32});
        t.addColumn({"Cent", ColumnType::Integer32});
        t.createIndex({"Primary", {{"Id"}}, true, true});
        t.createIndex({"DateiId", {{"DateiId"}}});
        t.append();
    }
}

const char* AccountRoleName(AccountRole role) {
    switch (role) {
    case AccountRole::Auftraggeber: return "Auftraggeberkonto";
    case AccountRole::Finanzamt: return "Finanzamt";
    case AccountRole::Krankenkasse: return "Krankenkasse";
    case AccountRole::Gemeinde: return "Gemeinde";
    case AccountRole::Dienstgeberabgabe: return "Dienstgeberabgabe Wien";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new role is left without a name.
    return "";
}

// The map keeps one account per employee: were there a second row for the same AdrId, the one read
// later would replace the first.
std::map<std::int32_t, EmployeeAccount> ReadEmployeeAccounts(Database& db) {
    std::map<std::int32_t, EmployeeAccount> accounts;
    Statement read = db.prepare(Sql("SELECT AdrId, IBAN, BIC, Kontoinhaber FROM ", kEmployeeAccountTable));
    while (read.step()) {
        EmployeeAccount a;
        a.adrId = static_cast<std::int32_t>(read.columnInt64(0));
        a.iban = read.columnText(1);
        a.bic = read.columnText(2);
        a.holder = read.columnText(3);
        accounts[a.adrId] = std::move(a);
    }
    return accounts;
}

// Nothing means that no row is on file. StoreEmployeeAccount relies on this to tell an employee
// without an account from one whose account differs.
std::optional<EmployeeAccount> ReadEmployeeAccount(Database& db, std::int32_t adrId) {
    Statement read =
        db.prepare(Sql("SELECT AdrId, IBAN, BIC, Kontoinhaber FROM ", kEmployeeAccountTable, " WHERE AdrId = ?"));
    read.bind(1, Int(adrId));
    if (!read.step()) return std::nullopt;
    EmployeeAccount a;
    a.adrId = adrId;
    a.iban = read.columnText(1);
    a.bic = read.columnText(2);
    a.holder = read.columnText(3);
    return a;
}

// The comparison with `loaded` runs inside the transaction and before any write. If `loaded` is
// nothing but another user has entered an account since, the result is ChangedMeanwhile and the
// file stays as it was.
StoreResult StoreEmployeeAccount(Database& db, const std::optional<EmployeeAccount>& loaded, const EmployeeAccount& now) {
    platform::dao::Transaction transaction(db);
    if (ReadEmployeeAccount(db, now.adrId) != loaded) return StoreResult::ChangedMeanwhile;
    // The account as the file holds it before and after the write goes to the change log with it.
    record_log::RowWrite log(db, kEmployeeAccountTable,
                             {record_log::kBankAccount, now.adrId, record_log::EmployeeName(db, now.adrId), 0, 0, "IBAN"},
                             now.adrId, "AdrId");
    // Delete and insert instead of an update: a first entry, a change and a clearing then take the
    // same path, and the employee ends with at most one row.
    Statement remove = db.prepare(Sql("DELETE FROM ", kEmployeeAccountTable, " WHERE AdrId = ?"));
    remove.bind(1, Int(now.adrId));
    remove.execute();
    // An account with all three fields blank is stored as no row, so the next read returns
    // nothing, and that is what the next store must be given as `loaded`.
    if (!(now.iban.empty() && now.bic.empty() && now.holder.empty())) {
        Statement add = db.prepare(
            Sql("INSERT INTO ", kEmployeeAccountTable, " (AdrId, IBAN, BIC, Kontoinhaber) VALUES (?, ?, ?, ?)"));
        add.bind(1, Int(now.adrId));
        add.bind(2, Text(now.iban));
        add.bind(3, Text(now.bic));
        add.bind(4, Text(now.holder));
        add.execute();
    }
    // Has to come after the insert, to see the new row, and before the commit, so that the log
    // entry and the account are kept or dropped together.
    log.Finish();
    transaction.commit();
    return StoreResult::Stored;
}

ClientAccounts ReadClientAccounts(Database& db) {
    ClientAccounts accounts;
    Statement read = db.prepare(Sql("SELECT Rolle, Name, IBAN, BIC FROM ", kClientAccountTable));
    while (read.step()) {
        const std::int64_t role = read.columnInt64(0);
        // The role becomes an array index below, so a row whose role lies outside 0 to
        // kAccountRoles - 1 is passed over. Roles without a row keep a default ClientAccount.
        if (role < 0 || role >= kAccountRoles) continue;
        accounts[static_cast<std::size_t>(role)] = {read.columnText(1), read.columnText(2), read.columnText(3)};
    }
    return accounts;
}

// Replaces the whole set of accounts at once. A change by another user to any one role since
// `loaded` was read therefore refuses the entire store, not just that role.
StoreResult StoreClientAccounts(Database& db, const ClientAccounts& loaded, const ClientAccounts& now) {
    platform::dao::Transaction transaction(db);
    if (ReadClientAccounts(db) != loaded) return StoreResult::ChangedMeanwhile;
    db.execute(Sql("DELETE FROM ", kClientAccountTable));
    Statement add = db.prepare(Sql("INSERT INTO ", kClientAccountTable, " (Rolle, Name, IBAN, BIC) VALUES (?, ?, ?, ?)"));
    for (int role = 0; role < kAccountRoles; ++role) {
        const ClientAccount& a = now[static_cast<std::size_t>(role)];
        // A blank account gets no row. ReadClientAccounts gives back the same default value for
        // it, so the comparison at the next store still holds.
        if (a == ClientAccount{}) continue;
        add.reset();
        add.bind(1, Int(role));
        add.bind(2, Text(a.name));
        add.bind(3, Text(a.iban));
        add.bind(4, Text(a.bic));
        add.execute();
    }
    // Each account that changed goes to the change log, its fields named with its role.
    for (int role = 0; role < kAccountRoles; ++role) {
        const std::string name = AccountRoleName(static_cast<AccountRole>(role));
        // Turns a blank account into no record, so that the log is given a missing side when an
        // account is first entered or cleared, and two rows when it is changed.
        const auto row = [&name](const ClientAccount& a) -> std::optional<record_log::Row> {
            if (a == ClientAccount{}) return std::nullopt;
            return record_log::Row{{name + ": Name", Text(a.name)}, {name + ": IBAN", Text(a.iban)}, {name + ": BIC", Text(a.bic)}};
        };
        // `loaded` can stand for the old state because the check at the top found it equal to what
        // the file held in this transaction.
        const ClientAccounts& before = loaded;
        record_log::Log(db, {record_log::kPayeeAccount, 0, "", 0, 0, name + ": IBAN"},
                        row(before[static_cast<std::size_t>(role)]), row(now[static_cast<std::size_t>(role)]));
    }
    transaction.commit();
    return StoreResult::Stored;
}

// Reads the head rows first, then the lines of each file, both in order of Id. One amount that
// fails the check makes the whole read throw, so a caller never gets a month with lines left out.
std::vector<TransferFileRecord> ReadTransferFiles(Database& db, int year, int month) {
    std::vector<TransferFileRecord> files;
    Statement read = db.prepare(Sql("SELECT Id, Erstellt, Benutzer, Nachricht, Ausfuehrung, NettoCent, AbgabenCent, "
                                    "Pruefsumme FROM ",
                                    kTransferFileTable, " WHERE Jahr = ? AND Monat = ? ORDER BY Id"));
    read.bind(1, Int(year));
    read.bind(2, Int(month));
    while (read.step()) {
        TransferFileRecord r;
        r.id = read.columnInt64(0);
        r.year = year;
        r.month = month;
        r.made = read.columnText(1);
        r.user = read.columnText(2);
        r.messageId = read.columnText(3);
        r.executionDate = read.columnText(4);
        r.netCents = read.columnInt64(5);
        r.authorityCents = read.columnInt64(6);
        r.hash = read.columnText(7);
        files.push_back(std::move(r));
    }
    Statement lines = db.prepare(Sql("SELECT Id, AdrId, Cent FROM ", kTransferLineTable, " WHERE DateiId = ? ORDER BY Id"));
    // Every sum of the month's lines (a payee's, a tax part's) lies within the sum of their sizes,
    // so that it cannot overflow where it is formed.
    std::int64_t sizes = 0;
    for (TransferFileRecord& r : files) {
        lines.reset();
        lines.bind(1, Int(r.id));
        while (lines.step()) {
            // Taken as a Value and not through columnInt64, so that the stored type can be seen:
            // NULL, text or a fraction yields no integer here and counts as damaged.
            const Value cents = lines.columnValue(2);
            const std::int64_t* held = std::get_if<std::int64_t>(&cents);
            const bool written = held != nullptr && *held >= -kLargestRecordedCents && *held <= kLargestRecordedCents;
            // The range check comes first, so `held` is not null and its sign can be turned
            // without overflow. Sizes are added, not signed amounts: lines of 5000 and -2000 bring
            // `sizes` to 7000, though their sum is 3000, and a partial sum of them cannot exceed
            // that.
            if (!written || __builtin_add_overflow(sizes, *held < 0 ? -*held : *held, &sizes)) {
                throw platform::dao::DatabaseError(kDamagedRecordCode, DamagedTransferRecordText(year, month, lines.columnInt64(0)),
                                                   Sql("Lesen der Tabelle ", kTransferLineTable));
            }
            r.lines.push_back({static_cast<std::int32_t>(lines.columnInt64(1)), *held});
        }
    }
    return files;
}

std::string DamagedTransferRecordText(int year, int month, std::int64_t lineId) {
    // A month outside 1 to 12 gives an empty name instead of an index beyond the list; month 1
    // takes entry 0.
    const std::string_view name = month >= 1 && month <= 12 ? calc_lists::kMonatsnamen[month - 1] : "";
    return "Die Aufzeichnung der Überweisungsdateien " + std::string(name) + " " + std::to_string(year) +
           " ist beschädigt: der Betrag der Zeile " + std::to_string(lineId) +
           " ist keiner, den eine Überweisung tragen kann.\nWas überwiesen wurde, kann für diesen Monat nicht "
           "festgestellt werden.";
}

// Writes the head row and its lines in one transaction and returns the new Id; `r.id` is not used.
// Each line's cents must lie within kLargestRecordedCents either way, or ReadTransferFiles will
// later refuse the month.
std::int64_t AddTransferFile(Database& db, const TransferFileRecord& r) {
    platform::dao::Transaction transaction(db);
    Statement add = db.prepare(Sql("INSERT INTO ", kTransferFileTable,
                                   " (Jahr, Monat, Erstellt, Benutzer, Nachricht, Ausfuehrung, NettoCent, AbgabenCent, "
                                   "Pruefsumme) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    add.bind(1, Int(r.year));
    add.bind(2, Int(r.month));
    add.bind(3, Text(r.made));
    add.bind(4, Text(r.user));
    add.bind(5, Text(r.messageId));
    add.bind(6, Text(r.executionDate));
    add.bind(7, Int(r.netCents));
    add.bind(8, Int(r.authorityCents));
    add.bind(9, Text(r.hash));
    add.execute();
    // Fetched before the lines are inserted, since each of those inserts changes the last Id.
    const std::int64_t id = db.lastInsertId();
    Statement line = db.prepare(Sql("INSERT INTO ", kTransferLineTable, " (DateiId, AdrId, Cent) VALUES (?, ?, ?)"));
    for (const TransferLine& l : r.lines) {
        line.reset();
        line.bind(1, Int(id));
        line.bind(2, Int(l.adrId));
        line.bind(3, Int(l.cents));
        line.execute();
    }
    transaction.commit();
    return id;
}

std::int64_t CountTransferFiles(Database& db) {
    Statement count = db.prepare(Sql("SELECT COUNT(*) FROM ", kTransferFileTable));
    return count.step() ? count.columnInt64(0) : 0;
}

// Looks at head rows only, so it can still answer for a month whose lines ReadTransferFiles
// rejects.
std::int64_t CountTransferFiles(Database& db, int year, int month) {
    Statement count = db.prepare(Sql("SELECT COUNT(*) FROM ", kTransferFileTable, " WHERE Jahr = ? AND Monat = ?"));
    count.bind(1, Int(year));
    count.bind(2, Int(month));
    return count.step() ? count.columnInt64(0) : 0;
}

// What the month pays out, in cents: the stored net, less differences billed by later
// recalculations, plus the difference this month bills itself. With a net of 2050.00, a later
// difference of 50.00 and an own one of 30.00 the result is 203000. Nothing when the month has no
// result row.
std::optional<std::int64_t> StoredPaidOut(CDb& db, std::int32_t adrId, int year, int month) {
    Statement read = db.GetDatabase().prepare(std::string("SELECT Nettobezug FROM ") + CErgRs::kTableName +
                                              " WHERE AdrId = ? AND Jahr = ? AND Monat = ?");
    read.bind(1, Int(adrId));
    read.bind(2, Int(year));
    read.bind(3, Int(month));
    if (!read.step()) return std::nullopt;
    const double net = read.columnDouble(0);
    double difference = 0;
    if (CAufRs::HasEmployeePeriod(db, adrId, year, month)) {
        CTarvCalc sums;
        sums.ClearAufrollung();
        CAufRs rs(db);
        if (rs.AddEmployeePeriodToCalc(sums, adrId, year, month)) {
            // Set only when both calls find the period; otherwise the month bills no difference
            // and it stays 0.
            difference = sums.AufrollungNettoneu - sums.AufrollungNettoalt;
        }
    }
    // A later recalculation of the month leaves it as billed: its difference is paid in the month
    // that bills it.
    Statement later = db.GetDatabase().prepare(std::string("SELECT SUM(AufrollungNettoneu - AufrollungNettoalt) FROM ") +
                                               CAufRs::kTableName +
                                               " WHERE AdrId = ? AND AufrollungJahr = ? AND AufrollungMonat = ?");
    later.bind(1, Int(adrId));
    later.bind(2, Int(year));
    later.bind(3, Int(month));
    // SUM over no rows is NULL in SQL, which here means no later recalculation, hence 0.
    const double laterDifference = later.step() && !later.columnIsNull(0) ? later.columnDouble(0) : 0.0;
    // The amounts are combined first and turned into cents once, so that no part is rounded by
    // itself.
    return Money::FromAmount(net - laterDifference + difference).Cents();
}

// Keeps two sums per payee: `m_recorded` takes every amount counted, `m_paid` only positive ones,
// except for tax parts, which go into both with their sign. Parts of 30000 and -5000 give the tax
// office 25000 in both; a single line of -5000 for an employee shows in `m_recorded` alone.
PaidByFiles::PaidByFiles(const std::vector<TransferFileRecord>& files) : m_made(!files.empty()) {
    const std::int32_t taxOffice = AuthorityLineId(AccountRole::Finanzamt);
    for (const TransferFileRecord& file : files) {
        for (const TransferLine& line : file.lines) {
            for (int part = 0; part < kTaxParts; ++part) {
                if (line.adrId != TaxPartLineId(part)) continue;
                m_taxParts[static_cast<std::size_t>(part)] += line.cents;
                m_recorded[taxOffice] += line.cents;
                m_paid[taxOffice] += line.cents;
            }
            // The tax parts were counted above and must not be counted again. This relies on their
            // ids lying at or below the first part's and the ids of all other payees above it; a
            // payee at or below it would drop out of both sums.
            if (line.adrId <= TaxPartLineId(0)) continue;
            m_recorded[line.adrId] += line.cents;
            if (line.cents <= 0) continue;
            m_paid[line.adrId] += line.cents;
            // A positive line for the tax office as a whole does not say which parts it covers, so
            // TaxParts() can no longer give a split.
            if (line.adrId == taxOffice) m_taxWhole = true;
        }
    }
}

// Gives 0 both for a payee without a line and for one whose lines were all zero or negative.
std::int64_t PaidByFiles::Of(std::int32_t lineId) const {
    const auto paid = m_paid.find(lineId);
    return paid != m_paid.end() ? paid->second : 0;
}

std::optional<std::array<std::int64_t, kTaxParts>> PaidByFiles::TaxParts() const {
    if (m_taxWhole) return std::nullopt;
    return m_taxParts;
}

// Compares with the recorded sum, not the paid one, so a negative amount that was recorded and
// still stands is no change. With 200000 recorded, 203000 now or nothing now is a change; a payee
// without a line has none.
bool PaidByFiles::Changed(std::int32_t lineId, std::optional<std::int64_t> cents) const {
    const auto recorded = m_recorded.find(lineId);
    if (recorded == m_recorded.end()) return false;
    return !cents || *cents != recorded->second;
}

// Sums all the files anew for one question; to ask about several payees, make one PaidByFiles and
// call Changed on it.
bool ChangedAfterTransfer(const std::vector<TransferFileRecord>& files, std::int32_t lineId,
                          std::optional<std::int64_t> cents) {
    return PaidByFiles(files).Changed(lineId, cents);
}

bool EmployeeChangedAfterTransfer(CDb& db, std::int32_t adrId, int year, int month) {
    try {
        // A file without the transfer table has no recorded transfers, and reading the table would
        // throw.
        if (!db.GetDatabase().hasTable(kTransferFileTable)) return false;
        const std::vector<TransferFileRecord> files = ReadTransferFiles(db.GetDatabase(), year, month);
        if (files.empty()) return false;
        return ChangedAfterTransfer(files, adrId, StoredPaidOut(db, adrId, year, month));
    } catch (const platform::dao::DatabaseError&) {
        // Also reached when ReadTransferFiles finds a damaged amount, so false does not prove that
        // the month is unchanged, only that no change could be shown.
        return false;
    }
}

}  // namespace payments
