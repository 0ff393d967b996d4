#include "payroll_app/shell/CTextPage.h"

#include <QEvent>
#include <QFont>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/shell/PayLineTexts.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TSpread.h"

namespace {

using platform::grid::CellType;
using platform::grid::kAll;
namespace texts = pay_line_texts;

constexpr int kNumber = 1;
constexpr int kText = 2;

QFont GridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

CTextPage::CTextPage(QWidget* parent)
    : platform::ui::PropertyPage(QStringLiteral("Bezugtexte"), parent),
      m_pTabs(new QTabBar(this)),
      m_pGrid(new TSpread(this)),
      m_TextRs(g_Db) {
    setObjectName(QStringLiteral("CTextPage"));
    m_pTabs->setObjectName(QStringLiteral("tabs"));
    m_pGrid->setObjectName(QStringLiteral("grid"));
    for (const char* label : {"LSt SV pfl.", "LSt § 68 SV pfl.", "Sachbez.", "LSt pfl. SV frei", "Abzüge"})
        m_pTabs->addTab(QString::fromUtf8(label));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pGrid, 1);
    m_pGrid->installEventFilter(this);
    connect(m_pGrid, &TSpread::cellChanged, this, [this] {
        m_bModified = true;
        SetModified(true);
    });
}

CTextPage::~CTextPage() = default;

void CTextPage::OnInitDialog() {
    TSpread& grid = *m_pGrid;
    platform::grid::SetupDialogGrid(grid, 2, texts::kLines, TSpread::EnterAction::Next);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(kAll, kAll, kAll, kAll, GridFont());
    grid.setCellType(kNumber, 1, kNumber, texts::kLines, CellType::staticText(CellType::kAlignCenter));
    grid.setCellType(kText, 1, kText, texts::kLines, CellType::editText(texts::kTextLength));
    for (int n = 1; n <= texts::kLines; ++n) platform::grid::SetInputCell(grid, kText, n, true);
    SetColumnWidths();
}

bool CTextPage::OnSetActive() {
    {
        const QSignalBlocker blocker(m_pTabs);
        m_pTabs->setCurrentIndex(m_nTab);
    }
    connect(m_pTabs, &QTabBar::currentChanged, this, &CTextPage::OnTabChanged, Qt::UniqueConnection);
    Load();
    return true;
}

void CTextPage::Load() {
    const QSignalBlocker blocker(m_pGrid);
    m_pGrid->clearData(kAll, kAll, kAll, kAll);
    for (int n = 1; n <= texts::kLines; ++n) m_pGrid->setValue(kNumber, n, std::to_string(n));
    const std::vector<std::string> stored = texts::Load(m_TextRs, Kind());
    for (int n = 1; n <= static_cast<int>(stored.size()); ++n) m_pGrid->setValue(kText, n, stored[n - 1]);
    if (Kind() == texts::kBenefitsKind) {
        m_pGrid->setValue(kText, 9, texts::kCarText);
        m_pGrid->setValue(kText, 10, texts::kApartmentText);
    }
}

void CTextPage::Save() {
    std::vector<std::string> lines;
    for (int n = 1; n <= texts::kLines; ++n) lines.push_back(m_pGrid->value(kText, n));
    texts::Save(m_TextRs, Kind(), lines);
}

void CTextPage::OnTabChanged(int tab) {
    if (m_bModified) Save();
    m_bModified = false;
    m_nTab = tab;
    Load();
}

void CTextPage::OnOK() {
    if (m_bModified) Save();
    m_bModified = false;
}

bool CTextPage::OnApply() {
    Save();
    m_bModified = false;
    OnOK();
    return true;
}

void CTextPage::SetColumnWidths() {
    const int w = m_pGrid->clientRect().width();
    m_pGrid->setColumnWidth(kNumber, w / 10 + 5);
    m_pGrid->setColumnWidth(kText, w / 10 * 9 + 5);
}

bool CTextPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_pGrid) SetColumnWidths();
    return platform::ui::PropertyPage::eventFilter(watched, event);
}
