#include "payroll_app/wage_slips/CDGMBaseView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>

#include <algorithm>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/reports/PrintCommand.h"
#include "payroll_app/reports/ReportHost.h"
#include "payroll_app/wage_slips/CDGMAuswahlView.h"
#include "payroll_app/wage_slips/CDGMCheckView.h"
#include "payroll_app/wage_slips/CDGMExcelImportView.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/CDGMPlusMinusView.h"
#include "payroll_app/wage_slips/CDGMTabView.h"
#include "payroll_app/wage_slips/DGMTree.h"
#include "payroll_app/wage_slips/WageSlipHost.h"
#include "platform/grid/GridAddress.h"
#include "platform/ui/MessageBox.h"
#include "tax_engine/CQELParamBundeslaender.h"

namespace {

using platform::ui::showMessage;

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

constexpr std::uint32_t kLowerHalf = 0xFFFF;

}  // namespace

CDGMBaseView::CDGMBaseView(WageSlipHost& host) : m_host(host) { setObjectName(QStringLiteral("CDGMBaseView")); }

CDGMBaseView::~CDGMBaseView() {
    // The tree reports its emptying while the base takes the panes down.
    if (m_pTree != nullptr) disconnect(m_pTree, nullptr, this, nullptr);
    if (m_pTabView != nullptr) disconnect(m_pTabView, nullptr, this, nullptr);
    // The module's work is done: the clerk's period comes back.
    if (m_pTabView != nullptr && m_pTabView->ImportView() != nullptr) ImportView().ReleasePeriod();
}

CDGMBaseView* CDGMBaseView::Create(WageSlipHost& host, const std::filesystem::path& programFolder,
                                   const DGMSlipFormClass& slipForm) {
    auto* view = new CDGMBaseView(host);
    if (!view->CreatePanes(programFolder, slipForm)) {
        delete view;
        showMessage("Die Nachversteuerung konnte nicht geöffnet werden.", platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return nullptr;
    }
    return view;
}

bool CDGMBaseView::CreatePanes(const std::filesystem::path& programFolder, const DGMSlipFormClass& slipForm) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pOuter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_pOuter);
    m_pTree = new CDGMAuswahlView(m_pOuter);
    m_pInner = new QSplitter(Qt::Vertical, m_pOuter);
    m_pTabView = new CDGMTabView(m_pInner);
    m_pOutputView = new CDGMTabOutputView(m_pInner);
    if (!m_pTabView->Create(&m_host, programFolder, g_Calc.Jahr, slipForm) || !m_pOutputView->Create()) return false;

    const int width = m_host.WindowSize().width();
    const int height = m_host.WindowSize().height();
    m_pOuter->setSizes({250, std::max(width - 250, 250)});
    m_pInner->setSizes({height / 3 * 2, std::max(height - height / 3 * 2, 200)});

    ExcelView().SetImportTarget(&ImportView(), &m_io);
    connect(m_pTree, &CDGMAuswahlView::itemChosen, this, &CDGMBaseView::OnTreeItem);
    connect(m_pTabView, &CDGMTabView::additionsTabActivated, this, &CDGMBaseView::OnAdditionsTab);
    // Another tab of the main window chosen: the module's work is done for now.
    m_host.WatchCurrentTab(this, [this](QWidget* current) {
        if (current == this) ImportView().ResumePeriod();
        else ImportView().ReleasePeriod();
    });
    // "Kopieren..." and "Speichern" of the grids' context menus are the main window's.
    const auto mainCommand = [this](int id) { RunFrameCommand(id == CDGMImportView::kMainCopy ? window_cmd::Copy : id); };
    connect(&ImportView(), &CDGMImportView::mainWindowCommand, this, mainCommand);
    connect(&PlusMinusView(), &CDGMPlusMinusView::mainWindowCommand, this, mainCommand);
    return true;
}

CDGMImportView& CDGMBaseView::ImportView() const { return *m_pTabView->ImportView(); }
CDGMPlusMinusView& CDGMBaseView::PlusMinusView() const { return *m_pTabView->PlusMinusView(); }
CDGMCheckView& CDGMBaseView::CheckView() const { return *m_pOutputView->CheckView(); }
CDGMExcelImportView& CDGMBaseView::ExcelView() const { return *m_pOutputView->ExcelView(); }

bool CDGMBaseView::HoldsImportedData() const { return !m_io.m_LSaetze.empty() && ImportView().grid().rowCount() > 1; }

bool CDGMBaseView::IsChanged() const { return g_bDGMModified; }

bool CDGMBaseView::ShowsWageSlip() const { return m_pTabView->GetCurSelTab() == CDGMTabView::SlipTab; }

void CDGMBaseView::ImportTransferFile(const std::string& path) {
    m_strTransferPath = path;
    if (m_io.ReadTransferFile(path)) RefreshAfterLoad();
}

void CDGMBaseView::Open(int flag) {
    if (flag == 0) {
        OpenProject();
        return;
    }
    std::string path = m_strTransferPath;
    if (!m_pTree->ChooseTransferFile(m_io, path)) return;
    m_strTransferPath = path;
    if (m_io.ReadTransferFile(path)) RefreshAfterLoad();
}

bool CDGMBaseView::OpenProject() {
    if (!m_io.ReadProject()) return true;
    ImportView().SetShowUnselectedRows(true);
    m_pTabView->ClearGrids();
    m_pTree->Rebuild(m_io);
    CheckView().ClearGrid();
    PlusMinusView().RecalcNachversteuerung(ImportView(), m_io.m_nJahr,
                                           CQELParamBundeslaender::GetBundeslandFromPlz(m_io.m_nPLZ));
    return true;
}

void CDGMBaseView::RefreshAfterLoad() {
    m_pTabView->ClearGrids();
    m_pTree->Rebuild(m_io);
    CheckView().ClearGrid();
}

bool CDGMBaseView::SaveProject() {
    if (!m_io.WriteProject()) return false;
    const QTreeWidgetItem* item = m_pTree->currentItem();
    if (item != nullptr) {
        const auto data = static_cast<std::uint32_t>(item->data(0, dgm_tree::kRecordRole).toInt());
        if (data > kLowerHalf && (data & kLowerHalf) == 0) m_pTabView->ShowEmployer(m_io, EmployerOf(static_cast<std::int32_t>(data)));
    }
    return true;
}

void CDGMBaseView::OnTreeItem(std::int32_t data) {
    const auto d = static_cast<std::uint32_t>(data);
    if (d <= kLowerHalf) return;
    if ((d & kLowerHalf) != 0) {
        m_pTabView->ShowEmployee(m_io, data);
        return;
    }
    m_pTabView->ShowEmployer(m_io, EmployerOf(data));
    CheckView().ClearGrid();
}

void CDGMBaseView::OnAdditionsTab() {
    PlusMinusView().RecalcNachversteuerung(ImportView(), m_io.m_nJahr,
                                           CQELParamBundeslaender::GetBundeslandFromPlz(m_io.m_nPLZ));
}

void CDGMBaseView::RecalcSelected() {
    const int employer = m_pTree->GetSelectedEmployer();
    if (employer < 0) CheckView().ClearGrid();
    else CheckView().RecalcLohnzettel(m_io, employer);
}

void CDGMBaseView::ConvertOemToAnsi() {
    WaitCursor wait;
    m_io.ConvertOemToAnsi();
    CheckView().ConvertNamesOemToAnsi();
    m_pTree->ConvertItemsOemToAnsi();
    CFPSpreadBaseWnd& grid = ImportView().grid();
    grid.OemToAnsiRange(CDGMImportView::Name, 1, CDGMImportView::Name, grid.rowCount());
}

CFPSpreadBaseWnd* CDGMBaseView::CurrentGrid() const {
    switch (m_pTabView->GetCurSelTab()) {
    case CDGMTabView::ImportTab: return &ImportView().grid();
    case CDGMTabView::AdditionsTab: return &PlusMinusView().grid();
    case CDGMTabView::SlipTab: {
        DGMSlipForm* form = m_pTabView->SlipForm();
        return form != nullptr ? form->FormGrid() : nullptr;
    }
    default: return nullptr;
    }
}

void CDGMBaseView::CopyToClipboard() {
    {
        WaitCursor wait;
        CFPSpreadBaseWnd* grid = CurrentGrid();
        if (grid == nullptr) return;
        if (m_pTabView->GetCurSelTab() == CDGMTabView::SlipTab) {
            grid->CopyToClipboard(1, 1, grid->columnCount(), grid->rowCount(), false, false, false);
        } else {
            grid->CopyToClipboard(1, 1, grid->columnCount(), grid->rowCount(), false, false, true);
        }
    }
    showMessage("Fensterinhalt wurde in die Zwischenablage kopiert!", platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

void CDGMBaseView::SaveAsText() {
    CFPSpreadBaseWnd* grid = CurrentGrid();
    if (grid == nullptr) return;
    const std::string path = grid->SaveAsTabText("");
    if (path.empty()) return;
    showMessage("Fensterinhalt wurde als Textdatei: <" + path + ">\nmit Tabultoren als Trennzeichen gespeichert!",
                platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

void CDGMBaseView::SaveAsExcel() {
    CFPSpreadBaseWnd* grid = CurrentGrid();
    if (grid == nullptr) return;
    const std::string path = grid->SaveAsExcel("");
    if (path.empty()) return;
    showMessage("Fensterinhalt wurde als Exceldatei: <" + path + ">\ngespeichert!",
                platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

void CDGMBaseView::PrintWageSlip() {
    if (!ShowsWageSlip()) return;
    DGMSlipForm* form = m_pTabView->SlipForm();
    if (form == nullptr) return;
    WaitCursor wait;
    PrintCommand print;
    form->PrintForm();
}

void CDGMBaseView::ImportWorkbook(const std::string& path) {
    m_pOutputView->SetActiveTab(CDGMTabOutputView::ExcelTab);
    if (ExcelView().ChooseSheetAndColumns(path)) ExcelView().TransferToImportView(ImportView());
}

void CDGMBaseView::ShowOutputTab(int index) { m_pOutputView->SetActiveTab(index); }

CDGMImportView* CDGMBaseView::ActiveImportView() const {
    return m_pTabView->GetCurSelTab() == CDGMTabView::ImportTab ? &ImportView() : nullptr;
}

bool CDGMBaseView::RouteCommand(int id) {
    CDGMImportView* active = ActiveImportView();
    if (id == CDGMImportView::CompanyCar || id == CDGMImportView::OfficialFlat) {
        return CDGMImportView::RouteMainWindowCommand(active, id);
    }
    const std::vector<int>& ids = CDGMImportView::CommandIds();
    if (active == nullptr || std::find(ids.begin(), ids.end(), id) == ids.end()) return false;
    active->OnCommand(id);
    return true;
}

bool CDGMBaseView::IsViewCommandEnabled(int id) const {
    const CDGMImportView* active = ActiveImportView();
    return active != nullptr && active->IsCommandEnabled(id);
}

bool CDGMBaseView::TakesViewCommand(int id) const {
    return ActiveImportView() != nullptr && (id == CDGMImportView::CompanyCar || id == CDGMImportView::OfficialFlat);
}

bool CDGMBaseView::IsViewCommandChecked(int id) const {
    const CDGMImportView* active = ActiveImportView();
    return active != nullptr && active->IsCommandChecked(id);
}

void CDGMBaseView::RunFrameCommand(int id) {
    m_host.RunCommand(id);
}

QMenu* CDGMBaseView::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const auto& [text, id] : {std::pair{"Kopieren...", window_cmd::Copy}, std::pair{"Speichern", window_cmd::Save}}) {
        QAction* item = menu->addAction(QString::fromUtf8(text));
        item->setData(id);
        connect(item, &QAction::triggered, this, [this, id = id] { RunFrameCommand(id); });
    }
    return menu;
}

void CDGMBaseView::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at =
        event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu* menu = BuildContextMenu(this);
    menu->exec(at);
    delete menu;
}

void RegisterWageSlipModule(ReportHost& window, WageSlipHost& host, std::filesystem::path programFolder,
                            DGMSlipFormClass slipForm) {
    window.OfferView(ReportTab::Dienstgebermeldung,
                     [&host, folder = std::move(programFolder), slipForm = std::move(slipForm)](ReportTab) -> QWidget* {
                         return CDGMBaseView::Create(host, folder, slipForm);
                     });
    // The selection commands share their texts; their groups tell them apart as in menu 751.
    const auto group = [](int id) -> const char* {
        using I = CDGMImportView;
        switch (id) {
        case I::SelectAll:
        case I::SelectInvert:
        case I::SelectNone: return "&Auswahl Dienstnehmer";
        case I::DBZuschlaegeAll:
        case I::DBZuschlaegeInvert:
        case I::DBZuschlaegeNone: return "Auswahl DB &Hinzurechnung";
        case I::DBSachbezuegeAll:
        case I::DBSachbezuegeInvert:
        case I::DBSachbezuegeNone: return "Auswahl DB &Sachbezug";
        default: return "";
        }
    };
    std::vector<WageSlipViewCommand> commands;
    for (int id : CDGMImportView::CommandIds()) {
        commands.push_back({id, QString::fromUtf8(CDGMImportView::CommandText(id)), id == CDGMImportView::ShowSelectedOnly,
                            QString::fromUtf8(group(id))});
    }
    host.OfferViewCommands(commands);
}
