#pragma once

#include <QString>

class QAbstractItemView;
class QLineEdit;
class QWidget;

namespace platform::ui {

// The width a line edit takes to show `text` whole: its frame, margins and inner buttons plus the
// text in the edit's font.
int lineEditWidthFor(const QLineEdit& edit, const QString& text);

// Lets a field that shows a file path or another long text widen with its text, up to `widest`
// pixels, so that the clerk sees a real path whole while the dialog stays on the screen; a longer
// one scrolls in the field and stands whole in its tooltip.
void widenWithText(QLineEdit& edit, int widest);

// Makes a filled list as wide as its longest entry, up to `widest` pixels, so that no entry has to
// be scrolled to sideways while the dialog stays on the screen. Again after the list is refilled.
void widenToEntries(QAbstractItemView& list, int widest);

// The width a top-level window needs for its title bar to show its title whole: the title in the
// title-bar font, bold as the desktops draw it, beside the window's icon and its buttons (close,
// minimise and maximise on every window, a dialog and a message box too, help where asked for;
// only those asked for on a window that customises its title bar). Measured by the frame the
// running desktop drew around a shown window; estimated where there is none (offscreen).
int titleBarWidth(const QWidget& window);

// Keeps a window with a layout at least as wide as its title bar needs for its present title, up
// to the width of its screen; measured again once the desktop has framed the shown window, and
// whenever the title changes.
void keepTitleWhole(QWidget& window);

}  // namespace platform::ui
