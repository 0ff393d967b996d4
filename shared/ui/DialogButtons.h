#pragma once

class QDialog;
class QDialogButtonBox;

// The "OK" and "Abbrechen" buttons of the program's dialogs (object names "okButton" and
// "cancelButton"), wired to accept and reject. The caller places the box in its layout.
QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog);
