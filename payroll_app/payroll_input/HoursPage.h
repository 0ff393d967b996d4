#pragma once

#include <utility>

#include "payroll_app/payroll_input/OvertimeRules.h"
#include "platform/ui/PropertyPage.h"

class CNumEdit;
class CTarvCalc;
class QCheckBox;
class QGridLayout;
class QRadioButton;
class TSpread;

// What the overtime and the additional-hours pages share: the divisor and the hourly base wage
// with their two modes, the collective-agreement wage, and a grid of hours, premiums and amounts
// that the derived page lays out, fills, computes and stores into the calculator its opener set.
class HoursPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    ~HoursPage() override;

    // Before the sheet is shown.
    void SetCalc(CTarvCalc& calc) { m_pCalc = &calc; }
    CTarvCalc& Calc() const { return *m_pCalc; }

    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    bool OnApply() override;

    TSpread& Grid() const { return *m_pGrid; }
    bool DivisorMode() const { return m_bDivisorMode; }
    double Divisor() const { return m_dDivisor; }
    double BaseWage() const { return m_dBaseWage; }

protected:
    struct Labels {
        const char* caption;
        const char* divisorRadio;
        const char* baseWageRadio;
    };
    HoursPage(const Labels& labels, QWidget* parent);

    // The calculator's divisor and base wage of this kind of hours.
    virtual double& CalcDivisor() const = 0;
    virtual double& CalcBaseWage() const = 0;
    // The option "Überstunden" or "Mehrstunden": 1 starts in base-wage mode.
    virtual int StartOption() const = 0;
    virtual int GridRows() const = 0;
    // Column 2's width grows by this beyond the sevenths.
    virtual int PercentColumnExtra() const = 0;
    // Labels, cell types of the data cells, which cells take input.
    virtual void LayoutGrid() = 0;
    virtual void FillGrid() = 0;
    virtual void StoreGrid() = 0;
    virtual void ComputeGrid() = 0;
    // Where the cursor goes after an edit.
    virtual std::pair<int, int> CellAfterEdit() const = 0;
    // The row below the modes, for a control of the derived page (the flat-rate switch).
    void AddControl(QWidget* control);

    // The collective-agreement wage and surcharge as the fields show them.
    double KollektivWage() const;
    double KollektivSurcharge() const;
    // The hourly base wage the amounts are formed on: the pay over the divisor, or the typed wage.
    overtime::HourlyWage HourlyWage() const;
    // The grid's number, 0 for an empty cell.
    double CellNumber(int column, int row) const;
    void Store();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetColumnWidths();
    void SetDivisorField(double value);
    void SetBaseWageField(double value);
    void SetEditable(CNumEdit* edit, bool editable);
    void SetKollektivEnabled(bool enabled);
    void OnDivisorLeft();
    void OnBaseWageLeft();
    void OnKollektivLeft();
    void OnModeClicked(bool divisorMode);
    void OnKollektivClicked(bool checked);
    void OnGridEdit(bool moveCursor);
    void CopyDivisorsToAnnual();
    bool IsActivePage() const;

    CTarvCalc* m_pCalc = nullptr;
    double m_dDivisor = 0;
    double m_dBaseWage = 0;
    bool m_bDivisorMode = true;

    QRadioButton* m_pDivisorRadio;
    QRadioButton* m_pBaseWageRadio;
    CNumEdit* m_pDivisorEdit;
    CNumEdit* m_pBaseWageEdit;
    QCheckBox* m_pKollektivCheck;    // 5921
    CNumEdit* m_pKollektivEdit;      // 5918
    CNumEdit* m_pZuschlagEdit;       // 5919
    TSpread* m_pGrid;
    QGridLayout* m_pLayout;
};
