#include "payroll_app/reports/CDnAuswahlView.h"

#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/ui/EmployeeLists.h"

CDnAuswahlView::CDnAuswahlView(CAdrRs& rs, const CTarvCalc& calc, QWidget* parent)
    : QTreeWidget(parent), m_rs(rs), m_calc(calc) {
    setObjectName(QStringLiteral("CDnAuswahlView"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CDnAuswahlView::OnSelectionChanged);
}

void CDnAuswahlView::FillAndSelect(int year, long id) {
    setUpdatesEnabled(false);
    m_bReady = false;
    clear();
    FillEmployeeListView(m_rs, *this, "", year, true, m_calc);
    if (id < 0) {
        if (QTreeWidgetItem* first = topLevelItem(0)) {
            setCurrentItem(first);
            m_rs.FindById(first->data(0, Qt::UserRole).toInt(), true);
        }
    } else {
        for (int index = 0; index < topLevelItemCount(); ++index) {
            QTreeWidgetItem* item = topLevelItem(index);
            if (item->data(0, Qt::UserRole).toLongLong() != id) continue;
            setCurrentItem(item);
            m_rs.FindById(id, true);
            emit employeeChosen(index);
            break;
        }
    }
    m_bReady = true;
    setUpdatesEnabled(true);
    setFocus();
}

void CDnAuswahlView::OnSelectionChanged() {
    if (!m_bReady) return;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* item = selected.front();
    m_rs.FindById(item->data(0, Qt::UserRole).toInt(), false);
    emit employeeChosen(indexOfTopLevelItem(item));
}
