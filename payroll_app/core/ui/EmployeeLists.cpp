#include "payroll_app/core/ui/EmployeeLists.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QStyle>
#include <QString>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "shared/ui/ListHelpers.h"

namespace {

// The widest an employee list grows to show its columns side by side, so that the window it stands
// in stays on a small screen.
constexpr int kWidestList = 420;
// The minimum width the list's window gave it, kept apart from the width its texts need.
constexpr char kOwnMinimumWidth[] = "ownMinimumWidth";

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
    // Every column is as wide as its longest name or place with its picture and check box, and the
    // list as wide as its columns side by side, so that no place runs past the list's edge (up to a
    // width that keeps the window on a small screen). Room the list has beyond that goes to the
    // names, up to the two thirds of the list they were laid out for.
    const QAbstractItemView& items = view;  // the tree's own measure of a column is public only here
    std::vector<int> needed;
    int total = 0;
    for (int column = 0; column < view.columnCount(); ++column) {
        needed.push_back(std::max(items.sizeHintForColumn(column), view.header()->sectionSizeHint(column)));
        total += needed.back();
    }
    if (!view.property(kOwnMinimumWidth).isValid()) view.setProperty(kOwnMinimumWidth, view.minimumWidth());
    const int around = 2 * view.frameWidth() + view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    view.setMinimumWidth(std::max(view.property(kOwnMinimumWidth).toInt(), std::min(kWidestList, total + around)));
    const int share = view.width() / 3 * 2;
    const int room = view.viewport()->width();
    for (int column = 0; column < view.columnCount(); ++column) {
        int width = needed[static_cast<std::size_t>(column)];
        if (column == 0) width += std::max(0, std::min(share - width, room - total));
        view.header()->resizeSection(column, width);
    }
}
