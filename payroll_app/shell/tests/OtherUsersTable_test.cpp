// Every record kind a clerk edits in the payroll program, on two connections to one client file:
// another user changes or deletes the row while the clerk's form holds it, then the clerk stores
// or deletes it and declines every offer to overwrite, delete or store anew. Nothing of the other
// user's is overwritten and nothing he deleted comes back without the clerk's choice, and every
// box the clerk sees names the row.

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/payroll_input/CQELJahreskontoerstellungDlg.h"
#include "payroll_app/payroll_input/StoredMonthGuard.h"
#include "payroll_app/reports/CSVSymbole.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CExtrasSheet.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CTextPage.h"
#include "payroll_app/shell/tests/AdrSheetTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/CDb.h"
#include "shared/ui/CNumEdit.h"

namespace {

using Strings = std::vector<std::string>;
// What another user does while the clerk's form holds the row.
using Meanwhile = std::function<void()>;

// One record kind: a row of it put on file and remembered, another user's change and deletion of
// it, the clerk's store and delete through the form that edits it (each loads the row, lets the
// other user act, then does what the clerk does; an empty delete: the kind has none), and the
// column the test judges as the file holds it (nothing when the row is gone).
struct RecordKind {
    const char* kind;
    std::string what;  // every box about the row names it so
    std::function<void()> seed;
    std::function<void()> change;
    std::function<void()> remove;
    std::function<void(const Meanwhile&)> store;
    std::function<void(const Meanwhile&)> erase;
    bool askedBeforeDelete;  // the clerk's own delete is confirmed first ("&Ja")
    std::function<std::optional<std::string>()> onFile;
    std::string his;  // the judged column after the other user's change
};

class OtherUsersTest : public AdrSheetTest {
protected:
    void AsOtherUser(const std::string& sql) {
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        other.GetDatabase().execute(sql);
        EXPECT_TRUE(other.Close(true));
    }

    std::optional<std::string> Read(const std::string& sql) {
        platform::dao::Statement read = g_Db.GetDatabase().prepare(sql);
        if (!read.step()) return std::nullopt;
        return read.columnText(0);
    }

    void Forget(const char* table) {
        g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table);
        for (CRs* set : std::initializer_list<CRs*>{&g_AdrRs, &g_AbrRs, &g_ErgRs, &g_AbfRs, &g_SVSymboleRs}) {
            if (set->IsOpen()) set->DoRequery(false);
        }
    }

    std::vector<RecordKind> Kinds();

    long id = -1;
};

std::vector<RecordKind> OtherUsersTest::Kinds() {
    const auto key = [this] { return std::to_string(id); };
    return {
        {"employee (master-data sheet)", "Der Dienstnehmer Huber",
         [this] { id = AddEmployee("Huber"); },
         [=, this] { AsOtherUser("UPDATE Adressen SET Telefon1 = '01 999' WHERE Id = " + key()); },
         [=, this] { AsOtherUser("DELETE FROM Adressen WHERE Id = " + key()); },
         [this](const Meanwhile& meanwhile) {
             RunSheet([&](CAdrSheet& sheet) {
                 ChooseInList(*sheet.AdrPage(), id);
                 meanwhile();
                 Type(*Control<QLineEdit>(*sheet.AdrPage(), "telefonEdit"), "0664 123");
                 sheet.PressApply();
             });
         },
         [this](const Meanwhile& meanwhile) {
             RunSheet([&](CAdrSheet& sheet) {
                 ChooseInList(*sheet.AdrPage(), id);
                 meanwhile();
                 Control<QPushButton>(*sheet.AdrPage(), "deleteButton")->click();
             });
         },
         true, [this] { return Read("SELECT Telefon1 FROM Adressen WHERE Suchname = 'Huber'"); }, "01 999"},

        {"SV symbol (SV-Symbole)", "Das SV-Symbol „Bau“",
         [] {
             CSVSymbole adding(g_SVSymboleRs, g_Calc);
             adding.SymbolBox().setEditText("Bau");
             adding.findChild<CNumEdit*>("dnsvEdit")->setValue(10);
             ASSERT_TRUE(adding.Save());
         },
         [this] { AsOtherUser("UPDATE SVSymbole SET DNSV = 12.5 WHERE Text = 'Bau'"); },
         [this] { AsOtherUser("DELETE FROM SVSymbole WHERE Text = 'Bau'"); },
         [](const Meanwhile& meanwhile) {
             CSVSymbole dialog(g_SVSymboleRs, g_Calc);
             const int index = dialog.SymbolBox().findText("Bau");
             ASSERT_GE(index, 0);
             dialog.SymbolBox().setCurrentIndex(index);
             emit dialog.SymbolBox().activated(index);
             dialog.findChild<CNumEdit*>("dnsvEdit")->setValue(11);
             meanwhile();
             dialog.OkButton().click();
         },
         [](const Meanwhile& meanwhile) {
             CSVSymbole dialog(g_SVSymboleRs, g_Calc);
             const int index = dialog.SymbolBox().findText("Bau");
             ASSERT_GE(index, 0);
             dialog.SymbolBox().setCurrentIndex(index);
             emit dialog.SymbolBox().activated(index);
             meanwhile();
             dialog.DeleteButton().click();
         },
         false, [this] { return Read("SELECT DNSV FROM SVSymbole WHERE Text = 'Bau'"); }, "12.5"},

        {"pay-line texts (Extras, Bezugtexte)", "Die Textliste „Bezugtexte: LSt SV pfl.“",
         [] {
             g_Db.GetDatabase().execute("DELETE FROM Texte WHERE Art = 1");
             g_Db.GetDatabase().execute("INSERT INTO Texte (Art, Text) VALUES (1, 'Gehalt')");
         },
         [this] { AsOtherUser("UPDATE Texte SET Text = 'Provision' WHERE Art = 1"); },
         [this] { AsOtherUser("DELETE FROM Texte WHERE Art = 1"); },
         [](const Meanwhile& meanwhile) {
             CExtrasSheet sheet;
             sheet.SetFirstPage(CExtrasSheet::kTextPage);
             sheet.SetTextTab(0);
             sheet.show();
             meanwhile();
             sheet.TextPage().Grid().setValue(2, 1, "Prämie");
             sheet.PressApply();
         },
         {},  // the lines of a kind are overwritten, never deleted
         false, [this] { return Read("SELECT Text FROM Texte WHERE Art = 1 ORDER BY Id"); }, "Provision"},

        {"annual account (Jahreslohnkontoerstellung)", "Der Dienstnehmer Gruber",
         [this] { id = AddEmployee("Gruber"); },
         [=, this] { AsOtherUser("UPDATE Adressen SET Plz = '1100' WHERE Id = " + key()); },
         [=, this] { AsOtherUser("DELETE FROM Adressen WHERE Id = " + key()); },
         [this](const Meanwhile& meanwhile) {
             WhenDialogShown shown(CQELJahreskontoerstellungDlg::staticMetaObject, [&](QDialog& d) {
                 auto* employees = d.findChild<QComboBox*>("employeeBox");
                 const int index = employees->findData(static_cast<int>(id));
                 ASSERT_GE(index, 0);
                 employees->setCurrentIndex(index);
                 emit employees->activated(index);
                 meanwhile();
                 d.findChild<QPushButton*>("okButton")->click();
                 if (d.isVisible()) d.reject();
             });
             long stored = -1;
             RunJahreskontoerstellungDlg(frame, g_Calc, stored);
             EXPECT_TRUE(shown.ran());
         },
         {},  // a year is replaced, not deleted
         false,
         [this]() -> std::optional<std::string> {
             // The employee with the number of his months: the year is no change he did not see.
             const std::optional<std::string> plz = Read("SELECT Plz FROM Adressen WHERE Suchname = 'Gruber'");
             const std::optional<std::string> months =
                 Read("SELECT COUNT(*) FROM Berechnungsbasis WHERE AdrId = " + std::to_string(id));
             if (!plz && months == "0") return std::nullopt;
             return plz.value_or("-") + "/" + months.value_or("?");
         },
         "1100/0"},

        {"month (input page's store)", "Die Abrechnung März 2018 von Maier",
         [this] {
             id = AddEmployee("Maier");
             CTarvCalc calc = g_Calc;
             calc.Bezug = 3000;
             CalculationRecords records = ProgramCalculationRecords();
             ASSERT_TRUE(StoreCalculation(static_cast<std::int32_t>(id), calc, records));
         },
         [=, this] { AsOtherUser("UPDATE Berechnungsbasis SET Bezug = 3100 WHERE AdrId = " + key()); },
         [=, this] {
             AsOtherUser("DELETE FROM Berechnungsbasis WHERE AdrId = " + key());
             AsOtherUser("DELETE FROM Berechnungsergebnis WHERE AdrId = " + key());
         },
         [this](const Meanwhile& meanwhile) {
             // As the calculation page keeps the month it loaded and checks it in its store.
             StoredMonthGuard guard;
             guard.Remember(g_Db, static_cast<std::int32_t>(id), 2018, 3);
             meanwhile();
             CTarvCalc calc = g_Calc;
             calc.Bezug = 3200;
             CalculationRecords records = ProgramCalculationRecords();
             guard.Store(records, calc, static_cast<std::int32_t>(id), {});
         },
         {},  // a month is deleted only with its employee or its year
         false,
         [this] {
             return Read("SELECT CAST(Bezug AS TEXT) FROM Berechnungsbasis WHERE Monat = 3 AND AdrId = " +
                         std::to_string(id));
         },
         "3100.0"},
    };
}

}  // namespace

// Every row of the client file's change log; none when it has no log yet.
std::vector<change_log::Row> LogRows() {
    platform::dao::Database& db = g_Db.GetDatabase();
    return db.hasTable(change_log::kTableName) ? change_log::ReadRows(db) : std::vector<change_log::Row>{};
}

// The clients and users of the administration database are edited in the login library's own
// dialogs; their table over the same cells is CMandantDlgTest and CUserDlgTest of its tests.
TEST_F(OtherUsersTest, NoStoreOrDeleteGoesOverAnotherUsersChangeOrDeletionWithoutTheClerksChoice) {
    enum class Other { Changes, Deletes };
    enum class Action { Store, Delete };
    for (RecordKind& k : Kinds()) {
        for (const Other other : {Other::Changes, Other::Deletes}) {
            for (const Action action : {Action::Store, Action::Delete}) {
                if (action == Action::Delete && !k.erase) continue;
                SCOPED_TRACE(std::string(k.kind) + (other == Other::Changes ? ", changed" : ", deleted") +
                             (action == Action::Store ? ", store" : ", delete"));
                k.seed();
                unexpectedBoxes.clear();
                messages.clear();
                platform::ui::testing::AnsweredMessageBoxes boxes;
                if (action == Action::Delete && k.askedBeforeDelete) boxes.queueAnswer("&Ja");
                for (int i = 0; i < 3; ++i) boxes.queueAnswer("&Nein");
                const Meanwhile meanwhile = other == Other::Changes ? k.change : k.remove;
                ASSERT_TRUE(g_Db.GetDatabase().hasTable(change_log::kTableName)) << "the file keeps a change log";
                const std::vector<change_log::Row> logBefore = LogRows();
                (action == Action::Store ? k.store : k.erase)(meanwhile);
                // Nothing the clerk declined is in the change log: no row without its change.
                const std::vector<change_log::Row> logAfter = LogRows();
                for (std::size_t i = logBefore.size(); i < logAfter.size(); ++i) {
                    ADD_FAILURE() << "log row " << logAfter[i].nr << ": " << logAfter[i].kind << " "
                                  << logAfter[i].action << " " << logAfter[i].field;
                }

                if (other == Other::Changes) {
                    EXPECT_EQ(k.onFile(), std::optional<std::string>(k.his)) << "his change stays";
                } else {
                    EXPECT_EQ(k.onFile(), std::nullopt) << "what he deleted does not come back";
                }
                Strings told = boxes.texts();
                if (action == Action::Delete && k.askedBeforeDelete && !told.empty()) told.erase(told.begin());
                EXPECT_FALSE(told.empty()) << "the clerk is told";
                for (const std::string& text : told) EXPECT_NE(text.find(k.what), std::string::npos) << text;
                EXPECT_EQ(unexpectedBoxes, boxes.texts()) << "every box a real one";
                EXPECT_EQ(messages.texts(), Strings{});
                unexpectedBoxes.clear();
                for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis", "Abfertigung", "Adressen",
                                          "SVSymbole"}) {
                    Forget(table);
                }
            }
        }
    }
}


// Another user changes the row the clerk's form holds; the clerk stores or deletes it and is asked
// about that change. While the question is open, the other user changes the row again, deletes it
// or (an SV symbol) bills a month under it; the clerk answers Ja, and Nein to whatever is asked
// after that. Nothing is written over what happened after the question. The clients and users of
// the administration database have the same table in the login library's CMandantDlgTest and
// CUserDlgTest.
TEST_F(OtherUsersTest, NothingIsWrittenOverWhatAnotherUserDidWhileTheClerksQuestionWasOpen) {
    enum class Again { Changes, Deletes, Uses };
    enum class Action { Store, Delete };
    const auto key = [this] { return std::to_string(id); };
    // Per kind in the order of Kinds(): the other user's second change and the judged column after it.
    const std::vector<std::pair<std::function<void()>, std::string>> again = {
        {[=, this] { AsOtherUser("UPDATE Adressen SET Telefon1 = '01 777' WHERE Id = " + key()); }, "01 777"},
        {[this] { AsOtherUser("UPDATE SVSymbole SET DNSV = 13.5 WHERE Text = 'Bau'"); }, "13.5"},
        {[this] { AsOtherUser("UPDATE Texte SET Text = 'Bonus' WHERE Art = 1"); }, "Bonus"},
        {[=, this] { AsOtherUser("UPDATE Adressen SET Plz = '1200' WHERE Id = " + key()); }, "1200/0"},
        {[=, this] { AsOtherUser("UPDATE Berechnungsbasis SET Bezug = 3300 WHERE AdrId = " + key()); }, "3300.0"},
    };
    std::vector<RecordKind> kinds = Kinds();
    ASSERT_EQ(kinds.size(), again.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        RecordKind& k = kinds[i];
        const bool symbol = k.what.find("SV-Symbol") != std::string::npos;
        for (const Action action : {Action::Store, Action::Delete}) {
            if (action == Action::Delete && !k.erase) continue;
            for (const Again other : {Again::Changes, Again::Deletes, Again::Uses}) {
                // Only an SV symbol can be put to use under the clerk's delete.
                if (other == Again::Uses && !(symbol && action == Action::Delete)) continue;
                SCOPED_TRACE(std::string(k.kind) + (action == Action::Store ? ", store" : ", delete") +
                             (other == Again::Changes ? ", changed again"
                                                      : other == Again::Deletes ? ", deleted" : ", billed under it"));
                k.seed();
                unexpectedBoxes.clear();
                messages.clear();
                platform::ui::testing::AnsweredMessageBoxes boxes;
                if (action == Action::Delete && k.askedBeforeDelete) boxes.queueAnswer("&Ja");
                boxes.queueAnswer("&Ja");
                for (int n = 0; n < 3; ++n) boxes.queueAnswer("&Nein");
                const std::function<void()> act =
                    other == Again::Changes ? again[i].first
                    : other == Again::Deletes
                        ? k.remove
                        : [this, key] {
                              const std::optional<std::string> symbolId = Read("SELECT Id FROM SVSymbole WHERE Text = 'Bau'");
                              ASSERT_TRUE(symbolId);
                              AsOtherUser("INSERT INTO Berechnungsbasis (AdrId, Jahr, Monat, Svsymbol) VALUES (" +
                                          key() + ", 2018, 3, " +
                                          std::to_string(CSVSymbole::kCodeBase + std::stol(*symbolId)) + ")");
                          };
                WhileBoxIsOpen meanwhile({QStringLiteral("inzwischen"), QStringLiteral("geändert")}, act);
                (action == Action::Store ? k.store : k.erase)(k.change);
                EXPECT_TRUE(meanwhile.ran()) << "the clerk was asked about the first change";

                if (other == Again::Deletes) {
                    EXPECT_EQ(k.onFile(), std::nullopt) << "what he deleted does not come back";
                } else if (other == Again::Uses) {
                    EXPECT_EQ(k.onFile(), std::optional<std::string>(k.his)) << "the symbol in use stays";
                    const Strings told = boxes.texts();
                    EXPECT_NE(std::find(told.begin(), told.end(), CSVSymbole::kInUseText), told.end());
                } else {
                    EXPECT_EQ(k.onFile(), std::optional<std::string>(again[i].second)) << "his second change stays";
                }
                EXPECT_EQ(unexpectedBoxes, boxes.texts()) << "every box a real one";
                EXPECT_EQ(messages.texts(), Strings{});
                unexpectedBoxes.clear();
                for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis", "Abfertigung", "Adressen",
                                          "SVSymbole"}) {
                    Forget(table);
                }
            }
        }
    }
}
