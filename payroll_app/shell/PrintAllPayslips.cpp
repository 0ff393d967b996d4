#include "payroll_app/shell/PrintAllPayslips.h"

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/Value.h"

int PrintAllPayslips(QWidget* window, const CTarvCalc& billing, CalculationRecords& records, int copies,
                     const CLLPrint::JobFactory& jobs) {
    const int year = billing.Jahr;
    const int month = billing.Monat;
    CAbrRs months(records.db);
    if (!months.OpenSql("SELECT * FROM %s WHERE Jahr = ? AND Monat = ?",
                        {platform::dao::Value(std::int64_t{year}), platform::dao::Value(std::int64_t{month})})) {
        return 0;
    }
    CTarvCalc calc(billing);
    bool found = months.MoveFirstRecord(false);
    StoredMonthReader stored(records);
    // Sets up the next stored month, as billed, of an employee still in the employee table.
    const auto next = [&](CTarvCalc& payslip, ReportEmployee& employee) {
        for (; found; found = months.MoveNextRecord(false)) {
            const std::int32_t adrId = months.AdrId;
            if (!records.adr.FindById(adrId, false)) continue;
            employee = ReportEmployeeOf(records.adr);
            calc.Reset();
            // A month without result row prints without texts, never with another employee's.
            const bool result = records.erg.FindPeriod(adrId, year, month, false);
            stored.Load(months, result ? &records.erg : nullptr, calc);
            payslip = calc;
            found = months.MoveNextRecord(false);
            return true;
        }
        return false;
    };
    return PrintPayslipRun(window, copies, next, jobs, PayslipTotals::AsKept);
}
