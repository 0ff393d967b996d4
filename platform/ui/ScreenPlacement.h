#pragma once

class QWidget;

namespace platform::ui {

// Brings a shown or placed window, its borders included, inside the available area of its screen:
// moved in as far as it sticks out, and made smaller where it is larger than the area (as far as
// its minimum size lets it). A window placed after another (centred on the main window, or where
// the last session on a larger screen left it) would otherwise keep parts such as its close box
// beyond the screen's edge.
void keepInsideScreen(QWidget& window);

}  // namespace platform::ui
