/*
 * Creates the numeric fields and label rows of the pages and moves the eight base amounts between
 * fields and SZBaseAmounts. The page passed in becomes the parent of each field and so owns it.
 * BaseFields merely points at such fields; all eight pointers must be set before its methods run.
 */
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
    // Without a first field the label has no parent until the grid's widget adopts it.
    grid->addWidget(new QLabel(QString::fromUtf8(label), first != nullptr ? first->parentWidget() : nullptr), row, 0);
    if (first != nullptr) grid->addWidget(first, row, 1);
    if (second != nullptr) grid->addWidget(second, row, 2);
}

std::string Betrag(double value) { return FormatBetrag(value); }

SZBaseAmounts BaseFields::Amounts() const {
    // Filled by position, so the order must match the members of SZBaseAmounts.
    return {lfdBezug->value(), sachbezug->value(), uz->value(),      uz12->value(),
            wr->value(),       wr12->value(),      sonstSZ->value(), sonstSZ12->value()};
}

void BaseFields::Show(const SZBaseAmounts& base) const {
    lfdBezug->setValue(base.lfdBezug);
    sachbezug->setValue(base.sachbezug);
    uz->setValue(base.uz);
    uz12->setValue(base.uzZwoelftel);
    wr->setValue(base.wr);
    wr12->setValue(base.wrZwoelftel);
    sonstSZ->setValue(base.sonstSZ);
    sonstSZ12->setValue(base.sonstSZZwoelftel);
}

// Overwrites whatever the twelfth fields held, whereas Show puts in the stored twelfths unchanged.
void BaseFields::ShowTwelfths() const {
    uz12->setValue(uz->value() / 12);
    wr12->setValue(wr->value() / 12);
    sonstSZ12->setValue(sonstSZ->value() / 12);
}

}  // namespace sz_fields
