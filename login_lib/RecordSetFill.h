#pragma once

class CRsMandant;
class CRsPassword;
class QComboBox;
class QListWidget;

// Fills the login library's boxes from its record sets: each entry's item data is the row's Id.
// The record sets walk in name order, then Id, and stay sorted so afterwards.

// The clients' Name1; selects the index and returns the selected index (0 when there is none).
int FillCombo(QComboBox& box, CRsMandant& rs, int index);
// The users' names; selects the index and returns the selected index (0 when there is none).
int FillCombo(QComboBox& box, CRsPassword& rs, int index);
// One line "Name1, Ort" per client.
void FillListBox(QListWidget& list, CRsMandant& rs);
// One line per user.
void FillListBox(QListWidget& list, CRsPassword& rs);
