#pragma once

#include <QPointer>

#include <cstdint>
#include <filesystem>

#include "payroll_app/core/ui/C3DTabView.h"
#include "payroll_app/wage_slips/DGMSlipForm.h"

class CDGMIO;
class CDGMImportView;
class CDGMPlusMinusView;
class WageSlipHost;

// The module's upper tab view: the import grid, the additions grid and the wage slip's form.
// Tells the container when "Nachversteuerung" becomes the current tab. Lives as long as the
// container.
class CDGMTabView : public C3DTabView {
    Q_OBJECT
public:
    enum Tab { ImportTab = 0, AdditionsTab = 1, SlipTab = 2 };

    explicit CDGMTabView(QWidget* parent = nullptr);

    // Makes the three tabs; false when one of their views cannot be made (the tab view is then
    // unusable). host: the window, whose period boxes the import grid moves and whose commands the
    // slip form runs.
    bool Create(WageSlipHost* host, const std::filesystem::path& programFolder, int year, const DGMSlipFormClass& slipForm);

    void ShowEmployer(CDGMIO& io, int employer);
    void ShowEmployee(CDGMIO& io, std::int32_t number);
    void ClearGrids();

    CDGMImportView* ImportView() const;
    CDGMPlusMinusView* PlusMinusView() const;
    QWidget* SlipView() const { return m_pSlipView; }
    // The slip view's form; nullptr while it is a placeholder.
    DGMSlipForm* SlipForm() const;

    // Adds a tab whose image the tab image list lacks (2, 10, 12, 13, 14) drawn by the module.
    static int AddModuleTab(C3DTabView& tabs, QWidget* view, const QString& title, int image);

signals:
    // "Nachversteuerung" became the current tab.
    void additionsTabActivated();

private:
    QPointer<CDGMImportView> m_pImportView;
    QPointer<CDGMPlusMinusView> m_pPlusMinusView;
    QPointer<QWidget> m_pSlipView;
};

class CDGMCheckView;
class CDGMExcelImportView;

// The module's lower tab view: the spreadsheet grid and the recalculation check. Lives as long
// as the container.
class CDGMTabOutputView : public C3DTabView {
    Q_OBJECT
public:
    enum Tab { ExcelTab = 0, CheckTab = 1 };

    explicit CDGMTabOutputView(QWidget* parent = nullptr);
    // Makes the two tabs; false when one of their views cannot be made.
    bool Create();

    CDGMExcelImportView* ExcelView() const;
    CDGMCheckView* CheckView() const;

private:
    QPointer<CDGMExcelImportView> m_pExcelView;
    QPointer<CDGMCheckView> m_pCheckView;
};
