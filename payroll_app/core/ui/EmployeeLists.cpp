#include "payroll_app/core/ui/EmployeeLists.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QString>
#include <QTreeWidget>

#include <algorithm>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "shared/ui/ListHelpers.h"

namespace {

QString ListName(const CAdrRs& rs) {
    return QString::fromStdString(rs.Ausgetreten != 0 ? "* " + rs.Suchname : rs.Suchname);
}

}  // namespace

bool FillEmployeeCombo(CAdrRs& rs, QComboBox& box, bool newEmployeeEntry, const CTarvCalc& calc) {
    rs.SetSort("Suchname,Ort");
    box.clear();
    box.addItem(newEmployeeEntry ? "[neuer Dienstnehmer]" : "[ohne Namen]", -1);
    if (!rs.MoveFirstRecord(false)) return false;
    do {
        if (rs.IsListed(calc.Jahr)) box.addItem(ListName(rs), rs.Id);
    } while (rs.MoveNextRecord(false));
    box.setCurrentIndex(0);
    return true;
}

bool FillEmployeeListBox(CAdrRs& rs, QListWidget& list, const CTarvCalc& calc) {
    rs.SetSort("Suchname,Ort");
    list.clear();
    if (!rs.MoveFirstRecord(false)) return false;
    do {
        if (!rs.IsListed(calc.Jahr)) continue;
        auto* item = new QListWidgetItem(ListName(rs), &list);
        item->setData(Qt::UserRole, rs.Id);
    } while (rs.MoveNextRecord(false));
    return true;
}

bool FillEmployeeListView(CAdrRs& rs, QTreeWidget& view, const std::string& name, int year, bool includeAll,
                          const CTarvCalc& calc) {
    view.clear();
    view.setColumnCount(2);
    view.setHeaderLabels({"Name", "Ort"});
    view.setRootIsDecorated(false);
    for (int column = 0; column < 2; ++column) view.headerItem()->setTextAlignment(column, Qt::AlignLeft);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setAllColumnsShowFocus(true);

    if (year == 0) year = calc.Jahr;
    long named = -1;
    rs.SetSort("Suchname,Ort");
    if (!rs.MoveFirstRecord(false)) return false;
    int item = 0;
    do {
        const bool shown = rs.IsListed(year) && rs.EintrittJahr <= year && (includeAll || rs.Lohnsteuer != 0);
        if (!shown) continue;
        SetListItemText(&view, item, 0, QString::fromStdString(rs.Suchname), rs.Ausgetreten != 0 ? 1 : 0);
        SetListItemText(&view, item, 1, QString::fromStdString(rs.Ort));
        view.topLevelItem(item)->setData(0, Qt::UserRole, rs.Id);
        ++item;
        if (!name.empty() && name == rs.Suchname) named = rs.Id;
    } while (rs.MoveNextRecord(true));
    if (named != -1) rs.FindById(named, false);
    FitEmployeeColumns(view);
    return true;
}

void FitEmployeeColumns(QTreeWidget& view) {
    // Two thirds of the list's width each, as the list was laid out for, but never narrower than
    // the longest name or place with its picture and check box.
    const int share = view.width() / 3 * 2;
    const QAbstractItemView& items = view;  // the tree's own measure of a column is public only here
    for (int column = 0; column < view.columnCount(); ++column) {
        const int needed = std::max(items.sizeHintForColumn(column), view.header()->sectionSizeHint(column));
        view.header()->resizeSection(column, std::max(share, needed));
    }
}
