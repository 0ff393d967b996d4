#include "payroll_app/shell/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "platform/text/CodePage.h"
#include "platform/ui/Help.h"
#include "platform/ui/FieldWidth.h"

namespace {

// A text slot of the client record: Windows-1252 bytes up to the first zero byte.
QString RecordText(const char* slot, std::size_t size) {
    const std::string bytes(slot, strnlen(slot, size));
    return QString::fromStdString(platform::toUtf8(bytes, platform::CodePage::Windows1252));
}

QLabel* Value(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tarvenza - Information"));
    auto* layout = new QVBoxLayout(this);

    auto* title = new QLabel(QStringLiteral("Tarvenza"), this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.8);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Lohn- und Gehaltsverrechnung für Österreich"), this));

    auto* form = new QFormLayout;
    m_pVersion = Value(QString::fromLatin1(kVersion), "versionText", this);
    m_pMandant = Value(RecordText(g_CurrentMandant.Name1, sizeof g_CurrentMandant.Name1), "mandantText", this);
    m_pUser = Value(RecordText(g_CurrentMandant.User, sizeof g_CurrentMandant.User), "userText", this);
    form->addRow(QStringLiteral("Version:"), m_pVersion);
    form->addRow(QStringLiteral("Mandant:"), m_pMandant);
    form->addRow(QStringLiteral("Benutzer:"), m_pUser);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    platform::ui::keepTitleWhole(*this);
}

void CAboutDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openHelp(g_strHelpFile, kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}
