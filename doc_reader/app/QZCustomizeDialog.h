#pragma once

#include <QDialog>

#include <vector>

class CMainFrame;
class QListWidget;
class QListWidgetItem;

// The dialog "Anpassen": one check box per toolbar button of the frame, checked while the button
// is shown, and "Zurücksetzen", which gives the toolbar back its first state. Each change takes
// effect at once. Made on the stack for one use.
class QZCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit QZCustomizeDialog(CMainFrame& frame);

private:
    // Checks the boxes of the buttons that are shown.
    void ReadButtons();
    void OnItemChanged(QListWidgetItem* item);

    CMainFrame& m_frame;
    std::vector<int> m_commands;
    QListWidget* m_list;
};
