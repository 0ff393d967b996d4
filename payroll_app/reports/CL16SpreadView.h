#pragma once

#include <string>

#include "platform/grid/CFPSpreadView.h"

class CTarvCalc;

namespace l16_form {
struct Table;
}

// The annual wage slip (form L16) drawn as a grid that looks like the paper form, in the layout of
// the slip's year, with the slip's value slots and the writers that put them into the form. The
// derived views fill the slots and the employment members and hand the calculator whose year,
// rule period and staff-provision data the slip belongs to; until then it is g_Calc.
class CL16SpreadView : public CFPSpreadView {
    Q_OBJECT
public:
    static constexpr int kSlots = 100;
    // The slot of the tax-free bonuses that the year's slip has a field of its own for, a
    // pre-column of box 243 from 2022.
    static constexpr int kPraemieSlot = 33;
    static constexpr int kColumns = 8;

    explicit CL16SpreadView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;

    void LayoutForm(int year);
    // The year whose layout is drawn; 0 before the first.
    int FormYear() const { return m_nFormJahr; }
    void ResetForm();
    bool PrintForm();
    bool CopyForm();

    void WriteValues2001();
    void WriteValues2002();
    void WriteValues2003();
    void WriteValues2013();
    void WriteValues2017();
    // From 2019: the tax part only; the Familienbonus block is the derived view's.
    void WriteValues2019();
    // The first row of the Familienbonus block from 2019 (its title).
    static constexpr int kFamilienbonusRow = 54;
    void WriteSVValues(int d);

    // The calculator the writers read; it must outlive the view or be replaced first.
    void SetCalc(const CTarvCalc& calc) { m_pCalc = &calc; }
    const CTarvCalc& Calc() const { return *m_pCalc; }

    // Whether the SV symbol text ("symbol - text") names a marginal employment, for the rule period
    // and month of a calculator.
    static bool IsMarginalSymbolText(const std::string& symbolText, int paramZeitraum, int month);

    int m_nLayoutJahr = 0;
    int m_nVonMonat = 0;
    int m_nJahr = 0;
    int m_nVonTag = 0;
    int m_nBisMonat = 0;
    int m_nBisTag = 0;
    double m_dWert[kSlots] = {};

private:
    // Draws a table at a row offset; the last row of its lines, which ends a block.
    int ApplyTable(const l16_form::Table& table, int rowOffset, int year);
    void Title(int column, int row, const std::string& text);
    int WorkplaceBlock(int r, int year);
    int PensionPayerBlock(int r, int year);
    void SocialInsurancePart(int d, int year);
    void ContinuationPages(int d, int year);
    void Footer(int f, int year);
    void WriteOldSvBox();
    void WriteTaxValues(int year);
    bool IsMarginallyEmployed() const;
    std::string StaffProvisionPeriod(int firstMonth, int lastMonth) const;
    void Number(int column, int row, double value);

    const CTarvCalc* m_pCalc;
    int m_nFormJahr = 0;  // the year of the layout drawn; the writers fill that layout
};
