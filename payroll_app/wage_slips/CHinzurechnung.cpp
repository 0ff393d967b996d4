/*
 * Calculates the wage tax and the DB and DZ levies on later additions to pay in a two-tab dialog,
 * and turns the visible tab into tab-separated text. Changes in the controls and grids lead to
 * Recompute, which writes the derived columns month by month and then the total row. The tabs
 * share the year, levy boxes, name and remark: SelectTab saves them for the tab being left and
 * restores them for the one shown. A recalculation therefore checks m_nTab to decide between the
 * live controls and the saved values.
 */
#include "payroll_app/wage_slips/CHinzurechnung.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/reports/ReportHost.h"
#include "payroll_app/wage_slips/DGMEngine.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Help.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/LookupCombos.h"

using platform::grid::CellType;
using platform::grid::kAll;

namespace {

using H = CHinzurechnung;

constexpr int kHelpContextWhileOpen = 330;
// The sole-earner credit counts children from this year on.
constexpr int kFirstChildrenYear = 2004;

constexpr const char* kHeaders1[] = {"", "Tage", "Bem. alt", "Hinzurech.", "Bem. neu", "LSt alt", "LSt neu", "LSt NF",
                                     "DB NF", "DZ NF"};
constexpr const char* kHeaders2[] = {"", "Tage", "DN", "h-Lohn netto", "h/Tag/DN", "Summe netto", "LSt/Tg/DN",
                                     "LSt gesamt", "LSt %", "DB... Bem", "DB", "DZ"};
// Indexed by Tab. Each count equals the length of that tab's header array and its last column
// constant, so a new column means changing all three.
constexpr int kColumns[] = {10, 12};

QFont GridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// An empty cell counts as 0, so blank months go through the same arithmetic as the others.
double At(const TSpread& g, int column, int row) { return g.number(column, row).value_or(0.0); }

// Two decimals, a decimal comma, no thousands separator and a closing tab: 1234.5 becomes
// "1234,50" plus the tab.
std::string Amount(double value) {
    std::string text = QString::asprintf("%.2f", value).toStdString();
    for (char& c : text) {
        if (c == '.') c = ',';
    }
    return text + "\t";
}

std::string Whole(const TSpread& g, int column, int row) {
    return std::to_string(static_cast<int>(At(g, column, row))) + "\t";
}

// The cells hold whole cents: their sum in cents.
void SumColumn(TSpread& g, int column) {
    Money sum;
    for (int row = H::kFirstMonthRow; row <= H::kLastMonthRow; ++row) sum += Money::FromAmount(At(g, column, row));
    g.setNumber(column, H::kTotalRow, sum.Amount());
}

}  // namespace

CHinzurechnung::CHinzurechnung(const CTarvCalc& calc, QDate today, QWidget* parent)
    : QDialog(parent),
      m_calc(calc),
      m_pYear(new QComboBox(this)),
      m_pDB(new QCheckBox(QStringLiteral("DB berechnen"), this)),
      m_pDZ(new QCheckBox(QStringLiteral("DZ berechnen"), this)),
      m_pNameLabel(new QLabel(QStringLiteral("Dienstnehmer"), this)),
      m_pName(new QLineEdit(this)),
      m_pPension(new QCheckBox(QStringLiteral("Pensionsbezug"), this)),
      m_pSoleEarner(new QCheckBox(QStringLiteral("Alleinverdiener"), this)),
      m_pChildrenLabel(new QLabel(QStringLiteral("Kinder"), this)),
      m_pChildren(new CCurrencyEdit(this)),
      m_pTabs(new QTabBar(this)),
      m_pGrids{new TSpread(this), new TSpread(this)},
      m_pRemark(new QLineEdit(this)) {
    setObjectName(QStringLiteral("CHinzurechnung"));
    setWindowTitle(QStringLiteral("Tarvenza - Nachversteuerung"));
    m_pYear->setObjectName(QStringLiteral("jahr"));
    m_pDB->setObjectName(QStringLiteral("db"));
    m_pDZ->setObjectName(QStringLiteral("dz"));
    m_pName->setObjectName(QStringLiteral("name"));
    m_pPension->setObjectName(QStringLiteral("pensionsbezug"));
    m_pSoleEarner->setObjectName(QStringLiteral("alleinverdiener"));
    m_pChildren->setObjectName(QStringLiteral("kinder"));
    m_pGrids[0]->setObjectName(QStringLiteral("grid1"));
    m_pGrids[1]->setObjectName(QStringLiteral("grid2"));
    m_pRemark->setObjectName(QStringLiteral("bemerkung"));
    auto* neu = new QPushButton(QStringLiteral("Neu"), this);
    neu->setObjectName(QStringLiteral("neu"));
    auto* close = new QPushButton(QStringLiteral("Beenden"), this);
    close->setObjectName(QStringLiteral("beenden"));
    // Push buttons in a QDialog are auto-default unless told otherwise; Enter in a text field
    // could then press "Neu" and wipe the tab.
    neu->setAutoDefault(false);
    close->setAutoDefault(false);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Jahr"), this), 0, 0);
    top->addWidget(m_pYear, 0, 1);
    top->addWidget(m_pDB, 0, 2);
    top->addWidget(m_pDZ, 0, 3);
    top->addWidget(m_pNameLabel, 1, 0);
    top->addWidget(m_pName, 1, 1, 1, 3);
    top->addWidget(m_pPension, 2, 0);
    top->addWidget(m_pSoleEarner, 2, 1);
    top->addWidget(m_pChildrenLabel, 2, 2);
    top->addWidget(m_pChildren, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pRemark, 1);
    buttons->addWidget(neu);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pGrids[0], 1);
    layout->addWidget(m_pGrids[1], 1);
    layout->addLayout(buttons);
    resize(760, 460);

    m_pTabs->addTab(QStringLiteral("Nachversteuerung"));
    m_pTabs->addTab(QString::fromUtf8("gem. §86 (2) EstG ohne SV"));
    FillJahrCombo(*m_pYear, 2002, calc_legal::kLastRuleYear, true, today);
    m_pDB->setChecked(true);
    m_pDZ->setChecked(true);
    m_pChildren->Setup(0, 2, 0);
    m_pChildren->setEnabled(false);
    SetupGrids();
    m_pGrids[1]->hide();
    // The hidden tab starts with the same year. With the default index of -1, YearOf would return
    // 0 and RecalcOhneSV would leave at once until the tab had been shown.
    m_tabValues[OhneSV].yearIndex = m_pYear->currentIndex();

    connect(m_pYear, &QComboBox::currentIndexChanged, this, [this] {
        if (m_nTab == Nachversteuerung) ApplyChildrenRule();
        Recompute(m_nTab);
    });
    connect(m_pSoleEarner, &QCheckBox::clicked, this, [this] {
        ApplyChildrenRule();
        Recompute(m_nTab);
    });
    // clicked comes only from the user, not from setChecked, so OnNeu and WriteTab can set these
    // boxes without starting a recalculation.
    for (QCheckBox* box : {m_pPension, m_pDB, m_pDZ}) connect(box, &QCheckBox::clicked, this, [this] { Recompute(m_nTab); });
    connect(m_pChildren, &QLineEdit::textChanged, this, [this] {
        if (m_nTab != Nachversteuerung) return;
        m_nKinder = static_cast<int>(m_pChildren->GetDoubleValue());
        Recompute(Nachversteuerung);
    });
    for (TSpread* grid : m_pGrids) {
        connect(grid, &TSpread::cellChanged, this, [this] { Recompute(m_nTab); });
        // Leaving a cell brings both tabs up to date; the hidden one is calculated from its saved
        // year and levy boxes.
        connect(grid, &TSpread::leaveCell, this, [this] {
            Recompute(Nachversteuerung);
            Recompute(OhneSV);
        });
    }
    connect(m_pTabs, &QTabBar::currentChanged, this, &CHinzurechnung::SelectTab);
    connect(neu, &QPushButton::clicked, this, &CHinzurechnung::OnNeu);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

CHinzurechnung::~CHinzurechnung() = default;

void CHinzurechnung::SetupGrids() {
    for (int tab : {Nachversteuerung, OhneSV}) {
        TSpread& g = Grid(tab);
        const int columns = kColumns[tab];
        const auto* headers = tab == Nachversteuerung ? kHeaders1 : kHeaders2;
        platform::grid::SetupDialogGrid(g, columns, kTotalRow, TSpread::EnterAction::Next);
        g.setColumnHeadersShown(false);
        g.setRowHeadersShown(false);
        g.setFont(kAll, kAll, kAll, kAll, GridFont());
        g.setCellType(kAll, 1, kAll, 1, CellType::staticText(CellType::kAlignCenter));
        g.setCellType(1, 2, 1, kTotalRow, CellType::integer(1, 12));
        g.setCellType(2, 2, 2, kLastMonthRow, CellType::integer(0, 360));
        const int firstAmount = tab == Nachversteuerung ? BemAlt : OLohn;
        if (tab == OhneSV) g.setCellType(ODN, 2, ODN, kLastMonthRow, CellType::integer(0, 360));
        g.setCellType(firstAmount, 2, columns, kTotalRow,
                      CellType::numberEx(2, -999999999.99, 999999999.99, true, ',', '.'));
        for (int column = 1; column <= columns; ++column) g.setValue(column, 1, headers[column - 1]);
        const int lastInput = tab == Nachversteuerung ? Hinzurech : OStunden;
        for (int row = kFirstMonthRow; row <= kLastMonthRow; ++row) {
            // Row 1 holds the captions, so row 2 is month 1 and row 13 is month 12.
            g.setInteger(1, row, row - 1);
            g.setInteger(2, row, 30);
            for (int column = 2; column <= lastInput; ++column) platform::grid::SetInputCell(g, column, row, true);
        }
        g.setNumber(firstAmount, kFirstMonthRow, columns, kTotalRow, 0.0);
        if (tab == OhneSV) g.setInteger(ODN, kFirstMonthRow, ODN, kLastMonthRow, 0);
        // Column widths from the grid's width, as the dialog was laid out.
        const int w = 740;
        if (tab == Nachversteuerung) {
            g.setColumnWidth(1, w / 30);
            g.setColumnWidth(2, 2 * w / 30 - 1);
            for (int column = 3; column <= 9; ++column) g.setColumnWidth(column, w / 10 + 10);
            g.setColumnWidth(10, w / 10 + 12);
        } else {
            const int widths[] = {w / 36 + 4,  w / 24 + 2,  w / 24 + 3,  w / 12 + 16, w / 12 + 7,  w / 12 + 18,
                                  w / 12 + 9,  w / 12 + 16, w / 24 + 15, w / 12 + 18, w / 12 + 12, w / 12 + 12};
            for (int column = 1; column <= columns; ++column) g.setColumnWidth(column, widths[column - 1]);
        }
    }
}

// The year box belongs to the visible tab, so a hidden tab's year comes from its saved index.
// Callers treat the result 0 as "no year chosen" and leave their grid untouched.
int CHinzurechnung::YearOf(int tab) const {
    const int index = tab == m_nTab ? m_pYear->currentIndex() : m_tabValues[static_cast<std::size_t>(tab)].yearIndex;
    return index < 0 ? 0 : m_pYear->itemData(index).toInt();
}

// Both tabs use the one m_calc and may stand on different years, so each recalculation fetches its
// rates anew instead of relying on what the last call left there. The percentages are read only
// after the year is set and Reset has run.
std::pair<double, double> CHinzurechnung::LevyRates(int year) {
    m_calc.SetAbrechnungsjahr(year);
    m_calc.Reset();
    return {m_calc.DBProzent, m_calc.DZProzent};
}

// Keeps the children field and m_nKinder in step with the sole-earner box and the first tab's
// year. The field's signals are blocked, so its textChanged handler neither recomputes nor updates
// m_nKinder; that is why the count is set by hand next to each setValue. Callers run Recompute
// afterwards.
void CHinzurechnung::ApplyChildrenRule() {
    const QSignalBlocker blocker(m_pChildren);
    if (!m_pSoleEarner->isChecked()) {
        m_pChildren->setValue(0);
        m_nKinder = 0;
    }
    // A missing year (0) falls in here too. With the box ticked, 2003 locks the field at 0 and
    // 2004 opens it; a count lost by going back to 2003 has to be typed again.
    if (YearOf(Nachversteuerung) < kFirstChildrenYear) {
        m_pChildren->setEnabled(false);
        m_pChildren->setValue(0);
        m_nKinder = 0;
    } else {
        m_pChildren->setEnabled(m_pSoleEarner->isChecked());
    }
}

void CHinzurechnung::Recompute(int tab) {
    if (tab == Nachversteuerung) {
        // The order matters: the tax step reads BemNeu from the grid, and the totals read what the
        // tax step writes.
        AddBemNeu();
        RecalcNachversteuerung();
        SumNachversteuerung();
    } else {
        RecalcOhneSV();
        SumOhneSV();
    }
}

void CHinzurechnung::AddBemNeu() {
    TSpread& g = Grid(Nachversteuerung);
    for (int row = kFirstMonthRow; row <= kLastMonthRow; ++row) g.setNumber(BemNeu, row, At(g, BemAlt, row) + At(g, Hinzurech, row));
}

void CHinzurechnung::RecalcNachversteuerung() {
    const int year = YearOf(Nachversteuerung);
    if (year == 0) return;
    TSpread& g = Grid(Nachversteuerung);
    const auto [dbProzent, dzProzent] = LevyRates(year);
    // The per-tab boxes of this tab: the shared ones while it is shown, else its saved values.
    const bool shown = m_nTab == Nachversteuerung;
    const bool db = shown ? m_pDB->isChecked() : m_tabValues[Nachversteuerung].db;
    const bool dz = shown ? m_pDZ->isChecked() : m_tabValues[Nachversteuerung].dz;
    CQELBerechnung berechnung;
    CQELLohn lohn;
    // Pension, sole earner and children are read straight from the controls even while this tab is
    // hidden: the other tab hides those controls but does not reuse them, so they need no saved
    // copy.
    dgm::MonthTaxInput input;
    input.year = year;
    input.soleEarner = m_pSoleEarner->isChecked();
    input.pension = m_pPension->isChecked();
    input.children = m_nKinder;
    for (int row = kFirstMonthRow; row <= kLastMonthRow; ++row) {
        input.days = static_cast<int>(At(g, Tage, row));
        const double oldBase = At(g, BemAlt, row);
        const double newBase = At(g, BemNeu, row);
        // The same input is taxed twice with only the base changed, so the difference is due to
        // the addition alone. A negative addition gives a negative difference.
        input.base = oldBase;
        const double oldTax = dgm::MonthTax(berechnung, lohn, input);
        input.base = newBase;
        const double newTax = dgm::MonthTax(berechnung, lohn, input);
        g.setNumber(LStAlt, row, oldTax);
        g.setNumber(LStNeu, row, newTax);
        g.setNumber(LStNF, row, newTax - oldTax);
        // An unticked levy writes 0 instead of skipping the cell; otherwise the previous amount
        // would stay and go into the total.
        g.setNumber(DBNF, row, db ? LevyOnAddition(dbProzent, oldBase, newBase).Amount() : 0.0);
        g.setNumber(DZNF, row, dz ? LevyOnAddition(dzProzent, oldBase, newBase).Amount() : 0.0);
    }
}

// Rounding each levy separately could be a cent off. At 3.9 percent, a base going from 10.10 to
// 20.20 would give 0.79 less 0.39, that is 0.40; the difference of 10.10 gives 0.3939, rounded to
// 0.39.
Money CHinzurechnung::LevyOnAddition(double percent, double oldBase, double newBase) {
    return (Money::FromAmount(newBase) - Money::FromAmount(oldBase)).Percent(Rate::FromPercent(percent));
}

void CHinzurechnung::RecalcOhneSV() {
    const int year = YearOf(OhneSV);
    if (year == 0) return;
    TSpread& g = Grid(OhneSV);
    const auto [dbProzent, dzProzent] = LevyRates(year);
    const bool shown = m_nTab == OhneSV;
    const bool db = shown ? m_pDB->isChecked() : m_tabValues[OhneSV].db;
    const bool dz = shown ? m_pDZ->isChecked() : m_tabValues[OhneSV].dz;
    CQELBerechnung berechnung;
    CQELLohn lohn;
    dgm::MonthTaxInput input;
    input.year = year;
    // The tax is worked out for one employee and one day, then multiplied by the number of
    // person-days. The remaining fields keep the defaults of the struct, as this tab has no
    // controls for them.
    input.days = 1;
    for (int row = kFirstMonthRow; row <= kLastMonthRow; ++row) {
        const double days = At(g, OTage, row);
        const double employees = At(g, ODN, row);
        const double hourly = At(g, OLohn, row);
        const double hours = At(g, OStunden, row);
        // The net and the levy base exactly, in hundredths of a cent (the hours have two decimals);
        // each amount shown is rounded once from them.
        const __int128 people = static_cast<__int128>(std::llround(days)) * std::llround(employees);
        // Wide integers are needed: at the limits of the cell types the net reaches about 1.3e27,
        // far beyond 64 bits. Example: 20 days, 3 employees, 10.00 an hour and 8 hours give 60
        // person-days × 1000 cents × 800 = 48,000,000 hundredths of a cent, shown as 4800.00.
        const __int128 hourlyCents = Money::FromAmount(hourly).Cents();
        const __int128 net = people * hourlyCents * std::llround(hours * 100);
        g.setNumber(OSumme, row, Money::FromCents(DivideRoundingHalfAway(net, 100)).Amount());
        input.base = hourly * hours;
        // Rounded to the cent before multiplying, so the total tax is exactly the daily tax shown
        // times the person-days. If the daily tax were 12.00, the 60 person-days above would make
        // 720.00, or 15 percent of the net of 4800.00.
        const Money dailyTax = Money::FromAmount(dgm::MonthTax(berechnung, lohn, input));
        g.setNumber(OLStTag, row, dailyTax.Amount());
        const __int128 tax = people * dailyTax.Cents();
        g.setNumber(OLStGesamt, row, static_cast<double>(tax) / 100);
        if (net > 0) g.setNumber(OLStProzent, row, static_cast<double>(tax * 100) / static_cast<double>(net) * 100);
        // The tax is in cents and the net in hundredths of a cent, so the tax is scaled up before
        // adding. In the example, 7,200,000 + 48,000,000 = 55,200,000, shown as 5520.00.
        const __int128 base = tax * 100 + net;
        g.setNumber(ODBBem, row, Money::FromCents(DivideRoundingHalfAway(base, 100)).Amount());
        const auto levy = [base](double percent) {
            // Starts from the unrounded base, not from the amount in the cell. One divisor removes
            // both scales, the hundredths of a cent and the units of the rate, so rounding happens
            // a single time.
            return Money::FromCents(DivideRoundingHalfAway(base * Rate::FromPercent(percent).Millionths(),
                                                           static_cast<__int128>(100) * ShareSum::kUnitsPerCent))
                .Amount();
        };
        g.setNumber(ODB, row, db ? levy(dbProzent) : 0.0);
        g.setNumber(ODZ, row, dz ? levy(dzProzent) : 0.0);
    }
}

void CHinzurechnung::SumNachversteuerung() {
    for (int column = BemAlt; column <= DZNF; ++column) SumColumn(Grid(Nachversteuerung), column);
}

void CHinzurechnung::SumOhneSV() {
    // Only these columns add up over the months; hourly pay, hours per day, tax per day and the
    // tax percentage have no meaningful sum, and their total cells are left out.
    for (int column : {OSumme, OLStGesamt, ODBBem, ODB, ODZ}) SumColumn(Grid(OhneSV), column);
}

// Builds a title, a name line, a caption row, the listed months, a total row and the remark. Each
// cell ends with a tab, so columns line up when pasted into a spreadsheet. The levy columns come
// last and only for ticked boxes, in every row alike, because all rows get them from the same
// levies helper.
std::string CHinzurechnung::ClipboardText() const {
    const TSpread& g = Grid(m_nTab);
    const bool first = m_nTab == Nachversteuerung;
    const bool db = m_pDB->isChecked();
    const bool dz = m_pDZ->isChecked();
    const int dbColumn = first ? DBNF : ODB;
    const int dzColumn = first ? DZNF : ODZ;
    const int lastPlain = first ? LStNF : ODBBem;
    const int lastWhole = first ? Tage : ODN;
    const auto levies = [&](int row, auto cell) {
        std::string text;
        if (db) text += cell(dbColumn, row);
        if (dz) text += cell(dzColumn, row);
        return text;
    };
    // Takes a row it does not use so that levies can call it in the same way as amount.
    const auto header = [&](int column, int) { return g.value(column, 1) + "\t"; };
    const auto amount = [&](int column, int row) { return Amount(At(g, column, row)); };

    std::string text = first ? "Nachversteuerung für das Jahr " : "gem. §86 (2) EstG ohne SV für das Jahr ";
    text += m_pYear->currentText().toStdString();
    text += (first ? "\nDienstnehmer " : "\nFirma ") + m_pName->text().toStdString() + "\n\n";
    for (int column = 1; column <= lastPlain; ++column) text += header(column, 1);
    text += levies(1, header) + "\n";
    for (int row = kFirstMonthRow; row <= kLastMonthRow; ++row) {
        // Months without content are left out: the first tab needs a positive old base or
        // addition, the second at least one employee.
        const bool listed = first ? At(g, BemAlt, row) > 0.0 || At(g, Hinzurech, row) > 0.0 : At(g, ODN, row) > 0.0;
        if (!listed) continue;
        for (int column = 1; column <= lastPlain; ++column) {
            text += column <= lastWhole ? Whole(g, column, row) : amount(column, row);
        }
        text += levies(row, amount) + "\n";
    }
    if (first) {
        // Two tabs step over the month and days columns, which have no total.
        text += "\t\t";
        for (int column = BemAlt; column <= LStNF; ++column) text += amount(column, kTotalRow);
    } else {
        // Five tabs step over columns 1 to 5. Each amount brings its own closing tab, so the
        // single tabs in between skip the tax per day (7) and the tax percentage (9).
        text += "\t\t\t\t\t" + amount(OSumme, kTotalRow) + "\t" + amount(OLStGesamt, kTotalRow) + "\t" +
                amount(ODBBem, kTotalRow);
    }
    text += levies(kTotalRow, amount);
    return text + "\n" + m_pRemark->text().toStdString();
}

void CHinzurechnung::CopyToClipboard() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(ClipboardText()));
}

CHinzurechnung::TabValues CHinzurechnung::ReadTab() const {
    return {m_pYear->currentIndex(), m_pDB->isChecked(), m_pDZ->isChecked(), m_pName->text(), m_pRemark->text()};
}

void CHinzurechnung::WriteTab(const TabValues& values) {
    // Restoring is no choice of the user: nothing is recomputed.
    const QSignalBlocker year(m_pYear);
    m_pYear->setCurrentIndex(values.yearIndex);
    // These need no blocker: the boxes are connected through clicked, which setChecked does not
    // emit, and the two text fields have no handler.
    m_pDB->setChecked(values.db);
    m_pDZ->setChecked(values.dz);
    m_pName->setText(values.name);
    m_pRemark->setText(values.remark);
}

void CHinzurechnung::SelectTab(int tab) {
    if (tab != Nachversteuerung && tab != OhneSV) return;
    if (m_pTabs->currentIndex() != tab) {
        // The bar's signal comes back here.
        m_pTabs->setCurrentIndex(tab);
        return;
    }
    if (tab == m_nTab) return;
    // Has to come before m_nTab changes and before WriteTab, while the shared controls still hold
    // the values of the tab being left.
    m_tabValues[static_cast<std::size_t>(m_nTab)] = ReadTab();
    Grid(m_nTab).hide();
    Grid(tab).show();
    m_nTab = tab;
    WriteTab(m_tabValues[static_cast<std::size_t>(tab)]);
    const bool first = tab == Nachversteuerung;
    m_pNameLabel->setText(first ? QStringLiteral("Dienstnehmer") : QStringLiteral("Firma"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_pPension, m_pSoleEarner, m_pChildren, m_pChildrenLabel}) {
        w->setVisible(first);
    }
}

void CHinzurechnung::OnNeu() {
    TSpread& g = Grid(m_nTab);
    {
        // Without the blocker, a cellChanged during the reset would run Recompute on a
        // half-cleared grid. Only the visible tab is reset, and its year stays as chosen.
        const QSignalBlocker blocker(&g);
        g.setInteger(Tage, kFirstMonthRow, Tage, kLastMonthRow, 30);
        if (m_nTab == Nachversteuerung) {
            // The range includes the total row, so this tab needs no summing afterwards.
            g.setNumber(BemAlt, kFirstMonthRow, DZNF, kTotalRow, 0.0);
            m_pSoleEarner->setChecked(false);
            m_pPension->setChecked(false);
            const QSignalBlocker children(m_pChildren);
            m_pChildren->setValue(0);
            m_pChildren->setEnabled(false);
            m_nKinder = 0;
        } else {
            g.setInteger(ODN, kFirstMonthRow, ODN, kLastMonthRow, 0);
            // Stops at the last month; SumOhneSV then brings the total row to zero from the
            // cleared cells.
            g.setNumber(OLohn, kFirstMonthRow, ODZ, kLastMonthRow, 0.0);
            SumOhneSV();
        }
    }
    m_pDB->setChecked(true);
    m_pDZ->setChecked(true);
    m_pRemark->clear();
    m_pName->clear();
}

QMenu* CHinzurechnung::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* copy = menu->addAction(QStringLiteral("Kopieren"));
    copy->setData(kCopyCommand);
    connect(copy, &QAction::triggered, this, &CHinzurechnung::CopyToClipboard);
    menu->addSeparator();
    QAction* close = menu->addAction(QStringLiteral("Beenden"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    return menu;
}

void CHinzurechnung::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened by key appears near the dialog's top left corner, as the mouse pointer may be
    // somewhere else.
    const QPoint global = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu* menu = BuildContextMenu(this);
    menu->exec(global);
    // exec returns once the menu has closed. The dialog is its parent and would otherwise collect
    // one menu per call until it is destroyed itself.
    delete menu;
}

// F1 ends here; other keys go to QDialog, which among other things closes the dialog on Escape.
void CHinzurechnung::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

void RegisterNachversteuerungDialog(ReportHost& window, const CTarvCalc& calc, std::function<QDate()> today) {
    QWidget* owner = window.DialogParent();
    // The handler keeps pointers to the calculator and the parent window, so both must outlive the
    // registration. The calculator is copied only when the command runs, so each dialog starts
    // from its state at that moment.
    const CTarvCalc* program = &calc;
    window.AnswerCommand(
        ReportCommand::AdditionalTax,
        [owner, program, today] {
            // The date is also asked for on each run; without a clock function the platform's date
            // is used.
            CHinzurechnung dialog(*program, today ? today() : platform::ui::today(), owner);
            dialog.exec();
        },
        kHelpContextWhileOpen);
}
