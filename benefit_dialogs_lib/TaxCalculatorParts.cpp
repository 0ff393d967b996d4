#include "benefit_dialogs_lib/TaxCalculatorParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "benefit_dialogs_lib/DorvaniDialog.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/FormatNumberLocale.h"

namespace dorvani {

CCurrencyEdit& AmountField(QDialog& dialog, int id, double initial, int digits, int decimals) {
    auto* field = new CCurrencyEdit(&dialog);
    field->setObjectName(DorvaniDialog::ControlName(id));
    field->Setup(initial, digits, decimals);
    // Bases, incomes, allowances, days, children and kilometres: the calculators take none below 0.
    field->setNegativeAllowed(false);
    return *field;
}

QLabel& ResultText(QDialog& dialog, int id) {
    auto* label = new QLabel(QStringLiteral("0,00"), &dialog);
    label->setObjectName(DorvaniDialog::ControlName(id));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return *label;
}

void ShowTax(QLabel& result, double tax) { result.setText(QString::fromStdString(FormatNumberLocale(tax, 2))); }

QHBoxLayout* CloseButtonRow(QDialog& dialog) {
    auto* row = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("Beenden"), &dialog);
    close->setObjectName(DorvaniDialog::ControlName(2));
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addStretch();
    row->addWidget(close);
    return row;
}


}  // namespace dorvani
