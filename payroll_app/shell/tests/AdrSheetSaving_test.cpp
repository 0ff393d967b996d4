// Saving in the employee master-data sheet: another user's changes on the same client file,
// unsaved changes when the page leaves its employee, and SV numbers.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CDnPage.h"
#include "payroll_app/shell/SvNumber.h"
#include "payroll_app/shell/tests/AdrSheetTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "shared/db/CDb.h"
#include "shared/db/LoadedRow.h"

namespace {

using platform::dao::Value;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDYES;
using Strings = std::vector<std::string>;

const char kSaveChanges[] = "Sollen die Änderungen gespeichert werden?";

Value Text(const char* text) { return Value(std::string(text)); }

}  // namespace

class AdrSheetSavingTest : public AdrSheetTest {
protected:
    // A column of the employee's row as the file holds it.
    Value Column(const char* column, long id) {
        platform::dao::Statement read =
            g_Db.GetDatabase().prepare(std::string("SELECT ") + column + " FROM Adressen WHERE Id = ?");
        read.bind(1, Value(static_cast<std::int64_t>(id)));
        return read.step() ? read.columnValue(0) : Value(std::string("<no row>"));
    }

    // Another user, on a connection of his own to the client file, changes the employee's row
    // and commits it.
    void ChangeAsOtherUser(long id, const std::function<void(CAdrRs&)>& change) {
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        {
            CAdrRs rs(other);
            ASSERT_TRUE(rs.OpenTable());
            ASSERT_TRUE(rs.FindById(id, true));
            change(rs);
            ASSERT_TRUE(rs.UpdateRecord(true));
        }
        EXPECT_TRUE(other.Close(true));
    }

    static QLineEdit* Field(QWidget& page, const char* name) { return Control<QLineEdit>(page, name); }
};

TEST_F(AdrSheetSavingTest, ASaveWritesOnlyTheChangedColumnsAndNeverOverwritesAnotherUsersChange) {
    using Edit = std::function<void(CAdrSheet&)>;
    const auto type = [](bool payrollPage, const char* field, const char* text) -> Edit {
        return [=](CAdrSheet& sheet) {
            QWidget& page = payrollPage ? static_cast<QWidget&>(*sheet.DnPage()) : *sheet.AdrPage();
            Type(*Field(page, field), QString::fromUtf8(text));
        };
    };
    const auto both = [](Edit first, Edit second) -> Edit {
        return [=](CAdrSheet& sheet) {
            first(sheet);
            second(sheet);
        };
    };
    struct Case {
        const char* name;
        const char* setup;                    // SQL on the row before the sheet opens, or nullptr
        std::function<void(CAdrRs&)> other;  // saved by the other user after the choice, or empty
        Edit edit;                            // typed by this user after that
        bool conflict;
        std::vector<std::pair<const char*, Value>> onFile;
    };
    const Case cases[] = {
        {"Strasse", nullptr, [](CAdrRs& r) { r.Strasse = "Hauptplatz 1"; }, type(false, "telefonEdit", "0664 123"),
         false, {{"Strasse", Text("Hauptplatz 1")}, {"Telefon1", Text("0664 123")}, {"Austritt", Text("01.04.2010")}}},
        {"Bezug", nullptr, [](CAdrRs& r) { r.Bezug = 3500; }, type(false, "ortEdit", "Graz"), false,
         {{"Bezug", Value(3500.0)}, {"Ort", Text("Graz")}}},
        {"Austritt", nullptr,
         [](CAdrRs& r) {
             r.Ausgetreten = 1;
             r.Austritt = "31.03.2018";
         },
         type(false, "telefonEdit", "0664 123"), false,
         {{"Ausgetreten", Value(std::int64_t{1})}, {"Austritt", Text("31.03.2018")}, {"Telefon1", Text("0664 123")}}},
        {"Gleich", nullptr, [](CAdrRs& r) { r.Strasse = "Hauptplatz 1"; }, type(false, "strasseEdit", "Hauptplatz 1"),
         false, {{"Strasse", Text("Hauptplatz 1")}}},
        {"Beide", nullptr, [](CAdrRs& r) { r.Strasse = "Hauptplatz 1"; },
         both(type(false, "strasseEdit", "Ringstraße 5"), type(false, "telefonEdit", "0664 123")), true,
         {{"Strasse", Text("Hauptplatz 1")}, {"Telefon1", Text("")}}},
        {"BeideLohn", nullptr, [](CAdrRs& r) { r.Bezug = 3500; }, type(true, "bezugEdit", "3200"), true,
         {{"Bezug", Value(3500.0)}}},
        // A row of an older format: the columns that format lacked are written with the change,
        // so that the next read does not take them for unset.
        {"Alt", "UPDATE Adressen SET Version = 11, Pendlerpauschale = 1 WHERE Id = ?", {},
         type(true, "kmEdit", "25"), false, {{"KilometerPendlereuro", Value(std::int64_t{25})}, {"Version", Value(std::int64_t{13})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const long id = AddEmployee(c.name);
        if (c.setup != nullptr) {
            platform::dao::Statement setup = g_Db.GetDatabase().prepare(c.setup);
            setup.bind(1, Value(static_cast<std::int64_t>(id)));
            setup.execute();
        }
        RunSheet([&](CAdrSheet& sheet) {
            CAdrPage& page = *sheet.AdrPage();
            ChooseInList(page, id);
            if (c.other) ChangeAsOtherUser(id, c.other);
            c.edit(sheet);
            ASSERT_TRUE(page.IsModified());
            EXPECT_EQ(sheet.PressApply(), !c.conflict);
            if (c.conflict) {
                EXPECT_EQ(messages.texts(),
                          Strings{std::string("Der Dienstnehmer ") + c.name +
                                  " wurde inzwischen von einem anderen Benutzer geändert.\n"
                                  "Ihre Änderungen wurden nicht gespeichert; die Daten werden neu geladen."});
                // The page shows the employee as he is on file now, with nothing to save.
                EXPECT_FALSE(page.IsNew());
                EXPECT_FALSE(page.IsModified());
                EXPECT_EQ(Field(page, "strasseEdit")->text().toStdString(), std::get<std::string>(Column("Strasse", id)));
                EXPECT_EQ(Field(page, "telefonEdit")->text(), QString());
                EXPECT_EQ(Field(*sheet.DnPage(), "bezugEdit")->text(),
                          std::get<double>(Column("Bezug", id)) == 3500 ? "3.500,00" : "3.000,00");
            } else {
                EXPECT_EQ(messages.texts(), Strings{});
                EXPECT_TRUE(page.IsNew());
            }
        });
        for (const auto& [column, value] : c.onFile) EXPECT_EQ(Column(column, id), value) << column;
    }
}

TEST_F(AdrSheetSavingTest, LeavingAnEmployeeWithUnsavedChangesAsksFirst) {
    enum class Leave { OtherEmployee, Neu, NeuFromMenu, Beenden };
    struct Case {
        const char* name;
        Leave leave;
        int answer;
        bool failingSave;
        bool saved;  // the typed telephone number is on file
        bool stays;  // the page keeps the employee with the change, ready to save
    };
    const Case cases[] = {
        {"Liste Ja", Leave::OtherEmployee, IDYES, false, true, false},
        {"Liste Nein", Leave::OtherEmployee, IDNO, false, false, false},
        {"Liste Abbrechen", Leave::OtherEmployee, IDCANCEL, false, false, true},
        {"Liste Ja misslungen", Leave::OtherEmployee, IDYES, true, false, true},
        {"Neu Ja", Leave::Neu, IDYES, false, true, false},
        {"Neu Nein", Leave::Neu, IDNO, false, false, false},
        {"Neu Abbrechen", Leave::Neu, IDCANCEL, false, false, true},
        {"Menü Neu Abbrechen", Leave::NeuFromMenu, IDCANCEL, false, false, true},
        {"Beenden Ja", Leave::Beenden, IDYES, false, true, false},
        {"Beenden Nein", Leave::Beenden, IDNO, false, false, false},
        {"Beenden Abbrechen", Leave::Beenden, IDCANCEL, false, false, true},
        {"Beenden Ja misslungen", Leave::Beenden, IDYES, true, false, true},
    };
    const long huber = AddEmployee("Huber");
    const long bauer = AddEmployee("Bauer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Db.GetDatabase().execute("UPDATE Adressen SET Telefon1 = ''");
        if (c.failingSave) {
            g_Db.GetDatabase().execute(
                "CREATE TEMP TRIGGER Fehler BEFORE UPDATE ON Adressen BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        }
        messages.clear();
        messages.queueAnswer(c.answer);
        bool closed = false;
        RunSheet([&](CAdrSheet& sheet) {
            CAdrPage& page = *sheet.AdrPage();
            ChooseInList(page, huber);
            Type(*Field(page, "telefonEdit"), "0664 123");
            switch (c.leave) {
            case Leave::OtherEmployee: ChooseInList(page, bauer); break;
            case Leave::Neu: Control<QPushButton>(page, "newButton")->click(); break;
            case Leave::NeuFromMenu: {
                std::unique_ptr<QMenu> menu(page.BuildContextMenu(&sheet));
                menu->actions().front()->trigger();
                break;
            }
            case Leave::Beenden: sheet.GetButton(QDialogButtonBox::Cancel)->click(); break;
            }
            ASSERT_FALSE(messages.texts().empty());
            EXPECT_EQ(messages.texts().front(), kSaveChanges);
            EXPECT_EQ(messages.shown().front().style, platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION);
            EXPECT_EQ(messages.texts().size(), c.failingSave ? 2u : 1u);  // and the database error
            closed = !sheet.isVisible();
            if (c.stays) {
                EXPECT_FALSE(closed);
                EXPECT_FALSE(page.IsNew());
                EXPECT_EQ(Field(page, "name1Edit")->text(), QStringLiteral("Huber"));
                EXPECT_EQ(Field(page, "telefonEdit")->text(), QStringLiteral("0664 123"));
                EXPECT_TRUE(page.IsModified());
            } else if (c.leave == Leave::OtherEmployee) {
                EXPECT_EQ(Field(page, "name1Edit")->text(), QStringLiteral("Bauer"));
                EXPECT_FALSE(page.IsModified());
            } else if (c.leave != Leave::Beenden) {
                EXPECT_TRUE(page.IsNew());
                EXPECT_EQ(Field(page, "name1Edit")->text(), QString());
            }
        });
        if (c.failingSave) g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
        EXPECT_EQ(closed, c.leave == Leave::Beenden && !c.stays);
        EXPECT_EQ(Column("Telefon1", huber), Text(c.saved ? "0664 123" : ""));
        EXPECT_EQ(Column("Telefon1", bauer), Text(""));
    }

    // Without changes nothing is asked.
    messages.clear();
    RunSheet([&](CAdrSheet& sheet) {
        ChooseInList(*sheet.AdrPage(), huber);
        ChooseInList(*sheet.AdrPage(), bauer);
        Control<QPushButton>(*sheet.AdrPage(), "newButton")->click();
        sheet.GetButton(QDialogButtonBox::Cancel)->click();
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_EQ(messages.texts(), Strings{});
}

TEST_F(AdrSheetSavingTest, AnInvalidSvNumberIsSavedOnlyWhenTheClerkInsists) {
    struct Case {
        const char* field;
        const char* number;
        bool valid;
    };
    const Case cases[] = {
        {"svNummerEdit", "1237010180", true},
        {"svNummerEdit", "", true},
        {"svNummerEdit", "1239150385", false},   // wrong check digit
        {"svNummerEdit", "12AB", false},
        {"svNummerEdit", "1237 010180", false},  // the report takes the ten digits as they stand
        {"svNummerEdit", "12370101800", false},
        {"svNummerEdit", "1000010180", false},   // a serial number whose sum leaves 10 is never issued
        {"svNummer2Edit", "1234150380", true},
        {"svNummer2Edit", "9876010170", false},
    };
    const long id = AddEmployee("Huber");
    for (const Case& c : cases) {
        for (const int answer : {IDNO, IDYES}) {
            if (c.valid && answer == IDNO) continue;
            SCOPED_TRACE(std::string(c.field) + " " + c.number + (answer == IDYES ? " Ja" : " Nein"));
            g_Db.GetDatabase().execute("UPDATE Adressen SET Svnummer = '', Svnummer2 = '', Telefon1 = ''");
            messages.clear();
            messages.queueAnswer(answer);
            RunSheet([&](CAdrSheet& sheet) {
                // The sheet as the clerk's active window, where the focus can be seen.
                sheet.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
                ChooseInList(*sheet.AdrPage(), id);
                QLineEdit* field = Field(*sheet.DnPage(), c.field);
                Type(*field, QString::fromLatin1(c.number));
                Type(*Field(*sheet.AdrPage(), "telefonEdit"), "0664 123");
                const bool saved = sheet.PressApply();
                const bool asked = !c.valid;
                EXPECT_EQ(saved, !asked || answer == IDYES);
                EXPECT_EQ(messages.texts(),
                          asked ? Strings{std::string("Die SV-Nummer ") + c.number + " ist ungültig.\nTrotzdem speichern?"}
                                : Strings{});
                if (asked && !messages.shown().empty()) {
                    EXPECT_EQ(messages.shown().front().style, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
                }
                if (!saved) {
                    // Back at the number, with the change still to save.
                    EXPECT_EQ(sheet.GetActivePage(), sheet.DnPage());
                    EXPECT_EQ(QApplication::focusWidget(), field);
                    EXPECT_EQ(field->text(), QString::fromLatin1(c.number));
                    EXPECT_TRUE(sheet.AdrPage()->IsModified());
                }
            });
            const bool stored = c.valid || answer == IDYES;
            const std::string column = c.field == std::string("svNummerEdit") ? "Svnummer" : "Svnummer2";
            EXPECT_EQ(Column(column.c_str(), id), Text(stored ? c.number : ""));
            EXPECT_EQ(Column("Telefon1", id), Text(stored ? "0664 123" : ""));
        }
    }
}

// Another user deletes the employee on the page: saving names him and lets the clerk store what he
// typed as a new employee, or drop it and go on with a new one; "Beenden" gets out either way.
TEST_F(AdrSheetSavingTest, SavingAnEmployeeAnotherUserDeletedSaysSoAndGoesOn) {
    const std::string deleted = "Der Dienstnehmer Huber wurde inzwischen von einem anderen Benutzer gelöscht.\n"
                                "Sollen Ihre Daten als neuer Dienstnehmer gespeichert werden?";
    struct Case {
        const char* name;
        int answer;
        bool viaBeenden;
    };
    for (const Case c : {Case{"Übernehmen, Nein", IDNO, false}, Case{"Übernehmen, Ja", IDYES, false},
                         Case{"Beenden, Ja, Nein", IDNO, true}, Case{"Beenden, Ja, Ja", IDYES, true}}) {
        SCOPED_TRACE(c.name);
        const long id = AddEmployee("Huber");
        messages.clear();
        bool closed = false;
        RunSheet([&](CAdrSheet& sheet) {
            ChooseInList(*sheet.AdrPage(), id);
            CDb other;
            other.SetPassword(kDbPassword);
            ASSERT_TRUE(other.Open(ClientDatabase()));
            other.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(id));
            EXPECT_TRUE(other.Close(true));
            Type(*Field(*sheet.AdrPage(), "telefonEdit"), "0664 123");
            if (c.viaBeenden) {
                messages.queueAnswer(IDYES);  // save the changes
                messages.queueAnswer(c.answer);
                sheet.GetButton(QDialogButtonBox::Cancel)->click();
                closed = !sheet.isVisible();
            } else {
                messages.queueAnswer(c.answer);
                EXPECT_TRUE(sheet.PressApply());
                EXPECT_TRUE(sheet.AdrPage()->IsNew());
                EXPECT_FALSE(sheet.AdrPage()->IsModified());
            }
        });
        ASSERT_FALSE(messages.texts().empty());
        EXPECT_EQ(messages.texts().back(), deleted);
        if (c.viaBeenden) {
            EXPECT_TRUE(closed);
        }
        EXPECT_EQ(CountRows("Adressen", -1), c.answer == IDYES ? 1 : 0);
        platform::dao::Statement row =
            g_Db.GetDatabase().prepare("SELECT Suchname, Telefon1 FROM Adressen WHERE Suchname = 'Huber'");
        if (c.answer == IDYES) {
            ASSERT_TRUE(row.step());
            EXPECT_EQ(row.columnText(1), "0664 123");
        } else {
            EXPECT_FALSE(row.step());
        }
        g_Db.GetDatabase().execute("DELETE FROM Adressen");
        g_AdrRs.DoRequery(false);
    }
}

// A symbol the box cannot show as it is survives a save of anything else: the old marginal code
// 30 is shown as its successor 10, and a symbol whose row is gone leaves the box empty.
TEST_F(AdrSheetSavingTest, ASaveKeepsASymbolTheBoxCannotShow) {
    struct Case {
        int stored;
        int shown;  // -1: no entry chosen
    };
    for (const Case c : {Case{30, 10}, Case{77, -1}, Case{10, 10}}) {
        SCOPED_TRACE(c.stored);
        const long id = AddEmployee("Symbol " + std::to_string(c.stored), [&](CAdrRs& rs) { rs.Svsymbol = c.stored; });
        messages.clear();
        RunSheet([&](CAdrSheet& sheet) {
            ChooseInList(*sheet.AdrPage(), id);
            auto* box = Control<QComboBox>(*sheet.DnPage(), "svSymbolBox");
            EXPECT_EQ(box->currentIndex() < 0 ? -1 : box->currentData().toInt(), c.shown);
            EXPECT_FALSE(sheet.AdrPage()->IsModified()) << "showing is no change";
            Type(*Field(*sheet.AdrPage(), "telefonEdit"), "0664 123");
            EXPECT_TRUE(sheet.PressApply());
        });
        EXPECT_EQ(messages.texts(), Strings{});
        EXPECT_EQ(Column("Telefon1", id), Text("0664 123"));
        EXPECT_EQ(Column("Svsymbol", id), Value(static_cast<std::int64_t>(c.stored)));
    }
}

// The SV box is filled anew before it shows an employee: a client symbol another user created
// while the sheet was open is listed and chosen, and a save of anything else keeps it. Once
// another user deleted it, the box shows no entry and a save still keeps the employee's code.
TEST_F(AdrSheetSavingTest, TheSvBoxListsTheClientSymbolsAsTheFileHoldsThemWhenItShowsAnEmployee) {
    const long huber = AddEmployee("Huber");
    const long eigner = AddEmployee("Eigner");
    int code = 0;
    messages.clear();
    RunSheet([&](CAdrSheet& sheet) {
        ChooseInList(*sheet.AdrPage(), huber);
        code = AddSvSymbolAsOtherUser("Eigen", 10, 20);
        ASSERT_GT(code, 1000);
        ChangeAsOtherUser(eigner, [code](CAdrRs& rs) { rs.Svsymbol = code; });
        ChooseInList(*sheet.AdrPage(), eigner);
        auto* box = Control<QComboBox>(*sheet.DnPage(), "svSymbolBox");
        EXPECT_EQ(box->currentIndex() < 0 ? -1 : box->currentData().toInt(), code);
        EXPECT_FALSE(sheet.AdrPage()->IsModified()) << "showing is no change";
        Type(*Field(*sheet.AdrPage(), "telefonEdit"), "0664 123");
        EXPECT_TRUE(sheet.PressApply());
    });
    EXPECT_EQ(Column("Telefon1", eigner), Text("0664 123"));
    EXPECT_EQ(Column("Svsymbol", eigner), Value(static_cast<std::int64_t>(code)));

    ASSERT_TRUE(DeleteSvSymbolAsOtherUser(code));
    RunSheet([&](CAdrSheet& sheet) {
        ChooseInList(*sheet.AdrPage(), eigner);
        auto* box = Control<QComboBox>(*sheet.DnPage(), "svSymbolBox");
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_EQ(box->findData(code), -1);
        Type(*Field(*sheet.AdrPage(), "telefonEdit"), "0664 456");
        EXPECT_TRUE(sheet.PressApply());
    });
    EXPECT_EQ(Column("Telefon1", eigner), Text("0664 456"));
    EXPECT_EQ(Column("Svsymbol", eigner), Value(static_cast<std::int64_t>(code)));
    EXPECT_EQ(messages.texts(), Strings{});
}

TEST(SvNumber, TenDigitsWithTheCheckDigitOfTheOtherNine) {
    const std::pair<const char*, bool> numbers[] = {
        {"1237010180", true}, {"3456030375", true}, {"1991020399", true}, {"1234150380", true},
        {"1234010180", false}, {"1238010180", false}, {"1000010180", false}, {"3968280689", false},
        {"123701018", false}, {"12370101800", false}, {"1237-10180", false}, {"", false},
    };
    for (const auto& [number, valid] : numbers) EXPECT_EQ(IsValidSvNummer(number), valid) << number;
}

// "Löschen" on an employee another user changed or deleted while the sheet showed him, answered in
// real message boxes: nothing of his goes without the clerk's choice, and every box names him.
TEST_F(AdrSheetSavingTest, DeletingAnEmployeeAnotherUserChangedOrDeletedWaitsForTheClerk) {
    const std::string question =
        "Soll der Dienstnehmer gelöscht und alle seine Abrechnungsdaten (auch die der Vorjahre) gelöscht werden?";
    const std::string what = "Der Dienstnehmer Huber";
    const std::string changed = ChangedMeanwhileText(what, RowAction::Delete);
    const std::string gone = DeletedMeanwhileText(what);
    enum class Other { Nobody, Changes, Deletes };
    struct Case {
        const char* name;
        Other other;
        const char* answer;  // the button of the second box, or nullptr
        bool onFile;         // the employee afterwards
        bool pageOnHim;      // the page still shows him, with the other user's telephone
        Strings texts;
    };
    const Case cases[] = {
        {"nobody else", Other::Nobody, nullptr, false, false, {question}},
        {"changed, Nein", Other::Changes, "&Nein", true, true, {question, changed}},
        {"changed, Enter", Other::Changes, nullptr, true, true, {question, changed}},
        {"changed, Ja", Other::Changes, "&Ja", false, false, {question, changed}},
        {"deleted", Other::Deletes, nullptr, false, false, {question, gone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = AddEmployee("Huber");
        platform::ui::testing::AnsweredMessageBoxes boxes;
        RunSheet([&](CAdrSheet& sheet) {
            CAdrPage& page = *sheet.AdrPage();
            ChooseInList(page, id);
            if (c.other == Other::Changes) ChangeAsOtherUser(id, [](CAdrRs& rs) { rs.Telefon1 = "01 999"; });
            if (c.other == Other::Deletes) {
                CDb other;
                other.SetPassword(kDbPassword);
                ASSERT_TRUE(other.Open(ClientDatabase()));
                other.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(id));
                EXPECT_TRUE(other.Close(true));
            }
            boxes.queueAnswer("&Ja");  // delete him
            if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
            Control<QPushButton>(page, "deleteButton")->click();
            EXPECT_EQ(page.IsNew(), !c.pageOnHim);
            if (c.pageOnHim) {
                EXPECT_EQ(Field(page, "telefonEdit")->text(), "01 999");
            }
        });
        EXPECT_EQ(boxes.texts(), c.texts);
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        EXPECT_EQ(CountRows("Adressen", -1), c.onFile ? 1 : 0);
        if (c.onFile) {
            EXPECT_EQ(Column("Telefon1", id), Text("01 999"));
        }
        g_Db.GetDatabase().execute("DELETE FROM Adressen");
        g_AdrRs.DoRequery(false);
    }
}

// A client SV symbol the clerk chose for an employee, deleted by another user before the save:
// the save is refused with a message naming the employee and the symbol, and nothing is stored.
TEST_F(AdrSheetSavingTest, ASymbolAnotherUserDeletedIsNotStoredForAnEmployee) {
    const int code = AddSvSymbolAsOtherUser("Eigen", 10, 20);
    ASSERT_GT(code, 1000);
    const long id = AddEmployee("Huber");
    const Value before = Column("Svsymbol", id);
    platform::ui::testing::AnsweredMessageBoxes boxes;
    RunSheet([&](CAdrSheet& sheet) {
        ChooseInList(*sheet.AdrPage(), id);
        sheet.SetActivePage(sheet.DnPage());
        auto* box = Control<QComboBox>(*sheet.DnPage(), "svSymbolBox");
        const int index = box->findData(code);
        ASSERT_GE(index, 0);
        ChooseIndex(*box, index);
        ASSERT_TRUE(DeleteSvSymbolAsOtherUser(code));
        EXPECT_FALSE(sheet.PressApply());
        EXPECT_EQ(box->findData(code), -1) << "the box without it";
        EXPECT_FALSE(sheet.AdrPage()->IsNew()) << "the page stays on him";
    });
    EXPECT_EQ(boxes.texts(), Strings{MissingUserSvSymbolText(code, "Huber") + "\nDie Stammdaten werden nicht gespeichert."});
    EXPECT_EQ(unexpectedBoxes, boxes.texts());
    unexpectedBoxes.clear();
    EXPECT_EQ(Column("Svsymbol", id), before);
}

// The clerk gives Huber a client symbol; another user deletes Huber, and while the clerk reads
// the question whether to store his data as a new employee, the other user deletes the symbol too.
// The clerk's Ja stores nothing under the deleted symbol: it is checked again in the store's own
// transaction.
TEST_F(AdrSheetSavingTest, ASymbolAnotherUserDeletesWhileTheClerkIsAskedIsNotStoredForAnEmployee) {
    const int code = AddSvSymbolAsOtherUser("Eigen", 10, 20);
    ASSERT_GT(code, 1000);
    const long id = AddEmployee("Huber");
    platform::ui::testing::AnsweredMessageBoxes boxes;
    boxes.queueAnswer("&Ja");
    const std::string question = "Der Dienstnehmer Huber wurde inzwischen von einem anderen Benutzer gelöscht.\n"
                                 "Sollen Ihre Daten als neuer Dienstnehmer gespeichert werden?";
    WhileBoxIsOpen meanwhile({QStringLiteral("als neuer Dienstnehmer")}, [&] { ASSERT_TRUE(DeleteSvSymbolAsOtherUser(code)); });
    RunSheet([&](CAdrSheet& sheet) {
        ChooseInList(*sheet.AdrPage(), id);
        sheet.SetActivePage(sheet.DnPage());
        auto* box = Control<QComboBox>(*sheet.DnPage(), "svSymbolBox");
        const int index = box->findData(code);
        ASSERT_GE(index, 0);
        ChooseIndex(*box, index);
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        other.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(id));
        EXPECT_TRUE(other.Close(true));
        EXPECT_FALSE(sheet.PressApply());
        EXPECT_EQ(box->findData(code), -1) << "the box without it";
    });
    EXPECT_TRUE(meanwhile.ran());
    EXPECT_EQ(boxes.texts(), (Strings{question, MissingUserSvSymbolText(code, "Huber") +
                                                    "\nDie Stammdaten werden nicht gespeichert."}));
    EXPECT_EQ(unexpectedBoxes, boxes.texts());
    unexpectedBoxes.clear();
    EXPECT_EQ(CountRows("Adressen"), 0) << "no employee under a symbol nobody has";
}
