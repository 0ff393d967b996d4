#pragma once

#include <memory>

#include "platform/ui/MessageBox.h"

class QMessageBox;
class QWidget;

namespace platform::ui {

// Shows messages as modal Qt message boxes with German button texts.
class WidgetMessagePresenter : public MessagePresenter {
public:
    explicit WidgetMessagePresenter(std::string defaultCaption);

    int present(const MessageRequest& request) override;

    // The dialog for a request, not yet shown; its buttons carry their result codes.
    std::unique_ptr<QMessageBox> build(const MessageRequest& request, QWidget* parent) const;
    // The result code of the button that closed a dialog from build().
    static int resultOf(const QMessageBox& box);

private:
    std::string defaultCaption_;
};

}  // namespace platform::ui
