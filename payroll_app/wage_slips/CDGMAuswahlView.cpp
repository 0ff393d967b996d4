/*
 * Shows a wage-slip file as a tree of employers and employees and reports the chosen record to its
 * container. Rebuild makes the root, lets FillTree add the records below it and then sets the
 * icons from the image number stored in each item. Each item also carries a record number, which
 * links a selection back to the data: it is sent out through itemChosen and yields the employer in
 * GetSelectedEmployer. The root holds a reserved value instead, which both places must filter out.
 */
#include "payroll_app/wage_slips/CDGMAuswahlView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

#include <functional>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/DGMTree.h"
#include "platform/grid/FileChooser.h"
#include "platform/text/CodePage.h"

namespace {

constexpr qint32 kRootData = -1;

// Qt keeps override cursors on a stack, so each one set must be restored exactly once, also on an
// early return. A copy would restore twice, hence the deleted copy operations.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Turns the text back into its Windows-1252 bytes and reads those as code page 850. A German "ä"
// is byte 0x84 in 850 and was shown as "„"; this gives the "ä" back. Plain ASCII stays the same.
// Text that is already right gets damaged, as "ä" would become "õ", so it must run only once per
// text.
QString OemToAnsi(const QString& text) {
    const std::string asRead = platform::fromUtf8(text.toStdString(), platform::CodePage::Windows1252);
    return QString::fromStdString(platform::toUtf8(asRead, platform::CodePage::Cp850));
}

// Visits children before their own descendants and leaves out the starting item itself, which is
// why the root keeps its text and gets no icon.
void ForEachItemBelow(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& visit) {
    for (int i = 0; i < item->childCount(); ++i) {
        visit(item->child(i));
        ForEachItemBelow(item->child(i), visit);
    }
}

}  // namespace

CDGMAuswahlView::CDGMAuswahlView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("CDGMAuswahlView"));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentItemChanged(current); });
}

// Bitmap 746 drawn anew: 1 an employer (a house), 2 an employee (a head and shoulders).
QIcon CDGMAuswahlView::Image(int number) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    // Any other number draws nothing and gives a fully transparent icon.
    if (number == dgm_tree::kEmployerImage) {
        painter.setBrush(QColor(0xC0, 0x80, 0x40));
        painter.drawRect(3, 7, 10, 8);
        painter.setBrush(QColor(0xA0, 0x20, 0x20));
        painter.drawPolygon(QPolygon({QPoint(1, 8), QPoint(8, 1), QPoint(15, 8)}));
    } else if (number == dgm_tree::kEmployeeImage) {
        painter.setBrush(QColor(0x30, 0x60, 0xB0));
        painter.drawEllipse(5, 1, 6, 6);
        painter.drawRoundedRect(2, 8, 12, 7, 3, 3);
    }
    return QIcon(pixmap);
}

void CDGMAuswahlView::Rebuild(const CDGMIO& io) {
    WaitCursor wait;
    // Deletes all items, so item pointers kept from before are invalid from here on.
    clear();
    auto* root = new QTreeWidgetItem(QStringList{QString::asprintf("Lohnzettel für %d:", static_cast<int>(io.m_nJahr))});
    root->setData(0, dgm_tree::kRecordRole, kRootData);
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    addTopLevelItem(root);
    FillTree(io, *this, root);
    ForEachItemBelow(root, [](QTreeWidgetItem* item) {
        item->setIcon(0, Image(item->data(0, dgm_tree::kImageRole).toInt()));
    });
    setFocus();
    // Making the first employer current also emits itemChosen, so the container follows a rebuild
    // without a further call. With no records there is no such signal.
    if (root->childCount() > 0) setCurrentItem(root->child(0));
}

int CDGMAuswahlView::GetSelectedEmployer() const {
    const QTreeWidgetItem* item = currentItem();
    if (item == nullptr) return -1;
    const qint32 data = item->data(0, dgm_tree::kRecordRole).toInt();
    // Tested before unpacking, because -1 is a marker and not a packed record number.
    if (data == kRootData) return -1;
    return EmployerOf(data);
}

bool CDGMAuswahlView::ChooseTransferFile(CDGMIO& io, std::string& path) {
    platform::grid::FileRequest request;
    request.mode = platform::grid::FileRequest::Mode::Open;
    request.filter = "Alle Dateien (*.*);;ASC Dateien (*.asc);;Text Dateien (*.txt)";
    request.parent = this;
    const std::string chosen = platform::grid::chooseFile(request);
    // A cancelled choice comes back empty and is never passed to the check; in both failing cases
    // path keeps its old value.
    if (chosen.empty() || !io.CheckTransferFile(chosen)) return false;
    WaitCursor wait;
    path = chosen;
    return true;
}

// Changes only the displayed texts. The record numbers stay, so selection still works, but a later
// Rebuild fills the tree from the records again.
void CDGMAuswahlView::ConvertItemsOemToAnsi() {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        ForEachItemBelow(topLevelItem(i), [](QTreeWidgetItem* item) { item->setText(0, OemToAnsi(item->text(0))); });
    }
}

void CDGMAuswahlView::OnCurrentItemChanged(QTreeWidgetItem* current) {
    // Qt passes null when no item is current any more, for instance once the tree is empty.
    if (current == nullptr) return;
    const qint32 data = current->data(0, dgm_tree::kRecordRole).toInt();
    if (data != kRootData) emit itemChosen(data);
}
