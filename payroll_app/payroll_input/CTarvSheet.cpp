#include "payroll_app/payroll_input/CTarvSheet.h"

#include <QComboBox>
#include <QKeyEvent>

#include <charconv>
#include <cstdio>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "shared/db/CDb.h"
#include "payroll_app/payroll_input/BemessungRows.h"
#include "payroll_app/payroll_input/CBemessungsPage.h"
#include "payroll_app/payroll_input/CBerechPage.h"
#include "payroll_app/payroll_input/CDgaPage.h"
#include "payroll_app/payroll_input/CLstbearbeitung.h"
#include "payroll_app/payroll_input/SheetFrame.h"
#include "payroll_app/reports/ChangeLogView.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CCurrencyEdit.h"

namespace {

const char kCaption[] = "Tarvenza - Lohn-/Gehaltsberechnung";
constexpr int kMaxCopies = 10;

void ShowNoCalculation() {
    platform::ui::showMessage(kKeineBerechnungText, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

bool ClearAfterStoring() { return g_IniFile.m_nDlgClear != 0; }

}  // namespace

CTarvSheet::CTarvSheet(QWidget* parent, std::unique_ptr<SheetFrame> frame)
    : platform::ui::PropertySheet(QString::fromUtf8(kCaption), parent, Mode::Child),
      m_pBerechPage(new CBerechPage),
      m_pBemessungsPage(new CBemessungsPage),
      m_pDgaPage(new CDgaPage),
      m_pMainFrame(std::move(frame)) {
    setObjectName(QStringLiteral("CTarvSheet"));
    // The window takes the size the input page was laid out for, not its smallest one.
    const QSize designed = m_pBerechPage->size();
    AddPage(m_pBerechPage);
    AddPage(m_pBemessungsPage);
    AddPage(m_pDgaPage);
    // A result page, also one reached from the other, shows no month whose client symbol is gone.
    const auto ready = [this] { return m_pBerechPage->ReadyToShowResults(); };
    m_pBemessungsPage->SetShowCheck(ready);
    m_pDgaPage->SetShowCheck(ready);
    SetStartPage(0);
    resize(sizeHint() + (designed - m_pBerechPage->sizeHint()).expandedTo(QSize(0, 0)));
    // The employee master-data sheet is not part of the program yet.
    connect(m_pBerechPage, &CBerechPage::commandChosen, this, &CTarvSheet::OnCommand);
    connect(m_pBemessungsPage, &CBemessungsPage::commandChosen, this, &CTarvSheet::OnCommand);
    connect(m_pDgaPage, &CDgaPage::commandChosen, this, &CTarvSheet::OnCommand);
}

// The pages outlive the link to the main window: they go with the base's children.
CTarvSheet::~CTarvSheet() { m_pBerechPage->SetFrame(nullptr); }

void CTarvSheet::SetFrame(QWidget* frame) {
    m_pFrame = frame;
    // The page reaches the main window once the sheet sits in its calculation window.
    m_pBerechPage->SetFrame(frame != nullptr ? m_pMainFrame.get() : nullptr);
}

void CTarvSheet::OnCommand(int id) {
    // Every command acts on what the screen shows: a cell still being typed into is ended first.
    m_pBerechPage->EndGridEdit();
    struct Entry {
        int id;
        void (CTarvSheet::*run)();
    };
    static constexpr Entry kCommands[] = {
        {CBerechPage::kCmdNeu, &CTarvSheet::OnNew},
        {CBerechPage::kCmdBeenden, &CTarvSheet::OnCloseCalculation},
        {CBemessungsPage::kCmdDrucken, &CTarvSheet::OnPrintPage},
        {CBemessungsPage::kCmdBeenden, &CTarvSheet::OnCloseResultPage},
        {CBerechPage::kCmdDrucken, &CTarvSheet::OnPrintCalculation},
        {CBerechPage::kCmdSpeichern, &CTarvSheet::OnSave},
        {CBerechPage::kCmdBruttoNetto, &CTarvSheet::OnBruttoNetto},
        {CBerechPage::kCmdNettoBrutto, &CTarvSheet::OnNettoBrutto},
        {CBerechPage::kCmdLstBearbeitung, &CTarvSheet::OnLstBearbeitung},
        {CBerechPage::kCmdDienstnehmer, &CTarvSheet::OnEmployeeAdmin},
        {CBemessungsPage::kCmdKopieren, &CTarvSheet::OnCopyResultPage},
        {CBerechPage::kCmdKopieren, &CTarvSheet::OnCopy},
        {CBerechPage::kCmdAufrollung, &CTarvSheet::OnAufrollung},
        {CBerechPage::kCmdVerlauf, &CTarvSheet::OnMonthHistory},
    };
    for (const Entry& entry : kCommands) {
        if (entry.id == id) {
            (this->*entry.run)();
            return;
        }
    }
}

bool CTarvSheet::IsCalculationPresent() { return ::IsCalculationPresent(g_Calc); }

void CTarvSheet::OnNew() {
    // The employee is dropped below: a changed calculation is offered for saving first, and kept
    // on screen when storing it failed.
    if (!m_pBerechPage->PromptSave()) return;
    m_pBerechPage->SetEmployeeId(-1);
    m_pBerechPage->SetPeriod(g_Calc.Monat, g_Calc.Jahr);
    m_pBerechPage->ResetInputs(1);
    g_Calc.SetAufrollung(0);
    SetActivePage(0);
}

void CTarvSheet::FrameActivated(bool active) {
    if (active) OnActivate();
}

void CTarvSheet::OnActivate() { g_Calc.RestoreZeitraum(); }

bool CTarvSheet::PromptSave() { return m_pBerechPage->PromptSave(); }

void CTarvSheet::EndOpenEdit() { m_pBerechPage->EndGridEdit(); }

void CTarvSheet::ResetInputs(int defaults) { m_pBerechPage->ResetInputs(defaults); }

void CTarvSheet::LoadEmployeeList() { m_pBerechPage->LoadEmployeeList(); }

void CTarvSheet::DropMonthOfDeletedEmployee() { m_pBerechPage->DropMonthOfDeletedEmployee(); }

void CTarvSheet::RefillSVSymbolCombo() { m_pBerechPage->RefillSVSymbolCombo(); }

void CTarvSheet::ClosingChanged() { m_pBerechPage->ShowClosing(); }

bool CTarvSheet::SwitchAufrollungMode(int leave) { return m_pBerechPage->SwitchAufrollungMode(leave); }

void CTarvSheet::SetPeriod(int month, int year) { m_pBerechPage->SetPeriod(month, year); }

int CTarvSheet::SaveCalculation() { return m_pBerechPage->SaveCalculation(); }

// The main window's commands call it after they changed the month's calculator.
void CTarvSheet::ApplyInputs(int) { m_pBerechPage->CalculatorChanged(); }

void CTarvSheet::MasterDataStored() {
    // A month shown as billed stays as it was billed and paid: only its recalculation takes what
    // is on file now.
    if (m_pBerechPage->State().employeeId == -1 || m_pBerechPage->State().asBilled) return;
    TakeTodaysMonthInputs(g_Db, g_Calc);
    m_pBerechPage->ApplyInputs(1);
}

void CTarvSheet::SetCalcDirection(int direction) { m_pBerechPage->SetCalcDirection(direction); }

void CTarvSheet::ShowAnnualView() { m_pBerechPage->ShowAnnualView(); }

void CTarvSheet::ShowMonthlyView() { m_pBerechPage->ShowMonthlyView(); }

bool CTarvSheet::IsAnnualView() const { return m_pBerechPage->State().view == 0; }

bool CTarvSheet::IsPayGridVisible() const {
    const TSpread* grid = m_pBerechPage->MonthlyGrid();
    return grid != nullptr && !grid->isHidden();
}

int CTarvSheet::EmployeeId() const { return m_pBerechPage->State().employeeId; }

bool CTarvSheet::IsRecalculating() const { return m_pBerechPage->State().aufrollungMode != 0; }

void CTarvSheet::CloseWindow() {
    // The page has asked already; the window's close box would ask again. A recalculation ends
    // with its window, as it does when the main window hides it: otherwise the main window's
    // period boxes and batch run stay held for a window no longer shown.
    if (!m_pBerechPage->SwitchAufrollungMode(1)) return;
    if (m_pFrame != nullptr) m_pFrame->hide();
}

void CTarvSheet::OnCloseCalculation() {
    OnCloseResultPage();
    SetActivePage(0);
}

void CTarvSheet::OnCloseResultPage() {
    // A calculation that could not be stored stays on screen.
    if (!m_pBerechPage->PromptSave()) return;
    if (ClearAfterStoring()) OnNew();
    CloseWindow();
}

void CTarvSheet::OnSave() {
    if (m_pBerechPage->SaveCalculation() != 0 && ClearAfterStoring()) OnNew();
}

void CTarvSheet::OnBruttoNetto() {
    if (m_pMainFrame == nullptr || m_pMainFrame->CalcDirection() == 1) return;
    m_pMainFrame->SetCalcDirection(1);
    m_pBerechPage->SetCalcDirection(1);
}

void CTarvSheet::OnNettoBrutto() {
    if (m_pMainFrame == nullptr || m_pMainFrame->CalcDirection() == 0) return;
    m_pMainFrame->SetCalcDirection(0);
    m_pBerechPage->SetCalcDirection(0);
}

void CTarvSheet::OnEmployeeAdmin() {
    const bool stored = m_pMainFrame != nullptr && m_pMainFrame->RunEmployeeSheet(this);
    m_pBerechPage->DropMonthOfDeletedEmployee();
    if (!stored) return;
    m_pBerechPage->LoadEmployeeList();
    MasterDataStored();
    // A changed month that could not be stored stays, with its employee.
    m_pBerechPage->ResetInputs(1);
}

void CTarvSheet::OnLstBearbeitung() {
    CLstbearbeitung dialog(this, g_Calc);
    if (dialog.exec() == QDialog::Accepted) m_pBerechPage->CalculatorChanged();
}

void CTarvSheet::OnCopyResultPage() {
    if (!IsCalculationPresent()) {
        ShowNoCalculation();
        return;
    }
    if (GetActiveIndex() == 1) m_pBemessungsPage->CopyToClipboard();
    if (GetActiveIndex() == 2) m_pDgaPage->CopyToClipboard();
}

void CTarvSheet::OnHelpInfo() { platform::ui::openHelp(g_strHelpFile, g_nHelpContext); }

void CTarvSheet::OnCopy() { m_pBerechPage->CopyToClipboard(); }

void CTarvSheet::OnMonthHistory() {
    const int employee = m_pBerechPage->State().employeeId;
    if (employee <= 0) return;
    change_log_view::OpenMonthHistory(this, ClientRecordText(g_CurrentMandant.Name1), employee, g_Calc.Jahr,
                                      g_Calc.Monat);
}

void CTarvSheet::OnAufrollung() {
    if (m_pBerechPage->State().aufrollungMode == 0) {
        m_pBerechPage->SwitchAufrollungMode(0);
        return;
    }
    // Leaving asks for a changed month first; one that could not be stored keeps the mode.
    if (!m_pBerechPage->SwitchAufrollungMode(1)) return;
    g_Calc.SetAufrollung(0);
    if (m_pMainFrame == nullptr) return;
    const int month = m_pMainFrame->BoxMonth();
    const int year = m_pMainFrame->BoxYear();
    g_Calc.SetZeitraum(year, month, 1, DaysOfMonth(month, year));
    g_Calc.LoadParameter(0);
    m_pBerechPage->SetPeriod(month, year);
}

std::unique_ptr<CLLPrint> CTarvSheet::MakePrinter(int& ownData) const {
    auto printer = std::make_unique<CLLPrint>(m_jobs, g_Calc, g_CurrentMandant);
    const int employeeId = m_pBerechPage->State().employeeId;
    ownData = employeeId > 0 ? 1 : 0;
    // The record set's buffer may have moved on since the employee was chosen.
    if (ownData != 0 && g_AdrRs.FindById(employeeId, false)) printer->SetEmployee(ReportEmployeeOf(g_AdrRs));
    // A month shown as billed prints its gross, deductions and net as billed.
    if (m_pBerechPage->State().asBilled) printer->SetPayslipTotals(PayslipTotals::AsKept);
    return printer;
}

void CTarvSheet::OnPrintPage() {
    if (!m_pBerechPage->ReadyToShowOrPrint()) return;
    if (!IsCalculationPresent()) {
        ShowNoCalculation();
        return;
    }
    int ownData = 0;
    std::unique_ptr<CLLPrint> printer = MakePrinter(ownData);
    if (GetActiveIndex() == 1) {
        printer->Print(this, CLLPrint::kBemessung, &m_pBemessungsPage->Grid(), ownData, 0);
    } else if (GetActiveIndex() == 2) {
        TSpread& grid = m_pDgaPage->Grid();
        printer->SetDgaShift(m_pDgaPage->GetSvBlockShift(), m_pDgaPage->GetTotalBlockShift());
        const int shown = grid.activeSheet();
        const int addressed = grid.sheet();
        // The report reads the sheet the grid addresses; each sheet is shown while it prints.
        for (int s = 1; s <= grid.sheetCount(); ++s) {
            grid.setActiveSheet(s);
            grid.setSheet(s);
            printer->Print(this, CLLPrint::kDga, &grid, ownData, m_pDgaPage->GetExtraBits());
        }
        grid.setActiveSheet(shown);
        grid.setSheet(addressed);
    }
}

void CTarvSheet::PrintAnnualSheet() {
    if (g_CalcJahr.Jahresbrutto == 0) {
        ShowNoCalculation();
        return;
    }
    int ownData = 0;
    std::unique_ptr<CLLPrint> printer = MakePrinter(ownData);
    const auto* kilometer = m_pBerechPage->findChild<QComboBox*>(QStringLiteral("kilometerBox"));
    const auto* svSymbol = m_pBerechPage->findChild<QComboBox*>(QStringLiteral("svSymbolBox"));
    const auto* lstFrei = m_pBerechPage->findChild<CCurrencyEdit*>(QStringLiteral("lstFreiEdit"));
    // "%.10g" with a point whatever the process locale: the print turns it into its amount.
    char amount[40];
    const auto printed = std::to_chars(amount, amount + sizeof amount - 1,
                                       lstFrei != nullptr ? lstFrei->GetDoubleValue() : 0.0,
                                       std::chars_format::general, 10);
    *(printed.ec == std::errc{} ? printed.ptr : amount) = '\0';
    printer->SetJahrTexte(kilometer != nullptr ? kilometer->currentText().toStdString() : std::string(),
                          svSymbol != nullptr ? svSymbol->currentText().toStdString() : std::string(), amount);
    printer->Print(this, CLLPrint::kJahr, m_pBerechPage->findChild<TSpread*>(QStringLiteral("yearGrid")), ownData, 0);
}

void CTarvSheet::OnPrintCalculation() {
    // What is printed and stored is what the screen shows, a cell still being typed into included;
    // nothing is printed under a client symbol another user deleted.
    if (!m_pBerechPage->ReadyToShowOrPrint()) return;
    int copies = g_IniFile.m_nCopy;
    if (copies < 1 || copies > kMaxCopies) copies = 1;

    if (m_pBerechPage->State().view != 1 && m_nBatchPrint == 0) {
        PrintAnnualSheet();
        return;
    }

    int ownData = 0;
    std::unique_ptr<CLLPrint> owned = MakePrinter(ownData);
    if (!IsCalculationPresent() && !owned->HasAufrollungDifferenz()) {
        ShowNoCalculation();
        return;
    }
    // A chosen employee's month is stored first, with every check and question of the store;
    // what is printed then is what the file holds. A refused or failed store has told the clerk,
    // prints nothing and keeps the calculation on screen.
    const bool store = m_nBatchPrint == 0 && ownData != 0;
    if (store) {
        // The printer reads the employee as the file holds him after the store.
        owned.reset();
        if (m_pBerechPage->SaveCalculation() == 0) return;
        owned = MakePrinter(ownData);
    }

    const int aufrollung = g_Calc.Aufrollung;
    for (int copy = 0; copy < copies; ++copy) {
        owned->Print(this, CLLPrint::kAbrechnung, m_pBerechPage->MonthlyGrid(), ownData, 0);
    }
    // The flag goes back before the reset, never after: a reset that left the recalculation must
    // not find it on again.
    g_Calc.Aufrollung = aufrollung;
    if (store && ClearAfterStoring()) OnNew();
}

// F1 on the sheet opens the help at the window's topic; the main window's F1 must not take it.
bool CTarvSheet::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return platform::ui::PropertySheet::event(event);
}

void CTarvSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelpInfo();
        return;
    }
    platform::ui::PropertySheet::keyPressEvent(event);
}
