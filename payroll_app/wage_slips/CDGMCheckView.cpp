#include "payroll_app/wage_slips/CDGMCheckView.h"

#include <QApplication>
#include <QString>

#include "payroll_app/wage_slips/CDGMCheckDlg.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"

using platform::grid::CellType;
using platform::grid::kAll;

namespace {

struct ColumnLayout {
    const char* header;
    int width;
    bool letters;  // width in letters ("N"), else in digits ("0")
};

constexpr ColumnLayout kLayout[CDGMCheckView::kColumns] = {
    {"SVNr.", 10, false},
    {"Name", 15, true},
    {"AV", 3, false},
    {"von", 5, false},
    {"bis", 5, false},
    {"LStTg", 5, false},
    {"LSt.Bem", 13, false},
    {"LSt.(KZ 260)", 13, false},
    {"davon für § 67 (1,2)", 13, false},
    {"LSt.lfd. Bezüge", 13, false},
    {"LSt.neu berechnet", 13, false},
    {"LSt.Differenz.", 13, false},
};

std::string DayMonth(int day, int month) { return QString::asprintf("%02i.%02i", day, month).toStdString(); }

// Restores the cursor and the grid's painting however the run ends.
class BusyGrid {
public:
    explicit BusyGrid(CFPSpreadBaseWnd& grid) : grid_(grid), wasLocked_(grid.updatesLocked()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        grid_.setUpdatesLocked(true);
    }
    ~BusyGrid() {
        grid_.setUpdatesLocked(wasLocked_);
        QApplication::restoreOverrideCursor();
    }
    BusyGrid(const BusyGrid&) = delete;
    BusyGrid& operator=(const BusyGrid&) = delete;

private:
    CFPSpreadBaseWnd& grid_;
    bool wasLocked_;
};

}  // namespace

CDGMCheckView::CDGMCheckView(QWidget* parent) : CFPSpreadView(parent) {
    setObjectName(QStringLiteral("CDGMCheckView"));
}

void CDGMCheckView::OnInitialUpdate() {
    CFPSpreadView::OnInitialUpdate();
    ClearGrid();
    grid().AddHeaderRowHeight(2);
}

void CDGMCheckView::ClearGrid() {
    CFPSpreadBaseWnd& g = grid();
    g.clear(kAll, kAll, kAll, kAll);
    g.setRowCount(0);
    g.setColumnCount(0);
}

void CDGMCheckView::LayoutGrid() {
    CFPSpreadBaseWnd& g = grid();
    g.setColumnCount(kColumns);
    g.setRowCount(1);
    for (int column = 1; column <= kColumns; ++column) {
        const ColumnLayout& c = kLayout[column - 1];
        g.setValue(column, 0, c.header);
        g.setColumnWidth(column, c.width * (c.letters ? g.GetLetterWidth() : g.GetDigitWidth()));
    }
    FormatRows(g);
}

// Cell kinds, locking and colours of the rows the grid has now; rows added later need them again.
void CDGMCheckView::FormatRows(CFPSpreadBaseWnd& g) {
    g.setCellType(SVNr, kAll, SVNr, kAll, CellType::maskedText(0, "XXXX XXXXXX"));
    g.setCellType(Name, kAll, Name, kAll, CellType::editText(37));
    g.setCellType(AV, kAll, AV, kAll, CellType::checkBox(0));
    g.setCellType(Von, kAll, Bis, kAll, CellType::staticText(CellType::kAlignLeft));
    g.setCellType(LStTage, kAll, LStTage, kAll, CellType::integer(0, 999));
    g.setCellType(Bemessung, kAll, Differenz, kAll,
                  CellType::numberEx(2, -999999999.99, 999999999.99, true, ',', '.'));
    g.setLocked(kAll, kAll, kAll, kAll, true);
    g.SetInfoColorRange(kAll, kAll, kAll, kAll);
}

void CDGMCheckView::ShowRows(const std::vector<DGMCheckRow>& rows) {
    CFPSpreadBaseWnd& g = grid();
    BusyGrid busy(g);
    ClearGrid();
    LayoutGrid();
    // Once a slip was looked at, the grid has exactly one row per listed slip (none when all of
    // them were filtered out); without slips the laid-out empty row stays.
    if (rows.empty()) return;
    int row = 0;
    for (const DGMCheckRow& r : rows) row += r.listed ? 1 : 0;
    g.setRowCount(row);
    FormatRows(g);
    row = 0;
    for (const DGMCheckRow& r : rows) {
        if (!r.listed) continue;
        ++row;
        g.setValue(SVNr, row, r.versNr);
        g.setValue(Name, row, r.name);
        g.SetCellCheck(AV, row, r.av);
        g.setValue(Von, row, DayMonth(r.vonTag, r.vonMonat));
        g.setValue(Bis, row, DayMonth(r.bisTag, r.bisMonat));
        g.setInteger(LStTage, row, r.lstTage);
        g.setNumber(Bemessung, row, r.bemessung);
        g.setNumber(KZ260, row, r.kz260);
        g.setNumber(SonstigeBezuege, row, r.sonstigeBezuege);
        g.setNumber(Laufend, row, r.laufend);
        g.setNumber(Neu, row, r.neu);
        g.setNumber(Differenz, row, r.differenz);
    }
}

void CDGMCheckView::RecalcLohnzettel(const CDGMIO& io, int employer) {
    CDGMCheckDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    const DGMCheckOptions options{static_cast<double>(dialog.m_nKulanzbetrag), dialog.m_bUnterzahlung,
                                  dialog.m_bUeberzahlung};
    std::vector<DGMCheckRow> rows;
    {
        BusyGrid busy(grid());
        rows = RecalcDGMEmployer(io, employer, options);
    }
    ShowRows(rows);
}

void CDGMCheckView::ConvertNamesOemToAnsi() { grid().OemToAnsiRange(Name, 1, Name, grid().rowCount()); }
