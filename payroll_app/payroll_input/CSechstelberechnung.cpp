/*
 * Fills a grid of months from three sources, totals it into six amount fields and hands those
 * fields back as results. The constructor puts in stored months first, then the lists kept in
 * g_Calc, then the billing month's gross, each over what was there before. Ending an edit
 * refreshes the sums but shows the last known overhang and contribution; leaving a cell works
 * those two out anew from the grid. Taking over reads the fields for the results, saves the grid
 * columns to g_Calc and accepts the dialog.
 */
#include "payroll_app/payroll_input/CSechstelberechnung.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "payroll_app/payroll_input/TakeOverButtons.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/ExactAmountEdit.h"
#include "payroll_app/payroll_input/MonthColumnSums.h"
#include "payroll_app/payroll_input/SpreadCellWriter.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/ui/Help.h"
#include "shared/NumericHelpers.h"

namespace {

using platform::grid::CellType;

constexpr int kColumns = 5;
constexpr int kRows = 13;  // a title row and the twelve months
// The SV-as-current-pay column of earlier months is typed from 2013 on.
constexpr int kSpalte5AbZeitraum = 201301;

const char* const kMonths[] = {"Jänner", "Februar", "März",      "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
// One title for each grid column, read as kTitles[column - 1], so its length has to follow
// kColumns.
const char* const kTitles[] = {"", "lfd. Bezug für 1/6", "SZ für LSt", "SZ für SV-SZ", "SZ für SV-lfd"};

QColor PaletteColor(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

// The grid draws with this font and SetColumnWidths measures the titles with it; both need the
// same one or titles may be cut off.
QFont GridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The clamp keeps rows and list indexes inside the twelve months: a month of 0 counts as January,
// 13 as December.
int BillingMonth() { return std::clamp(g_Calc.Monat, 1, 12); }

// Grid columns 2 to 5 map to the four lists; the callers stay in that range, so the default stands
// for column 5. The pointer leads into g_Calc itself, so writing through it changes the saved
// list.
std::array<double, 12>* SavedList(int column) {
    switch (column) {
    case 2: return &g_Calc.SechstelWerte1;
    case 3: return &g_Calc.SechstelWerte2;
    case 4: return &g_Calc.SechstelWerte3;
    default: return &g_Calc.SechstelWerte4;
    }
}

// NaN fails the comparison too and becomes 0.
double AtLeastZero(double value) { return value > 0 ? value : 0.0; }

}  // namespace

CSechstelberechnung::CSechstelberechnung(long employeeId, QWidget* parent)
    : QDialog(parent), m_nEmployeeId(employeeId), m_pGrid(new CFPSpreadBaseWnd(this)) {
    setObjectName(QStringLiteral("CSechstelberechnung"));
    setWindowTitle(QStringLiteral("Tarvenza - Werte aus Vormonaten"));
    m_pGrid->setObjectName(QStringLiteral("grid5098"));

    auto* fields = new QGridLayout;
    // Sums of the months before, up to 9.999.999,99.
    const auto addField = [&](ExactAmountEdit*& edit, const char* name, const char* label, int row, int column) {
        edit = new ExactAmountEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->Setup(0, 7, 2, 0);
        // Each logical column takes two layout columns, label and field: column 1 lands in 2 and
        // 3.
        fields->addWidget(new QLabel(QString::fromUtf8(label), this), row, column * 2);
        fields->addWidget(edit, row, column * 2 + 1);
    };
    addField(m_pSechstel, "edit5318", "Sechstelberechnung", 0, 0);
    addField(m_pZwoelftel, "edit5319", "Zwölftelberechnung (für Buak)", 1, 0);
    addField(m_pSZLSt, "edit5405", "SZ für LSt Berechnung", 2, 0);
    addField(m_pSVPflichtig, "edit5401", "SV pflichtige Sonderzahlung", 0, 1);
    addField(m_pUeberhang, "edit5404", "Sechstelüberhang bisher", 1, 1);
    addField(m_pBeitrag, "edit5402", "SV Beitrag im Sechstel", 2, 1);

    const TakeOverButtons buttons = MakeTakeOverButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons.row);
    resize(640, 480);

    connect(buttons.ok, &QPushButton::clicked, this, &CSechstelberechnung::OnUebernehmen);
    connect(m_pGrid, &TSpread::editEnded, this, [this] { OnEditEnded(); });
    connect(m_pGrid, &TSpread::leaveCell, this, [this] { OnLeaveCell(); });

    SetupGrid();
    g_Calc.CalcSVLStTage();
    // The order matters: saved lists must overwrite the stored months, and without an employee the
    // overhang is computed from the grid, so the lists have to be in it by then.
    if (m_nEmployeeId != -1) FillStoredMonths();
    ShowSavedLists();
    if (m_nEmployeeId == -1) ComputeOverhangFromGrid();
    // Set after the saved lists so that the current gross replaces an older saved value; for June
    // this is row 7.
    m_pGrid->SetFloat(2, BillingMonth() + 1, g_Calc.GetBruttobezugGesamt());
    ShowSums(true);
    m_pUeberhang->SetExact(m_dUeberhang);
    m_pBeitrag->SetExact(m_dBeitrag);
}

CSechstelberechnung::~CSechstelberechnung() = default;

void CSechstelberechnung::SetupGrid() {
    CFPSpreadBaseWnd& grid = *m_pGrid;
    platform::grid::SetupDialogGrid(grid, kColumns, kRows, TSpread::EnterAction::Next);
    // The grid's own headers stay off because row 1 holds the titles and column 1 the month names.
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(platform::grid::kAll, platform::grid::kAll, platform::grid::kAll, platform::grid::kAll, GridFont());
    grid.setColors(1, 1, kColumns, 1, PaletteColor(QPalette::Highlight), PaletteColor(QPalette::HighlightedText));
    grid.setCellType(1, 2, 1, kRows, CellType::staticText(CellType::kAlignLeft));
    grid.setCellType(1, 1, kColumns, 1, CellType::staticText(CellType::kAlignCenter));
    grid.setCellType(2, 2, kColumns, kRows,
                     CellType::floatNumber(CellType::kFloatSeparators, 9, 2, -999999999.99, 999999999.99));
    grid.setNumber(2, 2, kColumns, kRows, 0.0);
    for (int column = 1; column <= kColumns; ++column) grid.setValue(column, 1, kTitles[column - 1]);
    for (int month = 1; month <= 12; ++month) grid.setValue(1, month + 1, kMonths[month - 1]);

    const int month = BillingMonth();
    const int lastColumn = g_Calc.ParamZeitraum >= kSpalte5AbZeitraum ? 5 : 4;
    // Pay can be typed up to and including the billing month, special payments only for the months
    // before it. In March that is rows 2 to 4 for pay and 2 to 3 for the others; in January no
    // special-payment cell opens.
    for (int row = 2; row <= month + 1; ++row) platform::grid::SetInputCell(grid, 2, row, true);
    for (int column = 3; column <= lastColumn; ++column) {
        for (int row = 2; row <= month; ++row) platform::grid::SetInputCell(grid, column, row, true);
    }
    SetColumnWidths();
}

void CSechstelberechnung::SetColumnWidths() {
    // The grid's own width, not its viewport's: the viewport takes its size only once shown, and
    // before that the columns would come out a few pixels wide. Each column keeps at least its title.
    const int width = m_pGrid->contentsRect().width() - 2;
    const QFontMetrics metrics(GridFont());
    for (int column = 1; column <= kColumns; ++column) {
        // The month column gives up 10 pixels of its fifth: a width of 502 gives 90 for it and 100
        // for the others, unless a title needs more.
        const int share = column == 1 ? width / 5 - 10 : width / 5;
        const int title = metrics.horizontalAdvance(QString::fromUtf8(kTitles[column - 1])) + 10;
        m_pGrid->setColumnWidth(column, std::max(share, title));
    }
}

// Runs through the months before the billing month, so January reads none. If the table can't be
// opened, the grid and both totals stay as they were.
void CSechstelberechnung::FillStoredMonths() {
    CAbrRs stored(g_Db);
    if (!stored.OpenTable()) return;
    SpreadCellWriter writer(*m_pGrid);
    CalculationRecords records = ProgramCalculationRecords();
    for (int month = 1; month < BillingMonth(); ++month) {
        // A month without a stored calculation is skipped and keeps its zeros.
        if (!stored.FindPeriod(static_cast<std::int32_t>(m_nEmployeeId), g_Calc.Jahr, month, false)) continue;
        stored.FillSechstelRow(writer, m_calc, true, g_Calc.Buak, records);
        // m_calc is reused for each month, so its amounts are added up before the next round. Only
        // months with the same Buak setting as the current calculation count towards the totals.
        if (m_calc.Buak == g_Calc.Buak) {
            m_dUeberhang += m_calc.Sechstelueberhang;
            m_dBeitrag += m_calc.SVSZSechstelRegulaer + m_calc.SVEinmaligLfdAnteil + m_calc.SVSZSechstelVarTab302 +
                          m_calc.SVSZBuak;
        }
    }
}

// The lists saved by an earlier "Übernehmen" take the place of the stored months.
bool CSechstelberechnung::ShowSavedLists() {
    const int month = BillingMonth();
    double sum = 0;
    for (int m = 0; m < month; ++m) sum += g_Calc.SechstelWerte1[m];
    // The pay list alone decides: without a positive sum up to the billing month, none of the four
    // lists is shown and the grid keeps its contents.
    if (sum <= 0) return false;
    for (int column = 2; column <= kColumns; ++column) {
        const std::array<double, 12>& list = *SavedList(column);
        for (int m = 0; m < month; ++m) m_pGrid->SetFloat(column, m + 2, list[m]);
    }
    return true;
}

// Index 0 is January in row 2; an empty cell counts as 0.
SixthGrid CSechstelberechnung::ReadGrid() const {
    SixthGrid grid;
    for (int m = 0; m < 12; ++m) {
        grid.pay[m] = m_pGrid->number(2, m + 2).value_or(0);
        grid.szLSt[m] = m_pGrid->number(3, m + 2).value_or(0);
        grid.szSVSZ[m] = m_pGrid->number(4, m + 2).value_or(0);
        grid.szSVLfd[m] = m_pGrid->number(5, m + 2).value_or(0);
    }
    return grid;
}

void CSechstelberechnung::ShowSums(bool floorSixth) {
    const SixthGrid grid = ReadGrid();
    double sixth = SechstelSumme(grid.pay, g_Calc);
    // The floor applies when the dialog opens; after edits the sixth may show a negative value,
    // while the other sums stay floored.
    if (floorSixth) sixth = AtLeastZero(sixth);
    m_pSechstel->SetExact(sixth);
    // Half of the sixth, so 1,200 gives 600; without Buak the field shows 0.
    m_pZwoelftel->SetExact(g_Calc.Buak ? AtLeastZero(sixth / 2) : 0.0);
    m_pSVPflichtig->SetExact(AtLeastZero(SummeSpalte4(grid.szSVSZ, g_Calc)));
    m_pSZLSt->SetExact(AtLeastZero(SummeSpalte3(grid.szLSt, g_Calc)));
}

// Replaces both totals, including those gathered from stored months, with values worked out from
// the grid as it stands.
void CSechstelberechnung::ComputeOverhangFromGrid() {
    const OverhangAndContribution result =
        OverhangFromGrid(ReadGrid(), BillingMonth(), g_Calc.Hoechstbeitragsgrundlage,
                         g_Calc.GetSVSZProzent(true, true), g_Calc.GetSVProzent(-1, true, true));
    m_dUeberhang = result.overhang;
    m_dBeitrag = result.contribution;
}

void CSechstelberechnung::OnEditEnded() {
    if (!m_pGrid->isVisible()) return;
    ShowSums(false);
    m_pUeberhang->SetExact(m_dUeberhang);
    m_pBeitrag->SetExact(m_dBeitrag);
}

void CSechstelberechnung::OnLeaveCell() {
    ShowSums(false);
    ComputeOverhangFromGrid();
    m_pUeberhang->SetExact(m_dUeberhang);
    m_pBeitrag->SetExact(m_dBeitrag);
}

double CSechstelberechnung::ShownSechstel() const { return m_pSechstel->Exact(); }

void CSechstelberechnung::OnUebernehmen() {
    // Only the sixth is rounded, 1234.567 to 1234.57; the other four results keep the precision of
    // their fields.
    m_dJahressechstel = RoundValue(m_pSechstel->Exact(), 2);
    m_dUeberhang = m_pUeberhang->Exact();
    m_dBeitrag = m_pBeitrag->Exact();
    m_dSVPflichtig = m_pSVPflichtig->Exact();
    m_dSZLSt = m_pSZLSt->Exact();
    for (int column = 2; column <= kColumns; ++column) {
        std::array<double, 12>& list = *SavedList(column);
        // All twelve months are saved, though ShowSavedLists reads back only those up to the
        // billing month.
        for (int m = 0; m < 12; ++m) list[m] = m_pGrid->number(column, m + 2).value_or(0);
    }
    accept();
}

// Accepting the override makes Qt deliver F1 as a normal key press to keyPressEvent instead of
// triggering a shortcut elsewhere.
bool CSechstelberechnung::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void CSechstelberechnung::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Column widths are shares of the grid's width, so each resize has to set them again.
void CSechstelberechnung::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    SetColumnWidths();
}
