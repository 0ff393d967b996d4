#pragma once

// Finds the texts a window shows only in part: its title in its title bar, a label, button, check
// box or group box title narrower than its text, a field narrower than its text or, for amount and
// date fields, than the largest value it can hold, a combo box narrower than one of its entries, a
// list column or header narrower than its texts or running past the list's right edge, a list entry
// wider than its list.
// For tests that open a dialog with long, real-looking values and assert that the clerk sees every
// text whole. The program's own grids are left out: they let a text run on into empty cells or
// shrink it, and their own tests look at that.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/text/GermanFormat.h"
#include "platform/ui/FieldWidth.h"

namespace platform::testing {

struct CutText {
    QString where;  // the widget's class and object name, or its parent's, to find it again
    QString text;   // what does not fit
    int needed = 0; // pixels the text takes
    int room = 0;   // pixels the widget gives it

    std::string describe() const {
        return (where + ": \"" + text + "\" needs " + QString::number(needed) + " px, has " + QString::number(room))
            .toStdString();
    }
};

namespace detail {

inline QString whereOf(const QWidget& w) {
    QString where = QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty()) return where + " " + w.objectName();
    if (const QWidget* window = w.window()) {
        where += " in " + QString::fromLatin1(window->metaObject()->className());
        if (!window->windowTitle().isEmpty()) where += " \"" + window->windowTitle() + "\"";
    }
    return where;
}

// The text as shown: without the mnemonic's ampersand.
inline QString shownText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline int widestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

inline bool insideOwnGrid(const QWidget& w) {
    for (const QWidget* p = &w; p; p = p->parentWidget()) {
        if (p->inherits("TSpread") || p->inherits("GridView") || p->inherits("CFPSpreadView")) return true;
    }
    return false;
}

// The widest value an amount field can hold: its maximum, else all its digits nines, grouped
// unless the field shows no thousands dots, with its decimals and a minus unless it refuses one.
// Read through the field's properties, so that a test target need not link the edit controls.
inline QString largestAmount(const QLineEdit& edit) {
    const int decimals = edit.property("decimals").toInt();
    const QVariant maximum = edit.property("maximumValue");
    const QVariant grouping = edit.property("grouping");
    const bool grouped = !grouping.isValid() || grouping.toBool();
    if (maximum.isValid()) {
        return QString::fromStdString(platform::formatGermanNumber(maximum.toDouble(), decimals, grouped));
    }
    QString digits(edit.property("integerDigits").toInt(), QLatin1Char('9'));
    QString text;
    for (int i = 0; i < digits.size(); ++i) {
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0) text += QLatin1Char('.');
        text += digits[i];
    }
    if (decimals > 0) text += QLatin1Char(',') + QString(decimals, QLatin1Char('9'));
    const QVariant negative = edit.property("negativeAllowed");
    return (!negative.isValid() || negative.toBool()) ? QLatin1Char('-') + text : text;
}

// What a line edit gives its text: its width less the frame, margins and side buttons, which its
// size hint adds to 17 'x'.
inline int lineEditRoom(const QLineEdit& edit) {
    // The line edit's own hint: a field that widens itself to its largest value must not count
    // that as overhead.
    const int overhead = edit.QLineEdit::sizeHint().width() - edit.fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
    return edit.width() - overhead;
}

inline void checkLabel(const QLabel& label, std::vector<CutText>& cut) {
    if (label.text().isEmpty() || !label.pixmap().isNull()) return;
    const QRect room = label.contentsRect().adjusted(label.margin() + std::max(label.indent(), 0), label.margin(),
                                                     -label.margin(), -label.margin());
    if (label.wordWrap() || Qt::mightBeRichText(label.text())) {
        const int needed = label.heightForWidth(label.width());
        if (needed > label.height()) {
            cut.push_back({whereOf(label), label.text(), needed, label.height()});
        }
        if (!label.wordWrap()) {
            const int wide = label.sizeHint().width();
            if (wide > label.width()) cut.push_back({whereOf(label), label.text(), wide, label.width()});
        }
        return;
    }
    const QString text = label.buddy() ? shownText(label.text()) : label.text();
    const int needed = widestLine(label.fontMetrics(), text);
    if (needed > room.width()) cut.push_back({whereOf(label), text, needed, room.width()});
}

inline void checkButton(const QAbstractButton& button, std::vector<CutText>& cut) {
    const QString text = shownText(button.text());
    if (text.isEmpty()) return;
    // A tool button shows its text or its image as its style says; its size hint covers what it shows.
    if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
        const bool textShown = tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull();
        const int needed = tool->sizeHint().width();
        if (textShown && needed > tool->width()) cut.push_back({whereOf(button), text, needed, tool->width()});
        return;
    }
    int room = button.width();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (qobject_cast<const QCheckBox*>(&button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(&button)) {
        contents = QStyle::SE_RadioButtonContents;
    }
    room = button.style()->subElementRect(contents, &option, &button).width();
    int needed = widestLine(button.fontMetrics(), text);
    if (!button.icon().isNull()) needed += button.iconSize().width() + 4;
    if (needed > room) cut.push_back({whereOf(button), text, needed, room});
}

inline void checkLineEdit(const QLineEdit& edit, std::vector<CutText>& cut) {
    if (edit.echoMode() != QLineEdit::Normal) return;
    QString text = edit.text();
    // Told apart by class name, so that a test target need not link the edit controls.
    if (edit.inherits("NumberEdit")) {
        const QString largest = largestAmount(edit);
        if (edit.fontMetrics().horizontalAdvance(largest) > edit.fontMetrics().horizontalAdvance(text)) text = largest;
    } else if (edit.inherits("DateEdit")) {
        text = QStringLiteral("28.08.2088");
    }
    if (text.isEmpty()) return;
    const int needed = edit.fontMetrics().horizontalAdvance(text);
    const int room = lineEditRoom(edit);
    if (needed > room) cut.push_back({whereOf(edit), text, needed, room});
}

inline void checkComboBox(const QComboBox& combo, std::vector<CutText>& cut) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.currentText = combo.currentText();
    const int room =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width() - 2;
    for (int i = 0; i < combo.count(); ++i) {
        const QString text = combo.itemText(i);
        int needed = combo.fontMetrics().horizontalAdvance(text);
        if (!combo.itemIcon(i).isNull()) needed += combo.iconSize().width() + 4;
        if (needed > room) {
            cut.push_back({whereOf(combo), text, needed, room});
            return;  // one entry names the fault
        }
    }
    // A box that draws its opened list itself (several columns a row) tells through its delegate
    // how wide a row must be; the list opens as wide as the box or its own minimum width.
    const QAbstractItemDelegate* delegate = combo.itemDelegate();
    if (!delegate || QString::fromLatin1(delegate->metaObject()->className()).startsWith(QLatin1String("QCombo")) ||
        delegate->metaObject() == &QStyledItemDelegate::staticMetaObject) {
        return;
    }
    const QAbstractItemView* list = combo.view();
    const int listRoom = std::max(combo.width(), list->minimumWidth()) -
                         combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo) - 4;
    QStyleOptionViewItem rowOption;
    rowOption.initFrom(list);
    rowOption.rect = QRect(0, 0, listRoom, combo.fontMetrics().height());
    for (int i = 0; i < combo.count(); ++i) {
        const int needed = delegate->sizeHint(rowOption, combo.model()->index(i, combo.modelColumn())).width();
        if (needed > listRoom) {
            cut.push_back({whereOf(combo), combo.itemText(i) + QStringLiteral(" (its row in the opened list)"), needed, listRoom});
            return;
        }
    }
}

inline void checkSpinBox(const QAbstractSpinBox& spin, std::vector<CutText>& cut) {
    const int needed = spin.sizeHint().width();
    if (needed > spin.width()) cut.push_back({whereOf(spin), spin.text(), needed, spin.width()});
}

inline void checkGroupBox(const QGroupBox& box, std::vector<CutText>& cut) {
    if (box.title().isEmpty()) return;
    const int needed = box.minimumSizeHint().width();
    if (needed > box.width()) cut.push_back({whereOf(box), shownText(box.title()), needed, box.width()});
}

// Lists and tables: every header text and the texts of the rows on view fit their column.
inline void checkItemView(QAbstractItemView& view, std::vector<CutText>& cut) {
    QAbstractItemModel* model = view.model();
    if (!model || insideOwnGrid(view)) return;
    // A list left no room on the window (the pane of a tab not raised) keeps the size it had last:
    // the clerk sees it only once it is raised and laid out again.
    if (view.visibleRegion().isEmpty()) return;
    QHeaderView* header = nullptr;
    QHeaderView* sections = nullptr;  // where the columns lie, shown as a header or not
    std::function<int(int)> columnWidth;
    std::function<bool(int)> columnHidden;
    if (auto* tree = qobject_cast<QTreeView*>(&view)) {
        sections = tree->header();
        header = tree->isHeaderHidden() ? nullptr : sections;
        columnWidth = [tree](int c) { return tree->columnWidth(c); };
        columnHidden = [tree](int c) { return tree->isColumnHidden(c); };
    } else if (auto* table = qobject_cast<QTableView*>(&view)) {
        sections = table->horizontalHeader();
        header = sections->isHidden() ? nullptr : sections;
        columnWidth = [table](int c) { return table->columnWidth(c); };
        columnHidden = [table](int c) { return table->isColumnHidden(c); };
    } else {
        columnWidth = [&view](int) { return view.viewport()->width(); };
        columnHidden = [](int) { return false; };
    }
    // What of a column the list shows: a column running past the list's right edge shows its
    // texts there only in part, until the clerk scrolls sideways.
    const int viewportWidth = view.viewport()->width();
    const auto shownOf = [&](int left, int width) { return std::max(0, std::min(width, viewportWidth - left)); };
    for (int c = 0; c < model->columnCount(); ++c) {
        if (columnHidden(c)) continue;
        const int left = sections ? sections->sectionViewportPosition(c) : 0;
        const int width = shownOf(left, columnWidth(c));
        if (header) {
            const int needed = header->sectionSizeHint(c);
            if (needed > width) {
                cut.push_back({whereOf(view), model->headerData(c, Qt::Horizontal).toString(), needed, width});
            }
        }
        for (int r = 0; r < std::min(model->rowCount(), 200); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            const int needed = view.sizeHintForIndex(index).width();
            int room = width;
            if (auto* tree = qobject_cast<QTreeView*>(&view); tree && c == 0) {
                const QRect item = tree->visualRect(index);
                room = shownOf(item.left(), item.width());
            } else if (!sections) {
                // A plain list: its entry from where it starts to the list's right edge.
                room = shownOf(view.visualRect(index).left(), viewportWidth);
            }
            if (needed > room) {
                cut.push_back({whereOf(view), text, needed, room});
                break;  // one row names the column's fault
            }
        }
    }
}

inline bool shown(const QWidget& w, const QWidget& top) { return &w == &top || w.isVisibleTo(&top); }

inline void checkShown(QWidget& top, std::vector<CutText>& cut) {
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    widgets.prepend(&top);
    for (QWidget* w : widgets) {
        if (!shown(*w, top) || insideOwnGrid(*w)) continue;
        // A combo box's own line edit and a spin box's are judged with their owner.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            checkLabel(*label, cut);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (w->parentWidget() && qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget())) continue;
            checkButton(*button, cut);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            checkLineEdit(*edit, cut);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            checkComboBox(*combo, cut);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            checkSpinBox(*spin, cut);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (qobject_cast<QComboBox*>(view->parentWidget()) == nullptr) checkItemView(*view, cut);
        }
        if (auto* box = qobject_cast<QGroupBox*>(w)) checkGroupBox(*box, cut);
    }
}

// Lets every layout take in what changed: a text grown in a box inside a box reaches the window
// only after a few rounds of layout requests, as it does between two events the clerk makes.
inline void settle() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

}  // namespace detail

// The window's title when its title bar shows it only in part; nothing when it stands whole.
inline std::vector<CutText> cutTitle(const QWidget& window) {
    const QString title = window.windowTitle();
    if (title.isEmpty()) return {};
    const int needed = platform::ui::titleBarWidth(window);
    const int room = window.frameGeometry().width();
    if (needed <= room) return {};
    return {{detail::whereOf(window) + QStringLiteral(" (its title bar)"), title, needed, room}};
}

// Shows `top` (if it is not shown yet), visits every page of its tab widgets in turn and returns
// every text that is shown only in part, each once; a window's title among them.
inline std::vector<CutText> cutTexts(QWidget& top) {
    if (!top.isVisible()) top.show();
    detail::settle();
    std::vector<CutText> cut;
    if (top.isWindow()) cut = cutTitle(top);
    detail::checkShown(top, cut);
    for (QTabWidget* tabs : top.findChildren<QTabWidget*>()) {
        if (!detail::shown(*tabs, top)) continue;
        const int current = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == current || !tabs->isTabEnabled(page)) continue;
            tabs->setCurrentIndex(page);
            detail::settle();
            detail::checkShown(*tabs->widget(page), cut);
        }
        tabs->setCurrentIndex(current);
        QApplication::processEvents();
    }
    std::vector<CutText> once;
    std::set<std::pair<QString, QString>> seen;
    for (CutText& c : cut) {
        if (seen.insert({c.where, c.text}).second) once.push_back(std::move(c));
    }
    return once;
}

// Empty when the window's frame fits the smallest screen the program is used on (1024x768), else
// the window's size.
inline std::string largerThanSmallScreen(const QWidget& window) {
    const QSize size = window.frameGeometry().size();
    if (size.width() <= 1024 && size.height() <= 768) return {};
    return "window is " + std::to_string(size.width()) + "x" + std::to_string(size.height());
}

inline std::string describe(const std::vector<CutText>& cut) {
    std::string all;
    for (const CutText& c : cut) all += c.describe() + "\n";
    return all;
}

}  // namespace platform::testing
