/*
 * Raises a line edit's minimum width to that of an empty field plus the given average characters,
 * never lowering it.
 */
#include "platform/edit/FieldWidth.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

#include "platform/ui/FieldWidth.h"

namespace platform {

void fitToCharacters(QLineEdit& edit, int characters) {
    const int width = ui::lineEditWidthFor(edit, QString()) + edit.fontMetrics().averageCharWidth() * characters;
    edit.setMinimumWidth(std::max(edit.minimumWidth(), width));
}

}  // namespace platform
