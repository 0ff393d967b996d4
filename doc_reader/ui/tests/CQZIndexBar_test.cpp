#include "doc_reader/ui/CQZIndexBar.h"

#include "doc_reader/ui/CQZSearchBar.h"
#include "doc_reader/ui/tests/PaneHelpDb.h"
#include "platform/ui/MessageBox.h"

#include <QTest>

#include <gtest/gtest.h>

using platform::ui::ScriptedMessages;

namespace {

struct Item {
    QString text;
    int image;
    int data;
    bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* out) {
    *out << '"' << item.text.toStdString() << "\" " << item.image << ' ' << item.data;
}

std::vector<Item> itemsOf(const CQZTreeCtrl& tree) {
    std::vector<Item> items;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree.topLevelItem(i);
        EXPECT_EQ(item->childCount(), 0);
        items.push_back({item->text(0), CQZTreeCtrl::GetItemImage(item), CQZTreeCtrl::GetItemData(item)});
    }
    return items;
}

// An index Topic; isIndex null leaves the attribute out.
std::string topic(const char* keyword, const char* isIndex = "1", const char* file = "Seite.htm",
                  const char* key = nullptr) {
    std::string xml = "<Topic ";
    if (isIndex) xml += "isIndex=\"" + std::string(isIndex) + "\" ";
    return xml + "Index=\"" + (key ? key : keyword) + "\" File=\"" + file + "\" Hints=\"Kapitel\" Title=\"" + file +
           "\" Keyword=\"" + keyword + "\"/>";
}

}  // namespace

TEST(CQZIndexBar, OneItemPerRunOfEqualKeywords) {
    struct Case {
        const char* name;
        std::string topics;
        std::vector<Item> items;
    };
    const Case cases[] = {
        {"run of two and a last keyword", topic("Abfertigung") + topic("abfertigung") + topic("Urlaub"),
         {{"Abfertigung", 0, 0}, {"Urlaub", 1, 2}}},
        {"single keyword", topic("Urlaub"), {{"Urlaub", 1, 0}}},
        {"entry without isIndex inside a run", topic("Lohn") + topic("Lohn", nullptr) + topic("lohn"),
         {{"Lohn", 0, 0}}},
        {"isIndex other than 1", topic("Aus", "true") + topic("Lohn") + topic("Aus", " 1") + topic("Lohn", "0") +
                                     topic("lohn"),
         {{"Lohn", 0, 1}}},
        {"equal keywords apart", topic("Lohn") + topic("Urlaub") + topic("Lohn"),
         {{"Lohn", 1, 0}, {"Urlaub", 1, 1}, {"Lohn", 1, 2}}},
        {"umlauts letter case aside", topic("Überstunden") + topic("überstunden") + topic("ÜBERSTUNDENTEILER"),
         {{"Überstunden", 0, 0}, {"ÜBERSTUNDENTEILER", 1, 2}}},
        {"empty keyword", topic("") + topic("") + topic("Zulage"), {{"Zulage", 1, 2}}},
        {"none", "", {}},
    };
    for (const Case& c : cases) {
        HelpDbFolder folder;
        WritePaneHelpDb(folder, ContentsXml(""), IndexXml(c.topics));
        CQZIndexEntryList entries;
        CQZIndexBar bar(entries);
        bar.FillIndex();
        EXPECT_EQ(itemsOf(*bar.GetTree()), c.items) << c.name;
    }
}

TEST(CQZIndexBar, WithoutADatabaseTheListStaysAsItWas) {
    HelpDbFolder folder;
    ScriptedMessages messages;
    CQZIndexEntryList entries;
    entries.Add(CQZIndexEntry("lohn", "Lohn", "", "", "Lohn.htm", true));
    CQZIndexBar bar(entries);
    EXPECT_FALSE(bar.LoadIndex());
    bar.FillIndex();
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(itemsOf(*bar.GetTree()), (std::vector<Item>{{"Lohn", 1, 0}}));

    // An index that does not parse empties both.
    WritePaneHelpDb(folder, ContentsXml(""), "<QZINDEX>" + topic("Lohn"));
    bar.FillIndex();
    EXPECT_TRUE(entries.IsEmpty());
    EXPECT_EQ(bar.GetTree()->topLevelItemCount(), 0);
}

TEST(CQZIndexBar, SelectingAKeywordShowsItsFirstPageAndListsTheOthers) {
    HelpDbFolder folder;
    WritePaneHelpDb(folder, ContentsXml(""),
                    IndexXml(topic("Abfertigung", "1", "Abfertigung.htm", "abfertigung") +
                             topic("Lohnsteuer", "1", "Lohnsteuer.htm", "lohnsteuer") +
                             topic("Lohnsteuer", nullptr, "Aufrollung.htm", "lohnsteuer") +
                             topic("Lohnsteuer", "1", "Monatsabrechnung.htm", "lohnsteuer") +
                             topic("Lohnsteuer", "1", "L16.htm", "lohnsteuer") +
                             topic("Urlaub", "1", "Urlaub.htm", "urlaub")));
    CQZIndexEntryList entries;
    CQZIndexBar index(entries);
    CQZSearchBar search(entries);
    index.SetSearchBar(&search);
    index.FillIndex();
    std::vector<QString> wanted;
    QObject::connect(&index, &CQZIndexBar::pageWanted, [&](const QString& page) { wanted.push_back(page); });
    index.resize(300, 300);
    index.show();
    CQZTreeCtrl* tree = index.GetTree();
    const auto click = [tree](int row) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(row)).center());
    };
    const auto listed = [&search] {
        std::vector<QString> pages;
        for (int i = 0; i < search.GetList()->topLevelItemCount(); ++i) {
            pages.push_back(search.GetList()->topLevelItem(i)->text(CQZSearchBar::kPageColumn));
        }
        return pages;
    };

    click(1);
    EXPECT_EQ(wanted, std::vector<QString>{"Lohnsteuer.htm"});
    EXPECT_EQ(listed(), (std::vector<QString>{"Lohnsteuer.htm", "Monatsabrechnung.htm", "L16.htm"}));

    // One topic: its page, and the search pane empty.
    click(0);
    EXPECT_EQ(wanted, (std::vector<QString>{"Lohnsteuer.htm", "Abfertigung.htm"}));
    EXPECT_TRUE(listed().empty());
}
