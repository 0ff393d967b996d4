#include "payroll_app/wage_slips/CDGMExcelImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/wage_slips/CDGMExcelImportDlg.h"
#include "payroll_app/wage_slips/CDGMExcelImportView.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/tests/ImportViewTestSupport.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/CellType.h"
#include "platform/grid/FileChooser.h"
#include "platform/grid/Workbook.h"
#include "platform/grid/tests/CraftedXls.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/WhenDialogShown.h"

namespace {

using C = CDGMImportView;

constexpr double kCent = 0.005;

// Sheet columns: A insurance number, B days, C to G the five amounts in transfer order.
enum SheetColumn { A = 1, B, Col_C, Col_D, Col_E, Col_F, Col_G };

// Huber has two slips in the year: 01.01.-30.04. (120 days) and 01.05.-31.12. (240 days).
CDGMIO Slips() {
    return MakeImportIo({{"1234010180", "Berger Anna", "0101", "3112", 24000.0},
                         {"2345020281", "Huber Karl", "0101", "3004", 8000.0},
                         {"2345020281", "Huber Karl", "0105", "3112", 16000.0}});
}

struct ExcelImportTest : ::testing::Test {
    ExcelImportTest() {
        g_bDGMModified = false;
        view.SetCalc(calc);
        view.OnInitialUpdate();
        view.FillEmployer(io, 1);
        sheet.setColumnCount(26);
        transfer.m_pSource = &sheet;
        transfer.m_pTarget = &view;
        transfer.m_nVersNrColumn = A;
        for (int i = 0; i < CDGMExcelImport::kAmounts; ++i) transfer.m_nAmountColumns[static_cast<std::size_t>(i)] = Col_C + i;
    }
    // One sheet row per entry: its cells from column A on.
    void SetSheet(const std::vector<std::vector<std::string>>& rows) {
        sheet.setRowCount(static_cast<int>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                sheet.setValue(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
            }
        }
    }
    double At(int column, int row) const { return view.grid().GetCellDouble(column, row); }
    int Totals() const { return view.grid().rowCount(); }

    CTarvCalc calc;
    CDGMIO io = Slips();
    CDGMImportView view;
    CFPSpreadBaseWnd sheet;
    CDGMExcelImport transfer;
};

TEST_F(ExcelImportTest, SheetRowsMatchOneSlipByInsuranceNumberAndDays) {
    ASSERT_EQ(view.grid().value(C::LStTage, 2), "120");
    ASSERT_EQ(view.grid().value(C::LStTage, 3), "240");
    struct Case {
        const char* versNr;
        const char* days;  // nullptr: no days column assigned
        int row;           // the import row that receives the amount; 0: none
    } cases[] = {
        {"1234 010180", nullptr, 1},
        {" 1234010180 ", nullptr, 1},
        {"1234  010180", nullptr, 0},
        {"2345 020281", nullptr, 0},  // two slips of one employee
        {"2345 020281", "240", 3},
        {"2345 020281", " 120 ", 2},
        {"2345 020281", "240.0", 0},
        {"2345 020281", "360.5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.versNr) + " / " + (c.days ? c.days : "-"));
        io = Slips();
        view.FillEmployer(io, 1);
        transfer.m_nTageColumn = c.days ? B : 0;
        SetSheet({{c.versNr, c.days ? c.days : "", "100"}});
        transfer.Transfer();
        for (int row = 1; row <= 3; ++row) {
            EXPECT_NEAR(At(C::Zuschlag1, row), row == c.row ? 100.0 : 0.0, kCent) << "row " << row;
            EXPECT_NEAR(io.m_LSaetze[static_cast<std::size_t>(row - 1)].m_dZuschlag1, row == c.row ? 100.0 : 0.0, kCent);
        }
    }
}

// Keys compare without case, letter by letter (so "ẞ" is "ß" but "SS" is not), and a key that
// two slips share moves nothing.
TEST_F(ExcelImportTest, KeysMatchWithoutCaseAndOnlyWhenUnique) {
    const auto slips = [] {
        // Letters in the birth-date part (the test data splits the number after four bytes).
        return MakeImportIo({{"ABCDÄ10180", "Berger Anna", "0101", "3112", 24000.0},
                             {"abcd020281", "Huber Karl", "0101", "3112", 8000.0},
                             {"ABCD020281", "Huber Karla", "0101", "3112", 8000.0},
                             {"WXYZß30382", "Moser Eva", "0101", "3112", 9000.0}});
    };
    struct Case {
        const char* versNr;
        int row;  // the import row that receives the amount; 0: none
    } cases[] = {
        {"abcd ä10180", 1}, {"ABCDÄ10180", 1}, {"aBCD020281", 0}, {"wxyz ẞ30382", 4}, {"WXYZSS30382", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versNr);
        io = slips();
        view.FillEmployer(io, 1);
        ASSERT_EQ(view.grid().rowCount(), 5);
        SetSheet({{c.versNr, "", "100"}});
        transfer.Transfer();
        for (int row = 1; row <= 4; ++row) {
            EXPECT_NEAR(At(C::Zuschlag1, row), row == c.row ? 100.0 : 0.0, kCent) << "row " << row;
        }
    }
}

// Keys of any length in any letters, with the days column assigned: a sheet row without days
// matches by the number alone, and then only a number that one slip has.
TEST_F(ExcelImportTest, LongKeysMatchWithAndWithoutDays) {
    const std::string karl = "ÄÖÜÄ020281-Ü";  // rows 1 and 2, both of 240 days
    const std::string anna = "ÄÖÜÄ010180";    // row 3; with its days more bytes than short keys keep together
    struct Case {
        std::string versNr;
        const char* days;
        int row;  // the import row that receives the amount; 0: none
    } cases[] = {
        {"äöüä010180", "", 3},     {"äöüä010180", "360", 3},   {"äöüä010180", "120", 0},
        {"ÄÖÜÄ020281-ü", "", 0},   {"äöüä020281-ü", "240", 0}, {"äöüä020281-Ü", "120", 0},
        {"äöüä020281-", "240", 0}, {"äöüä02028", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versNr + " / " + c.days);
        io = Slips();
        view.FillEmployer(io, 1);
        CFPSpreadBaseWnd& g = view.grid();
        for (int row : {1, 2}) {
            g.setValue(C::SVNr, row, karl);
            g.setInteger(C::LStTage, row, 240);
        }
        g.setValue(C::SVNr, 3, anna);
        g.setInteger(C::LStTage, 3, 360);
        ASSERT_EQ(g.value(C::SVNr, 1), karl);
        ASSERT_EQ(g.value(C::LStTage, 3), "360");
        transfer.m_nTageColumn = B;
        SetSheet({{c.versNr, c.days, "100"}});
        transfer.Transfer();
        for (int row = 1; row <= 3; ++row) {
            EXPECT_NEAR(At(C::Zuschlag1, row), row == c.row ? 100.0 : 0.0, kCent) << "row " << row;
        }
    }
}

TEST_F(ExcelImportTest, AddingFollowsItsOwnAmountAndZeroLeavesTheCellAlone) {
    view.grid().setNumber(C::Zuschlag1, 1, 25.0);
    view.grid().setNumber(C::KFZ, 1, 50.0);
    view.grid().setNumber(C::Wohnung, 1, 70.0);
    transfer.m_bAdd[3] = true;  // the box beside "SB KFZ"
    SetSheet({{"1234010180", "", "0", "", "12,5", "300", "80"}});
    transfer.Transfer();
    transfer.Transfer();
    EXPECT_NEAR(At(C::Zuschlag1, 1), 25.0, kCent);
    EXPECT_NEAR(At(C::Sachbezug, 1), 12.5, kCent);
    EXPECT_NEAR(At(C::KFZ, 1), 650.0, kCent);
    EXPECT_NEAR(At(C::Wohnung, 1), 80.0, kCent);
    EXPECT_NEAR(At(C::BemessungNeu, 1), 24000.0 + 25.0 + 12.5 + 650.0 + 80.0, kCent);
    EXPECT_NEAR(io.m_LSaetze[0].m_dFirmenPKW, 650.0, kCent);
    EXPECT_NEAR(io.m_LSaetze[0].m_dZuschlag1, 25.0, kCent);
}

TEST_F(ExcelImportTest, GermanTextAmountsAndTheLastSheetRowReachRecordsAndFlag) {
    transfer.m_nTageColumn = B;
    SetSheet({{"Versicherungsnummer", "Tage", "Zuschlag"},
              {"1234 010180", "360", "1.234,56"},
              {"2345 020281", "240", "99.5"}});
    transfer.Transfer();
    EXPECT_NEAR(At(C::Zuschlag1, 1), 1234.56, kCent);
    EXPECT_NEAR(At(C::Zuschlag1, 3), 99.5, kCent);
    EXPECT_NEAR(io.m_LSaetze[0].m_dZuschlag1, 1234.56, kCent);
    EXPECT_NEAR(io.m_LSaetze[2].m_dZuschlag1, 99.5, kCent);
    EXPECT_TRUE(g_bDGMModified);
}

TEST_F(ExcelImportTest, ATransferWithoutMatchLeavesTheFlag) {
    SetSheet({{"9999 999999", "", "100"}});
    transfer.Transfer();
    EXPECT_FALSE(g_bDGMModified);
}

TEST_F(ExcelImportTest, TotalsCountHiddenRowsAndLeaveTheNewBaseTotal) {
    view.grid().setNumber(C::Zuschlag1, 2, 10.0);
    view.grid().setRowHidden(2, true);
    const double newBaseTotal = At(C::BemessungNeu, Totals());
    SetSheet({{"1234010180", "", "100"}});
    transfer.Transfer();
    EXPECT_NEAR(At(C::Zuschlag1, Totals()), 110.0, kCent);
    EXPECT_NEAR(At(C::Bemessung, Totals()), 48000.0, kCent);
    EXPECT_EQ(view.grid().value(C::DBZuschlaege, Totals()), " ");
    EXPECT_EQ(view.grid().value(C::DBSachbezuege, Totals()), " ");
    EXPECT_NEAR(At(C::BemessungNeu, Totals()), newBaseTotal, kCent);
}

// Many large amounts: the totals after a transfer are whole cents, however many rows.
TEST_F(ExcelImportTest, TotalsOfManyLargeAmountsKeepTheirCents) {
    const struct {
        int rows;
        double amount;
        double total;
    } cases[] = {{10000, 9999999.99, 99999999900.00}, {20000, 1234567.89, 24691357800.00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        view.grid().setRowCount(c.rows + 1);
        for (int row = 1; row <= c.rows; ++row) view.grid().setNumber(C::Zuschlag1, row, c.amount);
        SetSheet({{"9999 999999", "", "100"}});
        transfer.Transfer();
        EXPECT_EQ(At(C::Zuschlag1, Totals()), c.total);
    }
}

TEST_F(ExcelImportTest, AWorkbookSheetTransfersWithNumberCellsAsKeys) {
    // The sheet as a spreadsheet program keeps it: insurance number and days as number cells,
    // one amount typed as German text.
    CFPSpreadBaseWnd source;
    source.setColumnCount(3);
    source.setRowCount(3);
    const auto number = platform::grid::CellType::numberEx(2, 0.0, 99999999999.0, false, '.', ',');
    source.setCellType(A, 2, B, 3, number);
    source.setCellType(Col_C, 3, Col_C, 3, number);
    source.setValue(A, 1, "SV-Nummer");
    source.setValue(A, 2, "1234010180");
    source.setValue(B, 2, "360");
    source.setValue(Col_C, 2, "1.234,56");
    source.setValue(A, 3, "2345020281");
    source.setValue(B, 3, "240");
    source.setValue(Col_C, 3, "99.5");
    TempFolder folder;
    const std::string path = (folder / "zuschlaege.xlsx").string();
    ASSERT_EQ(source.SaveAsExcel(path), path);

    std::string error;
    const auto book = platform::grid::Workbook::open(path, &error);
    ASSERT_TRUE(book) << error;
    ASSERT_TRUE(sheet.ImportExcelSheet(1, *book, 0, &error)) << error;
    ASSERT_EQ(sheet.value(A, 2), "1234010180");
    ASSERT_EQ(sheet.rowCount(), 3);
    transfer.m_nTageColumn = B;
    transfer.Transfer();
    EXPECT_NEAR(io.m_LSaetze[0].m_dZuschlag1, 1234.56, kCent);
    EXPECT_NEAR(io.m_LSaetze[1].m_dZuschlag1, 0.0, kCent);
    EXPECT_NEAR(io.m_LSaetze[2].m_dZuschlag1, 99.5, kCent);
    EXPECT_NEAR(At(C::Zuschlag1, Totals()), 1334.06, kCent);
    EXPECT_TRUE(g_bDGMModified);
}

// A one-sheet workbook with one slip row, written by the grid itself.
std::string WriteWorkbook(const TempFolder& folder) {
    CFPSpreadBaseWnd source;
    source.setColumnCount(2);
    source.setRowCount(1);
    source.setValue(A, 1, "1234 010180");
    source.setValue(B, 1, "100");
    const std::string path = (folder / "mappe.xlsx").string();
    return source.SaveAsExcel(path);
}

TEST(CDGMExcelImportDlg, OkNeedsAnAmountColumnAndKeepsTheAssignments) {
    platform::ui::ScriptedMessages messages;
    TempFolder folder;
    CFPSpreadBaseWnd sheet;
    CDGMExcelImportDlg dialog(WriteWorkbook(folder), sheet);
    ASSERT_EQ(dialog.SheetBox().count(), 1);
    EXPECT_EQ(dialog.SheetBox().currentText(), "Tabelle 1");
    EXPECT_EQ(sheet.value(A, 1), "1234 010180");
    EXPECT_EQ(dialog.VersNrBox().currentText(), "A");
    EXPECT_EQ(dialog.VersNrBox().count(), 26);
    EXPECT_EQ(dialog.TageBox().currentText(), "--Leer--");
    EXPECT_EQ(dialog.AmountBox(3).itemText(26), "Z");
    EXPECT_FALSE(dialog.OkButton().isEnabled());
    dialog.VersNrBox().setCurrentIndex(2);
    dialog.TageBox().setCurrentIndex(2);
    EXPECT_FALSE(dialog.OkButton().isEnabled());
    dialog.AmountBox(3).setCurrentIndex(6);
    EXPECT_TRUE(dialog.OkButton().isEnabled());
    dialog.AddBox(3).setChecked(true);
    dialog.OkButton().click();
    const DGMExcelChoice& c = dialog.Choice();
    EXPECT_EQ(c.versNrColumn, 3);
    EXPECT_EQ(c.tageColumn, 2);
    EXPECT_EQ(c.amountColumns, (std::array<int, 5>{0, 0, 0, 6, 0}));
    EXPECT_EQ(c.add, (std::array<bool, 5>{false, false, false, true, false}));
    EXPECT_TRUE(messages.shown().empty());
}

TEST(CDGMExcelImportDlg, WithoutPathOnlyTheColumnsAreAsked) {
    platform::ui::ScriptedMessages messages;
    CFPSpreadBaseWnd sheet;
    CDGMExcelImportDlg dialog("", sheet);
    EXPECT_FALSE(dialog.PathEdit().isEnabled());
    EXPECT_FALSE(dialog.SheetBox().isEnabled());
    EXPECT_TRUE(messages.shown().empty());
}

TEST(CDGMExcelImportDlg, ATruncatedWorkbookIsReported) {
    platform::ui::ScriptedMessages messages;
    TempFolder folder;
    const std::string path = WriteWorkbook(folder);
    ASSERT_FALSE(path.empty());
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    CFPSpreadBaseWnd sheet;
    CDGMExcelImportDlg dialog(path, sheet);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Datei " + path + ", konnte nicht gelesen werden"});
    EXPECT_EQ(dialog.SheetBox().count(), 0);
    EXPECT_FALSE(dialog.OkButton().isEnabled());
}

// Workbooks that once ended the program while it opened them: the clerk gets the same message as
// for any unreadable file, and the program goes on.
TEST(CDGMExcelImportDlg, AHostileWorkbookIsReportedLikeAnyUnreadableOne) {
    const char* source = std::getenv("TARV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    for (const char* name : {"xls-crash-1.xls", "xls-crash-2.xls", "xls-crash-3.xls"}) {
        SCOPED_TRACE(name);
        const std::string path = (std::filesystem::path(source) / "platform/grid/tests/data" / name).string();
        ASSERT_TRUE(std::filesystem::exists(path));
        platform::ui::ScriptedMessages messages;
        CFPSpreadBaseWnd sheet;
        CDGMExcelImportDlg dialog(path, sheet);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Datei " + path + ", konnte nicht gelesen werden"});
        EXPECT_EQ(dialog.SheetBox().count(), 0);
        EXPECT_FALSE(dialog.OkButton().isEnabled());
    }
}

// Workbooks that would make the reader hold gigabytes, a few hundred kilobytes that name one long
// text in every cell: the clerk gets the message for an unreadable file and the program goes on.
TEST(CDGMExcelImportDlg, AWorkbookTooLargeToHoldIsReportedLikeAnyUnreadableOne) {
    using namespace xls_craft;
    std::string characters;
    for (int i = 0; i < 65535; ++i) characters += le16(0x4E00 + i % 100);
    std::string table = record(0x00FC, le32(20000) + le32(1) + le16(65535) + '\x01' + characters.substr(0, 8000));
    for (std::size_t at = 8000; at < characters.size(); at += 8000) table += record(0x003C, '\x01' + characters.substr(at, 8000));
    std::string rows;
    for (unsigned r = 0; r < 20000; ++r) rows += labelSst(r, 0, 0);
    TempFolder folder;
    const std::string path = folder.write("gross.xls", compoundFile(workbookStream(table, {{u"Daten", rows}}))).string();

    platform::ui::ScriptedMessages messages;
    CFPSpreadBaseWnd sheet;
    sheet.setColumnCount(1);
    sheet.setRowCount(1);
    sheet.setValue(A, 1, "bleibt");
    CDGMExcelImportDlg dialog(path, sheet);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Datei " + path + ", konnte nicht gelesen werden"});
    EXPECT_EQ(dialog.SheetBox().count(), 0);
    EXPECT_FALSE(dialog.OkButton().isEnabled());
    EXPECT_EQ(sheet.value(A, 1), "bleibt");
}

// A formula saved without its result reads as an empty cell: its amount is missing from the
// transfer, and the clerk is told once which cells the transfer read had no value.
TEST_F(ExcelImportTest, CellsWithoutValueAreToldOnceAfterTheTransfer) {
    using namespace xls_craft;
    const auto text = [](unsigned row, unsigned column, const std::u16string& t) {
        return record(0x0204, cell(row, column) + ustring(t));
    };
    const auto noResult = [](unsigned row, unsigned column) {
        return record(0x0006, cell(row, column) + std::string("\x03\0\0\0\0\0\xFF\xFF", 8) + le16(0) + le32(0) + le16(0));
    };
    const std::string rows = text(0, 0, u"1234 010180") + noResult(0, 2) + number(0, 3, 50.0) +  // C1: no value
                             text(1, 0, u"9999 999999") + noResult(1, 2) +                       // no slip: not read
                             noResult(2, 0) + number(2, 2, 7.0);                                 // A3: no key
    TempFolder folder;
    const auto path = folder.write("formeln.xls", compoundFile(workbookStream("", {{u"Daten", rows}})));
    std::string error;
    const auto book = platform::grid::Workbook::open(path, &error);
    ASSERT_TRUE(book) << error;
    ASSERT_TRUE(sheet.ImportExcelSheet(1, *book, 0, &error)) << error;

    platform::ui::ScriptedMessages messages;
    transfer.Transfer();
    EXPECT_NEAR(At(C::Zuschlag1, 1), 0.0, kCent);
    EXPECT_NEAR(At(C::Zuschlag2, 1), 50.0, kCent);
    EXPECT_NEAR(io.m_LSaetze[0].m_dZuschlag2, 50.0, kCent);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{
                                    "Diese Zellen der Tabelle enthalten eine Formel ohne gespeichertes Ergebnis und "
                                    "wurden als leer übernommen: C1, A3"});
    EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_ICONINFORMATION);

    // A value typed into the cell is taken, and nothing is left to tell of that row.
    sheet.setValue(Col_C, 1, "10");
    messages.clear();
    transfer.Transfer();
    EXPECT_NEAR(At(C::Zuschlag1, 1), 10.0, kCent);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{
                                    "Diese Zellen der Tabelle enthalten eine Formel ohne gespeichertes Ergebnis und "
                                    "wurden als leer übernommen: A3"});
}

TEST_F(ExcelImportTest, TheSheetViewTransfersByTheDialogsColumns) {
    platform::ui::ScriptedMessages messages;
    CDGMExcelImportView excel;
    excel.OnInitialUpdate();
    EXPECT_EQ(excel.grid().columnCount(), 52);
    EXPECT_EQ(excel.grid().rowCount(), 999);
    EXPECT_FALSE(excel.IsCommandEnabled(CDGMExcelImportView::TransferAgain));
    excel.SetImportTarget(&view, &io);
    ASSERT_TRUE(excel.IsCommandEnabled(CDGMExcelImportView::TransferAgain));
    excel.grid().setValue(A, 1, "1234 010180");
    excel.grid().setValue(Col_C, 1, "100");
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Abbrechen");
        const platform::ui::testing::WhenDialogShown answer(CDGMExcelImportDlg::staticMetaObject, [ok](QDialog& d) {
            auto& dialog = static_cast<CDGMExcelImportDlg&>(d);
            EXPECT_FALSE(dialog.SheetBox().isEnabled());
            dialog.AmountBox(0).setCurrentIndex(Col_C);
            ok ? dialog.accept() : dialog.reject();
        });
        EXPECT_TRUE(excel.OnCommand(CDGMExcelImportView::TransferAgain));
        EXPECT_TRUE(answer.ran());
        EXPECT_NEAR(At(C::Zuschlag1, 1), ok ? 100.0 : 0.0, kCent);
        EXPECT_NEAR(io.m_LSaetze[0].m_dZuschlag1, ok ? 100.0 : 0.0, kCent);
        EXPECT_EQ(g_bDGMModified, ok);
    }
}

TEST(CDGMExcelImportView, RowAndColumnCommandsKeepOrGrowTheCount) {
    CDGMExcelImportView excel;
    excel.OnInitialUpdate();
    CFPSpreadBaseWnd& g = excel.grid();
    g.setValue(2, 3, "x");
    g.setActiveCell(2, 2);
    excel.OnCommand(CDGMExcelImportView::RowDelete);
    EXPECT_EQ(g.rowCount(), 999);
    EXPECT_EQ(g.value(2, 2), "x");
    excel.OnCommand(CDGMExcelImportView::RowInsert);
    EXPECT_EQ(g.rowCount(), 1000);
    EXPECT_EQ(g.value(2, 3), "x");
    excel.OnCommand(CDGMExcelImportView::ColumnInsert);
    EXPECT_EQ(g.columnCount(), 53);
    EXPECT_EQ(g.value(3, 3), "x");
    excel.OnCommand(CDGMExcelImportView::ColumnDelete);
    EXPECT_EQ(g.columnCount(), 53);
    EXPECT_EQ(g.value(2, 3), "x");
}

using X = CDGMExcelImportView;

// The menu's items as "Title>Item|Item" for submenus, "-" for separators, each marked "(off)"
// when disabled.
std::string MenuText(const QMenu& menu) {
    std::string text;
    for (QAction* a : menu.actions()) {
        if (!text.empty()) text += '|';
        if (a->isSeparator()) {
            text += '-';
        } else if (a->menu()) {
            text += a->text().toStdString() + '>' + MenuText(*a->menu()) + '<';
        } else {
            text += a->text().toStdString() + (a->isEnabled() ? "" : "(off)");
        }
    }
    return text;
}

QAction* FindAction(const QMenu& menu, int id) {
    for (QAction* a : menu.findChildren<QAction*>()) {
        if (a->data().toInt() == id) return a;
    }
    return nullptr;
}

constexpr const char* kCellCommands =
    "Zellen formatieren>Text|Dezimalzahl|Ganzzahl<|Zeile >Hinzufügen|Löschen<|Spalte>Hinzufügen|Löschen<|-|";

TEST_F(ExcelImportTest, TheContextMenuOffersTheTransferOnlyWithSlipsInTheImportGrid) {
    CDGMIO empty;
    CDGMImportView oneRow;
    oneRow.OnInitialUpdate();
    oneRow.grid().setRowCount(1);
    struct Case {
        const char* name;
        CDGMImportView* target;
        const CDGMIO* io;
        bool enabled;
    } cases[] = {
        {"no import view", nullptr, nullptr, false},
        {"slips shown", &view, &io, true},
        {"no slip records", &view, &empty, false},
        {"only the header row", &oneRow, &io, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDGMExcelImportView excel;
        excel.OnInitialUpdate();
        excel.SetImportTarget(c.target, c.io);
        std::unique_ptr<QMenu> menu(excel.BuildContextMenu(nullptr));
        const std::string off = c.enabled ? "" : "(off)";
        EXPECT_EQ(MenuText(*menu),
                  std::string(kCellCommands) + "Übernehmen..." + off + "|Exceldatei importien..." + off);
        for (int id : {X::TransferAgain, X::ImportWorkbook}) {
            EXPECT_EQ(excel.IsCommandEnabled(id), c.enabled);
            if (!c.enabled) {
                EXPECT_FALSE(excel.OnCommand(id));
            }
        }
    }
}

// Sends a context-menu request to the view and hands the opened menu to `act`, which closes it.
void WithContextMenu(QWidget& view, QContextMenuEvent& event, const std::function<void(QMenu&)>& act) {
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++tries > 200) poll.stop();
            return;
        }
        poll.stop();
        act(*menu);
        menu->close();
    });
    poll.start(5);
    QApplication::sendEvent(&view, &event);
}

TEST(CDGMExcelImportView, TheKeyboardOpensTheMenuFivePixelsInside) {
    CDGMExcelImportView excel;
    excel.resize(600, 400);
    excel.OnInitialUpdate();
    excel.show();
    QPoint shownAt;
    std::string items;
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), excel.mapToGlobal(QPoint(0, 0)));
    WithContextMenu(excel, event, [&](QMenu& menu) {
        shownAt = menu.pos();
        items = MenuText(menu);
    });
    EXPECT_EQ(shownAt, excel.mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(items, std::string(kCellCommands) + "Übernehmen...(off)|Exceldatei importien...(off)");
}

TEST(CDGMExcelImportView, AClickFormatsTheBlockItLiesInElseTheCellClicked) {
    const auto number = platform::grid::CellType::number(2, 0.0, 99999999999.0, true);
    CDGMExcelImportView excel;
    excel.resize(600, 400);
    excel.OnInitialUpdate();
    excel.show();
    CFPSpreadBaseWnd& g = excel.grid();
    const auto clickAt = [&](int column, int row) {
        const QPoint global = g.mapToGlobal(g.cellRect(column, row).center());
        QContextMenuEvent event(QContextMenuEvent::Mouse, excel.mapFromGlobal(global), global);
        bool triggered = false;
        WithContextMenu(excel, event, [&](QMenu& menu) {
            QAction* item = FindAction(menu, X::FormatDecimal);
            ASSERT_NE(item, nullptr);
            item->trigger();
            triggered = true;
        });
        EXPECT_TRUE(triggered);
    };
    g.setSelection(2, 2, 3, 4);
    clickAt(3, 3);
    for (int column = 1; column <= 4; ++column) {
        for (int row = 1; row <= 5; ++row) {
            const bool inBlock = column >= 2 && column <= 3 && row >= 2 && row <= 4;
            EXPECT_EQ(g.cellType(column, row) == number, inBlock) << column << "/" << row;
        }
    }
    clickAt(5, 6);
    EXPECT_EQ(g.cellType(5, 6), number);
    EXPECT_FALSE(g.cellType(5, 5) == number);
    EXPECT_EQ(g.activeCell(), (std::pair{5, 6}));
}

TEST_F(ExcelImportTest, ImportingAChosenWorkbookTransfersItsAmounts) {
    platform::ui::ScriptedMessages messages;
    TempFolder folder;
    const std::string path = WriteWorkbook(folder);
    ASSERT_FALSE(path.empty());
    CDGMExcelImportView excel;
    excel.OnInitialUpdate();
    excel.SetImportTarget(&view, &io);
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "cancelled");
        platform::grid::ScriptedFileChooser chooser;
        if (chosen) chooser.queueAnswer(path);
        const platform::ui::testing::WhenDialogShown answer(CDGMExcelImportDlg::staticMetaObject, [&](QDialog& d) {
            auto& dialog = static_cast<CDGMExcelImportDlg&>(d);
            EXPECT_EQ(dialog.PathEdit().text().toStdString(), path);
            EXPECT_EQ(dialog.SheetBox().currentText(), "Tabelle 1");
            dialog.AmountBox(0).setCurrentIndex(B);
            dialog.accept();
        });
        EXPECT_TRUE(excel.OnCommand(X::ImportWorkbook));
        ASSERT_EQ(chooser.requests().size(), 1u);
        const platform::grid::FileRequest& request = chooser.requests()[0];
        EXPECT_EQ(request.mode, platform::grid::FileRequest::Mode::Open);
        EXPECT_EQ(request.filter, "Excel Mappe (*.xls *.xlsx)");
        EXPECT_EQ(request.defaultSuffix, "xls");
        EXPECT_EQ(answer.ran(), chosen);
        EXPECT_EQ(excel.grid().value(A, 1), chosen ? "1234 010180" : "");
        EXPECT_NEAR(At(C::Zuschlag1, 1), chosen ? 100.0 : 0.0, kCent);
        EXPECT_NEAR(io.m_LSaetze[0].m_dZuschlag1, chosen ? 100.0 : 0.0, kCent);
        EXPECT_NEAR(At(C::Zuschlag1, Totals()), chosen ? 100.0 : 0.0, kCent);
        EXPECT_EQ(g_bDGMModified, chosen);
    }
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
