#pragma once

#include <cstdint>
#include <string>

#include "payroll_app/reports/CL16SpreadView.h"
#include "payroll_app/wage_slips/DGMSlipForm.h"

class CDGMIO;
class DGMISatz;
class DGMLSatz;
class QMenu;
class WageSlipHost;

// The module's third upper tab ("Lohnzettel"): one imported wage slip drawn on the L16 form of
// its billing year. The form is laid out again only when the year changes; otherwise a slip
// overwrites the cells of the one before. Made by the module's tab view; lives as long as it.
class CDGML16View : public CL16SpreadView, public DGMSlipForm {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 2000;

    explicit CDGML16View(QWidget* parent = nullptr);

    // DGMSlipForm.
    void ShowLohnzettel(CDGMIO& io, std::int32_t number) override;
    void PrintForm() override;
    CFPSpreadBaseWnd* FormGrid() override { return &grid(); }
    void SetHost(WageSlipHost* host) override { m_pHost = host; }

    // Print 701 and F1 57670.
    bool OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;

    void FillHeader2001(const DGMISatz& employer, const DGMLSatz& slip);
    void FillHeader2002(const DGMISatz& employer, const DGMLSatz& slip);
    void FillHeader2003(const DGMISatz& employer, const DGMLSatz& slip);
    void FillAmounts2001(const DGMLSatz& slip);
    void FillAmounts2002(const DGMLSatz& slip);
    void FillAmounts2003(const DGMLSatz& slip);

    // "DDMM" as "DD.MM".
    static std::string InsertPunkt(std::string text);
    // "YYYYMMDD" as "DD.MM.YYYY" with the separator given.
    static std::string FormatDatumYYYYMMDD(const std::string& text, char separator);
    // The social status in words; male when sex is 1.
    static std::string SozialeStellungText(int code, int sex);

    // The view's context menu (754); its entries go to the main window. The caller owns it.
    QMenu* BuildContextMenu(QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The header rows shared by the 2002 and 2003 forms.
    void FillPersonRows(const DGMLSatz& slip);
    void RunFrameCommand(int id);
    WageSlipHost* m_pHost = nullptr;
};

// The view class of the module's slip tab, for RegisterWageSlipModule.
DGMSlipFormClass DGML16ViewClass();
