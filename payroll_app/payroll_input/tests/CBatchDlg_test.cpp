/*
 * Runs the payroll batch through its dialog, and in the last test directly through BatchRun, and
 * judges it by the rows it leaves in Berechnungsbasis and Berechnungsergebnis. The dialog is
 * modal, so a test hands over an action that is registered before exec() and works the controls
 * while the dialog is open. The tests share the program's global database, record sets, options
 * and calculator with the input page. Where a test changes tables by SQL, it requeries the record
 * sets before the next run so that they do not hold old rows.
 */
#include "payroll_app/payroll_input/CBatchDlg.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "platform/dao/Statement.h"

namespace {

using platform::dao::Value;

// Adds named employees, dialog control and direct reads of the stored rows to the page fixture.
// Results are read by SQL rather than through the record sets, so a test sees what really reached
// the tables.
class BatchTest : public InputPageTest {
protected:
    // Both name fields get the same text, so a test can use one string to select an employee and
    // to recognise him in a message. The change runs last and may therefore override anything set
    // before it.
    long AddNamed(const std::string& name, const std::function<void(CAdrRs&)>& change = {}) {
        return AddEmployee([&](CAdrRs& rs) {
            rs.Suchname = name;
            rs.Name1 = name;
            if (change) change(rs);
        });
    }

    // Opens the dialog as the main frame's runner does, with the selected name given, and lets
    // the action work it; returns whether it closed with OK.
    bool RunDialog(const std::string& selectedName, const std::function<void(CBatchDlg&)>& action) {
        // Has to exist before exec(), which does not return until the dialog closes. The cast
        // relies on the meta object passed here, which limits the match to CBatchDlg.
        WhenDialogShown when(CBatchDlg::staticMetaObject,
                             [&](QDialog& d) { action(static_cast<CBatchDlg&>(d)); });
        CBatchDlg dialog(frame);
        dialog.m_strSelectedName = selectedName;
        const bool ok = dialog.exec() == QDialog::Accepted;
        // Without this, a dialog that was never worked on could look like a plain cancel.
        EXPECT_TRUE(when.ran());
        return ok;
    }

    // Clicks like a user instead of setting the state, so a disabled button stays unchecked and
    // fails the check at the end. The function returns void because the ASSERT macros require it.
    static void Choose(CBatchDlg& d, const char* radio) {
        auto* button = d.findChild<QRadioButton*>(QString::fromLatin1(radio));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->isChecked());
    }

    static void Run(CBatchDlg& d) { QTest::mouseClick(d.findChild<QPushButton*>("okButton"), Qt::LeftButton); }

    // False means that the dialog did not close with OK, for instance after the question about
    // overwriting was answered with No.
    bool RunChoice(const char* radio) {
        return RunDialog("", [radio](CBatchDlg& d) {
            Choose(d, radio);
            Run(d);
        });
    }

    // Bezug of the stored March 2018 basis row; -1 without one.
    double StoredBezug(long id) {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(
            "SELECT Bezug FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = 2018 AND Monat = 3");
        s.bind(1, Value(static_cast<std::int64_t>(id)));
        return s.step() ? s.columnDouble(0) : -1;
    }

    // Writes past the record set, so g_AdrRs has to be requeried, or a following run could still
    // work with the old pay.
    void SetMasterBezug(long id, double bezug) {
        platform::dao::Statement s = g_Db.GetDatabase().prepare("UPDATE Adressen SET Bezug = ? WHERE Id = ?");
        s.bind(1, Value(bezug));
        s.bind(2, Value(static_cast<std::int64_t>(id)));
        s.step();
        g_AdrRs.DoRequery(false);
    }

    // Every column but the row's own Id of an employee's row of a table for the month.
    std::map<std::string, Value> StoredRow(const char* table, long id, int year, int month) {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(std::string("SELECT * FROM ") + table +
                                                                " WHERE AdrId = ? AND Jahr = ? AND Monat = ?");
        s.bind(1, Value(static_cast<std::int64_t>(id)));
        s.bind(2, Value(static_cast<std::int64_t>(year)));
        s.bind(3, Value(static_cast<std::int64_t>(month)));
        std::map<std::string, Value> row;
        if (!s.step()) return row;
        for (int i = 0; i < s.columnCount(); ++i) {
            // The Id is left out because two separate stores of the same month may get different
            // ones. No row gives an empty map, so callers that loop over the result should first
            // check that it is not empty.
            if (s.columnName(i) != "Id") row[s.columnName(i)] = s.columnValue(i);
        }
        return row;
    }
};

TEST_F(BatchTest, TheSelectedEmployeeChoiceNeedsAName) {
    // Starts as true so that an action that never ran cannot pass for a disabled button.
    bool enabled = true;
    RunDialog("", [&](CBatchDlg& d) {
        enabled = d.findChild<QRadioButton*>("selectedRadio")->isEnabled();
        EXPECT_TRUE(d.findChild<QRadioButton*>("notYetRadio")->isChecked());
    });
    EXPECT_FALSE(enabled);

    const long huber = AddNamed("Huber");
    const long maier = AddNamed("Maier");
    EXPECT_TRUE(RunDialog("Maier", [](CBatchDlg& d) {
        Choose(d, "selectedRadio");
        Run(d);
    }));
    EXPECT_EQ(StoredBezug(huber), -1);
    EXPECT_EQ(StoredBezug(maier), 3000.00);
}

TEST_F(BatchTest, AnEmptyEmployeeTableStoresNothing) {
    int value = -1, maximum = -1;
    EXPECT_TRUE(RunDialog("", [&](CBatchDlg& d) {
        Choose(d, "allRadio");
        Run(d);
        // Read inside the action, after the click on OK: the dialog is a local of RunDialog and no
        // longer exists once that returns.
        auto* bar = d.findChild<QProgressBar*>("progress");
        value = bar->value();
        maximum = bar->maximum();
    }));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(maximum, 10);
    EXPECT_EQ(CountRows("Berechnungsbasis", -1) + CountRows("Berechnungsergebnis", -1), 0);
    // Counts the whole of both tables, so a row stored under any employee would be found.
    platform::dao::Statement rows = g_Db.GetDatabase().prepare(
        "SELECT (SELECT COUNT(*) FROM Berechnungsbasis) + (SELECT COUNT(*) FROM Berechnungsergebnis)");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnInt64(0), 0);
}

// Follows one employee through three runs. His stored 3000.00 survives the default choice and a
// refused overwrite although his master data say 3250.50, and changes only after a Yes. The
// employee who joined on 2 March gets no row in any of the runs.
TEST_F(BatchTest, StoredMonthsAreKeptOrRecomputedByChoice) {
    const long stored = AddNamed("Huber");
    const long later = AddNamed("Maier", [](CAdrRs& rs) { rs.Eintritt = "02.03.2018"; });
    // Huber's month stored from 3,000.00, then his master data raised.
    ASSERT_TRUE(RunChoice("notYetRadio"));
    ASSERT_EQ(StoredBezug(stored), 3000.00);
    EXPECT_EQ(StoredBezug(later), -1) << "entered on the 2nd of the month";
    SetMasterBezug(stored, 3250.50);
    const long fresh = AddNamed("Neu");

    messages.clear();
    ASSERT_TRUE(RunChoice("notYetRadio"));
    EXPECT_EQ(StoredBezug(stored), 3000.00);
    EXPECT_EQ(StoredBezug(fresh), 3000.00);
    EXPECT_TRUE(messages.texts().empty());

    messages.queueAnswer(platform::ui::IDNO);
    EXPECT_FALSE(RunChoice("allRadio"));
    ASSERT_EQ(messages.texts().size(), 1u);
    // The two are Huber, from the first run, and Neu, from the second; Maier has nothing stored
    // and is not counted.
    EXPECT_EQ(messages.texts()[0],
              "Für 03.2018 sind bereits 2 Abrechnungen gespeichert.\n"
              "Sollen sie aus den Stammdaten neu berechnet und überschrieben werden?");
    EXPECT_EQ(StoredBezug(stored), 3000.00);

    messages.clear();
    messages.queueAnswer(platform::ui::IDYES);
    EXPECT_TRUE(RunChoice("allRadio"));
    EXPECT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(StoredBezug(stored), 3250.50);
    // Still one row in each table, so the old calculation was replaced and not joined by a second
    // one.
    EXPECT_EQ(CountRows("Berechnungsbasis", stored, 2018, 3), 1);
    EXPECT_EQ(CountRows("Berechnungsergebnis", stored, 2018, 3), 1);
    EXPECT_EQ(StoredBezug(later), -1);
}

// The failing employees' half-written months are undone, the others of the same block are kept,
// and each failure is named once, also when a second one follows in the same block.
TEST_F(BatchTest, AFailedStoreIsNamedOnceAtTheEnd) {
    const std::vector<std::string> names = {"Huber", "Maier", "Weber", "Zach"};
    std::map<std::string, long> ids;
    for (const std::string& name : names) ids[name] = AddNamed(name);
    // The failure falls on a middle employee, on the first, and on several with stored ones
    // between them, so both the undoing and the going on afterwards are exercised.
    const std::vector<std::vector<std::string>> cases = {{"Maier"}, {"Huber"}, {"Maier", "Zach"}, {"Huber", "Weber", "Zach"}};
    for (const std::vector<std::string>& failing : cases) {
        SCOPED_TRACE(failing.front() + " and " + std::to_string(failing.size() - 1) + " more");
        std::string condition;
        for (const std::string& name : failing) {
            // Joins the failing ids into one condition; for ids 1 and 3 it reads "NEW.AdrId = 1 OR
            // NEW.AdrId = 3".
            condition += (condition.empty() ? "" : " OR ") + std::string("NEW.AdrId = ") + std::to_string(ids[name]);
        }
        // Lets the insert of the result fail for the chosen employees only. The basis row must
        // then be missing too, which the counts below check. The trigger is dropped after the run
        // because the next case creates one of the same name.
        g_Db.GetDatabase().execute("CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Berechnungsergebnis WHEN " + condition +
                                   " BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        messages.clear();
        EXPECT_TRUE(RunChoice("allRadio"));
        g_Db.GetDatabase().execute("DROP TRIGGER Fehler");

        // Names are added in the order in which the employees were created, whatever order the
        // case lists them in.
        std::string expected = "Die Abrechnung folgender Dienstnehmer konnte nicht gespeichert werden:";
        for (const std::string& name : names) {
            const long id = ids[name];
            if (std::find(failing.begin(), failing.end(), name) != failing.end()) {
                expected += "\n" + name;
                EXPECT_EQ(CountRows("Berechnungsbasis", id) + CountRows("Berechnungsergebnis", id), 0) << name;
            } else {
                EXPECT_EQ(StoredBezug(id), 3000.00) << name;
                EXPECT_EQ(CountRows("Berechnungsergebnis", id, 2018, 3), 1) << name;
            }
        }
        EXPECT_EQ(messages.texts(), std::vector<std::string>{expected});
        for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis"}) {
            // Empties the tables for the next case. Stored months would bring up the question
            // about overwriting, and its text would appear among the messages compared above.
            g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table);
        }
        g_AbrRs.DoRequery(false);
        g_ErgRs.DoRequery(false);
    }
}

TEST_F(BatchTest, TheRunLeavesThePagesCalculatorAlone) {
    g_IniFile.m_nNeufoeg = 1;
    const long founder = AddNamed("Gruender", [](CAdrRs& rs) {
        rs.NeuFoeg = 1;
        rs.Eintritt = "01.01.2018";
    });
    // New rows take the option as their default: this one's master data say no.
    const long plain = AddNamed("Huber", [](CAdrRs& rs) { rs.NeuFoeg = 0; });
    ChooseEmployee(founder);
    page->SwitchAufrollungMode(0);
    ChooseIndex(*Control<QComboBox>("aufrollungBox"), 1);  // February
    ASSERT_EQ(g_Calc.Aufrollung, 1);
    const int recalculations = CountRows("Aufrollung", founder) + CountRows("Aufrollung", plain);
    // A full copy, taken while the page shows a founder in the recalculation of February. The
    // batch bills other employees and another month, so a run that worked on g_Calc itself would
    // leave differences.
    const CTarvCalc before = g_Calc;

    EXPECT_TRUE(RunChoice("allRadio"));

    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), std::vector<std::string>{});
    EXPECT_EQ(CountRows("Aufrollung", founder) + CountRows("Aufrollung", plain), recalculations);
    // Each employee keeps his own flag: the founder open on the page must not pass his 1 on to
    // Huber, nor the option replace the 0 in the master data.
    EXPECT_EQ(std::get<std::int64_t>(StoredRow("Berechnungsbasis", plain, 2018, 3).at("NeuFoeg")), 0);
    EXPECT_EQ(std::get<std::int64_t>(StoredRow("Berechnungsbasis", founder, 2018, 3).at("NeuFoeg")), 1);
    EXPECT_EQ(CountRows("Berechnungsbasis", plain, 2018, 2), 0) << "the recalculated month is not billed";
}

// The batch stores what the page stores for a freshly chosen employee saved as it is.
TEST_F(BatchTest, StoresWhatThePageStores) {
    struct Case {
        // The period and both options belong to the case, since page and batch must see the same
        // ones. An empty change leaves the employee as AddEmployee creates him.
        const char* name;
        int month, year;
        int neuFoegOption, uBahnOption;
        std::function<void(CAdrRs&)> change;
    };
    const Case cases[] = {
        {"salaried", 3, 2018, 0, 0, {}},
        {"waged with hours and hourly wage", 3, 2018, 0, 0,
         [](CAdrRs& rs) {
             rs.Svsymbol = 20;
             rs.Bezug = 0;
             rs.Stunden = 173.2;
             rs.Stdlohn = 14.35;
         }},
        {"construction worker in 2012", 6, 2012, 0, 0,
         [](CAdrRs& rs) {
             rs.Svsymbol = 40;
             rs.Buak = 1;
         }},
        {"Vienna employer with U-Bahn", 3, 2018, 0, 1, {}},
        {"November with two e-cards", 11, 2017, 0, 0, [](CAdrRs& rs) { rs.eCardAnzahl = 2; }},
        {"NeuFoeG with the option on", 3, 2018, 1, 0,
         [](CAdrRs& rs) {
             rs.NeuFoeg = 1;
             rs.Eintritt = "01.01.2018";
         }},
        // The old code of a marginal employment is the marginal employment's own code.
        {"marginal employment under its old code 30", 3, 2018, 0, 0, [](CAdrRs& rs) { rs.Svsymbol = 30; }},
        {"commuter with trips", 3, 2018, 0, 0,
         [](CAdrRs& rs) {
             rs.Pendlerpauschale = 1;
             rs.Kilometer = 2;
             rs.PendlerpauschaleEinschleifung = 1;
             rs.KilometerPendlereuro = 35;
         }},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_IniFile.m_nNeufoeg = k.neuFoegOption;
        g_IniFile.m_nUBahn = k.uBahnOption;
        // Employees of earlier cases stay in the table, so each gets a new name; RunSingle selects
        // by name and must find just this one.
        const std::string name = "DN" + std::to_string(++n);
        const long id = AddNamed(name, k.change);
        ChoosePeriod(k.month, k.year);
        ChooseEmployee(id);
        ASSERT_EQ(page->SaveCalculation(), 1);
        const auto pageBasis = StoredRow("Berechnungsbasis", id, k.year, k.month);
        const auto pageResult = StoredRow("Berechnungsergebnis", id, k.year, k.month);
        // An empty map would make the comparison loop below pass without comparing anything.
        ASSERT_FALSE(pageBasis.empty());
        // The page lets go of the employee before his rows are deleted. With the rows gone and the
        // record sets requeried, whatever StoredRow finds afterwards was written by the batch and
        // not by the page.
        ChooseEmployee(-1);
        for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis"}) {
            g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table + " WHERE AdrId = " + std::to_string(id));
        }
        g_AbrRs.DoRequery(false);
        g_ErgRs.DoRequery(false);

        // Takes the period from the calculator that the page has just used and the options from
        // the same settings, so both ways start from equal input.
        BatchRun run(ProgramCalculationRecords(), BatchPeriodOf(g_Calc),
                     {g_IniFile.m_nNeufoeg != 0, g_IniFile.m_nUBahn != 0});
        run.RunSingle(name);
        ASSERT_EQ(run.StoredCount(), 1);
        for (const auto& [table, expected] : {std::pair{"Berechnungsbasis", &pageBasis},
                                              std::pair{"Berechnungsergebnis", &pageResult}}) {
            const auto batch = StoredRow(table, id, k.year, k.month);
            for (const auto& [column, value] : *expected) {
                // Compares column by column, so a difference is reported with its table and
                // column. If the batch stored no row, at() throws and the test fails.
                EXPECT_EQ(batch.at(column), value) << table << "." << column;
            }
        }
    }
}

}  // namespace
