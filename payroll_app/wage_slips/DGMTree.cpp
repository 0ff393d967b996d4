#include "payroll_app/wage_slips/DGMTree.h"

#include <QList>
#include <QString>
#include <QTreeWidget>

#include <algorithm>
#include <unordered_map>

#include "payroll_app/wage_slips/CDGMIO.h"

namespace {

QTreeWidgetItem* MakeItem(const std::string& text, int image, int number) {
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    item->setData(0, dgm_tree::kRecordRole, number);
    item->setData(0, dgm_tree::kImageRole, image);
    return item;
}

}  // namespace

void FillTree(const CDGMIO& io, QTreeWidget& tree, QTreeWidgetItem* root) {
    // Employees by employer in one pass, so a large file does not walk the list per employer.
    std::unordered_map<int, QList<QTreeWidgetItem*>> employees;
    for (const DGMLSatz& satz : io.m_LSaetze) {
        employees[EmployerOf(satz.m_nNummer)].append(MakeItem(satz.GetName(), dgm_tree::kEmployeeImage, satz.m_nNummer));
    }
    for (const DGMISatz& satz : io.m_ISaetze) {
        QTreeWidgetItem* employer = MakeItem(satz.GetName() + ",  " + satz.GetOrt(), dgm_tree::kEmployerImage, satz.m_nNummer);
        root->addChild(employer);
        const auto found = employees.find(EmployerOf(satz.m_nNummer));
        if (found == employees.end()) continue;
        QList<QTreeWidgetItem*>& children = found->second;
        // The tree's own order of the item texts.
        std::stable_sort(children.begin(), children.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
        });
        employer->addChildren(children);
        employees.erase(found);
    }
    // Employees whose employer has no record (ahead of the first I line) belong to no item.
    for (auto& [employer, orphans] : employees) qDeleteAll(orphans);
    tree.expandItem(root);
}
