/*
 * Shows one employee's payroll master data on a property page and takes the clerk's edits back
 * into the shared row g_AdrRs. Values travel from g_AdrRs through CopyColumns into m_image, from
 * there through ShowImage into the controls, and back through StoreControls and StoreToBuffer.
 * User edits end in ChangeCheck or in a handler that stores and reports by itself, so the address
 * page learns whether anything differs from the row. OnInitDialog has to fill the lists and
 * connect the signals before a row is loaded; m_bLoaded and m_bShowing keep half-filled controls
 * from being stored. The fund start date has a proposal of its own, derived from the entry date
 * and an earlier employment.
 */
#include "payroll_app/shell/CDnPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/BvBeginn.h"
#include "payroll_app/core/calc/PvUebernahmeTables.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/ui/SVSymboleCombos.h"
#include "payroll_app/core/ui/BenefitDialogs.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/SvNumber.h"
#include "platform/dao/DatabaseError.h"
#include "platform/edit/CalendarDateEdit.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WrappingLabel.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/CExComboBox.h"
#include "shared/ui/ListHelpers.h"
#include "shared/ui/LookupCombos.h"

namespace {

// First year in which a new employee starts with the fund box ticked; OnInitDialog compares the
// same year to enable the start date.
constexpr int kBvKasseAbJahr = 2003;
// A symbol code as ChosenSymbol returns it from the item data, not a position in the symbol box.
constexpr int kPensionistSymbol = 200;
// Positions in the social status box, counted from 0 while the visible texts count from 1: index 2
// shows "3 - Angestellter" and index 4 shows "5 - Pensionist".
constexpr int kAngestellter = 2;
constexpr int kPensionistStellung = 4;
// Symbols whose insured get no e-card of their own.
constexpr int kNoECardSymbols[] = {10, 11, 169, 170, 171, 172, 200};

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// Works in both directions between the row and the page image because both name these members
// alike. A column added to the page has to be added here and in SameColumns: missing here it is
// not carried at all, missing there an edit to it goes unnoticed.
template <class From, class To>
void CopyColumns(const From& from, To& to) {
    to.Svsymbol = from.Svsymbol;
    to.Svnummer = from.Svnummer;
    to.Svnummer2 = from.Svnummer2;
    to.Geschlecht = from.Geschlecht;
    to.SozStellung = from.SozStellung;
    to.eCardAnzahl = from.eCardAnzahl;
    to.Pendlerpauschale = from.Pendlerpauschale;
    to.Oeffentlich = from.Oeffentlich;
    to.Kilometer = from.Kilometer;
    to.PendlerpauschaleEinschleifung = from.PendlerpauschaleEinschleifung;
    to.KilometerPendlereuro = from.KilometerPendlereuro;
    to.Bezug = from.Bezug;
    to.Stundenlohn = from.Stundenlohn;
    to.Stunden = from.Stunden;
    to.Stdlohn = from.Stdlohn;
    to.Lstfreibetrag = from.Lstfreibetrag;
    to.Sachbezug = from.Sachbezug;
    to.Altersteilzeit = from.Altersteilzeit;
    to.KFZ = from.KFZ;
    to.FiktiveFahrtkosten = from.FiktiveFahrtkosten;
    to.Wohnung = from.Wohnung;
    to.Trinkgeldpauschale = from.Trinkgeldpauschale;
    to.Zukunftsicherungsbetrag = from.Zukunftsicherungsbetrag;
    to.MVKasse = from.MVKasse;
    to.MVAb = from.MVAb;
    to.Alleinverdiener = from.Alleinverdiener;
    to.Alleinerzieher = from.Alleinerzieher;
    to.Kinder = from.Kinder;
    to.Pensionist = from.Pensionist;
    to.Lohnsteuer = from.Lohnsteuer;
    to.DBpflichtig = from.DBpflichtig;
    to.DZpflichtig = from.DZpflichtig;
    to.Kompflichtig = from.Kompflichtig;
    to.Nachtarbeit = from.Nachtarbeit;
    to.Landarbeiter = from.Landarbeiter;
    to.NeuFoeg = from.NeuFoeg;
    to.Buak = from.Buak;
    to.PvBonus = from.PvBonus;
    to.Steuerpflicht = from.Steuerpflicht;
    to.AlterspensionPV = from.AlterspensionPV;
    to.AlterspensionVon = from.AlterspensionVon;
    to.AlterspensionBis = from.AlterspensionBis;
    to.FruehererAustritt = from.FruehererAustritt;
}

// Amounts are doubles, so they count as equal within half a cent: 100.00 and 100.004 are the same,
// 100.00 and 100.01 are a change. An exact comparison would report changes that come from floating
// point noise alone.
bool SameAmount(double a, double b) { return std::fabs(a - b) < 0.005; }

// Copies the row into a DnPageImage first, so that both sides have the same member types before
// they are compared. Amounts go through SameAmount; codes, flags and texts must match exactly,
// which is why LoadFromBuffer first brings the row into the form the controls write.
bool SameColumns(const DnPageImage& image, const CAdrRs& rs) {
    DnPageImage row;
    CopyColumns(rs, row);
    const DnPageImage& a = image;
    const DnPageImage& b = row;
    return a.Svsymbol == b.Svsymbol && a.Svnummer == b.Svnummer && a.Svnummer2 == b.Svnummer2 &&
           a.Geschlecht == b.Geschlecht && a.SozStellung == b.SozStellung && a.eCardAnzahl == b.eCardAnzahl &&
           a.Pendlerpauschale == b.Pendlerpauschale && a.Oeffentlich == b.Oeffentlich && a.Kilometer == b.Kilometer &&
           a.PendlerpauschaleEinschleifung == b.PendlerpauschaleEinschleifung &&
           a.KilometerPendlereuro == b.KilometerPendlereuro && SameAmount(a.Bezug, b.Bezug) &&
           a.Stundenlohn == b.Stundenlohn && SameAmount(a.Stunden, b.Stunden) && SameAmount(a.Stdlohn, b.Stdlohn) &&
           SameAmount(a.Lstfreibetrag, b.Lstfreibetrag) && SameAmount(a.Sachbezug, b.Sachbezug) &&
           SameAmount(a.Altersteilzeit, b.Altersteilzeit) && SameAmount(a.KFZ, b.KFZ) &&
           SameAmount(a.FiktiveFahrtkosten, b.FiktiveFahrtkosten) && SameAmount(a.Wohnung, b.Wohnung) &&
           SameAmount(a.Trinkgeldpauschale, b.Trinkgeldpauschale) &&
           SameAmount(a.Zukunftsicherungsbetrag, b.Zukunftsicherungsbetrag) && a.MVKasse == b.MVKasse &&
           a.MVAb == b.MVAb && a.Alleinverdiener == b.Alleinverdiener && a.Alleinerzieher == b.Alleinerzieher &&
           a.Kinder == b.Kinder && a.Pensionist == b.Pensionist && a.Lohnsteuer == b.Lohnsteuer &&
           a.DBpflichtig == b.DBpflichtig && a.DZpflichtig == b.DZpflichtig && a.Kompflichtig == b.Kompflichtig &&
           a.Nachtarbeit == b.Nachtarbeit && a.Landarbeiter == b.Landarbeiter && a.NeuFoeg == b.NeuFoeg &&
           a.Buak == b.Buak && a.PvBonus == b.PvBonus && a.Steuerpflicht == b.Steuerpflicht &&
           a.AlterspensionPV == b.AlterspensionPV && a.AlterspensionVon == b.AlterspensionVon &&
           a.AlterspensionBis == b.AlterspensionBis && a.FruehererAustritt == b.FruehererAustritt;
}

// Writes 1 for a ticked box, while ShowImage treats anything but 0 as ticked. A row holding -1
// therefore comes back as 1, and LoadFromBuffer writes that back before comparisons start.
std::int16_t Flag(const QCheckBox* check) { return check->isChecked() ? 1 : 0; }
// Cuts decimals off instead of rounding, so 2.9 becomes 2. The cast to 16 bits relies on the
// narrow fields it is used for: one digit of cards, two of children, three of kilometres.
std::int16_t Whole(const CCurrencyEdit* edit) { return static_cast<std::int16_t>(std::trunc(edit->GetDoubleValue())); }

// The text is read as UTF-8 because captions contain umlauts; the object name is plain ASCII. The
// parent owns the box, so the page keeps a bare pointer and deletes nothing.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text) {
    auto* check = new QCheckBox(QString::fromUtf8(text), parent);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// An amount field wide enough for its largest value. The monthly amounts take six digits, the
// hours of a month three, an hourly wage four.
CCurrencyEdit* MakeAmount(QWidget* parent, const char* name, int digits, int decimals) {
    auto* edit = new CCurrencyEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->Setup(0, digits, decimals);
    return edit;
}

CExComboBox* MakeExBox(QWidget* parent, const char* name, int columns, std::initializer_list<int> widths) {
    auto* box = new CExComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->SetColumns(columns, 0, 0);
    box->SetColumnWidths(widths);
    box->SetShowsWholeRow(true);
    return box;
}

// Sets an amount from code without its signals, so that a correction made inside a change handler
// does not start that handler again.
void SetValueQuietly(CCurrencyEdit* edit, double value) {
    const QSignalBlocker blocker(edit);
    edit->setValue(value);
}

// Needed where a box is cleared by a rule and not by the clerk: setChecked would otherwise send
// toggled to whoever listens.
void SetCheckedQuietly(QCheckBox* check, bool on) {
    const QSignalBlocker blocker(check);
    check->setChecked(on);
}

}  // namespace

// The page builds its own calculator from g_Calc and asks it about symbols and commuter bands; the
// period for the lists is still read from g_Calc itself. The constructor creates controls but
// fills no lists, which is left to OnInitDialog.
CDnPage::CDnPage(QWidget* parent)
    : platform::ui::PropertyPage(QStringLiteral("Lohndaten"), parent), m_pCalc(std::make_unique<CTarvCalc>(g_Calc)) {
    setObjectName(QStringLiteral("CDnPage"));
    CreateControls();
}

CDnPage::~CDnPage() = default;

// Creates the controls as children of the page and then lays them out in a grid of four columns.
// The order of creation is also the default tab order in Qt, so moving a line here changes how the
// clerk steps through the page.
void CDnPage::CreateControls() {
    m_pTopLine = MakeLabel(this, "topLine", "");
    m_pSvSymbolBox = MakeExBox(this, "svSymbolBox", 3, {40, 40, 280});
    m_pSvNummerEdit = new QLineEdit(this);
    m_pSvNummerEdit->setObjectName(QStringLiteral("svNummerEdit"));
    m_pSvNummer2Edit = new QLineEdit(this);
    m_pSvNummer2Edit->setObjectName(QStringLiteral("svNummer2Edit"));
    m_pWeiblichCheck = MakeCheck(this, "weiblichCheck", "Weiblich");
    m_pSozStellungBox = new QComboBox(this);
    m_pSozStellungBox->setObjectName(QStringLiteral("sozStellungBox"));
    // The index, not the number in the text, is what StoreControls writes to SozStellung.
    // Inserting or reordering entries would change the meaning of stored rows and of the two
    // status constants above.
    m_pSozStellungBox->addItems({QStringLiteral("1 - Lehrling"), QStringLiteral("2 - Arbeiter"),
                                 QStringLiteral("3 - Angestellter"), QStringLiteral("4 - Beamter"),
                                 QStringLiteral("5 - Pensionist")});
    m_pECardEdit = MakeAmount(this, "eCardEdit", 1, 0);
    m_pPendlerCheck = MakeCheck(this, "pendlerCheck", "Pendlerpauschale");
    m_pOeffentlichCheck = MakeCheck(this, "oeffentlichCheck", "Öffentl Verkehrsmittel nicht zumutbar");
    m_pKilometerBox = MakeExBox(this, "kilometerBox", 2, {40, 60});
    m_pKilometerLabel = MakeLabel(this, "kilometerLabel", "Kilometer");
    m_pEinschleifungBox = MakeExBox(this, "einschleifungBox", 2, {40, 65});
    m_pEinschleifungLabel = MakeLabel(this, "einschleifungLabel", "Fahrten pro Monat");
    m_pKmEdit = MakeAmount(this, "kmEdit", 3, 0);
    m_pKmLabel = MakeLabel(this, "kmLabel", "Kilometer für Pendlereuro");
    m_pBezugEdit = MakeAmount(this, "bezugEdit", 6, 2);
    m_pBezugLabel = MakeLabel(this, "bezugLabel", "Bezug");
    m_pStundenlohnCheck = MakeCheck(this, "stundenlohnCheck", "Stundenlohn");
    m_pStundenEdit = MakeAmount(this, "stundenEdit", 3, 2);
    m_pStundenLabel = MakeLabel(this, "stundenLabel", "Stunden pro Monat");
    m_pStdlohnEdit = MakeAmount(this, "stdlohnEdit", 4, 2);
    m_pStdlohnLabel = MakeLabel(this, "stdlohnLabel", "Stundenlohn");
    m_pLstFreiEdit = MakeAmount(this, "lstFreiEdit", 6, 2);
    m_pSachbezugEdit = MakeAmount(this, "sachbezugEdit", 6, 2);
    m_pAltersteilzeitEdit = MakeAmount(this, "altersteilzeitEdit", 6, 2);
    m_pKfzButton = new QPushButton(QStringLiteral("---"), this);
    m_pKfzButton->setObjectName(QStringLiteral("kfzButton"));
    m_pKfzEdit = MakeAmount(this, "kfzEdit", 6, 2);
    m_pWohnungButton = new QPushButton(QStringLiteral("---"), this);
    m_pWohnungButton->setObjectName(QStringLiteral("wohnungButton"));
    m_pWohnungEdit = MakeAmount(this, "wohnungEdit", 6, 2);
    m_pTrinkgeldEdit = MakeAmount(this, "trinkgeldEdit", 6, 2);
    m_pZukunftEdit = MakeAmount(this, "zukunftEdit", 3, 2);
    m_pBvKasseCheck = MakeCheck(this, "bvKasseCheck", "BV-Kasse");
    // The date fields start on today because a date edit cannot be empty. Whether a date counts is
    // decided by the check box beside it, or by the stored text being readable.
    m_pMvAbDate = new CalendarDateEdit(platform::ui::today(), this);
    m_pMvAbDate->setObjectName(QStringLiteral("mvAbDate"));
    m_pAvabCheck = MakeCheck(this, "avabCheck", "Alleinverdienerabsetzbetrag");
    m_pAeabCheck = MakeCheck(this, "aeabCheck", "Alleinerzieherabsetzbetrag");
    m_pKinderEdit = MakeAmount(this, "kinderEdit", 2, 0);
    m_pKinderLabel = MakeLabel(this, "kinderLabel", "Anzahl Kinder");
    m_pPensionistCheck = MakeCheck(this, "pensionistCheck", "Pensionist");
    m_pLstCheck = MakeCheck(this, "lstCheck", "LSt pfllichtig");
    m_pDbCheck = MakeCheck(this, "dbCheck", "DB pfllichtig");
    m_pDzCheck = MakeCheck(this, "dzCheck", "DZ pflichtig");
    m_pKomCheck = MakeCheck(this, "komCheck", "Kommunalsteuer pflichtig");
    m_pNachtCheck = MakeCheck(this, "nachtCheck", "Überwiegend Nachtarbeit");
    m_pLandCheck = MakeCheck(this, "landCheck", "Landarbeiter Freibetrag");
    m_pNeuFoegCheck = MakeCheck(this, "neuFoegCheck", "NeuFög");
    m_pBuakCheck = MakeCheck(this, "buakCheck", "Buak Mitglied");
    m_pPvBonusCheck = MakeCheck(this, "pvBonusCheck", "PV-Bonusphase");
    // The reason runs over several lines in its narrow column, each whole.
    m_pBvReasonLabel = new platform::ui::WrappingLabel(this);
    m_pBvReasonLabel->setObjectName(QStringLiteral("bvReasonLabel"));
    m_pFruehererAustrittCheck = MakeCheck(this, "fruehererAustrittCheck", "Früheres Dienstverhältnis in der Firma bis");
    m_pFruehererAustrittDate = new CalendarDateEdit(platform::ui::today(), this);
    m_pFruehererAustrittDate->setObjectName(QStringLiteral("fruehererAustrittDate"));
    m_pAlterspensionCheck =
        MakeCheck(this, "alterspensionCheck", "Bezieht Alterspension, Regelpensionsalter erreicht (PV-Entfall) ab");
    m_pAlterspensionVonDate = new CalendarDateEdit(platform::ui::today(), this);
    m_pAlterspensionVonDate->setObjectName(QStringLiteral("alterspensionVonDate"));
    m_pAlterspensionBisCheck = MakeCheck(this, "alterspensionBisCheck", "bis");
    m_pAlterspensionBisDate = new CalendarDateEdit(platform::ui::today(), this);
    m_pAlterspensionBisDate->setObjectName(QStringLiteral("alterspensionBisDate"));
    m_pAlterspensionEntfallLabel = MakeLabel(this, "alterspensionEntfallLabel", "");

    // The variable row moves on with the last widget of a grid line, where row++ stands. A widget
    // added to a line must come before that one or it lands a line too low.
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(m_pTopLine, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("SV-Symbol"), this), row, 0);
    grid->addWidget(m_pSvSymbolBox, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("SV-Nummer"), this), row, 0);
    grid->addWidget(m_pSvNummerEdit, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("SV-Nummer Ehegatte"), this), row, 2);
    grid->addWidget(m_pSvNummer2Edit, row++, 3);
    grid->addWidget(m_pWeiblichCheck, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Soz. Stellung"), this), row, 1);
    grid->addWidget(m_pSozStellungBox, row, 2);
    auto* ecards = new QHBoxLayout;
    ecards->addWidget(new QLabel(QStringLiteral("Anzahl eCards:"), this));
    ecards->addWidget(m_pECardEdit);
    grid->addLayout(ecards, row++, 3);
    grid->addWidget(m_pPendlerCheck, row, 0);
    grid->addWidget(m_pOeffentlichCheck, row++, 1, 1, 3);
    grid->addWidget(m_pKilometerLabel, row, 0);
    grid->addWidget(m_pKilometerBox, row, 1);
    grid->addWidget(m_pEinschleifungLabel, row, 2);
    grid->addWidget(m_pEinschleifungBox, row++, 3);
    grid->addWidget(m_pKmLabel, row, 0);
    grid->addWidget(m_pKmEdit, row++, 1);
    grid->addWidget(m_pBezugLabel, row, 0);
    grid->addWidget(m_pBezugEdit, row, 1);
    grid->addWidget(m_pStundenlohnCheck, row++, 2);
    grid->addWidget(m_pStundenLabel, row, 0);
    grid->addWidget(m_pStundenEdit, row, 1);
    grid->addWidget(m_pStdlohnLabel, row, 2);
    grid->addWidget(m_pStdlohnEdit, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("LSt frei (monatlich)"), this), row, 0);
    grid->addWidget(m_pLstFreiEdit, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sachbezug"), this), row, 2);
    grid->addWidget(m_pSachbezugEdit, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Altersteilzeit erh. SV Bemessung"), this), row, 0);
    grid->addWidget(m_pAltersteilzeitEdit, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Trinkgeldpauschale"), this), row, 2);
    grid->addWidget(m_pTrinkgeldEdit, row++, 3);
    auto* kfz = new QHBoxLayout;
    kfz->addWidget(m_pKfzEdit);
    kfz->addWidget(m_pKfzButton);
    grid->addWidget(new QLabel(QStringLiteral("Kfz-Nutzung"), this), row, 0);
    grid->addLayout(kfz, row, 1);
    auto* wohnung = new QHBoxLayout;
    wohnung->addWidget(m_pWohnungEdit);
    wohnung->addWidget(m_pWohnungButton);
    grid->addWidget(new QLabel(QStringLiteral("Wohnung"), this), row, 2);
    grid->addLayout(wohnung, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral(" Zukunftssicherung"), this), row, 0);
    grid->addWidget(m_pZukunftEdit, row, 1);
    grid->addWidget(m_pBvKasseCheck, row, 2);
    auto* mvAb = new QHBoxLayout;
    mvAb->addWidget(new QLabel(QStringLiteral("pflichtig ab:"), this));
    mvAb->addWidget(m_pMvAbDate);
    grid->addLayout(mvAb, row++, 3);
    grid->addWidget(m_pFruehererAustrittCheck, row, 0, 1, 2);
    grid->addWidget(m_pFruehererAustrittDate, row, 2);
    grid->addWidget(m_pBvReasonLabel, row++, 3);
    grid->addWidget(m_pAvabCheck, row, 0);
    grid->addWidget(m_pAeabCheck, row, 1);
    grid->addWidget(m_pKinderLabel, row, 2);
    grid->addWidget(m_pKinderEdit, row++, 3);
    grid->addWidget(m_pPensionistCheck, row, 0);
    grid->addWidget(m_pLstCheck, row, 1);
    grid->addWidget(m_pDbCheck, row, 2);
    grid->addWidget(m_pDzCheck, row++, 3);
    grid->addWidget(m_pKomCheck, row, 0);
    grid->addWidget(m_pNachtCheck, row, 1);
    grid->addWidget(m_pLandCheck, row, 2);
    grid->addWidget(m_pNeuFoegCheck, row++, 3);
    grid->addWidget(m_pBuakCheck, row, 0);
    grid->addWidget(m_pPvBonusCheck, row++, 1);
    grid->addWidget(m_pAlterspensionCheck, row, 0, 1, 2);
    grid->addWidget(m_pAlterspensionVonDate, row, 2);
    auto* alterspensionBis = new QHBoxLayout;
    alterspensionBis->addWidget(m_pAlterspensionBisCheck);
    alterspensionBis->addWidget(m_pAlterspensionBisDate);
    grid->addLayout(alterspensionBis, row++, 3);
    grid->addWidget(m_pAlterspensionEntfallLabel, row++, 0, 1, 4);
    // By now row is one past the last used line. Giving that empty line the stretch lets it take
    // the spare height, so the controls stay together at the top.
    grid->setRowStretch(row, 1);
}

// Fills the lists first, then connects the signals, then shows an empty employee. ResetForNew has
// to come last: it reads the filled boxes and sets m_bLoaded, after which edits are stored and
// reported.
void CDnPage::OnInitDialog() {
    m_pMvAbDate->setDate(platform::ui::today());
    RefillSvSymbolBox();
    RefillDistanceBox(false, -1);
    RefillTripsBox(-1);
    m_pSozStellungBox->setCurrentIndex(kAngestellter);
    m_pKinderEdit->setEnabled(false);
    m_pKinderLabel->setEnabled(false);
    m_pMvAbDate->setEnabled(platform::ui::today().year() >= kBvKasseAbJahr);
    // Without the benefit dialogs library there is nothing to value a company car or apartment with.
    m_pKfzButton->setEnabled(static_cast<bool>(BenefitDialogs().QELShowKfzModal));
    m_pWohnungButton->setEnabled(static_cast<bool>(BenefitDialogs().QELShowWohnungModal));
    ConnectControls();
    ResetForNew();
}

// Mostly uses signals that Qt sends for user actions alone (clicked, activated, textEdited), so
// filling the page from code does not come back as an edit. The exceptions are dateChanged and
// toggled, which also fire for changes made by code; date handlers therefore depend on signal
// blockers or on m_bShowing.
void CDnPage::ConnectControls() {
    connect(m_pSvSymbolBox, &QComboBox::activated, this, &CDnPage::OnSvSymbolChosen);
    connect(m_pPendlerCheck, &QCheckBox::clicked, this, &CDnPage::OnPendlerClicked);
    connect(m_pOeffentlichCheck, &QCheckBox::clicked, this, &CDnPage::OnOeffentlichClicked);
    connect(m_pPensionistCheck, &QCheckBox::clicked, this, &CDnPage::OnPensionistClicked);
    connect(m_pAvabCheck, &QCheckBox::clicked, this, [this] { OnAllowanceClicked(m_pAvabCheck); });
    connect(m_pAeabCheck, &QCheckBox::clicked, this, [this] { OnAllowanceClicked(m_pAeabCheck); });
    // These boxes take part in the shared rule for the fund box but not in the choice between the
    // two allowances, hence the null argument.
    for (QCheckBox* check : {m_pNeuFoegCheck, m_pLstCheck, m_pNachtCheck, m_pBuakCheck}) {
        connect(check, &QCheckBox::clicked, this, [this] { OnAllowanceClicked(nullptr); });
    }
    connect(m_pKilometerBox, &QComboBox::activated, this, [this] { OnAllowanceClicked(nullptr); });
    connect(m_pStundenlohnCheck, &QCheckBox::clicked, this, &CDnPage::OnStundenlohnClicked);
    connect(m_pStundenEdit, &QLineEdit::textEdited, this, &CDnPage::OnHoursChanged);
    connect(m_pStdlohnEdit, &QLineEdit::textEdited, this, &CDnPage::OnHoursChanged);
    connect(m_pECardEdit, &QLineEdit::textEdited, this, &CDnPage::OnECardEdited);
    // The start date has a meaning for the fund alone, so it is unlocked together with the box
    // before the change is stored.
    connect(m_pBvKasseCheck, &QCheckBox::clicked, this, [this] {
        m_pMvAbDate->setEnabled(m_pBvKasseCheck->isChecked());
        ChangeCheck();
    });
    connect(m_pKfzButton, &QPushButton::clicked, this, &CDnPage::OnKfz);
    connect(m_pWohnungButton, &QPushButton::clicked, this, &CDnPage::OnWohnung);
    // Stores and reports a change without comparing: activated also comes when the clerk picks the
    // entry that was already chosen, and that counts as a change here.
    connect(m_pEinschleifungBox, &QComboBox::activated, this, [this] {
        StoreControls();
        if (m_pAdrPage != nullptr) m_pAdrPage->NoteChanges(true);
    });
    for (QCheckBox* check : {m_pWeiblichCheck, m_pDbCheck, m_pDzCheck, m_pKomCheck, m_pLandCheck, m_pPvBonusCheck}) {
        connect(check, &QCheckBox::clicked, this, &CDnPage::ChangeCheck);
    }
    connect(m_pSozStellungBox, &QComboBox::activated, this, &CDnPage::ChangeCheck);
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{
             m_pSvNummerEdit, m_pSvNummer2Edit, m_pKmEdit, m_pBezugEdit, m_pLstFreiEdit, m_pSachbezugEdit,
             m_pAltersteilzeitEdit, m_pKfzEdit, m_pWohnungEdit, m_pTrinkgeldEdit, m_pZukunftEdit, m_pKinderEdit}) {
        connect(edit, &QLineEdit::textEdited, this, &CDnPage::ChangeCheck);
    }
    // A date typed by the clerk may leave or return to the proposal, so the reason text is worked
    // out again after the change is stored. ProposeBvStart blocks this signal and refreshes the
    // text itself.
    connect(m_pMvAbDate, &QDateEdit::dateChanged, this, [this] {
        ChangeCheck();
        RefreshBvStartReason();
    });
    for (QCheckBox* check : {m_pFruehererAustrittCheck, m_pAlterspensionCheck, m_pAlterspensionBisCheck}) {
        connect(check, &QCheckBox::clicked, this, [this, check] {
            if (check == m_pFruehererAustrittCheck) {
                m_pFruehererAustrittDate->setEnabled(check->isChecked());
                // The earlier employment decides the start: the proposal follows it.
                ProposeBvStart(m_entry);
            }
            ChangeCheck();
        });
    }
    for (QDateEdit* date : {m_pAlterspensionVonDate, m_pAlterspensionBisDate}) {
        connect(date, &QDateEdit::dateChanged, this, &CDnPage::ChangeCheck);
    }
    // The relief text depends on both the box and the date. Listening to toggled instead of
    // clicked makes it follow changes made by code as well.
    connect(m_pAlterspensionVonDate, &QDateEdit::dateChanged, this, &CDnPage::ShowPvReliefStart);
    connect(m_pAlterspensionCheck, &QCheckBox::toggled, this, &CDnPage::ShowPvReliefStart);
    connect(m_pFruehererAustrittDate, &QDateEdit::dateChanged, this, [this] {
        // ShowImage may set this date while it fills the page; proposing then would replace the
        // stored fund start of the employee being shown.
        if (m_bShowing) return;
        ProposeBvStart(m_entry);
        ChangeCheck();
    });
}

// Shows the text calc_legal derives from the pension start date, or an empty label while the
// pension box is not ticked.
void CDnPage::ShowPvReliefStart() {
    const std::string text = m_pAlterspensionCheck->isChecked()
                                 ? calc_legal::PensionerPvReliefText(DateText(m_pAlterspensionVonDate->date()))
                                 : std::string();
    m_pAlterspensionEntfallLabel->setText(QString::fromStdString(text));
}

// An unticked box yields an empty text, which stands for "no date" in the row. ShowCheckedDate is
// the reverse way.
std::string CDnPage::CheckedDateText(const QCheckBox* check, const QDateEdit* date) {
    return check->isChecked() ? DateText(date->date()) : std::string();
}

// A readable date ticks the box and unlocks the field; an empty or unreadable text unticks and
// locks it. The field then still shows its previous date, which does no harm because
// CheckedDateText looks at the box first and returns an empty text.
void CDnPage::ShowCheckedDate(QCheckBox* check, QDateEdit* date, const std::string& text) {
    const QSignalBlocker blocker(date);
    const QDate value = DateFromText(text);
    check->setChecked(value.isValid());
    if (value.isValid()) date->setDate(value);
    date->setEnabled(value.isValid());
}

// Works out the fund start from the entry date and, if its box is ticked, the end of an earlier
// employment. The result replaces the date on the page, even one typed by the clerk. The entry
// date is remembered in m_entry even when it is not valid; in that case the date, the proposal and
// the reason stay as they are.
void CDnPage::ProposeBvStart(const std::string& entry) {
    m_entry = entry;
    const calc_legal::BvDate entryDate = calc_legal::BvDateOf(entry);
    if (!entryDate.valid()) return;
    const calc_legal::BvBeginnVorschlag proposal = calc_legal::ProposeBvBeginn(
        entryDate, calc_legal::BvDateOf(CheckedDateText(m_pFruehererAustrittCheck, m_pFruehererAustrittDate)));
    m_proposedBvStart = calc_legal::BvDateText(proposal.ab);
    m_proposalReason = proposal.grund;
    {
        // Without the blocker, setting the date would run the change handler before the reason has
        // been refreshed; both steps follow below in their proper order.
        const QSignalBlocker blocker(m_pMvAbDate);
        m_pMvAbDate->setDate(DateFromText(m_proposedBvStart));
    }
    RefreshBvStartReason();
    ChangeCheck();
}

// Has three outcomes: no proposal clears the label, a date equal to the proposal shows its reason,
// and a different date shows that it deviates together with the proposed date and reason. The
// comparison is between texts, so DateText and BvDateText must write dates in the same format.
void CDnPage::RefreshBvStartReason() {
    if (m_proposedBvStart.empty()) {
        m_pBvReasonLabel->clear();
    } else if (DateText(m_pMvAbDate->date()) == m_proposedBvStart) {
        m_pBvReasonLabel->setText(QString::fromStdString(m_proposalReason));
    } else {
        m_pBvReasonLabel->setText(QString::fromStdString("Vom Vorschlag abweichend (Vorschlag: " + m_proposedBvStart +
                                                         "; " + m_proposalReason + ")"));
    }
}

QString CDnPage::BvStartReason() const { return m_pBvReasonLabel->text(); }

// The name may have been edited on the address page meanwhile, so it is fetched again whenever
// this page becomes active.
bool CDnPage::OnSetActive() {
    m_pTopLine->setText(m_pAdrPage != nullptr ? m_pAdrPage->SearchName() : QString());
    return true;
}

// Rebuilds the distance bands for the large or the small allowance and tries to keep the choice by
// its position. If the new list is shorter the choice is dropped: position 3 in a list of three
// entries (0 to 2) becomes -1. Passing -1 leaves the box without a choice.
void CDnPage::RefillDistanceBox(bool large, int keep) {
    const QSignalBlocker blocker(m_pKilometerBox);
    m_pKilometerBox->ResetContent();
    FillPendlerpauschaleCombo(*m_pKilometerBox, g_Calc.ParamZeitraum, large ? 1 : 0, *m_pCalc);
    m_pKilometerBox->setCurrentIndex(keep < m_pKilometerBox->count() ? keep : -1);
}

// Same handling of the kept position as in RefillDistanceBox; this list depends on the period
// alone.
void CDnPage::RefillTripsBox(int keep) {
    const QSignalBlocker blocker(m_pEinschleifungBox);
    m_pEinschleifungBox->ResetContent();
    FillPendlerEinschleifungCombo(*m_pEinschleifungBox, g_Calc.ParamZeitraum);
    m_pEinschleifungBox->setCurrentIndex(keep < m_pEinschleifungBox->count() ? keep : -1);
}

// Returns the symbol code kept in the item data, or -1 when nothing is chosen. Callers test for a
// negative value before they ask the calculator about the symbol.
int CDnPage::ChosenSymbol() const {
    return m_pSvSymbolBox->currentIndex() < 0 ? -1 : m_pSvSymbolBox->currentData().toInt();
}


// Puts the built-in symbols first and the client's own after them. The rebuild loses the current
// choice, so a caller that needs one has to select it again, as ShowImage does.
void CDnPage::RefillSvSymbolBox() {
    const QSignalBlocker blocker(m_pSvSymbolBox);
    m_pSvSymbolBox->ResetContent();
    FillSVSymbolCombo(*m_pSvSymbolBox, *m_pCalc);
    // The client's symbols as the file holds them now, also those another user added or deleted.
    g_SVSymboleRs.DoRequery(false);
    FillExCombo(g_SVSymboleRs, *m_pSvSymbolBox, 1000, false);
}

// Fills the controls from m_image without changing the image. The order matters in places: the
// symbol must be chosen before the card and enabling rules at the end, because both read it from
// the box.
void CDnPage::ShowImage() {
    // Keeps the previous state of the flag and puts it back at the end, so a call made while the
    // page is already being shown does not end that state too early.
    const bool wasShowing = std::exchange(m_bShowing, true);
    // Another user may have created or removed a client symbol since the box was last filled; a
    // code the box does not list leaves it without a choice, and the stored code stays.
    RefillSvSymbolBox();
    {
        const QSignalBlocker blocker(m_pSvSymbolBox);
        // Looks up the code that is in use today for the stored one, so an old code can appear
        // under its successor. StoreControls makes the same conversion to notice that nothing was
        // chosen anew.
        m_pSvSymbolBox->setCurrentIndex(FindComboItemByData(*m_pSvSymbolBox, SvSymbolInUse(m_image.Svsymbol)));
    }
    m_pSvNummerEdit->setText(FromStd(m_image.Svnummer));
    m_pSvNummer2Edit->setText(FromStd(m_image.Svnummer2));
    m_pWeiblichCheck->setChecked(m_image.Geschlecht != 0);
    // A stored position past the end of the list leaves the box empty instead of selecting
    // something else.
    m_pSozStellungBox->setCurrentIndex(m_image.SozStellung < m_pSozStellungBox->count() ? m_image.SozStellung : -1);
    SetValueQuietly(m_pECardEdit, m_image.eCardAnzahl);
    // Without the commuter allowance its details are shown as empty, whatever the row holds: bands
    // -1, kilometres 0, the transport box unticked.
    const bool pendler = m_image.Pendlerpauschale != 0;
    m_pPendlerCheck->setChecked(pendler);
    m_pOeffentlichCheck->setChecked(pendler && m_image.Oeffentlich != 0);
    // Reads the transport box set just above, because that box decides which list of bands the
    // stored position refers to.
    RefillDistanceBox(m_pOeffentlichCheck->isChecked(), pendler ? m_image.Kilometer : -1);
    RefillTripsBox(pendler ? m_image.PendlerpauschaleEinschleifung : -1);
    SetValueQuietly(m_pKmEdit, pendler ? m_image.KilometerPendlereuro : 0);
    SetValueQuietly(m_pBezugEdit, m_image.Bezug);
    m_pStundenlohnCheck->setChecked(m_image.Stundenlohn != 0);
    SetValueQuietly(m_pStundenEdit, m_image.Stunden);
    SetValueQuietly(m_pStdlohnEdit, m_image.Stdlohn);
    SetValueQuietly(m_pLstFreiEdit, m_image.Lstfreibetrag);
    SetValueQuietly(m_pSachbezugEdit, m_image.Sachbezug);
    SetValueQuietly(m_pAltersteilzeitEdit, m_image.Altersteilzeit);
    SetValueQuietly(m_pKfzEdit, m_image.KFZ);
    SetValueQuietly(m_pWohnungEdit, m_image.Wohnung);
    SetValueQuietly(m_pTrinkgeldEdit, m_image.Trinkgeldpauschale);
    SetValueQuietly(m_pZukunftEdit, m_image.Zukunftsicherungsbetrag);
    m_pBvKasseCheck->setChecked(m_image.MVKasse != 0);
    {
        const QSignalBlocker blocker(m_pMvAbDate);
        const QDate mvAb = DateFromText(m_image.MVAb);
        // An unreadable date leaves the field as it is, since a date edit has no empty state to
        // show.
        if (mvAb.isValid()) m_pMvAbDate->setDate(mvAb);
    }
    m_pMvAbDate->setEnabled(m_pBvKasseCheck->isChecked());
    m_pAvabCheck->setChecked(m_image.Alleinverdiener != 0);
    m_pAeabCheck->setChecked(m_image.Alleinerzieher != 0);
    SetValueQuietly(m_pKinderEdit, m_image.Kinder);
    m_pPensionistCheck->setChecked(m_image.Pensionist != 0);
    m_pLstCheck->setChecked(m_image.Lohnsteuer != 0);
    m_pDbCheck->setChecked(m_image.DBpflichtig != 0);
    m_pDzCheck->setChecked(m_image.DZpflichtig != 0);
    m_pKomCheck->setChecked(m_image.Kompflichtig != 0);
    m_pNachtCheck->setChecked(m_image.Nachtarbeit != 0);
    m_pLandCheck->setChecked(m_image.Landarbeiter != 0);
    m_pNeuFoegCheck->setChecked(m_image.NeuFoeg != 0);
    // NeuFög can be ticked only if the client settings provide for it; the stored value is shown
    // either way.
    m_pNeuFoegCheck->setEnabled(g_IniFile.m_nNeufoeg != 0);
    m_pBuakCheck->setChecked(m_image.Buak != 0);
    m_pPvBonusCheck->setChecked(m_image.PvBonus != 0);
    m_pAlterspensionCheck->setChecked(m_image.AlterspensionPV != 0);
    {
        const QSignalBlocker blocker(m_pAlterspensionVonDate);
        const QDate from = DateFromText(m_image.AlterspensionVon);
        if (from.isValid()) m_pAlterspensionVonDate->setDate(from);
    }
    ShowCheckedDate(m_pAlterspensionBisCheck, m_pAlterspensionBisDate, m_image.AlterspensionBis);
    // The date was set with its signals blocked, so the relief text has to be brought up to date
    // by hand.
    ShowPvReliefStart();
    ShowCheckedDate(m_pFruehererAustrittCheck, m_pFruehererAustrittDate, m_image.FruehererAustritt);
    ApplyECardRule();
    ApplyEnablingRules();
    m_bShowing = wasShowing;
}

// Reads the controls back into m_image and leaves g_AdrRs alone. FiktiveFahrtkosten has no control
// and is not touched, so the value loaded or set by OnKfz survives.
void CDnPage::StoreControls() {
    // The stored symbol stays unless the clerk chose another: with no entry chosen (a symbol whose
    // row is gone) or with 10 still shown for the old 30.
    const int chosen = ChosenSymbol();
    // With 30 stored, the box shows 10 and SvSymbolInUse gives 10 too, so 30 remains. Choosing 11
    // differs from 10 and replaces it. A chosen value of -1 fails the first test and keeps the
    // stored code.
    if (chosen >= 0 && chosen != SvSymbolInUse(m_image.Svsymbol)) m_image.Svsymbol = chosen;
    m_image.Svnummer = m_pSvNummerEdit->text().toStdString();
    m_image.Svnummer2 = m_pSvNummer2Edit->text().toStdString();
    m_image.Geschlecht = Flag(m_pWeiblichCheck);
    m_image.SozStellung = static_cast<std::int16_t>(m_pSozStellungBox->currentIndex());
    m_image.eCardAnzahl = Whole(m_pECardEdit);
    m_image.Pendlerpauschale = Flag(m_pPendlerCheck);
    m_image.Oeffentlich = Flag(m_pOeffentlichCheck);
    // Stores the position in the list, with -1 for no choice. It can be read correctly only
    // together with Oeffentlich, which selects the list it belongs to.
    m_image.Kilometer = static_cast<std::int16_t>(m_pKilometerBox->currentIndex());
    m_image.PendlerpauschaleEinschleifung = static_cast<std::int16_t>(m_pEinschleifungBox->currentIndex());
    m_image.KilometerPendlereuro = Whole(m_pKmEdit);
    m_image.Bezug = m_pBezugEdit->GetDoubleValue();
    m_image.Stundenlohn = Flag(m_pStundenlohnCheck);
    m_image.Stunden = m_pStundenEdit->GetDoubleValue();
    m_image.Stdlohn = m_pStdlohnEdit->GetDoubleValue();
    m_image.Lstfreibetrag = m_pLstFreiEdit->GetDoubleValue();
    m_image.Sachbezug = m_pSachbezugEdit->GetDoubleValue();
    m_image.Altersteilzeit = m_pAltersteilzeitEdit->GetDoubleValue();
    m_image.KFZ = m_pKfzEdit->GetDoubleValue();
    m_image.Wohnung = m_pWohnungEdit->GetDoubleValue();
    m_image.Trinkgeldpauschale = m_pTrinkgeldEdit->GetDoubleValue();
    m_image.Zukunftsicherungsbetrag = m_pZukunftEdit->GetDoubleValue();
    m_image.MVKasse = Flag(m_pBvKasseCheck);
    // The date is stored even while the fund box is unticked; MVKasse tells whether it applies.
    m_image.MVAb = DateText(m_pMvAbDate->date());
    m_image.Alleinverdiener = Flag(m_pAvabCheck);
    m_image.Alleinerzieher = Flag(m_pAeabCheck);
    m_image.Kinder = Whole(m_pKinderEdit);
    m_image.Pensionist = Flag(m_pPensionistCheck);
    m_image.Lohnsteuer = Flag(m_pLstCheck);
    m_image.DBpflichtig = Flag(m_pDbCheck);
    m_image.DZpflichtig = Flag(m_pDzCheck);
    m_image.Kompflichtig = Flag(m_pKomCheck);
    m_image.Nachtarbeit = Flag(m_pNachtCheck);
    m_image.Landarbeiter = Flag(m_pLandCheck);
    m_image.NeuFoeg = Flag(m_pNeuFoegCheck);
    m_image.Buak = Flag(m_pBuakCheck);
    m_image.PvBonus = Flag(m_pPvBonusCheck);
    m_image.AlterspensionPV = Flag(m_pAlterspensionCheck);
    // Both pension dates become empty when the pension box is unticked, even if the end date box
    // is still ticked underneath it.
    m_image.AlterspensionVon = m_pAlterspensionCheck->isChecked() ? DateText(m_pAlterspensionVonDate->date()) : "";
    m_image.AlterspensionBis =
        m_pAlterspensionCheck->isChecked() ? CheckedDateText(m_pAlterspensionBisCheck, m_pAlterspensionBisDate) : "";
    m_image.FruehererAustritt = CheckedDateText(m_pFruehererAustrittCheck, m_pFruehererAustrittDate);
}

// Locks controls that do not apply and also clears some of them, so it has to run before
// StoreControls; otherwise the image would keep a number of children or a levy that the page no
// longer allows.
void CDnPage::ApplyEnablingRules() {
    const int symbol = ChosenSymbol();
    // Only locks or unlocks the box here. It is unticked in OnSvSymbolChosen when the new symbol
    // does not carry the entitlement.
    m_pPvBonusCheck->setEnabled(symbol >= 0 && m_pCalc->IsMitAnsprAlterspension(symbol) != 0);

    const bool children = m_pAvabCheck->isChecked() || m_pAeabCheck->isChecked();
    m_pKinderEdit->setEnabled(children);
    m_pKinderLabel->setEnabled(children);
    // The number of children belongs to the two allowances; with neither ticked it goes back to 0.
    if (!children) SetValueQuietly(m_pKinderEdit, 0);

    const bool pendler = m_pPendlerCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pOeffentlichCheck, m_pKilometerBox, m_pKilometerLabel,
                                                      m_pEinschleifungBox, m_pEinschleifungLabel, m_pKmEdit, m_pKmLabel}) {
        w->setEnabled(pendler);
    }

    const bool hourly = m_pStundenlohnCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pStundenEdit, m_pStundenLabel, m_pStdlohnEdit, m_pStdlohnLabel}) {
        w->setEnabled(hourly);
    }
    // For an hourly wage the pay is the product worked out in OnHoursChanged, so the clerk may not
    // type it.
    m_pBezugEdit->setEnabled(!hourly);
    m_pBezugLabel->setEnabled(!hourly);

    const bool alterspension = m_pAlterspensionCheck->isChecked();
    m_pAlterspensionVonDate->setEnabled(alterspension);
    m_pAlterspensionBisCheck->setEnabled(alterspension);
    m_pAlterspensionBisDate->setEnabled(alterspension && m_pAlterspensionBisCheck->isChecked());
    m_pFruehererAustrittDate->setEnabled(m_pFruehererAustrittCheck->isChecked());

    const bool pensionist = m_pPensionistCheck->isChecked();
    for (QCheckBox* levy : {m_pDbCheck, m_pDzCheck, m_pKomCheck}) {
        // A pensioner clears the three levies here, but the reverse does not tick them again;
        // OnPensionistClicked does that when the clerk unticks the box.
        if (pensionist) SetCheckedQuietly(levy, false);
        levy->setEnabled(!pensionist);
    }
}

// Keeps the number of cards within what the symbol allows. For a symbol in kNoECardSymbols it is
// set to 0 and locked; for others it is limited to 0 to 2, so 3 becomes 2. Changing back to a
// symbol with cards unlocks the field but leaves the 0 for the clerk to fill.
void CDnPage::ApplyECardRule() {
    const int symbol = ChosenSymbol();
    if (std::find(std::begin(kNoECardSymbols), std::end(kNoECardSymbols), symbol) != std::end(kNoECardSymbols)) {
        SetValueQuietly(m_pECardEdit, 0);
        m_pECardEdit->setEnabled(false);
        return;
    }
    m_pECardEdit->setEnabled(true);
    const double count = m_pECardEdit->GetDoubleValue();
    if (count < 0 || count > 2) SetValueQuietly(m_pECardEdit, std::clamp(count, 0.0, 2.0));
}

// Common end of most edits: apply the rules, store the controls, then compare the image with
// g_AdrRs. Because it compares instead of just setting a mark, typing 200 over 100 reports a
// change and typing 100 again withdraws it.
void CDnPage::ChangeCheck() {
    ApplyECardRule();
    // Before the first row is in place, or while ShowImage is filling the page, the controls are a
    // mixture of old and new values. Storing them then would overwrite parts of m_image that have
    // not been shown yet.
    if (!m_bLoaded || m_bShowing) return;
    ApplyEnablingRules();
    StoreControls();
    m_pMvAbDate->setEnabled(m_pBvKasseCheck->isChecked());
    if (m_pAdrPage != nullptr) m_pAdrPage->NoteChanges(!SameColumns(m_image, g_AdrRs));
}

// Takes over the employee now in g_AdrRs, which must already hold the row to be shown. Any
// proposal left from the previous employee is dropped.
void CDnPage::LoadFromBuffer() {
    CopyColumns(g_AdrRs, m_image);
    // A stored employee keeps his date; a proposal comes with a change of his entry date.
    m_proposedBvStart.clear();
    m_proposalReason.clear();
    // Kept for later: ticking an earlier employment or changing its date asks for a new proposal
    // from this entry date.
    m_entry = g_AdrRs.Eintritt;
    m_pBvReasonLabel->clear();
    ShowImage();
    // The row as the page shows it is the baseline (an unused commuter allowance shows no band).
    StoreControls();
    // Writes the normalised values back into the buffer. A row with no commuter allowance but band
    // 3, for example, is shown and read back as -1; without this step the first comparison would
    // report a change nobody made.
    CopyColumns(m_image, g_AdrRs);
    m_bLoaded = true;
}

// Puts the page into g_AdrRs but does not save the row itself. The rules run first so that values
// they clear reach the buffer already cleared.
void CDnPage::StoreToBuffer() {
    ApplyEnablingRules();
    StoreControls();
    CopyColumns(m_image, g_AdrRs);
    const QDate mvAb = DateFromText(g_AdrRs.MVAb);
    // The row also keeps the fund start in separate parts: 15 March 2010 gives 2010, 3 and 15. If
    // the text cannot be read as a date, the three parts are -1.
    g_AdrRs.MVAbJahr = mvAb.isValid() ? mvAb.year() : -1;
    g_AdrRs.MVAbMonat = mvAb.isValid() ? mvAb.month() : -1;
    g_AdrRs.MVAbTag = mvAb.isValid() ? mvAb.day() : -1;
}

// Returns true when saving may go on. An empty number passes without a question, and a number the
// clerk accepts with Yes leads on to the next one, so two wrong numbers mean two questions. The
// first No stops the check and returns false.
bool CDnPage::ConfirmSvNumbers() {
    for (QLineEdit* edit : {m_pSvNummerEdit, m_pSvNummer2Edit}) {
        const std::string number = edit->text().toStdString();
        if (number.empty() || IsValidSvNummer(number)) continue;
        // A wrong number goes into the reports to the authorities: only the clerk can let it stand.
        const int answer = platform::ui::showMessage("Die SV-Nummer " + number + " ist ungültig.\nTrotzdem speichern?",
                                                     platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
        if (answer == platform::ui::IDYES) continue;
        if (platform::ui::PropertySheet* sheet = Sheet(); sheet != nullptr && sheet->GetActivePage() != this) {
            // The page is brought to the front before the focus is set, so the clerk sees the
            // field in question with its text selected, ready to be overtyped.
            sheet->SetActivePage(this);
        }
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

// Looks in the file only for client symbols, whose codes lie above kUserSvSymbolBase: base + 7
// asks for the row with id 7. Built-in codes pass at once, and so does the code the employee
// already had, even if its row has since been deleted.
bool CDnPage::SvSymbolOnFile(std::int32_t stored) const {
    const std::int32_t code = m_image.Svsymbol;
    if (code <= calc_legal::kUserSvSymbolBase || code == stored) return true;
    return g_SVSymboleRs.HasRowWithId(code - calc_legal::kUserSvSymbolBase);
}

// Stores the controls first, because the check looks at m_image and not at the box. Returns false
// when the chosen client symbol no longer has a row.
bool CDnPage::ConfirmSvSymbolOnFile(const std::string& employee, std::int32_t stored) {
    StoreControls();
    const std::int32_t code = m_image.Svsymbol;
    try {
        if (SvSymbolOnFile(stored)) return true;
    } catch (const platform::dao::DatabaseError&) {
        return true;  // the save reports the file
    }
    platform::ui::showMessage(MissingUserSvSymbolText(code, employee) + "\nDie Stammdaten werden nicht gespeichert.",
                              platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    // The box without it: the clerk chooses another symbol.
    RefillSvSymbolBox();
    {
        const QSignalBlocker blocker(m_pSvSymbolBox);
        // The box is now empty but m_image still holds the missing code, since StoreControls keeps
        // the code when nothing is chosen. Saving again without a new choice therefore runs into
        // the same check.
        m_pSvSymbolBox->setCurrentIndex(-1);
    }
    if (platform::ui::PropertySheet* sheet = Sheet(); sheet != nullptr && sheet->GetActivePage() != this) {
        sheet->SetActivePage(this);
    }
    m_pSvSymbolBox->setFocus();
    return false;
}

// Starts from an empty image plus the client's defaults and sends it through the same ShowImage as
// a stored row. The buffer is filled at the end, so later comparisons measure edits against this
// fresh state.
void CDnPage::ResetForNew() {
    m_image = DnPageImage{};
    // A new employee starts on the client's usual symbol (a code, as fresh rows take it).
    m_image.Svsymbol = g_IniFile.m_nSvSymbol;
    m_image.MVKasse = platform::ui::today().year() >= kBvKasseAbJahr ? 1 : 0;
    m_image.NeuFoeg = static_cast<std::int16_t>(g_IniFile.m_nNeufoeg);
    m_proposedBvStart.clear();
    m_proposalReason.clear();
    ShowImage();
    // A new employee's fund start follows his entry date.
    if (m_pAdrPage != nullptr) ProposeBvStart(DateText(m_pAdrPage->EntryDate()));
    RefreshBvStartReason();
    StoreToBuffer();
    m_bLoaded = true;
}

// Derives the dependent boxes from the new symbol. Setting them from code sends no clicked signal,
// so their handlers do not run and ChangeCheck is called once at the end, where the card and levy
// rules follow the new symbol.
void CDnPage::OnSvSymbolChosen() {
    const int symbol = ChosenSymbol();
    // The page's boxes only: the calculator is loaded from the stored row when a month is computed.
    const bool bauarbeiter = symbol >= 0 && m_pCalc->IsBauarbeiter(symbol) != 0;
    // Construction workers belong to Buak and others to the fund, so the two boxes are set as
    // opposites.
    m_pBuakCheck->setChecked(bauarbeiter);
    m_pBvKasseCheck->setChecked(!bauarbeiter);
    if (symbol < 0 || m_pCalc->IsMitAnsprAlterspension(symbol) == 0) m_pPvBonusCheck->setChecked(false);
    m_pPensionistCheck->setChecked(symbol == kPensionistSymbol);
    ChangeCheck();
}

// Ticking the allowance starts with the small one and the first entry in both lists; unticking
// removes both choices and the kilometres. It reports a change without comparing.
void CDnPage::OnPendlerClicked() {
    const bool pendler = m_pPendlerCheck->isChecked();
    m_pOeffentlichCheck->setChecked(false);
    RefillDistanceBox(false, pendler ? 0 : -1);
    RefillTripsBox(pendler ? 0 : -1);
    if (!pendler) SetValueQuietly(m_pKmEdit, 0);
    ApplyEnablingRules();
    StoreControls();
    if (m_pAdrPage != nullptr) m_pAdrPage->NoteChanges(true);
}

void CDnPage::OnOeffentlichClicked() {
    // The two allowances have different lists of bands. The chosen position is kept if the new
    // list is long enough, otherwise the box is left empty.
    RefillDistanceBox(m_pOeffentlichCheck->isChecked(), m_pKilometerBox->currentIndex());
    StoreControls();
    if (m_pAdrPage != nullptr) m_pAdrPage->NoteChanges(true);
}

// Clicking the box resets what depends on it: a pensioner has no levies, and unticking switches
// the three on again. The social status is set for a pensioner and stays as it is when the box is
// unticked.
void CDnPage::OnPensionistClicked() {
    const bool alterspension = m_pAlterspensionCheck->isChecked();
    m_pAlterspensionVonDate->setEnabled(alterspension);
    m_pAlterspensionBisCheck->setEnabled(alterspension);
    m_pAlterspensionBisDate->setEnabled(alterspension && m_pAlterspensionBisCheck->isChecked());
    m_pFruehererAustrittDate->setEnabled(m_pFruehererAustrittCheck->isChecked());

    const bool pensionist = m_pPensionistCheck->isChecked();
    for (QCheckBox* levy : {m_pDzCheck, m_pDbCheck, m_pKomCheck}) {
        levy->setChecked(!pensionist);
        levy->setEnabled(!pensionist);
    }
    if (pensionist) m_pSozStellungBox->setCurrentIndex(kPensionistStellung);
    // The commuter allowance ends with a click in either direction. Its handler is called
    // directly, since setChecked does not send clicked. It reports a change outright; the
    // ChangeCheck after it compares again and has the last word.
    m_pPendlerCheck->setChecked(false);
    OnPendlerClicked();
    ChangeCheck();
}

// The two allowances exclude each other, and the one just clicked wins: ticking Alleinerzieher
// unticks Alleinverdiener. The argument tells which one was clicked; null skips this part.
void CDnPage::OnAllowanceClicked(QCheckBox* clicked) {
    if (clicked == m_pAvabCheck && m_pAvabCheck->isChecked()) m_pAeabCheck->setChecked(false);
    if (clicked == m_pAeabCheck && m_pAeabCheck->isChecked()) m_pAvabCheck->setChecked(false);
    // Also runs for the other controls connected to this handler, so a click on one of them sets
    // the fund box back to the opposite of the Buak box.
    m_pBvKasseCheck->setChecked(!m_pBuakCheck->isChecked());
    ChangeCheck();
}

// Clears the side that no longer applies: the pay when changing to an hourly wage, hours and wage
// when changing back. After ticking, the pay stays 0 until hours or wage are edited.
void CDnPage::OnStundenlohnClicked() {
    if (m_pStundenlohnCheck->isChecked()) {
        SetValueQuietly(m_pBezugEdit, 0);
    } else {
        SetValueQuietly(m_pStundenEdit, 0);
        SetValueQuietly(m_pStdlohnEdit, 0);
    }
    ChangeCheck();
}

// Works out the pay while the clerk types: 173.33 hours at 12.57 give 2178.7581, shown as 2178.76.
// The pay is written without signals, so it does not come back as an edit.
void CDnPage::OnHoursChanged() {
    if (m_pStundenlohnCheck->isChecked()) {
        SetValueQuietly(m_pBezugEdit,
                        RoundValue(m_pStundenEdit->GetDoubleValue() * m_pStdlohnEdit->GetDoubleValue(), 2));
    }
    ChangeCheck();
}

void CDnPage::OnECardEdited() {
    const double count = m_pECardEdit->GetDoubleValue();
    // Corrects the number as it is typed, before ChangeCheck stores it.
    if (count < 0 || count > 2) SetValueQuietly(m_pECardEdit, std::clamp(count, 0.0, 2.0));
    ChangeCheck();
}

// Lets the external dialog value a company car for the current year and month. It returns the
// benefit and hands the notional commuting costs back through the pointer; a negative result
// leaves the page as it was.
void CDnPage::OnKfz() {
    const BenefitDialogFunctions& dialogs = BenefitDialogs();
    if (!dialogs.QELShowKfzModal) return;
    double commutingCosts = 0;
    const double benefit = dialogs.QELShowKfzModal(g_Calc.Jahr, g_Calc.Monat, &commutingCosts, true);
    if (benefit < 0) return;
    SetValueQuietly(m_pKfzEdit, benefit);
    ChangeCheck();
    // The notional costs have no control: they go with the image.
    m_image.FiktiveFahrtkosten = commutingCosts;
    // ChangeCheck compared before the costs were put into the image, so a change in the costs
    // alone would have gone unreported.
    if (m_pAdrPage != nullptr) m_pAdrPage->NoteChanges(true);
}

// Same course as OnKfz, but valued by year alone and with no second result, so the comparison in
// ChangeCheck is enough to report the change.
void CDnPage::OnWohnung() {
    const BenefitDialogFunctions& dialogs = BenefitDialogs();
    if (!dialogs.QELShowWohnungModal) return;
    const double benefit = dialogs.QELShowWohnungModal(g_Calc.Jahr, true);
    if (benefit < 0) return;
    SetValueQuietly(m_pWohnungEdit, benefit);
    ChangeCheck();
}
