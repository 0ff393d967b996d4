#pragma once

#include <QString>

class NumberEdit;
class QLineEdit;

// Minimum widths of edit fields taken from their own font, so that a field shows its longest value
// whole at whatever font the program runs with, instead of a width in pixels guessed for one font.
namespace platform {

// The width a line edit needs to show `text` whole: the text's advance and what the field adds
// around it (frame, margins, a button inside it).
int lineEditWidthFor(const QLineEdit& edit, const QString& text);

// The widest value an amount field can hold: its maximum, or all its digits nines, grouped, with
// its decimals and a minus ("-999.999,99" for six digits and two decimals).
QString largestValueText(const NumberEdit& edit);

// Keeps an amount field at least as wide as its widest value; call it after the field's format is set.
void fitToLargestValue(NumberEdit& edit);

// Keeps a text field at least as wide as `characters` characters of average width: a field over a
// table column of that size.
void fitToCharacters(QLineEdit& edit, int characters);

// Keeps a field at least as wide as its present text, up to `widest` pixels: a path or file name,
// which a longer one scrolls in and shows whole in the field's tooltip.
void fitToText(QLineEdit& edit, int widest);

}  // namespace platform
