#include "payroll_app/wage_slips/CDGMCheckView.h"

#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "payroll_app/wage_slips/CDGMCheckDlg.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/CNumEdit.h"
#include "tax_engine/Ranvold.h"

namespace {

using platform::ui::testing::WhenDialogShown;

constexpr double kCent = 0.005;

CDGMIO FixtureIo() {
    platform::ui::ScriptedMessages messages;
    CDGMIO io;
    EXPECT_TRUE(io.ReadTransferFile(std::filesystem::path(WAGE_SLIP_FIXTURES) / "layout_2003_two_employers.txt"));
    return io;
}

// Answers the options dialog: both boxes as given, the tolerance, then OK.
WhenDialogShown AnswerOptions(bool under, bool over, int tolerance) {
    return WhenDialogShown(CDGMCheckDlg::staticMetaObject, [=](QDialog& d) {
        auto& dialog = static_cast<CDGMCheckDlg&>(d);
        if (dialog.UnterzahlungBox().isChecked() != under) dialog.UnterzahlungBox().click();
        if (dialog.UeberzahlungBox().isChecked() != over) dialog.UeberzahlungBox().click();
        dialog.KulanzEdit().setValue(tolerance);
        dialog.OkButton().click();
    });
}

TEST(CDGMCheckDlg, OkNeedsOneOfTheTwoBoxes) {
    CDGMCheckDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "L16 - Nachberechnung");
    EXPECT_TRUE(dialog.UnterzahlungBox().isChecked());
    EXPECT_FALSE(dialog.UeberzahlungBox().isChecked());
    EXPECT_EQ(dialog.KulanzEdit().value(), 1.0);
    EXPECT_TRUE(dialog.OkButton().isEnabled());
    dialog.UnterzahlungBox().click();
    EXPECT_FALSE(dialog.OkButton().isEnabled());
    EXPECT_FALSE(dialog.m_bUnterzahlung);
    dialog.UeberzahlungBox().click();
    EXPECT_TRUE(dialog.OkButton().isEnabled());
    EXPECT_TRUE(dialog.m_bUeberzahlung);
}

TEST(CDGMCheckView, ARunFillsTheTwelveColumnsOfTheEmployersSlips) {
    const CDGMIO io = FixtureIo();
    CDGMCheckView view;
    view.OnInitialUpdate();
    const WhenDialogShown answer = AnswerOptions(true, true, 0);
    view.RecalcLohnzettel(io, 1);
    ASSERT_TRUE(answer.ran());

    const CFPSpreadBaseWnd& g = view.grid();
    ASSERT_EQ(g.columnCount(), 12);
    ASSERT_EQ(g.rowCount(), 3);  // Maier, Meier, Wolf; the other employer's slips stay out
    const char* headers[] = {"SVNr.", "Name", "AV", "von", "bis", "LStTg", "LSt.Bem", "LSt.(KZ 260)",
                             "davon für § 67 (1,2)", "LSt.lfd. Bezüge", "LSt.neu berechnet", "LSt.Differenz."};
    for (int column = 1; column <= 12; ++column) EXPECT_EQ(g.value(column, 0), headers[column - 1]) << column;

    // Maier Josef: 15.02. to 31.12.2010, sole earner, KZ 245 21,000.00, KZ 260 2,500.00, KZ 220
    // 3,000.00 with 540.00 contributions: 6 % of 1,840 = 110.40 is below 30 % of 900.
    EXPECT_EQ(g.value(CDGMCheckView::SVNr, 1), "4567010275");
    EXPECT_EQ(g.formattedText(CDGMCheckView::SVNr, 1), "4567 010275");
    EXPECT_EQ(g.value(CDGMCheckView::Name, 1), "Maier Josef");
    EXPECT_TRUE(g.GetCellCheck(CDGMCheckView::AV, 1));
    EXPECT_EQ(g.value(CDGMCheckView::Von, 1), "15.02");
    EXPECT_EQ(g.value(CDGMCheckView::Bis, 1), "31.12");
    EXPECT_EQ(g.integer(CDGMCheckView::LStTage, 1), 14 + 30 + 9 * 30);
    EXPECT_NEAR(g.GetCellDouble(CDGMCheckView::Bemessung, 1), 21000.00, kCent);
    EXPECT_NEAR(g.GetCellDouble(CDGMCheckView::KZ260, 1), 2500.00, kCent);
    EXPECT_NEAR(g.GetCellDouble(CDGMCheckView::SonstigeBezuege, 1), 110.40, kCent);
    EXPECT_NEAR(g.GetCellDouble(CDGMCheckView::Laufend, 1), 2389.60, kCent);
    const double direct = QELGetLohnsteuer(2010, 12, 314, 21000.00, 1, 0, 0, 0);
    EXPECT_NEAR(g.GetCellDouble(CDGMCheckView::Neu, 1), direct, kCent);
    EXPECT_NEAR(g.GetCellDouble(CDGMCheckView::Differenz, 1), direct - 2389.60, kCent);
    EXPECT_EQ(g.formattedText(CDGMCheckView::KZ260, 1), "2.500,00");
    EXPECT_EQ(g.value(CDGMCheckView::Name, 2), "Meier Franz");
    EXPECT_FALSE(g.GetCellCheck(CDGMCheckView::AV, 2));
    EXPECT_EQ(g.value(CDGMCheckView::Name, 3), "Wolf Anton");

    const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
    for (int column = 1; column <= 12; ++column) {
        for (int row = 1; row <= 3; ++row) {
            EXPECT_TRUE(g.isLocked(column, row)) << column << "/" << row;
            EXPECT_EQ(g.backgroundColor(column, row), info) << column << "/" << row;
        }
    }
}

TEST(CDGMCheckView, TheFilterDecidesTheRowCount) {
    const CDGMIO io = FixtureIo();
    CDGMCheckView view;
    view.OnInitialUpdate();
    // A tolerance no difference reaches: every slip was looked at, none is listed.
    const WhenDialogShown answer = AnswerOptions(true, true, 999999);
    view.RecalcLohnzettel(io, 2);
    ASSERT_TRUE(answer.ran());
    EXPECT_EQ(view.grid().rowCount(), 0);
    EXPECT_EQ(view.grid().columnCount(), 12);
}

TEST(CDGMCheckView, AnEmployerWithoutSlipsGivesTheHeaderAndOneEmptyRow) {
    CDGMIO io = FixtureIo();
    io.m_ISaetze.push_back(io.m_ISaetze.front());
    io.m_ISaetze.back().m_nNummer = 3 << 16;
    for (const int employer : {3, 7}) {  // 7 has no record at all
        CDGMCheckView view;
        view.OnInitialUpdate();
        const WhenDialogShown answer = AnswerOptions(true, true, 0);
        view.RecalcLohnzettel(io, employer);
        ASSERT_TRUE(answer.ran());
        EXPECT_EQ(view.grid().columnCount(), 12) << employer;
        EXPECT_EQ(view.grid().rowCount(), 1) << employer;
        EXPECT_EQ(view.grid().value(1, 0), "SVNr.") << employer;
        for (int column = 1; column <= 12; ++column) EXPECT_EQ(view.grid().value(column, 1), "") << employer;
    }
}

TEST(CDGMCheckView, CancelLeavesTheGridAndClearGridEmptiesIt) {
    const CDGMIO io = FixtureIo();
    CDGMCheckView view;
    view.OnInitialUpdate();
    EXPECT_EQ(view.grid().rowCount(), 0);
    EXPECT_EQ(view.grid().columnCount(), 0);
    {
        const WhenDialogShown answer = AnswerOptions(true, true, 0);
        view.RecalcLohnzettel(io, 1);
    }
    ASSERT_EQ(view.grid().rowCount(), 3);
    {
        const WhenDialogShown cancel(CDGMCheckDlg::staticMetaObject, [](QDialog& d) { d.reject(); });
        view.RecalcLohnzettel(io, 2);
        ASSERT_TRUE(cancel.ran());
    }
    EXPECT_EQ(view.grid().rowCount(), 3);
    EXPECT_EQ(view.grid().value(CDGMCheckView::Name, 1), "Maier Josef");
    view.ClearGrid();
    EXPECT_EQ(view.grid().rowCount(), 0);
    EXPECT_EQ(view.grid().columnCount(), 0);
}

TEST(CDGMCheckView, ConvertsTheNamesFromOemToAnsi) {
    CDGMCheckView view;
    view.OnInitialUpdate();
    DGMCheckRow row;
    row.listed = true;
    // "Müller" in CP850 as it shows when read as Windows-1252.
    row.name = platform::toUtf8("M\x81ller", platform::CodePage::Windows1252);
    row.versNr = platform::toUtf8("\x81\x81\x81\x81", platform::CodePage::Windows1252);
    view.ShowRows({row});
    view.ConvertNamesOemToAnsi();
    EXPECT_EQ(view.grid().value(CDGMCheckView::Name, 1), "Müller");
    EXPECT_EQ(view.grid().value(CDGMCheckView::SVNr, 1), row.versNr);  // only the names
}

}  // namespace
