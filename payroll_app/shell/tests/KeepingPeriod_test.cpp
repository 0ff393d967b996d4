// "Extras > Aufbewahrungsfrist...": the employees whose records have been kept seven full calendar
// years after their last entry are offered, and once removed nothing personal of them is left in the
// client file, not even in its free pages, while the change log stays whole.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QPushButton>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/KeepingPeriod.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "payroll_app/reports/CL16View.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/KeepingPeriodDlg.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/LogChain.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The client file's pages as the engine decrypts them, every page of the file: the used ones with
// the room left free in them, and the free ones. The engine's page-by-page copy into a file without
// a key writes each page as it is.
std::string DecryptedPages(const fs::path& file, const std::string& key, const fs::path& plain) {
    std::string bytes;
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_key(source, key.data(), static_cast<int>(key.size())) == SQLITE_OK &&
        sqlite3_open(plain.c_str(), &target) == SQLITE_OK) {
        if (sqlite3_backup* copy = sqlite3_backup_init(target, "main", source, "main")) {
            const int rc = sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
            if (rc == SQLITE_DONE) {
                sqlite3_close(target);
                target = nullptr;
                std::ifstream in(plain, std::ios::binary);
                std::ostringstream read;
                read << in.rdbuf();
                bytes = read.str();
            }
        }
    }
    sqlite3_close(target);
    sqlite3_close(source);
    return bytes;
}

class KeepingPeriodTest : public PayrollDataTest {
protected:
    void SetUp() override {
        PayrollDataTest::SetUp();
        change_log::EnsureLog(Db(), kUser);
    }
    platform::dao::Database& Db() { return g_Db.GetDatabase(); }

    long Employee(const std::string& name, const std::string& svNumber = "1234010180") {
        return AddEmployee(name, [&svNumber](CAdrRs& a) {
            a.Svnummer = svNumber;
            a.Eintritt = "01.04.2010";
        });
    }
    // Months as an old file holds them, stored before its log began: no log rows of them. (The log
    // dates its rows by the machine's clock, so a month logged here would be a change of today.)
    void Months(long id, int year, int from = 1, int to = 12) {
        const change_log::OffForMeasurement beforeTheLog;
        for (int month = from; month <= to; ++month) StoreMonth(id, year, month, 2450.5);
    }
    // Months stored now, with their log rows.
    void LoggedMonths(long id, int year, int from, int to) {
        for (int month = from; month <= to; ++month) StoreMonth(id, year, month, 2450.5);
    }
    // A recalculation of the month, its difference billed in another.
    void Recalculation(long id, int year, int month, int billedYear, int billedMonth) {
        g_AufRs.ResetFields();
        g_AufRs.AdrId = static_cast<std::int32_t>(id);
        g_AufRs.AufrollungJahr = static_cast<std::int16_t>(year);
        g_AufRs.AufrollungMonat = static_cast<std::int16_t>(month);
        g_AufRs.AufrollungAbrJahr = static_cast<std::int16_t>(billedYear);
        g_AufRs.AufrollungAbrMonat = static_cast<std::int16_t>(billedMonth);
        ASSERT_TRUE(g_AufRs.AddRecord(true));
    }
    // A transfer file of the month, made on `made` ("DD.MM.YYYY HH:MM"), paying the employee.
    void TransferFile(long id, int year, int month, const std::string& made) {
        payments::TransferFileRecord file;
        file.year = year;
        file.month = month;
        file.made = made;
        file.user = "Huber";
        file.messageId = "TARV-" + std::to_string(id) + "-" + std::to_string(year) + std::to_string(month);
        file.executionDate = "2019-01-15";
        file.netCents = 183412;
        file.hash = std::string(64, 'a');
        file.lines = {{static_cast<std::int32_t>(id), 183412}};
        payments::AddTransferFile(Db(), file);
    }
    // The employee's L16 of `year`, printed from its form at `made` (UTC, as the log keeps it).
    void L16(long id, int year, const std::string& made) {
        ASSERT_TRUE(g_AdrRs.FindById(id, false));
        g_Calc.SetAbrechnungsjahr(year);
        CL16View form(g_Calc, ProgramCalculationRecords());
        form.resize(1200, 900);
        form.OnInitialUpdate();
        TempFolder folder;
        const platform::ui::PdfPrintTarget pdf(folder.path() / "l16.pdf");
        const log_chain::FixedTime at(made);
        ASSERT_TRUE(form.Print());
    }
    // A change of the employee's master data, logged as the program logs it (now).
    void LoggedChange(long id, const std::string& name, const std::string& field, const std::string& from,
                      const std::string& to) {
        change_log::Append(Db(), "Huber",
                           {"Dienstnehmer", "geändert", static_cast<std::int32_t>(id), name, 0, 0, "", {{field, from, to}}});
    }

    Strings DueNames(int year) {
        Strings names;
        for (const auto& employee : keeping_period::DueEmployees(Db(), year)) names.push_back(employee.name);
        return names;
    }

    // Opens the dialog through the menu on `today` and runs `inside` while it is up.
    void InDialog(QDate today, const std::function<void(KeepingPeriodDlg&)>& inside) {
        const platform::ui::FixedClock clock(today);
        WhenDialogShown shown(KeepingPeriodDlg::staticMetaObject,
                              [&inside](QDialog& d) { inside(static_cast<KeepingPeriodDlg&>(d)); });
        frame->UpdateCommands();
        Run(cmd::Aufbewahrungsfrist);
        EXPECT_TRUE(shown.ran());
    }

    static Strings Listed(KeepingPeriodDlg& d) {
        Strings names;
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("employeeList"));
        for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i) {
            names.push_back(list->topLevelItem(i)->text(0).toStdString());
        }
        return names;
    }

    int LocalYearOfNewestRowOf(long id) {
        int year = 0;
        for (const change_log::Row& row : change_log::ReadRows(Db())) {
            if (row.adrId == id) year = std::max(year, LocalYear(row.time));
        }
        return year;
    }
    static int LocalYear(const std::string& utc) {
        std::tm t{};
        std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec);
        t.tm_year -= 1900;
        t.tm_mon -= 1;
        const std::time_t at = timegm(&t);
        std::tm local{};
        localtime_r(&at, &local);
        return local.tm_year + 1900;
    }
};

// Whose last entry lies where: the keeping period runs seven years from the end of the calendar
// year of the last entry, so in 2026 the years up to 2018 are past.
TEST_F(KeepingPeriodTest, OffersOnlyThoseWhoseLastMonthAndChangeLieSevenFullYearsBack) {
    struct Case {
        const char* name;
        std::function<void(long)> records;
        int firstYearDue;  // 0: never by these records alone
    };
    const Case cases[] = {
        {"Altmann", [&](long id) { Months(id, 2018); }, 2026},
        {"Brenner", [&](long id) { Months(id, 2018), Recalculation(id, 2018, 11, 2019, 2); }, 2027},
        {"Dorfer", [&](long id) { Months(id, 2019, 1, 3); }, 2027},
        // The December's transfer file was made in January.
        {"Fink", [&](long id) { Months(id, 2018, 10, 12), TransferFile(id, 2018, 12, "15.01.2019 10:12"); }, 2027},
        {"Gruber", [&](long id) { Months(id, 2017, 1, 3); }, 2025},
        // Left in 2019 without a month stored after 2018.
        {"Hofer",
         [&](long id) {
             Months(id, 2018, 1, 2);
             Db().execute("UPDATE Adressen SET Austritt = '31.01.2019' WHERE Id = " + std::to_string(id));
         },
         2027},
        // His L16 of 2018 was made in 2019: a record of 2019.
        {"Ilg", [&](long id) { Months(id, 2018), L16(id, 2018, "2019-01-21T09:30:00Z"); }, 2027},
        {"Jost", [&](long id) { Months(id, 2018), L16(id, 2018, "2018-12-19T09:30:00Z"); }, 2026},
        // No month stored: nothing tells how old his data are.
        {"Eder", [](long) {}, 0},
    };
    for (const Case& c : cases) c.records(Employee(c.name));

    for (int year : {2025, 2026, 2027}) {
        Strings due;
        for (const Case& c : cases) {
            if (c.firstYearDue != 0 && year >= c.firstYearDue) due.push_back(c.name);
        }
        EXPECT_EQ(DueNames(year), due) << year;
    }
    InDialog(QDate(2026, 3, 1),
             [](KeepingPeriodDlg& d) { EXPECT_EQ(Listed(d), (Strings{"Altmann", "Gruber", "Jost"})); });
}

// Where the upgrade left the log's first rows keyed by their salt alone (their chain did not fit),
// the dialog says that a removed employee's values stay guessable there; otherwise it says nothing
// of it.
TEST_F(KeepingPeriodTest, TheDialogSaysWhereRemovedEmployeesRowsStayGuessable) {
    const long altmann = Employee("Altmann");
    Months(altmann, 2018);
    {
        const log_chain::FixedTime at("2018-12-20T10:00:00Z");
        for (const char* to : {"Altmann-Berg", "Altmann"}) LoggedChange(altmann, "Altmann", "Name", "Altmann", to);
    }
    const std::string sentence = "Die Zeilen 1 bis 3 des Änderungsprotokolls sind nicht mit den Schlüsseln der "
                                 "Dienstnehmer gebildet (das Protokoll passte bei der Umstellung nicht): wer die Werte "
                                 "eines entfernten Dienstnehmers errät, kann sie dort weiterhin bestätigt finden.";
    const auto text = [](KeepingPeriodDlg& d) {
        auto* label = d.findChild<QLabel*>(QStringLiteral("text"));
        return label == nullptr ? std::string() : label->text().toStdString();
    };
    InDialog(QDate(2026, 3, 1), [&](KeepingPeriodDlg& d) {
        EXPECT_EQ(text(d).find("nicht mit den Schlüsseln"), std::string::npos) << text(d);
    });
    ASSERT_GE(change_log::ReadSummary(Db()).count, 3);
    Db().execute(std::string("UPDATE ") + change_log::kKeyTableName + " SET AbNr = 4 WHERE AdrId = 0");
    InDialog(QDate(2026, 3, 1), [&](KeepingPeriodDlg& d) {
        EXPECT_NE(text(d).find(sentence), std::string::npos) << text(d);
    });
}

TEST_F(KeepingPeriodTest, AChangeLoggedLaterKeepsHimAsLongAsTheChange) {
    const long altmann = Employee("Altmann");
    Months(altmann, 2018);
    ASSERT_EQ(DueNames(2026), Strings{"Altmann"});
    LoggedChange(altmann, "Altmann", "Ort", "Wien", "Graz");
    const int changed = LocalYearOfNewestRowOf(altmann);
    ASSERT_GE(changed, 2026);
    EXPECT_EQ(DueNames(changed + 7), Strings{});
    EXPECT_EQ(DueNames(changed + 8), Strings{"Altmann"});
}

// A change counts in the year of its local day: one written on New Year's Eve in UTC may be one of
// New Year's Day where the firm is, and one of New Year's Day in UTC one of New Year's Eve.
TEST_F(KeepingPeriodTest, AChangeAtTheTurnOfTheYearCountsInTheYearOfItsLocalDay) {
    struct Case {
        const char* name;
        const char* zone;
        const char* written;  // UTC
        int firstYearDue;
    };
    const Case cases[] = {
        {"Auer", "Europe/Vienna", "2018-12-31T22:59:59Z", 2026},     // 31.12.2018 23:59:59
        {"Bach", "Europe/Vienna", "2018-12-31T23:00:00Z", 2027},     // 01.01.2019 00:00
        {"Czerny", "America/New_York", "2019-01-01T04:59:59Z", 2026},  // 31.12.2018 23:59:59
        {"Danner", "America/New_York", "2019-01-01T05:00:00Z", 2027},  // 01.01.2019 00:00
        {"Egger", "Europe/Vienna", "2018-07-01T10:00:00Z", 2026},
    };
    for (const Case& c : cases) {
        const long id = Employee(c.name);
        Months(id, 2018);
        const log_chain::FixedTime at(c.written);
        LoggedChange(id, c.name, "Ort", "Wien", "Graz");
    }
    const std::optional<std::string> was = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
    for (const Case& c : cases) {
        qputenv("TZ", c.zone);
        tzset();
        for (const int year : {c.firstYearDue - 1, c.firstYearDue}) {
            const Strings due = DueNames(year);
            EXPECT_EQ(std::find(due.begin(), due.end(), c.name) != due.end(), year == c.firstYearDue) << c.name << " " << year;
        }
    }
    if (was) qputenv("TZ", was->c_str());
    else qunsetenv("TZ");
    tzset();
}

TEST_F(KeepingPeriodTest, RemovalLeavesNothingPersonalInTheFileAndTheChainWhole) {
    const char name[] = "Altmann-Quastenberger";
    const char svNumber[] = "7391150763";
    const char iban[] = "AT483200000012345864";
    const char child[] = "Leopoldine Quastenberger";
    const char childSv[] = "8462210512";
    const long altmann = Employee(name, svNumber);
    const long berger = Employee("Berger", "1231150385");
    LoggedMonths(altmann, 2018, 10, 12);
    LoggedMonths(berger, 2026, 1, 2);
    ASSERT_EQ(payments::StoreEmployeeAccount(Db(), std::nullopt, {static_cast<std::int32_t>(altmann), iban, "RLNWATWW", ""}),
              payments::StoreResult::Stored);
    TransferFile(altmann, 2018, 12, "20.12.2018 09:00");
    CKindRs kids(g_Db);
    ASSERT_TRUE(kids.OpenForEmployee(static_cast<std::int32_t>(altmann), true));
    kids.ResetFields();
    kids.AdrId = static_cast<std::int32_t>(altmann);
    kids.Name = child;
    kids.Svnummer = childSv;
    kids.Geburtsdatum = 20120521;
    ASSERT_TRUE(kids.AddRecord(true));
    kids.DoClose(false);
    // His log rows hold his name and values, and the year of the newest is his last change.
    LoggedChange(altmann, name, "Svnummer", "7391150762", svNumber);
    LoggedChange(altmann, name, "IBAN", "", iban);
    const int lastChange = LocalYearOfNewestRowOf(altmann);
    const QDate today(lastChange + 8, 2, 1);

    TempFolder folder;
    const std::string before = DecryptedPages(ClientDatabase(), kDbPassword, folder.path() / "vorher.db");
    ASSERT_FALSE(before.empty());
    for (const char* value : {name, svNumber, iban, child, childSv}) {
        ASSERT_NE(before.find(value), std::string::npos) << value;  // the search finds what is there
    }
    // A connection that keeps freed room as it is (as the engine's default may be): the removal
    // overwrites it all the same.
    Db().execute("PRAGMA secure_delete = OFF");

    platform::ui::testing::AnsweredMessageBoxes boxes;
    boxes.queueAnswer("&Ja");
    InDialog(today, [&](KeepingPeriodDlg& d) {
        // Berger's months are as old as Altmann's change by then; the clerk keeps him.
        ASSERT_EQ(Listed(d), (Strings{name, "Berger"}));
        d.findChild<QTreeWidget*>(QStringLiteral("employeeList"))->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        d.findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
        EXPECT_TRUE(d.Removed());
        EXPECT_EQ(Listed(d), Strings{"Berger"});
    });
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(unexpectedBoxes, boxes.texts());
    unexpectedBoxes.clear();
    EXPECT_NE(boxes.texts()[0].find("endgültig entfernen"), std::string::npos);
    EXPECT_EQ(boxes.texts()[1], "1 Dienstnehmer entfernt.");

    for (const char* table : {"Adressen"}) {
        platform::dao::Statement count = Db().prepare(std::string("SELECT COUNT(*) FROM ") + table + " WHERE Id = ?");
        count.bind(1, platform::dao::Value(std::int64_t{altmann}));
        ASSERT_TRUE(count.step());
        EXPECT_EQ(count.columnInt64(0), 0);
    }
    for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis", "Kinder", "Bankverbindungen",
                              "Ueberweisungszeilen"}) {
        EXPECT_EQ(CountRows(table, altmann), 0) << table;
    }
    EXPECT_EQ(CountRows("Berechnungsbasis", berger), 2);

    const std::string after = DecryptedPages(ClientDatabase(), kDbPassword, folder.path() / "nachher.db");
    ASSERT_FALSE(after.empty());
    ASSERT_NE(after.find("Berger"), std::string::npos);
    for (const char* value : {name, svNumber, iban, child, childSv}) {
        EXPECT_EQ(after.find(value), std::string::npos) << value;
    }

    const std::vector<change_log::Row> rows = change_log::ReadRows(Db());
    int hisRows = 0;
    for (const change_log::Row& row : rows) {
        if (row.adrId != altmann) continue;
        ++hisRows;
        EXPECT_FALSE(row.whose || row.oldValue || row.newValue || row.reason) << row.nr;
        EXPECT_FALSE(row.personalDigest.empty()) << row.nr;
    }
    EXPECT_EQ(hisRows, 7);  // three months created, his bank account (IBAN, BIC), two changes
    const change_log::Row& removal = rows.back();
    EXPECT_EQ(removal.kind, "Aufbewahrung");
    EXPECT_EQ(removal.action, "entfernt");
    EXPECT_EQ(removal.user, kUser);
    EXPECT_EQ(removal.adrId, 0);
    EXPECT_EQ(removal.field, "Anzahl Dienstnehmer");
    EXPECT_EQ(removal.newValue.value_or(""), "1");
    // The row before names whose rows were blanked, so that the check takes them for removed.
    ASSERT_GE(rows.size(), 2u);
    const change_log::Row& named = rows[rows.size() - 2];
    EXPECT_EQ(named.kind, "Aufbewahrung");
    EXPECT_EQ(named.action, "entfernt");
    EXPECT_EQ(named.adrId, 0);
    EXPECT_EQ(named.field, "Dienstnehmer-Nr.");
    EXPECT_EQ(named.newValue.value_or(""), std::to_string(altmann));
    const change_log::CheckResult check = change_log::Check(Db(), change_log::ReadSummary(Db()));
    EXPECT_TRUE(check.whole) << check.problem;
    EXPECT_EQ(check.rows, static_cast<std::int64_t>(rows.size()));
    EXPECT_EQ(change_log::CheckText(check),
              "Das Änderungsprotokoll ist vollständig: alle " + std::to_string(rows.size()) + " Zeilen passen.");
}

// A closed month keeps its employee from the address page's delete, not from the keeping period:
// once seven years are past he goes with his closed months, and the month stays closed for the
// others.
TEST_F(KeepingPeriodTest, AnEmployeeWithClosedMonthsIsRemovedWithThemOnceHisPeriodIsPast) {
    const long altmann = Employee("Altmann");
    const long berger = Employee("Berger");
    Months(altmann, 2018, 10, 12);
    Months(berger, 2018, 12, 12);
    ASSERT_EQ(closed_months::Close(Db(), kUser, 2018, 11), closed_months::Result::Done);
    ASSERT_EQ(closed_months::Close(Db(), kUser, 2018, 12), closed_months::Result::Done);
    platform::ui::testing::AnsweredMessageBoxes boxes;
    boxes.queueAnswer("&Ja");
    InDialog(QDate(2026, 3, 1), [&](KeepingPeriodDlg& d) {
        ASSERT_EQ(Listed(d), (Strings{"Altmann", "Berger"}));
        d.findChild<QTreeWidget*>(QStringLiteral("employeeList"))->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        d.findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
        EXPECT_TRUE(d.Removed());
    });
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1], "1 Dienstnehmer entfernt.");
    EXPECT_EQ(unexpectedBoxes, boxes.texts());
    unexpectedBoxes.clear();
    EXPECT_EQ(CountRows("Berechnungsbasis", altmann), 0);
    EXPECT_EQ(CountRows("Berechnungsergebnis", altmann), 0);
    EXPECT_EQ(CountRows("Berechnungsbasis", berger), 1);
    EXPECT_TRUE(closed_months::IsClosed(Db(), 2018, 12));
}

// A file whose log kept its salts, digests and hashes as hex text until the upgrade moved it to
// bytes: the removal leaves nothing of him in the file either, not in the pages the log's former
// table left free, and the chain of old and new rows checks whole.
TEST_F(KeepingPeriodTest, RemovalAfterTheLogMovedToBytesLeavesNothingPersonal) {
    const char name[] = "Altmann-Quastenberger";
    const char svNumber[] = "7391150763";
    const long altmann = Employee(name, svNumber);
    LoggedMonths(altmann, 2018, 11, 12);
    LoggedChange(altmann, name, "Svnummer", "7391150762", svNumber);
    // The log as the files before kept it, made so that the making leaves no copy behind.
    Db().execute("PRAGMA secure_delete = ON");
    Db().execute("ALTER TABLE Aenderungsprotokoll RENAME TO Vorher");
    Db().execute("CREATE TABLE Aenderungsprotokoll (Nr INTEGER PRIMARY KEY, Zeit TEXT, Benutzer TEXT, Art TEXT, "
                 "Aktion TEXT, AdrId INTEGER, Wessen TEXT, Jahr SMALLINT, Monat SMALLINT, Feld TEXT, Alt TEXT, "
                 "Neu TEXT, Grund TEXT, Salz TEXT, Pruefwert TEXT, Hash TEXT)");
    Db().execute("INSERT INTO Aenderungsprotokoll SELECT Nr, Zeit, Benutzer, Art, Aktion, AdrId, Wessen, Jahr, "
                 "Monat, Feld, Alt, Neu, Grund, lower(hex(Salz)), lower(hex(Pruefwert)), lower(hex(Hash)) FROM Vorher");
    Db().execute("DROP TABLE Vorher");
    Db().execute("PRAGMA secure_delete = OFF");
    ASSERT_TRUE(change_log::HasHexDigestLayout(Db()));
    {
        platform::dao::Transaction upgrade(Db());
        change_log::MoveToByteDigestLayout(Db());
        upgrade.commit();
    }
    ASSERT_FALSE(change_log::HasHexDigestLayout(Db()));
    const int lastChange = LocalYearOfNewestRowOf(altmann);

    const std::vector<keeping_period::DueEmployee> due = keeping_period::DueEmployees(Db(), lastChange + 8);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(keeping_period::RemoveEmployees(Db(), due, lastChange + 8, kUser).removed,
              std::vector<std::int32_t>{static_cast<std::int32_t>(altmann)});

    TempFolder folder;
    const std::string after = DecryptedPages(ClientDatabase(), kDbPassword, folder.path() / "nachher.db");
    ASSERT_FALSE(after.empty());
    ASSERT_NE(after.find("Aenderungsprotokoll"), std::string::npos);  // the search finds what is there
    for (const char* value : {name, svNumber}) EXPECT_EQ(after.find(value), std::string::npos) << value;
    const change_log::CheckResult check = change_log::Check(Db(), change_log::ReadSummary(Db()));
    EXPECT_TRUE(check.whole) << check.problem;
}



// A dictionary as one who holds a copy of the file would try: 50,000 surnames, every postcode and
// common first names, and among them the very values of the employees (so that a digest keyed as
// before would answer them).
std::vector<std::string> Dictionary(const std::vector<std::string>& realValues) {
    std::set<std::string> words(realValues.begin(), realValues.end());
    const char* const heads[] = {"Ober", "Unter", "Hinter", "Vorder", "Mitter", "Stein", "Wald", "Berg", "Moos",
                                 "Bach", "Reit", "Hof", "Lech", "Gruber", "Mayr", "Huber", "Aigner", "Wim",
                                 "Eder", "Pichl", "Leit", "Zwirch", "Quasten", "Kogl", "Tann", "Schatt", "Sonn", "Brunn",
                                 "Kirch", "Lind", "Au", "Feld", "Holz"};
    const char* const middles[] = {"", "a", "e", "i", "o", "en", "er", "ing", "el", "l", "n", "s", "ach", "eg",
                                   "ham", "leit", "moos", "stein", "bach", "hof"};
    const char* const tails[] = {"er", "mayr", "huber", "bauer", "leitner", "berger", "egger", "lechner", "ner",
                                 "mann", "inger", "maier", "gruber", "hofer", "wieser", "reiter", "steiner",
                                 "moser", "fellner", "wallner", "ecker", "brunner", "pichler", "schmid",
                                 "wimmer", "auer", "eder", "kogler", "haller", "tanner", "rainer", "lehner",
                                 "weber", "binder", "koller", "zauner", "stadler", "angerer", "schober", "holzer",
                                 "mayer", "riegler", "seidl", "strasser", "kainz", "unger", "reisinger",
                                 "ortner", "prinz", "loidl", "mair", "hauser", "wagner", "hofbauer", "kern",
                                 "platzer", "rieder", "sommer", "wolf", "fuchs", "bichler", "lang", "hackl",
                                 "jager", "eckl", "glatz", "hager", "kofler", "lindner", "nagl", "pointner",
                                 "rauch", "sturm", "thaler", "vogl", "winkler", "zach", "zeller", "zotter",
                                 "wurm", "kurz", "lenz", "mock", "neuhold", "plank", "resch", "roth", "sailer",
                                 "scherer", "stocker", "trummer", "url", "weiss", "ziegler", "zink", "doppler",
                                 "ebner"};
    int surnames = 0;
    for (const char* head : heads) {
        for (const char* middle : middles) {
            for (const char* tail : tails) {
                if (surnames == 50000) break;
                if (words.insert(std::string(head) + middle + tail).second) ++surnames;
            }
        }
    }
    for (int postcode = 1000; postcode <= 9999; ++postcode) words.insert(std::to_string(postcode));
    for (const char* first : {"Anna", "Maria", "Elisabeth", "Johann", "Josef", "Franz", "Karl", "Leopold", "Michael",
                              "Thomas", "Andreas", "Stefan", "Christian", "Martin", "Peter", "Wolfgang", "Gerhard",
                              "Helmut", "Markus", "Alexander", "Daniel", "Lukas", "Florian", "David", "Tobias",
                              "Sabine", "Andrea", "Claudia", "Monika", "Susanne", "Barbara", "Christine", "Eva",
                              "Julia", "Katharina", "Lisa", "Sarah", "Laura", "Lena", "Hannah", "Sophie", "Emma",
                              "Theresia", "Rosa", "Hermine", "Aloisia", "Leopoldine", "Notburga", "Kunigunde",
                              "Wendelin", "Ambrosius", "Severin", "Engelbert", "Hubert", "Rupert", "Valentin"}) {
        words.insert(first);
    }
    return {words.begin(), words.end()};
}

// Whether a guess of a row's personal values answers to the digest the row keeps, keyed by its salt
// alone (as digests were keyed before the employees' secrets) or by any secret the file still holds.
class Guesses {
public:
    explicit Guesses(std::vector<log_chain::Key> keys) : m_keys(std::move(keys)) {}
    bool Hit(const change_log::Row& row, const std::string& whose, const std::string& oldValue,
             const std::string& newValue, const std::string& reason) {
        const std::string digest = log_chain::BytesOfHex(row.personalDigest).value_or("");
        const auto same = [&digest](const log_chain::Digest& made) {
            return digest.size() == made.size() && std::equal(made.begin(), made.end(), digest.begin(),
                                                              [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
        };
        if (same(log_chain::PersonalDigestBytes(row.salt, whose, oldValue, newValue, reason, m_buffer))) return true;
        for (const log_chain::Key& key : m_keys) {
            if (same(log_chain::KeyedPersonalDigestBytes(key, row.salt, whose, oldValue, newValue, reason, m_buffer))) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<log_chain::Key> m_keys;
    std::string m_buffer;
};

// Every secret the file holds (none where it has no table of them).
std::vector<log_chain::Key> SecretsOnFile(platform::dao::Database& db) {
    std::vector<log_chain::Key> keys;
    if (!db.hasTable(change_log::kKeyTableName)) return keys;
    platform::dao::Statement read = db.prepare(std::string("SELECT Schluessel FROM ") + change_log::kKeyTableName);
    while (read.step()) {
        const std::span<const unsigned char> stored = read.columnBlob(0);
        if (stored.size() != log_chain::kKeyBytes) continue;
        log_chain::Key key;
        std::copy(stored.begin(), stored.end(), key.begin());
        keys.push_back(key);
    }
    return keys;
}

// However an employee ended in 2018 - kept in the master data, deleted on the address page, or his
// master data gone and his rows removed by the data reorganisation - the keeping period offers him
// in 2026 (a deleted one by the newest name the log holds, marked so), and once removed nothing of
// him is left in the client file, not in its free pages either; no guess of his values from a
// dictionary answers to his rows' digests, and the chain checks whole.
TEST_F(KeepingPeriodTest, EveryWayAnEmployeeEndedIsOfferedAndNothingOfHimIsFoundOrGuessedAfterTheRemoval) {
    struct Case {
        const char* surname;
        const char* firstName;
        const char* postcode;
        const char* iban;
        const char* child;
        const char* listed;
        std::function<void(long)> end;  // in 2018
    };
    platform::ui::testing::AnsweredMessageBoxes boxes;
    const auto onTheAddressPage = [&](long id) {
        boxes.queueAnswer("&Ja");
        WhenDialogShown shown(CAdrSheet::staticMetaObject, [id](QDialog& dialog) {
            CAdrPage& page = *static_cast<CAdrSheet&>(dialog).AdrPage();
            auto* list = page.findChild<QTreeWidget*>(QStringLiteral("employeeList"));
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id) list->setCurrentItem(list->topLevelItem(i));
            }
            page.findChild<QPushButton*>(QStringLiteral("deleteButton"))->click();
            if (dialog.isVisible()) dialog.done(QDialog::Rejected);
        });
        CAdrSheet::RunModal(frame);
        EXPECT_TRUE(shown.ran());
    };
    const auto byTheReorganisation = [&](long id) {
        // His master data went as a program before the log deleted it; the reorganisation removes
        // his months and children, his account stays.
        Db().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(id));
        g_AdrRs.DoRequery(false);
        boxes.queueAnswer("&Ja");
        Run(cmd::Datenreorganisation);
    };
    const Case cases[] = {
        {"Quastenberger", "Wendelin", "6844", "AT483200000012345864", "Leopoldine", "Quastenberger", [](long) {}},
        {"Zwirchmayr", "Kunigunde", "3971", "AT611904300234573201", "Notburga", "Zwirchmayr (gelöscht)",
         onTheAddressPage},
        {"Oberlechner", "Ambrosius", "9863", "AT026000000001349870", "Severin", "Oberlechner (gelöscht)",
         byTheReorganisation},
    };
    std::set<std::int32_t> theirs;
    std::vector<long> ids;
    {
        const log_chain::FixedTime in2018("2018-11-20T10:00:00Z");
        for (const Case& c : cases) {
            const long id = AddEmployee(c.surname, [&c](CAdrRs& a) {
                a.Name2 = c.firstName;
                a.Plz = c.postcode;
                a.Ort = "Sankt Irgendwo";
                a.Svnummer = "1234010180";
            });
            theirs.insert(static_cast<std::int32_t>(id));
            ids.push_back(id);
            // Created on the address page: every field logged.
            record_log::Log(Db(), {record_log::kEmployee, static_cast<std::int32_t>(id), c.surname, 0, 0, "Suchname"},
                            std::nullopt, record_log::ReadRow(Db(), "Adressen", id));
            LoggedMonths(id, 2018, 10, 12);
            ASSERT_EQ(payments::StoreEmployeeAccount(Db(), std::nullopt,
                                                     {static_cast<std::int32_t>(id), c.iban, "RLNWATWW", ""}),
                      payments::StoreResult::Stored);
            CKindRs kids(g_Db);
            ASSERT_TRUE(kids.OpenForEmployee(static_cast<std::int32_t>(id), true));
            kids.ResetFields();
            kids.AdrId = static_cast<std::int32_t>(id);
            kids.Name = c.child;
            kids.Geburtsdatum = 20120521;
            ASSERT_TRUE(kids.AddRecord(true));
            kids.DoClose(false);
            const std::int64_t child = Db().lastInsertId();
            record_log::Log(Db(), {record_log::kChild, static_cast<std::int32_t>(id), c.surname, 0, 0, "Name"},
                            std::nullopt, record_log::ReadRow(Db(), "Kinder", child));
        }
        for (std::size_t i = 0; i < ids.size(); ++i) cases[i].end(ids[i]);
    }
    EXPECT_EQ(unexpectedBoxes, boxes.texts());
    unexpectedBoxes.clear();
    boxes.clear();
    const long berger = Employee("Berger", "1231150385");
    LoggedMonths(berger, 2026, 1, 2);
    // The first is on file with his months; the other two are gone from the master data and the
    // months, and the log (and the third one's account) holds what is left of them.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        platform::dao::Statement master = Db().prepare("SELECT COUNT(*) FROM Adressen WHERE Id = ?");
        master.bind(1, platform::dao::Value(std::int64_t{ids[i]}));
        ASSERT_TRUE(master.step());
        EXPECT_EQ(master.columnInt64(0), i == 0 ? 1 : 0) << cases[i].surname;
        EXPECT_EQ(CountRows("Berechnungsbasis", ids[i]), i == 0 ? 3 : 0) << cases[i].surname;
    }

    std::vector<std::string> values;
    for (const Case& c : cases) values.insert(values.end(), {c.surname, c.firstName, c.postcode, c.iban, c.child});
    TempFolder folder;
    const std::string before = DecryptedPages(ClientDatabase(), kDbPassword, folder.path() / "vorher.db");
    ASSERT_FALSE(before.empty());
    for (const std::string& value : values) ASSERT_NE(before.find(value), std::string::npos) << value;
    std::map<std::int64_t, change_log::Row> asWritten;
    for (change_log::Row& row : change_log::ReadRows(Db())) {
        if (theirs.contains(row.adrId)) asWritten.emplace(row.nr, std::move(row));
    }
    ASSERT_GT(asWritten.size(), 30u);
    Db().execute("PRAGMA secure_delete = OFF");

    boxes.queueAnswer("&Ja");
    InDialog(QDate(2026, 3, 1), [&](KeepingPeriodDlg& d) {
        Strings listed;
        for (const Case& c : cases) listed.push_back(c.listed);
        std::sort(listed.begin(), listed.end());
        ASSERT_EQ(Listed(d), listed);
        d.findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
        EXPECT_TRUE(d.Removed());
        EXPECT_EQ(Listed(d), Strings{});
    });
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1], "3 Dienstnehmer entfernt.");
    EXPECT_EQ(unexpectedBoxes, boxes.texts());
    unexpectedBoxes.clear();

    const std::string after = DecryptedPages(ClientDatabase(), kDbPassword, folder.path() / "nachher.db");
    ASSERT_FALSE(after.empty());
    ASSERT_NE(after.find("Berger"), std::string::npos);
    for (const std::string& value : values) EXPECT_EQ(after.find(value), std::string::npos) << value;

    // The dictionary against their rows: every value a row held, and the whole dictionary in each
    // one that held a word of it on the rows that name a field of that kind and on each one's first row.
    const std::vector<std::string> dictionary = Dictionary(values);
    ASSERT_GE(dictionary.size(), 50000u + 9000u);
    const std::set<std::string> words(dictionary.begin(), dictionary.end());
    Guesses guesses(SecretsOnFile(Db()));
    std::set<std::int32_t> swept;
    int sweeps = 0;
    for (const change_log::Row& row : change_log::ReadRows(Db())) {
        const auto found = asWritten.find(row.nr);
        if (found == asWritten.end()) continue;
        const change_log::Row& real = found->second;
        EXPECT_FALSE(row.whose || row.oldValue || row.newValue || row.reason) << row.nr;
        std::string part[4] = {real.whose.value_or(""), real.oldValue.value_or(""), real.newValue.value_or(""),
                               real.reason.value_or("")};
        EXPECT_FALSE(guesses.Hit(row, part[0], part[1], part[2], part[3])) << "row " << row.nr;
        const bool firstOfHis = swept.insert(row.adrId).second;
        for (std::string& one : part) {
            if (!words.contains(one) || (&one == &part[0] && !firstOfHis)) continue;
            ++sweeps;
            const std::string held = one;
            for (const std::string& word : dictionary) {
                one = word;
                if (guesses.Hit(row, part[0], part[1], part[2], part[3])) {
                    ADD_FAILURE() << "row " << row.nr << " answers to " << word;
                    break;
                }
            }
            one = held;
        }
    }
    EXPECT_GE(sweeps, 9);  // each one's name on his first row, and his fields of name and postcode
    const change_log::CheckResult check = change_log::Check(Db(), change_log::ReadSummary(Db()));
    EXPECT_TRUE(check.whole) << check.problem;
}

TEST_F(KeepingPeriodTest, NothingIsRemovedWhenAnotherUserChangedOneOfThemMeanwhile) {
    const long altmann = Employee("Altmann");
    const long brenner = Employee("Brenner");
    Months(altmann, 2018);
    Months(brenner, 2018);
    const std::vector<keeping_period::DueEmployee> listed = keeping_period::DueEmployees(Db(), 2026);
    ASSERT_EQ(listed.size(), 2u);
    platform::ui::testing::AnsweredMessageBoxes boxes;
    boxes.queueAnswer("&Ja");
    InDialog(QDate(2026, 3, 1), [&](KeepingPeriodDlg& d) {
        ASSERT_EQ(Listed(d), (Strings{"Altmann", "Brenner"}));
        // Meanwhile Brenner's difference of November 2018 is billed in 2019, and Altmann's town is
        // changed (without a log row, as a program without the log writes it).
        Recalculation(brenner, 2018, 11, 2019, 2);
        Db().execute("UPDATE Adressen SET Ort = 'Graz' WHERE Id = " + std::to_string(altmann));
        d.findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
        EXPECT_FALSE(d.Removed());
        EXPECT_EQ(Listed(d), Strings{"Altmann"});
    });
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(unexpectedBoxes, boxes.texts());
    unexpectedBoxes.clear();
    EXPECT_NE(boxes.texts()[1].find("   Altmann\n   Brenner\n"), std::string::npos) << boxes.texts()[1];
    EXPECT_NE(boxes.texts()[1].find("Es wurde nichts entfernt."), std::string::npos);
    EXPECT_EQ(CountRows("Berechnungsbasis", altmann), 12);
    EXPECT_EQ(CountRows("Berechnungsbasis", brenner), 12);
    const std::int64_t logRows = change_log::ReadSummary(Db()).count;

    // Called on its own, the removal checks again what it is handed.
    const keeping_period::Removal removal = keeping_period::RemoveEmployees(Db(), listed, 2026, "Huber");
    EXPECT_TRUE(removal.removed.empty());
    EXPECT_EQ(removal.notDue, (std::vector<std::int32_t>{static_cast<std::int32_t>(altmann),
                                                         static_cast<std::int32_t>(brenner)}));
    EXPECT_EQ(CountRows("Berechnungsbasis", altmann), 12);
    EXPECT_EQ(change_log::ReadSummary(Db()).count, logRows);
    // As listed now, Altmann goes; Brenner, kept until the end of 2026 + 7, is not offered.
    const std::vector<keeping_period::DueEmployee> now = keeping_period::DueEmployees(Db(), 2026);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(keeping_period::RemoveEmployees(Db(), now, 2026, "Huber").removed,
              std::vector<std::int32_t>{static_cast<std::int32_t>(altmann)});
    EXPECT_EQ(CountRows("Berechnungsbasis", altmann), 0);
    // The row naming him and the one counting the removed.
    EXPECT_EQ(change_log::ReadSummary(Db()).count, logRows + 2);
}

}  // namespace
