#include "doc_reader/help_core/CQZIndexEntryList.h"

#include "doc_reader/help_core/tests/HelpDbFolder.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

using platform::ui::ScriptedMessages;

namespace {

struct Fields {
    std::string key, keyword, hint, title, file;
    bool isIndex;
    bool operator==(const Fields&) const = default;
};

void PrintTo(const Fields& f, std::ostream* out) {
    *out << '{' << f.key << '|' << f.keyword << '|' << f.hint << '|' << f.title << '|' << f.file << '|' << f.isIndex
         << '}';
}

std::vector<Fields> fieldsOf(const CQZIndexEntryList& list) {
    std::vector<Fields> all;
    for (const CQZIndexEntry& e : list.GetEntries()) {
        all.push_back({e.m_indexKey, e.m_keyword, e.m_hint, e.m_title, e.m_pageFile, e.m_isIndex});
    }
    return all;
}

}  // namespace

TEST(CQZIndexEntryList, ReadsEveryTopicOfTheIndexInDocumentOrder) {
    // Windows-1252, as the database holds it.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Wurzel>\n"
        "  <Topic isIndex=\"1\" Index=\"\xFC" "berstunden\" File=\"\xDC" "berstunden.htm\" Hints=\"Lohn &amp; Gehalt\""
        " Title=\"\xDC" "berstunden\" Keyword=\"\xDC" "berstunden\"/>\n"
        "  <Gruppe><Topic isIndex=\"true\" Index=\"a\" Keyword=\"A\"><Topic isIndex=\" 1\" Index=\"b\"/></Topic></Gruppe>\n"
        "  <Topic isIndex=\"0\" File=\"c.htm\"/>\n"
        "  <Topic isIndex=\"1\"/>\n"
        "  <Thema Index=\"kein Topic\"/>\n"
        "</Wurzel>\n";
    CQZIndexEntryList list;
    EXPECT_TRUE(list.LoadFromXml(xml));
    const std::vector<Fields> expected = {
        {"überstunden", "Überstunden", "Lohn & Gehalt", "Überstunden", "Überstunden.htm", true},
        {"a", "A", "", "", "", false},
        {"b", "", "", "", "", false},
        {"", "", "", "", "c.htm", false},
        {"", "", "", "", "", true},
    };
    EXPECT_EQ(fieldsOf(list), expected);
}

TEST(CQZIndexEntryList, AnIndexThatDoesNotParseOrHasNoTopicLeavesTheListEmpty) {
    struct Case {
        const char* name;
        const char* xml;
    };
    const Case cases[] = {
        {"not ended", "<QZINDEX><Topic isIndex=\"1\" Index=\"lohn\"/>"},
        {"no topic", "<QZINDEX><Thema/></QZINDEX>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        CQZIndexEntryList list;
        list.Add(CQZIndexEntry("alt", "Alt", "", "", "Alt.htm", true));
        EXPECT_FALSE(list.LoadFromXml(c.xml)) << c.name;
        EXPECT_TRUE(list.IsEmpty()) << c.name;
    }
}

TEST(CQZIndexEntryList, LoadsTheIndexOfTheHelpDatabase) {
    HelpDbFolder folder;
    ScriptedMessages messages;
    CQZIndexEntryList list;
    list.Add(CQZIndexEntry("alt", "Alt", "", "", "Alt.htm", true));

    // Without a database the list stays as it was; the database has said why.
    EXPECT_FALSE(list.LoadFromDatabase());
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(messages.shown().size(), 1u);

    folder.install(HelpDbFolder::sampleDatabase());
    EXPECT_TRUE(list.LoadFromDatabase());
    ASSERT_GT(list.GetCount(), 1u);
    EXPECT_EQ(list[0].m_keyword, "Anmeldung");
    EXPECT_EQ(list.GetEntries().back().m_pageFile, "Überstunden.htm");

    // A database without an index table cannot be opened as a help database.
    folder.install("missing_index_table.lmx");
    EXPECT_FALSE(list.LoadFromDatabase());
    EXPECT_EQ(list.GetEntries().back().m_pageFile, "Überstunden.htm");
}
