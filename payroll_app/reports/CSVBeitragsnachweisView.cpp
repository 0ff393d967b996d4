#include "payroll_app/reports/CSVBeitragsnachweisView.h"

#include <QKeyEvent>
#include <QPalette>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"
#include "payroll_app/reports/CSVSymbole.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "payroll_app/reports/ReportHost.h"
#include "payroll_app/reports/StoredMonthRun.h"
#include "platform/dao/Value.h"
#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"
#include "platform/text/CodePage.h"
#include "platform/ui/Clock.h"

using platform::grid::CellType;
using platform::grid::kAll;
using namespace sv_statement;

namespace {

constexpr int kLevyFirstRow = 30;
constexpr int kExtrasFirstRow = 37;
constexpr int kTotalRow = 43;
constexpr int kSumsRow = 45;
constexpr int kHeadRow = 51;
constexpr int kSignatureRow = 55;
// From 2002 the statement is in euro.
constexpr int kLastSchillingYear = 2001;

CellType Amount() { return CellType::number(2, -999999.99, 99999999.99, true); }
CellType Percent() { return CellType::number(2, -100, 100, true); }

std::string Format(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The texts of column 3, rows 37 to 42, by year.
std::array<const char*, 6> ExtraTexts(int year) {
    if (year > 2012) {
        return {nullptr, "N98 Summe der Beiträge z. Betrieblichen Vorsorge", "N97 2,5% BV-Zuschlag",
                "N89 Summe der Service-Entgelte", "N80 Summe der Auflösungsabgabe", nullptr};
    }
    if (year >= 2010) {
        return {"N35 Malus-Beiträge gem. Ampfg für Arbeiter", "N45 Malus-Beiträge gem. Ampfg für Angestellte",
                "N98 Summe der Beiträge z. Betrieblichen Vorsorge", "N97 2,5% BV-Zuschlag",
                "N89 Summe der Service-Entgelte", nullptr};
    }
    return {"N35 Malus-Beiträge gem. Ampfg für Arbeiter", "N45 Malus-Beiträge gem. Ampfg für Angestellte",
            "N98 Summe der Beiträge z. Mitarbeitervorsorge", "N97 2,5% MV-Zuschlag", "N89 Summe der Service-Entgelte",
            "N99 Summe der Krankenscheingebühr"};
}

// The flags of a user SV symbol as table SVSymbole holds them.
UserSymbolFlags UserFlags(int code) {
    UserSymbolFlags flags;
    if (code <= kUserSymbolBase || !g_SVSymboleRs.FindById(code - kUserSymbolBase, false)) return flags;
    const CSVSymboleRs& s = g_SVSymboleRs;
    flags = {true, s.IE, s.KU, s.WF, s.LKU, s.NB, s.SW, s.UV};
    return flags;
}

std::string PeriodText(int month, int year) {
    char period[64];
    std::snprintf(period, sizeof period, "für den Beitragszeitraum %02d.%4d", month, year);
    return period;
}

}  // namespace

CSVBeitragsnachweisView::CSVBeitragsnachweisView(const CTarvCalc& program, CalculationRecords records, Client client,
                                                 std::function<void(bool)> holdPeriod, QWidget* parent,
                                                 std::function<void()> closingChanged)
    : ReportView(parent),
      m_program(program),
      m_calc(program),
      m_records(records),
      m_client(std::move(client)),
      m_holdPeriod(std::move(holdPeriod)),
      m_closingChanged(std::move(closingChanged)) {
    setObjectName(QStringLiteral("CSVBeitragsnachweisView"));
    if (m_holdPeriod) m_holdPeriod(true);
}

CSVBeitragsnachweisView::~CSVBeitragsnachweisView() {
    if (m_holdPeriod) m_holdPeriod(false);
}

StoredMonthSource& CSVBeitragsnachweisView::Source() {
    if (!m_source) m_source = std::make_unique<StoredMonthSource>(m_records);
    return *m_source;
}

void CSVBeitragsnachweisView::OnInitialUpdate() {
    LayoutStatement(0);
    BuildStatement();
    // The month's mBGM list is made: the clerk may close the month now.
    if (m_bMbgm && !m_mbgm.lines.empty() &&
        month_closing::OfferClosing(m_records.db.GetDatabase(), m_client.user, m_calc.Jahr, m_calc.Monat) &&
        m_closingChanged) {
        m_closingChanged();
    }
}

void CSVBeitragsnachweisView::RefreshPeriod(int, int) { BuildStatement(); }

void CSVBeitragsnachweisView::FormatLineRows(int first, int last) {
    CFPSpreadBaseWnd& g = grid();
    g.setCellType(2, first, 4, last, Amount());
    g.setCellType(7, first, 7, last, Amount());
    g.setCellType(5, first, 5, last, Percent());
    g.setCellType(1, first, 1, last, CellType::staticText(CellType::kAlignCenter));
    g.setCellType(6, first, 6, last, CellType::staticText(CellType::kAlignCenter));
    using namespace report_view;
    const QColor lines = SystemColor(QPalette::Button);
    g.setBorder(0, first, 0, last, kRight, kSolid, lines);
    g.setBorder(1, first, kColumns, last, kLeft | kRight | kTop | kBottom, kSolid, lines);
}

void CSVBeitragsnachweisView::LayoutStatement(int lineCount) {
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    m_nExtraRows = std::max(0, lineCount - kLineRows);
    g.clear(kAll, kAll, kAll, kAll);
    g.setColumnCount(kColumns);
    g.setRowCount(kRows);
    const QColor info = report_view::SystemColor(QPalette::ToolTipBase);
    const QColor infoText = report_view::SystemColor(QPalette::ToolTipText);
    g.setGridLines(false, info);
    g.setHeaderColors(info, infoText);
    g.setColors(0, 0, kAll, kAll, info, infoText);
    g.setLocked(kAll, kAll, kAll, kAll, true);
    g.setTextOverflow(true);  // the long texts run on into the empty cells beside them

    const int letter = g.GetLetterWidth();
    const int digit = g.GetDigitWidth();
    g.setColumnWidth(0, 5 * letter);
    g.setColumnWidth(1, 10 * letter);
    for (int c : {2, 3, 4}) g.setColumnWidth(c, 13 * digit);
    g.setColumnWidth(5, 8 * digit);
    g.setColumnWidth(6, 8 * letter);
    g.setColumnWidth(7, 12 * digit);

    // Lines beyond twenty push everything below them down.
    for (int i = 0; i < m_nExtraRows; ++i) g.insertRow(kFirstLineRow + kLineRows);
    const int lastLine = kFirstLineRow + kLineRows - 1 + m_nExtraRows;
    FormatLineRows(kFirstLineRow, lastLine);
    g.setCellType(7, Row(30), 7, Row(44), Amount());
    g.setCellType(4, Row(30), 4, Row(36), Amount());
    for (int r : {44, 45}) {
        g.setCellType(2, Row(r), 2, Row(r), Amount());
        g.setCellType(4, Row(r), 4, Row(r), Amount());
    }
    g.setCellType(5, Row(30), 5, Row(36), Percent());
    g.setCellType(1, 6, kColumns, 7, CellType::staticText(CellType::kAlignCenter));
    g.setCellType(6, Row(28), 6, Row(36), CellType::staticText(CellType::kAlignCenter));
    g.setCellType(3, Row(45), 3, Row(45), CellType::staticText(CellType::kAlignRight));
    g.setCellType(1, Row(46), 1, Row(47), CellType::editText(100));
    g.setCellType(7, 1, 7, 4, CellType::editText(100, 1));
    g.setCellType(1, Row(44), 1, Row(44), CellType::editText(100, 1));
    g.setCellType(3, Row(44), 3, Row(44), CellType::editText(100, 1));
    g.setCellType(7, Row(55), 7, Row(55), CellType::editText(100, 1));
    g.setLocked(kAll, kAll, kAll, kAll, true);

    using namespace report_view;
    const QColor lines = SystemColor(QPalette::Button);
    g.setBorder(1, 6, kColumns, 6, kLeft | kRight | kTop, kSolid, lines);
    g.setBorder(1, 7, kColumns, 7, kLeft | kRight | kBottom, kSolid, lines);
    g.setBorder(0, 6, 0, 7, kRight, kSolid, lines);
    g.setBorder(4, Row(30), 7, Row(35), kLeft | kRight | kTop | kBottom, kSolid, lines);
    g.setBorder(7, Row(36), 7, Row(45), kLeft | kRight | kTop | kBottom, kSolid, lines);

    const int year = m_calc.Jahr;
    g.setValue(1, 1, m_client.name2);
    g.setValue(7, 1, "Konto-Nr. " + m_client.account);
    g.setValue(1, 3, "Beitragsnachweisung");
    g.setValue(1, 4, PeriodText(m_calc.Monat, year));
    g.setValue(7, 4, m_client.name1);
    const char* const heads[][2] = {{"Beitrags", "Gruppe"},           {"Summe Allgemeine", "Beitragsgrundlage"},
                                    {"Summe der", "Sonderzahlungen"}, {"Gesamtsumme", "je Gruppe"},
                                    {"Prozent", "Satz"},              {"Beitrags", "Gruppe"},
                                    {"Gesamtbeiträge", "DG. + DN."}};
    for (int c = 1; c <= kColumns; ++c) {
        g.setValue(c, 6, heads[c - 1][0]);
        g.setValue(c, 7, heads[c - 1][1]);
    }
    const char* const levies[] = {"Kammerumlage", "Wohnbauförderungsbeitrag", "Landarbeiter-Kammerumlage",
                                  "Schlechtwetterentschädigungsbeitrag", "IESG-Zuschlag", "NSCHG-Zuschlag"};
    for (int i = 0; i < 6; ++i) g.setValue(2, Row(kLevyFirstRow + i), levies[i]);
    const auto extras = ExtraTexts(year);
    for (int i = 0; i < 6; ++i) {
        if (extras[static_cast<std::size_t>(i)]) g.setValue(3, Row(kExtrasFirstRow + i), extras[static_cast<std::size_t>(i)]);
    }
    g.setValue(5, Row(kTotalRow), year > kLastSchillingYear ? "Gesamtsumme" : "Gesamtsumme in ATS");
    g.setValue(1, Row(47), "Die angegebenen Beitragsgrundlagen stimmen mit den Lohn- und Gehaltsunterlagen überein.");
    g.setValue(1, Row(49), "In dieser Nachweisung wurden Beiträge verrechnet für:");
    const QDate today = platform::ui::today();
    char signature[160];
    std::snprintf(signature, sizeof signature, "%s, den %02d.%02d.%04d", m_client.town.c_str(), today.day(), today.month(),
                  today.year());
    g.setValue(1, Row(kSignatureRow), signature);
    g.setValue(7, Row(kSignatureRow), "Firmenstempel und Unterschrift");
    // A statement too long for one readable page goes on over further pages. Each of them starts
    // with the head of the form (client, title, period, column heads), so a continuation page
    // says whose statement for which month it continues. The total goes with the rows it sums:
    // the levies and extras and at least the last group line are carried along with it, and the
    // sums, the declaration and the place, date and signature close the form together with it
    // (with the empty rows below, which would otherwise make a page of their own); none of them
    // starts a page of its own.
    for (int r = 1; r <= Row(kRows); ++r) {
        g.setRepeatOnEveryPage(r, r < kFirstLineRow);
        g.setKeepWithPrevious(r, r >= Row(kFirstLineRow + kLineRows));
    }
    SetBodyFonts();
    g.setUpdatesLocked(false);
}

void CSVBeitragsnachweisView::SetBodyFonts() {
    grid().setFont(kAll, kAll, kAll, kAll, viewFont(Arial14));
    grid().setFont(1, 3, 1, 3, viewFont(Arial24Bold));
}

bool CSVBeitragsnachweisView::RunDialog(bool withRecalculations) {
    // Made the first time it is asked, then kept: making it measures every text it shows.
    if (m_dialog == nullptr) m_dialog = new CSVBeitragsnachweisDlg(m_calc.Jahr, m_calc.Monat, this);
    CSVBeitragsnachweisDlg& dialog = *m_dialog;
    dialog.Begin(m_calc.Jahr, m_calc.Monat, withRecalculations);
    if (dialog.exec() != QDialog::Accepted) return false;
    m_dN99 = dialog.m_dKrankenscheingebuehr;
    m_dN45 = dialog.m_dMalusAngestellte;
    m_dN35 = dialog.m_dMalusArbeiter;
    m_nMitAufrollung = dialog.m_nMitAufrollung;
    return true;
}

void CSVBeitragsnachweisView::BuildStatement() {
    m_calc = m_program;
    m_dN35 = m_dN45 = m_dN99 = 0;
    const int year = m_calc.Jahr;
    const int month = m_calc.Monat;
    m_bMbgm = year >= mbgm::kFromYear;
    if (m_bMbgm) {
        BuildMbgmList();
        return;
    }
    Builder::Lookups lookups;
    lookups.userFlags = UserFlags;
    std::optional<StoredMonthRun> run;
    lookups.sozStellung = [&run](long adrId) -> std::optional<int> {
        const StoredMonthRun::Employee* employee = run ? run->FindEmployee(static_cast<std::int32_t>(adrId)) : nullptr;
        if (employee == nullptr) return std::nullopt;
        return employee->sozStellung;
    };
    lookups.symbolText = [](int code, const CTarvCalc& calc) {
        std::string text;
        return GetSVSymbolText(text, code, calc);
    };
    Builder builder(m_calc, lookups);

    LayoutStatement(0);
    const std::optional<bool> anyMonth = Source().HasMonths(year, month);
    if (!anyMonth) return;
    if (*anyMonth) {
        // The clerk answers the question before the run: its read transaction must not keep
        // another user's store waiting on him.
        RunDialog(false);
        run.emplace(Source(), year);
        if (!run->OpenMonths(month, month, "Svsymbol")) return;
        while (run->NextMonth()) {
            const CAbrRs& months = run->Month();
            run->Load(months, m_calc);
            builder.AddEmployee(months.Svsymbol, months.AdrId);
        }
    } else {
        CAufRs recalculations(m_records.db);
        if (!recalculations.OpenSql("SELECT * FROM %s WHERE AufrollungAbrJahr = ? AND AufrollungAbrMonat = ?",
                                    {platform::dao::Value(std::int64_t{year}), platform::dao::Value(std::int64_t{month})})) {
            return;
        }
        const bool any = recalculations.MoveFirstRecord(false);
        recalculations.DoClose(false);
        if (any) RunDialog(true);
    }
    if (m_nMitAufrollung) {
        if (!run) run.emplace(Source(), year);
        builder.AddBilledRecalculations(m_records.db, false, year, month);
        builder.AddBilledRecalculations(m_records.db, true, year, month);
    }
    const Statement s = builder.Finish(year, month, m_dN35, m_dN45, m_dN99);
    const int lineCount = static_cast<int>(s.lines.size()) + (s.b13 ? 1 : 0);
    if (lineCount > kLineRows) LayoutStatement(lineCount);
    Output(s);
}

void CSVBeitragsnachweisView::Output(const Statement& s) {
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    int r = kFirstLineRow;
    const auto writeLine = [&g](int row, const Line& line) {
        g.setValue(1, row, line.code);
        g.setValue(6, row, line.code);
        g.setNumber(2, row, line.general);
        g.setNumber(3, row, line.special);
        g.setNumber(4, row, line.total);
        g.setNumber(5, row, line.rate);
        g.setNumber(7, row, line.amount);
    };
    for (const Line& line : s.lines) writeLine(r++, line);
    if (s.b13) writeLine(r, *s.b13);

    const char* const headFormats[] = {"%6d Arbeiter", "%6d Arb. Lehrl.", "%6d Geringf. Besch. Arbeiter",
                                       "%6d Angestellte", "%6d Ang. Lehrl.", "%6d Geringf. Besch. Angestellte"};
    const int headCells[][2] = {{1, kHeadRow}, {1, kHeadRow + 1}, {5, kHeadRow}, {3, kHeadRow}, {3, kHeadRow + 1}, {5, kHeadRow + 1}};
    for (std::size_t i = 0; i < 6; ++i) {
        g.setValue(headCells[i][0], Row(headCells[i][1]), Format(headFormats[i], s.heads[i]));
    }
    for (std::size_t i = 0; i < 6; ++i) {
        const int row = Row(kLevyFirstRow + static_cast<int>(i));
        g.setNumber(4, row, s.levyBase[i]);
        g.setNumber(5, row, s.levyRate[i]);
        g.setValue(6, row, LevyCode(kLevies[i]));
        g.setNumber(7, row, s.levyAmount[i]);
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (s.extras[i]) g.setNumber(7, Row(kExtrasFirstRow + static_cast<int>(i)), *s.extras[i]);
    }
    g.setValue(1, Row(kSumsRow), "Summe Allg. BG");
    g.setNumber(2, Row(kSumsRow), s.sumGeneral);
    g.setValue(3, Row(kSumsRow), "Summe SZ");
    g.setNumber(4, Row(kSumsRow), s.sumSpecial);
    g.setNumber(7, Row(kTotalRow), s.total);
    g.setUpdatesLocked(false);
}

void CSVBeitragsnachweisView::BuildMbgmList() {
    m_mbgm = mbgm::List();
    const int year = m_calc.Jahr;
    const int month = m_calc.Monat;
    std::vector<mbgm::Line> lines;
    {
        StoredMonthRun run(Source(), year);
        if (!run.OpenMonths(month, month)) {
            LayoutMbgmList(0);
            return;
        }
        while (run.NextMonth()) {
            const CAbrRs& months = run.Month();
            run.Load(months, m_calc);
            mbgm::Employee employee;
            if (const StoredMonthRun::Employee* known = run.FindEmployee(months.AdrId)) {
                employee = {known->suchname, known->svnummer, known->sozStellung};
            }
            mbgm::Line line;
            if (mbgm::LineOf(m_calc, employee, UserFlags(months.Svsymbol), line)) lines.push_back(std::move(line));
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const mbgm::Line& a, const mbgm::Line& b) { return a.name < b.name; });
    for (mbgm::Line& line : lines) m_mbgm.Add(std::move(line));
    LayoutMbgmList(static_cast<int>(m_mbgm.lines.size()));
    OutputMbgmList();
}

void CSVBeitragsnachweisView::LayoutMbgmList(int lineCount) {
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    m_nExtraRows = 0;
    g.clear(kAll, kAll, kAll, kAll);
    g.setColumnCount(kMbgmColumns);
    const int totalRow = MbgmTotalRow(lineCount);
    const int signatureRow = totalRow + 3;
    g.setRowCount(signatureRow);
    const QColor info = report_view::SystemColor(QPalette::ToolTipBase);
    const QColor infoText = report_view::SystemColor(QPalette::ToolTipText);
    g.setGridLines(false, info);
    g.setHeaderColors(info, infoText);
    g.setColors(0, 0, kAll, kAll, info, infoText);
    g.setTextOverflow(true);

    const int letter = g.GetLetterWidth();
    const int digit = g.GetDigitWidth();
    g.setColumnWidth(0, 2 * letter);
    g.setColumnWidth(1, 22 * letter);
    g.setColumnWidth(2, 11 * digit);
    g.setColumnWidth(3, 10 * letter);
    g.setColumnWidth(4, 12 * letter);
    for (int c = 5; c <= kMbgmColumns; ++c) g.setColumnWidth(c, 12 * digit);

    const int lastLine = kMbgmFirstLineRow + std::max(lineCount, 1) - 1;
    g.setCellType(5, kMbgmFirstLineRow, kMbgmColumns, totalRow, Amount());
    g.setCellType(1, kMbgmHeadRow, kMbgmColumns, kMbgmHeadRow, CellType::staticText(CellType::kAlignCenter));
    g.setLocked(kAll, kAll, kAll, kAll, true);
    using namespace report_view;
    const QColor lines = SystemColor(QPalette::Button);
    g.setBorder(1, kMbgmHeadRow, kMbgmColumns, lastLine, kLeft | kRight | kTop | kBottom, kSolid, lines);
    g.setBorder(1, totalRow, kMbgmColumns, totalRow, kLeft | kRight | kTop | kBottom, kSolid, lines);

    g.setValue(1, 1, m_client.name1);
    g.setValue(8, 1, "Konto-Nr. " + m_client.account);
    g.setValue(1, 2, m_client.name2);
    g.setValue(1, 3, "Beitragsgrundlagen je Dienstnehmer (mBGM)");
    g.setValue(1, 4, PeriodText(m_calc.Monat, m_calc.Jahr));
    g.setValue(1, 5, mbgm::TransferNote());
    const char* const heads[] = {"Name",        "Vers.-Nr.",  "Tarifgruppe", "Ab-/Zuschläge", "BG laufend", "BG Sonderz.",
                                 "DN-Anteil",   "DG-Anteil",  "BV-Grundlage", "BV-Beitrag",   "Summe"};
    for (int c = 1; c <= kMbgmColumns; ++c) g.setValue(c, kMbgmHeadRow, heads[c - 1]);
    g.setValue(1, totalRow, "Summe Dienstgeber");
    const QDate today = platform::ui::today();
    char signature[160];
    std::snprintf(signature, sizeof signature, "%s, den %02d.%02d.%04d", m_client.town.c_str(), today.day(), today.month(),
                  today.year());
    g.setValue(1, signatureRow, signature);
    // On paper the head (client, title, period, note, column heads) starts every page, and the
    // totals go with the last employee line.
    for (int r = 1; r <= signatureRow; ++r) {
        g.setRepeatOnEveryPage(r, r <= kMbgmHeadRow);
        g.setKeepWithPrevious(r, r > lastLine);
    }
    SetBodyFonts();
    g.setUpdatesLocked(false);
}

void CSVBeitragsnachweisView::OutputMbgmList() {
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    const auto amounts = [&g](int row, Money current, Money special, Money dn, Money dg, Money bvBase, Money bv, Money total) {
        const Money values[] = {current, special, dn, dg, bvBase, bv, total};
        for (int i = 0; i < 7; ++i) g.setNumber(5 + i, row, values[i].Amount());
    };
    int r = kMbgmFirstLineRow;
    for (const mbgm::Line& line : m_mbgm.lines) {
        g.setValue(1, r, line.name);
        g.setValue(2, r, line.insuranceNumber);
        g.setValue(3, r, line.tariffGroup);
        std::string adjustments = line.reductions;
        if (!line.surcharges.empty()) adjustments += (adjustments.empty() ? "" : ", ") + line.surcharges;
        g.setValue(4, r, adjustments);
        amounts(r, line.currentBase, line.specialBase, line.employeeShare, line.employerShare, line.bvBase, line.bv, line.Total());
        ++r;
    }
    const mbgm::List& t = m_mbgm;
    amounts(MbgmTotalRow(static_cast<int>(t.lines.size())), t.currentBase, t.specialBase, t.employeeShare, t.employerShare,
            t.bvBase, t.bv, t.Total());
    g.setUpdatesLocked(false);
}

bool CSVBeitragsnachweisView::PrintStatement() {
    if (m_bMbgm) {
        const bool printed = PrintGrid("Beitragsgrundlagen je Dienstnehmer", platform::grid::GridPrintFormat::pagedForm());
        SetBodyFonts();
        return printed;
    }
    // The statement is one sheet, as the paper form: the form has no page breaks, so the whole of
    // it, grown by lines beyond twenty as well, is fitted to one page, as long as it stays readable.
    const bool printed = PrintGrid("Beitragsnachweisung", platform::grid::GridPrintFormat::pagedForm());
    SetBodyFonts();
    return printed;
}

void RegisterSvReports(ReportHost& host, const CTarvCalc& program) {
    RegisterSVSymbolDialog(host, program);
    ReportHost* window = &host;
    const CTarvCalc* calc = &program;
    host.OfferView(ReportTab::Beitragsnachweis, [window, calc](ReportTab) -> QWidget* {
        const MandantRecord& mandant = window->Client();
        const CSVBeitragsnachweisView::Client client{ClientRecordText(mandant.Name1), ClientRecordText(mandant.Name2),
                                                     ClientRecordText(mandant.Name3), ClientRecordText(mandant.Ort),
                                                     ClientRecordText(mandant.User)};
        return new CSVBeitragsnachweisView(*calc, ProgramCalculationRecords(), client,
                                           [window](bool hold) { window->HoldPeriod(hold); }, nullptr,
                                           [window] { window->MonthClosingChanged(); });
    });
}
