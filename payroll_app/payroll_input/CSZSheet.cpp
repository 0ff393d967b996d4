/*
 * Builds a tabbed dialog whose pages depend on the period set in g_Calc, so page pointers can be
 * null and are tested before use. The constructor creates the pages in tab order, then connects
 * those that exchange base amounts and adds the clear button. RunFor is the modal entry, which
 * also switches the help context. Clearing follows two lists of the layout, one for activating
 * tabs and one for the order in which pages are emptied.
 */
#include "payroll_app/payroll_input/CSZSheet.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CSZAbfPage.h"
#include "payroll_app/payroll_input/CSZBelastProcPage.h"
#include "payroll_app/payroll_input/CSZBuakPage.h"
#include "payroll_app/payroll_input/CSZErsatzPage.h"
#include "payroll_app/payroll_input/CSZKuentPage.h"
#include "payroll_app/payroll_input/CSZPensionabfPage.h"
#include "payroll_app/payroll_input/CSZUZWRPage.h"
#include "payroll_app/payroll_input/CSZVergleichPage.h"
#include "platform/ui/Help.h"

CSZSheet::CSZSheet(QWidget* parent, ServicePeriodsRunner runServicePeriods)
    : platform::ui::PropertySheet(QStringLiteral("Tarvenza - Sonderzahlungen"), parent),
      m_layout(SZSheetPages(g_Calc.ParamZeitraum)) {
    setObjectName(QStringLiteral("CSZSheet"));
    SetActivateAllPagesAtStart(true);
    for (const SZTab& tab : m_layout.tabs) {
        // The length is passed along, so the caption needs no terminating null; its bytes are read
        // as UTF-8.
        const QString caption = QString::fromUtf8(tab.caption.data(), static_cast<qsizetype>(tab.caption.size()));
        SZSheetPage* page = nullptr;
        // Each case sets the typed member and the common pointer. A new page kind needs its own
        // case, or page would still be null at AddPage.
        switch (tab.page) {
        case SZPage::UZWR: page = m_pUZWRPage = new CSZUZWRPage(caption); break;
        case SZPage::Kuent: page = m_pKuentPage = new CSZKuentPage(caption); break;
        case SZPage::Vergleich: page = m_pVergleichPage = new CSZVergleichPage(caption); break;
        case SZPage::BelastProc: page = m_pBelastProcPage = new CSZBelastProcPage(caption); break;
        case SZPage::Ersatz: page = m_pErsatzPage = new CSZErsatzPage(caption); break;
        case SZPage::Abf: page = m_pAbfPage = new CSZAbfPage(caption); break;
        case SZPage::Pensionabf: page = m_pPensionabfPage = new CSZPensionabfPage(caption); break;
        case SZPage::Buak: page = m_pBuakPage = new CSZBuakPage(caption); break;
        }
        AddPage(page);
        // Keeps m_tabPages index for index with m_layout.tabs, which PageOf relies on.
        m_tabPages.push_back(page);
    }
    // Filled after the loop, when both pages exist whatever their tab order. The pages get the
    // address of m_links, so it has to be a member that lives as long as they do.
    m_links.abf = m_pAbfPage;
    m_links.ersatz = m_pErsatzPage;
    if (m_pPensionabfPage != nullptr) {
        m_links.pensionQuarter = [page = m_pPensionabfPage](double quarterBase) { page->ReceiveQuarter(quarterBase); };
    }
    if (m_pAbfPage != nullptr) m_pAbfPage->SetLinks(&m_links);
    if (m_pErsatzPage != nullptr) m_pErsatzPage->SetLinks(&m_links);
    if (m_pAbfPage != nullptr && runServicePeriods) {
        // The sheet passes itself to the runner as the parent widget. Without a runner the page is
        // given no callback.
        m_pAbfPage->SetDienstzeitenRunner(
            [this, run = std::move(runServicePeriods)]() -> std::optional<SZDienstzeiten> { return run(this); });
    }
    m_pLoeschen = new QPushButton(QStringLiteral("Löschen"), this);
    m_pLoeschen->setObjectName(QStringLiteral("button1037"));
    // The button takes the focus on a click too, which ends an open edit in a page before
    // OnLoeschen runs.
    m_pLoeschen->setFocusPolicy(Qt::StrongFocus);
    // Qt makes push buttons in a dialog auto-default, so Return could otherwise trigger the clear.
    m_pLoeschen->setAutoDefault(false);
    connect(m_pLoeschen, &QPushButton::clicked, this, &CSZSheet::OnLoeschen);
}

CSZSheet::~CSZSheet() = default;

void CSZSheet::SetEmployee(const EmployeeMasterData* employee) {
    if (m_pUZWRPage != nullptr) m_pUZWRPage->SetEmployee(employee);
}

int CSZSheet::RunFor(QWidget* parent, const EmployeeMasterData* employee,
                     ServicePeriodsRunner runServicePeriods) {
    // Saved and put back after exec, so the caller finds its own help context again.
    const int previousHelp = g_nHelpContext;
    g_nHelpContext = kInputPageHelpTopic;
    CSZSheet sheet(parent, std::move(runServicePeriods));
    sheet.SetEmployee(employee);
    const int result = sheet.exec();
    g_nHelpContext = previousHelp;
    return result;
}

// Returns null for a kind that the current period has no tab for.
SZSheetPage* CSZSheet::PageOf(SZPage kind) const {
    for (std::size_t i = 0; i < m_layout.tabs.size(); ++i) {
        if (m_layout.tabs[i].page == kind) return m_tabPages[i];
    }
    return nullptr;
}

void CSZSheet::OnLoeschen() {
    const int active = GetActiveIndex();
    // Hides the tab changes below from the user, who ends up on the tab that was active before.
    setUpdatesEnabled(false);
    // Every page is activated first, so that each one's window holds its values before clearing.
    for (int index : m_layout.clearActivation) {
        // Positions beyond the last tab are skipped: with five tabs, 0 to 4 are activated and 5 is
        // passed over.
        if (index < static_cast<int>(m_tabPages.size())) SetActivePage(m_tabPages[index]);
    }
    for (SZPage kind : m_layout.clearOrder) {
        if (SZSheetPage* page = PageOf(kind)) page->OnClear();
    }
    setUpdatesEnabled(true);
    SetActivePage(active);
}

// The button sits where OK sits, moved to the left edge of the tabs.
void CSZSheet::PlaceLoeschenButton() {
    const QPushButton* ok = GetButton(QDialogButtonBox::Ok);
    if (ok == nullptr) return;
    // OK's own position is relative to its parent, so it is mapped to the sheet. An OK button at
    // 300, 400 with the tabs starting at 10 puts this one at 10, 400 in the same size.
    QRect rect(ok->mapTo(this, QPoint(0, 0)), ok->size());
    rect.moveLeft(GetTabControl()->geometry().left());
    m_pLoeschen->setGeometry(rect);
    m_pLoeschen->setFont(font());
    m_pLoeschen->raise();
}

void CSZSheet::resizeEvent(QResizeEvent* event) {
    // The base class goes first, because the position is taken from the OK button and the tabs.
    platform::ui::PropertySheet::resizeEvent(event);
    PlaceLoeschenButton();
}

void CSZSheet::showEvent(QShowEvent* event) {
    platform::ui::PropertySheet::showEvent(event);
    PlaceLoeschenButton();
}

bool CSZSheet::event(QEvent* event) {
    // Accepting the override makes Qt deliver F1 as a normal key press instead of a shortcut, so
    // it reaches keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return platform::ui::PropertySheet::event(event);
}

void CSZSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    platform::ui::PropertySheet::keyPressEvent(event);
}
