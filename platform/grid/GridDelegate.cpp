#include "platform/grid/GridDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTableView>

#include "platform/grid/CellInputValidator.h"
#include "platform/grid/TextOverflow.h"
#include "platform/ui/MessageBox.h"

namespace platform::grid {
namespace {

QStyle* styleOf(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->style() : QApplication::style();
}

// The check box indicator's square, left in the cell when it has a caption, else centred.
QRect indicatorRect(const QStyleOptionViewItem& option, bool withCaption) {
    QStyleOptionButton probe;
    const QRect box = styleOf(option)->subElementRect(QStyle::SE_CheckBoxIndicator, &probe, option.widget);
    QRect r(QPoint(0, 0), box.size());
    r.moveCenter(option.rect.center());
    if (withCaption) r.moveLeft(option.rect.left() + 3);
    return r;
}

constexpr const char* kCellText = "tarvCellText";
constexpr const char* kCellKind = "tarvCellKind";
constexpr const char* kRefused = "tarvRefused";

// Whether the focus, going away from an editor, leaves it (and so closes it) rather than moving
// inside it.
bool leavesEditor(const QWidget* editor) {
    for (const QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (w == editor) return false;
    }
    return true;
}

std::string refusalText(const QString& typed, CellKind kind) {
    const std::string quoted = "\"" + typed.toStdString() + "\"";
    switch (kind) {
    case CellKind::Float:
    case CellKind::Number: return quoted + " ist kein gültiger Betrag.";
    case CellKind::Integer: return quoted + " ist keine gültige Zahl.";
    case CellKind::Date: return quoted + " ist kein gültiges Datum.";
    default: return quoted + " passt nicht in dieses Feld.";
    }
}

}  // namespace

GridDelegate::GridDelegate(GridModel* model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), gridColor_(QApplication::palette().color(QPalette::Mid)) {}

void GridDelegate::setGridLines(bool shown, const QColor& color) {
    gridShown_ = shown;
    gridColor_ = color;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CellPresentation p = model_->presentation(index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool current = view && view->currentIndex() == index;
    const bool highlighted = (option.state & QStyle::State_Selected) && !current && !p.header;
    const QRect rect = option.rect;
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, highlighted ? option.palette.color(QPalette::Highlight) : p.background);
    const QColor textColor = highlighted ? option.palette.color(QPalette::HighlightedText) : p.foreground;
    bool textRunsAcross = false;  // a text runs on over the cell's right edge: no line there
    painter->setFont(p.font.value_or(option.font));
    QStyle* style = styleOf(option);
    QRect textRect = rect.adjusted(3, 0, -3, 0);
    if (p.kind == CellKind::CheckBox && !p.header) {
        QStyleOptionButton box;
        box.rect = indicatorRect(option, !p.text.isEmpty());
        box.state = QStyle::State_Enabled | (p.checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
        textRect.setLeft(box.rect.right() + 4);
        if (!p.text.isEmpty()) {
            painter->setPen(textColor);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, p.text);
        }
    } else if (p.kind == CellKind::Button && !p.header) {
        QStyleOptionButton button;
        button.rect = rect.adjusted(1, 1, -1, -1);
        button.text = p.text;
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.fontMetrics = painter->fontMetrics();
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    } else if (!p.text.isEmpty() || (overflow_ && !highlighted && takesOverflow(p))) {
        textRunsAcross = paintOverflow(painter, option, index);
    }
    if (gridShown_ || p.header) {
        painter->setPen(p.header ? option.palette.color(QPalette::Mid) : gridColor_);
        if (!textRunsAcross) painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    const QLine edges[4] = {{rect.topLeft(), rect.bottomLeft()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.topLeft(), rect.topRight()},
                            {rect.bottomLeft(), rect.bottomRight()}};
    for (std::size_t side = 0; side < 4; ++side) {
        if (p.borders[side].style == 0) continue;
        painter->setPen(QPen(p.borders[side].color, 1));
        painter->drawLine(edges[side]);
    }
    if (current && view->hasFocus()) {
        painter->setPen(QPen(p.foreground, 1, Qt::DotLine));
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

bool GridDelegate::paintOverflow(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const RowCells row = [&](int column) -> std::optional<RowCell> {
        if (column < 0 || column >= model_->columnCount()) return std::nullopt;
        const QModelIndex at = index.sibling(index.row(), column);
        RowCell cell{model_->presentation(at), 0, 0};
        if (column == index.column()) {
            cell.left = option.rect.left();
            cell.right = option.rect.right() + 1;
        } else if (!view) {
            return std::nullopt;
        } else if (const QRect r = view->visualRect(at); r.isValid()) {
            cell.left = r.left();
            cell.right = r.right() + 1;
        } else if (const auto* table = qobject_cast<const QTableView*>(view); table && table->isColumnHidden(column)) {
            // A hidden column lets a text pass over it.
            cell.left = cell.right = column < index.column() ? option.rect.left() : option.rect.right() + 1;
        } else {
            return std::nullopt;
        }
        return cell;
    };
    TextFit fit;
    fit.runOn = overflow_;
    fit.fontOf = [&](const CellPresentation& cell) { return cell.font.value_or(option.font); };
    fit.dpi = option.widget ? option.widget->logicalDpiY() : 96;
    fit.device = const_cast<QWidget*>(option.widget);
    const bool current = view && view->currentIndex() == index;
    const bool highlighted = (option.state & QStyle::State_Selected) && !current;
    bool runsAcross = false;
    for (const PlacedText& text : textsIn(row, index.column(), fit)) {
        runsAcross = runsAcross || text.right > option.rect.right() + 1;
        const bool own = text.column == index.column();
        painter->setFont(text.font);
        painter->setPen(own && highlighted && !text.cell.header ? option.palette.color(QPalette::HighlightedText)
                                                                 : text.cell.foreground);
        const QRectF room(text.left, option.rect.top(), text.right - text.left, option.rect.height());
        painter->drawText(room, static_cast<int>(text.alignment), text.text);
    }
    return runsAcross;
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                    const QModelIndex& index) const {
    if (!model_->isEditable(index)) return nullptr;
    const GridSheet& s = model_->shown();
    const CellType& type = s.type(index.column(), index.row());
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(new CellInputValidator(type, editor));
    if (type.kind == CellKind::EditText && type.maxLength > 0) editor->setMaxLength(type.maxLength);
    editor->setAlignment(qtAlignment(type.alignment()));
    if (const auto font = model_->presentation(index).font) editor->setFont(*font);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return;
    line->setText(model_->editorText(index));
    line->setProperty(kCellText, line->text());
    line->setProperty(kCellKind, static_cast<int>(model_->shown().type(index.column(), index.row()).kind));
}

bool GridDelegate::refuseUnreadable(QLineEdit* line) const {
    if (line->property(kRefused).toBool()) return false;
    const QString original = line->property(kCellText).toString();
    if (line->hasAcceptableInput() || line->text() == original) return false;
    line->setProperty(kRefused, true);
    const std::string refusal = refusalText(line->text(), static_cast<CellKind>(line->property(kCellKind).toInt()));
    line->setText(original);
    // Told once the editor's key or focus change has been dealt with and the editor is gone: a box
    // shown from here would run the editor's close inside its own event loop, under the event that
    // is still being delivered to the editor.
    pendingRefusal_ = refusal;
    QMetaObject::invokeMethod(
        const_cast<GridDelegate*>(this), [this] { const_cast<GridDelegate*>(this)->showPendingRefusal(); },
        Qt::QueuedConnection);
    return true;
}

void GridDelegate::showPendingRefusal() {
    if (!pendingRefusal_) return;
    const std::string refusal = *pendingRefusal_;
    pendingRefusal_.reset();
    platform::ui::showMessage(refusal, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line == nullptr) return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            refuseUnreadable(line);
        }
    } else if (event->type() == QEvent::FocusOut && leavesEditor(line)) {
        refuseUnreadable(line);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return;
    refuseUnreadable(line);
    model_->commitEdit(index, line->text());
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& /*index*/) const {
    editor->setGeometry(option.rect);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* /*model*/, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    const GridSheet& s = model_->shown();
    if (!index.isValid() || s.isHeaderRow(index.row()) || s.isHeaderColumn(index.column())) return false;
    const CellKind kind = s.type(index.column(), index.row()).kind;
    if (kind != CellKind::Button && kind != CellKind::CheckBox) return false;
    bool act = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: return false;  // the view makes the cell current; the release acts
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        act = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        break;
    }
    case QEvent::KeyPress: act = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space; break;
    default: return false;
    }
    if (!act) return false;
    if (kind == CellKind::Button) emit buttonPressed(index);
    else model_->toggleCheck(index);
    return true;
}

}  // namespace platform::grid
