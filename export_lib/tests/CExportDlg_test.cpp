#include "export_lib/CExportDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export_lib/CFehlerprotokollDlg.h"
#include "export_lib/LoadFeldbeschreibungen.h"
#include "export_lib/ReportListGrid.h"
#include "export_lib/tests/DialogDriver.h"
#include "export_lib/tests/TempFolder.h"
#include "platform/grid/CellType.h"
#include "platform/grid/FileChooser.h"
#include "platform/ui/MessageBox.h"

namespace quembra {
namespace {

namespace fs = std::filesystem;
using platform::grid::HorizontalAlignment;
using platform::ui::IDNO;
using platform::ui::IDYES;
using testing::child;
using testing::click;
using testing::TempFolder;
using testing::typeInto;
using Texts = std::vector<std::string>;

// Name: text of 10 from column 1; Betrag: number of 6 with 2 decimals from column 2.
const std::string kNameBetrag = "1;0;10;0;0;0;0;0;;Name;\r\n2;1;6;2;0;0;0;0;;Betrag;\r\n";

std::string geschrieben(int read, int written) {
    return std::to_string(read) + " Datensätze verarbeitet\n" + std::to_string(written) +
           " Datensätze geschrieben\n\nGeschriebene Datensätze anzeigen?";
}

// An export dialog shown offscreen on descriptions loaded from a file, with scripted message
// boxes and file dialogs.
class ExportDlgTest : public ::testing::Test {
protected:
    ExportDlgTest() {
        EXPECT_EQ(LoadFeldbeschreibungen(folder.write("felder.dgm", kNameBetrag), dialog.Konverter().Fields), 1);
        dialog.OnInitDialog();
        dialog.show();
        QCoreApplication::processEvents();
    }

    void chooseInput(const fs::path& file) {
        chooser.queueAnswer(file.string());
        click(dialog, "inputButton");
    }
    void setOutput(const fs::path& file) { typeInto(dialog, "outputEdit", QString::fromStdString(file.string())); }
    void check(const char* name) {
        auto& button = child<QAbstractButton>(dialog, name);
        if (!button.isChecked()) click(dialog, name);
    }
    bool enabled(const char* name) { return child<QWidget>(dialog, name).isEnabled(); }
    bool checked(const char* name) { return child<QAbstractButton>(dialog, name).isChecked(); }
    ReportListGrid& list(const char* name) { return child<ReportListGrid>(dialog, name); }

    static Texts captions(ReportListGrid& grid) {
        Texts texts;
        for (int c = 1; c <= grid.columnCount(); ++c) texts.push_back(grid.value(c, 0));
        return texts;
    }
    static std::vector<Texts> rows(ReportListGrid& grid) {
        std::vector<Texts> result;
        for (int r = 1; r <= grid.rowCount(); ++r) {
            Texts texts;
            for (int c = 1; c <= grid.columnCount(); ++c) texts.push_back(grid.value(c, r));
            result.push_back(texts);
        }
        return result;
    }

    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    platform::grid::ScriptedFileChooser chooser;
    CExportDlg dialog;
};

TEST_F(ExportDlgTest, OpensOnSemicolonsAndPointWithoutOptions) {
    EXPECT_EQ(dialog.windowTitle(), "Export");
    for (const char* on : {"inputSemicolon", "inputPoint", "outputSemicolon", "outputNone"}) EXPECT_TRUE(checked(on)) << on;
    for (const char* off : {"inputTab", "inputComma", "outputTab", "outputComma", "outputPoint", "variableLengthBox",
                            "umlauteBox", "upperCaseBox"}) {
        EXPECT_FALSE(checked(off)) << off;
    }
    EXPECT_FALSE(enabled("outputSeparatorGroup"));
    EXPECT_FALSE(enabled("outputTab"));
    click(dialog, "variableLengthBox");
    EXPECT_TRUE(enabled("outputSeparatorGroup"));
    EXPECT_TRUE(enabled("outputTab"));
    click(dialog, "variableLengthBox");
    EXPECT_FALSE(enabled("outputSeparatorGroup"));
}

TEST_F(ExportDlgTest, AnsichtNeedsAnInputAndExportBothPaths) {
    struct Case {
        const char* name;
        bool input;
        bool output;
        bool ansicht;
        bool exportButton;
    };
    const Case cases[] = {
        {"neither", false, false, false, false},
        {"input only", true, false, true, false},
        {"output only", false, true, false, false},
        {"both", true, true, true, true},
    };
    const fs::path input = folder.write("ein.imp", "a;1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        child<QLineEdit>(dialog, "inputEdit").clear();
        if (c.input) chooseInput(input);
        typeInto(dialog, "outputEdit", c.output ? "aus.qmb" : "");
        EXPECT_EQ(enabled("ansichtButton"), c.ansicht);
        EXPECT_EQ(enabled("exportButton"), c.exportButton);
    }
}

TEST_F(ExportDlgTest, TheFileButtonsAskForImportAndExportFiles) {
    chooseInput(folder / "ein.imp");
    chooser.queueAnswer((folder / "aus.qmb").string());
    click(dialog, "outputButton");
    chooser.queueAnswer("");  // cancelled: the path stays
    click(dialog, "outputButton");
    ASSERT_EQ(chooser.requests().size(), 3u);
    using Mode = platform::grid::FileRequest::Mode;
    EXPECT_EQ(chooser.requests()[0].mode, Mode::Open);
    EXPECT_EQ(chooser.requests()[0].filter, "Qmb Importdateien (.imp;.dat) (*.imp *.dat);;Alle Dateien (*.*)");
    EXPECT_EQ(chooser.requests()[1].mode, Mode::Save);
    EXPECT_EQ(chooser.requests()[1].filter, "Qmb Exportdateien (.qmb;.asc) (*.qmb *.asc)");
    for (const auto& request : chooser.requests()) EXPECT_EQ(request.defaultSuffix, "qmb");
    EXPECT_EQ(child<QLineEdit>(dialog, "inputEdit").text().toStdString(), (folder / "ein.imp").string());
    EXPECT_EQ(child<QLineEdit>(dialog, "outputEdit").text().toStdString(), (folder / "aus.qmb").string());
    EXPECT_TRUE(enabled("exportButton"));
}

TEST_F(ExportDlgTest, AnsichtListsTheInputByTheColumnsOfItsFirstLine) {
    struct Case {
        const char* name;
        std::string input;
        bool tab;
        Texts captions;
        std::vector<Texts> rows;
    };
    const Case cases[] = {
        {"a later line with more pieces shows its first ones", "a;b;c\n1;2;3;4;5\r\n", false,
         {"Feld - 1", "Feld - 2", "Feld - 3"}, {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"a shorter line leaves cells empty", "a;b;c\nx\n\n", false, {"Feld - 1", "Feld - 2", "Feld - 3"},
         {{"a", "b", "c"}, {"x", "", ""}, {"", "", ""}}},
        {"Tabulator splits at tabs only", "a;b\tc\n", true, {"Feld - 1", "Feld - 2"}, {{"a;b", "c"}}},
        {"Windows-1252 texts", "M\xFCller;\x80\n", false, {"Feld - 1", "Feld - 2"}, {{"Müller", "€"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseInput(folder.write("ein.imp", c.input));
        click(dialog, c.tab ? "inputTab" : "inputSemicolon");
        click(dialog, "ansichtButton");
        ReportListGrid& grid = list("inputList");
        EXPECT_EQ(captions(grid), c.captions);
        EXPECT_EQ(rows(grid), c.rows);
        for (int column = 1; column <= grid.columnCount(); ++column) EXPECT_EQ(grid.columnWidth(column), 80);
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ExportDlgTest, AnsichtOnAnEmptyOrMissingFileSaysSo) {
    chooseInput(folder.write("ein.imp", "a;b\n"));
    click(dialog, "ansichtButton");
    ASSERT_EQ(list("inputList").columnCount(), 2);

    chooseInput(folder.write("leer.imp", ""));
    click(dialog, "ansichtButton");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Keine Datensätze in der ausgewählten Datei vorhanden!");
    EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
    EXPECT_EQ(messages.shown()[0].caption, "Quembra");
    EXPECT_EQ(list("inputList").columnCount(), 0);
    EXPECT_EQ(list("inputList").rowCount(), 0);

    child<QLineEdit>(dialog, "inputEdit").setText(QString::fromStdString((folder / "fehlt.imp").string()));
    click(dialog, "ansichtButton");
    EXPECT_EQ(messages.shown().back().text, "Datei: " + (folder / "fehlt.imp").string() + "\nkonnte nicht geöffnet werden!");
}

TEST_F(ExportDlgTest, ExportAnsweredYesListsTheWrittenRecordsFieldByField) {
    struct Case {
        const char* name;
        const char* outputDecimal;
        bool variable;
        std::string output;
        std::vector<Texts> rows;
    };
    const Case cases[] = {
        {"fixed length with a decimal point: 10 and 7 characters", "outputPoint", false,
         "M\xFCller    0012.50\r\nHuber     0003.00\r\n", {{"Müller    ", "0012.50"}, {"Huber     ", "0003.00"}}},
        {"fixed length without a decimal character: 10 and 6", "outputNone", false,
         "M\xFCller    001250\r\nHuber     000300\r\n", {{"Müller    ", "001250"}, {"Huber     ", "000300"}}},
        {"variable field length: split at the separator", "outputComma", true,
         "M\xFCller;12,50;\r\nHuber;3,00;\r\n", {{"Müller", "12,50"}, {"Huber", "3,00"}}},
    };
    const fs::path output = folder / "aus.qmb";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        chooseInput(folder.write("ein.imp", "M\xFCller;12,5\nHuber;3\n"));
        setOutput(output);
        click(dialog, "inputComma");
        click(dialog, c.outputDecimal);
        if (checked("variableLengthBox") != c.variable) click(dialog, "variableLengthBox");
        messages.queueAnswer(IDYES);
        click(dialog, "exportButton");
        EXPECT_EQ(messages.texts(), Texts{geschrieben(2, 2)});
        EXPECT_EQ(TempFolder::read(output), c.output);
        ReportListGrid& grid = list("outputList");
        EXPECT_EQ(captions(grid), (Texts{"Name", "Betrag"}));
        EXPECT_EQ(rows(grid), c.rows);
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.cellType(1, 1).alignment(), HorizontalAlignment::Left);
        EXPECT_EQ(grid.cellType(2, 1).alignment(), HorizontalAlignment::Right);
        EXPECT_EQ(grid.columnWidth(2), 80);
    }
}

TEST_F(ExportDlgTest, ExportAnsweredNoKeepsTheListAsItWas) {
    chooseInput(folder.write("ein.imp", "Huber;3\n"));
    setOutput(folder / "aus.qmb");
    messages.queueAnswer(IDYES);
    click(dialog, "exportButton");
    const std::vector<Texts> before = rows(list("outputList"));
    ASSERT_EQ(before.size(), 1u);

    chooseInput(folder.write("zwei.imp", "Maier;1\nMoser;2\n"));
    messages.queueAnswer(IDNO);
    click(dialog, "exportButton");
    EXPECT_EQ(messages.texts().back(), geschrieben(2, 2));
    EXPECT_EQ(rows(list("outputList")), before);
    EXPECT_EQ(TempFolder::read(folder / "aus.qmb"), "Maier     000100\r\nMoser     000200\r\n");
}

TEST_F(ExportDlgTest, RejectedRecordsAnsweredYesShowTheErrorLog) {
    chooseInput(folder.write("ein.imp", "Huber;3\nMaier;x\n"));
    setOutput(folder / "aus.qmb");
    messages.queueAnswer(IDYES);
    std::string title;
    int logRows = -1;
    testing::WhenDialogShown log(
        [](QDialog& d) { return qobject_cast<CFehlerprotokollDlg*>(&d) != nullptr; },
        [&](QDialog& d) {
            title = d.windowTitle().toStdString();
            logRows = child<ReportListGrid>(d, "logList").rowCount();
        });
    click(dialog, "exportButton");
    EXPECT_TRUE(log.ran());
    EXPECT_EQ(title, "Fehlerprotokoll: " + (folder / "aus.err").string());
    EXPECT_EQ(logRows, 1);
    EXPECT_EQ(TempFolder::read(folder / "aus.qmb"), "Huber     000300\r\n");
    EXPECT_EQ(list("outputList").columnCount(), 0);  // no Yes to message 9, nothing listed
}

TEST_F(ExportDlgTest, AnOutputThatIsTheInputIsRefused) {
    const fs::path input = folder.write("ein.imp", "Huber;3\n");
    chooseInput(input);
    setOutput(input);
    click(dialog, "exportButton");
    EXPECT_EQ(messages.texts(), Texts{"Datei: " + input.string() + "\nkonnte nicht geöffnet werden!"});
    EXPECT_EQ(TempFolder::read(input), "Huber;3\n");
}

}  // namespace
}  // namespace quembra
