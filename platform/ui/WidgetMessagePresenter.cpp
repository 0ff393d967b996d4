#include "platform/ui/WidgetMessagePresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

#include "platform/ui/FieldWidth.h"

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

// A text taller than two thirds of the screen would push the box's buttons off it (a database
// error's details can run to many lines): such a text stands in a scrolling area of that height
// instead of the box's own label, wrapped at the width the box gives long texts.
void scrollTallText(QMessageBox& box, QWidget* parent) {
    auto* own = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (own == nullptr || grid == nullptr || screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    const int width = std::min(room.width() / 2, 500);
    const int highest = room.height() * 2 / 3;
    box.ensurePolished();
    auto text = std::make_unique<QLabel>(own->text());
    text->setObjectName(QStringLiteral("messageText"));
    text->setTextFormat(own->textFormat());
    text->setWordWrap(true);
    text->setFont(own->font());
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (text->heightForWidth(width) <= highest) return;

    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    grid->getItemPosition(grid->indexOf(own), &row, &column, &rowSpan, &columnSpan);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("messageTextArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(text.release());
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    area->setFixedSize(width + bar, highest);
    // The box's own label stays, hidden, so that the box still gives its text.
    own->hide();
    grid->addWidget(area, row, column, rowSpan, columnSpan);
}

}  // namespace

WidgetMessagePresenter::WidgetMessagePresenter(std::string defaultCaption)
    : defaultCaption_(std::move(defaultCaption)) {}

std::unique_ptr<QMessageBox> WidgetMessagePresenter::build(const MessageRequest& request, QWidget* parent) const {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(iconOf(request.style));
    box->setWindowTitle(QString::fromStdString(request.caption.empty() ? defaultCaption_ : request.caption));
    box->setText(QString::fromStdString(request.text));
    scrollTallText(*box, parent);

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
    // A short text makes a narrow box; its caption must not be cut for that.
    keepTitleWhole(*box);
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
