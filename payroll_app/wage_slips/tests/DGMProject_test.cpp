/*
 * Runs the project file code of CDGMIO end to end: records come from a transfer file,
 * RecordBuilder or hand-built XML, are saved with WriteProject and read back with ReadProject or
 * ReadProjectFile. ScriptedFileChooser and ScriptedMessages stand in for the dialogs, so a test
 * queues its file name before the call and afterwards compares the requests and texts they
 * collected. The global g_bDGMModified is shared by the tests, which set it to true before a call
 * whose effect on it they check. Refusals and failed saves are checked from both sides: the
 * message shown, and the lists, names and files left as they were.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CIFXml.h"
#include "payroll_app/wage_slips/tests/RecordBuilder.h"
#include "platform/grid/FileChooser.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;
using platform::grid::FileRequest;
using platform::grid::ScriptedFileChooser;
using platform::ui::ScriptedMessages;

fs::path Fixture(const char* name) { return fs::path(WAGE_SLIP_FIXTURES) / name; }

std::string CannotOpen(const fs::path& path) { return "Datei: " + path.string() + " - konnte nicht geöffnet werden"; }
std::string NotAProject(const fs::path& path) {
    return "Die Datei: " + path.string() + " - ist keine gültige Nachversteuerungs Projektdatei";
}
std::string CannotSave(const fs::path& path) {
    return "Datei: " + path.string() + " - konnte nicht gespeichert werden";
}

// The German locale writes 150,5 with printf and reads "150.5" as 150 with strtod.
class GermanLocale {
public:
    // A null locale argument only asks for the current name. The answer is copied into a string
    // because a later setlocale may overwrite the buffer it points to.
    GermanLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, "de_AT.UTF-8") != nullptr;
        // The std::locale constructor throws for an unknown name, so it is reached only after
        // setlocale has accepted that name. Both the C functions and newly made C++ streams then
        // work in German.
        if (ok_) previousGlobal_ = std::locale::global(std::locale("de_AT.UTF-8"));
    }
    ~GermanLocale() {
        // Setting a named global C++ locale also sets the C locale, so the C name is restored last
        // and has the final word.
        if (ok_) std::locale::global(previousGlobal_);
        std::setlocale(LC_ALL, previous_.c_str());
    }
    bool ok() const { return ok_; }

private:
    std::string previous_;
    std::locale previousGlobal_;
    bool ok_ = false;
};

// What a user enters for one employee, apart from the record text. The defaults are those of a
// slip nobody has edited; ReadingCases compares a slip read without these elements to
// UserFields{}.
struct UserFields {
    bool selected = false;
    bool dbAdditions = true;
    double addition1 = 0.0;
    double addition2 = 0.0;
    bool dbBenefits = true;
    double benefit = 0.0;
    double car = 0.0;
    double flat = 0.0;
    // Doubles are compared exactly. That works for amounts with up to six decimals, which the file
    // holds in full: 12.34 is written as 12.340000 and reads back as the same double.
    bool operator==(const UserFields&) const = default;
};

// The values are matched by position, so they must follow the declaration order of UserFields; two
// swapped amounts would still compile.
UserFields FieldsOf(const DGMLSatz& s) {
    return {s.m_bAusgewaehlt, s.m_bDBZuschlaege, s.m_dZuschlag1, s.m_dZuschlag2,
            s.m_bDBSachbezuege, s.m_dSachbezug, s.m_dFirmenPKW, s.m_dDienstwohnung};
}

// The inverse of FieldsOf: what is entered here must come out there after a save and a read.
void Enter(DGMLSatz& s, const UserFields& f) {
    s.m_bAusgewaehlt = f.selected;
    s.m_bDBZuschlaege = f.dbAdditions;
    s.m_dZuschlag1 = f.addition1;
    s.m_dZuschlag2 = f.addition2;
    s.m_bDBSachbezuege = f.dbBenefits;
    s.m_dSachbezug = f.benefit;
    s.m_dFirmenPKW = f.car;
    s.m_dDienstwohnung = f.flat;
}

// Lets GoogleTest print the fields when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const UserFields& f) {
    return out << f.selected << f.dbAdditions << ' ' << f.addition1 << ' ' << f.addition2 << ' ' << f.dbBenefits << ' '
               << f.benefit << ' ' << f.car << ' ' << f.flat;
}

// The pointer goes into the vector itself, so it holds only until the list grows or is read anew.
// With duplicate numbers the first slip wins.
DGMLSatz* FindL(CDGMIO& io, int number) {
    for (DGMLSatz& s : io.m_LSaetze) {
        if (s.m_nNummer == number) return &s;
    }
    return nullptr;
}

// An io holding the records of a former read, to see what a refused project leaves.
CDGMIO LoadedIo() {
    CDGMIO io;
    // One employer, two employees, layout 2003 and year 2010 are the numbers that the refused
    // cases of ReadingCases expect to find again.
    io.m_ISaetze.resize(1);
    io.m_LSaetze.resize(2);
    io.m_ISaetze[0].m_nNummer = 65536;
    io.m_nLayout = 2003;
    io.m_nJahr = 2010;
    io.m_nPLZ = 1234;
    return io;
}

// The two sets differ in all eight fields, and each amount is nonzero in exactly one of them, so a
// swapped employee or a swapped pair of elements shows up in the comparison.
const UserFields kBerger{true, false, 150.5, 0.0, true, 12.34, 0.0, 0.0};
const UserFields kHuber{false, true, 0.0, 1234.56, false, 0.0, 480.0, 99.99};

TEST(DGMProject, RoundTripEqualsTheHandWrittenProjectInAGermanLocale) {
    GermanLocale german;
    // Without the locale the test would pass and prove nothing about the decimal comma, so it
    // stops here.
    ASSERT_TRUE(german.ok()) << "LOCPATH must name the test locales";
    TempFolder folder;
    ScriptedMessages messages;
    ScriptedFileChooser chooser;
    CDGMIO io;
    ASSERT_TRUE(io.ReadTransferFile(Fixture("layout_2002.txt")));
    ASSERT_EQ(io.m_LSaetze.size(), 2u);
    // A number holds the employer in its upper 16 bits and the slip below: 65538 is 1 * 65536 + 2,
    // the second slip of employer 1.
    Enter(*FindL(io, 65538), kBerger);
    Enter(*FindL(io, 65537), kHuber);

    const fs::path path = folder / "projekt.vzp";
    // The new io has no project name yet, so WriteProject asks for one and needs this answer in
    // the queue first.
    chooser.queueAnswer(path.string());
    ASSERT_TRUE(io.WriteProject());
    ASSERT_EQ(chooser.requests().size(), 1u);
    const FileRequest& request = chooser.requests()[0];
    EXPECT_EQ(request.mode, FileRequest::Mode::Save);
    EXPECT_EQ(request.filter, "Nachversteuerungs Projekt (*.vzp)");
    EXPECT_EQ(request.defaultSuffix, "vzp");
    EXPECT_FALSE(g_bDGMModified);
    const std::string written = TempFolder::read(path);
    // The comparison is byte for byte, so a decimal comma, another element order or a bare LF
    // would fail it.
    EXPECT_EQ(written, TempFolder::read(Fixture("project_2002.vzp")));
    // Five characters of the tag plus CR and LF make seven; the file starts with the root element,
    // without an XML declaration.
    EXPECT_EQ(written.substr(0, 7), "<DGM>\r\n");

    CDGMIO back;
    chooser.queueAnswer(path.string());
    ASSERT_TRUE(back.ReadProject());
    EXPECT_EQ(chooser.requests().back().mode, FileRequest::Mode::Open);
    EXPECT_EQ(chooser.requests().back().filter, "Nachversteuerungs Projekt (*.vzp)");
    EXPECT_EQ(back.m_strProjektDatei, path.string());
    // Layout and year of the module are not stored on their own; they come from the first employer
    // item.
    EXPECT_EQ(back.m_nLayout, 2002);
    EXPECT_EQ(back.m_nJahr, 2002);
    ASSERT_EQ(back.m_ISaetze.size(), 1u);
    EXPECT_EQ(back.m_ISaetze[0].m_nNummer, 65536);
    EXPECT_EQ(back.m_ISaetze[0].m_nLayout, 2002);
    EXPECT_EQ(back.m_ISaetze[0].m_nJahr, 2002);
    EXPECT_EQ(back.m_ISaetze[0].GetText(), io.m_ISaetze[0].GetText());
    ASSERT_EQ(back.m_LSaetze.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.m_LSaetze[i].m_nNummer, io.m_LSaetze[i].m_nNummer) << i;
        EXPECT_EQ(back.m_LSaetze[i].m_nLayout, 2002) << i;
        EXPECT_EQ(back.m_LSaetze[i].GetText(), io.m_LSaetze[i].GetText()) << i;
        EXPECT_EQ(back.m_LSaetze[i].m_cArt, 'L') << i;
    }
    // The list is not sorted by number: 65538 stands ahead of 65537, and the project keeps that
    // order.
    EXPECT_EQ(back.m_LSaetze[0].m_nNummer, 65538);
    EXPECT_EQ(FieldsOf(back.m_LSaetze[0]), kBerger);
    EXPECT_EQ(FieldsOf(back.m_LSaetze[1]), kHuber);

    // A second save goes to the kept name without asking.
    FindL(io, 65537)->m_dFirmenPKW = 75.25;
    // Set again because the first save has cleared it.
    g_bDGMModified = true;
    ASSERT_TRUE(io.WriteProject());
    // The two requests are the first save and the read above; this save has added none.
    EXPECT_EQ(chooser.requests().size(), 2u);
    EXPECT_NE(TempFolder::read(path).find("<KFZ>75.250000</KFZ>"), std::string::npos);
    EXPECT_TRUE(messages.texts().empty());
}

// Entries must be tied to the slip number and not to a position in the list or within an employer.
// The upper half matters too: 131073 is 2 * 65536 + 1, and employer 1 has a slip number 1 as well.
TEST(DGMProject, EntriesStayWithTheirEmployeeAcrossEmployers) {
    TempFolder folder;
    ScriptedMessages messages;
    ScriptedFileChooser chooser;
    CDGMIO io;
    ASSERT_TRUE(io.ReadTransferFile(Fixture("layout_2003_two_employers.txt")));
    // Zangerl is the first employee of the second employer and last in the list; Maier the
    // second of the first employer.
    const UserFields zangerl{true, true, 100.25, 0.0, true, 0.0, 0.0, 0.0};
    const UserFields maier{false, false, 0.0, 0.0, true, 55.5, 0.0, 0.0};
    Enter(*FindL(io, 131073), zangerl);
    Enter(*FindL(io, 65538), maier);
    io.m_nPLZ = 6020;  // the employer shown in the import grid does not matter
    chooser.queueAnswer((folder / "zwei.vzp").string());
    ASSERT_TRUE(io.WriteProject());

    CDGMIO back;
    chooser.queueAnswer((folder / "zwei.vzp").string());
    ASSERT_TRUE(back.ReadProject());
    ASSERT_EQ(back.m_LSaetze.size(), io.m_LSaetze.size());
    for (std::size_t i = 0; i < io.m_LSaetze.size(); ++i) {
        const DGMLSatz& s = back.m_LSaetze[i];
        EXPECT_EQ(s.m_nNummer, io.m_LSaetze[i].m_nNummer) << i;  // the order of the file
        // Every slip other than the two edited ones must still have the defaults, so an entry that
        // landed on a neighbour is noticed as well as one that got lost.
        const UserFields expected = s.m_nNummer == 131073 ? zangerl : s.m_nNummer == 65538 ? maier : UserFields{};
        EXPECT_EQ(FieldsOf(s), expected) << s.GetName();
    }
    EXPECT_EQ(back.m_ISaetze.size(), 2u);
    EXPECT_EQ(back.m_nLayout, 2003);
    EXPECT_EQ(back.m_nJahr, 2010);
    EXPECT_TRUE(messages.texts().empty());
}

// Item lines of a project: CR LF after each element.
std::string Item(const std::vector<std::pair<const char*, std::string>>& children) {
    // The texts go in as given, so a caller has to escape markup characters first, and the
    // children keep the order of the list, which some cases depend on.
    std::string item = "<ITEM>\r\n";
    for (const auto& [name, text] : children) {
        item += "<" + std::string(name) + ">" + text + "</" + name + ">\r\n";
    }
    return item + "</ITEM>\r\n";
}
std::string Project(const std::string& items) { return "<DGM>\r\n" + items + "</DGM>\r\n"; }

TEST(DGMProject, ReadingCases) {
    // The ampersand makes the record text unusable as XML until it is escaped, so the case that
    // uses it also checks the unescaping.
    const std::string lText = RecordBuilder(2003, 'L').text("Name", "Wolf & Sohn").line();
    const std::string escapedLText = CIFXml::EscapeText(lText, false);
    const std::string iText = RecordBuilder(2003, 'I').number("Jahr", 2011).line();
    // Its case has 2018 in JAHR and 2026 in this record. The message names 2026, so the year
    // within the record is checked too.
    const std::string iText2026 = RecordBuilder(2003, 'I').number("Jahr", 2026).line();
    // Each outcome other than Read stands for one message text, chosen in the loop below.
    enum Outcome { Read, NotOpened, NotAProjectFile, YearWithoutLayout };
    // The counts, layout and year are what the io holds after the call, whether the project was
    // read or refused.
    struct Case {
        const char* name;
        std::string file;
        Outcome outcome;
        std::size_t employers, employees;
        int layout, year;  // of the module afterwards
        std::function<void(const CDGMIO&)> check;
    };
    // Refused cases end with the 1, 2, 2003 and 2010 of LoadedIo. The oversized DGMDATA stands in
    // the second item, behind a good employer of 2002, to show that nothing is taken over before
    // the whole file has been accepted. Where a project is read but gives no layout or year, the
    // former ones stay: the first employer with VERSION 2002 and no JAHR leaves 2002 and 2010.
    const Case cases[] = {
        {"VERSION before KENNUNG",
         Project(Item({{"VERSION", "2003"}, {"KENNUNG", "I"}, {"ID", "65536"}, {"JAHR", "2011"}, {"DGMDATA", iText}})),
         Read, 1, 0, 2003, 2011,
         [](const CDGMIO& io) {
             // VERSION came before the record kind was known, so the employer's own layout stays
             // 0. The module's 2003 is the value LoadedIo already had.
             EXPECT_EQ(io.m_ISaetze[0].m_nLayout, 0);
             EXPECT_EQ(io.m_ISaetze[0].m_nJahr, 2011);
             EXPECT_EQ(io.m_ISaetze[0].m_nNummer, 65536);
         }},
        {"children in another order",
         Project(Item({{"WOHNUNG", "7.5"}, {"DGMDATA", escapedLText}, {"AUSWAHL", "2"}, {"ID", "65537"},
                       {"KENNUNG", "L"}, {"VERSION", "2003"}, {"DBSACHBEZUG", "0"}, {"HINZURECHNUNG2", " 12.3456"},
                       {"KFZ", "-5"}, {"DBHINZURECHNUNG", "0"}, {"HINZURECHNUNG1", "1e5"}, {"SACHBEZUG", "3,5"}})),
         Read, 0, 1, 2003, 2010,
         [&lText](const CDGMIO& io) {
             const DGMLSatz& s = io.m_LSaetze[0];
             EXPECT_EQ(s.m_nNummer, 65537);
             EXPECT_EQ(s.m_nLayout, 2003);
             EXPECT_EQ(s.GetText().substr(0, 1000), lText);
             EXPECT_EQ(s.GetName(), "Wolf & Sohn");
             // AUSWAHL 2 means selected; numbers are the leading decimal number of the text.
             EXPECT_EQ(FieldsOf(s), (UserFields{true, false, 1.0, 12.3456, false, 3.0, -5.0, 7.5}));
         }},
        {"missing children keep the defaults", Project(Item({{"KENNUNG", "L"}})), Read, 0, 1, 2003, 2010,
         [](const CDGMIO& io) {
             EXPECT_EQ(FieldsOf(io.m_LSaetze[0]), UserFields{});
             EXPECT_EQ(io.m_LSaetze[0].m_nNummer, 0);
             // A slip without DGMDATA has a full-length text of zero bytes, not an empty one.
             EXPECT_EQ(io.m_LSaetze[0].GetText(), std::string(1000, '\0'));
         }},
        {"items without or with another KENNUNG are passed over",
         Project(Item({{"ID", "1"}}) + Item({{"KENNUNG", "X"}}) + "<ITEM/>\r\n" + "<OTHER><KENNUNG>I</KENNUNG></OTHER>\r\n"),
         Read, 0, 0, 2003, 2010, nullptr},
        {"employee items only", Project(Item({{"KENNUNG", "L"}, {"ID", "65537"}, {"VERSION", "2002"}})), Read, 0, 1,
         2003, 2010, nullptr},
        {"only the first employer sets layout and year",
         Project(Item({{"KENNUNG", "I"}, {"VERSION", "2002"}}) +
                 Item({{"KENNUNG", "I"}, {"VERSION", "1003"}, {"JAHR", "2003"}})),
         Read, 2, 0, 2002, 2010, nullptr},
        {"an empty DGM", "<DGM/>\r\n", Read, 0, 0, 2003, 2010, nullptr},
        {"a DGM without items", "<?xml version=\"1.0\"?>\n<DGM>\n</DGM>\n", Read, 0, 0, 2003, 2010, nullptr},
        {"another root", "<PROJEKT>\r\n</PROJEKT>\r\n", NotAProjectFile, 1, 2, 2003, 2010, nullptr},
        {"a 1001-character DGMDATA",
         Project(Item({{"KENNUNG", "I"}, {"VERSION", "2002"}, {"JAHR", "2002"}}) +
                 Item({{"KENNUNG", "L"}, {"DGMDATA", std::string(1001, 'x')}})),
         NotAProjectFile, 1, 2, 2003, 2010, nullptr},
        {"not well-formed", "<DGM>\r\n<ITEM>\r\n</DGM>\r\n", NotOpened, 1, 2, 2003, 2010, nullptr},
        // The program has no slip layout after 2018: such a project is refused as its transfer file is.
        {"a year without a layout in the employer's record",
         Project(Item({{"KENNUNG", "I"}, {"VERSION", "2003"}, {"JAHR", "2018"}, {"DGMDATA", iText2026}})),
         YearWithoutLayout, 1, 2, 2003, 2010, nullptr},
        {"a year without a layout in JAHR", Project(Item({{"KENNUNG", "I"}, {"VERSION", "2003"}, {"JAHR", "2026"}})),
         YearWithoutLayout, 1, 2, 2003, 2010, nullptr},
        {"an empty file", "", NotOpened, 1, 2, 2003, 2010, nullptr},
    };
    TempFolder folder;
    const fs::path path = folder / "fall.vzp";
    for (const Case& c : cases) {
        writeBytes(path, c.file);
        // Made anew for each case, so that texts and requests of one case are not counted in the
        // next.
        ScriptedMessages messages;
        ScriptedFileChooser chooser;
        chooser.queueAnswer(path.string());
        // Starting from a loaded io shows both sides: a good project replaces the old lists, a
        // refused one leaves them.
        CDGMIO io = LoadedIo();
        g_bDGMModified = true;
        EXPECT_EQ(io.ReadProject(), c.outcome == Read) << c.name;
        EXPECT_EQ(io.m_ISaetze.size(), c.employers) << c.name;
        EXPECT_EQ(io.m_LSaetze.size(), c.employees) << c.name;
        EXPECT_EQ(io.m_nLayout, c.layout) << c.name;
        EXPECT_EQ(io.m_nJahr, c.year) << c.name;
        // Reading does not touch the flag, not even when it succeeds.
        EXPECT_TRUE(g_bDGMModified) << c.name;
        EXPECT_EQ(io.m_nPLZ, 1234) << c.name;
        // Stays empty for Read, so a message after a successful read fails the case.
        std::vector<std::string> expected;
        if (c.outcome == NotOpened) expected = {CannotOpen(path)};
        if (c.outcome == NotAProjectFile) expected = {NotAProject(path)};
        if (c.outcome == YearWithoutLayout) {
            expected = {"Das Abrechnungsdatum der Datei " + path.string() +
                        " = 2026 - muss im Bereich von 2002 bis 2018\nEs erfolgt keine Verarbeitung!"};
        }
        EXPECT_EQ(messages.texts(), expected) << c.name;
        for (const auto& shown : messages.shown()) EXPECT_EQ(shown.style, platform::ui::MB_ICONINFORMATION) << c.name;
        // The name is taken over only with the contents. Otherwise the next save would go, without
        // asking, to a file that was refused.
        EXPECT_EQ(io.m_strProjektDatei, c.outcome == Read ? path.string() : "") << c.name;
        // Some good projects leave no employer at all, so element 0 may be looked at only after a
        // refusal.
        if (c.outcome != Read) {
            EXPECT_EQ(io.m_ISaetze[0].m_nNummer, 65536) << c.name;
        }
        // The checks index element 0 and rely on the counts, which EXPECT_EQ above reports without
        // stopping. A case with nullptr has an empty function, and calling that would throw.
        if (c.check && c.outcome == Read && io.m_ISaetze.size() == c.employers && io.m_LSaetze.size() == c.employees) {
            c.check(io);
        }
    }
}

TEST(DGMProject, TextsKeepAmpersandsAndTheZeroTailOfLayout2001) {
    TempFolder folder;
    ScriptedMessages messages;
    ScriptedFileChooser chooser;
    CDGMIO io;
    io.m_ISaetze.resize(1);
    ASSERT_TRUE(io.m_ISaetze[0].SetSatz(2001, 2001, 65536,
                                        RecordBuilder(2001, 'I').text("Name", "Huber & Söhne <KG>").line()));
    io.m_LSaetze.resize(1);
    ASSERT_TRUE(io.m_LSaetze[0].SetSatz(2001, 65537, RecordBuilder(2001, 'L').text("Name", "Gruber").line()));
    // A name set beforehand lets WriteProject save without the chooser.
    io.m_strProjektDatei = (folder / "alt.vzp").string();
    ASSERT_TRUE(io.WriteProject());
    EXPECT_TRUE(chooser.requests().empty());
    const std::string file = TempFolder::read(folder / "alt.vzp");
    // The file holds Windows-1252, where ö is the single byte F6. The hex escape ends before the
    // h, which is no hex digit.
    EXPECT_NE(file.find("Huber &amp; S\xF6hne &lt;KG&gt;"), std::string::npos);

    CDGMIO back;
    // ReadProjectFile is given the path and needs no chooser, but it keeps the name just as
    // ReadProject does.
    ASSERT_TRUE(back.ReadProjectFile((folder / "alt.vzp").string()));
    EXPECT_EQ(back.m_strProjektDatei, (folder / "alt.vzp").string());
    ASSERT_EQ(back.m_ISaetze.size(), 1u);
    ASSERT_EQ(back.m_LSaetze.size(), 1u);
    EXPECT_EQ(back.m_ISaetze[0].GetName(), "Huber & Söhne <KG>");
    EXPECT_EQ(back.m_ISaetze[0].GetText(), io.m_ISaetze[0].GetText());
    EXPECT_EQ(back.m_LSaetze[0].GetText(), io.m_LSaetze[0].GetText());
    // A 2001 record has 700 characters and the rest of the text is zero bytes, so the first zero
    // is at offset 700. Trimming or blank-filling the tail on the way through the file would move
    // it.
    EXPECT_EQ(back.m_LSaetze[0].GetText().find('\0'), 700u);
    EXPECT_EQ(back.m_nLayout, 2001);
    EXPECT_EQ(back.m_nJahr, 2001);
    EXPECT_TRUE(messages.texts().empty());
}

TEST(DGMProject, CancelledDialogsChangeNothing) {
    TempFolder folder;
    ScriptedMessages messages;
    ScriptedFileChooser chooser;  // answers "" (cancel)
    CDGMIO io = LoadedIo();
    // ReadProject asks even though a name is kept, and a cancelled request must not clear that
    // name.
    io.m_strProjektDatei = "kept.vzp";
    g_bDGMModified = true;
    EXPECT_FALSE(io.ReadProject());
    EXPECT_EQ(io.m_ISaetze.size(), 1u);
    EXPECT_EQ(io.m_LSaetze.size(), 2u);
    EXPECT_EQ(io.m_strProjektDatei, "kept.vzp");
    // With a name still kept, WriteProject would save to it without asking and there would be
    // nothing to cancel.
    io.m_strProjektDatei.clear();
    EXPECT_FALSE(io.WriteProject());
    EXPECT_TRUE(g_bDGMModified);
    // One request from the read and one from the save.
    EXPECT_EQ(chooser.requests().size(), 2u);
    EXPECT_TRUE(folder.empty());
    EXPECT_TRUE(messages.texts().empty());
}

TEST(DGMProject, ASaveThatCannotBeWrittenIsReported) {
    TempFolder folder;
    // A regular file in the place of a folder makes the path impossible for every user. A folder
    // without write permission would not stop root.
    const fs::path blocker = folder.write("datei", "a regular file");
    const fs::path path = blocker / "projekt.vzp";
    ScriptedMessages messages;
    ScriptedFileChooser chooser;
    chooser.queueAnswer(path.string());
    CDGMIO io = LoadedIo();
    g_bDGMModified = true;
    EXPECT_FALSE(io.WriteProject());
    // The changes are still unsaved, so the flag has to stay set.
    EXPECT_TRUE(g_bDGMModified);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{CannotSave(path)});
    EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_ICONINFORMATION);
}

// A link that points into a folder that is not there (a disconnected share, a moved folder) is
// no place to save: the save fails with its message and the link stays as it was.
TEST(DGMProject, ASaveThroughALinkPointingNowhereIsReported) {
    TempFolder folder;
    const fs::path target = folder.path() / "abgemeldet" / "projekt.vzp";
    const fs::path link = folder.path() / "verweis.vzp";
    fs::create_symlink(target, link);
    ScriptedMessages messages;
    ScriptedFileChooser chooser;
    chooser.queueAnswer(link.string());
    CDGMIO io = LoadedIo();
    g_bDGMModified = true;
    EXPECT_FALSE(io.WriteProject());
    EXPECT_TRUE(g_bDGMModified);
    // The message names the path the user chose, not the target behind it.
    EXPECT_EQ(messages.texts(), std::vector<std::string>{CannotSave(link)});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), target);
    // Neither the absent folder nor a temporary file has been created on the way.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"verweis.vzp"});
}

TEST(DGMProject, ASaveThatFailsHalfwayLeavesTheOlderProjectWhole) {
    TempFolder folder;
    const std::string older = TempFolder::read(Fixture("project_2002.vzp"));
    const fs::path path = folder.write("projekt.vzp", older);
    ScriptedMessages messages;
    ScriptedFileChooser chooser;
    CDGMIO io;
    // Reading keeps the path as the project name, so the save below goes straight over the older
    // file.
    ASSERT_TRUE(io.ReadProjectFile(path.string()));
    FindL(io, 65537)->m_dZuschlag1 = 1.0;
    g_bDGMModified = true;
    {
        // A full disk after 100 bytes.
        const FileSizeLimit full(100);
        // The limit lasts only to the end of this block, so the checks that follow run without it.
        EXPECT_FALSE(io.WriteProject());
    }
    EXPECT_TRUE(chooser.requests().empty());
    // The new contents broke off after 100 bytes, yet the old file is unchanged to the byte.
    EXPECT_EQ(TempFolder::read(path), older);
    // The partly written data must not stay behind under another name either.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"projekt.vzp"});
    EXPECT_TRUE(g_bDGMModified);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{CannotSave(path)});
}

}  // namespace

namespace {

// A project file past the document limit ends in the message, with the lists as they were.
TEST(DGMProject, AProjectPastTheLimitIsRefusedUnread) {
    TempFolder folder;
    const fs::path path = folder.write("gross.vzp", "<DGM>\r\n<ITEM>");
    // 3 << 30 is 3 GiB and does not fit a 32-bit int, so the shift is done in uintmax_t.
    fs::resize_file(path, std::uintmax_t{3} << 30);  // sparse: takes no room on the disk
    ScriptedMessages messages;
    CDGMIO io = LoadedIo();
    // On Linux ru_maxrss is the peak memory of the process in kilobytes. The difference is how far
    // the read pushed that peak up; 64 * 1024 allows 64 MiB, far less than loading 3 GiB would
    // take.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_FALSE(io.ReadProjectFile(path.string()));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes";
    EXPECT_EQ(messages.texts(), std::vector<std::string>{CannotOpen(path)});
    EXPECT_EQ(io.m_ISaetze.size(), 1u);
    EXPECT_EQ(io.m_LSaetze.size(), 2u);
    EXPECT_EQ(io.m_strProjektDatei, "");
}

// A project saved again keeps what the clerk's system knows of the file: its permissions, a link
// through which it was opened, and every other file of the folder.
TEST(DGMProject, SavingKeepsPermissionsLinksAndOtherFiles) {
    struct Case {
        const char* what;
        bool throughLink;
        fs::perms perms;
    };
    // The modes are 0600 and 0640. Neither is the 0644 that a new file gets under the common umask
    // 022, so a save that lost the old permissions would show.
    const Case cases[] = {
        {"plain file readable by its owner only", false, fs::perms::owner_read | fs::perms::owner_write},
        {"project opened through a link", true, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string older = TempFolder::read(Fixture("project_2002.vzp"));
        // The project lies one folder below the link, so files left beside the target and files
        // left beside the link can be told apart.
        fs::create_directory(folder / "daten");
        const fs::path real = folder.write("daten/projekt.vzp", older);
        fs::permissions(real, c.perms);
        // Files of the same names with ".tmp" are the clerk's own and stay as they are.
        const fs::path otherTmp = folder.write("daten/projekt.vzp.tmp", "eigene Notizen");
        fs::path opened = real;
        if (c.throughLink) {
            opened = folder / "verweis.vzp";
            fs::create_symlink(real, opened);
            folder.write("verweis.vzp.tmp", "noch eine Notiz");
        }
        ScriptedMessages messages;
        ScriptedFileChooser chooser;
        CDGMIO io;
        ASSERT_TRUE(io.ReadProjectFile(opened.string()));
        FindL(io, 65537)->m_dZuschlag1 = 321.0;
        ASSERT_TRUE(io.WriteProject());

        CDGMIO reread;
        // Reads the target directly and not through the link, which proves that the save reached
        // the real file.
        ASSERT_TRUE(reread.ReadProjectFile(real.string()));
        EXPECT_EQ(FindL(reread, 65537)->m_dZuschlag1, 321.0);
        // The mask leaves just the read, write and execute bits to compare.
        EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, c.perms);
        EXPECT_EQ(TempFolder::read(otherTmp), "eigene Notizen");
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder / "daten")) names.push_back(e.path().filename().string());
        // A directory iterator gives no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"projekt.vzp", "projekt.vzp.tmp"}));
        if (c.throughLink) {
            // A save that put a new file in the place of the link would fail here.
            EXPECT_TRUE(fs::is_symlink(opened));
            EXPECT_EQ(TempFolder::read(folder / "verweis.vzp.tmp"), "noch eine Notiz");
        }
        EXPECT_TRUE(messages.texts().empty());
    }
}

}  // namespace
