// The platform's own dialogs opened offscreen with long, real-looking values: no label, button,
// box or field may be narrower than its text, and each fits a 1024x768 screen.

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/testing/TextFitCheck.h"
#include "platform/ui/FieldWidth.h"
#include "platform/ui/ApplicationPrinter.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

namespace {

using platform::ui::ApplicationPrinter;
using platform::ui::PropertyPage;
using platform::ui::PropertySheet;

// Keeps the session's printer choice as it was.
class DialogTextsTest : public ::testing::Test {
protected:
    void TearDown() override { ApplicationPrinter::instance().SetChoice(kept); }
    platform::ui::PrinterChoice kept = ApplicationPrinter::instance().Choice();
};

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> open;
};

// A sheet of two small pages, as the master-data sheets are, with every button of its own shown.
std::unique_ptr<QDialog> SheetWithAllButtons() {
    auto sheet = std::make_unique<PropertySheet>(QStringLiteral("Dienstnehmer Berger-Hinterleitner"));
    for (const char* caption : {"Allgemein", "Bezüge"}) {
        auto* page = new PropertyPage(QString::fromUtf8(caption));
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(QStringLiteral("Name")));
        sheet->AddPage(page);
    }
    sheet->SetApplyButton(true);
    sheet->AddExtraButton(QStringLiteral("Drucken"));
    return sheet;
}

}  // namespace

TEST_F(DialogTextsTest, EveryDialogShowsItsTextsWhole) {
    const DialogCase cases[] = {
        {"printer set-up on a PDF file", [] {
             ApplicationPrinter::instance().SetChoice(
                 {"", "/home/lohnbuero/Ausdrucke/Lohnkonto Berger-Hinterleitner 2018.pdf"});
             return std::make_unique<platform::ui::PrinterSetupDialog>();
         }},
        {"property sheet", SheetWithAllButtons},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.open();
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(*dialog)), "");
        EXPECT_LE(dialog->width(), 1000);
        EXPECT_LE(dialog->height(), 720);
        dialog->hide();
    }
}

// A path field widens with the path it shows, up to the width it is allowed.
TEST(FieldWidth, APathFieldWidensWithItsTextUpToItsWidest) {
    const struct {
        const char* name;
        QString text;
        bool whole;
    } cases[] = {
        {"short", QStringLiteral("lohn.pdf"), true},
        {"a real path", QStringLiteral("/home/lohnbuero/Ausdrucke/Lohnkonto Berger-Hinterleitner 2018.pdf"), true},
        {"beyond the widest", QString(200, QLatin1Char('W')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* edit = new QLineEdit;
        layout->addWidget(edit);
        platform::ui::widenWithText(*edit, 600);
        edit->setText(c.text);
        const std::string cut = platform::testing::describe(platform::testing::cutTexts(dialog));
        EXPECT_EQ(cut.empty(), c.whole) << cut;
        EXPECT_LE(edit->width(), 600);
    }
}

// What the dialog tests judge to fit, they judge on the smallest screen the program is used on:
// 1024x768 at 96 dots per inch and without scaling, whatever screen the machine running them has.
TEST(TestScreen, IsTheSmallestScreenTheProgramIsUsedOn) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 1);
    const QScreen& screen = *screens.front();
    const auto place = [](const QRect& r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
               std::to_string(r.y());
    };
    EXPECT_EQ(place(screen.geometry()), "1024x768 at 0,0");
    EXPECT_EQ(place(screen.availableGeometry()), "1024x768 at 0,0");
    EXPECT_EQ(screen.logicalDotsPerInch(), 96.0);
    EXPECT_EQ(screen.devicePixelRatio(), 1.0);
    QWidget widget;
    EXPECT_EQ(widget.logicalDpiY(), 96);
}
