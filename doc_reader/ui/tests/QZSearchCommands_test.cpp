// The dialog "Erweiterte Suche", the toolbar search box and the two search commands, driven as
// a user does.
#include "doc_reader/ui/QZSearchCommands.h"

#include "doc_reader/ui/CLumarexFindDlg.h"
#include "doc_reader/ui/CQZFindComboButton.h"
#include "doc_reader/ui/CQZSearchBar.h"
#include "doc_reader/ui/tests/PaneHelpDb.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using platform::ui::ScriptedMessages;

namespace {

std::vector<QString> itemsOf(const QComboBox& box) {
    std::vector<QString> items;
    for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i));
    return items;
}

QPushButton* buttonOf(const QWidget& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

std::string chapter(const char* title, const std::string& inside) {
    return "<Topic content=\"" + std::string(title) + "\">" + inside + "</Topic>";
}

std::string page(const char* title) {
    return "<Topic content=\"" + std::string(title) + "\" File=\"" + title + ".htm\"/>";
}

// Runs the action while the next modal dialog is open, on the dialog.
void WhileDialogOpen(const std::function<void(CLumarexFindDlg&)>& action) {
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<CLumarexFindDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}

class FindDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        WritePaneHelpDb(folder,
                        ContentsXml(chapter("A", page("a1") + page("a2")) + chapter("B", chapter("B1", page("b1"))) +
                                    chapter("Zulagen", page("z1")) + chapter("Lohn", page("l1")) +
                                    chapter("LOHN", page("l2")) + chapter("Ärger", page("x1")) +
                                    chapter("Leer", "")),
                        IndexXml(""));
    }

    HelpDbFolder folder;
    ScriptedMessages messages;
};

}  // namespace

TEST_F(FindDialogTest, OffersTheChaptersThatHoldPagesSortedAndOnce) {
    CLumarexFindDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Erweiterte Suche");
    auto* scopes = dialog.findChild<QComboBox*>();
    ASSERT_NE(scopes, nullptr);
    EXPECT_FALSE(scopes->isEditable());
    EXPECT_EQ(itemsOf(*scopes), (std::vector<QString>{" [Allen Dokumenten] ", "A", "Ärger", "B1", "Lohn", "Zulagen"}));
    EXPECT_EQ(scopes->currentIndex(), 0);
    EXPECT_EQ(dialog.GetScope(), "");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FindDialogTest, WithoutContentsOnlyAllDocumentsAreOffered) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no database", [this] { std::filesystem::remove(folder.databasePath()); }},
        {"contents do not parse", [this] { WritePaneHelpDb(folder, "<QZCONTENTS>" + page("a"), IndexXml("")); }},
    };
    for (const Case& c : cases) {
        c.prepare();
        CLumarexFindDlg dialog;
        EXPECT_EQ(itemsOf(*dialog.findChild<QComboBox*>()), std::vector<QString>{" [Allen Dokumenten] "}) << c.name;
    }
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(FindDialogTest, TakesTextScopeAndWholeWordAsChosen) {
    CLumarexFindDlg dialog;
    dialog.show();
    auto* text = dialog.findChild<QLineEdit*>();
    auto* scopes = dialog.findChild<QComboBox*>();
    auto* wholeWord = dialog.findChild<QCheckBox*>();
    QPushButton* ok = buttonOf(dialog, "OK");
    ASSERT_TRUE(text && scopes && wholeWord && ok && buttonOf(dialog, "Abbrechen"));
    EXPECT_EQ(wholeWord->text(), "nur ganzes Word");
    std::vector<QString> labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels.push_back(label->text());
    EXPECT_EQ(labels, (std::vector<QString>{"Suchen nach:", "Suchen in:", "Optionen:"}));

    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClicks(text, "l");
    EXPECT_TRUE(ok->isEnabled());
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(text, "Lohn");

    QTest::keyClick(scopes, Qt::Key_Down);
    EXPECT_EQ(dialog.GetScope(), "A");
    QTest::keyClick(scopes, Qt::Key_Down);
    EXPECT_EQ(dialog.GetScope(), "Ärger");
    QTest::keyClick(scopes, Qt::Key_Home);
    EXPECT_EQ(dialog.GetScope(), "");
    QTest::keyClick(scopes, Qt::Key_End);
    EXPECT_EQ(dialog.GetScope(), "Zulagen");

    QTest::keyClick(wholeWord, Qt::Key_Space);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSearchText(), "Lohn");
    EXPECT_EQ(dialog.GetScope(), "Zulagen");
    EXPECT_TRUE(dialog.GetWholeWord());
}

namespace {

class SearchCommandsTest : public FindDialogTest {
protected:
    void SetUp() override {
        FindDialogTest::SetUp();
        entries.Add(CQZIndexEntry("lohn", "Lohn", "A", "Lohn", "a1.htm", true));
        entries.Add(CQZIndexEntry("lohnsteuer", "Lohnsteuer", "B1", "Lohnsteuer", "b1.htm", true));
        entries.Add(CQZIndexEntry("Lohn", "Lohn", "Zulagen", "Lohn groß", "z1.htm", true));
        entries.Add(CQZIndexEntry("steuer", "Steuer", "A", "Steuer", "a2.htm", true));
        commands.AddSearchBox(&box);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&box);
        layout->addWidget(&other);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override {
        // The box and the edit belong to the test, not to the window.
        box.setParent(nullptr);
        other.setParent(nullptr);
    }

    std::vector<QString> listed() const {
        std::vector<QString> pages;
        for (int i = 0; i < search.GetList()->topLevelItemCount(); ++i) {
            pages.push_back(search.GetList()->topLevelItem(i)->text(CQZSearchBar::kPageColumn));
        }
        return pages;
    }

    void SearchFromBox(const QString& text) {
        box.setFocus();
        box.lineEdit()->selectAll();
        QTest::keyClicks(&box, text);
        QTest::keyClick(&box, Qt::Key_Return);
    }

    CQZIndexEntryList entries;
    CQZSearchBar search{entries};
    CQZFindComboButton box;
    QLineEdit other;
    QWidget window;
    QZSearchCommands commands{search, &window};
};

}  // namespace

TEST_F(SearchCommandsTest, TheDialogCommandRunsTheAdvancedSearchAfterOk) {
    WhileDialogOpen([](CLumarexFindDlg& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(), "LOHN");
        QTest::keyClick(dialog.findChild<QCheckBox*>(), Qt::Key_Space);
        QTest::mouseClick(buttonOf(dialog, "OK"), Qt::LeftButton);
    });
    commands.OnEditFind();
    EXPECT_EQ(listed(), (std::vector<QString>{"a1.htm", "z1.htm"}));

    WhileDialogOpen([](CLumarexFindDlg& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(), "steuer");
        QTest::keyClick(dialog.findChild<QComboBox*>(), Qt::Key_Down);
        QTest::keyClick(dialog.findChild<QLineEdit*>(), Qt::Key_Return);
    });
    commands.OnEditFind();
    EXPECT_EQ(listed(), std::vector<QString>{"a2.htm"});

    // Cancelled: the results stay.
    WhileDialogOpen([](CLumarexFindDlg& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(), "lohn");
        QTest::mouseClick(buttonOf(dialog, "Abbrechen"), Qt::LeftButton);
    });
    commands.OnEditFind();
    EXPECT_EQ(listed(), std::vector<QString>{"a2.htm"});
}

TEST_F(SearchCommandsTest, TheBoxSearchesOnEnterAndKeepsEachTextOnceNewestOnTop) {
    EXPECT_EQ(box.width(), 230);
    EXPECT_TRUE(box.isEditable());

    SearchFromBox("lohn");
    EXPECT_EQ(listed(), (std::vector<QString>{"a1.htm", "b1.htm"}));
    SearchFromBox("Steuer");
    EXPECT_EQ(listed(), (std::vector<QString>{"b1.htm", "a2.htm"}));
    SearchFromBox("lohn");
    EXPECT_EQ(itemsOf(box), (std::vector<QString>{"lohn", "Steuer"}));
    EXPECT_EQ(box.currentText(), "lohn");
    EXPECT_EQ(commands.GetSearchText(), "lohn");
    // Texts differing in letter case are different texts.
    SearchFromBox("LOHN");
    EXPECT_EQ(itemsOf(box), (std::vector<QString>{"LOHN", "lohn", "Steuer"}));

    // A past text chosen from the list is searched and moves to the top.
    box.showPopup();
    QAbstractItemView* popup = box.view();
    popup->setCurrentIndex(box.model()->index(2, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(listed(), (std::vector<QString>{"b1.htm", "a2.htm"}));
    EXPECT_EQ(itemsOf(box), (std::vector<QString>{"Steuer", "LOHN", "lohn"}));
    EXPECT_EQ(box.currentText(), "Steuer");
}

TEST_F(SearchCommandsTest, AnEmptyBoxEmptiesTheResultsAndAddsNothing) {
    SearchFromBox("lohn");
    ASSERT_FALSE(listed().empty());
    box.setFocus();
    box.clearEditText();
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(itemsOf(box), std::vector<QString>{"lohn"});
    EXPECT_EQ(commands.GetSearchText(), "");
}

TEST_F(SearchCommandsTest, FocusComingAndGoingSearchesNothing) {
    SearchFromBox("lohn");
    other.setFocus();
    box.lineEdit()->setText("steuer");
    QTest::keyClick(&other, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(box.hasFocus());
    QTest::keyClick(&box, Qt::Key_Tab);
    ASSERT_TRUE(other.hasFocus());
    EXPECT_EQ(listed(), (std::vector<QString>{"a1.htm", "b1.htm"}));
    EXPECT_EQ(itemsOf(box), std::vector<QString>{"lohn"});

    // Without a box the text searched last is searched again.
    search.QuickSearch("");
    commands.OnFindCombo(nullptr);
    EXPECT_EQ(listed(), (std::vector<QString>{"a1.htm", "b1.htm"}));
}
