/*
 * Lets the user choose which employees to compute from their master data and runs the batch while
 * the dialog stays open. showEvent prepares the bar and the choices with one BatchRun; OnRun
 * builds another, connects its callbacks to the progress bar and closes the dialog after the run.
 * The callback processes events, so a close request can arrive in the middle of a run; m_bRunning
 * makes reject ignore it. The opener must set m_strSelectedName before the dialog is shown,
 * because showEvent decides from it whether the single-employee choice is enabled.
 */
#include "payroll_app/payroll_input/CBatchDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"

namespace {

// Period and settings are read from g_Calc and g_IniFile at each call, so a run uses the values of
// that moment. A settings number other than 0 counts as on.
BatchRun MakeRun() {
    return BatchRun(ProgramCalculationRecords(), BatchPeriodOf(g_Calc),
                    {g_IniFile.m_nNeufoeg != 0, g_IniFile.m_nUBahn != 0});
}

}  // namespace

CBatchDlg::CBatchDlg(QWidget* parent)
    : QDialog(parent),
      m_pNotYet(new QRadioButton(
          QStringLiteral("Noch nicht abgerechnete Dienstnehmer auf Basis der Stammdaten abrechnen"), this)),
      m_pAll(new QRadioButton(QStringLiteral("Alle Dienstnehmer auf Basis der Stammdaten neu abrechnen"), this)),
      m_pSelected(
          new QRadioButton(QStringLiteral("Ausgewählten Dienstnehmer auf Basis der Stammdaten abrechnen"), this)),
      m_pProgress(new QProgressBar(this)),
      m_pRun(new QPushButton(QStringLiteral("Durchführen"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Abbrechen"), this)) {
    setWindowTitle(QStringLiteral("Tarvenza - Schnellberechnung"));
    m_pNotYet->setObjectName(QStringLiteral("notYetRadio"));
    m_pAll->setObjectName(QStringLiteral("allRadio"));
    m_pSelected->setObjectName(QStringLiteral("selectedRadio"));
    m_pProgress->setObjectName(QStringLiteral("progress"));
    m_pRun->setObjectName(QStringLiteral("okButton"));
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    m_pRun->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pRun);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    // The casts give the braced list one element type; radio buttons and a progress bar together
    // would not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(m_pNotYet), static_cast<QWidget*>(m_pAll),
                       static_cast<QWidget*>(m_pSelected), static_cast<QWidget*>(m_pProgress)}) {
        layout->addWidget(w);
    }
    layout->addLayout(buttons);

    connect(m_pRun, &QPushButton::clicked, this, &CBatchDlg::OnRun);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CBatchDlg::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not reset the bar or the user's choice.
    if (!event->spontaneous()) {
        const int count = MakeRun().EmployeeCount();
        // A QProgressBar with minimum and maximum both 0 shows a busy animation, so an empty
        // employee list gets a range of 10 instead.
        m_pProgress->setRange(0, count == 0 ? 10 : count);
        m_pProgress->setValue(0);
        m_pNotYet->setChecked(true);
        m_pSelected->setEnabled(!m_strSelectedName.empty());
    }
    QDialog::showEvent(event);
}

void CBatchDlg::OnRun() {
    BatchRun run = MakeRun();
    if (m_pAll->isChecked()) {
        // Recomputing replaces typed special payments and the month's severance rows: ask first.
        const int stored = run.StoredMonths();
        if (stored > 0) {
            char text[256];
            std::snprintf(text, sizeof text,
                          "Für %02d.%04d sind bereits %d Abrechnungen gespeichert.\n"
                          "Sollen sie aus den Stammdaten neu berechnet und überschrieben werden?",
                          run.Period().month, run.Period().year, stored);
            // An answer other than Yes returns before the buttons or the flag change, so the
            // dialog stays open for another choice.
            if (platform::ui::showMessage(text, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) !=
                platform::ui::IDYES) {
                return;
            }
        }
    }

    // The buttons and the flag must be set before the run starts, because its first progress
    // callback may already process events.
    m_pRun->setEnabled(false);
    m_pCancel->setEnabled(false);
    m_bRunning = true;
    m_strSuchname.clear();
    run.SetProgress(
        [this](int lower, int upper) {
            m_pProgress->setRange(lower, upper);
            m_pProgress->setValue(lower);
        },
        [this](const std::string& name) {
            m_strSuchname = name;
            // Each reported name moves the bar one step, but not past the maximum: with a range of
            // 0 to 3, a fourth name leaves it at 3.
            if (m_pProgress->value() < m_pProgress->maximum()) m_pProgress->setValue(m_pProgress->value() + 1);
            // Keeps the window painted; both buttons are disabled, so no input can start anything.
            QCoreApplication::processEvents();
        });
    if (m_pAll->isChecked()) {
        run.RunEmployees(true);
    } else if (m_pNotYet->isChecked()) {
        run.RunEmployees(false);
    } else {
        run.RunSingle(m_strSelectedName);
    }
    m_bRunning = false;
    m_pRun->setEnabled(true);
    m_pCancel->setEnabled(true);
    m_strSuchname.clear();

    // The closing text is formed from the finished run; an empty one means there is nothing to
    // report. The dialog closes with OK in both cases.
    const std::string closing = BatchClosingMessage(run);
    if (!closing.empty()) platform::ui::showMessage(closing, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    accept();
}

void CBatchDlg::reject() {
    // Escape and the window's close button would leave the run half done behind a closed dialog.
    if (m_bRunning) return;
    QDialog::reject();
}

void CBatchDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

// With the empty name, showEvent disables the single-employee choice, so this way in offers only
// the other two.
bool RunBatchDialog(QWidget* parent) {
    CBatchDlg dialog(parent);
    dialog.m_strSelectedName.clear();
    return dialog.exec() == QDialog::Accepted;
}
