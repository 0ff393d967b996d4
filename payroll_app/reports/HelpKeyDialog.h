#pragma once

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

#include "platform/ui/Help.h"

// A modal dialog whose F1 opens the application's help at the dialog's topic, before any field
// can take the key for itself.
class HelpKeyDialog : public QDialog {
public:
    HelpKeyDialog(int helpTopic, QWidget* parent) : QDialog(parent), m_nHelpTopic(helpTopic) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            event->accept();
            return true;
        }
        return QDialog::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F1) {
            platform::ui::openApplicationHelp(m_nHelpTopic);
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    int m_nHelpTopic;
};
