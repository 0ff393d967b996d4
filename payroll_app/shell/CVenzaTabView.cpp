#include "payroll_app/shell/CVenzaTabView.h"

#include <QApplication>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/reports/ReportTabView.h"
#include "platform/ui/MessageBox.h"

CVenzaTabView* g_pMainTabView = nullptr;
TabCreateContext g_MainTabCreateContext;

namespace {

constexpr int Slot(ReportTab report) { return static_cast<int>(report); }

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

QString ReportTabTitle(ReportTab report) {
    switch (report) {
    case ReportTab::Journal: return QStringLiteral("Berechnungsjournal");
    case ReportTab::Lohnkonto: return QStringLiteral("Lohnkonto");
    case ReportTab::Dienstnehmerliste: return QStringLiteral("Dienstnehmerliste");
    case ReportTab::DgaJahresliste: return QStringLiteral("Dienstgeberabgaben Jahresliste");
    case ReportTab::Dienstgeberliste: return QStringLiteral("Dienstgeberliste");
    case ReportTab::Beitragsnachweis: return QStringLiteral("SV - Beitragsnachweis");
    case ReportTab::BeitragsgrundlagenGfg: return QStringLiteral("SV - Geringfügig");
    case ReportTab::BeitragsgrundlagenAA: return QStringLiteral("SV - Arbeiter u. Angestellte");
    case ReportTab::L16: return QStringLiteral("L16");
    case ReportTab::Dienstgebermeldung: return QStringLiteral("Dienstgebermeldung");
    }
    return {};
}

CVenzaTabView::CVenzaTabView(const CTarvCalc& calc, const TabCreateContext& context, QWidget* parent)
    : C3DTabView(parent), m_calc(calc) {
    g_MainTabCreateContext = context;
    g_pMainTabView = this;
}

CVenzaTabView::~CVenzaTabView() {
    if (g_pMainTabView == this) {
        g_pMainTabView = nullptr;
        g_MainTabCreateContext = {};
    }
}

void CVenzaTabView::SetViewClass(ReportTab report, ViewClass viewClass) {
    m_viewClasses[Slot(report)] = std::move(viewClass);
    emit reportsChanged();
}

bool CVenzaTabView::HasViewClass(ReportTab report) const { return static_cast<bool>(m_viewClasses[Slot(report)]); }

QWidget* CVenzaTabView::GetView(ReportTab report) const { return m_views[Slot(report)].data(); }

WageSlipModuleView* CVenzaTabView::GetWageSlipModule() const {
    return dynamic_cast<WageSlipModuleView*>(GetView(ReportTab::Dienstgebermeldung));
}

QWidget* CVenzaTabView::CreateView(ReportTab report) const {
    const ViewClass& viewClass = m_viewClasses[Slot(report)];
    return viewClass ? viewClass(report, g_MainTabCreateContext) : nullptr;
}

void CVenzaTabView::InitialUpdate(QWidget* view) const {
    if (auto* report = dynamic_cast<ReportTabView*>(view)) report->OnInitialUpdate();
}

void CVenzaTabView::OpenReport(ReportTab report, Closing closing, int image) {
    switch (closing) {
    case Closing::None: break;
    case Closing::WageSlipAndSv:
        if (!CloseWageSlipTab()) return;
        CloseSvTabs();
        break;
    case Closing::Other:
        if (!CloseOtherReports()) return;
        break;
    case Closing::All:
        if (!CloseReportTabs(true, true)) return;
        break;
    }
    const QString title = ReportTabTitle(report);
    const int open = FindTab(title);
    if (open >= 0) {
        DeleteTab(open);
        ClearView(report);
    } else if (QWidget* view = CreateView(report)) {
        InsertTab(-1, view, title, image);
        m_views[Slot(report)] = view;
        InitialUpdate(view);
    }
    if (count() > 0) SetActiveTab(count() - 1);
    emit reportsChanged();
}

void CVenzaTabView::ShowJournal() {
    if (!CloseWageSlipTab()) return;
    CloseSvTabs();
    const QString title = ReportTabTitle(ReportTab::Journal);
    if (count() > 0 && FindTab(title) == 0) {
        DeleteTab(0);
        ClearView(ReportTab::Journal);
        update();
    } else if (QWidget* view = CreateView(ReportTab::Journal)) {
        InsertTab(0, view, title, count() == 0 ? 11 : 20);
        m_views[Slot(ReportTab::Journal)] = view;
        InitialUpdate(view);
        ForceRelayout();
    }
    repaint();
    if (count() > 0) SetActiveTab(0);
    emit reportsChanged();
}

void CVenzaTabView::ShowLohnkonto() { OpenReport(ReportTab::Lohnkonto, Closing::WageSlipAndSv, 16); }

void CVenzaTabView::ShowLohnkontoFor(long employeeId) {
    if (GetView(ReportTab::Lohnkonto) == nullptr) ShowLohnkonto();
    SetActiveTab(count() - 1);
    if (auto* account = dynamic_cast<PayrollAccountTabView*>(GetView(ReportTab::Lohnkonto))) {
        account->ShowSelectedEmployee(employeeId, true);
    }
}

void CVenzaTabView::ShowDienstnehmerliste() { OpenReport(ReportTab::Dienstnehmerliste, Closing::WageSlipAndSv, 16); }

void CVenzaTabView::ShowDienstgeberliste() { OpenReport(ReportTab::Dienstgeberliste, Closing::WageSlipAndSv, 16); }

void CVenzaTabView::ShowDgaJahresliste() { OpenReport(ReportTab::DgaJahresliste, Closing::WageSlipAndSv, 11); }

void CVenzaTabView::ShowL16() { OpenReport(ReportTab::L16, Closing::WageSlipAndSv, 15); }

// The two variants of the annual contribution-base statement are one view class; the view
// class takes the variant from the report it is asked to make.
void CVenzaTabView::ShowBeitragsgrundlagenAA() { OpenReport(ReportTab::BeitragsgrundlagenAA, Closing::Other, 11); }

void CVenzaTabView::ShowBeitragsgrundlagenGfg() { OpenReport(ReportTab::BeitragsgrundlagenGfg, Closing::Other, 11); }

void CVenzaTabView::ShowBeitragsnachweis() { OpenReport(ReportTab::Beitragsnachweis, Closing::All, 11); }

void CVenzaTabView::ShowDienstgebermeldung(bool import, const std::string& path) {
    const QString title = ReportTabTitle(ReportTab::Dienstgebermeldung);
    if (FindTab(title) < 0) {
        CloseReportTabs(true, true);
        if (QWidget* view = CreateView(ReportTab::Dienstgebermeldung)) {
            InsertTab(-1, view, title, 15);
            m_views[Slot(ReportTab::Dienstgebermeldung)] = view;
            InitialUpdate(view);
        }
    }
    if (WageSlipModuleView* module = GetWageSlipModule()) {
        if (import && !path.empty()) module->ImportTransferFile(path);
        else module->Open(import ? 1 : 0);
    }
    SetActiveTab(0);
    emit reportsChanged();
}

void CVenzaTabView::DeleteTabsOf(std::initializer_list<ReportTab> reports) {
    for (int i = count() - 1; i >= 0; --i) {
        for (ReportTab report : reports) {
            if (tabText(i).compare(ReportTabTitle(report), Qt::CaseInsensitive) == 0) {
                DeleteTab(i);
                break;
            }
        }
    }
}

bool CVenzaTabView::ConfirmCloseWageSlip() {
    WageSlipModuleView* module = GetWageSlipModule();
    if (module == nullptr || !module->HoldsImportedData() || !module->IsChanged()) return true;
    const int answer = platform::ui::showMessage(
        "In der Nachversteuerung wurden Änderungen durchgeführt.\nAktuelle Änderungen speichern?",
        platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
    return answer != platform::ui::IDYES || module->SaveProject();
}

bool CVenzaTabView::CloseReportTabs(bool closeJournal, bool closeLohnkonto) {
    if (!ConfirmCloseWageSlip()) return false;
    const QString journal = ReportTabTitle(ReportTab::Journal);
    const QString lohnkonto = ReportTabTitle(ReportTab::Lohnkonto);
    for (int i = count() - 1; i >= 0; --i) {
        const QString title = tabText(i);
        if (!closeJournal && title.compare(journal, Qt::CaseInsensitive) == 0) continue;
        if (!closeLohnkonto && title.compare(lohnkonto, Qt::CaseInsensitive) == 0) continue;
        DeleteTab(i);
    }
    for (int slot = 0; slot < kReportTabCount; ++slot) {
        const auto report = static_cast<ReportTab>(slot);
        if (report == ReportTab::Journal && !closeJournal) continue;
        if (report == ReportTab::Lohnkonto && !closeLohnkonto) continue;
        ClearView(report);
    }
    emit reportsChanged();
    return true;
}

bool CVenzaTabView::CloseWageSlipTab() {
    if (!ConfirmCloseWageSlip()) return false;
    DeleteTabsOf({ReportTab::Dienstgebermeldung});
    ClearView(ReportTab::Dienstgebermeldung);
    emit reportsChanged();
    return true;
}

void CVenzaTabView::CloseSvTabs() {
    DeleteTabsOf({ReportTab::BeitragsgrundlagenGfg, ReportTab::Beitragsnachweis, ReportTab::BeitragsgrundlagenAA});
    ClearView(ReportTab::BeitragsgrundlagenGfg);
    ClearView(ReportTab::Beitragsnachweis);
    ClearView(ReportTab::BeitragsgrundlagenAA);
    emit reportsChanged();
}

bool CVenzaTabView::CloseOtherReports() {
    if (!ConfirmCloseWageSlip()) return false;
    DeleteTabsOf({ReportTab::Journal, ReportTab::DgaJahresliste, ReportTab::Dienstgeberliste,
                  ReportTab::Dienstgebermeldung, ReportTab::L16, ReportTab::Lohnkonto, ReportTab::Beitragsnachweis});
    // The employee list keeps its tab but is no longer refreshed.
    for (ReportTab report : {ReportTab::Journal, ReportTab::Lohnkonto, ReportTab::Dienstnehmerliste,
                             ReportTab::DgaJahresliste, ReportTab::Dienstgeberliste, ReportTab::Beitragsnachweis,
                             ReportTab::L16, ReportTab::Dienstgebermeldung}) {
        ClearView(report);
    }
    emit reportsChanged();
    return true;
}

void CVenzaTabView::StoredMonthsChanged() {
    for (const QPointer<QWidget>& view : m_views) {
        if (auto* report = dynamic_cast<ReportTabView*>(view.data())) report->StoredMonthsChanged();
    }
}

void CVenzaTabView::RefreshViews() {
    WaitCursor wait;
    const int selected = GetCurSelTab();
    for (ReportTab report : {ReportTab::Journal, ReportTab::Lohnkonto, ReportTab::Dienstnehmerliste,
                             ReportTab::Dienstgeberliste, ReportTab::DgaJahresliste, ReportTab::BeitragsgrundlagenGfg,
                             ReportTab::Beitragsnachweis, ReportTab::BeitragsgrundlagenAA, ReportTab::L16}) {
        if (auto* view = dynamic_cast<ReportTabView*>(GetView(report))) view->RefreshPeriod(m_calc.Jahr, m_calc.Monat);
    }
    SetActiveTab(selected);
}
