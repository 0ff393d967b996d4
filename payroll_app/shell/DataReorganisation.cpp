#include "payroll_app/shell/DataReorganisation.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/CLstRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/EmployeeRowsLog.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/RowDiff.h"
#include "shared/db/ShowDaoError.h"

namespace {

// The children of employees the employee table no longer holds, whether or not a month of theirs
// was ever stored, in one transaction: each child's row goes with its log rows ("Kind",
// "gelöscht", every field it held as the old value), so that the log tells who was removed. What
// is an orphan is read in that transaction: a child another user added meanwhile to an employee
// on file stays. Throws DatabaseError (rolled back: no child removed, no row logged).
void RemoveOrphanedChildren(platform::dao::Database& db) {
    platform::dao::Transaction transaction(db);
    std::vector<std::int64_t> orphans;
    {
        platform::dao::Statement read = db.prepare(std::string("SELECT Id FROM ") + CKindRs::kTableName +
                                                   " WHERE AdrId NOT IN (SELECT Id FROM Adressen) ORDER BY AdrId, Id");
        while (read.step()) orphans.push_back(read.columnInt64(0));
    }
    platform::dao::Statement remove = db.prepare(std::string("DELETE FROM ") + CKindRs::kTableName + " WHERE Id = ?");
    for (const std::int64_t id : orphans) {
        const std::optional<row_diff::Row> child = row_diff::ReadRow(db, CKindRs::kTableName, id);
        if (!child) continue;
        remove.reset();
        remove.bind(1, platform::dao::Value(id));
        remove.execute();
        std::int32_t adrId = 0;
        if (const platform::dao::Value* value = row_diff::Find(*child, "AdrId")) {
            if (const auto* number = std::get_if<std::int64_t>(value)) adrId = static_cast<std::int32_t>(*number);
        }
        record_log::Log(db, employee_rows_log::RowDeleted(record_log::kChild, adrId, "", 0, 0, *child));
    }
    transaction.commit();
}

}  // namespace

void ReorganiseData(CAdrRs& adr, PayrollRecordSets& payroll) {
    // The gone employees whose rows stay, a closed month among them, and why: told once at the end.
    std::set<std::int32_t> keptIds;
    std::string kept;
    const auto tellKept = [&kept] {
        if (!kept.empty()) platform::ui::showMessage(kept, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    };
    bool found = payroll.abr.MoveFirstRecord(false);
    while (found) {
        const std::int32_t adrId = payroll.abr.AdrId;
        if (keptIds.contains(adrId)) {
            found = payroll.abr.MoveNextRecord(false);
            continue;
        }
        // Whether the employee is gone is read in the transaction that deletes his rows: another
        // user may meanwhile add an employee who takes the Id of one deleted before, and store
        // his first month; those rows are his. So is whether a month of his is closed: another
        // user may close one meanwhile, and a closed month changes only through the recalculation.
        bool gone = false;
        bool deleted = false;
        std::string closed;
        try {
            const platform::ui::HeldMessages held;  // a box of the write waits for its end
            platform::dao::Transaction transaction(adr.database());
            gone = !adr.HasRowWithId(adrId);
            if (gone) {
                closed = closed_months::DeleteRefusal(adr.database(), adrId,
                                                      "des gelöschten Dienstnehmers Nr. " + std::to_string(adrId),
                                                      "Seine Abrechnungsdaten wurden nicht gelöscht");
            }
            if (!closed.empty()) {
                keptIds.insert(adrId);
                kept += (kept.empty() ? "" : "\n\n") + closed;
                gone = false;
            }
            if (gone) employee_rows_log::LogPayrollRowsDeleted(adr.database(), adrId, "");
            if (gone && payroll.abr.DeleteEmployee(adrId) && payroll.erg.DeleteEmployee(adrId) &&
                payroll.auf.DeleteEmployee(adrId) && payroll.abf.DeleteEmployee(adrId) &&
                payroll.lst.DeleteEmployee(adrId)) {
                transaction.commit();
                deleted = true;
            }
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
        }
        if (!gone) {
            found = payroll.abr.MoveNextRecord(false);
            continue;
        }
        if (!deleted) {
            // Told once; rolled back: the sets take the rows again as the file holds them.
            for (CRs* set : std::initializer_list<CRs*>{&payroll.abr, &payroll.erg, &payroll.auf, &payroll.abf,
                                                       &payroll.lst}) {
                set->DoRequery(false);
            }
            tellKept();
            return;
        }
        found = payroll.abr.MoveFirstRecord(false);
    }
    tellKept();
    try {
        RemoveOrphanedChildren(adr.database());
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
}
