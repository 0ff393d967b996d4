#include "payroll_app/shell/CDiversDlg.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/shell/CExtrasSheet.h"
#include "payroll_app/shell/PayLineTexts.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Help.h"

namespace {

using platform::grid::CellType;
using platform::grid::kAll;
namespace texts = pay_line_texts;

constexpr int kText = 1;
constexpr int kAmount = 2;
constexpr int kFirstLineRow = 2;
constexpr int kRows = 12;
constexpr int kLines = 10;
// Benefits in kind: the table keeps twelve rows, the car and the apartment in lines 9 and 10.
constexpr int kBenefitsGroup = 3;
constexpr int kBenefitsRows = 12;
constexpr int kCarLine = 8;
constexpr int kApartmentLine = 9;

const char* GroupName(int group) {
    switch (group) {
    case 2: return "LSt § 68 SV-pflichtig";
    case 3: return "Sachbezug";
    case 4: return "LSt-pflichtig und SV-frei";
    case 5: return "Sonstige Abzüge";
    default: return "LSt- und SV-pflichtig";
    }
}

QFont GridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

double Amount(int group, int line) {
    return group == CDiversDlg::kOtherDeductions ? g_Calc.GetSonstAbzug(line) : g_Calc.GetLohnart(group, line);
}

void SetGroupTotal(int group, double total) {
    switch (group) {
    case 1: g_Calc.SetLStSVpflichtigGesamt(total); break;
    case 2: g_Calc.SetLSt68SVpflichtigGesamt(total); break;
    case 3: g_Calc.SetSachbezugGesamt(total); break;
    case 4: g_Calc.SetLStpflichtigSVfreiGesamt(total); break;
    default: break;
    }
}

// Tops the benefits' texts up to twelve rows, naming lines 9 and 10 when they are added.
void SeedBenefitTexts(CTextRs& rs) {
    const int stored = static_cast<int>(texts::Load(rs, kBenefitsGroup, kBenefitsRows).size());
    if (stored > kLines) return;
    for (int line = stored; line < kBenefitsRows; ++line) {
        rs.Art = kBenefitsGroup;
        rs.Text = line == kCarLine ? texts::kCarText : line == kApartmentLine ? texts::kApartmentText : "";
        rs.AddRecord(true);
    }
}

}  // namespace

CDiversDlg::CDiversDlg(int kind, QWidget* parent)
    : QDialog(parent), m_nKind(kind), m_nGroup(GroupOfKind(kind)), m_pGrid(new TSpread(this)), m_TextRs(g_Db) {
    setObjectName(QStringLiteral("CDiversDlg"));
    setWindowTitle(QStringLiteral("Tarvenza - ") + QString::fromUtf8(GroupName(m_nGroup)));
    m_pGrid->setObjectName(QStringLiteral("grid"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDiversDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid, 1);
    layout->addWidget(buttons);
    resize(420, 360);

    TSpread& grid = *m_pGrid;
    platform::grid::SetupDialogGrid(grid, 2, kRows, TSpread::EnterAction::Next);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(kAll, kAll, kAll, kAll, GridFont());
    grid.setCellType(kText, 1, kAmount, 1, CellType::staticText(CellType::kAlignCenter));
    grid.setCellType(kText, 2, kText, kRows, CellType::staticText(CellType::kAlignLeft));
    grid.setCellType(kAmount, 2, kAmount, kRows,
                     CellType::floatNumber(CellType::kFloatSeparators, 9, 2, 0, 9999999.99));
    grid.setValue(kText, 1, "Bezugsart");
    grid.setValue(kAmount, 1, "Betrag");
    m_pGrid->installEventFilter(this);
    m_pGrid->setContextMenuPolicy(Qt::DefaultContextMenu);
    Fill();
}

CDiversDlg::~CDiversDlg() = default;

bool CDiversDlg::RunFor(QWidget* parent, int kind) {
    CDiversDlg dialog(kind, parent);
    return dialog.exec() == QDialog::Accepted;
}

int CDiversDlg::GroupOfKind(int kind) {
    switch (kind) {
    case 4: return 2;
    case 6: return 3;
    case 8: return 4;
    case 17: return kOtherDeductions;
    default: return 1;
    }
}

int CDiversDlg::HelpTopicOfKind(int kind) {
    switch (kind) {
    case 3: return 380;
    case 4: return 350;
    case 6: return 490;
    case 8: return 370;
    case 17: return 550;
    default: return 10;
    }
}

int CDiversDlg::TextTabOfKind(int kind) {
    switch (kind) {
    case 4: return 1;
    case 6: return 2;
    case 8: return 3;
    case 17: return 4;
    default: return 0;
    }
}

void CDiversDlg::Fill() {
    TSpread& grid = *m_pGrid;
    if (m_nGroup == kBenefitsGroup) SeedBenefitTexts(m_TextRs);
    const std::vector<std::string> lines = texts::Load(m_TextRs, m_nGroup, kLines);
    grid.clearData(kText, kFirstLineRow, kAmount, kRows);
    for (int line = 0; line < static_cast<int>(lines.size()); ++line) {
        grid.setValue(kText, kFirstLineRow + line, lines[line]);
        grid.setNumber(kAmount, kFirstLineRow + line, Amount(m_nGroup, line));
    }
    for (int row = kFirstLineRow; row <= kRows; ++row)
        platform::grid::SetInputCell(grid, kAmount, row, !grid.value(kText, row).empty());
    // Car and apartment come from the benefit dialogs, not from typing.
    if (m_nGroup == kBenefitsGroup) {
        platform::grid::SetInputCell(grid, kAmount, kFirstLineRow + kCarLine, false);
        platform::grid::SetInputCell(grid, kAmount, kFirstLineRow + kApartmentLine, false);
    }
}

void CDiversDlg::OnOK() {
    double total = 0.0;
    for (int line = 0; line < kLines; ++line) {
        const double amount = m_pGrid->number(kAmount, kFirstLineRow + line).value_or(0.0);
        if (m_nGroup == kOtherDeductions) {
            g_Calc.SetSonstAbzug(line, amount);
        } else {
            g_Calc.SetLohnart(m_nGroup, line, amount);
        }
        total += Amount(m_nGroup, line);
    }
    // The line setters leave a total alone once its lines are all cleared.
    SetGroupTotal(m_nGroup, total);
    accept();
}

QMenu* CDiversDlg::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const char* text : {"Löschen", "Kopieren", "Einfügen", "Alles Löschen"})
        menu->addAction(QString::fromUtf8(text))->setEnabled(false);
    menu->addSeparator();
    QAction* texts = menu->addAction(QStringLiteral("Bezugstexte..."));
    connect(texts, &QAction::triggered, this, &CDiversDlg::OnBezugstexte);
    return menu;
}

void CDiversDlg::OnBezugstexte() {
    {
        CExtrasSheet sheet(this);
        sheet.SetFirstPage(CExtrasSheet::kTextPage);
        sheet.SetTextTab(TextTabOfKind(m_nKind));
        sheet.exec();
    }
    Fill();
}

void CDiversDlg::SetColumnWidths() {
    const int w = m_pGrid->clientRect().width();
    m_pGrid->setColumnWidth(kText, 2 * (w / 3));
    m_pGrid->setColumnWidth(kAmount, w / 3 + 1);
}

void CDiversDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    SetColumnWidths();
    m_pGrid->setActiveCell(kAmount, kFirstLineRow);
}

bool CDiversDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pGrid && event->type() == QEvent::ContextMenu) {
        QMenu* menu = BuildContextMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDiversDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(HelpTopicOfKind(m_nKind));
        return;
    }
    QDialog::keyPressEvent(event);
}
