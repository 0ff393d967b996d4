#include "platform/ui/PropertySheet.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/ui/PropertyPage.h"
#include "platform/ui/testing/WhenDialogShown.h"

using namespace platform::ui;
using Log = std::vector<std::string>;

namespace {

// Logs every hook as "<caption>:<hook>"; each answer can be turned into a refusal.
class RecordingPage : public PropertyPage {
public:
    RecordingPage(const QString& caption, Log& log) : PropertyPage(caption), log_(log) {}

    void OnInitDialog() override { record("init"); }
    bool OnSetActive() override { return record("set"), !refuseEnter; }
    bool OnKillActive() override {
        shownWhenAsked = isVisible();
        return record("kill"), !refuseLeave;
    }
    void OnOK() override { record("ok"); }
    void OnCancel() override { record("cancel"); }
    bool OnApply() override { return record("apply"), !refuseApply; }

    bool refuseEnter = false;
    bool refuseLeave = false;
    bool refuseApply = false;
    bool shownWhenAsked = false;  // whether the page was on screen when asked to be left

private:
    void record(const char* hook) { log_.push_back(Caption().toStdString() + ":" + hook); }
    Log& log_;
};

// A sheet "Testblatt" with the pages A, B and C.
struct TestSheet {
    explicit TestSheet(PropertySheet::Mode mode = PropertySheet::Mode::Modal, QWidget* parent = nullptr)
        : sheet(new PropertySheet(QStringLiteral("Testblatt"), parent, mode)) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            pages[i] = new RecordingPage(QString(QChar('A' + int(i))), log);
            sheet->AddPage(pages[i]);
        }
    }
    ~TestSheet() {
        if (!sheet->parent()) delete sheet;
    }
    // Shows the sheet and forgets what its start did.
    void start() {
        sheet->show();
        log.clear();
    }
    QTabWidget& tabs() const { return *sheet->findChild<QTabWidget*>(QStringLiteral("sheetTabs")); }
    void clickTab(int index) const {
        QTabBar* bar = tabs().tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    QPushButton* button(const char* name) const { return sheet->findChild<QPushButton*>(QLatin1String(name)); }
    // The index the sheet reports, checked against what the user sees.
    int shownIndex() const {
        const int index = sheet->GetActiveIndex();
        EXPECT_EQ(tabs().currentIndex(), index);
        EXPECT_EQ(tabs().currentWidget(), sheet->GetPage(index));
        return index;
    }

    Log log;
    PropertySheet* sheet;
    std::array<RecordingPage*, 3> pages{};
};

}  // namespace

TEST(PropertySheet, FirstShowCreatesTheStartPageOrEveryPageWhenAsked) {
    struct Case { const char* name; bool activateAll; int startPage; Log expected; };
    const Case cases[] = {
        {"start page only", false, 1, {"B:init", "B:set"}},
        {"all, start on the first", true, 0, {"B:init", "B:set", "C:init", "C:set", "A:init", "A:set"}},
        {"all, start in the middle", true, 1, {"A:init", "A:set", "C:init", "C:set", "B:init", "B:set"}},
        {"all, start on the last", true, 2, {"A:init", "A:set", "B:init", "B:set", "C:init", "C:set"}},
    };
    for (const Case& c : cases) {
        TestSheet t;
        t.sheet->SetActivateAllPagesAtStart(c.activateAll);
        t.sheet->SetStartPage(c.startPage);
        QSignalSpy changed(t.sheet, &PropertySheet::activePageChanged);
        t.sheet->show();
        EXPECT_EQ(t.log, c.expected) << c.name;
        EXPECT_EQ(t.shownIndex(), c.startPage) << c.name;
        EXPECT_TRUE(t.pages[std::size_t(c.startPage)]->isVisible()) << c.name;
        ASSERT_EQ(changed.count(), 1) << c.name;
        EXPECT_EQ(changed.at(0).at(0).toInt(), c.startPage) << c.name;
        for (RecordingPage* page : t.pages) EXPECT_EQ(page->IsCreated(), c.activateAll || page == t.pages[1]) << c.name;

        // Showing the sheet again is no new start.
        t.log.clear();
        t.sheet->hide();
        t.sheet->show();
        EXPECT_EQ(t.log, Log{}) << c.name;
    }
}

TEST(PropertySheet, TabClicksAndSetActivePageLeaveOnePageAndEnterTheOther) {
    TestSheet t;
    t.start();
    QSignalSpy changed(t.sheet, &PropertySheet::activePageChanged);

    t.clickTab(2);
    EXPECT_EQ(t.log, (Log{"A:kill", "C:init", "C:set"}));
    EXPECT_TRUE(t.pages[0]->shownWhenAsked);
    EXPECT_EQ(t.shownIndex(), 2);
    EXPECT_TRUE(t.pages[2]->isVisible());

    t.log.clear();
    t.clickTab(0);
    EXPECT_TRUE(t.sheet->SetActivePage(2));
    EXPECT_TRUE(t.sheet->SetActivePage(2));  // already shown: no hooks
    EXPECT_EQ(t.log, (Log{"C:kill", "A:set", "A:kill", "C:set"}));
    EXPECT_EQ(t.shownIndex(), 2);
    EXPECT_EQ(t.sheet->GetActivePage(), t.pages[2]);
    EXPECT_FALSE(t.pages[1]->IsCreated());

    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(2).at(0).toInt(), 2);
    EXPECT_FALSE(t.sheet->SetActivePage(3));
}

TEST(PropertySheet, APageThatRefusesKeepsTheSheetWhereItWas) {
    struct Case { const char* name; bool refuseLeave; bool refuseEnter; bool byClick; Log expected; };
    const Case cases[] = {
        {"left page refuses a click", true, false, true, {"A:kill"}},
        {"left page refuses SetActivePage", true, false, false, {"A:kill"}},
        {"entered page refuses a click", false, true, true, {"A:kill", "B:init", "B:set", "A:set"}},
        {"entered page refuses SetActivePage", false, true, false, {"A:kill", "B:init", "B:set", "A:set"}},
    };
    for (const Case& c : cases) {
        TestSheet t;
        t.start();
        t.pages[0]->refuseLeave = c.refuseLeave;
        t.pages[1]->refuseEnter = c.refuseEnter;
        QSignalSpy changed(t.sheet, &PropertySheet::activePageChanged);

        if (c.byClick)
            t.clickTab(1);
        else
            EXPECT_FALSE(t.sheet->SetActivePage(1)) << c.name;
        EXPECT_EQ(t.log, c.expected) << c.name;
        EXPECT_EQ(t.shownIndex(), 0) << c.name;
        EXPECT_TRUE(t.pages[0]->isVisible()) << c.name;
        EXPECT_FALSE(t.pages[1]->isVisible()) << c.name;
        EXPECT_EQ(changed.count(), 0) << c.name;
    }
}

TEST(PropertySheet, OkRunsOnOKOfTheCreatedPagesInTabOrderAndCancelRunsOnCancel) {
    using Press = void (*)(TestSheet&);
    struct Case { const char* name; Press press; Log expected; int result; };
    const Case cases[] = {
        {"OK", [](TestSheet& t) { QTest::mouseClick(t.button("okButton"), Qt::LeftButton); },
         {"C:kill", "A:ok", "C:ok"}, QDialog::Accepted},
        {"Abbrechen", [](TestSheet& t) { QTest::mouseClick(t.button("cancelButton"), Qt::LeftButton); },
         {"A:cancel", "C:cancel"}, QDialog::Rejected},
        {"Escape", [](TestSheet& t) { QTest::keyClick(t.sheet, Qt::Key_Escape); },
         {"A:cancel", "C:cancel"}, QDialog::Rejected},
        {"window closed", [](TestSheet& t) { t.sheet->close(); }, {"A:cancel", "C:cancel"}, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        TestSheet t;
        bool stillOpen = false;
        platform::ui::testing::WhenDialogShown when(platform::ui::testing::titled("Testblatt"), [&](QDialog&) {
            t.clickTab(2);
            t.log.clear();
            c.press(t);
            stillOpen = t.sheet->isVisible();
        });
        const int result = t.sheet->exec();
        EXPECT_TRUE(when.ran()) << c.name;
        EXPECT_FALSE(stillOpen) << c.name;
        EXPECT_EQ(t.log, c.expected) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

TEST(PropertySheet, OkStaysOpenWhileTheActivePageRefusesToBeLeft) {
    TestSheet t;
    t.sheet->SetActivateAllPagesAtStart(true);
    t.start();
    t.pages[0]->refuseLeave = true;
    QTest::mouseClick(t.button("okButton"), Qt::LeftButton);
    EXPECT_EQ(t.log, Log{"A:kill"});
    EXPECT_TRUE(t.sheet->isVisible());

    t.pages[0]->refuseLeave = false;
    t.log.clear();
    t.sheet->PressOK();
    EXPECT_EQ(t.log, (Log{"A:kill", "A:ok", "B:ok", "C:ok"}));
    EXPECT_FALSE(t.sheet->isVisible());
    EXPECT_EQ(t.sheet->result(), QDialog::Accepted);
}

TEST(PropertySheet, ApplyRunsOnTheCreatedPagesWhileAPageIsModified) {
    TestSheet t;
    t.sheet->SetApplyButton(true);
    t.start();
    t.clickTab(1);
    QPushButton* apply = t.button("applyButton");
    ASSERT_NE(apply, nullptr);
    EXPECT_TRUE(apply->isVisible());
    EXPECT_FALSE(apply->isEnabled());

    t.pages[0]->SetModified();
    EXPECT_TRUE(apply->isEnabled());
    t.pages[1]->refuseApply = true;
    t.log.clear();
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(t.log, (Log{"B:kill", "A:apply", "B:apply"}));
    EXPECT_TRUE(apply->isEnabled());  // refused: still modified

    t.pages[1]->refuseApply = false;
    t.log.clear();
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(t.log, (Log{"B:kill", "A:apply", "B:apply"}));
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(t.pages[0]->IsModified());
    EXPECT_TRUE(t.sheet->isVisible());
    EXPECT_EQ(t.shownIndex(), 1);

    t.pages[1]->refuseLeave = true;
    t.log.clear();
    EXPECT_FALSE(t.sheet->PressApply());
    EXPECT_EQ(t.log, Log{"B:kill"});
}

TEST(PropertySheet, ButtonsAreGermanAndCanBeRelabelledOrAdded) {
    TestSheet t;
    t.start();
    struct Case { const char* name; QString text; bool visible; };
    for (const Case& c : {Case{"okButton", "OK", true}, {"cancelButton", "Abbrechen", true},
                          {"applyButton", "Übernehmen", false}}) {
        ASSERT_NE(t.button(c.name), nullptr) << c.name;
        EXPECT_EQ(t.button(c.name)->text(), c.text) << c.name;
        EXPECT_EQ(t.button(c.name)->isVisible(), c.visible) << c.name;
    }
    EXPECT_TRUE(t.button("okButton")->isDefault());

    t.sheet->SetButtonText(QDialogButtonBox::Apply, QStringLiteral("Speichern"));
    t.sheet->SetButtonText(QDialogButtonBox::Cancel, QStringLiteral("Beenden"));
    EXPECT_EQ(t.button("applyButton")->text(), "Speichern");
    EXPECT_EQ(t.button("cancelButton")->text(), "Beenden");
    EXPECT_EQ(t.button("okButton")->text(), "OK");

    QPushButton* extra = t.sheet->AddExtraButton(QStringLiteral("Drucken"));
    int pressed = 0;
    QObject::connect(extra, &QPushButton::clicked, [&pressed] { ++pressed; });
    QPushButton* found = nullptr;
    for (QPushButton* button : t.sheet->findChildren<QPushButton*>())
        if (button->text() == "Drucken") found = button;
    ASSERT_EQ(found, extra);
    EXPECT_EQ(extra->parentWidget(), t.button("okButton")->parentWidget());
    EXPECT_TRUE(extra->isVisible());
    QTest::mouseClick(extra, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(t.sheet->isVisible());
    EXPECT_EQ(t.log, Log{});
}

TEST(PropertySheet, ChildSheetIsAPlainWidgetInsideItsParent) {
    QWidget window;
    TestSheet t(PropertySheet::Mode::Child, &window);
    window.resize(400, 300);
    window.show();
    EXPECT_EQ(t.log, (Log{"A:init", "A:set"}));
    EXPECT_EQ(t.sheet->windowType(), Qt::Widget);
    EXPECT_FALSE(t.sheet->isWindow());
    EXPECT_EQ(t.sheet->window(), &window);
    EXPECT_TRUE(t.sheet->isVisible());
    EXPECT_EQ(t.sheet->pos(), QPoint(0, 0));
    EXPECT_TRUE(t.sheet->findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(t.sheet->findChild<QDialogButtonBox*>(), nullptr);
    EXPECT_EQ(t.sheet->AddExtraButton(QStringLiteral("Drucken")), nullptr);

    // Escape belongs to the surrounding window; an explicit OK runs the hooks and the sheet stays.
    t.log.clear();
    QTest::keyClick(t.sheet, Qt::Key_Escape);
    t.clickTab(1);
    t.sheet->PressOK();
    EXPECT_EQ(t.log, (Log{"A:kill", "B:init", "B:set", "B:kill", "A:ok", "B:ok"}));
    EXPECT_TRUE(t.sheet->isVisible());
}

TEST(PropertySheet, ResizingTheSheetStretchesItsPages) {
    TestSheet t;
    t.start();
    EXPECT_TRUE(t.sheet->isSizeGripEnabled());
    const QSize before = t.pages[0]->size();
    t.sheet->resize(t.sheet->size() + QSize(200, 150));
    QCoreApplication::processEvents();
    EXPECT_EQ(t.pages[0]->size(), before + QSize(200, 150));
}
