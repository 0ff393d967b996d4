/*
 * Edits a month's hours, hourly wage, part-month pay and bad-weather hours on behalf of a
 * CTarvCalc. The constructor loads the fields from the calculator and connects the change handlers
 * last. These handlers recompute the pay and the bad-weather amounts while the user types, and
 * accept writes everything back in one go. Until then the new figures exist only in the fields and
 * in the m_dSw members.
 */
#include "payroll_app/payroll_input/CLohnGehaltDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "platform/ui/Help.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/DialogButtons.h"

namespace {

// The bad-weather compensation is 60 % of the pay for the lost hours.
constexpr double kSwAnteil = 0.6;

CNumEdit* Field(QWidget* parent, const char* name, int integerDigits, int decimals, double value) {
    auto* edit = new CNumEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->Setup(value, integerDigits, decimals, 0);
    return edit;
}

// The product is rounded once, at the end, so no rounding error of a partial result is multiplied.
double SwAnteilOf(double hours, double wage) { return RoundValue(wage * kSwAnteil * hours, 2); }

}  // namespace

// The bad-weather fields are created with m_pSwFrame as parent, so that member has to be declared
// ahead of them in the class: C++ initialises members in declaration order, whatever the order of
// this list.
CLohnGehaltDlg::CLohnGehaltDlg(CTarvCalc& calc, QWidget* parent)
    : QDialog(parent),
      m_calc(calc),
      m_dSwBezug(calc.SwBezug),
      m_dSwAnteil(calc.SwAnteil),
      m_dSwRest(calc.SwRest),
      // Without hours the overtime divisor is offered; it reaches the calculator only on OK.
      // A month's hours, an hourly wage and a part month's pay; the pay shows whatever they make.
      m_pStunden(Field(this, "stundenEdit", 3, 2, calc.Stunden > 0 ? calc.Stunden : calc.Ueberstundenteiler)),
      m_pStundenlohn(Field(this, "stundenlohnEdit", 4, 2, calc.Stundenlohn)),
      m_pBezug(new CNumEdit(this)),
      m_pTeilTage(Field(this, "teilTageEdit", 2, 0, calc.TeilentgeltTage)),
      m_pTeilBezug(Field(this, "teilBezugEdit", 6, 2, calc.TeilentgeltBezug)),
      m_pTeilTageSvFrei(Field(this, "teilTageSvFreiEdit", 2, 0, calc.TeilentgeltTagesvfrei)),
      m_pTeilBezugSvFrei(Field(this, "teilBezugSvFreiEdit", 6, 2, calc.TeilentgeltBezugsvfrei)),
      m_pSwFrame(new QGroupBox(QStringLiteral("Schlechtwetterstunden"), this)),
      m_pSwStunden(Field(m_pSwFrame, "swStundenEdit", 3, 2, calc.SwStunden)),
      m_pSwStundenlohn(Field(m_pSwFrame, "swStundenlohnEdit", 4, 2, calc.SwStundenlohn)),
      m_pSwAnteil(new CNumEdit(m_pSwFrame)) {
    setObjectName(QStringLiteral("CLohnGehaltDlg"));
    setWindowTitle(QStringLiteral("Tarvenza - Lohn/Gehaltseingabe"));
    m_pBezug->setObjectName(QStringLiteral("bezugEdit"));
    // The stored pay is shown as it is, not recalculated from hours and wage. A pay entered by
    // other means therefore survives OK as long as neither field is changed, even when the
    // overtime divisor is offered as hours.
    m_pBezug->SetupDisplay(calc.Bezug, 2, false);
    m_pSwAnteil->setObjectName(QStringLiteral("swAnteilEdit"));
    m_pSwFrame->setObjectName(QStringLiteral("swFrame"));

    auto* pay = new QGridLayout;
    pay->addWidget(new QLabel(QStringLiteral("Stunden pro Monat"), this), 0, 0);
    pay->addWidget(m_pStunden, 0, 1);
    pay->addWidget(new QLabel(QStringLiteral("Stundenlohn"), this), 1, 0);
    pay->addWidget(m_pStundenlohn, 1, 1);
    pay->addWidget(new QLabel(QStringLiteral("Bezug"), this), 2, 0);
    pay->addWidget(m_pBezug, 2, 1);

    auto* partFrame = new QGroupBox(QStringLiteral("Teilentgelt"), this);
    auto* part = new QGridLayout(partFrame);
    part->addWidget(new QLabel(QStringLiteral("SV pflichtig:"), partFrame), 0, 0);
    part->addWidget(new QLabel(QStringLiteral("Tage"), partFrame), 0, 1);
    part->addWidget(m_pTeilTage, 0, 2);
    part->addWidget(new QLabel(QStringLiteral("Bezug"), partFrame), 0, 3);
    part->addWidget(m_pTeilBezug, 0, 4);
    part->addWidget(new QLabel(QStringLiteral("SV frei:"), partFrame), 1, 0);
    part->addWidget(new QLabel(QStringLiteral("Tage"), partFrame), 1, 1);
    part->addWidget(m_pTeilTageSvFrei, 1, 2);
    part->addWidget(new QLabel(QStringLiteral("Bezug"), partFrame), 1, 3);
    part->addWidget(m_pTeilBezugSvFrei, 1, 4);

    auto* bad = new QGridLayout(m_pSwFrame);
    bad->addWidget(new QLabel(QStringLiteral("Stunden pro Monat"), m_pSwFrame), 0, 0);  // 5213
    bad->addWidget(m_pSwStunden, 0, 1);
    bad->addWidget(new QLabel(QStringLiteral("Stundenlohn"), m_pSwFrame), 1, 0);  // 5215
    bad->addWidget(m_pSwStundenlohn, 1, 1);
    bad->addWidget(new QLabel(QString::fromUtf8("Schlechtwetterentschädigung"), m_pSwFrame), 2, 0);  // 5218
    bad->addWidget(m_pSwAnteil, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pay);
    layout->addWidget(partFrame);
    layout->addWidget(m_pSwFrame);
    layout->addWidget(MakeOkCancelButtons(*this));

    if (!calc.IsBauarbeiter(calc.SvSymbol)) {
        // Hours left from another symbol would give a compensation without pay: they go too.
        m_dSwBezug = m_dSwAnteil = m_dSwRest = 0;
        // The fields are cleared along with the members because accept reads hours and wage from
        // the fields again.
        m_pSwStunden->setValue(0.0);
        m_pSwStundenlohn->setValue(0.0);
        m_pSwStunden->setReadOnly(true);
        m_pSwStundenlohn->setReadOnly(true);
        m_pSwFrame->setEnabled(false);
    }
    // This comes after the reset above, so a symbol without bad-weather pay shows 0 rather than
    // the stored share.
    m_pSwAnteil->SetupDisplay(m_dSwAnteil, 2, false);

    // Connecting last keeps the set-up above from triggering the handlers, which would overwrite
    // the stored pay and bad-weather amounts.
    connect(m_pStunden, &QLineEdit::textChanged, this, &CLohnGehaltDlg::OnHoursOrWage);
    connect(m_pStundenlohn, &QLineEdit::textChanged, this, &CLohnGehaltDlg::OnHoursOrWage);
    connect(m_pSwStunden, &QLineEdit::textChanged, this, &CLohnGehaltDlg::OnSwHours);
    connect(m_pSwStundenlohn, &QLineEdit::textChanged, this, &CLohnGehaltDlg::OnSwWage);
}

void CLohnGehaltDlg::OnHoursOrWage() {
    // 173.33 hours at 15.00 give 2599.95. An hour or wage field of 0 makes the pay 0.
    m_pBezug->setValue(RoundValue(m_pStundenlohn->value() * m_pStunden->value(), 2));
}

void CLohnGehaltDlg::OnSwWage() {
    const double hours = m_pSwStunden->value();
    const double wage = m_pSwStundenlohn->value();
    // Ten hours at 15.00 give a pay of 150.00, a compensation of 90.00 and a rest of 60.00. The
    // rest is formed as a difference instead of being rounded separately, so the two parts add up
    // to the pay.
    m_dSwBezug = RoundValue(hours * wage, 2);
    m_dSwAnteil = SwAnteilOf(hours, wage);
    m_dSwRest = m_dSwBezug - m_dSwAnteil;
    m_pSwAnteil->setValue(m_dSwAnteil);
}

void CLohnGehaltDlg::OnSwHours() {
    // A wage of 0 counts as not yet entered and is filled from the regular hourly wage; any other
    // wage is kept.
    if (m_pSwStundenlohn->value() == 0) {
        // The wage field's own notification does the sums with the hourly wage taken over.
        const QSignalBlocker quiet(m_pSwStundenlohn);
        m_pSwStundenlohn->setValue(m_pStundenlohn->value());
    }
    // Called directly because the signal of the wage field may have been blocked just above. It
    // also covers the case where the wage was already there and only the hours changed.
    OnSwWage();
}

void CLohnGehaltDlg::accept() {
    m_calc.SetStunden(m_pStunden->value());
    m_calc.SetStundenlohn(m_pStundenlohn->value());
    m_calc.SetBezug(m_pBezug->value());
    m_calc.SwStunden = m_pSwStunden->value();
    m_calc.SwStundenlohn = m_pSwStundenlohn->value();
    // The pay comes from the member, which holds the loaded value until a bad-weather field is
    // edited. Share and rest are formed again from the fields, so m_dSwAnteil and m_dSwRest serve
    // only the display. For other symbols the fields and the member are 0, and so are all three
    // results.
    m_calc.SwBezug = m_dSwBezug;
    m_calc.SwAnteil = SwAnteilOf(m_calc.SwStunden, m_calc.SwStundenlohn);
    m_calc.SwRest = m_calc.SwBezug - m_calc.SwAnteil;
    m_calc.TeilentgeltBezug = m_pTeilBezug->value();
    m_calc.TeilentgeltBezugsvfrei = m_pTeilBezugSvFrei->value();
    m_calc.TeilentgeltTage = m_pTeilTage->value();
    m_calc.TeilentgeltTagesvfrei = m_pTeilTageSvFrei->value();
    // The base call ends the modal run, so it follows the writes: when exec returns, the
    // calculator already holds the new values.
    QDialog::accept();
}

bool CLohnGehaltDlg::event(QEvent* event) {
    // Without this, a shortcut bound to F1 elsewhere could take the key before keyPressEvent opens
    // this dialog's help topic.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void CLohnGehaltDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool RunLohnGehaltDlg(QWidget* parent, CTarvCalc& calc) {
    CLohnGehaltDlg dialog(calc, parent);
    // True means that accept has run and calc carries the entries. On any other ending the entered
    // values are dropped with the dialog.
    return dialog.exec() == QDialog::Accepted;
}
