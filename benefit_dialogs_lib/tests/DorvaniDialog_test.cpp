#include "benefit_dialogs_lib/DorvaniDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "benefit_dialogs_lib/CDienstWohnungAb2009.h"
#include "benefit_dialogs_lib/CEinkommensteuerrechnerDlg.h"
#include "benefit_dialogs_lib/CLohnsteuerrechnerDlg.h"
#include "benefit_dialogs_lib/CDienstWohnungDlg.h"
#include "benefit_dialogs_lib/CSachbezugKfzDlg.h"
#include "benefit_dialogs_lib/CStockOptionDlg.h"
#include "benefit_dialogs_lib/CZinsersparnisDlg.h"
#include "benefit_dialogs_lib/tests/DorvaniTestSupport.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"

using namespace dorvani_test;

namespace {

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<DorvaniDialog>()> make;
    int feltaron;
    int tarvenz;
};

// Each dialog of the library with its help topics; the other dialogs join with their rows.
const DialogCase kDialogs[] = {
    {"company car", [] { return std::make_unique<CSachbezugKfzDlg>(2015, 1, true); }, 1005, 510},
    {"apartment until 2008", [] { return std::make_unique<CDienstWohnungDlg>(2008, true); }, 1006, 520},
    {"apartment from 2009", [] { return std::make_unique<CDienstWohnungAb2009>(2009, true); }, 1006, 521},
    {"employer loan", [] { return std::make_unique<CZinsersparnisDlg>(2012); }, 1025, 500},
    {"stock options", [] { return std::make_unique<CStockOptionDlg>(2006, false); }, 1020, 565},
    {"wage-tax calculator", [] { return std::make_unique<CLohnsteuerrechnerDlg>(2016, 1); }, 1008, 390},
    {"income-tax calculator", [] { return std::make_unique<CEinkommensteuerrechnerDlg>(2016, 1); }, 1021, 190},
};

// Notes where the next context menu opens and what it holds, then closes it.
class MenuWatcher : public QObject {
public:
    MenuWatcher() { qApp->installEventFilter(this); }
    ~MenuWatcher() override { qApp->removeEventFilter(this); }
    std::optional<QPoint> openedAt;
    QStringList items;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = event->type() == QEvent::Show ? qobject_cast<QMenu*>(watched) : nullptr;
        if (menu && !openedAt) {
            openedAt = menu->pos();
            for (QAction* action : menu->actions()) items << (action->isSeparator() ? "-" : action->text());
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

TEST(DorvaniDialogTest, F1AsksTheProfessionalFileThenTheProgramsFileQuietly) {
    const std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        platform::ui::HelpRecorder help;
        platform::ui::ScriptedMessages messages;
        const auto dialog = c.make();
        ShowActive(*dialog);
        QTest::keyClick(dialog.get(), Qt::Key_F1);
        ASSERT_EQ(help.requests().size(), 2u);
        EXPECT_EQ(help.requests()[0].file, folder / "Feltaron.chm");
        EXPECT_EQ(help.requests()[0].topicId, c.feltaron);
        EXPECT_EQ(help.requests()[1].file, folder / "Tarvenz.chm");
        EXPECT_EQ(help.requests()[1].topicId, c.tarvenz);
        EXPECT_TRUE(messages.shown().empty());
    }
}

TEST(DorvaniDialogTest, TheContextMenuOpensAtTheCursorOrInsideTheClientArea) {
    CSachbezugKfzDlg dialog(2015, 1, true);
    dialog.move(120, 80);
    ShowActive(dialog);
    {
        MenuWatcher menu;
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(), dialog.mapToGlobal(QPoint()));
        QApplication::sendEvent(&dialog, &keyboard);
        ASSERT_TRUE(menu.openedAt);
        EXPECT_EQ(*menu.openedAt, dialog.mapToGlobal(QPoint(5, 5)));
        EXPECT_EQ(menu.items, QStringList({"&Kopieren", "-", "Be&enden"}));
    }
    {
        MenuWatcher menu;
        const QPoint cursor = dialog.mapToGlobal(QPoint(40, 30));
        QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(40, 30), cursor);
        QApplication::sendEvent(&dialog, &mouse);
        ASSERT_TRUE(menu.openedAt);
        EXPECT_EQ(*menu.openedAt, cursor);
    }
}

TEST(DorvaniDialogTest, TheMenuCopiesTheReportAndEndsTheDialogAsCancelled) {
    CSachbezugKfzDlg dialog(2015, 1, true);
    ShowActive(dialog);
    std::unique_ptr<QMenu> menu(dialog.BuildContextMenu());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);

    QApplication::clipboard()->clear();
    actions[0]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), dialog.ReportText());
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Beträge in EURO\n\nAbrechnungsjahr\t2015\n"));
    EXPECT_TRUE(dialog.isVisible());

    actions[2]->trigger();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Every field the clerk types in holds a price, a floor space, a distance, a rate, a count or what
// someone pays: a minus typed into any of them is refused as it is typed.
TEST(DorvaniDialogTest, NoInputFieldTakesAMinus) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<DorvaniDialog> dialog = c.make();
        int inputs = 0;
        for (NumberEdit* field : dialog->findChildren<NumberEdit*>()) {
            if (field->isReadOnly()) continue;
            ++inputs;
            const QString before = field->text();
            field->setCursorPosition(0);
            QTest::keyClick(field, Qt::Key_Minus);
            EXPECT_EQ(field->text(), before) << field->objectName().toStdString();
        }
        EXPECT_GT(inputs, 0);
    }
}
