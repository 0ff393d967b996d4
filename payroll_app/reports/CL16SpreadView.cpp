#include "payroll_app/reports/CL16SpreadView.h"

#include <QApplication>
#include <QDate>
#include <QPalette>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>

#include "payroll_app/core/FundYearSplit.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/reports/L16FormLayouts.h"
#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/GridCell.h"
#include "platform/grid/GridPrintFormat.h"
#include "platform/text/CodePage.h"
#include "platform/ui/Clock.h"
#include "shared/Money.h"
#include "shared/NumericHelpers.h"

using platform::grid::CellType;
using platform::grid::kAll;

namespace {

using namespace l16_form;

// The form year at which each layout starts.
constexpr int kLayoutB = 2002;
constexpr int kLayoutC = 2003;
constexpr int kLayoutD = 2013;
constexpr int kLayoutE = 2017;
constexpr int kSvPage = 2007;      // the social-insurance part gets pages of its own
constexpr int kBvWording = 2009;   // periods in the social-insurance part; "BV" for the fund
constexpr int kShortJobLine = 2017;
constexpr int kTaxOnly = 2019;      // the social-insurance part gave way to the monthly mBGM
// From 2022 the row of the casual workers' exemption (ended 2019) holds the tax-free bonuses that
// have a field of their own.
constexpr int kBonusField = 2022;

bool Applies(int year, int from, int to) { return year >= from && year <= to; }

QColor SystemColor(QPalette::ColorRole role) { return QApplication::palette().color(role); }

// The form's cells are all locked, so the edit types differ only in name here; labels in the last
// column stand right-aligned against the form's edge.
CellType TypeOf(Type type) {
    switch (type) {
    case Type::Edit:
    case Type::Edit2: return CellType::editText(150);
    case Type::Static: return CellType::staticText(CellType::kAlignRight);
    case Type::Number: return CellType::number(2, -99999999.99, 99999999.99, true);
    case Type::Count: return CellType::number(0, 0, 9999999999.0, true);
    case Type::Days: return CellType::number(0, -99999999, 99999999, false);
    }
    return CellType::editText(150);
}

// Where the B-E writers put the value slots; one table per layout.
struct SlotCell {
    int slot, column, row;
    int from = kAnyYear;
};
struct ZeroCell {
    int column, row;
    int from = kAnyYear, to = kEveryYear;
};
struct TaxForm {
    std::span<const SlotCell> cells;
    int taxableColumn, taxableRow;
    bool farmWorkerInTaxable;  // box 240 is left out of the form from 2017
    std::span<const ZeroCell> zeros;
    int integerZeroColumn, integerZeroRow;
};

constexpr SlotCell kSlotsB[] = {
    {0, 8, 12}, {1, 4, 31}, {2, 4, 33}, {3, 8, 33},  {4, 8, 13},  {5, 8, 15},  {6, 4, 17},
    {7, 4, 19}, {8, 4, 21}, {22, 8, 22}, {9, 8, 21}, {10, 4, 25}, {11, 4, 27}, {12, 4, 29},
    {13, 8, 27}, {15, 8, 36}, {16, 8, 39}, {17, 8, 41}, {18, 8, 48},
};
constexpr ZeroCell kZerosB[] = {{8, 37}, {8, 44}, {8, 46}, {8, 47}, {4, 24}, {4, 30}};

constexpr SlotCell kSlotsC[] = {
    {0, 8, 12}, {1, 4, 31}, {2, 4, 33}, {3, 8, 33},  {4, 8, 13},  {5, 8, 15},  {6, 4, 17},
    {7, 4, 19}, {8, 4, 21}, {22, 8, 22}, {9, 8, 21}, {10, 4, 25}, {11, 4, 27}, {12, 4, 29},
    {13, 8, 27}, {23, 4, 30}, {15, 3, 36}, {17, 8, 36}, {18, 3, 38},
};
constexpr ZeroCell kZerosC[] = {{4, 24}, {3, 39, kSvPage}, {8, 39, kSvPage}};

constexpr SlotCell kSlotsD[] = {
    {0, 8, 12},  {1, 4, 34},  {2, 4, 36},  {3, 8, 36},  {4, 8, 13},  {5, 8, 15},  {6, 4, 17},
    {7, 4, 19},  {8, 4, 21},  {22, 8, 22}, {9, 8, 21},  {10, 4, 27}, {31, 3, 29}, {11, 4, 30},
    {12, 4, 32}, {13, 8, 30}, {23, 4, 33}, {15, 3, 39}, {17, 8, 39}, {18, 3, 41}, {32, 8, 44},
};
constexpr ZeroCell kZerosD[] = {{4, 24}, {4, 25}, {4, 26}, {3, 42}, {8, 42}, {3, 44}};

constexpr SlotCell kSlotsE[] = {
    {0, 8, 12},  {1, 4, 35},  {2, 4, 37},  {3, 8, 37},  {4, 8, 13},  {5, 8, 15},  {6, 4, 17},
    {7, 4, 19},  {8, 4, 21},  {9, 8, 21},  {10, 4, 27}, {31, 3, 30}, {11, 4, 31}, {12, 4, 33},
    {13, 8, 31}, {23, 4, 34}, {15, 3, 40}, {17, 8, 40}, {18, 3, 42}, {32, 8, 45},
    {CL16SpreadView::kPraemieSlot, 4, 25, kBonusField},
};
constexpr ZeroCell kZerosE[] = {{4, 23}, {4, 24}, {4, 25, kAnyYear, kBonusField - 1}, {4, 26}, {4, 28}, {3, 43}, {8, 43}, {3, 45}};

constexpr TaxForm kTaxB{kSlotsB, 8, 30, true, kZerosB, 8, 43};
constexpr TaxForm kTaxC{kSlotsC, 8, 30, true, kZerosC, 8, 38};
constexpr TaxForm kTaxD{kSlotsD, 8, 33, true, kZerosD, 8, 41};
constexpr TaxForm kTaxE{kSlotsE, 8, 34, false, kZerosE, 8, 42};

const TaxForm& TaxFormOf(int year) {
    if (year >= kLayoutE) return kTaxE;
    if (year >= kLayoutD) return kTaxD;
    if (year >= kLayoutC) return kTaxC;
    return kTaxB;
}

const char* YesNo(bool yes) { return yes ? "J" : "N"; }

std::string Format(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string ClientText(const char* bytes) { return platform::toUtf8(bytes, platform::CodePage::Windows1252); }

}  // namespace

CL16SpreadView::CL16SpreadView(QWidget* parent) : CFPSpreadView(parent), m_pCalc(&g_Calc) {}

void CL16SpreadView::OnInitialUpdate() {
    CFPSpreadView::OnInitialUpdate();
    LayoutForm(m_pCalc->Jahr);
}

void CL16SpreadView::ResetForm() {
    std::fill(std::begin(m_dWert), std::end(m_dWert), 0.0);
    LayoutForm(m_pCalc->Jahr);
}

bool CL16SpreadView::PrintForm() {
    return PrintGrid("Lohnzettel L16", platform::grid::GridPrintFormat::pagedForm());
}

bool CL16SpreadView::CopyForm() { return grid().CopyAllToClipboard(0); }

int CL16SpreadView::ApplyTable(const Table& table, int rowOffset, int year) {
    CFPSpreadBaseWnd& g = grid();
    for (const TypeBlock& t : table.types) {
        if (!Applies(year, t.from, t.to)) continue;
        g.setCellType(t.firstColumn, t.firstRow + rowOffset, t.lastColumn, t.lastRow + rowOffset,
                      TypeOf(t.type));
    }
    for (const RowHeight& h : table.heights) {
        if (Applies(year, h.from, h.to)) g.setRowHeight(h.row + rowOffset, h.pixels);
    }
    for (const Text& t : table.texts) {
        if (!Applies(year, t.from, t.to)) continue;
        const int row = t.row + rowOffset;
        if (t.text != nullptr) g.setValue(t.column, row, t.text);
        if (t.font == Font::Bold) g.setFont(t.column, row, viewFont(Arial14Bold));
        if (t.font == Font::Title) g.setFont(t.column, row, viewFont(Arial20Bold));
    }
    for (const Zero& z : table.zeros) {
        if (Applies(year, z.from, z.to)) g.setNumber(z.column, z.row + rowOffset, 0);
    }
    const QColor lines = SystemColor(QPalette::ButtonText);
    using namespace platform::grid;
    int lastLineRow = rowOffset;
    for (const Outline& o : table.lines) {
        if (!Applies(year, o.from, o.to)) continue;
        const int c1 = o.firstColumn, c2 = o.lastColumn;
        const int r1 = o.firstRow + rowOffset, r2 = o.lastRow + rowOffset;
        lastLineRow = std::max(lastLineRow, r2);
        switch (o.line) {
        case Line::BoxFromHeader:
            g.setBorder(c1 - 1, r1, c1 - 1, r2, BorderRight, 1, lines);
            [[fallthrough]];
        case Line::Box:
            g.setBorder(c1, r1, c2, r1, BorderTop, 1, lines);
            g.setBorder(c1, r2, c2, r2, BorderBottom, 1, lines);
            g.setBorder(c1, r1, c1, r2, BorderLeft, 1, lines);
            g.setBorder(c2, r1, c2, r2, BorderRight, 1, lines);
            break;
        case Line::Under: g.setBorder(c1, r1, c2, r2, BorderBottom, 1, lines); break;
        case Line::Over: g.setBorder(c1, r1, c2, r2, BorderTop, 1, lines); break;
        }
    }
    return lastLineRow;
}

void CL16SpreadView::Title(int column, int row, const std::string& text) {
    grid().setValue(column, row, text);
    grid().setFont(column, row, viewFont(Arial14Bold));
}

void CL16SpreadView::LayoutForm(int year) {
    CFPSpreadBaseWnd& g = grid();
    const bool wasLocked = g.updatesLocked();
    g.setUpdatesLocked(true);
    // Row heights and page breaks of the last layout go with its rows.
    g.clear(kAll, kAll, kAll, kAll);
    g.setRowCount(0);

    const QColor info = SystemColor(QPalette::ToolTipBase);
    const QColor infoText = SystemColor(QPalette::ToolTipText);
    g.setGridLines(false, info);
    g.setHeaderColors(info, infoText);
    g.setLockColors(info, infoText);
    // A label runs on into the empty cells beside it, as on the paper form.
    g.setTextOverflow(true);

    const Layout& layout = year < kLayoutB   ? l16_form::LayoutA()
                           : year < kLayoutC ? l16_form::LayoutB()
                           : year < kLayoutD ? l16_form::LayoutC()
                           : year < kLayoutE ? l16_form::LayoutD()
                                             : l16_form::LayoutE();
    g.setColumnCount(kColumns);
    g.setRowCount(layout.rows);
    // Widths are measured in the form's own font.
    g.setFont(kAll, kAll, kAll, kAll, viewFont(Arial14));
    const int letter = g.GetLetterWidth();
    const int digit = g.GetDigitWidth();
    for (std::size_t c = 0; c < layout.widths.size(); ++c) {
        const Width& w = layout.widths[c];
        g.setColumnWidth(static_cast<int>(c), w.count * (w.digits ? digit : letter));
    }
    for (const Table& table : layout.tables) ApplyTable(table, 0, year);

    if (year >= kTaxOnly) {
        // The tax part, the pension payers' block, the Familienbonus Plus per child on a page of
        // its own and the signature.
        const int f = CL16SpreadView::kFamilienbonusRow;
        g.setRowCount(f + l16_form::kFamilienbonusRows + 10);
        PensionPayerBlock(47, year);
        g.setPageBreak(f, true);
        const int end = ApplyTable(l16_form::FamilienbonusBlock(), f, year);
        Footer(end + 2, year);
    } else if (year >= kLayoutD) {
        SocialInsurancePart(3, year);
    } else if (year >= kSvPage) {
        SocialInsurancePart(0, year);
    } else if (year >= kLayoutC) {
        ApplyTable(l16_form::OldSvBox(), 0, year);
        ContinuationPages(0, year);
    }

    g.SetInfoColorRange(kAll, kAll, kAll, kAll);
    g.setLocked(kAll, kAll, kAll, kAll, true);
    m_nFormJahr = year;
    g.setUpdatesLocked(wasLocked);
}

int CL16SpreadView::WorkplaceBlock(int r, int year) { return ApplyTable(l16_form::WorkplaceBlock(), r, year); }

int CL16SpreadView::PensionPayerBlock(int r, int year) { return ApplyTable(l16_form::PensionPayerBlock(year), r, year); }

void CL16SpreadView::SocialInsurancePart(int d, int year) {
    CFPSpreadBaseWnd& g = grid();
    if (year >= kLayoutD) {
        PensionPayerBlock(year >= kLayoutE ? 47 : 46, year);
    } else {
        WorkplaceBlock(42, year);
    }
    g.setRowCount(d + 120);
    g.setPageBreak(d + 52, true);
    ApplyTable(l16_form::SocialInsuranceBlock(), d, year);
    ContinuationPages(d, year);
}

void CL16SpreadView::ContinuationPages(int d, int year) {
    CFPSpreadBaseWnd& g = grid();
    const bool oldForm = year < kSvPage;
    if (oldForm) {
        g.setRowCount(120);
        g.setPageBreak(65, true);
    }
    ApplyTable(l16_form::ContinuationPage(), d, year);
    const int blocks = oldForm ? 3 : 2;
    for (int i = 0; i < blocks; ++i) {
        const int b = d + 69 + 15 * i;
        Title(1, b, "Sozialversicherungsrechtliche Daten: '(Fortsetzung " + std::to_string(i + 1) + ")'");
        ApplyTable(l16_form::ContinuationBlock(), b, year);
    }
    if (oldForm) {
        PensionPayerBlock(114, year);
        return;
    }
    const int end = year >= kLayoutD ? WorkplaceBlock(d + 99, year) : PensionPayerBlock(d + 99, year);
    Footer(end + 2, year);
}

void CL16SpreadView::Footer(int f, int year) {
    CFPSpreadBaseWnd& g = grid();
    ApplyTable(l16_form::Footer(), f, year);
    const QDate today = platform::ui::today();
    g.setValue(7, f,
               Format("%02d.%02d.%4d", today.isValid() ? today.day() : -1, today.isValid() ? today.month() : -1,
                      today.isValid() ? today.year() : -1));
    g.setValue(1, f + 2, ClientText(g_CurrentMandant.Name1));
    g.setValue(1, f + 3, ClientText(g_CurrentMandant.Strasse));
    g.setValue(1, f + 4,
               Format("%s %s", ClientText(g_CurrentMandant.Plz).c_str(), ClientText(g_CurrentMandant.Ort).c_str()));
}

void CL16SpreadView::Number(int column, int row, double value) { grid().setNumber(column, row, value); }

void CL16SpreadView::WriteValues2001() {
    CFPSpreadBaseWnd& g = grid();
    const bool wasLocked = g.updatesLocked();
    g.setUpdatesLocked(true);
    const double* s = m_dWert;
    // Schilling forms carry whole amounts; gross pay is rounded down at .50 and below, on the
    // year's groschen (the slot is their sum in a double and may lie a trace below ,51). A
    // negative amount (a year paid back) rounds as its positive counterpart does.
    auto r = [](double x) { return static_cast<long long>(RoundValue(x, 0)); };
    const std::int64_t groschen = Money::FromAmount(s[0]).Cents();
    const std::int64_t size = groschen < 0 ? -groschen : groschen;
    const long long whole = static_cast<long long>(size / 100 + (size % 100 > 50 ? 1 : 0));
    const long long gross = groschen < 0 ? -whole : whole;
    g.setInteger(8, 12, gross);
    Number(4, 42, s[1]);
    Number(4, 45, s[2]);
    Number(8, 45, s[3]);
    g.setInteger(8, 14, r(s[4]));
    g.setInteger(8, 17, r(s[5]));
    g.setInteger(4, 20, r(s[6]));
    g.setInteger(4, 23, r(s[7]));
    g.setInteger(4, 26, r(s[8]));
    g.setInteger(8, 27, r(s[22]));
    g.setInteger(8, 26, r(s[9]));
    g.setInteger(4, 32, r(s[10]));
    g.setInteger(4, 35, r(s[11]));
    g.setInteger(4, 38, r(s[12]));
    g.setInteger(8, 35, r(s[13]));
    g.setInteger(8, 40, gross - r(s[4]) - r(s[5]) - r(s[22]) - r(s[9]) - r(s[13]));
    g.setInteger(8, 48, r(s[15]));
    g.setInteger(8, 51, r(s[16]));
    g.setInteger(8, 53, r(s[17]));
    g.setInteger(8, 60, r(s[18]));
    for (auto [c, row] : {std::pair{8, 49}, {8, 55}, {8, 56}, {8, 58}, {8, 59}, {4, 31}, {4, 40}}) {
        g.setInteger(c, row, 0);
    }
    g.setUpdatesLocked(wasLocked);
}

void CL16SpreadView::WriteTaxValues(int year) {
    CFPSpreadBaseWnd& g = grid();
    const double* s = m_dWert;
    const TaxForm& form = TaxFormOf(year);
    for (const SlotCell& cell : form.cells) {
        if (year >= cell.from) Number(cell.column, cell.row, s[cell.slot]);
    }
    const double farmWorker = form.farmWorkerInTaxable ? s[22] : 0.0;
    Number(form.taxableColumn, form.taxableRow, s[0] - s[4] - s[5] - farmWorker - s[9] - s[13]);
    for (const ZeroCell& z : form.zeros) {
        if (Applies(year, z.from, z.to)) Number(z.column, z.row, 0);
    }
    g.setInteger(form.integerZeroColumn, form.integerZeroRow, 0);
}

void CL16SpreadView::WriteValues2002() {
    CFPSpreadBaseWnd& g = grid();
    const bool wasLocked = g.updatesLocked();
    g.setUpdatesLocked(true);
    WriteTaxValues(kLayoutB);
    g.setUpdatesLocked(wasLocked);
}

void CL16SpreadView::WriteValues2003() {
    CFPSpreadBaseWnd& g = grid();
    const bool wasLocked = g.updatesLocked();
    g.setUpdatesLocked(true);
    const int year = std::clamp(m_nFormJahr, kLayoutC, kLayoutD - 1);
    WriteTaxValues(year);
    if (year >= kSvPage) {
        WriteSVValues(0);
    } else {
        WriteOldSvBox();
    }
    g.setUpdatesLocked(wasLocked);
}

void CL16SpreadView::WriteValues2013() {
    CFPSpreadBaseWnd& g = grid();
    const bool wasLocked = g.updatesLocked();
    g.setUpdatesLocked(true);
    WriteTaxValues(kLayoutD);
    WriteSVValues(3);
    g.setUpdatesLocked(wasLocked);
}

void CL16SpreadView::WriteValues2017() {
    CFPSpreadBaseWnd& g = grid();
    const bool wasLocked = g.updatesLocked();
    g.setUpdatesLocked(true);
    WriteTaxValues(std::max(m_nFormJahr, kLayoutE));
    WriteSVValues(3);
    g.setUpdatesLocked(wasLocked);
}

void CL16SpreadView::WriteValues2019() {
    CFPSpreadBaseWnd& g = grid();
    const bool wasLocked = g.updatesLocked();
    g.setUpdatesLocked(true);
    WriteTaxValues(std::max(m_nFormJahr, kLayoutE));
    g.setUpdatesLocked(wasLocked);
}

std::string CL16SpreadView::StaffProvisionPeriod(int firstMonth, int lastMonth) const {
    if (g_AdrRs.MVKasse == 0) return " ";
    return Format("%02d bis %02d", firstMonth, lastMonth);
}

void CL16SpreadView::WriteOldSvBox() {
    CFPSpreadBaseWnd& g = grid();
    const double* s = m_dWert;
    const CTarvCalc& calc = *m_pCalc;
    const std::string carrier = ClientText(g_CurrentMandant.KKLeitzahl);
    const std::string account = ClientText(g_CurrentMandant.Name3);
    Number(2, 47, s[19]);
    Number(2, 48, s[16]);
    g.setValue(2, 42, carrier);
    g.setValue(5, 44, std::string("SZ-Anspruch  ") + YesNo(s[16] > 0));
    g.setValue(7, 43, "SZ ohne allgemeine");
    g.setValue(7, 44, std::string("Beitragsgrundlage  ") + YesNo(s[19] == 0 && s[16] > 0));
    Number(2, 51, s[20]);
    Number(2, 52, s[21]);
    const int first = calc.MVAbJahr == m_nJahr ? calc.MVAbMonat : m_nVonMonat;
    g.setValue(7, 51, StaffProvisionPeriod(first, m_nBisMonat));
    for (int row : {71, 86, 101}) {
        g.setValue(7, row, account);
        g.setValue(2, row, carrier);
        g.setValue(5, row + 2, "SZ-Anspruch");
        g.setValue(7, row + 1, "SZ ohne allgemeine");
        g.setValue(7, row + 2, "Beitragsgrundlage");
    }
    for (auto [c, row] : {std::pair{2, 76}, {2, 91}, {2, 106}, {2, 77}, {2, 92}, {2, 107}, {2, 80}, {2, 95},
                          {2, 110}, {2, 81}, {2, 96}, {2, 111}, {2, 117}, {2, 120}, {6, 117}, {6, 120}}) {
        Number(c, row, 0);
    }
}

bool CL16SpreadView::IsMarginalSymbolText(const std::string& symbolText, int paramZeitraum, int month) {
    const QString text = QString::fromStdString(symbolText).trimmed();
    QString word = text.section(' ', 0, 0).trimmed();
    // From June 2003 the marginal symbol N62 is written N72.
    if (word == QLatin1String("N62") && paramZeitraum > 200300 && month > 5) word = QStringLiteral("N72");
    for (const char* marginal : {"N62", "N72", "N74", "N24", "N14", "N24u", "N14u"}) {
        if (word.compare(QLatin1String(marginal), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool CL16SpreadView::IsMarginallyEmployed() const {
    std::string text;
    GetSVSymbolText(text, g_AdrRs.Svsymbol, *m_pCalc);
    return IsMarginalSymbolText(text, m_pCalc->ParamZeitraum, m_pCalc->Monat);
}

void CL16SpreadView::WriteSVValues(int d) {
    CFPSpreadBaseWnd& g = grid();
    const bool wasLocked = g.updatesLocked();
    g.setUpdatesLocked(true);
    const double* s = m_dWert;
    const CTarvCalc& calc = *m_pCalc;
    const int year = m_nFormJahr;
    const bool secondPeriod = s[28] > 0;

    g.setValue(5, d + 58, std::string("SZ-Anspruch  ") + YesNo(s[16] > 0));
    g.setValue(7, d + 58, std::string("Beitragsgrundlage  ") + YesNo(s[19] == 0 && s[16] > 0));
    g.setValue(7, d + 59, std::string("geringfügig beschäftigt  ") + YesNo(IsMarginallyEmployed()));

    const std::string carrier = ClientText(g_CurrentMandant.KKLeitzahl);
    const std::string account = ClientText(g_CurrentMandant.Name3);
    for (int row : {d + 56, d + 71, d + 86}) {
        g.setValue(7, row, account);
        g.setValue(2, row, carrier);
    }

    Number(2, d + 61, (Money::FromAmount(s[19]) - Money::FromAmount(s[25]) - Money::FromAmount(s[28])).Amount());
    Number(2, d + 76, s[28]);
    Number(2, d + 91, 0);
    Number(2, d + 62, s[16]);
    Number(2, d + 77, 0);
    Number(2, d + 92, 0);

    if (year >= kBvWording) {
        g.setValue(2, d + 58, Format("%02.0f bis %02.0f", s[26], secondPeriod ? 12.0 : s[27]));
        if (secondPeriod) g.setValue(2, d + 73, Format("%02d bis %02.0f", 1, s[27]));
    }

    g.setValue(5, d + 59, "freier Dienstnehmer   N");
    // Continuation blocks show the labels; a second period takes the main block's answers.
    struct Copied {
        int column, mainRow;
        const char* label;
    };
    for (const Copied& c : {Copied{5, 58, "SZ-Anspruch"}, Copied{7, 57, "SZ ohne allgemeine"},
                            Copied{7, 58, "Beitragsgrundlage"}, Copied{5, 59, "freier Dienstnehmer"},
                            Copied{7, 59, "geringfügig beschäftigt"}}) {
        if (c.mainRow == 57) g.setValue(c.column, d + 57, c.label);
        const std::string text = secondPeriod ? g.value(c.column, d + c.mainRow) : c.label;
        g.setValue(c.column, d + c.mainRow + 15, text);
        g.setValue(c.column, d + c.mainRow + 30, text);
    }

    Number(7, d + 61, s[25]);
    Number(7, d + 62, s[24]);
    for (int row : {76, 77, 91, 92}) Number(7, d + row, 0);

    // The next year's part of the fund stands in the continuation block, base and contribution
    // alike, so that the blocks add up to the year.
    const FundYearSplit fund = SplitFundYear(Money::FromAmount(s[20]), Money::FromAmount(s[21]),
                                             Money::FromAmount(s[29]), calc.MVProzent);
    Number(2, d + 65, fund.thisBase.Amount());
    Number(2, d + 80, fund.nextBase.Amount());
    Number(2, d + 95, 0);
    Number(2, d + 66, fund.thisContribution.Amount());
    Number(2, d + 81, fund.nextContribution.Amount());
    Number(2, d + 96, 0);

    const int first = calc.MVAbJahr == m_nJahr ? calc.MVAbMonat : m_nVonMonat;
    const int last = secondPeriod ? 12 : std::max(m_nBisMonat, static_cast<int>(s[27]));
    g.setValue(7, d + 65, StaffProvisionPeriod(first, last));
    if (g_AdrRs.MVKasse != 0 && secondPeriod) g.setValue(7, d + 80, Format("%02d bis %02.0f", 1, s[27]));

    g.setValue(5, d + 54, g_AdrRs.Suchname);
    g.setValue(8, d + 54, g_AdrRs.Svnummer);

    if (year >= kShortJobLine) g.setValue(5, d + 66, "Beschäftigung kürzer als ein Monat vereinbart   N");
    g.setUpdatesLocked(wasLocked);
}
