// What a store or a list tells the clerk in a box is shown once its transaction has ended: while he
// reads it, another user on a connection of his own stores a month at once, without waiting for a
// lock and without a refusal.

#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/calc/PraemienTables.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/core/db/tests/CalculationTestSupport.h"
#include "payroll_app/reports/StoredMonthRun.h"
#include "platform/ui/WidgetMessagePresenter.h"
#include "platform/ui/testing/WhenDialogShown.h"

using platform::ui::testing::WhenDialogShown;

namespace {

// The other user's program: a connection of its own to the file that waits for no lock (a store
// that would have to wait fails at once), and the record sets his store writes through.
struct OtherUser : ClientFileRecordSets {
    explicit OtherUser(const std::filesystem::path& file) : ClientFileRecordSets(&Vienna()) {
        ok = Open(file, Locks::FailAtOnce);
    }
    // A month of 2,500.00 of the employee, stored quietly: whether it was stored.
    bool Store(std::int32_t adrId, int year, int month) {
        CTarvCalc c = StartMonth(program, adrId, year, month);
        c.SetBezug(2500);
        c.CalcMonat();
        return StoreCalculation(adrId, c, records, StoreErrors::Quiet);
    }

    bool ok = false;
};

class BoxesAfterTheLockTest : public CalculationTest {
protected:
    // A month of 3,000.00, computed, with `bonus` as its Teuerungsprämie and the year's earlier
    // bonuses as the file holds them now.
    CTarvCalc Month(std::int32_t adrId, int year, int month, double bonus = 0) {
        CTarvCalc c = MakeMonth(adrId, year, month);
        c.SetBezug(3000);
        c.Praemie[calc_legal::kTeuerungspraemie] = bonus;
        MonthInputReader reader(db.GetDatabase());
        c.PraemieFreiBisher = reader.ReadPraemieFreiBisher(adrId, year, month);
        c.CalcMonat();
        return c;
    }
};

TEST_F(BoxesAfterTheLockTest, WhileTheClerkReadsARefusalOrADamageNoticeAnotherUserStoresAtOnce) {
    const std::int32_t huber = AddEmployee("Huber");
    const std::int32_t moser = AddEmployee("Moser");
    OtherUser other(db.GetDbFile());
    ASSERT_TRUE(other.ok);

    struct Case {
        const char* name;
        // The clerk's action, which shows one box: whether it succeeded.
        std::function<bool()> act;
        std::string told;
        bool succeeds;
    };
    int otherMonth = 0;  // each case's other user stores a month of Moser's of his own
    const std::vector<Case> cases = {
        {"a recalculation whose earlier bonuses another user changed",
         [&] {
             CTarvCalc june = Month(huber, 2022, 6, 1500);
             june.SetAufrollung(1);
             june.AufrollungJahr = 2022;
             june.AufrollungMonat = 6;
             june.AufrollungAbrJahr = 2022;
             june.AufrollungAbrMonat = 9;
             CTarvCalc may = Month(huber, 2022, 5, 800);
             // Meanwhile the other user bills May with a bonus of its own.
             EXPECT_TRUE(StoreCalculation(huber, may, other.records, StoreErrors::Quiet));
             return StoreCalculation(huber, june, records);
         },
         "Die steuerfreien Prämien der Vormonate von 6/2022 wurden inzwischen von einem anderen Benutzer geändert.\n"
         "Die Abrechnung 6/2022 wurde nicht gespeichert; bitte berechnen Sie den Monat erneut.",
         false},
        {"a closed month",
         [&] {
             CTarvCalc march = Month(huber, 2018, 3);
             return StoreCalculation(huber, march, records);
         },
         "", false},
        {"a list's month whose stored results are damaged",
         [&] {
             CTarvCalc april = Month(huber, 2019, 4);
             if (!StoreCalculation(huber, april, records)) return false;
             db.GetDatabase().execute(std::string("UPDATE Berechnungsergebnis SET ") + stored_results::kColumn +
                                      " = x'0102' WHERE Jahr = 2019 AND Monat = 4");
             StoredMonthSource source(records);
             StoredMonthRun run(source, 2019);
             if (!run.OpenMonths(4, 4)) return false;
             int months = 0;
             while (run.NextMonth()) {
                 CTarvCalc loaded(&Vienna());
                 run.Load(run.Month(), loaded);
                 ++months;
             }
             return months == 1;
         },
         DamagedStoredMonthText("Huber", 2019, 4), true},
    };
    closed_months::AddClosedMonthTable(db.GetDatabase());
    ASSERT_EQ(closed_months::Close(db.GetDatabase(), "Prüfer", 2018, 3), closed_months::Result::Done);
    CTarvCalc closedMarch = Month(huber, 2018, 3);
    const std::string closedText = closed_months::StoreRefusal(db.GetDatabase(), closedMarch);
    ASSERT_FALSE(closedText.empty());

    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ++otherMonth;
        std::vector<std::string> shown;
        bool otherStored = false;
        bool done = false;
        {
            platform::ui::WidgetMessagePresenter real("Tarvenza");
            platform::ui::MessagePresenter* previous = platform::ui::setMessagePresenter(&real);
            WhenDialogShown box(QMessageBox::staticMetaObject, [&](QDialog& d) {
                shown.push_back(static_cast<QMessageBox&>(d).text().toStdString());
                // The clerk reads: the other user stores meanwhile.
                otherStored = other.Store(moser, 2020, otherMonth);
                d.accept();
            });
            done = k.act();
            platform::ui::setMessagePresenter(previous);
            EXPECT_TRUE(box.ran());
        }
        EXPECT_EQ(done, k.succeeds);
        EXPECT_EQ(shown, std::vector<std::string>{k.told.empty() ? closedText : k.told});
        EXPECT_TRUE(otherStored) << "the other user's store had to wait for the clerk";
        EXPECT_FALSE(db.GetDatabase().inTransaction());
    }
    EXPECT_TRUE(messages.texts().empty());
}

}  // namespace
