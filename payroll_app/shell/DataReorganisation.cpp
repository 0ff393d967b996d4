#include "payroll_app/shell/DataReorganisation.h"

#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CLstRs.h"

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
}
