// The children of an employee on the page "Kinder" of the master-data sheet: entered, refused when
// impossible, asked about when left unsaved, stored against another user's changes, and taken by
// every month computed for him.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CKinderPage.h"
#include "payroll_app/shell/tests/AdrSheetTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/ui/Clock.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/CDb.h"
#include "shared/db/LoadedRow.h"

namespace {

using Strings = std::vector<std::string>;

struct Typed {
    const char* name;
    const char* geburt;
    const char* sv;
    int prozentIndex;  // 0: 100 %, 1: 50 %
    const char* von;
    const char* bis;
};

const Typed kAnna{"Anna", "20.05.2008", "", 0, "01.2024", ""};
const Typed kBen{"Ben", "03.11.2015", "", 1, "03.2026", "10.2026"};

}  // namespace

class KinderPageTest : public AdrSheetTest {
protected:
    static CKinderPage& Page(CAdrSheet& sheet) { return *sheet.KinderPage(); }

    // The employee chosen on the address page, then the page "Kinder".
    static void OpenChildren(CAdrSheet& sheet, long id) {
        ChooseInList(*sheet.AdrPage(), id);
        ASSERT_TRUE(sheet.SetActivePage(sheet.KinderPage()));
    }

    static void Enter(CKinderPage& page, const Typed& child) {
        Type(*Control<QLineEdit>(page, "nameEdit"), QString::fromUtf8(child.name));
        Type(*Control<QLineEdit>(page, "geburtEdit"), QString::fromUtf8(child.geburt));
        Type(*Control<QLineEdit>(page, "svnummerEdit"), QString::fromUtf8(child.sv));
        ChooseIndex(*Control<QComboBox>(page, "prozentBox"), child.prozentIndex);
        Type(*Control<QLineEdit>(page, "vonEdit"), QString::fromUtf8(child.von));
        Type(*Control<QLineEdit>(page, "bisEdit"), QString::fromUtf8(child.bis));
    }

    static void Click(CKinderPage& page, const char* button) {
        QTest::mouseClick(Control<QPushButton>(page, button), Qt::LeftButton);
    }

    // The employee's children as the file holds them, one text each.
    Strings OnFile(long adrId) {
        platform::dao::Statement read = g_Db.GetDatabase().prepare(
            "SELECT Name, Geburtsdatum, Svnummer, Prozent, Von, Bis FROM Kinder WHERE AdrId = ? ORDER BY Id");
        read.bind(1, platform::dao::Value(std::int64_t{adrId}));
        Strings rows;
        while (read.step()) {
            rows.push_back(read.columnText(0) + " " + std::to_string(read.columnInt64(1)) + " " + read.columnText(2) +
                           " " + std::to_string(read.columnInt64(3)) + " " + std::to_string(read.columnInt64(4)) +
                           "-" + std::to_string(read.columnInt64(5)));
        }
        return rows;
    }
};

TEST_F(KinderPageTest, TwoChildrenEnteredAreStoredAndEveryMonthOfTheEmployeeTakesThem) {
    const long id = AddEmployee("Huber");
    platform::ui::testing::AnsweredMessageBoxes boxes;
    RunSheet([&](CAdrSheet& sheet) {
        OpenChildren(sheet, id);
        CKinderPage& page = Page(sheet);
        Enter(page, kAnna);
        Click(page, "saveChildButton");
        Click(page, "newChildButton");
        Enter(page, kBen);
        Click(page, "saveChildButton");
        EXPECT_EQ(Control<QTreeWidget>(page, "kinderList")->topLevelItemCount(), 2);
    });
    EXPECT_EQ(boxes.texts(), Strings{});
    EXPECT_EQ(unexpectedBoxes, Strings{});
    EXPECT_EQ(OnFile(id), (Strings{"Anna 20080520  100 202401-0", "Ben 20151103  50 202603-202610"}));

    // The program's calculator takes them for his months: Anna 18 in May, Ben from March.
    for (const auto& [month, born] : std::vector<std::pair<int, std::vector<int>>>{
             {2, {200805, 0}}, {3, {200805, 201511}}, {11, {200805, 0}}}) {
        CTarvCalc calc(&g_CalcEnvironment);
        calc.AdrId = static_cast<int>(id);
        calc.SetAbrechnungsjahr(2026);
        calc.SetAbrechnungsmonat(month);
        ASSERT_TRUE(TakeTodaysMonthInputs(g_Db, calc));
        EXPECT_EQ((std::vector<int>{calc.FamilienbonusKindGeburt[0], calc.FamilienbonusKindGeburt[1]}), born)
            << month;
    }
}

TEST_F(KinderPageTest, AnImpossibleEntryIsRefusedWithItsReasonAndNothingIsStored) {
    const platform::ui::FixedClock clock(QDate(2026, 12, 16));
    const long id = AddEmployee("Huber");
    struct Case {
        Typed child;
        const char* message;
    };
    const Case cases[] = {
        {{"Anna", "31.02.2020", "", 0, "03.2020", ""}, "Das Geburtsdatum „31.02.2020“ ist kein gültiges Datum (TT.MM.JJJJ)."},
        {{"Anna", "2020-01-01", "", 0, "03.2020", ""}, "Das Geburtsdatum „2020-01-01“ ist kein gültiges Datum (TT.MM.JJJJ)."},
        {{"Anna", "17.12.2026", "", 0, "03.2020", ""}, "Das Geburtsdatum „17.12.2026“ liegt in der Zukunft."},
        {{"Anna", "01.01.2020", "", 0, "13.2020", ""}, "Der Monat „13.2020“ ist kein gültiger Monat (MM.JJJJ)."},
        {{"Anna", "01.01.2020", "", 0, "03.2020", "3.2021"}, "Der Monat „3.2021“ ist kein gültiger Monat (MM.JJJJ)."},
        {{"Anna", "01.01.2020", "", 0, "03.2021", "02.2021"}, "Der Bis-Monat liegt vor dem Von-Monat."},
        {{"Anna", "01.01.2020", "", 0, "12.2019", ""}, "Der Von-Monat liegt vor der Geburt des Kindes."},
        {{"Anna", "01.01.2020", "1234010180", 0, "01.2020", ""}, "Die SV-Nummer „1234010180“ ist keine gültige Versicherungsnummer."},
        {{"", "01.01.2020", "", 0, "01.2020", ""}, "Bitte den Namen des Kindes eingeben."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        platform::ui::testing::AnsweredMessageBoxes boxes;
        RunSheet([&](CAdrSheet& sheet) {
            OpenChildren(sheet, id);
            CKinderPage& page = Page(sheet);
            Enter(page, c.child);
            Click(page, "saveChildButton");
            // The page keeps what was typed.
            EXPECT_EQ(Control<QLineEdit>(page, "geburtEdit")->text().toStdString(), c.child.geburt);
            EXPECT_TRUE(page.HasChanges());
            boxes.queueAnswer("&Nein");  // leaving it drops it
            sheet.reject();
        });
        EXPECT_EQ(boxes.texts(), (Strings{c.message, "Sollen die Änderungen am Kind gespeichert werden?"}));
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        EXPECT_EQ(OnFile(id), Strings{});
    }
}

TEST_F(KinderPageTest, EveryWayOffAnUnsavedChildAsksAndTheAnswerDecides) {
    const long id = AddEmployee("Huber");
    using Leave = std::function<void(CAdrSheet&)>;
    struct Path {
        const char* name;
        Leave leave;
        bool leavesPage;  // on Ja or Nein
    };
    const Path paths[] = {
        {"another child in the list",
         [](CAdrSheet& sheet) {
             auto* list = Control<QTreeWidget>(Page(sheet), "kinderList");
             list->setCurrentItem(list->topLevelItem(0));
         },
         false},
        {"Neues Kind", [](CAdrSheet& sheet) { Click(Page(sheet), "newChildButton"); }, false},
        {"the address page's tab", [](CAdrSheet& sheet) { sheet.SetActivePage(0); }, true},
        {"Beenden", [](CAdrSheet& sheet) { sheet.reject(); }, true},
    };
    struct Answer {
        const char* button;
        bool stored;
        bool stays;
    };
    const Answer answers[] = {{"&Ja", true, false}, {"&Nein", false, false}, {"Abbrechen", false, true}};
    for (const Path& path : paths) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(path.name) + " " + answer.button);
            g_Db.GetDatabase().execute("DELETE FROM Kinder");
            platform::ui::testing::AnsweredMessageBoxes boxes;
            RunSheet([&](CAdrSheet& sheet) {
                OpenChildren(sheet, id);
                CKinderPage& page = Page(sheet);
                Enter(page, kAnna);
                Click(page, "saveChildButton");
                Click(page, "newChildButton");
                Enter(page, kBen);
                boxes.queueAnswer(answer.button);
                path.leave(sheet);
                EXPECT_EQ(sheet.isVisible() && sheet.GetActivePage() == &page, answer.stays || !path.leavesPage);
                if (answer.stays) {
                    EXPECT_EQ(Control<QLineEdit>(page, "nameEdit")->text(), "Ben");
                }
            });
            EXPECT_EQ(boxes.texts(), Strings{"Sollen die Änderungen am Kind gespeichert werden?"});
            EXPECT_EQ(unexpectedBoxes, boxes.texts());
            unexpectedBoxes.clear();
            EXPECT_EQ(OnFile(id).size(), answer.stored ? 2u : 1u);
        }
    }
}

TEST_F(KinderPageTest, AChildAnotherUserChangedOrDeletedIsNeverOverwrittenUnasked) {
    const long id = AddEmployee("Huber");
    struct Case {
        const char* name;
        const char* otherUser;
        const char* answer;
        Strings texts;
        Strings onFile;
    };
    const Case cases[] = {
        {"changed, Nein: his row is shown", "UPDATE Kinder SET Name = 'Anne'", "&Nein",
         {ChangedMeanwhileText("Das Kind „Anna“", RowAction::Store)}, {"Anne 20080520  100 202401-0"}},
        {"changed, Ja: overwritten", "UPDATE Kinder SET Name = 'Anne'", "&Ja",
         {ChangedMeanwhileText("Das Kind „Anna“", RowAction::Store)}, {"Anna 20080520  50 202401-0"}},
        {"deleted: told, nothing written", "DELETE FROM Kinder", nullptr,
         {DeletedMeanwhileText("Das Kind „Anna“")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Db.GetDatabase().execute("DELETE FROM Kinder");
        platform::ui::testing::AnsweredMessageBoxes boxes;
        RunSheet([&](CAdrSheet& sheet) {
            OpenChildren(sheet, id);
            CKinderPage& page = Page(sheet);
            Enter(page, kAnna);
            Click(page, "saveChildButton");
            boxes.clear();
            CDb other;
            other.SetPassword(kDbPassword);
            ASSERT_TRUE(other.Open(ClientDatabase()));
            other.GetDatabase().execute(c.otherUser);
            other.Close(true);
            ChooseIndex(*Control<QComboBox>(page, "prozentBox"), 1);
            if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
            Click(page, "saveChildButton");
            EXPECT_EQ(boxes.texts(), c.texts);
            EXPECT_FALSE(page.HasChanges());
        });
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        EXPECT_EQ(OnFile(id), c.onFile);
    }
}

// A child entered twice would have its family bonus deducted twice in every month both entries
// share. The same child again (name without case and surrounding spaces and birth date, or the
// insurance number) for an overlapping span is refused, naming the child on file, whether the
// clerk enters it once more, changes another child into it, or another user entered it meanwhile;
// the list then shows the children as the file holds them.
TEST_F(KinderPageTest, AChildIsEnteredOnceWhoeverEntersItAgain) {
    const long id = AddEmployee("Huber");
    const Typed kAnnaSv{"Anna", "20.05.2008", "1232200508", 0, "01.2024", ""};
    const std::string kTwice = "Das Kind „Anna“ ist für diesen Dienstnehmer im selben Zeitraum bereits erfasst "
                               "(gleicher Name und gleiches Geburtsdatum oder gleiche SV-Nummer).\nDas Kind wurde "
                               "nicht gespeichert.";
    struct Case {
        const char* name;
        std::vector<Typed> stored;  // entered by the clerk first, each as a new child
        int open;                   // the stored child opened before typing; -1: "Neues Kind"
        const char* otherUser;      // what another user enters while the clerk types, or nullptr
        Typed typed;
        Strings texts;
        Strings onFile;
    };
    const Case cases[] = {
        {"the clerk enters it again", {kAnna}, -1, nullptr, {" anna ", "20.05.2008", "", 0, "06.2025", ""},
         {kTwice}, {"Anna 20080520  100 202401-0"}},
        {"the same insurance number", {kAnnaSv}, -1, nullptr, {"Annika", "21.05.2008", "1232200508", 0, "01.2024", ""},
         {kTwice}, {"Anna 20080520 1232200508 100 202401-0"}},
        {"another user entered it meanwhile", {}, -1,
         "INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) "
         "VALUES (?, 'Anna', 20080520, '', 100, 202401, 0)",
         kAnna, {kTwice}, {"Anna 20080520  100 202401-0"}},
        {"a child changed into another", {kAnna, kBen}, 1, nullptr, {"ANNA", "20.05.2008", "", 1, "03.2026", "10.2026"},
         {kTwice}, {"Anna 20080520  100 202401-0", "Ben 20151103  50 202603-202610"}},
        {"the same child for a later span", {{"Anna", "20.05.2008", "", 0, "01.2024", "12.2024"}}, -1, nullptr,
         {"Anna", "20.05.2008", "", 0, "01.2025", ""}, {}, {"Anna 20080520  100 202401-202412", "Anna 20080520  100 202501-0"}},
        {"a twin of another name", {kAnna}, -1, nullptr, {"Alma", "20.05.2008", "", 0, "01.2024", ""}, {},
         {"Anna 20080520  100 202401-0", "Alma 20080520  100 202401-0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Db.GetDatabase().execute("DELETE FROM Kinder");
        platform::ui::testing::AnsweredMessageBoxes boxes;
        RunSheet([&](CAdrSheet& sheet) {
            OpenChildren(sheet, id);
            CKinderPage& page = Page(sheet);
            for (const Typed& child : c.stored) {
                Click(page, "newChildButton");
                Enter(page, child);
                Click(page, "saveChildButton");
            }
            auto* list = Control<QTreeWidget>(page, "kinderList");
            if (c.open >= 0) {
                list->setCurrentItem(list->topLevelItem(c.open));
            } else {
                Click(page, "newChildButton");
            }
            ASSERT_EQ(boxes.texts(), Strings{});
            Enter(page, c.typed);
            if (c.otherUser != nullptr) {
                CDb other;
                other.SetPassword(kDbPassword);
                ASSERT_TRUE(other.Open(ClientDatabase()));
                {
                    platform::dao::Statement insert = other.GetDatabase().prepare(c.otherUser);
                    insert.bind(1, platform::dao::Value(std::int64_t{id}));
                    insert.execute();
                }
                other.Close(true);
            }
            Click(page, "saveChildButton");
            EXPECT_EQ(boxes.texts(), c.texts);
            EXPECT_EQ(list->topLevelItemCount(), static_cast<int>(c.onFile.size())) << "the list as on file";
            if (!c.texts.empty()) {
                EXPECT_EQ(Control<QLineEdit>(page, "nameEdit")->text(), QString::fromUtf8(c.typed.name).trimmed())
                    << "what was typed stays to be corrected";
            }
        });
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        EXPECT_EQ(OnFile(id), c.onFile);
    }
}

// Another user deleted Huber while his children are open: neither a new child nor a change of one
// is stored for nobody, and the refusal says whom it is about.
TEST_F(KinderPageTest, AChildOfAnEmployeeAnotherUserDeletedIsRefusedNamingHim) {
    const struct {
        const char* name;
        bool storedFirst;  // Anna is stored before, then changed
    } cases[] = {{"a new child", false}, {"a changed child", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Db.GetDatabase().execute("DELETE FROM Kinder");
        const long id = AddEmployee("Huber");
        platform::ui::testing::AnsweredMessageBoxes boxes;
        RunSheet([&](CAdrSheet& sheet) {
            OpenChildren(sheet, id);
            CKinderPage& page = Page(sheet);
            Enter(page, kAnna);
            if (c.storedFirst) {
                Click(page, "saveChildButton");
                ChooseIndex(*Control<QComboBox>(page, "prozentBox"), 1);
            }
            CDb other;
            other.SetPassword(kDbPassword);
            ASSERT_TRUE(other.Open(ClientDatabase()));
            other.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(id));
            other.Close(true);
            Click(page, "saveChildButton");
            EXPECT_EQ(boxes.texts(), Strings{"Der Dienstnehmer Huber wurde inzwischen von einem anderen Benutzer gelöscht."});
        });
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        EXPECT_EQ(OnFile(id), c.storedFirst ? Strings{"Anna 20080520  100 202401-0"} : Strings{});
    }
}

TEST_F(KinderPageTest, TheDeletionOfAnEmployeeTakesHisChildren) {
    const long id = AddEmployee("Huber");
    const long other = AddEmployee("Bauer");
    for (long adrId : {id, other}) {
        g_Db.GetDatabase().execute(
            "INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (" +
            std::to_string(adrId) + ", 'Anna', 20080520, '', 100, 202401, 0)");
    }
    platform::ui::testing::AnsweredMessageBoxes boxes;
    RunSheet([&](CAdrSheet& sheet) {
        ChooseInList(*sheet.AdrPage(), id);
        boxes.queueAnswer("&Ja");
        sheet.AdrPage()->OnDelete();
    });
    unexpectedBoxes.clear();
    EXPECT_EQ(CountRows("Adressen", id), 0);
    EXPECT_EQ(OnFile(id), Strings{});
    EXPECT_EQ(OnFile(other), Strings{"Anna 20080520  100 202401-0"});
}
