#include "payroll_app/wage_slips/CDGMExcelImport.h"

#include <QString>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/DGMSheetKeys.h"
#include "platform/grid/CFPSpreadBaseWnd.h"

namespace {

using C = CDGMImportView;

constexpr std::array<int, CDGMExcelImport::kAmounts> kTargets = {C::Zuschlag1, C::Zuschlag2, C::Sachbezug, C::KFZ,
                                                                 C::Wohnung};

}  // namespace

CDGMExcelImport::Match CDGMExcelImport::FindImportRow(const CFPSpreadBaseWnd& importGrid, int keyColumn1,
                                                      int keyColumn2, const std::string& key1,
                                                      const std::string& key2) {
    const auto same = [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
    };
    Match match;
    for (int row = 1; row < importGrid.rowCount(); ++row) {
        if (!same(importGrid.value(keyColumn1, row), key1)) continue;
        if (!key2.empty() && !same(importGrid.value(keyColumn2, row), key2)) continue;
        if (match.count++ == 0) match.firstRow = row;
        match.found = true;
    }
    return match;
}

void CDGMExcelImport::Transfer() {
    if (m_pSource == nullptr || m_pTarget == nullptr || m_nVersNrColumn <= 0) return;
    const CFPSpreadBaseWnd& sheet = *m_pSource;
    CFPSpreadBaseWnd& target = m_pTarget->grid();
    bool changed = false;
    // Every sheet row, the last too: the loaded sheet is exactly as long as its used range.
    for (int s = 1; s <= sheet.rowCount(); ++s) {
        const std::string key1 = DGMSheetKey(sheet.value(m_nVersNrColumn, s));
        const std::string key2 = m_nTageColumn > 0 ? DGMTrimmed(sheet.value(m_nTageColumn, s)) : std::string();
        const Match match = FindImportRow(target, C::SVNr, C::LStTage, key1, key2);
        if (match.count != 1) continue;
        bool rowChanged = false;
        for (int i = 0; i < kAmounts; ++i) {
            const int column = m_nAmountColumns[static_cast<std::size_t>(i)];
            if (column <= 0) continue;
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
