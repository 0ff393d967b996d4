#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <optional>
#include <string>

#include "platform/grid/GridModel.h"

class QLineEdit;

// Paints the cells of a grid view (colours, fonts, borders, grid lines, check boxes and buttons)
// and gives typed cells a line editor that takes only what the cell's type accepts. Check boxes
// toggle and buttons report a press on a click or the space bar; a button answers even in a locked
// cell. One delegate per view.

namespace platform::grid {

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(GridModel* model, QObject* parent);

    void setGridLines(bool shown, const QColor& color);
    void setTextOverflow(bool on) { overflow_ = on; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Tells the refusal that waits for the editor's close now, once; nothing when none waits. For a
    // command that ends the open edit before it acts: the clerk sees one box at a time.
    void showPendingRefusal();

signals:
    void buttonPressed(const QModelIndex& index);

protected:
    // Text the cell cannot read is refused however the editor is left (Enter, Tab, a move key, a
    // click elsewhere): the editor takes the cell's value back, so that it closes and the cell keeps
    // its value, and the clerk is told once.
    bool eventFilter(QObject* object, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // True when it refused the editor's text just now (and put the cell's value back).
    bool refuseUnreadable(QLineEdit* line) const;

    GridModel* model_;
    // Draws, into an empty cell, the part of a text that runs on from a cell to its left.
    // Draws the texts with ink in the cell; true when one of them runs on over its right edge.
    bool paintOverflow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // The refusal not told yet; shown by the queued call or by showPendingRefusal, whichever
    // comes first.
    mutable std::optional<std::string> pendingRefusal_;
    bool gridShown_ = true;
    bool overflow_ = true;
    QColor gridColor_;
};

}  // namespace platform::grid
