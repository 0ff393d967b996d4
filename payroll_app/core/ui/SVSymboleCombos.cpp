#include "payroll_app/core/ui/SVSymboleCombos.h"

#include <QComboBox>
#include <QString>

#include <functional>

#include "payroll_app/core/db/CSVSymboleRs.h"
#include "shared/ui/CExComboBox.h"

namespace {

// Walks the table from its first row; addRow appends one row and returns its index.
bool FillFromTable(CSVSymboleRs& rs, QComboBox& box, long idBase, int selected, const std::function<int()>& addRow) {
    if (!rs.DoMoveFirst(false)) return false;
    rs.Exchange(CSVSymboleRs::kRead);
    for (;;) {
        box.setItemData(addRow(), static_cast<int>(idBase + rs.Id));
        if (!rs.DoMoveNext(false)) break;
        rs.Exchange(CSVSymboleRs::kRead);
    }
    box.setCurrentIndex(selected);
    return true;
}

}  // namespace

bool FillExCombo(CSVSymboleRs& rs, CExComboBox& box, long idBase, bool clear) {
    const int selected = box.currentIndex();
    if (clear) box.ResetContent();
    // A user symbol has neither symbol nor class: "<B>" and a blank stand in their columns.
    return FillFromTable(rs, box, idBase, selected,
                         [&] { return box.AddItem({"<B>", " ", QString::fromStdString(rs.Text)}); });
}

bool FillCombo(CSVSymboleRs& rs, QComboBox& box, long idBase, bool clear) {
    const int selected = box.currentIndex();
    if (clear) box.clear();
    return FillFromTable(rs, box, idBase, selected, [&] {
        box.addItem(QString::fromStdString(rs.Text));
        return box.count() - 1;
    });
}
