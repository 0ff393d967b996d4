#pragma once

#include <QTableView>

// One table view of a grid window. The main view scrolls; up to three panes lie over its top and
// left edges and show the header rows and columns and the frozen rows and columns, which stay in
// place. The main view keeps the cell it scrolls to clear of the panes; panes never scroll on
// their own (the grid window moves them with the main view).

namespace platform::grid {

class GridView : public QTableView {
    Q_OBJECT
public:
    enum class Role { Main, Pane };

    GridView(Role role, QWidget* parent);

    Role role() const { return role_; }
    // The rows and columns (model indexes below these) that the panes show, and their extent.
    void setFrozenBand(int rows, int columns, int height, int width);
    int bandRows() const { return bandRows_; }
    int bandColumns() const { return bandColumns_; }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    bool isEditing() const { return state() == EditingState; }
    enum class Move { Up, Down, Left, Right, Next, Previous };
    // Where the view's keyboard navigation would move the current cell, for the grid's Enter key.
    QModelIndex moveCursorBy(Move move);

signals:
    void geometriesUpdated();

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Role role_;
    int bandRows_ = 0;
    int bandColumns_ = 0;
    int bandHeight_ = 0;
    int bandWidth_ = 0;
};

}  // namespace platform::grid
