#include "payroll_app/payroll_input/CBemessungsPage.h"

#include <QVBoxLayout>

#include "platform/grid/TSpread.h"

CBemessungsPage::CBemessungsPage(QWidget* parent)
    : platform::ui::PropertyPage(QStringLiteral("Bemessungsgrundlagen"), parent) {
    setObjectName(QStringLiteral("CBemessungsPage"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new TSpread(this);
    grid->setObjectName(QStringLiteral("grid5098"));
    layout->addWidget(grid);
}

CBemessungsPage::~CBemessungsPage() = default;

void CBemessungsPage::OnInitDialog() {}

bool CBemessungsPage::OnSetActive() { return true; }

void CBemessungsPage::CopyToClipboard() {}

TSpread& CBemessungsPage::Grid() { return *findChild<TSpread*>(QStringLiteral("grid5098")); }
