/*
 * Shows for the rows of the import view how the wage tax changes when additions raise the
 * assessment base, and which levies fall on those additions. FillFromImport copies the rows and
 * has PrepareRows add the formulas; RecalcNachversteuerung then reads the import again by the same
 * row numbers, runs the tax engine and writes the results. The last grid row holds the totals, so
 * the loops over data run from 1 to below the row count. Totals cover the shown rows, so code that
 * hides or shows rows has to call UpdateSums if they are to follow. m_nTablesYear tells for which
 * year the levy tables are loaded, 0 meaning none.
 */
#include "payroll_app/wage_slips/CDGMPlusMinusView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include <array>
#include <stdexcept>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/DGMEngine.h"
#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"
#include "platform/ui/MessageBox.h"
#include "shared/Money.h"
#include "shared/NumericHelpers.h"

using platform::grid::CellType;
using platform::grid::kAll;

namespace {

using V = CDGMPlusMinusView;
using I = CDGMImportView;

struct ColumnLayout {
    const char* header;
    int width;  // in digit widths; the selection column in pixels
};

// LayoutGrid reads entry column - 1, so the order must follow the column numbers. A missing entry
// would still compile and leave a null header.
constexpr std::array<ColumnLayout, V::kColumns> kLayout = {{
    {"A", 20}, {"SVNr.", 10}, {"Name", 20}, {"Tage", 5}, {"LSt.Bem. KZ245", 15}, {"+/- Hinzurechnung", 10},
    {"Bem. neu", 15}, {"LSt.berrech.", 12}, {"LSt.neu", 12}, {"LSt%", 6}, {"LSt. NF.", 10}, {"DB NF.", 10},
    {"DZ NF.", 10},
}};

// The import columns whose amounts make up the additions, and those that count for DB and DZ
// under each of the two levy boxes.
constexpr std::array<int, 5> kAdditions = {I::Zuschlag1, I::Zuschlag2, I::Sachbezug, I::KFZ, I::Wohnung};
// Together with kSachbezuege this covers exactly the five columns of kAdditions, so with both levy
// boxes ticked the levy base equals the whole addition.
constexpr std::array<int, 2> kZuschlaege = {I::Zuschlag1, I::Zuschlag2};
constexpr std::array<int, 3> kSachbezuege = {I::Sachbezug, I::KFZ, I::Wohnung};

// Column 1 gives 'A' and 13 gives 'M'. One letter is enough for up to 26 columns.
char Letter(int column) { return static_cast<char>('A' + column - 1); }

// Builds the address used in formulas: column 5, row 3 gives "E3".
std::string Cell(int column, int row) { return Letter(column) + std::to_string(row); }

template <std::size_t N>
double SumOf(const CFPSpreadBaseWnd& g, const std::array<int, N>& columns, int row) {
    double sum = 0.0;
    for (int column : columns) sum += g.GetCellDouble(column, row);
    return sum;
}

// Wait cursor and locked painting for the length of a bulk change.
class BusyGrid {
public:
    // Remembers whether the grid was already locked, so that a guard used inside another one does
    // not release the outer lock.
    BusyGrid(CFPSpreadBaseWnd& grid, bool cursor) : grid_(grid), wasLocked_(grid.updatesLocked()), cursor_(cursor) {
        if (cursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
        grid_.setUpdatesLocked(true);
    }
    ~BusyGrid() {
        grid_.setUpdatesLocked(wasLocked_);
        if (cursor_) QApplication::restoreOverrideCursor();
    }
    // A copy would undo the lock and the cursor twice.
    BusyGrid(const BusyGrid&) = delete;
    BusyGrid& operator=(const BusyGrid&) = delete;

private:
    CFPSpreadBaseWnd& grid_;
    bool wasLocked_;
    bool cursor_;
};

}  // namespace

CDGMPlusMinusView::CDGMPlusMinusView(const std::filesystem::path& programFolder, int year, QWidget* parent)
    : CFPSpreadView(parent),
      m_pathBundeslaender((programFolder / "Param" / "QELBland.dat").string()),
      m_pathFinanzaemter((programFolder / "Param" / "QELFiamt.dat").string()) {
    setObjectName(QStringLiteral("CDGMPlusMinusView"));
    // Loading early means that a missing file is reported when the view is made; LoadTables
    // catches that error, so the view still comes up.
    LoadTables(year);
}

CDGMPlusMinusView::~CDGMPlusMinusView() = default;

void CDGMPlusMinusView::LoadTables(int year) {
    // Cleared first, so a failure in either load leaves no year marked as loaded and the next
    // recalculation tries again.
    m_nTablesYear = 0;
    try {
        dgm::LoadBundeslaender(m_lohn, m_pathBundeslaender);
        dgm::LoadFinanzaemter(m_lohn, m_pathFinanzaemter, year);
    } catch (const std::runtime_error& e) {
        // A missing or damaged file must not end the program; once is enough until it loads.
        if (!m_bErrorShown) platform::ui::showMessage(e.what(), platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        m_bErrorShown = true;
        return;
    }
    // Reached only when both loads have succeeded. Clearing the flag below lets a later failure
    // show its message again.
    m_nTablesYear = year;
    m_bErrorShown = false;
}

void CDGMPlusMinusView::OnInitialUpdate() {
    CFPSpreadView::OnInitialUpdate();
    LayoutGrid();
    grid().AddHeaderRowHeight(2);
}

void CDGMPlusMinusView::LayoutGrid() {
    CFPSpreadBaseWnd& g = grid();
    BusyGrid busy(g, false);
    g.clear(kAll, kAll, kAll, kAll);
    g.setColumnCount(kColumns);
    // The one row left is the totals row; IsCommandEnabled therefore treats the grid as empty.
    g.setRowCount(1);
    g.setColumnWidth(0, 40);
    for (int column = 1; column <= kColumns; ++column) {
        const ColumnLayout& c = kLayout[static_cast<std::size_t>(column - 1)];
        g.setValue(column, 0, c.header);
        // With a digit width of 7 pixels an entry of 10 becomes 70 pixels; the selection column's
        // width is used as it is.
        g.setColumnWidth(column, column == Auswahl ? c.width : c.width * g.GetDigitWidth());
    }
    FormatColumns();
}

void CDGMPlusMinusView::FormatColumns() {
    CFPSpreadBaseWnd& g = grid();
    const CellType amount = CellType::numberEx(2, 0.0, 999999999.99, true, ',', '.');
    g.setCellType(Auswahl, kAll, Auswahl, kAll, CellType::checkBox(0));
    g.setCellType(SVNr, kAll, SVNr, kAll, CellType::maskedText(0, "XXXX XXXXXX"));
    g.setCellType(Name, kAll, Name, kAll, CellType::editText(0));
    g.setCellType(Tage, kAll, Tage, kAll, CellType::integer(0, 360));
    g.setCellType(Bemessung, kAll, DZNF, kAll, amount);
    // The order matters: everything is unlocked first and the range from SVNr to DZNF locked after
    // it, which leaves the selection column open to the user.
    g.setLocked(kAll, kAll, kAll, kAll, false);
    g.setLocked(SVNr, kAll, DZNF, kAll, true);
    g.SetInfoColorRange(SVNr, kAll, DZNF, kAll);
}

// Row n here must stay row n of the import, because the recalculation matches the two grids by row
// number alone.
void CDGMPlusMinusView::FillFromImport(CDGMIO& io, int employer, const CDGMImportView& import) {
    CFPSpreadBaseWnd& g = grid();
    BusyGrid busy(g, true);
    g.setVisible(false);
    // Shrinking to one row first drops the rows of the previous fill before the new count is set.
    g.setRowCount(1);
    const CFPSpreadBaseWnd& from = import.grid();
    const int rows = from.rowCount();
    g.setRowCount(rows);
    FormatColumns();
    PrepareRows(rows);
    // For an unknown employer the rows keep their formulas but get no data.
    if (io.FindISatz(employer) != nullptr) {
        for (int row = 1; row < rows; ++row) {
            // The same number addresses both grids, so these three columns must have equal
            // positions in the two views.
            for (int column : {Auswahl, SVNr, Name}) g.setValue(column, row, from.value(column, row));
            g.setValue(Tage, row, from.value(I::LStTage, row));
            g.setNumber(Bemessung, row, from.GetCellDouble(I::Bemessung, row));
            g.setNumber(Hinzurechnung, row, from.GetCellDouble(I::Zuschlag1, row));
            // Old and new tax start from the same import value, so the difference in LStNF is 0
            // until a recalculation.
            g.setNumber(LStAlt, row, from.GetCellDouble(I::LStNeu, row));
            g.setNumber(LStNeu, row, from.GetCellDouble(I::LStNeu, row));
            for (int column : {LStProzent, DBNF, DZNF}) g.setNumber(column, row, 0.0);
        }
    }
    UpdateSums();
    g.setVisible(true);
}

// Expects the totals row to be counted in rows; with fewer than one row there is nothing to
// prepare.
void CDGMPlusMinusView::PrepareRows(int rows) {
    CFPSpreadBaseWnd& g = grid();
    g.setRowCount(rows);
    if (rows < 1) return;
    g.MarkInfoRow(rows);
    for (int row = 1; row < rows; ++row) {
        // SUM takes a range, so Bemessung and Hinzurechnung must stay next to each other; as
        // columns 5 and 6, row 3 gets "SUM(E3:F3)".
        g.setFormula(BemessungNeu, row, "SUM(" + Cell(Bemessung, row) + ":" + Cell(Hinzurechnung, row) + ")");
        g.setFormula(LStNF, row, Cell(LStNeu, row) + "-" + Cell(LStAlt, row));
    }
    // The totals are written by UpdateSums, over the shown rows only.
    g.setCellType(Auswahl, rows, CellType::staticText(CellType::kAlignLeft));
    // The totals row is no employee, so its selection cell holds a blank text instead of a check
    // box.
    g.setValue(Auswahl, rows, " ");
}

void CDGMPlusMinusView::UpdateSums() {
    CFPSpreadBaseWnd& g = grid();
    const int rows = g.rowCount();
    if (rows < 1) return;
    double rateSum = 0.0;
    int positiveRates = 0;
    // The amount columns' sum row adds the cents the shown rows carry, as whole numbers; the rate
    // column shows the mean of the positive rates.
    for (int column = Bemessung; column <= DZNF; ++column) {
        Money sum;
        for (int row = 1; row < rows; ++row) {
            if (g.isRowHidden(row)) continue;
            const double value = g.GetCellDouble(column, row);
            if (column != LStProzent) {
                sum += Money::FromAmount(value);
            } else if (value > 0.0) {
                rateSum += value;
                ++positiveRates;
            }
        }
        if (column != LStProzent) g.setNumber(column, rows, sum.Amount());
    }
    // Rates of 30, 0 and 42 give 36, as the zero is not counted. Without a positive rate the mean
    // is set to 0, which avoids a division by zero.
    g.setNumber(LStProzent, rows, positiveRates > 0 ? RoundValue(rateSum / positiveRates, 2) : 0.0);
}

// Computes the tax of each row twice, on the base before and after the additions, and derives the
// rate from the difference. Rows whose base does not change skip the engine and keep their old
// tax.
bool CDGMPlusMinusView::RecalcNachversteuerung(const CDGMImportView& import, int year, int bundesland) {
    CQELBerechnung berechnung;
    CFPSpreadBaseWnd& g = grid();
    BusyGrid busy(g, true);
    m_nJahr = year;
    // A failed load is tried again at the next recalculation.
    if (m_nTablesYear != year) LoadTables(year);
    // If the tables could not be loaded the tax is still calculated, but DB and DZ stay 0.
    const bool levies = m_nTablesYear == year;

    const CFPSpreadBaseWnd& from = import.grid();
    // The smaller count keeps both grids in range if their row numbers differ.
    const int rows = std::min(from.rowCount(), g.rowCount());
    for (int row = 1; row < rows; ++row) {
        g.setNumber(Hinzurechnung, row, SumOf(from, kAdditions, row));
        const bool soleEarner = from.GetCellText(I::AV, row) == "1";
        const double oldBase = g.GetCellDouble(Bemessung, row);
        // BemessungNeu is a formula over the addition written above, so it has to be read after
        // that write.
        const double newBase = g.GetCellDouble(BemessungNeu, row);
        double newTax = g.GetCellDouble(LStAlt, row);
        double rate = 0.0, db = 0.0, dz = 0.0;
        // Apart from saving work, this keeps the divisor of the rate below from being zero.
        if (newBase != oldBase) {
            const bool zuschlaege = from.GetCellCheck(I::DBZuschlaege, row);
            const bool sachbezuege = from.GetCellCheck(I::DBSachbezuege, row);
            dgm::PrepareMonth(berechnung, m_lohn, year, static_cast<int>(g.GetCellDouble(Tage, row)), oldBase);
            auto& parameter = m_lohn.AccessLohnParameter();
            parameter.AVAB = soleEarner ? 1 : 0;
            parameter.Pensionsbezug = 0;
            parameter.Reserviert4 = 0;
            parameter.Bundesland = bundesland;
            parameter.DB = parameter.DZ = parameter.Kommunalsteuer = zuschlaege ? 1 : 0;
            dgm::Request(berechnung, CQELBerechnung::enCalcLSt, m_lohn);
            // Must be read now: the second request works on the same m_lohn and replaces the
            // result.
            const double oldTax = m_lohn.GetLSt();

            // With 100 and 50 as Zuschläge and 200 as KFZ, the first box alone gives 150 and both
            // boxes give 350.
            const double levyBase = (zuschlaege ? SumOf(from, kZuschlaege, row) : 0.0) +
                                    (sachbezuege ? SumOf(from, kSachbezuege, row) : 0.0);
            CQELLohnDGAbgaben& abgaben = m_lohn.GetDGAbgaben();
            abgaben.SetDBBemessung(levyBase);
            abgaben.SetDZBemessung(levyBase);
            abgaben.SetKommunalsteuerBemessung(levyBase);
            // Only the base is exchanged; days and parameters stay as in the first request, so the
            // tax difference comes from the additions.
            m_lohn.SetLStBemessung(newBase);
            dgm::Request(berechnung, CQELBerechnung::enCalcLSt, m_lohn);
            newTax = m_lohn.GetLSt();
            // Without the tables the rates would be those of another year, or none.
            if (levies) {
                // The flags followed the Zuschläge box until here. A row with just the Sachbezüge
                // box ticked also has a levy base, so they are set to 1 before the levies are
                // requested.
                parameter.DB = parameter.DZ = parameter.Kommunalsteuer = 1;
                dgm::Request(berechnung, CQELBerechnung::enCalcDGAbgaben, m_lohn);
                dgm::Request(berechnung, CQELBerechnung::enCalcKommunalsteuer, m_lohn);
                db = abgaben.GetDBBetrag();
                dz = abgaben.GetDZBetrag();
            }
            // A tax rising from 1000 to 1060 on a base rising from 3000 to 3200 gives 60 / 200 *
            // 100 = 30. Negative results are shown as 0.
            rate = std::max(RoundValue((newTax - oldTax) / (newBase - oldBase) * 100.0, 2), 0.0);
        }
        g.setNumber(LStNeu, row, newTax);
        g.setNumber(LStProzent, row, rate);
        g.setNumber(DBNF, row, db);
        g.setNumber(DZNF, row, dz);
        // Takes over the import's filter before UpdateSums runs, so the totals cover the same rows
        // the import shows.
        g.setRowHidden(row, from.isRowHidden(row));
    }
    UpdateSums();
    return true;
}

bool CDGMPlusMinusView::IsCommandEnabled(int command) const {
    switch (command) {
    case SelectAll: case SelectInvert: case SelectNone: case SelectAdditionRows: case ShowSelectedOnly:
        // One row would be the totals row alone, which leaves nothing to select.
        return grid().rowCount() > 1;
    default: return false;
    }
}

bool CDGMPlusMinusView::OnCommand(int command) {
    if (!IsCommandEnabled(command)) return false;
    CFPSpreadBaseWnd& g = grid();
    switch (command) {
    case SelectAll: SelectionCommand(0); break;
    case SelectInvert: SelectionCommand(1); break;
    case SelectNone: SelectionCommand(2); break;
    case SelectAdditionRows: {
        BusyGrid busy(g, false);
        // Rows hidden earlier are shown first. Those with a non-zero addition, negative ones
        // included, are then checked and the rest hidden, before the totals are taken over what
        // remains.
        g.ShowAllRows();
        for (int row = 1; row < g.rowCount(); ++row) g.SetCellCheck(Auswahl, row, g.GetCellDouble(Hinzurechnung, row) != 0.0);
        m_bShowUnselected = false;
        g.ShowUncheckedRows(Auswahl, false);
        UpdateSums();
        g.setValue(Auswahl, g.rowCount(), " ");
        break;
    }
    case ShowSelectedOnly:
        // The flag is flipped before it is applied, so after SelectAdditionRows, which leaves it
        // false, this command brings all rows back.
        m_bShowUnselected = !m_bShowUnselected;
        g.ShowUncheckedRows(Auswahl, m_bShowUnselected);
        UpdateSums();
        break;
    default: return false;
    }
    return true;
}

// mode 0 checks, 1 inverts, 2 clears; the flag and the totals stay as they were.
void CDGMPlusMinusView::SelectionCommand(int mode) {
    CFPSpreadBaseWnd& g = grid();
    BusyGrid busy(g, false);
    // Shows the hidden rows first, so the user sees every row whose check the command changes.
    g.ShowAllRows();
    if (mode == 0) g.CheckAllRows(Auswahl);
    else if (mode == 1) g.InvertChecks(Auswahl);
    else g.UncheckAllRows(Auswahl);
    g.setValue(Auswahl, g.rowCount(), " ");
}

// Two kinds of entries: those made by main are only signalled to the main window, those made by
// own run in this view through OnCommand.
QMenu* CDGMPlusMinusView::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto main = [this, menu](const char* text, int id) {
        QAction* item = menu->addAction(QString::fromUtf8(text));
        item->setData(id);
        connect(item, &QAction::triggered, this, [this, id] { emit mainWindowCommand(id); });
    };
    const auto own = [this, menu](int id) {
        QAction* item = menu->addAction(QString::fromUtf8(CDGMImportView::CommandText(id)));
        item->setData(id);
        // Enabled and checked states are read once, while the menu is built, so the menu has to be
        // made anew each time it opens.
        item->setEnabled(IsCommandEnabled(id));
        if (id == ShowSelectedOnly) {
            item->setCheckable(true);
            item->setChecked(IsCommandChecked(id));
        }
        connect(item, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    main("Kopieren...", CDGMImportView::kMainCopy);
    main("Speichern", CDGMImportView::kMainSave);
    menu->addSeparator();
    own(SelectAdditionRows);
    own(ShowSelectedOnly);
    menu->addSeparator();
    for (int id : {SelectAll, SelectInvert, SelectNone}) own(id);
    return menu;
}

void CDGMPlusMinusView::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint global = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu* menu = BuildContextMenu(window());
    menu->exec(global);
    // The menu's parent is the top-level window, which would otherwise keep it until the window
    // itself is destroyed.
    delete menu;
}
