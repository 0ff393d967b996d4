#include "shared/ui/CExComboBox.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace {

// Paints the rows of the opened list through the box's own DrawItem and MeasureItem.
class ExComboItemDelegate : public QAbstractItemDelegate {
public:
    explicit ExComboItemDelegate(CExComboBox* box) : QAbstractItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        CExComboBox::DrawItemStruct item;
        item.painter = painter;
        item.itemID = index.row();
        item.focus = option.state.testFlag(QStyle::State_HasFocus);
        item.selected = option.state.testFlag(QStyle::State_Selected);
        item.rcItem = option.rect;
        box_->DrawItem(item);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        CExComboBox::MeasureItemStruct item;
        item.itemID = index.row();
        box_->MeasureItem(item);
        // Every column has been widened to its longest text: a row is as wide as the columns.
        return {box_->ColumnsWidth(), item.itemHeight};
    }

private:
    CExComboBox* box_;
};

}  // namespace

CExComboBox::CExComboBox(QWidget* parent)
    : QComboBox(parent), m_Pen(palette().color(QPalette::Button), 1, Qt::SolidLine) {
    setItemDelegate(new ExComboItemDelegate(this));
}

CExComboBox::~CExComboBox() = default;

void CExComboBox::SetColumns(int columns, int displayColumn, int valueColumn) {
    m_nColumns = static_cast<unsigned>(std::max(columns, 0));
    m_nDisplayColumn = displayColumn;
    m_nValueColumn = valueColumn;
    m_nBoxType = isEditable() ? 2 : 3;
    // Placeholder widths until SetColumnWidths, which every owner calls.
    m_pColumnWidths.assign(m_nColumns, GetDroppedWidth() - 5);
    m_pOwnerWidths = m_pColumnWidths;
    m_pColumnTexts.assign(m_nColumns, QStringList());
    view()->setMinimumWidth(m_nDroppedWidth);
    m_nItemHeight = fontMetrics().height();
}

int CExComboBox::SetColumnWidths(std::initializer_list<int> widths) {
    std::size_t i = 0;
    for (int width : widths) {
        if (i < m_pColumnWidths.size()) m_pColumnWidths[i++] = width;
    }
    m_pOwnerWidths = m_pColumnWidths;
    return UpdateDroppedWidth();
}

int CExComboBox::UpdateDroppedWidth() {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_nDroppedWidth = scrollBar + 6;
    if (!m_pColumnWidths.empty() && m_pColumnWidths[0] != 0) m_nDroppedWidth = m_pColumnWidths[0] + scrollBar + 8;
    for (std::size_t c = 1; c < m_pColumnWidths.size(); ++c) {
        if (m_pColumnWidths[c] != 0) m_nDroppedWidth += m_pColumnWidths[c] + 2;
    }
    view()->setMinimumWidth(m_nDroppedWidth);
    updateGeometry();
    return GetDroppedWidth();
}

int CExComboBox::AddItem(const QStringList& texts) {
    const int selected = currentIndex();
    const auto textOf = [&texts](int column) { return column < texts.size() ? texts[column] : QString(); };
    addItem(textOf(m_nDisplayColumn));
    const int index = count() - 1;
    bool widened = false;
    for (unsigned c = 0; c < m_nColumns; ++c) {
        QStringList& column = m_pColumnTexts[c];
        const QString text = textOf(static_cast<int>(c));
        column.insert(std::min<qsizetype>(index, column.size()), text);
        // A shown column grows to its longest text rather than cutting it off.
        const int needed = ColumnWidthFor(text);
        if (m_pColumnWidths[c] != 0 && m_pColumnWidths[c] < needed) {
            m_pColumnWidths[c] = needed;
            widened = true;
        }
    }
    if (widened) UpdateDroppedWidth();
    // A box that was empty selects its first row by itself; rows are chosen by their owner only.
    if (currentIndex() != selected) setCurrentIndex(selected);
    return index;
}

void CExComboBox::ResetContent() {
    clear();
    for (QStringList& column : m_pColumnTexts) column.clear();
    if (m_pOwnerWidths.size() == m_pColumnWidths.size() && m_pOwnerWidths != m_pColumnWidths) {
        m_pColumnWidths = m_pOwnerWidths;
        UpdateDroppedWidth();
    }
}

int CExComboBox::ColumnWidthFor(const QString& text) const {
    // DrawItem gives a column's text its width less one pixel, one pixel in.
    return text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(text) + 2;
}

int CExComboBox::GetColumnWidth(int column) const {
    if (column < 0 || column >= static_cast<int>(m_pColumnWidths.size())) return 0;
    return m_pColumnWidths[static_cast<std::size_t>(column)];
}

int CExComboBox::ColumnsWidth() const {
    // As DrawItem lays them out: 2 pixels in, a gap of 2 before every shown column after the first.
    int width = 2;
    for (std::size_t c = 0; c < m_pColumnWidths.size(); ++c) {
        if (m_pColumnWidths[c] == 0) continue;
        if (c >= 2 || (c == 1 && m_pColumnWidths[0] != 0)) width += 2;
        width += m_pColumnWidths[c];
    }
    return width;
}

void CExComboBox::SetShowsWholeRow(bool whole) {
    m_bWholeRow = whole;
    updateGeometry();
}

QSize CExComboBox::WithColumns(QSize hint) const {
    if (!m_bWholeRow || m_pColumnWidths.empty()) return hint;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize columns =
        style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(ColumnsWidth(), hint.height()), this);
    hint.setWidth(std::max(hint.width(), columns.width()));
    return hint;
}

QSize CExComboBox::sizeHint() const { return WithColumns(QComboBox::sizeHint()); }

QSize CExComboBox::minimumSizeHint() const { return WithColumns(QComboBox::minimumSizeHint()); }

void CExComboBox::MeasureItem(MeasureItemStruct& item) const { item.itemHeight = m_nItemHeight; }

void CExComboBox::DrawItem(const DrawItemStruct& item) const {
    QPainter& painter = *item.painter;
    const QRect& rc = item.rcItem;
    const bool highlight = item.focus || item.selected;
    const QPalette& colours = palette();
    const QColor text = item.selected && isEnabled() ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::Text);
    const QColor back = !isEnabled() ? colours.color(QPalette::Button)
                        : item.selected ? colours.color(QPalette::Highlight)
                                        : colours.color(QPalette::Base);
    painter.save();
    painter.fillRect(rc, back);
    if (highlight) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rc;
        focus.backgroundColor = back;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    if (item.itemID < 0) {
        painter.restore();
        return;
    }
    if (!highlight) {
        painter.setPen(m_Pen);
        painter.drawLine(rc.left(), rc.bottom(), rc.right(), rc.bottom());
    }
    int x = rc.left() + 2;
    for (std::size_t c = 0; c < m_pColumnWidths.size(); ++c) {
        const int width = m_pColumnWidths[c];
        if (width == 0) continue;
        // Column 1 is the first one shown when column 0 is hidden; from column 2 on every column
        // has a gap and, outside the highlight, a separator before it.
        if (c >= 2 || (c == 1 && m_pColumnWidths[0] != 0)) {
            x += 2;
            if (!highlight) {
                painter.setPen(m_Pen);
                painter.drawLine(x - 1, rc.top(), x - 1, rc.bottom());
            }
        }
        painter.setPen(text);
        painter.drawText(QRect(x + 1, rc.top(), width - 1, rc.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         GetColumnText(item.itemID, static_cast<int>(c)));
        x += width;
    }
    painter.restore();
}

int CExComboBox::GetDroppedWidth() const { return std::max(view()->minimumWidth(), width()); }

QString CExComboBox::GetColumnText(int row, int column) const {
    if (column < 0 || column >= static_cast<int>(m_pColumnTexts.size())) return {};
    const QStringList& texts = m_pColumnTexts[static_cast<std::size_t>(column)];
    return row >= 0 && row < texts.size() ? texts[row] : QString();
}

void CExComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    DrawItemStruct item;
    item.painter = &painter;
    item.itemID = currentIndex();
    item.focus = item.selected = hasFocus();
    item.rcItem = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItem(item);
}
