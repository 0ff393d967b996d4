// The employee's master data, his bank account and his children in the change log: each store,
// change and delete made on the master-data sheet writes its rows (who, whose, field, old, new)
// in the write's transaction, and a store that fails writes none.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/CIniFile.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CDnPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CExtrasSheet.h"
#include "payroll_app/shell/CKinderPage.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVorgabePage.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/AdrSheetTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/ui/Clock.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/CDb.h"

namespace {

using Strings = std::vector<std::string>;

// Runs the real master-data sheet against the test database and compares the change log and the
// tables before and after. Seed() puts Huber on file and marks the log's length, an Act does what
// the clerk would do, NewRows() gives the rows written since the mark, and Tables() gives the data
// itself. The user is Anna, so the rows expected from the sheet begin with her name.
class MasterDataLogTest : public AdrSheetTest {
protected:
    // The base class goes first, because the log is set up in the database that g_Db holds.
    void SetUp() override {
        AdrSheetTest::SetUp();
        change_log::SetCurrentUser("Anna");
        change_log::EnsureLog(g_Db.GetDatabase(), "Anna");
    }
    // A new employee Huber of Vienna, with his bank account and his child Lena as another user
    // stored them; the log's rows so far are counted.
    void Seed() {
        // As the address page writes him: a save that changes one field changes no other.
        huber = AddEmployee("Huber", [](CAdrRs& rs) {
            // These are the values the page itself writes for an untouched employee. With others,
            // the first save would log them as changes too, and a case such as the town going from
            // Wien to Graz would find more than its one row.
            rs.Austritt = "01.04.2010";
            rs.Unterbrechungdatum = "01.04.2010";
            rs.Oeffentlich = 0;
            rs.Kilometer = -1;
            rs.PendlerpauschaleEinschleifung = -1;
        });
        ASSERT_TRUE(g_AdrRs.DoRequery(true));
        // His bank account and his child Lena, as another user stored them.
        payments::StoreEmployeeAccount(g_Db.GetDatabase(), std::nullopt,
                                       {static_cast<std::int32_t>(huber), "AT611904300234573201", "", ""});
        // Von is the year times 100 plus the month, so 201203 is March 2012. Svnummer is empty and
        // Bis is 0, and neither gets a row when the child is deleted with his parent; Name,
        // Geburtsdatum, Prozent and Von do.
        g_Db.GetDatabase().execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (" +
                                   std::to_string(huber) + ", 'Lena', 20120304, '', 100, 201203, 0)");
        // Taken last, so that rows written by the seeding do not count as new. Tests that loop
        // over cases call Seed() in each pass, which moves the mark past the rows of the earlier
        // cases.
        logged = Rows().size();
    }
    // The current user is kept outside the fixture, so it is emptied here and a later test does
    // not write as Anna.
    void TearDown() override {
        change_log::SetCurrentUser("");
        AdrSheetTest::TearDown();
    }

    // Every log row as "user | kind | action | whose | field | old | new".
    Strings Rows() {
        // A missing name, old or new value becomes empty text, so these rows do not tell a missing
        // value from an empty one.
        Strings rows;
        for (const change_log::Row& r : change_log::ReadRows(g_Db.GetDatabase())) {
            rows.push_back(r.user + " | " + r.kind + " | " + r.action + " | " + r.whose.value_or("") + " | " + r.field +
                           " | " + r.oldValue.value_or("") + " | " + r.newValue.value_or(""));
        }
        return rows;
    }
    Strings NewRows() {
        // Returns the tail of the log from the mark on: with 10 rows at the mark and 13 now, it is
        // the last three. The std::min keeps the start inside the list should the log be shorter
        // than the mark.
        const Strings all = Rows();
        return Strings(all.begin() + static_cast<std::ptrdiff_t>(std::min(logged, all.size())), all.end());
    }

    // The three tables the sheet writes, as they stand.
    Strings Tables() {
        // All columns are read and the rows are ordered by Id, so two snapshots are equal only if
        // no column of any row changed and none came or went. The table's name leads each row,
        // which keeps rows of different tables apart.
        Strings rows;
        for (const char* table : {"Adressen", "Kinder", payments::kEmployeeAccountTable}) {
            platform::dao::Statement read =
                g_Db.GetDatabase().prepare(std::string("SELECT * FROM ") + table + " ORDER BY Id");
            while (read.step()) {
                std::string row = table;
                for (int c = 0; c < read.columnCount(); ++c) row += "|" + read.columnText(c);
                rows.push_back(row);
            }
        }
        return rows;
    }

    // What the clerk does on the sheet, with the employee Huber's Id.
    using Act = std::function<void(CAdrSheet&, long)>;

    // Nobody is chosen in the list and the Id is ignored, so Apply stores a new person instead of
    // changing Huber.
    static Act NewEmployee() {
        return [](CAdrSheet& sheet, long) {
            CAdrPage& page = *sheet.AdrPage();
            Type(*Control<QLineEdit>(page, "name1Edit"), "Gruber");
            Type(*Control<QLineEdit>(page, "plzEdit"), "4020");
            Type(*Control<QLineEdit>(page, "ortEdit"), "Linz");
            sheet.PressApply();
        };
    }

    // On Huber's address page, typed into an edit, then saved.
    static Act TypeAndSave(const char* edit, const char* text) {
        // Both texts are captured as bare pointers, so the caller has to pass literals or
        // something else that outlives the Act.
        return [edit, text](CAdrSheet& sheet, long id) {
            CAdrPage& page = *sheet.AdrPage();
            ChooseInList(page, id);
            Type(*Control<QLineEdit>(page, edit), QString::fromUtf8(text));
            sheet.PressApply();
        };
    }

    // A new employee Gruber, his bank account typed with him.
    static Act NewEmployeeWithAccount() {
        return [](CAdrSheet& sheet, long) {
            CAdrPage& page = *sheet.AdrPage();
            Type(*Control<QLineEdit>(page, "name1Edit"), "Gruber");
            Type(*Control<QLineEdit>(page, "plzEdit"), "4020");
            Type(*Control<QLineEdit>(page, "ortEdit"), "Linz");
            // Typed with spaces in groups of four; the store and the log hold it without them, as
            // AT483200000012345864.
            Type(*Control<QLineEdit>(page, "ibanEdit"), "AT48 3200 0000 1234 5864");
            sheet.PressApply();
        };
    }

    // Huber's SV group chosen on the payroll page, then saved.
    static Act ChooseSvGroup(int code) {
        return [code](CAdrSheet& sheet, long id) {
            // The employee is chosen on the address page before the payroll page is opened, so
            // that the group is set for him.
            ChooseInList(*sheet.AdrPage(), id);
            ASSERT_TRUE(sheet.SetActivePage(sheet.DnPage()));
            auto* box = Control<QComboBox>(*sheet.DnPage(), "svSymbolBox");
            // Looks the entry up by the code stored with it, not by its position, and gives -1
            // where the code is not offered. The assertion then leaves the Act before anything is
            // saved.
            const int index = box->findData(code);
            ASSERT_GE(index, 0);
            ChooseIndex(*box, index);
            sheet.PressApply();
        };
    }

    // There is no Apply here: the button itself deletes after a question, so the test must have
    // queued the answer before this runs.
    static Act DeleteEmployee() {
        return [](CAdrSheet& sheet, long id) {
            ChooseInList(*sheet.AdrPage(), id);
            Control<QPushButton>(*sheet.AdrPage(), "deleteButton")->click();
        };
    }

    // The child is stored by the page's own button, not by Apply. The typed 03.11.2015 is logged
    // as 20151103 and 03.2026 as 202603; the percentage is not typed at all and still gets a row
    // with 100, so the page supplies it.
    static Act NewChild() {
        return [](CAdrSheet& sheet, long id) {
            ChooseInList(*sheet.AdrPage(), id);
            ASSERT_TRUE(sheet.SetActivePage(sheet.KinderPage()));
            CKinderPage& page = *sheet.KinderPage();
            Control<QPushButton>(page, "newChildButton")->click();
            Type(*Control<QLineEdit>(page, "nameEdit"), "Ben");
            Type(*Control<QLineEdit>(page, "geburtEdit"), "03.11.2015");
            Type(*Control<QLineEdit>(page, "vonEdit"), "03.2026");
            Control<QPushButton>(page, "saveChildButton")->click();
        };
    }

    static Act ChangeChild() {
        return [](CAdrSheet& sheet, long id) {
            ChooseInList(*sheet.AdrPage(), id);
            ASSERT_TRUE(sheet.SetActivePage(sheet.KinderPage()));
            CKinderPage& page = *sheet.KinderPage();
            auto* list = Control<QTreeWidget>(page, "kinderList");
            // Lena is the one child Seed() gives Huber, so the first entry is hers. It has to be
            // the current one before the name is typed, so that the save renames her and does not
            // add a child.
            list->setCurrentItem(list->topLevelItem(0));
            Type(*Control<QLineEdit>(page, "nameEdit"), "Lena Maria");
            Control<QPushButton>(page, "saveChildButton")->click();
        };
    }

    // Asks before it deletes, like the employee's button, so an answer has to be waiting.
    static Act DeleteChild() {
        return [](CAdrSheet& sheet, long id) {
            ChooseInList(*sheet.AdrPage(), id);
            ASSERT_TRUE(sheet.SetActivePage(sheet.KinderPage()));
            CKinderPage& page = *sheet.KinderPage();
            auto* list = Control<QTreeWidget>(page, "kinderList");
            list->setCurrentItem(list->topLevelItem(0));
            Control<QPushButton>(page, "deleteChildButton")->click();
        };
    }


    // Holds no valid Id until Seed() has run.
    long huber = -1;
    std::size_t logged = 0;
};

bool Contains(const Strings& rows, const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); }

}  // namespace

TEST_F(MasterDataLogTest, EachStoreChangeAndDeleteOnTheSheetWritesItsRows) {
    // Fixes the date the program sees, so the rows do not depend on the day the test runs.
    const platform::ui::FixedClock clock(QDate(2026, 12, 16));
    struct Case {
        const char* name;
        Act act;
        const char* answer;  // the question's answer, when one comes
        Strings contained;   // rows among those written
        std::size_t exactly;  // 0: any number
    };
    // Where a count is given, the listed rows and the count together rule out stray rows. The
    // deleted employee's 6 are one for himself, four for Lena and one for the account; Lena
    // deleted on her own page gives a single row with her name. An IBAN emptied by the clerk
    // counts as a deleted account, not as a changed one. For a new employee the count is left
    // open, as further fields may get rows.
    const Case cases[] = {
        {"a new employee", NewEmployee(), nullptr,
         {"Anna | Dienstnehmer | angelegt | Gruber | Name1 |  | Gruber",
          "Anna | Dienstnehmer | angelegt | Gruber | Plz |  | 4020",
          "Anna | Dienstnehmer | angelegt | Gruber | Ort |  | Linz",
          "Anna | Dienstnehmer | angelegt | Gruber | Suchname |  | Gruber"},
         0},
        {"an employee's town changed", TypeAndSave("ortEdit", "Graz"), nullptr,
         {"Anna | Dienstnehmer | geändert | Huber | Ort | Wien | Graz"}, 1},
        {"an employee deleted, his children and account with him", DeleteEmployee(), "&Ja",
         {"Anna | Dienstnehmer | gelöscht | Huber | Suchname | Huber | ", "Anna | Kind | gelöscht | Huber | Name | Lena | ",
          "Anna | Bankverbindung | gelöscht | Huber | IBAN | AT611904300234573201 | "},
         6},
        {"a new employee with his bank account", NewEmployeeWithAccount(), nullptr,
         {"Anna | Dienstnehmer | angelegt | Gruber | Name1 |  | Gruber",
          "Anna | Bankverbindung | angelegt | Gruber | IBAN |  | AT483200000012345864"},
         0},
        {"his SV group changed", ChooseSvGroup(10), nullptr, {"Anna | Dienstnehmer | geändert | Huber | Svsymbol | 0 | 10"},
         1},
        {"his bank account changed", TypeAndSave("ibanEdit", "AT48 3200 0000 1234 5864"), nullptr,
         {"Anna | Bankverbindung | geändert | Huber | IBAN | AT611904300234573201 | AT483200000012345864"}, 1},
        {"his bank account given a holder", TypeAndSave("holderEdit", "Maria Huber"), nullptr,
         {"Anna | Bankverbindung | geändert | Huber | Kontoinhaber |  | Maria Huber"}, 1},
        {"his bank account emptied", TypeAndSave("ibanEdit", ""), nullptr,
         {"Anna | Bankverbindung | gelöscht | Huber | IBAN | AT611904300234573201 | "}, 1},
        {"a new child", NewChild(), nullptr,
         {"Anna | Kind | angelegt | Huber | Name |  | Ben", "Anna | Kind | angelegt | Huber | Geburtsdatum |  | 20151103",
          "Anna | Kind | angelegt | Huber | Prozent |  | 100", "Anna | Kind | angelegt | Huber | Von |  | 202603"},
         4},
        {"a child renamed", ChangeChild(), nullptr, {"Anna | Kind | geändert | Huber | Name | Lena | Lena Maria"}, 1},
        {"a child deleted", DeleteChild(), "&Ja", {"Anna | Kind | gelöscht | Huber | Name | Lena | "}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed();
        platform::ui::testing::AnsweredMessageBoxes boxes;
        if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
        RunSheet([&](CAdrSheet& sheet) { c.act(sheet, huber); });
        // One box where an answer is queued and none elsewhere, so a missing question fails the
        // case just as an extra error message does.
        EXPECT_EQ(boxes.texts().size(), c.answer != nullptr ? 1u : 0u) << ::testing::PrintToString(boxes.texts());
        // The base class's list must hold the same boxes as the scripted ones, so none came
        // unnoticed. It is emptied for the next case.
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        const Strings rows = NewRows();
        for (const std::string& row : c.contained) EXPECT_TRUE(Contains(rows, row)) << row << "\n" << ::testing::PrintToString(rows);
        if (c.exactly != 0) {
            EXPECT_EQ(rows.size(), c.exactly) << ::testing::PrintToString(rows);
        }
        EXPECT_TRUE(change_log::Check(g_Db.GetDatabase(), std::nullopt).whole);
    }
}

// The date beside an unticked box ("Austrittsdatum", "Unterbrechung") is no date of the employee:
// a new employee stored without either logs neither date, one stored with the exit ticked logs
// the exit and its date; ticking the exit later logs the date then.
TEST_F(MasterDataLogTest, ALeavingOrInterruptionDateIsLoggedOnlyWhereItsBoxIsTicked) {
    const platform::ui::FixedClock clock(QDate(2026, 12, 16));
    // Both variants type the same person and differ only in the tick and its date, so a difference
    // in the date rows comes from the box.
    const auto newGruber = [](bool leaves) {
        return [leaves](CAdrSheet& sheet, long) {
            CAdrPage& page = *sheet.AdrPage();
            Type(*Control<QLineEdit>(page, "name1Edit"), "Gruber");
            Type(*Control<QLineEdit>(page, "plzEdit"), "4020");
            Type(*Control<QLineEdit>(page, "ortEdit"), "Linz");
            if (leaves) {
                Control<QCheckBox>(page, "exitCheck")->click();
                Control<QDateEdit>(page, "exitDate")->setDate(QDate(2027, 3, 31));
            }
            sheet.PressApply();
        };
    };
    struct Case {
        const char* name;
        Act act;
        Strings dates;  // the rows of the dates and their boxes
    };
    // In the last case the old value of Austritt is empty although Seed() stores 01.04.2010 for
    // Huber: the box was not ticked, so that date does not count as one he had. The box itself has
    // its own row, from 0 to 1.
    const Case cases[] = {
        {"a new employee without a leaving date", newGruber(false), {}},
        {"a new employee with a leaving date ticked", newGruber(true),
         {"Anna | Dienstnehmer | angelegt | Gruber | Austritt |  | 31.03.2027",
          "Anna | Dienstnehmer | angelegt | Gruber | Ausgetreten |  | 1"}},
        {"an employee's leaving date ticked later",
         [](CAdrSheet& sheet, long id) {
             CAdrPage& page = *sheet.AdrPage();
             ChooseInList(page, id);
             Control<QCheckBox>(page, "exitCheck")->click();
             Control<QDateEdit>(page, "exitDate")->setDate(QDate(2027, 3, 31));
             sheet.PressApply();
         },
         {"Anna | Dienstnehmer | geändert | Huber | Austritt |  | 31.03.2027",
          "Anna | Dienstnehmer | geändert | Huber | Ausgetreten | 0 | 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed();
        RunSheet([&](CAdrSheet& sheet) { c.act(sheet, huber); });
        Strings dates;
        for (const std::string& row : NewRows()) {
            // The separators on both sides make a field match by its full name. Without them
            // Unterbrechung would also be found in the rows of Unterbrechungdatum, and such a row
            // would be collected twice.
            for (const char* field : {" | Austritt | ", " | Ausgetreten | ", " | Unterbrechungdatum | ", " | Unterbrechung | "}) {
                if (row.find(field) != std::string::npos) dates.push_back(row);
            }
        }
        // The lists must be equal in content and order, so the first case demands that no date or
        // box is logged at all.
        EXPECT_EQ(dates, c.dates);
        EXPECT_TRUE(change_log::Check(g_Db.GetDatabase(), std::nullopt).whole);
    }
}

// A new employee's bank account typed with him on the address page is stored as his, without
// spaces, shown again in groups of four, and logged under his name; a wrong IBAN is refused with
// its reason before anything is stored.
TEST_F(MasterDataLogTest, ANewEmployeesBankAccountIsHisAndLoggedUnderHisName) {
    Seed();
    // Gives the first column of the first row, or -1 when there is none, which the check for an Id
    // above 0 then catches.
    const auto count = [](const std::string& sql) {
        platform::dao::Statement read = g_Db.GetDatabase().prepare(sql);
        return read.step() ? read.columnInt64(0) : -1;
    };
    RunSheet([&](CAdrSheet& sheet) { NewEmployeeWithAccount()(sheet, huber); });
    EXPECT_EQ(unexpectedBoxes, Strings{});
    const std::int64_t gruber = count("SELECT Id FROM Adressen WHERE Suchname = 'Gruber'");
    ASSERT_GT(gruber, 0);
    const std::optional<payments::EmployeeAccount> account =
        payments::ReadEmployeeAccount(g_Db.GetDatabase(), static_cast<std::int32_t>(gruber));
    ASSERT_TRUE(account.has_value()) << "the account is his";
    EXPECT_EQ(account->iban, "AT483200000012345864");
    // Counts accounts whose AdrId matches no employee. A new employee gets his Id with his own
    // row, so an account stored before that, under no valid Id, would turn up here.
    EXPECT_EQ(count("SELECT COUNT(*) FROM " + std::string(payments::kEmployeeAccountTable) +
                    " WHERE AdrId NOT IN (SELECT Id FROM Adressen)"),
              0)
        << "no account of nobody";
    for (const change_log::Row& row : change_log::ReadRows(g_Db.GetDatabase())) {
        if (row.kind != "Bankverbindung") continue;
        EXPECT_NE(row.adrId, 0) << row.nr;
        // The accounts in this test are Huber's and Gruber's, so the name in the row has to follow
        // from its Id.
        EXPECT_EQ(row.whose.value_or(""), row.adrId == huber ? "Huber" : "Gruber") << row.nr;
    }
    // Huber's account is shown in groups of four; a mistyped one is refused with its reason.
    const std::size_t rows = Rows().size();
    RunSheet([&](CAdrSheet& sheet) {
        ChooseInList(*sheet.AdrPage(), huber);
        auto* iban = Control<QLineEdit>(*sheet.AdrPage(), "ibanEdit");
        EXPECT_EQ(iban->text().toStdString(), "AT61 1904 3002 3457 3201");
        // The last digit is 2 instead of 1, so the number no longer leaves the remainder 1 when
        // divided by 97, as the IBAN standard demands.
        Type(*iban, "AT61 1904 3002 3457 3202");
        // The reason is already shown after typing, before Apply is pressed.
        EXPECT_EQ(Control<QLabel>(*sheet.AdrPage(), "ibanReason")->text().toStdString(),
                  "Die Prüfziffern der IBAN stimmen nicht: sie ist vertippt.");
        // Apply is pressed in spite of the shown reason; the stored account and the number of log
        // rows checked afterwards prove that it saved nothing.
        sheet.PressApply();
    });
    EXPECT_EQ(payments::ReadEmployeeAccount(g_Db.GetDatabase(), static_cast<std::int32_t>(huber))->iban,
              "AT611904300234573201");
    EXPECT_EQ(Rows().size(), rows);
    // The boxes of the refused save are not compared here, only removed from the list.
    unexpectedBoxes.clear();
}

TEST_F(MasterDataLogTest, AStoreThatFailsLeavesNoRowAndARowThatCannotBeWrittenNoChange) {
    const platform::ui::FixedClock clock(QDate(2026, 12, 16));
    struct Case {
        const char* name;
        Act act;
        const char* answer;
        const char* failingWrite;  // a trigger's event and table; nullptr: the disk is full
    };
    // Most writes appear twice, once with the data row refused and once with the log row refused,
    // because the rule holds both ways: no log row without the change and no change without its
    // log row.
    const Case cases[] = {
        {"a new employee, his row refused", NewEmployee(), nullptr, "INSERT ON Adressen"},
        {"a new employee, the log refused", NewEmployee(), nullptr, "INSERT ON Aenderungsprotokoll"},
        {"a change, his row refused", TypeAndSave("ortEdit", "Graz"), nullptr, "UPDATE ON Adressen"},
        {"a change, the log refused", TypeAndSave("ortEdit", "Graz"), nullptr, "INSERT ON Aenderungsprotokoll"},
        {"a change, the disk full", TypeAndSave("ortEdit", "Graz"), nullptr, nullptr},
        {"a delete, the log refused", DeleteEmployee(), "&Ja", "INSERT ON Aenderungsprotokoll"},
        {"an account changed, the log refused", TypeAndSave("ibanEdit", "AT48 3200 0000 1234 5864"), nullptr,
         "INSERT ON Aenderungsprotokoll"},
        {"a new child, its row refused", NewChild(), nullptr, "INSERT ON Kinder"},
        {"a new child, the log refused", NewChild(), nullptr, "INSERT ON Aenderungsprotokoll"},
        {"a child renamed, the log refused", ChangeChild(), nullptr, "INSERT ON Aenderungsprotokoll"},
        {"a child deleted, the log refused", DeleteChild(), "&Ja", "INSERT ON Aenderungsprotokoll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed();
        // Both snapshots are taken after Seed(), so they already hold Huber, his account and Lena,
        // and a difference later can come only from the Act.
        const Strings logBefore = Rows();
        const Strings tablesBefore = Tables();
        if (c.failingWrite != nullptr) {
            // A temporary trigger belongs to this connection, so the sheet's writes meet it
            // because they go through the same g_Db. RAISE(ABORT) undoes the failing statement but
            // leaves the transaction open with its earlier writes, so the store has to roll those
            // back itself. With "INSERT ON Kinder" the text reads CREATE TEMP TRIGGER Fehler
            // BEFORE INSERT ON Kinder, and so on.
            g_Db.GetDatabase().execute(std::string("CREATE TEMP TRIGGER Fehler BEFORE ") + c.failingWrite +
                                       " BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        }
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
            if (c.failingWrite == nullptr) {
                // The limit is set inside the callback and lasts only for the Act, so opening the
                // sheet and reading the tables afterwards are not affected.
                RunSheet([&](CAdrSheet& sheet) {
                    // The journal of the write cannot grow past a few bytes, as on a full disk.
                    const FileSizeLimit full(64);
                    c.act(sheet, huber);
                });
            } else {
                RunSheet([&](CAdrSheet& sheet) { c.act(sheet, huber); });
            }
            std::size_t errors = 0;
            // Error boxes are told apart by their closing question. A delete also shows its own
            // question, so there may be two boxes while only one counts as an error.
            for (const std::string& text : boxes.texts()) {
                errors += text.find("Erweiterte Informationen anzeigen?") != std::string::npos ? 1 : 0;
            }
            EXPECT_EQ(errors, 1u) << ::testing::PrintToString(boxes.texts());
            EXPECT_EQ(unexpectedBoxes, boxes.texts());
            unexpectedBoxes.clear();
        }
        // Dropped before the comparison and before the next Seed(), whose own inserts could
        // otherwise be refused.
        if (c.failingWrite != nullptr) g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
        EXPECT_EQ(Rows(), logBefore);
        EXPECT_EQ(Tables(), tablesBefore);
    }
}

// Deleting an employee on the address page removes his children, his bank account and his
// payroll rows with him: each goes with its rows "gelöscht" (every field it held as the old
// value), written in the delete's own transaction. A log that refuses any one kind of them leaves
// him and everything of his on file, and the clerk is told once.
TEST_F(MasterDataLogTest, DeletingAnEmployeeLogsEveryRowOfHisThatGoesWithHim) {
    const platform::ui::FixedClock clock(QDate(2026, 12, 16));
    Seed();
    platform::dao::Database& db = g_Db.GetDatabase();
    const std::string h = std::to_string(huber);
    // A computed November with a notice settlement and additions in its basis row, a severance and
    // a holiday compensation in its Abfertigung row, a recalculation of October billed in
    // November, and a wage-tax addition.
    db.execute("INSERT INTO Berechnungsbasis (AdrId, Jahr, Monat, BPTage, BPKueent, Trinkgeldpauschale) VALUES (" + h +
               ", 2025, 11, 12, 1500.5, 45)");
    // The figures agree with each other: 3000 less 540.30 and 310.25 is 2149.45. The delete logs
    // them as one summary row of the kind Monat.
    db.execute("INSERT INTO Berechnungsergebnis (AdrId, Jahr, Monat, Bruttobezug, SV, LSt, Nettobezug) VALUES (" + h +
               ", 2025, 11, 3000, 540.3, 310.25, 2149.45)");
    // This single row is logged under two kinds: GesAbfertigung as Abfertigung, the two UAUE
    // fields as Urlaubsersatzleistung.
    db.execute("INSERT INTO Abfertigung (AdrId, Jahr, Monat, GesAbfertigung, UAUEBrutto1bezug, UAUEArbeitstage) "
               "VALUES (" + h + ", 2025, 11, 7200, 850.25, 5)");
    // The recalculated month is October and the billing month November; the log names the
    // recalculated one, 2025/10.
    db.execute("INSERT INTO Aufrollung (AdrId, AufrollungJahr, AufrollungMonat, AufrollungAbrJahr, AufrollungAbrMonat, "
               "AufrollungDBalt, AufrollungDBneu) VALUES (" + h + ", 2025, 10, 2025, 11, 90.5, 95)");
    // Zeitraum serves as the month in the log, so these rows appear under 2025/3.
    db.execute("INSERT INTO Hinzurechnung (AdrId, Jahr, Zeitraum, Bemessung, Hinzurechnung, Memo) VALUES (" + h +
               ", 2025, 3, 1200, 300, 'Sachbezug')");
    // The rows above went in by SQL, past these recordsets, so each is read again before the
    // delete relies on what it holds.
    for (CRs* rs : std::initializer_list<CRs*>{&g_AbrRs, &g_ErgRs, &g_AufRs, &g_AbfRs, &g_LstRs}) {
        ASSERT_TRUE(rs->DoRequery(true));
    }
    // The mark is set again after the extra inserts, so the new rows are those of the delete
    // alone.
    logged = Rows().size();
    // All of his rows, in every table the delete empties.
    const auto his = [&db, h] {
        Strings rows;
        for (const char* table : {"Adressen", "Kinder", payments::kEmployeeAccountTable, "Berechnungsbasis",
                                  "Berechnungsergebnis", "Abfertigung", "Aufrollung", "Hinzurechnung"}) {
            // The employee's own table is searched by Id, the other seven by AdrId.
            platform::dao::Statement read = db.prepare(std::string("SELECT * FROM ") + table + " WHERE " +
                                                       (std::string(table) == "Adressen" ? "Id" : "AdrId") + " = " + h);
            while (read.step()) {
                std::string row = table;
                for (int c = 0; c < read.columnCount(); ++c) row += "|" + read.columnText(c);
                rows.push_back(row);
            }
        }
        return rows;
    };
    const Strings onFile = his();
    // One row in each of the eight tables. If one were missing, the later comparisons would pass
    // without testing that table.
    ASSERT_EQ(onFile.size(), 8u);
    // The new log rows of one kind, with the period they name.
    const auto rowsOf = [this, &db](const std::string& kind) {
        // The text differs from that of Rows() by the period, written as year/month; 0/0 stands
        // for rows that belong to no month, such as a name.
        Strings rows;
        const std::vector<change_log::Row> all = change_log::ReadRows(db);
        for (std::size_t k = std::min(logged, all.size()); k < all.size(); ++k) {
            const change_log::Row& r = all[k];
            if (r.kind != kind) continue;
            rows.push_back(r.user + " | " + r.action + " | " + r.whose.value_or("") + " | " + std::to_string(r.jahr) +
                           "/" + std::to_string(r.monat) + " | " + r.field + " | " + r.oldValue.value_or("") + " | " +
                           r.newValue.value_or(""));
        }
        return rows;
    };
    // Runs the whole delete with the question answered yes and returns the texts of the boxes, so
    // the caller can tell a delete that went through from a refused one.
    const auto deleteHim = [this] {
        platform::ui::testing::AnsweredMessageBoxes boxes;
        boxes.queueAnswer(QStringLiteral("&Ja"));
        RunSheet([&](CAdrSheet& sheet) { DeleteEmployee()(sheet, huber); });
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        return boxes.texts();
    };

    struct Kind {
        const char* kind;
        Strings rows;  // its rows written by the delete, in order
    };
    // Kinds do not match tables one to one. The basis row is split into the notice settlement and
    // the tip allowance, which joins the wage-tax addition under Hinzurechnung; Monat takes the
    // result's summary and the six fields of the recalculation. Amounts are logged in German form,
    // 1500.5 as 1.500,50, while day counts such as 12 stay plain. The lists add up to 24 rows.
    const Kind kinds[] = {
        {"Dienstnehmer", {"Anna | gelöscht | Huber | 0/0 | Suchname | Huber | "}},
        {"Kind",
         {"Anna | gelöscht | Huber | 0/0 | Name | Lena | ", "Anna | gelöscht | Huber | 0/0 | Geburtsdatum | 20120304 | ",
          "Anna | gelöscht | Huber | 0/0 | Prozent | 100 | ", "Anna | gelöscht | Huber | 0/0 | Von | 201203 | "}},
        {"Bankverbindung", {"Anna | gelöscht | Huber | 0/0 | IBAN | AT611904300234573201 | "}},
        {"Monat",
         {"Anna | gelöscht | Huber | 2025/11 | Monat | Brutto 3.000,00, SV 540,30, LSt 310,25, Netto 2.149,45 | ",
          "Anna | gelöscht | Huber | 2025/10 | AufrollungJahr | 2025 | ",
          "Anna | gelöscht | Huber | 2025/10 | AufrollungMonat | 10 | ",
          "Anna | gelöscht | Huber | 2025/10 | AufrollungAbrJahr | 2025 | ",
          "Anna | gelöscht | Huber | 2025/10 | AufrollungAbrMonat | 11 | ",
          "Anna | gelöscht | Huber | 2025/10 | AufrollungDBalt | 90,50 | ",
          "Anna | gelöscht | Huber | 2025/10 | AufrollungDBneu | 95,00 | "}},
        {"Kündigungsentschädigung",
         {"Anna | gelöscht | Huber | 2025/11 | BPTage | 12 | ", "Anna | gelöscht | Huber | 2025/11 | BPKueent | 1.500,50 | "}},
        {"Abfertigung", {"Anna | gelöscht | Huber | 2025/11 | GesAbfertigung | 7.200,00 | "}},
        {"Urlaubsersatzleistung",
         {"Anna | gelöscht | Huber | 2025/11 | UAUEArbeitstage | 5 | ",
          "Anna | gelöscht | Huber | 2025/11 | UAUEBrutto1bezug | 850,25 | "}},
        {"Hinzurechnung",
         {"Anna | gelöscht | Huber | 2025/11 | Trinkgeldpauschale | 45,00 | ",
          "Anna | gelöscht | Huber | 2025/3 | Jahr | 2025 | ", "Anna | gelöscht | Huber | 2025/3 | Zeitraum | 3 | ",
          "Anna | gelöscht | Huber | 2025/3 | Bemessung | 1.200,00 | ",
          "Anna | gelöscht | Huber | 2025/3 | Hinzurechnung | 300,00 | ",
          "Anna | gelöscht | Huber | 2025/3 | Memo | Sachbezug | "}},
    };

    // The log refuses one kind: he and all of his stay, no row is logged, the clerk is told once.
    for (const Kind& k : kinds) {
        SCOPED_TRACE(std::string("refused: ") + k.kind);
        const Strings logBefore = Rows();
        // The condition refuses only this kind, so rows of other kinds written earlier in the same
        // delete succeed at first and have to be taken back with the rest.
        db.execute(std::string("CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Aenderungsprotokoll WHEN NEW.Art = '") +
                   k.kind + "' BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        const Strings boxes = deleteHim();
        db.execute("DROP TRIGGER Fehler");
        std::size_t errors = 0;
        for (const std::string& text : boxes) {
            errors += text.find("Erweiterte Informationen anzeigen?") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(errors, 1u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(Rows(), logBefore);
        // The same Huber serves all passes, so each refused delete must leave him complete for the
        // next one and for the delete that finally succeeds.
        EXPECT_EQ(his(), onFile);
    }

    // No trigger is left, so the same steps now go through, and the one box is the question.
    const Strings boxes = deleteHim();
    EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(his(), Strings{});
    std::size_t written = 0;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(rowsOf(k.kind), k.rows);
        written += k.rows.size();
    }
    // The total has to equal the sum over the listed kinds, which rules out rows of a kind not
    // named above.
    EXPECT_EQ(NewRows().size(), written) << ::testing::PrintToString(NewRows());
    EXPECT_TRUE(change_log::Check(db, std::nullopt).whole);
}

// The client's own options (his federal state and the other defaults kept per client) changed in
// the options sheet: saved with their rows, or, when the log cannot be written, not at all.
TEST_F(MasterDataLogTest, TheClientsOptionsChangedInTheOptionsSheetAreLoggedOrNotSaved) {
    for (const bool logFails : {false, true}) {
        SCOPED_TRACE(logFails ? "the log refused" : "saved");
        const int before = g_IniFile.m_nBundesland;
        // Must differ from the present value, or nothing would change and nothing be logged.
        // Starting from any value but 8, the first pass stores 8 and the second then tries 7.
        const int chosen = before == 8 ? 7 : 8;
        const Strings logBefore = Rows();
        if (logFails) {
            // Without a WHEN condition the trigger refuses every log row, whatever its kind.
            g_Db.GetDatabase().execute(
                "CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Aenderungsprotokoll BEGIN SELECT RAISE(ABORT, 'Platte voll'); "
                "END");
        }
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            // Set up before the command is triggered, because trigger() does not return until the
            // options sheet has been closed again by PressOK() in this callback.
            WhenDialogShown shown(CExtrasSheet::staticMetaObject, [&](QDialog& dialog) {
                auto& sheet = static_cast<CExtrasSheet&>(dialog);
                ASSERT_TRUE(sheet.SetActivePage(&sheet.VorgabePage()));
                // The list position is the federal state's number itself, which is why the same
                // value is expected in g_IniFile afterwards.
                sheet.VorgabePage().StateBox().setCurrentIndex(chosen);
                sheet.PressOK();
            });
            frame->UpdateCommands();
            frame->GetCommand(cmd::Optionen)->trigger();
            EXPECT_TRUE(shown.ran());
            // A refused save shows two boxes, a successful one none; no answers are queued for
            // them.
            EXPECT_EQ(boxes.texts().size(), logFails ? 2u : 0u) << ::testing::PrintToString(boxes.texts());
            EXPECT_EQ(unexpectedBoxes, boxes.texts());
            unexpectedBoxes.clear();
        }
        if (logFails) g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
        const Strings all = Rows();
        // Cut at the length read in this pass, because this test does not call Seed() and so the
        // fixture's own mark is not set.
        const Strings written(all.begin() + static_cast<std::ptrdiff_t>(logBefore.size()), all.end());
        if (logFails) {
            EXPECT_EQ(written, Strings{});
            EXPECT_EQ(g_IniFile.m_nBundesland, before);  // read back from the profile, unchanged
        } else {
            // The place of the employee's name stays empty, since the row concerns the client and
            // not a person on file.
            EXPECT_TRUE(Contains(written, "Anna | Mandant | geändert |  | Bundesland | " + std::to_string(before) + " | " +
                                              std::to_string(chosen)))
                << ::testing::PrintToString(written);
            EXPECT_EQ(g_IniFile.m_nBundesland, chosen);
        }
    }
}
