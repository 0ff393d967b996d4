// "Extras > Aufbewahrungsfrist...": the employees whose records have been kept seven full calendar
// years after their last entry are offered, and once removed nothing personal of them is left in the
// client file, not even in its free pages, while the change log stays whole.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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
#include "payroll_app/reports/CL16View.h"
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
