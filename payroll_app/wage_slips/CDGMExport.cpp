/*
 * Shows the form of a yearly export, checks it while the user types and has the file written for
 * the checked employees. CheckInput copies the form into m_Employer and m_strTitel and decides
 * whether "Erstellen" is enabled; RunExport calls it once more, so the records use the form's
 * current state. RunExport gathers the employee records in memory, builds the employer line from
 * their counts, passes both to DGMExportAssembly and logs the employees written. accept() reports
 * the outcome and decides whether the dialog closes.
 */
#include "payroll_app/wage_slips/CDGMExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <sstream>
#include <utility>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/L16Log.h"
#include "payroll_app/core/ui/EmployeeLists.h"
#include "payroll_app/core/ui/ExportTextMessages.h"
#include "payroll_app/reports/ReportHost.h"
#include "payroll_app/wage_slips/DGMExportAssembly.h"
#include "platform/dao/DatabaseError.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FieldWidth.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/ShowDaoError.h"
#include "shared/ui/EmployeeImages.h"
#include "shared/ui/ListHelpers.h"
#include "platform/text/Transliteration.h"

namespace {

constexpr int kHelpDGMExport = 210;
// The output folder's field widens with its path up to this width, so the dialog stays on a small screen.
constexpr int kWidestFolder = 640;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A required text: one of nothing but blanks or invisible characters is none.
bool Shown(const QLineEdit* edit) { return !platform::showsNothing(edit->text().toStdString()); }

// Clears the wait cursor however the export ends.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. The
    // destructor supplies it on the early returns of RunExport as well.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

std::string Format(const char* format, int a, int b) {
    // snprintf cuts the text at 127 characters plus the terminator instead of writing past the
    // buffer. The format may ask for no more than two ints.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

}  // namespace

CDGMExport::CDGMExport(int year, const std::function<QDate()>& today, QWidget* parent)
    : HelpKeyDialog(kHelpDGMExport, parent), m_nYear(year) {
    setWindowTitle("Tarvenza - L16 Export");
    // An empty `today` falls back to the platform's clock; a caller that passes a function sets
    // the date the form starts with.
    const QDate date = today ? today() : platform::ui::today();
    // Supplies the presets of the form. CheckInput later overwrites the members that have a field,
    // while those without one, such as name3 and telefon, keep what they got here.
    m_Employer = DGMExportEmployer::FromMandant(g_CurrentMandant, date.year(), date.month(), date.day());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* left = new QVBoxLayout;
    top->addLayout(left);

    auto* dateForm = new QFormLayout;
    left->addLayout(dateForm);
    m_pDatum = AddEdit("uebermittlungsdatum", m_Employer.uebermittlungsdatum, 8);
    dateForm->addRow("*Datum der Übermittlung:", m_pDatum);

    auto* stelle = new QGroupBox("Abzugsteuerverechnungsstelle (wenn nicht zugleich Arbeitgeber)");
    auto* stelleForm = new QFormLayout(stelle);
    m_pStelleFinanzamt = AddEdit("stelleFinanzamtnummer", "", 2);
    m_pStelleSteuernummer = AddEdit("stelleSteuernummer", "", 7);
    m_pStelleDVR = AddEdit("stelleDVR", "", 7);
    stelleForm->addRow("*Finanzamtnummer", m_pStelleFinanzamt);
    stelleForm->addRow("*Steuernummer", m_pStelleSteuernummer);
    stelleForm->addRow("*DVR-Nummer:", m_pStelleDVR);
    left->addWidget(stelle);

    auto* arbeitgeber = new QGroupBox("Arbeitgeber");
    auto* form = new QFormLayout(arbeitgeber);
    m_pFinanzamt = AddEdit("finanzamtnummer", m_Employer.finanzamtnummer, 2);
    m_pSteuernummer = AddEdit("steuernummer", m_Employer.steuernummer, 7);
    m_pDVR = AddEdit("dvr", m_Employer.dvr, 7);
    m_pLeitzahl = AddEdit("svLeitzahl", m_Employer.svLeitzahl, 2);
    m_pName = AddEdit("name", m_Employer.name);
    m_pTitel = AddEdit("titel", "");
    m_pStrasse = AddEdit("strasse", m_Employer.strasse);
    m_pPlz = AddEdit("plz", m_Employer.plz);
    m_pOrt = AddEdit("ort", m_Employer.ort);
    m_pGemeindeKennzahl = AddEdit("gemeindeKennzahl", m_Employer.gemeindeKennzahl, -1);
    m_pGemeindeName = AddEdit("gemeindeName", m_Employer.gemeindeName);
    form->addRow("*Finanzamtnummer", m_pFinanzamt);
    form->addRow("*Steuernummer", m_pSteuernummer);
    form->addRow("*DVR-Nummer:", m_pDVR);
    form->addRow("*SV Leitzahl", m_pLeitzahl);
    form->addRow("*Name des Arbeitgebers:", m_pName);
    form->addRow("Titel des Arbeitgebers:", m_pTitel);
    form->addRow("*Adresse des Arbeitgebers:", m_pStrasse);
    auto* town = new QHBoxLayout;
    town->addWidget(m_pPlz, 1);
    town->addWidget(m_pOrt, 3);
    form->addRow("*Postleitzahl/*Ort", town);
    auto* municipality = new QHBoxLayout;
    municipality->addWidget(m_pGemeindeKennzahl, 1);
    municipality->addWidget(m_pGemeindeName, 3);
    form->addRow("*polit. Gemeinde (Kennzahl/Name)", municipality);
    left->addWidget(arbeitgeber);

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    right->addWidget(new QLabel("*Dienstnehmerauswahl"));
    m_pAlle = new QCheckBox("Alle Dienstnehmer");
    m_pAlle->setObjectName("alleDienstnehmer");
    right->addWidget(m_pAlle);
    m_pList = BuildEmployeeList();
    right->addWidget(m_pList, 1);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel("Ausgabeverzeichnis:"));
    m_pFolder = AddEdit("ausgabeverzeichnis", QDir::currentPath().toStdString());
    platform::ui::widenWithText(*m_pFolder, kWidestFolder);
    folderRow->addWidget(m_pFolder, 1);
    auto* browse = new QPushButton("...");
    browse->setObjectName("durchsuchen");
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);

    auto* options = new QHBoxLayout;
    m_pKorrektur = new QCheckBox("Korrekturlauf");
    m_pKorrektur->setObjectName("korrekturlauf");
    m_pLzFinanz = new QCheckBox("LZ Finanz");
    m_pLzFinanz->setObjectName("lzFinanz");
    m_pLzFinanz->setChecked(true);
    m_pLzSV = new QCheckBox("LZ SV");
    m_pLzSV->setObjectName("lzSV");
    // The social-insurance block exists from 2004 on.
    m_pLzSV->setChecked(year >= kDGMSVFromYear);
    m_pLzSV->setEnabled(year >= kDGMSVFromYear);
    for (QCheckBox* box : {m_pKorrektur, m_pLzFinanz, m_pLzSV}) options->addWidget(box);
    options->addStretch();
    m_pErstellen = new QPushButton("Erstellen");
    m_pErstellen->setObjectName("erstellen");
    m_pErstellen->setDefault(true);
    auto* abbrechen = new QPushButton("Abbrechen");
    abbrechen->setObjectName("abbrechen");
    options->addWidget(m_pErstellen);
    options->addWidget(abbrechen);
    layout->addLayout(options);

    // Taken once, as the list is not refilled while the dialog lives. It is the total in the
    // closing message and also goes into the employer line.
    m_nListed = m_pList->topLevelItemCount();
    // Connected only now, when fields and list hold their presets, so that building the form does
    // not run CheckInput for each of them. The call at the end of the constructor makes the first
    // check.
    for (QLineEdit* edit : {m_pDatum, m_pFinanzamt, m_pSteuernummer, m_pDVR, m_pName, m_pStrasse, m_pOrt,
                            m_pGemeindeName, m_pTitel, m_pPlz, m_pGemeindeKennzahl, m_pLeitzahl}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { CheckInput(); });
    }
    connect(m_pKorrektur, &QCheckBox::clicked, this, [this] { CheckInput(); });
    // clicked is emitted for the user's action, not for a setChecked in code, so only a real click
    // overwrites the check marks in the list.
    connect(m_pAlle, &QCheckBox::clicked, this, [this](bool checked) { CheckAll(checked); });
    connect(m_pList, &QTreeWidget::itemChanged, this, [this] { CheckInput(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        // A cancelled chooser returns an empty string, and the folder entered before is kept.
        const QString folder = QFileDialog::getExistingDirectory(this, "Auswahl Ausgabeverzeichnis:", m_pFolder->text());
        if (!folder.isEmpty()) m_pFolder->setText(folder);
    });
    connect(m_pErstellen, &QPushButton::clicked, this, &CDGMExport::accept);
    connect(abbrechen, &QPushButton::clicked, this, &CDGMExport::reject);
    CheckInput();
}

// digits > 0: digits only, at most that many when typed (a preset keeps its length, so that a
// wrong value from the client record shows and blocks "Erstellen"); -1: digits, any number.
QLineEdit* CDGMExport::AddEdit(const char* name, const std::string& text, int digits) {
    auto* edit = new QLineEdit(Q(text), this);
    edit->setObjectName(name);
    if (digits != 0) {
        // For 7 digits the pattern is \d{0,7}, which also accepts an empty field; whether a field
        // is required is left to CheckInput. With 0 no validator is set and the field takes any
        // text.
        const QString pattern = digits > 0 ? QString("\\d{0,%1}").arg(digits) : QString("\\d*");
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    }
    return edit;
}

QTreeWidget* CDGMExport::BuildEmployeeList() {
    auto* list = new QTreeWidget(this);
    list->setObjectName("dienstnehmer");
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    FillEmployeeListView(g_AdrRs, *list, "", m_nYear, false, g_Calc);
    const QIcon images[] = {EmployeeListImage(0), EmployeeListImage(1)};
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // Only the value 1 picks the second image; anything else, a missing value included, picks
        // the first, so the index stays within the two images.
        const int image = item->data(0, ListImageRole).toInt();
        item->setIcon(0, images[image == 1 ? 1 : 0]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The item shows a check box only once it has a check state. All start unchecked, so
        // "Erstellen" stays disabled until somebody is chosen.
        item->setCheckState(0, Qt::Unchecked);
    }
    FitEmployeeColumns(*list);
    return list;
}

void CDGMExport::CheckAll(bool checked) {
    // Each changed check mark would emit itemChanged and run CheckInput: up to 500 runs for 500
    // employees. The list is silenced until the method ends, and the single call below takes their
    // place.
    const QSignalBlocker quiet(m_pList);
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        m_pList->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    CheckInput();
}

std::string CDGMExport::Text(const QLineEdit* edit) const { return edit->text().toStdString(); }

void CDGMExport::CheckInput() {
    // The form is copied before it is tested, so m_Employer follows the fields even while the
    // input is not yet valid.
    m_Employer.uebermittlungsdatum = Text(m_pDatum);
    m_Employer.stelleFinanzamtnummer = Text(m_pStelleFinanzamt);
    m_Employer.stelleSteuernummer = Text(m_pStelleSteuernummer);
    m_Employer.stelleDVR = Text(m_pStelleDVR);
    m_Employer.finanzamtnummer = Text(m_pFinanzamt);
    m_Employer.steuernummer = Text(m_pSteuernummer);
    m_Employer.dvr = Text(m_pDVR);
    m_Employer.svLeitzahl = Text(m_pLeitzahl);
    m_Employer.name = Text(m_pName);
    m_strTitel = Text(m_pTitel);
    m_Employer.strasse = Text(m_pStrasse);
    // Only the record gets the capitals; the field keeps showing what was typed.
    m_Employer.plz = m_pPlz->text().toUpper().toStdString();
    m_Employer.ort = Text(m_pOrt);
    m_Employer.gemeindeKennzahl = Text(m_pGemeindeKennzahl);
    m_Employer.gemeindeName = Text(m_pGemeindeName);
    m_Employer.korrekturlauf = m_pKorrektur->isChecked();

    bool anyChecked = false;
    // Ends at the first checked employee, as one is enough.
    for (int i = 0; i < m_pList->topLevelItemCount() && !anyChecked; ++i) {
        anyChecked = m_pList->topLevelItem(i)->checkState(0) == Qt::Checked;
    }
    const auto wholeNotZero = [](const QLineEdit* edit) {
        bool ok = false;
        // The conversion must stand left of `ok`, because it is what sets it. An empty field and
        // "00" both fail, "07" passes as 7.
        return edit->text().toLongLong(&ok) != 0 && ok;
    };
    // The title and the three fields of the Abzugsteuerverechnungsstelle take no part here, so
    // they do not hold back "Erstellen" when empty.
    const bool valid = m_pDatum->text().size() >= 8 && m_pDVR->text().size() >= 7 && wholeNotZero(m_pFinanzamt) &&
                       wholeNotZero(m_pSteuernummer) && Shown(m_pName) && Shown(m_pStrasse) &&
                       Shown(m_pOrt) && m_pPlz->text().size() >= 4 && m_pLeitzahl->text().size() == 2 &&
                       Shown(m_pGemeindeName) && anyChecked;
    m_pErstellen->setEnabled(valid);
}

bool CDGMExport::RunExport() {
    // Needed although edits already run it: the three fields of the Abzugsteuerverechnungsstelle
    // are not connected to CheckInput, so their last text reaches m_Employer only through this
    // call.
    CheckInput();
    // The dialog can stay open for another try, which must count from zero again.
    m_nWritten = 0;
    if (!DGMExportAssembly::KnowsLayout(m_nYear)) {
        platform::ui::showMessage(DGMExportAssembly::UnknownLayoutText(m_nYear),
                                  platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        return false;
    }
    if (!m_pLzFinanz->isChecked() && !m_pLzSV->isChecked()) {
        platform::ui::showMessage("Es ist weder \"LZ Finanz\" noch \"LZ SV\" ausgewählt.\nEs wurde keine Datei erstellt.",
                                  platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    WaitCursor wait;
    m_Transliterated.clear();
    m_bUnwritable = false;
    // One object serves the whole run, the employer's check as well as each employee's record, so
    // the transliterated names read from it at the end come from a single place.
    platform::ExportTexts texts(platform::CodePage::Windows1252, ";");
    // The employer's texts stand in every record: checked once, before the first employee.
    const std::string employer = "Arbeitgeber " + m_Employer.name;
    // The first part is the field's name for the message, worded so that the clerk finds the
    // input. The second points into this dialog's members, so the loop checks the very texts that
    // CheckInput has just copied.
    const std::pair<const char*, const std::string*> employerTexts[] = {
        {"Name des Arbeitgebers", &m_Employer.name},     {"Titel des Arbeitgebers", &m_strTitel},
        {"Adresse des Arbeitgebers", &m_Employer.strasse}, {"Postleitzahl", &m_Employer.plz},
        {"Ort", &m_Employer.ort},                        {"polit. Gemeinde", &m_Employer.gemeindeName},
        {"Name - 3", &m_Employer.name3},                 {"Telefon", &m_Employer.telefon},
        {"Datum der Übermittlung", &m_Employer.uebermittlungsdatum},
        {"Finanzamtnummer", &m_Employer.finanzamtnummer}, {"Steuernummer", &m_Employer.steuernummer},
        {"DVR-Nummer", &m_Employer.dvr},                 {"SV Leitzahl", &m_Employer.svLeitzahl},
        {"Finanzamtnummer der Abzugsteuerverechnungsstelle", &m_Employer.stelleFinanzamtnummer},
        {"Steuernummer der Abzugsteuerverechnungsstelle", &m_Employer.stelleSteuernummer},
        {"DVR-Nummer der Abzugsteuerverechnungsstelle", &m_Employer.stelleDVR},
        {"polit. Gemeinde (Kennzahl)", &m_Employer.gemeindeKennzahl},
    };
    for (const auto& [field, text] : employerTexts) {
        if (!texts.check(employer, field, *text)) {
            ShowUnwritableExportText(*texts.unwritable());
            // Tells accept() to keep the dialog open, since the clerk can mend the text and try
            // again.
            m_bUnwritable = true;
            return false;
        }
    }
    DGMExportRecords builder(m_nYear, m_Employer, g_Calc);
    std::ostringstream employees(std::ios::binary);
    CalculationRecords records = ProgramCalculationRecords();
    std::vector<l16_log::Made> made;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_pList->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) continue;
        const auto id = static_cast<std::int32_t>(item->data(0, Qt::UserRole).toLongLong());
        // The steps run in this order and stop at the first that fails: find the employee,
        // prepare, write. An employee who fails one is left out and not counted. m_nWritten is
        // passed before it is raised, so the first record gets 0 and the second 1.
        if (g_AdrRs.FindById(id, true) && builder.PrepareEmployee(records) &&
            builder.WriteEmployeeRecord(employees, m_nWritten, texts)) {
            ++m_nWritten;
            // Suchname is read while g_AdrRs still stands on this employee; the next FindById may
            // move it. The entries are only collected here and logged once the file exists.
            made.push_back({id, g_AdrRs.Suchname, m_nYear});
        }
        // Asked after each checked employee, whether or not a record came out. Returning here
        // drops the records gathered so far, before DGMExportAssembly has been given anything.
        if (texts.unwritable()) {
            ShowUnwritableExportText(*texts.unwritable());
            m_bUnwritable = true;
            return false;
        }
    }
    // Reached when employees were chosen but none of them yielded a record; without this return
    // the assembly would run with an employer line and no employees.
    if (m_nWritten == 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Keiner der ausgewählten Dienstnehmer hat im Jahr %d eine Abrechnung.\nEs wurde keine Datei erstellt.",
                      m_nYear);
        platform::ui::showMessage(text, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    // Can be built only after the loop, because it takes the final counts. The last argument adds
    // the second lines to the employees written: 10 employees with 3 second lines give 10 and 13.
    const std::string employerLine = DGMExportAssembly::EmployerLine(m_Employer, m_strTitel, m_nYear, m_nListed,
                                                                     m_nWritten, m_nWritten + builder.SecondLines());
    DGMExportJob job;
    job.year = m_nYear;
    job.mandant = g_nCurrentMandant;
    job.folder = m_pFolder->text().toStdString();
    job.exportDir = g_strExportDir;
    job.lzFinanz = m_pLzFinanz->isChecked();
    job.lzSV = m_pLzSV->isChecked();
    // A failed run ends here, before the log, so no L16 is recorded as made without its file.
    if (!DGMExportAssembly(job).Run(employees.str(), employerLine)) return false;
    // Kept only after success: accept() shows these names together with the report of a file that
    // was created.
    m_Transliterated = texts.transliterated();
    // The report is written: each employee's L16 in it is made. A log that cannot take them is
    // told; the file written stays.
    try {
        // A DatabaseError is shown and then passed over, so RunExport still returns true and
        // accept() reports the file as created. Other exceptions are not caught here.
        l16_log::LogMade(g_Db.GetDatabase(), change_log::CurrentUser(), made);
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
    return true;
}

void CDGMExport::accept() {
    // accept() can be called without a click on the button, so the result of the last CheckInput
    // is tested here as well.
    if (!m_pErstellen->isEnabled()) return;
    // Success reports file and counts, then closes the dialog. After a failure m_bUnwritable
    // decides: set, the dialog stays open; not set, control falls through to QDialog::accept() and
    // it closes as after a success.
    if (RunExport()) {
        platform::ui::showMessage("Die Datei: <" +
                                      DGMExportAssembly::ReportName(g_nCurrentMandant, m_nYear) +
                                      ">\nwurde im Verzeichnis: <" + Text(m_pFolder) + "> erstellt.\n\n" +
                                      Format("%d Dienstnehmer von %d Gesamtdienstnehmer übernommen", m_nWritten,
                                             m_nListed),
                                  platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
        ShowTransliteratedExportNames(m_Transliterated);
    } else if (m_bUnwritable) {
        return;  // the clerk's choices stay, for another try once the text is mended
    }
    QDialog::accept();
}

void RegisterDGMExport(ReportHost& window, std::function<QDate()> today) {
    QWidget* owner = window.DialogParent();
    // The handler runs after this function has returned, so owner and today are captured by value.
    // A new dialog is made for each command, so it takes the year from g_Calc and the client data
    // as they stand at that moment.
    window.AnswerCommand(ReportCommand::AnnualEmployerReport, [owner, today] {
        CDGMExport dialog(g_Calc.Jahr, today, owner);
        dialog.exec();
    });
}
