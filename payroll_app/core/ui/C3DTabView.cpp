#include "payroll_app/core/ui/C3DTabView.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QTabBar>

namespace {

// The tab images by their index in the image list; indexes without an entry show none.
std::vector<QIcon> MakeTabImages(const QStyle& style) {
    std::vector<QIcon> images(21);
    images[11] = style.standardIcon(QStyle::SP_FileDialogDetailedView);
    images[15] = style.standardIcon(QStyle::SP_FileDialogInfoView);
    images[16] = style.standardIcon(QStyle::SP_FileDialogListView);
    images[20] = style.standardIcon(QStyle::SP_FileDialogContentsView);
    return images;
}

}  // namespace

C3DTabView::C3DTabView(QWidget* parent) : QTabWidget(parent), m_images(MakeTabImages(*style())) {
    setIconSize(QSize(16, 16));
    setDocumentMode(true);
}

int C3DTabView::FindTab(const QString& title) const {
    for (int i = 0; i < count(); ++i) {
        if (tabText(i).compare(title, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void C3DTabView::SetActiveTab(int index) {
    if (index >= 0) setCurrentIndex(index);
}

void C3DTabView::DeleteTab(int index) {
    QWidget* view = widget(index);
    if (view == nullptr) return;
    removeTab(index);
    delete view;
}

void C3DTabView::ForceRelayout() {
    QEvent request(QEvent::LayoutRequest);
    QApplication::sendEvent(this, &request);
}

int C3DTabView::InsertTab(int index, QWidget* view, const QString& title, int image) {
    const QIcon icon = image >= 0 && image < static_cast<int>(m_images.size()) ? m_images[image] : QIcon();
    const int at = insertTab(index, view, icon, title);
    tabBar()->setTabData(at, image);
    return at;
}

int C3DTabView::GetTabImage(int index) const {
    const QVariant image = tabBar()->tabData(index);
    return image.isValid() ? image.toInt() : -1;
}
