#include "platform/ui/WidgetMessagePresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {
namespace {

const char* const kResultProperty = "messageResult";

QMessageBox::Icon iconOf(unsigned style) {
    switch (style & 0xF0) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

WidgetMessagePresenter::WidgetMessagePresenter(std::string defaultCaption)
    : defaultCaption_(std::move(defaultCaption)) {}

std::unique_ptr<QMessageBox> WidgetMessagePresenter::build(const MessageRequest& request, QWidget* parent) const {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(iconOf(request.style));
    box->setWindowTitle(QString::fromStdString(request.caption.empty() ? defaultCaption_ : request.caption));
    box->setText(QString::fromStdString(request.text));

    struct Button { const char* text; QMessageBox::ButtonRole role; int result; };
    std::vector<Button> buttons;
    switch (request.buttons()) {
    case MB_OKCANCEL:
        buttons = {{"OK", QMessageBox::AcceptRole, IDOK}, {"Abbrechen", QMessageBox::RejectRole, IDCANCEL}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{"&Ja", QMessageBox::YesRole, IDYES},
                   {"&Nein", QMessageBox::NoRole, IDNO},
                   {"Abbrechen", QMessageBox::RejectRole, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{"&Ja", QMessageBox::YesRole, IDYES}, {"&Nein", QMessageBox::NoRole, IDNO}};
        break;
    default:
        buttons = {{"OK", QMessageBox::AcceptRole, IDOK}};
        break;
    }
    std::size_t defaultIndex = 0;
    if (request.style & MB_DEFBUTTON2) defaultIndex = 1;
    if (request.style & MB_DEFBUTTON3) defaultIndex = 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* button = box->addButton(QString::fromUtf8(buttons[i].text), buttons[i].role);
        button->setProperty(kResultProperty, buttons[i].result);
        if (i == defaultIndex) box->setDefaultButton(button);
    }
    // Escape answers like the cautious choice; a Yes/No box has no Cancel, so it means No.
    const int escapeResult = request.fallbackAnswer();
    for (QAbstractButton* button : box->buttons()) {
        if (button->property(kResultProperty).toInt() == escapeResult) box->setEscapeButton(button);
    }
    return box;
}

int WidgetMessagePresenter::resultOf(const QMessageBox& box) {
    const QAbstractButton* clicked = box.clickedButton();
    if (!clicked) return IDCANCEL;
    return clicked->property(kResultProperty).toInt();
}

int WidgetMessagePresenter::present(const MessageRequest& request) {
    auto box = build(request, QApplication::activeWindow());
    box->exec();
    return resultOf(*box);
}

}  // namespace platform::ui
