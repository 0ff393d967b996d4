// The employee's master data, his bank account and his children in the change log: each store,
// change and delete made on the master-data sheet writes its rows (who, whose, field, old, new)
// in the write's transaction, and a store that fails writes none.

#include <QAction>
#include <QComboBox>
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

class MasterDataLogTest : public AdrSheetTest {
protected:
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
        g_Db.GetDatabase().execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (" +
                                   std::to_string(huber) + ", 'Lena', 20120304, '', 100, 201203, 0)");
        logged = Rows().size();
    }
    void TearDown() override {
        change_log::SetCurrentUser("");
        AdrSheetTest::TearDown();
    }

    // Every log row as "user | kind | action | whose | field | old | new".
    Strings Rows() {
        Strings rows;
        for (const change_log::Row& r : change_log::ReadRows(g_Db.GetDatabase())) {
            rows.push_back(r.user + " | " + r.kind + " | " + r.action + " | " + r.whose.value_or("") + " | " + r.field +
                           " | " + r.oldValue.value_or("") + " | " + r.newValue.value_or(""));
        }
        return rows;
    }
    Strings NewRows() {
        const Strings all = Rows();
        return Strings(all.begin() + static_cast<std::ptrdiff_t>(std::min(logged, all.size())), all.end());
    }

    // The three tables the sheet writes, as they stand.
    Strings Tables() {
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
        return [edit, text](CAdrSheet& sheet, long id) {
            CAdrPage& page = *sheet.AdrPage();
            ChooseInList(page, id);
            Type(*Control<QLineEdit>(page, edit), QString::fromUtf8(text));
            sheet.PressApply();
        };
    }

    static Act DeleteEmployee() {
        return [](CAdrSheet& sheet, long id) {
            ChooseInList(*sheet.AdrPage(), id);
            Control<QPushButton>(*sheet.AdrPage(), "deleteButton")->click();
        };
    }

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
            list->setCurrentItem(list->topLevelItem(0));
            Type(*Control<QLineEdit>(page, "nameEdit"), "Lena Maria");
            Control<QPushButton>(page, "saveChildButton")->click();
        };
    }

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


    long huber = -1;
    std::size_t logged = 0;
};

bool Contains(const Strings& rows, const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); }

}  // namespace

TEST_F(MasterDataLogTest, EachStoreChangeAndDeleteOnTheSheetWritesItsRows) {
    const platform::ui::FixedClock clock(QDate(2026, 12, 16));
    struct Case {
        const char* name;
        Act act;
        const char* answer;  // the question's answer, when one comes
        Strings contained;   // rows among those written
        std::size_t exactly;  // 0: any number
    };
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
         {"Anna | Dienstnehmer | gelöscht | Huber | Suchname | Huber | "}, 1},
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
        EXPECT_EQ(boxes.texts().size(), c.answer != nullptr ? 1u : 0u) << ::testing::PrintToString(boxes.texts());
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

TEST_F(MasterDataLogTest, AStoreThatFailsLeavesNoRowAndARowThatCannotBeWrittenNoChange) {
    const platform::ui::FixedClock clock(QDate(2026, 12, 16));
    struct Case {
        const char* name;
        Act act;
        const char* answer;
        const char* failingWrite;  // a trigger's event and table; nullptr: the disk is full
    };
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
        const Strings logBefore = Rows();
        const Strings tablesBefore = Tables();
        if (c.failingWrite != nullptr) {
            g_Db.GetDatabase().execute(std::string("CREATE TEMP TRIGGER Fehler BEFORE ") + c.failingWrite +
                                       " BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        }
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
            if (c.failingWrite == nullptr) {
                RunSheet([&](CAdrSheet& sheet) {
                    // The journal of the write cannot grow past a few bytes, as on a full disk.
                    const FileSizeLimit full(64);
                    c.act(sheet, huber);
                });
            } else {
                RunSheet([&](CAdrSheet& sheet) { c.act(sheet, huber); });
            }
            std::size_t errors = 0;
            for (const std::string& text : boxes.texts()) {
                errors += text.find("Erweiterte Informationen anzeigen?") != std::string::npos ? 1 : 0;
            }
            EXPECT_EQ(errors, 1u) << ::testing::PrintToString(boxes.texts());
            EXPECT_EQ(unexpectedBoxes, boxes.texts());
            unexpectedBoxes.clear();
        }
        if (c.failingWrite != nullptr) g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
        EXPECT_EQ(Rows(), logBefore);
        EXPECT_EQ(Tables(), tablesBefore);
    }
}

// The client's own options (his federal state and the other defaults kept per client) changed in
// the options sheet: saved with their rows, or, when the log cannot be written, not at all.
TEST_F(MasterDataLogTest, TheClientsOptionsChangedInTheOptionsSheetAreLoggedOrNotSaved) {
    for (const bool logFails : {false, true}) {
        SCOPED_TRACE(logFails ? "the log refused" : "saved");
        const int before = g_IniFile.m_nBundesland;
        const int chosen = before == 8 ? 7 : 8;
        const Strings logBefore = Rows();
        if (logFails) {
            g_Db.GetDatabase().execute(
                "CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Aenderungsprotokoll BEGIN SELECT RAISE(ABORT, 'Platte voll'); "
                "END");
        }
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            WhenDialogShown shown(CExtrasSheet::staticMetaObject, [&](QDialog& dialog) {
                auto& sheet = static_cast<CExtrasSheet&>(dialog);
                ASSERT_TRUE(sheet.SetActivePage(&sheet.VorgabePage()));
                sheet.VorgabePage().StateBox().setCurrentIndex(chosen);
                sheet.PressOK();
            });
            frame->UpdateCommands();
            frame->GetCommand(cmd::Optionen)->trigger();
            EXPECT_TRUE(shown.ran());
            EXPECT_EQ(boxes.texts().size(), logFails ? 2u : 0u) << ::testing::PrintToString(boxes.texts());
            EXPECT_EQ(unexpectedBoxes, boxes.texts());
            unexpectedBoxes.clear();
        }
        if (logFails) g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
        const Strings all = Rows();
        const Strings written(all.begin() + static_cast<std::ptrdiff_t>(logBefore.size()), all.end());
        if (logFails) {
            EXPECT_EQ(written, Strings{});
            EXPECT_EQ(g_IniFile.m_nBundesland, before);  // read back from the profile, unchanged
        } else {
            EXPECT_TRUE(Contains(written, "Anna | Mandant | geändert |  | Bundesland | " + std::to_string(before) + " | " +
                                              std::to_string(chosen)))
                << ::testing::PrintToString(written);
            EXPECT_EQ(g_IniFile.m_nBundesland, chosen);
        }
    }
}
