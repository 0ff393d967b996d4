// A month closed once it is paid and reported: the batch run and the input page leave it as it is,
// the recalculation changes it, and closing and reopening are acts of their own.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "payroll_app/payroll_input/CBatchDlg.h"
#include "payroll_app/payroll_input/RecalculationReasonDlg.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/CDb.h"
#include "shared/ui/CCurrencyEdit.h"

namespace {

using platform::dao::Value;
using platform::ui::testing::AnsweredMessageBoxes;
using Strings = std::vector<std::string>;
using Table = std::vector<std::vector<Value>>;

const std::string kPageRefusal = "Der Monat 03/2018 ist abgeschlossen.\nDie Abrechnung wurde nicht gespeichert; ändern "
                                 "lässt sich der Monat nur über die Aufrollung.";

class ClosedMonthTest : public InputPageTest {
protected:
    long AddNamed(const std::string& name) {
        return AddEmployee([&](CAdrRs& rs) {
            rs.Suchname = name;
            rs.Name1 = name;
        });
    }

    // Every row of the month tables, every column.
    std::map<std::string, Table> MonthTables() {
        std::map<std::string, Table> tables;
        for (const char* name : {"Berechnungsbasis", "Berechnungsergebnis", "Abfertigung", "Aufrollung"}) {
            platform::dao::Statement read =
                g_Db.GetDatabase().prepare(std::string("SELECT * FROM ") + name + " ORDER BY rowid");
            Table& rows = tables[name];
            while (read.step()) {
                std::vector<Value> row;
                for (int i = 0; i < read.columnCount(); ++i) row.push_back(read.columnValue(i));
                rows.push_back(std::move(row));
            }
        }
        return tables;
    }

    void TypeTaxFree(const char* amount) {
        auto* edit = Control<CCurrencyEdit>("lstFreiEdit");
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(amount));
    }

    void RunCommand(int id) {
        frame->UpdateCommands();
        ASSERT_TRUE(frame->GetCommand(id)->isEnabled());
        frame->GetCommand(id)->trigger();
    }

    // The menu command with its question answered: the texts of the boxes it showed.
    Strings RunAnswered(int id, const char* answer) {
        AnsweredMessageBoxes boxes;
        boxes.queueAnswer(QString::fromUtf8(answer));
        RunCommand(id);
        ForgetAnsweredBoxes(boxes.texts());
        return boxes.texts();
    }

    // The start-up's catch-all notes every box; those the test answered are no surprise.
    void ForgetAnsweredBoxes(const Strings& answered) {
        EXPECT_EQ(unexpectedBoxes, answered);
        unexpectedBoxes.clear();
    }

    // The batch dialog run with a choice, its boxes answered: their texts.
    Strings RunBatch(const char* radio, const char* answer = nullptr) {
        AnsweredMessageBoxes boxes;
        if (answer != nullptr) boxes.queueAnswer(QString::fromUtf8(answer));
        WhenDialogShown batch(CBatchDlg::staticMetaObject, [radio](QDialog& d) {
            QTest::mouseClick(d.findChild<QRadioButton*>(QString::fromLatin1(radio)), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        RunCommand(cmd::Schnellabrechnung);
        EXPECT_TRUE(batch.ran());
        ForgetAnsweredBoxes(boxes.texts());
        return boxes.texts();
    }

    // The page stores the recalculated month with the reason the clerk types when asked.
    int SaveRecalculation(const char* reason) {
        WhenDialogShown asked(RecalculationReasonDlg::staticMetaObject, [reason](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>("reasonEdit"), QString::fromUtf8(reason));
            d.accept();
        });
        const int saved = page->SaveCalculation();
        EXPECT_TRUE(asked.ran());
        return saved;
    }

    bool PageShowsClosed() { return Control<QLabel>("closedMonthLine")->isVisibleTo(page); }
    // The mark beside the period boxes of the main window.
    bool WindowShowsClosed() { return frame->findChild<QAction*>("closedMonthMark")->isVisible(); }
};

}  // namespace

TEST_F(ClosedMonthTest, TheBatchRunAndThePageLeaveAClosedMonthAsItIs) {
    const long huber = AddNamed("Huber");
    const long bauer = AddNamed("Bauer");  // not billed when the month is closed
    ChooseEmployee(huber);
    TypeTaxFree("100");
    ASSERT_EQ(page->SaveCalculation(), 1);
    ChooseEmployee(-1);
    EXPECT_FALSE(PageShowsClosed());
    EXPECT_FALSE(WindowShowsClosed());

    EXPECT_EQ(RunAnswered(cmd::MonatAbschliessen, "&Ja"), Strings{month_closing::CloseQuestion(2018, 3)});
    EXPECT_TRUE(closed_months::IsClosed(g_Db.GetDatabase(), 2018, 3));
    EXPECT_TRUE(WindowShowsClosed());
    EXPECT_TRUE(PageShowsClosed());
    const auto closed = MonthTables();

    // The batch run, for those not yet billed and for all: nobody billed, nothing overwritten, the
    // count named once.
    EXPECT_EQ(RunBatch("notYetRadio"),
              Strings{"1 Dienstnehmer wurde nicht abgerechnet: der Monat 03/2018 ist abgeschlossen und wird nur über "
                      "die Aufrollung geändert."});
    EXPECT_EQ(MonthTables(), closed);
    const Strings all = RunBatch("allRadio", "&Ja");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.back(), "2 Dienstnehmer wurden nicht abgerechnet: der Monat 03/2018 ist abgeschlossen und wird nur "
                          "über die Aufrollung geändert.");
    EXPECT_EQ(MonthTables(), closed);
    EXPECT_EQ(CountRows("Berechnungsbasis", bauer, 2018, 3), 0);

    // The page shows the stored month as closed and refuses to store it, for the stored month and
    // for the one not billed.
    if (!frame->GetCalcWindow()->isVisible()) frame->OnLohnGehaltsberechnung();
    for (const long id : {huber, bauer}) {
        SCOPED_TRACE(id);
        ChooseEmployee(id);
        EXPECT_TRUE(PageShowsClosed());
        TypeTaxFree("250");
        AnsweredMessageBoxes boxes;
        EXPECT_EQ(page->SaveCalculation(), 0);
        EXPECT_EQ(boxes.texts(), Strings{kPageRefusal});
        ForgetAnsweredBoxes(boxes.texts());
        EXPECT_EQ(MonthTables(), closed);
        // What was typed is dropped only when the clerk says so: "Nein" keeps the month and
        // what was typed on the screen, "Ja" leaves it.
        boxes.clear();
        boxes.queueAnswer(QStringLiteral("&Nein"));
        ChooseEmployee(-1);
        EXPECT_EQ(boxes.texts(), Strings{closed_months::DiscardQuestion(2018, 3)});
        EXPECT_EQ(Control<CCurrencyEdit>("lstFreiEdit")->value(), 250.0);
        EXPECT_TRUE(PageShowsClosed());
        boxes.clear();
        boxes.queueAnswer(QStringLiteral("&Ja"));
        ChooseEmployee(-1);
        EXPECT_EQ(boxes.texts(), Strings{closed_months::DiscardQuestion(2018, 3)});
        ForgetAnsweredBoxes(Strings{closed_months::DiscardQuestion(2018, 3), closed_months::DiscardQuestion(2018, 3)});
        EXPECT_EQ(MonthTables(), closed);
    }
    // A closed month looked at and left untouched asks nothing.
    AnsweredMessageBoxes quiet;
    ChooseEmployee(huber);
    ChooseEmployee(-1);
    EXPECT_EQ(quiet.texts(), Strings{});
    EXPECT_EQ(unexpectedBoxes, Strings{});

    // Another month stays open.
    ChoosePeriod(4, 2018);
    EXPECT_FALSE(PageShowsClosed());
    EXPECT_FALSE(WindowShowsClosed());
}

// Another user closes the month while this one works on it: the store reads the mark again in
// its own transaction and refuses, on the page, in the batch run and on the other connection.
TEST_F(ClosedMonthTest, AMonthAnotherUserClosedMeanwhileIsNotStored) {
    const long huber = AddNamed("Huber");
    const long bauer = AddNamed("Bauer");
    ChooseEmployee(huber);
    TypeTaxFree("100");
    ASSERT_EQ(page->SaveCalculation(), 1);
    TypeTaxFree("250");
    ASSERT_EQ(page->State().changed, 1);
    EXPECT_FALSE(PageShowsClosed());
    CalculationRecords records = ProgramCalculationRecords();
    BatchRun run(records, {2018, 3, 31}, {});  // made while the month is open

    OtherUserRecords other;
    ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
    ASSERT_EQ(closed_months::Close(other.db.GetDatabase(), "Maier", 2018, 3), closed_months::Result::Done);
    const auto closed = MonthTables();

    {
        AnsweredMessageBoxes boxes;
        EXPECT_EQ(page->SaveCalculation(), 0);
        EXPECT_EQ(boxes.texts(), Strings{kPageRefusal});
        ForgetAnsweredBoxes(boxes.texts());
    }
    EXPECT_EQ(MonthTables(), closed);

    run.RunEmployees(true);
    EXPECT_EQ(run.ClosedCount(), 2);
    EXPECT_EQ(run.StoredCount(), 0);
    EXPECT_EQ(MonthTables(), closed);

    // His own store of the month, on his connection, is refused too.
    EXPECT_FALSE(other.StoreMonth(bauer, 2018, 3, 3100.00));
    EXPECT_TRUE(other.db.Close(true));
    EXPECT_EQ(MonthTables(), closed);
    EXPECT_EQ(unexpectedBoxes, Strings{});
}

// A closed month changes only through its recalculation, which stores it with its difference row
// and logs what changed, and only while the month it is billed in is open; reopening is an act of
// its own in the log, after which the page stores the month again.
TEST_F(ClosedMonthTest, TheRecalculationChangesAClosedMonthAndReopeningIsLogged) {
    const auto lastLogRow = [] { return change_log::ReadRows(g_Db.GetDatabase()).back(); };
    const long huber = AddNamed("Huber");
    ChooseEmployee(huber);
    ASSERT_EQ(page->SaveCalculation(), 1);
    ChooseEmployee(-1);
    EXPECT_EQ(RunAnswered(cmd::MonatAbschliessen, "&Ja"), Strings{month_closing::CloseQuestion(2018, 3)});
    {
        const change_log::Row closing = lastLogRow();
        EXPECT_EQ(closing.user, kUser);
        EXPECT_EQ(closing.kind, "Monatsabschluss");
        EXPECT_EQ(closing.action, "abgeschlossen");
        EXPECT_EQ(closing.jahr * 100 + closing.monat, 201803);
    }

    // Recalculated from June: stored over the closed March, with its difference row and its log.
    ChoosePeriod(6, 2018);
    ChooseEmployee(huber);
    page->SwitchAufrollungMode(0);
    ChooseIndex(*Control<QComboBox>("aufrollungBox"), 2);  // März
    ASSERT_EQ(g_Calc.Monat, 3);
    ASSERT_EQ(g_Calc.Aufrollung, 1);
    EXPECT_FALSE(PageShowsClosed());
    const std::size_t logged = change_log::ReadRows(g_Db.GetDatabase()).size();
    page->ApplyInputs(1);
    g_Calc.SetBezug(3200);
    g_Calc.CalcMonat();
    page->StoreAufrollungNew();
    {
        AnsweredMessageBoxes boxes;
        EXPECT_EQ(SaveRecalculation("Nachzahlung laut Kollektivvertrag"), 1);
        EXPECT_EQ(boxes.texts(), Strings{});
    }
    {
        platform::dao::Statement basis = g_Db.GetDatabase().prepare(
            "SELECT Bezug FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = 2018 AND Monat = 3");
        basis.bind(1, Value(static_cast<std::int64_t>(huber)));
        ASSERT_TRUE(basis.step());
        EXPECT_EQ(basis.columnDouble(0), 3200);
    }
    EXPECT_EQ(CountRows("Aufrollung", huber), 1);
    const std::vector<change_log::Row> log = change_log::ReadRows(g_Db.GetDatabase());
    bool payLogged = false;
    for (std::size_t i = logged; i < log.size(); ++i) {
        EXPECT_EQ(log[i].action, "aufgerollt");
        EXPECT_EQ(log[i].adrId, huber);
        EXPECT_EQ(log[i].jahr * 100 + log[i].monat, 201803);
        EXPECT_EQ(log[i].reason, std::optional<std::string>("Nachzahlung laut Kollektivvertrag"));
        if (log[i].field == "Bezug") {
            payLogged = true;
            EXPECT_EQ(log[i].oldValue, std::optional<std::string>("3.000,00"));
            EXPECT_EQ(log[i].newValue, std::optional<std::string>("3.200,00"));
        }
    }
    EXPECT_TRUE(payLogged);

    // Once another user closed June, the difference has no open month to be billed in.
    {
        OtherUserRecords other;
        ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
        ASSERT_EQ(closed_months::Close(other.db.GetDatabase(), "Maier", 2018, 6), closed_months::Result::Done);
        EXPECT_TRUE(other.db.Close(true));
    }
    const auto recalculated = MonthTables();
    page->ApplyInputs(1);
    g_Calc.SetBezug(3300);
    g_Calc.CalcMonat();
    page->StoreAufrollungNew();
    {
        AnsweredMessageBoxes boxes;
        boxes.queueAnswer("&OK");
        boxes.queueAnswer("&Nein");  // the recalculated month is let go when the mode is left
        EXPECT_EQ(SaveRecalculation("Korrektur"), 0);
        ASSERT_TRUE(page->SwitchAufrollungMode(1));
        ASSERT_FALSE(boxes.texts().empty());
        EXPECT_EQ(boxes.texts().front(), "Der Abrechnungsmonat 06/2018 ist abgeschlossen.\nDie Aufrollung wurde nicht "
                                         "gespeichert; sie wird in einem offenen Monat abgerechnet.");
        ForgetAnsweredBoxes(boxes.texts());
    }
    EXPECT_EQ(MonthTables(), recalculated);

    // Reopened, March is stored from the page again.
    ChoosePeriod(3, 2018);
    EXPECT_TRUE(PageShowsClosed());
    EXPECT_EQ(RunAnswered(cmd::MonatOeffnen, "&Ja"), Strings{month_closing::ReopenQuestion(2018, 3)});
    {
        const change_log::Row reopening = lastLogRow();
        EXPECT_EQ(reopening.user, kUser);
        EXPECT_EQ(reopening.kind, "Monatsabschluss");
        EXPECT_EQ(reopening.action, "wieder geöffnet");
        EXPECT_EQ(reopening.jahr * 100 + reopening.monat, 201803);
    }
    EXPECT_FALSE(closed_months::IsClosed(g_Db.GetDatabase(), 2018, 3));
    EXPECT_FALSE(PageShowsClosed());
    EXPECT_FALSE(WindowShowsClosed());
    ChooseEmployee(huber);
    TypeTaxFree("250");
    EXPECT_EQ(page->SaveCalculation(), 1);
    EXPECT_EQ(RunAnswered(cmd::MonatOeffnen, "&Ja"), Strings{"Der Monat 03/2018 ist nicht abgeschlossen."});
    EXPECT_EQ(unexpectedBoxes, Strings{});
}
