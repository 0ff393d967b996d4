/*
 * Fills a read-only results grid with the rows that BuildBemessungRows derives from g_Calc, a
 * label and up to four amounts each. Activation runs the whole path: the page may refuse to show,
 * else Build resets the grid, writes header and amount rows, trims the row count and only then
 * lets the base class activate. Nothing is written back to g_Calc.
 */
#include "payroll_app/payroll_input/CBemessungsPage.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/BemessungRows.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"

namespace {

using platform::grid::CellType;
using platform::grid::kAll;

constexpr int kLabel = 1;
constexpr int kFirstAmount = 2;

const CellType kAmountType = CellType::floatNumber(CellType::kFloatSeparators, 9, 2, 0, 999999999.99);
const CellType kRightText = CellType::staticText(CellType::kAlignRight);

QFont GridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The Active group is read whatever state the window is in, so header rows look the same when it
// loses focus.
QColor PaletteColor(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

}  // namespace

CBemessungsPage::CBemessungsPage(QWidget* parent)
    : ResultGridPage(QStringLiteral("Bemessungsgrundlagen"), kColumns, kHelpTopic, parent) {
    setObjectName(QStringLiteral("CBemessungsPage"));
    GridWindow().setObjectName(QStringLiteral("grid5098"));
}

CBemessungsPage::~CBemessungsPage() = default;

void CBemessungsPage::OnInitDialog() {
    CFPSpreadBaseWnd& grid = GridWindow();
    platform::grid::SetupDialogGrid(grid, kColumns, kRowsBeforeBuild, TSpread::EnterAction::Down);
    // The dialog look freezes every row; this grid is longer than its window and must scroll.
    grid.setFrozen(0, 0);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(kAll, kAll, kAll, kAll, GridFont());
    grid.setCellType(kLabel, 1, kLabel, kRowsBeforeBuild, CellType::staticText(CellType::kAlignLeft));
    grid.setCellType(kFirstAmount, 1, kColumns, 1, kRightText);
    // Row 1 holds headings, so the amount type starts at row 2; Build switches later header rows
    // back to text.
    grid.setCellType(kFirstAmount, 2, kColumns, kRowsBeforeBuild, kAmountType);
    SetColumnWidths();
}

bool CBemessungsPage::OnSetActive() {
    // A refusal comes before Build, so the grid keeps its earlier contents.
    if (!MayShow()) return false;
    Build();
    return ResultGridPage::OnSetActive();
}

void CBemessungsPage::Build() {
    // Header rows can fall on other rows than in the last build, so their text cells and bold font
    // must be reset first.
    OnInitDialog();
    CFPSpreadBaseWnd& grid = GridWindow();
    grid.setUpdatesLocked(true);
    QFont bold = GridFont();
    bold.setBold(true);
    int r = 1;
    for (const BemessungRow& row : BuildBemessungRows(g_Calc)) {
        grid.setValue(kLabel, r, row.label);
        if (row.header) {
            grid.setCellType(kFirstAmount, r, kColumns, r, kRightText);
            // Headings count from 0 and grid columns from 1: column 2 takes headings[0], column 5
            // headings[3].
            for (int c = kFirstAmount; c <= kColumns; ++c) grid.setValue(c, r, row.headings[c - kFirstAmount]);
            grid.setFont(kLabel, r, kColumns, r, bold);
            grid.setColors(kLabel, r, kColumns, r, PaletteColor(QPalette::Highlight),
                           PaletteColor(QPalette::HighlightedText));
        } else {
            for (int c = kFirstAmount; c <= kColumns; ++c) {
                // A row without an amount for this column leaves the cell unset instead of showing
                // a zero.
                if (const auto amount = row.amount(c)) grid.setNumber(c, r, RoundValue(*amount, 2));
            }
        }
        ++r;
    }
    // The grid keeps the next free row after the built ones.
    grid.setRowCount(r);
    // Unlocked before the message below, which waits for the user while the grid is in view.
    grid.setUpdatesLocked(false);
    if (!IsCalculationPresent(g_Calc)) {
        platform::ui::showMessage(kKeineBerechnungText, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    }
}

void CBemessungsPage::SetColumnWidths() {
    CFPSpreadBaseWnd& grid = GridWindow();
    const int w = grid.clientRect().width();
    // Integer division: a width of 500 gives 213, three times 71, and 72.
    grid.setColumnWidth(1, 3 * (w / 7));
    for (int c = 2; c <= 4; ++c) grid.setColumnWidth(c, w / 7);
    grid.setColumnWidth(5, w / 7 + 1);
}
