#pragma once

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/db/tests/ClientFileRecordSets.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Transaction.h"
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
        CTarvCalc c = SalariedMonth(adrId, year, month, pay);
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

    // A new employee billed at 3,000.00 in every month of 2026 and chosen, as a report of him
    // starts it; `program` set to June 2026.
    void ChooseEmployeeBilledThrough2026(CTarvCalc& program, long& adrId) {
        adrId = AddEmployee("Huber");
        for (int month = 1; month <= 12; ++month) Store(adrId, 2026, month, 3000);
        program.SetAbrechnungsjahr(2026);
        program.SetAbrechnungsmonat(6);
        ASSERT_TRUE(g_AdrRs.FindById(adrId, false));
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

// Another user's program on the same client file: a connection of its own that waits for no
// lock (a store that would have to wait fails at once), and the record sets its stores write
// through.
struct OtherUserOnFile : ClientFileRecordSets {
    OtherUserOnFile(const std::filesystem::path& file, const std::string& password) {
        db.SetPassword(password);
        ok = Open(file, Locks::FailAtOnce);
    }
    // Salaried months of `pay` of the employee in `year`, stored in one transaction: whether they
    // all were stored (else none was).
    bool StoreMonths(long adrId, int year, std::initializer_list<int> months, double pay) {
        try {
            platform::dao::Transaction transaction(db.GetDatabase());
            for (const int month : months) {
                CTarvCalc c = SalariedMonth(adrId, year, month, pay);
                TakeTodaysMonthInputs(db, c);
                c.CalcMonat();
                if (!StoreCalculation(c.AdrId, c, records, StoreErrors::Quiet)) return false;
            }
            transaction.commit();
            return true;
        } catch (const platform::dao::DatabaseError&) {
            return false;
        }
    }

    bool ok = false;
};

// The program's calculation settings, counting how often a calculator asks for them (each month a
// report sets up asks), and running an action at the call numbered `at`: another user's store in
// the midst of a report's fill.
class CountingEnvironment : public CalcEnvironment {
public:
    CalcSettings Settings() const override {
        if (++calls == at && action) action();
        return g_CalcEnvironment.Settings();
    }
    std::optional<UserSvSymbol> FindUserSvSymbol(int id) const override { return g_CalcEnvironment.FindUserSvSymbol(id); }
    bool UserSvCodesReadFirstRow() const override { return g_CalcEnvironment.UserSvCodesReadFirstRow(); }

    mutable int calls = 0;
    int at = 0;
    std::function<void()> action;
};

// Has `other` bill January and December of 2026 again at 4,000.00 for the employee halfway through
// a view's next fill, counted by `settings` as the last whole fill asked it; `stored` tells
// whether he could.
inline void BillTwoMonthsHalfwayThroughNextFill(CountingEnvironment& settings, OtherUserOnFile& other, long adrId,
                                                bool& stored) {
    const int perFill = settings.calls;
    ASSERT_GT(perFill, 12);
    settings.calls = 0;
    settings.at = perFill / 2;
    settings.action = [&other, &stored, adrId] { stored = other.StoreMonths(adrId, 2026, {1, 12}, 4000); };
}

// After that fill: the two months billed by `other` unless he did during it.
inline void BillTwoMonthsAfterTheFill(CountingEnvironment& settings, OtherUserOnFile& other, long adrId, bool stored) {
    settings.action = {};
    if (!stored) {
        ASSERT_TRUE(other.StoreMonths(adrId, 2026, {1, 12}, 4000));
    }
}
