#pragma once

#include "payroll_app/core/db/GridCellWriter.h"
#include "platform/grid/TSpread.h"

// Lets the record sets write numbers into a grid window without knowing widgets.
class SpreadCellWriter : public GridCellWriter {
public:
    explicit SpreadCellWriter(TSpread& grid) : m_grid(grid) {}
    void SetFloat(int column, int row, double value) override { m_grid.SetFloat(column, row, value); }

private:
    TSpread& m_grid;
};
