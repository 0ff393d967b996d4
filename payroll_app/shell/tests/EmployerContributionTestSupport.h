#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "platform/grid/TSpread.h"
#include "shared/NumericHelpers.h"

// The running program on a fresh client database, with stored months and recalculations that
// the tests of the employer-contribution reports add.
class EmployerContributionTest : public PayrollDataTest {
protected:
    using Change = std::function<void(CTarvCalc&)>;

    // A salaried month, computed and stored as the calculation window does; `change` sets inputs
    // before the computation, after those read from the client file.
    CTarvCalc Store(long adrId, int year, int month, double pay, const Change& change = {}) {
        CTarvCalc c;
        c.AdrId = static_cast<std::int32_t>(adrId);
        c.SetAbrechnungsjahr(year);
        c.SetAbrechnungsmonat(month);
        c.SetAbrechnungsvontag(1);
        c.SetAbrechnungsbistag(DaysOfMonth(month, year));
        c.SetZeitraum(year, month, 1, DaysOfMonth(month, year));
        c.Kilometer = -1;
        c.Zumutbar = 0;
        c.Bezugstext = "Gehalt";
        c.SetBezug(pay);
        // As the window sets a month up: the children, earlier bonuses and flag on file now.
        TakeTodaysMonthInputs(g_Db, c);
        if (change) change(c);
        c.CalcMonat();
        CalculationRecords records = ProgramCalculationRecords();
        EXPECT_TRUE(StoreCalculation(c.AdrId, c, records));
        // A month keeps the results it was billed with. The calculator set up by hand here lacks what
        // the page derives from the inputs, so the month is billed as its stored inputs compute it.
        c.Reset();
        EXPECT_TRUE(records.abr.FindPeriod(c.AdrId, year, month, false));
        const bool result = records.erg.FindPeriod(c.AdrId, year, month, false);
        LoadCalcFromRecords(records.abr, result ? &records.erg : nullptr, c, records);
        c.CalcMonat();
        EXPECT_TRUE(StoreCalculation(c.AdrId, c, records));
        return c;
    }

    // A recalculation row of the employee billed in the month, for the month `recalculated` of the
    // year (0: the month before); `fill` sets its old and new values.
    void AddRecalculation(long adrId, int year, int month, const Change& fill, int recalculated = 0) {
        CTarvCalc c;
        fill(c);
        c.AufrollungJahr = year;
        c.AufrollungMonat = recalculated != 0 ? recalculated : month > 1 ? month - 1 : 1;
        c.AufrollungAbrJahr = year;
        c.AufrollungAbrMonat = month;
        g_AufRs.ResetFields();
        g_AufRs.AdrId = static_cast<std::int32_t>(adrId);
        g_AufRs.CopyFromCalc(c);
        ASSERT_TRUE(g_AufRs.AddRecord(true));
    }

    static long long Cents(double amount) { return std::llround(amount * 100); }
    static long long Cents(const TSpread& grid, int column, int row) {
        return Cents(grid.number(column, row).value_or(-999999));
    }
    // The first row from `after` on whose line (column 2) is `label`; 0 when there is none.
    static int RowOf(const TSpread& grid, const std::string& label, int after = 1) {
        for (int r = after; r <= grid.rowCount(); ++r) {
            if (grid.value(2, r) == label) return r;
        }
        return 0;
    }
};
