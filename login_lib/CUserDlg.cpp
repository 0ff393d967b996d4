#include "login_lib/CUserDlg.h"

#include "login_lib/AdminChangeLog.h"
#include "login_lib/CRsPassword.h"
#include "login_lib/PasswordHash.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/RecordSetFill.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/text/Transliteration.h"
#include "shared/db/ShowDaoError.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace platform::ui;

namespace {

constexpr int kHelpTopic = 560;
constexpr int kTextLimit = 10;

}  // namespace

CUserDlg::CUserDlg(QWidget* parent)
    : QDialog(parent),
      m_pList(new QListWidget(this)),
      m_pNameEdit(new QLineEdit(this)),
      m_pOldPasswordEdit(new QLineEdit(this)),
      m_pNewPasswordEdit(new QLineEdit(this)),
      m_pNeuButton(new QPushButton(QStringLiteral("Neu"), this)),
      m_pSpeichernButton(new QPushButton(QStringLiteral("Speichern"), this)) {
    setWindowTitle(QStringLiteral("Kennwortverwaltung"));
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_pList->setObjectName("userList");
    m_pNameEdit->setObjectName("nameEdit");
    m_pOldPasswordEdit->setObjectName("oldPasswordEdit");
    m_pNewPasswordEdit->setObjectName("newPasswordEdit");
    m_pNeuButton->setObjectName("neuButton");
    m_pSpeichernButton->setObjectName("speichernButton");
    cancel->setObjectName("abbrechenButton");
    for (QLineEdit* edit : {m_pNameEdit, m_pOldPasswordEdit, m_pNewPasswordEdit}) edit->setMaxLength(kTextLimit);
    m_pOldPasswordEdit->setEchoMode(QLineEdit::Password);
    m_pNewPasswordEdit->setEchoMode(QLineEdit::Password);
    m_pSpeichernButton->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Anmeldename"), this), 0, 0);
    fields->addWidget(m_pNameEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Altes Password"), this), 1, 0);
    fields->addWidget(m_pOldPasswordEdit, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Neues Password"), this), 2, 0);
    fields->addWidget(m_pNewPasswordEdit, 2, 1);
    fields->setRowStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pNeuButton);
    buttons->addStretch();
    buttons->addWidget(m_pSpeichernButton);
    buttons->addWidget(cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pList, 0, 0);
    layout->addLayout(fields, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);

    m_pNameEdit->installEventFilter(this);
    m_pOldPasswordEdit->installEventFilter(this);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, [this] { OnSelectUser(); });
    connect(m_pNameEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(m_pOldPasswordEdit, &QLineEdit::textChanged, this, [this] { m_nOldPasswordCheck = -1; });
    connect(m_pNeuButton, &QPushButton::clicked, this, [this] { OnNeu(); });
    connect(m_pSpeichernButton, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CUserDlg::~CUserDlg() = default;

int CUserDlg::DoModal() {
    if (!OnInitDialog()) return QDialog::Rejected;
    return exec();
}

bool CUserDlg::OnInitDialog() {
    // A database that cannot be opened makes the table check fail, which ends the dialog.
    PelmoraSettings::instance().OpenDatabase(m_Db, m_strDbFile);
    m_pRs = std::make_unique<CRsPassword>(m_Db);
    if (!m_pRs->CheckTable() || !m_pRs->OpenTable()) {
        done(QDialog::Rejected);
        return false;
    }
    setWindowTitle(QString::fromStdString(m_strTitle + " - Userverwaltung"));
    m_pSpeichernButton->setEnabled(false);
    m_pOldPasswordEdit->setEnabled(false);
    FillListBox(*m_pList, *m_pRs);
    m_nNewUser = 1;
    return true;
}

void CUserDlg::done(int code) {
    if (!m_bEnded) {
        m_bEnded = true;
        if (m_pRs) m_pRs->DoClose(true);
        m_Db.Close(false);
        m_pRs.reset();
    }
    QDialog::done(code);
}

bool CUserDlg::TakeUser(bool found) {
    m_nNewUser = found ? 0 : 1;
    if (found) {
        m_nLoadedId = m_pRs->m_Id;
        m_strLoadedPassword = m_pRs->m_Password;
        m_strLoadedName = m_pRs->m_User;
        m_loaded.Take(*m_pRs);
        m_nOldPasswordCheck = -1;
    }
    return found;
}

bool CUserDlg::OldPasswordMatches() {
    if (m_nOldPasswordCheck < 0) {
        m_nOldPasswordCheck =
            pelmora::verifyPassword(m_strLoadedPassword, m_pOldPasswordEdit->text().toStdString()) ? 1 : 0;
    }
    return m_nOldPasswordCheck == 1;
}

void CUserDlg::UpdateButtons() {
    const bool existing = m_nNewUser == 0;
    m_pOldPasswordEdit->setEnabled(existing);
    // A name that shows nothing could not be told apart at the login.
    m_pSpeichernButton->setEnabled(!platform::showsNothing(m_pNameEdit->text().toStdString()) &&
                                   (!existing || OldPasswordMatches()));
}

void CUserDlg::OnSelectUser() {
    if (m_bEnded) return;
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty()) return;
    // By the entry's Id: an older database may hold two names that differ only in case.
    TakeUser(m_pRs->FindById(selected.front()->data(Qt::UserRole).toInt(), false));
    m_pNameEdit->setText(selected.front()->text());
    UpdateButtons();
}

void CUserDlg::OnNameKillFocus() {
    const QString name = m_pNameEdit->text();
    if (!name.isEmpty() && m_pList->selectedItems().isEmpty()) {
        for (int i = 0; i < m_pList->count(); ++i) {
            if (m_pList->item(i)->text().startsWith(name, Qt::CaseInsensitive)) {
                TakeUser(m_pRs->FindById(m_pList->item(i)->data(Qt::UserRole).toInt(), false));
                break;
            }
        }
    }
    UpdateButtons();
}

void CUserDlg::OnOldPasswordKillFocus() {
    if (m_nNewUser == 0 && !OldPasswordMatches()) {
        showMessage("Password nicht korrekt!", MB_OK | MB_ICONINFORMATION, m_strTitle + " - Meldung");
    }
    UpdateButtons();
}

void CUserDlg::OnOK() {
    if (m_bEnded) return;
    const std::string name = m_pNameEdit->text().toStdString();
    if (platform::showsNothing(name)) return;
    // A name that already belongs to another user means that user, whose old password is then
    // asked for: a save never makes a second user of one name (names match without regard to
    // case, as at the login).
    if (m_pRs->FindByText("User", name, false) && (m_nNewUser == 1 || m_pRs->m_Id != m_nLoadedId)) {
        TakeUser(true);
        OnOldPasswordKillFocus();
        return;
    }
    // The old password may have changed since it was checked.
    if (m_nNewUser == 0 && !OldPasswordMatches()) {
        OnOldPasswordKillFocus();
        return;
    }
    // A password that could not be hashed, or a row that could not be stored, has been told; the
    // form keeps what was typed, for another try.
    const std::string password = m_pNewPasswordEdit->text().toStdString();
    if (m_nNewUser == 1) {
        // The name is looked for again in the transaction that adds the user: another
        // administrator may have added it meanwhile.
        bool taken = false;
        try {
            platform::dao::Transaction transaction(m_pRs->database());
            taken = m_pRs->FindByText("User", name, false);
            if (!taken) {
                m_pRs->m_User = name;
                if (!m_pRs->SetPassword(password) || !m_pRs->AddRecord(true)) return;
                namespace log = pelmora::admin_log;
                log::Append(m_pRs->database(), {log::kUser, "angelegt", name,
                                                {{log::kUser, "", name}, {log::kPasswordField, "", log::kPasswordChanged}}});
                transaction.commit();
            }
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            m_pRs->DoRequery(false);
            return;
        }
        if (taken) {
            NameTakenMeanwhile();
            return;
        }
        OnNeu();
        return;
    }
    // Over the user as loaded only. A password another user set meanwhile is not replaced on the
    // strength of the old one: after "Ja" the old password typed must be his new one.
    const long id = m_nLoadedId;
    const std::string oldPassword = m_pOldPasswordEdit->text().toStdString();
    bool wrongPassword = false;
    bool nameTaken = false;
    const RowWritten written =
        WriteLoadedRow(*m_pRs, m_loaded, "Der Benutzer " + m_strLoadedName, RowAction::Store, [&] {
            // A name another administrator gave another user meanwhile stays his.
            if (m_pRs->FindByText("User", name, false) && m_pRs->m_Id != id) {
                nameTaken = true;
                return false;
            }
            if (!m_pRs->FindById(id, true)) return false;
            if (m_pRs->m_Password != m_strLoadedPassword && !pelmora::verifyPassword(m_pRs->m_Password, oldPassword)) {
                wrongPassword = true;
                return false;
            }
            const std::string oldName = m_pRs->m_User;
            const std::string oldPassword = m_pRs->m_Password;
            m_pRs->m_User = name;
            if (!m_pRs->SetPassword(password) || !m_pRs->UpdateRecord(true)) return false;
            // The log says that the password changed, never what it is; the same password typed
            // again (a new hash of it) is no change.
            namespace log = pelmora::admin_log;
            log::Entry entry{log::kUser, "geändert", name, {}};
            if (oldName != name) entry.fields.push_back({log::kUser, oldName, name});
            if (!pelmora::verifyPassword(oldPassword, password)) {
                entry.fields.push_back({log::kPasswordField, "", log::kPasswordChanged});
            }
            if (!entry.fields.empty()) log::Append(m_pRs->database(), entry);
            return true;
        });
    switch (written) {
    case RowWritten::Written: OnNeu(); return;
    case RowWritten::Reload:
        // His row, whose password the old-password field is checked against from now on, and
        // the list with his name.
        TakeUser(m_pRs->FindById(id, true));
        m_pNameEdit->setText(QString::fromStdString(m_pRs->m_User));
        FillListBox(*m_pList, *m_pRs);
        UpdateButtons();
        return;
    case RowWritten::Gone:
        m_pRs->DoRequery(false);  // the list without the user
        OnNeu();
        return;
    case RowWritten::Failed:
        if (nameTaken && m_pRs->FindByText("User", name, false)) {
            NameTakenMeanwhile();
            return;
        }
        if (wrongPassword) {
            // His password is the one in force now: it must be typed to change it.
            TakeUser(m_pRs->FindById(id, false));
            OnOldPasswordKillFocus();
        }
        return;
    }
}

// Another administrator gave the typed name to a user while the clerk typed it: the clerk is told
// whose name it is now, and that user (found in the set's buffer) is on the form, listed, with
// what was typed kept; his old password is asked for as for any user of the list.
void CUserDlg::NameTakenMeanwhile() {
    const std::string name = m_pRs->m_User;
    TakeUser(true);
    showMessage(NameTakenMeanwhileText(name), MB_OK | MB_ICONINFORMATION, m_strTitle + " - Meldung");
    FillListBox(*m_pList, *m_pRs);
    m_pNameEdit->setText(QString::fromStdString(name));
    UpdateButtons();
}

std::string CUserDlg::NameTakenMeanwhileText(const std::string& name) {
    return "Der Benutzername " + name + " ist inzwischen von einem anderen Benutzer vergeben worden.";
}

void CUserDlg::OnNeu() {
    if (m_bEnded) return;
    // The new-user state first, so that the old-password edit losing the focus asks nothing.
    m_nNewUser = 1;
    m_nLoadedId = -1;
    m_strLoadedPassword.clear();
    m_nOldPasswordCheck = -1;
    m_pNameEdit->clear();
    m_pOldPasswordEdit->clear();
    m_pNewPasswordEdit->clear();
    m_pSpeichernButton->setEnabled(false);
    m_pOldPasswordEdit->setEnabled(false);
    FillListBox(*m_pList, *m_pRs);
    m_pNameEdit->setFocus();
}

bool CUserDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_bEnded) {
        // Only the focus moving inside the dialog counts, not another window taking it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_pNameEdit) OnNameKillFocus();
            if (watched == m_pOldPasswordEdit) OnOldPasswordKillFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CUserDlg::OnHelpInfo() { openHelp(PelmoraSettings::instance().GetHelpFile(), kHelpTopic); }

void CUserDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelpInfo();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
