#pragma once

#include "payroll_app/payroll_input/HoursPage.h"

// The additional-hours page of the overtime sheet: three lines of hours, each with its premium,
// paid on the hourly base wage.
class CMehrPage : public HoursPage {
    Q_OBJECT
public:
    static constexpr int kRows = 5;
    static constexpr int kTotalRow = 5;

    explicit CMehrPage(QWidget* parent = nullptr);

protected:
    double& CalcDivisor() const override;
    double& CalcBaseWage() const override;
    int StartOption() const override;
    int GridRows() const override { return kRows; }
    int PercentColumnExtra() const override { return 8; }
    void LayoutGrid() override;
    void FillGrid() override;
    void StoreGrid() override;
    void ComputeGrid() override;
    std::pair<int, int> CellAfterEdit() const override { return {2, 2}; }
};
