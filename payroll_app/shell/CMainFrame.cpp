/*
 * Builds and runs the payroll program's main window: one command table feeds the menus, toolbar,
 * context menu and shortcuts, and its handlers drive the report tabs and the separate calculation
 * window. A triggered command passes through RunCommand, which brings the enabled states up to
 * date, ends an open cell edit and then calls the handler. The billing period lives in the
 * calculators of ProgramState; the year and month boxes write it there, and ApplyPeriod carries it
 * on to the second calculator, the calculation sheet and the report views. A change of period or
 * client first offers the sheet's calculation for saving and is given up when storing fails. The
 * commands must exist before the menus and toolbar, which look their actions up by id.
 */
#include "payroll_app/shell/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <cstring>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/ui/BenefitDialogs.h"
#include "payroll_app/payroll_input/CalculationSheet.h"
#include "payroll_app/shell/EmptyCalculationSheet.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/ProgramState.h"
#include "payroll_app/reports/ReportTabView.h"
#include "platform/grid/CFPSpreadView.h"
#include "platform/grid/FileChooser.h"
#include "platform/text/CodePage.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "payroll_app/reports/PrintCommand.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/Profile.h"
#include "platform/ui/ScreenPlacement.h"
#include "shared/ui/LookupCombos.h"

namespace {

using platform::ui::showMessage;

// The resting value of g_nHelpContext. Handlers that set a topic of their own put this one back
// afterwards, and OnHelp takes it as the sign that no special topic is active.
constexpr int kHelpDefault = 10;
// Taken by OnHelp when the calculation window is visible but the context still holds the default;
// opening the window by its command sets kHelpCalcWindow instead.
constexpr int kHelpCalcWindowF1 = 320;
constexpr int kHelpCalcWindow = 690;
constexpr int kHelpSvReports = 430;
constexpr int kFirstYear = 2002;
// The company-car and official-apartment benefits go into the benefits-in-kind group's lines.
constexpr int kSachbezugGroup = 3;
constexpr int kKfzLine = 8;
constexpr int kWohnungLine = 9;

const char kCalcWindowCaption[] = "Tarvenza - Lohn-/Gehaltsberechnung";
const char kLayoutSection[] = "CommandBars";

// Name1 is a fixed-size field that may be filled to its last byte without a terminator, so strnlen
// bounds the length. The bytes are Windows-1252 and become UTF-8 before Qt reads them, which keeps
// umlauts in client names intact.
QString Name1Of(const MandantRecord& record) {
    const std::size_t length = strnlen(record.Name1, sizeof record.Name1);
    return QString::fromStdString(platform::toUtf8({record.Name1, length}, platform::CodePage::Windows1252));
}

// The text a toolbar button shows without an image: the menu text without mnemonic, dots and
// the shortcut after the tab.
QString ButtonText(const QString& menuText) {
    // Cutting at the tab comes first, so that nothing of the shortcut is left over.
    // "&Drucken...\tStrg+P" becomes "Drucken".
    QString text = menuText.section('\t', 0, 0);
    text.remove('&');
    text.remove(QStringLiteral("..."));
    return text.trimmed();
}

// The text is the context menu's own wording; the enabled and checked states come from the command
// with the same id when BuildContextMenu runs.
struct ContextEntry {
    int id;
    const char* text;
};

// The frame's context menu: the first pop-up of menu 511.
constexpr ContextEntry kContextMenu[] = {
    {cmd::ContextCopy, "Kopieren"},
    {cmd::Lohnberechnung, "Lohn- Gehaltsberechnung..."},
    {cmd::Dienstnehmerverwaltung, "Dienstnehmerverwaltung..."},
    {cmd::Journal, "&Lohn/Gehaltsberechnungsjournal..."},
    {cmd::Schnellabrechnung, "&Schnellabrechnung aller Dienstnehmer..."},
    {cmd::Optionen, "Optionen..."},
};

// UpdateCommands writes a check mark only to checkable actions. A rule that yields a checked state
// has to be listed here, or its mark does not appear.
bool IsCheckable(CommandRule rule) {
    switch (rule) {
    case CommandRule::R3:
    case CommandRule::R3R2:
    case CommandRule::ToolbarView:
    case CommandRule::StatusBarView:
    case CommandRule::CalcWindow:
    case CommandRule::GrossToNet:
    case CommandRule::NetToGross:
    case CommandRule::AnnualView: return true;
    default: return false;
    }
}

}  // namespace

// The tab view is created first because the availability tests and CurrentState ask it. The
// commands come before the bars that show them, and the toolbar before ApplyPeriod, which reads
// the year and month boxes. Signals that arrive before the month box exists do nothing, since
// UpdateCommands returns early until then.
CMainFrame::CMainFrame(ProgramState& state, std::function<QDate()> today, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_today(std::move(today)) {
    // The sheet maker used unless another one is set before the calculation window is first
    // opened. The window is created once and then kept, so a maker set later does not reach it.
    m_makeSheet = [](QWidget* parent) -> CalculationSheet* { return new EmptyCalculationSheet(parent); };
    m_pTabView = new CVenzaTabView(state.Calc(), TabCreateContext{this}, this);
    setCentralWidget(m_pTabView);
    connect(m_pTabView, &CVenzaTabView::reportsChanged, this, &CMainFrame::UpdateCommands);

    CreateStatusBar();
    CreateCommands();
    CreateMenuBar();
    CreateToolBar();
    ApplyPeriod();
    UpdateTitle("Tarvenza - %1");
    // Needs the toolbar to exist already: restoreState finds toolbars by their object names and
    // can only place those it finds.
    RestoreLayout();
    UpdateCommands();
    // Accelerators act on the commands' state when the key is pressed; the calculation window
    // changes that state without telling the main window.
    qApp->installEventFilter(this);
}

// The event filter and the connections walk m_commands or the bars, so both are cut here, before
// the members and then the child widgets are destroyed.
CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    // The bars, the tab view and the calculation window still report while the base window
    // takes them down; the commands are gone by then.
    disconnect(m_pToolBar, nullptr, this, nullptr);
    disconnect(m_pTabView, nullptr, this, nullptr);
    if (m_pTarvFrame != nullptr) disconnect(m_pTarvFrame, nullptr, this, nullptr);
}

// The function handed to the constructor decides the date when there is one, otherwise the
// platform clock does. The period boxes and ApplyPeriod both ask here, so they agree on the
// current day.
QDate CMainFrame::Today() const { return m_today ? m_today() : platform::ui::today(); }

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    // Qt cannot read the lock keys' state, so the indicators are shown as off.
    for (const char* indicator : {"UF", "NUM", "RF"}) {
        auto* pane = new QLabel(QString::fromLatin1(indicator), bar);
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
    }
}

// Makes one action for each entry of MainCommands() and then attaches the handlers this window can
// serve itself. The application supplies others through SetApplicationCommand or AnswerCommand;
// until it does, the command has no handler and stays disabled.
void CMainFrame::CreateCommands() {
    for (const MainCommand& spec : MainCommands()) {
        auto* action = new QAction(QString::fromUtf8(spec.text), this);
        action->setData(spec.id);
        action->setIconText(ButtonText(action->text()));
        action->setCheckable(IsCheckable(spec.rule));
        action->setEnabled(false);
        // The id is captured rather than the handler, so RunCommand finds whatever handler is in
        // the table at the time of the click, including one set long after the action was made.
        connect(action, &QAction::triggered, this, [this, id = spec.id] { RunCommand(id); });
        // Handler, report and availability test start out empty. The calls below fill them in
        // where they apply.
        m_commands[spec.id] = Command{action, spec.rule, {}, std::nullopt, {}};
    }

    GetCommand(cmd::FileNew)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    GetCommand(cmd::OpenNachversteuerung)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    GetCommand(cmd::Save)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    GetCommand(cmd::Print)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    GetCommand(cmd::Copy)->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    GetCommand(cmd::Help)->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 has no menu entry; the window carries it.
    addAction(GetCommand(cmd::Help));

    SetHandler(cmd::FileNew, [this] { OnFileNew(); });
    // Goes through closeEvent, so leaving by the menu asks the same save questions as the window's
    // close box.
    SetHandler(cmd::Exit, [this] { close(); });
    SetHandler(cmd::Lohnberechnung, [this] { OnLohnGehaltsberechnung(); });
    // isVisibleTo asks whether the bar would show if the main window did, so the toggle and its
    // check mark do not depend on the main window being visible itself. CurrentState uses the same
    // test.
    SetHandler(cmd::ViewToolbar, [this] { m_pToolBar->setVisible(!m_pToolBar->isVisibleTo(this)); });
    SetHandler(cmd::ViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisibleTo(this)); });
    SetHandler(cmd::Mandantenwechsel, [this] { OnMandantenwechsel(); });
    SetHandler(cmd::HelpTopics, [this] { OnHelpTopics(); });
    SetHandler(cmd::PrintSetup, [this] {
        platform::ui::PrinterSetupDialog dialog(this);
        dialog.exec();
    });
    SetHandler(cmd::Help, [this] { OnHelp(); });
    SetHandler(cmd::Save, [this] { OnSave(); });
    SetHandler(cmd::Print, [this] { OnPrint(); });
    SetHandler(cmd::Jahresbrutto, [this] { OnJahresbrutto(); });
    // 1 is the direction of the Bruttonetto command and 0 that of Nettobrutto. The same value
    // reaches the command rules as state.direction and the sheet through SetCalcDirection.
    SetHandler(cmd::Bruttonetto, [this] { OnDirection(1); });
    SetHandler(cmd::Nettobrutto, [this] { OnDirection(0); });
    SetHandler(cmd::Mandantenverwaltung, [this] { OnLoginAdministration(false); });
    SetHandler(cmd::Kennwortverwaltung, [this] { OnLoginAdministration(true); });
    // The module's openers wait for its view class.
    SetReportHandler(cmd::ImportLohnzettel, ReportTab::Dienstgebermeldung, [this] { OnImportLohnzettel(); });
    SetReportHandler(cmd::OpenNachversteuerung, ReportTab::Dienstgebermeldung, [this] { OnOpenNachversteuerung(); });
    // The comma runs the recalculation first and switches the output tab afterwards.
    SetHandler(cmd::LohnzettelNachberechnung, [this] { OnModule([](WageSlipModuleView& m) { m.RecalcSelected(), m.ShowOutputTab(1); }); });
    SetHandler(cmd::OemToAnsi, [this] { OnModule([](WageSlipModuleView& m) { m.ConvertOemToAnsi(); }); });
    SetHandler(cmd::Copy, [this] { OnModule([](WageSlipModuleView& m) { m.CopyToClipboard(); }); });
    SetHandler(cmd::SaveAsText, [this] { OnModule([](WageSlipModuleView& m) { m.SaveAsText(); }); });
    SetHandler(cmd::SaveAsExcel, [this] { OnModule([](WageSlipModuleView& m) { m.SaveAsExcel(); }); });
    SetHandler(cmd::ImportExcel, [this] { OnImportExcel(); });

    // The dialogs of the benefits library: available once the library has registered them.
    const auto library = [this](int id, auto member, std::function<void()> handler) {
        // `member` points to a field of the library's function table, which is looked up anew at
        // each UpdateCommands. A function registered later thus enables its command at the next
        // refresh without the handler being set again, and the handlers can call it without
        // testing it.
        SetHandler(id, std::move(handler));
        m_commands.at(id).available = [member] { return static_cast<bool>(BenefitDialogs().*member); };
    };
    library(cmd::KfzPrivatnutzung, &BenefitDialogFunctions::QELShowKfzModal, [this] { OnKfz(); });
    library(cmd::Dienstwohnung, &BenefitDialogFunctions::QELShowWohnungModal, [this] { OnWohnung(); });
    library(cmd::Zinsersparnis, &BenefitDialogFunctions::QELShowDarlehenModal,
            [this] { BenefitDialogs().QELShowDarlehenModal(m_state.Calc().Jahr, false); });
    library(cmd::StockOptions, &BenefitDialogFunctions::QELShowStockOptionModal,
            [this] { BenefitDialogs().QELShowStockOptionModal(m_state.Calc().Jahr, false); });
    library(cmd::Nebenkosten, &BenefitDialogFunctions::QELShowNebenkostenModal, [this] { OnNebenkosten(); });
    // Up to 2001 the tables are the program's own dialogs, handed in by the application.
    SetHandler(cmd::Lohnsteuertabelle, [this] { OnTaxTable(true); });
    // The year decides who must be able to answer: 2002 asks for the library's function, 2001 for
    // the dialog given to SetOwnTaxTableDialogs. OnTaxTable splits at the same year and calls the
    // library without a further test, so the two limits must be kept alike.
    m_commands.at(cmd::Lohnsteuertabelle).available = [this] {
        return m_state.Calc().Jahr > 2001 ? static_cast<bool>(BenefitDialogs().QELShowLohnsteuerrechnerModal)
                                          : static_cast<bool>(m_ownWageTaxTable);
    };
    SetHandler(cmd::Einkommensteuertabelle, [this] { OnTaxTable(false); });
    m_commands.at(cmd::Einkommensteuertabelle).available = [this] {
        return m_state.Calc().Jahr > 2001 ? static_cast<bool>(BenefitDialogs().QELShowEStrechnerModal)
                                          : static_cast<bool>(m_ownIncomeTaxTable);
    };

    SetReportHandler(cmd::Dienstnehmerliste, ReportTab::Dienstnehmerliste,
                     [this] { OnEmployeeListReport(ReportTab::Dienstnehmerliste); });
    // OnEmployeeListReport calls m_selectEmployees without testing it; this condition is what
    // keeps the command disabled until a selection has been set.
    m_commands.at(cmd::Dienstnehmerliste).available = [this] { return static_cast<bool>(m_selectEmployees); };
    SetReportHandler(cmd::Dienstgeberliste, ReportTab::Dienstgeberliste,
                     [this] { OnEmployeeListReport(ReportTab::Dienstgeberliste); });
    m_commands.at(cmd::Dienstgeberliste).available = [this] { return static_cast<bool>(m_selectEmployees); };

    // The journal opens beside the calculation window, which stays as it is. The report handlers
    // that follow hide that window first.
    SetReportHandler(cmd::Journal, ReportTab::Journal, [this] { m_pTabView->ShowJournal(); });
    SetReportHandler(cmd::Beitragsnachweis, ReportTab::Beitragsnachweis, [this] {
        // The topic holds only while the report is being opened. It has to go back to the default
        // at the end, or OnHelp would keep showing the SV report topic for whatever is used next.
        g_nHelpContext = kHelpSvReports;
        HideCalcWindow(false);
        m_pTabView->ShowBeitragsnachweis();
        g_nHelpContext = kHelpDefault;
    });
    SetReportHandler(cmd::BeitragsgrundlagenAA, ReportTab::BeitragsgrundlagenAA, [this] {
        g_nHelpContext = kHelpSvReports;
        HideCalcWindow(true);
        m_pTabView->ShowBeitragsgrundlagenAA();
        g_nHelpContext = kHelpDefault;
    });
    SetReportHandler(cmd::BeitragsgrundlagenGfg, ReportTab::BeitragsgrundlagenGfg, [this] {
        g_nHelpContext = kHelpSvReports;
        HideCalcWindow(true);
        m_pTabView->ShowBeitragsgrundlagenGfg();
        g_nHelpContext = kHelpDefault;
    });
    SetReportHandler(cmd::DgaJahresliste, ReportTab::DgaJahresliste, [this] {
        HideCalcWindow(true);
        m_pTabView->ShowDgaJahresliste();
    });
    SetReportHandler(cmd::Lohnkonto, ReportTab::Lohnkonto, [this] {
        HideCalcWindow(true);
        m_pTabView->ShowLohnkonto();
    });
    SetReportHandler(cmd::L16, ReportTab::L16, [this] {
        HideCalcWindow(true);
        m_pTabView->ShowL16();
    });
}

// at() throws for an id that is not in the table. The index operator would instead add an entry
// without an action, which UpdateCommands would then dereference.
void CMainFrame::SetHandler(int id, std::function<void()> handler) { m_commands.at(id).handler = std::move(handler); }

// For handlers that arrive after construction: the refresh lets the command become enabled at once
// instead of at the next event that happens to update the bars.
void CMainFrame::SetApplicationCommand(int id, std::function<void()> handler) {
    SetHandler(id, std::move(handler));
    UpdateCommands();
}

// Naming the report ties the command to its tab in two ways: IsAvailable demands a view class for
// that tab, and UpdateCommands tells the rule whether the tab is already open.
void CMainFrame::SetReportHandler(int id, ReportTab report, std::function<void()> handler) {
    Command& command = m_commands.at(id);
    command.handler = std::move(handler);
    command.report = report;
}

// Null for an unknown id. BuildContextMenu tests for that; the menu and toolbar builders pass the
// result straight on, so the ids they list must be in MainCommands().
QAction* CMainFrame::GetCommand(int id) const {
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : found->second.action;
}

// Menus and toolbar share the same QAction objects, so an enabled state or check mark set once in
// UpdateCommands shows in both. Id 0 stands for a separator. Each menu refreshes the commands just
// before it opens, because the calculation window changes their state without sending word.
void CMainFrame::CreateMenuBar() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("Menu"));
    const auto add = [this](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == 0) menu->addSeparator();
            else menu->addAction(GetCommand(id));
        }
    };
    const auto popup = [this](QMenu* parent, const char* title) {
        QMenu* menu = parent->addMenu(QString::fromUtf8(title));
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
        return menu;
    };
    const auto top = [this, bar](const char* title) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(title));
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
        return menu;
    };

    QMenu* datei = top("&Datei");
    add(datei, {cmd::FileNew});
    add(popup(datei, "Ö&ffnen"), {cmd::OpenNachversteuerung});
    add(datei, {cmd::Save});
    add(popup(datei, "Speichern &als"), {cmd::SaveAsText, cmd::SaveAsExcel});
    add(datei, {cmd::Print, 0});
    add(popup(datei, "&Import"), {cmd::ImportLohnzettel, cmd::ImportExcel});
    add(popup(datei, "&Export"), {cmd::ExportDienstgebermeldung, cmd::ExportLohnkonto, cmd::ExportStammdaten});
    add(datei, {0, cmd::PrintSetup, 0, cmd::Exit});

    // Kept in a member because SetModuleViewCommands later appends the wage slip module's own
    // commands to this menu.
    m_pDgmMenu = top("DGM &Bearbeiten");
    add(m_pDgmMenu, {cmd::Copy, 0, cmd::LohnzettelNachberechnung, cmd::OemToAnsi});

    add(top("Be&rechnung"),
        {cmd::Lohnberechnung, cmd::Schnellabrechnung, cmd::Jahresbrutto, 0, cmd::MonatAbschliessen, cmd::MonatOeffnen, 0,
         cmd::Bruttonetto, cmd::Nettobrutto, 0,
         cmd::Lohnsteuertabelle, cmd::Einkommensteuertabelle, 0, cmd::KfzPrivatnutzung, cmd::Dienstwohnung,
         cmd::Zinsersparnis, cmd::StockOptions, 0, cmd::Nebenkosten, cmd::Belastungsprozentsatz,
         cmd::Nachversteuerung, 0, cmd::Jahreslohnkonto});

    add(top("&Ansicht"), {cmd::ViewToolbar, cmd::ViewStatusBar, 0, cmd::Journal});

    QMenu* auswertungen = top("A&uswertungen");
    add(auswertungen, {cmd::Beitragsnachweis});
    add(popup(auswertungen, "Beitrags&grundlagennachweis"), {cmd::BeitragsgrundlagenAA, cmd::BeitragsgrundlagenGfg});
    add(auswertungen, {0, cmd::DgaGesamt, cmd::Dienstgeberliste, cmd::DgaJahresliste, 0, cmd::Dienstnehmerliste,
                       cmd::Lohnkonto, cmd::L16});

    add(top("&Drucken"), {cmd::PrintPayslips});

    add(top("&Zahlungsverkehr"), {cmd::SepaUeberweisungen, 0, cmd::Zahlungskonten});

    add(top("&Extras"), {cmd::Dienstnehmerverwaltung, cmd::SvBeitragsgruppen, 0, cmd::Mandantenverwaltung,
                         cmd::Mandantenwechsel, cmd::Kennwortverwaltung, 0, cmd::Datenreorganisation, 0,
                         cmd::Aenderungsprotokoll, cmd::AenderungsprotokollPruefen, cmd::Aufbewahrungsfrist, 0,
                         cmd::Optionen});

    add(top("&?"), {cmd::HelpTopics, cmd::News, 0, cmd::About});
}

void CMainFrame::CreateToolBar() {
    m_pToolBar = addToolBar(QStringLiteral("Standard"));
    // saveState and restoreState identify the toolbar by this name. With another name, the layout
    // stored by earlier sessions no longer applies to it.
    m_pToolBar->setObjectName(QStringLiteral("Standard"));
    m_pToolBar->setMovable(true);
    connect(m_pToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommands);

    const QStyle* style = this->style();
    GetCommand(cmd::FileNew)->setIcon(style->standardIcon(QStyle::SP_FileIcon));
    GetCommand(cmd::Save)->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    GetCommand(cmd::About)->setIcon(style->standardIcon(QStyle::SP_MessageBoxInformation));

    m_pYearBox = new QComboBox(m_pToolBar);
    m_pYearBox->setObjectName(QStringLiteral("yearBox"));
    m_pYearBox->setFixedWidth(80);
    m_pYearBox->setToolTip(QStringLiteral("Abrechnungsjahr"));
    m_pYearBox->setStatusTip(QStringLiteral("Abrechnungsjahr"));
    FillJahrCombo(*m_pYearBox, kFirstYear, calc_legal::kLastRuleYear, true, Today());
    // `activated` fires for a choice made by the user, not for setCurrentIndex.
    // PromptSaveBeforePeriodChange relies on this: it can put the boxes back without starting
    // another period change.
    connect(m_pYearBox, &QComboBox::activated, this, [this] {
        OnYearChanged();
        UpdateCommands();
    });

    m_pMonthBox = new QComboBox(m_pToolBar);
    m_pMonthBox->setObjectName(QStringLiteral("monthBox"));
    m_pMonthBox->setFixedWidth(110);
    m_pMonthBox->setToolTip(QStringLiteral("Abrechnungmonat"));
    m_pMonthBox->setStatusTip(QStringLiteral("Abrechnungmonat"));
    FillMonatCombo(*m_pMonthBox, Today());
    connect(m_pMonthBox, &QComboBox::activated, this, [this] {
        OnMonthChanged();
        UpdateCommands();
    });

    // The two boxes are widgets and not commands, so the toolbar is filled in two runs, one before
    // them and one after the closed-month mark.
    for (int id : {cmd::FileNew, cmd::Save, 0, cmd::Print, 0}) {
        if (id == 0) m_pToolBar->addSeparator();
        else m_pToolBar->addAction(GetCommand(id));
    }
    m_pToolBar->addWidget(m_pYearBox);
    m_pToolBar->addWidget(m_pMonthBox);
    auto* closed = new QLabel(QStringLiteral(" abgeschlossen "), m_pToolBar);
    closed->setObjectName(QStringLiteral("closedMonthLabel"));
    closed->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    closed->setToolTip(QStringLiteral("Der Monat ist abgeschlossen; ändern lässt er sich nur über die Aufrollung."));
    // addWidget returns the action that stands for the label in the toolbar. Showing and hiding
    // must go through this action, because the toolbar's layout manages the label's own
    // visibility.
    m_pClosedMonth = m_pToolBar->addWidget(closed);
    m_pClosedMonth->setObjectName(QStringLiteral("closedMonthMark"));
    // Hidden until ShowPeriodClosing has a query to ask; without a query the mark stays off.
    m_pClosedMonth->setVisible(false);
    for (int id : {0, cmd::Lohnberechnung, 0, cmd::Bruttonetto, cmd::Nettobrutto, 0, cmd::Lohnkonto,
                   cmd::Lohnsteuertabelle, cmd::Nebenkosten, cmd::Beitragsnachweis, 0, cmd::Dienstnehmerverwaltung, 0,
                   cmd::About}) {
        if (id == 0) m_pToolBar->addSeparator();
        else m_pToolBar->addAction(GetCommand(id));
    }
}

void CMainFrame::UpdateTitle(const char* format) {
    setWindowTitle(QString::fromUtf8(format).arg(Name1Of(m_state.CurrentMandant())));
}

// False also before the window was ever created. Where this returns true, Sheet() is used without
// a null test.
bool CMainFrame::IsCalcWindowVisible() const { return m_pTarvFrame != nullptr && m_pTarvFrame->isVisible(); }

// Null until the calculation window is first opened. Hiding the window keeps it and its sheet,
// unsaved input included, so code that must not lose a calculation tests this pointer and not the
// window's visibility.
CalculationSheet* CMainFrame::Sheet() const { return m_pTarvFrame != nullptr ? m_pTarvFrame->GetSheet() : nullptr; }

// Tells whether somebody can carry the command out at all: it needs a handler, its own test must
// pass if it has one, and a report command needs a view class for its tab. Whether the command
// fits the present situation is decided separately by EvaluateRule.
bool CMainFrame::IsAvailable(const Command& command) const {
    if (!command.handler) return false;
    if (command.available && !command.available()) return false;
    return !command.report || m_pTabView->HasViewClass(*command.report);
}

// A fresh snapshot of what the command rules look at. Without a sheet, the fields that describe it
// are false. reportViewExists is not filled in here, as it differs from command to command;
// UpdateCommands sets it.
CommandState CMainFrame::CurrentState() const {
    CommandState state;
    // Either source is enough: the calculator's own flag, or a sheet that reports it is
    // recalculating.
    state.recalculation = m_state.Calc().Aufrollung != 0 || (Sheet() != nullptr && Sheet()->IsRecalculating());
    state.wageSlipTabOpen = m_pTabView->GetView(ReportTab::Dienstgebermeldung) != nullptr;
    const WageSlipModuleView* module = m_pTabView->GetWageSlipModule();
    state.wageSlipHasData = module != nullptr && module->HoldsImportedData();
    state.calcWindowVisible = IsCalcWindowVisible();
    state.calcFirstPage = Sheet() != nullptr && Sheet()->ActivePage() == 0;
    state.payGridVisible = Sheet() != nullptr && Sheet()->IsPayGridVisible();
    state.employeeChosen = Sheet() != nullptr && Sheet()->EmployeeId() > 0;
    state.annualView = Sheet() != nullptr && Sheet()->IsAnnualView();
    state.wageSlipShown = module != nullptr && module->ShowsWageSlip();
    const CFPSpreadView* view = CurrentGridView();
    state.currentViewPrints = view != nullptr && view->IsCommandEnabled(cmd::Print);
    state.toolbarVisible = m_pToolBar != nullptr && m_pToolBar->isVisibleTo(this);
    state.statusBarVisible = statusBar()->isVisibleTo(this);
    state.direction = m_nCalcDirection;
    return state;
}

// Works the whole table out anew from the present state, so callers need not say what changed. The
// order counts: the rules come first, then the wage slip module may override two of the results,
// and the period boxes follow.
void CMainFrame::UpdateCommands() {
    if (m_pMonthBox == nullptr) return;  // still being built
    CommandState state = CurrentState();
    for (auto& [id, command] : m_commands) {
        CommandLook look;
        if (IsAvailable(command)) {
            // `state` is reused from one command to the next, so this field is assigned for each
            // available command. Left over from the previous one, it would describe the wrong
            // report.
            state.reportViewExists = command.report && m_pTabView->GetView(*command.report) != nullptr;
            look = EvaluateRule(command.rule, state);
        }
        command.action->setEnabled(look.enabled);
        if (command.action->isCheckable()) command.action->setChecked(look.checked);
    }
    const WageSlipModuleView* module = CurrentModule();
    // The company car and the apartment go to the module's active view when it takes them
    // (RouteCommand); there they are enabled as far as it would act on them.
    for (const int id : {cmd::KfzPrivatnutzung, cmd::Dienstwohnung}) {
        // This replaces the result of the rule above, so while the module is in front and takes
        // the command, its answer counts and not the calculation window's state.
        if (module != nullptr && module->TakesViewCommand(id)) {
            m_commands.at(id).action->setEnabled(module->IsViewCommandEnabled(id));
        }
    }
    for (const auto& [id, action] : m_moduleViewActions) {
        action->setEnabled(module != nullptr && module->IsViewCommandEnabled(id));
        if (action->isCheckable()) action->setChecked(module != nullptr && module->IsViewCommandChecked(id));
    }
    // An open wage slip or Beitragsnachweis tab locks the boxes even when another tab is in front,
    // since the test is whether the view exists. HoldPeriodBoxes can lock them on top of that.
    const bool boxes = !state.wageSlipTabOpen && m_pTabView->GetView(ReportTab::Beitragsnachweis) == nullptr &&
                       !m_bPeriodBoxesHeld;
    m_pYearBox->setEnabled(boxes);
    m_pMonthBox->setEnabled(boxes);
}

// Notes the direction and refreshes the commands without telling the sheet. OnDirection is the
// path that passes a new direction on to the sheet.
void CMainFrame::SetCalcDirection(int direction) {
    m_nCalcDirection = direction;
    UpdateCommands();
}

// A plain flag and not a count: a single HoldPeriodBoxes(false) ends the hold, however many times
// it was set.
void CMainFrame::HoldPeriodBoxes(bool hold) {
    m_bPeriodBoxesHeld = hold;
    UpdateCommands();
}

void CMainFrame::OnMonthStored() { m_pTabView->StoredMonthsChanged(); }

// 0 when the box has no current entry or the entry carries no number.
int CMainFrame::ShownYear() const {
    bool ok = false;
    const int year = m_pYearBox->currentData().toInt(&ok);
    return ok ? year : 0;
}

const MandantRecord& CMainFrame::Client() const { return m_state.CurrentMandant(); }

EmployeeChoice CMainFrame::ChosenEmployees() const {
    return {m_pTabView->m_arrSelectedEmployees, m_pTabView->m_nVonMonat, m_pTabView->m_nBisMonat};
}

// Wraps the maker so that it receives the report without the creation context. The refresh is
// needed because IsAvailable keeps a report command disabled as long as its tab has no view class.
void CMainFrame::OfferView(ReportTab report, ViewMaker make) {
    m_pTabView->SetViewClass(report, [make = std::move(make)](ReportTab shown, const TabCreateContext&) {
        return make(shown);
    });
    UpdateCommands();
}

// Translates the caller's ReportCommand into the menu id and installs `run` there. A topic other
// than 0 becomes the help context for as long as `run` works; with 0 the handler is installed as
// it is.
void CMainFrame::AnswerCommand(ReportCommand command, std::function<void()> run, int helpTopic) {
    const auto id = [command] {
        switch (command) {
        case ReportCommand::EmployerLevyTotal: return cmd::DgaGesamt;
        case ReportCommand::SvSymbols: return cmd::SvBeitragsgruppen;
        case ReportCommand::ExportMasterData: return cmd::ExportStammdaten;
        case ReportCommand::ExportPayrollAccounts: return cmd::ExportLohnkonto;
        case ReportCommand::ChangeLog: return cmd::Aenderungsprotokoll;
        case ReportCommand::AnnualEmployerReport: return cmd::ExportDienstgebermeldung;
        case ReportCommand::AdditionalTax: return cmd::Nachversteuerung;
        }
        return 0;
    }();
    if (helpTopic == 0) {
        SetApplicationCommand(id, std::move(run));
        return;
    }
    SetApplicationCommand(id, [run = std::move(run), helpTopic] {
        g_nHelpContext = helpTopic;
        run();
        g_nHelpContext = kHelpDefault;
    });
}

void CMainFrame::SvSymbolsChanged() {
    if (CalculationSheet* sheet = Sheet()) sheet->RefillSVSymbolCombo();
}

// The one way a table command is carried out, whether from menu, toolbar, shortcut or context
// menu. Refreshing first decides on the present state, refreshing last shows what the handler
// changed.
void CMainFrame::RunCommand(int id) {
    const Command& command = m_commands.at(id);
    // A shortcut or a stale button must not reach a command that is not available now.
    UpdateCommands();
    // A checkable action has already flipped its own mark when its trigger arrives. The refresh
    // above has set the mark back, so leaving here does not show a state that was not reached.
    if (!command.action->isEnabled()) return;
    // Whatever the command does, it acts on what the calculation page shows: a cell still being
    // typed into is ended first, so that no command has to remember it.
    if (CalculationSheet* sheet = Sheet()) sheet->EndOpenEdit();
    // Needs no null test: an enabled command has passed IsAvailable, which demands a handler, or
    // is one of the two the module may enable, and those got theirs in CreateCommands.
    command.handler();
    UpdateCommands();
}

// With `prompt` false no save question is asked. The input then stays in the hidden sheet, and a
// later PromptSave can still offer it.
void CMainFrame::HideCalcWindow(bool prompt) {
    if (!IsCalcWindowVisible()) return;
    Sheet()->EndOpenEdit();
    if (prompt) Sheet()->PromptSave();
    // A recalculation ends with its window; one whose month could not be stored stays on screen.
    if (!Sheet()->SwitchAufrollungMode(1)) return;
    m_pTarvFrame->hide();
}

// The period-end date is the calculator's last day of the period, kept inside the month.
void CMainFrame::SetPeriodDates() {
    CTarvCalc& calc = m_state.Calc();
    // Abrbis 31 in April gives the 30th, and Abrbis 0 gives the 1st. daysInMonth returns 0 for an
    // invalid date; the std::max below then keeps the upper bound at 1, since std::clamp requires
    // a lower bound that does not exceed the upper one.
    const int lastDay = QDate(calc.Jahr, calc.Monat, 1).daysInMonth();
    calc.UAUEAusDatum = VXDateTime(calc.Jahr, calc.Monat, std::clamp(calc.Abrbis, 1, std::max(lastDay, 1)));
    calc.UAUEUrlDatum = VXDateTime(calc.Jahr, 1, 1);
}

// A changed calculation is offered for saving before the calculators leave its period; when
// storing it fails, the period boxes go back and the calculation stays as it is.
bool CMainFrame::PromptSaveBeforePeriodChange() {
    CalculationSheet* sheet = Sheet();
    if (sheet == nullptr || sheet->PromptSave()) return true;
    // The calculators have not been given the new period yet, so they still hold the one the boxes
    // showed before the choice. The month box is found by its data and not by position.
    const CTarvCalc& calc = m_state.Calc();
    m_pMonthBox->setCurrentIndex(m_pMonthBox->findData(calc.Monat));
    m_pYearBox->setCurrentIndex(m_pYearBox->findData(calc.Jahr));
    return false;
}

// The inputs survive a change of month, whereas a change of year clears them.
void CMainFrame::OnMonthChanged() {
    if (!PromptSaveBeforePeriodChange()) return;
    m_state.Calc().SetAbrechnungsmonat(m_pMonthBox->currentData().toInt());
    // Called here because ApplyPeriod sets these dates itself only when there is no sheet.
    SetPeriodDates();
    ApplyPeriod();
}

void CMainFrame::OnYearChanged() {
    if (!PromptSaveBeforePeriodChange()) return;
    m_state.Calc().SetAbrechnungsjahr(m_pYearBox->currentData().toInt());
    SetPeriodDates();
    // Empties the inputs and loads the employee list again before ApplyPeriod, with which
    // OnFileNew ends, carries the new year to the sheet and the views.
    OnFileNew();
}

// Brings both calculators, the sheet, the open reports and the closed-month mark to one period. It
// runs at start, after a change of period, for a new calculation and when the calculation window
// is created. The calculators keep their own year and month while the sheet takes those of the
// boxes, so the two must agree on entry.
void CMainFrame::ApplyPeriod() {
    CTarvCalc& calc = m_state.Calc();
    CTarvCalc& calcJahr = m_state.CalcJahr();
    // Catches calculators without a usable period, for example month 0. Today's month is taken
    // even when the year has to be held back to the last one with rules.
    if (calc.Monat < 1 || calc.Monat > 12 || calc.Jahr <= 1970) {
        // This year as the year box shows it: today's, at most the last year with rules.
        calc.SetAbrechnungsjahr(std::min(Today().year(), calc_legal::kLastRuleYear));
        calc.SetAbrechnungsmonat(Today().month());
        calc.Reset();
    }
    const int boxYear = m_pYearBox->currentData().toInt();
    const int boxMonth = m_pMonthBox->currentData().toInt();

    // Read out before any setter runs, so that both calculators receive the same pair whatever the
    // setters change in the object they are called on.
    const int year = calc.Jahr;
    const int month = calc.Monat;
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    calcJahr.SetAbrechnungsjahr(year);
    calcJahr.SetAbrechnungsmonat(month);
    calc.SetZeitraum(boxYear, boxMonth, 0, 0);
    calc.CalcParamZeitraum();
    calcJahr.CalcParamZeitraum();

    // A sheet gets the period itself, returns to its first page and leaves recalculation mode.
    if (CalculationSheet* sheet = Sheet()) {
        sheet->SetPeriod(boxMonth, boxYear);
        sheet->SetActivePage(0);
        sheet->SwitchAufrollungMode(1);
    } else {
        // Without a page to set them, the calculators bill the whole month, so that the days the
        // batch run and the reports take are days of the month chosen.
        for (CTarvCalc* c : {&calc, &calcJahr}) {
            // From the 1st to the last day of the month, so 1 to 30 for April. SetPeriodDates
            // below depends on the end day set here.
            c->SetAbrechnungsvontag(1);
            c->SetAbrechnungsbistag(QDate(c->Jahr, c->Monat, 1).daysInMonth());
        }
        SetPeriodDates();
    }
    // Comes after the calculators are set, so that open reports refresh with the new period and
    // not the one just left.
    m_pTabView->RefreshViews();
    ShowPeriodClosing();
}

// The query receives the year first and then the month. The mark is updated at once, as the period
// on display may already be a closed one.
void CMainFrame::SetClosedMonthQuery(std::function<bool(int, int)> query) {
    m_isMonthClosed = std::move(query);
    ShowPeriodClosing();
}

// Asks about the period in the boxes. Does nothing before the toolbar is built, and hides the mark
// while no query has been set.
void CMainFrame::ShowPeriodClosing() {
    if (m_pClosedMonth == nullptr) return;
    const int year = m_pYearBox->currentData().toInt();
    const int month = m_pMonthBox->currentData().toInt();
    m_pClosedMonth->setVisible(m_isMonthClosed && m_isMonthClosed(year, month));
}

// For a month closed or opened again while it is on display: the period itself stays the same, so
// no period change would tell the sheet.
void CMainFrame::PeriodClosingChanged() {
    ShowPeriodClosing();
    if (CalculationSheet* sheet = Sheet()) sheet->ClosingChanged();
}

// False when the calculation could not be stored; in that case nothing has been reset and the
// period is untouched. Callers that would go on to replace the client depend on this result.
// Without a sheet it just clears the recalculation flag and applies the period.
bool CMainFrame::OnFileNew() {
    if (CalculationSheet* sheet = Sheet()) {
        if (!sheet->PromptSave()) return false;
        sheet->ResetInputs(1);
        sheet->LoadEmployeeList();
        sheet->SwitchAufrollungMode(1);
    }
    m_state.Calc().SetAufrollung(0);
    ApplyPeriod();
    return true;
}

// A toggle: it shows the calculation window when hidden and hides it when shown. Other methods
// call it behind an IsCalcWindowVisible() test to hide the window together with its save question.
// The window is created at the first call and reused after that.
void CMainFrame::OnLohnGehaltsberechnung() {
    if (!m_pTabView->CloseReportTabs(false, true)) return;
    if (m_pTarvFrame == nullptr) {
        auto* frame = new CTarvFrame(this);
        // m_pTarvFrame is still null at this point, so after a failure the next call tries again
        // from the start.
        if (!frame->Create(QString::fromUtf8(kCalcWindowCaption), m_makeSheet)) {
            delete frame;
            return;
        }
        m_pTarvFrame = frame;
        connect(m_pTarvFrame, &CTarvFrame::visibilityChanged, this, &CMainFrame::UpdateCommands);
        // The calculation window is a window of its own: the main window's accelerators must work
        // there too.
        for (const auto& [id, command] : m_commands) {
            // Shortcuts belong to the window that holds the action, so adding the same action here
            // makes the key work in both. Commands without a shortcut are left out.
            if (!command.action->shortcuts().isEmpty()) m_pTarvFrame->addAction(command.action);
        }
        // The close box is the command's hide, with its save question. Queued, so that the question
        // and the hiding come after the window system has finished its close.
        connect(m_pTarvFrame, &CTarvFrame::closeRequested, this, [this] {
            if (IsCalcWindowVisible()) OnLohnGehaltsberechnung();
            UpdateCommands();
        }, Qt::QueuedConnection);
        // The window's borders are known once it has its platform window.
        m_pTarvFrame->winId();
        // Measured with its borders, so that the window as the user sees it is centred and not
        // just its inner area.
        QRect placed = m_pTarvFrame->frameGeometry();
        placed.moveCenter(frameGeometry().center());
        m_pTarvFrame->move(placed.topLeft());
        // Centred on a main window that reaches beyond the screen, it would too.
        platform::ui::keepInsideScreen(*m_pTarvFrame);
        // Earlier calls found no sheet. This one hands the period in the boxes to the sheet that
        // now exists.
        ApplyPeriod();
    }
    if (m_pTarvFrame->isVisible()) {
        Sheet()->PromptSave();
        // A recalculation that cannot be ended keeps the window on screen; the help context below
        // is then left as it is too.
        if (!Sheet()->SwitchAufrollungMode(1)) return;
        m_pTarvFrame->hide();
    } else {
        m_pTarvFrame->show();
        m_pTarvFrame->raise();
        m_pTarvFrame->activateWindow();
        // Runs each time the window is shown, not just at its creation.
        Sheet()->OnNew();
    }
    // Read back after the switch, so one line serves both directions of the toggle.
    g_nHelpContext = m_pTarvFrame->isVisible() ? kHelpCalcWindow : kHelpDefault;
}

// The wage slip module in front has its own topic and goes first. Otherwise a topic set by a
// running handler wins, and the calculation window's topic only takes the place of the default.
void CMainFrame::OnHelp() {
    if (const WageSlipModuleView* module = CurrentModule()) {
        platform::ui::openApplicationHelp(module->HelpTopic());
        return;
    }
    if (g_nHelpContext == kHelpDefault && IsCalcWindowVisible()) g_nHelpContext = kHelpCalcWindowF1;
    platform::ui::openApplicationHelp(g_nHelpContext);
}

void CMainFrame::OnHelpTopics() { platform::ui::openApplicationHelpPage("files/start.htm"); }

// Switches to another client in an order that can be undone: reports and calculation are settled
// first, the old client's settings are saved, and the new database must open before the new
// settings are loaded. If it does not open, the previous client is put back.
void CMainFrame::OnMandantenwechsel() {
    if (!m_pTabView->CloseReportTabs(true, true)) return;
    // The command toggles, so calling it while the window is visible hides it.
    if (IsCalcWindowVisible()) OnLohnGehaltsberechnung();
    // A calculation that could not be stored keeps the client it belongs to.
    if (!OnFileNew()) return;

    // Saved under the old number while that client is still the current one; after the switch the
    // options in memory would belong to the other client.
    const int current = m_state.CurrentMandantNumber();
    m_state.SaveSettings(current);
    // The login works on a copy, so a result of -1 leaves the current client's record untouched.
    MandantRecord chosen = m_state.CurrentMandant();
    const int result = m_state.RunLogin(chosen);
    if (result != -1 && result != current) {
        // Kept for the way back, because the next line overwrites the only other copy.
        const MandantRecord previous = m_state.CurrentMandant();
        m_state.CurrentMandant() = chosen;
        m_state.SetCurrentMandantNumber(result);
        m_state.CloseDatabase();
        if (m_state.CheckAndOpenDatabase()) {
            m_state.LoadSettings(result);
        } else {
            // Carrying on with the tables of a database that did not open would lose every
            // entry; the client that worked stays chosen.
            showMessage(QStringLiteral("Die Datenbank des Mandanten %1 konnte nicht geöffnet werden.\n"
                                       "Der Mandant %2 bleibt gewählt.")
                            .arg(Name1Of(chosen), Name1Of(previous))
                            .toStdString(),
                        platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            // Record and number go back together before the database is opened again. Restoring
            // only one of them would leave name and settings belonging to different clients.
            m_state.CurrentMandant() = previous;
            m_state.SetCurrentMandantNumber(current);
            m_state.CloseDatabase();
            // Neither database can be used now, so the program closes instead of working without
            // one.
            if (!m_state.CheckAndOpenDatabase()) {
                showMessage("Datenbank konnte nicht geprüft werden\nProgramm wird beendet",
                            platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
                UpdateTitle("Orvelle - Tarvenza - %1");
                close();
                return;
            }
        }
    } else if (result == current) {
        // The same client was chosen again: no database change is needed, but the record is taken
        // over as the login returned it.
        m_state.CurrentMandant() = chosen;
    }

    // Reached after a login that kept the client too. The employee list must come from the
    // database that is now open.
    if (CalculationSheet* sheet = Sheet()) {
        sheet->ResetInputs(1);
        sheet->LoadEmployeeList();
    }
    UpdateTitle("Orvelle - Tarvenza - %1");
}

// The items are new actions with copied states, because their texts differ from those of the
// commands. The states are those at the moment of building, so the menu is meant to be shown at
// once. The caller deletes it.
QMenu* CMainFrame::BuildContextMenu(QWidget* parent) {
    UpdateCommands();
    auto* menu = new QMenu(parent);
    for (const ContextEntry& entry : kContextMenu) {
        QAction* item = menu->addAction(QString::fromUtf8(entry.text));
        item->setData(entry.id);
        if (entry.id == cmd::ContextCopy) {
            // Copying is the current report view's own.
            const CFPSpreadView* view = CurrentGridView();
            item->setEnabled(view != nullptr && view->IsCommandEnabled(entry.id));
            connect(item, &QAction::triggered, this, [this, id = entry.id] { RouteToView(id); });
            continue;
        }
        const QAction* command = GetCommand(entry.id);
        item->setEnabled(command != nullptr && command->isEnabled());
        if (command != nullptr && command->isCheckable()) {
            item->setCheckable(true);
            item->setChecked(command->isChecked());
        }
        // Goes through RunCommand, which checks again whether the command is available at the
        // moment of the click.
        if (command != nullptr) connect(item, &QAction::triggered, this, [this, id = entry.id] { RunCommand(id); });
    }
    return menu;
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened from the keyboard has no meaningful pointer position, so it appears just
    // inside the upper left corner of the tab area.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? centralWidget()->mapToGlobal(QPoint(5, 5))
                          : event->globalPos();
    QMenu* menu = BuildContextMenu(this);
    menu->exec(at);
    // exec returns when the menu has closed, so nothing uses it any more. Without this line one
    // menu per click would stay behind as a child of the window.
    delete menu;
}

// Installed on the application, so it sees the events of every window, the calculation window
// included. The cheap type test comes first for that reason, and the base class result is returned
// so that the key still goes on to its target.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A key that may be one of the accelerators: bring every command up to date before the
    // shortcut is looked up, so that none acts on a stale state or stays disabled.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const auto& [id, command] : m_commands) {
            // Ctrl+S, for example, matches cmd::Save. One match is enough, since UpdateCommands
            // refreshes the whole table; ordinary typing matches nothing and costs no refresh.
            if (command.action->shortcuts().contains(pressed)) {
                UpdateCommands();
                break;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A project that could not be saved keeps the window open.
    if (!m_pTabView->ConfirmCloseWageSlip()) {
        event->ignore();
        return;
    }
    // A calculation that could not be stored keeps the window open.
    if (CalculationSheet* sheet = Sheet(); sheet != nullptr && !sheet->PromptSave()) {
        event->ignore();
        return;
    }
    // Comes after both questions, so a close that was called off writes no layout, and before any
    // window is hidden.
    SaveLayout();
    // The calculation window has had its question: it goes with the main window, which it would
    // otherwise keep from closing when the program ends and asks every shown window to close.
    if (m_pTarvFrame != nullptr) m_pTarvFrame->hide();
    QMainWindow::closeEvent(event);
    // The program ends with its main window, whatever other windows are open (they are closed); the
    // exit follows once the loop has returned.
    if (event->isAccepted()) QCoreApplication::quit();
}

// Window state and geometry are binary, while the profile stores strings, hence Base64.
// RestoreLayout reads the same two keys and decodes them the same way.
void CMainFrame::SaveLayout() {
    platform::ui::Profile& profile = platform::ui::Profile::application();
    profile.writeString(kLayoutSection, "State", saveState().toBase64().toStdString());
    profile.writeString(kLayoutSection, "Placement", saveGeometry().toBase64().toStdString());
    profile.sync();
}

void CMainFrame::RestoreLayout() {
    const platform::ui::Profile& profile = platform::ui::Profile::application();
    const std::string placement = profile.readString(kLayoutSection, "Placement", "");
    // A missing entry, as on the first start, and one that Qt rejects both lead to the fixed size
    // of 1024 by 720.
    if (placement.empty() || !restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(placement)))) {
        resize(1024, 720);
    }
    const std::string state = profile.readString(kLayoutSection, "State", "");
    if (!state.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
    // Left by the last session beyond the screen's edge, or on a larger screen: within this one.
    winId();
    platform::ui::keepInsideScreen(*this);
}

// Null when no tab is open or the one in front is not a grid view.
CFPSpreadView* CMainFrame::CurrentGridView() const { return qobject_cast<CFPSpreadView*>(m_pTabView->currentWidget()); }

// True only when the view in front offered the command and carried it out. OnPrint goes on to the
// calculation window when it gets false.
bool CMainFrame::RouteToView(int id) {
    CFPSpreadView* view = CurrentGridView();
    return view != nullptr && view->IsCommandEnabled(id) && view->OnCommand(id);
}

// The module only while its tab is in front. GetWageSlipModule, by contrast, finds it behind other
// tabs as well, which is what saving and the module's menu commands use.
WageSlipModuleView* CMainFrame::CurrentModule() const {
    WageSlipModuleView* module = m_pTabView->GetWageSlipModule();
    return module != nullptr && m_pTabView->currentWidget() == m_pTabView->GetView(ReportTab::Dienstgebermeldung)
               ? module
               : nullptr;
}

// Does nothing when no module is open. The tab need not be in front.
void CMainFrame::OnModule(const std::function<void(WageSlipModuleView&)>& run) {
    if (WageSlipModuleView* module = m_pTabView->GetWageSlipModule()) run(*module);
}

// When the module is already open, the reports are left alone. Otherwise the other tabs must close
// first, and false means one of them did not, so the caller opens nothing.
bool CMainFrame::PrepareModuleOpening() {
    HideCalcWindow(true);
    return m_pTabView->GetWageSlipModule() != nullptr || m_pTabView->CloseReportTabs(true, true);
}

void CMainFrame::OnImportLohnzettel() {
    if (!PrepareModuleOpening()) return;
    const std::string path = platform::grid::chooseFile(
        {platform::grid::FileRequest::Mode::Open, "Alle Dateien (*.*);;ASC Dateien (*.asc);;Text Dateien (*.txt)", "", this});
    // An empty path means that no file was chosen.
    if (path.empty()) return;
    m_pTabView->ShowDienstgebermeldung(true, path);
}

void CMainFrame::OnOpenNachversteuerung() {
    if (!PrepareModuleOpening()) return;
    m_pTabView->ShowDienstgebermeldung(false, "");
}

void CMainFrame::OnImportExcel() {
    WageSlipModuleView* module = m_pTabView->GetWageSlipModule();
    if (module == nullptr) return;
    // Both spreadsheet formats are read.
    const std::string path =
        platform::grid::chooseFile({platform::grid::FileRequest::Mode::Open, "Excel Mappe (*.xls *.xlsx)", "xls", this});
    if (path.empty()) return;
    module->ShowOutputTab(0);
    module->ImportWorkbook(path);
}

// Replaces the module's own entries in the DGM menu. They are kept apart from m_commands because
// the module in front, and not a rule, decides whether they are enabled or checked.
void CMainFrame::SetModuleViewCommands(const std::vector<ModuleViewCommand>& commands) {
    // A deleted QAction removes itself from the menu that shows it, so the old entries need no
    // separate removal.
    for (const auto& [id, action] : m_moduleViewActions) delete action;
    m_moduleViewActions.clear();
    m_pDgmMenu->addSeparator();
    std::map<QString, QMenu*> submenus;
    for (const ModuleViewCommand& command : commands) {
        QMenu* into = m_pDgmMenu;
        if (!command.submenu.isEmpty()) {
            // The reference into the map is null the first time a submenu title appears and is
            // filled on the spot. Commands with the same title therefore share one submenu.
            QMenu*& sub = submenus[command.submenu];
            if (sub == nullptr) sub = m_pDgmMenu->addMenu(command.submenu);
            into = sub;
        }
        auto* action = new QAction(command.text, this);
        action->setData(command.id);
        action->setCheckable(command.checkable);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, id = command.id] {
            // These actions do not pass through RunCommand, so the same pattern is repeated here:
            // refresh, check against the module now in front, run, refresh. The last refresh also
            // corrects the mark that a checkable action flips by itself.
            UpdateCommands();
            WageSlipModuleView* module = CurrentModule();
            if (module != nullptr && module->IsViewCommandEnabled(id)) module->RouteCommand(id);
            UpdateCommands();
        });
        into->addAction(action);
        m_moduleViewActions.emplace_back(command.id, action);
    }
    UpdateCommands();
}

// Serves two independent things, and one command can do both: the calculation when its first page
// and pay grid are on display, and the wage slip project when it holds imported data.
void CMainFrame::OnSave() {
    CalculationSheet* sheet = Sheet();
    if (sheet != nullptr && sheet->ActivePage() == 0 && sheet->IsPayGridVisible()) {
        // The inputs are cleared only if saving returned a non-zero result and the option asks for
        // it. After a zero result they stay, so the entry is not lost.
        if (sheet->SaveCalculation() != 0 && m_state.GetOptions().dlgClear != 0) sheet->ResetInputs(1);
    }
    WageSlipModuleView* module = m_pTabView->GetWageSlipModule();
    if (module != nullptr && module->HoldsImportedData()) module->SaveProject();
}

// Looks for something to print in a fixed order and stops at the first that takes the command: the
// wage slip in the module in front, then the grid view in front, then the visible calculation
// window.
void CMainFrame::OnPrint() {
    // Whatever prints below is one command: one output, a failure told once.
    PrintCommand print;
    if (WageSlipModuleView* module = CurrentModule(); module != nullptr && module->ShowsWageSlip()) {
        module->PrintWageSlip();
        return;
    }
    if (RouteToView(cmd::Print)) return;
    if (!IsCalcWindowVisible()) return;
    if (Sheet()->ActivePage() == 0) Sheet()->OnPrintCalculation();
    else Sheet()->OnPrintPage();
}

void CMainFrame::OnJahresbrutto() {
    if (!IsCalcWindowVisible()) return;
    if (Sheet()->IsAnnualView()) Sheet()->ShowMonthlyView();
    else Sheet()->ShowAnnualView();
}

// Choosing the direction already set does not touch the sheet; the refresh at the end of
// RunCommand restores the check mark that the click flipped.
void CMainFrame::OnDirection(int direction) {
    if (m_nCalcDirection == direction) return;
    m_nCalcDirection = direction;
    if (CalculationSheet* sheet = Sheet()) sheet->SetCalcDirection(direction);
}

// The wage slip module in front gets the command first, and the dialog opens only when it
// declines. The result goes into the calculator before ApplyInputs makes the sheet take it up.
void CMainFrame::OnKfz() {
    if (WageSlipModuleView* module = CurrentModule(); module != nullptr && module->RouteCommand(cmd::KfzPrivatnutzung)) return;
    CTarvCalc& calc = m_state.Calc();
    double notionalCommutingCosts = 0;
    // Without the window the dialog only informs; its results are dropped.
    const bool takeOver = IsCalcWindowVisible() && !Sheet()->IsAnnualView();
    const double benefit = BenefitDialogs().QELShowKfzModal(calc.Jahr, calc.Monat, &notionalCommutingCosts, takeOver);
    // A negative benefit is a cancelled dialog.
    if (!takeOver || benefit < 0 || !IsCalcWindowVisible()) return;
    calc.SetLohnart(kSachbezugGroup, kKfzLine, benefit);
    calc.SetFiktiveFahrtkosten(notionalCommutingCosts);
    Sheet()->ApplyInputs(1);
}

// Follows the same steps as OnKfz, but the dialog gives one amount and there are no commuting
// costs to hand on.
void CMainFrame::OnWohnung() {
    if (WageSlipModuleView* module = CurrentModule(); module != nullptr && module->RouteCommand(cmd::Dienstwohnung)) return;
    CTarvCalc& calc = m_state.Calc();
    const bool takeOver = IsCalcWindowVisible() && !Sheet()->IsAnnualView();
    const double benefit = BenefitDialogs().QELShowWohnungModal(calc.Jahr, takeOver);
    if (!takeOver || benefit < 0 || !IsCalcWindowVisible()) return;
    calc.SetLohnart(kSachbezugGroup, kWohnungLine, benefit);
    Sheet()->ApplyInputs(1);
}

void CMainFrame::OnNebenkosten() {
    const CTarvCalc& calc = m_state.Calc();
    // 10.2000 and 01.2001 open the dialog, 09.2000 gets the message below. The month counts only
    // within the year 2000.
    if (calc.Jahr > 2000 || (calc.Jahr == 2000 && calc.Monat > 9)) {
        const ProgramState::Options options = m_state.GetOptions();
        BenefitDialogs().QELShowNebenkostenModal(calc.Jahr, calc.Monat, options.bundesland, options.uBahn != 0);
        return;
    }
    showMessage(QString::asprintf("Aktuelles Abrechnungsdatum: %02d.%4d\nBerechnung erst ab 10.2000 möglich.", calc.Monat,
                                  calc.Jahr)
                    .toStdString(),
                platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

// Either function may be empty; its command is then unavailable for years up to 2001.
void CMainFrame::SetOwnTaxTableDialogs(std::function<void()> wageTax, std::function<void()> incomeTax) {
    m_ownWageTaxTable = std::move(wageTax);
    m_ownIncomeTaxTable = std::move(incomeTax);
    UpdateCommands();
}

void CMainFrame::OnTaxTable(bool wageTax) {
    const CTarvCalc& calc = m_state.Calc();
    if (calc.Jahr > 2001) {
        if (wageTax) BenefitDialogs().QELShowLohnsteuerrechnerModal(calc.Jahr, calc.Monat);
        else BenefitDialogs().QELShowEStrechnerModal(calc.Jahr, calc.Monat);
        return;
    }
    // Reached for years up to 2001. An empty function means there is no such dialog, and nothing
    // happens.
    const std::function<void()>& own = wageTax ? m_ownWageTaxTable : m_ownIncomeTaxTable;
    if (own) own();
}

// Both dialogs run with the report tabs closed and the calculation window hidden through its save
// question. If a tab does not close, neither dialog opens.
void CMainFrame::OnLoginAdministration(bool users) {
    if (!m_pTabView->CloseReportTabs(true, true)) return;
    if (IsCalcWindowVisible()) OnLohnGehaltsberechnung();
    if (users) m_state.RunUserDlg();
    else m_state.RunMandantenDlg();
}

// The two employee list commands become available through this call, hence the refresh.
void CMainFrame::SetEmployeeSelection(EmployeeSelection select) {
    m_selectEmployees = std::move(select);
    UpdateCommands();
}

void CMainFrame::OnEmployeeListReport(ReportTab report) {
    const bool employees = report == ReportTab::Dienstnehmerliste;
    // Nothing the employee list starts touches the calculation: a plain hide.
    HideCalcWindow(!employees);
    const auto open = [this, employees] {
        if (employees) m_pTabView->ShowDienstnehmerliste();
        else m_pTabView->ShowDienstgeberliste();
    };
    // With the tab already open the command only closes it, so the user is not asked to select
    // employees for a list that is about to go.
    if (m_pTabView->GetView(report) != nullptr) {
        open();  // closes the open tab
        return;
    }
    // The months are held in locals and stored only after the selection has been confirmed, so a
    // cancelled one leaves the earlier range in place. The employee list is passed directly.
    int fromMonth = 0;
    int toMonth = 0;
    if (!m_selectEmployees(m_pTabView->m_arrSelectedEmployees, fromMonth, toMonth)) return;
    m_pTabView->m_nVonMonat = fromMonth;
    m_pTabView->m_nBisMonat = toMonth;
    open();
}

void CMainFrame::OnSchnellabrechnung(const std::function<bool()>& runDialog) {
    // The run stores months from the master data, the page's employee's among them: a changed
    // calculation, on screen or hidden, is offered for saving first and the page let go, as before
    // the annual account, so that the run neither bills over unsaved work unasked nor leaves the
    // page holding a month it has stored over. One that could not be stored stays: no run.
    if (CalculationSheet* sheet = Sheet()) {
        if (!sheet->PromptSave()) return;
        sheet->ResetInputs(1);
        sheet->LoadEmployeeList();
    }
    // Needs no question, as the calculation has just been stored or dropped.
    HideCalcWindow(false);
    if (!m_pTabView->CloseReportTabs(false, true)) return;
    if (m_pTabView->GetView(ReportTab::Journal) == nullptr) m_pTabView->ShowJournal();
    if (!runDialog()) return;
    // Looked up again after the run, since the tab may be gone by then. The cast yields null in
    // that case or for a view of another class, and the refresh is skipped.
    if (auto* journal = dynamic_cast<ReportTabView*>(m_pTabView->GetView(ReportTab::Journal))) {
        journal->RefreshPeriod(m_state.Calc().Jahr, m_state.Calc().Monat);
    }
}

void CMainFrame::OnJahreslohnkonto(const std::function<int(long& employeeId)>& runDialog) {
    // The account stores months of an employee: a changed calculation is settled first also when
    // a plain hide left it behind the window, or it would be offered afterwards over his new months.
    if (CalculationSheet* sheet = Sheet()) {
        // A calculation that could not be stored stays on screen: no account is made.
        if (!sheet->PromptSave()) return;
        sheet->ResetInputs(1);
        sheet->LoadEmployeeList();
        // A plain hide: the save question has been asked above, and calling the toggle command
        // would ask it again.
        if (IsCalcWindowVisible()) m_pTarvFrame->hide();
    }
    if (!m_pTabView->CloseReportTabs(true, false)) return;
    long employeeId = 0;
    // 0 means that no account was made, and employeeId is then not used.
    if (runDialog(employeeId) == 0) return;
    // Applies the period anew and clears the sheet before the account opens for the employee the
    // dialog returned.
    OnFileNew();
    m_pTabView->ShowLohnkontoFor(employeeId);
}

void CMainFrame::OnOptionen(const std::function<bool()>& runSheet) {
    if (!runSheet()) return;
    const int number = m_state.CurrentMandantNumber();
    // Saving must come first: loading straight away would overwrite the options just chosen with
    // the stored ones.
    m_state.SaveSettings(number);
    m_state.LoadSettings(number);
    // A calculation that could not be stored stays on screen as it is.
    if (CalculationSheet* sheet = Sheet(); sheet != nullptr && sheet->PromptSave()) sheet->ResetInputs(1);
}

void CMainFrame::OnPrintAllPayslips(const std::function<void()>& printAll) {
    if (IsCalcWindowVisible()) OnLohnGehaltsberechnung();
    // The journal is opened before the question and stays open whatever the answer is.
    if (m_pTabView->GetView(ReportTab::Journal) == nullptr) m_pTabView->ShowJournal();
    const int answer = showMessage("Ausdruck der Lohn/Gehaltsberechnung aller berechneten Dienstnehmer durchführen?",
                                   platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
    if (answer != platform::ui::IDYES) return;
    printAll();
}

void CMainFrame::OnDatenreorganisation(const std::function<void()>& reorganise) {
    const int answer = showMessage("Datenreorganisation:\n\n"
                                   "Die Datenreorganisation stimmt die monatlichen Abrechnungsdaten aller Dienstnehmer ab.\n"
                                   "Dieser Vorgang kann je nach Menge der Daten einige Minuten in Anspruch nehmen.\n\n"
                                   "Soll die Reorganisation gestartet werden?",
                                   platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
    // The question comes before anything is closed, so answering no leaves the tabs and the
    // calculation as they were.
    if (answer != platform::ui::IDYES) return;
    if (!m_pTabView->CloseReportTabs(true, true)) return;
    if (IsCalcWindowVisible()) OnLohnGehaltsberechnung();
    // Clears the sheet before the stored months are worked on, so that it does not go on showing
    // figures from before the reorganisation.
    OnFileNew();
    reorganise();
    showMessage("Datenreorganisation beendet", platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}
