#include "export_lib/CFehlerprotokollDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_lib/ReportListGrid.h"
#include "export_lib/tests/DialogDriver.h"
#include "export_lib/tests/TempFolder.h"
#include "platform/ui/MessageBox.h"

namespace quembra {
namespace {

using testing::child;
using testing::TempFolder;
using Texts = std::vector<std::string>;

std::vector<Texts> rows(ReportListGrid& grid) {
    std::vector<Texts> result;
    for (int r = 1; r <= grid.rowCount(); ++r) {
        Texts texts;
        for (int c = 1; c <= grid.columnCount(); ++c) texts.push_back(grid.value(c, r));
        result.push_back(texts);
    }
    return result;
}

TEST(CFehlerprotokollDlg, ShowsTheLogInFourColumns) {
    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    const auto log = folder.write("aus.err",
                                  "1;2;12a;Die \xFC" "bergebene Zahl enth\xE4lt alphanumerische Zeichen!\r\n"
                                  "3;1;;Kein oder ein falsches Trennzeichen angegeben!\r\n"
                                  "4;2;a;b;Die \xFC" "bergebene Zahl hat zuviele Stellen!\r\n");
    CFehlerprotokollDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Geschriebene Datensätze");
    dialog.m_strLogPath = log;
    dialog.OnInitDialog();

    EXPECT_EQ(dialog.windowTitle().toStdString(), "Fehlerprotokoll: " + log.string());
    ReportListGrid& grid = child<ReportListGrid>(dialog, "logList");
    const std::vector<std::pair<std::string, int>> columns = {{"Zeile", 45}, {"Feld", 45}, {"Wert", 150}, {"Fehler", 300}};
    ASSERT_EQ(grid.columnCount(), 4);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(grid.value(c, 0), columns[c - 1].first);
        EXPECT_EQ(grid.columnWidth(c), columns[c - 1].second);
    }
    EXPECT_EQ(rows(grid), (std::vector<Texts>{
                              {"1", "2", "12a", "Die übergebene Zahl enthält alphanumerische Zeichen!"},
                              {"3", "1", "", "Kein oder ein falsches Trennzeichen angegeben!"},
                              // a value holding ";" pushes the text out of the table
                              {"4", "2", "a", "b"},
                          }));
    EXPECT_TRUE(messages.shown().empty());
}

TEST(CFehlerprotokollDlg, ALogThatCannotBeOpenedIsReportedAndLeavesTheTableEmpty) {
    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    CFehlerprotokollDlg dialog;
    dialog.m_strLogPath = folder / "weg.err";
    dialog.OnInitDialog();
    EXPECT_EQ(messages.texts(), Texts{"Datei: " + (folder / "weg.err").string() + "\nkonnte nicht geöffnet werden!"});
    EXPECT_EQ(child<ReportListGrid>(dialog, "logList").columnCount(), 4);
    EXPECT_EQ(child<ReportListGrid>(dialog, "logList").rowCount(), 0);
}

TEST(CFehlerprotokollDlg, EnterEndsTheDialog) {
    TempFolder folder;
    CFehlerprotokollDlg dialog;
    testing::WhenDialogShown enter([](QDialog&) { return true; },
                                   [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
    dialog.showErrorLog(folder.write("aus.err", "1;1;x;Fehler\r\n"));
    EXPECT_TRUE(enter.ran());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace quembra
