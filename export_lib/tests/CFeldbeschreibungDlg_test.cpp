#include "export_lib/CFeldbeschreibungDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export_lib/ReportListGrid.h"
#include "export_lib/tests/DialogDriver.h"
#include "export_lib/tests/TempFolder.h"
#include "platform/grid/FileChooser.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/ui/MessageBox.h"

namespace quembra {
namespace {

namespace fs = std::filesystem;
using testing::child;
using testing::click;
using testing::pick;
using testing::TempFolder;
using testing::typeInto;
using Texts = std::vector<std::string>;

enum Kind { AN, N, KAN, KN, SUM, STRING, NUM };

// The form as a user fills it: the kind first, then whatever of its inputs the entry names.
struct Entry {
    Kind kind = AN;
    const char* feldNr = nullptr;
    const char* laenge = nullptr;
    const char* dez = nullptr;
    int op = -1;
    const char* berWert = nullptr;
    int rund = -1;
    int places = -1;
    const char* konstante = nullptr;
    const char* beschreibung = nullptr;
};

// An editor shown offscreen, with scripted message boxes and file dialog.
class EditorTest : public ::testing::Test {
protected:
    EditorTest() { reopenDialog(); }

    void reopenDialog() {
        editor = std::make_unique<CFeldbeschreibungDlg>();
        editor->OnInitDialog();
        editor->show();
        QCoreApplication::processEvents();
    }
    CFeldbeschreibungDlg& dlg() { return *editor; }

    void open(const fs::path& file) {
        chooser.queueAnswer(file.string());
        click(dlg(), "oeffnenButton");
    }
    void openNew() { open(folder / "neu.dgm"); }
    void save() { click(dlg(), "speichernButton"); }

    void fill(const Entry& e) {
        pick(dlg(), "kindList", e.kind);
        if (e.feldNr) typeInto(dlg(), "feldNrEdit", e.feldNr);
        if (e.laenge) typeInto(dlg(), "laengeEdit", e.laenge);
        if (e.dez) typeInto(dlg(), "dezEdit", e.dez);
        if (e.op >= 0) pick(dlg(), "opList", e.op);
        if (e.berWert) typeInto(dlg(), "berWertEdit", e.berWert);
        if (e.rund >= 0) pick(dlg(), "rundList", e.rund);
        if (e.places >= 0) pick(dlg(), "stellenList", e.places);
        if (e.konstante) typeInto(dlg(), "konstanteEdit", QString::fromUtf8(e.konstante));
        if (e.beschreibung) typeInto(dlg(), "beschreibungEdit", QString::fromUtf8(e.beschreibung));
    }

    std::string text(const char* edit) { return child<QLineEdit>(dlg(), edit).text().toStdString(); }
    int index(const char* list) { return child<QComboBox>(dlg(), list).currentIndex(); }
    bool enabled(const char* name) { return child<QWidget>(dlg(), name).isEnabled(); }
    ReportListGrid& grid() { return child<ReportListGrid>(dlg(), "feldList"); }

    // A grid row's texts, from the running number to the caption.
    Texts row(int r) {
        Texts texts;
        for (int c = 1; c <= grid().columnCount(); ++c) texts.push_back(grid().value(c, r));
        return texts;
    }
    Texts column(int c) {
        Texts texts;
        for (int r = 1; r <= grid().rowCount(); ++r) texts.push_back(grid().value(c, r));
        return texts;
    }
    Texts captions() { return column(11); }
    void clickRow(int r) { testing::clickCell(grid(), 11, r); }

    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    platform::grid::ScriptedFileChooser chooser;
    std::unique_ptr<CFeldbeschreibungDlg> editor;
};

const std::string kEditorFile =
    "1;0;10;0;0;0.;0;0;;Name;\r\n"
    "2;1;6;2;3;1.5;1;2;;Betrag;\r\n"
    "0;4;8;2;0;0.;0;0;+2|-2;Summe;\r\n";

TEST_F(EditorTest, OpensOnAnEmptyGridOfElevenColumns) {
    EXPECT_EQ(dlg().windowTitle(), "Export - Feldbeschreibung");
    EXPECT_EQ(child<QComboBox>(dlg(), "kindList").currentText(), "a/n");
    EXPECT_EQ(child<QComboBox>(dlg(), "kindList").count(), 7);
    EXPECT_EQ(child<QComboBox>(dlg(), "stellenList").currentText(), "0");
    const std::vector<std::pair<std::string, int>> columns = {
        {"lfd Nr", 45}, {"Feldnr.", 45},  {"Typ", 45},  {"Länge", 45},   {"Dez.", 45},      {"Op", 40},
        {"Ber.Wert", 60}, {"Rund", 45}, {"Stellen", 45}, {"Konstante", 60}, {"Feldbeschreibung", 200}};
    ASSERT_EQ(grid().columnCount(), 11);
    for (int c = 1; c <= 11; ++c) {
        EXPECT_EQ(grid().value(c, 0), columns[c - 1].first);
        EXPECT_EQ(grid().columnWidth(c), columns[c - 1].second);
    }
    EXPECT_EQ(grid().rowCount(), 0);
}

TEST_F(EditorTest, OeffnenAsksForDgmFilesAndTakesTheNameOfANewOne) {
    openNew();
    ASSERT_EQ(chooser.requests().size(), 1u);
    EXPECT_EQ(chooser.requests()[0].mode, platform::grid::FileRequest::Mode::Open);
    EXPECT_EQ(chooser.requests()[0].filter, "Qmb Dateien (*.dgm);;Alle Dateien (*.*)");
    EXPECT_EQ(chooser.requests()[0].defaultSuffix, "dgm");
    EXPECT_EQ(text("pathEdit"), (folder / "neu.dgm").string());
    EXPECT_EQ(grid().rowCount(), 0);

    fill({.kind = AN, .feldNr = "1", .laenge = "10", .beschreibung = "Name"});
    click(dlg(), "hinzufuegenButton");
    save();
    EXPECT_EQ(TempFolder::read(folder / "neu.dgm"), "1;0;10;0;0;0.;0;0;;Name;\r\n");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(EditorTest, RowButtonsStayDisabledUntilTheEntryIsComplete) {
    struct Case {
        const char* name;
        bool path;
        Entry entry;
        bool valid;
    };
    const Case cases[] = {
        {"no path: nothing can be added", false, {.kind = KN, .laenge = "5"}, false},
        {"k n needs only a path and a length", true, {.kind = KN, .laenge = "5"}, true},
        {"k n without a length", true, {.kind = KN}, false},
        {"a/n without a field number", true, {.kind = AN, .laenge = "10"}, false},
        {"a/n with field number and length", true, {.kind = AN, .feldNr = "1", .laenge = "10"}, true},
        {"n with 2 decimals and places 2", true,
         {.kind = N, .feldNr = "2", .laenge = "6", .dez = "2", .places = 2}, true},
        {"places 2 with 1 decimal", true, {.kind = N, .feldNr = "2", .laenge = "6", .dez = "1", .places = 2}, false},
        {"decimals greater than the length", true, {.kind = KN, .laenge = "2", .dez = "3"}, false},
        {"sum with places within its decimals", true, {.kind = SUM, .laenge = "8", .dez = "2", .places = 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopenDialog();
        if (c.path) openNew();
        for (const char* input : {"kindList", "laengeEdit", "beschreibungEdit", "feldNrEdit"}) {
            EXPECT_EQ(enabled(input), c.path) << input;
        }
        fill(c.entry);
        EXPECT_EQ(enabled("hinzufuegenButton"), c.valid);
        EXPECT_FALSE(enabled("einfuegenButton"));
        EXPECT_FALSE(enabled("aendernButton"));

        click(dlg(), "hinzufuegenButton");
        ASSERT_EQ(grid().rowCount(), c.valid ? 1 : 0);
        // The new row is selected and shown, so the entry is the same and as complete.
        EXPECT_EQ(enabled("einfuegenButton"), c.valid);
        EXPECT_EQ(enabled("aendernButton"), c.valid);
    }
}

TEST_F(EditorTest, ChoosingAKindResetsWhatThatKindDoesNotUse) {
    struct Case {
        const char* name;
        Kind kind;
        Texts texts;  // Konstante, Dez, FeldNr, BerWert
        std::vector<int> lists;  // operation, rounding, places
        std::vector<bool> inputs;  // FeldNr, Dez, Konstante, operation, operand, rounding, places
    };
    const Case cases[] = {
        {"a/n", AN, {"", "0", "3", "0"}, {0, 0, 0}, {true, false, false, false, false, false, false}},
        {"k a/n", KAN, {"", "0", "0", "0"}, {0, 0, 0}, {false, false, true, false, false, false, false}},
        {"k n", KN, {"0", "2", "0", "0"}, {0, 0, 0}, {false, true, true, false, false, false, false}},
        {"sum", SUM, {"", "2", "0", "0"}, {0, 1, 2}, {false, true, true, false, false, true, true}},
        {"num", NUM, {"", "0", "0", "0"}, {0, 0, 0}, {false, false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopenDialog();
        openNew();
        fill({.kind = N, .feldNr = "3", .laenge = "8", .dez = "2", .op = 3, .berWert = "1.5", .rund = 1, .places = 2});
        pick(dlg(), "kindList", c.kind);
        EXPECT_EQ((Texts{text("konstanteEdit"), text("dezEdit"), text("feldNrEdit"), text("berWertEdit")}), c.texts);
        EXPECT_EQ((std::vector<int>{index("opList"), index("rundList"), index("stellenList")}), c.lists);
        EXPECT_EQ((std::vector<bool>{enabled("feldNrEdit"), enabled("dezEdit"), enabled("konstanteEdit"),
                                     enabled("opList"), enabled("berWertEdit"), enabled("rundList"),
                                     enabled("stellenList")}),
                  c.inputs);
    }
}

TEST_F(EditorTest, RowsAreAddedInsertedChangedAndDeleted) {
    openNew();
    fill({.kind = AN, .feldNr = "1", .laenge = "10", .beschreibung = "Name"});
    click(dlg(), "hinzufuegenButton");
    fill({.kind = N, .feldNr = "2", .laenge = "6", .dez = "2", .op = 3, .berWert = "1.5", .rund = 1, .places = 2,
          .beschreibung = "Betrag"});
    click(dlg(), "hinzufuegenButton");
    EXPECT_EQ(row(1), (Texts{"1", "1", "a/n", "10", "0", "", "0.", "", "0", "", "Name"}));
    EXPECT_EQ(row(2), (Texts{"2", "2", "n", "6", "2", "*", "1.5", "kfm", "2", "", "Betrag"}));
    // The row added last is the current one, shown in the form.
    EXPECT_EQ(text("beschreibungEdit"), "Betrag");
    EXPECT_EQ(text("berWertEdit"), "1.5");
    EXPECT_EQ(index("opList"), 3);

    clickRow(1);
    EXPECT_EQ(text("beschreibungEdit"), "Name");
    EXPECT_EQ(text("feldNrEdit"), "1");
    EXPECT_FALSE(enabled("nachObenButton"));
    EXPECT_TRUE(enabled("nachUntenButton"));
    typeInto(dlg(), "beschreibungEdit", "Vorname");
    click(dlg(), "aendernButton");
    EXPECT_EQ(captions(), (Texts{"Vorname", "Betrag"}));

    typeInto(dlg(), "beschreibungEdit", QString::fromUtf8("Straße"));
    click(dlg(), "einfuegenButton");
    EXPECT_EQ(captions(), (Texts{"Straße", "Vorname", "Betrag"}));
    EXPECT_EQ(column(1), (Texts{"1", "2", "3"}));
    EXPECT_EQ(grid().selectedRow(), 1);

    clickRow(2);
    click(dlg(), "loeschenButton");
    EXPECT_EQ(captions(), (Texts{"Straße", "Betrag"}));
    EXPECT_EQ(column(1), (Texts{"1", "2"}));
    EXPECT_FALSE(enabled("loeschenButton"));
    EXPECT_EQ(text("beschreibungEdit"), "");
    EXPECT_EQ(text("feldNrEdit"), "0");

    save();
    EXPECT_EQ(TempFolder::read(folder / "neu.dgm"),
              "1;0;10;0;0;0.;0;0;;Stra\xDF" "e;\r\n2;1;6;2;3;1.5;1;2;;Betrag;\r\n");

    click(dlg(), "alleLoeschenButton");
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_FALSE(enabled("speichernButton"));
    EXPECT_FALSE(enabled("alleLoeschenButton"));
}

TEST_F(EditorTest, EnterInsertsBeforeTheCurrentRowAndKeepsTheDialogOpen) {
    open(folder.write("f.dgm", kEditorFile));
    clickRow(2);
    typeInto(dlg(), "beschreibungEdit", "Zuschlag");
    QTest::keyClick(&child<QLineEdit>(dlg(), "beschreibungEdit"), Qt::Key_Return);
    EXPECT_EQ(captions(), (Texts{"Name", "Zuschlag", "Betrag", "Summe"}));
    EXPECT_TRUE(dlg().isVisible());
}

TEST_F(EditorTest, MovingTheFirstRowDownAndBackUpRestoresTheFile) {
    const fs::path file = folder.write("f.dgm", kEditorFile);
    open(file);
    clickRow(1);
    click(dlg(), "nachUntenButton");
    EXPECT_EQ(captions(), (Texts{"Betrag", "Name", "Summe"}));
    EXPECT_EQ(column(1), (Texts{"1", "2", "3"}));
    EXPECT_EQ(grid().selectedRow(), 2);
    save();
    EXPECT_EQ(TempFolder::read(file),
              "2;1;6;2;3;1.5;1;2;;Betrag;\r\n1;0;10;0;0;0.;0;0;;Name;\r\n0;4;8;2;0;0.;0;0;+2|-2;Summe;\r\n");

    click(dlg(), "nachObenButton");
    EXPECT_FALSE(enabled("nachObenButton"));
    save();
    EXPECT_EQ(TempFolder::read(file), kEditorFile);
}

TEST_F(EditorTest, AClickBelowTheRowsLeavesNoCurrentRowAndAClearedForm) {
    open(folder.write("f.dgm", kEditorFile));
    clickRow(2);
    EXPECT_EQ(text("beschreibungEdit"), "Betrag");
    EXPECT_TRUE(enabled("loeschenButton"));
    const QRect last = grid().cellRect(11, 3);
    testing::clickGridAt(grid(), QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(grid().selectedRow(), 0);
    EXPECT_EQ(text("beschreibungEdit"), "");
    EXPECT_EQ(index("kindList"), AN);
    EXPECT_FALSE(enabled("loeschenButton"));
    EXPECT_FALSE(enabled("aendernButton"));
}

TEST_F(EditorTest, MovingThroughTheGridWithTheKeyboardShowsEachRow) {
    open(folder.write("f.dgm", kEditorFile));
    clickRow(1);
    auto* view = grid().findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(grid().selectedRow(), 2);
    EXPECT_EQ(text("beschreibungEdit"), "Betrag");
    EXPECT_TRUE(enabled("nachObenButton"));
    typeInto(dlg(), "beschreibungEdit", "Lohn");
    click(dlg(), "aendernButton");
    EXPECT_EQ(captions(), (Texts{"Name", "Lohn", "Summe"}));
}

TEST_F(EditorTest, FilesAreSavedAsTheEditorWritesThem) {
    struct Case {
        const char* name;
        std::string file;
        std::string saved;
    };
    const Case cases[] = {
        {"an editor-written file comes back unchanged", kEditorFile, kEditorFile},
        {"kind code 9 shows as a/n and is saved as 0", "1;9;5;0;0;0.;0;0;;X;\r\n", "1;0;5;0;0;0.;0;0;;X;\r\n"},
        {"a hand-written file comes back normalised", "01;1;06;2;+3;100;9;2;;Betrag\n7;2;3",
         "1;1;6;2;3;100.;0;2;;Betrag;\r\n7;2;3;0;0;0.;0;;;;\r\n"},
        {"Windows-1252 texts keep their bytes", "1;0;5;0;0;0.;0;0;\x80;M\xFCller;\r\n",
         "1;0;5;0;0;0.;0;0;\x80;M\xFCller;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.write("f.dgm", c.file);
        open(file);
        save();
        EXPECT_EQ(TempFolder::read(file), c.saved);
    }
    const fs::path file = folder.write("f.dgm", "1;9;5;0;0;0.;0;0;;X;\r\n");
    open(file);
    EXPECT_EQ(row(1)[2], "a/n");
}

// Inside the program LC_NUMERIC follows the user; the operand is still written with ".".
TEST_F(EditorTest, AnOperandPassesThroughTheFormUnderAGermanNumberLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_AT.UTF-8"), nullptr) << "LOCPATH must name the test locales";
    const fs::path file = folder.write("f.dgm", kEditorFile);
    open(file);
    clickRow(2);
    const std::string shown = text("berWertEdit");
    click(dlg(), "aendernButton");
    save();
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(shown, "1.5");
    EXPECT_EQ(TempFolder::read(file), kEditorFile);
}

TEST_F(EditorTest, AnOperandThatIsNoNumberIsRefusedWithTheFrameworksMessage) {
    openNew();
    fill({.kind = N, .feldNr = "2", .berWert = "1,5"});
    EXPECT_TRUE(messages.texts().empty());  // the operand edit itself does not check
    typeInto(dlg(), "laengeEdit", "6");
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().back().text, "Geben Sie eine Zahl ein.");
    EXPECT_EQ(messages.shown().back().caption, "Quembra");
    messages.clear();
    click(dlg(), "hinzufuegenButton");
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_EQ(messages.texts(), Texts{"Geben Sie eine Zahl ein."});

    typeInto(dlg(), "berWertEdit", "");  // an empty operand reads 0
    messages.clear();
    click(dlg(), "hinzufuegenButton");
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(row(1)[6], "0.");
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(EditorTest, ASaveThatCannotCreateTheFileSaysSoAndKeepsTheRows) {
    const fs::path folderAsFile = folder / "ordner.dgm";
    fs::create_directory(folderAsFile);
    open(folderAsFile);
    EXPECT_EQ(grid().rowCount(), 0);
    fill({.kind = KAN, .laenge = "3", .konstante = "ABC"});
    click(dlg(), "hinzufuegenButton");
    save();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Datei: " + folderAsFile.string() + "\nkonnte nicht geöffnet werden!");
    EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(row(1)[9], "ABC");
}

// The disk fills up half-way through the save: the description on disk stays as it was, byte for
// byte, the user is told, and the rows stay in the grid.
TEST_F(EditorTest, ASaveThatFailsPartWayLeavesTheOldFileWhole) {
    const fs::path file = folder.write("f.dgm", kEditorFile);
    open(file);
    for (int i = 0; i < 3; ++i) {
        fill({.kind = KAN, .laenge = "3", .konstante = "ABC"});
        click(dlg(), "hinzufuegenButton");
    }
    {
        const FileSizeLimit limit(30);
        save();
    }
    EXPECT_EQ(TempFolder::read(file), kEditorFile);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Datei: " + file.string() + "\nkonnte nicht geöffnet werden!");
    EXPECT_EQ(grid().rowCount(), 6);
}

}  // namespace
}  // namespace quembra
