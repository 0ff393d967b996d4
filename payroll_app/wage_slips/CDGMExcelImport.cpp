#include "payroll_app/wage_slips/CDGMExcelImport.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/DGMSheetKeys.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/GridAddress.h"
#include "platform/ui/MessageBox.h"

namespace {

using C = CDGMImportView;

constexpr std::array<int, CDGMExcelImport::kAmounts> kTargets = {C::Zuschlag1, C::Zuschlag2, C::Sachbezug, C::KFZ,
                                                                 C::Wohnung};

}  // namespace

namespace {

// Two texts compare equal ignoring case exactly when their folded forms are equal: the fold
// (character by character, "ẞ" to "ß" but not "ß" to "ss") is the one QString's case-insensitive
// comparison applies.
QString Folded(const std::string& text) { return QString::fromStdString(text).toCaseFolded(); }

// Both keys in one text that no other pair of keys gives.
QString BothKeys(const QString& key1, const QString& key2) {
    return QString::number(key1.size()) + u':' + key1 + key2;
}

// Cells named in the message, at most; the rest are counted.
constexpr std::size_t kNamedCells = 20;

// Tells once which cells the transfer read as empty because their formulas were saved without a
// result: the amounts of those cells are missing from the import grid.
void TellCellsWithoutValue(const std::vector<std::pair<int, int>>& cells) {
    if (cells.empty()) return;
    std::string names;
    for (std::size_t i = 0; i < cells.size() && i < kNamedCells; ++i) {
        if (i > 0) names += ", ";
        names += platform::grid::columnLetters(cells[i].first) + std::to_string(cells[i].second);
    }
    if (cells.size() > kNamedCells) names += " und " + std::to_string(cells.size() - kNamedCells) + " weitere";
    platform::ui::showMessage("Diese Zellen der Tabelle enthalten eine Formel ohne gespeichertes Ergebnis und "
                              "wurden als leer übernommen: " + names,
                              platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

void Count(QHash<QString, CDGMExcelImport::Match>& index, const QString& key, int row) {
    CDGMExcelImport::Match& match = index[key];
    if (match.count++ == 0) match.firstRow = row;
    match.found = true;
}

}  // namespace

CDGMExcelImport::RowIndex::RowIndex(const CFPSpreadBaseWnd& importGrid, int keyColumn1, int keyColumn2) {
    const int rows = importGrid.rowCount();
    byKey1_.reserve(rows);
    if (keyColumn2 > 0) byBothKeys_.reserve(rows);
    for (int row = 1; row < rows; ++row) {
        const QString key1 = Folded(importGrid.value(keyColumn1, row));
        Count(byKey1_, key1, row);
        if (keyColumn2 > 0) Count(byBothKeys_, BothKeys(key1, Folded(importGrid.value(keyColumn2, row))), row);
    }
}

CDGMExcelImport::Match CDGMExcelImport::RowIndex::FindImportRow(const std::string& key1, const std::string& key2) const {
    const QString folded1 = Folded(key1);
    return key2.empty() ? byKey1_.value(folded1) : byBothKeys_.value(BothKeys(folded1, Folded(key2)));
}

void CDGMExcelImport::Transfer() {
    if (m_pSource == nullptr || m_pTarget == nullptr || m_nVersNrColumn <= 0) return;
    const CFPSpreadBaseWnd& sheet = *m_pSource;
    CFPSpreadBaseWnd& target = m_pTarget->grid();
    bool changed = false;
    // The keys of the import grid do not change during a transfer: only amounts are written.
    const RowIndex index(target, C::SVNr, m_nTageColumn > 0 ? C::LStTage : 0);
    // The cells read that had no value, in the order read.
    std::vector<std::pair<int, int>> withoutValue;
    const auto read = [&](int column, int row) {
        if (sheet.importedWithoutValue(column, row)) withoutValue.emplace_back(column, row);
    };
    // Every sheet row, the last too: the loaded sheet is exactly as long as its used range.
    for (int s = 1; s <= sheet.rowCount(); ++s) {
        read(m_nVersNrColumn, s);
        if (m_nTageColumn > 0) read(m_nTageColumn, s);
        const std::string key1 = DGMSheetKey(sheet.value(m_nVersNrColumn, s));
        const std::string key2 = m_nTageColumn > 0 ? DGMTrimmed(sheet.value(m_nTageColumn, s)) : std::string();
        const Match match = index.FindImportRow(key1, key2);
        if (match.count != 1) continue;
        bool rowChanged = false;
        for (int i = 0; i < kAmounts; ++i) {
            const int column = m_nAmountColumns[static_cast<std::size_t>(i)];
            if (column <= 0) continue;
            read(column, s);
            const double v = DGMSheetAmount(sheet.value(column, s));
            if (v == 0.0) continue;
            const int targetColumn = kTargets[static_cast<std::size_t>(i)];
            const double old = m_bAdd[static_cast<std::size_t>(i)] ? target.GetCellDouble(targetColumn, match.firstRow) : 0.0;
            target.setNumber(targetColumn, match.firstRow, old + v);
            rowChanged = true;
        }
        // The grid reports only the user's edits: the record and the changed flag are ours to keep.
        if (rowChanged) m_pTarget->WriteRecord(match.firstRow);
        changed = changed || rowChanged;
    }
    if (changed) g_bDGMModified = true;
    UpdateTotals();
    TellCellsWithoutValue(withoutValue);
}

void CDGMExcelImport::UpdateTotals() {
    if (m_pTarget == nullptr) return;
    CFPSpreadBaseWnd& g = m_pTarget->grid();
    const int rows = g.rowCount();
    if (rows < 1) return;
    for (int column = C::Bemessung; column <= C::Wohnung; ++column) {
        if (column == C::DBZuschlaege || column == C::DBSachbezuege) continue;
        double sum = 0.0;
        for (int row = 1; row < rows; ++row) sum += g.GetCellDouble(column, row);
        g.setNumber(column, rows, sum);
    }
    g.setValue(C::DBZuschlaege, rows, " ");
    g.setValue(C::DBSachbezuege, rows, " ");
}
