/*
 * Runs the assembly of a year's wage report from ready-made employee lines and an employer line,
 * and compares the file it leaves in a temporary folder byte for byte with hand-written ones. The
 * fixture supplies that folder, a job pointing at it and scripted message boxes, so a case can
 * check the return value, the files left behind and the texts shown. Cases that need other
 * description files point the job at a folder of their own. The last part reads the shipped
 * description files with both the editor's parser and the loader.
 */
#include "payroll_app/wage_slips/DGMExportAssembly.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export_lib/DescriptionRows.h"
#include "export_lib/LoadFeldbeschreibungen.h"
#include "payroll_app/wage_slips/tests/DGMExportTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/CodePage.h"

namespace fs = std::filesystem;

namespace {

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
    const std::string y = std::to_string(year);
    // Field 5 joins the insurance number of field 10 and the employee id, here 1234010180 and 12.
    // Field 46 is 1.53 % of field 45: 30,000.00 gives 459.00. Field 47 is the running number plus
    // 3, so this line has 3 and the other employee's has 4.
    const std::string gruber = DelimitedLine(
        78, {{4, "20090215"}, {5, "123401018012"}, {6, "0101"},       {7, "3112" + y},  {8, y},
             {9, "3"},        {10, "1234010180"},  {11, "Gruber Hans"}, {17, "30000.00"}, {18, "0.00"},
             {19, "5000.00"}, {20, "6543.21"},     {24, "0.00"},      {25, "18456.79"}, {26, "4000.00"},
             {28, "4000.00"}, {36, " "},           {41, "4800.00"},   {44, "30000.00"}, {45, "30000.00"},
             {46, "459.00"},  {47, "3"},           {52, "Gruber"},    {53, "Hans"},     {56, "01"},
             {57, "12"},      {58, "01"},          {59, "12"},        {60, "8"},        {69, "45"},
             {70, "0.00"},    {71, "0"}});
    const std::string gruberNext = DelimitedLine(
        76, {{8, std::to_string(year + 1)}, {10, "1234010180"}, {30, "0.00"}, {35, "0012345"}, {44, "1500.00"},
             {45, "1500.00"}, {46, "22.95"}, {49, "40"}, {52, "Gruber"}, {53, "Hans"}, {56, "1"}, {57, "12"},
             {58, "1"}, {59, "12"}, {60, "8"}, {62, "4"}, {63, "19"}, {70, "0.00"}, {71, "0"}, {72, "N"}});
    const std::string mueller = DelimitedLine(
        78, {{4, "20090215"}, {5, "234502029013"}, {6, "0103"},       {7, "3112" + y},  {8, y},
             {9, "2"},        {10, "2345020290"},  {11, "Müller Eva"}, {17, "1200.00"}, {18, "0.00"},
             {19, "0.00"},    {20, "1370.50"},     {24, "0.00"},      {25, "-150.00"},  {26, "0.00"},
             {28, "0.00"},    {36, " "},           {41, "-20.50"},    {44, "1200.00"},  {45, "1200.00"},
             {46, "18.36"},   {47, "4"},           {52, "Müller"},    {53, "Eva"},      {56, "03"},
             {57, "12"},      {58, "03"},          {59, "12"},        {60, "5"},        {69, "45"},
             {70, "0.00"},    {71, "0"}});
    // The literals are UTF-8, so the lines are joined first and converted once at the end. The
    // next-year line has to follow directly after the line of the employee it belongs to.
    std::string utf8 = gruber + "\r\n";
    if (nextYear) utf8 += gruberNext + "\r\n";
    utf8 += mueller + "\r\n";
    return platform::fromUtf8(utf8, platform::CodePage::Windows1252);
}

// GoogleTest builds a new fixture for each test, so files and messages do not carry over from one
// test to the next. Within one test they do, and a loop over several runs has to clear them
// itself.
class DGMExportAssemblyTest : public ::testing::Test {
protected:
    // The client number 12 reappears in the report's name padded to three digits, as in
    // L0122007.ASC. Both report blocks are on unless a case turns one off.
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
    // The record count in the employer line has to agree with what EmployeeLines delivers: two
    // lines, or three with the next-year line.
    bool Run(const DGMExportJob& job, bool nextYear = false) {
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
    // Each delimiter or line-break character becomes one blank and blanks are not merged. The
    // semicolon plus the blank after it therefore gives two blanks, and so does CR LF.
    e.name = "Lenz; Söhne\r\nGmbH";
    EXPECT_EQ(DGMExportAssembly::EmployerLine(e, "Ing.", 2007, 2, 1, 3),
              ";;;7;1234567;0012345;20090215;Lenz  Söhne  GmbH;Ing.;Hauptstraße 1;1010;Wien;2;1;2007;19;15022009;"
              "01/5551234;3;");
    EXPECT_EQ(DGMExportAssembly::ReportName(12, 2007), "L0122007.ASC");
    // The log takes the working file's name, with the extension replaced by a lower-case one.
    EXPECT_EQ(DGMExportAssembly::LogName("SVVASC.TMP"), "SVVASC.err");
}

TEST_F(DGMExportAssemblyTest, ReportsMatchTheHandWrittenFiles) {
    struct Case {
        const char* name;
        int year;
        bool finanz, sv, nextYear;
        const char* expected;
    };
    const Case cases[] = {
        {"2007 both blocks", 2007, true, true, false, "L0122007_both.ASC"},
        {"2006 without the provision fund", 2006, true, true, false, "L0122006_both.ASC"},
        {"only LZ SV", 2007, false, true, false, "L0122007_sv.ASC"},
        {"2008 with a next-year line", 2008, true, true, true, "L0122008_both.ASC"},
        {"2002 tax-office records", 2002, true, false, false, "L0122002_finanz.ASC"},
        {"2003 with leading and closing records", 2003, true, false, false, "L0122003_finanz.ASC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied before each case because the check of its entries below expects
        // the new report and nothing else. That check also proves that the run removed its working
        // files.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        messages.clear();
        ASSERT_TRUE(Run(Job(c.year, c.finanz, c.sv), c.nextYear));
        EXPECT_EQ(ReadBytes(folder / ("L012" + std::to_string(c.year) + ".ASC")), ReadBytes(Expected(c.expected)));
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"L012" + std::to_string(c.year) + ".ASC"});
        EXPECT_TRUE(messages.texts().empty());
    }
}

TEST_F(DGMExportAssemblyTest, Before2007NoProvisionFundFileIsOpened) {
    // Without the fund's description files a run that opened one would fail.
    TempFolder exportDir;
    // The year 2006 works from description files named 2007. These seven are enough for it, and
    // the result has to equal the report made with the full set.
    for (const char* name : {"favs2007.dgm", "fais2007.dgm", "fals2007.dgm", "faes2007.dgm", "svvs2007.dgm",
                             "svbg2007.dgm", "sves2007.dgm"}) {
        fs::copy_file(ShippedExportDir() / name, exportDir / name);
    }
    DGMExportJob job = Job(2006);
    job.exportDir = exportDir.path();
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(ReadBytes(folder / "L0122006.ASC"), ReadBytes(Expected("L0122006_both.ASC")));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(DGMExportAssemblyTest, LeavesTheUsersFilesAndRemovesItsOwn) {
    // Two of the names differ only in case, so this needs a file system that tells them apart. The
    // expected listing is in byte order, capitals before small letters.
    for (const char* name : {"x.tmp", "X.TMP", "notiz.err"}) WriteBytes(folder / name, name);
    ASSERT_TRUE(Run(Job(2007)));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"L0122007.ASC", "X.TMP", "notiz.err", "x.tmp"}));
    for (const char* name : {"x.tmp", "X.TMP", "notiz.err"}) EXPECT_EQ(ReadBytes(folder / name), name);
}

TEST_F(DGMExportAssemblyTest, RejectedRecordsKeepTheOlderReportAndTheLog) {
    TempFolder exportDir;
    // A copy is edited, so the shipped files stay as they are for the other tests.
    for (const auto& entry : fs::directory_iterator(ShippedExportDir())) {
        fs::copy_file(entry.path(), exportDir / entry.path().filename().string());
    }
    // The name as a number: every employee record is rejected.
    std::string fals = ReadBytes(exportDir / "fals2007.dgm");
    // Old and new text are both eight characters long, so nothing after them moves. If the text is
    // not found, replace throws and the test fails instead of running with an unchanged file.
    fals.replace(fals.find("11;0;30;"), 8, "11;1;30;");
    WriteBytes(exportDir / "fals2007.dgm", fals);
    WriteBytes(folder / "L0122007.ASC", "older report\r\n");
    DGMExportJob job = Job(2007);
    job.exportDir = exportDir.path();
    // Answers the question whether to show the rejected records, which is the first of the two
    // texts expected below.
    messages.queueAnswer(platform::ui::IDNO);

    EXPECT_FALSE(Run(job));
    const std::vector<std::string> texts = messages.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              "2 Datensätze verarbeitet\n0 Datensätze geschrieben\n\nFehlerhafte Datensätze anzeigen?\nEs werden "
              "keine Datensätze übertragen.  ");
    EXPECT_EQ(texts[1], "Beim Erstellen der Meldung wurden Datensätze abgewiesen.\nFehlerprotokoll: <" +
                            (folder / "LASC.err").string() + ">\nEs wurde keine Datei erstellt.");
    // A failed run leaves the earlier report untouched and adds just the log, which names the
    // rejected employee.
    EXPECT_EQ(ReadBytes(folder / "L0122007.ASC"), "older report\r\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"L0122007.ASC", "LASC.err"}));
    EXPECT_NE(ReadBytes(folder / "LASC.err").find("Gruber Hans"), std::string::npos);
}

TEST_F(DGMExportAssemblyTest, MissingDescriptionFileStopsWithoutReport) {
    TempFolder emptyExportDir;
    DGMExportJob job = Job(2007);
    job.exportDir = emptyExportDir.path();
    EXPECT_FALSE(Run(job));
    // The run stops at the first description file it cannot open, so there is one message and not
    // one for each missing file. The size is asserted first because the next check reads element
    // 0.
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0],
              "Datei: " + (emptyExportDir / "favs2007.dgm").string() + "\nkonnte nicht geöffnet werden!");
    EXPECT_TRUE(folder.empty());
}

TEST(DGMExportDescriptionFilesTest, EditorAndLoaderReadEveryShippedFile) {
    for (const auto& step : kDGMConversionSteps) {
        SCOPED_TRACE(step.description);
        const std::string bytes = ReadBytes(ShippedExportDir() / step.description);
        const auto rows = quembra::ParseDescriptionRows(bytes);
        // Parsing and writing back has to give the same bytes, so saving an unchanged file in the
        // editor alters nothing. The loader must then find as many fields as the editor has rows,
        // and the length check must return an empty text.
        EXPECT_EQ(quembra::WriteDescriptionRows(rows), bytes);
        std::vector<quembra::CFeldbeschreibung> loaded;
        ASSERT_EQ(quembra::LoadFeldbeschreibungen(ShippedExportDir() / step.description, loaded), 1);
        EXPECT_EQ(loaded.size(), rows.size());
        EXPECT_EQ(quembra::CheckFeldLaengen(loaded), "");
    }
}
