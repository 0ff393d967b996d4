#pragma once

#include <QWidget>

// The body of one of the reader's docking panes: its control fills the pane but for one pixel
// on each side, where a frame in the button-shadow colour is drawn around it. The frame puts the
// body into its dock.
class QZFramedPane : public QWidget {
    Q_OBJECT
protected:
    explicit QZFramedPane(QWidget* parent);

    // The control becomes a child of the pane.
    void SetControl(QWidget* control);

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_control = nullptr;
};
