/*
 * Tests the dialog that adds, renames, changes and deletes user-defined SV symbols. The dialogs
 * work on the program's shared record set and calculator, while the results are read back from the
 * SVSymbole table by plain SQL, so a check does not depend on what the dialog or record set
 * believes. Faults are provoked with temporary triggers, and a second user is played by another
 * connection to the same client file. A symbol has to be in the list when a dialog is built for
 * the helper to select it, so tests add it first and open the dialog under test afterwards.
 */
#include "payroll_app/reports/CSVSymbole.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/reports/CSVBeitragsnachweisView.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/db/CDb.h"
#include "shared/db/LoadedRow.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "platform/dao/Statement.h"
#include "shared/ui/CDateEdit.h"
#include "shared/ui/CNumEdit.h"

namespace {

// One SVSymbole row as it stands in the file. The position in each array is the position in the
// column list beside it, so amounts[0] is DNSV and flags[1] is KU.
struct StoredSymbol {
    long id = 0;
    int jahr = 0, monat = 0;
    std::string text;
    double amounts[8] = {};  // DNSV, DNSVSZ, DNZurechnung, DNNebenabgaben, DGSV, DGSVSZ, DGZurechnung, DGNebenabgaben
    int flags[10] = {};      // IE, KU, WF, LKU, NB, SW, AV, KV, PV, UV
};

std::vector<StoredSymbol> StoredSymbols() {
    // Ordering by Id puts the row with the highest Id last, which AddThroughDialog relies on to
    // pick out the symbol it has just added.
    platform::dao::Statement q = g_Db.GetDatabase().prepare(
        "SELECT Id, Jahr, Monat, Text, DNSV, DNSVSZ, DNZurechnung, DNNebenabgaben, DGSV, DGSVSZ, DGZurechnung, "
        "DGNebenabgaben, IE, KU, WF, LKU, NB, SW, AV, KV, PV, UV FROM SVSymbole ORDER BY Id");
    std::vector<StoredSymbol> rows;
    while (q.step()) {
        StoredSymbol s;
        s.id = static_cast<long>(q.columnInt64(0));
        s.jahr = static_cast<int>(q.columnInt64(1));
        s.monat = static_cast<int>(q.columnInt64(2));
        s.text = q.columnText(3);
        // Columns 0 to 3 are the scalars, 4 to 11 the amounts and 12 to 21 the flags. A column
        // added to the SELECT shifts these offsets, so the query, the arrays and both loops change
        // together.
        for (int i = 0; i < 8; ++i) s.amounts[i] = q.columnDouble(4 + i);
        for (int i = 0; i < 10; ++i) s.flags[i] = static_cast<int>(q.columnInt64(12 + i));
        rows.push_back(s);
    }
    return rows;
}

class CSVSymboleTest : public EmployerContributionTest {
protected:
    template <class T>
    T& Child(CSVSymbole& dialog, const char* name) {
        // findChild matches on both the object name and the widget type, so renaming a field in
        // the dialog or changing its class shows up here.
        T* child = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return *child;
    }
    // Adds a symbol through the dialog; returns its Id.
    long AddThroughDialog(const QString& name) {
        CSVSymbole dialog(g_SVSymboleRs, g_Calc);
        dialog.SymbolBox().setEditText(name);
        dialog.OkButton().click();
        const auto rows = StoredSymbols();
        // An empty table gives -1, which callers can rule out with ASSERT_GT(id, 0).
        return rows.empty() ? -1 : rows.back().id;
    }
    void Select(CSVSymbole& dialog, long id) {
        int index = -1;
        for (int i = 0; i < dialog.SymbolBox().count(); ++i) {
            // Each list entry carries its symbol's Id as item data, so the lookup still works when
            // two symbols share a name or the list is sorted differently.
            if (dialog.SymbolBox().itemData(i).toLongLong() == id) index = i;
        }
        // A fatal assertion leaves only this helper, not the test that called it. It also requires
        // the helper to return void.
        ASSERT_GE(index, 0);
        dialog.SymbolBox().setCurrentIndex(index);
        // Qt emits activated only when the user picks an entry, not for setCurrentIndex, so the
        // signal is sent by hand to make the dialog react as to a real choice.
        emit dialog.SymbolBox().activated(index);
    }
};

TEST_F(CSVSymboleTest, ANewSymbolIsStoredWithItsDateRatesAndFlags) {
    CSVSymbole dialog(g_SVSymboleRs, g_Calc);
    EXPECT_FALSE(dialog.OkButton().isEnabled());
    EXPECT_FALSE(dialog.DeleteButton().isEnabled());
    EXPECT_EQ(dialog.ValidFrom().GetDate().year(), 2018);
    EXPECT_EQ(dialog.ValidFrom().GetDate().month(), 3);
    // The dialog has not been shown, so isVisible would be false for every child. isVisibleTo
    // tells whether the box would appear once the dialog does.
    EXPECT_FALSE(Child<QCheckBox>(dialog, "pvCheck").isVisibleTo(&dialog));
    EXPECT_FALSE(Child<QCheckBox>(dialog, "kvCheck").isVisibleTo(&dialog));

    dialog.SymbolBox().setEditText("Testgruppe");
    EXPECT_TRUE(dialog.OkButton().isEnabled());
    // The year differs from the proposed 2018, so the 2015 found in the row later can only come
    // from this entry.
    dialog.ValidFrom().SetDate(platform::DateTime(2015, 3, 1), false);
    Child<CNumEdit>(dialog, "dnsvEdit").setValue(15.12);
    Child<CNumEdit>(dialog, "dnsvszEdit").setValue(3.5);
    Child<CNumEdit>(dialog, "dgsvEdit").setValue(21.83);
    Child<CNumEdit>(dialog, "dgsvszEdit").setValue(21.83);
    Child<QCheckBox>(dialog, "ieCheck").click();
    Child<QCheckBox>(dialog, "kuCheck").click();
    dialog.OkButton().click();

    const auto rows = StoredSymbols();
    ASSERT_EQ(rows.size(), 1u);
    const StoredSymbol& s = rows[0];
    EXPECT_EQ(s.text, "Testgruppe");
    EXPECT_EQ(s.jahr, 2015);
    EXPECT_EQ(s.monat, 3);
    // In column order: the two DN amounts typed above, two untouched zeros, then the two DG
    // amounts and two more zeros. The untouched fields must be stored as 0.
    const double amounts[8] = {15.12, 3.5, 0, 0, 21.83, 21.83, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(s.amounts[i], amounts[i]) << i;
    const int flags[10] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.flags[i], flags[i]) << i;
    // The calculator knows it by 1000 + Id.
    const std::optional<UserSvSymbol> known = g_Calc.FindUserSvSymbol(static_cast<int>(s.id));
    // The lookup takes the bare Id. The code with the base added is what months and master data
    // hold in their symbol field.
    ASSERT_TRUE(known.has_value());
    EXPECT_DOUBLE_EQ(known->DNSV, 15.12);
    // After the save the form is new again and lists the symbol.
    EXPECT_TRUE(dialog.IsNew());
    EXPECT_EQ(dialog.SymbolBox().currentText(), "");
    EXPECT_GE(dialog.SymbolBox().findText("Testgruppe"), 0);
}

TEST_F(CSVSymboleTest, KuAndLkuExcludeEachOther) {
    CSVSymbole dialog(g_SVSymboleRs, g_Calc);
    auto& ku = Child<QCheckBox>(dialog, "kuCheck");
    auto& lku = Child<QCheckBox>(dialog, "lkuCheck");
    struct Case {
        QCheckBox* ticked;
        QCheckBox* cleared;
    } cases[] = {{&lku, &ku}, {&ku, &lku}};
    for (const Case& c : cases) {
        // click() toggles, so the box to be ticked has to be clear beforehand. In the first round
        // both start clear; in the second, ku is clear because the first round's click on lku
        // cleared it.
        c.cleared->setChecked(true);
        c.ticked->click();
        EXPECT_TRUE(c.ticked->isChecked());
        EXPECT_FALSE(c.cleared->isChecked());
    }
}

TEST_F(CSVSymboleTest, ASymbolInUseIsKeptAndAnUnusedOneGoesWithoutAQuestion) {
    // Two kinds of use must each block the delete by themselves: a stored month billed with the
    // symbol, and an employee whose master data names it.
    enum Use { StoredMonth, MasterData, Unused };
    for (const Use use : {StoredMonth, MasterData, Unused}) {
        const long id = AddThroughDialog(QString("Gruppe %1").arg(static_cast<int>(use)));
        ASSERT_GT(id, 0);
        // Employees and months refer to a symbol by this code, not by its Id, so the check for use
        // has to find the code.
        const int code = CSVSymbole::kCodeBase + static_cast<int>(id);
        if (use == StoredMonth) {
            const long employee = AddEmployee("Huber");
            Store(employee, 2018, 3, 2000, [code](CTarvCalc& c) { c.SvSymbol = code; });
        } else if (use == MasterData) {
            AddEmployee("Maier", [code](CAdrRs& a) { a.Svsymbol = code; });
        }
        // Drops whatever adding the symbol, the employee or the month may have reported, so the
        // counts below cover the delete alone.
        messages.clear();
        CSVSymbole dialog(g_SVSymboleRs, g_Calc);
        Select(dialog, id);
        EXPECT_TRUE(dialog.DeleteButton().isEnabled());
        dialog.DeleteButton().click();
        const bool kept = use != Unused;
        const auto rows = StoredSymbols();
        // Symbols kept in earlier rounds are still in the table, so the search goes by Id and not
        // by the number of rows.
        const bool stillThere = std::any_of(rows.begin(), rows.end(), [id](const StoredSymbol& s) { return s.id == id; });
        EXPECT_EQ(stillThere, kept) << use;
        if (kept) {
            ASSERT_EQ(messages.texts().size(), 1u) << use;
            EXPECT_EQ(messages.texts()[0], CSVSymbole::kInUseText);
            // 0xF0 masks the icon bits of a Windows message box style, leaving the buttons and
            // other options out of the comparison.
            EXPECT_EQ(messages.shown()[0].style & 0xF0u, platform::ui::MB_ICONINFORMATION);
        } else {
            EXPECT_TRUE(messages.texts().empty());
            EXPECT_TRUE(dialog.IsNew());
        }
    }
}

TEST_F(CSVSymboleTest, ANameTypedForASelectedSymbolRenamesIt) {
    const long id = AddThroughDialog("Alt");
    CSVSymbole dialog(g_SVSymboleRs, g_Calc);
    Select(dialog, id);
    EXPECT_FALSE(dialog.IsNew());
    dialog.SymbolBox().setEditText("Neu benannt");
    dialog.OkButton().click();
    const auto rows = StoredSymbols();
    ASSERT_EQ(rows.size(), 1u);
    // The same Id shows that the row was updated. Months and employees that refer to the symbol by
    // its code therefore keep their reference.
    EXPECT_EQ(rows[0].id, id);
    EXPECT_EQ(rows[0].text, "Neu benannt");
}

TEST_F(CSVSymboleTest, AFailingUpdateKeepsTheForm) {
    const long id = AddThroughDialog("Alt");
    CSVSymbole dialog(g_SVSymboleRs, g_Calc);
    Select(dialog, id);
    dialog.SymbolBox().setEditText("Geändert");
    // RAISE(ABORT) makes SQLite refuse the update and undo the statement. A TEMP trigger exists
    // only on this connection and is dropped before the second try.
    g_Db.GetDatabase().execute(
        "CREATE TEMP TRIGGER Fehler BEFORE UPDATE ON SVSymbole BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    messages.clear();
    EXPECT_FALSE(dialog.Save());
    g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
    EXPECT_FALSE(messages.texts().empty());  // the record set's error box
    EXPECT_FALSE(dialog.IsNew());
    EXPECT_EQ(dialog.SymbolBox().currentText(), "Geändert");
    EXPECT_EQ(StoredSymbols()[0].text, "Alt");
    // A second try without the fault stores the change.
    EXPECT_TRUE(dialog.Save());
    EXPECT_EQ(StoredSymbols()[0].text, "Geändert");
}

TEST_F(CSVSymboleTest, Command32840RunsTheDialogOnTheProgramsSymbols) {
    RegisterSvReports(*frame, g_Calc);
    platform::ui::testing::WhenDialogShown shown(CSVSymbole::staticMetaObject, [](QDialog& d) {
        auto& dialog = static_cast<CSVSymbole&>(d);
        dialog.SymbolBox().setEditText("Aus dem Menü");
        dialog.OkButton().click();
        // OK saves and leaves the dialog open on a new form, so the answer has to close it for the
        // command to return.
        d.reject();
    });
    Run(32840);
    // Without this check, a command that opened nothing would be noticed only by the missing row.
    EXPECT_TRUE(shown.ran());
    ASSERT_EQ(StoredSymbols().size(), 1u);
    EXPECT_EQ(StoredSymbols()[0].text, "Aus dem Menü");
}


// Another user, on a connection of his own to the client file, changes or deletes the symbol
// "Bau" while the dialog shows it; the clerk's OK or "Löschen" then answers real message boxes.
// Nothing of his is overwritten or deleted without the clerk's choice, every box names the symbol,
// and a symbol that is gone leaves the form on no symbol.
TEST_F(CSVSymboleTest, AStoreOrDeleteOverAnotherUsersChangeOfTheSymbolWaitsForTheClerk) {
    const std::string what = "Das SV-Symbol „Bau“";
    const char* const changed = "UPDATE SVSymbole SET DNSV = 12.5 WHERE Text = 'Bau'";
    const char* const deleted = "DELETE FROM SVSymbole WHERE Text = 'Bau'";
    enum class Press { Ok, Delete };
    struct Case {
        const char* name;
        const char* other;
        Press press;
        // nullptr also stands for a question answered with its default button: "changed, OK,
        // Enter" queues nothing and must end exactly like "Nein".
        const char* answer;  // the button of the question, or nullptr
        std::optional<double> onFile;  // DNSV of "Bau" afterwards; nothing: no such row
        bool formOnNoSymbol;
        std::optional<double> shown;  // DNSV the form shows afterwards, when on the symbol
        std::vector<std::string> texts;
    };
    const std::string askStore = ChangedMeanwhileText(what, RowAction::Store);
    const std::string askDelete = ChangedMeanwhileText(what, RowAction::Delete);
    const std::string gone = DeletedMeanwhileText(what);
    const Case cases[] = {
        {"nobody else, OK", nullptr, Press::Ok, nullptr, 11, true, std::nullopt, {}},
        {"nobody else, Löschen", nullptr, Press::Delete, nullptr, std::nullopt, true, std::nullopt, {}},
        {"changed, OK, Nein", changed, Press::Ok, "&Nein", 12.5, false, 12.5, {askStore}},
        {"changed, OK, Enter", changed, Press::Ok, nullptr, 12.5, false, 12.5, {askStore}},
        {"changed, OK, Ja", changed, Press::Ok, "&Ja", 11, true, std::nullopt, {askStore}},
        {"changed, Löschen, Nein", changed, Press::Delete, "&Nein", 12.5, false, 12.5, {askDelete}},
        {"changed, Löschen, Ja", changed, Press::Delete, "&Ja", std::nullopt, true, std::nullopt, {askDelete}},
        {"deleted, OK", deleted, Press::Ok, nullptr, std::nullopt, true, std::nullopt, {gone}},
        {"deleted, Löschen", deleted, Press::Delete, nullptr, std::nullopt, true, std::nullopt, {gone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Db.GetDatabase().execute("DELETE FROM SVSymbole");
        // The rows were removed by SQL behind the record set's back, so it has to read the table
        // again before the next dialog is built on it.
        g_SVSymboleRs.DoRequery(false);
        {
            CSVSymbole adding(g_SVSymboleRs, g_Calc);
            adding.SymbolBox().setEditText("Bau");
            Child<CNumEdit>(adding, "dnsvEdit").setValue(10);
            ASSERT_TRUE(adding.Save());
        }
        const long id = StoredSymbols().at(0).id;
        CSVSymbole dialog(g_SVSymboleRs, g_Calc);
        Select(dialog, id);
        // Every writer has its own value, so the row tells who won: 10 is the original, 11 the
        // clerk's entry, 12.5 the other user's change and 13 the later second store.
        Child<CNumEdit>(dialog, "dnsvEdit").setValue(11);
        if (c.other != nullptr) {
            // The other user acts only after the dialog has read the symbol; earlier, the dialog
            // would simply load the changed row and there would be no conflict. His connection is
            // closed again before the button is pressed.
            CDb other;
            other.SetPassword(kDbPassword);
            ASSERT_TRUE(other.Open(ClientDatabase()));
            other.GetDatabase().execute(c.other);
            EXPECT_TRUE(other.Close(true));
        }

        platform::ui::testing::AnsweredMessageBoxes boxes;
        if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
        (c.press == Press::Ok ? dialog.OkButton() : dialog.DeleteButton()).click();
        EXPECT_EQ(boxes.texts(), c.texts);
        // The same boxes also arrive in unexpectedBoxes. Once compared they are cleared, or the
        // next case would find them in front of its own.
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();

        const auto rows = StoredSymbols();
        EXPECT_LE(rows.size(), 1u) << "no second symbol";
        if (c.onFile) {
            ASSERT_EQ(rows.size(), 1u);
            // The clerk's "Ja" must overwrite the existing row, not delete it and insert another.
            // The amounts used here are exact in binary, so plain equality is enough for them.
            EXPECT_EQ(rows[0].id, id);
            EXPECT_EQ(rows[0].amounts[0], *c.onFile);
        } else {
            EXPECT_TRUE(rows.empty());
        }
        EXPECT_EQ(dialog.IsNew(), c.formOnNoSymbol);
        if (c.formOnNoSymbol) {
            EXPECT_EQ(dialog.SymbolBox().currentText(), "");
            EXPECT_EQ(dialog.SymbolBox().findText("Bau") >= 0, c.onFile.has_value()) << "the list as on file";
        }
        // After "Nein" the form holds his row: OK now stores over it without a question.
        if (c.shown) {
            // The clerk's 11 has been replaced by the other user's 12.5. That reload is what lets
            // the following store of 13 pass without asking again.
            EXPECT_EQ(Child<CNumEdit>(dialog, "dnsvEdit").value(), *c.shown);
            boxes.clear();
            Child<CNumEdit>(dialog, "dnsvEdit").setValue(13);
            EXPECT_TRUE(dialog.Save());
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
            EXPECT_EQ(StoredSymbols().at(0).amounts[0], 13);
        }
    }
}

// The symbol chosen in the list was deleted by another user after the list was filled: the
// dialog says so by name and shows no symbol.
TEST_F(CSVSymboleTest, ChoosingASymbolAnotherUserDeletedSaysSo) {
    const long id = AddThroughDialog("Bau");
    // Built before the delete, so its list still offers "Bau". Select finds the entry there, and
    // only loading it reveals that the row is gone.
    CSVSymbole dialog(g_SVSymboleRs, g_Calc);
    {
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        other.GetDatabase().execute("DELETE FROM SVSymbole");
        EXPECT_TRUE(other.Close(true));
    }
    platform::ui::testing::AnsweredMessageBoxes boxes;
    Select(dialog, id);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{DeletedMeanwhileText("Das SV-Symbol „Bau“")});
    EXPECT_EQ(unexpectedBoxes, boxes.texts());
    unexpectedBoxes.clear();
    EXPECT_TRUE(dialog.IsNew());
    EXPECT_EQ(dialog.SymbolBox().findText("Bau"), -1);
    EXPECT_FALSE(dialog.DeleteButton().isEnabled());
}

}  // namespace

// The client's SV symbols (the user's SV groups) in the change log: a symbol added, changed or
// deleted through the dialog leaves its rows, a store that fails leaves none, and a log that cannot
// be written leaves the symbol as it was.
TEST_F(CSVSymboleTest, EachSymbolAddedChangedOrDeletedWritesItsLogRowsAndAFailedStoreNone) {
    // The user name is set through a free function and not through the fixture, so the test resets
    // it at the end to keep later tests from logging as Anna.
    change_log::SetCurrentUser("Anna");
    change_log::EnsureLog(g_Db.GetDatabase(), "Anna");
    const auto logRows = [] {
        std::vector<std::string> rows;
        for (const change_log::Row& r : change_log::ReadRows(g_Db.GetDatabase())) {
            // A missing old or new value becomes empty text, so an added symbol reads "Text |  |
            // Bau" and a deleted one ends in "Alt | ".
            rows.push_back(r.user + " | " + r.kind + " | " + r.action + " | " + r.field + " | " +
                           r.oldValue.value_or("") + " | " + r.newValue.value_or(""));
        }
        return rows;
    };
    enum class Act { Add, Rename, Delete };
    struct Case {
        const char* name;
        Act act;
        // The text is pasted after BEFORE in the trigger, so "UPDATE ON SVSymbole" blocks the
        // store itself, while "INSERT ON Aenderungsprotokoll" lets the symbol's statement through
        // and blocks its log row.
        const char* failingWrite;  // a trigger's event and table; nullptr: nothing fails
        std::vector<std::string> contained;
        std::size_t exactly;  // 0: any number
    };
    const Case cases[] = {
        {"added", Act::Add, nullptr, {"Anna | SV-Symbol | angelegt | Text |  | Bau"}, 0},
        {"renamed", Act::Rename, nullptr, {"Anna | SV-Symbol | geändert | Text | Alt | Bau"}, 1},
        {"deleted", Act::Delete, nullptr, {"Anna | SV-Symbol | gelöscht | Text | Alt | "}, 1},
        {"added, its row refused", Act::Add, "INSERT ON SVSymbole", {}, 0},
        {"added, the log refused", Act::Add, "INSERT ON Aenderungsprotokoll", {}, 0},
        {"renamed, its row refused", Act::Rename, "UPDATE ON SVSymbole", {}, 0},
        {"renamed, the log refused", Act::Rename, "INSERT ON Aenderungsprotokoll", {}, 0},
        {"deleted, the log refused", Act::Delete, "INSERT ON Aenderungsprotokoll", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Db.GetDatabase().execute("DELETE FROM SVSymbole");
        ASSERT_TRUE(g_SVSymboleRs.DoRequery(true));
        // Every case starts from one symbol "Alt", stored before the trigger exists. Its own log
        // rows fall into the snapshot below and do not count as the case's.
        const long id = AddThroughDialog("Alt");
        ASSERT_GT(id, 0);
        const std::vector<std::string> before = logRows();
        const std::vector<StoredSymbol> symbolsBefore = StoredSymbols();
        if (c.failingWrite != nullptr) {
            g_Db.GetDatabase().execute(std::string("CREATE TEMP TRIGGER Fehler BEFORE ") + c.failingWrite +
                                       " BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        }
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            CSVSymbole dialog(g_SVSymboleRs, g_Calc);
            if (c.act == Act::Add) {
                dialog.SymbolBox().setEditText("Bau");
                dialog.OkButton().click();
            } else {
                Select(dialog, id);
                if (c.act == Act::Rename) {
                    dialog.SymbolBox().setEditText("Bau");
                    dialog.OkButton().click();
                } else {
                    dialog.DeleteButton().click();
                }
            }
            // A failure is told once: the error box, whose details the clerk is asked about.
            EXPECT_EQ(boxes.texts().size(), c.failingWrite != nullptr ? 2u : 0u) << ::testing::PrintToString(boxes.texts());
            EXPECT_EQ(unexpectedBoxes, boxes.texts());
            unexpectedBoxes.clear();
        }
        // Dropped before the next round, which adds its "Alt" through the same tables and may
        // create a trigger of the same name.
        if (c.failingWrite != nullptr) g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
        const std::vector<std::string> all = logRows();
        // The log is not emptied between cases, so the rows past the earlier count are the ones
        // this action wrote. This needs ReadRows to return new rows at the end.
        const std::vector<std::string> written(all.begin() + static_cast<std::ptrdiff_t>(before.size()), all.end());
        if (c.failingWrite != nullptr) {
            EXPECT_EQ(written, std::vector<std::string>{});
            const std::vector<StoredSymbol> symbolsAfter = StoredSymbols();
            // A refused log row must take the symbol's change back with it: after a refused add
            // there is still one row, and after a refused rename or delete it still reads "Alt".
            ASSERT_EQ(symbolsAfter.size(), symbolsBefore.size());
            for (std::size_t i = 0; i < symbolsAfter.size(); ++i) EXPECT_EQ(symbolsAfter[i].text, symbolsBefore[i].text);
        }
        for (const std::string& row : c.contained) {
            EXPECT_NE(std::find(written.begin(), written.end(), row), written.end()) << row << ::testing::PrintToString(written);
        }
        // A rename touches only the name, so a second row would mean that an unchanged field was
        // logged.
        if (c.exactly != 0) {
            EXPECT_EQ(written.size(), c.exactly) << ::testing::PrintToString(written);
        }
    }
    // Checked once after all eight cases, so the log must still be whole after the five refused
    // writes as well.
    EXPECT_TRUE(change_log::Check(g_Db.GetDatabase(), std::nullopt).whole);
    change_log::SetCurrentUser("");
}
