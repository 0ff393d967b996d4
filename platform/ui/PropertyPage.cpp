#include "platform/ui/PropertyPage.h"

#include "platform/ui/PropertySheet.h"

namespace platform::ui {

PropertyPage::PropertyPage(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {}

void PropertyPage::SetModified(bool modified) {
    modified_ = modified;
    if (sheet_) sheet_->updateApplyButton();
}

}  // namespace platform::ui
