#include "payroll_app/payroll_input/TakeOverButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

TakeOverButtons MakeTakeOverButtons(QDialog* dialog) {
    auto* ok = new QPushButton(QStringLiteral("Übernehmen"), dialog);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel, row};
}
