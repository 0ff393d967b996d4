#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/payments/PaymentMonth.h"

class CTarvCalc;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace platform::dao {
class Database;
}

namespace payments {

// "Zahlungskonten": the firm's paying account and the accounts of the tax office, the health
// insurer, the municipality and Vienna's levy. Each IBAN is checked as it is typed; OK stores
// them all, unless another user changed them meanwhile.
class ClientAccountsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ClientAccountsDialog(platform::dao::Database& db, QWidget* parent = nullptr);

    QLineEdit* NameEdit(AccountRole role) const { return m_name[static_cast<int>(role)]; }
    QLineEdit* IbanEdit(AccountRole role) const { return m_iban[static_cast<int>(role)]; }
    QLineEdit* BicEdit(AccountRole role) const { return m_bic[static_cast<int>(role)]; }
    QLabel* Reason() const { return m_reason; }

    void accept() override;

private:
    // The accounts as typed; false, with the first reason shown, when one cannot be taken.
    bool Typed(ClientAccounts& accounts);

    platform::dao::Database& m_db;
    ClientAccounts m_loaded;
    QLineEdit* m_name[kAccountRoles] = {};
    QLineEdit* m_iban[kAccountRoles] = {};
    QLineEdit* m_bic[kAccountRoles] = {};
    QLabel* m_reason = nullptr;
    QPushButton* m_ok = nullptr;
};

// "SEPA-Überweisungen" of the chosen month: the transfer list ("Überweisungsliste") with the
// execution date, printable, and the credit-transfer file written from it, once per month unless
// the clerk confirms another.
class SepaTransferDialog : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        CTarvCalc* calc = nullptr;  // a calculator to compute the stored months with
        CalculationRecords* records = nullptr;
        ClientData client;
        int year = 0;
        int month = 0;
        std::function<sv_statement::UserSymbolFlags(int)> userFlags;
        // The file to write, the suggested name given; empty when the clerk cancels.
        std::function<std::filesystem::path(const std::string&)> chooseFile;
        // The schema a file is checked against before it is written; empty: ProgramSepaSchema().
        std::filesystem::path schema;
    };

    SepaTransferDialog(Setup setup, QWidget* parent = nullptr);

    QDateEdit* ExecutionDate() const { return m_date; }
    QTableWidget* List() const { return m_list; }
    const TransferPlan& Plan() const { return m_plan; }
    const PaymentMonth& Month() const { return m_month; }
    // The payees whose amount changed since the month's last file (employee AdrIds, authority ids).
    const std::set<std::int32_t>& Changed() const { return m_changed; }

    // "Datei schreiben...": plans from the client file as it is then (read again when another
    // user wrote to it since), asks before a further file of the month and before leaving out what
    // cannot be paid, and writes and records the file inside one write transaction that checks
    // again; nothing is written when the list on screen is no longer what would be written. True
    // when a file was written and recorded.
    bool WriteFile();
    // "Drucken": the list on paper (or into the PDF file the printer set-up names).
    bool Print();

    // The list's lines as printed: text of each column.
    std::vector<std::vector<std::string>> Lines() const;

private:
    // The month, the accounts and the file records as of one moment. Throws DatabaseError.
    void Read();
    void Load();
    void Replan();
    // The marks of what changed since the month's files, and the files' state line.
    void Mark();
    void Fill();
    // An employee's name as the month reads it, or the authority's account name.
    std::string PayeeName(std::int32_t lineId) const;
    // Whether what would be written is still the list on screen: the client file is read again
    // and the list planned anew only when another user wrote to it since the last read, or the
    // month's files are not those read. Inside a write transaction this holds until it ends.
    // Throws DatabaseError.
    bool StillAsShown();

    Setup m_setup;
    PaymentMonth m_month;
    ClientAccounts m_accounts;
    std::map<std::int32_t, EmployeeAccount> m_employeeAccounts;
    std::vector<TransferFileRecord> m_files;
    std::int64_t m_fileCount = 0;
    TransferPlan m_plan;
    std::set<std::int32_t> m_changed;
    // The client file's data version when it was read (no read: -1).
    std::int64_t m_version = -1;
    QDateEdit* m_date = nullptr;
    QLabel* m_dateReason = nullptr;
    QLabel* m_state = nullptr;
    QTableWidget* m_list = nullptr;
};

}  // namespace payments

namespace payments {

// The menu commands "Zahlungsverkehr > SEPA-Überweisungen..." (the chosen month of the program's
// calculator) and "Zahlungsverkehr > Zahlungskonten...", on the open client file.
void OpenSepaTransfers(QWidget* parent);
void OpenClientAccounts(QWidget* parent);

// The current client as the payments take it from the login's record.
ClientData CurrentClientData();

// The bank's schema of the transfer file in the program's "sepa" folder, as the start-up names it.
std::filesystem::path ProgramSepaSchema();

}  // namespace payments
