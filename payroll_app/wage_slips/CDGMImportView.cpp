/*
 * Shows the wage slips of one employer in a grid and carries the user's ticks and amounts back
 * into the records of CDGMIO. FillEmployer lays the grid out, moves the calculator to the slip
 * year and loads the rows; m_records then ties a data row to its position in the record list. The
 * last grid row holds the totals, so loops over slips stop before it. Edits arrive through
 * OnCellChanged, bulk changes through OnCommand, and both end in WriteRecord. Totals count visible
 * rows only, which is why they are refreshed after rows are hidden or shown.
 */
#include "payroll_app/wage_slips/CDGMImportView.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QString>

#include <array>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/ui/BenefitDialogs.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/DGMImportRows.h"
#include "payroll_app/wage_slips/WageSlipHost.h"
#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"
#include "platform/ui/MessageBox.h"
#include "shared/Money.h"
#include "tax_engine/Ranvold.h"

using platform::grid::CellType;
using platform::grid::kAll;

namespace {

// The width is counted in the given unit: 20 Pixels are 20 pixels, while 10 Digits are ten times
// the grid's digit width.
struct ColumnLayout {
    const char* header;
    int width;
    enum Unit { Digits, Letters, Pixels } unit;
};

// Entry i describes grid column i + 1, so the order must match the Column enum; the fifteenth
// entry, for example, is KFZ, column 15.
constexpr std::array<ColumnLayout, CDGMImportView::kColumns> kLayout = {{
    {"A", 20, ColumnLayout::Pixels},
    {"SVNr", 10, ColumnLayout::Digits},
    {"Name", 15, ColumnLayout::Letters},
    {"AV", 3, ColumnLayout::Digits},
    {"von", 5, ColumnLayout::Digits},
    {"bis", 5, ColumnLayout::Digits},
    {"LStTg", 5, ColumnLayout::Digits},
    {"LSt.Bem. KZ245", 15, ColumnLayout::Digits},
    {"LSt.berrech.", 11, ColumnLayout::Digits},
    {"DB", 3, ColumnLayout::Digits},
    {"Hinzurechng1", 11, ColumnLayout::Digits},
    {"Hinzurechng2", 11, ColumnLayout::Digits},
    {"DB", 3, ColumnLayout::Digits},
    {"Sachbezug", 11, ColumnLayout::Digits},
    {"KFZ", 10, ColumnLayout::Digits},
    {"Wohnung", 11, ColumnLayout::Digits},
    {"LStBemessung neu", 15, ColumnLayout::Digits},
}};

using C = CDGMImportView;
// The amounts that make up the new base with the old one.
constexpr std::array<int, 5> kAdditions = {C::Zuschlag1, C::Zuschlag2, C::Sachbezug, C::KFZ, C::Wohnung};
// Columns that get a figure in the totals row. Hidden rows are left out of it.
constexpr std::array<int, 8> kSumColumns = {C::Bemessung, C::LStNeu, C::Zuschlag1, C::Zuschlag2,
                                            C::Sachbezug, C::KFZ, C::Wohnung, C::BemessungNeu};
// The checkbox columns. Their cell in the totals row is turned into blank text, since a tick there
// would belong to no slip.
constexpr std::array<int, 4> kTextTotals = {C::Auswahl, C::AV, C::DBZuschlaege, C::DBSachbezuege};

struct CommandEntry {
    int id;
    const char* text;
};
// CommandIds hands these out in this order. The texts are UTF-8 and have to be converted with
// fromUtf8 before Qt shows them.
constexpr std::array<CommandEntry, 15> kCommands = {{
    {C::Autofill, "Autoausfüllen..."},
    {C::CompanyCar, "KFZ - Privatnutzung..."},
    {C::OfficialFlat, "Dienstwohnung..."},
    {C::Filter, "Auswahl&filter setzen..."},
    {C::SelectAdditionRows, "Zeilen mit Nachversteuerung auswählen"},
    {C::ShowSelectedOnly, "Nur ausgewählte &Zeilen anzeigen"},
    {C::SelectAll, "&Alle auswählen"},
    {C::SelectInvert, "Auswahl &umkehren"},
    {C::SelectNone, "Auswahl &entfernen"},
    {C::DBZuschlaegeAll, "&Alles auswählen"},
    {C::DBZuschlaegeInvert, "Auswahl &umkehren"},
    {C::DBZuschlaegeNone, "Auswahl &entfernen"},
    {C::DBSachbezuegeAll, "&Alles auswählen"},
    {C::DBSachbezuegeInvert, "Auswahl &umkehren"},
    {C::DBSachbezuegeNone, "Auswahl &entfernen"},
}};

// Pads both parts to two digits: day 1 and month 3 give "01.03".
std::string DayMonth(int day, int month) { return QString::asprintf("%02i.%02i", day, month).toStdString(); }

// Turns a column number into its letter for formulas: 8 gives H, 17 gives Q. It holds for 1 to 26
// only, as it yields a single letter.
std::string ColumnLetter(int column) { return std::string(1, static_cast<char>('A' + column - 1)); }

// Keeps the cursor and the grid's painting as they were before, however the work ends.
class LockedGrid {
public:
    // The earlier lock state is read before the lock is set, so guards can be nested: when
    // LayoutGrid runs inside FillEmployer, its guard puts back "locked" and the grid stays quiet
    // until the outer one ends.
    LockedGrid(CFPSpreadBaseWnd& grid, bool busy) : grid_(grid), wasLocked_(grid.updatesLocked()), busy_(busy) {
        if (busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
        grid_.setUpdatesLocked(true);
    }
    ~LockedGrid() {
        grid_.setUpdatesLocked(wasLocked_);
        if (busy_) QApplication::restoreOverrideCursor();
    }
    LockedGrid(const LockedGrid&) = delete;
    LockedGrid& operator=(const LockedGrid&) = delete;

private:
    CFPSpreadBaseWnd& grid_;
    bool wasLocked_;
    bool busy_;
};

}  // namespace

// The view starts on the program-wide calculator; SetCalc can put another in its place. Without a
// host the period boxes stay null and only the calculator follows the slip year.
CDGMImportView::CDGMImportView(WageSlipHost* host, QWidget* parent) : CFPSpreadView(parent), m_pCalc(&g_Calc) {
    setObjectName(QStringLiteral("CDGMImportView"));
    if (host != nullptr) SetPeriodBoxes(host->YearBox(), host->MonthBox());
    connect(&grid(), &TSpread::cellChanged, this, &CDGMImportView::OnCellChanged);
}

// The grid outlives this part of the view while the base takes its children down.
CDGMImportView::~CDGMImportView() { disconnect(&grid(), nullptr, this, nullptr); }

void CDGMImportView::SetPeriodBoxes(QComboBox* yearBox, QComboBox* monthBox) {
    m_pYearBox = yearBox;
    m_pMonthBox = monthBox;
}

// Moves calculator and boxes to January of the given year. The clerk's period is stored on the
// first move only: going from one employer to a second must not overwrite it with the January set
// for the first.
void CDGMImportView::HoldPeriod(int jahr) {
    if (!m_clerksPeriod) {
        // An index of -1 records that there was no box, or nothing chosen in it; ReleasePeriod
        // then leaves that box alone.
        m_clerksPeriod = ClerksPeriod{m_pCalc->Jahr, m_pCalc->Monat, m_pCalc->Abrvon, m_pCalc->Abrbis,
                                      m_pYearBox ? m_pYearBox->currentIndex() : -1,
                                      m_pMonthBox ? m_pMonthBox->currentIndex() : -1};
    }
    // Kept beyond ReleasePeriod, so that ResumePeriod knows which year to return to.
    m_nShownJahr = jahr;
    // Selecting only: the window's period handling runs on the user's choice alone.
    if (m_pYearBox) m_pYearBox->setCurrentIndex(calc_legal::kLastRuleYear - jahr);
    // The box counts months from 0, the calculator from 1.
    if (m_pMonthBox) m_pMonthBox->setCurrentIndex(0);
    m_pCalc->SetAbrechnungsjahr(jahr);
    m_pCalc->SetAbrechnungsmonat(1);
    m_pCalc->SetAbrechnungsbistag(31);
    m_pCalc->SetAbrechnungsvontag(1);
}

// Does nothing until a first employer has set the year. After a release, HoldPeriod stores the
// clerk's period afresh, so a change made in between is the one given back next time.
void CDGMImportView::ResumePeriod() {
    if (m_nShownJahr != 0) HoldPeriod(m_nShownJahr);
}

// A second call in a row does nothing, because the stored period is dropped by the first.
void CDGMImportView::ReleasePeriod() {
    if (!m_clerksPeriod) return;
    // Copied out before the reset, which destroys the stored value.
    const ClerksPeriod clerks = *m_clerksPeriod;
    m_clerksPeriod.reset();
    if (m_pYearBox && clerks.yearIndex >= 0) m_pYearBox->setCurrentIndex(clerks.yearIndex);
    if (m_pMonthBox && clerks.monthIndex >= 0) m_pMonthBox->setCurrentIndex(clerks.monthIndex);
    m_pCalc->SetAbrechnungsjahr(clerks.jahr);
    m_pCalc->SetAbrechnungsmonat(clerks.monat);
    m_pCalc->SetAbrechnungsbistag(clerks.bistag);
    m_pCalc->SetAbrechnungsvontag(clerks.vontag);
}

void CDGMImportView::OnInitialUpdate() {
    CFPSpreadView::OnInitialUpdate();
    LayoutGrid();
    grid().AddHeaderRowHeight(2);
}

// Brings the grid back to an empty state with the totals row alone and forgets which records the
// rows stood for. FillEmployer therefore has to call it before it collects the new positions.
void CDGMImportView::LayoutGrid() {
    CFPSpreadBaseWnd& g = grid();
    LockedGrid locked(g, false);
    g.clear(kAll, kAll, kAll, kAll);
    g.setColumnCount(kColumns);
    g.setRowCount(1);
    g.setColumnWidth(0, 40);
    for (int column = 1; column <= kColumns; ++column) {
        const ColumnLayout& c = kLayout[static_cast<std::size_t>(column - 1)];
        g.setValue(column, 0, c.header);
        const int unit = c.unit == ColumnLayout::Pixels    ? 1
                         : c.unit == ColumnLayout::Letters ? g.GetLetterWidth()
                                                           : g.GetDigitWidth();
        g.setColumnWidth(column, c.width * unit);
    }
    g.setTextTips(true);
    m_records.clear();
    FormatColumns();
    // Row 1 is the only row at this point. FillEmployer later overwrites both cells, with the
    // first slip's own flags or, if there are no slips, with the blank text of the totals row.
    g.setValue(DBZuschlaege, 1, "1");
    g.setValue(DBSachbezuege, 1, "1");
}

// Cell kinds, locks and colours of the rows the grid has now.
void CDGMImportView::FormatColumns() {
    CFPSpreadBaseWnd& g = grid();
    const CellType amount = CellType::numberEx(2, 0.0, 999999999.99, true, ',', '.');
    g.setCellType(Auswahl, kAll, Auswahl, kAll, CellType::checkBox(0));
    g.setCellType(SVNr, kAll, SVNr, kAll, CellType::maskedText(0, "XXXX XXXXXX"));
    g.setCellType(Name, kAll, Name, kAll, CellType::editText(0));
    g.setCellType(AV, kAll, AV, kAll, CellType::checkBox(0));
    g.setCellType(Von, kAll, Bis, kAll, CellType::staticText(CellType::kAlignLeft));
    g.setCellType(LStTage, kAll, LStTage, kAll, CellType::integer(0, 360));
    g.setCellType(Bemessung, kAll, LStNeu, kAll, amount);
    g.setCellType(DBZuschlaege, kAll, DBZuschlaege, kAll, CellType::checkBox(0));
    g.setCellType(Zuschlag1, kAll, Zuschlag2, kAll, amount);
    g.setCellType(DBSachbezuege, kAll, DBSachbezuege, kAll, CellType::checkBox(0));
    g.setCellType(Sachbezug, kAll, BemessungNeu, kAll, amount);
    // Everything is unlocked first and the fixed columns are locked after it; the other way round
    // the user could edit them. Open to input remain columns 1 and 10 to 16, the ones WriteRecord
    // copies.
    g.setLocked(kAll, kAll, kAll, kAll, false);
    g.setLocked(SVNr, kAll, LStNeu, kAll, true);
    g.setLocked(BemessungNeu, kAll, BemessungNeu, kAll, true);
    g.SetInfoColorRange(SVNr, kAll, LStNeu, kAll);
    g.SetInfoColorRange(BemessungNeu, kAll, BemessungNeu, kAll);
}

// Replaces the shown rows by the slips of one employer. If the employer has no record, the grid
// keeps just its totals row with zero sums and the period is not moved. The view holds on to io
// for later writes.
void CDGMImportView::FillEmployer(CDGMIO& io, int employer) {
    CFPSpreadBaseWnd& g = grid();
    LockedGrid locked(g, true);
    g.setVisible(false);
    LayoutGrid();
    m_pIO = &io;

    if (const DGMISatz* employerRecord = io.FindISatz(employer)) {
        io.m_nPLZ = dgm::GetFieldInt(employerRecord->GetPLZ().c_str(), static_cast<int>(employerRecord->GetPLZ().size()), '+');
        io.m_nJahr = employerRecord->GetJahr();
        HoldPeriod(io.m_nJahr);

        // Positions are stored, not pointers, so they survive a reallocation of the list but not a
        // reordering. If slips 0, 2 and 5 belong to the employer, they become rows 1, 2 and 3, and
        // the totals go to row 4.
        for (std::size_t i = 0; i < io.m_LSaetze.size(); ++i) {
            if (EmployerOf(io.m_LSaetze[i].m_nNummer) == employer) m_records.push_back(i);
        }
        const int rows = static_cast<int>(m_records.size()) + 1;
        g.setRowCount(rows);
        // Repeated for the enlarged grid. It has to come before PrepareRows, because it sets whole
        // columns to checkboxes and would undo the text cells of the totals row.
        FormatColumns();
        CQELBerechnung berechnung;
        CQELLohn lohn;
        for (int row = 1; row < rows; ++row) {
            const DGMLSatz& satz = io.m_LSaetze[m_records[static_cast<std::size_t>(row - 1)]];
            const DGMImportRow r = MakeDGMImportRow(satz, berechnung, lohn);
            g.setValue(SVNr, row, r.versNr);
            g.setValue(Name, row, r.name);
            g.SetCellCheck(AV, row, r.av);
            g.setValue(Von, row, DayMonth(r.vonTag, r.vonMonat));
            g.setValue(Bis, row, DayMonth(r.bisTag, r.bisMonat));
            g.setInteger(LStTage, row, r.lstTage);
            g.setNumber(Bemessung, row, r.bemessung);
            g.setNumber(LStNeu, row, r.lst);
            g.SetCellCheck(Auswahl, row, satz.m_bAusgewaehlt);
            g.SetCellCheck(DBZuschlaege, row, satz.m_bDBZuschlaege);
            g.setNumber(Zuschlag1, row, satz.m_dZuschlag1);
            g.setNumber(Zuschlag2, row, satz.m_dZuschlag2);
            g.SetCellCheck(DBSachbezuege, row, satz.m_bDBSachbezuege);
            g.setNumber(Sachbezug, row, satz.m_dSachbezug);
            g.setNumber(KFZ, row, satz.m_dFirmenPKW);
            g.setNumber(Wohnung, row, satz.m_dDienstwohnung);
            // Hidden here already, so that the closing UpdateSums leaves unselected slips out.
            if (!m_bShowUnselected) g.setRowHidden(row, !satz.m_bAusgewaehlt);
        }
        PrepareRows(rows);
    }
    UpdateSums();
    g.setVisible(true);
}

// The row count includes the totals row: with 4, rows 1 to 3 get a formula and row 4 becomes the
// totals.
void CDGMImportView::PrepareRows(int rows) {
    CFPSpreadBaseWnd& g = grid();
    g.setRowCount(rows);
    if (rows < 1) return;
    g.MarkInfoRow(rows);
    for (int row = 1; row < rows; ++row) {
        // The new base is the old one plus the five additions. For row 3 the text becomes
        // H3+K3+L3+N3+O3+P3, so the grid works out column Q itself when an amount changes.
        std::string formula = ColumnLetter(Bemessung) + std::to_string(row);
        for (int column : kAdditions) formula += "+" + ColumnLetter(column) + std::to_string(row);
        g.setFormula(BemessungNeu, row, formula);
    }
    for (int column : kTextTotals) {
        g.setCellType(column, rows, CellType::staticText(CellType::kAlignLeft));
        g.setValue(column, rows, " ");
    }
}

// Reads the grid as it stands, so call it after amounts, formulas and hidden rows are settled.
void CDGMImportView::UpdateSums() {
    CFPSpreadBaseWnd& g = grid();
    const int rows = g.rowCount();
    if (rows < 1) return;
    // The sum row adds the cents the shown rows carry, as whole numbers.
    for (int column : kSumColumns) g.setNumber(column, rows, ColumnSum(column, false).Amount());
}

// Each cell is turned into Money before it is added, which keeps binary fractions from piling up
// over many rows. The totals row is left out, or the old sum would be counted again.
Money CDGMImportView::ColumnSum(int column, bool hiddenRowsToo) const {
    const CFPSpreadBaseWnd& g = grid();
    Money sum;
    for (int row = 1; row < g.rowCount(); ++row) {
        if (hiddenRowsToo || !g.isRowHidden(row)) sum += Money::FromAmount(g.GetCellDouble(column, row));
    }
    return sum;
}

// Picks one figure of the row by kind and compares it. With an old base of 1000, Zuschlag1 of 200
// and KFZ of 50, kind 1 gives 250, the sum of all additions, and kind 4 gives 50, the benefits
// alone. An unknown kind compares 0; an unknown comparison matches nothing.
bool CDGMImportView::MatchesFilter(int row, int kind, int comparison, double from, double to) const {
    const CFPSpreadBaseWnd& g = grid();
    const auto at = [&](int column) { return g.GetCellDouble(column, row); };
    double v = 0.0;
    switch (kind) {
    case 0: v = at(Bemessung); break;
    case 1: v = at(BemessungNeu) - at(Bemessung); break;
    case 2: v = at(Zuschlag1); break;
    case 3: v = at(Zuschlag2); break;
    case 4: v = at(Sachbezug) + at(KFZ) + at(Wohnung); break;
    case 5: v = at(Sachbezug); break;
    case 6: v = at(KFZ); break;
    case 7: v = at(Wohnung); break;
    case 8: v = at(BemessungNeu); break;
    default: break;
    }
    switch (comparison) {
    case CDGMFilterDlg::GreaterEqual: return v >= from;
    case CDGMFilterDlg::LessEqual: return v <= from;
    case CDGMFilterDlg::Equal: return v == from;
    // Both ends belong to the range; if from is greater than to, no row matches.
    case CDGMFilterDlg::Range: return from <= v && v <= to;
    default: return false;
    }
}

// Changes the shown names only, as WriteRecord does not copy the Name column.
void CDGMImportView::ConvertNamesOemToAnsi() { grid().OemToAnsiRange(Name, 1, Name, grid().rowCount()); }

// With three slips the grid has four rows: rows 1 to 3 give a position, row 4 is the totals row
// and gives -1. The size of m_records is checked as well, because PrepareRows can set a row count
// that has no records behind it.
int CDGMImportView::RecordOfRow(int row) const {
    if (row < 1 || row > static_cast<int>(m_records.size()) || !InDataRow(row)) return -1;
    return static_cast<int>(m_records[static_cast<std::size_t>(row - 1)]);
}

// Rows without a record are passed over silently, so callers may hand in the totals row. The
// position is also checked against the list's present length, which may have changed since the
// rows were filled.
void CDGMImportView::WriteRecord(int row) {
    const int index = RecordOfRow(row);
    if (m_pIO == nullptr || index < 0 || index >= static_cast<int>(m_pIO->m_LSaetze.size())) return;
    const CFPSpreadBaseWnd& g = grid();
    DGMLSatz& satz = m_pIO->m_LSaetze[static_cast<std::size_t>(index)];
    satz.m_bAusgewaehlt = g.GetCellCheck(Auswahl, row);
    satz.m_bDBZuschlaege = g.GetCellCheck(DBZuschlaege, row);
    satz.m_dZuschlag1 = g.GetCellDouble(Zuschlag1, row);
    satz.m_dZuschlag2 = g.GetCellDouble(Zuschlag2, row);
    satz.m_bDBSachbezuege = g.GetCellCheck(DBSachbezuege, row);
    satz.m_dSachbezug = g.GetCellDouble(Sachbezug, row);
    satz.m_dFirmenPKW = g.GetCellDouble(KFZ, row);
    satz.m_dDienstwohnung = g.GetCellDouble(Wohnung, row);
}

void CDGMImportView::WriteRecords() {
    for (int row = 1; row < grid().rowCount(); ++row) WriteRecord(row);
}

// Totals and the modified flag are updated for a change anywhere in the grid; the record is
// written only for a real column, and not at all for the totals row.
void CDGMImportView::OnCellChanged(int column, int row) {
    UpdateSums();
    g_bDGMModified = true;
    if (column >= Auswahl && column <= BemessungNeu) WriteRecord(row);
}

bool CDGMImportView::ActiveCellIn(int firstColumn, int lastColumn) const {
    const auto [column, row] = grid().activeCell();
    return column >= firstColumn && column <= lastColumn && InDataRow(row);
}

// Bulk commands need at least one slip, that is more than one grid row. The others depend on the
// active cell, so the answer changes as the cursor moves.
bool CDGMImportView::IsCommandEnabled(int command) const {
    switch (command) {
    case SelectAll: case SelectInvert: case SelectNone:
    case DBZuschlaegeAll: case DBZuschlaegeInvert: case DBZuschlaegeNone:
    case DBSachbezuegeAll: case DBSachbezuegeInvert: case DBSachbezuegeNone:
    case Filter: case SelectAdditionRows: case ShowSelectedOnly:
        return grid().rowCount() > 1;
    // The span from column 11 to 16 also takes in the DBSachbezuege checkbox; OnAutofill falls
    // back to its first preset there.
    case Autofill: return ActiveCellIn(Zuschlag1, Wohnung);
    // Without the benefits library the two dialogs cannot run.
    case CompanyCar: return ActiveCellIn(Sachbezug, Wohnung) && static_cast<bool>(BenefitDialogs().QELShowKfzModal);
    case OfficialFlat:
        return ActiveCellIn(Sachbezug, Wohnung) && static_cast<bool>(BenefitDialogs().QELShowWohnungModal);
    default: return false;
    }
}

// The menu tick is the opposite of the flag: ticked means unselected rows are hidden.
bool CDGMImportView::IsCommandChecked(int command) const { return command == ShowSelectedOnly && !m_bShowUnselected; }

// Applies the enabling rule once more, so a command from a menu built earlier cannot run on an
// unsuitable cell. False means disabled or unknown, true that the handler was called, even if the
// user then cancelled its dialog.
bool CDGMImportView::OnCommand(int command) {
    if (!IsCommandEnabled(command)) return false;
    switch (command) {
    case SelectAll: SelectionCommand(Auswahl, 0); break;
    case SelectInvert: SelectionCommand(Auswahl, 1); break;
    case SelectNone: SelectionCommand(Auswahl, 2); break;
    case DBZuschlaegeAll: SelectionCommand(DBZuschlaege, 0); break;
    case DBZuschlaegeInvert: SelectionCommand(DBZuschlaege, 1); break;
    case DBZuschlaegeNone: SelectionCommand(DBZuschlaege, 2); break;
    case DBSachbezuegeAll: SelectionCommand(DBSachbezuege, 0); break;
    case DBSachbezuegeInvert: SelectionCommand(DBSachbezuege, 1); break;
    case DBSachbezuegeNone: SelectionCommand(DBSachbezuege, 2); break;
    case Filter: OnFilter(); break;
    case SelectAdditionRows: OnSelectAdditionRows(); break;
    case ShowSelectedOnly: OnShowSelectedOnly(); break;
    case Autofill: OnAutofill(); break;
    case CompanyCar: OnCompanyCar(); break;
    case OfficialFlat: OnOfficialFlat(); break;
    default: return false;
    }
    return true;
}

// mode 0 checks, 1 inverts, 2 clears; the totals stay as they were.
void CDGMImportView::SelectionCommand(int column, int mode) {
    CFPSpreadBaseWnd& g = grid();
    LockedGrid locked(g, false);
    g.ShowAllRows();
    if (mode == 0) g.CheckAllRows(column);
    else if (mode == 1) g.InvertChecks(column);
    else g.UncheckAllRows(column);
    // The totals row has no checkbox, so its cell gets its blank text back after the bulk change.
    g.setValue(column, g.rowCount(), " ");
    g_bDGMModified = true;
    WriteRecords();
}

void CDGMImportView::OnFilter() {
    CDGMFilterDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyFilter(dialog.Choice());
}

// Sets the selection anew: a row that was ticked and does not match loses its tick. All rows are
// shown first, so that those hidden by an earlier filter can come back.
void CDGMImportView::ApplyFilter(const DGMFilterChoice& choice) {
    CFPSpreadBaseWnd& g = grid();
    LockedGrid locked(g, false);
    g.ShowAllRows();
    for (int row = 1; row < g.rowCount(); ++row) {
        g.SetCellCheck(Auswahl, row, MatchesFilter(row, choice.kind, choice.comparison, choice.from, choice.to));
    }
    m_bShowUnselected = !choice.onlySelected;
    g.ShowUncheckedRows(Auswahl, m_bShowUnselected);
    // Only now are the final rows visible, and the sums depend on that.
    UpdateSums();
    g.setValue(Auswahl, g.rowCount(), " ");
    WriteRecords();
}

// Ticks a row as soon as one of its five amounts is not zero, unticks the rest and hides them. The
// checkbox columns for DB play no part.
void CDGMImportView::OnSelectAdditionRows() {
    CFPSpreadBaseWnd& g = grid();
    LockedGrid locked(g, false);
    g.ShowAllRows();
    for (int row = 1; row < g.rowCount(); ++row) {
        bool any = false;
        for (int column : kAdditions) any = any || g.GetCellDouble(column, row) != 0.0;
        g.SetCellCheck(Auswahl, row, any);
    }
    m_bShowUnselected = false;
    g.ShowUncheckedRows(Auswahl, false);
    UpdateSums();
    g.setValue(Auswahl, g.rowCount(), " ");
    WriteRecords();
}

// Ticks and records stay untouched; only visibility changes, and with it the totals.
void CDGMImportView::OnShowSelectedOnly() {
    m_bShowUnselected = !m_bShowUnselected;
    grid().ShowUncheckedRows(Auswahl, m_bShowUnselected);
    UpdateSums();
}

void CDGMImportView::OnAutofill() {
    // The preset counts the amount columns in the order of kAdditions, so KFZ is 3 although its
    // grid column is 15.
    int preset = 0;
    switch (grid().activeCell().first) {
    case Zuschlag1: preset = 0; break;
    case Zuschlag2: preset = 1; break;
    case Sachbezug: preset = 2; break;
    case KFZ: preset = 3; break;
    case Wohnung: preset = 4; break;
    default: break;
    }
    CDGMAutoausfuellenDlg dialog(preset, this);
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyAutofill(dialog.Choice());
}

// Sets or raises one amount column in the visible rows within the chosen scope. Adding 50 to a
// cell with 120 gives 170; setting 50 gives 50. An amount of zero either clears the column, after
// a question, or, when adding, ends without a change.
void CDGMImportView::ApplyAutofill(const DGMAutofillChoice& choice) {
    using namespace platform::ui;
    if (choice.amount == 0.0 && !choice.add) {
        const int answer = showMessage("Es wurde kein Betrag eingegeben. Sollen die Beträge in der ausgewählten "
                                       "Spalte gelöscht werden?",
                                       MB_YESNO | MB_ICONEXCLAMATION);
        if (answer != IDYES) return;
    }
    if (choice.amount == 0.0 && choice.add) {
        showMessage("Es wurde kein Betrag eingegeben. Es weden keine Änderungen durchgeführt", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (choice.column < 0 || choice.column >= static_cast<int>(kAdditions.size())) return;
    const int column = kAdditions[static_cast<std::size_t>(choice.column)];
    CFPSpreadBaseWnd& g = grid();
    bool changed = false;
    for (int row = 1; row < g.rowCount(); ++row) {
        // A hidden row is skipped whatever the scope says, so the user changes only what is on
        // screen.
        if (g.isRowHidden(row)) continue;
        const bool selected = g.GetCellCheck(Auswahl, row);
        if ((choice.scope == DGMAutofillChoice::Selected && !selected) ||
            (choice.scope == DGMAutofillChoice::NotSelected && selected)) {
            continue;
        }
        // The cell's text is compared before and after, so filling in an amount that is already
        // there does not mark the project as modified.
        const std::string before = g.value(column, row);
        g.setNumber(column, row, choice.add ? g.GetCellDouble(column, row) + choice.amount : choice.amount);
        changed = changed || g.value(column, row) != before;
        WriteRecord(row);
    }
    UpdateSums();
    // Filled amounts must not be lost without the question at closing.
    if (changed) g_bDGMModified = true;
}

// Year and month come from the calculator, which FillEmployer has moved to January of the slip
// year. The result goes to the KFZ column even if the cursor stands in Sachbezug or Wohnung.
void CDGMImportView::OnCompanyCar() {
    double notionalCommutingCosts = 0.0;
    const auto& show = BenefitDialogs().QELShowKfzModal;
    // Checked here too, because the method is public and can be called without the rule in
    // IsCommandEnabled.
    if (!show) return;
    OnBenefit(KFZ, show(m_pCalc->Jahr, m_pCalc->Monat, &notionalCommutingCosts, true));
}

void CDGMImportView::OnOfficialFlat() {
    const auto& show = BenefitDialogs().QELShowWohnungModal;
    if (!show) return;
    OnBenefit(Wohnung, show(m_pCalc->Jahr, true));
}

// Enters a monthly value from a dialog in the active row, after DGMBenefitForDays has fitted it to
// the tax days in LStTage. It replaces the amount there; zero changes nothing.
void CDGMImportView::OnBenefit(int column, double monthly) {
    // A cancelled dialog gives -1.0.
    if (!(monthly > 0.0)) return;
    CFPSpreadBaseWnd& g = grid();
    const int row = g.activeCell().second;
    if (!InDataRow(row)) return;
    g.setNumber(column, row, DGMBenefitForDays(static_cast<int>(g.GetCellDouble(LStTage, row)), monthly));
    UpdateSums();
    g_bDGMModified = true;
    WriteRecord(row);
}

// True means the command is taken, not that it ran: the answer of OnCommand is dropped on purpose.
// Without an active import view, or for another command, the window handles it itself.
bool CDGMImportView::RouteMainWindowCommand(CDGMImportView* activeView, int command) {
    if (activeView == nullptr || (command != CompanyCar && command != OfficialFlat)) return false;
    // Under the view's rule: a disabled command does nothing rather than reach the window.
    activeView->OnCommand(command);
    return true;
}

// Built on the first call and kept until the program ends, so the reference stays valid for
// callers.
const std::vector<int>& CDGMImportView::CommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const CommandEntry& e : kCommands) all.push_back(e.id);
        return all;
    }();
    return ids;
}

// An id that is not in the table gives an empty text, not null.
const char* CDGMImportView::CommandText(int command) {
    for (const CommandEntry& e : kCommands) {
        if (e.id == command) return e.text;
    }
    return "";
}

// Enabled and ticked states are taken once, while the menu is built, so build it anew each time it
// is shown. Entries of the main window are passed on as a signal; the view's own go to OnCommand.
QMenu* CDGMImportView::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto main = [this, menu](const char* text, int id) {
        QAction* item = menu->addAction(QString::fromUtf8(text));
        item->setData(id);
        connect(item, &QAction::triggered, this, [this, id] { emit mainWindowCommand(id); });
    };
    const auto own = [this](QMenu* into, int id) {
        QAction* item = into->addAction(QString::fromUtf8(CommandText(id)));
        item->setData(id);
        item->setEnabled(IsCommandEnabled(id));
        if (id == ShowSelectedOnly) {
            item->setCheckable(true);
            item->setChecked(IsCommandChecked(id));
        }
        connect(item, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    main("Kopieren...", kMainCopy);
    main("Speichern", kMainSave);
    menu->addSeparator();
    for (int id : {Autofill, CompanyCar, OfficialFlat}) own(menu, id);
    menu->addSeparator();
    for (int id : {Filter, SelectAdditionRows, ShowSelectedOnly}) own(menu, id);
    menu->addSeparator();
    const auto sub = [&](const char* title, std::initializer_list<int> ids) {
        QMenu* into = menu->addMenu(QString::fromUtf8(title));
        for (int id : ids) own(into, id);
    };
    sub("&Auswahl Dienstnehmer", {SelectAll, SelectInvert, SelectNone});
    sub("Auswahl DB &Hinzurechnung", {DBZuschlaegeAll, DBZuschlaegeInvert, DBZuschlaegeNone});
    sub("Auswahl DB &Sachbezug", {DBSachbezuegeAll, DBSachbezuegeInvert, DBSachbezuegeNone});
    return menu;
}

// The cell under the pointer becomes active before the menu is built, since the enabling rules
// look at the active cell. A call by keyboard has no useful pointer position and opens near the
// view's top left corner.
void CDGMImportView::contextMenuEvent(QContextMenuEvent* event) {
    CFPSpreadBaseWnd& g = grid();
    const QPoint global = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    if (const auto cell = g.cellAt(g.mapFromGlobal(global))) g.setActiveCell(cell->first, cell->second);
    g.setFocus();
    QMenu* menu = BuildContextMenu(this);
    // Blocks until the menu closes, so it can be deleted right after.
    menu->exec(global);
    delete menu;
}
