#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The row of "Übernehmen" (the default button) and "Abbrechen" at the right of the small input
// dialogs; "Abbrechen" rejects the dialog, "Übernehmen" is the caller's to connect.
struct TakeOverButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* row;
};
TakeOverButtons MakeTakeOverButtons(QDialog* dialog);
