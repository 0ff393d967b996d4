#pragma once

#include "payroll_app/payroll_input/HoursPage.h"

class QCheckBox;

// The overtime page of the overtime sheet: hours at 50 % and 100 % and two lines with a premium of
// their own, paid on the hourly base wage; with the flat-rate switch the amounts are entered and
// the hours follow from them. The switch is always g_Calc's, whichever calculator the page has.
class CUeberPage : public HoursPage {
    Q_OBJECT
public:
    static constexpr int kRows = 6;
    static constexpr int kTotalRow = 6;

    explicit CUeberPage(QWidget* parent = nullptr);

    void OnInitDialog() override;

protected:
    double& CalcDivisor() const override;
    double& CalcBaseWage() const override;
    int StartOption() const override;
    int GridRows() const override { return kRows; }
    int PercentColumnExtra() const override { return 6; }
    void LayoutGrid() override;
    void FillGrid() override;
    void StoreGrid() override;
    void ComputeGrid() override;
    std::pair<int, int> CellAfterEdit() const override;

private:
    void OnFlatRateClicked(bool checked);
    bool FlatRate() const;
    int Premium(int row) const;

    QCheckBox* m_pFlatRateCheck;  // 5414
};
