/*
 * Runs whole conversions over real files in a temporary folder and compares what they leave
 * behind: the bytes of the output and the log, the message boxes and the return code. The
 * descriptions, the input and both paths have to be in place before Convert is called, and a
 * scripted user interface answers its questions. Most tests are tables whose rows each get a new
 * folder and converter, so no row sees the state of another. The tests that call Convert twice do
 * so on one converter, to pin down what carries over between passes.
 */
#include "export_lib/CSatzKonverter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "export_lib/LoadFeldbeschreibungen.h"
#include "export_lib/tests/ScriptedConverterUi.h"
#include "export_lib/tests/TempFolder.h"
#include "platform/testing/FileSizeLimit.h"

namespace quembra {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedConverterUi;
using testing::TempFolder;

constexpr int kYes = ConverterMessageBox::AnswerYes;

// Counts shown when no record was rejected. Texts are compared exactly, so the blank at the end is
// part of the message.
std::string gelesen(int read, int written) {
    return std::to_string(read) + " Datensätze gelesen\n" + std::to_string(written) + " Datensätze geschrieben ";
}
// Question asked as soon as one record was rejected, even in message mode 0. The second number
// counts only the good records: fehlerhaft(2, 1) means one record written and one in the log.
std::string fehlerhaft(int read, int written) {
    return std::to_string(read) + " Datensätze verarbeitet\n" + std::to_string(written) +
           " Datensätze geschrieben\n\nFehlerhafte Datensätze anzeigen?\nEs werden keine Datensätze übertragen.  ";
}
std::string geschrieben(int read, int written) {
    return std::to_string(read) + " Datensätze verarbeitet\n" + std::to_string(written) +
           " Datensätze geschrieben\n\nGeschriebene Datensätze anzeigen?";
}
std::string nichtGeoeffnet(const fs::path& path) { return "Datei: " + path.string() + "\nkonnte nicht geöffnet werden!"; }

// Log texts as the log holds them, in Windows-1252.
const std::string kTrennzeichen = "Kein oder ein falsches Trennzeichen angegeben!";
// The literal is split after \xFC because a hex escape takes in every hex digit that follows, and
// the "be" of "bergebene" would count as such. \xE4 further on needs no split, since "l" is no hex
// digit.
const std::string kNachkomma = "Die \xFC" "bergebene Zahl hat zuviele Nackkommastellen!";
const std::string kAlphanumerisch = "Die \xFC" "bergebene Zahl enth\xE4lt alphanumerische Zeichen!";
const std::string kKeinFeld = "Die Feldbeschreibung verweist auf kein Feld!";
const std::string kDivision = "Division durch Null!";

// A file name after a case's name: "too few columns" gives "too_few_columns.txt".
std::string fileNameOf(std::string_view caseName) {
    std::string name;
    // Capitals and punctuation become underscores too, so two names may give the same file name.
    // That does no harm while each Conversion has a folder of its own.
    for (char c : caseName) name += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
    return name + ".txt";
}

// A converter over files in a temporary folder: "fields.dgm", the input and "output.asc".
struct Conversion {
    // The order of these members matters: they are initialised from top to bottom, k is built from
    // ui and output from folder. Moving one above what it is built from would use an object that
    // does not exist yet.
    TempFolder folder;
    ScriptedConverterUi ui;
    CSatzKonverter k{ui, ui};
    fs::path output = folder / "output.asc";

    Conversion(const std::string& dgm, const std::string& input, std::string_view inputName = "input.txt") {
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor. After a failed load the test therefore runs on with whatever
        // Fields holds.
        EXPECT_EQ(LoadFeldbeschreibungen(folder.write("fields.dgm", dgm), k.Fields), 1);
        k.SetInputPath(folder.write(inputName, input));
        k.SetOutputPath(output);
    }
    std::string out() const { return TempFolder::read(output); }
    std::string log() const {
        // A run without errors must still leave a log, an empty one. The check for existence keeps
        // a missing log from passing as an empty one.
        EXPECT_TRUE(fs::exists(folder / "output.err"));
        return TempFolder::read(folder / "output.err");
    }
};

// Layout: a/n column 1 length 5; n column 2 length 4 with 2 decimals.
const std::string kNameBetrag = "1;0;5\n2;1;4;2\n";

// Traces each row from the input bytes to the output bytes. With kNameBetrag, "Maier;1,5" gives
// "MAIER" in 5 places, then 1,5 with 2 decimals as 150, zero-filled to 4 places: "MAIER0150" and a
// CR LF, whichever line end the input has.
TEST(CSatzKonverterFiles, ConvertsRecordsAndReports) {
    struct Case {
        const char* name;
        std::string dgm;
        std::string input;
        // Number of records to convert; 0 converts all of them.
        int limit;
        // On a run without rejects, 0 shows nothing, 1 asks whether to show the written records
        // and 2 shows the counts. Rejected records bring up their own question in place of these.
        int messageMode;
        std::vector<int> answers;
        // Without rejects the result is 1, or in mode 1 the answer itself: 6 for Yes, 7 for No.
        // With rejects, No gives 1 and Yes gives 0. A question with no queued answer counts as No.
        int result;
        std::string output;
        // One line for each rejected record: record number, field number, value and error text.
        // The field number is not simply the position of the description: where column 5 is
        // missing, the number error of the third description is logged under 2.
        std::string log;
        std::vector<std::string> messages;
    };
    // Two rows that look alike differ: an empty input line is still a record and gives three
    // blanks, while a record whose text has length 0 writes nothing at all, not even a line end,
    // and is counted as written.
    const Case cases[] = {
        {"limit 1 converts the first line only", kNameBetrag, "Maier;1,5\r\nHuber;2\n", 1, 0, {}, 1,
         "MAIER0150\r\n", "", {}},
        {"all lines, counts with OK", kNameBetrag, "Maier;1,5\r\nHuber;2\n", 0, 2, {}, 1,
         "MAIER0150\r\nHUBER0200\r\n", "", {gelesen(2, 2)}},
        {"written records question answered Yes", kNameBetrag, "Maier;1,5\n", 0, 1, {kYes}, 6, "MAIER0150\r\n", "",
         {geschrieben(1, 1)}},
        {"empty input with message 2", kNameBetrag, "", 0, 2, {}, 1, "", "", {gelesen(0, 0)}},
        {"empty input with message 9 answered No", kNameBetrag, "", 0, 1, {}, 7, "", "", {geschrieben(0, 0)}},
        {"an empty line is a record", "1;0;3\n", "a\n\nb\n", 0, 2, {}, 1, "A  \r\n   \r\nB  \r\n", "",
         {gelesen(3, 3)}},
        {"zero-length texts count as written", "1;0;0\n", "x\ny\n", 0, 2, {}, 1, "", "", {gelesen(2, 2)}},
        {"too few columns", kNameBetrag, "Maier;1,5\nHuber\n", 0, 2, {}, 1, "MAIER0150\r\n",
         "2;1;;" + kTrennzeichen + "\r\n", {fehlerhaft(2, 1)}},
        {"column 5 missing, later fields still run", "1;0;2\n5;0;2\n2;0;2\n", "ab;cd;ef;gh\n", 0, 2, {}, 1, "",
         "1;2;;" + kTrennzeichen + "\r\n", {fehlerhaft(1, 0)}},
        {"column 5 missing, a later number error logged instead", "1;0;2\n5;0;2\n2;1;2\n", "ab;1,5;ef;gh\n", 0, 2,
         {}, 1, "", "1;2;1,5;" + kNachkomma + "\r\n", {fehlerhaft(1, 0)}},
        {"empty description line rejects the record", "\n", "a\n", 0, 0, {}, 1, "", "1;0;;" + kTrennzeichen + "\r\n",
         {fehlerhaft(1, 0)}},
        {"rejected records answered Yes", kNameBetrag, "Maier;1,5\nHuber;x \n", 0, 2, {kYes}, 0, "MAIER0150\r\n",
         "2;2;x ;" + kAlphanumerisch + "\r\n", {fehlerhaft(2, 1)}},
    };
    for (const Case& c : cases) {
        Conversion run(c.dgm, c.input, fileNameOf(c.name));
        for (int answer : c.answers) run.ui.queueAnswer(answer);
        EXPECT_EQ(run.k.Convert(c.limit, 0, c.messageMode), c.result) << c.name;
        EXPECT_EQ(run.out(), c.output) << c.name;
        EXPECT_EQ(run.log(), c.log) << c.name;
        EXPECT_EQ(run.ui.texts(), c.messages) << c.name;
        for (const auto& shown : run.ui.shown) {
            // The mask keeps only the icon bits of the style. The button bits differ between a
            // plain OK box and a question, so the whole style could not be compared with one
            // value.
            EXPECT_EQ(shown.title, "Quembra") << c.name;
            EXPECT_EQ(shown.style & 0xF0, ConverterMessageBox::IconInformation) << c.name;
        }
        // In this table 0 comes only from answering Yes to the question about rejected records,
        // and only then may the log be opened, exactly once.
        const bool logAsked = c.result == 0;
        EXPECT_EQ(run.ui.logsShown, logAsked ? std::vector<fs::path>{run.folder / "output.err"} : std::vector<fs::path>{})
            << c.name;
    }
}

// Descriptions 1 and 2 read the columns of "10,5;2,25" as numbers of length 6 with 2 decimals
// ("001050000225"); each row adds the descriptions under test.
TEST(CSatzKonverterFiles, ComputedFields) {
    struct Case {
        const char* name;
        std::string extra;
        std::string input;
        std::string output;
        std::string log;
    };
    // Both lines are the same, but the limit of 1 below stops after the first, so the expected
    // output holds one record.
    const std::string both = "10,5;2,25\n10,5;2,25\n";
    // The sum +1|-2 is 10,5 - 2,25 = 8,25, written as 000825. A sum starts from 0, so *1 stays 0.
    // The sum +3 takes the computed 21,00 of description 3, not its column. The string joins "1",
    // "10,5" and "2" to "110,52", using the column as read and not its formatted digits.
    const Case cases[] = {
        {"sum +1|-2", "0;4;6;2;0;0;0;0;+1|-2\n", both, "001050000225000825\r\n", ""},
        {"sum *1 starts from 0", "0;4;6;2;0;0;0;0;*1\n", both, "001050000225000000\r\n", ""},
        {"sum skips empty items and odd operators", "0;4;6;2;0;0;0;0;|+1||x2|\n", both, "001050000225001050\r\n", ""},
        {"sum over a computed field", "1;1;6;2;3;2;0;2\n0;4;6;2;0;0;0;0;+3\n", both,
         "001050000225002100002100\r\n", ""},
        {"string INC|1|SIZE", "0;5;6;0;0;0;0;0;inc|1|Size\n", both, "001050000225110,52\r\n", ""},
        {"kind 9 with an operation is never computed", "1;9;6;2;3;2\n", both, "001050000225001050\r\n", ""},
        {"sum naming description 7", "0;4;6;2;0;0;0;0;+1|+7\n", both, "", "1;3;+7;" + kKeinFeld + "\r\n"},
        {"string naming description 7", "0;5;6;0;0;0;0;0;1|7\n", both, "", "1;3;7;" + kKeinFeld + "\r\n"},
        {"num item that is no number", "0;6;6;0;0;0;0;0;INC|x\n", both, "", "1;3;x;" + kKeinFeld + "\r\n"},
        {"sum dividing by 0", "0;4;6;2;0;0;0;0;+1|/2\n", "10,5;0\n", "", "1;3;/2;" + kDivision + "\r\n"},
        {"computed field dividing by 0", "1;1;6;2;4;0\n", both, "", "1;3;10,5;" + kDivision + "\r\n"},
    };
    for (const Case& c : cases) {
        Conversion run("1;1;6;2\n2;1;6;2\n" + c.extra, c.input, fileNameOf(c.name));
        // Rows with an error also end with 1: the question about the rejected record finds no
        // queued answer and is taken as No.
        EXPECT_EQ(run.k.Convert(1, 0, 0), 1) << c.name;
        EXPECT_EQ(run.out(), c.output) << c.name;
        EXPECT_EQ(run.log(), c.log) << c.name;
    }
}

TEST(CSatzKonverterFiles, SecondPassAppendsAndCountsOn) {
    // Both passes must use the same converter, because the record count lives on in it. The first
    // pass writes the fixed text HEAD and counts one record.
    Conversion run("0;2;4;0;0;0;0;0;HEAD\n", "a\nb\n");
    ASSERT_EQ(run.k.Convert(1, 0, 0), 1);
    // Planted so that the empty log expected below proves that an appending pass starts the log
    // afresh, while it keeps the output.
    run.folder.write("output.err", "left from the first pass\r\n");

    ASSERT_EQ(LoadFeldbeschreibungen(run.folder.write("second.dgm", "1;0;1\n0;5;2;0;0;0;0;0;INC\n"), run.k.Fields), 1);
    EXPECT_EQ(run.k.Convert(0, 1, 2), 1);
    // The second pass reads the input from its first line again, but INC goes on from the header
    // record, giving 2 and 3. The message counts all three records.
    EXPECT_EQ(run.out(), "HEAD\r\nA2 \r\nB3 \r\n");
    EXPECT_EQ(run.log(), "");
    EXPECT_EQ(run.ui.texts(), std::vector<std::string>{gelesen(3, 3)});
}

// A disk that fills up during the writing leaves the output as it was, for a new output and for
// an appended one; the log is written first, so a log cut short leaves the output untouched too.
TEST(CSatzKonverterFiles, WritesCutShortLeaveTheOutputAsItWas) {
    struct Case {
        const char* name;
        // A converted line takes 11 bytes. Three make 33, and one added to the 12 bytes of the old
        // output makes 23, so both exceed the limit of 16 set below.
        std::string input;
        int append;
        const char* named;  // the file the error box names
        std::string logAfter;
    };
    const std::string oldOutput = "OLD OUTPUT\r\n";
    const std::string oldLog = "old log\r\n";
    const Case cases[] = {
        {"new output", "Maier;1\nHuber;2\nGruber;3\n", 0, "output.asc", ""},
        {"appended output", "Maier;1\n", 1, "output.asc", ""},
        {"log", "Maier;x\n", 0, "output.err", oldLog},
    };
    for (const Case& c : cases) {
        Conversion run(kNameBetrag, c.input);
        run.folder.write("output.asc", oldOutput);
        run.folder.write("output.err", oldLog);
        // Taken after the old files are planted, so a temporary file left behind by the failed
        // writing would show up as an extra entry.
        const std::vector<std::string> before = run.folder.entries();
        {
            // The limit ends with this block, before the results are read and the next row writes
            // its files.
            const FileSizeLimit limit(16);
            EXPECT_EQ(run.k.Convert(0, c.append, 2), 0) << c.name;
        }
        EXPECT_EQ(run.out(), oldOutput) << c.name;
        // When only the output fails, the old log is already replaced by an empty one, since the
        // log is written before it.
        EXPECT_EQ(run.log(), c.logAfter) << c.name;
        EXPECT_EQ(run.folder.entries(), before) << c.name;
        ASSERT_EQ(run.ui.shown.size(), 1u) << c.name;
        EXPECT_TRUE(run.ui.shown[0].text.starts_with("Datei: " + (run.folder / c.named).string() +
                                                     "\nkonnte nicht geschrieben werden!\n"))
            << c.name << ": " << run.ui.shown[0].text;
        EXPECT_EQ(run.ui.shown[0].style, ConverterMessageBox::Ok | ConverterMessageBox::IconError) << c.name;
    }
}

// A pass that does not append starts over: the second message counts one record and not two, the
// output is written anew, and the reject of the first pass no longer brings up its question.
TEST(CSatzKonverterFiles, CleanConversionAfterAFaultyOneEndsWithoutMessage5) {
    Conversion run(kNameBetrag, "Maier;x\n");
    EXPECT_EQ(run.k.Convert(0, 0, 2), 1);
    run.k.SetInputPath(run.folder.write("clean.txt", "Maier;1\n"));
    EXPECT_EQ(run.k.Convert(0, 0, 2), 1);
    EXPECT_EQ(run.ui.texts(), (std::vector<std::string>{fehlerhaft(1, 0), gelesen(1, 1)}));
    EXPECT_EQ(run.out(), "MAIER0100\r\n");
}

// Every width a description may give is written exactly, fixed or variable; a wider field in
// descriptions handed over in memory is refused before any file is touched.
TEST(CSatzKonverterFiles, WideFieldsAreWrittenWholeAndTooWideOnesRefused) {
    const int widest = CSatzKonverter::MaxFeldLaenge;
    struct Case {
        const char* name;
        int width;
        int variable;
        int result;
        std::string output;  // empty: no file
    };
    const Case cases[] = {
        {"12,000 fixed", 12000, 0, 1, "a" + std::string(11999, ' ') + "\r\n"},
        {"the widest, fixed", widest, 0, 1, "a" + std::string(widest - 1, ' ') + "\r\n"},
        {"12,000 variable", 12000, 1, 1, "a;\r\n"},
        {"one more than the widest", widest + 1, 0, 0, ""},
        {"2,147,483,647", 2147483647, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty description file only satisfies the constructor. The field is then set by
        // hand, so its width reaches Convert without passing through the loader.
        Conversion run("", "a\n");
        run.k.Fields.resize(1);
        run.k.Fields[0].FeldNr = 1;
        run.k.Fields[0].Laenge = c.width;
        run.k.VariableLength = c.variable;
        run.k.OutputSeparator = ';';
        run.k.UpperCase = 0;
        EXPECT_EQ(run.k.Convert(0, 0, 0), c.result);
        // A result of 0 has to come from a check of the widths made before any file is opened. It
        // applies to variable length as well, although the text "a;" would be short.
        if (c.result == 1) {
            // Compared whole but not printed: a megabyte of blanks helps nobody.
            const std::string out = run.out();
            EXPECT_EQ(out.size(), c.output.size());
            EXPECT_TRUE(out == c.output);
            EXPECT_TRUE(run.ui.shown.empty());
        } else {
            EXPECT_FALSE(fs::exists(run.output));
            EXPECT_FALSE(fs::exists(run.folder / "output.err"));
            ASSERT_EQ(run.ui.shown.size(), 1u);
            // The limit stands here as a literal, so this text has to follow when MaxFeldLaenge
            // changes.
            EXPECT_EQ(run.ui.shown[0].text, "Feldbeschreibung Zeile 1:\nDie Feldlänge " + std::to_string(c.width) +
                                                " ist größer als 1048576 Zeichen!");
            EXPECT_EQ(run.ui.shown[0].style, ConverterMessageBox::Ok | ConverterMessageBox::IconError);
        }
    }
}

TEST(CSatzKonverterFiles, RefusesFilesItCannotOpenOrThatAreTheSame) {
    struct Case {
        const char* name;
        const char* input;   // written with "a;1\n" unless missing
        const char* output;
        int append;
        const char* named;   // the path message 1 names
        std::vector<const char*> notCreated;
    };
    // The log path comes from the output path, with .err as its extension. Output data.asc
    // therefore has the log data.err, which is the input in the third row, and an output named
    // out.err is its own log in the fourth.
    const Case cases[] = {
        {"output is the input", "in.txt", "in.txt", 0, "in.txt", {"in.err"}},
        {"output links to the input", "in.txt", "link.asc", 0, "link.asc", {"link.err"}},
        {"input is the log", "data.err", "data.asc", 0, "data.err", {"data.asc"}},
        {"output is the log", "in.txt", "out.err", 0, "out.err", {"out.err"}},
        {"input missing", nullptr, "out.asc", 0, "missing.txt", {"out.asc", "out.err"}},
        {"append to a missing output", "in.txt", "out.asc", 1, "out.asc", {"out.asc", "out.err"}},
    };
    const std::string content = "a;1\n";
    for (const Case& c : cases) {
        TempFolder folder;
        ScriptedConverterUi ui;
        CSatzKonverter k(ui, ui);
        ASSERT_EQ(LoadFeldbeschreibungen(folder.write("f.dgm", kNameBetrag), k.Fields), 1);
        const fs::path input = c.input ? folder.write(c.input, content) : folder / "missing.txt";
        // Made for every row, though only the second uses it. The link has a different path from
        // the input, so comparing path texts would miss that both are one file. With the input
        // missing it points nowhere, which creating a link allows.
        fs::create_symlink(input, folder / "link.asc");
        k.SetInputPath(input);
        k.SetOutputPath(folder / c.output);

        EXPECT_EQ(k.Convert(0, c.append, 2), 0) << c.name;
        ASSERT_EQ(ui.shown.size(), 1u) << c.name;
        EXPECT_EQ(ui.shown[0].text, nichtGeoeffnet(folder / c.named)) << c.name;
        EXPECT_EQ(ui.shown[0].title, "Quembra") << c.name;
        EXPECT_EQ(ui.shown[0].style, ConverterMessageBox::Ok | ConverterMessageBox::IconError) << c.name;
        // Opening the output for writing would empty the input when both are the same file, so the
        // content must have survived the refusal.
        if (c.input) {
            EXPECT_EQ(TempFolder::read(input), content) << c.name;
        }
        for (const char* name : c.notCreated) EXPECT_FALSE(fs::exists(folder / name)) << c.name << ": " << name;
    }
}

}  // namespace
}  // namespace quembra
