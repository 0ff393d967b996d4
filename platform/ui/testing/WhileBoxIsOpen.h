#pragma once

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace platform::ui::testing {

// Runs what another user does the moment the first message box whose text holds every one of
// `parts` comes up, while the clerk reads it; the box is left to whoever answers it.
class WhileBoxIsOpen : public QObject {
public:
    WhileBoxIsOpen(std::vector<QString> parts, std::function<void()> act)
        : m_parts(std::move(parts)), m_act(std::move(act)) {
        qApp->installEventFilter(this);
    }
    ~WhileBoxIsOpen() override { qApp->removeEventFilter(this); }
    bool ran() const { return m_ran; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
        if (box != nullptr && !m_ran) {
            bool all = true;
            for (const QString& part : m_parts) all = all && box->text().contains(part);
            if (all) {
                m_ran = true;
                m_act();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<QString> m_parts;
    std::function<void()> m_act;
    bool m_ran = false;
};

}  // namespace platform::ui::testing
