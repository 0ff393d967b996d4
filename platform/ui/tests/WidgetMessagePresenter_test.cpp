#include "platform/ui/WidgetMessagePresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/testing/TextFitCheck.h"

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

// A box whose text is taller than the screen keeps its buttons on the screen: the text scrolls in
// the box and stands whole there. A short text is shown as before.
TEST(WidgetMessagePresenter, EveryBoxFitsTheScreen) {
    QStringList lines;
    for (int i = 1; i <= 80; ++i) {
        lines << QStringLiteral("Vorgang %1: Befehl: UPDATE Abrechnung SET Bezug = ? WHERE Id = ?").arg(i);
    }
    const struct {
        const char* name;
        QString text;
        bool scrolls;
    } cases[] = {
        {"a question", QStringLiteral("Der Wert ist bereits vorhanden.   (2067)\n\nErweiterte Informationen anzeigen?"),
         false},
        {"details of many lines", QStringLiteral("Fehlernummer: 2067\n") + lines.join(QLatin1Char('\n')), true},
        {"one very long line", QStringLiteral("Meldung der Datenbank: ") + QString(6000, QLatin1Char('x')).replace(
                                                                               QStringLiteral("xxxxxxxx"), QStringLiteral("Adressen ")),
         true},
    };
    WidgetMessagePresenter presenter("Tarvenza");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = presenter.build({c.text.toStdString(), "", MB_OK | MB_ICONINFORMATION}, nullptr);
        box->show();
        QApplication::processEvents();
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_LE(box->frameGeometry().height(), screen.height());
        EXPECT_LE(box->frameGeometry().width(), screen.width());
        for (QAbstractButton* button : box->buttons()) {
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(screen.contains(onScreen)) << button->text().toStdString();
        }
        auto* area = box->findChild<QScrollArea*>();
        EXPECT_EQ(area != nullptr, c.scrolls);
        const QList<QLabel*> labels = box->findChildren<QLabel*>();
        const bool shown = std::any_of(labels.begin(), labels.end(), [&c](const QLabel* l) { return l->text() == c.text; });
        EXPECT_TRUE(shown);
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(*box)), "");
        box->hide();
    }
}

// The desktops draw a message box's title bar as a main window's: an icon and three buttons
// (minimise, maximise, close) beside the title, though a dialog asks only for close. A box with a
// short text, the password boxes of the login and the user administration among them, leaves room
// for all of them (offscreen, where no desktop frames it: an icon of 32 and buttons of 46 pixels).
TEST(WidgetMessagePresenter, AShortBoxLeavesItsTitleRoomBesideAnIconAndThreeButtons) {
    WidgetMessagePresenter presenter("Tarvenza");
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    for (const char* caption : {"Tarvenza - Userverwaltung - Meldung", "Tarvenza - Login - Meldung",
                                "Tarvenza - Mandantenverwaltung - Meldung"}) {
        SCOPED_TRACE(caption);
        auto box = presenter.build({"Password nicht korrekt!", caption, MB_OK | MB_ICONINFORMATION}, nullptr);
        box->show();
        QApplication::processEvents();
        const int title = QFontMetrics(font).horizontalAdvance(QString::fromUtf8(caption));
        EXPECT_GE(box->frameGeometry().width(), title + 32 + 3 * 46);
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTitle(*box)), "");
        box->hide();
    }
}

// A box with a short text is as narrow as its text and buttons allow, but its title bar still shows
// its caption whole, the print error's among them.
TEST(WidgetMessagePresenter, ABoxIsWideEnoughForItsCaption) {
    WidgetMessagePresenter presenter("Tarvenza");
    const struct {
        const char* text;
        const char* caption;
        unsigned style;
    } cases[] = {
        {"Fehler beim Drucken", "Tarvenza - Drucken", MB_OK | MB_ICONEXCLAMATION},
        {"OK?", "Tarvenza - Export Dienstnehmerstammdaten", MB_YESNO | MB_ICONQUESTION},
        {"Fertig.", "", MB_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        auto box = presenter.build({c.text, c.caption, c.style}, nullptr);
        box->show();
        QApplication::processEvents();
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(*c.caption ? c.caption : "Tarvenza"));
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTitle(*box)), "");
        box->hide();
    }
}
