/*
 * Checks the payslip that PrintPayslips and CLLPrint produce: its rows and totals, page breaks,
 * copies, number format and the recalculation of earlier months. A test fills the Texte table,
 * builds a CTarvCalc with Month, sets the result fields by hand and prints through recording jobs.
 * The calls those jobs kept are then turned into table rows or page positions and compared with
 * literal expectations. The fixtures work on program globals (the database, the client record, the
 * template folder and Qt's default locale), so they set them up before a print and put them back
 * or clear them afterwards. The last two tests send the same figures through the real engine and
 * read the resulting PDF.
 */
#include "payroll_app/reports/CLLPrint.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "login_lib/MandantRecord.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CTextRs.h"
#include "platform/testing/MachineLocale.h"
#include "platform/dao/Database.h"
#include "platform/report/RecordingReportJob.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfPrintTarget.h"

using platform::report::RecordingReportJob;
using platform::report::ReportJob;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

using Texte = std::vector<std::pair<int, std::string>>;  // Art, Text in the order made

// Every job a print made, as recorded, kept after the printer let the jobs go.
class RecordedJobs {
public:
    // The jobs answer as `answers` sets them.
    CLLPrint::JobFactory Factory(std::function<void(RecordingReportJob&)> answers = {}) {
        // The lambda keeps a pointer to this object, so the RecordedJobs must outlive the factory
        // and the jobs made by it. The answers are applied before the job is handed out, so they
        // are in force from the printer's first call.
        return [this, answers] {
            auto job = std::make_unique<Kept>(*this);
            if (answers) answers(*job);
            return std::unique_ptr<ReportJob>(std::move(job));
        };
    }

    // Filled when a job is destroyed, not when it is made. It stays empty while the printer still
    // holds its job, and several jobs would stand in the order of their destruction.
    std::vector<RecordingReportJob> jobs;

private:
    // The printer owns the job through a unique_ptr and destroys it, so the record would be lost
    // with it. This subclass copies itself out at the last moment at which its calls are complete.
    class Kept : public RecordingReportJob {
    public:
        explicit Kept(RecordedJobs& owner) : owner_(owner) {}
        // The copy is sliced to RecordingReportJob on purpose: the vector needs the recorded
        // calls, not the link back to the owner.
        ~Kept() override { owner_.jobs.push_back(*this); }

    private:
        RecordedJobs& owner_;
    };
};

// The payslip's table as a job printed it: "label|basis|part|amount" per row, "--" per block gap.
Strings Table(const RecordingReportJob& job) {
    // Holds the latest value of each field, as the engine would. A row that leaves a column
    // undefined therefore shows the value of the row before it, which makes a forgotten reset
    // visible in the compared table.
    std::map<std::string, std::string> fields;
    Strings table;
    for (const std::string& call : job.calls) {
        // The trailing blank keeps "DefineFieldStart" out. The prefix is 12 characters long, so
        // "DefineField BemCol2=2.500,00" gives the name "BemCol2" and the value "2.500,00".
        if (call.rfind("DefineField ", 0) == 0) {
            // Splits at the first equals sign, so a value may contain further ones.
            const std::size_t eq = call.find('=');
            fields[call.substr(12, eq - 12)] = call.substr(eq + 1);
        } else if (call == "PrintFields") {
            // Reading a column that was never defined gives an empty string, because the map
            // creates the entry on access.
            table.push_back(fields["BemCol1"] + "|" + fields["BemCol2"] + "|" + fields["BemCol3"] + "|" +
                            fields["BemCol4"]);
        } else if (call == "PrintBeginGroup ") {
            // Compares the whole call, including the blank at its end. A group call with text
            // after the blank adds no gap to the table.
            table.push_back("--");
        }
    }
    return table;
}

// For each page frame, the rows printed before it.
std::vector<int> RowsBeforeEachFrame(const RecordingReportJob& job) {
    std::vector<int> frames;
    // Runs on over the whole job and is not reset at a frame. With 42 rows on the first page the
    // result is {0, 42}: nothing before the first frame and 42 rows before the second. A row the
    // engine refuses counts too, because its call is recorded.
    int rows = 0;
    for (const std::string& call : job.calls) {
        if (call == "PrintFields") ++rows;
        if (call == "Print") frames.push_back(rows);
    }
    return frames;
}

// The calls from `first` up to, not including, `last`, searched from `from` on.
Strings CallsBetween(const Strings& calls, std::size_t from, const std::string& first, const std::string& last) {
    // A missing `first` leaves both iterators at the end and gives an empty result, so a
    // comparison with a filled list fails instead of reading out of range. A missing `last` gives
    // everything up to the end.
    const auto begin = std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), first);
    const auto end = std::find(begin, calls.end(), last);
    return Strings(begin, end);
}

// A month whose payslip has 43 rows, one more than a page holds, and twelve block gaps before
// its last row; its pay lines are named by ten texts of kind 1 and three of kind 2.
const Texte kFortyThreeRowTexts = {
    {1, "Prämie 1"}, {1, "Prämie 2"}, {1, "Prämie 3"}, {1, "Prämie 4"}, {1, "Prämie 5"}, {1, "Prämie 6"},
    {1, "Prämie 7"}, {1, "Prämie 8"}, {1, "Prämie 9"}, {1, "Prämie 10"}, {2, "Zulage A"}, {2, "Zulage B"},
    {2, "Zulage C"},
};

// Sets the result fields directly instead of running a calculation, so the figures need not agree
// with each other. What matters is which rows they bring up and in what number: the page tests
// count on exactly 43, and a field added or set to zero here can move the page break.
void FillFortyThreeRows(CTarvCalc& c) {
    c.SetBezug(3000);
    c.Ueberstundenteiler = 173;
    c.Ueberstundengrundlohn = 20;
    c.Ueberstunden50 = 10;
    c.Ueberstunden50Betrag = 300;
    c.Mehrstundenteiler = 160;
    c.Mehrstundengrundlohn = 20;
    c.Mehrstunden1 = 5;
    c.Mehrstundenproc1 = 25;
    c.Mehrstunden1Betrag = 125;
    // The index pairs with the n-th text of the same kind in kFortyThreeRowTexts. The amounts run
    // from 10 to 100 and none is 0, since a zero line would be left out and the row count would
    // drop.
    for (int n = 0; n < 10; ++n) c.SetLohnart(1, n, 10.0 * (n + 1));
    // One amount for each of the three texts of kind 2.
    for (int n = 0; n < 3; ++n) c.SetLohnart(2, n, 5);
    c.SetTrinkgeldpauschale(50);
    c.SetSchmutzzulage(40);
    c.SetSachbezugGesamt(150);
    c.SetLStpflichtigSVfreiGesamt(60);
    c.Zukunftssicherung = 25;
    c.SVBemessungLfd = 3000;
    c.SVLfd = 544.5;
    c.eCardBetrag = 10.65;
    c.eCardAnzahl = 1;
    c.LStBemessung = 2500;
    c.LSt = 450;
    c.Gewerkschaft = 20;
    c.Betriebsrat = 5;
    c.SonstAbzuegeGesamt = 100;
    c.LStfrei = 30;
    c.LStfrei68Ueberstunden = 100;
    c.LStfrei68Zuschlaege = 40;
    c.Landarbeiter = 1;
    c.LandarbeiterfreibetragAnteilig = 14.25;
    c.MVKasse = 1;
    c.MVBemessung = 3000;
    // Gives the last row, "BV-Beitrag|45,90||", which is the 43rd and the one that moves to the
    // second page.
    c.MVBeitrag = 45.9;
}

// A month of only pay, with its contributions and tax set as a computed month holds them.
void FillOnlyBezug(CTarvCalc& c) {
    // The figures agree with each other: 2500 less 453.75 is the tax base of 2046.25, the
    // deductions are 453.75 + 250.12 = 703.87, and 2500 - 703.87 leaves the net of 1796.13 that
    // several tests expect.
    c.SetBezug(2500);
    c.SVBemessungLfd = 2500;
    c.SVLfd = 453.75;
    c.LStBemessung = 2046.25;
    c.LSt = 250.12;
}

// The payslip over a client database of its own, in a German locale, for a client and an
// employee; message boxes scripted, today fixed.
class PayslipTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so savedMandant already holds the
    // original record when the global is cleared. The id is carried over and the other fields not
    // set here stay zero.
    PayslipTest() {
        std::memset(&g_CurrentMandant, 0, sizeof g_CurrentMandant);
        g_CurrentMandant.Id = savedMandant.Id;
        std::strcpy(g_CurrentMandant.Name1, "Moser Bau GmbH");
        std::strcpy(g_CurrentMandant.Ort, "Linz");
        std::strcpy(g_CurrentMandant.User, "Huber");
        g_strVorlagenDir = "/opt/tarvenza/vorlagen";
        // Amounts are expected as "2.500,00", so the default locale has to be German before a test
        // prints.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // This body runs before the members are destroyed, so the database is closed while its
    // temporary folder still exists.
    ~PayslipTest() override {
        g_Db.Close(false);
        g_strVorlagenDir.clear();
        g_CurrentMandant = savedMandant;
        // Sets Qt's default to the C locale instead of restoring an earlier one. A later test that
        // needs another locale has to set it itself.
        QLocale::setDefault(QLocale::c());
    }

    // The database is opened here and not in the constructor because the ASSERT macros return from
    // the function, which a constructor does not allow. A failure here also keeps the test body
    // from running.
    void SetUp() override {
        ASSERT_TRUE(g_Db.Open(folder / "Tarv001.mdb"));
        CTextRs texte(g_Db);
        ASSERT_TRUE(texte.CheckTable());
        CAufRs aufrollung(g_Db);
        ASSERT_TRUE(aufrollung.CheckTable());
        // Starts each test with an empty Texte table, so a pay line gets a name only from texts
        // the test itself puts in.
        SetTexte({});
    }

    // Table Texte holds these texts only.
    void SetTexte(const Texte& texte) {
        // Replacing the whole content lets one test run many cases on the same database without
        // texts left over from the case before.
        g_Db.GetDatabase().execute("DELETE FROM Texte");
        // The order of insertion matters: the n-th text of a kind names the n-th pay line of that
        // kind, and texts of other kinds in between do not shift the count.
        for (const auto& [art, text] : texte) {
            auto insert = g_Db.GetDatabase().prepare("INSERT INTO Texte (Art, Text) VALUES (?, ?)");
            insert.bind(1, platform::dao::Value(std::int64_t{art}));
            insert.bind(2, platform::dao::Value(text));
            insert.execute();
        }
    }

    // Gives a calculator with only the tables and the period set. The year decides on wording and
    // rows, for example "MV-Beitrag" in 2009 against "BV-Beitrag" in 2018, or the extra euro row
    // in 2000 and 2001.
    static CTarvCalc Month(int year, int month) {
        CTarvCalc c(&calc_test::Wien());
        c.SetAbrechnungsjahr(year);
        c.SetAbrechnungsmonat(month);
        return c;
    }

    // Prints the payslip of `calc` through recording jobs; the one job it printed.
    RecordingReportJob PrintRecorded(const CTarvCalc& calc, int ownData,
                                     std::function<void(RecordingReportJob&)> answers = {}) {
        RecordedJobs recorded;
        // An ownData of 0 passes no employee at all, which is how the callers ask for a payslip
        // without personal data.
        PrintPayslips(nullptr, calc, ownData != 0 ? &employee : nullptr, 1, recorded.Factory(std::move(answers)));
        // EXPECT is used because ASSERT cannot leave a function that returns a value. If no job
        // was recorded, the empty job returned below makes the caller's comparison fail instead of
        // reading from an empty vector.
        EXPECT_EQ(recorded.jobs.size(), 1u);
        return recorded.jobs.empty() ? RecordingReportJob() : recorded.jobs.front();
    }

    // Must stay a member with an initialiser: that is what makes it copy the global before the
    // constructor body overwrites it.
    const MandantRecord savedMandant = g_CurrentMandant;
    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    // The print date on the payslip comes from this clock, so it can be compared as the fixed text
    // "14.12.2026".
    const platform::ui::FixedClock clock{QDate(2026, 12, 14)};
    // The leading 7 is the number under which the recalculation test stores this employee's rows;
    // rows stored under 8 belong to somebody else.
    ReportEmployee employee{7, "Mag.", "Gruber", "Eva", "Hauptstraße 1", "1010", "Wien", "1234 010180", 0, 0};
};

// One payslip and the full table it must give. The period is set before `fill` runs, and the texts
// are stored before the print. An ownData of 0 prints without an employee.
struct PayslipCase {
    const char* name;
    int year, month;
    int ownData;
    Texte texte;
    std::function<void(CTarvCalc&)> fill;
    // In the form Table returns, with gaps. Two "--" in a row stand for a block without rows, so
    // the gaps are part of what is checked.
    Strings table;
};

// Two tests share the list: one checks the tables themselves, the other that they stay the same
// under other machine locales. Being static, it is built once, on first use.
const std::vector<PayslipCase>& PayslipCases() {
    static const std::vector<PayslipCase> cases = {
        {"only Bezug", 2018, 3, 1, {}, FillOnlyBezug,
         {"Bezug|||2.500,00", "--", "Bruttobezug|||2.500,00", "--", "SV. Beitrag laufend|2.500,00|453,75|453,75", "--",
          "Lohnsteuer laufend|2.046,25|250,12|250,12", "--", "Abzüge gesamt|||703,87", "--",
          "Netto Auszahlungsbetrag|||1.796,13", "--"}},
        {"holiday and Christmas pay", 2018, 6, 1, {},
         [](CTarvCalc& c) {
             // The two payments appear in the part column, and their sum of 4000 stands once, on
             // the last row of the block. That sum comes from SZAnteilMonat and makes the gross
             // 2000 + 4000 = 6000.
             c.SetBezug(2000);
             c.SZVarTab000 = 2000;
             c.SZVarTab001 = 2000;
             c.SZAnteilMonat = 4000;
         },
         {"Bezug|||2.000,00", "Sonderzahlung|||", "    Urlaubsgeld||2.000,00|", "    Weihnachtsgeld||2.000,00|4.000,00",
          "--", "Bruttobezug|||6.000,00", "--", "--", "--", "Abzüge gesamt|||0,00", "--",
          "Netto Auszahlungsbetrag|||6.000,00", "--"}},
        {"voluntary severance alone in 2005", 2005, 6, 1, {},
         [](CTarvCalc& c) {
             c.FrwAbfertigung = 10000;
             c.SZAnteilMonat = 10000;
         },
         {"Bezug|||0,00", "Sonderzahlung|||", "    Freiwillige Abfertigung § 67 (6) EStG||10.000,00|10.000,00", "--",
          "Bruttobezug|||10.000,00", "--", "--", "--", "Abzüge gesamt|||0,00", "--",
          "Netto Auszahlungsbetrag|||10.000,00", "--"}},
        // The severance's marker was that of the later periods, so these payslips lost the total.
        {"voluntary severance alone in 2000", 2000, 6, 1, {},
         [](CTarvCalc& c) {
             // In a schilling year the net is repeated in euro at the fixed rate of 13.7603: 10000
             // / 13.7603 = 726.73.
             c.FrwAbfertigung = 10000;
             c.SZAnteilMonat = 10000;
         },
         {"Bezug|||0,00", "Sonderzahlung|||", "    Freiwillige Abfertigung § 67 (6) EStG||10.000,00|10.000,00", "--",
          "Bruttobezug|||10.000,00", "--", "--", "--", "Abzüge gesamt|||0,00", "--",
          "Netto Auszahlungsbetrag|||10.000,00", "--", "Netto Auszahlungsbetrag in EURO|||726,73", "--"}},
        {"hourly pay without hours", 2018, 3, 1, {},
         [](CTarvCalc& c) {
             // The hourly rate is set but the hours are not, so the basis and rate columns stay
             // empty and the pay prints like a monthly salary.
             c.SetStundenlohn(15);
             c.SetBezug(2400);
         },
         {"Bezug|||2.400,00", "--", "Bruttobezug|||2.400,00", "--", "--", "--", "Abzüge gesamt|||0,00", "--",
          "Netto Auszahlungsbetrag|||2.400,00", "--"}},
        {"hourly pay with hours", 2018, 3, 1, {},
         [](CTarvCalc& c) {
             // With hours present the row shows how the pay comes about: 160 hours at 15 are 2400.
             c.SetStunden(160);
             c.SetStundenlohn(15);
             c.SetBezug(2400);
         },
         {"Bezug|160,00h|15,00|2.400,00", "--", "Bruttobezug|||2.400,00", "--", "--", "--", "Abzüge gesamt|||0,00", "--",
          "Netto Auszahlungsbetrag|||2.400,00", "--"}},
        {"overtime at 50 %", 2018, 3, 1, {},
         [](CTarvCalc& c) {
             // The stored 300 is basic pay and surcharge together. The payslip splits it: 10 hours
             // at 20 give 200 of basic pay, and the remaining 100 is the surcharge. The sum stands
             // on the second of the two rows.
             c.SetBezug(2000);
             c.Ueberstundenteiler = 173;
             c.Ueberstundengrundlohn = 20;
             c.Ueberstunden50 = 10;
             c.Ueberstunden50Betrag = 300;
         },
         {"Bezug|||2.000,00", "--", "Überstunden (Teiler: 173,00)|||",
          "    zu 50% Grundlohn (LSt pflichtig)|10,00h|200,00|", "    zu 50% Zuschlag LSt nach § 68 (2)|10,00h|100,00|300,00",
          "--", "Bruttobezug|||2.300,00", "--", "--", "--", "Abzüge gesamt|||0,00", "--",
          "Netto Auszahlungsbetrag|||2.300,00", "--"}},
        {"additional hours at two rates", 2018, 3, 1, {},
         [](CTarvCalc& c) {
             // Each rate gets its own pair of rows and its own sum: 5 hours at 20 are 100 plus 25,
             // and 4 hours at 20 are 80 plus 40. The gross is 2000 + 125 + 120 = 2245.
             c.SetBezug(2000);
             c.Mehrstundenteiler = 160;
             c.Mehrstundengrundlohn = 20;
             c.Mehrstunden1 = 5;
             c.Mehrstundenproc1 = 25;
             c.Mehrstunden1Betrag = 125;
             c.Mehrstunden2 = 4;
             c.Mehrstundenproc2 = 50;
             c.Mehrstunden2Betrag = 120;
         },
         {"Bezug|||2.000,00", "--", "Mehrstunden (Teiler: 160,00)|||", "    zu 25% Grundlohn (LSt pflichtig)|5,00h|100,00|",
          "    zu 25% Zuschlag LSt nach § 68 (2)|5,00h|25,00|125,00", "    zu 50% Grundlohn (LSt pflichtig)|4,00h|80,00|",
          "    zu 50% Zuschlag LSt nach § 68 (2)|4,00h|40,00|120,00", "--", "Bruttobezug|||2.245,00", "--", "--", "--",
          "Abzüge gesamt|||0,00", "--", "Netto Auszahlungsbetrag|||2.245,00", "--"}},
        {"flat-rate overtime, allowances and the fund before 2010", 2009, 3, 1, {},
         [](CTarvCalc& c) {
             c.SetBezug(2000);
             // With this flag the 250 prints as one flat-rate row, without hours, divisor or a
             // split into basic pay and surcharge.
             c.Ueberpauschale = 1;
             c.Ueberstunden50Betrag = 250;
             // The allowance of 60 is only listed in the closing block; gross and net stay at
             // 2250.
             c.LStfrei = 60;
             c.SZFixTab00 = 12000;
             c.MVKasse = 1;
             c.MVBemessung = 2000;
             c.MVBeitrag = 30.6;
         },
         {"Bezug|||2.000,00", "--", "Überstundenpauschale|||250,00", "Bruttobezug|||2.250,00", "--", "--", "--",
          "Abzüge gesamt|||0,00", "--", "Netto Auszahlungsbetrag|||2.250,00", "--", "--", "Berücksichtigt wurden|||",
          "    Lohnsteuerfreibetrag|60,00||", "--", "MV-Bemessung|2.000,00||", "MV-Beitrag|30,60||"}},
        // Only the first ten texts of the kind name lines; a line of 0 keeps its text unused.
        {"eleven texts of one kind", 2018, 3, 1,
         {{1, "Prämie 1"}, {1, "Prämie 2"}, {1, "Prämie 3"}, {1, "Prämie 4"}, {1, "Prämie 5"}, {2, "Zulage A"},
          {1, "Prämie 6"}, {1, "Prämie 7"}, {1, "Prämie 8"}, {1, "Prämie 9"}, {1, "Prämie 10"}, {1, "Prämie 11"}},
         [](CTarvCalc& c) {
             // The fourth line is 0, so "Prämie 4" is missing while the lines after it keep their
             // own names. "Zulage A" stands between the fifth and sixth text but is of kind 2 and
             // does not shift them. The gross is 550 - 40 = 510.
             for (int n = 0; n < 10; ++n) c.SetLohnart(1, n, n == 3 ? 0.0 : 10.0 * (n + 1));
         },
         {"Bezug|||0,00", "--", "LSt.und SV. pflichtig|||", "    Prämie 1|||10,00", "    Prämie 2|||20,00",
          "    Prämie 3|||30,00", "    Prämie 5|||50,00", "    Prämie 6|||60,00", "    Prämie 7|||70,00",
          "    Prämie 8|||80,00", "    Prämie 9|||90,00", "    Prämie 10|||100,00", "--", "Bruttobezug|||510,00", "--",
          "--", "--", "Abzüge gesamt|||0,00", "--", "Netto Auszahlungsbetrag|||510,00", "--"}},
        {"a pay-line total without lines", 2018, 3, 1, {{1, "Prämie 1"}},
         [](CTarvCalc& c) { c.SetLStSVpflichtigGesamt(300); },
         {"Bezug|||0,00", "--", "LSt.und SV. pflichtig|||300,00", "--", "Bruttobezug|||300,00", "--", "--", "--",
          "Abzüge gesamt|||0,00", "--", "Netto Auszahlungsbetrag|||300,00", "--"}},
        // Without personal data there is no recalculation row, but the calculator's recalculation
        // is paid out; schilling years show the month's own net in euro.
        {"own data clear in 2001", 2001, 12, 0, {},
         [](CTarvCalc& c) {
             // Two nets differ on this payslip. The payout adds the recalculation of 1500 - 1000 =
             // 500 and is 20500, but the euro row converts the 20000 without it: 20000 / 13.7603 =
             // 1453.46.
             c.SetBezug(20000);
             c.AufrollungNettoalt = 1000;
             c.AufrollungNettoneu = 1500;
         },
         {"Bezug|||20.000,00", "--", "Bruttobezug|||20.000,00", "--", "--", "--", "Abzüge gesamt|||0,00", "--",
          "Netto Auszahlungsbetrag|||20.500,00", "--", "Netto Auszahlungsbetrag in EURO|||1.453,46", "--"}},
        {"own data clear in 2002", 2002, 1, 0, {},
         [](CTarvCalc& c) {
             // The same figures as in the case before, one month later: the payout stays at 20500
             // and the euro row is gone.
             c.SetBezug(20000);
             c.AufrollungNettoalt = 1000;
             c.AufrollungNettoneu = 1500;
         },
         {"Bezug|||20.000,00", "--", "Bruttobezug|||20.000,00", "--", "--", "--", "Abzüge gesamt|||0,00", "--",
          "Netto Auszahlungsbetrag|||20.500,00", "--"}},
        // With personal data the recalculation comes from the stored rows, of which there are none.
        {"own data set, no recalculation rows", 2002, 1, 1, {},
         [](CTarvCalc& c) {
             // The calculator's difference of 500 is ignored here, so the net stays at 20000,
             // against 20500 in the case without personal data.
             c.SetBezug(20000);
             c.AufrollungNettoalt = 1000;
             c.AufrollungNettoneu = 1500;
         },
         {"Bezug|||20.000,00", "--", "Bruttobezug|||20.000,00", "--", "--", "--", "Abzüge gesamt|||0,00", "--",
          "Netto Auszahlungsbetrag|||20.000,00", "--"}},
        // From 2001 the holiday compensation's own row is left out, so the SV total used to vanish.
        {"holiday compensation in 2005", 2005, 6, 1, {},
         [](CTarvCalc& c) {
             // The contributions of 360 and 50 add up to 410, which must stand on the last
             // contribution row that prints. The net is 3000 - 410 = 2590.
             c.SetBezug(2000);
             c.UAUEJahresviertel = 1000;
             c.UAUESVTageSZ = 10;
             c.SZAnteilMonat = 1000;
             c.SVBemessungLfd = 2000;
             c.SVLfd = 360;
             c.SVSZBemessungGesamt = 1000;
             c.SVSZ = 50;
         },
         {"Bezug|||2.000,00", "Sonderzahlung|||", "    Ersatzleistung|10 SV-Tage|1.000,00|1.000,00", "--",
          "Bruttobezug|||3.000,00", "--", "SV. Beitrag laufend|2.000,00|360,00|",
          "SV. Beitrag Sonderzahlung|1.000,00|50,00|410,00", "--", "--", "Abzüge gesamt|||410,00", "--",
          "Netto Auszahlungsbetrag|||2.590,00", "--"}},
        {"holiday compensation in 2000", 2000, 6, 1, {},
         [](CTarvCalc& c) {
             // The compensation of 1000 is split for the contributions: 200 count as special pay
             // and the other 800 as current pay. The ordinary special-pay row prints what is left
             // after the compensation's share, 200 - 200 and 30 - 30, so it shows zeros. The total
             // is 360 + 0 + 30 + 144 = 534, the net 2466, and in euro 179.21.
             c.SetBezug(2000);
             c.UAUEJahresviertel = 1000;
             c.UAUEJahresviertelSz = 200;
             c.UAUESVTageSZ = 12;
             c.SZAnteilMonat = 1000;
             c.SVBemessungLfd = 2000;
             c.SVLfd = 360;
             c.SVSZBemessungGesamt = 200;
             c.SVSZBemessungUAUEJahresviertel = 200;
             c.SVSZUAUEJahresviertel = 30;
             c.SVSZ = 30;
             c.SVZusatz2 = 144;
         },
         {"Bezug|||2.000,00", "Sonderzahlung|||", "    UA/UE mit 6% LSt|12 SV-Tage|1.000,00|1.000,00", "--",
          "Bruttobezug|||3.000,00", "--", "SV. Beitrag laufend|2.000,00|360,00|", "SV. Beitrag Sonderzahlung|0,00|0,00|",
          "SV. Beitrag SZ Anteil UA/UE|200,00|30,00|", "SV. Beitrag UA/UE laufend|800,00|144,00|534,00", "--", "--",
          "Abzüge gesamt|||534,00", "--", "Netto Auszahlungsbetrag|||2.466,00", "--",
          "Netto Auszahlungsbetrag in EURO|||179,21", "--"}},
    };
    return cases;
}

}  // namespace

TEST_F(PayslipTest, PrintsTheRowsThatApplyWithTheirBlockTotals) {
    for (const PayslipCase& c : PayslipCases()) {
        SCOPED_TRACE(c.name);
        // The texts are replaced before each print, because the payslip reads the names of its pay
        // lines from the database.
        SetTexte(c.texte);
        CTarvCalc calc = Month(c.year, c.month);
        c.fill(calc);
        const RecordingReportJob job = PrintRecorded(calc, c.ownData);
        // EXPECT lets the remaining cases run after a mismatch; the trace above names the case
        // that failed.
        EXPECT_EQ(Table(job), c.table);
        // No case may bring up a message box, the ones with sparse data included.
        EXPECT_EQ(messages.texts(), Strings{});
    }
}

// The machine's locale does not reach the payslip: every amount, the net among them, prints in
// the program's German format. "en_US.UTF-8" is not built for the tests: it sets Qt's locale only.
TEST_F(PayslipTest, PrintsGermanAmountsWhateverTheMachinesLocale) {
    for (const char* locale : {"C", "de_DE.UTF-8", "de_AT.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        // Lives for one pass of the loop, so each locale is in force for a full run of all cases.
        const MachineLocale machine(locale);
        if (std::string(locale) != "en_US.UTF-8") {
            // Without this check a missing locale would let the test pass without having tried
            // anything.
            EXPECT_TRUE(machine.available()) << "LOCPATH must name the test locales";
        }
        for (const PayslipCase& c : PayslipCases()) {
            SCOPED_TRACE(c.name);
            SetTexte(c.texte);
            CTarvCalc calc = Month(c.year, c.month);
            c.fill(calc);
            EXPECT_EQ(Table(PrintRecorded(calc, c.ownData)), c.table);
        }
    }
}

// Compares the exact sequence of calls and not just their presence, so a variable that is added,
// dropped or moved in the page header shows up here.
TEST_F(PayslipTest, PageVariablesCarryPersonalDataOnlyWithTheOwnDataFlag) {
    struct Row {
        int ownData;
        // Both lists are written out in full because the order differs: with an employee SVSymbol
        // comes before SVNummer, without one it comes after. SVSymbol keeps its value in both
        // cases, as it comes from the calculator and not from the employee.
        Strings personal;
    };
    const Row rows[] = {
        {1,
         {"DefineVariable ATitel=Mag.", "DefineVariable Name1=Gruber", "DefineVariable Name2=Eva",
          "DefineVariable Strasse=Hauptstraße 1", "DefineVariable Plz=1010", "DefineVariable Ort=Wien",
          "DefineVariable SVSymbol=D2u - Angestellter > 58 J. (Altfälle > 57 J.)", "DefineVariable SVNummer=1234 010180"}},
        {0,
         {"DefineVariable ATitel=", "DefineVariable Name1=", "DefineVariable Name2=", "DefineVariable Strasse=",
          "DefineVariable Plz=", "DefineVariable Ort=", "DefineVariable SVNummer=",
          "DefineVariable SVSymbol=D2u - Angestellter > 58 J. (Altfälle > 57 J.)"}},
    };
    CTarvCalc calc = Month(2018, 3);
    // Both values must reach the page as text: the symbol with its full description, the flag as
    // "Ja".
    calc.SvSymbol = 1;
    calc.Alleinverdiener = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ownData);
        const RecordingReportJob job = PrintRecorded(calc, row.ownData);
        Strings expected = {"DefineVariable Titel=Lohn/Gehaltsabrechnung",
                            "DefineVariable Abrechnungszeitraum=Abrechnung vom 01. bis 31.03.2018",
                            "DefineVariable Druckdatum=14.12.2026",
                            "DefineVariable Username=Huber",
                            "DefineVariable Firmenname=Moser Bau GmbH",
                            "DefineVariable FirmenOrt=Linz",
                            "DefineField BemCol1=",
                            "DefineField BemCol2=",
                            "DefineField BemCol3=",
                            "DefineField BemCol4=",
                            "DefineVariable Alleinverdiener=Ja"};
        expected.insert(expected.end(), row.personal.begin(), row.personal.end());
        expected.push_back("Print");
        // GetPrinterInfo marks the end of the setup, so the search starts behind the sample
        // definitions checked further down.
        const auto printerInfo = std::find(job.calls.begin(), job.calls.end(), "GetPrinterInfo");
        ASSERT_NE(printerInfo, job.calls.end());
        const auto frame = std::find(printerInfo, job.calls.end(), "Print");
        ASSERT_NE(frame, job.calls.end());
        // The range begins after GetPrinterInfo and includes the frame itself. The four columns
        // must be emptied before the frame prints, or it would carry the sample values from the
        // setup.
        EXPECT_EQ(Strings(printerInfo + 1, frame + 1), expected);

        // The engine is told every name the layout may use, each with a sample.
        EXPECT_EQ(CallsBetween(job.calls, 0, "DefineVariable ATitel=ATitel", "SetOption 0=1"),
                  (Strings{"DefineVariable ATitel=ATitel", "DefineVariable Name1=Name1", "DefineVariable Name2=Name2",
                           "DefineVariable Strasse=Strasse", "DefineVariable Plz=Plz", "DefineVariable Ort=Ort",
                           "DefineVariable SVSymbol=SVSymbol", "DefineVariable Alleinverdiener=Alleinverdiener",
                           "DefineVariable SVNummer=SVNummer", "DefineFieldStart", "DefineField BemCol1=SPALTE - 1",
                           "DefineField BemCol2=99.999.999,99-", "DefineField BemCol3=99.999.999,99-",
                           "DefineField BemCol4=99.999.999,99-"}));
    }
}

// The two cases separate rows tried from rows printed. Both make 43 PrintFields calls, but after a
// refusal the 42nd printed row is the 43rd call, so the page break comes one call later.
TEST_F(PayslipTest, ANewPageStartsAfterTheFortySecondRowAndARefusedRowDoesNotCount) {
    struct Row {
        const char* name;
        // 0 lets every row through; 5 makes the job refuse the fifth.
        int refusedRow;
        std::vector<int> rowsBeforeFrames;
        const char* firstRowOfPage2;  // nullptr: the page frame after the 42nd row stays empty
    };
    const Row rows[] = {
        {"every row printed", 0, {0, 42}, "BV-Beitrag|45,90||"},
        {"the fifth row refused", 5, {0, 43}, nullptr},
    };
    SetTexte(kFortyThreeRowTexts);
    CTarvCalc calc = Month(2018, 3);
    FillFortyThreeRows(calc);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RecordingReportJob job =
            PrintRecorded(calc, 1, [&row](RecordingReportJob& j) { j.failingRow = row.refusedRow; });
        // If this fails, the number of rows in the shared month has changed and the frame
        // positions below no longer mean anything.
        ASSERT_EQ(std::count(job.calls.begin(), job.calls.end(), "PrintFields"), 43) << "the fixture's rows";
        EXPECT_EQ(RowsBeforeEachFrame(job), row.rowsBeforeFrames);

        // The new page defines the page variables again, exactly as the first page did.
        const auto printerInfo = std::find(job.calls.begin(), job.calls.end(), "GetPrinterInfo");
        const Strings firstPage = CallsBetween(job.calls, printerInfo - job.calls.begin(),
                                               "DefineVariable Titel=Lohn/Gehaltsabrechnung", "Print");
        // Dereferencing a reverse iterator gives the element before its base, so stepping back by
        // one makes this point at the last "Print" itself.
        const auto lastFrame = std::find(job.calls.rbegin(), job.calls.rend(), "Print").base() - 1;
        // Here the base is used as it is: it points just past the last row before that frame. What
        // lies between the two must be the page variables and nothing else, so a stray block gap
        // would fail the comparison.
        const auto lastRow = std::find(std::make_reverse_iterator(lastFrame), job.calls.rend(), "PrintFields").base();
        EXPECT_EQ(Strings(lastRow, lastFrame), firstPage);

        const Strings table = Table(job);
        const auto rowsAfter = std::count(lastFrame, job.calls.end(), "PrintFields");
        if (row.firstRowOfPage2 != nullptr) {
            EXPECT_EQ(rowsAfter, 1);
            EXPECT_EQ(table.back(), row.firstRowOfPage2);
        } else {
            EXPECT_EQ(rowsAfter, 0);
        }
        // The job must be closed in both cases, also after a refused row.
        EXPECT_EQ(job.calls.back(), "Close");
    }
}

TEST_F(PayslipTest, APageThatCannotStartEndsThePayslip) {
    // A recording job whose engine fails the second page frame.
    class FailingSecondPage : public RecordingReportJob {
    public:
        explicit FailingSecondPage(RecordingReportJob& keep) : keep_(keep) {}
        ~FailingSecondPage() override { keep_ = *this; }
        // Calls the base first so that the failing frame is recorded like any other, then answers
        // with 1 for the second frame and 0 otherwise.
        int Print() override {
            RecordingReportJob::Print();
            return ++frames_ == 2 ? 1 : 0;
        }

    private:
        RecordingReportJob& keep_;
        int frames_ = 0;
    };
    SetTexte(kFortyThreeRowTexts);
    CTarvCalc calc = Month(2018, 3);
    FillFortyThreeRows(calc);
    // Declared before the printer because the job writes into it from its destructor.
    RecordingReportJob kept;
    // The printer is still alive when the calls are read below, so this test also relies on Print
    // letting its job go before it returns.
    CLLPrint printer([&kept] { return std::unique_ptr<ReportJob>(std::make_unique<FailingSecondPage>(kept)); }, calc,
                     g_CurrentMandant);
    printer.Print(nullptr, CLLPrint::kAbrechnung, nullptr, 0, 0);
    const auto failed = std::find(kept.calls.rbegin(), kept.calls.rend(), "Print").base();
    // After the failed frame the job is still ended and closed, but no further row is tried, so
    // the 43rd never appears.
    EXPECT_EQ(Strings(failed, kept.calls.end()), (Strings{"PrintEnd", "Close"}));
    EXPECT_EQ(std::count(kept.calls.begin(), kept.calls.end(), "PrintFields"), 42);
}

TEST_F(PayslipTest, CopiesShareOneJobAndEachStartsCountingRowsAgain) {
    struct Row {
        int copies;
        int printed;
    };
    // From 1 to 10 copies are printed as asked. A number outside that range, here 11 and 0, gives
    // a single copy instead of an error or no output.
    const Row rows[] = {{3, 3}, {10, 10}, {11, 1}, {0, 1}};
    SetTexte(kFortyThreeRowTexts);
    CTarvCalc calc = Month(2018, 3);
    FillFortyThreeRows(calc);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.copies);
        RecordedJobs recorded;
        PrintPayslips(nullptr, calc, &employee, row.copies, recorded.Factory());
        ASSERT_EQ(recorded.jobs.size(), 1u);
        const RecordingReportJob& job = recorded.jobs.front();
        EXPECT_EQ(std::count(job.calls.begin(), job.calls.end(), "Open"), 1);
        // Matches on the prefix, so whatever follows the name in the recorded call does not
        // matter. More than one such call would mean the printer is chosen again for each copy.
        EXPECT_EQ(std::count_if(job.calls.begin(), job.calls.end(),
                                [](const std::string& c) { return c.rfind("SetPrinterToDefault", 0) == 0; }),
                  1);
        // Each copy: its first page, and its 43rd row on a page of its own.
        std::vector<int> frames{0, 42};
        for (int copy = 1; copy < row.printed; ++copy) {
            // Rows are counted over the whole job, so the second copy starts at 43 and breaks at
            // 43 + 42 = 85. Three copies give {0, 42, 43, 85, 86, 128}. If the row counter ran on
            // between copies, the later breaks would fall too early.
            frames.push_back(43 * copy);
            frames.push_back(43 * copy + 42);
        }
        EXPECT_EQ(RowsBeforeEachFrame(job), frames);
    }
}

// The amounts come from the Aufrollung table, selected by employee and by the month in which they
// are billed. In the first case 50.50 + 20.25 = 70.75 is added to the net of 1796.13 and gives
// 1866.88; the rows of employee 8 and of April stay out.
TEST_F(PayslipTest, RecalculationRowsBilledInTheMonthGoIntoTheNetAndLeaveTheCalculatorAsItWas) {
    struct Stored {
        std::int32_t adrId;
        int abrJahr, abrMonat;
        double alt, neu;
    };
    struct Row {
        const char* name;
        std::vector<Stored> stored;
        // Whether the sum of the differences is other than zero. Rows of +50.50 and -50.50 match
        // the month but cancel out, so the payslip shows no recalculation row at all.
        bool differs;
        Strings net;  // the table from "Abzüge gesamt" on
    };
    const Row rows[] = {
        {"two rows of the employee billed in March",
         {{7, 2018, 3, 1800.00, 1850.50}, {7, 2018, 3, 1800.00, 1820.25}, {8, 2018, 3, 100, 900}, {7, 2018, 4, 10, 20}},
         true,
         {"Abzüge gesamt|||703,87", "--", "Aufrollung aus Vormonaten|||70,75", "--", "Netto Auszahlungsbetrag|||1.866,88",
          "--"}},
        {"rows whose nets cancel out",
         {{7, 2018, 3, 1800.00, 1850.50}, {7, 2018, 3, 1900.00, 1849.50}},
         false,
         {"Abzüge gesamt|||703,87", "--", "Netto Auszahlungsbetrag|||1.796,13", "--"}},
        {"rows of other employees and months only",
         {{8, 2018, 3, 100, 900}, {7, 2018, 2, 10, 20}},
         false,
         {"Abzüge gesamt|||703,87", "--", "Netto Auszahlungsbetrag|||1.796,13", "--"}},
    };
    // The sheet prints in the recalculation mode: the calculator's block holds the month it
    // recalculates, which it stores afterwards.
    CTarvCalc calc = Month(2018, 3);
    FillOnlyBezug(calc);
    calc.SetAufrollung(1);
    calc.AufrollungMonat = 1;
    calc.AufrollungJahr = 2018;
    // A difference of 50 that appears in none of the expected nets. It would show if the printer
    // used the calculator's own block instead of the stored rows.
    calc.AufrollungNettoalt = 1700;
    calc.AufrollungNettoneu = 1750;
    // Taken before any print, and compared after each case, so a change left behind by one case is
    // noticed at once.
    const CTarvCalc before = calc;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_Db.GetDatabase().execute("DELETE FROM Aufrollung");
        CAufRs rs(g_Db);
        ASSERT_TRUE(rs.OpenTable());
        for (const Stored& s : row.stored) {
            rs.ResetFields();
            rs.AdrId = s.adrId;
            // The billing month decides whether a row counts. The recalculated month set below is
            // the same November 2017 for all rows and has no influence on the selection.
            rs.AufrollungAbrJahr = static_cast<std::int16_t>(s.abrJahr);
            rs.AufrollungAbrMonat = static_cast<std::int16_t>(s.abrMonat);
            rs.AufrollungJahr = 2017;
            rs.AufrollungMonat = 11;
            rs.AufrollungNettoalt = s.alt;
            rs.AufrollungNettoneu = s.neu;
            ASSERT_TRUE(rs.AddRecord(true));
        }
        // The recordset is closed before the printer reads the same table.
        rs.DoClose(true);

        CLLPrint printer(CLLPrint::EngineJobs(), calc, g_CurrentMandant);
        // The rows are looked up by the employee's number, so the question below needs the
        // employee first.
        printer.SetEmployee(employee);
        EXPECT_EQ(printer.HasAufrollungDifferenz(), row.differs);

        const Strings table = Table(PrintRecorded(calc, 1));
        const auto abzuege = std::find(table.begin(), table.end(), "Abzüge gesamt|||703,87");
        // Cuts off the rows above, which are the same in all cases. If the deductions row were
        // missing, the range would be empty and the comparison would fail.
        EXPECT_EQ(Strings(abzuege, table.end()), row.net);

        EXPECT_EQ(calc_test::ChangedFields(before, calc), Strings{});
        EXPECT_EQ(calc.Aufrollung, 1);
        EXPECT_EQ(messages.texts(), Strings{});
    }
}

// The payslip through the engine into a PDF, in the layout the program ships.
class PayslipPdfTest : public PayslipTest {
protected:
    void SetUp() override {
        PayslipTest::SetUp();
        const char* binDir = std::getenv("TARV_BIN_DIR");
        ASSERT_NE(binDir, nullptr) << "TARV_BIN_DIR must name the build's bin folder with vorlagen beside it";
        // Has to follow the base setup and replaces the folder set in the constructor. The
        // recording tests never load a layout, but the engine needs the real files; the base
        // destructor clears the path again.
        g_strVorlagenDir = (fs::path(binDir) / "vorlagen").string();
    }

    // Looks for the text anywhere in a line, so neighbouring columns or margins do not matter. For
    // a check that something is absent, a short text is therefore the stricter one.
    static bool HasLine(const Strings& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    TempFolder output;
    // The order of these members matters: the path is built from the folder, and the target from
    // the path.
    fs::path pdf = output / "abrechnung.pdf";
    // It is not passed to any print call; its existence during the test is what sends the output
    // to the file.
    platform::ui::PdfPrintTarget target{pdf};
};

TEST_F(PayslipPdfTest, APayslipShowsTheClientTheEmployeeAndTheNet) {
    CTarvCalc calc = Month(2018, 3);
    FillOnlyBezug(calc);
    // Without a job factory the print goes through the real engine.
    PrintPayslips(nullptr, calc, &employee, 1);
    EXPECT_EQ(messages.texts(), Strings{});
    // Checked with ASSERT, since reading lines makes no sense if the file is missing or has
    // another number of pages.
    ASSERT_EQ(pdfInfo(pdf, "Pages"), "1");
    const Strings lines = pageLines(pdf, 1);
    EXPECT_TRUE(HasLine(lines, "Lohn/Gehaltsabrechnung"));
    EXPECT_TRUE(HasLine(lines, "Moser Bau GmbH, Linz"));
    EXPECT_TRUE(HasLine(lines, "Abrechnung vom 01. bis 31.03.2018"));
    EXPECT_TRUE(HasLine(lines, "14.12.2026"));
    EXPECT_TRUE(HasLine(lines, "Huber"));
    EXPECT_TRUE(HasLine(lines, "Mag. Gruber Eva"));
    EXPECT_TRUE(HasLine(lines, "1234 010180"));
    EXPECT_TRUE(HasLine(lines, "Bezeichnung Basis Betrag Summe"));
    // Basis, part and amount are expected in one line, which also shows that the columns of the
    // layout line up.
    EXPECT_TRUE(HasLine(lines, "SV. Beitrag laufend 2.500,00 453,75 453,75"));
    EXPECT_TRUE(HasLine(lines, "Netto Auszahlungsbetrag 1.796,13"));
}

TEST_F(PayslipPdfTest, FortyThreeRowsTakeTwoPagesAndCopiesOneOutput) {
    SetTexte(kFortyThreeRowTexts);
    CTarvCalc calc = Month(2018, 3);
    FillFortyThreeRows(calc);

    PrintPayslips(nullptr, calc, &employee, 1);
    EXPECT_EQ(messages.texts(), Strings{});
    ASSERT_EQ(pdfInfo(pdf, "Pages"), "2");
    // The 42nd row closes the first page and the 43rd opens the second, the same break the
    // recording tests expect, here seen on paper.
    EXPECT_TRUE(HasLine(pageLines(pdf, 1), "BV-Bemessung 3.000,00"));
    EXPECT_FALSE(HasLine(pageLines(pdf, 1), "BV-Beitrag"));
    const Strings page2 = pageLines(pdf, 2);
    EXPECT_TRUE(HasLine(page2, "BV-Beitrag 45,90"));
    // The new page repeats the header and the employee block.
    EXPECT_TRUE(HasLine(page2, "Lohn/Gehaltsabrechnung"));
    EXPECT_TRUE(HasLine(page2, "Mag. Gruber Eva"));

    PrintPayslips(nullptr, calc, &employee, 2);
    // Two copies of two pages each. The count is 4 and not 6, so the second print replaced the
    // file of the first, and both copies went into that one file.
    EXPECT_EQ(pdfInfo(pdf, "Pages"), "4");
}
