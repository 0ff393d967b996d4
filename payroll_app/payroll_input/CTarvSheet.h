#pragma once

#include <memory>

#include "payroll_app/reports/CLLPrint.h"
#include "payroll_app/payroll_input/CalculationSheet.h"
#include "platform/ui/PropertySheet.h"

class CBemessungsPage;
class CBerechPage;
class CDgaPage;
class SheetFrame;

// The calculation sheet: the one child of the calculation window, holding the payroll input page,
// the assessment-bases page and the employer-contributions page. It owns no payroll data; it carries out the commands of the pages'
// context menus on the pages, the program's calculator g_Calc and the report printer. Made by the
// main window's sheet factory when the calculation window is first created, with what it needs of
// the main window handed in; lives as long as that window.
class CTarvSheet : public platform::ui::PropertySheet, public CalculationSheet {
    Q_OBJECT
public:
    // frame: the main window as the sheet sees it; the sheet keeps it. Without it the sheet's period
    // is g_Calc's and the commands that need the window do nothing.
    explicit CTarvSheet(QWidget* parent, std::unique_ptr<SheetFrame> frame = nullptr);
    ~CTarvSheet() override;

    // CalculationSheet
    QWidget* Widget() override { return this; }
    void SetFrame(QWidget* frame) override;
    int ActivePage() const override { return GetActiveIndex(); }
    void SetActivePage(int page) override { PropertySheet::SetActivePage(page); }
    void OnNew() override;
    void FrameActivated(bool active) override;
    bool PromptSave() override;
    void EndOpenEdit() override;
    void ResetInputs(int defaults) override;
    void LoadEmployeeList() override;
    void DropMonthOfDeletedEmployee() override;
    void RefillSVSymbolCombo() override;
    void ClosingChanged() override;
    bool SwitchAufrollungMode(int leave) override;
    void SetPeriod(int month, int year) override;
    int SaveCalculation() override;
    void ApplyInputs(int update) override;
    void MasterDataStored() override;
    void SetCalcDirection(int direction) override;
    void ShowAnnualView() override;
    void ShowMonthlyView() override;
    bool IsAnnualView() const override;
    bool IsPayGridVisible() const override;
    int EmployeeId() const override;
    bool IsRecalculating() const override;

    // The commands of the pages' context menus.
    void OnCloseCalculation();
    void OnCloseResultPage();
    void OnSave();
    void OnBruttoNetto();
    void OnNettoBrutto();
    void OnActivate();
    void OnEmployeeAdmin();
    void OnLstBearbeitung();
    void OnCopyResultPage();
    void OnHelpInfo();
    void OnCopy();
    void OnAufrollung();
    // The change log's rows of the employee's month the page shows.
    void OnMonthHistory();
    void OnPrintPage() override;
    void OnPrintCalculation() override;

    // While set, the print command prints the payslip whatever the page shows and stores nothing
    // (for a caller that prints many employees through the sheet).
    void SetBatchPrint(int batch) { m_nBatchPrint = batch; }
    int GetBatchPrint() const { return m_nBatchPrint; }

    // The report engine the prints go to; the program's own unless a test installs another.
    void SetReportJobs(CLLPrint::JobFactory jobs) { m_jobs = std::move(jobs); }

    CBerechPage* GetBerechPage() const { return m_pBerechPage; }
    CBemessungsPage* GetBemessungsPage() const { return m_pBemessungsPage; }
    CDgaPage* GetDgaPage() const { return m_pDgaPage; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnCommand(int id);
    // The page's calculation has something to print or copy.
    static bool IsCalculationPresent();
    void CloseWindow();
    // A printer for the page's employee: with personal data when one is chosen.
    std::unique_ptr<CLLPrint> MakePrinter(int& ownData) const;
    void PrintAnnualSheet();

    CBerechPage* m_pBerechPage = nullptr;
    CBemessungsPage* m_pBemessungsPage = nullptr;
    CDgaPage* m_pDgaPage = nullptr;
    QWidget* m_pFrame = nullptr;
    std::unique_ptr<SheetFrame> m_pMainFrame;
    int m_nBatchPrint = 0;
    CLLPrint::JobFactory m_jobs = CLLPrint::EngineJobs();
};
