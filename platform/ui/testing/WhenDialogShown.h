#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cstring>
#include <functional>
#include <utility>

namespace platform::ui::testing {

// Set on a dialog a WhenDialogShown has taken: a catch-all that closes the dialogs nobody expects
// leaves it to its answer.
inline constexpr const char* kAnsweredByTest = "tarvAnsweredByTest";

// Runs an action from inside the modal loop of the next top-level dialog that matches once it is
// shown (or once it is up, see Moment), then rejects the dialog should it still be open, so that a
// failing test never hangs.
class WhenDialogShown : public QObject {
public:
    using Match = std::function<bool(QDialog&)>;
    using Action = std::function<void(QDialog&)>;

    // When the action runs. Shown: in the first round of the dialog's loop, before the loop has
    // done anything else. Up: as a user acts, once the dialog has the keyboard and its loop has
    // gone round a few times more, so that what the program left queued when it opened the dialog
    // (a widget's close, a deferred deletion) has happened inside the dialog's loop, as it does
    // while a user reads the dialog. A dialog that never gets the keyboard is rejected unanswered
    // (ran() stays false).
    enum class Moment { Shown, Up };

    WhenDialogShown(Match matches, Action action, Moment moment = Moment::Shown)
        : m_Matches(std::move(matches)), m_Action(std::move(action)), m_Moment(moment) {
        qApp->installEventFilter(this);
    }
    // By the dialog's class name, for classes that live in a library the test cannot name.
    WhenDialogShown(const char* className, Action action, Moment moment = Moment::Shown)
        : WhenDialogShown([className](QDialog& d) { return std::strcmp(d.metaObject()->className(), className) == 0; },
                          std::move(action), moment) {}
    // By the dialog's class or any class derived from it.
    WhenDialogShown(const QMetaObject& kind, Action action, Moment moment = Moment::Shown)
        : WhenDialogShown([&kind](QDialog& d) { return d.metaObject()->inherits(&kind); }, std::move(action), moment) {}

    ~WhenDialogShown() override { qApp->removeEventFilter(this); }
    bool ran() const { return m_bRan; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        if (dialog && !m_bPosted && dialog->isWindow() && m_Matches(*dialog)) {
            m_bPosted = true;
            dialog->setProperty(kAnsweredByTest, true);
            actInLaterRound(dialog, QDeadlineTimer(kGiveUpMs), 0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Rounds of the dialog's loop let pass once it has the keyboard (Moment::Up): what is queued
    // in one round runs in the next, a deletion it queues in the one after.
    static constexpr int kRoundsWhenUp = 3;
    static constexpr int kGiveUpMs = 10000;

    // Each step is queued, so it runs in a later round of the dialog's own loop.
    void actInLaterRound(QDialog* dialog, QDeadlineTimer deadline, int roundsUp) {
        QMetaObject::invokeMethod(
            dialog,
            [this, dialog, deadline, roundsUp] {
                if (m_Moment == Moment::Up) {
                    if (!dialog->isVisible()) return;
                    if (deadline.hasExpired()) {
                        dialog->reject();
                        return;
                    }
                    const bool up = dialog->isActiveWindow();
                    if (!up || roundsUp < kRoundsWhenUp) {
                        actInLaterRound(dialog, deadline, up ? roundsUp + 1 : 0);
                        return;
                    }
                }
                m_bRan = true;
                m_Action(*dialog);
                if (dialog->isVisible()) dialog->reject();
            },
            Qt::QueuedConnection);
    }

    Match m_Matches;
    Action m_Action;
    Moment m_Moment;
    bool m_bPosted = false;
    bool m_bRan = false;
};

inline WhenDialogShown::Match titled(const QString& title) {
    return [title](QDialog& d) { return d.windowTitle() == title; };
}

}  // namespace platform::ui::testing
