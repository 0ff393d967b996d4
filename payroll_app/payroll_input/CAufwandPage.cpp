#include "payroll_app/payroll_input/CAufwandPage.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QTabBar>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/AufwandTexts.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TSpread.h"

namespace {

using platform::grid::CellType;
using platform::grid::kAll;

constexpr int kNumber = 1;
constexpr int kText = 2;

QFont GridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

CAufwandPage::CAufwandPage(QWidget* parent)
    : platform::ui::PropertyPage(QString::fromUtf8("Aufwandsentschädigung"), parent),
      m_pTabs(new QTabBar(this)),
      m_pGrid(new TSpread(this)),
      m_TextRs(g_Db) {
    setObjectName(QStringLiteral("CAufwandPage"));
    m_pTabs->setObjectName(QStringLiteral("tabs"));
    m_pGrid->setObjectName(QStringLiteral("grid"));
    m_pTabs->addTab(QStringLiteral("LSt/SV frei"));
    m_pTabs->addTab(QStringLiteral("LSt/SV pflichtig"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pGrid, 1);
    m_pGrid->installEventFilter(this);
    connect(m_pTabs, &QTabBar::currentChanged, this, &CAufwandPage::OnTabChanged);
    connect(m_pGrid, &TSpread::cellChanged, this, [this] {
        m_bModified = true;
        SetModified(true);
    });
}

CAufwandPage::~CAufwandPage() = default;

int CAufwandPage::Kind() const { return aufwand_texts::kFreeKind + m_nTab; }

void CAufwandPage::OnInitDialog() {
    const int lines = aufwand_texts::kLines;
    TSpread& grid = *m_pGrid;
    platform::grid::SetupDialogGrid(grid, 2, lines, TSpread::EnterAction::NextRow);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(kAll, kAll, kAll, kAll, GridFont());
    grid.setCellType(kNumber, 1, kNumber, lines, CellType::staticText(CellType::kAlignCenter));
    grid.setCellType(kText, 1, kText, lines, CellType::editText(aufwand_texts::kTextLength));
    for (int n = 1; n <= lines; ++n) platform::grid::SetInputCell(grid, kText, n, true);
    SetColumnWidths();
    Load();
}

void CAufwandPage::Load() {
    m_pGrid->clearData(kAll, kAll, kAll, kAll);
    for (int n = 1; n <= aufwand_texts::kLines; ++n) m_pGrid->setValue(kNumber, n, std::to_string(n));
    const std::vector<std::string> texts = aufwand_texts::Load(m_TextRs, Kind());
    for (int n = 1; n <= static_cast<int>(texts.size()); ++n) m_pGrid->setValue(kText, n, texts[n - 1]);
}

void CAufwandPage::Save() {
    std::vector<std::string> lines;
    for (int n = 1; n <= aufwand_texts::kLines; ++n) lines.push_back(m_pGrid->value(kText, n));
    aufwand_texts::Save(m_TextRs, Kind(), lines);
}

void CAufwandPage::OnTabChanged(int tab) {
    if (m_bModified) Save();
    m_bModified = false;
    m_nTab = tab;
    Load();
}

void CAufwandPage::OnOK() {
    if (m_bModified) Save();
    m_bModified = false;
}

bool CAufwandPage::OnApply() {
    Save();
    m_bModified = false;
    OnOK();
    return true;
}

void CAufwandPage::SetColumnWidths() {
    const int w = m_pGrid->clientRect().width();
    m_pGrid->setColumnWidth(kNumber, w / 10 + 5);
    m_pGrid->setColumnWidth(kText, w / 10 * 9 + 5);
}

bool CAufwandPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_pGrid) SetColumnWidths();
    return platform::ui::PropertyPage::eventFilter(watched, event);
}
