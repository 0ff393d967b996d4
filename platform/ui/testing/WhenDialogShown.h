#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cstring>
#include <functional>
#include <utility>

namespace platform::ui::testing {

// Runs an action from inside the modal loop of the next top-level dialog that matches once it is
// shown, then rejects the dialog should it still be open, so that a failing test never hangs.
class WhenDialogShown : public QObject {
public:
    using Match = std::function<bool(QDialog&)>;
    using Action = std::function<void(QDialog&)>;

    WhenDialogShown(Match matches, Action action) : m_Matches(std::move(matches)), m_Action(std::move(action)) {
        qApp->installEventFilter(this);
    }
    // By the dialog's class name, for classes that live in a library the test cannot name.
    WhenDialogShown(const char* className, Action action)
        : WhenDialogShown([className](QDialog& d) { return std::strcmp(d.metaObject()->className(), className) == 0; },
                          std::move(action)) {}
    // By the dialog's class or any class derived from it.
    WhenDialogShown(const QMetaObject& kind, Action action)
        : WhenDialogShown([&kind](QDialog& d) { return d.metaObject()->inherits(&kind); }, std::move(action)) {}

    ~WhenDialogShown() override { qApp->removeEventFilter(this); }
    bool ran() const { return m_bRan; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        if (dialog && !m_bPosted && dialog->isWindow() && m_Matches(*dialog)) {
            m_bPosted = true;
            QMetaObject::invokeMethod(
                dialog,
                [this, dialog] {
                    m_bRan = true;
                    m_Action(*dialog);
                    if (dialog->isVisible()) dialog->reject();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Match m_Matches;
    Action m_Action;
    bool m_bPosted = false;
    bool m_bRan = false;
};

inline WhenDialogShown::Match titled(const QString& title) {
    return [title](QDialog& d) { return d.windowTitle() == title; };
}

}  // namespace platform::ui::testing
