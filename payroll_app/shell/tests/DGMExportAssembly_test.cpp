/*
 * Assembles the yearly employer report from employee lines and an employer line held in memory and
 * checks the resulting file. The helpers build that input, a run writes into a temporary folder,
 * and the tests compare the bytes, the folder's contents and the scripted messages, or read the
 * report back through the wage-slip module. Slip records are stripped before the comparison with
 * the stored files, so their contents are checked through that module's getters instead. Failure
 * paths are covered by swapping in another description directory or asking for a year without a
 * layout, and there an older report must stay as it was.
 */
#include "payroll_app/wage_slips/DGMExportAssembly.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export_lib/DescriptionRows.h"
#include "export_lib/LoadFeldbeschreibungen.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/DGMFields.h"
#include "payroll_app/wage_slips/tests/DGMExportTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/CodePage.h"

namespace fs = std::filesystem;

namespace {

// The same day stands here in two notations: the transmission date as year, month, day (20090215)
// and the current day as day, month, year (15022009). The umlauts and the sharp s are deliberate
// input, since the name must come back transcribed from the report.
DGMExportEmployer Employer() {
    DGMExportEmployer e;
    e.uebermittlungsdatum = "20090215";
    e.finanzamtnummer = "7";
    e.steuernummer = "1234567";
    e.dvr = "0012345";
    e.svLeitzahl = "19";
    e.name = "Bäckerei Lenz";
    e.strasse = "Hauptstraße 1";
    e.plz = "1010";
    e.ort = "Wien";
    e.heute = "15022009";
    e.telefon = "01/5551234";
    return e;
}

// Gruber (running number 0) and Müller (1, a negative taxable pay and SV 230) of the year; with
// nextYear also Gruber's next-year line. Windows-1252, CR LF.
std::string EmployeeLines(int year, bool nextYear) {
    // The year goes into field 7 as the end of the period, 31122007 for 2007, and into field 8 by
    // itself. Both must agree with the job's year for the slips to read back as expected.
    const std::string y = std::to_string(year);
    // The keys are field numbers of the line, and the tests refer to the same positions: field 11
    // is the name and field 10 the ten digits that the slip later returns in two parts. The fund
    // amount in field 46 is 1.53 % of the base: 30,000.00 x 0.0153 = 459.00.
    const std::string gruber = EmployeeLine(
        78, {{4, "20090215"}, {5, "123401018012"}, {6, "0101"},       {7, "3112" + y},  {8, y},
             {9, "3"},        {10, "1234010180"},  {11, "Gruber Hans"}, {17, "30000.00"}, {18, "0.00"},
             {19, "5000.00"}, {20, "6543.21"},     {24, "0.00"},      {25, "18456.79"}, {26, "4000.00"},
             {28, "4000.00"}, {36, " "},           {41, "4800.00"},   {44, "30000.00"}, {45, "30000.00"},
             {46, "459.00"},  {47, "3"},           {52, "Gruber"},    {53, "Hans"},     {56, "01"},
             {57, "12"},      {58, "01"},          {59, "12"},        {60, "8"},        {69, "45"},
             {70, "0.00"},    {71, "0"}});
    // This line carries year + 1 in field 8 and the same field 10 as the first employee, so it
    // belongs to that person. It leaves out the pay and tax amounts of fields 17 to 28 and brings
    // a fund base of 1,500.00 with 22.95.
    const std::string gruberNext = EmployeeLine(
        76, {{8, std::to_string(year + 1)}, {10, "1234010180"}, {30, "0.00"}, {35, "0012345"}, {44, "1500.00"},
             {45, "1500.00"}, {46, "22.95"}, {49, "40"}, {52, "Gruber"}, {53, "Hans"}, {56, "1"}, {57, "12"},
             {58, "1"}, {59, "12"}, {60, "8"}, {62, "4"}, {63, "19"}, {70, "0.00"}, {71, "0"}, {72, "N"}});
    // The second employee starts in March and has two amounts below zero, so the sign handling is
    // covered along with a part-year period. The zero tax in fields 26 and 28 must come out as 0.
    const std::string mueller = EmployeeLine(
        78, {{4, "20090215"}, {5, "234502029013"}, {6, "0103"},       {7, "3112" + y},  {8, y},
             {9, "2"},        {10, "2345020290"},  {11, "Müller Eva"}, {17, "1200.00"}, {18, "0.00"},
             {19, "0.00"},    {20, "1370.50"},     {24, "0.00"},      {25, "-150.00"},  {26, "0.00"},
             {28, "0.00"},    {36, " "},           {41, "-20.50"},    {44, "1200.00"},  {45, "1200.00"},
             {46, "18.36"},   {47, "4"},           {52, "Müller"},    {53, "Eva"},      {56, "03"},
             {57, "12"},      {58, "03"},          {59, "12"},        {60, "5"},        {69, "45"},
             {70, "0.00"},    {71, "0"}});
    // The lines are joined as UTF-8 and converted once at the end. The next-year line goes
    // directly behind its employee's line, ahead of the second employee.
    std::string utf8 = gruber + "\r\n";
    if (nextYear) utf8 += gruberNext + "\r\n";
    utf8 += mueller + "\r\n";
    return platform::fromUtf8(utf8, platform::CodePage::Windows1252);
}

// Runs share one folder and one message script within a test, and GoogleTest builds a new fixture
// for each test. A test that runs several reports therefore has to empty both itself between runs.
class DGMExportAssemblyTest : public ::testing::Test {
protected:
    // Client number 12 is what puts 012 into the report names that the tests look for. The two
    // flags choose the finance and the social-insurance block, and both are on unless a test says
    // otherwise.
    DGMExportJob Job(int year, bool finanz = true, bool sv = true) const {
        DGMExportJob job;
        job.year = year;
        job.mandant = 12;
        job.folder = folder.path();
        job.exportDir = ShippedExportDir();
        job.lzFinanz = finanz;
        job.lzSV = sv;
        return job;
    }
    bool Run(const DGMExportJob& job, bool nextYear = false) {
        // The record count in the employer line has to match what EmployeeLines produces: two
        // lines, or three with the next-year line.
        const int records = nextYear ? 3 : 2;
        return DGMExportAssembly(job).Run(EmployeeLines(job.year, nextYear),
                                          DGMExportAssembly::EmployerLine(Employer(), "", job.year, 3, 2, records));
    }

    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    QuembraBoxesToScript boxes;
};

}  // namespace

TEST(DGMExportEmployerLineTest, NineteenFieldsWithCountsAndCleanedTexts) {
    DGMExportEmployer e = Employer();
    // A semicolon separates the fields and a line break ends the record, so neither may survive in
    // a text. Each such character becomes one blank: the semicolon joins the blank after it, and
    // CR LF turns into two blanks.
    e.name = "Lenz; Söhne\r\nGmbH";
    // The first three fields stay empty. The arguments 2 and 1 land in fields 13 and 14, ahead of
    // the year, and the record count 3 is the last field.
    EXPECT_EQ(DGMExportAssembly::EmployerLine(e, "Ing.", 2007, 2, 1, 3),
              ";;;7;1234567;0012345;20090215;Lenz  Söhne  GmbH;Ing.;Hauptstraße 1;1010;Wien;2;1;2007;19;15022009;"
              "01/5551234;3;");
    // The client number is padded to three digits, so 12 gives 012.
    EXPECT_EQ(DGMExportAssembly::ReportName(12, 2007), "L0122007.ASC");
    // The log keeps the stem of the work file and takes the extension .err in lower case, whatever
    // the case of the original.
    EXPECT_EQ(DGMExportAssembly::LogName("SVVASC.TMP"), "SVVASC.err");
}

TEST_F(DGMExportAssemblyTest, ReportsMatchTheHandWrittenFiles) {
    struct Case {
        const char* name;
        int year;
        bool finanz, sv, nextYear;
        const char* expected;  // the records other than the employer's and the slips
        int layout;            // 0: no slips
    };
    const Case cases[] = {
        {"2007 both blocks", 2007, true, true, false, "L0122007_both.ASC", dgm::kLayout2003},
        {"2006 without the provision fund", 2006, true, true, false, "L0122006_both.ASC", dgm::kLayout2003},
        {"only LZ SV", 2007, false, true, false, "L0122007_sv.ASC", 0},
        {"2008 with a next-year line", 2008, true, true, true, "L0122008_both.ASC", dgm::kLayout2003},
        {"2002 begins with the employer record", 2002, true, false, false, "L0122002_finanz.ASC", dgm::kLayout2002},
        {"2003 begins with the employer record", 2003, true, false, false, "L0122003_finanz.ASC", dgm::kLayout1003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case because the entries are compared with exactly one
        // file name, and the report of the previous year would otherwise still be there.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        messages.clear();
        ASSERT_TRUE(Run(Job(c.year, c.finanz, c.sv), c.nextYear));
        const fs::path report = folder / ("L012" + std::to_string(c.year) + ".ASC");
        // The slip and employer records are left out here and checked field by field further down.
        EXPECT_EQ(WithoutSlipRecords(ReadBytes(report)), ReadBytes(Expected(c.expected)));
        // The report being the sole entry also shows that the run has removed its work files.
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"L012" + std::to_string(c.year) + ".ASC"});
        EXPECT_TRUE(messages.texts().empty());
        if (c.layout == 0) {
            // Stripping must change nothing when the finance block is off, which proves that the
            // report has no slip records at all.
            EXPECT_EQ(WithoutSlipRecords(ReadBytes(report)), ReadBytes(report));
            continue;
        }

        // The wage-slip module reads the report as a transfer file of the year's layout.
        CDGMIO io;
        // This has to stop the test on failure, since the code below indexes into the records it
        // reads.
        ASSERT_TRUE(io.ReadTransferFile(report));
        EXPECT_TRUE(messages.texts().empty());
        EXPECT_EQ(io.m_nLayout, c.layout);
        EXPECT_EQ(io.m_nJahr, c.year);
        ASSERT_EQ(io.m_ISaetze.size(), 1u);
        const DGMISatz& employer = io.m_ISaetze[0];
        // The report carries umlauts as two letters, so ä in the input is expected as ae.
        EXPECT_EQ(employer.GetName(), "Baeckerei Lenz");
        EXPECT_EQ(employer.GetPLZ(), "1010");
        EXPECT_EQ(employer.GetOrt(), "Wien");
        EXPECT_EQ(employer.GetAusstellungsdatum(), "20090215");
        EXPECT_EQ(employer.GetJahr(), c.year);
        // Sorted by name; the next-year line makes no slip.
        ASSERT_EQ(io.m_LSaetze.size(), 2u);
        const DGMLSatz& gruber = io.m_LSaetze[0];
        const DGMLSatz& mueller = io.m_LSaetze[1];
        EXPECT_EQ(gruber.GetName(), "Gruber Hans");
        EXPECT_EQ(mueller.GetName(), "Mueller Eva");
        EXPECT_EQ(gruber.GetVersNr() + gruber.GetGebDatum(), "1234010180");
        EXPECT_EQ(mueller.GetVon(), "0103");
        EXPECT_EQ(mueller.GetBis(), "3112");
        EXPECT_EQ(mueller.GetJahr(), c.year);
        EXPECT_EQ(mueller.GetSozialeStellung(), "2");
        // The layout of 2002 has no place for the fund amounts. The input lines still carry them,
        // so 0 is expected there although field 46 holds 459.00.
        const bool mv = c.layout != dgm::kLayout2002;
        struct Amount {
            const char* name;
            // A pointer to the getter lets one table row check the same amount on both slips.
            double (DGMLSatz::*get)() const;
            double gruber, mueller;
        };
        const Amount amounts[] = {
            {"KZ 210", &DGMLSatz::GetKZ210, 30000.00, 1200.00},
            {"KZ 220", &DGMLSatz::GetKZ220, 5000.00, 0},
            {"SV-Beitraege", &DGMLSatz::GetSVBeitraege, 6543.21, 1370.50},
            {"KZ 230", &DGMLSatz::GetKZ230, 4800.00, -20.50},
            {"KZ 245", &DGMLSatz::GetKZ245, 18456.79, -150.00},
            {"Lohnsteuer", &DGMLSatz::GetLStInsgesamt, 4000.00, 0},
            {"KZ 260", &DGMLSatz::GetKZ260, 4000.00, 0},
            {"MV-Grundlage", &DGMLSatz::GetMVGrundlage, mv ? 30000.00 : 0, mv ? 1200.00 : 0},
            {"MV-Betrag", &DGMLSatz::GetMVBetrag, mv ? 459.00 : 0, mv ? 18.36 : 0},
            {"allg. Beitragsgrundlage", &DGMLSatz::GetAllgBeitragsgrundlage,
             c.layout == dgm::kLayout1003 ? 30000.00 : 0, c.layout == dgm::kLayout1003 ? 1200.00 : 0},
        };
        for (const Amount& a : amounts) {
            EXPECT_NEAR((gruber.*a.get)(), a.gruber, 0.001) << a.name;
            EXPECT_NEAR((mueller.*a.get)(), a.mueller, 0.001) << a.name;
        }
    }
}

TEST_F(DGMExportAssemblyTest, Before2002TheRecordsHaveTheLayoutOf2001) {
    // Whole units, as the lines of those years carry them; Mueller's taxable pay and SV 230 negative.
    const std::string lines = platform::fromUtf8(
        EmployeeLine(78, {{6, "0101"}, {7, "31122001"}, {8, "2001"}, {9, "3"}, {10, "1234010180"},
                          {11, "Gruber Hans"}, {17, "30000"}, {20, "6543"}, {25, "18457"}, {26, "4000"},
                          {27, "0"}, {28, "4000"}, {33, "7"}, {34, "1234567"}, {37, "J"}, {41, "4800"},
                          {47, "3"}, {74, "+"}}) + "\r\n" +
            EmployeeLine(78, {{6, "0103"}, {7, "31122001"}, {8, "2001"}, {9, "2"}, {10, "2345020290"},
                              {11, "Müller Eva"}, {17, "1200"}, {20, "1371"}, {25, "-150"}, {41, "-21"},
                              {47, "4"}, {74, "+"}}) + "\r\n",
        platform::CodePage::Windows1252);
    // The social-insurance block is off, and both counts and the record count are 2 for the two
    // employee lines.
    ASSERT_TRUE(DGMExportAssembly(Job(2001, true, false))
                    .Run(lines, DGMExportAssembly::EmployerLine(Employer(), "", 2001, 2, 2, 2)));
    const fs::path report = folder / "L0122001.ASC";
    // Nothing may remain once the employer and slip records are stripped: the report of 2001
    // consists of those alone.
    EXPECT_EQ(WithoutSlipRecords(ReadBytes(report)), "");

    // The module knows the layout and refuses the year, as it does for every file before 2002.
    CDGMIO io;
    EXPECT_EQ(io.DetectLayout(report), dgm::kLayout2001);
    EXPECT_EQ(io.m_nJahr, 2001);
    std::vector<std::string> records;
    const std::string bytes = ReadBytes(report);
    // A record counts here when it ends in CR LF. The expected three records therefore also show
    // that the last one is terminated.
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        records.push_back(bytes.substr(start, end - start));
    }
    ASSERT_EQ(records.size(), 3u);
    DGMISatz employer;
    // The record numbers keep the employer in the upper 16 bits and the slip in the lower: 65536
    // is 1 << 16, and the slips below add 1 and 2 to it.
    ASSERT_TRUE(employer.SetSatz(dgm::kLayout2001, 2001, 65536, records[0]));
    EXPECT_EQ(employer.GetName(), "Baeckerei Lenz");
    EXPECT_EQ(employer.GetJahr(), 2001);
    DGMLSatz gruber, mueller;
    ASSERT_TRUE(gruber.SetSatz(dgm::kLayout2001, 65537, records[1]));
    ASSERT_TRUE(mueller.SetSatz(dgm::kLayout2001, 65538, records[2]));
    EXPECT_EQ(gruber.GetName(), "Gruber Hans");
    EXPECT_EQ(gruber.GetAVAB(), "1");
    EXPECT_EQ(gruber.GetFinanzamtNr(), 7);
    EXPECT_EQ(gruber.GetSteuerNr(), 1234567);
    EXPECT_EQ(mueller.GetVon(), "0103");
    EXPECT_EQ(mueller.GetJahr(), 2001);
    struct Amount {
        const char* name;
        double (DGMLSatz::*get)() const;
        double gruber, mueller;
    };
    // The second employee's line has no field 26 or 28, and the missing fields must read as 0.
    const Amount amounts[] = {
        {"KZ 210", &DGMLSatz::GetKZ210, 30000, 1200},
        {"SV-Beitraege", &DGMLSatz::GetSVBeitraege, 6543, 1371},
        {"KZ 230", &DGMLSatz::GetKZ230, 4800, -21},
        {"KZ 245", &DGMLSatz::GetKZ245, 18457, -150},
        {"Lohnsteuer", &DGMLSatz::GetLStInsgesamt, 4000, 0},
        {"KZ 260", &DGMLSatz::GetKZ260, 4000, 0},
    };
    for (const Amount& a : amounts) {
        EXPECT_NEAR((gruber.*a.get)(), a.gruber, 0.001) << a.name;
        EXPECT_NEAR((mueller.*a.get)(), a.mueller, 0.001) << a.name;
    }
}

TEST_F(DGMExportAssemblyTest, Before2007NoProvisionFundFileIsOpened) {
    // Without the fund's description files a run that opened one would fail.
    TempFolder exportDir;
    // The files of 2007 also describe the report of 2006, so these seven are enough for both
    // blocks. The result must equal the stored report that the complete directory yields.
    for (const char* name : {"favs2007.dgm", "fais2007.dgm", "fals2007.dgm", "faes2007.dgm", "svvs2007.dgm",
                             "svbg2007.dgm", "sves2007.dgm"}) {
        fs::copy_file(ShippedExportDir() / name, exportDir / name);
    }
    DGMExportJob job = Job(2006);
    job.exportDir = exportDir.path();
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(WithoutSlipRecords(ReadBytes(folder / "L0122006.ASC")), ReadBytes(Expected("L0122006_both.ASC")));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(DGMExportAssemblyTest, LeavesTheUsersFilesAndRemovesItsOwn) {
    // Each file contains its own name, so a file that was overwritten would show as well as one
    // that was deleted. Two names differ in case alone, which needs a file system that keeps them
    // apart.
    for (const char* name : {"x.tmp", "X.TMP", "notiz.err"}) WriteBytes(folder / name, name);
    ASSERT_TRUE(Run(Job(2007)));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"L0122007.ASC", "X.TMP", "notiz.err", "x.tmp"}));
    for (const char* name : {"x.tmp", "X.TMP", "notiz.err"}) EXPECT_EQ(ReadBytes(folder / name), name);
}

TEST_F(DGMExportAssemblyTest, RejectedRecordsKeepTheOlderReportAndTheLog) {
    // The description files are copied because one of them is changed below, and the shipped
    // directory must stay untouched.
    TempFolder exportDir;
    for (const auto& entry : fs::directory_iterator(ShippedExportDir())) {
        fs::copy_file(entry.path(), exportDir / entry.path().filename().string());
    }
    // The name as a number: every employee record is rejected.
    std::string fals = ReadBytes(exportDir / "fals2007.dgm");
    // The row of field 11 is changed in place by a text of the same eight characters' length.
    // Should the row not be found, replace throws and the test fails instead of running with an
    // unchanged file.
    fals.replace(fals.find("11;0;37;"), 8, "11;1;37;");
    WriteBytes(exportDir / "fals2007.dgm", fals);
    WriteBytes(folder / "L0122007.ASC", "older report\r\n");
    DGMExportJob job = Job(2007);
    job.exportDir = exportDir.path();
    // The answer must be queued before the run, which asks whether to show the rejected records.
    messages.queueAnswer(platform::ui::IDNO);

    EXPECT_FALSE(Run(job));
    const std::vector<std::string> texts = messages.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              "2 Datensätze verarbeitet\n0 Datensätze geschrieben\n\nFehlerhafte Datensätze anzeigen?\nEs werden "
              "keine Datensätze übertragen.  ");
    // The second message gives the path of the log, so the log has to outlive the run while the
    // other work files go.
    EXPECT_EQ(texts[1], "Beim Erstellen der Meldung wurden Datensätze abgewiesen.\nFehlerprotokoll: <" +
                            (folder / "LASC.err").string() + ">\nEs wurde keine Datei erstellt.");
    EXPECT_EQ(ReadBytes(folder / "L0122007.ASC"), "older report\r\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"L0122007.ASC", "LASC.err"}));
    EXPECT_NE(ReadBytes(folder / "LASC.err").find("Gruber Hans"), std::string::npos);
}

TEST_F(DGMExportAssemblyTest, MissingDescriptionFileStopsWithoutReport) {
    TempFolder emptyExportDir;
    DGMExportJob job = Job(2007);
    job.exportDir = emptyExportDir.path();
    EXPECT_FALSE(Run(job));
    // One message for an entirely empty directory means that the run stops at the first file it
    // cannot open and does not go through the rest.
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0],
              "Datei: " + (emptyExportDir / "favs2007.dgm").string() + "\nkonnte nicht geöffnet werden!");
    EXPECT_TRUE(folder.empty());
}

// From 2019 the wage slip is tax-only with a block per child and the contribution bases and the
// provident fund are reported monthly: the program has no layout for those years. Every block of
// the report is refused for them with the reason, and nothing is written or replaced.
TEST_F(DGMExportAssemblyTest, AYearWithoutAKnownLayoutIsRefusedForEveryBlock) {
    struct Case {
        int year;
        bool finanz, sv;
    };
    // 2019 is the first year refused. The later year is tried with each block alone and with both,
    // and the message must be the same.
    const Case cases[] = {{2019, true, true}, {2026, true, false}, {2026, false, true}, {2026, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + (c.finanz ? " LZ Finanz" : "") + (c.sv ? " LZ SV" : ""));
        messages.clear();
        const std::string report = DGMExportAssembly::ReportName(12, c.year);
        // An older report under the very name the run would use shows that a refusal comes before
        // anything is replaced.
        WriteBytes(folder / report, "older report\r\n");
        EXPECT_FALSE(Run(Job(c.year, c.finanz, c.sv)));
        EXPECT_EQ(messages.texts(),
                  std::vector<std::string>{"Für das Jahr " + std::to_string(c.year) +
                                           " kennt Tarvenza den Satzaufbau der Dienstgebermeldung (Lohnzettel L16, "
                                           "Beitragsgrundlagen und Vorsorgekasse) nicht; der letzte bekannte ist der des "
                                           "Jahres 2018.\nEs wurde keine Datei erstellt."});
        EXPECT_EQ(ReadBytes(folder / report), "older report\r\n");
        EXPECT_EQ(folder.entries(), std::vector<std::string>{report});
        // Without this the file of 2019 would still be listed in the next case, and the last one
        // in the check of 2018.
        fs::remove(folder / report);
    }
    // The last year with a layout is still written.
    messages.clear();
    ASSERT_TRUE(Run(Job(2018)));
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"L0122018.ASC"});
}

TEST(DGMExportDescriptionFilesTest, EditorAndLoaderReadEveryShippedFile) {
    for (const auto& step : kDGMConversionSteps) {
        SCOPED_TRACE(step.description);
        const std::string bytes = ReadBytes(ShippedExportDir() / step.description);
        const auto rows = quembra::ParseDescriptionRows(bytes);
        // Parsing and writing back must give the same bytes, so that saving an unchanged file in
        // the editor leaves it as it was.
        EXPECT_EQ(quembra::WriteDescriptionRows(rows), bytes);
        std::vector<quembra::CFeldbeschreibung> loaded;
        // The loader reports success as 1. Its row count is then held against the editor's parser,
        // so neither may drop a row that the other keeps, and an empty text from the length check
        // means no complaint.
        ASSERT_EQ(quembra::LoadFeldbeschreibungen(ShippedExportDir() / step.description, loaded), 1);
        EXPECT_EQ(loaded.size(), rows.size());
        EXPECT_EQ(quembra::CheckFeldLaengen(loaded), "");
    }
}
