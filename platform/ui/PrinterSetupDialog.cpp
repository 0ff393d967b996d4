#include "platform/ui/PrinterSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ApplicationPrinter.h"
#include "platform/ui/FieldWidth.h"

namespace platform::ui {

namespace {

// The entry of the printer box that prints into a file; its item data is empty, a printer's is
// its name.
const char kPdfEntry[] = "In PDF-Datei drucken";
constexpr int kWidestFileField = 600;

}  // namespace

PrinterSetupDialog::PrinterSetupDialog(QWidget* parent)
    : QDialog(parent),
      m_pPrinterBox(new QComboBox(this)),
      m_pFileEdit(new QLineEdit(this)),
      m_pBrowseButton(new QPushButton(QStringLiteral("..."), this)) {
    setWindowTitle(QStringLiteral("Druckereinrichtung"));
    m_pPrinterBox->setObjectName(QStringLiteral("printerBox"));
    m_pFileEdit->setObjectName(QStringLiteral("pdfFileEdit"));
    m_pBrowseButton->setObjectName(QStringLiteral("browseButton"));

    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        m_pPrinterBox->addItem(name == defaultPrinter ? name + QStringLiteral(" (Standard)") : name, name);
    }
    m_pPrinterBox->addItem(QString::fromUtf8(kPdfEntry), QString());

    const PrinterChoice& choice = ApplicationPrinter::instance().Choice();
    const QString current = QString::fromStdString(choice.printerName.empty() ? defaultPrinter.toStdString()
                                                                              : choice.printerName);
    int index = choice.pdfFile.empty() ? m_pPrinterBox->findData(current) : -1;
    if (index < 0) index = m_pPrinterBox->count() - 1;
    m_pPrinterBox->setCurrentIndex(index);
    // The whole path of the file, as far as a dialog on the smallest screen can show.
    widenWithText(*m_pFileEdit, kWidestFileField);
    m_pFileEdit->setText(QString::fromStdString(choice.pdfFile.string()));

    auto* file = new QHBoxLayout;
    file->addWidget(m_pFileEdit, 1);
    file->addWidget(m_pBrowseButton);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Drucker"), m_pPrinterBox);
    form->addRow(QStringLiteral("PDF-Datei"), file);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOkButton = buttons->button(QDialogButtonBox::Ok);
    m_pOkButton->setText(QStringLiteral("OK"));
    m_pOkButton->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_pPrinterBox, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::UpdateFileField);
    connect(m_pFileEdit, &QLineEdit::textChanged, this, &PrinterSetupDialog::UpdateFileField);
    connect(m_pBrowseButton, &QPushButton::clicked, this, &PrinterSetupDialog::Browse);
    UpdateFileField();
}

// The file counts only for the PDF entry, which cannot be chosen without one.
void PrinterSetupDialog::UpdateFileField() {
    const bool pdf = m_pPrinterBox->currentData().toString().isEmpty();
    m_pFileEdit->setEnabled(pdf);
    m_pBrowseButton->setEnabled(pdf);
    m_pOkButton->setEnabled(!pdf || !m_pFileEdit->text().trimmed().isEmpty());
}

void PrinterSetupDialog::Browse() {
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("PDF-Datei"), m_pFileEdit->text(),
                                                QStringLiteral("PDF-Dateien (*.pdf)"));
    if (file.isEmpty()) return;
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    m_pFileEdit->setText(file);
}

void PrinterSetupDialog::accept() {
    PrinterChoice choice;
    const QString printer = m_pPrinterBox->currentData().toString();
    if (printer.isEmpty()) {
        choice.pdfFile = m_pFileEdit->text().trimmed().toStdString();
    } else {
        choice.printerName = printer.toStdString();
    }
    ApplicationPrinter::instance().SetChoice(std::move(choice));
    QDialog::accept();
}

}  // namespace platform::ui
