#include "export_lib/ReportListGrid.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"

namespace quembra {

using platform::grid::CellType;
using platform::grid::kAll;

ReportListGrid::ReportListGrid(QWidget* parent) : TSpread(parent) {
    setRowHeadersShown(false);
    setGridLines(true, QColor(192, 192, 192));
    connect(this, &TSpread::leaveCell, this, [this](int, int, int, int newRow) {
        if (newRow < 1) return;
        selectRow(newRow);
        emit rowEntered(newRow);
    });
}

void ReportListGrid::setColumns(const std::vector<Column>& columns) {
    m_Columns.assign(columns.begin(), columns.begin() + std::min<std::size_t>(columns.size(), kMaxColumns));
    m_nSelected = 0;
    setRowCount(0);
    setColumnCount(0);
    setColumnCount(static_cast<int>(m_Columns.size()));
    for (std::size_t i = 0; i < m_Columns.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        setValue(column, 0, m_Columns[i].caption);
        setColumnWidth(column, m_Columns[i].width);
    }
}

void ReportListGrid::resizeRows(int count) {
    const bool locked = updatesLocked();
    setUpdatesLocked(true);
    setRowCount(count);
    applyColumnTypes();
    selectRow(m_nSelected <= rowCount() ? m_nSelected : 0);
    setUpdatesLocked(locked);
}

void ReportListGrid::setRowTexts(int row, const std::vector<std::string>& texts) {
    const std::size_t count = std::min(texts.size(), m_Columns.size());
    for (std::size_t i = 0; i < count; ++i) setValue(static_cast<int>(i) + 1, row, texts[i]);
}

void ReportListGrid::applyColumnTypes() {
    if (rowCount() == 0) return;
    for (std::size_t i = 0; i < m_Columns.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        const long align = m_Columns[i].rightAligned ? CellType::kAlignRight : CellType::kAlignLeft;
        setCellType(column, 1, column, kAll, CellType::staticText(align));
    }
}

void ReportListGrid::selectRow(int row) {
    m_nSelected = row >= 1 && row <= rowCount() ? row : 0;
    if (m_nSelected == 0 || columnCount() == 0) {
        clearSelection();
        return;
    }
    setActiveCell(1, m_nSelected);
    setSelection(kAll, m_nSelected, kAll, m_nSelected);
}

bool ReportListGrid::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        // Enter moves no cell in a list: the view passes it on to the dialog.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // The grid watches its views' viewports; the list takes their clicks itself, so that no
        // single cell is chosen and the header cannot be clicked.
        auto* viewport = qobject_cast<QWidget*>(watched);
        auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
        if (view && view->viewport() == viewport) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
                const auto cell = cellAt(viewport->mapTo(this, mouse->position().toPoint()));
                setFocus(Qt::MouseFocusReason);
                if (!cell) {
                    selectRow(0);
                    emit rowClicked(0);
                } else if (cell->second >= 1) {
                    selectRow(cell->second);
                    emit rowClicked(cell->second);
                }
            }
            return true;
        }
    }
    return TSpread::eventFilter(watched, event);
}

}  // namespace quembra
