#include "payroll_app/core/db/ClientFileUpgrade.h"

#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/EmployeeColumns.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/core/db/PraemieColumns.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Transaction.h"

using platform::dao::Database;
using platform::dao::DatabaseError;

namespace {

void WriteClientFileVersion(Database& db, int version) {
    // A number, never a value of the file's: the pragma takes no bound values.
    db.execute("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace

const std::vector<ClientFileStep>& ClientFileSteps() {
    static const std::vector<ClientFileStep> steps = {
        {1, "Kindertabelle", AddKinderTable},
        // A file without the month table yet gets it whole from the table check after the upgrade.
        {2, "Prämienspalten",
         [](Database& db) {
             if (db.hasTable(CAbrRs::kTableName)) AddBonusColumns(db);
         }},
        {3, "Pensionisten-PV, Corona-Prämie und BV-Beginn",
         [](Database& db) {
             if (db.hasTable(CAdrRs::kTableName)) AddEmployeeColumns(db);
             if (db.hasTable(CAbrRs::kTableName)) AddBonusColumns(db);
         }},
        // Each month keeps what it was billed with from outside its row: the inputs on file at the
        // upgrade. Its family-bonus part is computed once the file is open (CompleteUpgradedMonths).
        {4, "Monatseingaben",
         [](Database& db) {
             if (!db.hasTable(CAbrRs::kTableName)) return;
             AddMonthInputColumns(db);
             FillMonthInputsOfOldRows(db);
         }},
        // The accounts the month is paid from and to, and the record of the transfer files made.
        {5, "Zahlungsverkehr",
         [](Database& db) {
             if (!db.hasTable(payments::kEmployeeAccountTable)) payments::AddPaymentTables(db);
         }},
        // Each month keeps its results as billed: the column and the names of the fields it
        // numbers. The months stored before get theirs once the file is open: the totals their
        // result rows were billed with, the rest computed from the inputs they keep
        // (CompleteUpgradedMonths).
        {6, "Monatsergebnisse", AddStoredResultLayout},
        // Who changed what from here on; the log's first row tells when it began and who opened
        // the file then.
        {7, "Protokoll begonnen",
         [](Database& db) { change_log::EnsureLog(db, change_log::CurrentUser()); }},
        // The mark of the months closed once paid and reported; a new file gets it here too.
        {8, "Monatsabschluss",
         [](Database& db) {
             if (!db.hasTable(closed_months::kTableName)) closed_months::AddClosedMonthTable(db);
         }},
        // The change log's number becomes the row id alone, without an index or a counter of its
        // own beside it: a row is written with less work. Every row stays as it was.
        {9, "Protokoll ohne Nummernindex", change_log::MoveToRowKeyLayout},
        // The log's salts, digests and hashes are kept as bytes from here on, half the room of their
        // hex: a run writes fewer pages. The rows on file keep theirs as they are.
        {10, "Protokoll mit Prüfwerten als Bytes", change_log::MoveToByteDigestLayout},
        // The parts of each month's wage tax the journal shows, by period: a month's are read
        // from the index alone. Every row stays as it was.
        {11, "Monatsanteile nach Zeitraum", AddMonthPartsIndex},
        // The digests of the log's rows are keyed with a secret of each employee's own, so that his
        // removal, which deletes it, leaves nothing to test a guess of his values against. The chain
        // is checked first and recomputed over the new digests; its note outside moves with it. A
        // chain that does not fit stays as it is, and the check names its rows.
        {12, "Protokoll mit Schlüsseln der Dienstnehmer", [](Database& db) { change_log::RekeyDigests(db); }},
        // The months left to complete after an upgrade are found from indexes of their own, which
        // hold none once every month is complete: the check at each open reads no month row.
        {13, "Index der offenen Monate", AddOpenMonthIndexes},
    };
    return steps;
}

int ProgramClientFileVersion() { return ClientFileSteps().back().version; }

int ReadClientFileVersion(Database& db) {
    platform::dao::Statement read = db.prepare("PRAGMA user_version");
    return read.step() ? static_cast<int>(read.columnInt64(0)) : 0;
}

ClientFileCheck UpgradeClientFile(Database& db, const std::vector<ClientFileStep>& steps) {
    ClientFileCheck check;
    check.programVersion = steps.empty() ? 0 : steps.back().version;
    // Read without the write lock first: a file already upgraded, the common case, costs no
    // lock while another user works on it.
    check.fileVersion = ReadClientFileVersion(db);
    if (check.fileVersion > check.programVersion) {
        check.result = ClientFileResult::Newer;
        return check;
    }
    if (check.fileVersion == check.programVersion) return check;

    if (db.inTransaction()) {
        throw DatabaseError(1, "Die Datenbank kann während einer Transaktion nicht umgestellt werden.",
                            db.file().string());
    }
    platform::dao::Transaction transaction(db);
    // Another user may have upgraded it between the read and the lock.
    const int underLock = ReadClientFileVersion(db);
    if (underLock > check.programVersion) {
        check.fileVersion = underLock;
        check.result = ClientFileResult::Newer;
        return check;
    }
    if (underLock == check.programVersion) return check;
    for (const ClientFileStep& step : steps) {
        if (step.version <= underLock) continue;
        step.run(db);
        WriteClientFileVersion(db, step.version);
    }
    transaction.commit();
    check.result = ClientFileResult::Upgraded;
    // The note kept outside follows a change log whose chain a step recomputed.
    if (!change_log::CatchUpNote(db)) {
        check.notice = "Der Stand des Änderungsprotokolls konnte nach der Umstellung der Datenbank nicht in der "
                       "Benutzerverwaltung vermerkt werden.\nDie nächste Änderung oder die nächste Prüfung des "
                       "Protokolls holt ihn nach.";
    }
    return check;
}

std::string NewerClientFileText(const std::string& fileName, int fileVersion, int programVersion) {
    return "Die Datenbank " + fileName + " wurde mit einer neueren Programmversion bearbeitet (Datenbankversion " +
           std::to_string(fileVersion) + ", dieses Programm kennt Version " + std::to_string(programVersion) +
           ").\nBitte verwenden Sie die neuere Programmversion. Die Datenbank bleibt unverändert.";
}
