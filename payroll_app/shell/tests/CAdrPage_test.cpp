/*
 * Drives the employee administration sheet through its real controls and compares what the page
 * shows, what its record image holds and what reaches the database. Each test hands RunSheet a
 * lambda that works on the open sheet; the result of RunSheet tells whether employees were saved
 * or deleted. Rows are prepared before the sheet opens and read back with SQL after it closes.
 * Message boxes are recorded by the fixture, and answers must be queued before the action that
 * asks. The tests cover required fields, dates, the interruption, postcodes, leaving the page,
 * deletion with and without closed months, and a failed update.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CDnPage.h"
#include "payroll_app/shell/tests/AdrSheetTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/ui/Help.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/ui/CCurrencyEdit.h"

namespace {

using platform::ui::IDNO;
using platform::ui::IDYES;

// Half a cent: two amounts within this tolerance agree to the cent despite floating-point
// rounding.
constexpr double kCent = 0.005;

QPushButton* Ok(CAdrSheet& sheet) { return sheet.GetButton(QDialogButtonBox::Ok); }
// The sheet's Apply button is the one labelled Speichern, so it is fetched by its standard role
// and not by its text.
QPushButton* Speichern(CAdrSheet& sheet) { return sheet.GetButton(QDialogButtonBox::Apply); }

// The sheet's buttons as a user sees them: both enabled or both disabled.
::testing::AssertionResult CanSave(CAdrSheet& sheet) {
    const bool ok = Ok(sheet)->isEnabled();
    const bool apply = Speichern(sheet)->isEnabled();
    if (ok != apply) return ::testing::AssertionFailure() << "OK " << ok << " but Speichern " << apply;
    return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "saving is disabled";
}

// Reads one column of one row as text. Table and column names are joined into the SQL because a
// parameter can stand only for a value; the id is bound. A missing row gives "<no row>", which
// keeps it apart from an empty column.
std::string Text(const char* table, const char* column, long id) {
    platform::dao::Statement read =
        g_Db.GetDatabase().prepare(std::string("SELECT ") + column + " FROM " + table + " WHERE Id = ?");
    read.bind(1, platform::dao::Value(static_cast<std::int64_t>(id)));
    return read.step() ? read.columnText(0) : "<no row>";
}

}  // namespace

TEST_F(AdrSheetTest, TheSheetOpensOnAFreshAddressPageWithItsButtonsRelabelled) {
    RunSheet([](CAdrSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Tarvenza - Dienstnehmerverwaltung"));
        EXPECT_EQ(sheet.GetActivePage(), sheet.AdrPage());
        EXPECT_TRUE(sheet.DnPage()->IsCreated());
        EXPECT_TRUE(sheet.IsChecking());
        EXPECT_EQ(Speichern(sheet)->text(), QStringLiteral("Speichern"));
        EXPECT_TRUE(Speichern(sheet)->isVisible());
        EXPECT_EQ(sheet.GetButton(QDialogButtonBox::Cancel)->text(), QStringLiteral("Beenden"));
        // The nation is already filled on a fresh page, so a new employee needs only name,
        // postcode and town typed in.
        EXPECT_EQ(Control<QLineEdit>(*sheet.AdrPage(), "nationEdit")->text(), QStringLiteral("A"));
        EXPECT_FALSE(CanSave(sheet));
        EXPECT_FALSE(Control<QPushButton>(*sheet.AdrPage(), "deleteButton")->isEnabled());
        EXPECT_EQ(Control<QRadioButton>(*sheet.AdrPage(), "name2Radio")->toolTip(),
                  QStringLiteral("Wenn aktiv, Name - 2 wird im Programm angezeigt"));

        // The unique_ptr deletes the menu at the end of the lambda, while the sheet still exists.
        std::unique_ptr<QMenu> menu(sheet.AdrPage()->BuildContextMenu(&sheet));
        QStringList items;
        for (QAction* action : menu->actions()) {
            // Marking disabled entries in their text lets a single list comparison check wording,
            // order and enabled state together.
            items << action->text() + (action->isEnabled() ? "" : " (grau)");
        }
        EXPECT_EQ(items, QStringList({"Neu", "Speichern (grau)", "Löschen... (grau)"}));

        // The recorder must exist before F1 is pressed. Comparing the whole list also proves that
        // the key asked for help exactly once.
        platform::ui::HelpRecorder help;
        QTest::keyClick(Control<QLineEdit>(*sheet.AdrPage(), "ortEdit"), Qt::Key_F1);
        EXPECT_EQ(help.topicIds(), std::vector<int>{170});
    });
}

TEST_F(AdrSheetTest, ANewEmployeeNeedsNameNationPlzAndOrtAndTheChosenNameMustBeFilled) {
    struct Case {
        const char* missing;
    };
    // Each round leaves out one required field and opens its own sheet, so no input carries over
    // from the round before.
    for (const Case& c : {Case{"name1Edit"}, Case{"plzEdit"}, Case{"ortEdit"}, Case{"nationEdit"}}) {
        SCOPED_TRACE(c.missing);
        RunSheet([&c](CAdrSheet& sheet) {
            CAdrPage& page = *sheet.AdrPage();
            const std::pair<const char*, QString> fields[] = {
                {"name1Edit", "Gruber"}, {"plzEdit", "4020"}, {"ortEdit", "Linz"}, {"nationEdit", "A"}};
            // The missing field is typed as empty, not skipped: the nation starts as "A" and would
            // otherwise still be filled.
            for (const auto& [name, value] : fields) Type(*Control<QLineEdit>(page, name), name == std::string(c.missing) ? QString() : value);
            EXPECT_FALSE(CanSave(sheet));
            // Only the field left out is filled now, so the change from blocked to savable is due
            // to that field alone.
            for (const auto& [name, value] : fields) {
                if (name == std::string(c.missing)) Type(*Control<QLineEdit>(page, name), value);
            }
            EXPECT_TRUE(CanSave(sheet));

            // The program shows the checked name: an empty second name is no name.
            (Control<QRadioButton>(page, "name2Radio"))->click();
            // Suchname follows the chosen radio button, so it becomes empty although the first
            // name still holds "Gruber". That alone blocks saving until the second name is typed.
            EXPECT_TRUE(page.Image().Suchname.empty());
            EXPECT_FALSE(CanSave(sheet));
            Type(*Control<QLineEdit>(page, "name2Edit"), "Gruber-Lang");
            EXPECT_EQ(page.Image().Suchname, "Gruber-Lang");
            EXPECT_EQ(page.Image().Suchfeld, 2);
            EXPECT_TRUE(CanSave(sheet));
        });
    }
}

TEST_F(AdrSheetTest, SavingWritesOneRowWithBothPagesColumnsAndStartsAFreshEmployee) {
    const bool changed = RunSheet([](CAdrSheet& sheet) {
        CAdrPage& page = *sheet.AdrPage();
        Type(*Control<QLineEdit>(page, "name1Edit"), "Gruber");
        Type(*Control<QLineEdit>(page, "plzEdit"), "4020");
        Type(*Control<QLineEdit>(page, "ortEdit"), "Linz");
        Type(*Control<QLineEdit>(*sheet.DnPage(), "svNummerEdit"), "1237010180");
        // Apply saves and keeps the sheet open with an empty new employee. The cleared page is
        // incomplete again, so the buttons are disabled and the same person cannot be saved twice
        // by a second press.
        ASSERT_TRUE(sheet.PressApply());
        EXPECT_TRUE(page.IsNew());
        EXPECT_TRUE(Control<QLineEdit>(page, "name1Edit")->text().isEmpty());
        EXPECT_FALSE(CanSave(sheet));
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(CountRows("Adressen"), 1);
    // Svnummer was typed on the payroll page and Nation was never typed, so this one row proves
    // that both pages and the default value are written together.
    platform::dao::Statement row = g_Db.GetDatabase().prepare("SELECT Suchname, Ort, Svnummer, Nation FROM Adressen");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnText(0), "Gruber");
    EXPECT_EQ(row.columnText(1), "Linz");
    EXPECT_EQ(row.columnText(2), "1237010180");
    EXPECT_EQ(row.columnText(3), "A");

    // OK saves as well and closes the sheet.
    EXPECT_TRUE(RunSheet([](CAdrSheet& sheet) {
        CAdrPage& page = *sheet.AdrPage();
        Type(*Control<QLineEdit>(page, "name1Edit"), "Berger");
        Type(*Control<QLineEdit>(page, "plzEdit"), "5020");
        Type(*Control<QLineEdit>(page, "ortEdit"), "Salzburg");
        Ok(sheet)->click();
        EXPECT_FALSE(sheet.isVisible());
    }));
    // One row from each of the two runs: Gruber saved with Speichern, Berger with OK.
    EXPECT_EQ(CountRows("Adressen"), 2);
    EXPECT_TRUE(messages.texts().empty());
}

// The calendar date fields of both pages: a date typed after one click replaces the whole date;
// an impossible one is refused with a message and the field keeps its date.
TEST_F(AdrSheetTest, TheDateFieldsTakeAWholeTypedDateOrRefuseIt) {
    const long id = AddEmployee("Berger");
    struct Field {
        const char* name;
        bool payrollPage;
        const char* enabledBy;  // the check box that enables the field, or nullptr
    };
    // The entry date needs no check box; the other three fields accept input only while their box
    // is checked.
    const Field fields[] = {{"entryDate", false, nullptr},
                            {"exitDate", false, "exitCheck"},
                            {"interruptionDate", false, "interruptionCheck"},
                            {"mvAbDate", true, "bvKasseCheck"}};
    struct Typed {
        const char* text;
        QDate taken;  // invalid: refused
    };
    // An empty QDate is invalid and marks a refused text. Day 31 in February and month 13 are
    // refused, while "3.10.2018" is taken as 3 October without a leading zero. The texts run in
    // this order in the same field, so the refused ones must leave 01.01.2018 standing.
    const Typed typed[] = {{"01.01.2018", {2018, 1, 1}}, {"31.02.2018", {}}, {"00.13.2018", {}}, {"3.10.2018", {2018, 10, 3}}};
    RunSheet([&](CAdrSheet& sheet) {
        sheet.activateWindow();
        // A widget has keyboard focus only in an active window, and the focus check and the typing
        // below depend on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        ChooseInList(*sheet.AdrPage(), id);
        for (const Field& field : fields) {
            SCOPED_TRACE(field.name);
            // The cast gives both branches a common type, since pointers to the two page classes
            // do not convert to each other.
            QWidget* page = field.payrollPage ? static_cast<QWidget*>(sheet.DnPage()) : sheet.AdrPage();
            ASSERT_TRUE(field.payrollPage ? sheet.SetActivePage(sheet.DnPage()) : sheet.SetActivePage(sheet.AdrPage()));
            // The box is clicked only when it is off; a click on a checked box would disable the
            // field.
            if (field.enabledBy && !Control<QCheckBox>(*page, field.enabledBy)->isChecked()) {
                Control<QCheckBox>(*page, field.enabledBy)->click();
            }
            auto* date = Control<QDateEdit>(*page, field.name);
            ASSERT_NE(date, nullptr);
            ASSERT_TRUE(date->isEnabled());
            for (const Typed& t : typed) {
                SCOPED_TRACE(t.text);
                // Messages are cleared for each text, so the comparison below sees only what this
                // one entry caused.
                messages.clear();
                const QDate before = date->date();
                // The click lands on the inner line edit near its left edge, as a user would start
                // typing at the day. No text is selected by hand, so replacing the whole date is
                // the work of the field itself.
                QTest::mouseClick(date->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(8, date->height() / 2));
                ASSERT_TRUE(date->hasFocus());
                QTest::keyClicks(date, t.text);
                // Tab leaves the field and thereby ends the input; the result is checked only
                // after that.
                QTest::keyClick(date, Qt::Key_Tab);
                EXPECT_EQ(DateText(date->date()), DateText(t.taken.isValid() ? t.taken : before));
                // An accepted date must give no message at all, and a refused one exactly one,
                // quoting the text as it was typed.
                EXPECT_EQ(messages.texts(), t.taken.isValid() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{"\"" + std::string(t.text) +
                                                                                          "\" ist kein gültiges Datum."});
            }
        }
    });
}

TEST_F(AdrSheetTest, ExitIsNeverBeforeEntryAndAnEmployeeWhoHasNotLeftKeepsTheEntryAsExit) {
    // The lambda empties the exit date in the prepared record, giving an employee with an entry
    // date but no stored exit.
    const long staying = AddEmployee("Bleibt", [](CAdrRs& rs) { rs.Austritt = ""; });
    RunSheet([this, staying](CAdrSheet& sheet) {
        CAdrPage& page = *sheet.AdrPage();
        // A new employee whose exit date lies before the entry.
        Type(*Control<QLineEdit>(page, "name1Edit"), "Frueh");
        Type(*Control<QLineEdit>(page, "plzEdit"), "1010");
        Type(*Control<QLineEdit>(page, "ortEdit"), "Wien");
        Control<QDateEdit>(page, "entryDate")->setDate(QDate(2018, 3, 1));
        (Control<QCheckBox>(page, "exitCheck"))->click();
        EXPECT_TRUE(Control<QDateEdit>(page, "exitDate")->isEnabled());
        // The exit, 1 February, is set before the entry, 1 March. The image then holds 01.03.2018,
        // so the exit is raised to the entry date before anything is saved.
        Control<QDateEdit>(page, "exitDate")->setDate(QDate(2018, 2, 1));
        EXPECT_EQ(page.Image().Austritt, "01.03.2018");
        ASSERT_TRUE(sheet.PressApply());

        ChooseInList(page, staying);
        // With no exit stored, the disabled field shows the entry date, 01.04.2010, and the image
        // carries it too.
        EXPECT_EQ(Control<QDateEdit>(page, "exitDate")->date(), QDate(2010, 4, 1));
        EXPECT_FALSE(Control<QDateEdit>(page, "exitDate")->isEnabled());
        EXPECT_EQ(page.Image().Austritt, "01.04.2010");
        EXPECT_FALSE(CanSave(sheet));  // choosing is no change
        // Changing the phone number makes the record savable. The save then also writes the entry
        // date into the exit column that was empty before.
        Type(*Control<QLineEdit>(page, "telefonEdit"), "0732 123");
        ASSERT_TRUE(sheet.PressApply());
    });
    platform::dao::Statement early = g_Db.GetDatabase().prepare("SELECT Eintritt, Austritt, Ausgetreten FROM Adressen WHERE Suchname = 'Frueh'");
    ASSERT_TRUE(early.step());
    EXPECT_EQ(early.columnText(0), "01.03.2018");
    EXPECT_EQ(early.columnText(1), "01.03.2018");
    // The exit flag stays set: only the date was corrected, the employee still counts as having
    // left.
    EXPECT_EQ(early.columnInt64(2), 1);
    EXPECT_EQ(Text("Adressen", "Austritt", staying), "01.04.2010");
    EXPECT_EQ(Text("Adressen", "Telefon1", staying), "0732 123");
}

TEST_F(AdrSheetTest, TheInterruptionReasonDecidesTheMonthlyBasis) {
    // Starts from a stored interruption with reason 0 and an amount, the combination in which the
    // basis can be edited.
    const long id = AddEmployee("Unterbrochen", [](CAdrRs& rs) {
        rs.Unterbrechung = 1;
        rs.Unterbrechungdatum = "01.02.2018";
        rs.Unterbrechnungsgrund = 0;
        rs.Unterbrechungsmvbemessung = 1234.56;
    });
    RunSheet([id](CAdrSheet& sheet) {
        CAdrPage& page = *sheet.AdrPage();
        ChooseInList(page, id);
        auto* reason = Control<QComboBox>(page, "reasonBox");
        auto* basis = Control<CCurrencyEdit>(page, "basisEdit");
        EXPECT_EQ(reason->currentText(), QStringLiteral("Mutterschutz"));
        EXPECT_TRUE(basis->isEnabled());
        EXPECT_NEAR(basis->value(), 1234.56, kCent);

        // Entries are looked up by their stored reason number, not by position, so the order of
        // the list does not matter. Reason 1 disables the basis and sets it to zero, on the page
        // and in the image.
        ChooseIndex(*reason, reason->findData(1));
        EXPECT_EQ(reason->currentText(), QStringLiteral("Präsenzdienst"));
        EXPECT_FALSE(basis->isEnabled());
        EXPECT_NEAR(basis->value(), 0, kCent);
        EXPECT_NEAR(page.Image().Unterbrechungsmvbemessung, 0, kCent);

        ChooseIndex(*reason, reason->findData(0));
        EXPECT_TRUE(basis->isEnabled());

        (Control<QCheckBox>(page, "interruptionCheck"))->click();
        // Switching the interruption off clears what depends on it: no reason is selected, which
        // the image stores as -1, and the basis returns to zero.
        EXPECT_EQ(reason->currentIndex(), -1);
        EXPECT_FALSE(reason->isEnabled());
        EXPECT_FALSE(basis->isEnabled());
        EXPECT_NEAR(basis->value(), 0, kCent);
        EXPECT_EQ(page.Image().Unterbrechnungsgrund, -1);
        EXPECT_EQ(page.Image().Unterbrechung, 0);
    });
}

TEST_F(AdrSheetTest, SavingRecordsANewPostcodeOnceEvenWithQuotesInIt) {
    // The table may already hold postcodes, so the test compares the growth and not the total.
    const int before = CountRows("Postleitzahlen");
    struct Case {
        const char* name;
        const char* nation;
        const char* plz;
        const char* ort;
    };
    // The second case has an apostrophe in nation, postcode and town; joined unescaped into SQL
    // text, any of them would end the string literal early.
    const Case cases[] = {{"Neu", "A", "9999", "Irgendwo"}, {"Quote", "D'", "12'34", "O'Dorf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same address is saved twice: the first round records the postcode, and the second
        // must find it and add nothing.
        for (int round = 0; round < 2; ++round) {
            RunSheet([&c](CAdrSheet& sheet) {
                CAdrPage& page = *sheet.AdrPage();
                Type(*Control<QLineEdit>(page, "name1Edit"), c.name);
                Type(*Control<QLineEdit>(page, "nationEdit"), c.nation);
                Type(*Control<QLineEdit>(page, "plzEdit"), c.plz);
                Type(*Control<QLineEdit>(page, "ortEdit"), c.ort);
                ASSERT_TRUE(sheet.PressApply());
            });
        }
        CPlzRs postcodes(g_Db);
        ASSERT_TRUE(postcodes.OpenPostcode(c.nation, c.plz));
        // Exactly one record for this nation and postcode after two saves shows that the second
        // round found the first one's entry, quotes included.
        EXPECT_EQ(postcodes.CountRecords(false), 1);
        ASSERT_TRUE(postcodes.MoveFirstRecord(false));
        EXPECT_EQ(postcodes.Ort, c.ort);
    }
    // Two cases add one postcode each, while two cases with two rounds each give four employees.
    EXPECT_EQ(CountRows("Postleitzahlen"), before + 2);
    EXPECT_EQ(CountRows("Adressen"), 4);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(AdrSheetTest, TheAddressPageCannotBeLeftWithIncompleteData) {
    RunSheet([this](CAdrSheet& sheet) {
        CAdrPage& page = *sheet.AdrPage();
        Type(*Control<QLineEdit>(page, "name1Edit"), "Ohne Ort");
        // Selecting the second tab is refused, because postcode and town are missing: the tab
        // control returns to index 0 and the address page stays active.
        sheet.GetTabControl()->setCurrentIndex(1);
        EXPECT_EQ(sheet.GetActivePage(), &page);
        EXPECT_EQ(sheet.GetTabControl()->currentIndex(), 0);
        // The assertion stops the test here if there is no message, since front() on an empty
        // vector is undefined.
        ASSERT_EQ(messages.texts().size(), 1u);
        EXPECT_EQ(messages.texts().front(),
                  "Es wurde kein Dienstnehmer ausgewählt oder die Dienstnehmerdaten nicht komplett eingegeben!");

        Type(*Control<QLineEdit>(page, "plzEdit"), "1010");
        Type(*Control<QLineEdit>(page, "ortEdit"), "Wien");
        sheet.GetTabControl()->setCurrentIndex(1);
        EXPECT_EQ(sheet.GetActivePage(), sheet.DnPage());
        EXPECT_EQ(Control<QLabel>(*sheet.DnPage(), "topLine")->text(), QStringLiteral("Ohne Ort"));
        // Still the single message from the refused attempt: the second switch succeeded silently.
        EXPECT_EQ(messages.texts().size(), 1u);
    });
}

TEST_F(AdrSheetTest, DeletingAsksFirstAndRemovesOnlyTheEmployeeAndHisPayrollRows) {
    const long leaving = AddEmployee("Geht");
    const long staying = AddEmployee("Bleibt");
    const char* const tables[] = {"Berechnungsbasis", "Berechnungsergebnis", "Aufrollung", "Abfertigung", "Hinzurechnung"};
    // Each table gets one row per employee, so every count below is either 1 or 0 and a delete
    // without the right AdrId would show in the other employee's rows.
    for (const char* table : tables) {
        for (long id : {leaving, staying}) {
            platform::dao::Statement insert =
                g_Db.GetDatabase().prepare(std::string("INSERT INTO ") + table + " (AdrId) VALUES (?)");
            insert.bind(1, platform::dao::Value(static_cast<std::int64_t>(id)));
            insert.execute();
        }
    }
    // The program's sets see rows added behind their back only after a requery.
    for (CRs* rs : std::initializer_list<CRs*>{&g_AbrRs, &g_ErgRs, &g_AufRs, &g_AbfRs, &g_LstRs}) {
        ASSERT_TRUE(rs->DoRequery(true));
    }

    // The answer is queued before the sheet runs, because the question appears and is answered
    // inside the click on the delete button.
    messages.queueAnswer(IDNO);
    EXPECT_FALSE(RunSheet([leaving](CAdrSheet& sheet) {
        ChooseInList(*sheet.AdrPage(), leaving);
        (Control<QPushButton>(*sheet.AdrPage(), "deleteButton"))->click();
        // After No the page still shows the chosen employee and has not switched to a new one.
        EXPECT_FALSE(sheet.AdrPage()->IsNew());
    }));
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts().front(),
              "Soll der Dienstnehmer gelöscht und alle seine Abrechnungsdaten (auch die der Vorjahre) gelöscht werden?");
    EXPECT_EQ(messages.shown().front().style, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
    EXPECT_EQ(CountRows("Adressen", leaving), 1);
    for (const char* table : tables) EXPECT_EQ(CountRows(table, leaving), 1) << table;

    // Dropping the first question leaves only the new Yes answer in place for the second run.
    messages.clear();
    messages.queueAnswer(IDYES);
    // A delete counts as a change, so RunSheet returns true here, while the declined one above
    // returned false.
    EXPECT_TRUE(RunSheet([leaving](CAdrSheet& sheet) {
        ChooseInList(*sheet.AdrPage(), leaving);
        (Control<QPushButton>(*sheet.AdrPage(), "deleteButton"))->click();
        EXPECT_TRUE(sheet.AdrPage()->IsNew());
        EXPECT_FALSE(Control<QPushButton>(*sheet.AdrPage(), "deleteButton")->isEnabled());
    }));
    EXPECT_EQ(CountRows("Adressen", leaving), 0);
    EXPECT_EQ(CountRows("Adressen", staying), 1);
    for (const char* table : tables) {
        EXPECT_EQ(CountRows(table, leaving), 0) << table;
        EXPECT_EQ(CountRows(table, staying), 1) << table;
    }
}

// A month closed once it was paid and reported does not go with a deleted employee: the delete is
// refused, naming his closed months (those billed for him, and those of his recalculations),
// whether the month was closed before the clerk chose Löschen or by another user while the
// question was open (read again in the delete's own transaction). Another employee's closed month
// does not keep him.
TEST_F(AdrSheetTest, AnEmployeeWithAClosedMonthIsNotDeletedAndItsClosedMonthsAreNamed) {
    const char* const question =
        "Soll der Dienstnehmer gelöscht und alle seine Abrechnungsdaten (auch die der Vorjahre) gelöscht werden?";
    const std::string notDone =
        "\nDer Dienstnehmer wurde nicht gelöscht; ändern lässt sich ein abgeschlossener Monat nur über die Aufrollung.";
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> closedBefore;
        std::vector<std::pair<int, int>> closedMeanwhile;  // by another user while the question is open
        std::vector<std::string> boxes;
        bool deleted;
    };
    // Months 1 to 3 are billed for Geht, and month 4 belongs to him only through his
    // recalculation. Closed before the click, they bring just the refusal, without the question;
    // February, closed while the question is open, brings the question first and then the refusal.
    // Month 5 is billed only for Bleibt, so the question is followed by the delete.
    const Case cases[] = {
        {"his months closed", {{2018, 1}, {2018, 3}}, {}, {"Die Monate 01/2018 und 03/2018 des Dienstnehmers Geht sind abgeschlossen." + notDone}, false},
        {"the month a recalculation is billed in", {{2018, 4}}, {}, {"Der Monat 04/2018 des Dienstnehmers Geht ist abgeschlossen." + notDone}, false},
        {"closed while the question is open", {}, {{2018, 2}},
         {question, "Der Monat 02/2018 des Dienstnehmers Geht ist abgeschlossen." + notDone}, false},
        {"another employee's month closed", {{2018, 5}}, {}, {question}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so months closed in the case before must be removed first;
        // otherwise they would block this one as well.
        g_Db.GetDatabase().execute(std::string("DELETE FROM ") + closed_months::kTableName);
        const long leaving = AddEmployee("Geht");
        const long staying = AddEmployee("Bleibt");
        const auto add = [](const std::string& sql, long id) {
            platform::dao::Statement insert = g_Db.GetDatabase().prepare(sql);
            insert.bind(1, platform::dao::Value(static_cast<std::int64_t>(id)));
            insert.execute();
        };
        // Three months in both tables explain the count of 3 expected below when the delete is
        // refused.
        for (int month : {1, 2, 3}) {
            for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis"}) {
                add(std::string("INSERT INTO ") + table + " (AdrId, Jahr, Monat) VALUES (?, 2018, " + std::to_string(month) + ")",
                    leaving);
            }
        }
        // January recalculated, its difference billed in April.
        add("INSERT INTO Aufrollung (AdrId, AufrollungJahr, AufrollungMonat, AufrollungAbrJahr, AufrollungAbrMonat) "
            "VALUES (?, 2018, 1, 2018, 4)",
            leaving);
        add("INSERT INTO Berechnungsbasis (AdrId, Jahr, Monat) VALUES (?, 2018, 5)", staying);
        for (CRs* rs : std::initializer_list<CRs*>{&g_AbrRs, &g_ErgRs, &g_AufRs, &g_AbfRs, &g_LstRs}) {
            ASSERT_TRUE(rs->DoRequery(true));
        }
        for (const auto& [jahr, monat] : c.closedBefore) {
            ASSERT_EQ(closed_months::Close(g_Db.GetDatabase(), "Eva", jahr, monat), closed_months::Result::Done);
        }
        // Opens its own connection to the client database, as a second user would, so the month is
        // closed outside the connection the sheet works with.
        const auto closeAsOtherUser = [this, &c] {
            CDb other;
            other.SetPassword(kDbPassword);
            ASSERT_TRUE(other.Open(ClientDatabase()));
            for (const auto& [jahr, monat] : c.closedMeanwhile) {
                EXPECT_EQ(closed_months::Close(other.GetDatabase(), "Eva", jahr, monat), closed_months::Result::Done);
            }
            other.Close(true);
        };
        // This must be set up before the sheet runs. It recognises the box by the start of its
        // question and closes the months before the answer takes effect.
        WhileBoxIsOpen meanwhile({QStringLiteral("Soll der Dienstnehmer gelöscht")}, closeAsOtherUser);
        platform::ui::testing::AnsweredMessageBoxes boxes;
        boxes.queueAnswer("&Ja");
        RunSheet([leaving](CAdrSheet& sheet) {
            ChooseInList(*sheet.AdrPage(), leaving);
            (Control<QPushButton>(*sheet.AdrPage(), "deleteButton"))->click();
        });
        EXPECT_EQ(boxes.texts(), c.boxes);
        // The fixture collects the same boxes on its own. They are compared and then cleared, so
        // that the next case starts with an empty list.
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        // A refused delete must leave all of his rows, not only the address: one employee, three
        // months in each billing table and one recalculation.
        EXPECT_EQ(CountRows("Adressen", leaving), c.deleted ? 0 : 1);
        EXPECT_EQ(CountRows("Berechnungsbasis", leaving), c.deleted ? 0 : 3);
        EXPECT_EQ(CountRows("Berechnungsergebnis", leaving), c.deleted ? 0 : 3);
        EXPECT_EQ(CountRows("Aufrollung", leaving), c.deleted ? 0 : 1);
        EXPECT_EQ(CountRows("Berechnungsbasis", staying), 1);
    }
}

TEST_F(AdrSheetTest, AFailedUpdateKeepsTheChangesOnThePageAndReportsNothingSaved) {
    const long id = AddEmployee("Huber");
    // The trigger makes every UPDATE of the address table fail with an SQL error. As a TEMP
    // trigger it belongs to this connection only and is not stored in the database file.
    g_Db.GetDatabase().execute(
        "CREATE TEMP TRIGGER Fehler BEFORE UPDATE ON Adressen BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
    const bool changed = RunSheet([id](CAdrSheet& sheet) {
        CAdrPage& page = *sheet.AdrPage();
        ChooseInList(page, id);
        Type(*Control<QLineEdit>(page, "ortEdit"), "Graz");
        EXPECT_FALSE(sheet.PressApply());
        // The failed save must not start a new employee: the typed town stays on the page and the
        // buttons stay enabled, so the user can try again.
        EXPECT_FALSE(page.IsNew());
        EXPECT_EQ(Control<QLineEdit>(page, "ortEdit")->text(), QStringLiteral("Graz"));
        EXPECT_TRUE(CanSave(sheet));
        // OK tries again and, failing, keeps the sheet open.
        (Ok(sheet))->click();
        EXPECT_TRUE(sheet.isVisible());
    });
    EXPECT_FALSE(changed);
    EXPECT_FALSE(messages.texts().empty());  // the database error
    // The row still has the town it was added with, so nothing of the failed update was kept.
    EXPECT_EQ(Text("Adressen", "Ort", id), "Wien");
    g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
}
