#include "payroll_app/wage_slips/CDGMExport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/DGMExportAssembly.h"
#include "payroll_app/wage_slips/tests/DGMExportTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/testing/PastedCharacters.h"
#include "platform/text/Transliteration.h"

namespace {

QDate Today() { return QDate(2019, 2, 15); }

template <typename T>
T* Child(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The report's lines without their line ends.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, bytes.size());
    return lines;
}

class CDGMExportTest : public PayrollDataTest {
protected:
    void SetUp() override {
        PayrollDataTest::SetUp();
        SetBakeryClient();
        gruber = AddEmployee("Gruber", [](CAdrRs& adr) { adr.Svnummer = "1234010180"; });
        huber = AddEmployee("Huber", [](CAdrRs& adr) { adr.Svnummer = "2345020290"; });
    }

    // Checks the employee's entry in the dialog's list.
    static void Check(QWidget& dialog, long id) {
        QTreeWidget* list = Child<QTreeWidget>(dialog, "dienstnehmer");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == id) {
                list->topLevelItem(i)->setCheckState(0, Qt::Checked);
            }
        }
    }
    void SetFolder(QWidget& dialog) { Child<QLineEdit>(dialog, "ausgabeverzeichnis")->setText(QString::fromStdString(output.path().string())); }
    bool ErstellenEnabled(QWidget& dialog) { return Child<QPushButton>(dialog, "erstellen")->isEnabled(); }
    std::string Report() const { return ReadBytes(output / "L0122018.ASC"); }

    // The L16s the change log holds as made: employee and year.
    static std::vector<std::pair<std::int32_t, int>> L16sMade() {
        std::vector<std::pair<std::int32_t, int>> made;
        for (const change_log::Row& r : change_log::ReadRows(g_Db.GetDatabase())) {
            if (r.kind == "L16" && r.action == "erstellt") made.emplace_back(r.adrId, r.jahr);
        }
        return made;
    }

    long gruber = 0, huber = 0;
    TempFolder output;
    QuembraBoxesToScript boxes;
};

}  // namespace

TEST_F(CDGMExportTest, CheckInputEnablesErstellenOnlyForCompleteInput) {
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {"all valid", nullptr, nullptr, true},
        {"postcode of 3 characters", "plz", "123", false},
        {"carrier code of 1 character", "svLeitzahl", "1", false},
        {"date of 7 characters", "uebermittlungsdatum", "2019021", false},
        {"DVR of 6 characters", "dvr", "001234", false},
        {"tax-office number 0", "finanzamtnummer", "0", false},
        {"tax number empty", "steuernummer", "", false},
        {"name empty", "name", "", false},
        {"street empty", "strasse", "", false},
        {"town empty", "ort", "", false},
        {"municipality name empty", "gemeindeName", "", false},
        // Pasted: a text of nothing but invisible characters or blanks is none.
        {"name of zero-width and direction characters", "name", "\u200B\u200E\u202E", false},
        {"street of a no-break space and a soft hyphen", "strasse", "\u00A0\u00AD", false},
        {"town of a Hangul filler", "ort", "\u3164", false},
        {"municipality name of blanks", "gemeindeName", "  ", false},
        {"a name with a zero-width space in it", "name", "B\u200B\u00E4ckerei", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDGMExport dialog(2018, &Today, frame);
        EXPECT_FALSE(ErstellenEnabled(dialog)) << "no employee checked";
        Check(dialog, gruber);
        if (c.field) Child<QLineEdit>(dialog, c.field)->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(ErstellenEnabled(dialog), c.enabled);
    }
}

TEST_F(CDGMExportTest, CarrierCodeLimitAppliesToTypingNotToThePreset) {
    SetSlot(g_CurrentMandant.KKLeitzahl, "123");
    CDGMExport dialog(2018, &Today, frame);
    Check(dialog, gruber);
    QLineEdit* leitzahl = Child<QLineEdit>(dialog, "svLeitzahl");
    EXPECT_EQ(leitzahl->text(), "123");
    EXPECT_FALSE(ErstellenEnabled(dialog));
    leitzahl->clear();
    QTest::keyClicks(leitzahl, "1x23");
    EXPECT_EQ(leitzahl->text(), "12");
    EXPECT_TRUE(ErstellenEnabled(dialog));
}

TEST_F(CDGMExportTest, DefaultsComeFromTheClientAndTheClock) {
    CDGMExport dialog(2003, &Today, frame);
    EXPECT_EQ(Child<QLineEdit>(dialog, "uebermittlungsdatum")->text(), "20190215");
    EXPECT_EQ(Child<QLineEdit>(dialog, "finanzamtnummer")->text(), "7");
    EXPECT_EQ(Child<QLineEdit>(dialog, "name")->text(), "Bäckerei Lenz");
    EXPECT_EQ(Child<QLineEdit>(dialog, "gemeindeName")->text(), "Wien");
    EXPECT_TRUE(Child<QCheckBox>(dialog, "lzFinanz")->isChecked());
    QCheckBox* sv = Child<QCheckBox>(dialog, "lzSV");
    EXPECT_FALSE(sv->isChecked());
    EXPECT_FALSE(sv->isEnabled());

    CDGMExport later(2018, &Today, frame);
    EXPECT_TRUE(Child<QCheckBox>(later, "lzSV")->isChecked());
    QCheckBox* alle = Child<QCheckBox>(later, "alleDienstnehmer");
    alle->click();
    QTreeWidget* list = Child<QTreeWidget>(later, "dienstnehmer");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Checked);
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(ErstellenEnabled(later));
    alle->click();
    EXPECT_FALSE(ErstellenEnabled(later));
}

TEST_F(CDGMExportTest, CommandWritesTheCheckedEmployeeOfTwo) {
    for (int month = 1; month <= 3; ++month) StoreMonth(gruber, 2018, month, 2000);
    StoreMonth(huber, 2018, 1, 1500);
    RegisterDGMExport(*frame, &Today);
    WhenDialogShown run([](QDialog& d) { return dynamic_cast<CDGMExport*>(&d) != nullptr; },
                        [this](QDialog& d) {
                            SetFolder(d);
                            Check(d, gruber);
                            Child<QPushButton>(d, "erstellen")->click();
                        });
    Run(cmd::ExportDienstgebermeldung);
    ASSERT_TRUE(run.ran());

    ASSERT_EQ(messages.texts(), std::vector<std::string>{"Die Datei: <L0122018.ASC>\nwurde im Verzeichnis: <" +
                                                        output.path().string() + "> erstellt.\n\n" +
                                                        "1 Dienstnehmer von 2 Gesamtdienstnehmer übernommen"});
    // The reported employee's L16 of the year is made.
    EXPECT_EQ(L16sMade(), (std::vector<std::pair<std::int32_t, int>>{{static_cast<std::int32_t>(gruber), 2018}}));
    const std::vector<std::string> lines = Lines(Report());
    ASSERT_EQ(lines.size(), 10u) << Report();
    EXPECT_EQ(lines[0], "S0190012345201902152018");
    // January to March, a base of 6,000.00.
    EXPECT_EQ(lines[1].substr(0, 66), "SB20181234010180Gruber" + std::string(14 + 15, ' ') + "010300000600000");
    EXPECT_EQ(lines[2], "S92018000001");
    EXPECT_EQ(lines[3], "F02018201902150012345000001");
    // The employer's and the slip's records in the layout that the wage-slip module reads.
    EXPECT_EQ(lines[4].size(), 1000u);
    EXPECT_EQ(lines[4].substr(0, 1) + lines[4].substr(20, 1), "II");
    EXPECT_EQ(lines[5].size(), 1000u);
    // Record number 3.
    EXPECT_EQ(lines[5].substr(0, 9), "L10000003");
    // Fields 14 and 13 of the employer line: written and listed.
    EXPECT_EQ(lines[6], "F92018000001000002000001");
    CDGMIO io;
    ASSERT_TRUE(io.ReadTransferFile(output / "L0122018.ASC"));
    ASSERT_EQ(io.m_LSaetze.size(), 1u);
    EXPECT_EQ(io.m_LSaetze[0].GetName(), "Gruber");
    EXPECT_EQ(io.m_LSaetze[0].GetVersNr() + io.m_LSaetze[0].GetGebDatum(), "1234010180");
    EXPECT_EQ(io.m_LSaetze[0].GetVon() + io.m_LSaetze[0].GetBis(), "01013103");
    // Three months of 2,000.00.
    EXPECT_NEAR(io.m_LSaetze[0].GetKZ210(), 6000.00, 0.001);
    EXPECT_EQ(lines[7], "A02018001234520190215");
    EXPECT_EQ(lines[8].substr(0, 51), "4520181234010180Gruber" + std::string(14 + 15, ' '));
    EXPECT_EQ(lines[9], "A92018000001");
    EXPECT_EQ(output.entries(), std::vector<std::string>{"L0122018.ASC"});
}

TEST_F(CDGMExportTest, NothingToReportWritesNoFile) {
    struct Case {
        const char* name;
        bool finanz, sv;
        std::string message;
    };
    const Case cases[] = {
        {"no checked employee has a period", true, true,
         "Keiner der ausgewählten Dienstnehmer hat im Jahr 2018 eine Abrechnung.\nEs wurde keine Datei erstellt."},
        {"neither block", false, false,
         "Es ist weder \"LZ Finanz\" noch \"LZ SV\" ausgewählt.\nEs wurde keine Datei erstellt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        CDGMExport dialog(2018, &Today, frame);
        SetFolder(dialog);
        Check(dialog, gruber);
        Child<QCheckBox>(dialog, "lzFinanz")->setChecked(c.finanz);
        Child<QCheckBox>(dialog, "lzSV")->setChecked(c.sv);
        Child<QPushButton>(dialog, "erstellen")->click();
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(output.empty());
        EXPECT_TRUE(L16sMade().empty());
    }
}

// A year whose layouts the program does not have is refused by the dialog before anything is read
// or written; a report of that year already in the folder stays.
TEST_F(CDGMExportTest, A2026ReportIsRefusedWithTheReason) {
    StoreMonth(gruber, 2026, 1, 2000);
    WriteBytes(output / "L0122026.ASC", "older report\r\n");
    for (const bool sv : {false, true}) {
        SCOPED_TRACE(sv ? "LZ SV" : "LZ Finanz");
        messages.clear();
        CDGMExport dialog(2026, &Today, frame);
        SetFolder(dialog);
        Check(dialog, gruber);
        Child<QCheckBox>(dialog, "lzFinanz")->setChecked(!sv);
        Child<QCheckBox>(dialog, "lzSV")->setChecked(sv);
        Child<QPushButton>(dialog, "erstellen")->click();
        EXPECT_EQ(messages.texts(), std::vector<std::string>{DGMExportAssembly::UnknownLayoutText(2026)});
        EXPECT_EQ(ReadBytes(output / "L0122026.ASC"), "older report\r\n");
        EXPECT_EQ(output.entries(), std::vector<std::string>{"L0122026.ASC"});
    }
}

namespace {

// Two salaried employees on the client database, with the provision fund from their entry: Berger
// (since 2005, 2,000.00 a month in 2006 and 2007) and Kern (entered 01.03.2007, 1,500.00 a month).
// The expected reports are written by hand from the layouts in data/export/README.md, their amounts
// worked out from the law of 2006 and 2007:
// - employee SV 18 % (PV 10.25, KV 3.75, AV 3, AK 0.5, WF 0.5): 360.00 and 270.00 a month;
// - wage tax of the month's base after SV less 16.00 (the yearly 132.00 and 60.00 in twelfths),
//   taken times 12: (19,488.00 - 10,000) x 5,750 / 15,000 - 345 = 3,292.07 a year, 274.34 a month
//   for Berger; (14,568.00 - 10,000) x 5,750 / 15,000 - 345 = 1,406.07, 117.17 a month for Kern;
// - the provision fund 1.53 %: 30.60 and 22.95 a month.
// Winter (2008 only, 2,000.00 a month, December's too) leaves on 20.12.2008 with 15 days of holiday
// compensation of 1,500.00 (current part), so 4 of the 20 + 15 days fall into January:
// - next-year SV and fund base 1,500.00 / 15 x 4 = 400.00 (100.00 a day, below 3,930.00 / 30);
// - SV base and fund base 11 x 2,000.00 + 3,500.00 - 400.00 = 25,100.00; fund paid 11 x 30.60 + 53.55
//   - 6.12 = 384.03;
// - employee SV 18.07 % (KV 3.82 from 2008): 11 x 361.40 + 632.45 = 4,607.85;
// - wage tax 11 x 273.80 ((1,622.60 x 12 - 10,000) x 5,750 / 15,000 - 345, in twelfths) and for
//   December (2,851.55 x 12 - 25,000) x 11,335 / 26,000 + 5,750 - 345 in twelfths, 785.33: 3,797.13.
// Lang (2002 and January 2003): the amounts of the stored months, as their calculation gives them:
// 2002 1,000.00 a month, SV 176.50 (17.65 %) and wage tax 31.80 a month; January 2003 the overpaid
// 150.00 paid back: no SV base, so no SV, and gross and taxable come out negative.
class DGMExportDatabaseTest : public CDGMExportTest {
protected:
    void SetUp() override {
        CDGMExportTest::SetUp();
        berger = AddEmployee("Berger", [](CAdrRs& adr) {
            adr.Name2 = "Anna";
            adr.Svnummer = "3456030375";
            adr.Eintritt = "01.01.2005";
        });
        kern = AddEmployee("Kern", [](CAdrRs& adr) {
            adr.Name2 = "Eva";
            adr.Svnummer = "4567120480";
            adr.Eintritt = "01.03.2007";
        });
        // The ids are part of the records' ordering term.
        ASSERT_EQ(berger, 3);
        ASSERT_EQ(kern, 4);
        for (int year : {2006, 2007}) {
            for (int month = 1; month <= 12; ++month) StoreMonth(berger, year, month, 2000);
        }
        for (int month = 3; month <= 12; ++month) StoreMonth(kern, 2007, month, 1500);
        winter = AddEmployee("Winter", [](CAdrRs& adr) {
            adr.Name2 = "Karl";
            adr.Svnummer = "5678150585";
            adr.Eintritt = "01.01.2008";
            adr.Austritt = "20.12.2008";
            adr.Ausgetreten = 1;
        });
        lang = AddEmployee("Lang", [](CAdrRs& adr) {
            adr.Name2 = "Ida";
            adr.Svnummer = "6789250690";
            adr.Eintritt = "01.01.2002";
            adr.Austritt = "31.01.2003";
            adr.Ausgetreten = 1;
        });
        ASSERT_EQ(winter, 5);
        ASSERT_EQ(lang, 6);
        for (int month = 1; month <= 11; ++month) StoreMonth(winter, 2008, month, 2000);
        // Leaves on 20.12.: 15 days of holiday compensation reach into January.
        CTarvCalc december = StoreMonth(winter, 2008, 12, 2000);
        december.SetAbrechnungsbistag(20);
        december.SetZeitraum(2008, 12, 1, 20);
        december.ErsatzBrutto1Bezug = 1500;
        december.ErsatzBrutto2Bezug = 1500;
        december.ErsatzSVTage = 15;
        december.UAUESVTage = 15;
        december.CalcMonat();
        CalculationRecords records = ProgramCalculationRecords();
        ASSERT_TRUE(StoreCalculation(winter, december, records));
        ASSERT_EQ(CountRows("Abfertigung", winter), 1);
        for (int month = 1; month <= 12; ++month) StoreMonth(lang, 2002, month, 1000);
        // The overpaid pay of the previous year paid back in her last month.
        StoreMonth(lang, 2003, 1, -150);
        JoinProvisionFund(berger, 2005, 1);
        JoinProvisionFund(kern, 2007, 3);
        JoinProvisionFund(winter, 2008, 1);
        RegisterDGMExport(*frame, &Today);
        messages.clear();
    }

    // The stored months' fund membership from the first day of the given month.
    void JoinProvisionFund(long adrId, int year, int month) {
        platform::dao::Statement join = g_Db.GetDatabase().prepare(
            "UPDATE Berechnungsbasis SET MVKasse = 1, MVAbJahr = ?, MVAbMonat = ?, MVAbTag = 1 WHERE AdrId = ?");
        join.bind(1, platform::dao::Value(static_cast<std::int64_t>(year)));
        join.bind(2, platform::dao::Value(static_cast<std::int64_t>(month)));
        join.bind(3, platform::dao::Value(static_cast<std::int64_t>(adrId)));
        join.step();
        // His months count as billed with the fund: as months stored before they kept their
        // results, they are computed from the inputs they keep.
        g_Db.GetDatabase().execute("UPDATE Berechnungsergebnis SET Ergebnisse = NULL WHERE AdrId = " +
                                   std::to_string(adrId));
    }

    long berger = 0, kern = 0, winter = 0, lang = 0;
};

}  // namespace

TEST_F(DGMExportDatabaseTest, ReportsOfStoredMonthsMatchTheHandWrittenFiles) {
    struct Case {
        const char* name;
        int year;
        bool korrektur, finanz, sv;
        const char* expected;
        const char* written;  // of those listed
    };
    const Case cases[] = {
        {"2007 both blocks", 2007, false, true, true, "L0122007_db_both.ASC", "2 Dienstnehmer von 2"},
        {"correction run: k and 46", 2007, true, true, true, "L0122007_db_korrektur.ASC", "2 Dienstnehmer von 2"},
        {"only LZ SV", 2007, false, false, true, "L0122007_db_sv.ASC", "2 Dienstnehmer von 2"},
        {"2006 without the provision fund", 2006, false, true, true, "L0122006_db_both.ASC", "1 Dienstnehmer von 1"},
        {"2008 with a next-year SV base", 2008, false, true, true, "L0122008_db_both.ASC", "1 Dienstnehmer von 3"},
        {"2002 tax-office records", 2002, false, true, false, "L0122002_db_finanz.ASC", "1 Dienstnehmer von 1"},
        {"2003 negative amounts", 2003, false, true, false, "L0122003_db_finanz.ASC", "1 Dienstnehmer von 1"},
    };
    // Gross, SV (all of it on current pay), taxable pay and wage tax of each slip.
    struct Slip {
        int year;
        const char* svnummer;
        double gross, sv, taxable, tax;
    };
    const Slip slips[] = {
        {2002, "6789250690", 12000.00, 2118.00, 9882.00, 381.60},
        {2003, "6789250690", -150.00, 0.00, -150.00, 0},
        {2006, "3456030375", 24000.00, 4320.00, 19680.00, 3292.08},
        {2007, "3456030375", 24000.00, 4320.00, 19680.00, 3292.08},
        {2007, "4567120480", 15000.00, 2700.00, 12300.00, 1171.70},
        {2008, "5678150585", 25500.00, 4607.85, 20892.15, 3797.13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string report = "L012" + std::to_string(c.year) + ".ASC";
        ChoosePeriod(12, c.year);
        messages.clear();
        for (const std::string& name : output.entries()) std::filesystem::remove(output / name);
        WhenDialogShown run([](QDialog& d) { return dynamic_cast<CDGMExport*>(&d) != nullptr; },
                            [&](QDialog& d) {
                                SetFolder(d);
                                Child<QCheckBox>(d, "alleDienstnehmer")->click();
                                if (c.korrektur) Child<QCheckBox>(d, "korrekturlauf")->click();
                                Child<QCheckBox>(d, "lzFinanz")->setChecked(c.finanz);
                                Child<QCheckBox>(d, "lzSV")->setChecked(c.sv);
                                Child<QPushButton>(d, "erstellen")->click();
                            });
        Run(cmd::ExportDienstgebermeldung);
        ASSERT_TRUE(run.ran());
        EXPECT_EQ(messages.texts(),
                  std::vector<std::string>{"Die Datei: <" + report + ">\nwurde im Verzeichnis: <" +
                                           output.path().string() + "> erstellt.\n\n" + c.written +
                                           " Gesamtdienstnehmer übernommen"});
        EXPECT_EQ(WithoutSlipRecords(ReadBytes(output / report)), ReadBytes(Expected(c.expected)));
        EXPECT_EQ(output.entries(), std::vector<std::string>{report});
        if (!c.finanz) continue;

        // The slips as the wage-slip module reads them, against the amounts worked out above.
        messages.clear();
        CDGMIO io;
        ASSERT_TRUE(io.ReadTransferFile(output / report));
        EXPECT_TRUE(messages.texts().empty());
        EXPECT_EQ(io.m_LSaetze.size(), static_cast<std::size_t>(std::count_if(
                                           std::begin(slips), std::end(slips), [&](const Slip& s) { return s.year == c.year; })));
        for (const DGMLSatz& slip : io.m_LSaetze) {
            const std::string svnummer = slip.GetVersNr() + slip.GetGebDatum();
            SCOPED_TRACE(svnummer);
            const auto found = std::find_if(std::begin(slips), std::end(slips), [&](const Slip& s) {
                return s.year == c.year && svnummer == s.svnummer;
            });
            ASSERT_NE(found, std::end(slips));
            EXPECT_NEAR(slip.GetKZ210(), found->gross, 0.001);
            EXPECT_NEAR(slip.GetSVBeitraege(), found->sv, 0.001);
            EXPECT_NEAR(slip.GetKZ230(), found->sv, 0.001);
            EXPECT_NEAR(slip.GetKZ245(), found->taxable, 0.001);
            EXPECT_NEAR(slip.GetLStInsgesamt(), found->tax, 0.001);
            EXPECT_NEAR(slip.GetKZ260(), found->tax, 0.001);
        }
    }
}

// An employee's name that Windows-1252 cannot hold as typed: letters with a Latin base letter go
// into the report as that letter and the clerk hears whose names changed; any other character
// stops the report before anything is written, and the last report stays.
TEST_F(CDGMExportTest, NamesOutsideTheCodePageAreTransliteratedOrStopTheReport) {
    const std::string old = "S0190012345201902152018\r\n";
    struct Case {
        const char* title;
        const char* name1;
        const char* name2;
        std::string written;  // empty: the old report stays
        std::string message;
    } cases[] = {
        {"letters with a base letter", "Kovačević", "Jiří", "Kovacevic",
         "Buchstaben, die der Zeichensatz der Datei nicht kennt, wurden durch ihren Grundbuchstaben ersetzt "
         "(z. B. \"č\" durch \"c\"):\nDienstnehmer Kovačević Jiří"},
        {"letters with a base letter from the extended Latin block", "Nguyễn", "Thị", "Nguyen",
         "Buchstaben, die der Zeichensatz der Datei nicht kennt, wurden durch ihren Grundbuchstaben ersetzt "
         "(z. B. \"č\" durch \"c\"):\nDienstnehmer Nguyễn Thị"},
        // Pasted from a word processor: a zero-width space after the name, a non-breaking hyphen in it.
        {"invisible and look-alike characters", "Meier\u2011Lenz\u200B", "Eva", "Meier-Lenz",
         "Buchstaben, die der Zeichensatz der Datei nicht kennt, wurden durch ihren Grundbuchstaben ersetzt "
         "(z. B. \"č\" durch \"c\"):\nDienstnehmer Meier\u2011Lenz\u200B Eva"},
        {"a separator that still stops, named by its code point", "Huber\u2028", "Eva", "",
         "Das Zeichen \"\u2028\" (U+2028) im Feld \"Name - 1\" von Dienstnehmer Huber\u2028 Eva kann in die Datei "
         "nicht übernommen werden.\nEs wurde keine Datei erstellt."},
        {"a character without one", "Жуков", "Jiří", "",
         "Das Zeichen \"Ж\" (U+0416) im Feld \"Name - 1\" von Dienstnehmer Жуков Jiří kann in die Datei nicht übernommen "
         "werden.\nEs wurde keine Datei erstellt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        messages.clear();
        WriteBytes(output / "L0122018.ASC", old);
        const long id = AddEmployee(c.name1, [&c](CAdrRs& adr) {
            adr.Name2 = c.name2;
            adr.Svnummer = "3456030370";
        });
        StoreMonth(id, 2018, 1, 2000);
        CDGMExport dialog(2018, &Today, frame);
        SetFolder(dialog);
        Check(dialog, id);
        Child<QPushButton>(dialog, "erstellen")->click();
        ASSERT_FALSE(messages.texts().empty());
        EXPECT_EQ(messages.texts().back(), c.message);
        if (c.written.empty()) {
            EXPECT_EQ(Report(), old);
            EXPECT_EQ(messages.texts().size(), 1u);
            EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open with the clerk's choices";
            EXPECT_EQ(Child<QLineEdit>(dialog, "ausgabeverzeichnis")->text().toStdString(), output.path().string());
        } else {
            EXPECT_NE(Report().find(c.written), std::string::npos) << Report();
            EXPECT_EQ(Report().find('?'), std::string::npos) << Report();
            EXPECT_EQ(messages.texts().size(), 2u);
        }
        EXPECT_EQ(output.entries(), std::vector<std::string>{"L0122018.ASC"});
    }
}

// A name pasted with characters no one sees, or that look like a space, a hyphen or a ';', reaches
// the report as a reader of it sees it: the converter takes every record (a field too many or too
// few would be refused), no byte of the report is invisible, and the clerk hears whose name
// changed; a character the report cannot hold stops it, named with its field and owner.
TEST_F(CDGMExportTest, PastedCharactersReachTheReportAsTheyLookAndAreTold) {
    const std::string old = "S0190012345201902152018\r\n";
    const struct {
        const char* name;
        bool employer;
        const char* fieldName;
    } writers[] = {{"the employee's name", false, "Name - 1"}, {"the employer's name", true, "Name des Arbeitgebers"}};
    for (const auto& w : writers) {
        for (const platform::testing::PastedCharacter& c : platform::testing::pastedCharacters()) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.kind);
            messages.clear();
            WriteBytes(output / "L0122018.ASC", old);
            const long id = AddEmployee(w.employer ? "Moser" : c.name, [&](CAdrRs& adr) {
                adr.Name2 = "Eva";
                adr.Svnummer = "3456030370";
            });
            StoreMonth(id, 2018, 1, 2000);
            CDGMExport dialog(2018, &Today, frame);
            SetFolder(dialog);
            if (w.employer) Child<QLineEdit>(dialog, "name")->setText(QString::fromStdString(c.name));
            Check(dialog, id);
            Child<QPushButton>(dialog, "erstellen")->click();
            const std::string owner = w.employer ? "Arbeitgeber " + c.name : "Dienstnehmer " + c.name + " Eva";
            if (c.written.empty()) {
                EXPECT_EQ(Report(), old);
                EXPECT_EQ(messages.texts(),
                          std::vector<std::string>{"Das Zeichen " + platform::namedCharacter(c.refused) + " im Feld \"" +
                                                   w.fieldName + "\" von " + owner +
                                                   " kann in die Datei nicht übernommen werden.\nEs wurde keine Datei "
                                                   "erstellt."});
                continue;
            }
            const std::string report = Report();
            EXPECT_NE(report, old);
            EXPECT_FALSE(platform::testing::holdsInvisibleByte(report)) << report;
            // The report writes an umlaut as two letters.
            std::string written = c.written;
            if (const std::size_t umlaut = written.find('\xFC'); umlaut != std::string::npos) {
                written.replace(umlaut, 1, "ue");
            }
            if (!w.employer) {
                EXPECT_NE(report.find(written), std::string::npos) << report;
            }
            ASSERT_EQ(messages.texts().size(), c.told ? 2u : 1u) << messages.texts().back();
            EXPECT_EQ(messages.texts().front().substr(0, 30), "Die Datei: <L0122018.ASC>\nwurd");
            if (c.told) {
                EXPECT_EQ(messages.texts().back(),
                          "Buchstaben, die der Zeichensatz der Datei nicht kennt, wurden durch ihren Grundbuchstaben "
                          "ersetzt (z. B. \"č\" durch \"c\"):\n" + owner);
            }
            EXPECT_EQ(output.entries(), std::vector<std::string>{"L0122018.ASC"});
        }
    }
}
