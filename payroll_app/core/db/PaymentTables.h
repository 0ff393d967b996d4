#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class CDb;
namespace platform::dao {
class Database;
}

// The accounts the month is paid from and to, and the record of every transfer file made, in the
// client file. Amounts are whole cents.
namespace payments {

inline constexpr const char* kEmployeeAccountTable = "Bankverbindungen";
inline constexpr const char* kClientAccountTable = "Zahlungskonten";
inline constexpr const char* kTransferFileTable = "Ueberweisungsdateien";
inline constexpr const char* kTransferLineTable = "Ueberweisungszeilen";

// The client-file upgrade's step: the four tables, empty.
void AddPaymentTables(platform::dao::Database& db);

// The account an employee's net pay goes to; the holder only when it is not the employee.
struct EmployeeAccount {
    std::int32_t adrId = 0;
    std::string iban;
    std::string bic;
    std::string holder;
    bool operator==(const EmployeeAccount&) const = default;
};

// Every employee's account, by AdrId. Throws DatabaseError.
std::map<std::int32_t, EmployeeAccount> ReadEmployeeAccounts(platform::dao::Database& db);
std::optional<EmployeeAccount> ReadEmployeeAccount(platform::dao::Database& db, std::int32_t adrId);

// The accounts of the client's side: the firm's own, which pays, and the payees of what the firm
// owes. The health insurer's contribution account (the payment reference) stays in the client's
// master data.
enum class AccountRole { Auftraggeber = 0, Finanzamt = 1, Krankenkasse = 2, Gemeinde = 3, Dienstgeberabgabe = 4 };
inline constexpr int kAccountRoles = 5;
const char* AccountRoleName(AccountRole role);

struct ClientAccount {
    std::string name;
    std::string iban;
    std::string bic;
    bool operator==(const ClientAccount&) const = default;
};
using ClientAccounts = std::array<ClientAccount, kAccountRoles>;
inline const ClientAccount& Of(const ClientAccounts& a, AccountRole role) { return a[static_cast<int>(role)]; }
inline ClientAccount& Of(ClientAccounts& a, AccountRole role) { return a[static_cast<int>(role)]; }

ClientAccounts ReadClientAccounts(platform::dao::Database& db);

enum class StoreResult { Stored, ChangedMeanwhile };
// Each store runs in one transaction and first compares the rows on file with those the form
// loaded: another user's change meanwhile is never overwritten (ChangedMeanwhile, nothing
// written). An employee account with an empty IBAN, BIC and holder is deleted. Throws DatabaseError.
StoreResult StoreEmployeeAccount(platform::dao::Database& db, const std::optional<EmployeeAccount>& loaded,
                                 const EmployeeAccount& now);
StoreResult StoreClientAccounts(platform::dao::Database& db, const ClientAccounts& loaded, const ClientAccounts& now);

// One transfer a file made: to an employee (adrId > 0) or an authority (adrId = -1 - role); the
// tax office's transfer is recorded by its parts (TaxPartLineId), each with its sign, so that a
// later file of the month remits each part's rest under its own code. A file records only the
// transfers it holds: a payee left out has no line.
struct TransferLine {
    std::int32_t adrId = 0;
    std::int64_t cents = 0;
};
inline std::int32_t AuthorityLineId(AccountRole role) { return -1 - static_cast<int>(role); }
// The tax office's parts: wage tax (L), DB and DZ.
inline constexpr int kTaxParts = 3;
inline std::int32_t TaxPartLineId(int part) { return -11 - part; }

// A transfer file as it was made.
struct TransferFileRecord {
    std::int64_t id = 0;
    int year = 0;
    int month = 0;
    std::string made;  // "DD.MM.YYYY HH:MM"
    std::string user;
    std::string messageId;
    std::string executionDate;  // "YYYY-MM-DD"
    std::int64_t netCents = 0;
    std::int64_t authorityCents = 0;
    std::string hash;  // SHA-256 of the file's bytes, in hex
    std::vector<TransferLine> lines;
};

// The most a line records: what one SEPA credit transfer carries, 999.999.999,99 EUR, either sign.
inline constexpr std::int64_t kLargestRecordedCents = 99'999'999'999;
// The files of a month, oldest first, with their lines. Throws DatabaseError, also for a line whose
// amount the program cannot have written (not a whole number of cents within
// kLargestRecordedCents): the month's record is damaged then, and nothing is computed from it.
std::vector<TransferFileRecord> ReadTransferFiles(platform::dao::Database& db, int year, int month);
// The clerk's text for a damaged transfer record of the month, naming the line.
std::string DamagedTransferRecordText(int year, int month, std::int64_t lineId);
// Records a file with its lines in one transaction; returns its id. Throws DatabaseError.
std::int64_t AddTransferFile(platform::dao::Database& db, const TransferFileRecord& record);
// How many files the client file records, for every month: a message id is never used twice.
std::int64_t CountTransferFiles(platform::dao::Database& db);
// How many files the client file records for the month.
std::int64_t CountTransferFiles(platform::dao::Database& db, int year, int month);

// The month's amount paid out as billed: the net pay and the recalculation differences billed in
// the month, rounded once as the payslip shows it, without the differences of the month's later
// recalculations (paid in the months that bill them); nothing without a stored month. Throws
// DatabaseError.
std::optional<std::int64_t> StoredPaidOut(CDb& db, std::int32_t adrId, int year, int month);

// What the month's files paid, by payee. Files recorded before a file held only its transfers
// name every payee of the month, paid or not, each with his amount then: a positive amount there
// is taken as paid (so that nobody is paid twice by a later file), an amount of 0 or less as
// nothing paid; the tax office's amount there is paid without its parts.
class PaidByFiles {
public:
    PaidByFiles() = default;
    explicit PaidByFiles(const std::vector<TransferFileRecord>& files);
    bool Made() const { return m_made; }
    // What the files paid the payee (the tax office: its parts and any whole amount).
    std::int64_t Of(std::int32_t lineId) const;
    // The tax office's parts as paid; none when a file paid it without naming its parts.
    std::optional<std::array<std::int64_t, kTaxParts>> TaxParts() const;
    // Whether the payee's amount now differs from what the month's files recorded for him (a month
    // stored again since, with another amount, or deleted since); false for a payee no file names
    // and when no file was made for the month.
    bool Changed(std::int32_t lineId, std::optional<std::int64_t> cents) const;

private:
    bool m_made = false;
    bool m_taxWhole = false;
    std::unordered_map<std::int32_t, std::int64_t> m_recorded;
    std::unordered_map<std::int32_t, std::int64_t> m_paid;
    std::array<std::int64_t, kTaxParts> m_taxParts{};
};
// PaidByFiles(files).Changed(lineId, cents).
bool ChangedAfterTransfer(const std::vector<TransferFileRecord>& files, std::int32_t lineId,
                          std::optional<std::int64_t> cents);
// The same for an employee's stored month, read from the client file; false on a read failure.
bool EmployeeChangedAfterTransfer(CDb& db, std::int32_t adrId, int year, int month);

// What the calculation page and the payment list show beside such a payee.
inline constexpr const char* kChangedAfterTransfer = "nach der Überweisung geändert";

}  // namespace payments
