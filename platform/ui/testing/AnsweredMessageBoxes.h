#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QMessageBox>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"
#include "platform/ui/testing/WhenDialogShown.h"

namespace platform::ui::testing {

// While alive, messages come up in the program's real message boxes, each with its own event
// loop, as the clerk sees them; every box is answered with its default button (or the one
// queued) as the clerk answers it, once it is up with the keyboard and its loop has gone round
// (so whatever the program left queued when it showed the box has run inside the box's loop, as
// it does while the clerk reads the box), and its text is kept. For messages from an editor or an
// event, where a box that runs no event loop, or one answered before its loop has done anything,
// would hide what the loop does to the widgets behind it.
class AnsweredMessageBoxes {
public:
    AnsweredMessageBoxes() : m_pPrevious(setMessagePresenter(&m_presenter)) { Arm(); }
    ~AnsweredMessageBoxes() { setMessagePresenter(m_pPrevious); }
    AnsweredMessageBoxes(const AnsweredMessageBoxes&) = delete;
    AnsweredMessageBoxes& operator=(const AnsweredMessageBoxes&) = delete;

    const std::vector<std::string>& texts() const { return m_texts; }
    void clear() { m_texts.clear(); }
    // The next box is answered with the button of this text ("&Ja", "&Nein"), as the clerk clicks
    // it; the boxes after those queued take their default button.
    void queueAnswer(const QString& buttonText) { m_answers.push_back(buttonText); }

    // Runs the event loop until a box has been answered (false when none came within the time),
    // then once more, so that what its closing queued has happened.
    bool waitForBox(int timeoutMs = 10000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (m_texts.empty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        QCoreApplication::processEvents();
        return !m_texts.empty();
    }

private:
    void Arm() {
        m_answerers.push_back(std::make_unique<WhenDialogShown>(QMessageBox::staticMetaObject, [this](QDialog& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            m_texts.push_back(box.text().toStdString());
            Arm();  // for a box that comes after this one
            QAbstractButton* button = box.defaultButton();
            if (!m_answers.empty()) {
                button = nullptr;  // a box without the queued button is left to the closing of the dialog
                for (QAbstractButton* offered : box.buttons()) {
                    if (offered->text() == m_answers.front()) button = offered;
                }
                m_answers.pop_front();
            }
            if (button) button->click();
        }, WhenDialogShown::Moment::Up));
    }

    WidgetMessagePresenter m_presenter{"Tarvenza"};
    MessagePresenter* m_pPrevious;
    std::vector<std::string> m_texts;
    std::deque<QString> m_answers;
    std::vector<std::unique_ptr<WhenDialogShown>> m_answerers;
};

}  // namespace platform::ui::testing
