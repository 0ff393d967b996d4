#pragma once

#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <string>

#include "payroll_app/reports/ReportTabView.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/DGMSlipForm.h"

class CDGMAuswahlView;
class CDGMCheckView;
class CDGMExcelImportView;
class CDGMImportView;
class CDGMPlusMinusView;
class CDGMTabOutputView;
class CDGMTabView;
class QSplitter;
class ReportHost;
class WageSlipHost;

// The wage-slip module in its tab "Dienstgebermeldung": owns the module's records (CDGMIO) and
// lays out the navigation tree beside the upper tab view (import grid, additions grid, wage-slip
// form) over the lower one (spreadsheet, recalculation check). Carries out the main window's
// module commands and routes the tree's choice to the grids. Made by Create when every pane can
// be made; lives as long as its tab.
class CDGMBaseView : public QWidget, public WageSlipModuleView {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 2000;

    // Makes the module with all its panes; nullptr, after saying so, when a pane cannot be made.
    // host: the window it lives in; programFolder: where the engine's "Param" folder lies.
    static CDGMBaseView* Create(WageSlipHost& host, const std::filesystem::path& programFolder,
                                const DGMSlipFormClass& slipForm);
    ~CDGMBaseView() override;

    // ReportTabView and WageSlipModuleView.
    void OnInitialUpdate() override {}
    bool HoldsImportedData() const override;
    bool IsChanged() const override;
    bool ShowsWageSlip() const override;
    void ImportTransferFile(const std::string& path) override;
    void Open(int flag) override;
    bool SaveProject() override;
    void RecalcSelected() override;
    void ConvertOemToAnsi() override;
    void CopyToClipboard() override;
    void SaveAsText() override;
    void SaveAsExcel() override;
    void PrintWageSlip() override;
    void ImportWorkbook(const std::string& path) override;
    void ShowOutputTab(int index) override;
    int HelpTopic() const override { return kHelpTopic; }
    bool RouteCommand(int id) override;
    bool IsViewCommandEnabled(int id) const override;
    bool TakesViewCommand(int id) const override;
    bool IsViewCommandChecked(int id) const override;

    // Reads a project the user chooses; true also when nothing was read.
    bool OpenProject();
    void RefreshAfterLoad();

    CDGMIO& IO() { return m_io; }
    CDGMAuswahlView& Tree() const { return *m_pTree; }
    CDGMTabView& Tabs() const { return *m_pTabView; }
    CDGMTabOutputView& OutputTabs() const { return *m_pOutputView; }
    CDGMImportView& ImportView() const;
    CDGMPlusMinusView& PlusMinusView() const;
    CDGMCheckView& CheckView() const;
    CDGMExcelImportView& ExcelView() const;
    const std::string& TransferPath() const { return m_strTransferPath; }

    // The container's context menu (753); the caller owns it.
    QMenu* BuildContextMenu(QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    explicit CDGMBaseView(WageSlipHost& host);
    bool CreatePanes(const std::filesystem::path& programFolder, const DGMSlipFormClass& slipForm);
    // The tree chose an item (WM_USER+2).
    void OnTreeItem(std::int32_t data);
    // "Nachversteuerung" became current (WM_USER+3).
    void OnAdditionsTab();
    // The import view while it is the module's active view: its tab is the upper current one.
    CDGMImportView* ActiveImportView() const;
    // The grid of the current upper tab; nullptr for the placeholder form.
    CFPSpreadBaseWnd* CurrentGrid() const;
    void RunFrameCommand(int id);

    CDGMIO m_io;
    WageSlipHost& m_host;
    QSplitter* m_pOuter = nullptr;
    QSplitter* m_pInner = nullptr;
    CDGMAuswahlView* m_pTree = nullptr;
    CDGMTabView* m_pTabView = nullptr;
    CDGMTabOutputView* m_pOutputView = nullptr;
    std::string m_strTransferPath;
};

// Offers the module as the view of the window's tab "Dienstgebermeldung" and the import view's
// commands in the window's menu. slipForm makes the view of the third upper tab. The window
// outlives every module it makes.
void RegisterWageSlipModule(ReportHost& window, WageSlipHost& host, std::filesystem::path programFolder,
                            DGMSlipFormClass slipForm = PlaceholderSlipForm());
