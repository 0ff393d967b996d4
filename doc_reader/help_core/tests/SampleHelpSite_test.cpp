// The sample help site that ships as lmx/lumarex.lmx, read back through CQZHelpDb. The XML is
// walked with pugixml here only; texts stay in Windows-1252 as the database hands them out.
#include "doc_reader/help_core/CQZHelpDb.h"

#include "doc_reader/help_core/tests/HelpDbFolder.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string lower1252(std::string text) {
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) c = static_cast<char>(b + 0x20);
    }
    return text;
}

// The index pane's key order: without regard to case, then byte by byte ("ä" after "z").
int compareKeys(const std::string& a, const std::string& b) { return lower1252(a).compare(lower1252(b)); }

// The values of every attr="..." in the page, in order.
std::vector<std::string> attributeValues(const std::string& html, const std::string& attr) {
    std::vector<std::string> values;
    const std::string opening = attr + "=\"";
    for (std::size_t at = html.find(opening); at != std::string::npos; at = html.find(opening, at)) {
        at += opening.size();
        const std::size_t end = html.find('"', at);
        if (end == std::string::npos) break;
        values.push_back(html.substr(at, end - at));
    }
    return values;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct IndexEntry {
    std::string key, keyword, file, hint, title;
    bool isIndex;
};

}  // namespace

class SampleHelpSite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(folder.install(HelpDbFolder::sampleDatabase()));
        ASSERT_TRUE(db.Open(true));
        std::string xml;
        ASSERT_TRUE(db.ReadContentsXml(xml));
        ASSERT_TRUE(contents.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8));
        ASSERT_TRUE(db.ReadIndexXml(xml));
        ASSERT_TRUE(index.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8));

        // Pages and titles in contents order, and the scope of each page as the search dialog
        // offers scopes: a chapter counts once a page follows it.
        std::optional<std::string> pending;
        std::string scope;
        for (const pugi::xpath_node& node : contents.select_nodes("/QZCONTENTS/Site//Topic")) {
            const std::string file = node.node().attribute("File").value();
            const std::string content = node.node().attribute("content").value();
            if (file.empty()) {
                if (!scopes.contains(content)) pending = content;
                continue;
            }
            if (pending) {
                scope = *pending;
                scopes.insert(scope);
                pending.reset();
            }
            pages.push_back(file);
            titleOf[file] = content;
            scopeOf[file] = scope;
        }
        for (const pugi::xpath_node& node : index.select_nodes("//Topic")) {
            const pugi::xml_node n = node.node();
            entries.push_back({n.attribute("Index").value(), n.attribute("Keyword").value(), n.attribute("File").value(),
                               n.attribute("Hints").value(), n.attribute("Title").value(),
                               std::string(n.attribute("isIndex").value()) == "1"});
        }
        ASSERT_FALSE(pages.empty());
        ASSERT_FALSE(entries.empty());
    }

    std::string read(const std::string& page) {
        std::string html;
        EXPECT_TRUE(db.ReadPage(page, html)) << page;
        return html;
    }

    HelpDbFolder folder;
    platform::ui::ScriptedMessages messages;
    CQZHelpDb db;
    pugi::xml_document contents, index;
    std::vector<std::string> pages;
    std::map<std::string, std::string> titleOf, scopeOf;
    std::set<std::string> scopes;
    std::vector<IndexEntry> entries;
};

TEST_F(SampleHelpSite, EveryContentsPageReadsWhole) {
    EXPECT_STRNE(contents.child("QZCONTENTS").child("Site").attribute("name").value(), "");
    for (const std::string& page : pages) {
        const std::string html = read(page);
        EXPECT_TRUE(endsWith(html, "</html>\n")) << page;
        EXPECT_NE(html.find("<title>" + titleOf[page] + "</title>"), std::string::npos) << page;
    }
    EXPECT_TRUE(titleOf.contains("\xDC" "ber uns.htm"));
    EXPECT_NE(read("\xDC" "ber uns.htm").find("<h1>\xDC" "ber uns</h1>"), std::string::npos);

    // A page that is also a chapter, and a chapter inside a chapter.
    EXPECT_TRUE(contents.select_node("//Topic[@File != '' and Topic]"));
    EXPECT_TRUE(contents.select_node("//Topic[not(@File)]/Topic[not(@File)]"));
}

TEST_F(SampleHelpSite, LinksAnchorsAndImagesResolve) {
    const std::string imagePrefix = "../Images/";
    std::set<std::string> anchorsLinked, imagesUsed;
    for (const std::string& page : pages) {
        const std::string html = read(page);
        for (const std::string& link : attributeValues(html, "href")) {
            const std::size_t hash = link.find('#');
            const std::string targetHtml = read(link.substr(0, hash));
            if (hash == std::string::npos) continue;
            const std::string anchor = link.substr(hash + 1);
            EXPECT_NE(targetHtml.find("name=\"" + anchor + "\""), std::string::npos) << page << " -> " << link;
            anchorsLinked.insert(anchor);
        }
        for (const std::string& source : attributeValues(html, "src")) {
            ASSERT_EQ(source.rfind(imagePrefix, 0), 0u) << page << ": " << source;
            const std::string image = source.substr(imagePrefix.size());
            EXPECT_TRUE(fs::exists(HelpDbFolder::sampleDatabase().parent_path() / "Images" / image)) << page << ": " << image;
            imagesUsed.insert(image);
        }
    }
    EXPECT_FALSE(anchorsLinked.empty());
    EXPECT_FALSE(imagesUsed.empty());
}

TEST_F(SampleHelpSite, HighRatioPageComesBackWhole) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(folder.databasePath().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string bestPage;
    double bestRatio = 0;
    for (const std::string& page : pages) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT length(Source) FROM QZHTSource WHERE Filename = ?", -1, &statement,
                                     nullptr),
                  SQLITE_OK);
        const std::string key = CQZHelpDb::MakePageKey(page);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << page;
        const double stored = sqlite3_column_double(statement, 0);
        sqlite3_finalize(statement);
        const double ratio = static_cast<double>(read(page).size()) / stored;
        if (ratio > bestRatio) {
            bestRatio = ratio;
            bestPage = page;
        }
    }
    sqlite3_close(raw);
    // The page must need more than the first buffer of 100 times its stored size.
    ASSERT_GT(bestRatio, 100.0) << bestPage;
    const std::string html = read(bestPage);
    EXPECT_TRUE(endsWith(html, "</table>\n</body>\n</html>\n")) << bestPage;
}

TEST_F(SampleHelpSite, IndexKeysHintsAndOrder) {
    bool someWithoutIsIndex = false;
    for (const IndexEntry& e : entries) {
        EXPECT_EQ(e.key, lower1252(e.keyword)) << e.keyword;
        EXPECT_TRUE(titleOf.contains(e.file)) << e.keyword << ": " << e.file;
        EXPECT_EQ(e.title, titleOf[e.file]) << e.keyword;
        EXPECT_EQ(e.hint, scopeOf[e.file]) << e.keyword << ": " << e.file;
        EXPECT_TRUE(scopes.contains(e.hint)) << e.keyword << ": " << e.hint;
        someWithoutIsIndex = someWithoutIsIndex || !e.isIndex;
    }
    EXPECT_TRUE(someWithoutIsIndex);

    // The topics of a key are listed by a walk over the index entries that stops at the first key
    // sorting after it; every entry of every key must be reached before that stop.
    for (const IndexEntry& wanted : entries) {
        if (!wanted.isIndex) continue;
        std::vector<const IndexEntry*> reached;
        for (const IndexEntry& e : entries) {
            if (!e.isIndex) continue;
            const int order = compareKeys(e.key, wanted.key);
            if (order > 0) break;
            if (order == 0) reached.push_back(&e);
        }
        std::vector<const IndexEntry*> all;
        for (const IndexEntry& e : entries) {
            if (e.isIndex && compareKeys(e.key, wanted.key) == 0) all.push_back(&e);
        }
        EXPECT_EQ(reached, all) << wanted.key;
    }
    // Keys with umlauts sort after z, as the walk compares them.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const IndexEntry& e) {
        return !e.key.empty() && static_cast<unsigned char>(e.key[0]) == 0xFC;
    }));
}
