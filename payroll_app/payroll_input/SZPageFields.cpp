#include "payroll_app/payroll_input/SZPageFields.h"

#include <QGridLayout>
#include <QLabel>

#include "shared/AmountFormat.h"
#include "shared/ui/CNumEdit.h"

namespace sz_fields {

namespace {

CNumEdit* Named(QWidget* page, int id) {
    auto* edit = new CNumEdit(page);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    return edit;
}

}  // namespace

CNumEdit* Input(QWidget* page, int id, int digits, int decimals) {
    CNumEdit* edit = Named(page, id);
    edit->Setup(0, digits, decimals, 0);
    return edit;
}

CNumEdit* Display(QWidget* page, int id, int decimals) {
    CNumEdit* edit = Named(page, id);
    edit->SetupDisplay(0, decimals, false);
    return edit;
}

void AddRow(QGridLayout* grid, int row, const char* label, QWidget* first, QWidget* second) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), first != nullptr ? first->parentWidget() : nullptr), row, 0);
    if (first != nullptr) grid->addWidget(first, row, 1);
    if (second != nullptr) grid->addWidget(second, row, 2);
}

std::string Betrag(double value) { return FormatBetrag(value); }

}  // namespace sz_fields
