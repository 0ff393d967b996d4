#pragma once

#include <Qt>

class CDGMIO;
class QTreeWidget;
class QTreeWidgetItem;

// Fills the module's navigation tree from the records: under `root` (made by the caller) one item
// per employer ("name,  place", image 1) in file order, under each its employees by name
// (image 2). Every item holds its record number in kRecordRole; an employer's number has 0 in
// its lower 16 bits. The image number is in kImageRole for the container's image list.
namespace dgm_tree {
inline constexpr int kRecordRole = Qt::UserRole;
inline constexpr int kImageRole = Qt::UserRole + 1;
inline constexpr int kEmployerImage = 1;
inline constexpr int kEmployeeImage = 2;
}  // namespace dgm_tree

void FillTree(const CDGMIO& io, QTreeWidget& tree, QTreeWidgetItem* root);
