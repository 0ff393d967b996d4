#include "export_lib/Quembra.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "export_lib/tests/DialogDriver.h"
#include "export_lib/tests/TempFolder.h"
#include "platform/ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::IDNO;
using platform::ui::IDYES;
using platform::ui::MB_ICONINFORMATION;
using platform::ui::MB_ICONSTOP;
using platform::ui::MB_OK;
using platform::ui::MB_YESNO;
using quembra::CFeldbeschreibung;
using quembra::testing::click;
using quembra::testing::TempFolder;
using quembra::testing::WhenDialogShown;
using Texts = std::vector<std::string>;

// The library's message boxes, answered by this program's script.
int toScript(const char* text, const char* caption, unsigned style, void*) {
    return platform::ui::showMessage(text, style, caption);
}

std::string nichtGeoeffnet(const fs::path& path) { return "Datei: " + path.string() + "\nkonnte nicht geöffnet werden!"; }

// Name: text of 10 from column 1; Betrag: number of 6 with 2 decimals from column 2.
const std::string kNameBetrag = "1;0;10;0;0;0;0;0;;Name;\r\n2;1;6;2;0;0;0;0;;Betrag;\r\n";

class QuembraTest : public ::testing::Test {
protected:
    QuembraTest() { QmbSetMessageHandler(&toScript, nullptr); }
    ~QuembraTest() override { QmbSetMessageHandler(nullptr, nullptr); }

    TempFolder folder;
    platform::ui::ScriptedMessages messages;
};

TEST_F(QuembraTest, TheLibraryExportsItsInterfaceAndHidesTheRest) {
    const char* binDir = std::getenv("TARV_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    void* library = dlopen((fs::path(binDir) / "libquembra.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"QmbFileConvert", "QmbL16", "QmbFileExportfromFile", "QmbFileExportfromStruct",
                             "QmbFeldbeschreibungDlg", "QmbSetMessageHandler"}) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    for (const char* hidden : {"_ZN7quembra14CSatzKonverter7ConvertEiii", "_ZN7quembra10CExportDlg12OnInitDialogEv",
                               "_ZN8platform2ui19setMessagePresenterEPNS0_16MessagePresenterE"}) {
        EXPECT_EQ(dlsym(library, hidden), nullptr) << hidden;
    }
    dlclose(library);
}

TEST_F(QuembraTest, QmbFileConvertNamesTheFileItCouldNotOpen) {
    struct Case {
        const char* name;
        bool descriptions;
        bool input;
        int result;
        const char* named;
    };
    const Case cases[] = {
        {"missing description file", false, true, 0, "felder.dgm"},
        {"missing input file", true, false, 1, "ein.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder files;
        if (c.descriptions) files.write("felder.dgm", kNameBetrag);
        if (c.input) files.write("ein.txt", "Huber;3\n");
        messages.clear();
        EXPECT_EQ(QmbFileConvert((files / "felder.dgm").c_str(), (files / "ein.txt").c_str(),
                                 (files / "aus.asc").c_str(), ';', ','),
                  c.result);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, nichtGeoeffnet(files / c.named));
        EXPECT_EQ(messages.shown()[0].caption, "Quembra");
        EXPECT_EQ(messages.shown()[0].style, MB_OK | MB_ICONSTOP);
        EXPECT_FALSE(fs::exists(files / "aus.asc"));
    }
}

TEST_F(QuembraTest, QmbFileConvertKeepsAcceptedRecordsAndLogsRejectedOnes) {
    const std::string message5 =
        "3 Datensätze verarbeitet\n2 Datensätze geschrieben\n\nFehlerhafte Datensätze anzeigen?\n"
        "Es werden keine Datensätze übertragen.  ";
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        TempFolder files;
        files.write("felder.dgm", kNameBetrag);
        files.write("ein.txt", "M\xFCller;3\nMaier;x\nMoser;1,5\n");
        messages.clear();
        messages.queueAnswer(answer);
        WhenDialogShown log(quembra::testing::titled(QString::fromStdString("Fehlerprotokoll: " + (files / "aus.err").string())),
                            [](QDialog&) {});
        EXPECT_EQ(QmbFileConvert((files / "felder.dgm").c_str(), (files / "ein.txt").c_str(),
                                 (files / "aus.asc").c_str(), ';', ','),
                  1);
        EXPECT_EQ(log.ran(), answer == IDYES);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, message5);
        EXPECT_EQ(messages.shown()[0].style, MB_YESNO | MB_ICONINFORMATION);
        // Umlauts are transliterated, texts keep their case.
        EXPECT_EQ(TempFolder::read(files / "aus.asc"), "Mueller   000300\r\nMoser     000150\r\n");
        EXPECT_EQ(TempFolder::read(files / "aus.err"),
                  "2;2;x;Die \xFC" "bergebene Zahl enth\xE4lt alphanumerische Zeichen!\r\n");
    }
}

TEST_F(QuembraTest, QmbFileConvertWritesWideFieldsWholeAndRefusesTooWideDescriptions) {
    struct Case {
        const char* name;
        const char* secondLine;
        int result;
        std::string output;  // empty: no file
        const char* message;
    };
    const Case cases[] = {
        {"width 12,000", "2;0;12000;0;0;0;0;0;;Text;", 1, "Huber     a" + std::string(11999, ' ') + "\r\n", nullptr},
        {"width 2,147,483,647", "2;0;2147483647;0;0;0;0;0;;Text;", 0, "",
         "Feldbeschreibung Zeile 2:\nDie Feldlänge 2147483647 ist größer als 1048576 Zeichen!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder files;
        files.write("felder.dgm", std::string("1;0;10;0;0;0;0;0;;Name;\r\n") + c.secondLine + "\r\n");
        files.write("ein.txt", "Huber;a\n");
        messages.clear();
        EXPECT_EQ(QmbFileConvert((files / "felder.dgm").c_str(), (files / "ein.txt").c_str(),
                                 (files / "aus.asc").c_str(), ';', ','),
                  c.result);
        if (c.message) {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].text, c.message);
            EXPECT_EQ(messages.shown()[0].style, MB_OK | MB_ICONSTOP);
            EXPECT_FALSE(fs::exists(files / "aus.asc"));
            EXPECT_FALSE(fs::exists(files / "aus.err"));
        } else {
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(TempFolder::read(files / "aus.asc"), c.output);
        }
    }
}

TEST_F(QuembraTest, FilesInAFolderNamedWithAnUmlautConvertLikeAnyOthers) {
    const fs::path umlaut = folder / "Lohnverrechnung Übersicht";
    fs::create_directory(umlaut);
    folder.write("Lohnverrechnung Übersicht/felder.dgm", kNameBetrag);
    folder.write("Lohnverrechnung Übersicht/ein.txt", "Huber;3\n");
    EXPECT_EQ(QmbFileConvert((umlaut / "felder.dgm").c_str(), (umlaut / "ein.txt").c_str(),
                             (umlaut / "aus.asc").c_str(), ';', ','),
              1);
    EXPECT_EQ(TempFolder::read(umlaut / "aus.asc"), "Huber     000300\r\n");
    EXPECT_TRUE(fs::exists(umlaut / "aus.err"));
    EXPECT_TRUE(messages.shown().empty());
}

// Layout 1: "A" and the name; layout 2: "B" and the value.
const std::string kLayout1 = "0;2;1;0;0;0;0;0;A;Satzart;\r\n1;0;5;0;0;0;0;0;;Name;\r\n";
const std::string kLayout2 = "0;2;1;0;0;0;0;0;B;Satzart;\r\n2;1;4;0;0;0;0;0;;Wert;\r\n";

TEST_F(QuembraTest, QmbL16WritesTheFirstLineByTheFirstLayoutThenEveryLineByTheSecond) {
    const fs::path one = folder.write("l1.dgm", kLayout1);
    const fs::path two = folder.write("l2.dgm", kLayout2);
    const fs::path input = folder.write("ein.txt", "x1;1\nx2;2\nx3;3\n");
    EXPECT_EQ(QmbL16(one.c_str(), two.c_str(), input.c_str(), (folder / "aus.asc").c_str(), ';', ','), 1);
    EXPECT_EQ(TempFolder::read(folder / "aus.asc"), "Ax1   \r\nB0001\r\nB0002\r\nB0003\r\n");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "4 Datensätze gelesen\n4 Datensätze geschrieben ");
    EXPECT_EQ(messages.shown()[0].style, MB_OK | MB_ICONINFORMATION);
}

TEST_F(QuembraTest, QmbL16StopsAtAFileItCannotRead) {
    struct Case {
        const char* name;
        const char* missing;
        int result;
        std::string output;  // empty: none written
    };
    const Case cases[] = {
        {"first layout missing", "l1.dgm", 0, ""},
        {"second layout missing: the first record stays", "l2.dgm", 0, "Ax1   \r\n"},
        {"input missing", "ein.txt", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder files;
        files.write("l1.dgm", kLayout1);
        files.write("l2.dgm", kLayout2);
        files.write("ein.txt", "x1;1\nx2;2\n");
        fs::remove(files / c.missing);
        messages.clear();
        EXPECT_EQ(QmbL16((files / "l1.dgm").c_str(), (files / "l2.dgm").c_str(), (files / "ein.txt").c_str(),
                         (files / "aus.asc").c_str(), ';', ','),
                  c.result);
        EXPECT_EQ(messages.texts(), Texts{nichtGeoeffnet(files / c.missing)});
        EXPECT_EQ(fs::exists(files / "aus.asc"), !c.output.empty());
        if (!c.output.empty()) {
            EXPECT_EQ(TempFolder::read(files / "aus.asc"), c.output);
        }
    }
}

// Fills the shown export dialog's paths and presses "Export".
void exportFrom(QDialog& dialog, const fs::path& input, const fs::path& output) {
    quembra::testing::child<QLineEdit>(dialog, "inputEdit").setText(QString::fromStdString(input.string()));
    quembra::testing::child<QLineEdit>(dialog, "outputEdit").setText(QString::fromStdString(output.string()));
    click(dialog, "exportButton");
}

CFeldbeschreibung field(int feldNr, int typ, int laenge, const char* konstante = "") {
    CFeldbeschreibung d;
    d.FeldNr = feldNr;
    d.Typ = typ;
    d.Laenge = laenge;
    d.SetKonstante(konstante);
    return d;
}

TEST_F(QuembraTest, QmbFileExportfromStructTakesTheRecordsBeforeTheFirstLaterMinusOne) {
    struct Case {
        const char* name;
        std::vector<CFeldbeschreibung> records;
        std::string output;
    };
    const Case cases[] = {
        {"the second record ends the list", {field(1, 0, 10), field(-1, 0, 0), field(2, 1, 6)}, "Huber     \r\n"},
        {"the first record counts even with -1", {field(-1, 2, 1, "X"), field(-1, 0, 0)}, "X\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder files;
        const fs::path input = files.write("ein.imp", "Huber;3\n");
        const std::vector<CFeldbeschreibung> before = c.records;
        messages.clear();
        messages.queueAnswer(IDNO);
        WhenDialogShown dialog(quembra::testing::titled("Export"),
                               [&](QDialog& d) { exportFrom(d, input, files / "aus.qmb"); });
        EXPECT_EQ(QmbFileExportfromStruct(c.records.data()), 0);
        EXPECT_TRUE(dialog.ran());
        EXPECT_EQ(messages.texts(), Texts{"1 Datensätze verarbeitet\n1 Datensätze geschrieben\n\nGeschriebene Datensätze anzeigen?"});
        EXPECT_EQ(TempFolder::read(files / "aus.qmb"), c.output);
        EXPECT_EQ(std::memcmp(before.data(), c.records.data(), before.size() * sizeof(CFeldbeschreibung)), 0);
    }
}

TEST_F(QuembraTest, QmbFileExportfromFileShowsTheDialogOnlyForAReadableFile) {
    const fs::path descriptions = folder.write("felder.dgm", kNameBetrag);
    const fs::path input = folder.write("ein.imp", "Huber;3\n");
    {
        WhenDialogShown dialog(quembra::testing::titled("Export"), [](QDialog&) {});
        EXPECT_EQ(QmbFileExportfromFile((folder / "fehlt.dgm").c_str()), 0);
        EXPECT_FALSE(dialog.ran());
        EXPECT_TRUE(messages.shown().empty());
    }
    WhenDialogShown dialog(quembra::testing::titled("Export"),
                           [&](QDialog& d) { exportFrom(d, input, folder / "aus.qmb"); });
    EXPECT_EQ(QmbFileExportfromFile(descriptions.c_str()), 1);
    EXPECT_TRUE(dialog.ran());
    EXPECT_EQ(TempFolder::read(folder / "aus.qmb"), "Huber     000300\r\n");
}

TEST_F(QuembraTest, QmbFeldbeschreibungDlgGivesZeroAfterTheUserEndsTheEditor) {
    WhenDialogShown editor(quembra::testing::titled("Export - Feldbeschreibung"),
                           [](QDialog& d) { click(d, "beendenButton"); });
    EXPECT_EQ(QmbFeldbeschreibungDlg(), 0);
    EXPECT_TRUE(editor.ran());
}

}  // namespace
