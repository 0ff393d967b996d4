/*
 * Fills the employer-cost grid for the month held in g_Calc. Refresh decides once which optional
 * rows exist, gathers the figures into PageAmounts through Current or Recalculated, lets Sum round
 * and total them, and has Lines turn them into grid rows. A normal month gets one sheet; a
 * recalculation month gets old values, current values and differences on three. All sheets must
 * share one row structure, because Differences pairs old and new rows by index. Layout has to run
 * on each sheet before its rows are filled.
 */
#include "payroll_app/payroll_input/CDgaPage.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/payroll_input/BemessungRows.h"
#include "payroll_app/reports/DgaGrid.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/ui/MessageBox.h"
#include "shared/Money.h"

namespace {

// The provident fund is the "BV-Kasse" from 2010, the "MV-Kasse" before.
constexpr int kBVKasseAb = 2010;
// From 2011 the fund's pay leaves the DB base when the fund paid no DB itself.
constexpr int kDbOhneBuakBezugAb = 2011;

const char* const kSheetNames[] = {"DG Abgaben vor Aufrollung", "DG Abgaben nach Aufrollung", "Differenz"};

// What one sheet shows, block by block. Fund payments are positive here; their rows show them
// negative.
struct PageAmounts {
    // In each block the Bem field is the base shown beside its contribution. svSumme, faSumme and
    // gemSumme, and further down svDg, fa, gem and gesamt, are results that Sum writes, so Current
    // and Recalculated leave them alone.
    double dnBem = 0, dnSv = 0;
    double swBem = 0, sw = 0;
    double dgBem = 0, dg = 0;
    double svBuak = 0, n80 = 0;
    double bvBem = 0, bv = 0, svSumme = 0;
    double dbBem = 0, db = 0, dbBuak = 0;
    double dzBem = 0, dz = 0, dzBuak = 0;
    double lst = 0, faSumme = 0;
    double kommBem = 0, komm = 0, kommBuak = 0, ubahn = 0, gemSumme = 0;
    double brutto = 0, aufwand = 0, sachbezug = 0, svDg = 0, fa = 0, gem = 0, gesamt = 0;
};

// The sums of the blocks and the total cost. `swInSvDg`: the current month counts the
// bad-weather levy in its employer share row; the recalculation block adds it to the total only.
// Every amount is first rounded to the cent as the grid shows it (the employer's SV share is kept
// unrounded), and the sums add the rounded amounts in whole cents.
void Sum(PageAmounts& a, bool swInSvDg) {
    // The list holds the input amounts only; the result fields are missing because they are
    // overwritten below. A new input field has to be added here, or its fractions of a cent would
    // reach the sums and they would no longer match the rows shown.
    for (double* amount : {&a.dnBem, &a.dnSv, &a.swBem, &a.sw, &a.dgBem, &a.dg, &a.svBuak, &a.n80, &a.bvBem, &a.bv,
                           &a.dbBem, &a.db, &a.dbBuak, &a.dzBem, &a.dz, &a.dzBuak, &a.lst, &a.kommBem, &a.komm,
                           &a.kommBuak, &a.ubahn, &a.brutto, &a.aufwand, &a.sachbezug}) {
        *amount = Money::FromShare(*amount).Amount();
    }
    const auto m = [](double amount) { return Money::FromAmount(amount); };
    // The flag moves the levy between rows without changing the total. With a share of 200 and a
    // levy of 7, the current month shows 207 as employer share; a recalculation shows 200 and adds
    // the 7 directly to gesamt, so both totals contain 207.
    const Money sw = swInSvDg ? m(a.sw) : Money();
    a.svSumme = (m(a.bv) + m(a.dg) + m(a.sw) + m(a.dnSv) - m(a.svBuak) + m(a.n80)).Amount();
    // The block sum is what remains to be paid to the tax office, so the fund's payments come off
    // and the wage tax is included. With wage tax 500, DZ 10, DB 100 and a fund DB of 30, faSumme
    // is 580 while fa below is 110.
    a.faSumme = (m(a.lst) + m(a.dz) + m(a.db) - m(a.dbBuak) - m(a.dzBuak)).Amount();
    a.gemSumme = (m(a.ubahn) + m(a.komm) - m(a.kommBuak)).Amount();
    const Money svDg = m(a.dg) + sw;
    a.svDg = svDg.Amount();
    a.fa = (m(a.dz) + m(a.db)).Amount();
    a.gem = (m(a.ubahn) + m(a.komm)).Amount();
    // The employee's SV share and the wage tax are not added, since they are deducted from the
    // gross pay that is already in the total. The fund's payments are not subtracted here either;
    // they lower the block sums only.
    a.gesamt = (m(a.brutto) + m(a.aufwand) + m(a.sachbezug) + svDg + m(a.n80) + m(a.bv) + m(a.dz) + m(a.db) + m(a.ubahn) +
                m(a.komm) + (swInSvDg ? Money() : m(a.sw)))
                   .Amount();
}

PageAmounts Current(const CTarvCalc& c) {
    PageAmounts a;
    a.dnBem = c.SVBemessungZusatz3 + c.SVBemessungZusatz2 + c.SVBemessungZusatz4 + c.SVBemessungZusatz1 +
              c.SVSZBemessungGesamt + c.SVBemessungLfd + c.VergleichSVSZBemessung + c.VergleichSVBemessung +
              c.KueentSVSZBemessung + c.KueentSVBemessung;
    a.dnSv = c.GetSVGesamt();
    a.swBem = c.SwRest;
    a.sw = c.SwBeitrag;
    a.dgBem = c.DGSVBemessung + c.VergleichSVSZBemessung + c.KueentSVSZBemessung;
    a.dg = c.DGSV + c.DGSVSZ;
    a.svBuak = c.BuakSvDgSz + c.BuakSvDg + c.BuakSvDnSz + c.BuakSvDn;
    a.n80 = c.N80Betrag;
    a.bvBem = c.MVBemessung;
    a.bv = c.MVBeitrag;
    a.dbBem = c.DBBemessung;
    // With a base of 3000, fund pay of 400 and 100 and no DB from the fund, a 2011 period shows
    // 2500. A 2010 period, or one with any DB paid by the fund, keeps 3000. The test uses
    // ZeitraumJahr, whereas the fund's name in Lines follows Jahr.
    if (c.BuakDb == 0 && c.ZeitraumJahr >= kDbOhneBuakBezugAb) a.dbBem -= c.BuakBezug + c.BuakBezugSz;
    a.db = c.DB;
    a.dbBuak = c.BuakDb;
    // DZ has no base field of its own here: the row repeats DBBemessung when DZpflichtig is 1 and
    // shows 0 otherwise. The reduction made to a.dbBem above does not carry over, because the
    // calculator's field is read again.
    a.dzBem = c.DZpflichtig == 1 ? c.DBBemessung : 0.0;
    a.dz = c.DZ;
    a.dzBuak = c.BuakDz;
    // The current wage tax holds the tax on the tariff-taxed parts as well.
    a.lst = c.GetLStSZ() + c.LSt + c.LStSonstBezuege;
    a.kommBem = c.KommStBemessung;
    a.komm = c.KommSt;
    a.kommBuak = c.BuakKommSt;
    a.ubahn = c.UBahnAbgabe;
    // Forming the gross pay rewrites fields of the calculator.
    CTarvCalc copy(c);
    a.brutto = copy.CalcBruttobezug(false);
    a.aufwand = c.GetAufwandLStfreiGesamt();
    a.sachbezug = c.GetLohnart(3, CTarvCalc::kZeilen);
    Sum(a, true);
    return a;
}

// The old (alt) or new (neu) values of the recalculation block.
PageAmounts Recalculated(const CTarvCalc& c, bool neu) {
    // Each call names the old field first and the new one second; swapping them would exchange the
    // sheets' values and turn the sign of the differences. Both arguments are evaluated, which
    // costs nothing as they are plain field reads.
    auto pick = [neu](double alt, double nw) { return neu ? nw : alt; };
    PageAmounts a;
    a.dnBem = pick(c.AufrollungSVSZBemalt + c.AufrollungSVBemalt, c.AufrollungSVSZBemneu + c.AufrollungSVBemneu);
    a.dnSv = pick(c.AufrollungSVSZalt + c.AufrollungSValt, c.AufrollungSVSZneu + c.AufrollungSVneu);
    a.swBem = pick(c.AufrollungSwBemalt, c.AufrollungSwBemneu);
    a.sw = pick(c.AufrollungSwalt, c.AufrollungSwneu);
    a.dgBem = pick(c.AufrollungDGSVSZBemalt + c.AufrollungDGSVBemalt, c.AufrollungDGSVSZBemneu + c.AufrollungDGSVBemneu);
    a.dg = pick(c.AufrollungDGSValt + c.AufrollungDGSVSZalt, c.AufrollungDGSVneu + c.AufrollungDGSVSZneu);
    a.svBuak = pick(c.AufrollungSVBuakalt, c.AufrollungSVBuakneu);
    a.n80 = pick(c.AufrollungN80Alt, c.AufrollungN80Neu);
    a.bvBem = pick(c.AufrollungMVKasseBemalt, c.AufrollungMVKasseBemneu);
    a.bv = pick(c.AufrollungMVKassealt, c.AufrollungMVKasseneu);
    a.dbBem = pick(c.AufrollungDBBemalt, c.AufrollungDBBemneu);
    a.db = pick(c.AufrollungDBalt, c.AufrollungDBneu);
    a.dbBuak = pick(c.AufrollungDbBuakalt, c.AufrollungDbBuakneu);
    a.dzBem = pick(c.AufrollungDZBemalt, c.AufrollungDZBemneu);
    a.dz = pick(c.AufrollungDZalt, c.AufrollungDZneu);
    a.dzBuak = pick(c.AufrollungDzBuakalt, c.AufrollungDzBuakneu);
    a.lst = pick(c.AufrollungLStSZalt + c.AufrollungLStalt, c.AufrollungLStSZneu + c.AufrollungLStneu);
    a.kommBem = pick(c.AufrollungKomstBemalt, c.AufrollungKomstBemneu);
    a.komm = pick(c.AufrollungKomstalt, c.AufrollungKomstneu);
    a.kommBuak = pick(c.AufrollungKommStBuakalt, c.AufrollungKommStBuakneu);
    a.ubahn = pick(c.AufrollungUBahnalt, c.AufrollungUBahnneu);
    a.brutto = pick(c.AufrollungBruttoalt, c.AufrollungBruttoneu);
    a.aufwand = pick(c.AufrollungAufwandLStFreialt, c.AufrollungAufwandLStFreineu);
    a.sachbezug = pick(c.AufrollungSachbezugalt, c.AufrollungSachbezugneu);
    Sum(a, false);
    return a;
}

// The rows a month's grid holds beside the fixed ones.
struct OptionalRows {
    bool sw = false;
    bool svBuak = false;
    bool n80 = false;
    bool dbBuak = false;
    bool dzBuak = false;
    bool kommBuak = false;
};

OptionalRows OptionalRowsOf(const CTarvCalc& c) {
    OptionalRows o;
    o.sw = c.SwRest != 0;
    // Addition binds tighter than the comparison, so the sum of the four current fields is tested
    // against zero, then the old and the new recalculation value each on its own.
    o.svBuak = c.BuakSvDgSz + c.BuakSvDg + c.BuakSvDnSz + c.BuakSvDn != 0 || c.AufrollungSVBuakalt != 0 ||
               c.AufrollungSVBuakneu != 0;
    o.n80 = c.N80Betrag != 0 || c.AufrollungN80Alt != 0 || c.AufrollungN80Neu != 0;
    // One nonzero value among current, old and new brings the row onto every sheet. If only the
    // old value is set, say 25, the first sheet shows -25, the second 0 and the difference sheet
    // 25.
    o.dbBuak = c.BuakDb != 0 || c.AufrollungDbBuakalt != 0 || c.AufrollungDbBuakneu != 0;
    o.dzBuak = c.BuakDz != 0 || c.AufrollungDzBuakalt != 0 || c.AufrollungDzBuakneu != 0;
    o.kommBuak = c.BuakKommSt != 0 || c.AufrollungKommStBuakalt != 0 || c.AufrollungKommStBuakneu != 0;
    return o;
}

// One grid row from row 2 on: the block name, the line and the amounts of columns 3 to 5.
std::vector<DgaLine> Lines(const PageAmounts& a, const OptionalRows& o, int year) {
    const std::string kasse = year >= kBVKasseAb ? "BV-Kasse" : "MV-Kasse";
    const std::string buak = "von Buak bezahlt";
    // Eighteen rows are fixed. The six flags can add seven more, because n80 places a row in the
    // SV block and another in the total-cost block. An empty {} in an amount column means a cell
    // without a number, which is different from 0.
    std::vector<DgaLine> l;
    l.push_back({"Sozialversicherung", "Dienstnehmeranteil", a.dnBem, a.dnSv, {}});
    if (o.sw) l.push_back({"", "Schlechtwetter A(13)", a.swBem, a.sw, {}});
    l.push_back({"", "Dienstgeberanteil", a.dgBem, a.dg, {}});
    if (o.svBuak) l.push_back({"", buak, {}, -a.svBuak, {}});
    if (o.n80) l.push_back({"", "Auflösungsabgabe", {}, a.n80, {}});
    // A block's sum stands in its last row, in the third amount column; the empty line after it
    // separates the blocks.
    l.push_back({"", kasse, a.bvBem, a.bv, a.svSumme});
    l.push_back({});
    l.push_back({"Finanzamt", "Dienstgeberbeitrag (DB)", a.dbBem, a.db, {}});
    if (o.dbBuak) l.push_back({"", buak, {}, -a.dbBuak, {}});
    l.push_back({"", "Zuschlag zum DB (DZ)", a.dzBem, a.dz, {}});
    if (o.dzBuak) l.push_back({"", buak, {}, -a.dzBuak, {}});
    l.push_back({"", "Abzuführende Lohnsteuer", {}, a.lst, a.faSumme});
    l.push_back({});
    l.push_back({"Gemeinde", "Kommunalsteuer", a.kommBem, a.komm, {}});
    if (o.kommBuak) l.push_back({"", buak, {}, -a.kommBuak, {}});
    l.push_back({"", "U-Bahn Steuer", {}, a.ubahn, a.gemSumme});
    l.push_back({});
    l.push_back({"Gesamt Kosten", "Bruttobezug", {}, a.brutto, {}});
    l.push_back({"", "Aufwandsentschädigung", {}, a.aufwand, {}});
    l.push_back({"", "Sachbezug", {}, a.sachbezug, {}});
    l.push_back({"", "SV- Dienstgeberanteil", {}, a.svDg, {}});
    if (o.n80) l.push_back({"", "Auflösungsabgabe", {}, a.n80, {}});
    l.push_back({"", kasse, {}, a.bv, {}});
    l.push_back({"", "Finanzamt (ohne Lohnsteuer)", {}, a.fa, {}});
    // This row has to stay last: Differences replaces the total through back().
    l.push_back({"", "Gemeinde", {}, a.gem, a.gesamt});
    return l;
}

// New minus old, cell by cell; the total cost is the calculator's own difference.
std::vector<DgaLine> Differences(const std::vector<DgaLine>& neu, const std::vector<DgaLine>& alt, double gesamt) {
    // A cell that is empty in the new rows stays empty, and an old cell without a value counts as
    // 0. The subtraction runs on Money, so 105.10 minus 100.05 gives exactly 5.05.
    auto minus = [](std::optional<double> n, std::optional<double> o) -> std::optional<double> {
        if (!n) return std::nullopt;
        return (Money::FromAmount(*n) - Money::FromAmount(o.value_or(0.0))).Amount();
    };
    // Copying the new rows keeps their block names and line texts; only the three amounts are
    // replaced.
    std::vector<DgaLine> d = neu;
    // alt is indexed without a check, so both lists must come from Lines with the same
    // OptionalRows, as Refresh ensures.
    for (std::size_t i = 0; i < d.size(); ++i) {
        d[i].bem = minus(neu[i].bem, alt[i].bem);
        d[i].beitrag = minus(neu[i].beitrag, alt[i].beitrag);
        d[i].summe = minus(neu[i].summe, alt[i].summe);
    }
    d.back().summe = Money::FromShare(gesamt).Amount();
    return d;
}


}  // namespace

CDgaPage::CDgaPage(QWidget* parent) : ResultGridPage(QStringLiteral("Dienstgeberabgaben"), kColumns, kHelpTopic, parent) {
    setObjectName(QStringLiteral("CDgaPage"));
    GridWindow().setObjectName(QStringLiteral("grid5035"));
}

CDgaPage::~CDgaPage() = default;

void CDgaPage::OnInitDialog() { Refresh(); }

bool CDgaPage::OnSetActive() {
    // A refusal comes before the grid is touched, so the previous content and the extra-row values
    // stay as they were.
    if (!MayShow()) return false;
    Refresh();
    if (!IsCalculationPresent(g_Calc)) {
        platform::ui::showMessage(kKeineBerechnungText, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    }
    return ResultGridPage::OnSetActive();
}

void CDgaPage::Refresh() {
    CFPSpreadBaseWnd& grid = GridWindow();
    // The lock is released only at the end of the method, so an early return added in between
    // would leave the grid frozen.
    grid.setUpdatesLocked(true);
    // Every refresh starts from one sheet, so that switching pages does not add sheets.
    grid.deleteSheets(1, 3);
    const CTarvCalc& c = g_Calc;
    const OptionalRows optional = OptionalRowsOf(c);
    const bool aufrollung = c.Aufrollung != 0;
    if (aufrollung) {
        grid.setSheetCount(3);
        // Sheets count from 1, the name array from 0.
        for (int s = 1; s <= 3; ++s) grid.setSheetName(s, kSheetNames[s - 1]);
        grid.setSheet(1);
    }
    // The bits are combined with OR: fund rows in the SV block and after DB give 1 | 8 = 9. They
    // and the two shifts are set on every refresh, so they describe the rows now in the grid.
    m_nExtraBits = (optional.svBuak ? kBitSvBuak : 0) | (optional.dzBuak ? kBitDzBuak : 0) |
                   (optional.kommBuak ? kBitKommStBuak : 0) | (optional.dbBuak ? kBitDbBuak : 0);
    // With both a bad-weather and an "Auflösungsabgabe" row the SV block grows by 2, while the
    // total-cost block grows by 1 at most.
    m_nSvShift = (optional.sw ? 1 : 0) + (optional.n80 ? 1 : 0);
    m_nTotalShift = optional.n80 ? 1 : 0;

    const int year = c.Jahr;
    if (!aufrollung) {
        Layout();
        FillDgaRows(grid, Lines(Current(c), optional, year));
    } else {
        // The new recalculation values get no sheet of their own. They serve only for the
        // differences, while the second sheet shows the current month's amounts.
        const std::vector<DgaLine> alt = Lines(Recalculated(c, false), optional, year);
        const std::vector<DgaLine> neu = Lines(Recalculated(c, true), optional, year);
        Layout();
        FillDgaRows(grid, alt);
        // Layout and filling work on the selected sheet, so each sheet is selected first; at the
        // end the first one is selected again for display.
        grid.setSheet(2);
        Layout();
        FillDgaRows(grid, Lines(Current(c), optional, year));
        grid.setSheet(3);
        Layout();
        FillDgaRows(grid, Differences(neu, alt, c.GetAufrollungDifferenz()));
        grid.setSheet(1);
    }
    grid.setUpdatesLocked(false);
}

void CDgaPage::Layout() {
    LayoutDgaGrid(GridWindow(), kRows);
    SetColumnWidths();
}

void CDgaPage::SetColumnWidths() {
    CFPSpreadBaseWnd& grid = GridWindow();
    const int w = grid.clientRect().width();
    // w / 6 is an integer division and happens before the factor. At 605 pixels it gives 100, so
    // the columns become 137, 168 and three times 100, which fills the 605 exactly.
    grid.setColumnWidth(1, static_cast<int>(w / 6 * 1.4) - 3);
    grid.setColumnWidth(2, static_cast<int>(w / 6 * 1.6) + 8);
    for (int c = 3; c <= kColumns; ++c) grid.setColumnWidth(c, w / 6);
}
