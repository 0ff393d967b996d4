#include "payroll_app/reports/CSVBeitragsgrundlagennachweisView.h"

#include <QKeyEvent>
#include <QPalette>

#include <cstdio>

#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/reports/ContributionBaseLines.h"
#include "payroll_app/reports/MbgmList.h"
#include "payroll_app/reports/PayrollAccountValues.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "platform/dao/Value.h"
#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"
#include "platform/ui/Clock.h"

using platform::grid::CellType;
using platform::grid::headerRow;
using platform::grid::kAll;
using namespace contribution_base;

namespace {

constexpr int kNameColumn = 1;
constexpr int kClassColumn = 3;
constexpr int kNumberColumn = 6;
constexpr int kGeneralColumn = 7;
constexpr int kSpecialColumn = 8;
// Rows a little tighter than the font's default, so that a printed page takes the heading, 48
// lines and their page sums.
constexpr int kLineHeight = 17;

CellType Amount() { return CellType::number(2, -999999999.99, 999999999.99, true); }

std::string MonthYear(int month, int year) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%04d", month, year);
    return text;
}

std::string YearText(int year) {
    char text[32];
    std::snprintf(text, sizeof text, "Für das Jahr %4d", year);
    return text;
}

}  // namespace

CSVBeitragsgrundlagennachweisView::CSVBeitragsgrundlagennachweisView(const CTarvCalc& program, CalculationRecords records,
                                                                     Client client, bool marginal, QWidget* parent)
    : ReportView(parent),
      m_program(program),
      m_calc(program),
      m_records(records),
      m_client(std::move(client)),
      m_bGeringfuegig(marginal) {
    setObjectName(QStringLiteral("CSVBeitragsgrundlagennachweisView"));
}

void CSVBeitragsgrundlagennachweisView::OnInitialUpdate() {
    Layout();
    SetFonts();
}

// A change between a year up to 2018 and one from 2019 changes the form, so the period change lays
// the tab out anew.
void CSVBeitragsgrundlagennachweisView::RefreshPeriod(int, int) { Layout(); }

void CSVBeitragsgrundlagennachweisView::SetFonts() {
    grid().setFont(kAll, kAll, kAll, kAll, viewFont(Arial14));
    grid().setFont(1, headerRow(3), 1, headerRow(3), viewFont(Arial24Bold));
}

void CSVBeitragsgrundlagennachweisView::Layout() {
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    g.clear(kAll, kAll, kAll, kAll);
    const QColor info = report_view::SystemColor(QPalette::ToolTipBase);
    const QColor infoText = report_view::SystemColor(QPalette::ToolTipText);
    g.setGridLines(false, info);
    g.setHeaderColors(info, infoText);
    g.setColors(0, 0, kAll, kAll, info, infoText);
    g.setLocked(kAll, kAll, kAll, kAll, true);
    g.setColumnHeaderRows(kHeaderRows);
    g.setColumnCount(kColumns);
    g.setRowCount(1);
    g.setTextOverflow(true);  // the heading texts run on into the empty cells beside them
    SetFonts();

    const int letter = g.GetLetterWidth();
    const int digit = g.GetDigitWidth();
    const int widths[] = {5 * letter, 20 * letter, 12 * letter, 5 * letter, 7 * digit,
                          7 * digit,  5 * digit,   12 * digit,  14 * digit};
    for (int c = 0; c <= kColumns; ++c) g.setColumnWidth(c, widths[c]);

    const int year = m_program.Jahr;
    g.setCellType(1, headerRow(1), 5, headerRow(3), CellType::editText(50));
    g.setCellType(8, headerRow(1), 8, headerRow(3), CellType::editText(50, CellType::kAlignRight));
    g.setValue(1, headerRow(1), m_client.name2);
    g.setValue(3, headerRow(1), m_client.name1);
    g.setValue(8, headerRow(1), "DG-Konto-Nr. " + m_client.account);
    if (m_bGeringfuegig) g.setValue(1, headerRow(2), "Geringfügig Beschäftigte");
    g.setValue(1, headerRow(3), "Beitragsgrundlagennachweis");
    g.setValue(3, headerRow(3), YearText(year));
    if (ReportsMonthly()) {
        // From 2019 there is no annual statement: the contribution bases go to the social
        // insurance month by month in the mBGM, which the tab "SV - Beitragsnachweis" lists per
        // employee. The tab says so instead of showing a form that no longer exists.
        g.setValue(1, headerRow(5), MonthlyReportNote()[0]);
        g.setValue(1, headerRow(6), MonthlyReportNote()[1]);
        m_nHeaderRowCount = g.rowCount();
        Fill();
        g.setUpdatesLocked(false);
        return;
    }
    g.setValue(8, headerRow(3), "Blatt-Nr. " + std::to_string(m_nBlattNr));
    g.setCellType(1, headerRow(5), kColumns, headerRow(6), CellType::staticText(CellType::kAlignCenter));
    using namespace report_view;
    const QColor lines = SystemColor(QPalette::Button);
    g.setBorder(0, headerRow(5), 0, headerRow(6), kRight, kSolid, lines);
    g.setBorder(1, headerRow(5), 1, headerRow(6), kLeft, kSolid, lines);
    g.setBorder(kColumns, headerRow(5), kColumns, headerRow(6), kRight, kSolid, lines);
    g.setBorder(1, headerRow(5), kColumns, headerRow(5), kLeft | kRight | kTop, kSolid, lines);
    g.setBorder(1, headerRow(6), kColumns, headerRow(6), kLeft | kRight | kBottom, kSolid, lines);
    const char* const heads[][2] = {{"", "Dienstnehmer"}, {"Vers.-", "Nummer"}, {"Arb.", "Ang."},
                                    {"", "vom"},          {"", "bis"},          {"", "Lfd.Nr."},
                                    {"Allg. Beitrags-", "grundlage o. SZ"},     {"Beitragsgrundlage", "Sonderzahlung"}};
    for (int c = 1; c <= kColumns; ++c) {
        g.setValue(c, headerRow(5), heads[c - 1][0]);
        g.setValue(c, headerRow(6), heads[c - 1][1]);
    }
    m_nHeaderRowCount = g.rowCount();
    Fill();
    g.setUpdatesLocked(false);
}

int CSVBeitragsgrundlagennachweisView::AppendRow() {
    CFPSpreadBaseWnd& g = grid();
    const int r = g.rowCount() + 1;
    g.setRowCount(r);
    g.setCellType(2, r, 5, r, CellType::staticText(CellType::kAlignCenter));
    g.setCellType(kNumberColumn, r, kNumberColumn, r, CellType::number(0, 0, 999999, false));
    g.setCellType(kGeneralColumn, r, kSpecialColumn, r, Amount());
    g.setLocked(kAll, r, kAll, r, true);
    g.setFont(kAll, r, kAll, r, viewFont(Arial14));
    g.setRowHeight(r, kLineHeight);
    return r;
}

void CSVBeitragsgrundlagennachweisView::Fill() {
    CFPSpreadBaseWnd& g = grid();
    const QDate today = platform::ui::today();
    m_calc = m_program;
    const int year = m_calc.Jahr;
    g.setRowCount(m_nHeaderRowCount - 1);
    g.setValue(3, headerRow(3), YearText(year));
    if (ReportsMonthly()) return;

    CAbrRs rows(m_records.db);
    if (!rows.OpenSql("SELECT * FROM %s WHERE Jahr = ? ORDER BY AdrId,Monat", {platform::dao::Value(std::int64_t{year})})) {
        return;
    }
    CAdrRs& adr = m_records.adr;
    const auto employee = [&adr](long adrId) {
        Employee e;
        if (adr.FindById(adrId, false)) e = {adr.Suchname, adr.Svnummer, adr.SozStellung};
        return e;
    };
    const CTarvCalc& calc = m_calc;
    const auto group = [&calc](int code) {
        std::string text;
        return GroupCodeOf(GetSVSymbolText(text, code, calc));
    };
    LineCollector collector(m_bGeringfuegig, employee, group);
    StoredMonthReader stored(m_records);
    const auto compute = [this, &rows, &stored]() -> std::optional<Bases> {
        m_calc.Reset();
        stored.Load(rows, nullptr, m_calc);
        if (!(m_calc.CalcBruttobezug(false) > 0)) return std::nullopt;
        return Bases{payroll_account::GeneralContributionBase(m_calc), payroll_account::SpecialContributionBase(m_calc)};
    };
    for (bool found = rows.MoveFirstRecord(false); found; found = rows.MoveNextRecord(false)) {
        collector.Add(rows.AdrId, rows.Monat, rows.Svsymbol, compute);
    }
    rows.DoClose(false);
    const std::vector<Line> lines = collector.Finish();
    if (lines.empty()) return;

    g.setUpdatesLocked(true);
    using namespace report_view;
    const QColor borders = SystemColor(QPalette::Button);
    Money totalGeneral;
    Money totalSpecial;
    for (const Line& line : lines) {
        const int r = AppendRow();
        g.setBorder(0, r, 0, r, kRight, kSolid, borders);
        g.setBorder(1, r, kColumns, r, kLeft | kRight, kSolid, borders);
        g.setValue(kNameColumn, r, line.name);
        g.setValue(2, r, line.insuranceNumber);
        g.setValue(kClassColumn, r, line.classText);
        g.setValue(4, r, MonthYear(line.firstMonth, year));
        g.setValue(5, r, MonthYear(line.lastMonth, year));
        g.setNumber(kGeneralColumn, r, line.general.Amount());
        totalGeneral += line.general;
        totalSpecial += line.special;
        if (line.special > Money()) {
            g.setNumber(kSpecialColumn, r, line.special.Amount());
        } else {
            g.setCellType(kSpecialColumn, r, kSpecialColumn, r, CellType::staticText(CellType::kAlignRight));
            g.setValue(kSpecialColumn, r, "KA");
        }
    }
    const int lineCount = static_cast<int>(lines.size());
    // "ARB" lines before "ANG" lines, each by name.
    g.sortRows(1, lineCount, {{kClassColumn, false}, {kNameColumn, true}});
    for (int r = 1; r <= lineCount; ++r) g.setInteger(kNumberColumn, r, r);

    const int totals = AppendRow();
    g.setValue(kNameColumn, totals, "Gesamtsummen:");
    g.setNumber(kGeneralColumn, totals, totalGeneral.Amount());
    g.setNumber(kSpecialColumn, totals, totalSpecial.Amount());
    g.setBorder(0, totals, 0, totals, kRight, kSolid, borders);
    g.setBorder(1, totals, kColumns, totals, kLeft | kRight | kTop | kBottom, kSolid, borders);
    int signature = 0;
    for (int i = 0; i < 5; ++i) signature = AppendRow();
    char place[160];
    std::snprintf(place, sizeof place, "%s, den %02d.%02d.%04d", m_client.town.c_str(), today.day(), today.month(),
                  today.year());
    g.setCellType(kNameColumn, signature, kNameColumn, signature, CellType::editText(100));
    g.setValue(kNameColumn, signature, place);
    g.setCellType(kSpecialColumn, signature, kSpecialColumn, signature, CellType::editText(50, CellType::kAlignRight));
    g.setValue(kSpecialColumn, signature, "Firmenstempel und Unterschrift");
    InsertPageSums(lineCount);
    g.setUpdatesLocked(false);
    // The program's calculator was never touched; ours keeps the last month it computed.
    m_calc.SetAbrechnungsmonat(m_program.Monat);
    m_calc.SetAbrechnungsjahr(year);
}

void CSVBeitragsgrundlagennachweisView::InsertPageSums(int lineCount) {
    const std::vector<int> after = PageSumsAfter(lineCount);
    if (after.empty()) return;
    CFPSpreadBaseWnd& g = grid();
    using namespace report_view;
    const QColor borders = SystemColor(QPalette::Button);
    const auto insertSums = [&](int row, Money general, Money special) {
        g.insertRow(row);
        g.setCellType(kAll, row, kAll, row, CellType::editText(50));
        g.setCellType(kGeneralColumn, row, kSpecialColumn, row, Amount());
        g.setLocked(kAll, row, kAll, row, true);
        g.setFont(kAll, row, kAll, row, viewFont(Arial14));
        g.setRowHeight(row, kLineHeight);
        g.setValue(kNameColumn, row, "Seitensummen:");
        g.setNumber(kGeneralColumn, row, general.Amount());
        g.setNumber(kSpecialColumn, row, special.Amount());
        g.setBorder(0, row, 0, row, kRight, kSolid, borders);
        g.setBorder(1, row, 1, row, kLeft, kSolid, borders);
        g.setBorder(1, row, kColumns, row, kLeft | kRight | kTop | kBottom, kSolid, borders);
    };
    // The page sums add the cents the lines show.
    Money general;
    Money special;
    int row = 1;  // grid row of the line in hand
    std::size_t next = 0;
    for (int line = 1; line <= lineCount; ++line, ++row) {
        general += Money::FromAmount(g.number(kGeneralColumn, row).value_or(0));
        special += Money::FromAmount(g.number(kSpecialColumn, row).value_or(0));
        if (next < after.size() && line == after[next]) {
            insertSums(++row, general, special);
            g.setPageBreak(row + 1, true);
            general = special = Money();
            ++next;
        }
    }
    insertSums(row, general, special);
}

bool CSVBeitragsgrundlagennachweisView::ReportsMonthly() const { return m_program.Jahr >= mbgm::kFromYear; }

const std::array<const char*, 2>& CSVBeitragsgrundlagennachweisView::MonthlyReportNote() {
    static const std::array<const char*, 2> note{
        "Ab 2019 werden die Beitragsgrundlagen monatlich mit der mBGM gemeldet;",
        "ein jährlicher Beitragsgrundlagennachweis entfällt. Die Monatswerte zeigt \"SV - Beitragsnachweis\"."};
    return note;
}

bool CSVBeitragsgrundlagennachweisView::Print() {
    const bool printed = PrintGrid("Beitragsgrundlagennachweis", platform::grid::GridPrintFormat::report());
    SetFonts();
    return printed;
}

