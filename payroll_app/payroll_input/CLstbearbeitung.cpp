#include "payroll_app/payroll_input/CLstbearbeitung.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "platform/ui/FieldWidth.h"
#include "shared/ui/DialogButtons.h"

namespace {

QCheckBox* LiabilityBox(const QString& text, const char* name, int checked, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked != 0);
    return box;
}

}  // namespace

CLstbearbeitung::CLstbearbeitung(QWidget* parent, CTarvCalc& calc)
    : QDialog(parent),
      m_Calc(calc),
      m_nLStpflichtig(calc.LStpflichtig),
      m_nDBpflichtig(calc.DBpflichtig),
      m_nDZpflichtig(calc.DZpflichtig),
      m_nKompflichtig(calc.Kompflichtig) {
    setWindowTitle(QStringLiteral("Tarvenza - Lohnsteuerberechnung"));
    // The two misspellings are the texts the users know.
    m_pLSt = LiabilityBox(QStringLiteral("LSt pfllichtig"), "lstCheck", m_nLStpflichtig, this);
    m_pDB = LiabilityBox(QStringLiteral("DB pfllichtig"), "dbCheck", m_nDBpflichtig, this);
    m_pDZ = LiabilityBox(QStringLiteral("DZ pflichtig"), "dzCheck", m_nDZpflichtig, this);
    m_pKom = LiabilityBox(QStringLiteral("Kommunalsteuer pflichtig"), "komCheck", m_nKompflichtig, this);

    auto* note = new QLabel(
        QStringLiteral("Eine Änderung der Einstellungen wirkt sich nur auf die aktuelle Berechnung aus!"), this);
    note->setObjectName(QStringLiteral("noteText"));
    note->setWordWrap(true);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {m_pLSt, m_pDB, m_pDZ, m_pKom}) layout->addWidget(box);
    layout->addWidget(note);
    layout->addWidget(buttons);
    platform::ui::keepTitleWhole(*this);
}

void CLstbearbeitung::accept() {
    m_nLStpflichtig = m_pLSt->isChecked() ? 1 : 0;
    m_nDBpflichtig = m_pDB->isChecked() ? 1 : 0;
    m_nDZpflichtig = m_pDZ->isChecked() ? 1 : 0;
    m_nKompflichtig = m_pKom->isChecked() ? 1 : 0;
    m_Calc.LStpflichtig = m_nLStpflichtig;
    m_Calc.DBpflichtig = m_nDBpflichtig;
    m_Calc.DZpflichtig = m_nDZpflichtig;
    m_Calc.Kompflichtig = m_nKompflichtig;
    QDialog::accept();
}
