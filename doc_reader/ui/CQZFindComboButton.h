#pragma once

#include <QComboBox>

// The search box of the toolbar: an editable box 230 pixels wide whose list holds the texts
// searched before, the newest on top. It asks for a search when Enter is pressed in it or a past
// text is chosen from its list; gaining or losing the focus asks for nothing. The frame puts it
// into the toolbar in place of the command 32876.
class CQZFindComboButton : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kCommandId = 32876;
    static constexpr int kWidth = 230;

    explicit CQZFindComboButton(QWidget* parent = nullptr);

signals:
    void searchRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
