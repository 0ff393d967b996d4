#include "login_lib/CLoginDlg.h"

#include "login_lib/AdminChangeLog.h"
#include "login_lib/CMandantDlg.h"
#include "login_lib/CRsMandant.h"
#include "login_lib/CRsPassword.h"
#include "login_lib/MandantRecord.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/RecordSetFill.h"
#include "login_lib/RecordText.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

using namespace platform::ui;

namespace {

constexpr int kHelpTopic = 400;
constexpr int kTextLimit = 10;

// The library's string 1, its last quotation mark and blank included.
constexpr char kNoClientQuestion[] =
    "Es wurde noch kein Mandant angelegt! Ein Mandant ist für den Ablauf des Programmes unbedingt "
    "erforderlich. Soll ein Mandant angelegt werden?\nBei \"Nein\" wird das Programm beendet\" ";

}  // namespace

CLoginDlg::CLoginDlg(QWidget* parent)
    : QDialog(parent),
      m_pMandantBox(new QComboBox(this)),
      m_pUserBox(new QComboBox(this)),
      m_pPasswordEdit(new QLineEdit(this)),
      m_pOkButton(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancelButton(new QPushButton(QStringLiteral("Abbrechen"), this)),
      m_pAendernButton(new QPushButton(QStringLiteral("Ändern"), this)) {
    setWindowTitle(QStringLiteral("Anmeldung"));
    m_pMandantBox->setObjectName("mandantBox");
    m_pUserBox->setObjectName("userBox");
    m_pPasswordEdit->setObjectName("passwordEdit");
    m_pPasswordEdit->setEchoMode(QLineEdit::Password);
    m_pOkButton->setObjectName("okButton");
    m_pOkButton->setDefault(true);
    m_pCancelButton->setObjectName("cancelButton");
    m_pAendernButton->setObjectName("aendernButton");

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Mandant"), this), 0, 0);
    fields->addWidget(m_pMandantBox, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Anmeldename"), this), 1, 0);
    fields->addWidget(m_pUserBox, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Kennwort"), this), 2, 0);
    fields->addWidget(m_pPasswordEdit, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pAendernButton);
    buttons->addStretch();
    buttons->addWidget(m_pOkButton);
    buttons->addWidget(m_pCancelButton);
    auto* layout = new QGridLayout(this);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(buttons, 1, 0);

    connect(m_pOkButton, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancelButton, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pAendernButton, &QPushButton::clicked, this, [this] { OnAendern(); });
}

CLoginDlg::~CLoginDlg() = default;

int CLoginDlg::DoModal() {
    if (!OnInitDialog()) return QDialog::Rejected;
    return exec();
}

bool CLoginDlg::OnInitDialog() {
    // A database that cannot be opened makes the table check fail, which ends the dialog.
    PelmoraSettings::instance().OpenDatabase(m_Db, m_strDbFile);
    m_pRsMandant = std::make_unique<CRsMandant>(m_Db);
    m_pRsPassword = std::make_unique<CRsPassword>(m_Db);
    if (!m_pRsMandant->CheckTable() || !m_pRsMandant->OpenTable() || !m_pRsPassword->CheckTable() ||
        !m_pRsPassword->OpenTable()) {
        OnCancel();
        return false;
    }

    m_pPasswordEdit->setMaxLength(kTextLimit);
    setWindowTitle(QString::fromStdString(m_strTitle + " - Anmeldung"));

    FillCombo(*m_pMandantBox, *m_pRsMandant, 0);
    if (m_pMandantBox->count() > 0) {
        FillCombo(*m_pUserBox, *m_pRsPassword, 0);
        return true;
    }
    if (showMessage(kNoClientQuestion, MB_YESNO | MB_ICONINFORMATION, m_strTitle + " - Meldung") == IDYES &&
        OpenClientDlg(-1, false)) {
        FillCombo(*m_pUserBox, *m_pRsPassword, 0);
        return true;
    }
    OnCancel();
    return false;
}

bool CLoginDlg::CheckPassword(const std::string& typed) {
    m_strUser = m_pUserBox->currentText().toStdString();
    // User names are found without regard to case, the password must match exactly.
    if (m_pRsPassword->FindByText("User", m_strUser, false) && m_pRsPassword->IsPassword(typed)) {
        // What this user changes in the administration from now on is logged under his name.
        pelmora::admin_log::SetLoggedInUser(m_pRsPassword->m_User);
        return true;
    }
    showMessage("Password nicht korrekt!", MB_OK | MB_ICONINFORMATION, m_strTitle + " - Meldung");
    return false;
}

void CLoginDlg::OnOK() {
    if (m_bEnded) return;
    const std::string typed = m_pPasswordEdit->text().toStdString();
    if (!CheckPassword(typed)) return;
    // A password an older database kept in the clear is replaced by its hash now that it is
    // known to be right, unless another user changed it since it was read. A hash that fails has
    // been told; the login goes on and the password stays as it was until the next login.
    if (m_pRsPassword->IsClearText()) m_pRsPassword->ReplaceClearText(typed);

    m_nResult = m_pMandantBox->currentData().toInt();
    // A client that is gone (deleted meanwhile, or a database error) must not leave the
    // caller with the record of another client: the login fails.
    if (!m_pRsMandant->FindById(m_nResult, true)) {
        OnCancel();
        return;
    }
    FillRecord();
    EndDialog(QDialog::Accepted);
}

void CLoginDlg::FillRecord() {
    if (!m_pMandantRecord) return;
    std::memset(m_pMandantRecord, 0, sizeof(MandantRecord));
    m_pMandantRecord->Id = m_nResult;
    m_pRsMandant->CopyToRecord(*m_pMandantRecord);
    pelmora::copyToSlot(m_pMandantRecord->User, m_strUser);
}

void CLoginDlg::OnCancel() {
    if (m_bEnded) return;
    m_nResult = -1;
    if (m_pMandantRecord) {
        std::memset(m_pMandantRecord, 0, sizeof(MandantRecord));
        m_pMandantRecord->Id = -1;
    }
    EndDialog(QDialog::Rejected);
}

void CLoginDlg::reject() { OnCancel(); }

void CLoginDlg::EndDialog(int code) {
    if (m_pRsMandant) m_pRsMandant->DoClose(true);
    if (m_pRsPassword) m_pRsPassword->DoClose(true);
    m_Db.Close(false);
    m_pRsMandant.reset();
    m_pRsPassword.reset();
    m_bEnded = true;
    QDialog::done(code);
}

void CLoginDlg::OnAendern() {
    if (m_bEnded) return;
    if (!CheckPassword(m_pPasswordEdit->text().toStdString())) return;
    const int index = m_pMandantBox->currentIndex();
    const long current = m_pMandantBox->currentData().toInt();
    if (m_pRsMandant->FindById(current, true)) OpenClientDlg(current, true);
    m_pMandantBox->setCurrentIndex(index);
}

bool CLoginDlg::OpenClientDlg(long current, bool editOnly) {
    RunClientDlg(current, editOnly);
    FillCombo(*m_pMandantBox, *m_pRsMandant, 0);
    return m_pMandantBox->count() > 0;
}

void CLoginDlg::RunClientDlg(long current, bool editOnly) {
    CMandantDlg dialog(this);
    dialog.m_strTitle = m_strTitle;
    dialog.m_strDbFile = m_strDbFile;
    dialog.m_nCurrent = current;
    dialog.m_bEditOnly = editOnly;
    dialog.DoModal();
}

void CLoginDlg::OnHelpInfo() { openHelp(PelmoraSettings::instance().GetHelpFile(), kHelpTopic); }

void CLoginDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelpInfo();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
