// The input page and another user who stores the same month on the same client file.

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/payroll_input/CBerechPage.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/CDb.h"
#include "shared/ui/CCurrencyEdit.h"

namespace {

using platform::dao::Value;
using platform::ui::IDNO;
using platform::ui::IDYES;
using Strings = std::vector<std::string>;

constexpr double kCent = 0.005;
const char kOverwrite[] =
    "Die Abrechnung März 2018 von Angestellte wurde inzwischen von einem anderen Benutzer geändert.\n"
    "Soll sie mit Ihren Werten überschrieben werden?";

}  // namespace

class StoredMonthConflictTest : public InputPageTest {
protected:
    // Another user, on a connection of his own to the client file, runs the statement on the
    // employee's rows and commits it.
    void AsOtherUser(const char* sql, long id) {
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        {
            platform::dao::Statement change = other.GetDatabase().prepare(sql);
            change.bind(1, Value(static_cast<std::int64_t>(id)));
            change.execute();
        }
        EXPECT_TRUE(other.Close(true));
    }

    double StoredTaxFree(long id) {
        platform::dao::Statement read = g_Db.GetDatabase().prepare(
            "SELECT LStfrei FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = 2018 AND Monat = 3");
        read.bind(1, Value(static_cast<std::int64_t>(id)));
        return read.step() ? read.columnDouble(0) : -1;
    }

    void TypeTaxFree(const char* amount) {
        auto* edit = Control<CCurrencyEdit>("lstFreiEdit");
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(amount));
    }
};

TEST_F(StoredMonthConflictTest, AMonthAnotherUserStoredMeanwhileIsOverwrittenOnlyAfterAYes) {
    struct Case {
        const char* name;
        bool storedFirst;   // the page stores the month before the other user comes
        const char* other;  // what the other user does to the month, or nullptr
        int answer;
        double onFile;  // tax-free amount of the stored month afterwards
    };
    const Case cases[] = {
        {"nobody else", true, nullptr, 0, 250},
        {"changed, Nein", true, "UPDATE Berechnungsbasis SET LStfrei = 99 WHERE AdrId = ?", IDNO, 99},
        {"changed, Ja", true, "UPDATE Berechnungsbasis SET LStfrei = 99 WHERE AdrId = ?", IDYES, 250},
        {"result changed, Nein", true, "UPDATE Berechnungsergebnis SET Nettobezug = 1 WHERE AdrId = ?", IDNO, 100},
        {"severance row added by him, Nein", true,
         "INSERT INTO Abfertigung (AdrId, Jahr, Monat, GesAbfertigung) VALUES (?, 2018, 3, 9000)", IDNO, 100},
        {"month deleted by him, Nein", true, "DELETE FROM Berechnungsbasis WHERE AdrId = ?", IDNO, -1},
        {"stored by him, Nein", false,
         "INSERT INTO Berechnungsbasis (AdrId, Jahr, Monat, LStfrei) VALUES (?, 2018, 3, 99)", IDNO, 99},
        {"stored by him, Ja", false,
         "INSERT INTO Berechnungsbasis (AdrId, Jahr, Monat, LStfrei) VALUES (?, 2018, 3, 99)", IDYES, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseEmployee(-1);
        const long id = AddEmployee();
        ChooseEmployee(id);
        if (c.storedFirst) {
            TypeTaxFree("100");
            ASSERT_EQ(page->SaveCalculation(), 1);
        }
        if (c.other != nullptr) AsOtherUser(c.other, id);
        TypeTaxFree("250");
        ASSERT_EQ(page->State().changed, 1);

        messages.clear();
        if (c.answer != 0) messages.queueAnswer(c.answer);
        const bool overwrite = c.other == nullptr || c.answer == IDYES;
        EXPECT_EQ(page->SaveCalculation(), overwrite ? 1 : 0);
        EXPECT_EQ(messages.texts(), c.other == nullptr ? Strings{} : Strings{kOverwrite});
        if (c.other != nullptr && !messages.shown().empty()) {
            EXPECT_EQ(messages.shown().front().style, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
        }
        EXPECT_NEAR(StoredTaxFree(id), c.onFile, kCent);
        // No keeps the page's work on screen, still to be saved.
        EXPECT_EQ(page->State().changed, overwrite ? 0 : 1);
        EXPECT_NEAR(Control<CCurrencyEdit>("lstFreiEdit")->value(), 250, kCent);
        EXPECT_NEAR(g_Calc.LStfrei, 250, kCent);

        // What the page wrote itself is no other user's change.
        if (overwrite) {
            messages.clear();
            TypeTaxFree("300");
            EXPECT_EQ(page->SaveCalculation(), 1);
            EXPECT_EQ(messages.texts(), Strings{});
            EXPECT_NEAR(StoredTaxFree(id), 300, kCent);
        }
    }
}

// The change log of a store over another user's change: "Nein" leaves no row of this user's; "Ja"
// logs the change from what the other user left on file, not from what the page had read.
TEST_F(StoredMonthConflictTest, AStoreOverAnotherUsersChangeLogsFromTheFileOrNothing) {
    struct Case {
        const char* name;
        int answer;
        std::vector<std::string> rows;  // this user's rows of the month, "field old new"
    };
    const Case cases[] = {
        {"Nein", IDNO, {}},
        {"Ja", IDYES, {"LStfrei 99,00 250,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseEmployee(-1);
        const long id = AddEmployee();
        ChooseEmployee(id);
        TypeTaxFree("100");
        ASSERT_EQ(page->SaveCalculation(), 1);
        AsOtherUser("UPDATE Berechnungsbasis SET LStfrei = 99 WHERE AdrId = ?", id);
        const std::size_t before = change_log::ReadRows(g_Db.GetDatabase()).size();
        TypeTaxFree("250");
        messages.clear();
        messages.queueAnswer(c.answer);
        EXPECT_EQ(page->SaveCalculation(), c.answer == IDYES ? 1 : 0);
        EXPECT_EQ(messages.texts(), Strings{kOverwrite});
        const std::vector<change_log::Row> log = change_log::ReadRows(g_Db.GetDatabase());
        std::vector<std::string> taxFree;
        for (std::size_t i = before; i < log.size(); ++i) {
            EXPECT_EQ(log[i].adrId, id);
            EXPECT_EQ(log[i].action, "geändert");
            if (log[i].field == "LStfrei") {
                taxFree.push_back(log[i].field + " " + log[i].oldValue.value_or("") + " " + log[i].newValue.value_or(""));
            }
        }
        EXPECT_EQ(taxFree, c.rows);
        if (c.answer == IDNO) {
            EXPECT_EQ(log.size(), before) << "no row without its change";
        }
        EXPECT_TRUE(change_log::Check(g_Db.GetDatabase(), std::nullopt).whole);
    }
}

// Another user stores a month after this user's record sets were read: the page shows his month
// when the employee is chosen, and saving it stores over it without a database error.
TEST_F(StoredMonthConflictTest, AMonthAnotherUserStoredAfterTheStartIsShownAndSavedOver) {
    const long huber = AddEmployee();
    {
        OtherUserRecords other;
        ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
        ASSERT_TRUE(other.StoreMonth(huber, 2018, 4, 3120.00, 99));
        EXPECT_TRUE(other.db.Close(true));
    }
    messages.clear();

    ChoosePeriod(4, 2018);
    ChooseEmployee(huber);
    EXPECT_NEAR(g_Calc.Bezug, 3120.00, kCent);
    EXPECT_NEAR(Control<CCurrencyEdit>("lstFreiEdit")->GetDoubleValue(), 99, kCent);

    TypeTaxFree("150");
    page->ApplyInputs(1);
    EXPECT_EQ(page->SaveCalculation(), 1);
    EXPECT_EQ(messages.texts(), Strings{});
    EXPECT_EQ(CountRows("Berechnungsbasis", huber, 2018, 4), 1);
    EXPECT_EQ(CountRows("Berechnungsergebnis", huber, 2018, 4), 1);
    platform::dao::Statement read = g_Db.GetDatabase().prepare(
        "SELECT LStfrei FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = 2018 AND Monat = 4");
    read.bind(1, Value(static_cast<std::int64_t>(huber)));
    ASSERT_TRUE(read.step());
    EXPECT_NEAR(read.columnDouble(0), 150, kCent);
}

// Another user stores Huber's month with a statutory severance while the client's severance table
// was empty when this program read it: the page shows his severance and a save keeps it, with its
// tax in the result.
TEST_F(StoredMonthConflictTest, ASeveranceAnotherUserStoredIntoAnEmptyTableIsShownAndKept) {
    const long huber = AddEmployee();
    ASSERT_EQ(CountRows("Abfertigung", huber), 0);
    {
        OtherUserRecords other;
        ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
        ASSERT_TRUE(other.StoreMonth(huber, 2018, 3, 3000.00, [](CTarvCalc& c) {
            c.Abfertigung = 1;
            c.Jahreaktuell = 10;
            c.GesAbfertigung = c.GesAbfertigung2 = 12000;
        }));
        EXPECT_TRUE(other.db.Close(true));
    }
    ASSERT_EQ(CountRows("Abfertigung", huber, 2018, 3), 1);
    const auto storedTax = [huber] {
        platform::dao::Statement read = g_Db.GetDatabase().prepare(
            "SELECT LSt FROM Berechnungsergebnis WHERE AdrId = ? AND Jahr = 2018 AND Monat = 3");
        read.bind(1, Value(static_cast<std::int64_t>(huber)));
        return read.step() ? read.columnDouble(0) : -1;
    };
    const double hisTax = storedTax();
    messages.clear();

    ChooseEmployee(huber);
    EXPECT_EQ(g_Calc.GesAbfertigung, 12000);
    EXPECT_EQ(page->SaveCalculation(), 1);
    EXPECT_EQ(messages.texts(), Strings{});
    EXPECT_EQ(CountRows("Abfertigung", huber, 2018, 3), 1);
    EXPECT_NEAR(storedTax(), hisTax, kCent) << "the severance's tax stays in the result";
}

// Another user changed the month and then deleted the employee: saving is refused for the
// employee alone, without first asking whether to overwrite a month nobody can own any more.
TEST_F(StoredMonthConflictTest, TheMonthOfAnEmployeeAnotherUserDeletedIsRefusedWithoutTheOverwriteQuestion) {
    const long id = AddEmployee();
    ChooseEmployee(id);
    TypeTaxFree("100");
    ASSERT_EQ(page->SaveCalculation(), 1);
    AsOtherUser("UPDATE Berechnungsbasis SET LStfrei = 99 WHERE AdrId = ?", id);
    AsOtherUser("DELETE FROM Adressen WHERE Id = ?", id);
    TypeTaxFree("250");
    messages.clear();

    EXPECT_EQ(page->SaveCalculation(), 0);
    EXPECT_EQ(messages.texts(),
              Strings{"Der Dienstnehmer Angestellte ist in den Stammdaten nicht mehr vorhanden.\nDie Abrechnung wurde nicht gespeichert."});
    EXPECT_NEAR(StoredTaxFree(id), 99, kCent);
    EXPECT_EQ(page->State().changed, 1);
}

// In June, March is recalculated at 3,200.00 while another user stores March anew (3,100.00) or
// deletes it; "Ja" to the overwrite question in the real box stores March, and the difference
// row is the change this store makes to March as the file holds it, not as the page loaded it.
TEST_F(StoredMonthConflictTest, ARecalculationStoredOverAnotherUsersMonthTakesTheDifferenceFromTheFile) {
    enum class Other { Nobody, Stores3100, Deletes };
    struct Case {
        const char* name;
        bool billed;  // March was stored at 3,000.00 before the recalculation
        Other other;
        double oldHalf;  // the difference row's old gross pay
    };
    const Case cases[] = {
        {"billed, nobody else", true, Other::Nobody, 3000},
        {"billed, he stores it anew", true, Other::Stores3100, 3100},
        {"never billed, he bills it", false, Other::Stores3100, 3100},
        {"billed, he deletes it", true, Other::Deletes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = AddEmployee();
        ChoosePeriod(3, 2018);
        ChooseEmployee(id);
        if (c.billed) {
            ASSERT_EQ(page->SaveCalculation(), 1);
        }
        ChoosePeriod(6, 2018);
        ChooseEmployee(id);
        page->SwitchAufrollungMode(0);
        ChooseIndex(*Control<QComboBox>("aufrollungBox"), 2);  // März
        ASSERT_EQ(g_Calc.Monat, 3);
        ASSERT_EQ(g_Calc.Aufrollung, 1);

        if (c.other == Other::Stores3100) {
            OtherUserRecords other;
            ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
            ASSERT_TRUE(other.StoreMonth(id, 2018, 3, 3100.00));
            EXPECT_TRUE(other.db.Close(true));
        }
        if (c.other == Other::Deletes) {
            AsOtherUser("DELETE FROM Berechnungsbasis WHERE AdrId = ?", id);
            AsOtherUser("DELETE FROM Berechnungsergebnis WHERE AdrId = ?", id);
        }
        page->ApplyInputs(1);
        g_Calc.SetBezug(3200);
        g_Calc.CalcMonat();
        page->StoreAufrollungNew();

        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            if (c.other != Other::Nobody) boxes.queueAnswer("&Ja");
            EXPECT_EQ(page->SaveCalculation(), 1);
            EXPECT_EQ(boxes.texts(), c.other == Other::Nobody ? Strings{} : Strings{kOverwrite});
            EXPECT_EQ(unexpectedBoxes, boxes.texts());
            unexpectedBoxes.clear();
        }
        platform::dao::Statement row = g_Db.GetDatabase().prepare(
            "SELECT AufrollungMonat, AufrollungAbrMonat, AufrollungBruttoalt, AufrollungBruttoneu FROM Aufrollung "
            "WHERE AdrId = ?");
        row.bind(1, Value(static_cast<std::int64_t>(id)));
        ASSERT_TRUE(row.step());
        EXPECT_EQ(row.columnInt64(0), 3);
        EXPECT_EQ(row.columnInt64(1), 6);
        EXPECT_NEAR(row.columnDouble(2), c.oldHalf, kCent);
        EXPECT_NEAR(row.columnDouble(3), 3200, kCent);
        EXPECT_FALSE(row.step()) << "one difference row";
        EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 3), 1);

        page->SwitchAufrollungMode(1);
        ChooseEmployee(-1);
    }
}
