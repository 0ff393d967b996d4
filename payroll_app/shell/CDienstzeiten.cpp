#include "payroll_app/shell/CDienstzeiten.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TSpread.h"
#include "platform/text/GermanFormat.h"
#include "platform/ui/Help.h"

namespace {

using platform::grid::CellType;
using platform::grid::kAll;

constexpr int kFirma = 1, kVon = 2, kBis = 3, kJahre = 4, kTage = 5, kAbfertigung = 6;
constexpr int kColumns = 6;
constexpr int kCurrentRow = 2;
constexpr int kLastEntryRow = 10;
constexpr int kTotalRow = 11;
// One day less for every four years: the leap days are not counted as service.
constexpr long kLeapCycle = 1460;

QFont GridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The date the cell shows, read as "DD.MM.YYYY" whatever the user's locale.
std::optional<double> ShownDate(const TSpread& grid, int column, int row) {
    const auto date = platform::parseGermanDate(grid.formattedText(column, row));
    if (!date) return std::nullopt;
    return date->dayCount();
}

}  // namespace

CDienstzeiten::CDienstzeiten(QWidget* parent)
    : QDialog(parent), m_pGrid(new TSpread(this)), m_pJahre(new QLabel(this)), m_pTage(new QLabel(this)) {
    setObjectName(QStringLiteral("CDienstzeiten"));
    setWindowTitle(QString::fromUtf8("Tarvenza - Ermittlung von Dienstzeiten"));
    m_pGrid->setObjectName(QStringLiteral("grid"));
    m_pJahre->setObjectName(QStringLiteral("jahre"));
    m_pTage->setObjectName(QStringLiteral("tage"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* take = buttons->addButton(QString::fromUtf8("Übernehmen"), QDialogButtonBox::AcceptRole);
    take->setObjectName(QStringLiteral("uebernehmen"));
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(take, &QPushButton::clicked, this, &CDienstzeiten::OnUebernehmen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* totals = new QFormLayout;
    totals->addRow(QStringLiteral("Anzahl  Jahre"), m_pJahre);
    totals->addRow(QStringLiteral("Resttage"), m_pTage);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid, 1);
    layout->addLayout(totals);
    layout->addWidget(buttons);
    resize(640, 380);

    TSpread& grid = *m_pGrid;
    platform::grid::SetupDialogGrid(grid, kColumns, kTotalRow, TSpread::EnterAction::Next);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(kAll, kAll, kAll, kAll, GridFont());
    grid.setCellType(kFirma, 1, kColumns, 1, CellType::staticText(CellType::kAlignCenter));
    grid.setCellType(kFirma, 2, kFirma, kTotalRow, CellType::staticText(CellType::kAlignLeft));
    grid.setCellType(kVon, 2, kBis, kTotalRow, CellType::date(0));
    grid.setCellType(kJahre, 2, kTage, kTotalRow, CellType::integer(0, 366));
    grid.setCellType(kAbfertigung, 2, kAbfertigung, kTotalRow,
                     CellType::floatNumber(CellType::kFloatSeparators, 9, 2, -999999999.99, 999999999.99));
    // Employer names are typed: an edit cell where the heading column is static elsewhere.
    grid.setCellType(kFirma, 3, kFirma, kLastEntryRow, CellType::editText(0));
    for (int column = kVon; column <= kBis; ++column) platform::grid::SetInputCell(grid, column, kCurrentRow, true);
    for (int row = 3; row <= kLastEntryRow; ++row) {
        for (int column : {kFirma, kVon, kBis, kAbfertigung}) platform::grid::SetInputCell(grid, column, row, true);
    }
    const char* headings[] = {"Firma", "von", "bis", "Jahre", "+Tage", "Erh. Abfertigung"};
    for (int column = 1; column <= kColumns; ++column) grid.setValue(column, 1, headings[column - 1]);
    grid.setValue(kFirma, kCurrentRow, "Aktuelle Dienstzeit");

    for (int row = kCurrentRow; row <= kLastEntryRow; ++row) {
        const int entry = row - 1;
        if (g_Calc.DZVon[entry].empty()) continue;
        grid.setFormattedText(kVon, row, g_Calc.DZVon[entry]);
        grid.setFormattedText(kBis, row, g_Calc.DZBis[entry]);
        if (row != kCurrentRow) grid.setValue(kFirma, row, g_Calc.DZFirma[entry]);
        if (g_Calc.DZAbfErhalten[entry] > 0) grid.setNumber(kAbfertigung, row, g_Calc.DZAbfErhalten[entry]);
    }
    grid.clearData(kFirma, kTotalRow, kVon, kTotalRow);
    WorkOut();
    connect(m_pGrid, &TSpread::cellChanged, this, &CDienstzeiten::WorkOut);
}

void CDienstzeiten::WorkOut() {
    const QSignalBlocker blocker(m_pGrid);
    TSpread& grid = *m_pGrid;
    double severance = 0.0;
    for (int row = kCurrentRow; row <= kLastEntryRow; ++row) severance += grid.number(kAbfertigung, row).value_or(0.0);
    grid.setNumber(kAbfertigung, kTotalRow, severance);
    m_dAbfErhalten = severance;

    long total = 0;
    for (int row = kCurrentRow; row <= kTotalRow; ++row) {
        const auto from = ShownDate(grid, kVon, row);
        const auto to = ShownDate(grid, kBis, row);
        if (!from || !to) continue;
        long days = static_cast<long>(*to - *from) + 1;
        if (days < 0) days = 0;
        const long counted = days - days / kLeapCycle;
        grid.setInteger(kJahre, row, counted / 365);
        grid.setInteger(kTage, row, counted % 365);
        total += days;
    }
    m_nAktJahre = static_cast<int>(grid.integer(kJahre, kCurrentRow).value_or(0));
    const long counted = total - total / kLeapCycle;
    const long years = counted / 365;
    m_pJahre->setText(QString::number(years));
    m_pTage->setText(QString::number(counted - 365 * years));
    m_nVorJahre = static_cast<int>(years) - m_nAktJahre;
}

void CDienstzeiten::OnUebernehmen() {
    for (int row = kCurrentRow; row <= kLastEntryRow; ++row) {
        const int entry = row - 1;
        g_Calc.DZFirma[entry] = m_pGrid->value(kFirma, row);
        g_Calc.DZVon[entry] = m_pGrid->formattedText(kVon, row);
        g_Calc.DZBis[entry] = m_pGrid->formattedText(kBis, row);
        g_Calc.DZAbfErhalten[entry] = m_pGrid->number(kAbfertigung, row).value_or(0.0);
    }
    accept();
}

void CDienstzeiten::SetColumnWidths() {
    const int w = m_pGrid->clientRect().width();
    m_pGrid->setColumnWidth(kFirma, 2 * (w / 6));
    m_pGrid->setColumnWidth(kVon, w / 6);
    m_pGrid->setColumnWidth(kBis, w / 6);
    m_pGrid->setColumnWidth(kJahre, w / 12 + 2);
    m_pGrid->setColumnWidth(kTage, w / 12 + 2);
    m_pGrid->setColumnWidth(kAbfertigung, w / 6 + 2);
}

void CDienstzeiten::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    SetColumnWidths();
    m_pGrid->setActiveCell(kVon, kCurrentRow);
}

void CDienstzeiten::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}
