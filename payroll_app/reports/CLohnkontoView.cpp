#include "payroll_app/reports/CLohnkontoView.h"

#include <QKeyEvent>
#include <QPalette>

#include <algorithm>
#include <cstdio>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"

using platform::grid::CellType;
using platform::grid::headerColumn;
using platform::grid::headerRow;
using platform::grid::kAll;
using namespace payroll_account;

namespace {

constexpr int kCaption = headerColumn(2);
constexpr int kHeaderRows = 6;
constexpr int kLastRow = kAccountRows;
constexpr const char* kDefaultPayoutText = "Die Auszahlung erfolgt bis zum letzten des Monats";
constexpr const char* kMonthHeads[] = {"Gesamt", "Januar", "Februar", "März",      "April",    "Mai",     "Juni",
                                       "Juli",   "August", "September", "Oktober", "November", "Dezember"};

}  // namespace

CLohnkontoView::CLohnkontoView(const CTarvCalc& program, CalculationRecords records, QWidget* parent)
    : ReportView(parent), m_Calc(program), m_records(records) {
    setObjectName(QStringLiteral("CLohnkontoView"));
}

void CLohnkontoView::OnInitialUpdate() {
    LayoutAccount();
    FillYear(m_Calc.Jahr);
}

void CLohnkontoView::SetFonts() {
    CFPSpreadBaseWnd& g = grid();
    g.setFont(kAll, kAll, kAll, kAll, viewFont(Arial14));
    g.setFont(kCaption, headerRow(1), kCaption, headerRow(1), viewFont(Arial20Bold));
    g.setFont(1, 1, kColumns, 1, viewFont(Arial14Bold));
    g.setFont(1, 2, kColumns, kLastRow, viewFont(Arial12));
    g.setFont(kCaption, kLastRow, kCaption, kLastRow, viewFont(Arial10));
}

void CLohnkontoView::LayoutAccount() {
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    g.clear(kAll, kAll, kAll, kAll);
    const QColor info = report_view::SystemColor(QPalette::ToolTipBase);
    const QColor infoText = report_view::SystemColor(QPalette::ToolTipText);
    g.setGridLines(false, info);
    g.setHeaderColors(info, infoText);
    g.setColors(0, 0, kAll, kAll, info, infoText);
    g.setColumnCount(kColumns);
    g.setRowCount(m_nZeilen);
    g.setColumnHeaderRows(kHeaderRows);
    g.setRowHeaderColumns(2);
    g.setTextOverflow(true);  // the header block's texts run on into the empty cells beside them

    const int letter = g.GetLetterWidth();
    const int digit = g.GetDigitWidth();
    g.setColumnWidth(0, 5 * letter);
    g.setColumnWidth(kCaption, 14 * letter);
    for (int c = 1; c <= kColumns; ++c) g.setColumnWidth(c, 8 * digit);

    g.setCellType(1, 2, kColumns, kLastRow, CellType::number(2, -9999999, 99999999.99, true));
    g.setCellType(11, headerRow(1), kColumns, headerRow(4), CellType::editText(50, CellType::kAlignRight));
    g.setCellType(1, kSoleEarnerRow, kColumns, kSoleEarnerRow, CellType::editText(50, CellType::kAlignRight));
    g.setCellType(1, headerRow(1), 10, headerRow(5), CellType::editText(50));
    g.setCellType(kCaption, 1, kCaption, kLastRow, CellType::editText(50));
    g.setCellType(kCaption, kFooterGapRow, 4, kFooterGapRow, CellType::editText(50));
    g.setCellType(1, 1, kColumns, 1, CellType::editText(50, CellType::kAlignCenter));
    g.setLocked(kAll, kAll, kAll, kAll, true);

    g.setRowHeight(headerRow(6), 2);
    for (int r : {13, 21, 24, kCreditsGapRow, kPraemienGapRow}) g.setRowHeight(r, 2);
    g.setRowHeight(headerRow(5), 3);
    g.setRowHeight(kFooterGapRow, 5);

    using namespace report_view;
    const QColor text = SystemColor(QPalette::ButtonText);
    const QColor face = SystemColor(QPalette::Button);
    g.setBorder(kCaption, headerRow(1), kColumns, headerRow(1), kBottom, kSolid, text);
    g.setBorder(kCaption, headerRow(4), kColumns, headerRow(4), kBottom, kSolid, text);
    g.setBorder(kCaption, 1, kColumns, 1, kBottom, kSolid, face);
    g.setBorder(kCaption, 1, kColumns, 12, kLeft | kRight | kTop, kSolid, face);
    g.setBorder(kCaption, 13, kColumns, 13, kTop, kSolid, face);
    g.setBorder(kCaption, 14, kColumns, 20, kLeft | kRight | kTop, kSolid, face);
    g.setBorder(kCaption, 14, kColumns, 14, kBottom, kSolid, face);
    g.setBorder(kCaption, 21, kColumns, 21, kTop, kSolid, face);
    g.setBorder(kCaption, 22, kColumns, 23, kLeft | kRight | kTop, kSolid, face);
    g.setBorder(kCaption, 22, kColumns, 22, kBottom, kSolid, face);
    g.setBorder(kCaption, 24, kColumns, 24, kTop, kSolid, face);
    g.setBorder(kCaption, 25, kColumns, 44, kLeft | kRight | kTop, kSolid, face);
    g.setBorder(kCaption, 25, kColumns, 26, kBottom, kSolid, face);
    g.setBorder(kCaption, kCreditsGapRow, kColumns, kCreditsGapRow, kTop, kSolid, face);
    g.setBorder(kCaption, kCreditsHeadingRow, kColumns, kFamilienbonusRow, kLeft | kRight | kTop, kSolid, face);
    g.setBorder(kCaption, kPraemienGapRow, kColumns, kPraemienGapRow, kTop, kSolid, face);
    g.setBorder(kCaption, kPraemienHeadingRow, kColumns, kPraemieLStFreiRow, kLeft | kRight | kTop, kSolid, face);
    g.setBorder(kCaption, kFooterGapRow, kColumns, kFooterGapRow, kTop, kSolid, face);

    m_captionsYear = 0;  // cleared above
    WriteCaptions();
    ShowPraemien(false);
    g.setFrozen(1, 1);
    SetFonts();
    g.setUpdatesLocked(false);
}

void CLohnkontoView::WriteCaptions() {
    if (m_captionsYear == m_Calc.Jahr) return;
    m_captionsYear = m_Calc.Jahr;
    CFPSpreadBaseWnd& g = grid();
    // A caption cell left empty would show the grid's row number: it holds a blank.
    for (int row = 1; row <= kLastRow; ++row) {
        const std::string caption = AccountCaption(row, m_Calc.Jahr);
        g.setValue(kCaption, row, caption.empty() ? " " : caption);
    }
    // The credits block shows from the year the Familienbonus Plus came in; earlier years' accounts
    // look and print as they always did.
    const bool credits = m_Calc.Jahr >= kCreditsFromYear;
    for (int row = kCreditsGapRow; row <= kFamilienbonusRow; ++row) g.setRowHidden(row, !credits);
    g.setValue(4, kLastRow, " ");
    for (int c = 1; c <= kColumns; ++c) g.setValue(c, 1, kMonthHeads[c - 1]);
}

void CLohnkontoView::WriteHeader() {
    char title[32];
    std::snprintf(title, sizeof title, "Lohnkonto für %4d", m_Calc.Jahr);
    SetText(kCaption, headerRow(1), title);
    const CAdrRs& adr = m_records.adr;
    const bool known = m_bEmployeeChosen && adr.Id > 0;
    SetText(kCaption, headerRow(2), known ? adr.Suchname : "");
    SetText(kCaption, headerRow(3), known ? adr.Strasse : "");
    SetText(kCaption, headerRow(4), known ? adr.Plz + " " + adr.Ort : "");
    SetText(2, headerRow(2), "        SV - Symbol:");
    SetText(2, headerRow(3), "        SV - Nummer:");
    SetText(2, headerRow(4), "        SV - Anstalt:");
    std::string symbol;
    if (known) GetSVSymbolText(symbol, adr.Svsymbol, m_Calc);
    SetText(4, headerRow(2), symbol);
    SetText(4, headerRow(3), known ? adr.Svnummer : "");
    SetText(4, headerRow(4), ClientRecordText(g_CurrentMandant.Name2));
    SetText(8, headerRow(2), "Eintritt:");
    SetText(8, headerRow(3), "Austritt:");
    SetText(9, headerRow(2), known ? adr.Eintritt : "");
    SetText(9, headerRow(3), known && adr.Ausgetreten == 1 ? adr.Austritt : "");
    // The client record gets the default payout text once it is first needed.
    if (g_CurrentMandant.Auszahlungstext[0] == '\0') {
        SetClientRecordText(g_CurrentMandant.Auszahlungstext, kDefaultPayoutText);
    }
    SetText(8, headerRow(4), ClientRecordText(g_CurrentMandant.Auszahlungstext));
    SetText(kColumns, headerRow(2), ClientRecordText(g_CurrentMandant.User));
    SetText(kColumns, headerRow(3), ClientRecordText(g_CurrentMandant.Name1));
    SetText(kColumns, headerRow(4), report_view::PrintDate("Druckdatum: "));
}

void CLohnkontoView::SetText(int column, int row, const std::string& text) {
    CFPSpreadBaseWnd& g = grid();
    if (g.value(column, row) != text) g.setValue(column, row, text);
}

void CLohnkontoView::ClearValues() {
    ShowPraemien(false);
    grid().clearData(1, 2, kColumns, kLastRow - 1);
    m_month = {};
    m_totals = {};
}

void CLohnkontoView::FillYear(int year) {
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    m_Calc.SetAbrechnungsjahr(year);
    WriteCaptions();
    WriteHeader();
    m_month = {};
    m_totals = {};
    const int keepMonth = m_Calc.Monat;
    const int keepYear = m_Calc.Jahr;
    std::array<AccountMonth, 13> months{};  // by month; what a month not billed shows
    {
        // The employee's months in one read, all as of one moment: another user's store of two
        // months shows whole or not at all. A box of the read waits for its end.
        StoredMonthRun run(m_source, keepYear);
        const std::int32_t adrId = m_records.adr.Id;
        if (m_bEmployeeChosen && adrId > 0 && run.OpenEmployeeMonths(adrId)) {
            std::array<bool, 13> read{};
            while (run.NextMonth()) {
                const int month = run.Month().Monat;
                // A month counts once, as billed; the file lets in no second row of a month.
                if (month < 1 || month > 12 || read[static_cast<std::size_t>(month)]) continue;
                read[static_cast<std::size_t>(month)] = true;
                AccumulateMonth(run);
                months[static_cast<std::size_t>(month)] = m_month;
            }
        }
    }
    for (int month = 1; month <= 12; ++month) {
        m_month = months[static_cast<std::size_t>(month)];
        WriteColumn(month + 1);
    }
    m_Calc.SetAbrechnungsmonat(keepMonth);
    m_Calc.SetAbrechnungsjahr(keepYear);
    m_month = {};
    for (std::size_t row = 0; row < m_totals.size(); ++row) m_month.value[row] = m_totals[row].Amount();
    WriteColumn(kTotalColumn);
    // The bonus block shows when the year paid a bonus.
    bool praemien = false;
    for (int row = kPraemieFirstRow; row <= kPraemieLStFreiRow; ++row) {
        praemien = praemien || m_totals[static_cast<std::size_t>(row)].Cents() != 0;
    }
    ShowPraemien(praemien);
    g.setUpdatesLocked(false);
}

void CLohnkontoView::ShowPraemien(bool show) {
    CFPSpreadBaseWnd& g = grid();
    for (int row = kPraemienGapRow; row <= kPraemieLStFreiRow; ++row) {
        if (g.isRowHidden(row) == show) g.setRowHidden(row, !show);
    }
}

void CLohnkontoView::AccumulateMonth(StoredMonthRun& run) {
    m_Calc.Reset();
    run.LoadWithInputs(run.Month(), m_Calc);
    m_month = AccountMonthOf(m_Calc);
    // The account shows nothing below zero, and its totals add what it shows, in whole cents.
    for (int row = 0; row <= kAccountRows; ++row) {
        double& v = m_month.value[static_cast<std::size_t>(row)];
        v = std::max(v, 0.0);
        m_totals[static_cast<std::size_t>(row)] += Money::FromAmount(v);
    }
}

void CLohnkontoView::WriteColumn(int column) {
    CFPSpreadBaseWnd& g = grid();
    const bool month = column != kTotalColumn;
    for (int row = 2; row <= kLastRow; ++row) {
        if (!IsAmountRow(row) || (row == kSixthRow && !month)) continue;
        g.setNumber(column, row, m_month.value[static_cast<std::size_t>(row)]);
    }
    if (month) SetText(column, kSoleEarnerRow, SoleEarnerText(m_month.soleEarner, m_month.children));
}

bool CLohnkontoView::PrintAccount() {
    const bool printed = PrintGrid("Lohnkonto", platform::grid::GridPrintFormat::report());
    SetFonts();
    return printed;
}

void CLohnkontoView::CopyAccount() {
    CFPSpreadBaseWnd& g = grid();
    g.setClipboardOptions(TSpread::kCopyColumnHeaders | TSpread::kCopyRowHeaders);
    g.setSelection(1, 1, g.columnCount(), g.rowCount());
    g.copySelection();
    g.clearSelection();
}

