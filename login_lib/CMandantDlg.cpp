#include "login_lib/CMandantDlg.h"

#include "login_lib/AdminChangeLog.h"
#include "login_lib/CAuswahl.h"
#include "login_lib/CFinanzamtDlg.h"
#include "login_lib/CRsMandant.h"
#include "login_lib/MandantRecord.h"
#include "login_lib/PelmoraSettings.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Transaction.h"
#include "platform/text/CodePage.h"
#include "platform/text/Transliteration.h"
#include "platform/ui/CompanionLock.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/RowDiff.h"
#include "shared/db/ShowDaoError.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;
using namespace platform::ui;

namespace {

constexpr int kHelpTopic = 400;

// One edit of the form and the column it shows: a text, or a number checked as the dialog data
// exchange does (a whole number, and within its range where it has one).
struct FieldSpec {
    const char* objectName;
    const char* caption;  // the field's name in a message
    int limit;  // characters the user may type; 0: no limit
    bool digitsOnly;
    bool rightAligned;
    std::string CRsMandant::*text;
    std::int32_t CRsMandant::*number;
    bool ranged;
    std::int32_t minimum;
    std::int32_t maximum;
};

constexpr FieldSpec kFields[CMandantDlg::FieldCount] = {
    {"name1Edit", "Mandantenname", 30, false, false, &CRsMandant::m_Name1, nullptr, false, 0, 0},
    {"strasseEdit", "Strasse", 30, false, false, &CRsMandant::m_Strasse, nullptr, false, 0, 0},
    {"plzEdit", "Plz", 8, true, false, &CRsMandant::m_Plz, nullptr, false, 0, 0},
    {"ortEdit", "Ort", 30, false, false, &CRsMandant::m_Ort, nullptr, false, 0, 0},
    {"telefonEdit", "Telefonnummer", 30, false, false, &CRsMandant::m_Telefonnummer, nullptr, false, 0, 0},
    {"dvrEdit", "DVR NR", 7, true, false, &CRsMandant::m_DVRNR, nullptr, false, 0, 0},
    {"gemeindeEdit", "Gemeindekennzahl", 5, true, false, nullptr, &CRsMandant::m_Letztebetriebspruefung, false, 0, 0},
    {"auszahlungEdit", "Lohnauszahlungshinweis", 48, false, false, &CRsMandant::m_Auszahlungstext, nullptr, false, 0, 0},
    {"finanzamtEdit", "Finanzamt", 30, false, false, &CRsMandant::m_Finanzamt, nullptr, false, 0, 0},
    {"finanzamtNrEdit", "Fi.Nr", 2, true, false, nullptr, &CRsMandant::m_Finanzamtnummer, true, 0, 99},
    {"steuernummerEdit", "Steuernummer", 8, true, false, nullptr, &CRsMandant::m_Steuernummer, true, 0, 99999999},
    {"krankenkasseEdit", "Krankenkasse", 30, false, false, &CRsMandant::m_Name2, nullptr, false, 0, 0},
    {"svLeitzahlEdit", "SV Leitzahl", 0, true, true, &CRsMandant::m_KKLeitzahl, nullptr, false, 0, 0},
    {"kontoEdit", "Kontonummer", 30, false, true, &CRsMandant::m_Name3, nullptr, false, 0, 0},
    {"bvkLeitzahlEdit", "BVK Leitzahl", 0, true, true, &CRsMandant::m_MVLeitzahl, nullptr, false, 0, 0},
};

constexpr int kNoLimit = 32767;

constexpr char kDeleteQuestion[] =
    "Löschen eines Mandanten:\n\n"
    "Beim löschen eines Mandanten wird der Mandant und alle zugehörenden Daten gelöscht.\n"
    "Ein Wiederherstellen ist nur über die letzte von Ihnen durchgeführte Datensicherung möglich.\n\n"
    "Soll das Löschen durchgeführt werden?";

QPushButton* makeButton(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

CMandantDlg::CMandantDlg(QWidget* parent)
    : QDialog(parent),
      m_pFinanzamtButton(makeButton("Finanzamt", "finanzamtButton", this)),
      m_pLoeschenButton(makeButton("Löschen", "loeschenButton", this)),
      m_pAuswahlButton(makeButton("Auswahl", "auswahlButton", this)),
      m_pSpeichernButton(makeButton("Speichern", "speichernButton", this)),
      m_pAbbrechenButton(makeButton("Abbrechen", "abbrechenButton", this)) {
    setWindowTitle(QStringLiteral("Mandantenverwaltung"));
    for (int i = 0; i < FieldCount; ++i) {
        const FieldSpec& spec = kFields[i];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(spec.objectName);
        edit->setMaxLength(spec.limit > 0 ? spec.limit : kNoLimit);
        if (spec.digitsOnly) edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        if (spec.rightAligned) edit->setAlignment(Qt::AlignRight);
        if (spec.number) edit->setText(QStringLiteral("0"));
        m_Edits[i] = edit;
        connect(edit, &QLineEdit::textEdited, this, [this, edit, limit = spec.limit](const QString& text) {
            // A longer value shown by the program may be shortened but not lengthened.
            if (limit > 0 && edit->maxLength() > limit) edit->setMaxLength(std::max<int>(limit, text.size()));
            OnFieldChanged();
        });
    }
    m_pSpeichernButton->setDefault(true);

    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    auto* form = new QGridLayout;
    form->addWidget(label("Mandantenname"), 0, 0);
    form->addWidget(m_Edits[Name1], 0, 1, 1, 5);
    form->addWidget(label("Strasse"), 1, 0);
    form->addWidget(m_Edits[Strasse], 1, 1, 1, 5);
    form->addWidget(label("Plz/Ort"), 2, 0);
    form->addWidget(m_Edits[Plz], 2, 1);
    form->addWidget(m_Edits[Ort], 2, 2, 1, 4);
    form->addWidget(label("Telefonnummer"), 3, 0);
    form->addWidget(m_Edits[Telefonnummer], 3, 1, 1, 5);
    form->addWidget(label("DVR NR"), 4, 0);
    form->addWidget(m_Edits[DVRNR], 4, 1);
    form->addWidget(label("Gemeindekennzahl"), 4, 2);
    form->addWidget(m_Edits[Gemeindekennzahl], 4, 3);
    form->addWidget(m_pFinanzamtButton, 5, 0);
    form->addWidget(m_Edits[Finanzamt], 5, 1, 1, 5);
    form->addWidget(label("Fi.Nr"), 6, 0);
    form->addWidget(m_Edits[Finanzamtnummer], 6, 1);
    form->addWidget(label("Steuernummer"), 6, 2);
    form->addWidget(m_Edits[Steuernummer], 6, 3);

    auto* kasse = new QGroupBox(QStringLiteral("Krankenkasse"), this);
    auto* kasseLayout = new QGridLayout(kasse);
    kasseLayout->addWidget(m_Edits[Krankenkasse], 0, 0, 1, 2);
    kasseLayout->addWidget(label("SV Leitzahl"), 1, 0);
    kasseLayout->addWidget(m_Edits[SVLeitzahl], 1, 1);
    kasseLayout->addWidget(label("Kontonummer"), 2, 0);
    kasseLayout->addWidget(m_Edits[Kontonummer], 2, 1);
    kasseLayout->addWidget(label("BVK Leitzahl"), 3, 0);
    kasseLayout->addWidget(m_Edits[BVKLeitzahl], 3, 1);

    auto* hinweis = new QGroupBox(QStringLiteral("Lohnauszahlungshinweis auf dem Lohnkonto  "), this);
    auto* hinweisLayout = new QVBoxLayout(hinweis);
    hinweisLayout->addWidget(m_Edits[Auszahlungstext]);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pLoeschenButton);
    buttons->addWidget(m_pAuswahlButton);
    buttons->addStretch();
    buttons->addWidget(m_pSpeichernButton);
    buttons->addWidget(m_pAbbrechenButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(kasse);
    layout->addWidget(hinweis);
    layout->addLayout(buttons);

    connect(m_pSpeichernButton, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pAbbrechenButton, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pAuswahlButton, &QPushButton::clicked, this, [this] { OnAuswahl(); });
    connect(m_pLoeschenButton, &QPushButton::clicked, this, [this] { OnLoeschen(); });
    connect(m_pFinanzamtButton, &QPushButton::clicked, this, [this] { OnFinanzamt(); });
}

CMandantDlg::~CMandantDlg() = default;

int CMandantDlg::DoModal() {
    if (!OnInitDialog()) return QDialog::Rejected;
    return exec();
}

bool CMandantDlg::OnInitDialog() {
    // A database that cannot be opened makes the table check fail, which ends the dialog.
    PelmoraSettings::instance().OpenDatabase(m_Db, m_strDbFile);
    m_pRs = std::make_unique<CRsMandant>(m_Db);
    if (!m_pRs->CheckTable() || !m_pRs->OpenTable()) {
        OnCancel();
        return false;
    }

    m_nNewClient = 1;
    setWindowTitle(QString::fromStdString(m_strTitle + " - Mandantenverwaltung"));
    m_pSpeichernButton->setEnabled(false);
    m_pLoeschenButton->setEnabled(false);
    if (m_nCurrent < 0) m_pAuswahlButton->setEnabled(false);
    if (m_bEditOnly) {
        m_pAuswahlButton->hide();
        m_pLoeschenButton->hide();
        if (m_pRs->FindById(m_nCurrent, false)) {
            Transfer(0);
            m_nNewClient = 0;
            m_nEditId = m_nCurrent;
            TakeLoaded();
        }
    }
    return true;
}

std::optional<CMandantDlg::Numbers> CMandantDlg::TakeNumbers() {
    Numbers numbers{};
    for (int i = 0; i < FieldCount; ++i) {
        const FieldSpec& spec = kFields[i];
        if (!spec.number) continue;
        bool ok = false;
        const int value = m_Edits[i]->text().trimmed().toInt(&ok);
        std::string problem;
        if (!ok) {
            problem = "Geben Sie eine ganze Zahl ein.";
        } else if (spec.ranged && (value < spec.minimum || value > spec.maximum)) {
            problem = "Geben Sie eine ganze Zahl zwischen " + std::to_string(spec.minimum) + " und " +
                      std::to_string(spec.maximum) + " ein.";
        }
        if (!problem.empty()) {
            showMessage(problem, MB_OK | MB_ICONEXCLAMATION, m_strTitle + " - Meldung");
            m_Edits[i]->setFocus();
            m_Edits[i]->selectAll();
            return std::nullopt;
        }
        numbers[i] = value;
    }
    return numbers;
}

// The client's texts reach the program and its files in the files' code page, as the employees'
// texts do: a letter the page lacks is written as its Latin base letter, in the form too, and
// the clerk is told in which fields; a character without one is refused, naming its field.
bool CMandantDlg::TakeTexts() {
    std::array<platform::CodePageText, FieldCount> texts;
    for (int i = 0; i < FieldCount; ++i) {
        const FieldSpec& spec = kFields[i];
        if (!spec.text) continue;
        texts[i] = platform::fromUtf8Transliterated(m_Edits[i]->text().toStdString(), platform::CodePage::Windows1252);
        if (!texts[i].unwritable.empty()) {
            showMessage("Das Zeichen " + platform::namedCharacter(texts[i].unwritable) + " im Feld \"" + spec.caption +
                            "\" kann nicht gespeichert werden.\nDer Mandant wurde nicht gespeichert.",
                        MB_OK | MB_ICONEXCLAMATION, m_strTitle + " - Meldung");
            m_Edits[i]->setFocus();
            m_Edits[i]->selectAll();
            return false;
        }
    }
    std::string changed;
    for (int i = 0; i < FieldCount; ++i) {
        if (!kFields[i].text) continue;
        // Stored as the page writes it; a letter typed as base letter and mark is stored as one.
        const QString stored = QString::fromStdString(platform::toUtf8(texts[i].bytes, platform::CodePage::Windows1252));
        if (stored != m_Edits[i]->text()) ShowValue(static_cast<Field>(i), stored);
        if (texts[i].transliterated) changed += std::string("\n") + kFields[i].caption;
    }
    if (!changed.empty()) {
        showMessage("Buchstaben, die der Zeichensatz nicht kennt, wurden durch ihren Grundbuchstaben ersetzt "
                    "(z. B. \"č\" durch \"c\"):" + changed,
                    MB_OK | MB_ICONINFORMATION, m_strTitle + " - Meldung");
    }
    return true;
}

void CMandantDlg::CopyToBuffer(const Numbers& numbers) {
    for (int i = 0; i < FieldCount; ++i) {
        if (kFields[i].text) (*m_pRs).*kFields[i].text = m_Edits[i]->text().toStdString();
        if (kFields[i].number) (*m_pRs).*kFields[i].number = numbers[i];
    }
}

bool CMandantDlg::Transfer(int direction) {
    if (direction == 1) {
        const std::optional<Numbers> numbers = TakeNumbers();
        if (!numbers) return false;
        CopyToBuffer(*numbers);
        return true;
    }
    for (int i = 0; i < FieldCount; ++i) {
        const FieldSpec& spec = kFields[i];
        ShowValue(static_cast<Field>(i), spec.text ? QString::fromStdString((*m_pRs).*spec.text)
                                                   : QString::number((*m_pRs).*spec.number));
    }
    UpdateSaveButton();
    return true;
}

// A value the program shows is never cut by the typing limit: a tax office from the list may
// be longer than a user may type.
void CMandantDlg::ShowValue(Field field, const QString& text) {
    const int limit = kFields[field].limit;
    m_Edits[field]->setMaxLength(limit > 0 ? std::max<int>(limit, text.size()) : kNoLimit);
    m_Edits[field]->setText(text);
}

void CMandantDlg::UpdateSaveButton() {
    // A name of nothing but zero-width or direction characters or blanks names no client.
    m_pSpeichernButton->setEnabled(!m_Edits[Finanzamt]->text().isEmpty() &&
                                   !platform::showsNothing(m_Edits[Name1]->text().toStdString()));
}

void CMandantDlg::OnFieldChanged() {
    if (m_bEnded) return;
    Transfer(1);
    UpdateSaveButton();
}

void CMandantDlg::OnOK() {
    if (m_bEnded || !m_pSpeichernButton->isEnabled()) return;
    // A number that is not valid keeps the dialog open: nothing half-checked is saved.
    const std::optional<Numbers> numbers = TakeNumbers();
    if (!numbers || !TakeTexts()) return;
    bool saved = false;
    if (m_nNewClient == 1) {
        // The new client and its log rows go together or not at all.
        try {
            platform::dao::Transaction transaction(m_pRs->database());
            m_pRs->ResetFields();
            CopyToBuffer(*numbers);
            saved = m_pRs->AddRecord(true);
            if (saved) {
                LogClient(std::nullopt, m_pRs->database().lastInsertId());
                transaction.commit();
            }
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            m_pRs->DoRequery(false);  // a row added before the failure went with the rollback
            saved = false;
        }
    } else {
        // Over the client as loaded only: another user's change of him is the clerk's to see.
        const long id = m_nEditId;
        switch (WriteLoadedRow(*m_pRs, m_loaded, LoadedName(), RowAction::Store, [this, id, &numbers] {
            if (!m_pRs->FindById(id, true)) return false;
            const std::optional<row_diff::Row> before = row_diff::ReadRow(m_pRs->database(), m_pRs->GetTableName(), id);
            CopyToBuffer(*numbers);
            if (!m_pRs->UpdateRecord(true)) return false;
            LogClient(before, id);
            return true;
        })) {
        case RowWritten::Written: saved = true; break;
        case RowWritten::Reload:
            if (m_pRs->FindById(id, true)) {
                Transfer(0);
                TakeLoaded();
            }
            return;
        case RowWritten::Gone:
            m_pRs->DoRequery(false);
            ClearForm();
            return;
        case RowWritten::Failed: return;
        }
    }
    if (!saved) return;  // the error box has told; the input stays for another try

    if (m_pMandantRecord && m_pMandantRecord->Id == m_nCurrent && m_pRs->FindById(m_nCurrent, false)) {
        m_pRs->CopyToRecord(*m_pMandantRecord);
    }
    EndDialog(QDialog::Accepted);
}

void CMandantDlg::LogClient(const std::optional<row_diff::Row>& before, long id) {
    namespace log = pelmora::admin_log;
    platform::dao::Database& db = m_pRs->database();
    const std::optional<row_diff::Row> after = row_diff::ReadRow(db, m_pRs->GetTableName(), id);
    const std::set<std::string> key{"Id"};
    const auto name = [](const std::optional<row_diff::Row>& row) {
        const platform::dao::Value* value = row ? row_diff::Find(*row, "Name1") : nullptr;
        return value != nullptr ? row_diff::ValueText(*value) : std::string();
    };
    log::Entry entry{log::kClient, "", after ? name(after) : name(before), {}};
    std::vector<row_diff::Change> changes;
    if (!before && !after) return;
    if (!before) {
        entry.action = "angelegt";
        changes = row_diff::ColumnsSet(*after, key);
    } else if (!after) {
        entry.action = "gelöscht";
        changes.push_back({"Name1", name(before), ""});
    } else {
        entry.action = "geändert";
        changes = row_diff::ColumnsChanged(*before, *after, key);
        if (changes.empty()) return;
    }
    for (const row_diff::Change& c : changes) entry.fields.push_back({c.column, c.oldValue, c.newValue});
    log::Append(db, entry);
}

void CMandantDlg::OnCancel() {
    if (m_bEnded) return;
    EndDialog(QDialog::Rejected);
}

void CMandantDlg::reject() { OnCancel(); }

void CMandantDlg::EndDialog(int code) {
    if (m_pRs) m_pRs->DoClose(true);
    m_Db.Close(false);
    m_pRs.reset();
    m_bEnded = true;
    QDialog::done(code);
}

void CMandantDlg::OnAuswahl() {
    if (m_bEnded) return;
    CAuswahl picker(*m_pRs, this);
    if (picker.DoModal() != QDialog::Accepted) return;
    Transfer(0);
    m_nEditId = m_pRs->m_Id;
    TakeLoaded();
    m_pLoeschenButton->setEnabled(m_nEditId != m_nCurrent);
    m_nNewClient = 0;
}

void CMandantDlg::TakeLoaded() {
    m_loaded.Take(*m_pRs);
    m_strLoadedName = m_pRs->m_Name1;
}

void CMandantDlg::OnFinanzamt() {
    if (m_bEnded) return;
    CFinanzamtDlg picker(this);
    if (picker.DoModal() != QDialog::Accepted) return;
    ShowValue(Finanzamt, QString::fromStdString(picker.m_strName));
    ShowValue(Finanzamtnummer, QString::number(picker.m_nNumber));
    OnFieldChanged();
}

void CMandantDlg::OnLoeschen() {
    if (m_bEnded || m_nNewClient == 1 || m_nEditId == m_nCurrent) return;
    if (showMessage(kDeleteQuestion, MB_YESNO | MB_ICONINFORMATION, m_strTitle + " - Meldung") != IDYES) return;
    const long id = m_nEditId;
    // A program that has the client open shares its file's lock: then the file is in use, and
    // client and file stay. Held until the file is gone, so that no program opens it meanwhile.
    // Where the lock cannot be made and no file lies (no data folder), there is nothing to guard.
    const fs::path file = PelmoraSettings::instance().GetClientDatabase(id);
    platform::ui::CompanionLock fileLock;
    const platform::ui::CompanionLock::Taken taken = fileLock.takeExclusive(file);
    std::error_code ec;
    const bool noFile = !fs::exists(fs::symlink_status(file, ec));
    if (taken == platform::ui::CompanionLock::Taken::InUse ||
        (taken == platform::ui::CompanionLock::Taken::Failed && !noFile)) {
        ReportFileNotDeleted(file);
        return;
    }
    // The payroll database goes only once its client's row is gone, and only the row as loaded.
    switch (WriteLoadedRow(*m_pRs, m_loaded, LoadedName(), RowAction::Delete,
                           [this, id] {
                               const std::optional<row_diff::Row> before =
                                   row_diff::ReadRow(m_pRs->database(), m_pRs->GetTableName(), id);
                               if (!(m_pRs->FindById(id, true) && m_pRs->DoDelete(true))) return false;
                               LogClient(before, id);
                               return true;
                           })) {
    case RowWritten::Written: RemoveClientDatabase(id); break;
    case RowWritten::Reload:
        if (m_pRs->FindById(id, true)) {
            Transfer(0);
            TakeLoaded();
        }
        return;
    case RowWritten::Gone: m_pRs->DoRequery(false); break;  // his file is the other user's to remove
    case RowWritten::Failed:
        m_pRs->DoRequery(false);
        return;
    }
    ClearForm();
}

// Only the file "Tarv%03ld.mdb" in the data folder, or a link in its place (not what it points
// to), is removed; a folder of that name is left.
void CMandantDlg::RemoveClientDatabase(long id) {
    if (id <= 0) return;
    const fs::path file = PelmoraSettings::instance().GetClientDatabase(id);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (!fs::exists(status)) return;  // nothing to delete is nothing to report
    bool removed = false;
    if (fs::is_regular_file(status) || fs::is_symlink(status)) removed = fs::remove(file, ec) && !ec;
    if (!removed) ReportFileNotDeleted(file);
}

void CMandantDlg::ReportFileNotDeleted(const fs::path& file) {
    showMessage("Die Datei: " + file.string() + "  konnte nicht gelöscht werden\n\n" +
                    "Sie Haben keine Rechte zum löschen von Dateien oder \n " +
                    "die Datei wird von einen anderen Benutzer verwendet\n",
                MB_OK | MB_ICONINFORMATION, m_strTitle + " - Meldung");
}

void CMandantDlg::ClearForm() {
    for (int i = 0; i < FieldCount; ++i) {
        ShowValue(static_cast<Field>(i), kFields[i].number ? QStringLiteral("0") : QString());
    }
    if (m_nCurrent < 0) m_pAuswahlButton->setEnabled(false);
    m_pSpeichernButton->setEnabled(false);
    m_pLoeschenButton->setEnabled(false);
    m_nNewClient = 1;
    m_nEditId = -1;
}

void CMandantDlg::OnHelpInfo() { openHelp(PelmoraSettings::instance().GetHelpFile(), kHelpTopic); }

void CMandantDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelpInfo();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
