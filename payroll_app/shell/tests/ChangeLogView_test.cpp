// The change log's viewer in the running program: "Extras > Änderungsprotokoll..." lists the log's
// rows, filtered, sorted, printed and exported.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/reports/ChangeLogView.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "platform/edit/DateEdit.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/FileChooser.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TextOverflow.h"
#include "platform/grid/Workbook.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/LogChain.h"

using change_log::LocalTimeText;
using change_log_view::ChangeLogDialog;




namespace {

namespace fs = std::filesystem;

// The process's time zone for the length of a test.
class TimeZone {
public:
    // Copies the old value before setting the new one, because the pointer from getenv may no
    // longer hold once the environment changes. tzset makes the C library take up the new zone at
    // once.
    explicit TimeZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) m_was = was;
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone() {
        // A variable that was absent is removed again instead of being set to an empty text, which
        // the C library would read as a zone of its own.
        if (m_was) qputenv("TZ", m_was->c_str());
        else qunsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from being set to an empty text.
    std::optional<std::string> m_was;
};

// A locale that writes amounts otherwise than the German one, for the length of a test.
class DefaultLocale {
public:
    // The member is initialised before the body runs, so QLocale() still yields the old default
    // there. The destructor puts that one back.
    explicit DefaultLocale(const QLocale& locale) : m_was(QLocale()) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_was); }

private:
    QLocale m_was;
};

// Throws instead of returning null, so a missing name, or one that belongs to a widget of another
// type, ends the test with that name in the message rather than with a crash.
template <class Widget>
Widget& Child(QDialog& dialog, const char* name) {
    auto* w = dialog.findChild<Widget*>(QString::fromLatin1(name));
    if (w == nullptr) throw std::runtime_error(std::string("no child ") + name);
    return *w;
}

// Picks by text, so a test doesn't depend on the order of the entries. The ASSERT leaves just this
// helper: after a failure the test goes on with the box unchanged, and later mismatches may follow
// from that.
void Choose(QComboBox& box, const QString& text) {
    const int index = box.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box.setCurrentIndex(index);
}

// Binary mode keeps the byte order mark and each CR LF as written, which the CSV tests compare
// byte by byte. A file that can't be opened gives an empty text.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Starts each test with three entries in the program's own log, written by Huber, Maier and Huber.
// The log keeps one row per changed field, so the first entry makes two rows and the others one
// each. InViewer then opens the dialog through the menu and hands it to the test, while Column
// reads what the grid displays.
class ChangeLogViewTest : public PayrollDataTest {
protected:
    void SetUp() override {
        PayrollDataTest::SetUp();
        berger = AddEmployee("Berger-Hinterleitner");
        oeztuerk = AddEmployee("Öztürk-Schwarzenberger");
        platform::dao::Database& db = g_Db.GetDatabase();
        change_log::EnsureLog(db, kUser);
        change_log::Entry month{"Monat", "angelegt", static_cast<std::int32_t>(berger), "Berger-Hinterleitner", 2018, 3,
                                "", {{"Bruttobezug", "", "12450.50"}, {"Nettobezug", "", "1834.12"}}};
        change_log::Append(db, "Huber", month);
        change_log::Entry place{"Dienstnehmer", "geändert", static_cast<std::int32_t>(oeztuerk),
                                "Öztürk-Schwarzenberger", 0, 0, "", {{"Ort", "Wien", "Graz; Andritz"}}};
        change_log::Append(db, "Maier", place);
        // A negative amount of seven digits before the point, which needs two grouping marks and a
        // sign when shown, and a period before that of the first entry, so that sorting by period
        // has something to move.
        change_log::Entry recalculated{"Monat", "aufgerollt", static_cast<std::int32_t>(berger), "Berger-Hinterleitner",
                                       2018, 2, "Nachzahlung laut Kollektivvertrag",
                                       {{"Bruttobezug", "2000.00", "-1234567.80"}}};
        change_log::Append(db, "Huber", recalculated);
        frame->UpdateCommands();
    }

    // Opens the viewer through the menu and runs `inside` while it is up.
    void InViewer(const std::function<void(ChangeLogDialog&)>& inside) {
        // Registered before the command runs, because the check has to happen while the dialog is
        // up. The cast rests on the meta object given here, which limits the callback to this
        // dialog class.
        WhenDialogShown shown(ChangeLogDialog::staticMetaObject,
                              [&inside](QDialog& d) { inside(static_cast<ChangeLogDialog&>(d)); });
        Run(cmd::Aenderungsprotokoll);
        // Fails the test if the menu opened no viewer; otherwise the checks inside would be
        // skipped without a word.
        EXPECT_TRUE(shown.ran());
    }

    // Grid rows count from 1, with the captions outside that count. Reading the cells rather than
    // ShownRows checks the texts as the user sees them.
    static std::vector<std::string> Column(ChangeLogDialog& d, int column) {
        std::vector<std::string> values;
        for (int row = 1; row <= d.Grid().rowCount(); ++row) values.push_back(d.Grid().value(column, row));
        return values;
    }

    long berger = 0;
    long oeztuerk = 0;
};

using namespace change_log_view;
using Strings = std::vector<std::string>;

TEST_F(ChangeLogViewTest, FiltersByEmployeePeriodUserKindAndDaysAndSortsByAnyColumn) {
    InViewer([&](ChangeLogDialog& d) {
        // Read without a filter as the measure for the freshly opened viewer. The seeded rows
        // carry the time of the run, so the viewer's start on the current year leaves them in.
        const std::size_t all = change_log::ReadRows(g_Db.GetDatabase()).size();
        ASSERT_GE(all, 4u);  // the log's first row and the three of the test
        EXPECT_EQ(d.ShownRows().size(), all);
        EXPECT_EQ(static_cast<std::size_t>(d.Grid().rowCount()), all);

        // Each choice takes effect at once and adds to those before it: the employee alone leaves
        // three rows, and month 03 with year 2018 then drops the one for 02.2018.
        Choose(Child<QComboBox>(d, "employeeBox"), "Berger-Hinterleitner");
        EXPECT_EQ(Column(d, Feld), (Strings{"Bruttobezug", "Nettobezug", "Bruttobezug"}));
        Choose(Child<QComboBox>(d, "monthBox"), "03");
        Choose(Child<QComboBox>(d, "yearBox"), "2018");
        EXPECT_EQ(Column(d, Feld), (Strings{"Bruttobezug", "Nettobezug"}));
        EXPECT_EQ(Column(d, Zeitraum), (Strings{"03.2018", "03.2018"}));

        // Choices stay in force until taken back, so all three boxes return to "(alle)" before the
        // user is tried alone.
        Choose(Child<QComboBox>(d, "employeeBox"), "(alle)");
        Choose(Child<QComboBox>(d, "monthBox"), "(alle)");
        Choose(Child<QComboBox>(d, "yearBox"), "(alle)");
        Choose(Child<QComboBox>(d, "userBox"), "Maier");
        EXPECT_EQ(Column(d, Dienstnehmer), (Strings{"Öztürk-Schwarzenberger"}));
        Choose(Child<QComboBox>(d, "userBox"), "(alle)");
        Choose(Child<QComboBox>(d, "kindBox"), "Monat");
        EXPECT_EQ(Column(d, Vorgang), (Strings{"angelegt", "angelegt", "aufgerollt"}));

        // By the local days the rows were written on: a range that ends the day before the first
        // holds none, one from the first to the last all.
        QDate first = LocalDay(d.ShownRows().front().time);
        // The span is computed from the rows instead of taken as today, since a run around
        // midnight may write them on two days. The kind "Monat" is still chosen, so three rows are
        // in play.
        QDate last = first;
        for (const change_log::Row& row : d.ShownRows()) {
            first = std::min(first, LocalDay(row.time));
            last = std::max(last, LocalDay(row.time));
        }
        ASSERT_TRUE(first.isValid());
        // An invalid date empties the field through parts of -1. The signal is emitted by hand to
        // stand for the user leaving the field after typing.
        const auto set = [](DateEdit& edit, const QDate& day) {
            if (day.isValid()) edit.setParts(day.year(), day.month(), day.day());
            else edit.setParts(-1, -1, -1);
            emit edit.editingFinished();
        };
        DateEdit& from = Child<DateEdit>(d, "fromEdit");
        DateEdit& to = Child<DateEdit>(d, "toEdit");
        set(to, first.addDays(-1));
        // With no lower bound yet, an upper bound one day before the first row shuts out all
        // three.
        EXPECT_EQ(d.Grid().rowCount(), 0);
        set(from, last.addDays(1));
        set(to, QDate());
        EXPECT_EQ(d.Grid().rowCount(), 0);
        set(from, first);
        set(to, last);
        // Both bounds are inclusive: from the first day to the last holds all three rows, even
        // when the two are the same day.
        EXPECT_EQ(d.Grid().rowCount(), 3);

        Choose(Child<QComboBox>(d, "sortBox"), "Zeitraum");
        // The recalculated month was logged last but has the earliest period, so it moves from the
        // end to the front.
        EXPECT_EQ(Column(d, Zeitraum), (Strings{"02.2018", "03.2018", "03.2018"}));
        Child<QCheckBox>(d, "descendingCheck").setChecked(true);
        // The two rows of 03.2018 tie. Simply reversing the ascending list would put Nettobezug
        // before Bruttobezug, which the next check would catch.
        EXPECT_EQ(Column(d, Zeitraum), (Strings{"03.2018", "03.2018", "02.2018"}));
        // Equal rows keep the log's order.
        EXPECT_EQ(Column(d, Feld), (Strings{"Bruttobezug", "Nettobezug", "Bruttobezug"}));
        Choose(Child<QComboBox>(d, "sortBox"), "Nr.");
        const Strings numbers = Column(d, Nr);
        // The descending box is still ticked from above. The numbers are compared as integers
        // because as texts "9" would come after "10".
        EXPECT_GT(std::stoll(numbers.front()), std::stoll(numbers.back()));
    });
}

// Sets a zone and a foreign locale first, then checks the conversion functions on their own and
// last the cells of the viewer, so a failure tells whether the function or the grid is at fault.
TEST_F(ChangeLogViewTest, ShowsTimesInLocalTimeAndAmountsInGermanWhateverTheLocale) {
    const TimeZone vienna("Europe/Vienna");
    // American English would write 2,450.50, so any formatting that leaned on the default locale
    // would show up here.
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char* utc;
        const char* local;
    };
    // Vienna is two hours ahead of UTC in July and one in January: 10:00 becomes 12:00, while
    // 23:30:05 becomes 00:30:05 of the next day. The last case carries the shift over the turn of
    // the year.
    for (const Case& c : {Case{"2026-07-01T10:00:00Z", "01.07.2026 12:00:00"},
                          Case{"2026-01-15T23:30:05Z", "16.01.2026 00:30:05"},
                          Case{"2018-12-31T23:59:59Z", "01.01.2019 00:59:59"}}) {
        EXPECT_EQ(LocalTimeText(c.utc), c.local) << c.utc;
    }
    // The day is taken after the shift to local time, hence the 16th although the stored text says
    // the 15th. The day filter rests on this.
    EXPECT_EQ(LocalDay("2026-01-15T23:30:05Z"), QDate(2026, 1, 16));

    struct Value {
        const char* stored;
        const char* shown;
    };
    // Just a text made of an optional single minus, digits, a point and exactly two decimals is
    // rewritten. Anything else passes unchanged: "12.5" and "0.125" have the wrong number of
    // decimals, ".50" no digit before the point, "--1.50" two signs, and "2.450,50" is German
    // already.
    for (const Value& v : {Value{"2450.50", "2.450,50"}, Value{"-1234567.80", "-1.234.567,80"}, Value{"0.05", "0,05"},
                           Value{"999.99", "999,99"}, Value{"2.450,50", "2.450,50"}, Value{"2.450", "2.450"},
                           Value{"0.125", "0.125"}, Value{"1231150385", "1231150385"}, Value{"01.03.2018", "01.03.2018"},
                           Value{"Wien", "Wien"}, Value{"1.2.3", "1.2.3"}, Value{"", ""}, Value{".50", ".50"},
                           Value{"-.50", "-.50"}, Value{"-0.05", "-0,05"}, Value{"12.5", "12.5"},
                           Value{"12.50x", "12.50x"}, Value{"1 234.50", "1 234.50"}, Value{"--1.50", "--1.50"}}) {
        EXPECT_EQ(ShownValue(v.stored), v.shown) << v.stored;
    }

    InViewer([&](ChangeLogDialog& d) {
        Choose(Child<QComboBox>(d, "kindBox"), "Monat");
        ASSERT_EQ(d.Grid().rowCount(), 3);
        EXPECT_EQ(Column(d, Neu), (Strings{"12.450,50", "1.834,12", "-1.234.567,80"}));
        // The two rows of the new month had no old value, and an empty text stays empty rather
        // than turning into 0,00.
        EXPECT_EQ(Column(d, Alt), (Strings{"", "", "2.000,00"}));
        for (int row = 1; row <= 3; ++row) {
            // ShownRows counts from 0 and the grid from 1, in the same order, hence the minus one.
            const change_log::Row& shown = d.ShownRows()[static_cast<std::size_t>(row - 1)];
            EXPECT_EQ(d.Grid().value(Zeit, row), LocalTimeText(shown.time));
            EXPECT_NE(d.Grid().value(Zeit, row), shown.time);
        }
    });
}

// Filters to Maier, prints with the button and reads the PDF back as text. The rows must follow
// the filter, while the row count and newest hash printed with them are those of the whole log.
TEST_F(ChangeLogViewTest, PrintsWithoutPreviewToTheSetUpPdfWithTheRowCountAndTheNewestHash) {
    // Taken before the viewer opens and without any filter, so the print can be held against the
    // log itself.
    const change_log::Summary summary = change_log::ReadSummary(g_Db.GetDatabase());
    ASSERT_EQ(summary.newestHash.size(), 64u);
    TempFolder folder;
    const fs::path pdf = folder.path() / "protokoll.pdf";
    InViewer([&](ChangeLogDialog& d) {
        Choose(Child<QComboBox>(d, "userBox"), "Maier");
        // Has to exist before the click and live through it, since the print started by the button
        // goes to this file.
        platform::ui::PdfPrintTarget target(pdf);
        Child<QPushButton>(d, "printButton").click();
    });
    // Printing a short selection raises no message and asks nothing.
    EXPECT_EQ(messages.texts(), Strings{});
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdfInfo(pdf, "Title"), "Änderungsprotokoll");
    // The layout option keeps the words of a printed line together, so that a phrase such as
    // "Benutzer Maier" can be found in one piece. Warnings of the tool are kept out of the text.
    const std::string text = commandOutput("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null");
    EXPECT_NE(text.find("Zeilen im Protokoll: " + std::to_string(summary.count)), std::string::npos) << text;
    EXPECT_NE(text.find(summary.newestHash), std::string::npos) << text;
    EXPECT_NE(text.find("Benutzer Maier"), std::string::npos) << text;
    EXPECT_NE(text.find("Öztürk-Schwarzenberger"), std::string::npos) << text;
    // Berger's rows are in the log but not in the selection, so the name may not appear on paper.
    EXPECT_EQ(text.find("Berger-Hinterleitner"), std::string::npos) << text;
}

// One filtered row goes out as a workbook, as CSV and once more as CSV into a folder that doesn't
// exist. The first two files are read back and compared cell by cell; the third has to raise
// exactly one message.
TEST_F(ChangeLogViewTest, WritesTheShownRowsAsWorkbookAndCsvAndTellsAFailureOnce) {
    TempFolder folder;
    const fs::path xlsx = folder.path() / "protokoll.xlsx";
    const fs::path csv = folder.path() / "protokoll.csv";
    std::vector<change_log::Row> shown;
    platform::grid::ScriptedFileChooser files;
    // Answers are used up in the order queued, so they have to match the order of the clicks
    // below: workbook, CSV, then the path that can't be written.
    files.queueAnswer(xlsx.string());
    files.queueAnswer(csv.string());
    files.queueAnswer((folder.path() / "fehlt" / "protokoll.csv").string());
    platform::ui::testing::AnsweredMessageBoxes boxes;
    InViewer([&](ChangeLogDialog& d) {
        Choose(Child<QComboBox>(d, "kindBox"), "Dienstnehmer");
        // Copied out, because the dialog is gone once InViewer returns and the files are compared
        // after that.
        shown = d.ShownRows();
        Child<QPushButton>(d, "excelButton").click();
        Child<QPushButton>(d, "csvButton").click();
        Child<QPushButton>(d, "csvButton").click();
    });
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(boxes.texts().size(), 1u);
    // The base fixture has noted the same box as unexpected. It is checked against the one awaited
    // here and then cleared, so that it doesn't count against the test.
    EXPECT_EQ(unexpectedBoxes, boxes.texts());
    unexpectedBoxes.clear();
    EXPECT_NE(boxes.texts()[0].find("konnte nicht geschrieben werden"), std::string::npos);

    std::string error;
    auto workbook = platform::grid::Workbook::open(xlsx, &error);
    ASSERT_NE(workbook, nullptr) << error;
    platform::grid::WorkbookSheet sheet;
    ASSERT_TRUE(workbook->readSheet(0, sheet, &error)) << error;
    std::map<std::pair<int, int>, std::string> cells;
    // Keyed by column and row. Looking up a cell the sheet doesn't hold yields an empty text,
    // which matches an empty CellText such as this row's period.
    for (const auto& cell : sheet.cells) cells[{cell.column, cell.row}] = cell.text;
    for (int column = 1; column <= kColumns; ++column) {
        // Sheet row 1 holds the captions and row 2 the single row shown.
        EXPECT_EQ((cells[{column, 1}]), ColumnCaption(column));
        EXPECT_EQ((cells[{column, 2}]), CellText(shown[0], column)) << column;
    }
    EXPECT_EQ((cells[{Alt, 2}]), "Wien");
    EXPECT_EQ((cells[{Neu, 2}]), "Graz; Andritz");

    const std::string text = ReadFile(csv);
    // The three leading bytes are the UTF-8 byte order mark, by which a spreadsheet recognises the
    // encoding of the umlauts. The N after them is no hex digit, so the last escape ends where it
    // should.
    const std::string head = "\xEF\xBB\xBFNr.;Zeit;Benutzer;Art;Vorgang;Dienstnehmer;Zeitraum;Feld;Alt;Neu;Grund\r\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    // Quotes go around the one field that holds a semicolon. The period is empty because the
    // entry's year and month are 0, which leaves two semicolons in a row, and the empty reason
    // leaves one at the end of the line.
    EXPECT_EQ(text.substr(head.size()),
              std::to_string(shown[0].nr) + ";" + LocalTimeText(shown[0].time) +
                  ";Maier;Dienstnehmer;geändert;Öztürk-Schwarzenberger;;Ort;Wien;\"Graz; Andritz\";\r\n");
    // The failed export doesn't create the missing folder either.
    EXPECT_FALSE(fs::exists(folder.path() / "fehlt"));
}

// The client's payee accounts in the log: each row says whose account it is, so that the Vienna
// municipality's account and the city's levy account (one name, one IBAN) read apart, and shows
// the name and the IBAN whole in their own cells.
TEST_F(ChangeLogViewTest, EachPayeeAccountRowSaysWhoseAccountItIsAndShowsNameAndIbanWhole) {
    platform::dao::Database& db = g_Db.GetDatabase();
    // Stands as the author of the rows that storing the accounts writes. It is set back to empty
    // below, so that later writes don't go under this name.
    change_log::SetCurrentUser("Maier");
    const std::string name = "Magistrat der Stadt Wien - MA 6 Rechnungs- und Abgabenwesen";
    const std::string iban = "MT84MALT011000012345MTLCAST001S";
    payments::ClientAccounts before;
    payments::Of(before, payments::AccountRole::Gemeinde) = {"Stadt Wien", "AT611904300234573201", ""};
    payments::Of(before, payments::AccountRole::Dienstgeberabgabe) = {"Stadt Wien", "AT611904300234573201", ""};
    // The first store passes the accounts as just read from the database, the second passes those
    // it stored before. Each call thus names the state it expects to replace as well as the new
    // one.
    ASSERT_EQ(payments::StoreClientAccounts(db, payments::ReadClientAccounts(db), before), payments::StoreResult::Stored);
    payments::ClientAccounts after;
    payments::Of(after, payments::AccountRole::Gemeinde) = {name, iban, ""};
    payments::Of(after, payments::AccountRole::Dienstgeberabgabe) = {name, iban, ""};
    ASSERT_EQ(payments::StoreClientAccounts(db, before, after), payments::StoreResult::Stored);
    change_log::SetCurrentUser("");
    InViewer([&](ChangeLogDialog& d) {
        Choose(Child<QComboBox>(d, "kindBox"), "Zahlungskonto");
        Choose(Child<QComboBox>(d, "userBox"), "Maier");
        // Two stores of two accounts with two filled fields each make eight rows. The third member
        // is empty before and after and therefore leaves none. Maier's seeded row is of another
        // kind and drops out.
        EXPECT_EQ(Column(d, Vorgang), (Strings{"angelegt", "angelegt", "angelegt", "angelegt", "geändert", "geändert",
                                               "geändert", "geändert"}));
        // Name and IBAN are the same for both accounts, so this column is the one that tells their
        // rows apart. The order repeats for the second store, hence the doubled list.
        const Strings whose{"Gemeinde", "Gemeinde", "Dienstgeberabgabe Wien", "Dienstgeberabgabe Wien"};
        Strings both = whose;
        both.insert(both.end(), whose.begin(), whose.end());
        EXPECT_EQ(Column(d, Dienstnehmer), both);
        EXPECT_EQ(Column(d, Feld), (Strings{"Name", "IBAN", "Name", "IBAN", "Name", "IBAN", "Name", "IBAN"}));
        EXPECT_EQ(Column(d, Neu), (Strings{"Stadt Wien", "AT611904300234573201", "Stadt Wien", "AT611904300234573201", name,
                                           iban, name, iban}));
        // Each text in its own cell, with the cell's margins: the old and the new value both
        // shown, so neither runs on into the other.
        for (int row = 1; row <= d.Grid().rowCount(); ++row) {
            for (const int column : {Dienstnehmer, Feld, Alt, Neu}) {
                const std::string text = d.Grid().value(column, row);
                // The inset counts twice, once for each side of the cell. A text wider than that
                // would be cut or run into its neighbour.
                EXPECT_LE(d.Grid().textWidth(QString::fromStdString(text)) + 2 * platform::grid::kCellTextInset,
                          d.Grid().columnWidth(column))
                    << ColumnCaption(column) << " of row " << row << ": " << text;
            }
        }
    });
}

// The fields of a CSV text as a spreadsheet reads them: ';' between fields, CR LF between lines,
// a quoted field may hold both and doubles its quotes.
std::vector<Strings> CsvCells(const std::string& text) {
    // Begins with one empty line to fill. A field is pushed when its semicolon or line end is
    // reached, so the text has to end with CR LF. For example, Wien;"Graz; Andritz"; and a line
    // end give three fields: Wien, Graz; Andritz and an empty one.
    std::vector<Strings> lines(1);
    std::string field;
    bool quoted = false;
    // A search backwards from position 0 can match just at the start, so this asks whether the
    // text begins with the byte order mark and skips its three bytes if so.
    std::size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: the second is added and the index
            // moves past it. This has to be asked before the single quote, which would end the
            // field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            lines.back().push_back(std::exchange(field, {}));
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Steps over the LF of the pair. A CR without an LF doesn't get here and stays part of
            // its field.
            ++i;
            lines.back().push_back(std::exchange(field, {}));
            lines.emplace_back();
        } else {
            field += c;
        }
    }
    // The CR LF after the last row has opened one more line that holds nothing; it goes, so that
    // the size equals the number of rows.
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

// Logs one entry whose fields begin with characters a spreadsheet takes for a formula, exports it
// and parses the file again. Such cells must carry a leading apostrophe, while amounts with two
// decimals stay numbers even when negative.
TEST_F(ChangeLogViewTest, WritesNoCsvCellASpreadsheetWouldReadAsAFormula) {
    struct Case {
        const char* field;
        const char* stored;
        const char* written;
    };
    // The leading character decides: equals, plus, minus, at, tab and CR get the apostrophe. The
    // exception is a negative amount in the form the viewer shows, so "-166.68" is written as
    // -166,68, while "-5" has no two decimals and is marked. The field names serve as keys below
    // and have to differ.
    const Case cases[] = {
        {"Gleich", "=1+1", "'=1+1"},
        {"Plus", "+43 1 234", "'+43 1 234"},
        {"Minus", "-5", "'-5"},
        {"Minus-Formel", "-1+1", "'-1+1"},
        {"At", "@SUM(A1)", "'@SUM(A1)"},
        {"Verweis", "=HYPERLINK(\"http://x.example\";\"Lohn\")", "'=HYPERLINK(\"http://x.example\";\"Lohn\")"},
        {"Tabulator", "\t=1+1", "'\t=1+1"},
        {"Wagenruecklauf", "\r=1+1", "'\r=1+1"},
        {"Betrag", "-166.68", "-166,68"},
        {"Betrag deutsch", "-166,68", "-166,68"},
        {"Betrag gross", "-1234567.80", "-1.234.567,80"},
        {"Text", "Wien", "Wien"},
    };
    // The name and the reason start with such characters too, as does the user in the call to
    // Append, so that the other text columns are tried along with the values.
    change_log::Entry entry{"Mandant", "geändert", 0, "@Firma", 0, 0, "+Grund", {}};
    for (const Case& c : cases) entry.fields.push_back({c.field, "=ALT()", c.stored});
    change_log::Append(g_Db.GetDatabase(), "=Huber", entry);

    TempFolder folder;
    const fs::path csv = folder.path() / "protokoll.csv";
    InViewer([&](ChangeLogDialog& d) {
        Choose(Child<QComboBox>(d, "kindBox"), "Mandant");
        ASSERT_EQ(d.ShownRows().size(), std::size(cases));
        EXPECT_TRUE(d.ExportCsv(csv.string()));
    });
    const std::vector<Strings> lines = CsvCells(ReadFile(csv));
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    std::map<std::string, Strings> byField;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), static_cast<std::size_t>(kColumns));
        byField[lines[i][Feld - 1]] = lines[i];
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_EQ(byField.count(c.field), 1u);
        const Strings& cells = byField[c.field];
        // The parser has already removed the quotes, so the apostrophe is expected as the first
        // character of the cell's content.
        EXPECT_EQ(cells[Neu - 1], c.written);
        EXPECT_EQ(cells[Alt - 1], "'=ALT()");
        EXPECT_EQ(cells[Benutzer - 1], "'=Huber");
        EXPECT_EQ(cells[Dienstnehmer - 1], "'@Firma");
        EXPECT_EQ(cells[Grund - 1], "'+Grund");
    }
}

// Sizes the viewer to what such a screen offers, then checks the window with its frame, the place
// of its direct children and last whether any text is cut.
TEST_F(ChangeLogViewTest, IsWholeOnA1024By768Screen) {
    InViewer([&](ChangeLogDialog& d) {
        const QRect screen(0, 0, 1024, 768);
        EXPECT_LE(d.minimumSizeHint().width(), screen.width());
        EXPECT_LE(d.minimumSizeHint().height(), screen.height() - 40);
        // setGeometry places the area inside the frame, so starting 30 down leaves room for the
        // title bar, and the height is cut to 738 to end at the lower edge.
        d.setGeometry(QRect(0, 30, std::min(d.width(), 1024), std::min(d.height(), 768 - 30)));
        // Lets the pending resize and layout events run; measured before them, the children would
        // still have their old places.
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen.contains(d.frameGeometry())) << d.frameGeometry().width() << "x" << d.frameGeometry().height();
        for (QWidget* w : d.findChildren<QWidget*>()) {
            // A widget's geometry is relative to its parent, so comparing it with the dialog's own
            // rectangle makes sense for direct children alone.
            if (!w->isVisibleTo(&d) || w->parentWidget() != &d) continue;
            EXPECT_TRUE(d.rect().contains(w->geometry())) << w->objectName().toStdString();
        }
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(d)), "");
    });
}

// A log of its own whose every row's time is set: rows on both sides of two turns of the year in
// Vienna, and one whose time cannot be read.
class ChangeLogFilterTest : public ChangeLogViewTest {
protected:
    void SetUp() override {
        ChangeLogViewTest::SetUp();
        log.create(folder.path() / "Tarv001.mdb", "Schluessel");
        {
            // Log rows written while this object lives get its time. The block ends it before the
            // loop below sets a time for each row.
            const log_chain::FixedTime at("2024-06-01T08:00:00Z");
            change_log::EnsureLog(log, "QEL");  // 1
        }
        struct Written {
            const char* time;
            std::int32_t adrId;
            const char* whose;
            int jahr, monat;
            const char* user;
            const char* kind;
        };
        // Time written, period and user vary independently. Row 6 is about December 2025 but was
        // written in 2026, so a filter that mixed up the two years would be noticed. Rows 4 and 5
        // lie one second apart, on either side of midnight in Vienna.
        const Written rows[] = {
            {"2024-12-31T23:30:00Z", 7, "Berger", 2024, 12, "Huber", "Monat"},       // 2: 01.01.2025 00:30 in Vienna
            {"2025-06-15T10:00:00Z", 9, "Öztürk", 0, 0, "Maier", "Dienstnehmer"},    // 3
            {"2025-12-31T22:59:59Z", 7, "Berger", 2025, 12, "Huber", "Monat"},       // 4: 31.12.2025 23:59:59
            {"2025-12-31T23:00:00Z", 7, "Berger", 2026, 1, "Maier", "Monat"},        // 5: 01.01.2026 00:00
            {"2026-03-02T08:00:00Z", 9, "Öztürk", 2025, 12, "Huber", "Monat"},       // 6
            {"unlesbar", 9, "Öztürk", 2026, 3, "Maier", "Monat"},                    // 7
        };
        for (const Written& w : rows) {
            const log_chain::FixedTime at(w.time);
            // One field per entry gives one row per entry, so these take the numbers 2 to 7 after
            // the log's first row.
            change_log::Append(log, w.user, {w.kind, "geändert", w.adrId, w.whose, w.jahr, w.monat, "", {{"Ort", "A", "B"}}});
        }
    }

    static std::vector<std::int64_t> NumbersOf(const std::vector<change_log::Row>& rows) {
        std::vector<std::int64_t> numbers;
        for (const change_log::Row& row : rows) numbers.push_back(row.nr);
        return numbers;
    }

    TimeZone vienna{"Europe/Vienna"};
    // Declared before the database, and so destroyed after it: the file is closed by the time its
    // folder is removed.
    TempFolder folder;
    platform::dao::Database log;
};

using Numbers = std::vector<std::int64_t>;

// Builds the dialog with each filter and compares the row numbers it holds. The dialog is never
// shown, as its constructor already reads the rows.
TEST_F(ChangeLogFilterTest, ShowsExactlyTheRowsOfTheYearWrittenAndOfTheFilter) {
    // The cases name rows by number, so the numbering is settled first; if it were off, each of
    // them would mislead.
    ASSERT_EQ(NumbersOf(change_log::ReadRows(log)), (Numbers{1, 2, 3, 4, 5, 6, 7}));
    struct Case {
        const char* what;
        Filter filter;
        Numbers shown;
    };
    const auto With = [](const std::function<void(Filter&)>& set) {
        Filter filter;
        set(filter);
        return filter;
    };
    // Row 2 was written in 2024 by UTC but in 2025 by Vienna time and counts for 2025. Row 7,
    // whose time can't be read, belongs to no written year and no range of days, yet other filters
    // still find it. The last two cases hold quotes and SQL words, which are compared as plain
    // text and match nothing.
    const Case cases[] = {
        {"everything", {}, {1, 2, 3, 4, 5, 6, 7}},
        {"written in 2024", With([](Filter& f) { f.writtenYear = 2024; }), {1}},
        {"written in 2025 (local)", With([](Filter& f) { f.writtenYear = 2025; }), {2, 3, 4}},
        {"written in 2026 (local)", With([](Filter& f) { f.writtenYear = 2026; }), {5, 6}},
        {"written in 2023", With([](Filter& f) { f.writtenYear = 2023; }), {}},
        {"New Year's Eve 2025", With([](Filter& f) { f.from = QDate(2025, 12, 31); f.to = QDate(2025, 12, 31); }), {4}},
        {"from 2026", With([](Filter& f) { f.from = QDate(2026, 1, 1); }), {5, 6}},
        {"up to New Year's Day 2025", With([](Filter& f) { f.to = QDate(2025, 1, 1); }), {1, 2}},
        {"Berger's written in 2025", With([](Filter& f) { f.adrId = 7; f.writtenYear = 2025; }), {2, 4}},
        {"period year 2025", With([](Filter& f) { f.jahr = 2025; }), {4, 6}},
        {"period 12.2025 by Huber", With([](Filter& f) { f.jahr = 2025; f.monat = 12; f.user = "Huber"; }), {4, 6}},
        {"by Maier", With([](Filter& f) { f.user = "Maier"; }), {3, 5, 7}},
        {"master data", With([](Filter& f) { f.kind = "Dienstnehmer"; }), {3}},
        {"months by Maier written in 2026", With([](Filter& f) { f.user = "Maier"; f.kind = "Monat"; f.writtenYear = 2026; }), {5}},
        {"months of March", With([](Filter& f) { f.monat = 3; f.kind = "Monat"; }), {7}},
        {"a user typed as SQL", With([](Filter& f) { f.user = "x' OR '1'='1"; }), {}},
        {"a kind typed as SQL", With([](Filter& f) { f.kind = "Monat\" OR 1 --"; }), {}},
    };
    for (const Case& c : cases) {
        ChangeLogDialog d(log, "Test", c.filter);
        EXPECT_EQ(NumbersOf(d.ShownRows()), c.shown) << c.what;
        // The grid must hold as many rows as the list behind it; these selections are far below
        // the length at which it is cut.
        EXPECT_EQ(d.Grid().rowCount(), static_cast<int>(c.shown.size())) << c.what;
    }
}

TEST_F(ChangeLogFilterTest, TheYearBoxOffersEveryLocalYearWrittenAndShowsItsRows) {
    Filter thisYear;
    thisYear.writtenYear = 2026;
    ChangeLogDialog d(log, "Test", thisYear);
    QComboBox& years = Child<QComboBox>(d, "writtenYearBox");
    Strings offered;
    for (int i = 0; i < years.count(); ++i) offered.push_back(years.itemText(i).toStdString());
    // Newest first, behind the entry for all. 2024 is there for row 1 alone, as row 2 falls into
    // 2025 locally, and the unreadable time of row 7 adds no year.
    EXPECT_EQ(offered, (Strings{"(alle)", "2026", "2025", "2024"}));
    EXPECT_EQ(years.currentText(), "2026");
    EXPECT_EQ(NumbersOf(d.ShownRows()), (Numbers{5, 6}));
    Choose(years, "2025");
    EXPECT_EQ(NumbersOf(d.ShownRows()), (Numbers{2, 3, 4}));
    Choose(Child<QComboBox>(d, "userBox"), "Huber");
    // The year chosen before stays in force: Huber wrote 2, 4 and 6, of which 6 belongs to 2026.
    EXPECT_EQ(NumbersOf(d.ShownRows()), (Numbers{2, 4}));
    // Sorting orders the rows read; it reads nothing anew.
    Child<QCheckBox>(d, "descendingCheck").setChecked(true);
    EXPECT_EQ(NumbersOf(d.ShownRows()), (Numbers{4, 2}));
    Choose(years, "(alle)");
    // Going back to all years reads anew, and both the user and the descending order outlast it.
    EXPECT_EQ(NumbersOf(d.ShownRows()), (Numbers{6, 4, 2}));
    // The first number counts the rows that pass the filter, the second those of the whole log.
    EXPECT_EQ(Child<QLabel>(d, "countLabel").text().toStdString(), "3 von 7 Zeilen");
}

// A read that runs longer than a moment shows its progress bar; a short one none.
TEST_F(ChangeLogFilterTest, ShowsAProgressBarOnlyWhenAReadTakesLongerThanAMoment) {
    {
        // One transaction around all 2,000 appends spares a commit for each. They take effect with
        // the commit below, before the dialog reads them.
        platform::dao::Transaction t(log);
        for (int n = 0; n < 2000; ++n) {
            change_log::Append(log, "Huber", {"Monat", "geändert", 7, "Berger", 2025, 1 + n % 12, "", {{"Ort", "A", "B"}}});
        }
        t.commit();
    }
    // Installed on the application, this filter sees the events of all its widgets, so it catches
    // a progress dialog the test has no pointer to. It returns false to let each event go on to
    // its receiver.
    struct ShowCounter : QObject {
        int bars = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched) != nullptr) ++bars;
            return false;
        }
    };
    // A read always outlasts a moment of 0, while none here comes near 60000, so both outcomes are
    // certain without depending on the speed of the machine.
    for (const auto& [moment, shown] : {std::pair(0, true), std::pair(60000, false)}) {
        ShowCounter counter;
        qApp->installEventFilter(&counter);
        {
            // Declared ahead of the dialog because the read happens in the dialog's constructor
            // and the setting has to be in force by then.
            const change_log_view::ProgressMoment after(moment);
            ChangeLogDialog d(log, "Test", {});
            // The 7 rows of the fixture and the 2,000 added above.
            EXPECT_EQ(d.ShownRows().size(), 2007u);
        }
        qApp->removeEventFilter(&counter);
        // Whether a bar appeared is what counts; how often it was shown is left open.
        EXPECT_EQ(counter.bars > 0, shown) << moment;
    }
}

// From the menu the viewer opens on the rows written this year.
TEST_F(ChangeLogViewTest, OpensFromTheMenuOnTheRowsWrittenThisYear) {
    platform::dao::Database& db = g_Db.GetDatabase();
    {
        // Dates this one row to 2019, whereas the rows from SetUp bear the time of the run.
        const log_chain::FixedTime at("2019-04-30T08:00:00Z");
        change_log::Append(db, "Huber", {"Dienstnehmer", "geändert", static_cast<std::int32_t>(berger),
                                         "Berger-Hinterleitner", 0, 0, "", {{"Ort", "Linz", "Wels"}}});
    }
    const std::vector<change_log::Row> all = change_log::ReadRows(db);
    // Makes 2019 the current year for the menu command. Just the row added above was written then,
    // so the viewer has to open with that one.
    const platform::ui::FixedClock clock(QDate(2019, 5, 2));
    InViewer([&](ChangeLogDialog& d) {
        EXPECT_EQ(Child<QComboBox>(d, "writtenYearBox").currentText(), "2019");
        ASSERT_EQ(d.ShownRows().size(), 1u);
        // The row was appended last and therefore has the highest number, although its time is the
        // earliest in the log.
        EXPECT_EQ(d.ShownRows()[0].nr, all.back().nr);
        EXPECT_EQ(Column(d, Neu), Strings{"Wels"});
        Choose(Child<QComboBox>(d, "writtenYearBox"), "(alle)");
        EXPECT_EQ(d.ShownRows().size(), all.size());
    });
}

// A log of its own that is long: after its first row, the rows of a year written in 2025, first
// those by Huber, then those by Maier. Made by the engine in one statement, so that a year's rows
// take a moment; no hash of the chain fits, which no list reads.
class ChangeLogYearTest : public ChangeLogViewTest {
protected:
    void SetUp() override {
        ChangeLogViewTest::SetUp();
        log.create(folder.path() / "Tarv001.mdb", "Schluessel");
        const log_chain::FixedTime at("2024-06-01T08:00:00Z");
        change_log::EnsureLog(log, "QEL");
    }

    // Counts i from 1 to the sum of both arguments and writes one row for each; the first rows up
    // to huber go to Huber, the rest to Maier. Numbers start at 2 after the log's first row, so a
    // second call on the same log would repeat them. The count begins with 1 unconditionally, so a
    // sum of 0 would still add a row.
    void AddYear(int huber, int maier) {
        platform::dao::Statement add = log.prepare(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO Aenderungsprotokoll (Nr, Zeit, Benutzer, Art, Aktion, AdrId, Wessen, Jahr, Monat, Feld, "
            "Alt, Neu, Grund, Salz, Pruefwert, Hash) "
            "SELECT 1 + i, '2025-06-15T10:00:00Z', CASE WHEN i <= ? THEN 'Huber' ELSE 'Maier' END, 'Monat', "
            "'geändert', 7, 'Berger', 2025, 1 + i % 12, 'Bruttobezug', 'Ort ' || i, "
            "printf('%d.%02d', i * 37, i % 100), '', zeroblob(16), zeroblob(32), zeroblob(32) FROM n");
        // The first placeholder ends the counting and the second is the last of Huber's rows. For
        // AddYear(1001, 12) they are 1013 and 1001.
        add.bindInt64(1, huber + maier);
        add.bindInt64(2, huber);
        add.execute();
    }

    // The log's first row was written in 2024 and stays outside this filter, so the selection is
    // exactly what AddYear made.
    static Filter Year(const std::string& user = {}) {
        Filter filter;
        filter.writtenYear = 2025;
        filter.user = user;
        return filter;
    }

    TempFolder folder;
    platform::dao::Database log;
};

TEST_F(ChangeLogYearTest, PrintingASelectionLongerThanTheListAsksFirstAndItsHeadingSaysWhatItLeavesOut) {
    // A list of a thousand rows, so that the print of one is short.
    const MostShownRows thousand(1'000);
    // One row more than the list holds for Huber, and a handful for Maier that fits with ease: the
    // two sides of the limit.
    AddYear(1'001, 12);
    ChangeLogDialog d(log, "Test", Year("Huber"));
    // The dialog keeps the whole selection, while its grid stops at the limit. Printing follows
    // the grid, which is why it has to ask.
    ASSERT_EQ(d.ShownRows().size(), 1'001u);
    ASSERT_EQ(d.Grid().rowCount(), 1'000);
    // Kept to show at the end that the note added to the heading for the print is gone from the
    // window again.
    const std::string heading = d.Grid().value(1, platform::grid::headerRow(3));
    platform::ui::ScriptedMessages asked;

    const fs::path declined = folder.path() / "abgelehnt.pdf";
    // Answering no makes Print return false and leaves no file behind.
    asked.queueAnswer(platform::ui::IDNO);
    {
        platform::ui::PdfPrintTarget target(declined);
        EXPECT_FALSE(d.Print());
    }
    EXPECT_FALSE(fs::exists(declined));
    ASSERT_EQ(asked.texts().size(), 1u);
    EXPECT_NE(asked.texts()[0].find("Die Auswahl hat 1.001 Zeilen; gedruckt werden nur die ersten 1.000"),
              std::string::npos)
        << asked.texts()[0];

    const fs::path pdf = folder.path() / "protokoll.pdf";
    asked.queueAnswer(platform::ui::IDYES);
    {
        platform::ui::PdfPrintTarget target(pdf);
        EXPECT_TRUE(d.Print());
    }
    // The texts add up over the whole test: one question from the declined print and one from
    // this. The count is looked at again after Maier's print, where it must not have grown.
    EXPECT_EQ(asked.texts().size(), 2u);
    std::string first;
    for (const std::string& line : pageLines(pdf, 1)) first += line + "\n";
    EXPECT_NE(first.find("Auswahl: Benutzer Huber, geschrieben im Jahr 2025 gedruckt werden die ersten 1.000 von "
                         "1.001 Zeilen der Auswahl"),
              std::string::npos)
        << first;
    // The last page ends with the list's last row.
    const int pages = std::stoi(pdfInfo(pdf, "Pages"));
    std::string last;
    for (const std::string& line : pageLines(pdf, pages)) last += line + "\n";
    // Needs a line break before the number and a blank after it, so the digits don't match inside
    // an amount or a longer number.
    const auto startsLine = [&last](std::int64_t nr) {
        return last.find("\n" + std::to_string(nr) + " ") != std::string::npos;
    };
    // Huber's rows have the numbers 2 to 1002. The thousandth, at index 999, is number 1001 and
    // must be printed; number 1002 is the one left out.
    EXPECT_TRUE(startsLine(d.ShownRows()[999].nr)) << last;
    EXPECT_FALSE(startsLine(d.ShownRows()[1'000].nr)) << last;
    // The window's heading stays as it was.
    EXPECT_EQ(d.Grid().value(1, platform::grid::headerRow(3)), heading);

    // A selection the list holds whole prints without a question, its heading without a note.
    ChangeLogDialog maier(log, "Test", Year("Maier"));
    // Twelve rows fit the list, so this print goes through without an answer being queued for it.
    ASSERT_EQ(maier.ShownRows().size(), 12u);
    {
        platform::ui::PdfPrintTarget target(pdf);
        EXPECT_TRUE(maier.Print());
    }
    EXPECT_EQ(asked.texts().size(), 2u);
    std::string whole;
    for (const std::string& line : pageLines(pdf, 1)) whole += line + "\n";
    EXPECT_NE(whole.find("Benutzer Maier"), std::string::npos) << whole;
    EXPECT_EQ(whole.find("gedruckt werden"), std::string::npos) << whole;
}

// More rows than the older workbook's 65.536, and than the list shows.
TEST_F(ChangeLogYearTest, WritesEveryRowOfAYearLongerThanTheListToTheWorkbook) {
    // With the caption line on top the sheet needs 65,537 rows, one more than the older format can
    // hold.
    constexpr int kYearRows = 65'536;
    AddYear(kYearRows, 0);
    ChangeLogDialog d(log, "Test", Year());
    ASSERT_EQ(d.ShownRows().size(), static_cast<std::size_t>(kYearRows));
    // The grid is cut, but the export below has to take the full selection.
    ASSERT_EQ(d.Grid().rowCount(), kMostShownRows);
    const fs::path xlsx = folder.path() / "protokoll.xlsx";
    platform::ui::ScriptedMessages told;
    ASSERT_TRUE(d.ExportExcel(xlsx.string()));
    EXPECT_EQ(told.texts(), Strings{});

    // Read back as the package's XML: one line per row, its number and its cells' texts between
    // tabs. (A spreadsheet library reads a year's rows many times slower.)
    const fs::path script = folder.path() / "lesen.py";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before Python starts. It turns column letters into numbers in base 26, for example AB
    // into 1 * 26 + 2 = 28, to put cells in their place where others are absent, and clears each
    // row once printed to save memory.
    std::ofstream(script) << R"(import sys, zipfile
import xml.etree.ElementTree as ET
main = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
def column(ref):
    n = 0
    for ch in ref.rstrip('0123456789'):
        n = n * 26 + ord(ch) - 64
    return n
with zipfile.ZipFile(sys.argv[1]) as book:
    for _, row in ET.iterparse(book.open('xl/worksheets/sheet1.xml')):
        if row.tag != main + 'row':
            continue
        cells = {column(c.get('r')): ''.join(t.text or '' for t in c.iter(main + 't')) for c in row.iter(main + 'c')}
        texts = [cells.get(n, '') for n in range(1, max(cells, default=0) + 1)]
        print('\t'.join([row.get('r')] + texts))
        row.clear()
)";
    const std::string read = commandOutput("/usr/bin/python3 " + quoted(script) + " " + quoted(xlsx) + " 2>/dev/null");
    std::string expected;
    // Builds a line the way the script prints it. The script stops at a row's last present cell,
    // so the tabs of empty columns at the end, such as the empty reason, are taken off here.
    const auto addLine = [&expected](int number, const std::function<std::string(int)>& cell) {
        std::string text;
        for (int column = 1; column <= kColumns; ++column) text += "\t" + cell(column);
        while (!text.empty() && text.back() == '\t') text.pop_back();
        expected += std::to_string(number) + text + "\n";
    };
    addLine(1, ColumnCaption);
    // The captions took sheet row 1, so the first log row is number 2.
    int number = 1;
    for (const change_log::Row& row : d.ShownRows()) {
        addLine(++number, [&row](int column) { return CellText(row, column); });
    }
    // One line for each row and one for the captions. This also catches surplus lines at the end,
    // which the comparison below would pass over because it stops with the last expected line.
    EXPECT_EQ(std::count(read.begin(), read.end(), '\n'), kYearRows + 1);
    // Compared whole, but told by its first differing line.
    if (read != expected) {
        // Printing two texts of this size would bury the cause, so both are walked line by line up
        // to the first that differs or is absent.
        std::istringstream got(read), want(expected);
        std::string a, b;
        for (int n = 1; std::getline(want, b); ++n) {
            if (!std::getline(got, a) || a != b) {
                ADD_FAILURE() << "line " << n << ": " << a << " instead of " << b;
                break;
            }
        }
    }
    // The last row has i = 65,536: times 37 that is 2,424,832, and the remainder by 100 is 36.
    // This fixed value guards against CellText being wrong on both sides of the comparison above.
    EXPECT_EQ(CellText(d.ShownRows().back(), Neu), "2.424.832,36");
}

}  // namespace
