#pragma once

#include <QPointer>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "payroll_app/reports/ReportHost.h"
#include "payroll_app/core/ui/C3DTabView.h"

class CTarvCalc;
class PayrollAccountTabView;
class WageSlipModuleView;

// The tab title of a report; the same text finds its tab.
QString ReportTabTitle(ReportTab report);

// What views are created with: the main window they belong to.
struct TabCreateContext {
    QWidget* frame = nullptr;
};

class CVenzaTabView;
// The main tab view and the context it was created with, kept so that views made later (the
// wage-slip module's own tab views) get the same frame. Set while the tab view lives.
extern CVenzaTabView* g_pMainTabView;
extern TabCreateContext g_MainTabCreateContext;

// The client area of the main window: one tab per open report. The report commands open a
// report by its title and close it again when its tab is open; a change of period reloads
// every open report. Views are made from the view class registered for their report; a report
// without one opens no tab. Lives as long as the main window.
class CVenzaTabView : public C3DTabView {
    Q_OBJECT
public:
    // Makes the view of a report (the view class); nullptr when it cannot be made.
    using ViewClass = std::function<QWidget*(ReportTab report, const TabCreateContext& context)>;

    CVenzaTabView(const CTarvCalc& calc, const TabCreateContext& context, QWidget* parent = nullptr);
    ~CVenzaTabView() override;

    void SetViewClass(ReportTab report, ViewClass viewClass);
    bool HasViewClass(ReportTab report) const;

    // The open report's view; nullptr while its tab is closed.
    QWidget* GetView(ReportTab report) const;
    WageSlipModuleView* GetWageSlipModule() const;

    void ShowJournal();
    void ShowLohnkonto();
    void ShowLohnkontoFor(long employeeId);
    void ShowDienstnehmerliste();
    void ShowDienstgeberliste();
    void ShowDgaJahresliste();
    void ShowBeitragsnachweis();
    void ShowBeitragsgrundlagenAA();
    void ShowBeitragsgrundlagenGfg();
    void ShowL16();
    void ShowDienstgebermeldung(bool import, const std::string& path);

    // The closers that would delete the wage-slip module's tab first ask to save its unsaved
    // changes; false when the module stays (its save failed or was cancelled): nothing closed.
    bool CloseReportTabs(bool closeJournal, bool closeLohnkonto);
    bool CloseWageSlipTab();
    void CloseSvTabs();
    bool CloseOtherReports();
    // The module's question before it goes: asked when it holds imported data with unsaved
    // changes; Yes saves. False when the save failed or was cancelled.
    bool ConfirmCloseWageSlip();

    // Every open report reloads for the billing period of the calculator.
    void RefreshViews();
    // A month was stored: every open report reads the stored months again for its period.
    void StoredMonthsChanged();

    // The employees chosen for the list reports (employee Ids) and their first and last month.
    std::vector<unsigned int> m_arrSelectedEmployees;
    int m_nVonMonat = 0;
    int m_nBisMonat = 0;

signals:
    // A report tab was opened or closed.
    void reportsChanged();

private:
    enum class Closing { None, WageSlipAndSv, Other, All };

    void OpenReport(ReportTab report, Closing closing, int image);
    QWidget* CreateView(ReportTab report) const;
    void InitialUpdate(QWidget* view) const;
    // Deletes every tab, last to first, whose title is one of the reports'.
    void DeleteTabsOf(std::initializer_list<ReportTab> reports);
    void ClearView(ReportTab report) { m_views[static_cast<int>(report)] = nullptr; }

    const CTarvCalc& m_calc;
    std::array<ViewClass, kReportTabCount> m_viewClasses;
    std::array<QPointer<QWidget>, kReportTabCount> m_views;
};
