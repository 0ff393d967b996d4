/*
 * Builds the page for a month's special payments, the annual sixth and the sums of earlier months,
 * and carries its values between g_Calc and the fields. CreateControls makes the fields in the
 * constructor; OnInitDialog fills them and sets m_bInitialized, without which OnOK and OnClear do
 * nothing. Until OnOK stores them, the page's values live in the fields alone, except the free
 * text, which goes to g_Calc as soon as its editing ends. The two week displays are worked out for
 * reading and never stored. g_Calc.ParamZeitraum, a year-month key, decides which fields a month
 * uses.
 */
#include "payroll_app/payroll_input/CSZUZWRPage.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CSechstelberechnung.h"
#include "payroll_app/payroll_input/ExactAmountEdit.h"
#include "platform/edit/CalendarDateEdit.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CNumEdit.h"

namespace {

// The holiday compensation's own sixth exists from 2001.
constexpr int kErsatzSechstelAb = 200101;
// The SV inside the sixth of earlier months is carried from 2013.
constexpr int kSVBeitragSechstelAb = 201301;
// Premiums for improvements and inventions are no special payment from 2016.
constexpr int kPraemienBis = 201601;

// Day and month are padded with zeros, so 1, 1, 2024 gives "01.01.2024".
QString DayText(int day, int month, int year) {
    return QString::asprintf("%02d.%02d.%4d", day, month, year);
}

// Day, month or year 0 gives an invalid QDate, not a wrong day; OnInitDialog tests isValid() to
// tell a missing entry or exit date from a real one.
QDate DateOrNull(int year, int month, int day) { return QDate(year, month, day); }

}  // namespace

CSZUZWRPage::CSZUZWRPage(const QString& caption, QWidget* parent) : SZSheetPage(caption, parent) {
    setObjectName(QStringLiteral("CSZUZWRPage"));
    CreateControls();
}

CSZUZWRPage::~CSZUZWRPage() = default;

// Keeps a copy, so the page does not depend on how long the caller's record lives. OnInitDialog
// takes the entry and exit dates from it, so a later call no longer moves the span.
void CSZUZWRPage::SetEmployee(const EmployeeMasterData* employee) {
    if (employee != nullptr) {
        m_employee = *employee;
    } else {
        m_employee.reset();
    }
}

// The fields are created with the page as parent; the group boxes' layouts then take them over as
// children, and Qt deletes them with the page. The fields must exist before the layout code and
// the connects below use them.
void CSZUZWRPage::CreateControls() {
    // Special payments and the year's sums before them, up to 9.999.999,99.
    const auto amount = [this](const char* name) {
        auto* edit = new CNumEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->Setup(0, 7, 2, 0);
        return edit;
    };
    const auto count = [this](const char* name) {
        auto* edit = new CNumEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetupDisplay(0, 0, false);
        edit->setFormat(5, 0);  // days or weeks, since an entry a lifetime ago at most
        return edit;
    };
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    const auto date = [this](const char* name) {
        auto* edit = new CalendarDateEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        // QDateEdit holds its date within the minimum, so no day before 1 January 1900 can be
        // entered.
        edit->setMinimumDate(QDate(1900, 1, 1));
        return edit;
    };

    m_pUrlaubsgeld = amount("edit1273");
    m_pWeihnachtsremuneration = amount("edit1274");
    m_pText = new QLineEdit(this);
    m_pText->setObjectName(QStringLiteral("edit1275"));
    m_pSonderzahlung = amount("edit1276");
    m_pAltersteilzeit = amount("edit5050");
    m_pEinmaligSVLfd = amount("edit5464");
    m_pEinmaligSVFrei = amount("edit5466");
    m_pPraemien = amount("edit5468");
    m_pJahressechstel = amount("edit5446");
    // The button of this field leads to OnSechstelButton through the buttonPressed connection at
    // the end.
    m_pJahressechstel->SetButton(2, 1);
    m_pErsatzSechstel = amount("edit1280");
    // A result shown to the user: ShowErsatzSechstel fills it from g_Calc, and OnOK does not write
    // it back.
    m_pErsatzSechstel->SetupDisplay(0, 2, false);
    m_pSZVormonate = amount("edit5449");
    m_pUeberhangVormonate = amount("edit5452");
    m_pSVBemessungVormonate = amount("edit5456");
    m_pSVBeitragSechstel = new ExactAmountEdit(this);
    m_pSVBeitragSechstel->setObjectName(QStringLiteral("edit5457"));
    m_pSVBeitragSechstel->Setup(0, 7, 2, 0);
    m_pSVBeitragLabel = label("SV Beitrag im Jahressechstel");
    m_pSVBeitragLabel->setObjectName(QStringLiteral("label5933"));
    m_pJahrTage = count("edit5155");
    m_pJahrWochen = count("edit5180");
    m_pJahrRestTage = count("edit5181");
    m_pVon = date("date5829");
    m_pBis = date("date5128");
    m_pSpanTage = count("edit5182");
    m_pSpanWochen = count("edit5183");
    m_pSpanRestTage = count("edit5184");
    m_pJahrVon = new QLabel(this);
    m_pJahrVon->setObjectName(QStringLiteral("label5830"));
    m_pJahrBis = new QLabel(this);
    m_pJahrBis->setObjectName(QStringLiteral("label5831"));

    auto* fixed = new QGroupBox(QStringLiteral("Sonderzahlung § 67 (1,2) EStG (SV als SZ)"), this);
    auto* grid = new QGridLayout(fixed);
    int row = 0;
    // Captures row by reference and advances it with the field, so label and field share a row.
    // Rows that do not start with a new label are placed by hand below and must advance row the
    // same way, once, with their second widget.
    const auto add = [&](const char* text, QWidget* field) {
        grid->addWidget(label(text), row, 0);
        grid->addWidget(field, row++, 1);
    };
    add("Urlaubsgeld", m_pUrlaubsgeld);
    add("Weihnachtremuneration", m_pWeihnachtsremuneration);
    // The free text stands where other rows have their label: it names the amount beside it.
    grid->addWidget(m_pText, row, 0);
    grid->addWidget(m_pSonderzahlung, row++, 1);
    add("Altersteilzeit erh. SV Bemessung", m_pAltersteilzeit);
    add("SZ einmalig (LSt gem § 67 (1,2) , SV lfd)", m_pEinmaligSVLfd);
    add("SZ einmalig (LSt gem § 67 (1,2) , SV frei)", m_pEinmaligSVFrei);
    add("Prämien für Verbesserung, Erfindungen", m_pPraemien);
    add("Jahressechstel", m_pJahressechstel);
    add("Jahressechstel aus Ersatzleistung laufend (wird berechnet)", m_pErsatzSechstel);
    add("SZ aus Vormonaten für LSt Berechnung", m_pSZVormonate);
    add("Jahressechstelüberhang in den Vormonaten", m_pUeberhangVormonate);
    add("SV Bemessung aus SZ. in den Vormonaten", m_pSVBemessungVormonate);
    grid->addWidget(m_pSVBeitragLabel, row, 0);
    grid->addWidget(m_pSVBeitragSechstel, row++, 1);

    // Both week boxes share this layout; only the from and to widgets differ, plain labels for the
    // year and date fields for the span.
    const auto weeks = [&](const char* title, QWidget* from, QWidget* to, CNumEdit* days, CNumEdit* full,
                           CNumEdit* rest) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* layout = new QGridLayout(box);
        layout->addWidget(from, 0, 0, 1, 2);
        layout->addWidget(to, 0, 2, 1, 2);
        layout->addWidget(label("Tage"), 1, 0);
        layout->addWidget(days, 1, 1);
        layout->addWidget(label("= volle Wochen"), 1, 2);
        layout->addWidget(full, 1, 3);
        layout->addWidget(label("+ Tage"), 1, 4);
        layout->addWidget(rest, 1, 5);
        return box;
    };
    auto* year = weeks("Wochen/Tage seit Jahresanfang", m_pJahrVon, m_pJahrBis, m_pJahrTage, m_pJahrWochen,
                       m_pJahrRestTage);
    auto* span = weeks("Wochen/Tage seit Eintritt", m_pVon, m_pBis, m_pSpanTage, m_pSpanWochen, m_pSpanRestTage);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fixed);
    layout->addWidget(year);
    layout->addWidget(span);
    layout->addStretch(1);

    connect(m_pText, &QLineEdit::editingFinished, this, &CSZUZWRPage::OnTextFinished);
    // The SV contribution depends on these three fields. editingFinished comes from the user
    // leaving the field or pressing Return, not from setValue, so values filled in by code do not
    // start the calculation.
    for (CNumEdit* edit : {m_pSZVormonate, m_pUeberhangVormonate, m_pSVBemessungVormonate}) {
        connect(edit, &QLineEdit::editingFinished, this, &CSZUZWRPage::OnEarlierMonthsFinished);
    }
    for (QDateEdit* edit : {m_pVon, m_pBis}) {
        // Waiting for the end of editing keeps a half-typed date from raising the message about an
        // invalid span.
        connect(edit, &QDateEdit::editingFinished, this, &CSZUZWRPage::OnSpanChanged);
        // A day picked in the calendar closes it; the field holds the day once the click is done.
        connect(edit->calendarWidget(), &QCalendarWidget::clicked, this, &CSZUZWRPage::OnSpanChanged,
                Qt::QueuedConnection);
    }
    connect(m_pJahressechstel, &NumberEdit::buttonPressed, this, &CSZUZWRPage::OnSechstelButton);
}

// Runs before the user can edit: fields first, then the week displays, and m_bInitialized last,
// which opens the page for OnOK and OnClear.
void CSZUZWRPage::OnInitDialog() {
    const int key = g_Calc.ParamZeitraum;
    // Holiday pay has two places in g_Calc, chosen by Buak. OnOK chooses by the same flag, so the
    // amount returns to where it was read.
    m_pUrlaubsgeld->setValue(g_Calc.Buak ? g_Calc.SZVarTab000Buak : g_Calc.SZVarTab000);
    m_pWeihnachtsremuneration->setValue(g_Calc.SZVarTab001);
    m_pSonderzahlung->setValue(g_Calc.SZVarTab400);
    m_pAltersteilzeit->setValue(g_Calc.SZAltersteilzeit);
    m_pEinmaligSVLfd->setValue(g_Calc.SZVarTab401);
    m_pEinmaligSVFrei->setValue(g_Calc.SZVarTab402);
    m_pPraemien->setValue(g_Calc.SZVarTab403);
    m_pJahressechstel->setValue(g_Calc.SZFixTab00);
    m_pSZVormonate->setValue(g_Calc.SZFixTab01);
    m_pUeberhangVormonate->setValue(g_Calc.SZFixTab02);
    m_pSVBemessungVormonate->setValue(g_Calc.SZFixTab03);
    // With key 201212 the field shows 0 and is locked; with 201301 it shows the stored
    // contribution and is open. OnOK uses the same limit.
    const bool beitrag = key >= kSVBeitragSechstelAb;
    m_pSVBeitragSechstel->SetExact(beitrag ? g_Calc.SZFixTab04 : 0.0);
    m_pSVBeitragSechstel->setEnabled(beitrag);
    m_pSVBeitragLabel->setEnabled(beitrag);
    // Open up to key 201512, locked from 201601.
    m_pPraemien->setEnabled(key < kPraemienBis);
    ShowErsatzSechstel();

    const int toDay = BillingToDay(g_Calc);
    // Without usable employee dates the span runs from 1 January to the billing day of the month.
    QDate von = DateOrNull(g_Calc.Jahr, 1, 1);
    QDate bis = DateOrNull(g_Calc.Jahr, g_Calc.Monat, toDay);
    if (m_employee) {
        const QDate entry = DateOrNull(m_employee->EintrittJahr, m_employee->EintrittMonat, m_employee->EintrittTag);
        if (entry.isValid()) von = entry;
        const QDate exit = DateOrNull(m_employee->AustrittJahr, m_employee->AustrittMonat, m_employee->AustrittTag);
        // An exit date counts only together with the Ausgetreten flag; otherwise the span ends
        // with the billing day.
        if (m_employee->Ausgetreten != 0 && exit.isValid()) bis = exit;
    }
    m_pVon->setDate(von);
    m_pBis->setDate(bis);
    ShowYearWeeks();
    // setDate does not send editingFinished, so the first week count has to be started here, after
    // both dates are set.
    OnSpanChanged();

    // The default goes into g_Calc as well as the field, so an empty text is already replaced
    // there when the page opens.
    if (g_Calc.Sonderzahlungstext.empty()) g_Calc.Sonderzahlungstext = kDefaultText;
    m_pText->setText(QString::fromStdString(g_Calc.Sonderzahlungstext));
    m_bInitialized = true;
}

bool CSZUZWRPage::OnSetActive() {
    // Read again at each activation, because g_Calc.ErsatzSechstel can have changed since the page
    // was last shown.
    ShowErsatzSechstel();
    return SZSheetPage::OnSetActive();
}

// Before key 200101 the display is 0, whatever g_Calc holds.
void CSZUZWRPage::ShowErsatzSechstel() {
    m_pErsatzSechstel->setValue(g_Calc.ParamZeitraum >= kErsatzSechstelAb ? g_Calc.ErsatzSechstel : 0.0);
}

void CSZUZWRPage::ShowYearWeeks() {
    const SpanWeeks weeks = WeeksOfDays(DaysSinceYearStart(g_Calc));
    m_pJahrTage->setValue(weeks.days);
    m_pJahrWochen->setValue(weeks.fullWeeks);
    m_pJahrRestTage->setValue(weeks.remainingDays);
    m_pJahrVon->setText(DayText(1, 1, g_Calc.Jahr));
    m_pJahrBis->setText(DayText(BillingToDay(g_Calc), g_Calc.Monat, g_Calc.Jahr));
}

void CSZUZWRPage::OnSpanChanged() {
    const QDate von = m_pVon->date();
    const QDate bis = m_pBis->date();
    // An end before the start leaves the old counts standing and sends the user back to the start
    // date. Equal dates pass and count as one day.
    if (bis < von) {
        platform::ui::showMessage("Ungültiges Datum", platform::ui::MB_OK);
        m_pVon->setFocus();
        return;
    }
    // Both end days count, hence the + 1: 1 March to 31 March is 30 days apart and gives 31 days,
    // shown as 4 full weeks and 3 days.
    const SpanWeeks weeks = WeeksOfDays(static_cast<int>(von.daysTo(bis)) + 1);
    m_pSpanTage->setValue(weeks.days);
    m_pSpanWochen->setValue(weeks.fullWeeks);
    m_pSpanRestTage->setValue(weeks.remainingDays);
}

// An emptied text falls back to the default, and the result is stored at once, not only on OK.
void CSZUZWRPage::OnTextFinished() {
    if (m_pText->text().isEmpty()) m_pText->setText(QString::fromUtf8(kDefaultText));
    g_Calc.Sonderzahlungstext = m_pText->text().toStdString();
}

void CSZUZWRPage::OnEarlierMonthsFinished() {
    // Earlier months have no such contribution; the locked field keeps the 0 from OnInitDialog.
    if (g_Calc.ParamZeitraum < kSVBeitragSechstelAb) return;
    // Replaces whatever stood in the contribution field, a typed value included. SetExact pairs
    // with Exact() in ReadAmounts, which OnOK stores.
    m_pSVBeitragSechstel->SetExact(ContributionInsideSixth(
        m_pSVBemessungVormonate->value(), m_pSZVormonate->value(), m_pUeberhangVormonate->value(),
        g_Calc.Hoechstbeitragsgrundlage, g_Calc.GetSVSZProzent(true, true)));
}

void CSZUZWRPage::OnSechstelButton() {
    // The dialog gets -1 as id when no employee is chosen.
    CSechstelberechnung dialog(m_employee ? m_employee->Id : -1, this);
    // Cancelling leaves the page's fields as they were.
    if (dialog.exec() != QDialog::Accepted) return;
    m_pJahressechstel->setValue(dialog.Jahressechstel());
    m_pSVBemessungVormonate->setValue(dialog.SVPflichtigeSZ());
    m_pUeberhangVormonate->setValue(dialog.Sechstelueberhang());
    m_pSZVormonate->setValue(dialog.SZFuerLSt());
    // Setting the fields above does not start OnEarlierMonthsFinished, so the dialog's own
    // contribution stands until the user edits one of them.
    m_pSVBeitragSechstel->SetExact(dialog.SVBeitragImSechstel());
}

// The one place that reads the amounts from the fields; OnOK and CopyText both use it, so the
// copied text and the stored values come from the same source.
UZWRAmounts CSZUZWRPage::ReadAmounts() const {
    UZWRAmounts a;
    a.urlaubsgeld = m_pUrlaubsgeld->value();
    a.weihnachtsremuneration = m_pWeihnachtsremuneration->value();
    a.sonderzahlungstext = m_pText->text().toStdString();
    a.sonderzahlung = m_pSonderzahlung->value();
    a.altersteilzeit = m_pAltersteilzeit->value();
    a.einmaligSVLfd = m_pEinmaligSVLfd->value();
    a.einmaligSVFrei = m_pEinmaligSVFrei->value();
    a.praemien = m_pPraemien->value();
    a.jahressechstel = m_pJahressechstel->value();
    a.ersatzSechstel = m_pErsatzSechstel->value();
    a.szVormonate = m_pSZVormonate->value();
    a.ueberhangVormonate = m_pUeberhangVormonate->value();
    a.svBemessungVormonate = m_pSVBemessungVormonate->value();
    a.svBeitragSechstel = m_pSVBeitragSechstel->Exact();
    return a;
}

void CSZUZWRPage::OnOK() {
    // A page whose OnInitDialog never ran holds empty fields; storing them would overwrite the
    // month's values in g_Calc.
    if (!m_bInitialized) return;
    const UZWRAmounts a = ReadAmounts();
    g_Calc.Sonderzahlungstext = a.sonderzahlungstext;
    (g_Calc.Buak ? g_Calc.SZVarTab000Buak : g_Calc.SZVarTab000) = a.urlaubsgeld;
    g_Calc.SZVarTab001 = a.weihnachtsremuneration;
    g_Calc.SZVarTab400 = a.sonderzahlung;
    g_Calc.SZAltersteilzeit = a.altersteilzeit;
    g_Calc.SZVarTab401 = a.einmaligSVLfd;
    g_Calc.SZVarTab402 = a.einmaligSVFrei;
    g_Calc.SZVarTab403 = a.praemien;
    g_Calc.SZFixTab00 = a.jahressechstel;
    g_Calc.SZFixTab03 = a.svBemessungVormonate;
    g_Calc.SZFixTab02 = a.ueberhangVormonate;
    g_Calc.SZFixTab01 = a.szVormonate;
    // Below the limit the field does not show g_Calc's value, so SZFixTab04 is left untouched
    // rather than overwritten.
    if (g_Calc.ParamZeitraum >= kSVBeitragSechstelAb) g_Calc.SZFixTab04 = a.svBeitragSechstel;

    // The notice does not hold up the OK: the special payments stored above stay, while the sixth
    // and the three sums of earlier months are set to 0. It must come after the assignments, which
    // would otherwise undo the zeros.
    if (LacksAnnualSixth(a)) {
        platform::ui::showMessage("Hinweis:\n<--Es wurde kein Jahressechstel eingegeben-->",
                                  platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
        g_Calc.SZFixTab00 = g_Calc.SZFixTab03 = g_Calc.SZFixTab02 = g_Calc.SZFixTab01 = 0;
    }
}

// The annual sixth stays: it holds for the whole year, not for this month's payments.
void CSZUZWRPage::OnClear() {
    // Changes the fields only; g_Calc follows when OnOK stores them.
    if (!m_bInitialized) return;
    m_pText->setText(QString::fromUtf8(kDefaultText));
    // The sixth from the compensation is emptied in the display only: the next activation of the
    // page brings back g_Calc's value.
    for (CNumEdit* edit : {m_pUrlaubsgeld, m_pWeihnachtsremuneration, m_pAltersteilzeit, m_pSonderzahlung,
                           m_pSVBemessungVormonate, m_pSZVormonate, m_pUeberhangVormonate, m_pEinmaligSVLfd,
                           m_pEinmaligSVFrei, m_pPraemien, m_pErsatzSechstel}) {
        edit->setValue(0);
    }
    m_pSVBeitragSechstel->SetExact(0);
}

// Describes the fields as they stand now, including entries not yet stored by OnOK.
std::string CSZUZWRPage::CopyText() const { return UZWRCopyText(ReadAmounts()); }

// Accepting the ShortcutOverride makes Qt deliver F1 to this page as a key press instead of using
// it as a shortcut elsewhere; keyPressEvent then opens the page's own topic.
bool CSZUZWRPage::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return SZSheetPage::event(event);
}

void CSZUZWRPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        // Returning without the base call keeps F1 from travelling on to the parent, which could
        // open help a second time.
        return;
    }
    SZSheetPage::keyPressEvent(event);
}
