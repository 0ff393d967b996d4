/*
 * Fills a read-only text field once, in the constructor: the file is read line by line as UTF-8,
 * and a missing or empty file puts a German notice with the path there instead, which text()
 * returns just like real news.
 */
#include "payroll_app/shell/CNewsDlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CNewsDlg::CNewsDlg(const std::filesystem::path& file, QWidget* parent)
    : QDialog(parent), m_pText(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Neu in dieser Version"));
    m_pText->setObjectName(QStringLiteral("newsText"));
    m_pText->setReadOnly(true);
    m_pText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pText->setMinimumSize(520, 360);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(buttons);

    const QString path = QString::fromStdString(file.string());
    QFile news(path);
    QString text;
    if (!news.open(QIODevice::ReadOnly)) {
        text = QStringLiteral("Datei: <%1> - nicht gefunden!").arg(path);
    } else {
        while (!news.atEnd()) {
            // The line end is cut off and one newline put back, so "a\r\n" and an unterminated
            // last "a" both give "a\n".
            QByteArray line = news.readLine();
            while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
            text += QString::fromUtf8(line) + QLatin1Char('\n');
        }
        // An empty file adds no line, so text is still empty here; a single blank line gives "\n"
        // and counts as content.
        if (text.isEmpty()) text = QStringLiteral("Datei: <%1> - konnte nicht gelesen werden!").arg(path);
    }
    m_pText->setPlainText(text);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

QString CNewsDlg::text() const { return m_pText->toPlainText(); }
