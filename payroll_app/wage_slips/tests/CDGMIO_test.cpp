/*
 * Reads wage slip transfer files with CDGMIO and checks what comes back: the return value, the two
 * record lists, the layout, the year and the texts of the message boxes. The input is either a
 * stored fixture or a file put together from record lines in a temporary folder. ScriptedMessages
 * collects the boxes a read shows, so it is created before the read it watches. The flag
 * g_bDGMModified is shared by the whole process, so tests that judge it set it first. Refused
 * reads mostly start from a filled object, which tells a refusal that keeps the old records from
 * one that drops them.
 */
#include "payroll_app/wage_slips/CDGMIO.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "payroll_app/wage_slips/tests/RecordBuilder.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::ScriptedMessages;

// The folder comes from the macro WAGE_SLIP_FIXTURES, which must be defined as a path when this is
// compiled.
fs::path Fixture(const char* name) { return fs::path(WAGE_SLIP_FIXTURES) / name; }

// The whole text is compared, so the year matters too: it is the one the read stored in m_nJahr,
// which is 0 when the file yields none.
std::string YearMessage(const fs::path& path, int year) {
    return "Das Abrechnungsdatum der Datei " + path.string() + " = " + std::to_string(year) +
           " - muss im Bereich von 2002 bis 2018\nEs erfolgt keine Verarbeitung!";
}
// The kind is "L-Satz" or "I-Satz", naming the sort of line whose length did not fit.
std::string LengthMessage(const char* kind, const fs::path& path) {
    return std::string("Die Datensatzlänge (") + kind + ") der Datei: " + path.string() +
           " - entspricht nicht der Satzbeschreibung\nEs erfolgt keine Verarbeitung!";
}
std::string NotAWageSlipFile(const fs::path& path) {
    return "<" + path.string() + "> ist keine gültige Lohnzetteldatei! Es erfolgt keine Verarbeitung.";
}

// An io already holding one record of a former file, to see what a refused read leaves.
CDGMIO LoadedIo() {
    CDGMIO io;
    // One employer and two employees, so the counts 1 and 2 after a refused read mean that the old
    // lists are still there, and 0 and 0 that they were dropped.
    io.m_ISaetze.resize(1);
    io.m_LSaetze.resize(2);
    io.m_nLayout = 2002;
    io.m_nJahr = 2002;
    io.m_strProjektDatei = "alt.vzp";
    return io;
}

TEST(CDGMIO, ReadsOrRefusesEachFixture) {
    // The fields after the fixture name are the state expected after the read. For a refused file,
    // employers and employees are either the counts of LoadedIo or zero.
    struct Case {
        const char* fixture;
        int layout;
        int year;
        bool accepted;
        std::size_t employers;
        std::size_t employees;
        enum { None, Year, LengthL } message;
    };
    // Layout and year are separate values: layout 1003 goes with 2003, and layout 2003 with 2010
    // or 2011. A year refusal keeps the old lists but has already overwritten layout and year,
    // with 0 and 0 or, in the 2001 file, with 2001 and 2001. A wrong L line is found later, when
    // the old lists are gone.
    const Case cases[] = {
        {"layout_2002.txt", 2002, 2002, true, 1, 2, Case::None},
        {"layout_1003_year_2003.txt", 1003, 2003, true, 1, 2, Case::None},
        {"layout_2003_two_employers.txt", 2003, 2010, true, 2, 5, Case::None},
        {"layout_2003_one_employer_first_line.txt", 0, 0, false, 1, 2, Case::Year},
        {"layout_2003_leading_other_line.txt", 2003, 2011, true, 1, 2, Case::None},
        {"layout_2001_year_2001.txt", 2001, 2001, false, 1, 2, Case::Year},
        {"broken_unknown_layout.txt", 0, 0, false, 1, 2, Case::Year},
        {"no_such_file.txt", 0, 0, false, 1, 2, Case::Year},
        {"broken_L_line_999.txt", 2002, 2002, false, 0, 0, Case::LengthL},
    };
    for (const Case& c : cases) {
        const fs::path path = Fixture(c.fixture);
        // A new recorder for every fixture, so that texts() holds the messages of this one read.
        ScriptedMessages messages;
        CDGMIO io = LoadedIo();
        // Starts the flag at the opposite of what the checks below expect: an accepted read has to
        // turn false into true, and a wrong L line has to turn true into false.
        g_bDGMModified = !c.accepted;
        EXPECT_EQ(io.ReadTransferFile(path), c.accepted) << c.fixture;
        EXPECT_EQ(io.m_nLayout, c.layout) << c.fixture;
        EXPECT_EQ(io.m_nJahr, c.year) << c.fixture;
        EXPECT_EQ(io.m_ISaetze.size(), c.employers) << c.fixture;
        EXPECT_EQ(io.m_LSaetze.size(), c.employees) << c.fixture;
        std::vector<std::string> expected;
        // A missing file and one of unknown layout are reported through the year as well, as year
        // 0.
        if (c.message == Case::Year) expected = {YearMessage(path, c.year)};
        if (c.message == Case::LengthL) expected = {LengthMessage("L-Satz", path)};
        EXPECT_EQ(messages.texts(), expected) << c.fixture;
        if (c.accepted) {
            EXPECT_TRUE(g_bDGMModified) << c.fixture;
            EXPECT_EQ(io.m_strProjektDatei, "") << c.fixture;
            for (const DGMISatz& satz : io.m_ISaetze) EXPECT_EQ(satz.m_nJahr, c.year) << c.fixture;
        }
        // The lists are empty at this point, so nothing modified remains and the flag has to be
        // down.
        if (c.message == Case::LengthL) {
            EXPECT_FALSE(g_bDGMModified) << c.fixture;
        }
        // The former project stays loaded after a year refusal, so its file name has to stay with
        // it.
        if (c.message == Case::Year) {
            EXPECT_EQ(io.m_strProjektDatei, "alt.vzp") << c.fixture;
        }
    }
}

// Unlike a year refusal, this one leaves even the layout and the year of the former file in place.
TEST(CDGMIO, AShortILineStopsTheReadBeforeAnythingChanges) {
    const fs::path path = Fixture("broken_I_line_5_chars.txt");
    ScriptedMessages messages;
    CDGMIO io = LoadedIo();
    g_bDGMModified = true;
    EXPECT_FALSE(io.ReadTransferFile(path));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{NotAWageSlipFile(path)});
    EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_ICONINFORMATION);
    EXPECT_EQ(io.m_ISaetze.size(), 1u);
    EXPECT_EQ(io.m_LSaetze.size(), 2u);
    EXPECT_EQ(io.m_nLayout, 2002);
    EXPECT_EQ(io.m_nJahr, 2002);
    EXPECT_TRUE(g_bDGMModified);
}

TEST(CDGMIO, AnILineOfWrongLengthDropsEverything) {
    TempFolder folder;
    std::string second = RecordBuilder(2003, 'I').number("Jahr", 2010).line();
    second.pop_back();
    // The bad line is the last of four, so complete records come before it. They must not survive
    // the refusal, and neither may the records of LoadedIo.
    const fs::path path = folder.write(
        "i.txt", JoinLines({RecordBuilder(2003, 'L').line(), RecordBuilder(2003, 'I').number("Jahr", 2010).line(),
                            RecordBuilder(2003, 'L').line(), second}));
    ScriptedMessages messages;
    CDGMIO io = LoadedIo();
    g_bDGMModified = true;
    EXPECT_FALSE(io.ReadTransferFile(path));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{LengthMessage("I-Satz", path)});
    EXPECT_TRUE(io.m_ISaetze.empty());
    EXPECT_TRUE(io.m_LSaetze.empty());
    EXPECT_FALSE(g_bDGMModified);
}

TEST(CDGMIO, NumbersRecordsByEmployerAndSortsByNameAcrossEmployers) {
    ScriptedMessages messages;
    CDGMIO io;
    ASSERT_TRUE(io.ReadTransferFile(Fixture("layout_2003_two_employers.txt")));
    ASSERT_EQ(io.m_ISaetze.size(), 2u);
    // A number is employer * 65536 + employee, and the employer's own record has employee 0. The
    // second employer is therefore 2 * 65536 = 131072.
    EXPECT_EQ(io.m_ISaetze[0].m_nNummer, 65536);
    EXPECT_EQ(io.m_ISaetze[1].m_nNummer, 131072);
    EXPECT_EQ(io.m_ISaetze[1].GetName(), "Delta Transporte");
    // Numbers are given in file order and kept through the sort. Berger is the second slip of the
    // second employer, 131072 + 2 = 131074, yet comes first by name.
    struct Slip {
        const char* name;
        int number;
    };
    // In the file: Meier, Maier, Wolf under the first employer, Zangerl, Berger under the second;
    // the empty line and the line of another kind are passed over.
    const Slip sorted[] = {{"Berger Eva", 131074}, {"Maier Josef", 65538}, {"Meier Franz", 65537},
                           {"Wolf Anton", 65539},  {"Zangerl Paul", 131073}};
    ASSERT_EQ(io.m_LSaetze.size(), std::size(sorted));
    for (std::size_t i = 0; i < std::size(sorted); ++i) {
        EXPECT_EQ(io.m_LSaetze[i].GetName(), sorted[i].name) << i;
        EXPECT_EQ(io.m_LSaetze[i].m_nNummer, sorted[i].number) << i;
        EXPECT_EQ(io.m_LSaetze[i].m_nLayout, 2003) << i;
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST(CDGMIO, CrLfFilesReadLikeLfFiles) {
    for (const auto& [lf, crlf] : {std::pair{"layout_2002.txt", "layout_2002_crlf.txt"},
                                   std::pair{"layout_2003_two_employers.txt", "layout_2003_two_employers_crlf.txt"}}) {
        ScriptedMessages messages;
        // Two separate objects are compared with each other, so the test needs no expected values
        // of its own. Equal numbers at equal positions also show that both were sorted alike.
        CDGMIO a, b;
        ASSERT_TRUE(a.ReadTransferFile(Fixture(lf))) << lf;
        ASSERT_TRUE(b.ReadTransferFile(Fixture(crlf))) << crlf;
        EXPECT_EQ(a.m_nLayout, b.m_nLayout);
        EXPECT_EQ(a.m_nJahr, b.m_nJahr);
        // These have to stop the test on a difference, because the loops below index b with the
        // sizes of a.
        ASSERT_EQ(a.m_ISaetze.size(), b.m_ISaetze.size());
        ASSERT_EQ(a.m_LSaetze.size(), b.m_LSaetze.size());
        for (std::size_t i = 0; i < a.m_ISaetze.size(); ++i) EXPECT_EQ(a.m_ISaetze[i].GetText(), b.m_ISaetze[i].GetText());
        for (std::size_t i = 0; i < a.m_LSaetze.size(); ++i) {
            EXPECT_EQ(a.m_LSaetze[i].GetText(), b.m_LSaetze[i].GetText());
            EXPECT_EQ(a.m_LSaetze[i].m_nNummer, b.m_LSaetze[i].m_nNummer);
        }
    }
}

// Builds a record whose number serves as a label, so that a test can tell equal names apart after
// sorting.
DGMLSatz Named(const char* name, int number) {
    DGMLSatz satz;
    satz.SetSatz(2002, number, RecordBuilder(2002, 'L').text("Name", name).line());
    return satz;
}

TEST(CDGMIO, SortsWithoutCaseAndKeepsEqualNamesInOrder) {
    CDGMIO io;
    // Numbers 1, 2 and 4 are one name in three spellings and must stay in that order. Maier (3)
    // moves ahead of them, and Zach (7) ahead of the two names with an umlaut.
    io.m_LSaetze = {Named("Meier", 1), Named("meier", 2), Named("Maier", 3), Named("MEIER", 4), Named("Ärger", 5),
                    Named("ärger", 6), Named("Zach", 7)};
    io.m_LSaetze[0].m_dZuschlag1 = 12.5;  // the user's entries travel with their record
    io.SortLSaetze();
    std::vector<int> order;
    for (const DGMLSatz& satz : io.m_LSaetze) order.push_back(satz.m_nNummer);
    // Windows-1252 order: letters before the accented ones; Ä and ä are one letter.
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 4, 7, 5, 6}));
    // Number 1 moved from index 0 to index 1 behind Maier, and its amount has to be found there.
    EXPECT_EQ(io.m_LSaetze[1].m_dZuschlag1, 12.5);
}

TEST(CDGMIO, QuickTestAndEmployerCount) {
    TempFolder folder;
    const std::string i = RecordBuilder(2003, 'I').line();
    const std::string l = RecordBuilder(2003, 'L').line();
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
        int employers;
    };
    const Case cases[] = {
        {"I then L", JoinLines({"X", i, l, i, l}), true, 2},
        {"I then L, CR LF", JoinLines({i, l}, true), true, 1},
        {"I then another I", JoinLines({i, i, l}), false, 0},
        {"I at the end", JoinLines({l, i}), false, 0},
        {"no I line", JoinLines({l, l}), true, 0},
    };
    for (const Case& c : cases) {
        const fs::path path = folder.write("f.txt", c.bytes);
        ScriptedMessages messages;
        CDGMIO io;
        EXPECT_EQ(io.CheckTransferFile(path), c.valid) << c.name;
        EXPECT_EQ(io.CountISaetze(path), c.employers) << c.name;
        // Both calls check the file for themselves, so an invalid one brings the same message
        // twice.
        const std::vector<std::string> expected =
            c.valid ? std::vector<std::string>{} : std::vector<std::string>(2, NotAWageSlipFile(path));
        EXPECT_EQ(messages.texts(), expected) << c.name;
    }
    // Here a file that cannot be opened has a message of its own, whereas ReadTransferFile reports
    // it as year 0.
    ScriptedMessages messages;
    CDGMIO io;
    const fs::path missing = folder / "missing.txt";
    EXPECT_FALSE(io.CheckTransferFile(missing));
    EXPECT_EQ(io.CountISaetze(missing), 0);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>(2, "Die Datei <" + missing.string() + "> - konnte nicht geöffnet werden"));
}

TEST(CDGMIO, OemConversionStopsAtTheFirstZeroByte) {
    CDGMIO io;
    io.m_LSaetze.resize(1);
    io.m_ISaetze.resize(1);
    // CP850 0x84 is ä and 0x81 is ü; Windows-1252 has them at 0xE4 and 0xFC.
    ASSERT_TRUE(io.m_LSaetze[0].SetSatz(2001, 1, RecordBuilder(2001, 'L').text("Name", "M").raw(122, "\x81ller").line()));
    ASSERT_TRUE(io.m_ISaetze[0].SetSatz(2003, 2010, 65536, RecordBuilder(2003, 'I').raw(84, "B\x84r").line()));
    io.ConvertOemToAnsi();
    EXPECT_EQ(io.m_LSaetze[0].FieldBytes(dgm::LField::Name), "M\xFCller");
    EXPECT_EQ(io.m_LSaetze[0].GetName(), "Müller");
    EXPECT_EQ(io.m_ISaetze[0].GetName(), "Bär");
    const std::string text = io.m_LSaetze[0].GetText();
    // The text stays 1000 bytes long, with the first zero at offset 700 and zeros from there to
    // the end. The conversion must leave that tail as it is.
    EXPECT_EQ(text.size(), 1000u);
    EXPECT_EQ(text.find('\0'), 700u);
    EXPECT_EQ(text.find_first_not_of('\0', 700), std::string::npos);
}

// A layout-2002 file written straight to disk: `employers` employer lines, each followed by
// `slipsEach` slips of one name (so that sorting keeps the file's order).
fs::path WriteLargeFile(const TempFolder& folder, const char* name, int employers, int slipsEach) {
    const fs::path path = folder / name;
    // Binary mode keeps "\n" as one byte on every platform. The stream closes when the function
    // returns, so the caller finds the file complete.
    std::ofstream out(path, std::ios::binary);
    const std::string i = RecordBuilder(2002, 'I').number("Jahr", 2002).line() + "\n";
    const std::string l = RecordBuilder(2002, 'L').text("Name", "Huber Anna").line() + "\n";
    for (int e = 0; e < employers; ++e) {
        out << i;
        for (int s = 0; s < slipsEach; ++s) out << l;
    }
    return path;
}

// With 65536 slips the last number would be 65536 + 65536 = 131072, which already belongs to the
// second employer.
std::string TooManySlips(const fs::path& path) {
    return "Die Datei: " + path.string() + " - enthält mehr als 65535 Lohnzettel eines Dienstgebers\nEs erfolgt keine Verarbeitung!";
}
// Employer 32767 with employee 65535 has number 32767 * 65536 + 65535 = 2147483647, the largest
// 32-bit int. One more employer would overflow it.
std::string TooManyEmployers(const fs::path& path) {
    return "Die Datei: " + path.string() + " - enthält mehr als 32767 Dienstgeber\nEs erfolgt keine Verarbeitung!";
}
std::string TooLarge(const fs::path& path) {
    return "Die Datei <" + path.string() + "> ist größer als 512 MB\nEs erfolgt keine Verarbeitung!";
}

// The most memory this process has held so far, in bytes.
long long PeakMemory() {
    // Linux gives ru_maxrss in units of 1024 bytes. It is a high-water mark that does not fall
    // when memory is freed, so a difference of two calls shows growth of the peak.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// Outside files are judged by their size before they are read, and a line is read no further
// than a record needs: neither a huge file nor a huge line is held in memory. (Ahead of the
// tests that read large files, so that the peak before it is a small one.)
TEST(CDGMIO, HugeFilesAndLinesAreNotHeldInMemory) {
    TempFolder folder;
    const fs::path huge = folder / "huge.txt";
    {
        // The temporary stream closes at the end of the statement, so the line is on disk before
        // the file is resized.
        std::ofstream(huge, std::ios::binary) << RecordBuilder(2002, 'I').number("Jahr", 2002).line() << "\n";
    }
    // The operand is widened first because 3 << 30 = 3221225472 does not fit a 32-bit int.
    fs::resize_file(huge, std::uintmax_t{3} << 30);  // sparse: takes no room on the disk
    const long long before = PeakMemory();
    {
        ScriptedMessages messages;
        CDGMIO io = LoadedIo();
        EXPECT_FALSE(io.ReadTransferFile(huge));
        EXPECT_FALSE(io.CheckTransferFile(huge));
        EXPECT_EQ(io.CountISaetze(huge), 0);
        // One message for each of the three calls above. The old records and the year stay, since
        // the size is judged before anything is read.
        EXPECT_EQ(messages.texts(), std::vector<std::string>(3, TooLarge(huge)));
        EXPECT_EQ(io.m_ISaetze.size(), 1u);
        EXPECT_EQ(io.m_LSaetze.size(), 2u);
        EXPECT_EQ(io.m_nJahr, 2002);
        EXPECT_EQ(io.DetectLayout(huge), 0);
    }
    fs::remove(huge);

    // Under the size limit, but its second line is 160 MB long (zeros after the 'L').
    const fs::path longLine = folder / "long_line.txt";
    {
        std::ofstream(longLine, std::ios::binary) << RecordBuilder(2002, 'I').number("Jahr", 2002).line() << "\nL";
    }
    // Growing the file appends zero bytes and no line end, so the second line runs to the end of
    // the file. 160 << 20 = 167772160 bytes is below the limit of 512 MB.
    fs::resize_file(longLine, std::uintmax_t{160} << 20);
    {
        ScriptedMessages messages;
        CDGMIO io = LoadedIo();
        EXPECT_FALSE(io.ReadTransferFile(longLine));
        EXPECT_EQ(messages.texts(), std::vector<std::string>{LengthMessage("L-Satz", longLine)});
        // The quick test accepts the same file, because it looks at the kinds of lines that follow
        // each other and not at their lengths.
        EXPECT_TRUE(io.CheckTransferFile(longLine));
    }
    // The allowance of 64 MB lies well below the 160 MB line, so holding that line in memory would
    // exceed it.
    EXPECT_LT(PeakMemory() - before, 64ll << 20);
}

// A record number names one record: a file with more slips under one employer, or more
// employers, than the numbers keep apart is refused before the lists change.
TEST(CDGMIO, EveryAcceptedSlipKeepsANumberOfItsOwn) {
    TempFolder folder;
    {
        ScriptedMessages messages;
        CDGMIO io;
        // This is the highest count allowed. The last slip gets 65536 + 65535 = 131071, one below
        // the number of a second employer.
        ASSERT_TRUE(io.ReadTransferFile(WriteLargeFile(folder, "65535.txt", 1, 65535)));
        EXPECT_TRUE(messages.texts().empty());
        ASSERT_EQ(io.m_LSaetze.size(), 65535u);
        for (std::size_t n = 0; n < io.m_LSaetze.size(); ++n) {
            // Employer 1, employees 1 to 65535 in file order.
            if (io.m_LSaetze[n].m_nNummer != 65536 + static_cast<int>(n) + 1) {
                ADD_FAILURE() << "slip " << n + 1 << " has number " << io.m_LSaetze[n].m_nNummer;
                break;
            }
        }
    }
    // The message is kept as a function because its text contains the path, which is known once
    // the file has been written.
    struct Case {
        const char* file;
        int employers;
        int slipsEach;
        std::string (*message)(const fs::path&);
    };
    const Case refused[] = {
        {"65537.txt", 1, 65537, TooManySlips},
        {"32768_employers.txt", 32768, 0, TooManyEmployers},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.file);
        const fs::path path = WriteLargeFile(folder, c.file, c.employers, c.slipsEach);
        ScriptedMessages messages;
        CDGMIO io = LoadedIo();
        // Set to true so that a refusal which wrongly cleared it would show: the former records
        // stay loaded, and so must the mark that they were changed.
        g_bDGMModified = true;
        EXPECT_FALSE(io.ReadTransferFile(path));
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message(path)});
        EXPECT_EQ(io.m_ISaetze.size(), 1u);
        EXPECT_EQ(io.m_LSaetze.size(), 2u);
        EXPECT_EQ(io.m_strProjektDatei, "alt.vzp");
        EXPECT_TRUE(g_bDGMModified);
        fs::remove(path);
    }
}

// A line is kept up to one byte past a record; a CR LF line end is no part of it, but a CR
// inside a longer line does not make it a record.
TEST(CDGMIO, LinesLongerThanARecordAreRefusedByTheirLength) {
    TempFolder folder;
    const std::string i = RecordBuilder(2002, 'I').number("Jahr", 2002).line();
    const std::string l = RecordBuilder(2002, 'L').text("Name", "Huber Anna").line();
    struct Case {
        const char* name;
        std::string secondLine;
        bool accepted;
    };
    // The third case is the delicate one. Kept up to one byte past a record, that line ends in CR
    // and looks just like a record with CR LF, so the bytes after the cut have to count as well.
    const Case cases[] = {
        {"record with CR LF", l + "\r", true},
        {"one character more", l + "x", false},
        {"CR after a record, then more", l + "\rmehr", false},
        {"far longer", l + std::string(5000, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good slip follows the line in question, so an accepted file yields two slips, while a
        // refused one must not leave even the good one.
        const fs::path path = folder.write("f.txt", i + "\n" + c.secondLine + "\n" + l + "\n");
        ScriptedMessages messages;
        CDGMIO io;
        EXPECT_EQ(io.ReadTransferFile(path), c.accepted);
        EXPECT_EQ(io.m_LSaetze.size(), c.accepted ? 2u : 0u);
        EXPECT_EQ(messages.texts().size(), c.accepted ? 0u : 1u);
    }
}

}  // namespace
