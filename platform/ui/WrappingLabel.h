#pragma once

#include <QLabel>

// A note that wraps over as many lines as its text needs and asks its layout for the height of
// those lines at the width it has, so that a text set after the window was laid out is not
// squeezed into one line's height and clipped at its top and bottom.

namespace platform::ui {

class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The height the text takes at the label's width.
    int TextHeight() const;
};

}  // namespace platform::ui
