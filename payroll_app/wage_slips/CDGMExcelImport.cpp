#include "payroll_app/wage_slips/CDGMExcelImport.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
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
// comparison applies, kept as UTF-8. ASCII text, which insurance numbers and days are, folds to
// itself with A-Z lowered, as QString folds it, without the round trip through UTF-16.
void AppendFolded(std::string& out, std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        for (const char c : text) out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return;
    }
    const QByteArray folded =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded().toUtf8();
    out.append(folded.constData(), static_cast<std::size_t>(folded.size()));
}

std::size_t KeyHash(std::string_view key1, std::string_view key2) {
    const std::size_t h1 = std::hash<std::string_view>{}(key1);
    const std::size_t h2 = std::hash<std::string_view>{}(key2);
    return h1 ^ (h2 + 0x9e3779b97f4a7c15ULL + (h1 << 6) + (h1 >> 2));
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

}  // namespace

void CDGMExcelImport::RowIndex::Table::reserve(std::size_t keys) {
    // At most half the slots in use keeps the runs of taken slots short.
    std::size_t size = 16;
    while (size < 2 * keys) size *= 2;
    used_ = 0;
    slots_.assign(size, Slot{});
    spilled_.clear();
}

std::string_view CDGMExcelImport::RowIndex::Table::keysOf(const Slot& slot) const {
    const std::size_t size = std::size_t{slot.size1} + slot.size2;
    if (size <= kInline) return {slot.bytes.data(), size};
    std::size_t at = 0;
    std::memcpy(&at, slot.bytes.data(), sizeof at);
    return {spilled_.data() + at, size};
}

void CDGMExcelImport::RowIndex::Table::add(std::string_view key1, std::string_view key2, int rows, int firstRow) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = KeyHash(key1, key2) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.count == 0) {
            slot.count = rows;
            slot.firstRow = firstRow;
            slot.size1 = static_cast<std::uint32_t>(key1.size());
            slot.size2 = static_cast<std::uint32_t>(key2.size());
            char* to = slot.bytes.data();
            if (key1.size() + key2.size() > kInline) {
                const std::size_t at = spilled_.size();
                std::memcpy(to, &at, sizeof at);
                spilled_.append(key1);
                spilled_.append(key2);
            } else {
                std::copy(key1.begin(), key1.end(), to);
                std::copy(key2.begin(), key2.end(), to + key1.size());
            }
            ++used_;
            return;
        }
        if (slot.size1 == key1.size() && slot.size2 == key2.size()) {
            const std::string_view keys = keysOf(slot);
            if (keys.substr(0, key1.size()) == key1 && keys.substr(key1.size()) == key2) {
                slot.count += rows;
                slot.firstRow = std::min(slot.firstRow, firstRow);
                return;
            }
        }
    }
}

CDGMExcelImport::Match CDGMExcelImport::RowIndex::Table::find(std::string_view key1, std::string_view key2) const {
    if (slots_.empty()) return {};
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = KeyHash(key1, key2) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.count == 0) return {};
        if (slot.size1 == key1.size() && slot.size2 == key2.size()) {
            const std::string_view keys = keysOf(slot);
            if (keys.substr(0, key1.size()) == key1 && keys.substr(key1.size()) == key2) {
                return {true, slot.count, slot.firstRow};
            }
        }
    }
}

void CDGMExcelImport::RowIndex::Table::addFirstKeysOf(const Table& both) {
    reserve(both.used_);
    for (const Slot& slot : both.slots_) {
        if (slot.count > 0) add(both.keysOf(slot).substr(0, slot.size1), {}, slot.count, slot.firstRow);
    }
}

CDGMExcelImport::RowIndex::RowIndex(const CFPSpreadBaseWnd& importGrid, int keyColumn1, int keyColumn2)
    : twoKeys_(keyColumn2 > 0) {
    const int rows = importGrid.rowCount();
    Table& table = twoKeys_ ? byBothKeys_ : byKey1_;
    table.reserve(rows > 1 ? static_cast<std::size_t>(rows - 1) : 0);
    std::string key1;
    std::string key2;
    for (int row = 1; row < rows; ++row) {
        key1.clear();
        AppendFolded(key1, importGrid.value(keyColumn1, row));
        key2.clear();
        if (twoKeys_) AppendFolded(key2, importGrid.value(keyColumn2, row));
        table.add(key1, key2, 1, row);
    }
    key1Made_ = !twoKeys_;
}

CDGMExcelImport::Match CDGMExcelImport::RowIndex::FindImportRow(const std::string& key1, const std::string& key2) const {
    std::string folded1;
    AppendFolded(folded1, key1);
    if (key2.empty()) {
        if (!key1Made_) {
            byKey1_.addFirstKeysOf(byBothKeys_);
            key1Made_ = true;
        }
        return byKey1_.find(folded1, {});
    }
    std::string folded2;
    AppendFolded(folded2, key2);
    return byBothKeys_.find(folded1, folded2);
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
        // Every row counts here, the hidden ones too, in whole cents.
        g.setNumber(column, rows, m_pTarget->ColumnSum(column, true).Amount());
    }
    g.setValue(C::DBZuschlaege, rows, " ");
    g.setValue(C::DBSachbezuege, rows, " ");
}
