#include "payroll_app/core/ui/TextLinesPage.h"

#include <QEvent>
#include <QFont>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "shared/db/LoadedRow.h"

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
    m_Loaded = ReadLines(m_TextRs, Kind());
    m_nLoadedKind = Kind();
    for (int n = 1; n <= static_cast<int>(m_Loaded.size()); ++n) m_pGrid->setValue(kText, n, m_Loaded[n - 1]);
}

bool TextLinesPage::Save() {
    std::vector<std::string> lines;
    for (int n = 1; n <= m_Layout.lines; ++n) lines.push_back(m_pGrid->value(kText, n));
    const int kind = Kind();
    // The tab of the lines, not the one a tab change just chose.
    const std::string what =
        "Die Textliste „" + m_Layout.caption.toStdString() + ": " +
        (m_nTab >= 0 && m_nTab < static_cast<int>(m_Layout.tabs.size()) ? m_Layout.tabs[m_nTab].toStdString()
                                                                          : std::string()) +
        "“";
    // The kind's lines are one list on file: compared and written whole.
    const LoadedState state{
        [this, kind] {
            if (m_nLoadedKind != kind) return LoadedRow::OnFile::Unchanged;
            return ReadLines(m_TextRs, kind) == m_Loaded ? LoadedRow::OnFile::Unchanged : LoadedRow::OnFile::Changed;
        },
        [this, kind] {
            m_Loaded = ReadLines(m_TextRs, kind);
            m_nLoadedKind = kind;
            return true;
        },
        [this] { m_nLoadedKind = -1; },
        {},
    };
    const RowWritten written = WriteLoaded(m_TextRs.database(), state, what, RowAction::Store,
                                           [&] { return WriteLines(m_TextRs, kind, lines); });
    if (written == RowWritten::Reload) Load();
    return written == RowWritten::Written;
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
    const bool saved = Save();
    m_bModified = false;
    // Another user's lines the clerk chose to keep are shown on the open page.
    return saved;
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
