/*
 * Shows five amounts from g_Calc in a column of fields and writes them back together with their
 * sum. The constructor copies the values in once; the fields then hold the edits, and g_Calc
 * changes only when OnUebernehmen runs. Closing the dialog any other way therefore leaves the
 * calculator as it was.
 */
#include "payroll_app/payroll_input/CSonstigeBezuege.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "payroll_app/payroll_input/TakeOverButtons.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "platform/ui/Help.h"
#include "shared/ui/CNumEdit.h"
#include "platform/ui/FieldWidth.h"

CSonstigeBezuege::CSonstigeBezuege(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CSonstigeBezuege"));
    setWindowTitle(QStringLiteral("Tarvenza - Andere laufende Bezüge"));
    auto* grid = new QGridLayout;
    int row = 0;
    // Monthly pay components, up to 999.999,99.
    const auto add = [&](CNumEdit*& edit, const char* name, const char* label, double value) {
        edit = new CNumEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->Setup(0, 6, 2, 0);
        edit->setValue(value);
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        // The row counter moves on here, after label and field share the row, so the order of the
        // add calls is the order on screen.
        grid->addWidget(edit, row++, 1);
    };
    add(m_pLStSVpflichtig, "edit5618", "LSt und SV pflichtig", g_Calc.LStSVpflichtig);
    add(m_pLSt68pflichtig, "edit5613", "Zulagen gem. § 68 EStG", g_Calc.LSt68pflichtig);
    add(m_pSchmutz, "edit5614", "Schmutzzulage", g_Calc.Schmutz);
    add(m_pLStpflichtigSVfrei, "edit5616", "LSt pflichtig SV frei", g_Calc.LStpflichtigSVfrei);
    add(m_pAufwand, "edit5617", "Aufwandentschädigung LSt/SV pflichtig", g_Calc.Aufwand);

    const TakeOverButtons buttons = MakeTakeOverButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
    platform::ui::keepTitleWhole(*this);
    connect(buttons.ok, &QPushButton::clicked, this, &CSonstigeBezuege::OnUebernehmen);
}

void CSonstigeBezuege::OnUebernehmen() {
    g_Calc.LStSVpflichtig = m_pLStSVpflichtig->value();
    g_Calc.LSt68pflichtig = m_pLSt68pflichtig->value();
    g_Calc.Schmutz = m_pSchmutz->value();
    g_Calc.LStpflichtigSVfrei = m_pLStpflichtigSVfrei->value();
    g_Calc.Aufwand = m_pAufwand->value();
    // Summed from the members just assigned, so it has to follow them or it would use the old
    // amounts. For example, 1,000 + 50 + 0 + 20 + 30 gives 1,100.
    g_Calc.AndererBezug =
        g_Calc.LStSVpflichtig + g_Calc.LSt68pflichtig + g_Calc.Schmutz + g_Calc.LStpflichtigSVfrei + g_Calc.Aufwand;
    accept();
}

// Claims F1 before a shortcut can take it; Qt then sends it as a key press, which keyPressEvent
// answers with the help topic.
bool CSonstigeBezuege::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void CSonstigeBezuege::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}
