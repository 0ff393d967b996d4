#include "platform/ui/WidgetMessagePresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

QStringList buttonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) texts << button->text();
    texts.sort();
    return texts;
}

}  // namespace

TEST(WidgetMessagePresenter, BuildsGermanButtonsForEachStyle) {
    WidgetMessagePresenter presenter("Tarvenza");
    struct Case { unsigned style; QStringList buttons; QString defaultButton; };
    const Case cases[] = {
        {MB_OK, {"OK"}, "OK"},
        {MB_OKCANCEL, {"Abbrechen", "OK"}, "OK"},
        {MB_YESNO | MB_ICONQUESTION, {"&Ja", "&Nein"}, "&Ja"},
        {MB_YESNO | MB_DEFBUTTON2, {"&Ja", "&Nein"}, "&Nein"},
        {MB_YESNOCANCEL, {"&Ja", "&Nein", "Abbrechen"}, "&Ja"},
    };
    for (const Case& c : cases) {
        auto box = presenter.build({"Text", "", c.style}, nullptr);
        EXPECT_EQ(buttonTexts(*box), c.buttons) << c.style;
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), c.defaultButton) << c.style;
        EXPECT_EQ(box->windowTitle(), "Tarvenza");
    }
    EXPECT_EQ(presenter.build({"Text", "Eigener Titel", MB_OK}, nullptr)->windowTitle(), "Eigener Titel");
    EXPECT_EQ(presenter.build({"Text", "", MB_OK | MB_ICONSTOP}, nullptr)->icon(), QMessageBox::Critical);
}

TEST(WidgetMessagePresenter, ReturnsTheCodeOfTheClickedButton) {
    WidgetMessagePresenter presenter("Tarvenza");
    MessagePresenter* previous = setMessagePresenter(&presenter);
    struct Case { unsigned style; const char* click; int expected; };
    for (const Case c : {Case{MB_YESNO, "&Nein", IDNO}, {MB_YESNOCANCEL, "&Ja", IDYES},
                         {MB_YESNOCANCEL, "Abbrechen", IDCANCEL}, {MB_OK, "OK", IDOK}}) {
        QTimer::singleShot(0, [click = QString(c.click)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == click) button->click();
            }
        });
        EXPECT_EQ(showMessage("Frage", c.style), c.expected) << c.click;
    }
    setMessagePresenter(previous);
}

TEST(WidgetMessagePresenter, EscapeGivesTheCautiousAnswer) {
    WidgetMessagePresenter presenter("Tarvenza");
    for (const auto& [style, expected] : {std::pair{MB_YESNO, int(IDNO)}, {MB_YESNOCANCEL, int(IDCANCEL)}}) {
        auto box = presenter.build({"Frage", "", static_cast<unsigned>(style)}, nullptr);
        ASSERT_NE(box->escapeButton(), nullptr);
        box->escapeButton()->click();
        EXPECT_EQ(WidgetMessagePresenter::resultOf(*box), expected);
    }
}
