#include "payroll_app/reports/CDgaListeView.h"

#include <QKeyEvent>
#include <QPalette>

#include <algorithm>
#include <cstdio>

#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/reports/StoredMonthRun.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "platform/dao/Value.h"
#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"
#include "platform/ui/Clock.h"

using platform::grid::CellType;
using platform::grid::kAll;

namespace {

constexpr int kFirstBlockRow = 5;
constexpr int kLastDataRow = 56;
// The severance fund became the "BV-Kasse" in 2010.
constexpr int kBvKasseFrom = 2010;

}  // namespace

CDgaListeView::CDgaListeView(const CTarvCalc& program, CalculationRecords records, std::string clientName,
                             QWidget* parent)
    : ReportView(parent),
      m_program(program),
      m_calc(program),
      m_records(records),
      m_clientName(std::move(clientName)) {
    setObjectName(QStringLiteral("CDgaListeView"));
}

void CDgaListeView::OnInitialUpdate() {
    LayoutGrid();
    FillYear(m_program.Jahr, m_program.Monat);
}

void CDgaListeView::RefreshPeriod(int, int) { FillYear(m_program.Jahr, 0); }

void CDgaListeView::LayoutGrid() {
    CFPSpreadBaseWnd& g = grid();
    g.clear(kAll, kAll, kAll, kAll);
    g.setColumnCount(kColumns);
    g.setRowCount(kRows);
    const QColor info = report_view::SystemColor(QPalette::ToolTipBase);
    const QColor infoText = report_view::SystemColor(QPalette::ToolTipText);
    const QColor lines = report_view::SystemColor(QPalette::Button);
    g.setGridLines(false, info);
    g.setHeaderColors(info, infoText);
    g.setColors(0, 0, kAll, kAll, info, infoText);
    g.setLocked(kAll, kAll, kAll, kAll, true);
    g.setFont(kAll, kAll, kAll, kAll, viewFont(Arial14));

    const int letter = g.GetLetterWidth();
    const int digit = g.GetDigitWidth();
    g.setColumnWidth(0, 5 * letter);
    for (int c : {1, 2, 5, 7}) g.setColumnWidth(c, 12 * digit);
    for (int c : {3, 4, 6}) g.setColumnWidth(c, 8 * letter);

    using namespace report_view;
    g.setBorder(0, 4, 0, 52, kRight, kSolid, lines);
    g.setBorder(1, 4, kColumns, 52, kLeft | kRight | kTop | kBottom, kSolid, lines);
    g.setRowHeight(53, 2);
    g.setBorder(0, 54, 0, 56, kRight, kSolid, lines);
    g.setBorder(1, 54, kColumns, 56, kLeft | kRight | kTop | kBottom, kSolid, lines);
    g.setBorder(1, 1, kColumns, 1, kBottom, kSolid, SystemColor(QPalette::ButtonText));

    g.setCellType(kColumns, 1, kColumns, 2, CellType::staticText(CellType::kAlignRight));
    g.setCellType(2, 4, kColumns, 4, CellType::staticText(CellType::kAlignRight));
    for (int c : {2, 4, 6}) {
        g.setCellType(c, kFirstBlockRow, c, kLastDataRow, CellType::staticText(CellType::kAlignRight));
    }
    g.setCellType(1, 1, 1, 1, CellType::staticText(CellType::kAlignLeft));
    g.setCellType(1, 4, 1, 4, CellType::staticText(CellType::kAlignLeft));
    g.setCellType(4, 1, 4, 1, CellType::staticText(CellType::kAlignCenter));
    for (int c : {3, 5, 7}) {
        g.setCellType(c, kFirstBlockRow, c, kLastDataRow, CellType::number(2, -999999.99, 99999999.99, true));
    }
    const char* const heads[] = {"Finanzamt", "Monat", "Betrag", "Gemeinde", "Betrag", "SV", "Betrag"};
    for (int c = 1; c <= kColumns; ++c) {
        g.setValue(c, 4, heads[c - 1]);
        g.setFont(c, 4, c, 4, viewFont(Arial14Bold));
    }
    g.setFont(4, 1, 4, 1, viewFont(Arial20Bold));
}

void CDgaListeView::FillYear(int labelYear, int) {
    if (labelYear == 0) labelYear = platform::ui::today().year();
    labelYear = std::min(labelYear, kLastLabelYear);
    const int year = m_program.Jahr;
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    g.clearData(1, 1, kColumns, kRows);
    g.setValue(1, 1, "Tarvenza");
    g.setValue(7, 1, "Orvelle");
    g.setFont(1, 1, kColumns, 1, viewFont(Arial14Bold));
    g.setValue(1, 2, m_clientName);
    g.setValue(7, 2, report_view::PrintDate("Druckdatum: "));
    g.setValue(4, 1, "Dienstgeberabgaben " + std::to_string(year));
    g.setFont(4, 1, 4, 1, viewFont(Arial20Bold));
    const char* const heads[] = {"Finanzamt", "Monat", "Betrag", "Gemeinde", "Betrag", "SV", "Betrag"};
    for (int c = 1; c <= kColumns; ++c) g.setValue(c, 4, heads[c - 1]);

    EmployerLevyValues yearSums;
    const std::array<EmployerLevyValues, 12> months = SumYear(year);
    for (int month = 1; month <= 12; ++month) {
        const EmployerLevyValues& v = months[month - 1];
        yearSums += v;
        char label[16];
        std::snprintf(label, sizeof label, "%02d.%d", month, labelYear);
        WriteBlock(kFirstBlockRow + 4 * (month - 1), label, v, labelYear);
    }
    WriteBlock(kSumRow, "Summe", yearSums, labelYear);
    if (!yearSums.n80.IsZero()) g.setValue(1, kNoteRow, "SV: DG-Anteil inklusive Auflösungsabgabe");
    // The year's sums and the note close the list together with December's block: on paper they
    // never start a page of their own.
    for (int r = kFirstBlockRow + 4 * 11 + 1; r <= kNoteRow; ++r) g.setKeepWithPrevious(r, true);
    g.setUpdatesLocked(false);
}

std::array<EmployerLevyValues, 12> CDgaListeView::SumYear(int year) {
    std::array<EmployerLevyValues, 12> sums;
    if (!m_source) m_source = std::make_unique<StoredMonthSource>(m_records);
    StoredMonthRun run(*m_source, year);
    if (!run.OpenMonths(1, 12)) return sums;
    while (run.NextMonth()) {
        const CAbrRs& months = run.Month();
        const int month = months.Monat;
        run.Load(months, m_calc);
        sums[month - 1] += EmployerLevyValuesOf(m_calc);
    }
    return sums;
}

void CDgaListeView::WriteBlock(int row, const std::string& label, const EmployerLevyValues& v, int labelYear) {
    CFPSpreadBaseWnd& g = grid();
    // Each cell shows its exact sum to the cent.
    const auto set = [&g](int column, int r, Money amount) { g.setNumber(column, r, amount.Amount()); };
    g.setValue(1, row, "LSt");
    g.setValue(2, row, label);
    set(3, row, Shown(v.lst));
    g.setValue(4, row, "KSt");
    set(5, row, Shown(v.komm));
    g.setValue(6, row, "DN-Anteil");
    set(7, row, Shown(v.svDn));
    g.setValue(1, row + 1, "DB");
    set(3, row + 1, Shown(v.db));
    g.setValue(4, row + 1, "UBahn");
    set(5, row + 1, Shown(v.ubahn));
    g.setValue(6, row + 1, "DG-Anteil");
    set(7, row + 1, Shown(v.svDg) + Shown(v.n80));
    g.setValue(1, row + 2, "DZ");
    set(3, row + 2, Shown(v.dz));
    g.setValue(6, row + 2, labelYear < kBvKasseFrom ? "MV-Kasse" : "BV-Kasse");
    set(7, row + 2, Shown(v.bv));
}

void CDgaListeView::Print() { PrintGrid("Dienstgeberabgaben", platform::grid::GridPrintFormat::report()); }

