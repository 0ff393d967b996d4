#pragma once

class QLineEdit;

namespace platform {

// Keeps a text field at least as wide as `characters` characters of average width in its own
// font: a field over a table column of that size shows a value of that size whole at whatever font
// the program runs with. (Amount fields size themselves to their largest value; path fields widen
// with their text through platform::ui::widenWithText.)
void fitToCharacters(QLineEdit& edit, int characters);

}  // namespace platform
