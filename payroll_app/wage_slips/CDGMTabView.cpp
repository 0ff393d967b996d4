/*
 * Builds the wage-slip module's two tab views and passes employer and employee data on to the
 * views inside them. Each Create makes its views, prepares the grids and adds everything as tabs;
 * the order of adding has to match the Tab enums, because SetActiveTab and the signal filter work
 * by position. The Show and Clear calls use the view pointers directly, so they need a Create that
 * has succeeded. Tabs of both views go through AddModuleTab, which draws an icon where the base
 * view supplied none.
 */
#include "payroll_app/wage_slips/CDGMTabView.h"

#include <QPainter>
#include <QPixmap>
#include <QTabBar>

#include "payroll_app/wage_slips/CDGMCheckView.h"
#include "payroll_app/wage_slips/CDGMExcelImportView.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/CDGMPlusMinusView.h"

namespace {

// The images of bitmap 746 that the module's tabs use and the main tab view's list lacks: a
// small coloured sheet each, told apart by colour.
QIcon ModuleTabImage(int image) {
    QColor colour;
    switch (image) {
    case 2: colour = QColor(0x30, 0x60, 0xB0); break;
    case 10: colour = QColor(0xB0, 0x30, 0x30); break;
    case 12: colour = QColor(0x30, 0x90, 0x30); break;
    case 13: colour = QColor(0xC0, 0x90, 0x20); break;
    case 14: colour = QColor(0x20, 0x80, 0x80); break;
    default: return {};
    }
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(Qt::white);
    painter.drawRect(2, 1, 11, 13);
    painter.fillRect(4, 3, 8, 3, colour);
    painter.fillRect(4, 8, 8, 2, colour);
    painter.fillRect(4, 11, 5, 2, colour);
    return QIcon(pixmap);
}

}  // namespace

int CDGMTabView::AddModuleTab(C3DTabView& tabs, QWidget* view, const QString& title, int image) {
    const int at = tabs.InsertTab(-1, view, title, image);
    // An image the base view already set is kept. A number ModuleTabImage does not know gives a
    // null icon, so the tab then shows its title alone.
    if (tabs.tabIcon(at).isNull()) tabs.setTabIcon(at, ModuleTabImage(image));
    return at;
}

CDGMTabView::CDGMTabView(QWidget* parent) : C3DTabView(parent) {
    setObjectName(QStringLiteral("CDGMTabView"));
    setDocumentMode(false);
}

bool CDGMTabView::Create(WageSlipHost* host, const std::filesystem::path& programFolder, int year,
                         const DGMSlipFormClass& slipForm) {
    m_pImportView = new CDGMImportView(host, this);
    m_pImportView->OnInitialUpdate();
    AddModuleTab(*this, m_pImportView, QStringLiteral("Dienstgebermeldung (Lohnzettel)"), 13);
    m_pPlusMinusView = new CDGMPlusMinusView(programFolder, year, this);
    m_pPlusMinusView->OnInitialUpdate();
    AddModuleTab(*this, m_pPlusMinusView, QStringLiteral("Nachversteuerung"), 12);
    m_pSlipView = slipForm ? slipForm(this) : nullptr;
    // An empty factory and one that returns null both end here, before the tab signal is
    // connected.
    if (m_pSlipView == nullptr) return false;
    if (DGMSlipForm* form = SlipForm()) form->SetHost(host);
    AddModuleTab(*this, m_pSlipView, QStringLiteral("Lohnzettel"), 2);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == AdditionsTab) emit additionsTabActivated();
    });
    ForceRelayout();
    SetActiveTab(ImportTab);
    return true;
}

CDGMImportView* CDGMTabView::ImportView() const { return m_pImportView; }
CDGMPlusMinusView* CDGMTabView::PlusMinusView() const { return m_pPlusMinusView; }
CDGMExcelImportView* CDGMTabOutputView::ExcelView() const { return m_pExcelView; }
CDGMCheckView* CDGMTabOutputView::CheckView() const { return m_pCheckView; }

// A view that is null or already destroyed, and a plain QWidget placeholder, all give nullptr, so
// callers test the result first.
DGMSlipForm* CDGMTabView::SlipForm() const { return dynamic_cast<DGMSlipForm*>(m_pSlipView.data()); }

void CDGMTabView::ShowEmployer(CDGMIO& io, int employer) {
    m_pImportView->FillEmployer(io, employer);
    // Takes the import view as its source, so that view has to hold the new employer first; the
    // other way round, the additions would be paired with the previous employer's rows.
    m_pPlusMinusView->FillFromImport(io, employer, *m_pImportView);
    SetActiveTab(ImportTab);
}

void CDGMTabView::ShowEmployee(CDGMIO& io, std::int32_t number) {
    if (DGMSlipForm* form = SlipForm()) form->ShowLohnzettel(io, number);
    SetActiveTab(SlipTab);
}

void CDGMTabView::ClearGrids() {
    m_pImportView->LayoutGrid();
    m_pPlusMinusView->LayoutGrid();
    SetActiveTab(ImportTab);
}

CDGMTabOutputView::CDGMTabOutputView(QWidget* parent) : C3DTabView(parent) {
    setObjectName(QStringLiteral("CDGMTabOutputView"));
    setDocumentMode(false);
}

bool CDGMTabOutputView::Create() {
    m_pExcelView = new CDGMExcelImportView(this);
    m_pExcelView->OnInitialUpdate();
    CDGMTabView::AddModuleTab(*this, m_pExcelView, QStringLiteral("Excel Import"), 14);
    m_pCheckView = new CDGMCheckView(this);
    m_pCheckView->OnInitialUpdate();
    CDGMTabView::AddModuleTab(*this, m_pCheckView, QStringLiteral("Lohnzettel Nachberechnung"), 10);
    SetActiveTab(ExcelTab);
    return true;
}

// The plain widget is enough for Create to succeed; SlipForm then returns nullptr and ShowEmployee
// only switches to the tab.
DGMSlipFormClass PlaceholderSlipForm() {
    return [](QWidget* parent) -> QWidget* { return new QWidget(parent); };
}
