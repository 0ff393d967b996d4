#include "payroll_app/shell/DataReorganisation.h"

#include <initializer_list>

#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CLstRs.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Transaction.h"
#include "shared/db/ShowDaoError.h"

void ReorganiseData(CAdrRs& adr, PayrollRecordSets& payroll) {
    bool found = payroll.abr.MoveFirstRecord(false);
    while (found) {
        const std::int32_t adrId = payroll.abr.AdrId;
        // Whether the employee is gone is read in the transaction that deletes his rows: another
        // user may meanwhile add an employee who takes the Id of one deleted before, and store
        // his first month; those rows are his.
        bool gone = false;
        bool deleted = false;
        try {
            platform::dao::Transaction transaction(adr.database());
            gone = !adr.HasRowWithId(adrId);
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
            return;
        }
        found = payroll.abr.MoveFirstRecord(false);
    }
    // The children of employees the employee table no longer holds, whether or not a month of
    // theirs was ever stored.
    try {
        adr.database().execute("DELETE FROM Kinder WHERE AdrId NOT IN (SELECT Id FROM Adressen)");
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
}
