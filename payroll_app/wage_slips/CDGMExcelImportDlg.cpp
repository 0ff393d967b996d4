/*
 * Asks which sheet columns hold the keys and the amounts, and loads a workbook into the caller's
 * grid on the way. With a path, the constructor opens the workbook and imports its first sheet; a
 * later change in the sheet list imports the newly chosen sheet into the same grid. OK is enabled
 * only while some amount has a column. accept() then turns the list positions into column numbers,
 * which the caller reads through Choice().
 */
#include "payroll_app/wage_slips/CDGMExcelImportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/FieldWidth.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/Workbook.h"
#include "platform/ui/MessageBox.h"
#include "shared/ui/DialogButtons.h"

namespace {

constexpr const char* kEmpty = "--Leer--";
constexpr std::array<const char*, CDGMExcelImport::kAmounts> kAmountLabels = {
    "Hinzurechnung 1", "Hinzurechnung 2", "Sachbezug", "SB KFZ", "SB Wohnung"};

// Only the letters A to Z can be chosen, although the grid has more columns.
void FillColumnCombo(QComboBox& box, int selection, bool withEmpty) {
    box.clear();
    // With the empty entry first, list position and column number agree: 0 is none, 1 is A, 26 is
    // Z. Without it A sits at position 0, and whoever reads the box has to add 1.
    if (withEmpty) box.addItem(QString::fromLatin1(kEmpty));
    for (char c = 'A'; c <= 'Z'; ++c) box.addItem(QString(QChar::fromLatin1(c)));
    box.setCurrentIndex(selection);
}

constexpr int kWidestPath = 640;

}  // namespace

CDGMExcelImportDlg::CDGMExcelImportDlg(const std::string& path, CFPSpreadBaseWnd& sheetGrid, QWidget* parent)
    : QDialog(parent),
      m_sheetGrid(sheetGrid),
      m_pPath(new QLineEdit(QString::fromStdString(path), this)),
      m_pSheet(new QComboBox(this)),
      m_pVersNr(new QComboBox(this)),
      m_pTage(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Exceldatei Import"));
    setObjectName(QStringLiteral("CDGMExcelImportDlg"));
    auto* pathLabel = new QLabel(QStringLiteral("Excel Dateiname:"), this);
    auto* sheetLabel = new QLabel(QStringLiteral("Tabelle"), this);
    m_pPath->setReadOnly(true);
    // The chosen file's path whole, up to a width that keeps the dialog on a small screen.
    platform::ui::widenWithText(*m_pPath, kWidestPath);

    auto* group = new QGroupBox(QStringLiteral("Import"), this);
    auto* columns = new QGridLayout(group);
    columns->addWidget(new QLabel(QStringLiteral("Tabellenspalte"), group), 0, 1);
    columns->addWidget(new QLabel(QStringLiteral("Werte"), group), 0, 2);
    columns->addWidget(new QLabel(QStringLiteral("SV Nummer"), group), 1, 0);
    columns->addWidget(m_pVersNr, 1, 1);
    columns->addWidget(new QLabel(QStringLiteral("Tage"), group), 2, 0);
    columns->addWidget(m_pTage, 2, 1);
    columns->addWidget(new QLabel(QStringLiteral("Tabellenspalte"), group), 3, 1);
    FillColumnCombo(*m_pVersNr, 0, false);
    FillColumnCombo(*m_pTage, 0, true);
    // Rows 0 to 3 hold the headings and the two key boxes, so amount i goes into row 4 + i, the
    // fifth into row 8. The same i is the place in kAmountLabels, m_amounts and m_add, so all of
    // them must keep the transfer order of CDGMExcelImport.
    for (int i = 0; i < CDGMExcelImport::kAmounts; ++i) {
        auto* box = new QComboBox(group);
        auto* add = new QCheckBox(QStringLiteral("Addieren"), group);
        FillColumnCombo(*box, 0, true);
        columns->addWidget(new QLabel(QString::fromUtf8(kAmountLabels[static_cast<std::size_t>(i)]), group), 4 + i, 0);
        columns->addWidget(box, 4 + i, 1);
        columns->addWidget(add, 4 + i, 2);
        m_amounts[static_cast<std::size_t>(i)] = box;
        m_add[static_cast<std::size_t>(i)] = add;
        connect(box, &QComboBox::currentIndexChanged, this, &CDGMExcelImportDlg::UpdateOkButton);
    }

    auto* top = new QGridLayout;
    top->addWidget(pathLabel, 0, 0);
    top->addWidget(m_pPath, 0, 1);
    top->addWidget(sheetLabel, 1, 0);
    top->addWidget(m_pSheet, 1, 1);
    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(buttons);

    m_pOk->setEnabled(false);
    if (!path.empty()) {
        LoadWorkbook(path);
    } else {
        // With no file to name or sheet to choose, these fields stay visible but greyed out.
        for (QWidget* w : std::initializer_list<QWidget*>{pathLabel, m_pPath, sheetLabel, m_pSheet}) w->setEnabled(false);
    }
    // Connected after the first load: filling the list must not load the sheet a second time.
    connect(m_pSheet, &QComboBox::currentIndexChanged, this, &CDGMExcelImportDlg::OnSheetChange);
    UpdateOkButton();
}

// Defined here, where Workbook is a complete type: the header only declares it, and the unique_ptr
// needs the full type to delete it.
CDGMExcelImportDlg::~CDGMExcelImportDlg() = default;

bool CDGMExcelImportDlg::LoadWorkbook(const std::string& path) {
    std::string error;
    m_workbook = platform::grid::Workbook::open(path, &error);
    bool loaded = false;
    // m_workbook is tested first, so a file that did not open is not dereferenced. m_nSheet is
    // still 0 here, the first sheet. The list is filled only after that sheet was imported, so a
    // failed load leaves it empty.
    if (m_workbook && m_sheetGrid.ImportExcelSheet(1, *m_workbook, m_nSheet, &error)) {
        // The user sees sheets counted from 1, while list positions and m_nSheet count from 0:
        // "Tabelle 1" is index 0.
        for (int n = 1; n <= m_workbook->sheetCount(); ++n) m_pSheet->addItem(QStringLiteral("Tabelle %1").arg(n));
        if (m_pSheet->count() > 0) {
            m_pSheet->setCurrentIndex(0);
            loaded = true;
        }
    }
    if (!loaded) {
        platform::ui::showMessage(QStringLiteral("Datei %1, konnte nicht gelesen werden")
                                      .arg(QString::fromStdString(path))
                                      .toStdString(),
                                  platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    }
    UpdateOkButton();
    return loaded;
}

void CDGMExcelImportDlg::OnSheetChange(int index) {
    // A combo box reports -1 when nothing is selected, which is no sheet number.
    if (index < 0 || !m_workbook) return;
    m_nSheet = index;
    if (!m_sheetGrid.ImportExcelSheet(1, *m_workbook, m_nSheet, nullptr)) {
        platform::ui::showMessage("Excelsheet konnte nicht gelesen werden!",
                                  platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    }
}

// Without an amount column there is nothing to transfer.
void CDGMExcelImportDlg::UpdateOkButton() {
    bool any = false;
    // Position 0 is the empty entry, so only a position above 0 counts as an assigned column.
    for (const QComboBox* box : m_amounts) any = any || (box != nullptr && box->currentIndex() > 0);
    if (m_pOk) m_pOk->setEnabled(any);
}

void CDGMExcelImportDlg::accept() {
    // This list has no empty entry: position 0 is A and becomes column 1. The days and amount
    // lists start with the empty entry, so their position already is the column number. m_choice
    // is filled only here, so a cancelled dialog keeps its defaults.
    m_choice.versNrColumn = m_pVersNr->currentIndex() + 1;
    m_choice.tageColumn = m_pTage->currentIndex();
    for (std::size_t i = 0; i < m_amounts.size(); ++i) {
        m_choice.amountColumns[i] = m_amounts[i]->currentIndex();
        m_choice.add[i] = m_add[i]->isChecked();
    }
    QDialog::accept();
}
