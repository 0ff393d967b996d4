#include "doc_reader/ui/CQZSearchBar.h"

#include "platform/ui/MessageBox.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::ScriptedMessages;

namespace {

struct Row {
    QString title, hint, page;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << '{' << row.title.toStdString() << '|' << row.hint.toStdString() << '|' << row.page.toStdString() << '}';
}

class CQZSearchBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        entries.Add(CQZIndexEntry("lohnsteuer", "Lohnsteuer", "Lohnverrechnung", "Lohnsteuer", "Lohnsteuer.htm", true));
        entries.Add(CQZIndexEntry("lohnsteuer", "Lohnsteuer", "Listen", "Lohnzettel L16", "Lohnzettel_L16.htm", true));
        entries.Add(CQZIndexEntry("lohnsteuer", "Lohnsteuer", "Lohnverrechnung", "Aufrollung", "Aufrollung.htm", true));
        entries.Add(CQZIndexEntry("über uns", "Über uns", "Erste Schritte", "Über uns", "Über uns.htm", true));
        QObject::connect(&bar, &CQZSearchBar::pageWanted, [this](const QString& page) { wanted.push_back(page); });
    }

    std::vector<Row> rows() const {
        std::vector<Row> all;
        const CQZListCtrl* list = bar.GetList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            all.push_back({item->text(0), item->text(1), item->text(2)});
        }
        return all;
    }

    CQZIndexEntryList entries;
    CQZSearchBar bar{entries};
    std::vector<QString> wanted;
    ScriptedMessages messages;
};

}  // namespace

TEST_F(CQZSearchBarTest, ShowsTitleAndHintWithTheHiddenPageColumn) {
    const CQZListCtrl* list = bar.GetList();
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), "Titel");
    EXPECT_EQ(list->headerItem()->text(1), "Hinweis");
    EXPECT_EQ(list->headerItem()->text(2), "");
    EXPECT_EQ(list->columnWidth(0), 500);
    EXPECT_EQ(list->columnWidth(1), 300);
    EXPECT_FALSE(list->isColumnHidden(1));
    EXPECT_TRUE(list->isColumnHidden(2));
    EXPECT_FALSE(list->isSortingEnabled());

    EXPECT_EQ(bar.QuickSearch("ÜBER"), 1);
    EXPECT_EQ(rows(), (std::vector<Row>{{"Über uns", "Erste Schritte", "Über uns.htm"}}));
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
}

TEST_F(CQZSearchBarTest, EachSearchReplacesTheRows) {
    EXPECT_EQ(bar.ShowIndexTopics("LOHNSTEUER"), 3);
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(bar.AdvancedSearch("steuer", "lohnverrechnung", false), 2);
    EXPECT_EQ(rows(), (std::vector<Row>{{"Lohnsteuer", "Lohnverrechnung", "Lohnsteuer.htm"},
                                        {"Aufrollung", "Lohnverrechnung", "Aufrollung.htm"}}));
    EXPECT_EQ(bar.AdvancedSearch("LohnSteuer", "", true), 3);
    EXPECT_EQ(bar.ShowIndexTopics("über uns"), 0);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(bar.QuickSearch("lohn"), 3);
    EXPECT_EQ(bar.QuickSearch(""), 0);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(wanted.empty());
}

TEST_F(CQZSearchBarTest, SelectingARowAsksForItsPage) {
    bar.QuickSearch("lohn über");
    bar.resize(600, 200);
    bar.show();
    CQZListCtrl* list = bar.GetList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(3)).center());
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(wanted, (std::vector<QString>{"Über uns.htm", "Aufrollung.htm"}));

    // A new search leaves nothing selected and asks for nothing.
    bar.QuickSearch("lohn");
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_EQ(wanted.size(), 2u);
}

TEST_F(CQZSearchBarTest, NoToTheHitQuestionKeepsTheRowsFoundSoFar) {
    for (int i = 0; i < 130; ++i) {
        entries.Add(CQZIndexEntry("zulage", "Zulage", "", "Zulage", "Zulage" + std::to_string(i) + ".htm", true));
    }
    messages.queueAnswer(platform::ui::IDNO);
    EXPECT_EQ(bar.QuickSearch("zulage"), 101);
    EXPECT_EQ(bar.GetList()->topLevelItemCount(), 101);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Mehr als 100 Treffer gefunden! Wollen Sie weiter suchen? "});
    messages.queueAnswer(platform::ui::IDYES);
    EXPECT_EQ(bar.AdvancedSearch("zulage", "", false), 130);
    EXPECT_EQ(bar.GetList()->topLevelItemCount(), 130);
}
