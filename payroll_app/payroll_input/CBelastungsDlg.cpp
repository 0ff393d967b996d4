/*
 * Works out a percentage from tax bases, taxes and a notice compensation on the dialog's own copy
 * of the calculator, so the caller's fields stay as they are. Values flow one way: the monthly
 * base fills the annual base and the monthly tax, each of these fills the annual tax, and Compute
 * passes the annual figures to the calculator and shows the result. The handlers hang on
 * textChanged, which also fires when code changes a text, so one setValue can set off the next
 * handler. Choosing a year reloads the calculator's parameters and runs the whole chain again.
 */
#include "payroll_app/payroll_input/CBelastungsDlg.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "platform/text/GermanFormat.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Help.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/LookupCombos.h"
#include "platform/ui/FieldWidth.h"

namespace {

constexpr int kFirstYear = 1996;
// Taxes are computed for a month of 30 days; the days field also starts with this value.
constexpr int kFullMonthDays = 30;

CNumEdit* AmountEdit(QWidget* parent, const char* name) {
    auto* edit = new CNumEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->Setup(0.0, 9, 2, 0);
    return edit;
}

}  // namespace

CBelastungsDlg::CBelastungsDlg(const CTarvCalc& calc, QWidget* parent)
    : QDialog(parent),
      m_calc(calc),
      m_pYearBox(new QComboBox(this)),
      m_pMonthlyBase(AmountEdit(this, "monthlyBaseEdit")),
      m_pMonthlyTax(AmountEdit(this, "monthlyTaxEdit")),
      m_pAnnualBase(AmountEdit(this, "annualBaseEdit")),
      m_pAnnualTax(AmountEdit(this, "annualTaxEdit")),
      m_pKueent(AmountEdit(this, "kueentEdit")),
      m_pSzAnteil(AmountEdit(this, "szAnteilEdit")),
      m_pTage(new CNumEdit(this)),
      m_pProzent(new CNumEdit(this)) {
    setObjectName(QStringLiteral("CBelastungsDlg"));
    setWindowTitle(QStringLiteral("Tarvenza - Belastungsprozentsatz"));
    m_pYearBox->setObjectName(QStringLiteral("yearBox"));
    m_pTage->setObjectName(QStringLiteral("tageEdit"));
    m_pProzent->setObjectName(QStringLiteral("prozentEdit"));
    m_pTage->Setup(kFullMonthDays, 3, 0, 0);
    m_pProzent->SetupDisplay(0.0, 2, false);
    m_pProzent->setFormat(3, 2);  // a share of the pay in per cent

    // The years the rules know, oldest first; this year chosen only when it is one of them.
    const QDate today = platform::ui::today();
    FillJahrCombo(*m_pYearBox, kFirstYear, calc_legal::kLastRuleYear, false, today);
    // The entries are sorted as text, which for four-digit years equals their order as numbers.
    m_pYearBox->model()->sort(0);
    // When this year is not in the list, findData gives -1 and the box stays without a choice. The
    // slots are connected further down, so this first choice does not run OnYearChosen, and the
    // calculator keeps the parameters it was copied with until the user picks another year.
    m_pYearBox->setCurrentIndex(m_pYearBox->findData(today.year()));

    auto* form = new QGridLayout;
    int row = 0;
    // The row number advances only with the field, so a label and its field share a row.
    const auto add = [&](const char* label, QWidget* field) {
        form->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        form->addWidget(field, row++, 1);
    };
    add("Letztes volles Dienstjahr", m_pYearBox);
    add("LSt Bemessungsgrundlage monatlich", m_pMonthlyBase);
    add("LSt monatlich", m_pMonthlyTax);
    add("LSt Bemessungsgrundlage jährlich", m_pAnnualBase);
    add("LSt jährlich", m_pAnnualTax);
    add("Kündigungsentschädigung brutto", m_pKueent);
    add("Sonderzahlungsanteil für SV", m_pSzAnteil);
    add("Tage", m_pTage);
    add("Belastungsprozentsatz", m_pProzent);

    auto* neu = new QPushButton(QStringLiteral("Neu"), this);
    neu->setObjectName(QStringLiteral("neuButton"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // The hidden OK is the default button: Enter in a field presses nothing.
    ok->setDefault(true);
    ok->hide();
    auto* beenden = new QPushButton(QStringLiteral("Beenden"), this);
    beenden->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(neu);
    buttons->addWidget(ok);
    buttons->addWidget(beenden);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    platform::ui::keepTitleWhole(*this);

    connect(neu, &QPushButton::clicked, this, &CBelastungsDlg::OnNeu);
    connect(beenden, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pYearBox, &QComboBox::currentIndexChanged, this, &CBelastungsDlg::OnYearChosen);
    connect(m_pMonthlyBase, &QLineEdit::textChanged, this, &CBelastungsDlg::OnMonthlyBase);
    connect(m_pMonthlyTax, &QLineEdit::textChanged, this, &CBelastungsDlg::OnMonthlyTax);
    connect(m_pAnnualBase, &QLineEdit::textChanged, this, &CBelastungsDlg::OnAnnualBase);
    connect(m_pAnnualTax, &QLineEdit::textChanged, this, &CBelastungsDlg::Compute);
    connect(m_pSzAnteil, &QLineEdit::textChanged, this, &CBelastungsDlg::Compute);
    // The notice compensation and the days enter the next computation only.
}

// The year must be in the calculator before LoadParameter, and the parameters must be loaded
// before the taxes are formed again. With a monthly base, OnMonthlyTax comes last and the annual
// tax ends as twelve times the monthly one. Without it, both monthly handlers return early and the
// annual tax follows from the annual base alone.
void CBelastungsDlg::OnYearChosen() {
    // Without a choice the index is -1; the calculator then keeps its last year.
    if (m_pYearBox->currentIndex() < 0) return;
    const int year = m_pYearBox->currentText().toInt();
    m_calc.BelastungJahr = year;
    m_calc.SetAbrechnungsjahr(year);
    m_calc.LoadParameter(0);
    OnMonthlyBase();
    OnAnnualBase();
    OnMonthlyTax();
    Compute();
}

// A base of 2500 gives an annual base of 30000 and the tax on 2500 for 30 days. A base of 0
// changes nothing, so the annual fields can be filled in on their own.
void CBelastungsDlg::OnMonthlyBase() {
    const double base = m_pMonthlyBase->value();
    if (base == 0) return;
    // The annual base is set before the monthly tax. Its handler forms an annual tax of its own,
    // which the handler of a changed monthly tax then replaces with twelve times the monthly
    // figure.
    m_pAnnualBase->setValue(RoundValue(base * 12, 2));
    m_pMonthlyTax->setValue(m_calc.CalcLSt(base, kFullMonthDays));
    Compute();
}

// Runs for a typed tax as well as a computed one, so the user can overrule the calculated amount:
// 410.25 a month gives 4923.00 a year. Without a monthly base the annual tax is left as it is.
void CBelastungsDlg::OnMonthlyTax() {
    if (m_pMonthlyBase->value() == 0) return;
    m_pAnnualTax->setValue(RoundValue(m_pMonthlyTax->value() * 12, 2));
    Compute();
}

// Taxes a twelfth of the annual base as one month and multiplies by 12: 30000 is taxed as 2500.
// The monthly fields are not written back, which keeps the chain from running in a circle; a typed
// annual base may therefore differ from twelve times the monthly one.
void CBelastungsDlg::OnAnnualBase() {
    m_pAnnualTax->setValue(RoundValue(m_calc.CalcLSt(m_pAnnualBase->value() / 12, kFullMonthDays) * 12, 2));
    Compute();
}

// Only the annual figures go into the calculation; the monthly fields count through them. Apart
// from the percentage no field is written, so this starts no further input handler.
void CBelastungsDlg::Compute() {
    m_calc.BelastungLStbgbisher = m_pAnnualBase->value();
    m_calc.BelastungLStbisher = m_pAnnualTax->value();
    m_calc.BelastungTage = static_cast<int>(m_pTage->value());
    m_calc.BelastungKueent = m_pKueent->value();
    m_calc.BelastungKueentszanteil = m_pSzAnteil->value();
    m_calc.CalcBelastungsprozentsatz();
    m_pProzent->setValue(m_calc.Belastungsprozentsatz);
}

void CBelastungsDlg::OnNeu() {
    m_pTage->setValue(kFullMonthDays);
    // The order matters because clearing a field can run its handler. The monthly base goes before
    // the monthly tax, so that OnMonthlyTax returns early, and the percentage goes last, since
    // Compute may have written it in between. The chosen year is kept.
    for (CNumEdit* edit : {m_pKueent, m_pSzAnteil, m_pMonthlyBase, m_pAnnualTax, m_pMonthlyTax, m_pAnnualBase, m_pProzent}) {
        edit->setValue(0.0);
    }
    m_pMonthlyBase->setFocus();
}

// One line per field with a tab between label and value, which pastes into a spreadsheet as two
// columns. A group is left out when its leading amount is not above 0; the year and the percentage
// are written regardless.
QString CBelastungsDlg::CopyText() const {
    QString text = QStringLiteral("Jahr\t%1\n").arg(m_pYearBox->currentText());
    const auto line = [&text](const char* label, const CNumEdit* edit) {
        // As the field shows the value once it is left, even while it is being typed.
        text += QString::fromUtf8(label) + QLatin1Char('\t') +
                QString::fromStdString(platform::formatGermanNumber(edit->value(), edit->decimals())) + QLatin1Char('\n');
    };
    if (m_pMonthlyBase->value() > 0) {
        line("LSt Bemessungsgrundlage monatlich", m_pMonthlyBase);
        line("LSt monatlich", m_pMonthlyTax);
    }
    if (m_pAnnualBase->value() > 0) {
        line("LSt Bemessungsgrundlage jährlich", m_pAnnualBase);
        line("LSt jährlich", m_pAnnualTax);
    }
    if (m_pKueent->value() > 0) {
        line("Kündigungsentschädigung brutto", m_pKueent);
        line("Sonderzahlungsanteil für SV", m_pSzAnteil);
        line("Tage", m_pTage);
    }
    text += QLatin1Char('\n');
    line("Belastungsprozentsatz", m_pProzent);
    return text;
}

void CBelastungsDlg::OnCopy() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(CopyText());
}

// The parent owns the menu unless the caller arranges for an earlier deletion, as contextMenuEvent
// does.
QMenu* CBelastungsDlg::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("menu647"));
    connect(menu->addAction(QStringLiteral("Kopieren")), &QAction::triggered, this, &CBelastungsDlg::OnCopy);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Beenden")), &QAction::triggered, this, &QDialog::reject);
    return menu;
}

void CBelastungsDlg::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened from the keyboard has no pointer position to follow, so it appears 5 pixels
    // inside the dialog's top left corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu* menu = BuildContextMenu(this);
    // popup returns at once, so the menu has to outlive this function; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

bool CBelastungsDlg::event(QEvent* event) {
    // Claims F1 as a plain key press for keyPressEvent before a shortcut of the application can
    // take it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void CBelastungsDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Nothing is handed back: the changes made to the copied calculator end with the dialog.
void RunBelastungsDlg(QWidget* parent, const CTarvCalc& calc) {
    CBelastungsDlg dialog(calc, parent);
    dialog.exec();
}
