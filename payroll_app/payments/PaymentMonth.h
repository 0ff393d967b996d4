#pragma once

#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/payments/SepaTransfer.h"
#include "payroll_app/reports/SvStatementRules.h"

class CTarvCalc;
struct CalculationRecords;

// What a stored month pays, read from the client file, and the transfers that pay it.
namespace payments {

// The client as the administration database holds it, with the user who makes the file.
struct ClientData {
    std::string name;
    std::string street;
    std::string postcode;
    std::string town;
    int finanzamtnummer = 0;
    int steuernummer = 0;           // with its check digit
    std::string contributionAccount;  // the health insurer's "Kontonummer"
    std::string user;
    int number = 0;  // the client's number, which names its database: it makes the file's ids its own
};

// One employee's stored month: the payslip's "Auszahlungsbetrag", the recalculation differences
// billed in the month included.
struct EmployeePay {
    std::int32_t adrId = 0;
    std::string name;
    std::string street;
    std::string postcode;
    std::string town;
    std::string nation;
    std::int64_t netCents = 0;     // the month's own net pay
    std::int64_t recalcCents = 0;  // recalculation differences billed in the month
    std::string specialPayment;    // what special payment the month holds, empty for none

    std::int64_t PaidOut() const { return netCents + recalcCents; }
};

// What the firm owes the authorities for the month, as the employer-contribution list and the
// mBGM list (the SV statement before 2019) show it, each to the cent.
struct AuthorityAmounts {
    std::int64_t lst = 0, db = 0, dz = 0;
    std::int64_t health = 0;
    std::int64_t komm = 0;
    std::int64_t ubahn = 0;
    // Some month of the period is liable to Vienna's levy: then it is owed even when it comes to 0.
    bool ubahnLiable = false;
    std::int64_t Tax() const { return lst + db + dz; }
};

struct PaymentMonth {
    int year = 0;
    int month = 0;
    std::vector<EmployeePay> employees;  // in the order of their names
    AuthorityAmounts authorities;
    // The payees (employee AdrIds, authority line ids) whose amount a later recalculation of this
    // month changed, each with the months that billed the differences (yyyymm, in order). The
    // month pays what it billed; each of those months pays its own difference.
    std::map<std::int32_t, std::vector<int>> recalculatedLater;
};

// What a payee's line of a recalculated month says: "aufgerollt in 04/2026, Differenz dort
// überwiesen". months: yyyymm.
std::string RecalculatedLaterNote(const std::vector<int>& months);

// Reads every stored month of the period in one read transaction, in one pass over the month's
// rows and their kept results: each month as billed gives the authorities' amounts (as the lists
// take them); the net pay is the stored one. The health insurer is
// owed the mBGM list's total, before 2019 the SV statement's total (without the malus and fee
// amounts the clerk types into the statement). userFlags: the flags of a user SV symbol.
// The recalculation differences billed in the month are paid with it: each employee's net, and
// each authority's as the list "Dienstgeberabgaben gesamt" shows them on its sheet "Differenz";
// the health insurer each recalculated month's mBGM list (before 2019 its SV statement) as
// corrected less as first made, the way those round. A month recalculated later pays what it
// billed: the differences of the later recalculations, paid in the months that bill them, are
// taken off again.
PaymentMonth LoadPaymentMonth(CalculationRecords& records, CTarvCalc& calc, int year, int month,
                              const std::function<sv_statement::UserSymbolFlags(int)>& userFlags);

// A payee or payer left out, and why.
struct Unpayable {
    std::string owner;
    std::string reason;
};

struct TransferPlan {
    TransferFile file;
    std::vector<Unpayable> unpayable;
    // The owners whose names or texts the file holds otherwise than typed, each once.
    std::vector<std::string> transliterated;
    // Every employee's and authority's amount the month owes, paid or not, against which a
    // change of the month since its files shows.
    std::vector<TransferLine> lines;
    // The file's transfers as its record keeps them: what the file pays, nothing else.
    std::vector<TransferLine> paid;
    // Whose each transfer of the file is, block by block in the file's order: the employee's AdrId
    // or the authority's line id (two authorities may share one account).
    std::vector<std::vector<std::int32_t>> payees;
    bool Payable() const { return file.Transactions() > 0; }
};

// The transfers of the month. fileNumber: how many files the client file records so far; it, the
// client's number and the time make the ids unique. earlier: what the month's files paid so far;
// each payee is paid what the month owes him less that, where it is more than 0, and a lower
// amount is named. Every transfer is one the bank takes (a checked IBAN and BIC, a name with a
// letter of the SEPA set, an amount of 0,01 to 999.999.999,99 EUR, texts in the set and cut to
// the schema's lengths); whoever cannot be paid so is named in unpayable.
TransferPlan PlanTransfers(const PaymentMonth& month, const ClientData& client, const ClientAccounts& accounts,
                           const std::map<std::int32_t, EmployeeAccount>& employeeAccounts, const QDate& execution,
                           const QDateTime& created, std::int64_t fileNumber, const PaidByFiles& earlier = {});

// The name an authority is paid under when its account names none.
const char* AuthorityDefaultName(AccountRole role);

// The remittance of the tax office in the Austrian tax-payment notation: period YYMM, then each
// amount in cents with its sign and levy code, "2612+123456L+45678DB+3450DZ"; a zero amount is left
// out.
std::string TaxOfficeRemittance(int year, int month, std::int64_t lst, std::int64_t db, std::int64_t dz);

// The health insurer's payment reference: "11" and the contribution account to ten digits; empty
// when the account is not one of up to ten digits.
std::string HealthInsurerReference(const std::string& contributionAccount);

// The nine digits of tax office and tax number; empty when either is missing.
std::string TaxOfficeId(int finanzamtnummer, int steuernummer);

// A file's bytes as SHA-256 in hex.
std::string FileHash(const QByteArray& bytes);

}  // namespace payments
