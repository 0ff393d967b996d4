#pragma once

// Where headless code writes numbers into a grid: the annual-sixth dialog hands its grid through
// this, so the record sets never see a widget. Coordinates are the grid's (1-based; 0 = header).
class GridCellWriter {
public:
    virtual ~GridCellWriter() = default;
    virtual void SetFloat(int column, int row, double value) = 0;
};
