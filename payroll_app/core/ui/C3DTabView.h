#pragma once

#include <QIcon>
#include <QTabWidget>

#include <vector>

// A tab view whose tabs each hold one child view and carry an image of the tab image list.
// Tabs are found by their title, compared without regard to case.
class C3DTabView : public QTabWidget {
    Q_OBJECT
public:
    explicit C3DTabView(QWidget* parent = nullptr);

    // Index of the first tab with this title, -1 when there is none.
    int FindTab(const QString& title) const;
    int GetCurSelTab() const { return currentIndex(); }
    // A negative index does nothing.
    void SetActiveTab(int index);
    // Removes the tab and destroys its view.
    void DeleteTab(int index);
    // Lays out the tab's views again.
    void ForceRelayout();

    // Adds a tab at the end (index -1) or inserts it at index, with an image of the image list.
    int InsertTab(int index, QWidget* view, const QString& title, int image);
    // The image a tab was given; -1 for none.
    int GetTabImage(int index) const;

private:
    std::vector<QIcon> m_images;
};
