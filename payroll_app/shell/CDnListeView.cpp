#include "payroll_app/shell/CDnListeView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/reports/PrintCommand.h"
#include "platform/grid/GridAddress.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Help.h"

using platform::grid::headerColumn;
using platform::grid::headerRow;
using platform::grid::kAll;

namespace {

constexpr int kPrintCommand = 701;
constexpr int kCopyCommand = 32859;
constexpr int kLabelColumn = headerColumn(2);
constexpr int kPrintDateRow = 43;
constexpr int kProgramRow = 44;

// Box sides of a border.
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kTop = 4;
constexpr int kBottom = 8;
constexpr int kSolid = 1;

struct Label {
    int row;
    const char* text;
    bool bold;
};

constexpr Label kLabels[] = {
    {2, "Bezug", true},
    {3, "   Lohn/Gehalt", false},
    {4, "   Überstunden", false},
    {5, "   Mehrstunden", false},
    {6, "   LSt und SV pflichtig", false},
    {7, "   LSt § 68 und SV pflichtig", false},
    {8, "   Schmutzzulage", false},
    {9, "   Sachbezug", false},
    {10, "   Trinkgeldpauschale", false},
    {11, "   LSt pflichtig SV frei", false},
    {12, "   Sonderzahlung", false},
    {13, "   Aufwandsentschädigung", false},
    {14, "Bruttobezug", true},
    {16, "Abzüge", true},
    {17, "   Sozialversicherung", false},
    {18, "   Lohnsteuer", false},
    {19, "   Gewerkschaftsbeitrag", false},
    {20, "   Betriebsratsumlage", false},
    {21, "   Sonstige Abzüge", false},
    {23, "Abzüge gesamt", true},
    {24, "Aufwandsentschädigung", false},
    {25, "Netto Auszahlung", true},
    {27, "Berücksichtigt wurden:", true},
    {28, "   Alleinverdiener/-erzieher", false},
    {29, "   Lohnsteuerfreibetrag", false},
    {30, "   Lohnsteuer frei lt § 68 (2)", false},
    {31, "   Lohnsteuer frei lt § 68 (1)", false},
    {32, "   Pendlerpauschale", false},
    {33, "Bemessungsgrundlagen", true},
    {34, "   DB", false},
    {35, "   DZ", false},
    {36, "   Kommunalsteuer", false},
    {37, "   SV - laufend", false},
    {38, "   SV - Sonderzahlung", false},
    {40, "   LSt - laufend", false},
    {41, "   LSt - Sonderzahlung", false},
};

// The severance fund became the "BV-Kasse" in 2010.
constexpr int kBvKasseFrom = 2010;

// The four boxed sections: first and last row.
constexpr std::pair<int, int> kSections[] = {{1, 14}, {16, 21}, {23, 25}, {27, 41}};

QColor SystemColor(QPalette::ColorRole role) { return QApplication::palette().color(role); }

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

CDnListeView::CDnListeView(std::vector<unsigned int> ids, int fromMonth, int toMonth, const CTarvCalc& billing,
                           CalculationRecords records, std::string clientName, QWidget* parent)
    : CFPSpreadView(parent),
      m_ids(std::move(ids)),
      m_nVonMonat(fromMonth),
      m_nBisMonat(toMonth),
      m_billing(billing),
      m_records(records),
      m_clientName(std::move(clientName)) {
    setObjectName(QStringLiteral("CDnListeView"));
}

std::string CDnListeView::Title(int fromMonth, int toMonth, int year) {
    if (fromMonth == toMonth) return Utf8(QString::asprintf("Dienstnehmerliste für %02d.%04d", fromMonth, year));
    return Utf8(QString::asprintf("Dienstnehmerliste %02d bis %02d.%04d", fromMonth, toMonth, year));
}

void CDnListeView::OnInitialUpdate() {
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    LayoutGrid();
    SetFonts();
    WriteTitles();
    Fill();
    g.setUpdatesLocked(false);
}

void CDnListeView::LayoutGrid() {
    CFPSpreadBaseWnd& g = grid();
    const int columns = static_cast<int>(m_ids.size()) + 1;
    g.setColumnCount(columns);
    g.clear(kAll, kAll, kAll, kAll);
    const QColor info = SystemColor(QPalette::ToolTipBase);
    const QColor infoText = SystemColor(QPalette::ToolTipText);
    const QColor lines = SystemColor(QPalette::Button);
    g.setGridLines(false, info);
    g.setHeaderColors(info, infoText);

    g.setColumnHeaderRows(3);
    g.setRowHeaderColumns(2);
    g.setRowCount(kEmployeeListRows);
    g.setColors(0, 0, kAll, kAll, info, infoText);
    g.setLocked(kAll, kAll, kAll, kAll, true);

    g.setColumnWidth(0, 5 * g.GetLetterWidth());
    g.setColumnWidth(kLabelColumn, 18 * g.GetLetterWidth());
    for (int column = 1; column <= columns; ++column) g.setColumnWidth(column, 12 * g.GetDigitWidth());

    g.setBorder(kLabelColumn, headerRow(3), columns, headerRow(3), kBottom, kSolid, lines);
    for (const auto& [first, last] : kSections) {
        g.setBorder(kLabelColumn, first, columns, first, kBottom, kSolid, lines);
        g.setBorder(kLabelColumn, first, kLabelColumn, last, kLeft, kSolid, lines);
        g.setBorder(columns, first, columns, last, kRight, kSolid, lines);
        g.setBorder(kLabelColumn, last + 1, columns, last + 1, kTop, kSolid, lines);
    }

    g.setRowHeight(headerRow(3), 3);
    for (int spacer : {15, 22, 26}) g.setRowHeight(spacer, 2);
    g.setRowHeight(42, 5);

    using platform::grid::CellType;
    g.setCellType(1, 2, columns, 42, CellType::number(2, -9999999, 99999999.99, true));
    const CellType text = CellType::editText(50);
    g.setCellType(1, 1, columns, 1, text);
    if (columns > 1) g.setCellType(2, kEmployeeListSoleEarnerRow, columns, kEmployeeListSoleEarnerRow, text);
    g.setCellType(columns, 0, columns, headerRow(3), text);
    g.setCellType(0, kAll, kLabelColumn, kAll, text);
    g.setFrozen(1, 1);
}

void CDnListeView::SetFonts() {
    CFPSpreadBaseWnd& g = grid();
    g.setFont(0, 0, kAll, kAll, viewFont(Arial14));
    g.setFont(kLabelColumn, 0, viewFont(Arial20Bold));
    g.setFont(1, 0, kAll, 0, viewFont(Arial14Bold));
    g.setFont(kLabelColumn, kPrintDateRow, kLabelColumn, kProgramRow, viewFont(Arial10));
    for (const Label& label : kLabels) {
        if (label.bold) g.setFont(kLabelColumn, label.row, viewFont(Arial14Bold));
    }
}

void CDnListeView::WriteTitles() {
    CFPSpreadBaseWnd& g = grid();
    const int year = m_billing.Jahr;
    const int columns = static_cast<int>(m_ids.size()) + 1;
    g.setValue(kLabelColumn, 0, Title(m_nVonMonat, m_nBisMonat, year));
    g.setBorder(kLabelColumn, 0, columns, 0, kBottom, kSolid, SystemColor(QPalette::ButtonText));
    g.setValue(kLabelColumn, headerRow(2), m_clientName);
    g.setValue(kLabelColumn, 1, "Bezeichnung");
    for (const Label& label : kLabels) g.setValue(kLabelColumn, label.row, label.text);
    g.setValue(kLabelColumn, 39, year < kBvKasseFrom ? "   MV-Kasse" : "   BV-Kasse");
    WritePrintDate();
    g.setValue(kLabelColumn, kProgramRow, "Tarvenza");
    g.setValue(2, kProgramRow, " ");
    // A label cell left empty would show the grid's row number: it holds a blank.
    for (int row = 1; row <= g.rowCount(); ++row) {
        if (g.value(kLabelColumn, row).empty()) g.setValue(kLabelColumn, row, " ");
    }
}

void CDnListeView::WritePrintDate() {
    const QDate today = platform::ui::today();
    grid().setValue(kLabelColumn, kPrintDateRow,
                    Utf8(QString::asprintf("Druckdatum: %02d.%02d.%d", today.day(), today.month(), today.year())));
}

void CDnListeView::Fill() {
    const EmployeeListTable table = BuildEmployeeList(m_ids, m_nVonMonat, m_nBisMonat, m_billing, m_records);
    WriteColumn(1, table.total, false);
    for (std::size_t i = 0; i < table.employees.size(); ++i) WriteColumn(static_cast<int>(i) + 2, table.employees[i], true);
}

void CDnListeView::WriteColumn(int column, const EmployeeListColumn& values, bool employee) {
    CFPSpreadBaseWnd& g = grid();
    g.setValue(column, 1, values.name);
    for (const int row : kEmployeeListValueRows) {
        if (row == kEmployeeListSoleEarnerRow) {
            if (employee) g.setValue(column, row, values.soleEarner() ? "Ja" : "Nein");
            continue;
        }
        g.setNumber(column, row, values.sums[static_cast<std::size_t>(row)]);
    }
}

bool CDnListeView::IsCommandEnabled(int command) const {
    return command == kPrintCommand || command == kCopyCommand;
}

bool CDnListeView::OnCommand(int command) {
    if (command == kPrintCommand) Print();
    else if (command == kCopyCommand) Copy();
    else return false;
    return true;
}

// The date printed is the day of printing, not of the fill.
void CDnListeView::Print() {
    PrintCommand print;
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    WritePrintDate();
    PrintGrid("Dienstnehmerliste", platform::grid::GridPrintFormat::report());
    SetFonts();
    g.setUpdatesLocked(false);
}

void CDnListeView::Copy() {
    CFPSpreadBaseWnd& g = grid();
    g.setSelection(0, 0, g.columnCount(), g.rowCount());
    g.copySelection();
}

// F1 opens the report's topic; the main window's F1 must not take it.
bool CDnListeView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return CFPSpreadView::event(event);
}

void CDnListeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    CFPSpreadView::keyPressEvent(event);
}
