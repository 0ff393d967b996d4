#include "doc_reader/ui/CQZContentsBar.h"

#include "doc_reader/ui/tests/PaneHelpDb.h"
#include "platform/ui/MessageBox.h"

#include <QTest>

#include <gtest/gtest.h>

using platform::ui::ScriptedMessages;

namespace {

// One line per item, depth first: indent, text, image, item data, and "+" when expanded.
std::vector<std::string> dump(const CQZTreeCtrl& tree) {
    std::vector<std::string> lines;
    const std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + "\"" + item->text(0).toStdString() +
                        "\" " + std::to_string(CQZTreeCtrl::GetItemImage(item)) + " " +
                        std::to_string(CQZTreeCtrl::GetItemData(item)) + (item->isExpanded() ? " +" : ""));
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i), 0);
    return lines;
}

}  // namespace

TEST(CQZContentsBar, BuildsTheTreeOfTheFirstSite) {
    struct Case {
        const char* name;
        std::string contents;
        bool filled;
        std::vector<std::string> tree;
        std::vector<QString> pages;
    };
    const Case cases[] = {
        {"site without topics", ContentsXml("", "Prüfhilfe"), true, {"\"Prüfhilfe\" 0 -1 +"}, {}},
        {"chapters and pages at any depth",
         ContentsXml("<Topic content=\"Erste Schritte\"><Topic content=\"Willkommen\" File=\"Willkommen.htm\"/>"
                     "<Topic content=\"Tiefer\"><Topic content=\"Unten\" File=\"Unten.htm\"/></Topic></Topic>"
                     "<Topic content=\"Über uns\" File=\"Über uns.htm\"/>"),
         true,
         {"\"Hilfe\" 0 -1 +", "  \"Erste Schritte\" 0 -1", "    \"Willkommen\" 2 0", "    \"Tiefer\" 0 -1",
          "      \"Unten\" 2 1", "  \"Über uns\" 2 2"},
         {"Willkommen.htm", "Unten.htm", "Über uns.htm"}},
        {"page with children",
         ContentsXml("<Topic content=\"Sonderzahlungen\" File=\"Sonder.htm\">"
                     "<Topic content=\"Urlaubszuschuss\" File=\"Urlaub.htm\"/></Topic>"),
         true,
         {"\"Hilfe\" 0 -1 +", "  \"Sonderzahlungen\" 2 0", "    \"Urlaubszuschuss\" 2 1"},
         {"Sonder.htm", "Urlaub.htm"}},
        {"second site not shown",
         "<QZCONTENTS><Site name=\"Eins\"><Topic content=\"A\" File=\"a.htm\"/></Site>"
         "<Site name=\"Zwei\"><Topic content=\"B\" File=\"b.htm\"/></Site></QZCONTENTS>",
         true,
         {"\"Eins\" 0 -1 +", "  \"A\" 2 0"},
         {"a.htm"}},
        {"empty and missing content",
         ContentsXml("<Topic content=\"\" File=\"leer.htm\"/><Topic File=\"ohne.htm\"/><Topic content=\"Kapitel\" File=\"\"/>"),
         true,
         {"\"Hilfe\" 0 -1 +", "  \"\" 2 0", "  \"\" 2 1", "  \"Kapitel\" 0 -1"},
         {"leer.htm", "ohne.htm"}},
        {"other elements passed over",
         ContentsXml("<Thema content=\"X\" File=\"x.htm\"><Topic content=\"Y\" File=\"y.htm\"/></Thema>"
                     "<Topic content=\"Z\" File=\"z.htm\"><Seite content=\"W\" File=\"w.htm\"/></Topic>"),
         true,
         {"\"Hilfe\" 0 -1 +", "  \"Z\" 2 0"},
         {"z.htm"}},
        {"no site", "<QZCONTENTS><Topic content=\"A\" File=\"a.htm\"/></QZCONTENTS>", false, {}, {}},
        {"no contents root", "<Inhalt><Site name=\"Hilfe\"/></Inhalt>", false, {}, {}},
        {"does not parse", "<QZCONTENTS><Site name=\"Hilfe\">", false, {}, {}},
    };
    for (const Case& c : cases) {
        HelpDbFolder folder;
        WritePaneHelpDb(folder, c.contents, IndexXml(""));
        ScriptedMessages messages;
        CQZContentsBar bar;
        std::vector<QString> siteNames;
        QObject::connect(&bar, &CQZContentsBar::siteNameRead, [&](const QString& name) { siteNames.push_back(name); });
        EXPECT_EQ(bar.FillContents(), c.filled) << c.name;
        EXPECT_EQ(dump(*bar.GetTree()), c.tree) << c.name;
        std::vector<QString> pages;
        for (const CQZContentsEntry& entry : bar.GetPageList()) pages.push_back(entry.GetPageFile());
        EXPECT_EQ(pages, c.pages) << c.name;
        // The site name handed on is the root's text.
        const std::vector<QString> expectedNames =
            c.filled ? std::vector<QString>{bar.GetTree()->topLevelItem(0)->text(0)} : std::vector<QString>{};
        EXPECT_EQ(siteNames, expectedNames) << c.name;
        EXPECT_TRUE(messages.shown().empty()) << c.name;
    }
}

TEST(CQZContentsBar, WithoutADatabaseTheTreeStaysEmpty) {
    HelpDbFolder folder;
    ScriptedMessages messages;
    CQZContentsBar bar;
    EXPECT_FALSE(bar.FillContents());
    EXPECT_EQ(bar.GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST(CQZContentsBar, SelectingAPageItemAsksForItsPageOnly) {
    HelpDbFolder folder;
    WritePaneHelpDb(folder,
                    ContentsXml("<Topic content=\"Lohnverrechnung\"><Topic content=\"Lohnsteuer\" File=\"Lohnsteuer.htm\"/>"
                                "<Topic content=\"Sonderzahlungen\" File=\"Sonderzahlungen.htm\">"
                                "<Topic content=\"Urlaubszuschuss\" File=\"Urlaubszuschuss.htm\"/></Topic></Topic>"),
                    IndexXml(""));
    CQZContentsBar bar;
    ASSERT_TRUE(bar.FillContents());
    std::vector<QString> wanted;
    QObject::connect(&bar, &CQZContentsBar::pageWanted, [&](const QString& page) { wanted.push_back(page); });
    bar.resize(300, 300);
    bar.show();
    CQZTreeCtrl* tree = bar.GetTree();
    const auto click = [tree](QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    };

    QTreeWidgetItem* root = tree->topLevelItem(0);
    QTreeWidgetItem* chapter = root->child(0);
    click(root);
    click(chapter);
    EXPECT_TRUE(wanted.empty());
    EXPECT_EQ(tree->GetSelectedItem(), chapter);

    chapter->setExpanded(true);
    click(chapter->child(1));
    // By keyboard, as the selection moves over the items.
    QTest::keyClick(tree, Qt::Key_Up);
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(wanted, (std::vector<QString>{"Sonderzahlungen.htm", "Lohnsteuer.htm"}));
}
