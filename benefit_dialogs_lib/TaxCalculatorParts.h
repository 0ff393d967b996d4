#pragma once

class CCurrencyEdit;
class QDialog;
class QHBoxLayout;
class QLabel;

// The pieces the wage-tax and income-tax calculators share: their amount fields, result texts
// and the closing button, all named by resource id like the library's other controls.
namespace dorvani {

CCurrencyEdit& AmountField(QDialog& dialog, int id, double initial, int digits, int decimals);
// A result text, "0,00" until the first computation.
QLabel& ResultText(QDialog& dialog, int id);
// The tax in the user's number format, two decimals.
void ShowTax(QLabel& result, double tax);
// "Beenden" (id 2) on the right.
QHBoxLayout* CloseButtonRow(QDialog& dialog);

}  // namespace dorvani
