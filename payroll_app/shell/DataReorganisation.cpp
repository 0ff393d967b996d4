#include "payroll_app/shell/DataReorganisation.h"

#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CLstRs.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "shared/db/ShowDaoError.h"

void ReorganiseData(CAdrRs& adr, PayrollRecordSets& payroll) {
    bool found = payroll.abr.MoveFirstRecord(false);
    while (found) {
        const std::int32_t adrId = payroll.abr.AdrId;
        if (adr.FindById(adrId, true)) {
            found = payroll.abr.MoveNextRecord(false);
            continue;
        }
        payroll.abr.DeleteEmployee(adrId);
        payroll.erg.DeleteEmployee(adrId);
        payroll.auf.DeleteEmployee(adrId);
        payroll.abf.DeleteEmployee(adrId);
        payroll.lst.DeleteEmployee(adrId);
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
