#include "payroll_app/reports/AsciiExportDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/core/ui/EmployeeLists.h"
#include "payroll_app/core/ui/ExportTextMessages.h"
#include "payroll_app/reports/AsciiExport.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "shared/ui/EmployeeImages.h"
#include "payroll_app/reports/ReportHost.h"
#include "platform/ui/FieldWidth.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "shared/CFileSystem.h"
#include "shared/ui/ListHelpers.h"

namespace {

// The widest a path field grows for its path: the dialog stays on a small screen.
constexpr int kWidestPath = 640;

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QTreeWidget* CheckList(const char* name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

void MakeCheckable(QTreeWidgetItem* item) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
}

std::string Number(int value) { return std::to_string(value); }

// How the messages name the employee on which g_AdrRs stands.
std::string EmployeeName() { return "Dienstnehmer " + g_AdrRs.Suchname; }

}  // namespace

// --- common part ---

AsciiExportDialog::AsciiExportDialog(const CTarvCalc& program, const char* title, int helpTopic, QWidget* parent)
    : QDialog(parent), m_program(program), m_nHelpTopic(helpTopic) {
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    m_pBody = new QVBoxLayout;
    layout->addLayout(m_pBody);
    m_pEmployees = CheckList("dienstnehmer", this);
    FillEmployeeListView(g_AdrRs, *m_pEmployees, "", program.Jahr, true, program);
    for (int i = 0; i < m_pEmployees->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pEmployees->topLevelItem(i);
        item->setIcon(0, EmployeeListImage(item->data(0, ListImageRole).toInt() == 1 ? 1 : 0));
        MakeCheckable(item);
    }
    FitEmployeeColumns(*m_pEmployees);
    m_pAllEmployees = new QCheckBox(QStringLiteral("Alle Dienstnehmer"), this);
    m_pAllEmployees->setObjectName(QStringLiteral("alleDienstnehmer"));
    m_pFolder = new QLineEdit(QString::fromStdString(CFileSystem::ResolveDirectory("")), this);
    m_pFolder->setObjectName(QStringLiteral("ausgabeverzeichnis"));
    // The folder's path whole, up to a width that keeps the dialog on a small screen.
    platform::ui::widenWithText(*m_pFolder, kWidestPath);
    m_pSemicolon = new QRadioButton(QStringLiteral("Strichpunkt"), this);
    m_pSemicolon->setObjectName(QStringLiteral("strichpunkt"));
    m_pSemicolon->setChecked(true);
    m_pTab = new QRadioButton(QStringLiteral("Tabulator"), this);
    m_pTab->setObjectName(QStringLiteral("tabulator"));
    m_pCreate = new QPushButton(QStringLiteral("Erstellen"), this);
    m_pCreate->setObjectName(QStringLiteral("erstellen"));
    m_pCreate->setDefault(true);
    connect(m_pAllEmployees, &QCheckBox::clicked, this, [this](bool checked) {
        CheckAll(*m_pEmployees, checked);
        UpdateCreate();
    });
    connect(m_pEmployees, &QTreeWidget::itemChanged, this, [this] { UpdateCreate(); });
    connect(m_pCreate, &QPushButton::clicked, this, &AsciiExportDialog::accept);
}

void AsciiExportDialog::Finish() {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* employees = new QGroupBox(QStringLiteral("Dienstnehmerauswahl"), this);
    auto* employeeLayout = new QVBoxLayout(employees);
    employeeLayout->addWidget(m_pAllEmployees);
    employeeLayout->addWidget(m_pEmployees);
    layout->insertWidget(0, employees);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Ausgabeverzeichnis:"), this));
    folderRow->addWidget(m_pFolder, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("durchsuchen"));
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Auswahl Ausgabeverzeichnis:"),
                                                                 m_pFolder->text());
        if (folder.isEmpty()) return;
        m_pFolder->setText(folder);
    });

    auto* separator = new QGroupBox(QStringLiteral("Trennzeichen"), this);
    auto* separatorLayout = new QHBoxLayout(separator);
    separatorLayout->addWidget(m_pSemicolon);
    separatorLayout->addWidget(m_pTab);
    layout->addWidget(separator);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pCreate);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("abbrechen"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // With a short folder and short names the fields alone would leave the title cut.
    platform::ui::keepTitleWhole(*this);
}

std::vector<long> AsciiExportDialog::CheckedEmployees() const {
    std::vector<long> ids;
    for (int i = 0; i < m_pEmployees->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_pEmployees->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) ids.push_back(static_cast<long>(item->data(0, Qt::UserRole).toLongLong()));
    }
    return ids;
}

char AsciiExportDialog::Separator() const { return m_pSemicolon->isChecked() ? ';' : '\t'; }

// Kept as typed: upper-casing would name another folder on this system.
std::string AsciiExportDialog::Folder() const { return m_pFolder->text().toStdString(); }

bool AsciiExportDialog::AnyChecked(const QTreeWidget& list) const {
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (list.topLevelItem(i)->checkState(0) == Qt::Checked) return true;
    }
    return false;
}

void AsciiExportDialog::CheckAll(QTreeWidget& list, bool checked) {
    const QSignalBlocker quiet(&list);
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        list.topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void AsciiExportDialog::accept() {
    if (!m_pCreate->isEnabled()) return;
    const std::string name = FileName();
    const std::string path = CFileSystem::AppendPath(Folder(), name);
    int written = 0;
    bool ok = false;
    platform::ExportTexts texts(platform::CodePage::Windows1252, std::string(1, Separator()));
    {
        WaitCursor wait;
        const std::vector<std::string> lines = Lines(written, texts);
        if (!texts.unwritable()) ok = ascii_export::WriteLines(path, lines);
    }
    if (texts.unwritable()) {
        // The clerk's choices stay, for another try once the text is mended.
        ShowUnwritableExportText(*texts.unwritable());
        return;
    }
    if (ok) {
        platform::ui::showMessage("Die Datei: <" + name + ">\nwurde im Verzeichnis: <" + Folder() + "> erstellt.\n\n" +
                                      CountText(written),
                                  platform::ui::MB_OK);
        ShowTransliteratedExportNames(texts.transliterated());
    } else {
        platform::ui::showMessage("Die Datei " + path + " konnte nicht erstellt werden.",
                                  platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    }
    QDialog::accept();
}

void AsciiExportDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(m_nHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- master data ---

CExportDnStammdatenDlg::CExportDnStammdatenDlg(const CTarvCalc& program, QWidget* parent)
    : AsciiExportDialog(program, "Tarvenza - Export Dienstnehmerstammdaten", kHelpTopic, parent) {
    m_pFields = CheckList("datenfelder", this);
    m_pFields->setHeaderLabels({QStringLiteral("Datenfelder")});
    for (const char* field : ascii_export::kFieldItems) {
        auto* item = new QTreeWidgetItem(m_pFields, {QString::fromUtf8(field)});
        MakeCheckable(item);
    }
    m_pAllFields = new QCheckBox(QStringLiteral("Alle Datenfelder"), this);
    m_pAllFields->setObjectName(QStringLiteral("alleDatenfelder"));
    auto* fields = new QGroupBox(QStringLiteral("Datenfelderauswahl"), this);
    auto* fieldLayout = new QVBoxLayout(fields);
    fieldLayout->addWidget(m_pAllFields);
    fieldLayout->addWidget(m_pFields);
    Body()->addWidget(fields);
    connect(m_pAllFields, &QCheckBox::clicked, this, [this](bool checked) {
        CheckAll(*m_pFields, checked);
        UpdateCreate();
    });
    connect(m_pFields, &QTreeWidget::itemChanged, this, [this] { UpdateCreate(); });
    Finish();
    UpdateCreate();
}

void CExportDnStammdatenDlg::UpdateCreate() {
    CreateButton().setEnabled(AnyChecked(EmployeeList()) && AnyChecked(*m_pFields));
}

std::string CExportDnStammdatenDlg::FileName() const {
    return ascii_export::FileName('D', g_nCurrentMandant, m_program.Jahr);
}

std::vector<std::string> CExportDnStammdatenDlg::Lines(int& written, platform::ExportTexts& texts) {
    std::vector<int> fields;
    for (int i = 0; i < m_pFields->topLevelItemCount(); ++i) {
        if (m_pFields->topLevelItem(i)->checkState(0) == Qt::Checked) fields.push_back(i);
    }
    const char separator = Separator();
    std::vector<std::string> lines{ascii_export::MasterDataHeader(fields, separator)};
    const std::string client = ClientRecordText(g_CurrentMandant.Name1);
    // The employer's name stands in every line: checked as the employees' texts are.
    if (!texts.check("Arbeitgeber " + client, "Name des Arbeitgebers", client)) return {};
    for (long id : CheckedEmployees()) {
        if (!g_AdrRs.FindById(id, true)) continue;
        for (int f : fields) {
            const std::string value = ascii_export::MasterDataValue(f, g_AdrRs, m_program);
            if (!texts.check(EmployeeName(), ascii_export::kFieldItems[static_cast<std::size_t>(f)], value)) return {};
        }
        lines.push_back(ascii_export::MasterDataLine(client, fields, g_AdrRs, m_program, separator));
        ++written;
    }
    return lines;
}

std::string CExportDnStammdatenDlg::CountText(int written) const {
    return "Daten von " + std::to_string(written) + " Dienstnehmer übernommen";
}

// --- payroll accounts ---

CExportLohnkonto::CExportLohnkonto(const CTarvCalc& program, QWidget* parent)
    : AsciiExportDialog(program, "Tarvenza - Export Lohnkonto", kHelpTopic, parent) {
    auto* months = new QHBoxLayout;
    m_pFrom = new QComboBox(this);
    m_pFrom->setObjectName(QStringLiteral("von"));
    m_pTo = new QComboBox(this);
    m_pTo->setObjectName(QStringLiteral("bis"));
    for (const char* month : ascii_export::kMonthNames) {
        m_pFrom->addItem(QString::fromUtf8(month));
        m_pTo->addItem(QString::fromUtf8(month));
    }
    m_pFrom->setCurrentIndex(0);
    m_pTo->setCurrentIndex(11);
    months->addWidget(new QLabel(QStringLiteral("Auslagerung von"), this));
    months->addWidget(m_pFrom);
    months->addWidget(new QLabel(QStringLiteral("bis"), this));
    months->addWidget(m_pTo);
    auto* year = new QLabel(QString::number(program.Jahr), this);
    year->setObjectName(QStringLiteral("jahr"));
    months->addWidget(year);
    Body()->addLayout(months);
    connect(m_pFrom, &QComboBox::activated, this, [this](int from) {
        if (from > m_pTo->currentIndex()) m_pFrom->setCurrentIndex(m_pTo->currentIndex());
    });
    connect(m_pTo, &QComboBox::activated, this, [this](int to) {
        if (to < m_pFrom->currentIndex()) m_pTo->setCurrentIndex(m_pFrom->currentIndex());
    });

    auto* employer = new QGroupBox(QStringLiteral("Arbeitgeber"), this);
    auto* form = new QFormLayout(employer);
    const auto edit = [this, form](const char* label, const char* name, const std::string& text) {
        auto* line = new QLineEdit(QString::fromStdString(text), this);
        line->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromUtf8(label), line);
        return line;
    };
    edit("Finanzamtnummer:", "finanzamtnummer", Number(g_CurrentMandant.Finanzamtnummer));
    edit("Steuernummer:", "steuernummer", Number(g_CurrentMandant.Steuernummer));
    m_pEmployerName = edit("Name des Arbeitgebers:", "arbeitgeber", ClientRecordText(g_CurrentMandant.Name1));
    edit("Titel des Arbeitgebers:", "titel", "");
    edit("Adresse des Arbeitgebers:", "adresse", ClientRecordText(g_CurrentMandant.Strasse));
    auto* place = new QHBoxLayout;
    auto* plz = new QLineEdit(QString::fromStdString(ClientRecordText(g_CurrentMandant.Plz)), this);
    auto* ort = new QLineEdit(QString::fromStdString(ClientRecordText(g_CurrentMandant.Ort)), this);
    place->addWidget(plz);
    place->addWidget(ort, 1);
    form->addRow(QStringLiteral("Postleitzahl/Ort"), place);
    Body()->addWidget(employer);
    Finish();
}

// Enabled at first; then it follows the employee checks.
void CExportLohnkonto::UpdateCreate() { CreateButton().setEnabled(AnyChecked(EmployeeList())); }

std::string CExportLohnkonto::FileName() const { return ascii_export::FileName('K', g_nCurrentMandant, m_program.Jahr); }

std::vector<std::string> CExportLohnkonto::Lines(int& written, platform::ExportTexts& texts) {
    const int from = m_pFrom->currentIndex() + 1;
    const int to = m_pTo->currentIndex() + 1;
    const int year = m_program.Jahr;
    const char separator = Separator();
    const std::string employer = m_pEmployerName->text().toStdString();
    if (!texts.check("Arbeitgeber " + employer, "Name des Arbeitgebers", employer)) return {};
    std::vector<std::string> lines{ascii_export::AccountHeader(from, to, separator)};
    // The program's calculator stays as it is: each month is recomputed in a copy.
    CTarvCalc calc = m_program;
    CalculationRecords records = ProgramCalculationRecords();
    StoredMonthReader stored(records);
    for (long id : CheckedEmployees()) {
        if (!g_AdrRs.FindById(id, true)) continue;
        if (!texts.check(EmployeeName(), "Dienstnehmer", g_AdrRs.Suchname) ||
            !texts.check(EmployeeName(), "SV-Nummer", g_AdrRs.Svnummer)) {
            return {};
        }
        ascii_export::Account account;
        account.suchname = g_AdrRs.Suchname;
        account.insuranceNumber = g_AdrRs.Svnummer;
        for (int month = from; month <= to; ++month) {
            if (!records.abr.FindPeriod(static_cast<std::int32_t>(id), year, month, false)) continue;
            calc.Reset();
            stored.Load(records.abr, nullptr, calc);
            account.months[static_cast<std::size_t>(month - 1)] = payroll_account::ExportMonthOf(calc);
        }
        const std::vector<std::string> rows =
            ascii_export::AccountLines(year, employer, account, from, to, separator);
        lines.insert(lines.end(), rows.begin(), rows.end());
        ++written;
    }
    return lines;
}

std::string CExportLohnkonto::CountText(int written) const {
    return std::to_string(written) + " Dienstnehmer übernommen";
}

void RegisterAsciiExports(ReportHost& host, const CTarvCalc& program) {
    ReportHost* window = &host;
    const CTarvCalc* calc = &program;
    host.AnswerCommand(ReportCommand::ExportMasterData, [window, calc] {
        CExportDnStammdatenDlg dialog(*calc, window->DialogParent());
        dialog.exec();
    });
    host.AnswerCommand(ReportCommand::ExportPayrollAccounts, [window, calc] {
        CExportLohnkonto dialog(*calc, window->DialogParent());
        dialog.exec();
    });
}
