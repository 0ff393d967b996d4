#include "doc_reader/ui/CLumarexFindDlg.h"

#include "doc_reader/help_core/CQZHelpDb.h"
#include "doc_reader/help_core/CQZXmlDocument.h"
#include "doc_reader/help_core/QZXmlNames.h"
#include "platform/text/CodePage.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString attribute(const CQZXmlDocument& document, std::string_view name) {
    return QString::fromStdString(platform::toUtf8(document.GetAttribute(name), platform::CodePage::Windows1252));
}

}  // namespace

CLumarexFindDlg::CLumarexFindDlg(QWidget* parent)
    : QDialog(parent),
      m_scopeBox(new QComboBox),
      m_searchEdit(new QLineEdit),
      m_wholeWordBox(new QCheckBox(QStringLiteral("nur ganzes Word"))),
      m_okButton(new QPushButton(QStringLiteral("OK"))) {
    setWindowTitle(QStringLiteral("Erweiterte Suche"));
    auto* cancelButton = new QPushButton(QStringLiteral("Abbrechen"));
    m_okButton->setDefault(true);
    m_okButton->setEnabled(false);
    m_scopeBox->setEditable(false);
    m_scopeBox->setMaxVisibleItems(12);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Suchen nach:")), 0, 0);
    layout->addWidget(m_searchEdit, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Suchen in:")), 1, 0);
    layout->addWidget(m_scopeBox, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Optionen:")), 2, 0);
    layout->addWidget(m_wholeWordBox, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    resize(380, 200);

    FillScopeList();

    connect(m_searchEdit, &QLineEdit::textChanged, this, &CLumarexFindDlg::OnSearchTextChanged);
    connect(m_scopeBox, &QComboBox::currentIndexChanged, this, &CLumarexFindDlg::OnScopeChanged);
    connect(m_okButton, &QPushButton::clicked, this, &CLumarexFindDlg::accept);
    connect(cancelButton, &QPushButton::clicked, this, &CLumarexFindDlg::reject);
}

void CLumarexFindDlg::FillScopeList() {
    m_scopeBox->addItem(QString::fromLatin1(kAllDocuments));
    CQZHelpDb db;
    if (db.Open(true)) {
        std::string xml;
        db.ReadContentsXml(xml);
        CQZXmlDocument document;
        if (document.SetDocument(xml)) {
            document.ResetPosition();
            // A chapter is offered once a page follows it before the next chapter.
            QString pending;
            while (document.FindPath(kXmlAllTopics)) {
                const QString title = attribute(document, kXmlContent);
                if (attribute(document, kXmlFile).isEmpty()) {
                    if (m_scopeBox->findText(title, Qt::MatchFixedString) < 0) pending = title;
                } else if (!pending.isEmpty()) {
                    AddScope(pending);
                    pending.clear();
                }
            }
        }
    }
    m_scopeBox->setCurrentIndex(0);
}

void CLumarexFindDlg::AddScope(const QString& title) {
    // In German order whatever the user's locale: the titles are German.
    QCollator collator(QLocale(QLocale::German, QLocale::Austria));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    int at = 0;
    while (at < m_scopeBox->count() && collator.compare(m_scopeBox->itemText(at), title) <= 0) ++at;
    m_scopeBox->insertItem(at, title);
}

void CLumarexFindDlg::OnSearchTextChanged() {
    ReadControls();
    m_okButton->setEnabled(!m_searchText.isEmpty());
}

void CLumarexFindDlg::OnScopeChanged(int index) { m_scope = index > 0 ? m_scopeBox->itemText(index) : QString(); }

void CLumarexFindDlg::ReadControls() {
    m_searchText = m_searchEdit->text();
    m_wholeWord = m_wholeWordBox->isChecked();
}

void CLumarexFindDlg::accept() {
    // Enter reaches here only through the OK button, which needs a text.
    if (!m_okButton->isEnabled()) return;
    ReadControls();
    QDialog::accept();
}
