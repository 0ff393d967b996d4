#include "payroll_app/reports/CDgListeView.h"

#include <QKeyEvent>

#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/reports/StoredMonthRun.h"
#include "platform/dao/Value.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"

using platform::grid::CellType;
using platform::grid::headerColumn;
using platform::grid::headerRow;
using platform::grid::kAll;

namespace {

constexpr int kLabelColumn = headerColumn(2);
// The severance fund became the "BV-Kasse" in 2010.
constexpr int kBvKasseFrom = 2010;

// The rows of the list: m the fund row of the SV block, t the one of the total-cost block.
struct RowPlan {
    bool n80;
    int m, t;
    int printDate;
};

RowPlan PlanOf(bool n80) {
    const int m = n80 ? 6 : 5;
    return {n80, m, m + (n80 ? 19 : 18), n80 ? 31 : 29};
}

}  // namespace

CDgListeView::CDgListeView(const ReportHost& host, const CTarvCalc& program, CalculationRecords records,
                           std::string clientName, std::string clientTown, QWidget* parent)
    : ReportView(parent),
      m_host(host),
      m_program(program),
      m_calc(program),
      m_records(records),
      m_clientName(std::move(clientName)),
      m_clientTown(std::move(clientTown)),
      m_nValueRows(program.Jahr >= kTerminationLevyFrom ? 32 : 30),
      m_ids(host.ChosenEmployees().ids),
      m_nVonMonat(host.ChosenEmployees().fromMonth),
      m_nBisMonat(host.ChosenEmployees().toMonth) {
    setObjectName(QStringLiteral("CDgListeView"));
}

std::string CDgListeView::Title(int fromMonth, int toMonth, int year) {
    if (fromMonth == toMonth) {
        return QString::asprintf("Dienstgeberabgaben für %02d.%04d", fromMonth, year).toStdString();
    }
    return QString::asprintf("Dienstgeberabgaben %02d bis %02d.%04d", fromMonth, toMonth, year).toStdString();
}

void CDgListeView::OnInitialUpdate() {
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    LayoutGrid();
    SetFonts();
    FillReport(m_program.Jahr);
    g.setUpdatesLocked(false);
    setFocus();
}

void CDgListeView::RefreshPeriod(int, int) { FillReport(m_program.Jahr); }

void CDgListeView::LayoutGrid() {
    CFPSpreadBaseWnd& g = grid();
    const int columns = static_cast<int>(m_ids.size()) + 1;
    const int rows = m_nValueRows + 1;
    const RowPlan plan = PlanOf(WithTerminationLevy());
    g.clear(kAll, kAll, kAll, kAll);
    g.setColumnCount(columns);
    g.setColumnHeaderRows(3);
    g.setRowHeaderColumns(2);
    g.setRowCount(rows);
    using namespace report_view;
    const QColor info = SystemColor(QPalette::ToolTipBase);
    const QColor infoText = SystemColor(QPalette::ToolTipText);
    const QColor lines = SystemColor(QPalette::Button);
    g.setGridLines(false, info);
    g.setHeaderColors(info, infoText);
    g.setColors(0, 0, kAll, kAll, info, infoText);
    g.setLocked(kAll, kAll, kAll, kAll, true);

    g.setColumnWidth(0, 5 * g.GetLetterWidth());
    g.setColumnWidth(kLabelColumn, 20 * g.GetLetterWidth());
    for (int column = 1; column <= columns; ++column) g.setColumnWidth(column, 10 * g.GetDigitWidth());

    g.setBorder(kLabelColumn, headerRow(3), columns, headerRow(3), kBottom, kSolid, lines);
    const std::pair<int, int> blocks[] = {
        {2, plan.m + 1},          {plan.m + 3, plan.m + 6}, {plan.m + 8, plan.m + 11},
        {plan.m + 13, plan.t + 2}, {plan.t + 4, plan.t + 4}};
    for (const auto& [first, last] : blocks) {
        g.setBorder(kLabelColumn, first, columns, first, kTop, kSolid, lines);
        g.setBorder(kLabelColumn, last, columns, last, kBottom, kSolid, lines);
        g.setBorder(kLabelColumn, first, kLabelColumn, last, kLeft, kSolid, lines);
        g.setBorder(columns, first, columns, last, kRight, kSolid, lines);
    }
    for (int spacer : {plan.m + 2, plan.m + 7, plan.m + 12, plan.t + 3}) g.setRowHeight(spacer, 2);

    g.setCellType(1, 2, columns, rows - 2, CellType::number(2, -9999999, 99999999.99, true));
    g.setCellType(1, 1, columns, 1, CellType::editText(50));
    g.setCellType(0, kAll, kLabelColumn, kAll, CellType::editText(80));
    g.setFrozen(1, 1);
}

void CDgListeView::SetFonts() {
    CFPSpreadBaseWnd& g = grid();
    const RowPlan plan = PlanOf(WithTerminationLevy());
    g.setFont(0, 0, kAll, kAll, viewFont(Arial14));
    g.setFont(kLabelColumn, 0, viewFont(Arial20Bold));
    g.setFont(1, 0, kAll, 0, viewFont(Arial14Bold));
    g.setFont(kLabelColumn, 1, viewFont(Arial14Bold));
    for (int row : {2, plan.m + 3, plan.m + 8, plan.m + 13}) g.setFont(kLabelColumn, row, viewFont(Arial14Bold));
    g.setFont(kLabelColumn, plan.printDate, kLabelColumn, plan.printDate + 1, viewFont(Arial10));
}

void CDgListeView::WriteLabels() {
    CFPSpreadBaseWnd& g = grid();
    const int year = m_program.Jahr;
    const RowPlan plan = PlanOf(WithTerminationLevy());
    const std::string kasse = year < kBvKasseFrom ? "   MV-Kasse" : "   BV-Kasse";
    g.setValue(kLabelColumn, 0, Title(m_nVonMonat, m_nBisMonat, year));
    g.setValue(kLabelColumn, headerRow(2), m_clientName);
    g.setValue(kLabelColumn, headerRow(3), m_clientTown);
    g.setValue(kLabelColumn, plan.printDate, report_view::PrintDate("Tarvenza Druckdatum: "));
    g.setValue(kLabelColumn, 1, "Bezeichnung");
    const int m = plan.m;
    const std::pair<int, const char*> labels[] = {
        {2, "Sozialversicherung"},
        {3, "   SV-Dienstnehmeranteil"},
        {4, "   SV-Dienstgeberanteil"},
        {m + 1, "   Summe"},
        {m + 3, "Finanzamt"},
        {m + 4, "   Dienstgeberbeitrag"},
        {m + 5, "   Zuschlag DB"},
        {m + 6, "   Summe"},
        {m + 8, "Gemeinde"},
        {m + 9, "   Kommunalsteuer"},
        {m + 10, "   U-Bahnsteuer"},
        {m + 11, "   Summe"},
        {m + 13, "Dienstgeber gesamt"},
        {m + 14, "   Bruttobezug"},
        {m + 15, "   Aufwandsentschädigung"},
        {m + 16, "   Sachbezug"},
        {m + 17, "   SV-Dienstgeberanteil"},
        {plan.t + 1, "   Finanzamt (ohne Lohnsteuer)"},
        {plan.t + 2, "   Gemeinde"},
        {plan.t + 4, "   Gesamtkosten"},
    };
    for (const auto& [row, text] : labels) g.setValue(kLabelColumn, row, text);
    g.setValue(kLabelColumn, m, kasse);
    g.setValue(kLabelColumn, plan.t, kasse);
    if (plan.n80) {
        g.setValue(kLabelColumn, 5, "   Auflösungsabgabe");
        g.setValue(kLabelColumn, m + 18, "   Auflösungsabgabe");
    }
    // A label cell left empty would show the grid's row number: it holds a blank.
    for (int row = 1; row <= g.rowCount(); ++row) {
        if (g.value(kLabelColumn, row).empty()) g.setValue(kLabelColumn, row, " ");
    }
}

void CDgListeView::FillReport(int) {
    CFPSpreadBaseWnd& g = grid();
    const EmployeeChoice choice = m_host.ChosenEmployees();
    m_nVonMonat = choice.fromMonth;
    m_nBisMonat = choice.toMonth;
    const int year = m_program.Jahr;
    g.setUpdatesLocked(true);
    WriteLabels();
    EmployerLevyValues total;
    WriteColumn(1, "Gesamt", total);
    if (!m_source) m_source = std::make_unique<StoredMonthSource>(m_records);
    StoredMonthRun run(*m_source, year);
    const std::map<std::int32_t, EmployerLevyValues> sums = SumChosenMonths(run);
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        const auto id = static_cast<std::int32_t>(m_ids[i]);
        const auto found = sums.find(id);
        const EmployerLevyValues employee = found != sums.end() ? found->second : EmployerLevyValues{};
        total += employee;
        const StoredMonthRun::Employee* known = run.FindEmployee(id);
        WriteColumn(static_cast<int>(i) + 2, known != nullptr ? known->suchname : "Unbekannt", employee);
    }
    WriteColumn(1, "Gesamt", total);
    g.setUpdatesLocked(false);
}

std::map<std::int32_t, EmployerLevyValues> CDgListeView::SumChosenMonths(StoredMonthRun& run) {
    std::map<std::int32_t, EmployerLevyValues> sums;
    for (const unsigned int id : m_ids) sums.emplace(static_cast<std::int32_t>(id), EmployerLevyValues{});
    if (sums.empty() || m_nVonMonat > m_nBisMonat) return sums;
    if (!run.OpenMonths(m_nVonMonat, m_nBisMonat)) return sums;
    while (run.NextMonth()) {
        const CAbrRs& months = run.Month();
        const auto employee = sums.find(months.AdrId);
        if (employee == sums.end()) continue;
        run.Load(months, m_calc);
        employee->second += EmployerLevyValuesOf(m_calc);
    }
    return sums;
}

void CDgListeView::WriteColumn(int column, const std::string& name, const EmployerLevyValues& values) {
    CFPSpreadBaseWnd& g = grid();
    const RowPlan plan = PlanOf(WithTerminationLevy());
    const int m = plan.m;
    // Each cell shows its exact sum to the cent; the sum cells add what the cells show.
    struct {
        Money svDn, svDg, n80, bv, db, dz, komm, ubahn, brutto, aufwand, sachbezug;
    } const v = {Shown(values.svDn), Shown(values.svDg), Shown(values.n80),   Shown(values.bv),
                 Shown(values.db),   Shown(values.dz),   Shown(values.komm),  Shown(values.ubahn),
                 Shown(values.brutto), Shown(values.aufwand), Shown(values.sachbezug)};
    const auto set = [&g, column](int row, Money amount) { g.setNumber(column, row, amount.Amount()); };
    // The termination levy is part of the employer's cost in both sums, as in its own rows.
    const Money n80 = plan.n80 ? v.n80 : Money();
    g.setValue(column, 1, name);
    set(3, v.svDn);
    set(4, v.svDg);
    if (plan.n80) set(5, v.n80);
    set(m, v.bv);
    set(m + 1, v.bv + v.svDg + v.svDn + n80);
    set(m + 4, v.db);
    set(m + 5, v.dz);
    set(m + 6, v.db + v.dz);
    set(m + 9, v.komm);
    set(m + 10, v.ubahn);
    set(m + 11, v.komm + v.ubahn);
    set(m + 14, v.brutto);
    set(m + 15, v.aufwand);
    set(m + 16, v.sachbezug);
    set(m + 17, v.svDg);
    if (plan.n80) set(m + 18, v.n80);
    set(plan.t, v.bv);
    set(plan.t + 1, v.db + v.dz);
    set(plan.t + 2, v.komm + v.ubahn);
    set(plan.t + 4, v.brutto + v.aufwand + v.sachbezug + v.svDg + n80 + v.db + v.dz + v.komm + v.ubahn + v.bv);
}

void CDgListeView::Print() {
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    PrintGrid("Dienstgeberabgaben", platform::grid::GridPrintFormat::report());
    SetFonts();
    g.setUpdatesLocked(false);
}

