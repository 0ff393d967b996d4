#include "payroll_app/payroll_input/CBatchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/calc/tests/ExactOracle.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/Statement.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/NumericHelpers.h"
#include "shared/db/CDb.h"
#include "shared/ui/CCurrencyEdit.h"

namespace {

using platform::dao::Value;

class BatchTest : public InputPageTest {
protected:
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
        WhenDialogShown when(CBatchDlg::staticMetaObject,
                             [&](QDialog& d) { action(static_cast<CBatchDlg&>(d)); });
        CBatchDlg dialog(frame);
        dialog.m_strSelectedName = selectedName;
        const bool ok = dialog.exec() == QDialog::Accepted;
        EXPECT_TRUE(when.ran());
        return ok;
    }

    static void Choose(CBatchDlg& d, const char* radio) {
        auto* button = d.findChild<QRadioButton*>(QString::fromLatin1(radio));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->isChecked());
    }

    static void Run(CBatchDlg& d) { QTest::mouseClick(d.findChild<QPushButton*>("okButton"), Qt::LeftButton); }

    bool RunChoice(const char* radio) {
        return RunDialog("", [radio](CBatchDlg& d) {
            Choose(d, radio);
            Run(d);
        });
    }

    // Tax-free amount of the stored March 2018 basis row; -1 without one.
    double StoredTaxFree(long id) {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(
            "SELECT LStfrei FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = 2018 AND Monat = 3");
        s.bind(1, Value(static_cast<std::int64_t>(id)));
        return s.step() ? s.columnDouble(0) : -1;
    }

    // Bezug of the stored March 2018 basis row; -1 without one.
    double StoredBezug(long id) {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(
            "SELECT Bezug FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = 2018 AND Monat = 3");
        s.bind(1, Value(static_cast<std::int64_t>(id)));
        return s.step() ? s.columnDouble(0) : -1;
    }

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
            if (s.columnName(i) != "Id") row[s.columnName(i)] = s.columnValue(i);
        }
        return row;
    }
};

TEST_F(BatchTest, TheSelectedEmployeeChoiceNeedsAName) {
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
        auto* bar = d.findChild<QProgressBar*>("progress");
        value = bar->value();
        maximum = bar->maximum();
    }));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(maximum, 10);
    EXPECT_EQ(CountRows("Berechnungsbasis", -1) + CountRows("Berechnungsergebnis", -1), 0);
    platform::dao::Statement rows = g_Db.GetDatabase().prepare(
        "SELECT (SELECT COUNT(*) FROM Berechnungsbasis) + (SELECT COUNT(*) FROM Berechnungsergebnis)");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnInt64(0), 0);
}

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
    const std::string leftOut = "Folgende Dienstnehmer sind im Laufe des Monats eingetreten und wurden nicht "
                                "abgerechnet; ihr Monat ab dem Eintrittstag wird in der Lohn-/Gehaltsberechnung "
                                "abgerechnet:\nMaier (Eintritt 02.03.2018)";
    EXPECT_EQ(messages.texts(), std::vector<std::string>{leftOut});

    messages.clear();
    messages.queueAnswer(platform::ui::IDNO);
    EXPECT_FALSE(RunChoice("allRadio"));
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0],
              "Für 03.2018 sind bereits 2 Abrechnungen gespeichert.\n"
              "Sollen sie aus den Stammdaten neu berechnet und überschrieben werden?");
    EXPECT_EQ(StoredBezug(stored), 3000.00);

    messages.clear();
    messages.queueAnswer(platform::ui::IDYES);
    EXPECT_TRUE(RunChoice("allRadio"));
    ASSERT_EQ(messages.texts().size(), 2u);
    EXPECT_EQ(messages.texts()[1], leftOut);
    EXPECT_EQ(StoredBezug(stored), 3250.50);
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
    const std::vector<std::vector<std::string>> cases = {{"Maier"}, {"Huber"}, {"Maier", "Zach"}, {"Huber", "Weber", "Zach"}};
    for (const std::vector<std::string>& failing : cases) {
        SCOPED_TRACE(failing.front() + " and " + std::to_string(failing.size() - 1) + " more");
        std::string condition;
        for (const std::string& name : failing) {
            condition += (condition.empty() ? "" : " OR ") + std::string("NEW.AdrId = ") + std::to_string(ids[name]);
        }
        g_Db.GetDatabase().execute("CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Berechnungsergebnis WHEN " + condition +
                                   " BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        messages.clear();
        EXPECT_TRUE(RunChoice("allRadio"));
        g_Db.GetDatabase().execute("DROP TRIGGER Fehler");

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
            g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table);
        }
        g_AbrRs.DoRequery(false);
        g_ErgRs.DoRequery(false);
    }
}

// A block commits every 2,000 employees: a failure in the second block leaves the first stored,
// and the failing last employee of the first block is rolled back alone.
TEST_F(BatchTest, AFailureOnEitherSideOfABlockBoundaryStaysAlone) {
    const long first = AddNamed("DN0001");
    std::string columns;
    for (const std::string& c : g_Db.GetDatabase().columnNames("Adressen")) {
        if (c != "Id" && c != "Suchname") columns += ", [" + c + "]";
    }
    g_Db.GetDatabase().execute("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 2001) "
                               "INSERT INTO Adressen (Suchname" + columns + ") SELECT printf('DN%04d', i)" + columns +
                               " FROM n, Adressen WHERE Adressen.Id = " + std::to_string(first));
    g_AdrRs.DoRequery(false);
    ASSERT_EQ(BatchRun::kBlockSize, 2000);
    g_Db.GetDatabase().execute(
        "CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Berechnungsergebnis WHEN NEW.AdrId IN "
        "(SELECT Id FROM Adressen WHERE Suchname IN ('DN2000', 'DN2001')) BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
    EXPECT_TRUE(RunChoice("allRadio"));
    g_Db.GetDatabase().execute("DROP TRIGGER Fehler");

    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Die Abrechnung folgender Dienstnehmer konnte nicht "
                                                         "gespeichert werden:\nDN2000\nDN2001"});
    platform::dao::Statement stored = g_Db.GetDatabase().prepare(
        "SELECT COUNT(*), SUM(a.Suchname IN ('DN2000', 'DN2001')) FROM Berechnungsergebnis e "
        "JOIN Adressen a ON a.Id = e.AdrId WHERE e.Jahr = 2018 AND e.Monat = 3");
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.columnInt64(0), 1999);
    EXPECT_EQ(stored.columnInt64(1), 0);
    platform::dao::Statement basis =
        g_Db.GetDatabase().prepare("SELECT COUNT(*) FROM Berechnungsbasis WHERE Jahr = 2018 AND Monat = 3");
    ASSERT_TRUE(basis.step());
    EXPECT_EQ(basis.columnInt64(0), 1999);
}

// Between two blocks another user may change the master data: the next block bills them as he
// left them, and an employee he deleted is named, with no month stored for him.
TEST_F(BatchTest, TheNextBlockBillsTheMasterDataAsAnotherUserLeftThemBetweenBlocks) {
    const long first = AddNamed("DN0001");
    std::string columns;
    for (const std::string& c : g_Db.GetDatabase().columnNames("Adressen")) {
        if (c != "Id" && c != "Suchname") columns += ", [" + c + "]";
    }
    g_Db.GetDatabase().execute("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 2002) "
                               "INSERT INTO Adressen (Suchname" + columns + ") SELECT printf('DN%04d', i)" + columns +
                               " FROM n, Adressen WHERE Adressen.Id = " + std::to_string(first));
    g_AdrRs.DoRequery(false);
    ASSERT_EQ(BatchRun::kBlockSize, 2000);
    platform::dao::Statement last = g_Db.GetDatabase().prepare("SELECT Id FROM Adressen WHERE Suchname = 'DN2002'");
    ASSERT_TRUE(last.step());
    const long dn2002 = static_cast<long>(last.columnInt64(0));
    last.reset();
    ASSERT_EQ(StoredBezug(dn2002), -1);

    struct Case {
        const char* name;
        std::string change;  // by the other user, when the run reaches the second block
        double bezug;        // DN2002's stored pay, -1 for none
        std::vector<std::string> unreadable;
    };
    const Case cases[] = {
        {"pay raised", "UPDATE Adressen SET Bezug = 4321.5 WHERE Suchname = 'DN2002'", 4321.5, {}},
        {"deleted", "DELETE FROM Adressen WHERE Suchname = 'DN2002'", -1, {"DN2002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis"}) {
            g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table);
        }
        g_AbrRs.DoRequery(false);
        g_ErgRs.DoRequery(false);
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        BatchRun run(ProgramCalculationRecords(), BatchPeriodOf(g_Calc), {false, false});
        run.SetProgress({}, [&](const std::string& name) {
            if (name == "DN2001") other.GetDatabase().execute(c.change);
        });
        run.RunEmployees(true);
        ASSERT_TRUE(other.Close(true));

        EXPECT_EQ(StoredBezug(dn2002), c.bezug);
        EXPECT_EQ(CountRows("Berechnungsergebnis", dn2002, 2018, 3), c.bezug < 0 ? 0 : 1);
        EXPECT_EQ(run.Unreadable(), c.unreadable);
        EXPECT_EQ(run.StoredCount(), c.bezug < 0 ? 2001 : 2002);
        EXPECT_TRUE(run.Failed().empty());
    }
}

// A second user on the same client file stores a month while the run goes on: the run for the
// employees not yet calculated leaves it as it is and says so. A month he stored before the run
// started is one already calculated: left as well, without a word.
TEST_F(BatchTest, AMonthAnotherUserStoredMeanwhileIsLeftAsItIs) {
    const long huber = AddNamed("Huber");
    const long maier = AddNamed("Maier");
    const long weber = AddNamed("Weber");

    OtherUserRecords other;
    ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
    // The other user's March, with 120.00 overtime pay typed in.
    const auto storeAsOtherUser = [&](long id) { ASSERT_TRUE(other.StoreMonth(id, 2018, 3, 3120.00)); };
    storeAsOtherUser(weber);  // before the run
    const auto basis = StoredRow("Berechnungsbasis", weber, 2018, 3);
    const auto result = StoredRow("Berechnungsergebnis", weber, 2018, 3);
    ASSERT_EQ(std::get<double>(basis.at("Bezug")), 3120.00);

    messages.clear();
    BatchRun run(ProgramCalculationRecords(), BatchPeriodOf(g_Calc), {false, false});
    run.SetProgress({}, [&](const std::string& name) {
        if (name == "Huber") storeAsOtherUser(maier);  // while the run goes on, before its first store
    });
    run.RunEmployees(false);

    EXPECT_EQ(StoredBezug(huber), 3000.00);
    EXPECT_EQ(StoredRow("Berechnungsbasis", weber, 2018, 3), basis);
    EXPECT_EQ(StoredRow("Berechnungsergebnis", weber, 2018, 3), result);
    EXPECT_EQ(StoredBezug(maier), 3120.00);
    EXPECT_EQ(CountRows("Berechnungsergebnis", maier, 2018, 3) + CountRows("Berechnungsergebnis", weber, 2018, 3), 2);
    EXPECT_EQ(run.SkippedCount(), 1);
    EXPECT_EQ(BatchClosingMessage(run), "1 Dienstnehmer wurde nicht abgerechnet: seine Abrechnung für 03.2018 wurde "
                                        "inzwischen von einem anderen Benutzer gespeichert.");
}

// The run takes the employee list as the file holds it when it starts: an employee another user
// deleted since the program read the list is no reason to stop, and one he added is billed too.
TEST_F(BatchTest, TheRunSeesTheEmployeesAnotherUserAddedOrDeleted) {
    for (const int deleted : {0, 1, 2}) {
        SCOPED_TRACE(deleted);
        std::vector<long> ids;
        for (const char* name : {"Huber", "Maier", "Weber"}) ids.push_back(AddNamed(name));
        g_AdrRs.DoRequery(false);
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        other.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(ids[deleted]));
        other.GetDatabase().execute("INSERT INTO Adressen (Suchname, Name1, Eintritt, Svsymbol, Bezug) "
                                    "SELECT 'Zach', 'Zach', Eintritt, Svsymbol, Bezug FROM Adressen WHERE Id = " +
                                    std::to_string(ids[(deleted + 1) % 3]));
        const long added = static_cast<long>(other.GetDatabase().lastInsertId());
        ASSERT_TRUE(other.Close(true));
        messages.clear();

        EXPECT_TRUE(RunChoice("notYetRadio"));

        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(CountRows("Berechnungsergebnis", ids[i], 2018, 3), i == deleted ? 0 : 1) << i;
        }
        EXPECT_EQ(CountRows("Berechnungsergebnis", added, 2018, 3), 1);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{});
        g_Db.GetDatabase().execute("DELETE FROM Adressen");
        for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis"}) {
            g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table);
        }
        g_AdrRs.DoRequery(false);
        g_AbrRs.DoRequery(false);
        g_ErgRs.DoRequery(false);
    }
}

// An employee deleted while the run goes on is named at its end, and the run goes on.
TEST_F(BatchTest, AnEmployeeDeletedDuringTheRunIsNamedAndTheRunGoesOn) {
    const long huber = AddNamed("Huber");
    const long maier = AddNamed("Maier");
    const long weber = AddNamed("Weber");
    BatchRun run(ProgramCalculationRecords(), BatchPeriodOf(g_Calc), {false, false});
    run.SetProgress({}, [&](const std::string& name) {
        if (name == "Huber") g_Db.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(maier));
    });
    run.RunEmployees(false);
    EXPECT_EQ(run.Unreadable(), std::vector<std::string>{"Maier"});
    EXPECT_EQ(CountRows("Berechnungsergebnis", huber, 2018, 3), 1);
    EXPECT_EQ(CountRows("Berechnungsergebnis", weber, 2018, 3), 1);
    EXPECT_EQ(BatchClosingMessage(run), "Folgende Dienstnehmer wurden nicht abgerechnet, da ihre Stammdaten nicht "
                                        "gelesen werden konnten (inzwischen von einem anderen Benutzer gelöscht?):\nMaier");
}

// Each month the run stores is logged once, under the employee's name as the file holds it when
// his month is stored: another user renamed two of them after the run had read its list.
TEST_F(BatchTest, EachStoredMonthIsLoggedUnderTheNameOnFileWhenItIsStored) {
    const long huber = AddNamed("Huber");
    const long maier = AddNamed("Maier");
    const long weber = AddNamed("Weber");
    OtherUserRecords other;
    ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
    const std::size_t before = change_log::ReadRows(g_Db.GetDatabase()).size();
    BatchRun run(ProgramCalculationRecords(), BatchPeriodOf(g_Calc), {false, false});
    run.SetProgress({}, [&](const std::string& name) {
        if (name != "Huber") return;  // before the run's first store
        other.db.GetDatabase().execute("UPDATE Adressen SET Suchname = 'Maier-Berger' WHERE Id = " +
                                       std::to_string(maier));
        other.db.GetDatabase().execute("UPDATE Adressen SET Suchname = 'Weber-Lang' WHERE Id = " +
                                       std::to_string(weber));
    });
    run.RunEmployees(true);
    ASSERT_EQ(run.StoredCount(), 3);

    const std::vector<change_log::Row> rows = change_log::ReadRows(g_Db.GetDatabase());
    std::vector<std::pair<long, std::string>> logged;
    for (std::size_t i = before; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, "Monat");
        EXPECT_EQ(rows[i].action, change_log::kCreated);
        EXPECT_EQ(rows[i].jahr, 2018);
        EXPECT_EQ(rows[i].monat, 3);
        logged.emplace_back(rows[i].adrId, rows[i].whose.value_or("NULL"));
    }
    EXPECT_EQ(logged, (std::vector<std::pair<long, std::string>>{
                          {huber, "Huber"}, {maier, "Maier-Berger"}, {weber, "Weber-Lang"}}));
    EXPECT_TRUE(change_log::Check(g_Db.GetDatabase(), std::nullopt).whole);
}

// An employee whose client SV symbol another user deleted is billed neither at 0 % nor at the
// client's default: whichever employees the run takes, he is named with the symbol in its
// closing message, and the others are billed.
TEST_F(BatchTest, AnEmployeeWhoseClientSymbolAnotherUserDeletedIsNamedAndNotBilled) {
    const int code = AddSvSymbolAsOtherUser("Eigen", 10, 20);
    ASSERT_GT(code, 1000);
    const long huber = AddNamed("Huber");
    const long bauer = AddNamed("Bauer", [code](CAdrRs& rs) { rs.Svsymbol = code; });
    ASSERT_TRUE(DeleteSvSymbolAsOtherUser(code));
    const std::string named = "Folgende Dienstnehmer wurden nicht abgerechnet, da ihr SV-Symbol nicht mehr vorhanden "
                              "ist (inzwischen von einem anderen Benutzer gelöscht?):\nBauer (SV-Symbol " +
                              std::to_string(code) + ")";
    for (const char* radio : {"notYetRadio", "allRadio", "selectedRadio"}) {
        SCOPED_TRACE(radio);
        std::vector<std::string> texts;
        EXPECT_TRUE(RunDialog("Bauer", [&](CBatchDlg& d) {
            Choose(d, radio);
            platform::ui::testing::AnsweredMessageBoxes boxes;
            Run(d);
            texts = boxes.texts();
        }));
        EXPECT_EQ(texts, std::vector<std::string>{named});
        EXPECT_EQ(unexpectedBoxes, texts);  // the start-up's catch-all notes every box
        unexpectedBoxes.clear();
        EXPECT_EQ(CountRows("Berechnungsbasis", bauer) + CountRows("Berechnungsergebnis", bauer), 0);
        EXPECT_EQ(StoredBezug(huber), radio == std::string("selectedRadio") ? -1 : 3000.00);
        for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis"}) {
            g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table);
        }
        g_AbrRs.DoRequery(false);
        g_ErgRs.DoRequery(false);
    }
    EXPECT_EQ(messages.texts(), std::vector<std::string>{});
}

// An employee who enters after the first of the month is billed from the input page, from his
// entry day: the run leaves him out and says so in its closing message, and says nothing when
// no one was left out for that reason.
TEST_F(BatchTest, EmployeesEnteringDuringTheMonthAreLeftOutByName) {
    const long huber = AddNamed("Huber");
    EXPECT_TRUE(RunChoice("notYetRadio"));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{});
    EXPECT_EQ(CountRows("Berechnungsergebnis", huber, 2018, 3), 1);

    const long neu = AddNamed("Neumann", [](CAdrRs& rs) { rs.Eintritt = "10.03.2018"; });
    const long later = AddNamed("Spaeter", [](CAdrRs& rs) { rs.Eintritt = "01.04.2018"; });
    const long first = AddNamed("Erster", [](CAdrRs& rs) { rs.Eintritt = "01.03.2018"; });
    const long also = AddNamed("Ostermann", [](CAdrRs& rs) { rs.Eintritt = "31.03.2018"; });
    for (const char* choice : {"notYetRadio", "allRadio"}) {
        SCOPED_TRACE(choice);
        messages.clear();
        if (choice == std::string("allRadio")) messages.queueAnswer(platform::ui::IDYES);  // recompute stored months
        EXPECT_TRUE(RunChoice(choice));
        ASSERT_FALSE(messages.texts().empty());
        EXPECT_EQ(messages.texts().back(),
                  "Folgende Dienstnehmer sind im Laufe des Monats eingetreten und wurden nicht abgerechnet; "
                  "ihr Monat ab dem Eintrittstag wird in der Lohn-/Gehaltsberechnung abgerechnet:\n"
                  "Neumann (Eintritt 10.03.2018)\nOstermann (Eintritt 31.03.2018)");
        EXPECT_EQ(CountRows("Berechnungsergebnis", neu, 2018, 3) + CountRows("Berechnungsergebnis", also, 2018, 3) +
                      CountRows("Berechnungsergebnis", later, 2018, 3),
                  0);
        EXPECT_EQ(CountRows("Berechnungsergebnis", first, 2018, 3), 1);
    }
}

// An employee who leaves before the last day of the month is billed from the input page, to his
// exit day: the run leaves him out and names him, as it names those who enter. One who left in an
// earlier month is no one's to bill and goes unnamed.
TEST_F(BatchTest, EmployeesLeavingDuringTheMonthAreLeftOutByName) {
    const std::string leftOut = "Folgende Dienstnehmer sind im Laufe des Monats ausgetreten und wurden nicht "
                                "abgerechnet; ihr Monat bis zum Austrittstag wird in der Lohn-/Gehaltsberechnung "
                                "abgerechnet:\nLeitner (Austritt ";
    struct Case {
        int month;
        const char* exit;
        bool named;   // left out and named in the closing message
        bool billed;  // the run stores his month
    };
    const Case cases[] = {
        {2, "15.02.2018", true, false},  {3, "15.03.2018", true, false}, {4, "15.04.2018", true, false},
        {3, "01.03.2018", true, false},  {3, "30.03.2018", true, false}, {2, "27.02.2018", true, false},
        {3, "31.03.2018", false, true},  {2, "28.02.2018", false, true}, {3, "10.04.2018", false, true},
        {3, "15.02.2018", false, false},
    };
    for (const Case& k : cases) {
        for (const char* choice : {"notYetRadio", "allRadio"}) {
            SCOPED_TRACE(std::to_string(k.month) + " " + k.exit + " " + choice);
            ChoosePeriod(k.month, 2018);
            const long staying = AddNamed("Huber");
            const long leaver = AddNamed("Leitner", [&](CAdrRs& rs) {
                rs.Ausgetreten = 1;
                rs.Austritt = k.exit;
            });
            messages.clear();
            EXPECT_TRUE(RunChoice(choice));
            EXPECT_EQ(messages.texts(), k.named ? std::vector<std::string>{leftOut + k.exit + ")"}
                                                : std::vector<std::string>{});
            EXPECT_EQ(CountRows("Berechnungsergebnis", leaver, 2018, k.month), k.billed ? 1 : 0);
            EXPECT_EQ(CountRows("Berechnungsergebnis", staying, 2018, k.month), 1);
            for (const char* table : {"Adressen", "Berechnungsbasis", "Berechnungsergebnis"}) {
                g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table);
            }
            for (CRs* set : std::initializer_list<CRs*>{&g_AdrRs, &g_AbrRs, &g_ErgRs}) set->DoRequery(false);
        }
    }
}

// Both kinds of part month in one run: each under its own heading, entrants first, each in the
// order of the employee set.
TEST_F(BatchTest, EntrantsAndLeaversAreNamedApart) {
    AddNamed("Neumann", [](CAdrRs& rs) { rs.Eintritt = "10.03.2018"; });
    AddNamed("Leitner", [](CAdrRs& rs) {
        rs.Ausgetreten = 1;
        rs.Austritt = "15.03.2018";
    });
    // In and out within the month: the page bills him from his entry day, so he is an entrant.
    AddNamed("Kurz", [](CAdrRs& rs) {
        rs.Eintritt = "05.03.2018";
        rs.Ausgetreten = 1;
        rs.Austritt = "20.03.2018";
    });
    EXPECT_TRUE(RunChoice("notYetRadio"));
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{
                  "Folgende Dienstnehmer sind im Laufe des Monats eingetreten und wurden nicht abgerechnet; "
                  "ihr Monat ab dem Eintrittstag wird in der Lohn-/Gehaltsberechnung abgerechnet:\n"
                  "Kurz (Eintritt 05.03.2018)\nNeumann (Eintritt 10.03.2018)\n\n"
                  "Folgende Dienstnehmer sind im Laufe des Monats ausgetreten und wurden nicht abgerechnet; "
                  "ihr Monat bis zum Austrittstag wird in der Lohn-/Gehaltsberechnung abgerechnet:\n"
                  "Leitner (Austritt 15.03.2018)"});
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
    const CTarvCalc before = g_Calc;

    EXPECT_TRUE(RunChoice("allRadio"));

    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), std::vector<std::string>{});
    EXPECT_EQ(CountRows("Aufrollung", founder) + CountRows("Aufrollung", plain), recalculations);
    EXPECT_EQ(std::get<std::int64_t>(StoredRow("Berechnungsbasis", plain, 2018, 3).at("NeuFoeg")), 0);
    EXPECT_EQ(std::get<std::int64_t>(StoredRow("Berechnungsbasis", founder, 2018, 3).at("NeuFoeg")), 1);
    EXPECT_EQ(CountRows("Berechnungsbasis", plain, 2018, 2), 0) << "the recalculated month is not billed";
}

// The batch stores what the page stores for a freshly chosen employee saved as it is.
TEST_F(BatchTest, StoresWhatThePageStores) {
    struct Case {
        const char* name;
        int month, year;
        int neuFoegOption, uBahnOption;
        std::function<void(CAdrRs&)> change;
        // Another employee the page shows when the run starts (answered Yes to its question).
        std::function<void(CAdrRs&)> shown = {};
    };
    const auto leavingOn = [](const char* exit) {
        return [exit](CAdrRs& rs) {
            rs.Ausgetreten = 1;
            rs.Austritt = exit;
        };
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
        // The page's last billing day decides only who is computed, never how many days.
        {"a leaver shown on the page before the run", 3, 2018, 0, 0, {}, leavingOn("15.03.2018")},
        {"the page showing the part month of an entrant", 3, 2018, 0, 0, {},
         [](CAdrRs& rs) { rs.Eintritt = "10.03.2018"; }},
        {"a leaver of his own while the page bills to the 15th", 3, 2018, 0, 0, leavingOn("20.03.2018"),
         leavingOn("15.03.2018")},
        {"a leaver on the last day of February", 2, 2018, 0, 0, leavingOn("28.02.2018")},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_IniFile.m_nNeufoeg = k.neuFoegOption;
        g_IniFile.m_nUBahn = k.uBahnOption;
        const std::string name = "DN" + std::to_string(++n);
        const long id = AddNamed(name, k.change);
        ChoosePeriod(k.month, k.year);
        messages.clear();
        messages.queueAnswer(platform::ui::IDYES);  // the exit question, where the employee has left
        ChooseEmployee(id);
        messages.clear();
        ASSERT_EQ(g_Calc.AdrId, id);
        ASSERT_EQ(page->SaveCalculation(), 1);
        const auto pageBasis = StoredRow("Berechnungsbasis", id, k.year, k.month);
        const auto pageResult = StoredRow("Berechnungsergebnis", id, k.year, k.month);
        ASSERT_FALSE(pageBasis.empty());
        ChooseEmployee(-1);
        if (k.shown) {
            const long shown = AddNamed(name + " auf der Seite", k.shown);
            messages.queueAnswer(platform::ui::IDYES);
            ChooseEmployee(shown);
            messages.clear();
            ASSERT_EQ(g_Calc.AdrId, shown);
        }
        for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis"}) {
            g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table + " WHERE AdrId = " + std::to_string(id));
        }
        g_AbrRs.DoRequery(false);
        g_ErgRs.DoRequery(false);

        BatchRun run(ProgramCalculationRecords(), BatchPeriodOf(g_Calc),
                     {g_IniFile.m_nNeufoeg != 0, g_IniFile.m_nUBahn != 0});
        run.RunSingle(name);
        ASSERT_EQ(run.StoredCount(), 1);
        for (const auto& [table, expected] : {std::pair{"Berechnungsbasis", &pageBasis},
                                              std::pair{"Berechnungsergebnis", &pageResult}}) {
            const auto batch = StoredRow(table, id, k.year, k.month);
            for (const auto& [column, value] : *expected) {
                EXPECT_EQ(batch.at(column), value) << table << "." << column;
            }
        }
        if (k.shown) {
            ChooseEmployee(-1);
            g_Db.GetDatabase().execute("DELETE FROM Adressen WHERE Suchname = '" + name + " auf der Seite'");
            g_AdrRs.DoRequery(false);
        }
    }
}

// A leaver's last started week is owed for his exit month however it is billed: leaving on
// Tuesday 31 March 2026, the week of Sunday 5 April is part of March's Vienna levy (6 weeks),
// on the page as in the run, and stays part of the month as stored.
TEST_F(BatchTest, TheExitMonthBillsTheLeaversLastStartedWeek) {
    g_IniFile.m_nUBahn = 1;
    const long id = AddNamed("Leitner", [](CAdrRs& rs) {
        rs.Ausgetreten = 1;
        rs.Austritt = "31.03.2026";
    });
    const long staying = AddNamed("Maier");
    const auto storedLevy = [](long adrId) {
        CTarvCalc c;
        c.Reset();
        StoredMonthReader reader(ProgramCalculationRecords());
        EXPECT_TRUE(reader.RestoreResults(adrId, 2026, 3, c));
        return exact::CentsOf(c.UBahnAbgabe);
    };

    ChoosePeriod(3, 2026);
    ASSERT_TRUE(Control<QCheckBox>("uBahnCheck")->isChecked());
    messages.queueAnswer(platform::ui::IDYES);  // the exit question
    ChooseEmployee(id);
    messages.clear();
    ASSERT_EQ(g_Calc.AdrId, id);
    EXPECT_EQ(g_Calc.Abrbis, 31);
    EXPECT_EQ(exact::CentsOf(g_Calc.UBahnAbgabe), 1200);
    ASSERT_EQ(page->SaveCalculation(), 1);
    EXPECT_EQ(storedLevy(id), 1200);
    ChooseEmployee(staying);
    EXPECT_EQ(exact::CentsOf(g_Calc.UBahnAbgabe), 1000);
    ChooseEmployee(-1);

    for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis"}) {
        g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table);
    }
    g_AbrRs.DoRequery(false);
    g_ErgRs.DoRequery(false);
    BatchRun run(ProgramCalculationRecords(), BatchPeriod{2026, 3, 31}, {false, true});
    run.RunSingle("Leitner");
    run.RunSingle("Maier");
    ASSERT_EQ(run.StoredCount(), 2);
    EXPECT_EQ(storedLevy(id), 1200);
    EXPECT_EQ(storedLevy(staying), 1000);
}

// The main window's batch run while the calculation window holds a changed month, on screen or
// hidden by the employee list: the clerk is asked first, as before the annual account; the run
// never bills over unsaved work unasked, and a page reopened after it holds no month the run
// stored, so that nothing there calls the run another user's change.
class BatchOverAChangedMonthTest : public BatchTest {
protected:
    bool PageAlone() const override { return false; }

    void TypeTaxFree(const char* amount) {
        auto* edit = Control<CCurrencyEdit>("lstFreiEdit");
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(amount));
    }

    void RunCommand(int id) {
        frame->UpdateCommands();
        frame->GetCommand(id)->trigger();
    }
};

TEST_F(BatchOverAChangedMonthTest, TheClerkIsAskedFirstAndNoOtherUserIsBlamed) {
    using Strings = std::vector<std::string>;
    const std::string save = "Soll die Abrechnung gespeichert werden?";
    const std::string overwrite = "Die Abrechnung März 2018 von Huber wurde inzwischen von einem anderen Benutzer "
                                  "geändert.\nSoll sie mit Ihren Werten überschrieben werden?";
    struct Case {
        const char* name;
        bool hiddenByList;    // the employee list hid the window, without a question, before the run
        bool otherUserFirst;  // another user stored the month, with 99,00 tax-free, since the page read it
        std::vector<QString> answers;
        Strings asked;
        bool ran;
        double onFile;  // tax-free amount of the stored month afterwards
    };
    const Case cases[] = {
        {"Ja", false, false, {"&Ja"}, {save}, true, 250},
        {"Nein", false, false, {"&Nein"}, {save}, true, 0},
        {"hidden by the employee list, Ja", true, false, {"&Ja"}, {save}, true, 250},
        {"hidden by the employee list, Nein", true, false, {"&Nein"}, {save}, true, 0},
        // Ja, and the store refused: the run does not start and the work stays on screen.
        {"Ja, the store refused", false, true, {"&Ja", "&Nein"}, {save, overwrite}, false, 99},
    };
    frame->SetEmployeeSelection([](std::vector<unsigned int>&, int& from, int& to) {
        from = 1;
        to = 3;
        return true;
    });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_Db.GetDatabase().execute("DELETE FROM Adressen");
        for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis", "Abfertigung"}) {
            g_Db.GetDatabase().execute(std::string("DELETE FROM ") + table);
        }
        for (CRs* set : std::initializer_list<CRs*>{&g_AdrRs, &g_AbrRs, &g_ErgRs, &g_AbfRs}) set->DoRequery(false);
        if (!frame->GetCalcWindow()->isVisible()) frame->OnLohnGehaltsberechnung();
        ASSERT_TRUE(frame->GetCalcWindow()->isVisible());
        const long huber = AddNamed("Huber");  // no tax-free amount in his master data
        ChooseEmployee(huber);
        TypeTaxFree("250");
        ASSERT_EQ(page->State().changed, 1);
        if (k.otherUserFirst) {
            OtherUserRecords other;
            ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
            ASSERT_TRUE(other.StoreMonth(huber, 2018, 3, 3000.00, 99));
            EXPECT_TRUE(other.db.Close(true));
        }
        if (k.hiddenByList) {
            RunCommand(cmd::Dienstnehmerliste);
            ASSERT_FALSE(frame->GetCalcWindow()->isVisible());
            ASSERT_EQ(page->State().changed, 1);
        }
        messages.clear();
        unexpectedBoxes.clear();

        platform::ui::testing::AnsweredMessageBoxes boxes;
        for (const QString& answer : k.answers) boxes.queueAnswer(answer);
        WhenDialogShown batch(CBatchDlg::staticMetaObject, [](QDialog& d) {
            Choose(static_cast<CBatchDlg&>(d), "notYetRadio");
            Run(static_cast<CBatchDlg&>(d));
        });
        RunCommand(cmd::Schnellabrechnung);
        EXPECT_EQ(boxes.texts(), k.asked);
        EXPECT_EQ(batch.ran(), k.ran);
        EXPECT_NEAR(StoredTaxFree(huber), k.onFile, 0.005);
        EXPECT_EQ(CountRows("Berechnungsergebnis", huber, 2018, 3), 1);
        if (!k.ran) {
            EXPECT_TRUE(frame->GetCalcWindow()->isVisible());
            EXPECT_EQ(page->State().changed, 1);
            EXPECT_NEAR(Control<CCurrencyEdit>("lstFreiEdit")->value(), 250, 0.005);
            boxes.queueAnswer("&Nein");  // the work is let go for the next case
        } else {
            // Reopened, the window starts without an employee and asks nothing; the month chosen
            // again is the one on file, and storing over it is no one else's business.
            EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
            frame->OnLohnGehaltsberechnung();
            ASSERT_TRUE(frame->GetCalcWindow()->isVisible());
            EXPECT_EQ(boxes.texts(), k.asked);
            ChooseEmployee(huber);
            EXPECT_NEAR(Control<CCurrencyEdit>("lstFreiEdit")->value(), k.onFile, 0.005);
            TypeTaxFree("300");
            EXPECT_EQ(page->SaveCalculation(), 1);
            EXPECT_EQ(boxes.texts(), k.asked);
            EXPECT_NEAR(StoredTaxFree(huber), 300, 0.005);
        }
        ChooseEmployee(-1);
        EXPECT_EQ(unexpectedBoxes, boxes.texts()) << "each box was answered by the test";
        unexpectedBoxes.clear();
    }
}

// The main window's batch run in a program whose calculation window was never opened: no page
// has set the days of the period chosen in the main window.
class BatchWithoutCalcWindowTest : public PayrollDataTest {
protected:
    void RunNotYetCalculated() {
        WhenDialogShown when(CBatchDlg::staticMetaObject, [](QDialog& d) {
            QTest::mouseClick(d.findChild<QRadioButton*>("notYetRadio"), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        Run(cmd::Schnellabrechnung);
        EXPECT_TRUE(when.ran());
    }

    int StoredResults(long id, int year, int month) {
        platform::dao::Statement s = g_Db.GetDatabase().prepare(
            "SELECT COUNT(*) FROM Berechnungsergebnis WHERE AdrId = ? AND Jahr = ? AND Monat = ?");
        s.bind(1, Value(static_cast<std::int64_t>(id)));
        s.bind(2, Value(static_cast<std::int64_t>(year)));
        s.bind(3, Value(static_cast<std::int64_t>(month)));
        return s.step() ? static_cast<int>(s.columnInt64(0)) : -1;
    }
};

TEST_F(BatchWithoutCalcWindowTest, ALeaverIsNotBilledForTheShortMonthsAfterHisExit) {
    const long leaver = AddEmployee("Leitner", [](CAdrRs& rs) {
        rs.Bezug = 3000;
        rs.Ausgetreten = 1;
        rs.Austritt = "15.01.2018";
        rs.AustrittJahr = 2018;
        rs.AustrittMonat = 1;
        rs.AustrittTag = 15;
    });
    const long staying = AddEmployee("Maier", [](CAdrRs& rs) { rs.Bezug = 3000; });
    for (const int month : {2, 4}) {
        SCOPED_TRACE(month);
        ChoosePeriod(month, 2018);
        ASSERT_EQ(frame->GetCalcWindow(), nullptr);
        RunNotYetCalculated();
        EXPECT_EQ(StoredResults(leaver, 2018, month), 0);
        EXPECT_EQ(StoredResults(staying, 2018, month), 1);
        const BatchPeriod period = BatchPeriodOf(g_Calc);
        EXPECT_EQ(period.lastDay, DaysOfMonth(month, 2018));
    }
}

}  // namespace
