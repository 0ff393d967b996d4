#include "payroll_app/shell/CKinderPage.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/SvNumber.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/Clock.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/ShowDaoError.h"

using platform::ui::showMessage;

namespace {

const char* const kSaveChildQuestion = "Sollen die Änderungen am Kind gespeichert werden?";
const char* const kDeleteChildQuestion = "Soll das Kind gelöscht werden?";
const char* const kNoEmployee = "Die Kinder können erst erfasst werden, wenn der Dienstnehmer gespeichert ist.";

QString FromStd(const std::string& text) { return QString::fromStdString(text); }
std::string ToStd(const QString& text) { return text.trimmed().toStdString(); }

std::string ChildName(const KindImage& child) { return "Das Kind „" + child.name + "“"; }

KindImage ImageOf(const CKindRs& rs) {
    KindImage child;
    child.id = rs.Id;
    child.name = rs.Name;
    child.geburtsdatum = KindDateText(rs.Geburtsdatum);
    child.svnummer = rs.Svnummer;
    child.prozent = rs.Prozent;
    child.von = KindMonthText(rs.Von);
    child.bis = rs.Bis == 0 ? std::string() : KindMonthText(rs.Bis);
    return child;
}

void FillBuffer(CKindRs& rs, long adrId, const KindImage& child) {
    rs.AdrId = static_cast<std::int32_t>(adrId);
    rs.Name = child.name;
    rs.Geburtsdatum = KindDateFromText(child.geburtsdatum);
    rs.Svnummer = child.svnummer;
    rs.Prozent = static_cast<std::int16_t>(child.prozent);
    rs.Von = KindMonthFromText(child.von);
    rs.Bis = child.bis.empty() ? 0 : KindMonthFromText(child.bis);
}

// The same name whatever its case and surrounding spaces.
std::string SameName(const std::string& name) { return QString::fromStdString(name).trimmed().toCaseFolded().toStdString(); }

// Whether two spans of months (yyyymm; 0 as the end: open) share a month.
bool Overlap(int von1, int bis1, int von2, int bis2) {
    const int end1 = bis1 == 0 ? 999999 : bis1;
    const int end2 = bis2 == 0 ? 999999 : bis2;
    return von1 <= end2 && von2 <= end1;
}

}  // namespace

int KindDateFromText(const std::string& text) {
    const QDate date = QDate::fromString(QString::fromStdString(text), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid() || date.year() < 1900) return 0;
    return date.year() * 10000 + date.month() * 100 + date.day();
}

int KindMonthFromText(const std::string& text) {
    int month = 0;
    int year = 0;
    char end = 0;
    if (text.size() != 7 || std::sscanf(text.c_str(), "%2d.%4d%c", &month, &year, &end) != 2) return 0;
    if (text[2] != '.' || month < 1 || month > 12 || year < 1900) return 0;
    return year * 100 + month;
}

std::string KindDateText(int yyyymmdd) {
    if (yyyymmdd <= 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", yyyymmdd % 100, yyyymmdd / 100 % 100, yyyymmdd / 10000);
    return text;
}

std::string KindMonthText(int yyyymm) {
    if (yyyymm <= 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%04d", yyyymm % 100, yyyymm / 100);
    return text;
}

CKinderPage::CKinderPage(QWidget* parent) : platform::ui::PropertyPage(QStringLiteral("Kinder"), parent) {
    setObjectName(QStringLiteral("CKinderPage"));
    CreateControls();
}

CKinderPage::~CKinderPage() = default;

void CKinderPage::CreateControls() {
    m_pNoEmployee = new QLabel(QString::fromUtf8(kNoEmployee), this);
    m_pNoEmployee->setObjectName(QStringLiteral("noEmployeeLabel"));
    m_pNoEmployee->setWordWrap(true);
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("kinderList"));
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Geburtsdatum"), QStringLiteral("SV-Nummer"),
                              QStringLiteral("Anteil"), QStringLiteral("Von"), QStringLiteral("Bis")});
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    const auto edit = [this](const char* name, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        connect(e, &QLineEdit::textEdited, this, [this] { SetModified(HasChanges()); });
        return e;
    };
    m_pNameEdit = edit("nameEdit", 50);
    m_pGeburtEdit = edit("geburtEdit", 10);
    m_pGeburtEdit->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    m_pSvEdit = edit("svnummerEdit", 10);
    m_pVonEdit = edit("vonEdit", 7);
    m_pBisEdit = edit("bisEdit", 7);
    for (QLineEdit* month : {m_pVonEdit, m_pBisEdit}) month->setPlaceholderText(QStringLiteral("MM.JJJJ"));
    m_pProzentBox = new QComboBox(this);
    m_pProzentBox->setObjectName(QStringLiteral("prozentBox"));
    m_pProzentBox->addItem(QStringLiteral("100 %"), 100);
    m_pProzentBox->addItem(QStringLiteral("50 %"), 50);
    connect(m_pProzentBox, &QComboBox::activated, this, [this] { SetModified(HasChanges()); });

    m_pNewButton = new QPushButton(QStringLiteral("Neues Kind"), this);
    m_pNewButton->setObjectName(QStringLiteral("newChildButton"));
    m_pSaveButton = new QPushButton(QStringLiteral("Kind speichern"), this);
    m_pSaveButton->setObjectName(QStringLiteral("saveChildButton"));
    m_pDeleteButton = new QPushButton(QStringLiteral("Kind löschen"), this);
    m_pDeleteButton->setObjectName(QStringLiteral("deleteChildButton"));
    connect(m_pNewButton, &QPushButton::clicked, this, [this] { NewChild(); });
    connect(m_pSaveButton, &QPushButton::clicked, this, [this] { SaveChild(); });
    connect(m_pDeleteButton, &QPushButton::clicked, this, [this] { DeleteChild(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnListSelection(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), m_pNameEdit);
    form->addRow(QStringLiteral("Geburtsdatum"), m_pGeburtEdit);
    form->addRow(QStringLiteral("SV-Nummer"), m_pSvEdit);
    form->addRow(QStringLiteral("Anteil Familienbonus Plus"), m_pProzentBox);
    form->addRow(QStringLiteral("Von Monat"), m_pVonEdit);
    form->addRow(QStringLiteral("Bis Monat"), m_pBisEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pNewButton);
    buttons->addWidget(m_pSaveButton);
    buttons->addWidget(m_pDeleteButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pNoEmployee);
    layout->addWidget(m_pList, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void CKinderPage::OnInitDialog() { m_pRs = std::make_unique<CKindRs>(g_Db); }

bool CKinderPage::OnSetActive() {
    m_nAdrId = m_pAdrPage != nullptr ? m_pAdrPage->ChosenId() : -1;
    const bool employee = m_nAdrId > 0;
    m_pNoEmployee->setVisible(!employee);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pList, m_pNameEdit, m_pGeburtEdit, m_pSvEdit, m_pProzentBox,
                                                      m_pVonEdit, m_pBisEdit, m_pNewButton, m_pSaveButton,
                                                      m_pDeleteButton}) {
        w->setEnabled(employee);
    }
    Reload(-1);
    return true;
}

bool CKinderPage::OnKillActive() { return SaveOrDropChanges(); }

void CKinderPage::Reload(std::int64_t openId) {
    m_children.clear();
    if (m_pRs && m_nAdrId > 0 && m_pRs->OpenForEmployee(static_cast<std::int32_t>(m_nAdrId), true)) {
        for (bool row = m_pRs->DoMoveFirst(false) && m_pRs->Exchange(CKindRs::kRead); row;
             row = m_pRs->DoMoveNext(false) && m_pRs->Exchange(CKindRs::kRead)) {
            m_children.push_back(ImageOf(*m_pRs));
        }
    }
    m_bShowing = true;
    m_pList->clear();
    QTreeWidgetItem* current = nullptr;
    for (const KindImage& child : m_children) {
        auto* item = new QTreeWidgetItem(m_pList, {FromStd(child.name), FromStd(child.geburtsdatum),
                                                   FromStd(child.svnummer), QString::number(child.prozent) + " %",
                                                   FromStd(child.von), FromStd(child.bis)});
        item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(child.id));
        if (child.id == openId) current = item;
    }
    if (current != nullptr) m_pList->setCurrentItem(current);
    m_bShowing = false;
    KindImage open;
    if (openId != -1) {
        for (const KindImage& child : m_children) {
            if (child.id == openId) open = child;
        }
    }
    Open(open);
}

bool CKinderPage::FindRow(std::int64_t id) {
    return m_pRs->FindById(static_cast<long>(id), true) && m_pRs->Exchange(CKindRs::kRead);
}

void CKinderPage::Open(const KindImage& child) {
    m_open = child;
    m_loaded.Forget();
    if (child.id != -1 && m_pRs->FindById(static_cast<long>(child.id), false)) m_loaded.Take(*m_pRs);
    m_bShowing = true;
    m_pNameEdit->setText(FromStd(child.name));
    m_pGeburtEdit->setText(FromStd(child.geburtsdatum));
    m_pSvEdit->setText(FromStd(child.svnummer));
    m_pProzentBox->setCurrentIndex(child.prozent == 50 ? 1 : 0);
    m_pVonEdit->setText(FromStd(child.von));
    m_pBisEdit->setText(FromStd(child.bis));
    if (child.id == -1) m_pList->clearSelection();
    m_pDeleteButton->setEnabled(m_nAdrId > 0 && child.id != -1);
    m_bShowing = false;
    SetModified(false);
}

KindImage CKinderPage::Typed() const {
    KindImage child;
    child.id = m_open.id;
    child.name = ToStd(m_pNameEdit->text());
    child.geburtsdatum = ToStd(m_pGeburtEdit->text());
    child.svnummer = ToStd(m_pSvEdit->text());
    child.prozent = m_pProzentBox->currentData().toInt();
    child.von = ToStd(m_pVonEdit->text());
    child.bis = ToStd(m_pBisEdit->text());
    return child;
}

bool CKinderPage::HasChanges() const { return m_nAdrId > 0 && !(Typed() == m_open); }

std::string CKinderPage::Refusal(const KindImage& child) const {
    if (child.name.empty()) return "Bitte den Namen des Kindes eingeben.";
    if (KindDateFromText(child.geburtsdatum) == 0) {
        return "Das Geburtsdatum „" + child.geburtsdatum + "“ ist kein gültiges Datum (TT.MM.JJJJ).";
    }
    if (KindDateFromText(child.geburtsdatum) > platform::ui::today().toString(QStringLiteral("yyyyMMdd")).toInt()) {
        return "Das Geburtsdatum „" + child.geburtsdatum + "“ liegt in der Zukunft.";
    }
    if (!child.svnummer.empty() && !IsValidSvNummer(child.svnummer)) {
        return "Die SV-Nummer „" + child.svnummer + "“ ist keine gültige Versicherungsnummer.";
    }
    const int von = KindMonthFromText(child.von);
    if (von == 0) return "Der Monat „" + child.von + "“ ist kein gültiger Monat (MM.JJJJ).";
    if (!child.bis.empty()) {
        const int bis = KindMonthFromText(child.bis);
        if (bis == 0) return "Der Monat „" + child.bis + "“ ist kein gültiger Monat (MM.JJJJ).";
        if (bis < von) return "Der Bis-Monat liegt vor dem Von-Monat.";
    }
    if (von < KindDateFromText(child.geburtsdatum) / 100) return "Der Von-Monat liegt vor der Geburt des Kindes.";
    if (child.id == -1 && static_cast<int>(m_children.size()) >= CKindRs::kMaxKinder) {
        return "Für einen Dienstnehmer können höchstens " + std::to_string(CKindRs::kMaxKinder) +
               " Kinder erfasst werden.";
    }
    return {};
}

std::string CKinderPage::RefusalOnFile(const KindImage& child) const {
    // A child belongs to an employee on file.
    if (!g_AdrRs.HasRowWithId(m_nAdrId)) return EmployeeGoneText();
    // The employee's other children as the file holds them now.
    platform::dao::Statement read = m_pRs->database().prepare(
        "SELECT Id, Name, Geburtsdatum, Svnummer, Von, Bis FROM Kinder WHERE AdrId = ?");
    read.bind(1, platform::dao::Value(std::int64_t{m_nAdrId}));
    int others = 0;
    const std::string name = SameName(child.name);
    const int born = KindDateFromText(child.geburtsdatum);
    const int von = KindMonthFromText(child.von);
    const int bis = child.bis.empty() ? 0 : KindMonthFromText(child.bis);
    while (read.step()) {
        if (read.columnInt64(0) == child.id) continue;
        ++others;
        const bool samePerson = (SameName(read.columnText(1)) == name && read.columnInt64(2) == born) ||
                                (!child.svnummer.empty() && read.columnText(3) == child.svnummer);
        // A child entered twice deducts its bonus twice every month both spans share.
        if (samePerson && Overlap(von, bis, static_cast<int>(read.columnInt64(4)), static_cast<int>(read.columnInt64(5)))) {
            return "Das Kind „" + read.columnText(1) +
                   "“ ist für diesen Dienstnehmer im selben Zeitraum bereits erfasst (gleicher Name und "
                   "gleiches Geburtsdatum oder gleiche SV-Nummer).\nDas Kind wurde nicht gespeichert.";
        }
    }
    if (child.id == -1 && others >= CKindRs::kMaxKinder) {
        return "Für einen Dienstnehmer können höchstens " + std::to_string(CKindRs::kMaxKinder) +
               " Kinder erfasst werden.";
    }
    return {};
}

std::string CKinderPage::EmployeeGoneText() const {
    const std::string name = m_pAdrPage != nullptr ? m_pAdrPage->SearchName().toStdString() : std::string();
    return (name.empty() ? std::string("Der Dienstnehmer") : "Der Dienstnehmer " + name) +
           " wurde inzwischen von einem anderen Benutzer gelöscht.";
}

record_log::Subject CKinderPage::ChildSubject() const {
    return {record_log::kChild, static_cast<std::int32_t>(m_nAdrId),
            record_log::EmployeeName(m_pRs->database(), static_cast<std::int32_t>(m_nAdrId)), 0, 0, "Name"};
}

bool CKinderPage::SaveChild() {
    if (m_nAdrId <= 0) return false;
    const KindImage child = Typed();
    if (const std::string refusal = Refusal(child); !refusal.empty()) {
        showMessage(refusal, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    // What refuses the child on file is read in the write's own transaction and told after it:
    // an employee another user deleted, the same child entered again.
    std::string refused;
    if (child.id == -1) {
        std::int64_t id = -1;
        try {
            const platform::ui::HeldMessages held;  // a box of the write waits for its end
            platform::dao::Transaction transaction(m_pRs->database());
            refused = RefusalOnFile(child);
            if (refused.empty()) {
                m_pRs->ResetFields();
                FillBuffer(*m_pRs, m_nAdrId, child);
                if (!m_pRs->AddRecord(true)) return false;
                id = m_pRs->database().lastInsertId();
                record_log::Log(m_pRs->database(), ChildSubject(), std::nullopt,
                                record_log::ReadRow(m_pRs->database(), CKindRs::kTableName, id));
                transaction.commit();
            }
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            m_pRs->DoRequery(false);  // a row added before the failure went with the rollback
            return false;
        }
        if (!refused.empty()) {
            showMessage(refused, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            ReloadKeepingTyped(child);
            return false;
        }
        Reload(id);
        NotifyStored();
        return true;
    }
    const long adrId = m_nAdrId;
    const RowWritten written = WriteLoadedRow(*m_pRs, m_loaded, ChildName(m_open), RowAction::Store, [&] {
        refused = RefusalOnFile(child);
        if (!refused.empty() || !FindRow(child.id)) return false;
        record_log::RowWrite log(m_pRs->database(), CKindRs::kTableName, ChildSubject(), child.id);
        FillBuffer(*m_pRs, adrId, child);
        if (!m_pRs->UpdateRecord(true)) return false;
        log.Finish();
        return true;
    });
    switch (written) {
    case RowWritten::Written: Reload(child.id); NotifyStored(); return true;
    case RowWritten::Reload: Reload(child.id); return false;
    case RowWritten::Gone: Reload(-1); return false;
    case RowWritten::Failed:
        if (!refused.empty()) {
            showMessage(refused, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            ReloadKeepingTyped(child);
        }
        return false;
    }
    return false;
}

void CKinderPage::ReloadKeepingTyped(const KindImage& typed) {
    const std::int64_t openId = typed.id;
    Reload(openId);
    // The open child was deleted meanwhile: it is a new one now.
    KindImage shown = typed;
    if (m_open.id != openId) shown.id = -1;
    m_bShowing = true;
    m_pNameEdit->setText(FromStd(shown.name));
    m_pGeburtEdit->setText(FromStd(shown.geburtsdatum));
    m_pSvEdit->setText(FromStd(shown.svnummer));
    m_pProzentBox->setCurrentIndex(shown.prozent == 50 ? 1 : 0);
    m_pVonEdit->setText(FromStd(shown.von));
    m_pBisEdit->setText(FromStd(shown.bis));
    m_bShowing = false;
    SetModified(HasChanges());
}

void CKinderPage::NotifyStored() {
    if (auto* sheet = qobject_cast<CAdrSheet*>(Sheet())) sheet->SetChanged(true);
}

void CKinderPage::NewChild() {
    if (!SaveOrDropChanges()) return;
    Open(KindImage{});
}

void CKinderPage::DeleteChild() {
    if (m_open.id == -1) return;
    if (showMessage(kDeleteChildQuestion, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) !=
        platform::ui::IDYES) {
        return;
    }
    const std::int64_t id = m_open.id;
    const RowWritten deleted = WriteLoadedRow(*m_pRs, m_loaded, ChildName(m_open), RowAction::Delete,
                                              [&] {
                                                  record_log::RowWrite log(m_pRs->database(), CKindRs::kTableName,
                                                                           ChildSubject(), id);
                                                  if (!(FindRow(id) && m_pRs->DoDelete(true))) return false;
                                                  log.Finish();
                                                  return true;
                                              });
    switch (deleted) {
    case RowWritten::Written: Reload(-1); NotifyStored(); break;
    case RowWritten::Gone: Reload(-1); break;
    case RowWritten::Reload: Reload(id); break;
    case RowWritten::Failed: break;
    }
}

bool CKinderPage::SaveOrDropChanges() {
    if (!HasChanges()) return true;
    const int answer = showMessage(kSaveChildQuestion, platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION);
    if (answer == platform::ui::IDNO) {
        Open(m_open);
        return true;
    }
    if (answer != platform::ui::IDYES) return false;
    return SaveChild();
}

void CKinderPage::OnListSelection() {
    if (m_bShowing) return;
    QTreeWidgetItem* item = m_pList->currentItem();
    const std::int64_t chosen = item != nullptr ? item->data(0, Qt::UserRole).toLongLong() : -1;
    if (chosen == m_open.id) return;
    if (!SaveOrDropChanges()) {
        // The open child stays: so does its entry.
        m_bShowing = true;
        for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* entry = m_pList->topLevelItem(i);
            if (entry->data(0, Qt::UserRole).toLongLong() == m_open.id) m_pList->setCurrentItem(entry);
        }
        if (m_open.id == -1) m_pList->clearSelection();
        m_bShowing = false;
        return;
    }
    // A save reloaded the list: the chosen child is opened from the file as it is now.
    for (const KindImage& child : m_children) {
        if (child.id == chosen) {
            Open(child);
            return;
        }
    }
}
