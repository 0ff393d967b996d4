/*
 * Builds the options page and ties its controls directly to the shared g_IniFile. The constructor
 * lays out the controls and connects them, OnInitDialog later fills them from the settings, and
 * user actions write back through the lambdas, OnDialogBox or OnDataFolderLeft. Filling uses
 * setChecked and setText while the handlers listen to clicked and editingFinished, which those
 * setters do not emit, so showing the page changes no setting.
 */
#include "payroll_app/shell/COptionenPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "payroll_app/core/ProgramGlobals.h"
#include "platform/ui/DataFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/ui/CNumEdit.h"

namespace {

// The box is made without a parent; it gets one when its layout is part of a group box, so a new
// box must be added to a layout to have an owner.
QCheckBox* Check(const char* name, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

// Maps the position of a single box to its setting, in the order of dialogTexts: index 2, "LSt §
// 68 SV pflichtig", is m_nDialog4. The result is a reference because OnDialogBox assigns through
// it; index must be 0 to 4.
int& DialogSetting(int index) {
    int* const settings[] = {&g_IniFile.m_nDialog1, &g_IniFile.m_nDialog3, &g_IniFile.m_nDialog4,
                             &g_IniFile.m_nDialog6, &g_IniFile.m_nDialog15};
    return *settings[index];
}

// Creates one folder level; an existing folder counts as created. A failure shows the system's text.
bool CreateDataFolder(const std::string& text) {
    // An empty text is accepted without touching the disk, so clearing the field is a valid
    // change.
    if (text.empty()) return true;
    std::error_code error;
    const std::filesystem::path folder = platform::ui::resolveDataFolder(text);
    if (std::filesystem::create_directory(folder, error) || std::filesystem::is_directory(folder)) return true;
    // Getting here with no error set means that the folder was not created although no cause was
    // reported; this gives the message a cause to name instead of the text for success.
    if (!error) error = std::make_error_code(std::errc::file_exists);
    platform::ui::showMessage(error.message(), platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    return false;
}

}  // namespace

COptionenPage::COptionenPage(QWidget* parent)
    : platform::ui::PropertyPage(QStringLiteral("Optionen"), parent),
      m_pAlle(Check("alle", "Alle")),
      m_pDlgClear(Check("dlgClear", "Dialog n. Drucken löschen")),
      m_pNettoBrutto(Check("nettoBrutto", "Netto/Bruttoeingabe")),
      m_pCopy(new CNumEdit),
      m_pDatenpfad(new QLineEdit) {
    setObjectName(QStringLiteral("COptionenPage"));
    const char* const startTexts[] = {"Lohn- Gehaltsberechnung", "Berechnungsjournal",
                                      "Lohn/Gehaltsberechnung und Berechnungsjournal", "leerem Hauptfenster"};
    auto* start = new QGroupBox(QStringLiteral("Programmstart mit"));
    auto* startLayout = new QVBoxLayout(start);
    for (int value = 0; value < 4; ++value) {
        m_pStart[value] = new QRadioButton(QString::fromUtf8(startTexts[value]));
        m_pStart[value]->setObjectName(QStringLiteral("start%1").arg(value));
        startLayout->addWidget(m_pStart[value]);
        // The lambda holds its own copy of value, so radio 2 still stores 2 after the loop has
        // ended.
        connect(m_pStart[value], &QRadioButton::clicked, this, [value] { g_IniFile.m_nStartUp = value; });
    }
    const char* const dialogTexts[] = {"Lohn/Gehalt", "LSt und SV pflichtig", "LSt § 68 SV pflichtig", "Sachbezug",
                                       "Sonstige Abzüge"};
    auto* dialogs = new QGroupBox(QStringLiteral("Dialog autom. aufklappen"));
    auto* dialogLayout = new QVBoxLayout(dialogs);
    dialogLayout->addWidget(m_pAlle);
    connect(m_pAlle, &QCheckBox::clicked, this, &COptionenPage::OnDialogBox);
    for (int i = 0; i < 5; ++i) {
        m_pDialog[i] = Check("dialog", dialogTexts[i]);
        m_pDialog[i]->setObjectName(QStringLiteral("dialog%1").arg(i));
        dialogLayout->addWidget(m_pDialog[i]);
        connect(m_pDialog[i], &QCheckBox::clicked, this, &COptionenPage::OnDialogBox);
    }
    auto* other = new QGroupBox(QStringLiteral("Sonstiges"));
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(m_pDlgClear);
    otherLayout->addWidget(m_pNettoBrutto);
    connect(m_pDlgClear, &QCheckBox::clicked, this, [this] { g_IniFile.m_nDlgClear = m_pDlgClear->isChecked() ? 1 : 0; });
    connect(m_pNettoBrutto, &QCheckBox::clicked, this,
            [this] { g_IniFile.m_nNettoBrutto = m_pNettoBrutto->isChecked() ? 1 : 0; });
    auto* printing = new QGroupBox(QStringLiteral("Lohn/Gehaltsberechnung"));
    auto* printingLayout = new QHBoxLayout(printing);
    printingLayout->addWidget(new QLabel(QStringLiteral("Anzahl Ausdrucke")));
    printingLayout->addWidget(m_pCopy);
    m_pCopy->setObjectName(QStringLiteral("copy"));
    m_pDatenpfad->setObjectName(QStringLiteral("datenpfad"));
    auto* folder = new QHBoxLayout;
    folder->addWidget(new QLabel(QStringLiteral("Datenverzeichnis:")));
    folder->addWidget(m_pDatenpfad, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(start);
    layout->addWidget(dialogs);
    layout->addWidget(other);
    layout->addWidget(printing);
    layout->addLayout(folder);
    layout->addStretch(1);

    // editingFinished comes on Enter or when the field loses focus, so a half-typed number is not
    // stored; the value is rounded to a whole number of copies.
    connect(m_pCopy, &QLineEdit::editingFinished, this,
            [this] { g_IniFile.m_nCopy = static_cast<int>(std::lround(m_pCopy->value())); });
    connect(m_pDatenpfad, &QLineEdit::editingFinished, this, &COptionenPage::OnDataFolderLeft);
}

void COptionenPage::OnInitDialog() {
    const int startUp = g_IniFile.m_nStartUp;
    // A stored value outside 1 to 3, such as 7, is shown as radio 0, while the setting itself
    // stays as it is until a radio is clicked.
    m_pStart[startUp >= 1 && startUp <= 3 ? startUp : 0]->setChecked(true);
    m_pAlle->setChecked(g_IniFile.m_nDialogs != 0);
    for (int i = 0; i < 5; ++i) {
        m_pDialog[i]->setChecked(DialogSetting(i) != 0);
        // With "Alle" set the single boxes have no say.
        m_pDialog[i]->setEnabled(g_IniFile.m_nDialogs == 0);
    }
    m_pDlgClear->setChecked(g_IniFile.m_nDlgClear != 0);
    m_pNettoBrutto->setChecked(g_IniFile.m_nNettoBrutto != 0);
    m_pDatenpfad->setText(QString::fromStdString(g_IniFile.m_strDatenpfad));
    m_pCopy->Setup(g_IniFile.m_nCopy, 2, 0, 0);
}

// Runs for "Alle" and for each single box and rewrites all the dialog settings. With single
// settings 0,1,0,0,0, ticking "Alle" gives 1,1,1,1,1 and locks the boxes; unticking it unlocks
// them but leaves them at 1, as the earlier choice is not kept.
void COptionenPage::OnDialogBox() {
    const bool all = m_pAlle->isChecked();
    g_IniFile.m_nDialogs = all ? 1 : 0;
    for (int i = 0; i < 5; ++i) {
        if (all) m_pDialog[i]->setChecked(true);
        m_pDialog[i]->setEnabled(!all);
        DialogSetting(i) = m_pDialog[i]->isChecked() ? 1 : 0;
    }
}

void COptionenPage::OnDataFolderLeft() {
    const std::string text = m_pDatenpfad->text().toStdString();
    // Merely passing through the field, or leaving it after Enter has stored the text, must not
    // create a folder or show the message again.
    if (text == g_IniFile.m_strDatenpfad) return;
    if (CreateDataFolder(text)) {
        g_IniFile.m_strDatenpfad = text;
        platform::ui::showMessage(
            "Das Datenverzeichnis wurde geändert.\nZur Aktivierung muß das Programm NEU gestartet werden",
            platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    } else {
        // The setting keeps the old folder, while the field goes on showing the typed text.
        platform::ui::showMessage("Das Datenverzeichnis konnte nicht geändert.\n",
                                  platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    }
}
