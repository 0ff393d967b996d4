#include "payroll_app/shell/EmployeeListTable.h"

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"

namespace {

// From 2011 the construction workers' fund pay leaves the DB base of a month without fund DB.
constexpr int kBuakOutsideDbFrom = 2011;

}  // namespace

EmployeeListValues EmployeeListMonthValues(CTarvCalc& c) {
    EmployeeListValues v{};
    v[3] = c.Bezug + c.TeilentgeltBezug + c.TeilentgeltBezugsvfrei + c.SwAnteil;
    v[4] = c.CalcUeberstundenGesamt();
    v[5] = c.CalcMehrstundenGesamt();
    v[6] = c.LStSvpflichtigGesamt;
    v[7] = c.LSt68SvpflichtigGesamt;
    v[8] = c.Schmutzzulage;
    v[9] = c.SachbezugGesamt;
    v[10] = c.Trinkgeldpauschale;
    v[11] = c.LStpflichtigSvfreiGesamt;
    v[12] = c.SZAnteilMonat;
    v[13] = c.GetAufwandLStpflichtigGesamt();
    v[14] = c.Bruttobezug;
    v[17] = c.GetSVGesamt();
    v[18] = c.LSt + c.GetLStSZ() + c.LStSonstBezuege;
    v[19] = c.Gewerkschaft;
    v[20] = c.Betriebsrat;
    v[21] = c.SonstAbzuegeGesamt;
    v[23] = c.Abzuegegesamt;
    v[24] = c.GetAufwandLStfreiGesamt();
    v[25] = c.Nettobezug;
    v[kEmployeeListSoleEarnerRow] = c.Alleinverdiener;
    v[29] = c.CalcLStFreibetrag();
    v[30] = c.LStfrei68Ueberstunden;
    v[31] = c.LStfrei68Zuschlaege;
    v[32] = c.GetPendlerpauschaleAnteilig();
    v[34] = c.DBBemessung;
    if (c.ZeitraumJahr >= kBuakOutsideDbFrom && c.BuakDb == 0) v[34] -= c.BuakBezug + c.BuakBezugSz;
    v[35] = c.DBBemessung;
    v[36] = c.KommStBemessung;
    v[37] = c.SVBemessungLfd + c.SVBemessungAltersteilzeit + c.SVBemessungZusatz1 + c.SVBemessungZusatz2 +
            c.SVBemessungZusatz3 + c.SVBemessungZusatz4 + c.KueentSVBemessung + c.VergleichSVBemessung;
    v[38] = c.SVSZBemessungGesamt + c.SVSZBemessungATZ + c.KueentSVSZBemessung + c.VergleichSVSZBemessung;
    v[39] = c.MVBemessung;
    v[40] = c.LStBemessung + c.LStBemessungZusatz + c.FrwAbfertigungTarif + c.KueentTarif + c.VergleichTarif;
    v[41] = c.GetLStSZBemessung() + c.LStSZBemUAUE + c.KueentAltBemessung;
    return v;
}

EmployeeListTable BuildEmployeeList(const std::vector<unsigned int>& ids, int fromMonth, int toMonth,
                                    const CTarvCalc& billing, CalculationRecords& records) {
    EmployeeListTable table;
    CTarvCalc calc(billing);
    const int year = billing.Jahr;
    StoredMonthReader stored(records);
    for (const unsigned int id : ids) {
        EmployeeListColumn column;
        const auto adrId = static_cast<std::int32_t>(id);
        if (!records.adr.FindById(adrId, false)) {
            column.name = "Unbekannt";
            table.employees.push_back(column);
            continue;
        }
        column.name = records.adr.Suchname;
        for (int month = fromMonth; month <= toMonth; ++month) {
            if (!records.abr.FindPeriod(adrId, year, month, false)) continue;
            calc.Reset();
            stored.Load(records.abr, nullptr, calc);
            const EmployeeListValues values = EmployeeListMonthValues(calc);
            for (const int row : kEmployeeListValueRows) {
                column.sums[row] += values[row];
                table.total.sums[row] += values[row];
            }
        }
        table.employees.push_back(column);
    }
    table.total.name = "Gesamt";
    return table;
}
