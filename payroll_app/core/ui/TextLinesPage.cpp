#include "payroll_app/core/ui/TextLinesPage.h"

#include <QEvent>
#include <QFont>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"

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

TextLinesPage::TextLinesPage(const Layout& layout, CDb& db, QWidget* parent)
    : platform::ui::PropertyPage(layout.caption, parent),
      m_Layout(layout),
      m_pTabs(new QTabBar(this)),
      m_pGrid(new TSpread(this)),
      m_TextRs(db) {
    m_pTabs->setObjectName(QStringLiteral("tabs"));
    m_pGrid->setObjectName(QStringLiteral("grid"));
    for (const QString& tab : layout.tabs) m_pTabs->addTab(tab);
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_pTabs);
    box->addWidget(m_pGrid, 1);
    m_pGrid->installEventFilter(this);
    connect(m_pGrid, &TSpread::cellChanged, this, [this] {
        m_bModified = true;
        SetModified(true);
    });
}

TextLinesPage::~TextLinesPage() = default;

void TextLinesPage::OnInitDialog() {
    const int lines = m_Layout.lines;
    TSpread& grid = *m_pGrid;
    platform::grid::SetupDialogGrid(grid, 2, lines, m_Layout.enter);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(kAll, kAll, kAll, kAll, GridFont());
    grid.setCellType(kNumber, 1, kNumber, lines, CellType::staticText(CellType::kAlignCenter));
    grid.setCellType(kText, 1, kText, lines, CellType::editText(m_Layout.textLength));
    for (int n = 1; n <= lines; ++n) platform::grid::SetInputCell(grid, kText, n, true);
    SetColumnWidths();
}

void TextLinesPage::ConnectTabs() {
    connect(m_pTabs, &QTabBar::currentChanged, this, &TextLinesPage::OnTabChanged, Qt::UniqueConnection);
}

void TextLinesPage::Load() {
    const QSignalBlocker blocker(m_pGrid);
    m_pGrid->clearData(kAll, kAll, kAll, kAll);
    for (int n = 1; n <= m_Layout.lines; ++n) m_pGrid->setValue(kNumber, n, std::to_string(n));
    const std::vector<std::string> stored = ReadLines(m_TextRs, Kind());
    for (int n = 1; n <= static_cast<int>(stored.size()); ++n) m_pGrid->setValue(kText, n, stored[n - 1]);
}

void TextLinesPage::Save() {
    std::vector<std::string> lines;
    for (int n = 1; n <= m_Layout.lines; ++n) lines.push_back(m_pGrid->value(kText, n));
    WriteLines(m_TextRs, Kind(), lines);
}

void TextLinesPage::OnTabChanged(int tab) {
    if (m_bModified) Save();
    m_bModified = false;
    m_nTab = tab;
    Load();
}

void TextLinesPage::OnOK() {
    if (m_bModified) Save();
    m_bModified = false;
}

bool TextLinesPage::OnApply() {
    Save();
    m_bModified = false;
    OnOK();
    return true;
}

void TextLinesPage::SetColumnWidths() {
    const int w = m_pGrid->clientRect().width();
    m_pGrid->setColumnWidth(kNumber, w / 10 + 5);
    m_pGrid->setColumnWidth(kText, w / 10 * 9 + 5);
}

bool TextLinesPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_pGrid) SetColumnWidths();
    return platform::ui::PropertyPage::eventFilter(watched, event);
}
