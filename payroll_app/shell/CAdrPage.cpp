#include "payroll_app/shell/CAdrPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/EmployeeRowsLog.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "payroll_app/core/ui/EmployeeLists.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CDnPage.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Transaction.h"
#include "shared/Iban.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/edit/CalendarDateEdit.h"
#include "platform/edit/FieldWidth.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Help.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WrappingLabel.h"
#include "shared/db/LoadedRow.h"
#include "shared/db/ShowDaoError.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/EmployeeImages.h"
#include "shared/ui/ListHelpers.h"
#include "platform/text/Transliteration.h"

namespace {

using platform::ui::showMessage;

const char* const kIncomplete =
    "Es wurde kein Dienstnehmer ausgewählt oder die Dienstnehmerdaten nicht komplett eingegeben!";
const char* const kSaveChangesQuestion = "Sollen die Änderungen gespeichert werden?";
const char* const kDeleteQuestion =
    "Soll der Dienstnehmer gelöscht und alle seine Abrechnungsdaten (auch die der Vorjahre) gelöscht werden?";
constexpr int kPraesenzdienst = 1;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }
std::string ToStd(const QLineEdit* edit) { return edit->text().toStdString(); }

// Exit not before entry: an empty exit, or one before the entry, becomes the entry.
void ExitNotBeforeEntry(AdrPageImage& image) {
    const QDate entry = DateFromText(image.Eintritt);
    const QDate exit = DateFromText(image.Austritt);
    if (image.Austritt.empty() || (entry.isValid() && exit.isValid() && entry > exit)) image.Austritt = image.Eintritt;
}

template <class From, class To>
void CopyColumns(const From& from, To& to) {
    to.NextId = from.NextId;
    to.Art = from.Art;
    to.Suchname = from.Suchname;
    to.Suchfeld = from.Suchfeld;
    to.Anrede = from.Anrede;
    to.Titel = from.Titel;
    to.Name1 = from.Name1;
    to.Name2 = from.Name2;
    to.Name3 = from.Name3;
    to.Strasse = from.Strasse;
    to.Nation = from.Nation;
    to.Plz = from.Plz;
    to.Ort = from.Ort;
    to.Kontakt = from.Kontakt;
    to.Telefon1 = from.Telefon1;
    to.Telefon2 = from.Telefon2;
    to.Telefon3 = from.Telefon3;
    to.Email = from.Email;
    to.Internet = from.Internet;
    to.Eintritt = from.Eintritt;
    to.Austritt = from.Austritt;
    to.Unterbrechungdatum = from.Unterbrechungdatum;
    to.Ausgetreten = from.Ausgetreten;
    to.Unterbrechung = from.Unterbrechung;
    to.Unterbrechnungsgrund = from.Unterbrechnungsgrund;
    to.Unterbrechungsmvbemessung = from.Unterbrechungsmvbemessung;
}

bool SameColumns(const AdrPageImage& image, const CAdrRs& rs) {
    AdrPageImage row;
    CopyColumns(rs, row);
    return image.NextId == row.NextId && image.Art == row.Art && image.Suchname == row.Suchname &&
           image.Suchfeld == row.Suchfeld && image.Anrede == row.Anrede && image.Titel == row.Titel &&
           image.Name1 == row.Name1 && image.Name2 == row.Name2 && image.Name3 == row.Name3 &&
           image.Strasse == row.Strasse && image.Nation == row.Nation && image.Plz == row.Plz &&
           image.Ort == row.Ort && image.Kontakt == row.Kontakt && image.Telefon1 == row.Telefon1 &&
           image.Telefon2 == row.Telefon2 && image.Telefon3 == row.Telefon3 && image.Email == row.Email &&
           image.Internet == row.Internet && image.Eintritt == row.Eintritt && image.Austritt == row.Austritt &&
           image.Unterbrechungdatum == row.Unterbrechungdatum && image.Ausgetreten == row.Ausgetreten &&
           image.Unterbrechung == row.Unterbrechung && image.Unterbrechnungsgrund == row.Unterbrechnungsgrund &&
           std::fabs(image.Unterbrechungsmvbemessung - row.Unterbrechungsmvbemessung) < 0.005;
}

void SplitDate(const std::string& text, std::int32_t& year, std::int32_t& month, std::int32_t& day) {
    const QDate date = DateFromText(text);
    year = date.isValid() ? date.year() : -1;
    month = date.isValid() ? date.month() : -1;
    day = date.isValid() ? date.day() : -1;
}

// A text field over a column of Adressen, wide enough for a value of the column's size.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int columnSize) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    platform::fitToCharacters(*edit, columnSize);
    return edit;
}

QDateEdit* MakeDate(QWidget* parent, const char* name) {
    auto* date = new CalendarDateEdit(platform::ui::today(), parent);
    date->setObjectName(QString::fromLatin1(name));
    return date;
}

}  // namespace

std::string DateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")).toStdString(); }

QDate DateFromText(const std::string& text) {
    if (text.size() < 10) return {};
    bool okDay = false, okMonth = false, okYear = false;
    const QString t = FromStd(text);
    const int day = t.mid(0, 2).toInt(&okDay);
    const int month = t.mid(3, 2).toInt(&okMonth);
    const int year = t.right(4).toInt(&okYear);
    if (!okDay || !okMonth || !okYear) return {};
    return QDate(year, month, day);
}

CAdrPage::CAdrPage(QWidget* parent)
    : platform::ui::PropertyPage(QStringLiteral("Adresse"), parent),
      m_pLoaded(std::make_unique<CAdrRs>()),
      m_pShown(std::make_unique<CAdrRs>()) {
    setObjectName(QStringLiteral("CAdrPage"));
    CreateControls();
}

CAdrPage::~CAdrPage() = default;

CAdrSheet* CAdrPage::AdrSheet() const { return qobject_cast<CAdrSheet*>(Sheet()); }

void CAdrPage::CreateControls() {
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("employeeList"));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setMinimumWidth(260);
    m_pAnredeEdit = MakeEdit(this, "anredeEdit", 40);
    m_pTitelEdit = MakeEdit(this, "titelEdit", 40);
    m_pName1Edit = MakeEdit(this, "name1Edit", 40);
    m_pName2Edit = MakeEdit(this, "name2Edit", 40);
    m_pName3Edit = MakeEdit(this, "name3Edit", 40);
    m_pName1Radio = new QRadioButton(this);
    m_pName1Radio->setObjectName(QStringLiteral("name1Radio"));
    m_pName2Radio = new QRadioButton(this);
    m_pName2Radio->setObjectName(QStringLiteral("name2Radio"));
    m_pName3Radio = new QRadioButton(this);
    m_pName3Radio->setObjectName(QStringLiteral("name3Radio"));
    m_pStrasseEdit = MakeEdit(this, "strasseEdit", 40);
    m_pNationEdit = MakeEdit(this, "nationEdit", 5);
    m_pPlzEdit = MakeEdit(this, "plzEdit", 15);
    m_pOrtEdit = MakeEdit(this, "ortEdit", 40);
    m_pTelefonEdit = MakeEdit(this, "telefonEdit", 40);
    m_pEntryDate = MakeDate(this, "entryDate");
    m_pExitCheck = new QCheckBox(QStringLiteral("Austrittsdatum"), this);
    m_pExitCheck->setObjectName(QStringLiteral("exitCheck"));
    m_pExitDate = MakeDate(this, "exitDate");
    m_pInterruptionCheck = new QCheckBox(QStringLiteral("Unterbrechungsdatum"), this);
    m_pInterruptionCheck->setObjectName(QStringLiteral("interruptionCheck"));
    m_pInterruptionDate = MakeDate(this, "interruptionDate");
    m_pReasonBox = new QComboBox(this);
    m_pReasonBox->setObjectName(QStringLiteral("reasonBox"));
    m_pReasonLabel = new QLabel(QStringLiteral("Unterbrechnungsgrund"), this);
    m_pReasonLabel->setObjectName(QStringLiteral("reasonLabel"));
    m_pBasisEdit = new CCurrencyEdit(this);
    m_pBasisEdit->setObjectName(QStringLiteral("basisEdit"));
    m_pBasisLabel = new QLabel(QStringLiteral("Monatliche BV Bemessung bei Unterbr."), this);
    m_pBasisLabel->setObjectName(QStringLiteral("basisLabel"));
    // As wide as the name fields: the page stays whole on a small screen.
    m_pIbanEdit = MakeEdit(this, "ibanEdit", 40);
    m_pIbanEdit->setMaxLength(42);
    m_pBicEdit = MakeEdit(this, "bicEdit", 11);
    m_pHolderEdit = MakeEdit(this, "holderEdit", 40);
    m_pHolderEdit->setMaxLength(70);
    m_pHolderEdit->setToolTip(QStringLiteral("Nur wenn das Konto nicht auf den Dienstnehmer lautet"));
    // Two lines for a longer reason, each whole.
    m_pIbanReason = new platform::ui::WrappingLabel(this);
    m_pIbanReason->setObjectName(QStringLiteral("ibanReason"));
    m_pIbanReason->setStyleSheet(QStringLiteral("color: #b00000"));
    m_pNewButton = new QPushButton(QStringLiteral("Neu"), this);
    m_pNewButton->setObjectName(QStringLiteral("newButton"));
    m_pDeleteButton = new QPushButton(QStringLiteral("Löschen"), this);
    m_pDeleteButton->setObjectName(QStringLiteral("deleteButton"));

    auto* form = new QGridLayout;
    int row = 0;
    const auto add = [this, form, &row](const char* label, QWidget* field, QWidget* beside = nullptr) {
        form->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        form->addWidget(field, row, 1);
        if (beside != nullptr) form->addWidget(beside, row, 2);
        ++row;
    };
    add("Anrede", m_pAnredeEdit);
    add("Titel", m_pTitelEdit);
    add("Name - 1 * ", m_pName1Edit, m_pName1Radio);
    add("Name - 2", m_pName2Edit, m_pName2Radio);
    add("Name - 3", m_pName3Edit, m_pName3Radio);
    add("Straße", m_pStrasseEdit);
    add("Nation *", m_pNationEdit);
    add("Plz *", m_pPlzEdit);
    add("Ort *", m_pOrtEdit);
    add("Telefon", m_pTelefonEdit);
    add("Eintrittsdatum", m_pEntryDate);
    form->addWidget(m_pExitCheck, row, 0);
    form->addWidget(m_pExitDate, row++, 1);
    form->addWidget(m_pInterruptionCheck, row, 0);
    form->addWidget(m_pInterruptionDate, row++, 1);
    form->addWidget(m_pReasonLabel, row, 0);
    form->addWidget(m_pReasonBox, row++, 1);
    form->addWidget(m_pBasisLabel, row, 0);
    form->addWidget(m_pBasisEdit, row++, 1);
    add("IBAN", m_pIbanEdit);
    form->addWidget(m_pIbanReason, row++, 1, 1, 2);
    add("BIC", m_pBicEdit);
    add("Kontoinhaber", m_pHolderEdit);
    form->setRowStretch(row, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pNewButton);
    buttons->addWidget(m_pDeleteButton);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(m_pList, 1);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(form, 1);
}

void CAdrPage::OnInitDialog() {
    // A monthly assessment base: six digits.
    m_pBasisEdit->Setup(0, 6, 2);
    m_pName1Radio->setToolTip(QStringLiteral("Wenn aktiv, Name - 1 wird im Programm angezeigt"));
    m_pName2Radio->setToolTip(QStringLiteral("Wenn aktiv, Name - 2 wird im Programm angezeigt"));
    m_pName3Radio->setToolTip(QStringLiteral("Wenn aktiv, Name - 3 wird im Programm angezeigt"));
    for (QDateEdit* date : {m_pEntryDate, m_pExitDate, m_pInterruptionDate}) date->setDate(platform::ui::today());
    m_pReasonBox->addItem(QStringLiteral("Mutterschutz"), 0);
    m_pReasonBox->addItem(QStringLiteral("Präsenzdienst"), kPraesenzdienst);

    for (QLineEdit* edit : {m_pAnredeEdit, m_pTitelEdit, m_pName1Edit, m_pName2Edit, m_pName3Edit, m_pStrasseEdit,
                            m_pNationEdit, m_pPlzEdit, m_pOrtEdit, m_pTelefonEdit, static_cast<QLineEdit*>(m_pBasisEdit),
                            m_pIbanEdit, m_pBicEdit, m_pHolderEdit}) {
        connect(edit, &QLineEdit::textChanged, this, &CAdrPage::Check);
    }
    for (QRadioButton* radio : {m_pName1Radio, m_pName2Radio, m_pName3Radio}) {
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Check();
        });
    }
    connect(m_pExitCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_pExitDate->setEnabled(on);
        Check();
    });
    connect(m_pInterruptionCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_pInterruptionDate->setEnabled(on);
        Check();
    });
    connect(m_pReasonBox, &QComboBox::currentIndexChanged, this, &CAdrPage::Check);
    for (QDateEdit* date : {m_pEntryDate, m_pExitDate, m_pInterruptionDate}) {
        connect(date, &QDateEdit::dateChanged, this, &CAdrPage::Check);
    }
    // The clerk's new entry date brings a new proposal of the fund's start on the payroll page.
    connect(m_pEntryDate, &QDateEdit::dateChanged, this, [this] {
        if (m_bShowing || m_pDnPage == nullptr || !m_pDnPage->IsCreated()) return;
        m_pDnPage->ProposeBvStart(DateText(m_pEntryDate->date()));
    });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, &CAdrPage::OnListSelection);
    connect(m_pNewButton, &QPushButton::clicked, this, &CAdrPage::OnNew);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &CAdrPage::OnDelete);

    NewEmployee();
}

void CAdrPage::RefillList() {
    FillEmployeeListView(g_AdrRs, *m_pList, "", 0, true, g_Calc);
    const QIcon images[] = {EmployeeListImage(0), EmployeeListImage(1)};
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        const int image = item->data(0, ListImageRole).toInt();
        if (image == 0 || image == 1) item->setIcon(0, images[image]);
    }
    FitEmployeeColumns(*m_pList);
}

void CAdrPage::NewEmployee() {
    m_bListUpdate = true;
    m_bShowing = true;
    m_pName1Radio->setChecked(true);
    m_image = AdrPageImage{};
    m_loadedAccount.reset();
    m_pReasonBox->setCurrentIndex(-1);
    m_bNew = true;
    m_bLoaded = true;
    m_nChosenId = -1;
    m_pExitDate->setEnabled(false);
    m_pInterruptionDate->setEnabled(false);
    RefillList();
    ShowImage();
    m_bShowing = false;
    // The fresh row as the page shows it is the baseline: no changes until the user types.
    g_AdrRs.ResetFields();
    StoreDialog();
    StoreImageToBuffer();
    if (m_pDnPage != nullptr && m_pDnPage->IsCreated()) m_pDnPage->ResetForNew();
    m_bHasChanges = false;
    Check();
    m_bListUpdate = false;
}

void CAdrPage::ResetDatesAndPayrollPage() {
    m_bShowing = true;
    m_pExitCheck->setChecked(false);
    for (QDateEdit* date : {m_pEntryDate, m_pExitDate, m_pInterruptionDate}) date->setDate(platform::ui::today());
    m_bShowing = false;
}

void CAdrPage::OnNew() {
    if (!SaveOrDropChanges()) return;
    StartNew();
}

void CAdrPage::StartNew() {
    ResetDatesAndPayrollPage();
    NewEmployee();
}

bool CAdrPage::SaveOrDropChanges() {
    if (!m_bHasChanges) return true;
    const int answer = showMessage(kSaveChangesQuestion, platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION);
    if (answer == platform::ui::IDNO) return true;
    if (answer != platform::ui::IDYES) return false;
    if (!m_bComplete) {
        showMessage(kIncomplete, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    return Save();
}

void CAdrPage::SelectInList(long id) {
    const bool wasUpdating = std::exchange(m_bListUpdate, true);
    m_pList->clearSelection();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == id) {
            m_pList->setCurrentItem(item);
            break;
        }
    }
    m_bListUpdate = wasUpdating;
}

void CAdrPage::LoadImageFromBuffer() {
    CopyColumns(g_AdrRs, m_image);
    ExitNotBeforeEntry(m_image);
}

void CAdrPage::ShowImage() {
    const bool wasShowing = std::exchange(m_bShowing, true);
    m_pAnredeEdit->setText(FromStd(m_image.Anrede));
    m_pTitelEdit->setText(FromStd(m_image.Titel));
    m_pName1Edit->setText(FromStd(m_image.Name1));
    m_pName2Edit->setText(FromStd(m_image.Name2));
    m_pName3Edit->setText(FromStd(m_image.Name3));
    m_pStrasseEdit->setText(FromStd(m_image.Strasse));
    m_pNationEdit->setText(FromStd(m_image.Nation));
    m_pPlzEdit->setText(FromStd(m_image.Plz));
    m_pOrtEdit->setText(FromStd(m_image.Ort));
    m_pTelefonEdit->setText(FromStd(m_image.Telefon1));
    if (!m_image.Eintritt.empty()) {
        const QDate entry = DateFromText(m_image.Eintritt);
        if (entry.isValid()) m_pEntryDate->setDate(entry);
        if (m_image.Ausgetreten == 0) m_image.Austritt = m_image.Eintritt;
        if (m_image.Unterbrechung == 0) m_image.Unterbrechungdatum = m_image.Eintritt;
        const QDate exit = DateFromText(m_image.Austritt);
        if (exit.isValid()) m_pExitDate->setDate(exit);
        const QDate interruption = DateFromText(m_image.Unterbrechungdatum);
        if (interruption.isValid()) m_pInterruptionDate->setDate(interruption);
    }
    m_pReasonBox->setCurrentIndex(FindComboItemByData(*m_pReasonBox, m_image.Unterbrechnungsgrund));
    m_pBasisEdit->setValue(m_image.Unterbrechungsmvbemessung);
    m_pExitCheck->setChecked(m_image.Ausgetreten != 0);
    m_pInterruptionCheck->setChecked(m_image.Unterbrechung != 0);
    QRadioButton* radios[] = {m_pName1Radio, m_pName2Radio, m_pName3Radio};
    const int field = m_image.Suchfeld >= 1 && m_image.Suchfeld <= 3 ? m_image.Suchfeld : 1;
    for (int i = 0; i < 3; ++i) radios[i]->setChecked(i + 1 == field);
    ShowAccount();
    m_bShowing = wasShowing;
}

void CAdrPage::ShowAccount() {
    const payments::EmployeeAccount shown = m_loadedAccount.value_or(payments::EmployeeAccount{});
    m_pIbanEdit->setText(FromStd(IbanInGroups(shown.iban)));
    m_pBicEdit->setText(FromStd(shown.bic));
    m_pHolderEdit->setText(FromStd(shown.holder));
    m_pIbanReason->clear();
    m_bAccountValid = true;
}

payments::EmployeeAccount CAdrPage::TypedAccount(std::int32_t adrId) const {
    payments::EmployeeAccount a;
    a.adrId = adrId;
    const IbanCheck iban = CheckIban(ToStd(m_pIbanEdit));
    a.iban = iban.ok ? iban.iban : ToStd(m_pIbanEdit);
    const BicCheck bic = CheckBic(ToStd(m_pBicEdit));
    a.bic = bic.ok ? bic.bic : ToStd(m_pBicEdit);
    a.holder = ToStd(m_pHolderEdit);
    const std::size_t first = a.holder.find_first_not_of(' ');
    a.holder = first == std::string::npos ? std::string() : a.holder.substr(first, a.holder.find_last_not_of(' ') - first + 1);
    return a;
}

void CAdrPage::CheckAccount() {
    const std::string typed = ToStd(m_pIbanEdit);
    std::string reason;
    if (typed.find_first_not_of(' ') != std::string::npos) {
        const IbanCheck iban = CheckIban(typed);
        if (!iban.ok) reason = iban.reason;
    }
    const BicCheck bic = CheckBic(ToStd(m_pBicEdit));
    if (reason.empty() && !bic.ok) reason = bic.reason;
    m_bAccountValid = reason.empty();
    m_pIbanReason->setText(FromStd(reason));
}

bool CAdrPage::StoreAccount(std::int32_t adrId) {
    payments::EmployeeAccount now = TypedAccount(adrId);
    std::optional<payments::EmployeeAccount> loaded = m_bNew ? std::nullopt : m_loadedAccount;
    if (loaded) loaded->adrId = adrId;
    if (now == loaded.value_or(payments::EmployeeAccount{adrId, "", "", ""})) return true;
    try {
        if (payments::StoreEmployeeAccount(g_Db.GetDatabase(), loaded, now) == payments::StoreResult::Stored) return true;
        showMessage("Die Bankverbindung des Dienstnehmers " + m_image.Suchname +
                        " wurde inzwischen von einem anderen Benutzer geändert.\n"
                        "Ihre Eingabe wurde nicht gespeichert; die Bankverbindung wird neu geladen.",
                    platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        m_loadedAccount = payments::ReadEmployeeAccount(g_Db.GetDatabase(), adrId);
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
    return false;
}

void CAdrPage::StoreDialog() {
    m_image.Anrede = ToStd(m_pAnredeEdit);
    m_image.Titel = ToStd(m_pTitelEdit);
    m_image.Name1 = ToStd(m_pName1Edit);
    m_image.Name2 = ToStd(m_pName2Edit);
    m_image.Name3 = ToStd(m_pName3Edit);
    m_image.Strasse = ToStd(m_pStrasseEdit);
    m_image.Nation = ToStd(m_pNationEdit);
    m_image.Plz = ToStd(m_pPlzEdit);
    m_image.Ort = ToStd(m_pOrtEdit);
    m_image.Telefon1 = ToStd(m_pTelefonEdit);
    m_image.Eintritt = DateText(m_pEntryDate->date());
    m_image.Austritt = DateText(m_pExitDate->date());
    m_image.Unterbrechungdatum = DateText(m_pInterruptionDate->date());
    ExitNotBeforeEntry(m_image);
    m_image.Ausgetreten = m_pExitCheck->isChecked() ? 1 : 0;
    m_image.Unterbrechung = m_pInterruptionCheck->isChecked() ? 1 : 0;
    m_image.Unterbrechnungsgrund =
        static_cast<std::int16_t>(m_pReasonBox->currentIndex() < 0 ? -1 : m_pReasonBox->currentData().toInt());
    m_image.Unterbrechungsmvbemessung = m_pBasisEdit->GetDoubleValue();
    if (m_pName2Radio->isChecked()) {
        m_image.Suchfeld = 2;
        m_image.Suchname = m_image.Name2;
    } else if (m_pName3Radio->isChecked()) {
        m_image.Suchfeld = 3;
        m_image.Suchname = m_image.Name3;
    } else {
        m_image.Suchfeld = 1;
        m_image.Suchname = m_image.Name1;
    }
}

void CAdrPage::StoreImageToBuffer() const {
    CopyColumns(m_image, g_AdrRs);
    SplitDate(g_AdrRs.Eintritt, g_AdrRs.EintrittJahr, g_AdrRs.EintrittMonat, g_AdrRs.EintrittTag);
    SplitDate(g_AdrRs.Austritt, g_AdrRs.AustrittJahr, g_AdrRs.AustrittMonat, g_AdrRs.AustrittTag);
    SplitDate(g_AdrRs.Unterbrechungdatum, g_AdrRs.Unterbrechungjahr, g_AdrRs.Unterbrechungmonat,
              g_AdrRs.Unterbrechungtag);
}

QDate CAdrPage::EntryDate() const { return m_pEntryDate->date(); }

QString CAdrPage::SearchName() const { return FromStd(m_image.Suchname); }

void CAdrPage::ApplyInterruptionRule() {
    const bool wasShowing = std::exchange(m_bShowing, true);
    const bool interruption = m_pInterruptionCheck->isChecked();
    m_pReasonBox->setEnabled(interruption);
    m_pReasonLabel->setEnabled(interruption);
    if (!interruption) m_pReasonBox->setCurrentIndex(-1);
    const bool praesenzdienst =
        interruption && m_pReasonBox->currentIndex() >= 0 && m_pReasonBox->currentData().toInt() == kPraesenzdienst;
    const bool basis = interruption && !praesenzdienst;
    m_pBasisEdit->setEnabled(basis);
    m_pBasisLabel->setEnabled(basis);
    if (!basis && m_pBasisEdit->GetDoubleValue() != 0) m_pBasisEdit->setValue(0);
    m_bShowing = wasShowing;
}

void CAdrPage::Check() {
    if (!m_bLoaded || m_bShowing) return;
    // The interruption rule changes controls, so it runs before they are read.
    ApplyInterruptionRule();
    StoreDialog();
    CheckAccount();
    m_bHasChanges = m_bHasChanges || !SameColumns(m_image, g_AdrRs) ||
                    TypedAccount(0) != [this] {
                        payments::EmployeeAccount a = m_loadedAccount.value_or(payments::EmployeeAccount{});
                        a.adrId = 0;
                        return a;
                    }();
    // Required: a text of nothing but blanks or invisible characters is none.
    m_bComplete = !platform::showsNothing(m_image.Suchname) && !platform::showsNothing(m_image.Nation) &&
                  !platform::showsNothing(m_image.Plz) && !platform::showsNothing(m_image.Ort) && m_bAccountValid;
    const bool savable = m_bHasChanges && m_bComplete;
    if (CAdrSheet* sheet = AdrSheet()) {
        if (QPushButton* ok = sheet->GetButton(QDialogButtonBox::Ok)) ok->setEnabled(savable);
    }
    SetModified(savable);
    m_pDeleteButton->setEnabled(!m_bNew);
}

void CAdrPage::NoteChanges(bool changed) {
    if (changed) m_bHasChanges = true;
    Check();
}

void CAdrPage::OnListSelection() {
    if (m_bListUpdate) return;
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty()) return;
    const long id = selected.front()->data(0, Qt::UserRole).toInt();
    if (!m_bNew && id == m_nChosenId) return;
    if (!SaveOrDropChanges()) {
        // The page stays on its employee, and so does the list.
        SelectInList(m_bNew ? -1 : m_nChosenId);
        return;
    }
    ChooseEmployee(id);
    // A save refilled the list.
    SelectInList(m_bNew ? -1 : m_nChosenId);
}

void CAdrPage::ChooseEmployee(long id) {
    if (m_image.Art != 0 || !g_AdrRs.FindById(id, false)) return;
    m_nChosenId = id;
    m_loadedRow.Take(g_AdrRs);
    m_pLoaded->CopyBuffer(g_AdrRs);
    try {
        m_loadedAccount = payments::ReadEmployeeAccount(g_Db.GetDatabase(), static_cast<std::int32_t>(id));
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        m_loadedAccount.reset();
    }
    LoadImageFromBuffer();
    ShowImage();
    if (m_pDnPage != nullptr) m_pDnPage->LoadFromBuffer();
    m_bNew = false;
    // The row as the page shows it (exit and interruption at the entry when unset) is the
    // baseline, so that merely choosing an employee is no change.
    StoreDialog();
    StoreImageToBuffer();
    m_pShown->CopyBuffer(g_AdrRs);
    m_bHasChanges = false;
    Check();
    m_pExitDate->setEnabled(m_pExitCheck->isChecked());
    m_pInterruptionDate->setEnabled(m_pInterruptionCheck->isChecked());
    if (CAdrSheet* sheet = AdrSheet()) sheet->SetChecking(true);
}

bool CAdrPage::OnKillActive() {
    CAdrSheet* sheet = AdrSheet();
    if (sheet != nullptr && sheet->IsChecking() && !m_bComplete) {
        showMessage(kIncomplete, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CAdrPage::OnApply() { return !IsModified() || Save(); }

bool CAdrPage::DeletedMeanwhile() {
    try {
        return !g_AdrRs.HasRowWithId(m_nChosenId);
    } catch (const platform::dao::DatabaseError&) {
        return false;
    }
}

bool CAdrPage::Save() {
    if (!m_bComplete) return false;
    if (m_pDnPage != nullptr && !m_pDnPage->ConfirmSvNumbers()) return false;
    if (m_pDnPage != nullptr && m_pDnPage->IsCreated() &&
        !m_pDnPage->ConfirmSvSymbolOnFile(m_image.Suchname, m_bNew ? -1 : m_pLoaded->Svsymbol)) {
        return false;
    }
    // The chosen employee's row must be the current one for the update.
    if (!m_bNew && !g_AdrRs.FindById(m_nChosenId, true)) {
        if (!DeletedMeanwhile()) return false;  // the read failed: its box was shown
        // Another user deleted him: the clerk decides whether what he typed becomes a new employee.
        const int answer = showMessage("Der Dienstnehmer " + m_pLoaded->Suchname +
                                           " wurde inzwischen von einem anderen Benutzer gelöscht.\n"
                                           "Sollen Ihre Daten als neuer Dienstnehmer gespeichert werden?",
                                       platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
        g_AdrRs.DoRequery(false);  // the list without him
        if (answer != platform::ui::IDYES) {
            StartNew();
            return true;
        }
        m_bNew = true;
    }
    if (m_pDnPage != nullptr) m_pDnPage->StoreToBuffer();
    StoreDialog();
    StoreImageToBuffer();
    bool written = false;
    bool symbolGone = false;
    bool logFailed = false;
    CAdrRs::MergeResult merged = CAdrRs::MergeResult::Failed;
    const std::int32_t storedSymbol = m_bNew ? -1 : m_pLoaded->Svsymbol;
    // The row written: a new employee's is the one just added, whatever the set's buffer holds.
    std::int64_t storedId = m_nChosenId;
    try {
        // The client symbol checked before the questions is read again in the write's own
        // transaction: another user may delete it while the clerk answers one.
        const platform::ui::HeldMessages held;  // a box of the write waits for its end
        platform::dao::Transaction transaction(g_Db.GetDatabase());
        symbolGone = m_pDnPage != nullptr && m_pDnPage->IsCreated() && !m_pDnPage->SvSymbolOnFile(storedSymbol);
        if (!symbolGone) {
            // The row as the file holds it before the write, and after it, go to the change log in
            // the write's own transaction.
            record_log::RowWrite log(g_Db.GetDatabase(), CAdrRs::kTableName,
                                     {record_log::kEmployee, m_bNew ? 0 : static_cast<std::int32_t>(m_nChosenId),
                                      m_image.Suchname, 0, 0, ""},
                                     m_bNew ? -1 : m_nChosenId);
            if (m_bNew) {
                written = g_AdrRs.AddRecord(true);
            } else {
                merged = g_AdrRs.UpdateChangedColumns(*m_pLoaded, *m_pShown, true);
                written = merged == CAdrRs::MergeResult::Written;
            }
            if (written) {
                const std::int64_t id = m_bNew ? g_Db.GetDatabase().lastInsertId() : m_nChosenId;
                storedId = id;
                log.subject().adrId = static_cast<std::int32_t>(id);
                try {
                    log.Finish(id);
                } catch (const platform::dao::DatabaseError&) {
                    // Rolled back with the row: the set reads the file again.
                    logFailed = true;
                    throw;
                }
                transaction.commit();
            }
        }
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        written = false;
    }
    if (logFailed) {
        g_AdrRs.DoRequery(false);
        merged = CAdrRs::MergeResult::Failed;
    }
    if (symbolGone) {
        // Told, with the symbol box as the file holds it now.
        m_pDnPage->ConfirmSvSymbolOnFile(m_image.Suchname, storedSymbol);
        m_bHasChanges = true;
        Check();
        return false;
    }
    if (!m_bNew) {
        switch (merged) {
        case CAdrRs::MergeResult::Written: break;
        case CAdrRs::MergeResult::Failed: break;
        case CAdrRs::MergeResult::Conflict:
            showMessage("Der Dienstnehmer " + m_pLoaded->Suchname +
                            " wurde inzwischen von einem anderen Benutzer geändert.\n"
                            "Ihre Änderungen wurden nicht gespeichert; die Daten werden neu geladen.",
                        platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            ChooseEmployee(m_nChosenId);
            return false;
        }
    }
    if (written && !StoreAccount(static_cast<std::int32_t>(storedId))) {
        // The employee is stored; his account waits on the page for another attempt.
        if (m_bNew) g_AdrRs.FindById(storedId, false);
        m_bNew = false;
        m_nChosenId = storedId;
        m_loadedRow.Take(g_AdrRs);
        m_pLoaded->CopyBuffer(g_AdrRs);
        m_pShown->CopyBuffer(g_AdrRs);
        m_bHasChanges = true;
        Check();
        return false;
    }
    if (!written) {
        // Nothing was stored: the page keeps the employee and what the user typed.
        m_bHasChanges = true;
        Check();
        return false;
    }
    if (!m_image.Plz.empty() && !m_image.Nation.empty()) {
        CPlzRs postcodes(g_Db);
        if (postcodes.OpenPostcode(m_image.Nation, m_image.Plz)) {
            if (postcodes.CountRecords(false) <= 0) {
                postcodes.ResetFields();
                postcodes.Nation = m_image.Nation;
                postcodes.Plz = m_image.Plz;
                postcodes.Ort = m_image.Ort;
                postcodes.AddRecord(true);
            }
            postcodes.DoClose(false);
        }
    }
    if (CAdrSheet* sheet = AdrSheet()) sheet->SetChanged(true);
    NewEmployee();
    if (CAdrSheet* sheet = AdrSheet(); sheet != nullptr && sheet->GetActivePage() != this) sheet->SetActivePage(this);
    return true;
}

namespace {

// The children go with the employee, in the delete's transaction.
bool DeleteKinderOf(CDb& db, long adrId) {
    try {
        platform::dao::Statement remove = db.GetDatabase().prepare("DELETE FROM Kinder WHERE AdrId = ?");
        remove.bind(1, platform::dao::Value(std::int64_t{adrId}));
        remove.execute();
        if (db.GetDatabase().hasTable(payments::kEmployeeAccountTable)) {
            platform::dao::Statement account = db.GetDatabase().prepare(std::string("DELETE FROM ") +
                                                                        payments::kEmployeeAccountTable + " WHERE AdrId = ?");
            account.bind(1, platform::dao::Value(std::int64_t{adrId}));
            account.execute();
        }
        return true;
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
}

}  // namespace

void CAdrPage::OnDelete() {
    if (m_bNew) return;
    const long id = m_nChosenId;
    // A closed month goes only through the recalculation, never with its employee: the clerk is
    // not asked in vain, and the delete's own transaction reads it again (another user may close
    // a month while the question is open).
    const std::string whose = "des Dienstnehmers " + m_pLoaded->Suchname;
    const char* const notDone = "Der Dienstnehmer wurde nicht gelöscht";
    std::string closed;
    try {
        closed = closed_months::DeleteRefusal(g_Db.GetDatabase(), static_cast<std::int32_t>(id), whose, notDone);
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return;
    }
    if (!closed.empty()) {
        showMessage(closed, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return;
    }
    if (showMessage(kDeleteQuestion, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) != platform::ui::IDYES) {
        return;
    }
    // The employee as the page loaded him: another user's change of him, or his deletion, is the
    // clerk's to see before anything goes.
    PayrollRecordSets payroll{g_AbrRs, g_ErgRs, g_AufRs, g_AbfRs, g_LstRs};
    const RowWritten deleted =
        WriteLoadedRow(g_AdrRs, m_loadedRow, "Der Dienstnehmer " + m_pLoaded->Suchname, RowAction::Delete,
                       [id, &payroll, &closed, &whose, notDone] {
                           // One log row for him; his children, account and payroll rows go
                           // with him, each logged "gelöscht" with every field it held, read
                           // here before they go. A log that refuses throws: told once, and
                           // the transaction rolls back with nothing deleted.
                           platform::dao::Database& db = g_Db.GetDatabase();
                           const auto adrId = static_cast<std::int32_t>(id);
                           // Told once the transaction is over, so that no box holds the file.
                           closed = closed_months::DeleteRefusal(db, adrId, whose, notDone);
                           if (!closed.empty()) return false;
                           const std::string whose = record_log::EmployeeName(db, adrId);
                           record_log::RowWrite log(db, CAdrRs::kTableName,
                                                    {record_log::kEmployee, adrId, whose, 0, 0, "Suchname"}, id);
                           employee_rows_log::LogChildrenAndAccountDeleted(db, adrId, whose);
                           employee_rows_log::LogPayrollRowsDeleted(db, adrId, whose);
                           if (!(g_AdrRs.FindById(id, true) && g_AdrRs.DeleteCurrentEmployee(true, payroll) &&
                                 DeleteKinderOf(g_Db, id))) {
                               return false;
                           }
                           log.Finish();
                           return true;
                       });
    switch (deleted) {
    case RowWritten::Written: break;
    case RowWritten::Reload:
        ChooseEmployee(id);
        return;
    case RowWritten::Gone:
        g_AdrRs.DoRequery(false);  // the list without him
        break;
    case RowWritten::Failed:
        // Rolled back: the sets take the rows again as the file holds them.
        for (CRs* set : std::initializer_list<CRs*>{&g_AdrRs, &g_AbrRs, &g_ErgRs, &g_AufRs, &g_AbfRs, &g_LstRs}) {
            set->DoRequery(false);
        }
        g_AdrRs.FindById(id, false);
        if (!closed.empty()) showMessage(closed, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return;
    }
    if (CAdrSheet* sheet = AdrSheet()) sheet->SetChanged(true);
    // The deleted employee's unsaved changes went with him.
    StartNew();
}

QMenu* CAdrPage::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto add = [menu](const char* text, int command) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setData(command);
        return action;
    };
    add("Neu", kCmdNew);
    add("Speichern", kCmdSave)->setEnabled(IsModified());
    add("Löschen...", kCmdDelete)->setEnabled(!m_bNew);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) { RunCommand(action->data().toInt()); });
    return menu;
}

void CAdrPage::RunCommand(int command) {
    switch (command) {
    case kCmdNew: OnNew(); break;
    case kCmdSave:
        if (IsModified()) Save();
        break;
    case kCmdDelete: OnDelete(); break;
    default: break;
    }
}

void CAdrPage::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu* menu = BuildContextMenu(this);
    menu->exec(at);
    delete menu;
}

// F1 on the page opens the page's help, not the main window's.
bool CAdrPage::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return platform::ui::PropertyPage::event(event);
}

void CAdrPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    platform::ui::PropertyPage::keyPressEvent(event);
}
